#include "ui/common/file_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/text.h"
#include "io/json_import.h"
#include "ui/common/file_texts.h"

namespace sondara {
namespace {

// At most `limit` bytes, never ending inside a UTF-8 sequence.
std::string CutUtf8(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

// The parser's text and byte position in the import's own words, cut to the 510
// bytes the message has always been limited to.
std::string JsonSyntaxText(const FileProblem& p) {
    const auto position = static_cast<std::size_t>(p.position);
    std::vector<char> text(std::strlen(kJsonParseFailedFormat) + p.reason.size() + 32);
    const int n = std::snprintf(text.data(), text.size(), kJsonParseFailedFormat, p.reason.c_str(), position);
    return CutUtf8(std::string(text.data(), static_cast<std::size_t>(std::max(n, 0))), 510);
}

// A name from a file as a message shows it: no control character (a name must not
// move the cursor of the terminal the command-line tools print to) and at most
// kNameShown characters.
constexpr std::size_t kNameShown = 64;
std::string Name(const std::string& utf8) { return PrintableName(utf8, kNameShown); }

// The whole text of a message: line breaks stay, every other control character of a
// name or path in it is shown as '?'.
std::string WithoutControls(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c1 = c == 0xC2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
        if ((c < 0x20 && c != '\n') || c == 0x7F) {
            out += '?';
        } else if (c1) {
            out += '?';
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// One line a name: “name” → “what the file keeps”.
std::string CutLines(const std::vector<NameCut>& cuts) {
    std::string lines;
    for (const NameCut& c : cuts) lines += "\n“" + Name(c.name) + "” → “" + Name(c.stored) + "”";
    return lines;
}

Message Warning(std::string text) { return {std::move(text), kAppCaption, MessageIcon::Warning}; }

// A head text, then the file and what is wrong with it, each on its own line.
Message FileWarning(const char* head, const FileProblem& p) {
    return Warning(head + ("\n\n" + p.file + "\n" + p.reason));
}

const char* PartName(SurveyPart part) {
    switch (part) {
        case SurveyPart::Header:
            return "文件头";
        case SurveyPart::ProbeRecords:
            return "探管记录";
        case SurveyPart::SyncRecords:
            return "深度同步记录";
        case SurveyPart::HoleParams:
            return "钻孔参数";
        case SurveyPart::HoleCount:
            return "钻孔";
        case SurveyPart::HoleRecords:
            return "钻孔的记录";
        case SurveyPart::Extension:
            return "钻场设置（控制区与半径）";
    }
    return "";
}

// "钻孔参数", or "第 3 个钻孔的记录" for one hole's records.
std::string PartText(const SurveyDamage& d) {
    if (d.part == SurveyPart::HoleRecords && d.hole > 0) return "第 " + std::to_string(d.hole) + " 个钻孔的记录";
    return PartName(d.part);
}

}  // namespace

std::string SurveyDamageText(const SurveyDamage& d) {
    using Found = SurveyDamage::Found;
    switch (d.found) {
        case Found::None:
            return {};
        case Found::Empty:
            return "文件为空（0 字节）";
        case Found::EndsEarly:
            return "文件在" + PartText(d) + (d.part == SurveyPart::HoleCount ? "数" : "") + "处提前结束";
        case Found::CountTooLarge:
            return PartText(d) + "数为 " + std::to_string(d.count) + "，超出文件剩余的 " + std::to_string(d.bytesLeft) +
                   " 字节";
        case Found::NegativeCount:
            return PartText(d) + "数为负数（" + std::to_string(d.count) + "）";
        case Found::BytesAfterLastHole:
            return "最后一个钻孔之后多出 " + std::to_string(d.bytesLeft) + " 字节";
        case Found::TrailerMismatch:
            return "完整性校验不符：文件内容在保存后被改动或已损坏";
        case Found::ExtensionDamaged:
            return "最后一个钻孔之后的扩展数据（坐标系与精确孔口坐标）不完整或格式错误";
        case Found::OutOfBounds:
            // Entry 0 of a hole's records is the hole's own parameters.
            return (d.part == SurveyPart::HoleRecords && d.count == 0
                        ? "第 " + std::to_string(d.hole) + " 个钻孔的参数"
                        : PartText(d) + "第 " + std::to_string(d.count) + " 项") +
                   "的坐标或长度超出范围（坐标绝对值不超过 100000 km，孔深、杆长和偏移绝对值不超过 100 km）";
    }
    return {};
}

namespace {

Message WordedMessage(const FileProblem& p) {
    switch (p.kind) {
        case FileProblemKind::CannotOpen:
            return FileWarning(kOpenFailedText, p);
        case FileProblemKind::WrongFormat:
            return {kWrongFormatText, kWarningCaption, MessageIcon::Warning};
        case FileProblemKind::Damaged:
            return Warning(std::string(kDamagedFileText) + "\n\n" + p.file + "\n原因：" + SurveyDamageText(p.damage));
        case FileProblemKind::CannotSave:
            return FileWarning(kSaveFailedText, p);
        case FileProblemKind::TooManyRecords:
            return Warning(std::string(kSaveFailedText) + "\n\n" + p.file + "\n记录数超出数据文件格式的上限");
        case FileProblemKind::ReadOnlyTarget:
            return Warning(std::string(kReadOnlyTargetText) + "\n\n" + p.file);
        case FileProblemKind::ForeignLink:
            return Warning(std::string(kForeignLinkText) + "\n\n" + p.file + "\n" + p.reason + "（所有者 uid " +
                           std::to_string(p.position) + "）");
        case FileProblemKind::UnsupportedKind:
            return Warning(std::string(kUnsupportedExtensionText) + "\n\n" + p.file);
        case FileProblemKind::JsonNotAlone:
            return Warning(kJsonNotAloneText);
        case FileProblemKind::JsonSyntax:
            return {JsonSyntaxText(p), kErrorCaption, MessageIcon::Warning};
        case FileProblemKind::JsonStructure:
            return {std::string(kJsonStructureText) + "\n\n原因：" + p.reason + "\n位置：" +
                        (p.place.empty() ? "/" : p.place),
                    kErrorCaption, MessageIcon::Warning};
        case FileProblemKind::JsonEmpty:
            return Warning(std::string(kJsonEmptyText) + "\n\n" + p.file);
        case FileProblemKind::JsonStringTooLong:
            return Warning(std::string(kJsonStringTooLongText) + "\n\n" + p.file + "\n第 " +
                           std::to_string(p.position) + " 字节处起的字符串超过 " + std::to_string(kMaxJsonString) +
                           " 字节");
        case FileProblemKind::ExportFailed:
            return FileWarning(kExportFailedText, p);
        case FileProblemKind::SheetRenamed:
            return Warning(std::string(kSheetCreateFailedText) + "\n\n钻孔“" + Name(p.reason) +
                           "”的名称不能用作工作表名，其数据已写入工作表“" + p.place + "”。");
        case FileProblemKind::RowsLost:
            return Warning(std::string(kRowWriteFailedText) + "\n\n工作表“" + p.place + "”有 " +
                           std::to_string(p.position) + " 行未能写入（超出工作表的行数上限）。");
        case FileProblemKind::NoHoles:
            return {kNoHolesText, kAppCaption, MessageIcon::None};
        case FileProblemKind::ExchangeFileFailed:
            return {std::string(kGroupPlotFileFailedText) + "\n\n" + p.file + "\n" + p.reason, kAppCaption,
                    MessageIcon::None};
        case FileProblemKind::NameNotInCodeSet:
            return {std::string(kGroupPlotFileFailedText) + "\n\n" + p.file + "\n钻孔名称“" + Name(p.place) +
                        "”无法用本机字符集 " + p.reason + " 表示",
                    kAppCaption, MessageIcon::None};
        case FileProblemKind::NamesCut:
            return Warning(kNamesCutText + CutLines(p.cuts) + "\n\n" + p.file);
        case FileProblemKind::NamesTooLong:
            return Warning(kNamesTooLongText + CutLines(p.cuts) + "\n\n" + p.file);
        case FileProblemKind::NamesCollide:
            return Warning(kNamesCollideText + CutLines(p.cuts) + "\n\n" + p.file);
        case FileProblemKind::Cancelled:
            return {};  // the user knows: ShowFileResult shows nothing for it
    }
    return Warning(p.reason);
}

}  // namespace

Message FileProblemMessage(const FileProblem& p) {
    Message m = WordedMessage(p);
    m.text = WithoutControls(m.text);
    return m;
}

bool ShowFileResult(const FileResult& result) {
    for (const FileProblem& p : result.problems) {
        if (p.kind != FileProblemKind::Cancelled) ShowMessage(FileProblemMessage(p));
    }
    return result.ok();
}

Message LongNamesQuestion(const std::string& file, const std::vector<NameCut>& cuts) {
    return {kNamesCutQuestionText + CutLines(cuts) + "\n\n" + file + "\n\n" + kNamesCutQuestionEnd, kQuestionCaption,
            MessageIcon::Question, MessageButtons::YesNo};
}

}  // namespace sondara
