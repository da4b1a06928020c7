/*
 * Checks that a hole's parameters are assigned as one block through params(), leaving its records
 * and refusal as they were, and that a new HoleSurvey and SurveyStore start with an empty name,
 * zero lengths, no records and no refusal.
 */
#include <gtest/gtest.h>

#include "core/records.h"

namespace sondara {
namespace {

TEST(Records, HoleParamsAssignedOntoAHole_LeaveRecordsAndRefusalAlone) {
    HoleSurvey hole;
    hole.records.resize(3);
    hole.refusal = HoleRefusal::NoRecords;
    HoleParams params;
    params.name = u"K1";
    params.pbLen = 1.5f;
    params.dDip = 10;
    // params() is assignable, so this one assignment writes name, pbLen and dDip onto the hole in
    // place.
    hole.params() = params;
    EXPECT_EQ(hole.params(), params);
    EXPECT_EQ(hole.records.size(), 3u);
    EXPECT_EQ(hole.refusal, HoleRefusal::NoRecords);
}

TEST(Records, NewHoleAndStore_AreEmpty) {
    const HoleSurvey hole;
    EXPECT_TRUE(hole.name.empty());
    EXPECT_EQ(hole.pbLen, 0);
    EXPECT_EQ(hole.dDip, 0);
    EXPECT_TRUE(hole.records.empty());
    EXPECT_EQ(hole.refusal, HoleRefusal::None);
    const SurveyStore store;
    EXPECT_TRUE(store.m_holes.empty() && store.m_probeRecords.empty() && store.m_syncRecords.empty() &&
                store.m_waitingParams.empty());
}

}  // namespace
}  // namespace sondara
