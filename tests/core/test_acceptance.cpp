// Acceptance verdicts at and around each limit.

#include "core/acceptance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sondara {
namespace {

// Builds a record flagged sampled and station; in the cases below dy is judged as the left-right
// measure and dz as the up-down one, so dy 1.001 gives LeftRight and dz 0.501 gives UpDown.
ProbeRecord At(float depth, float inc, float azi, double dy, double dz) {
    ProbeRecord r;
    r.flag = kSampled | kStation;
    r.depth = depth;
    r.inc = inc;
    r.azi = azi;
    r.dy = dy;
    r.dz = dz;
    return r;
}

// A hole designed at inclination 5°, grid azimuth 90° (declination 2°, so stored as
// 92°, and a first station read on the magnetic azimuth), 100 m deep.
HoleSurvey Hole(float firstInc, float firstAzi, float endDepth, double endDy, double endDz, double designDepth = 100) {
    // The first record is the collar reading and the last is the end station; the end measures and
    // depth that JudgeHole reports are expected to be this last record's. With designDepth 100 and
    // a 0.9 fraction, an endDepth of 90 is the shallowest that passes.
    HoleSurvey h;
    h.name = u"K1";
    h.gi = 2;
    h.dPos = 92;
    h.dDip = 5;
    h.designDepth = designDepth;
    h.records = {At(3, firstInc, firstAzi, 0.01, 0.01), ProbeRecord{}, At(endDepth, 5, 92, endDy, endDz)};
    return h;
}

// Every limit is inclusive: a measure equal to it passes, and one a thousandth beyond fails. The
// collar limits are taken against the design of 5° and 92°, so first readings from 3° to 7° and
// from 89° to 95° pass.
AcceptanceRules Rules() {
    AcceptanceRules r;
    r.maxLeftRight = 1.0;
    r.maxUpDown = 0.5;
    r.maxTotal = 1.25;
    r.minDepthFraction = 0.9;
    r.maxCollarInclination = 2;
    r.maxCollarAzimuth = 3;
    return r;
}

using F = AcceptanceFault;

// The rules with a total limit that binds before both parts reach theirs.
AcceptanceRules TightTotal() {
    // With both parts at their limits, the total is the hypotenuse of 1 and 0.5, about 1.118, so
    // 0.625 lets the total fail while each part still passes.
    AcceptanceRules r = Rules();
    r.maxTotal = 0.625;
    return r;
}

struct Case {
    const char* what;
    HoleSurvey hole;
    std::vector<F> faults;
    AcceptanceRules rules = Rules();
};

TEST(Acceptance, EachLimitHoldsAtItsValueAndBreaksJustBeyond) {
    const Case cases[] = {
        {"well inside every limit", Hole(5, 92, 99, 0.2, -0.1), {}},
        {"left-right at its limit", Hole(5, 92, 99, 1.0, 0), {}},
        {"left-right just beyond", Hole(5, 92, 99, 1.001, 0), {F::LeftRight}},
        {"left-right beyond to the left", Hole(5, 92, 99, -1.001, 0), {F::LeftRight}},
        {"up-down at its limit below", Hole(5, 92, 99, 0, -0.5), {}},
        {"up-down just beyond", Hole(5, 92, 99, 0, 0.501), {F::UpDown}},
        // 0.375, 0.5 is a 3-4-5 triangle: a total of 0.625 exactly, on its limit.
        {"total at its limit", Hole(5, 92, 99, 0.375, -0.5), {}, TightTotal()},
        {"total just beyond, each part inside", Hole(5, 92, 99, 0.376, 0.5), {F::Total}, TightTotal()},
        {"total and a part beyond", Hole(5, 92, 99, 1.0, 0.76), {F::UpDown, F::Total}},
        {"depth at the fraction", Hole(5, 92, 90, 0, 0), {}},
        {"depth just short", Hole(5, 92, 89.99f, 0, 0), {F::TooShallow}},
        {"depth without a design depth", Hole(5, 92, 99, 0, 0, 0), {F::DesignDepthUnknown}},
        {"collar inclination at its limit", Hole(7, 92, 99, 0, 0), {}},
        {"collar inclination beyond", Hole(2.9f, 92, 99, 0, 0), {F::CollarInclination}},
        {"collar azimuth at its limit", Hole(5, 95, 99, 0, 0), {}},
        {"collar azimuth beyond", Hole(5, 88.9f, 99, 0, 0), {F::CollarAzimuth}},
        {"several at once, in rule order",
         Hole(9, 100, 50, -2, 2),
         {F::LeftRight, F::UpDown, F::Total, F::TooShallow, F::CollarInclination, F::CollarAzimuth}},
    };
    for (const Case& c : cases) {
        const HoleVerdict v = JudgeHole(c.hole, c.rules);
        std::vector<F> got;
        // Faults are compared as an ordered list, so JudgeHole must report them in rule order:
        // left-right, up-down, total, depth, collar inclination, collar azimuth.
        for (const AcceptanceReason& r : v.reasons) got.push_back(r.fault);
        EXPECT_EQ(got, c.faults) << c.what;
        EXPECT_EQ(v.pass, c.faults.empty()) << c.what;
    }
}

TEST(Acceptance, TheMeasuresAreTheLastStationsAndTheReasonsCarryThem) {
    // End offsets of 0.75 and -1.0 make a 3-4-5 total of 1.25, exactly on its limit, so only
    // up-down and depth fail. The up-down reason keeps the signed measure while its limit is the
    // unsigned 0.5, and the depth limit is 0.9 of 100.
    const HoleVerdict v = JudgeHole(Hole(5, 92, 80, 0.75, -1.0), Rules());
    EXPECT_EQ(v.name, u"K1");
    EXPECT_DOUBLE_EQ(v.endLeftRight, 0.75);
    EXPECT_DOUBLE_EQ(v.endUpDown, -1.0);
    EXPECT_DOUBLE_EQ(v.endTotal, 1.25);
    EXPECT_DOUBLE_EQ(v.depth, 80);
    EXPECT_DOUBLE_EQ(v.designDepth, 100);
    ASSERT_EQ(v.reasons.size(), 2u);
    EXPECT_EQ(v.reasons[0].fault, F::UpDown);
    EXPECT_DOUBLE_EQ(v.reasons[0].measure, -1.0);
    EXPECT_DOUBLE_EQ(v.reasons[0].limit, 0.5);
    EXPECT_EQ(v.reasons[1].fault, F::TooShallow);
    EXPECT_DOUBLE_EQ(v.reasons[1].measure, 80);
    EXPECT_DOUBLE_EQ(v.reasons[1].limit, 90);
}

// The azimuth difference is taken the signed short way round: 358.5 against 1 is -2.5, within 3,
// and 357.5 against 1 is -3.5, beyond it.
TEST(Acceptance, CollarAzimuthIsTakenTheShortWayAcrossNorth) {
    HoleSurvey h = Hole(5, 0, 99, 0, 0);
    h.dPos = 3;                    // design grid azimuth 1°
    h.records.front().azi = 0.5f;  // grid 358.5°: 2.5° west of the design
    EXPECT_TRUE(JudgeHole(h, Rules()).pass);
    EXPECT_FLOAT_EQ(float(JudgeHole(h, Rules()).collarAzimuth), -2.5f);
    h.records.front().azi = 359.5f;  // grid 357.5°
    EXPECT_FALSE(JudgeHole(h, Rules()).pass);
}

TEST(Acceptance, TheCollarOffsetIsCheckedWhereTheDesignCollarIsKnownByName) {
    // A national-grid collar 3 m east and 4 m north of its design: 5 m off in plan.
    HoleSurvey h = Hole(5, 92, 99, 0, 0);
    // The design collar listed below lies 3 m west and 4 m south of these coordinates, so the plan
    // offset is the 3-4-5 hypotenuse of 5 m.
    h.e0 = 39512348.678;
    h.n0 = 4123460.789;
    h.d0 = -650.25;
    struct OffsetCase {
        const char* what;
        std::u16string designedHole;
        double limit;
        bool pass;
    };
    const OffsetCase cases[] = {
        {"at its limit", u"K1", 5.0, true},
        {"beyond", u"K1", 4.99, false},
        {"another hole's design", u"K2", 0.5, true},  // K1's design unknown: not checked
    };
    for (const OffsetCase& c : cases) {
        AcceptanceRules rules;
        rules.maxCollarOffset = c.limit;
        rules.designCollars = {{c.designedHole, 39512345.678, 4123456.789}};
        const HoleVerdict v = JudgeHole(h, rules);
        EXPECT_EQ(v.pass, c.pass) << c.what;
        // An offset is computed only when designCollars names the judged hole; a list naming
        // another hole leaves it empty and adds no fault, even with a tight limit.
        EXPECT_EQ(v.collarOffset.has_value(), c.designedHole == u"K1") << c.what;
        if (v.collarOffset) {
            EXPECT_NEAR(*v.collarOffset, 5.0, 1e-6) << c.what;
        }
        if (!c.pass) {
            EXPECT_EQ(v.reasons.at(0).fault, F::CollarOffset) << c.what;
        }
    }
}

TEST(Acceptance, NoRulesPassAComputedHoleAndNothingPassesAnUncomputedOne) {
    // Under the default rules, a hole with no design depth and large offsets still passes: the
    // defaults raise no fault, not even DesignDepthUnknown.
    EXPECT_TRUE(JudgeHole(Hole(30, 200, 1, 50, 50, 0), AcceptanceRules{}).pass);
    HoleSurvey refused = Hole(5, 92, 99, 0, 0);
    // A refused hole and a hole with no records each give exactly one reason, NotComputed.
    refused.refusal = HoleRefusal::CollarOutsideSystem;
    HoleSurvey empty;
    empty.name = u"K2";
    for (const HoleSurvey& h : {refused, empty}) {
        const HoleVerdict v = JudgeHole(h, AcceptanceRules{});
        EXPECT_FALSE(v.pass);
        ASSERT_EQ(v.reasons.size(), 1u);
        EXPECT_EQ(v.reasons[0].fault, F::NotComputed);
    }
}

}  // namespace
}  // namespace sondara
