// sondara-cli archive: the survey archive from scripts. Every subcommand takes
// --db URL (sqlite:PATH or postgresql://USER[:PASSWORD]@HOST:PORT/DB; without it the
// default SQLite archive in the user's data folder). Exit status 0 on success, 4 for
// a conflict with a newer revision, 1 for anything else.

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "cli_text.h"
#include "commands.h"
#include "core/text.h"
#include "io/open_any.h"
#include "io/save_as.h"
#include "ui/common/archive_messages.h"
#include "ui/common/core_texts.h"
#include "ui/common/file_messages.h"

namespace sondara::cli {
namespace {

constexpr int kConflictStatus = 4;

const char kUsage[] =
    "archive [--db URL] init | import [--face F] [--site S] [--comment C] [--base N] FILE... |\n"
    "      list [--name PATTERN] [--site S] [--face F] [--verdict V] [--json] | export ID [--revision N] -o OUT.bhx |\n"
    "      history ID [--json]";

struct Options {
    std::string db, face, comment, name, output, verdict;
    std::optional<std::string> site;
    std::optional<int> revision, base;
    bool json = false;
    std::vector<std::string> words;  // the subcommand and its operands
    bool ok = true;
};

bool ParseInt(const std::string& text, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size() && value > 0;
    } catch (...) {
        return false;
    }
}

Options Parse(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        auto value = [&]() -> std::string { return args[++i]; };
        if (a == "--json") {
            o.json = true;
        } else if ((a == "--db" || a == "--face" || a == "--site" || a == "--comment" || a == "--name" || a == "-o" ||
                    a == "--revision" || a == "--base" || a == "--verdict") &&
                   !hasValue) {
            o.ok = false;
        } else if (a == "--db") {
            o.db = value();
        } else if (a == "--face") {
            o.face = value();
        } else if (a == "--site") {
            o.site = value();
        } else if (a == "--comment") {
            o.comment = value();
        } else if (a == "--name") {
            o.name = value();
        } else if (a == "--verdict") {
            o.verdict = value();
        } else if (a == "-o") {
            o.output = value();
        } else if (a == "--revision" || a == "--base") {
            int n = 0;
            if (!ParseInt(value(), n)) o.ok = false;
            (a == "--revision" ? o.revision : o.base) = n;
        } else if (a.size() > 1 && a[0] == '-') {
            Complain(Fill(QT_TRANSLATE_NOOP("Cli", "未知的选项“%1”"), a));
            o.ok = false;
        } else {
            o.words.push_back(a);
        }
    }
    return o;
}

std::string SystemUser() {
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_name != nullptr) return pw->pw_name;
    return std::to_string(getuid());
}

// Exit status for a failed result: 4 when a newer revision stood in the way.
int Status(const ArchiveResult& result) {
    if (result.ok()) return 0;
    return result.Has(ArchiveProblemKind::Conflict) ? kConflictStatus : 1;
}

int Fail(const ArchiveResult& result) {
    ShowArchiveResult(result);
    return Status(result);
}

// "h12" is a hole, "s3" a drill site; a bare number is a hole.
enum class IdKind { Hole, Site, Bad };
IdKind ParseId(const std::string& text, std::int64_t& id) {
    IdKind kind = IdKind::Hole;
    std::string digits = text;
    if (!text.empty() && (text[0] == 'h' || text[0] == 's')) {
        kind = text[0] == 'h' ? IdKind::Hole : IdKind::Site;
        digits = text.substr(1);
    }
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
        return IdKind::Bad;
    id = std::stoll(digits);
    return kind;
}

std::string HoleId(std::int64_t id) { return "h" + std::to_string(id); }
std::string SiteId(std::int64_t id) { return "s" + std::to_string(id); }

void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

int Init(Archive& archive, const Options&) { return Fail(archive.Initialize()); }

