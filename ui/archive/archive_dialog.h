#pragma once
// "档案": the survey archive in the window. A tree of working faces, drill sites and
// holes with a search (name, site, face, date range); opens a hole, a site or a whole
// face into the window; "保存到档案" stores the open survey as new revisions with a
// comment, checked against the revisions it was opened from; a hole's history with
// what changed between two revisions; a folder of survey files imported with a
// progress bar.

#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "archive/archive.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class SurveyDocument;

class ArchiveDialog : public QDialog {
    Q_OBJECT

public:
    // `mayDiscard` asks about unsaved data before the window's survey is replaced.
    ArchiveDialog(SurveyDocument& document, std::function<bool()> mayDiscard, QWidget* parent = nullptr,
                  QString settingsPath = {});
    ~ArchiveDialog() override;

    // What a tree row stands for.
    enum class ItemKind { Face = 1, Site = 2, Hole = 3 };

    // Connects to the location in the box (empty: the default SQLite archive),
    // making the archive when it has none yet, and fills the tree.
    bool ConnectArchive();
    // Fills the tree from the search boxes.
    bool Refresh();
    // Opens a face, a site or a hole (at `revision`, 0: latest) into the window.
    bool OpenInWindow(ItemKind kind, std::int64_t id, int revision = 0);
    // Stores the window's survey in face/site with a comment; a conflict offers the newer revisions.
    bool SaveToArchive(const QString& face, const QString& site, const QString& comment);
    // Imports every .bhx and .json file of `folder` (each into the site named after
    // it, in `face`), with a progress dialog that can be cancelled; the number imported.
    int ImportFolder(const QString& folder, const QString& face);
    // The revisions of a hole, and what changed from `earlier` to `later`, in words.
    QString ChangesText(std::int64_t holeId, int earlier, int later);

    QTreeWidget& tree() { return *tree_; }
    QLineEdit& locationBox() { return *location_; }
    QLineEdit& userBox() { return *user_; }
    QLineEdit& nameSearch() { return *name_; }
    // The revision the open survey's hole `id` came from or was last saved as; 0 for a
    // hole the archive has not given or taken.
    int OpenedRevision(sondara::HoleId id) const;

private:
    void OnOpenSelected();
    void OnSaveSelected();
    void OnHistory();
    void OnImportFolder();
    QTreeWidgetItem* Selected(ItemKind& kind, std::int64_t& id) const;

    SurveyDocument& document_;
    std::function<bool()> mayDiscard_;
    QString settingsPath_;
    std::unique_ptr<sondara::Archive> archive_;
    QLineEdit* location_;
    QLineEdit* user_;
    QLineEdit* name_;
    QLineEdit* site_;
    QLineEdit* face_;
    QCheckBox* byDate_;
    QCheckBox* flaggedOnly_;
    QComboBox* verdict_;  // 全部, 合格, 不合格, 未验收
    QDateEdit* from_;
    QDateEdit* to_;
    QTreeWidget* tree_;
    // What each hole of the window came from, by its id (two drill sites may both have
    // a "1号孔"): the revision, the drill site, and the fingerprint of what the archive
    // holds of it, so that a hole unchanged since gets no new revision.
    struct OpenedHole {
        int revision = 0;
        QString site;
        std::size_t fingerprint = 0;
    };
    std::map<sondara::HoleId, OpenedHole> opened_;
    ItemKind openedKind_ = ItemKind::Hole;
    std::int64_t openedId_ = 0;
    QString openedFace_, openedSite_;  // the site is empty when the survey came from several
    int openedSites_ = 0;
};
