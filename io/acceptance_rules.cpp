/*
 * Turns JSON text into AcceptanceRules, stopping at the first key at fault and reporting both the
 * problem and that key. Numeric limits are looked up in a table that ties each key to its member
 * and its largest sensible value, while designCollars goes through its own reader. The file reader
 * only loads the bytes and hands them to the same parser.
 */
#include "acceptance_rules.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "core/survey_bounds.h"
#include "core/text.h"
#include "survey_file.h"

namespace sondara {
namespace {

// field points at the optional member the key fills; most is the inclusive upper bound, with 0 the
// lower bound for every key.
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
    {"maxCollarOffset", &AcceptanceRules::maxCollarOffset, kAny},
};

constexpr std::size_t kMostDesignCollars = 10000;

// "designCollars": [{"name": "1号孔", "east": 39512345.678, "north": 4123456.789}, ...]
RulesProblem ReadDesignCollars(const nlohmann::json& value, std::vector<DesignCollar>& collars) {
    // Collars already appended stay in the list when a later entry fails; the caller sees the
    // problem set.
    if (!value.is_array()) return RulesProblem::NotAnObject;
    if (value.size() > kMostDesignCollars) return RulesProblem::OutOfRange;
    for (const nlohmann::json& entry : value) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
            return RulesProblem::NotAnObject;
        DesignCollar c;
        c.name = Utf8ToUtf16(entry["name"].get<std::string>());
        // The name is measured in UTF-16 units after conversion, not in the file's UTF-8 bytes.
        if (c.name.empty() || c.name.size() > kNameUnits) return RulesProblem::OutOfRange;
        for (auto [key, field] : {std::pair{"east", &DesignCollar::east}, std::pair{"north", &DesignCollar::north}}) {
            if (!entry.contains(key) || !entry[key].is_number()) return RulesProblem::NotANumber;
            c.*field = entry[key].get<double>();
            // Written as a negation so that NaN fails as well as values beyond the limit.
            if (!(std::fabs(c.*field) <= kMaxCoordinate)) return RulesProblem::OutOfRange;
        }
        collars.push_back(std::move(c));
    }
    return RulesProblem::None;
}

}  // namespace

RulesReading ParseAcceptanceRules(std::string_view text) {
    RulesReading r;
    // Parsing without exceptions: malformed text gives a discarded value instead of throwing.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        r.problem = RulesProblem::NotJson;
        return r;
    }
    if (!doc.is_object()) {
        r.problem = RulesProblem::NotAnObject;
        return r;
    }
    // With nlohmann::json's default map the keys come in sorted order, so the key reported is the
    // first failing one in that order. r.key is set before any check so every early return names
    // it, and it is cleared once all keys pass.
    for (const auto& [key, value] : doc.items()) {
        const RuleKey* rule = nullptr;
        for (const RuleKey& k : kKeys) {
            if (key == k.key) rule = &k;
        }
        r.key = key;
        if (key == "designCollars") {
            r.problem = ReadDesignCollars(value, r.rules.designCollars);
            if (!r.ok()) return r;
            continue;
        }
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
        // Bounds are inclusive: minDepthFraction 1.0 is kept, 1.2 returns OutOfRange with key
        // minDepthFraction, and a negative value fails the same way.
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
    // Unreadable covers both a file that cannot be opened and a read that fails part way.
    if (!in) return {{}, RulesProblem::Unreadable, {}};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return {{}, RulesProblem::Unreadable, {}};
    return ParseAcceptanceRules(text);
}

}  // namespace sondara
