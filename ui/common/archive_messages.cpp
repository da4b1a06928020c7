#include "archive_messages.h"

#include <cstdio>
#include <ctime>

#include "file_messages.h"
#include "messages.h"

namespace sondara {

std::string ArchiveTimeText(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    const int millis = static_cast<int>(ms - static_cast<std::int64_t>(seconds) * 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

std::string ArchiveProblemText(const ArchiveProblem& p) {
    switch (p.kind) {
        case ArchiveProblemKind::BadUrl:
            return "档案地址无法识别：“" + p.detail +
                   "”（应为 sqlite:路径 或 postgresql://用户[:密码]@主机:端口/数据库）";
        case ArchiveProblemKind::DriverMissing:
            return "缺少 Qt 数据库驱动 " + p.detail + "（安装 libqt6sql6-sqlite 或 libqt6sql6-psql）";
        case ArchiveProblemKind::Unreachable:
            return "无法连接档案服务器：" + p.detail;
        case ArchiveProblemKind::WrongPassword:
            return "档案服务器拒绝了用户 " + p.detail + " 的密码";
        case ArchiveProblemKind::NoDatabase:
            return "无法打开档案数据库：" + p.detail;
        case ArchiveProblemKind::NotInitialized:
            return "档案尚未建立或版本较旧：请先运行 sondara-cli archive init";
        case ArchiveProblemKind::SchemaTooNew:
            return "档案由较新版本的程序建立（结构版本 " + std::to_string(p.number) + "），本程序无法使用";
        case ArchiveProblemKind::ConnectionLost:
            return "与档案服务器的连接已断开，本次没有保存任何内容" + (p.detail.empty() ? "" : "：" + p.detail);
        case ArchiveProblemKind::DatabaseError:
            return "档案数据库出错：" + p.detail;
        case ArchiveProblemKind::DamagedRevision:
            return "档案中钻孔“" + p.detail + "”的记录已损坏，无法读出";
        case ArchiveProblemKind::NoSuchHole:
            return "档案中没有编号为 " + p.detail + " 的钻孔";
        case ArchiveProblemKind::NoSuchSite:
            return "档案中没有编号为 " + p.detail + " 的钻场";
        case ArchiveProblemKind::NoSuchRevision:
            return "钻孔 " + p.detail + " 没有第 " + std::to_string(p.number) + " 版";
        case ArchiveProblemKind::Conflict:
            return "钻孔“" + p.conflict.hole + "”已由 " + p.conflict.savedBy + " 于 " +
                   ArchiveTimeText(p.conflict.savedAtMs) + " 保存为第 " + std::to_string(p.conflict.latestRevision) +
                   " 版（打开的是第 " + std::to_string(p.conflict.openedRevision) +
                   " 版），没有保存；请打开最新版本后再修改";
        case ArchiveProblemKind::UnnamedHole:
            return p.file + "：第 " + std::to_string(p.number) + " 个钻孔没有孔号，无法存入档案";
        case ArchiveProblemKind::DuplicateHoleName:
            return p.file + "：钻孔“" + p.detail + "”出现不止一次，无法存入档案";
        case ArchiveProblemKind::NoHoles:
            return p.file + "：没有钻孔可存入档案";
        case ArchiveProblemKind::SurveyRefused: {
            std::string text;
            for (const FileProblem& f : p.fileResult.problems)
                text += (text.empty() ? "" : "\n") + FileProblemMessage(f).text;
            return text;
        }
    }
    return {};
}

bool ShowArchiveResult(const ArchiveResult& result) {
    for (const ArchiveProblem& p : result.problems)
        ShowMessage(ArchiveProblemText(p), "档案", result.failed ? MessageIcon::Error : MessageIcon::Information);
    return result.ok();
}

}  // namespace sondara
