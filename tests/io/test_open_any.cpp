/*
 * Checks that OpenAnySurvey opens a lone JSON file in JSON mode, merges two survey files in survey
 * mode, and refuses a mix of the two with one message.
 */
#include <gtest/gtest.h>

#include "core/parameter_table.h"
#include "core/time_seam.h"
#include "io/open_any.h"
#include "io/survey_file.h"
#include "tests/io/io_fixtures.h"
#include "tests/support/recorded_messages.h"
#include "ui/common/file_messages.h"
#include "ui/common/file_texts.h"

namespace sondara {
namespace {

const char kOneHoleJson[] = R"({"gi": 0, "sampler": [{"name":"J","pbLen":1,"dDip":0,"dPos":0,"x0":0,"y0":0,"z0":0,
  "e0":0,"n0":0,"d0":0}]})";

TEST(OpenAnySurvey, JsonAlone_IsImportedButNotMergedWithSurveyFiles) {
    test::TempDir dir;
    test::WriteBytes(dir / "a.bhx", SurveyFileBytes(test::RawTwoHoleSurvey()));
    test::WriteBytes(dir / "s.JSON", kOneHoleJson);
    ScopedTimeSeam utc(FixedTimeSeam(0, 0));
    RecordedMessages messages;
    SurveyStore store;
    const OpenAnyResult json = OpenAnySurvey(store, {dir / "s.JSON"});
    EXPECT_TRUE(ShowFileResult(json));
    EXPECT_EQ(json.opened.mode, kFileModeJson);
    const OpenAnyResult merged = OpenAnySurvey(store, {dir / "a.bhx", dir / "a.bhx"});
    EXPECT_TRUE(ShowFileResult(merged));
    EXPECT_EQ(merged.opened.mode, kFileModeSurvey);
    EXPECT_EQ(merged.opened.openCount, 2);
    // Four is two entries from each copy of a.bhx; the JSON's single entry did not survive the
    // merged open.
    EXPECT_EQ(ParameterTable(store).size(), 4u);
    EXPECT_TRUE(messages.messages().empty());
    // Mixing a survey file with a JSON file fails and produces exactly one message.
    EXPECT_FALSE(ShowFileResult(OpenAnySurvey(store, {dir / "a.bhx", dir / "s.JSON"})));
    EXPECT_EQ(messages.messages().size(), 1u);
}

}  // namespace
}  // namespace sondara
