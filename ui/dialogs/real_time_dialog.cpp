/*
 * Shows the probe's live readings in read-only fields, one row per quantity, plus the PC time at
 * which they arrived. Each row is kept in fields_ with a numeric id. ShowLiveValues finds rows by
 * that id and formats each value with the decimals the station table uses for the same quantity.
 */
#include "ui/dialogs/real_time_dialog.h"

#include <QFormLayout>
#include <QLineEdit>

#include "core/number_text.h"
#include "core/station_columns.h"
#include "ui/common/now_text.h"

namespace {

using sondara::StationQuantity;

// A live value with the decimals the table shows for the same quantity.
QString LiveText(StationQuantity quantity, float value) {
    return QString::fromStdString(sondara::FixedText(value, sondara::ColumnOf(quantity).decimals));
}

}  // namespace

CRealTimeDlg::CRealTimeDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("探管实时数据"));
    auto* form = new QFormLayout(this);
    const std::pair<int, QString> rows[] = {{1004, tr("方位角")},   {1005, tr("倾角")}, {1006, tr("地磁倾角")},
                                            {1007, tr("总加速度")}, {1008, tr("温度")}, {1010, tr("总磁场")},
                                            {1011, tr("电压")},     {1009, tr("时间")}};
    for (auto [id, label] : rows) {
        auto* edit = new QLineEdit;
        edit->setReadOnly(true);
        // The time row is wider because it holds a whole date and time.
        edit->setMinimumWidth(id == 1009 ? 180 : 100);
        form->addRow(label, edit);
        fields_.push_back({id, edit});
    }
}

void CRealTimeDlg::ShowLiveValues(const sondara::LiveValues& live) {
    const auto set = [this](int id, const QString& text) {
        for (auto& f : fields_)
            if (f.id == id) f.edit->setText(text);
    };
    set(1004, LiveText(StationQuantity::MagneticAzimuth, live.azi));
    set(1005, LiveText(StationQuantity::Inclination, live.inc));
    set(1006, LiveText(StationQuantity::MagneticDip, live.DIP));
    set(1007, LiveText(StationQuantity::TotalGravity, live.GT));
    set(1008, LiveText(StationQuantity::Temperature, live.tmp));
    set(1010, LiveText(StationQuantity::TotalField, live.MT));
    set(1011, LiveText(StationQuantity::Voltage, live.volt));
    set(1009, LocalNowText());
}

QString CRealTimeDlg::fieldText(int id) const {
    for (const auto& f : fields_)
        if (f.id == id) return f.edit->text();
    return {};
}

// Escape or the close box only hides the dialog, so it can be shown again with its fields kept.
// The signal tells the owner that the user closed it; a dialog that is already hidden emits
// nothing.
void CRealTimeDlg::reject() {
    if (!isVisible()) return;
    hide();
    emit closedByUser();
}
