#pragma once
// Pieces of JSON surveys for tests: a probe sample as the instrument's export has it.

#include <cstdint>
#include <nlohmann/json.hpp>

namespace sondara::test {

// A probe sample taken `seconds` after 1970 with the angles given, the other readings
// plausible and no computed values.
inline nlohmann::json ProbeSampleJson(int idx, std::int64_t seconds, double inc, double azi, double dip = 50) {
    return {{"idx", idx}, {"flag", 0}, {"inc", inc}, {"azi", azi},  {"tmp", 20},  {"GTF", 0},        {"MTF", 0},
            {"DIP", dip}, {"GT", 1},   {"MT", 0.5},  {"volt", 3.6}, {"depth", 0}, {"time", seconds}, {"x", 0},
            {"y", 0},     {"z", 0},    {"dx", 0},    {"dy", 0},     {"dz", 0}};
}

}  // namespace sondara::test
