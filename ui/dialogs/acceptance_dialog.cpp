#include "ui/dialogs/acceptance_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <optional>

#include "core/coverage.h"
#include "core/survey_bounds.h"
#include "io/survey_file.h"

namespace {

using Field = std::optional<double> sondara::AcceptanceRules::*;

struct LimitRow {
    const char* label;
    Field field;
    double scale;  // shown value = stored value × scale (the depth fraction as a percentage)
    double most;
};

const LimitRow kRows[AcceptanceDialog::kLimitCount] = {
    {QT_TRANSLATE_NOOP("AcceptanceDialog", "终孔左右偏差上限(m)"), &sondara::AcceptanceRules::maxLeftRight, 1, 1e9},
    {QT_TRANSLATE_NOOP("AcceptanceDialog", "终孔上下偏差上限(m)"), &sondara::AcceptanceRules::maxUpDown, 1, 1e9},
    {QT_TRANSLATE_NOOP("AcceptanceDialog", "终孔总偏差上限(m)"), &sondara::AcceptanceRules::maxTotal, 1, 1e9},
    {QT_TRANSLATE_NOOP("AcceptanceDialog", "孔深不少于设计孔深的(%)"), &sondara::AcceptanceRules::minDepthFraction, 100,
     100},
    {QT_TRANSLATE_NOOP("AcceptanceDialog", "开孔倾角偏差上限(°)"), &sondara::AcceptanceRules::maxCollarInclination, 1,
     180},
    {QT_TRANSLATE_NOOP("AcceptanceDialog", "开孔方位偏差上限(°)"), &sondara::AcceptanceRules::maxCollarAzimuth, 1, 180},
    {QT_TRANSLATE_NOOP("AcceptanceDialog", "开孔位置偏差上限(m)"), &sondara::AcceptanceRules::maxCollarOffset, 1, 1e9},
};

// One design collar a line: "name,east,north", as a design sheet lists them.
std::optional<std::vector<sondara::DesignCollar>> ParseDesignCollars(const QString& text) {
    std::vector<sondara::DesignCollar> collars;
    for (const QString& raw : text.split('\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        const QStringList parts = line.split(QRegularExpression("[,，\\s]+"));
        if (parts.size() != 3) return std::nullopt;
        sondara::DesignCollar c;
        c.name = parts[0].toStdU16String();
        bool eastOk = false, northOk = false;
        c.east = parts[1].toDouble(&eastOk);
        c.north = parts[2].toDouble(&northOk);
        if (!eastOk || !northOk || c.name.size() > sondara::kNameUnits || !sondara::IsPossibleCoordinate(c.east) ||
            !sondara::IsPossibleCoordinate(c.north))
            return std::nullopt;
        for (const sondara::DesignCollar& before : collars) {
            if (before.name == c.name) return std::nullopt;
        }
        collars.push_back(std::move(c));
    }
    return collars;
}

QString Shown(double v) { return QString::number(v, 'g', 12); }

// A coordinate as the shortest text that reads back as the same double, so that
// opening and saving the dialog without an edit keeps every vertex and collar exact.
QString CoordinateText(double v) { return QString::number(v, 'f', QLocale::FloatingPointShortest); }

}  // namespace

AcceptanceDialog::AcceptanceDialog(sondara::SurveyStore& store, QWidget* parent) : QDialog(parent), store_(store) {
    setWindowTitle(tr("验收与抽采设置"));
    auto* form = new QFormLayout;
    for (int i = 0; i < kLimitCount; ++i) {
        limits_[i] = new QLineEdit;
        limits_[i]->setPlaceholderText(tr("不检查"));
        form->addRow(tr(kRows[i].label), limits_[i]);
    }
    radius_ = new QLineEdit;
    radius_->setPlaceholderText(tr("未设定"));
    form->addRow(tr("有效抽采半径(m)"), radius_);
    area_ = new QPlainTextEdit;
    area_->setPlaceholderText(tr("每行一个顶点：东坐标,北坐标"));
    area_->setToolTip(tr("控制范围（需抽采的煤层范围）的顶点，按边界顺序，坐标系同孔口坐标"));
    form->addRow(tr("控制范围顶点"), area_);
    designCollars_ = new QPlainTextEdit;
    designCollars_->setPlaceholderText(tr("每行一个钻孔：孔名,设计东坐标,设计北坐标"));
    designCollars_->setToolTip(tr("设计孔口位置，按孔名与钻孔对应，坐标系同孔口坐标；用于开孔位置偏差的验收"));
    form->addRow(tr("设计孔口坐标"), designCollars_);
    problem_ = new QLabel;
    problem_->setStyleSheet("color: #b00000");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Save)->setText(tr("保存"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &AcceptanceDialog::Save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
}

void AcceptanceDialog::Setup() {
    const sondara::AcceptanceRules& rules = store_.m_settings.acceptance;
    for (int i = 0; i < kLimitCount; ++i) {
        const auto& value = rules.*(kRows[i].field);
        limits_[i]->setText(value ? Shown(*value * kRows[i].scale) : QString());
    }
    const sondara::DrainageSetup& drainage = store_.m_settings.drainage;
    radius_->setText(drainage.radius > 0 ? Shown(drainage.radius) : QString());
    QStringList lines;
    for (const sondara::PlanPoint& p : drainage.controlArea)
        lines << CoordinateText(p.east) + "," + CoordinateText(p.north);
    area_->setPlainText(lines.join("\n"));
    QStringList collars;
    for (const sondara::DesignCollar& c : rules.designCollars)
        collars << QString::fromStdU16String(c.name) + "," + CoordinateText(c.east) + "," + CoordinateText(c.north);
    designCollars_->setPlainText(collars.join("\n"));
    problem_->clear();
}

int AcceptanceDialog::exec() {
    Setup();
    return QDialog::exec();
}

QString AcceptanceDialog::problemText() const { return problem_->text(); }

void AcceptanceDialog::Save() {
    sondara::AcceptanceRules rules;
    for (int i = 0; i < kLimitCount; ++i) {
        const QString text = limits_[i]->text().trimmed();
        if (text.isEmpty()) continue;
        bool ok = false;
        const double shown = text.toDouble(&ok);
        if (!ok || shown < 0 || shown > kRows[i].most) {
            problem_->setText(tr("%1：应为0到%2之间的数").arg(tr(kRows[i].label)).arg(kRows[i].most));
            limits_[i]->setFocus();
            return;
        }
        rules.*(kRows[i].field) = shown / kRows[i].scale;
    }
    sondara::DrainageSetup drainage;
    const QString radius = radius_->text().trimmed();
    if (!radius.isEmpty()) {
        bool ok = false;
        drainage.radius = radius.toDouble(&ok);
        if (!ok || !(drainage.radius > 0)) {
            problem_->setText(tr("有效抽采半径：应为大于0的数"));
            radius_->setFocus();
            return;
        }
    }
    const auto vertices = sondara::ParsePlanVertices(area_->toPlainText().toStdString());
    if (!vertices || (!vertices->empty() && vertices->size() < 3)) {
        problem_->setText(tr("控制范围顶点：每行一个“东坐标,北坐标”，至少三个顶点"));
        area_->setFocus();
        return;
    }
    drainage.controlArea = *vertices;
    const auto collars = ParseDesignCollars(designCollars_->toPlainText());
    if (!collars) {
        problem_->setText(tr("设计孔口坐标：每行一个“孔名,东坐标,北坐标”，孔名不超过12个字符且不重复"));
        designCollars_->setFocus();
        return;
    }
    rules.designCollars = *collars;
    store_.m_settings.acceptance = rules;
    store_.m_settings.drainage = drainage;
    accept();
}
