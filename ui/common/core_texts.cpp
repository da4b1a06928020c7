/*
 * Words the codes of core/ and io/ through QCoreApplication::translate: the station column titles,
 * why a hole was refused, and the titles and words a workbook needs. Each text is either marked
 * with QT_TRANSLATE_NOOP or passed to translate directly under a fixed context, so the same source
 * string is both extracted and looked up. CurrentWorkbookWords gathers the workbook texts into one
 * WorkbookWords and converts each one to a std::string for io/.
 */
#include "ui/common/core_texts.h"

#include <QCoreApplication>
#include <array>

namespace sondara {
namespace {

// In the order of StationQuantity.
constexpr std::array<const char*, static_cast<std::size_t>(StationQuantity::ApparentDisplacement) + 1> kStationTitles =
    {
        QT_TRANSLATE_NOOP("StationColumns", "孔深"),       QT_TRANSLATE_NOOP("StationColumns", "磁方位"),
        QT_TRANSLATE_NOOP("StationColumns", "真方位角"),   QT_TRANSLATE_NOOP("StationColumns", "倾角"),
        QT_TRANSLATE_NOOP("StationColumns", "地磁倾角"),   QT_TRANSLATE_NOOP("StationColumns", "总加速度"),
        QT_TRANSLATE_NOOP("StationColumns", "总磁场"),     QT_TRANSLATE_NOOP("StationColumns", "温度"),
        QT_TRANSLATE_NOOP("StationColumns", "电压"),       QT_TRANSLATE_NOOP("StationColumns", "时间"),
        QT_TRANSLATE_NOOP("StationColumns", "左右偏差"),   QT_TRANSLATE_NOOP("StationColumns", "上下偏差"),
        QT_TRANSLATE_NOOP("StationColumns", "东坐标"),     QT_TRANSLATE_NOOP("StationColumns", "北坐标"),
        QT_TRANSLATE_NOOP("StationColumns", "垂深"),       QT_TRANSLATE_NOOP("StationColumns", "水平位移"),
        QT_TRANSLATE_NOOP("StationColumns", "平移方位角"), QT_TRANSLATE_NOOP("StationColumns", "视平移"),
};

// QString::toStdString yields the text as UTF-8 bytes.
std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

QString StationTitle(StationQuantity quantity) {
    // The table is sized by the last enumerator plus one and filled in enum order, so an
    // enumerator's value indexes its title. at() throws std::out_of_range for a value past the end
    // rather than reading beyond the array.
    return QCoreApplication::translate("StationColumns", kStationTitles.at(static_cast<std::size_t>(quantity)));
}

QString HoleRefusalText(HoleRefusal why) {
    switch (why) {
        case HoleRefusal::None:
            // No refusal has no text, so a caller can test the result for emptiness.
            return {};
        case HoleRefusal::NoParams:
            return QCoreApplication::translate("HoleRefusal", "无该孔初始参数！");
        case HoleRefusal::NoRecords:
            return QCoreApplication::translate("HoleRefusal", "无该孔测斜数据！");
        case HoleRefusal::NoSampledRecords:
            return QCoreApplication::translate("HoleRefusal", "无有效孔身数据！");
        case HoleRefusal::CollarOutsideSystem:
            return QCoreApplication::translate("HoleRefusal", "孔口坐标不在所选坐标系的有效范围内！");
        case HoleRefusal::UnknownCoordinateSystem:
            return QCoreApplication::translate("HoleRefusal", "坐标系无法识别！");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

std::vector<std::string> ParamsColumnTitles() {
    // Six titles in a fixed order; the position of each is the column it heads.
    return {
        Utf8(QCoreApplication::translate("Workbook", "钻孔名称")),
        Utf8(QCoreApplication::translate("Workbook", "钻杆长度")),
        Utf8(QCoreApplication::translate("Workbook", "西磁偏角")),
        Utf8(QCoreApplication::translate("Workbook", "设计倾角")),
        Utf8(QCoreApplication::translate("Workbook", "设计真方位")),
        Utf8(QCoreApplication::translate("Workbook", "初始孔深")),
    };
}

WorkbookWords CurrentWorkbookWords() {
    WorkbookWords words;
    words.valid = Utf8(QCoreApplication::translate("Workbook", "有效"));
    words.row = Utf8(QCoreApplication::translate("Workbook", "序号"));
    words.yes = Utf8(QCoreApplication::translate("Workbook", "是"));
    // Only the quantities HoleSheetQuantities returns, and in its order, each titled through the
    // same lookup as StationTitle.
    for (StationQuantity q : HoleSheetQuantities()) words.stationTitles.push_back(Utf8(StationTitle(q)));
    words.paramsSheet = Utf8(QCoreApplication::translate("Workbook", "初始参数"));
    words.paramColumns = ParamsColumnTitles();
    return words;
}

}  // namespace sondara
