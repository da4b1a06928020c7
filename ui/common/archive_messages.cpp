/*
 * Turns archive problems into text for the user, in the language in force, and shows them.
 * ArchiveProblemText picks one translatable source text for each problem kind. It fills that
 * text's placeholders through Fill from the problem's detail, number, file or conflict fields. A
 * conflict's save time goes through ArchiveTimeText, and a refused survey reuses the file
 * messages. ShowArchiveResult runs each problem of a result through ArchiveProblemText and then
 * through the message seam.
 */
#include "archive_messages.h"

#include <cstdio>
#include <ctime>

#include "file_messages.h"
#include "messages.h"
#include "tr_text.h"

namespace sondara {
namespace {

// The lookup context for every text here. Each QT_TRANSLATE_NOOP below names the same string, so
// the translation tools extract each text under the same context that TrText and TrFill look it up
// in.
constexpr char kContext[] = "ArchiveMessages";

template <class... Texts>
std::string Fill(const char* source, const Texts&... texts) {
    return TrFill(kContext, source, texts...);
}

}  // namespace

std::string ArchiveTimeText(std::int64_t ms) {
    // Floor division, so a time before the epoch keeps its milliseconds in 0..999. For example, ms
    // = 1500 gives 1 s and 500 ms. And ms = -1 gives (-1 - 999) / 1000 = -1 s and -1 - (-1000) =
    // 999 ms, which prints as 1969-12-31T23:59:59.999Z.
    const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    const int millis = static_cast<int>(ms - static_cast<std::int64_t>(seconds) * 1000);
    std::tm utc{};
    // gmtime_r breaks the seconds down in UTC, whatever the local time zone, into the
    // zero-initialized tm.
    gmtime_r(&seconds, &utc);
    char text[96];
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

std::string ArchiveProblemText(const ArchiveProblem& p) {
    switch (p.kind) {
        case ArchiveProblemKind::BadUrl:
            return Fill(QT_TRANSLATE_NOOP(
                            "ArchiveMessages",
                            "档案地址无法识别：“%1”（应为 sqlite:路径 或 postgresql://用户[:密码]@主机:端口/数据库）"),
                        p.detail);
        case ArchiveProblemKind::DriverMissing:
            return Fill(QT_TRANSLATE_NOOP("ArchiveMessages",
                                          "缺少 Qt 数据库驱动 %1（安装 libqt6sql6-sqlite 或 libqt6sql6-psql）"),
                        p.detail);
        case ArchiveProblemKind::Unreachable:
            return Fill(QT_TRANSLATE_NOOP("ArchiveMessages", "无法连接档案服务器：%1"), p.detail);
        case ArchiveProblemKind::WrongPassword:
            return Fill(QT_TRANSLATE_NOOP("ArchiveMessages", "档案服务器拒绝了用户 %1 的密码"), p.detail);
        case ArchiveProblemKind::NoDatabase:
            return Fill(QT_TRANSLATE_NOOP("ArchiveMessages", "无法打开档案数据库：%1"), p.detail);
        case ArchiveProblemKind::NotInitialized:
            return TrText(kContext, QT_TRANSLATE_NOOP("ArchiveMessages",
                                                      "档案尚未建立或版本较旧：请先运行 sondara-cli archive init"));
        case ArchiveProblemKind::SchemaTooNew:
            return Fill(QT_TRANSLATE_NOOP("ArchiveMessages", "档案由较新版本的程序建立（结构版本 %1），本程序无法使用"),
                        std::to_string(p.number));
        case ArchiveProblemKind::ConnectionLost:
            // A lost connection without detail gets the text that has no trailing colon and
            // placeholder, so the message never ends in an empty reason.
            return p.detail.empty()
                       ? TrText(kContext,
                                QT_TRANSLATE_NOOP("ArchiveMessages", "与档案服务器的连接已断开，本次没有保存任何内容"))
                       : Fill(
                             QT_TRANSLATE_NOOP("ArchiveMessages", "与档案服务器的连接已断开，本次没有保存任何内容：%1"),
                             p.detail);
        case ArchiveProblemKind::DatabaseError:
            return Fill(QT_TRANSLATE_NOOP("ArchiveMessages", "档案数据库出错：%1"), p.detail);
        case ArchiveProblemKind::DamagedRevision:
            return Fill(QT_TRANSLATE_NOOP("ArchiveMessages", "档案中钻孔“%1”的记录已损坏，无法读出"), p.detail);
        case ArchiveProblemKind::NoSuchHole:
            return Fill(QT_TRANSLATE_NOOP("ArchiveMessages", "档案中没有编号为 %1 的钻孔"), p.detail);
        case ArchiveProblemKind::NoSuchSite:
            return Fill(QT_TRANSLATE_NOOP("ArchiveMessages", "档案中没有编号为 %1 的钻场"), p.detail);
        case ArchiveProblemKind::NoSuchRevision:
            return Fill(QT_TRANSLATE_NOOP("ArchiveMessages", "钻孔 %1 没有第 %2 版"), p.detail,
                        std::to_string(p.number));
        case ArchiveProblemKind::Conflict:
            // Five placeholders, in order: the hole, who saved it, when (as UTC through
            // ArchiveTimeText), the latest revision and the revision that was opened.
            return Fill(
                QT_TRANSLATE_NOOP(
                    "ArchiveMessages",
                    "钻孔“%1”已由 %2 于 %3 保存为第 %4 版（打开的是第 %5 版），没有保存；请打开最新版本后再修改"),
                p.conflict.hole, p.conflict.savedBy, ArchiveTimeText(p.conflict.savedAtMs),
                std::to_string(p.conflict.latestRevision), std::to_string(p.conflict.openedRevision));
        case ArchiveProblemKind::UnnamedHole:
            return Fill(QT_TRANSLATE_NOOP("ArchiveMessages", "%1：第 %2 个钻孔没有孔号，无法存入档案"), p.file,
                        std::to_string(p.number));
        case ArchiveProblemKind::DuplicateHoleName:
            return Fill(QT_TRANSLATE_NOOP("ArchiveMessages", "%1：钻孔“%2”出现不止一次，无法存入档案"), p.file,
                        p.detail);
        case ArchiveProblemKind::NoHoles:
            return Fill(QT_TRANSLATE_NOOP("ArchiveMessages", "%1：没有钻孔可存入档案"), p.file);
        // A survey the archive refused carries its file command's result. Each of its problems is
        // worded by FileProblemMessage, only the text is kept, and the texts are joined one per
        // line with no leading break.
        case ArchiveProblemKind::SurveyRefused: {
            std::string text;
            for (const FileProblem& f : p.fileResult.problems)
                text += (text.empty() ? "" : "\n") + FileProblemMessage(f).text;
            return text;
        }
    }
    // Reached only for a kind value outside the listed enumerators; it gives an empty text.
    return {};
}

bool ShowArchiveResult(const ArchiveResult& result) {
    // Each problem gets its own box. The icon is Error only when the result failed, so the
    // problems of a result that still did its job show as information. The return value comes from
    // result.ok(), not from whether anything was shown.
    for (const ArchiveProblem& p : result.problems)
        ShowMessage(ArchiveProblemText(p), TrText(kContext, QT_TRANSLATE_NOOP("ArchiveMessages", "档案")),
                    result.failed ? MessageIcon::Error : MessageIcon::Information);
    return result.ok();
}

}  // namespace sondara
