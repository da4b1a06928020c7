// sondara-cli speaks one language a run: --lang en gives English throughout (its own
// texts, the file, quality and acceptance wording it shares with the window), --lang
// zh and the C locale the Chinese texts.

#include <gtest/gtest.h>

#include <string>

#include "core/text.h"
#include "io/survey_file.h"
#include "tests/io/io_fixtures.h"
#include "tests/tools/cli_run.h"

namespace sondara {
namespace {

// The first CJK or full-width character of `utf8`, or nothing.
std::u16string FirstChineseCharacter(const std::string& utf8) {
    for (char16_t c : Utf8ToUtf16(utf8)) {
        if ((c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF)) return std::u16string(1, c);
    }
    return {};
}

TEST(CliLanguage, EnglishHasNoChineseLeft_ChineseIsTheDefault) {
    test::TempDir dir;
    // Hole names are data and stay as they are: these are ASCII so that every Chinese
    // character in the output would be a text left untranslated.
    SurveyStore survey = test::RawTwoHoleSurvey();
    survey.m_waitingParams[1].name = u"K2";  // before assembly: it waits for its hole
    test::WriteBytes(dir / "good.bhx", SurveyFileBytes(survey));
    test::WriteBytes(dir / "bad.bhx", "QRVTMWLN\x05");

    struct Case {
        std::string args;
        int status;
        const char* chinese;  // what the Chinese run says, on stdout or stderr
    };
    const Case cases[] = {
        {"--help", 0, "用法：sondara-cli [--lang en|zh] COMMAND [ARGS...]"},
        {"open good.bhx", 1, "用法：sondara-cli open A.bhx"},
        {"export good.bhx -x -o out.xlsx", 1, "未知的选项“-x”"},
        {"open good.bhx missing.bhx -o out.bhx", 1, "打开文档失败。"},
        {"dump bad.bhx", 1, "数据文件已损坏，未载入。"},
        {"plot good.bhx --hole 7 -o p.png", 1, "钻孔 7 不存在（文件中有 "},
        {"qa good.bhx", 0, "质量检查："},
        {"accept good.bhx", 0, "结论"},
        {"coverage good.bhx --radius 0", 1, "抽采半径必须大于 0（--radius）"},
        {"nosuch", 1, "未知的命令“nosuch”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const test::CliResult english = test::RunCli(dir.path(), "--lang en " + c.args);
        EXPECT_EQ(english.status, c.status) << english.err;
        EXPECT_EQ(FirstChineseCharacter(english.out + english.err), u"") << english.out << english.err;
        EXPECT_FALSE((english.out + english.err).empty());

        const test::CliResult chinese = test::RunCli(dir.path(), "--lang zh " + c.args);
        EXPECT_EQ(chinese.status, c.status) << chinese.err;
        EXPECT_NE((chinese.out + chinese.err).find(c.chinese), std::string::npos) << chinese.out << chinese.err;
        // Without --lang the tests' C locale gives the same Chinese run.
        const test::CliResult unchosen = test::RunCli(dir.path(), c.args);
        EXPECT_EQ(unchosen.out, chinese.out);
        EXPECT_EQ(unchosen.err, chinese.err);
    }
}

}  // namespace
}  // namespace sondara
