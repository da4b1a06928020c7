// "档案" in the window: two offices on one archive, each with its own window.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/acceptance.h"
#include "core/survey_pipeline.h"
#include "io/survey_file.h"
#include "tests/io/io_fixtures.h"
#include "tests/support/recorded_messages.h"
#include "ui/archive/archive_dialog.h"
#include "ui/common/document.h"

namespace {

struct Office {
    SurveyDocument document;
    ArchiveDialog dialog;
    Office(const QString& location, const QString& user, const QString& settings)
        : dialog(
              document, [] { return true; }, nullptr, settings) {
        dialog.locationBox().setText(location);
        dialog.userBox().setText(user);
    }
};

sondara::SurveyStore Survey() {
    sondara::SurveyStore s = sondara::test::RawTwoHoleSurvey();
    s.m_holeParams[0].e0 = 39636937.651;
    sondara::Recompute(s, sondara::SurveyChange::Loaded);
    return s;
}

TEST(ArchiveDialog, TwoOffices_TheLaterSaveIsRefusedNamingWhoSaved_AndTheNewerRevisionOpens) {
    QTemporaryDir dir;
    const QString location = "sqlite:" + dir.path() + "/archive.sqlite";
    Office survey(location, "测量科", dir.path() + "/a.ini");
    Office gas(location, "抽采队", dir.path() + "/b.ini");
    survey.document.store() = Survey();
    ASSERT_TRUE(survey.dialog.ConnectArchive());
    ASSERT_TRUE(survey.dialog.SaveToArchive("N1201", "3号钻场", "下载"));
    EXPECT_EQ(survey.dialog.openedRevisions().at("K1"), 1);
    ASSERT_EQ(survey.dialog.tree().topLevelItemCount(), 1);
    QTreeWidgetItem* site = survey.dialog.tree().topLevelItem(0)->child(0);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->text(0), "3号钻场");
    EXPECT_EQ(site->childCount(), 2);
    const std::int64_t siteId = site->data(0, Qt::UserRole + 1).toLongLong();
    const std::int64_t k1 = site->child(0)->data(0, Qt::UserRole + 1).toLongLong();  // the tree is refilled below

    // The gas-drainage team opens the site; then the survey office corrects a depth.
    ASSERT_TRUE(gas.dialog.ConnectArchive());
    ASSERT_TRUE(gas.dialog.OpenInWindow(ArchiveDialog::ItemKind::Site, siteId));
    ASSERT_EQ(gas.document.store().m_holes.size(), 2u);
    EXPECT_EQ(gas.document.store().m_holes[0].e0, 39636937.651);
    survey.document.store().m_holes[0].records[0].depth = 4.25f;
    ASSERT_TRUE(survey.dialog.SaveToArchive("N1201", "3号钻场", "孔深"));
    EXPECT_EQ(survey.dialog.openedRevisions().at("K1"), 2);

    // The team's own save is refused; it takes the offer of the newer revision.
    gas.document.store().m_holeParams[1].gi = 5.0f;
    {
        sondara::RecordedMessages messages(
            {sondara::MessageAnswer::Ok, sondara::MessageAnswer::Ok, sondara::MessageAnswer::Yes});
        EXPECT_FALSE(gas.dialog.SaveToArchive("N1201", "3号钻场", "磁偏角"));
        ASSERT_EQ(messages.messages().size(), 3u);
        EXPECT_NE(messages.messages()[0].text.find("测量科"), std::string::npos) << messages.messages()[0].text;
        EXPECT_NE(messages.messages()[0].text.find("第 2 版"), std::string::npos);
    }
    EXPECT_EQ(gas.document.store().m_holes[0].records[0].depth, 4.25f);
    EXPECT_EQ(gas.dialog.openedRevisions().at("K1"), 2);
    gas.document.store().m_holeParams[1].gi = 5.0f;
    ASSERT_TRUE(gas.dialog.SaveToArchive("N1201", "3号钻场", "磁偏角"));
    EXPECT_EQ(gas.dialog.openedRevisions().at("孔2"), 3);

    const QString changes = gas.dialog.ChangesText(k1, 1, 2);
    EXPECT_TRUE(changes.contains("孔深修改的测点：1 个")) << changes.toStdString();
}

TEST(ArchiveDialog, ImportFolder_TakesEverySurveyFileAndNamesTheOnesRefused) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("in");
    const std::string in = (dir.path() + "/in/").toStdString();
    sondara::test::WriteBytes(in + "a.bhx", sondara::SavedSurveyFileBytes(Survey()));
    sondara::test::WriteBytes(in + "b.BHX", sondara::SavedSurveyFileBytes(Survey()));
    sondara::test::WriteBytes(in + "c.bhx", "QRVTMWLN");
    sondara::test::WriteBytes(in + "notes.txt", "not a survey");
    Office office("sqlite:" + dir.path() + "/archive.sqlite", "me", dir.path() + "/s.ini");
    sondara::RecordedMessages messages;
    EXPECT_EQ(office.dialog.ImportFolder(dir.path() + "/in", "N1201"), 2);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_NE(messages.messages()[0].text.find("c.bhx"), std::string::npos) << messages.messages()[0].text;
    ASSERT_EQ(office.dialog.tree().topLevelItemCount(), 1);
    EXPECT_EQ(office.dialog.tree().topLevelItem(0)->childCount(), 2);  // sites a and b
}

