#pragma once
// Drillhole tables for geology software (Leapfrog, Surpac, Micromine, Datamine and
// their peers): collar.csv, survey.csv and lithology.csv in one folder, UTF-8 with a
// header row.
//
// The collar row is the hole's start point (E0, N0, D0), and every depth in the
// tables is measured from it: the instrument's depth less the start depth X0. The
// survey table starts each hole with a row at depth 0 carrying the design direction
// (which the trajectory steps from; left out when the first station is at the collar),
// then one row per station. Azimuths are grid
// azimuths in the survey's coordinate system, in [0, 360); dip is the inclination,
// negative downwards. A hole that was not computed is left out.

#include <string>

#include "core/records.h"

namespace sondara {

inline constexpr char kCollarTable[] = "collar.csv";
inline constexpr char kSurveyTable[] = "survey.csv";
inline constexpr char kLithologyTable[] = "lithology.csv";

struct GeologyTables {
    std::string collar, survey, lithology;
};
GeologyTables MakeGeologyTables(const SurveyStore& store);

// Writes the three tables into `folder` (created when missing). False when a file
// cannot be written.
bool WriteGeologyTables(const SurveyStore& store, const std::string& folder);

}  // namespace sondara
