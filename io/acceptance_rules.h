#pragma once
// Acceptance limits from a JSON object such as
//   {"maxLeftRight": 1.5, "maxUpDown": 1.0, "maxTotal": 2.0, "minDepthFraction": 0.95}
// Every key is optional ("maxCollarInclination" and "maxCollarAzimuth", in degrees,
// "maxCollarOffset" in metres, too); null leaves a limit unset. "designCollars" lists
// the holes' design collars: [{"name": "1号孔", "east": 39512345.678, "north": 4123456.789}]. An unknown key is refused rather than passed over,
// so that a misspelt limit is not silently left unchecked.

#include <string>
#include <string_view>

#include "core/survey_settings.h"

namespace sondara {

enum class RulesProblem { None, Unreadable, NotJson, NotAnObject, UnknownKey, NotANumber, OutOfRange };

struct RulesReading {
    AcceptanceRules rules;
    RulesProblem problem = RulesProblem::None;
    std::string key;  // the key at fault, for UnknownKey, NotANumber and OutOfRange
    bool ok() const { return problem == RulesProblem::None; }
};

RulesReading ParseAcceptanceRules(std::string_view text);
RulesReading ReadAcceptanceRulesFile(const std::string& path);

}  // namespace sondara