TEST(ArchiveDialog, AFaceOpenedWhole_GoesBackToItsOwnSites_EachHoleOnItsOwnRevision) {
    QTemporaryDir dir;
    Office office("sqlite:" + dir.path() + "/archive.sqlite", "me", dir.path() + "/s.ini");
    sondara::SurveyStore other = Survey();
    other.m_holeParams[0].name = other.m_holes[0].name = u"K3";
    other.m_holeParams[1].name = other.m_holes[1].name = u"K4";
    office.document.store() = Survey();
    ASSERT_TRUE(office.dialog.SaveToArchive("N1201", "A", "a"));
    office.document.store() = other;
    ASSERT_TRUE(office.dialog.SaveToArchive("N1201", "B", "b"));
    const std::int64_t faceId = office.dialog.tree().topLevelItem(0)->data(0, Qt::UserRole + 1).toLongLong();

    ASSERT_TRUE(office.dialog.OpenInWindow(ArchiveDialog::ItemKind::Face, faceId));
    ASSERT_EQ(office.document.store().m_holes.size(), 4u);
    office.document.store().m_holes[3].records[0].depth = 3.5f;
    ASSERT_TRUE(office.dialog.SaveToArchive("N1201", "", "all"));

    ASSERT_EQ(office.dialog.tree().topLevelItemCount(), 1);
    QTreeWidgetItem* face = office.dialog.tree().topLevelItem(0);
    ASSERT_EQ(face->childCount(), 2);  // no third site, no new holes
    for (int s = 0; s < 2; ++s) {
        ASSERT_EQ(face->child(s)->childCount(), 2);
        for (int h = 0; h < 2; ++h) EXPECT_EQ(face->child(s)->child(h)->text(1), "2");
    }
    EXPECT_EQ(face->child(1)->text(0), "B");
    EXPECT_EQ(face->child(1)->child(1)->text(0), "K4");
    EXPECT_EQ(office.dialog.openedRevisions().at("K4"), 2);
}

TEST(ArchiveDialog, AFaceSavedWhile_AnotherOfficeSavedOneOfItsSites_StoresNothingInAnySite) {
    QTemporaryDir dir;
    const QString location = "sqlite:" + dir.path() + "/archive.sqlite";
    Office office(location, "me", dir.path() + "/s.ini");
    Office other(location, "other", dir.path() + "/o.ini");
    sondara::SurveyStore second = Survey();
    second.m_holeParams[0].name = second.m_holes[0].name = u"K3";
    second.m_holeParams[1].name = second.m_holes[1].name = u"K4";
    office.document.store() = Survey();
    ASSERT_TRUE(office.dialog.SaveToArchive("N1201", "A", "a"));
    office.document.store() = second;
    ASSERT_TRUE(office.dialog.SaveToArchive("N1201", "B", "b"));
    const std::int64_t faceId = office.dialog.tree().topLevelItem(0)->data(0, Qt::UserRole + 1).toLongLong();
    ASSERT_TRUE(office.dialog.OpenInWindow(ArchiveDialog::ItemKind::Face, faceId));
    other.document.store() = second;
    ASSERT_TRUE(other.dialog.SaveToArchive("N1201", "B", "meanwhile"));

    sondara::RecordedMessages messages;  // the conflicts, then "open the newer one?" not answered yes
    EXPECT_FALSE(office.dialog.SaveToArchive("N1201", "", "all"));
    ASSERT_TRUE(office.dialog.Refresh());
    QTreeWidgetItem* face = office.dialog.tree().topLevelItem(0);
    ASSERT_EQ(face->childCount(), 2);
    for (int s = 0; s < 2; ++s) {
        for (int h = 0; h < 2; ++h) {
            // Site A untouched although none of its holes conflicted; B at the other office's revision.
            EXPECT_EQ(face->child(s)->child(h)->text(1), s == 0 ? "1" : "2");
            if (s == 1) {
                EXPECT_EQ(face->child(s)->child(h)->text(2), "other") << h;
            }
        }
    }
}

TEST(ArchiveDialog, TheVerdictBox_ListsOnlyHolesOfThatVerdict) {
    QTemporaryDir dir;
    Office office("sqlite:" + dir.path() + "/archive.sqlite", "me", dir.path() + "/s.ini");
    sondara::SurveyStore judged = Survey();
    const std::vector<sondara::HoleVerdict> free = sondara::JudgeSurvey(judged, sondara::AcceptanceRules{});
    ASSERT_NE(free[0].endTotal, free[1].endTotal);
    judged.m_settings.acceptance.maxTotal = (free[0].endTotal + free[1].endTotal) / 2;
    office.document.store() = judged;
    ASSERT_TRUE(office.dialog.SaveToArchive("N1201", "A", "a"));
    office.document.store() = Survey();
    ASSERT_TRUE(office.dialog.SaveToArchive("N1201", "B", "b"));
    auto* verdict = office.dialog.findChild<QComboBox*>();
    ASSERT_NE(verdict, nullptr);
    const struct {
        QString choice;
        int holes;
    } cases[] = {{"合格", 1}, {"不合格", 1}, {"未验收", 2}};
    for (const auto& c : cases) {
        verdict->setCurrentIndex(verdict->findText(c.choice));
        ASSERT_GT(verdict->currentIndex(), 0) << c.choice.toStdString();
        ASSERT_TRUE(office.dialog.Refresh());
        int shown = 0;
        QTreeWidgetItemIterator it(&office.dialog.tree());
        for (; *it != nullptr; ++it) {
            if ((*it)->childCount() != 0) continue;  // a face or a site
            ++shown;
            EXPECT_EQ((*it)->text(7), c.choice);
        }
        EXPECT_EQ(shown, c.holes) << c.choice.toStdString();
    }
}

}  // namespace
