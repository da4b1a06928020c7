#pragma once
// What an archive command found, worded for the user: the window's boxes and
// sondara-cli's stderr share these texts.

#include <cstdint>
#include <string>

#include "archive/archive.h"

namespace sondara {

// One problem in words ("档案中没有编号为 h12 的钻孔").
std::string ArchiveProblemText(const ArchiveProblem& problem);

// A time of the archive as the user reads it: UTC, "2026-12-12T23:20:05.123Z".
std::string ArchiveTimeText(std::int64_t msSinceEpoch);

// Shows every problem of `result` through the message seam; returns whether it did its job.
bool ShowArchiveResult(const ArchiveResult& result);

}  // namespace sondara
