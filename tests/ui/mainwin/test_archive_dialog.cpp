// "档案" in the window: two offices on one archive, each with its own window.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/acceptance.h"
#include "core/survey_pipeline.h"
#include "core/text.h"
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

// The revision the window's hole named `name` (the first of that name) came from.
int Revision(Office& office, const std::string& name) {
    for (const sondara::HoleSurvey& h : office.document.store().m_holes) {
        if (sondara::Utf16ToUtf8(h.name) == name) return office.dialog.OpenedRevision(h.id);
    }
    return -1;
}

sondara::SurveyStore Survey() {
    sondara::SurveyStore s = sondara::test::RawTwoHoleSurvey();
    s.m_waitingParams[0].e0 = 39636937.651;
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
    EXPECT_EQ(Revision(survey, "K1"), 1);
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
    EXPECT_EQ(Revision(survey, "K1"), 2);

    // The team's own save is refused (K1, unchanged in its window, is on an old
    // revision); it takes the offer of the newer revision.
    gas.document.store().m_holes[1].gi = 5.0f;
    {
        sondara::RecordedMessages messages({sondara::MessageAnswer::Ok, sondara::MessageAnswer::Yes});
        EXPECT_FALSE(gas.dialog.SaveToArchive("N1201", "3号钻场", "磁偏角"));
        ASSERT_EQ(messages.messages().size(), 2u);
        EXPECT_NE(messages.messages()[0].text.find("测量科"), std::string::npos) << messages.messages()[0].text;
        EXPECT_NE(messages.messages()[0].text.find("第 2 版"), std::string::npos);
    }
    EXPECT_EQ(gas.document.store().m_holes[0].records[0].depth, 4.25f);
    EXPECT_EQ(Revision(gas, "K1"), 2);
    gas.document.store().m_holes[1].gi = 5.0f;
    ASSERT_TRUE(gas.dialog.SaveToArchive("N1201", "3号钻场", "磁偏角"));
    // Only the edited hole is a new revision; K1 stays on the survey office's.
    EXPECT_EQ(Revision(gas, "孔2"), 2);
    EXPECT_EQ(Revision(gas, "K1"), 2);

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
    other.m_holes[0].name = u"K3";
    other.m_holes[1].name = u"K4";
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
        // The edited hole is a new revision; the unchanged ones keep theirs.
        for (int h = 0; h < 2; ++h) EXPECT_EQ(face->child(s)->child(h)->text(1), s == 1 && h == 1 ? "2" : "1");
    }
    EXPECT_EQ(face->child(1)->text(0), "B");
    EXPECT_EQ(face->child(1)->child(1)->text(0), "K4");
    EXPECT_EQ(Revision(office, "K4"), 2);
}

// The revision column of the tree's hole `name` in site `site`, or "" when not shown.
QString ShownRevision(ArchiveDialog& dialog, const QString& site, const QString& name) {
    for (QTreeWidgetItemIterator it(&dialog.tree()); *it != nullptr; ++it) {
        QTreeWidgetItem* item = *it;
        if (item->childCount() == 0 && item->text(0) == name && item->parent() != nullptr &&
            item->parent()->text(0) == site)
            return item->text(1);
    }
    return {};
}