int Import(Archive& archive, const Options& o) {
    if (o.words.size() < 2) return -1;
    if (const ArchiveResult made = archive.Initialize(); !made) return Fail(made);
    int status = 0;
    const std::string user = SystemUser();
    auto report = [&](const SaveOutcome& saved) {
        if (!saved) {
            ShowArchiveResult(saved);
            if (status != kConflictStatus) status = Status(saved);
            return;
        }
        for (const SavedRevision& r : saved.saved)
            Print(HoleId(r.holeId) + "\t" + r.name + "\t" + std::to_string(r.revision) + "\n");
    };
    auto placeOf = [&](const std::string& file) {
        return ArchivePlace{o.face, o.site ? *o.site : std::filesystem::path(file).stem().string()};
    };
    if (!o.base) {
        // Files are read ahead and stored in chunks, each chunk in one transaction.
        std::vector<ImportItem> items;
        for (std::size_t i = 1; i < o.words.size(); ++i) items.push_back({o.words[i], placeOf(o.words[i])});
        const ImportOutcome imported = archive.ImportFiles(items, user, o.comment);
        // Files after a chunk the database refused are not reached (their outcomes are
        // empty); the refused chunk's files carry the reason.
        for (const SaveOutcome& saved : imported.files) report(saved);
        return status;
    }
    for (std::size_t i = 1; i < o.words.size(); ++i) {
        const std::string& file = o.words[i];
        SurveyStore store;
        const FileResult read = OpenAnySurvey(store, {file});
        if (!read) {
            ShowFileResult(read);
            status = status == 0 ? 1 : status;
            continue;
        }
        SaveBasis basis;
        for (const HoleSurvey& h : store.m_holes) basis.openedRevisions[Utf16ToUtf8(h.name)] = *o.base;
        report(archive.Save(store, placeOf(file), user, o.comment, basis, file));
    }
    return status;
}

// "合格" / "pass" and so on: the verdict a list is filtered by; false for other words.
bool ParseVerdict(const std::string& text, ArchiveVerdict& verdict) {
    if (text == "合格" || text == "pass") {
        verdict = ArchiveVerdict::Pass;
    } else if (text == "不合格" || text == "fail") {
        verdict = ArchiveVerdict::Fail;
    } else if (text == "未验收" || text == "none") {
        verdict = ArchiveVerdict::NotJudged;
    } else {
        return false;
    }
    return true;
}

const char* VerdictWord(ArchiveVerdict verdict) {
    return verdict == ArchiveVerdict::Pass ? "pass" : verdict == ArchiveVerdict::Fail ? "fail" : "none";
}

int List(Archive& archive, const Options& o) {
    if (o.words.size() != 1) return -1;
    HoleQuery query;
    query.nameContains = o.name;
    query.site = o.site.value_or("");
    query.face = o.face;
    if (!o.verdict.empty()) {
        ArchiveVerdict verdict{};
        if (!ParseVerdict(o.verdict, verdict)) {
            std::fprintf(stderr, "sondara-cli: --verdict takes 合格, 不合格 or 未验收 (pass, fail, none), not '%s'\n",
                         o.verdict.c_str());
            return 1;
        }
        query.verdict = verdict;
    }
    const ListOutcome listed = archive.List(query);
    if (!listed) return Fail(listed);
    if (o.json) {
        nlohmann::ordered_json holes = nlohmann::ordered_json::array();
        for (const ArchivedHole& h : listed.holes) {
            holes.push_back({{"id", HoleId(h.id)},
                             {"name", h.name},
                             {"face", h.face},
                             {"site", h.site},
                             {"siteId", SiteId(h.siteId)},
                             {"revision", h.revision},
                             {"savedBy", h.savedBy},
                             {"savedAt", ArchiveTimeText(h.savedAtMs)},
                             {"verdict", VerdictWord(h.verdict)},
                             {"findings", h.flaggedStations < 0 ? nlohmann::ordered_json()
                                                                : nlohmann::ordered_json(h.flaggedStations)}});
        }
        Print(nlohmann::ordered_json{{"holes", holes}}.dump() + "\n");
    } else {
        for (const ArchivedHole& h : listed.holes) {
            Print(HoleId(h.id) + "\t" + h.name + "\t" + h.face + "\t" + h.site + "\t" + SiteId(h.siteId) + "\t" +
                  std::to_string(h.revision) + "\t" + h.savedBy + "\t" + ArchiveTimeText(h.savedAtMs) + "\n");
        }
    }
    return 0;
}

