#include "acceptance_rules.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

namespace sondara {
namespace {

struct RuleKey {
    const char* key;
    std::optional<double> AcceptanceRules::*field;
    double most;  // the largest value that makes sense
};

constexpr double kAny = 1e9;

const RuleKey kKeys[] = {
    {"maxLeftRight", &AcceptanceRules::maxLeftRight, kAny},
    {"maxUpDown", &AcceptanceRules::maxUpDown, kAny},
    {"maxTotal", &AcceptanceRules::maxTotal, kAny},
    {"minDepthFraction", &AcceptanceRules::minDepthFraction, 1.0},
    {"maxCollarInclination", &AcceptanceRules::maxCollarInclination, 180},
    {"maxCollarAzimuth", &AcceptanceRules::maxCollarAzimuth, 180},
};

}  // namespace

RulesReading ParseAcceptanceRules(std::string_view text) {
    RulesReading r;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        r.problem = RulesProblem::NotJson;
        return r;
    }
    if (!doc.is_object()) {
        r.problem = RulesProblem::NotAnObject;
        return r;
    }
    for (const auto& [key, value] : doc.items()) {
        const RuleKey* rule = nullptr;
        for (const RuleKey& k : kKeys) {
            if (key == k.key) rule = &k;
        }
        r.key = key;
        if (rule == nullptr) {
            r.problem = RulesProblem::UnknownKey;
            return r;
        }
        if (value.is_null()) continue;
        if (!value.is_number()) {
            r.problem = RulesProblem::NotANumber;
            return r;
        }
        const double v = value.get<double>();
        if (!(v >= 0 && v <= rule->most)) {
            r.problem = RulesProblem::OutOfRange;
            return r;
        }
        r.rules.*(rule->field) = v;
    }
    r.key.clear();
    return r;
}

RulesReading ReadAcceptanceRulesFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, RulesProblem::Unreadable, {}};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return {{}, RulesProblem::Unreadable, {}};
    return ParseAcceptanceRules(text);
}

}  // namespace sondara