TEST(ArchiveDialog, TwoSitesWithAHoleOfTheSameName_AreToldApart_EachSavedAgainstItsOwnRevision) {
    QTemporaryDir dir;
    const QString location = "sqlite:" + dir.path() + "/archive.sqlite";
    Office office(location, "me", dir.path() + "/s.ini");
    Office other(location, "other", dir.path() + "/o.ini");
    // Both sites have a "1号孔"; site A's is on revision 2, site B's on revision 1.
    sondara::SurveyStore a = Survey();
    a.m_holes[0].name = u"1号孔";
    sondara::SurveyStore b = a;
    b.m_holes[1].name = u"K5";
    office.document.store() = a;
    ASSERT_TRUE(office.dialog.SaveToArchive("N1201", "A", "a"));
    office.document.store().m_holes[0].records[0].depth = 2.5f;
    ASSERT_TRUE(office.dialog.SaveToArchive("N1201", "A", "a2"));
    office.document.store() = b;
    ASSERT_TRUE(office.dialog.SaveToArchive("N1201", "B", "b"));
    ASSERT_EQ(ShownRevision(office.dialog, "A", "1号孔"), "2");
    ASSERT_EQ(ShownRevision(office.dialog, "B", "1号孔"), "1");
    const std::int64_t faceId = office.dialog.tree().topLevelItem(0)->data(0, Qt::UserRole + 1).toLongLong();

    // The face opened whole: two holes named "1号孔", each with its own id and revision.
    ASSERT_TRUE(office.dialog.OpenInWindow(ArchiveDialog::ItemKind::Face, faceId));
    sondara::SurveyStore& open = office.document.store();
    ASSERT_EQ(open.m_holes.size(), 4u);
    std::vector<std::size_t> named;
    for (std::size_t i = 0; i < open.m_holes.size(); ++i)
        if (open.m_holes[i].name == u"1号孔") named.push_back(i);
    ASSERT_EQ(named.size(), 2u);
    const sondara::HoleSurvey& holeA = open.m_holes[named[0]];
    const sondara::HoleSurvey& holeB = open.m_holes[named[1]];
    ASSERT_NE(holeA.id, holeB.id);
    EXPECT_EQ(office.dialog.OpenedRevision(holeA.id), 2);
    EXPECT_EQ(office.dialog.OpenedRevision(holeB.id), 1);

    // Site B's "1号孔" edited and the face saved back: that hole alone is a new revision,
    // checked against its own revision 1 (site A's 2 would be a false conflict).
    const sondara::HoleId idB = holeB.id;
    open.m_holes[named[1]].records[0].depth = 3.75f;
    {
        sondara::RecordedMessages messages;
        ASSERT_TRUE(office.dialog.SaveToArchive("N1201", "", "B 的 1号孔"));
        EXPECT_TRUE(messages.messages().empty()) << messages.messages()[0].text;
    }
    EXPECT_EQ(ShownRevision(office.dialog, "A", "1号孔"), "2");
    EXPECT_EQ(ShownRevision(office.dialog, "B", "1号孔"), "2");
    EXPECT_EQ(ShownRevision(office.dialog, "A", "孔2"), "1");
    EXPECT_EQ(ShownRevision(office.dialog, "B", "K5"), "1");
    EXPECT_EQ(office.dialog.OpenedRevision(idB), 2);
    EXPECT_EQ(office.dialog.OpenedRevision(open.m_holes[named[0]].id), 2);

    // Another office moves site A's "1号孔" on; the window's save of site B's hole is
    // then refused for site A's, which the window holds unchanged on an old revision.
    other.document.store() = a;
    ASSERT_TRUE(other.dialog.ConnectArchive());
    ASSERT_TRUE(other.dialog.SaveToArchive("N1201", "A", "meanwhile"));
    open.m_holes[named[1]].records[0].depth = 4.0f;
    sondara::RecordedMessages messages;  // the conflict, then "open the newer one?" not answered yes
    EXPECT_FALSE(office.dialog.SaveToArchive("N1201", "", "again"));
    ASSERT_FALSE(messages.messages().empty());
    EXPECT_NE(messages.messages()[0].text.find("other"), std::string::npos) << messages.messages()[0].text;
    ASSERT_TRUE(office.dialog.Refresh());
    EXPECT_EQ(ShownRevision(office.dialog, "A", "1号孔"), "3");
    EXPECT_EQ(ShownRevision(office.dialog, "B", "1号孔"), "2");
}

TEST(ArchiveDialog, AFaceSavedWhile_AnotherOfficeSavedOneOfItsSites_StoresNothingInAnySite) {
    QTemporaryDir dir;
    const QString location = "sqlite:" + dir.path() + "/archive.sqlite";
    Office office(location, "me", dir.path() + "/s.ini");
    Office other(location, "other", dir.path() + "/o.ini");
    sondara::SurveyStore second = Survey();
    second.m_holes[0].name = u"K3";
    second.m_holes[1].name = u"K4";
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
