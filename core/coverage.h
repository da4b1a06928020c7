#pragma once
// Seam coverage of gas-drainage holes on the mine plan: each hole's in-seam trace,
// widened by the effective drainage radius, and what of a control area the holes
// leave undrained (the blind zones).

#include <optional>
#include <string_view>
#include <vector>

#include "records.h"

namespace sondara {

using PlanLine = std::vector<PlanPoint>;

// A polygon on the plan: its outer ring and its holes, each ring unclosed.
struct PlanPolygon {
    std::vector<PlanPoint> outer;
    std::vector<std::vector<PlanPoint>> inner;
};

struct BlindZone {
    double area = 0;  // square metres
    PlanPoint centroid;
    PlanPolygon shape;
};

enum class CoverageProblem {
    None,
    RadiusNotPositive,
    AreaTooFewVertices,  // fewer than three vertices
    AreaNotSimple,       // the ring crosses itself or encloses nothing
};

struct SeamCoverage {
    CoverageProblem problem = CoverageProblem::None;
    double controlArea = 0;  // 0 without a control area
    double coveredArea = 0;  // inside the control area when there is one
    double blindArea = 0;
    std::vector<PlanPolygon> covered;
    std::vector<BlindZone> blindZones;  // largest first; none under kSmallestBlindZone
};

// Blind zones smaller than this (square metres) are slivers of the round ends' polygons
// and are left out.
inline constexpr double kSmallestBlindZone = 0.01;

// The parts of a computed hole that run in the seam, on the plan. The hole is in the
// seam from its collar when its first mark is rock or it has no marks, and from each
// station marked coal; it leaves the seam at each station marked rock. Each trace runs
// from where the hole enters to where it leaves (or to its last station); a trace of
// one point is a hole that touched the seam at one station. Nothing for a hole that
// was not computed.
std::vector<PlanLine> InSeamTraces(const HoleSurvey& hole);

// A stretch of a hole by depth, in the seam (coal) or out of it (rock), by the same
// rule as InSeamTraces: from the start depth (X0) to the last station's depth.
struct StratumInterval {
    double from = 0, to = 0;
    bool coal = false;
    friend bool operator==(const StratumInterval&, const StratumInterval&) = default;
};
std::vector<StratumInterval> StratumIntervals(const HoleSurvey& hole);

// The union of the traces widened by `radius` (round ends and joins), cut to the
// control area when it has vertices, and the control area less it.
SeamCoverage ComputeCoverage(const std::vector<PlanLine>& traces, double radius,
                             const std::vector<PlanPoint>& controlArea);

// Vertices typed as "E1,N1 E2,N2 ...": east and north apart by a comma, vertices by
// blanks or line breaks. Nothing when a vertex is not two numbers.
std::optional<std::vector<PlanPoint>> ParsePlanVertices(std::string_view text);

// The same for every computed hole of the store.
SeamCoverage ComputeCoverage(const SurveyStore& store, const DrainageSetup& setup);

}  // namespace sondara
