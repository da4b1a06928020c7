#pragma once
// The texts the file commands show the user, in one place so the desktop program,
// the command-line tool and the tests agree on them. They are the source texts of the
// context "FileMessages": shown through TrText (tr_text.h), in the language in force.

#include <QtGlobal>

namespace sondara {

// The caption of messages that come from the program itself rather than a dialog.
inline constexpr char kAppCaption[] = "Sondara";
inline constexpr char kWarningCaption[] = QT_TRANSLATE_NOOP("FileMessages", "警告");
inline constexpr char kErrorCaption[] = QT_TRANSLATE_NOOP("FileMessages", "错误");

inline constexpr char kWrongFormatText[] = QT_TRANSLATE_NOOP("FileMessages", "数据格式不匹配，请重新选择");
inline constexpr char kOpenFailedText[] = QT_TRANSLATE_NOOP("FileMessages", "打开文档失败。");
inline constexpr char kSaveFailedText[] = QT_TRANSLATE_NOOP("FileMessages", "保存文档失败。");
inline constexpr char kDamagedFileText[] = QT_TRANSLATE_NOOP("FileMessages", "数据文件已损坏，未载入。");
inline constexpr char kUnsupportedExtensionText[] = QT_TRANSLATE_NOOP(
    "FileMessages", "不支持的文件类型，未保存。\n请使用扩展名 .bhx（数据文件）、.xlsx 或 .xls（Excel 工作表）。");

inline constexpr char kJsonParseFailedFormat[] =
    QT_TRANSLATE_NOOP("FileMessages", "JSON 文件解析失败\n\n原因：%s\n位置：%zu\n");
inline constexpr char kJsonStructureText[] =
    QT_TRANSLATE_NOOP("FileMessages", "JSON 文件内容不符合测斜数据格式，未导入。");
inline constexpr char kJsonEmptyText[] =
    QT_TRANSLATE_NOOP("FileMessages", "JSON 文件是空的（0 字节），不是测斜数据，未导入。");
inline constexpr char kJsonStringTooLongText[] =
    QT_TRANSLATE_NOOP("FileMessages", "JSON 文件中有过长的字符串，不是测斜数据，未导入。");

inline constexpr char kSheetCreateFailedText[] = QT_TRANSLATE_NOOP("FileMessages", "表格创建失败，请确认是否已创建");
inline constexpr char kRowWriteFailedText[] = QT_TRANSLATE_NOOP("FileMessages", "数据写入失败");
inline constexpr char kExportFailedText[] = QT_TRANSLATE_NOOP("FileMessages", "Excel 文件写入失败。");

inline constexpr char kJsonNotAloneText[] =
    QT_TRANSLATE_NOOP("FileMessages", "JSON 测斜数据文件只能单独打开，不能与其他文件合并。");

inline constexpr char kReadOnlyTargetText[] = QT_TRANSLATE_NOOP("FileMessages", "文件为只读，未保存。");
inline constexpr char kForeignLinkText[] =
    QT_TRANSLATE_NOOP("FileMessages", "该文件名是其他用户在公共文件夹中建立的符号链接，为安全起见未保存。");
inline constexpr char kNamesCutText[] =
    QT_TRANSLATE_NOOP("FileMessages", "以下钻孔名称超过数据文件可保存的 12 个字符，已截短保存：");
inline constexpr char kNamesTooLongText[] =
    QT_TRANSLATE_NOOP("FileMessages", "以下钻孔名称超过数据文件可保存的 12 个字符，未保存：");
inline constexpr char kNamesCollideText[] =
    QT_TRANSLATE_NOOP("FileMessages", "以下钻孔名称截短到数据文件可保存的 12 个字符后会重名，未保存。请先修改名称：");
inline constexpr char kNamesCutQuestionText[] =
    QT_TRANSLATE_NOOP("FileMessages", "以下钻孔名称超过数据文件可保存的 12 个字符，将截短保存：");
inline constexpr char kNamesCutQuestionEnd[] = QT_TRANSLATE_NOOP("FileMessages", "是否截短后保存？");
inline constexpr char kQuestionCaption[] = QT_TRANSLATE_NOOP("FileMessages", "提示");

inline constexpr char kNoHolesText[] = QT_TRANSLATE_NOOP("FileMessages", "钻孔数据为空");
// The exchange file is not on drive C here: the text names no drive, the message adds
// the path.
inline constexpr char kGroupPlotFileFailedText[] =
    QT_TRANSLATE_NOOP("FileMessages", "未能建立群组图交换文件，只能单孔绘图");

}  // namespace sondara
