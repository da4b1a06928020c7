#pragma once
// The survey's parameter table: one entry per hole, in the holes' order, then the
// entries that wait for holes not downloaded yet. The parameters live in the holes and
// in the waiting entries only; the table is how the editor shows them, how a file
// keeps them and how a rebuild hands them on, always by position.

#include <vector>

#include "records.h"

namespace sondara {

// The holes' parameters in order, then the waiting entries.
std::vector<HoleParams> ParameterTable(const SurveyStore& store);

// Entry i becomes hole i's parameters; a hole past the end of the table is left without
// parameters (and is refused until it has some); the entries past the last hole wait,
// but for unnamed ones at the end (see TrimUnnamedTail).
void SetParameterTable(SurveyStore& store, std::vector<HoleParams> table);

// Drops the unnamed entries at the end of waiting entries: an entry without a name holds
// no parameters, and at the end it keeps no later entry in its place. (A hole without
// parameters that a rebuild no longer finds would otherwise leave one behind.)
void TrimUnnamedTail(std::vector<HoleParams>& waiting);

}  // namespace sondara