int Export(Archive& archive, const Options& o) {
    if (o.words.size() != 2 || o.output.empty()) return -1;
    std::int64_t id = 0;
    const IdKind kind = ParseId(o.words[1], id);
    if (kind == IdKind::Bad || (kind == IdKind::Site && o.revision)) {
        ArchiveResult bad;
        bad.Fail({kind == IdKind::Site ? ArchiveProblemKind::NoSuchRevision : ArchiveProblemKind::NoSuchHole,
                  o.words[1],
                  {},
                  o.revision.value_or(0)});
        return Fail(bad);
    }
    const OpenOutcome opened =
        kind == IdKind::Site ? archive.OpenSite(id) : archive.OpenHole(id, o.revision.value_or(0));
    if (!opened) {
        ArchiveResult named = opened;
        for (ArchiveProblem& p : named.problems) {
            if (p.kind == ArchiveProblemKind::NoSuchHole || p.kind == ArchiveProblemKind::NoSuchRevision ||
                p.kind == ArchiveProblemKind::NoSuchSite)
                p.detail = o.words[1];
        }
        return Fail(named);
    }
    return ShowFileResult(SaveAs(opened.store, o.output, CurrentWorkbookWords(), LongNames::Shorten)) ? 0 : 1;
}

int History(Archive& archive, const Options& o) {
    if (o.words.size() != 2) return -1;
    std::int64_t id = 0;
    if (ParseId(o.words[1], id) != IdKind::Hole) {
        ArchiveResult bad;
        bad.Fail({ArchiveProblemKind::NoSuchHole, o.words[1]});
        return Fail(bad);
    }
    HistoryOutcome history = archive.History(id);
    if (!history) {
        for (ArchiveProblem& p : history.problems) {
            if (p.kind == ArchiveProblemKind::NoSuchHole) p.detail = o.words[1];
        }
        return Fail(history);
    }
    if (o.json) {
        nlohmann::ordered_json revisions = nlohmann::ordered_json::array();
        for (const ArchiveRevision& r : history.revisions) {
            revisions.push_back({{"revision", r.revision},
                                 {"savedBy", r.savedBy},
                                 {"savedAt", ArchiveTimeText(r.savedAtMs)},
                                 {"comment", r.comment}});
        }
        Print(nlohmann::ordered_json{{"revisions", revisions}}.dump() + "\n");
    } else {
        for (const ArchiveRevision& r : history.revisions)
            Print(std::to_string(r.revision) + "\t" + r.savedBy + "\t" + ArchiveTimeText(r.savedAtMs) + "\t" +
                  r.comment + "\n");
    }
    return 0;
}

int RunArchive(const std::vector<std::string>& args) {
    const Options o = Parse(args);
    if (o.words.empty() || !o.ok) {
        PrintUsage(stderr, kUsage);
        return 1;
    }
    const std::string& sub = o.words[0];
    int (*run)(Archive&, const Options&) = sub == "init"      ? Init
                                           : sub == "import"  ? Import
                                           : sub == "list"    ? List
                                           : sub == "export"  ? Export
                                           : sub == "history" ? History
                                                              : nullptr;
    if (run == nullptr) {
        PrintUsage(stderr, kUsage);
        return 1;
    }
    // Qt SQL loads its drivers through the application object.
    static int argc = 1;
    static char name[] = "sondara-cli";
    static char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> app;
    if (QCoreApplication::instance() == nullptr) app.emplace(argc, argv);
    int status = 0;
    {
        ArchiveResult connected;
        std::unique_ptr<Archive> archive = Archive::Connect(o.db, connected);
        if (!archive) return Fail(connected);
        status = run(*archive, o);
    }
    if (status < 0) {
        PrintUsage(stderr, kUsage);
        return 1;
    }
    return status;
}

}  // namespace

std::vector<Command> ArchiveCommands() {
    return {
        {"archive", kUsage,
         Tr(QT_TRANSLATE_NOOP("Cli",
                              "测斜档案：init 建立（或升级）档案；import 将每个文件的钻孔存为新版本\n"
                              "      （在钻场内按名称查找，--site 默认为文件名），打印编号、名称和版本；\n"
                              "      list、export（一个钻孔 hN，或一个钻场 sN 的全部钻孔）和 history；\n"
                              "      比 --base 新的版本阻挡时退出码为 4")),
         RunArchive},
    };
}

}  // namespace sondara::cli
