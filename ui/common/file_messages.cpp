/*
 * Turns what a file command found into a Message of text, caption and icon in the language in
 * force, whether a FileProblem or the SurveyDamage inside one. WordedMessage picks one source text
 * for each problem kind and adds the file path, the reason and any numbers or names that kind
 * needs. Names from files pass through Name or CutLines first. FileProblemMessage then runs the
 * whole text through WithoutControls. ShowFileResult sends each problem of a result to the message
 * seam in order, skipping cancellations, and LongNamesQuestion builds the yes/no question asked
 * before names are shortened.
 */
#include "ui/common/file_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/text.h"
#include "io/json_import.h"
#include "ui/common/file_texts.h"
#include "ui/common/tr_text.h"

namespace sondara {
namespace {

// The context for every text here and in file_texts.h. The QT_TRANSLATE_NOOP marks name the same
// string, so the extracted texts are found when they are looked up.
constexpr char kContext[] = "FileMessages";

std::string Tr(const char* source) { return TrText(kContext, source); }

template <class... Texts>
std::string Fill(const char* source, const Texts&... texts) {
    return TrFill(kContext, source, texts...);
}

// At most `limit` bytes, never ending inside a UTF-8 sequence.
std::string CutUtf8(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // Steps back from the limit while the byte at the cut is a UTF-8 continuation byte (10xxxxxx),
    // so the cut always falls before a lead byte. Example: with "ab" followed by a three-byte
    // character and a limit of 4, bytes 4 and 3 are continuation bytes, end stops at 2, and only
    // "ab" is kept.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

// The parser's text and byte position in the import's own words, cut to the 510
// bytes the message has always been limited to.
std::string JsonSyntaxText(const FileProblem& p) {
    // The position fills the format's %zu, so it is converted to size_t before the call.
    const auto position = static_cast<std::size_t>(p.position);
    const std::string format = Tr(kJsonParseFailedFormat);
    // The buffer leaves 32 bytes beyond the format and the reason, for the printed position and
    // the terminator.
    std::vector<char> text(format.size() + p.reason.size() + 32);
    const int n = std::snprintf(text.data(), text.size(), format.c_str(), p.reason.c_str(), position);
    // A negative snprintf result counts as zero characters, which gives an empty text.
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
        // A C1 control character arrives in UTF-8 as 0xC2 followed by a byte in 0x80..0x9F. That
        // pair is tested for before the single-byte cases.
        const bool c1 = c == 0xC2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
        // C0 controls other than the line break, tab among them, and DEL each become '?'. For
        // example, "\x1b[2J" shows as "?[2J".
        if ((c < 0x20 && c != '\n') || c == 0x7F) {
            out += '?';
        } else if (c1) {
            // One '?' stands for both bytes of the C1 pair, and ++i skips the second byte.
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
    // Every line starts with its own break, so the result can be appended straight after a head
    // text; it is empty when there are no cuts.
    for (const NameCut& c : cuts) lines += "\n“" + Name(c.name) + "” → “" + Name(c.stored) + "”";
    return lines;
}

// Warnings carry the program's name as their caption, and that caption is not translated.
Message Warning(std::string text) { return {std::move(text), kAppCaption, MessageIcon::Warning}; }

// A head text, then the file and what is wrong with it, each on its own line.
Message FileWarning(const char* head, const FileProblem& p) {
    // Only the head is translated. The path and reason go in as they came, and FileProblemMessage
    // cleans them afterwards.
    return Warning(Tr(head) + "\n\n" + p.file + "\n" + p.reason);
}

// Returns the untranslated source text; PartText translates it through Tr under this file's
// context.
const char* PartName(SurveyPart part) {
    switch (part) {
        case SurveyPart::Header:
            return QT_TRANSLATE_NOOP("FileMessages", "文件头");
        case SurveyPart::ProbeRecords:
            return QT_TRANSLATE_NOOP("FileMessages", "探管记录");
        case SurveyPart::SyncRecords:
            return QT_TRANSLATE_NOOP("FileMessages", "深度同步记录");
        case SurveyPart::HoleParams:
            return QT_TRANSLATE_NOOP("FileMessages", "钻孔参数");
        case SurveyPart::HoleCount:
            return QT_TRANSLATE_NOOP("FileMessages", "钻孔");
        case SurveyPart::HoleRecords:
            return QT_TRANSLATE_NOOP("FileMessages", "钻孔的记录");
        case SurveyPart::Extension:
            return QT_TRANSLATE_NOOP("FileMessages", "钻场设置（控制区与半径）");
    }
    // Only for a part value outside the enumerators.
    return "";
}

// "钻孔参数", or "第 3 个钻孔的记录" for one hole's records.
std::string PartText(const SurveyDamage& d) {
    // A hole number of 0 or less falls back to the general part name, so damage not tied to one
    // hole still gets a name.
    if (d.part == SurveyPart::HoleRecords && d.hole > 0)
        return Fill(QT_TRANSLATE_NOOP("FileMessages", "第 %1 个钻孔的记录"), std::to_string(d.hole));
    return Tr(PartName(d.part));
}

}  // namespace

std::string SurveyDamageText(const SurveyDamage& d) {
    using Found = SurveyDamage::Found;
    switch (d.found) {
        case Found::None:
            return {};
        case Found::Empty:
            return Tr(QT_TRANSLATE_NOOP("FileMessages", "文件为空（0 字节）"));
        case Found::EndsEarly:
            // The hole count has its own source text, in which the part name is followed directly
            // by the count word.
            return d.part == SurveyPart::HoleCount
                       ? Fill(QT_TRANSLATE_NOOP("FileMessages", "文件在%1数处提前结束"), PartText(d))
                       : Fill(QT_TRANSLATE_NOOP("FileMessages", "文件在%1处提前结束"), PartText(d));
        case Found::CountTooLarge:
            return Fill(QT_TRANSLATE_NOOP("FileMessages", "%1数为 %2，超出文件剩余的 %3 字节"), PartText(d),
                        std::to_string(d.count), std::to_string(d.bytesLeft));
        case Found::NegativeCount:
            return Fill(QT_TRANSLATE_NOOP("FileMessages", "%1数为负数（%2）"), PartText(d), std::to_string(d.count));
        case Found::BytesAfterLastHole:
            return Fill(QT_TRANSLATE_NOOP("FileMessages", "最后一个钻孔之后多出 %1 字节"), std::to_string(d.bytesLeft));
        case Found::TrailerMismatch:
            return Tr(QT_TRANSLATE_NOOP("FileMessages", "完整性校验不符：文件内容在保存后被改动或已损坏"));
        case Found::ExtensionDamaged:
            return Tr(QT_TRANSLATE_NOOP("FileMessages",
                                        "最后一个钻孔之后的扩展数据（坐标系与精确孔口坐标）不完整或格式错误"));
        // Here count is the index of the entry that is out of range. With HoleRecords and index 0
        // the text names the hole's parameters and its number. Otherwise it names the part and the
        // entry index.
        case Found::OutOfBounds:
            // Entry 0 of a hole's records is the hole's own parameters.
            return d.part == SurveyPart::HoleRecords && d.count == 0
                       ? Fill(QT_TRANSLATE_NOOP("FileMessages",
                                                "第 %1 个钻孔的参数的坐标或长度超出范围（坐标绝对值不超过 100000 "
                                                "km，孔深、杆长和偏移绝对值不超过 100 km）"),
                              std::to_string(d.hole))
                       : Fill(QT_TRANSLATE_NOOP("FileMessages",
                                                "%1第 %2 项的坐标或长度超出范围（坐标绝对值不超过 100000 "
                                                "km，孔深、杆长和偏移绝对值不超过 100 km）"),
                              PartText(d), std::to_string(d.count));
    }
    return {};
}

namespace {

Message WordedMessage(const FileProblem& p) {
    switch (p.kind) {
        case FileProblemKind::CannotOpen:
            return FileWarning(kOpenFailedText, p);
        case FileProblemKind::WrongFormat:
            // A wrong format names no file and uses the translated warning caption instead of the
            // program's name.
            return {Tr(kWrongFormatText), Tr(kWarningCaption), MessageIcon::Warning};
        case FileProblemKind::Damaged:
            return Warning(Tr(kDamagedFileText) + "\n\n" + p.file + "\n" +
                           Fill(QT_TRANSLATE_NOOP("FileMessages", "原因：%1"), SurveyDamageText(p.damage)));
        case FileProblemKind::CannotSave:
            return FileWarning(kSaveFailedText, p);
        case FileProblemKind::TooManyRecords:
            return Warning(Tr(kSaveFailedText) + "\n\n" + p.file + "\n" +
                           Tr(QT_TRANSLATE_NOOP("FileMessages", "记录数超出数据文件格式的上限")));
        case FileProblemKind::ReadOnlyTarget:
            return Warning(Tr(kReadOnlyTargetText) + "\n\n" + p.file);
        case FileProblemKind::ForeignLink:
            // For a foreign link the position field carries the owner's uid, which is printed
            // after the reason.
            return Warning(Tr(kForeignLinkText) + "\n\n" + p.file + "\n" + p.reason +
                           Fill(QT_TRANSLATE_NOOP("FileMessages", "（所有者 uid %1）"), std::to_string(p.position)));
        case FileProblemKind::UnsupportedKind:
            return Warning(Tr(kUnsupportedExtensionText) + "\n\n" + p.file);
        case FileProblemKind::JsonNotAlone:
            return Warning(Tr(kJsonNotAloneText));
        case FileProblemKind::JsonSyntax:
            return {JsonSyntaxText(p), Tr(kErrorCaption), MessageIcon::Warning};
        case FileProblemKind::JsonStructure:
            // An empty place is shown as "/" so the position line is never blank.
            return {
                Tr(kJsonStructureText) + "\n\n" + Fill(QT_TRANSLATE_NOOP("FileMessages", "原因：%1"), p.reason) + "\n" +
                    Fill(QT_TRANSLATE_NOOP("FileMessages", "位置：%1"), p.place.empty() ? std::string("/") : p.place),
                Tr(kErrorCaption), MessageIcon::Warning};
        case FileProblemKind::JsonEmpty:
            return Warning(Tr(kJsonEmptyText) + "\n\n" + p.file);
        case FileProblemKind::JsonStringTooLong:
            return Warning(Tr(kJsonStringTooLongText) + "\n\n" + p.file + "\n" +
                           Fill(QT_TRANSLATE_NOOP("FileMessages", "第 %1 字节处起的字符串超过 %2 字节"),
                                std::to_string(p.position), std::to_string(kMaxJsonString)));
        case FileProblemKind::ExportFailed:
            return FileWarning(kExportFailedText, p);
        case FileProblemKind::SheetRenamed:
            return Warning(
                Tr(kSheetCreateFailedText) + "\n\n" +
                Fill(QT_TRANSLATE_NOOP("FileMessages", "钻孔“%1”的名称不能用作工作表名，其数据已写入工作表“%2”。"),
                     Name(p.reason), p.place));
        case FileProblemKind::RowsLost:
            return Warning(
                Tr(kRowWriteFailedText) + "\n\n" +
                Fill(QT_TRANSLATE_NOOP("FileMessages", "工作表“%1”有 %2 行未能写入（超出工作表的行数上限）。"), p.place,
                     std::to_string(p.position)));
        case FileProblemKind::NoHoles:
            // An empty survey and the two exchange-file failures use no icon.
            return {Tr(kNoHolesText), kAppCaption, MessageIcon::None};
        case FileProblemKind::ExchangeFileFailed:
            return {Tr(kGroupPlotFileFailedText) + "\n\n" + p.file + "\n" + p.reason, kAppCaption, MessageIcon::None};
        case FileProblemKind::NameNotInCodeSet:
            return {Tr(kGroupPlotFileFailedText) + "\n\n" + p.file + "\n" +
                        Fill(QT_TRANSLATE_NOOP("FileMessages", "钻孔名称“%1”无法用本机字符集 %2 表示"), Name(p.place),
                             p.reason),
                    kAppCaption, MessageIcon::None};
        case FileProblemKind::NamesCut:
            return Warning(Tr(kNamesCutText) + CutLines(p.cuts) + "\n\n" + p.file);
        case FileProblemKind::NamesTooLong:
            return Warning(Tr(kNamesTooLongText) + CutLines(p.cuts) + "\n\n" + p.file);
        case FileProblemKind::NamesCollide:
            return Warning(Tr(kNamesCollideText) + CutLines(p.cuts) + "\n\n" + p.file);
        case FileProblemKind::Cancelled:
            return {};  // the user knows: ShowFileResult shows nothing for it
    }
    // Only for a kind value outside the enumerators: the raw reason as a warning.
    return Warning(p.reason);
}

}  // namespace

Message FileProblemMessage(const FileProblem& p) {
    Message m = WordedMessage(p);
    // The cleaning runs over the finished text, so the paths, reasons and names inserted
    // unfiltered above reach neither a box nor a terminal with control characters. The line breaks
    // the texts add stay.
    m.text = WithoutControls(m.text);
    return m;
}

bool ShowFileResult(const FileResult& result) {
    for (const FileProblem& p : result.problems) {
        // A cancellation words to an empty Message and is never shown.
        if (p.kind != FileProblemKind::Cancelled) ShowMessage(FileProblemMessage(p));
    }
    return result.ok();
}

Message LongNamesQuestion(const std::string& file, const std::vector<NameCut>& cuts) {
    // Unlike the file warnings, this question has a translated caption, the Question icon and Yes
    // and No buttons.
    return {Tr(kNamesCutQuestionText) + CutLines(cuts) + "\n\n" + file + "\n\n" + Tr(kNamesCutQuestionEnd),
            Tr(kQuestionCaption), MessageIcon::Question, MessageButtons::YesNo};
}

}  // namespace sondara
