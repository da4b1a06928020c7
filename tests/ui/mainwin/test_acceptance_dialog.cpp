// The acceptance and drainage setup as typed in its dialog.

#include "ui/dialogs/acceptance_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>

namespace sondara {
namespace {

using Dlg = AcceptanceDialog;

TEST(AcceptanceDialog, TypedLimitsAndAreaAreSavedAndShownAgain) {
    SurveyStore store;
    store.m_settings.acceptance.maxUpDown = 9;  // emptied below: no longer checked
    Dlg dialog(store);
    dialog.Setup();
    EXPECT_EQ(dialog.limitBox(Dlg::kUpDown).text(), "9");
    dialog.limitBox(Dlg::kUpDown).clear();
    dialog.limitBox(Dlg::kLeftRight).setText("1.5");
    dialog.limitBox(Dlg::kDepthPercent).setText(" 95 ");
    dialog.radiusBox().setText("4.5");
    dialog.areaBox().setPlainText("39512000.125,3876000.5\n39512100,3876000\n39512100,3876100\n");
    dialog.Save();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const AcceptanceRules& r = store.m_settings.acceptance;
    EXPECT_EQ(r.maxLeftRight, 1.5);
    EXPECT_FALSE(r.maxUpDown.has_value());
    EXPECT_DOUBLE_EQ(r.minDepthFraction.value_or(0), 0.95);
    EXPECT_FALSE(r.maxTotal.has_value());
    EXPECT_EQ(store.m_settings.drainage.radius, 4.5);
    ASSERT_EQ(store.m_settings.drainage.controlArea.size(), 3u);
    EXPECT_EQ(store.m_settings.drainage.controlArea[0], (PlanPoint{39512000.125, 3876000.5}));

    Dlg again(store);
    again.Setup();
    EXPECT_EQ(again.limitBox(Dlg::kDepthPercent).text(), "95");
    EXPECT_EQ(again.limitBox(Dlg::kUpDown).text(), "");
    EXPECT_TRUE(again.areaBox().toPlainText().startsWith("39512000.125,3876000.5\n"));
}

TEST(AcceptanceDialog, DesignCollarsAreTypedByHoleNameAndKeptExact) {
    SurveyStore store;
    Dlg dialog(store);
    dialog.Setup();
    dialog.limitBox(Dlg::kCollarOffset).setText("0.5");
    dialog.designCollarsBox().setPlainText("1号孔, 39512345.6789, 4123456.789\nK2，100 200\n\n");
    dialog.Save();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << dialog.problemText().toStdString();
    const AcceptanceRules& r = store.m_settings.acceptance;
    EXPECT_EQ(r.maxCollarOffset, 0.5);
    EXPECT_EQ(r.designCollars, (std::vector<DesignCollar>{{u"1号孔", 39512345.6789, 4123456.789}, {u"K2", 100, 200}}));
    // Shown again and saved without an edit, every digit stays.
    const SurveySettings saved = store.m_settings;
    Dlg again(store);
    again.Setup();
    again.Save();
    EXPECT_EQ(store.m_settings, saved);

    for (const char* bad : {"1号孔,1", "1号孔,1,2\n1号孔,3,4", "名字超过十二个字符的一个钻孔名称,1,2", "K1,1e12,0"}) {
        SurveyStore untouched;
        Dlg refused(untouched);
        refused.Setup();
        refused.designCollarsBox().setPlainText(bad);
        refused.setResult(QDialog::Rejected);
        refused.Save();
        EXPECT_EQ(refused.result(), QDialog::Rejected) << bad;
        EXPECT_EQ(untouched.m_settings, SurveySettings{}) << bad;
    }
}

TEST(AcceptanceDialog, WhatDoesNotReadIsRefusedAndNothingIsWritten) {
    struct Case {
        Dlg::Limit limit;  // or kLimitCount for the radius and area
        const char* text;
        const char* area;
    };
    const Case cases[] = {
        {Dlg::kTotal, "-1", ""},     {Dlg::kDepthPercent, "120", ""},     {Dlg::kLeftRight, "1,5", ""},
        {Dlg::kLimitCount, "0", ""}, {Dlg::kLimitCount, "5", "1,1\n2,2"}, {Dlg::kLimitCount, "5", "1 1\n2,2\n3,3"},
    };
    for (const Case& c : cases) {
        SurveyStore store;
        Dlg dialog(store);
        dialog.Setup();
        if (c.limit == Dlg::kLimitCount) {
            dialog.radiusBox().setText(c.text);
            dialog.areaBox().setPlainText(c.area);
        } else {
            dialog.limitBox(c.limit).setText(c.text);
        }
        dialog.setResult(QDialog::Rejected);
        dialog.Save();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.text << " " << c.area;
        EXPECT_FALSE(dialog.problemText().isEmpty()) << c.text;
        EXPECT_EQ(store.m_settings, SurveySettings{}) << c.text;
    }
}

}  // namespace
}  // namespace sondara
