/*
 * A dialog browses, opens, saves to and imports into a survey archive whose location the user
 * types. The location and saver name are written to QSettings only once a connection and its
 * initialization succeed. Each action connects first if no archive is held. Opening replaces the
 * document's store and records, per hole id, the revision it came from, its site and a content
 * fingerprint. Saving sends each hole's base revision and whether it is unchanged, then rebuilds
 * those records from the revisions the archive reports. Saving, importing and connecting rebuild
 * the face, site and hole tree through Refresh.
 */
#include "archive_dialog.h"

#include <pwd.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <set>

#include "core/text.h"
#include "io/file_kind.h"
#include "io/survey_file.h"
#include "ui/common/archive_messages.h"
#include "ui/common/document.h"
#include "ui/common/messages.h"

namespace {

using sondara::ArchiveProblemKind;

// Every tree item keeps its ItemKind and archive id in column 0 under these roles; Selected reads
// them back.
constexpr int kKindRole = Qt::UserRole;
constexpr int kIdRole = Qt::UserRole + 1;

std::string U8(const QString& s) { return s.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// An empty path selects the platform's per-user settings store under fixed names; any other path
// selects an INI file there.
std::unique_ptr<QSettings> Settings(const QString& path) {
    return path.isEmpty() ? std::make_unique<QSettings>(QStringLiteral("Sondara"), QStringLiteral("Sondara"))
                          : std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// Login name of the current user from the password database, or the numeric uid when there is no
// entry; it seeds the saver field.
QString SystemUser() {
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_name != nullptr)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(getuid());
}

// A name as the tree shows it: a face or site left empty is "(未分配)".
QString Shown(const std::string& name) { return name.empty() ? ArchiveDialog::tr("(未分配)") : Q(name); }

// NotJudged, and any value outside the three cases, falls through to the not-judged text.
QString VerdictText(sondara::ArchiveVerdict verdict) {
    switch (verdict) {
        case sondara::ArchiveVerdict::Pass:
            return ArchiveDialog::tr("合格");
        case sondara::ArchiveVerdict::Fail:
            return ArchiveDialog::tr("不合格");
        case sondara::ArchiveVerdict::NotJudged:
            break;
    }
    return ArchiveDialog::tr("未验收");
}

// What the archive stores of a hole: the hole with its parameters and the survey's
// settings, as one image; equal fingerprints say a save would store what the archive
// holds already.
std::size_t HoleFingerprint(const sondara::SurveyStore& store, const sondara::HoleSurvey& hole) {
    sondara::SurveyStore one;
    one.m_settings = store.m_settings;
    one.m_holes.push_back(hole);
    // The image includes the survey settings, so changing them makes every hole's fingerprint
    // differ from the one taken at opening.
    return std::hash<std::string>{}(sondara::SurveyFileBytes(one));
}

}  // namespace

ArchiveDialog::ArchiveDialog(SurveyDocument& document, std::function<bool()> mayDiscard, QWidget* parent,
                             QString settingsPath)
    : QDialog(parent), document_(document), mayDiscard_(std::move(mayDiscard)), settingsPath_(std::move(settingsPath)) {
    setWindowTitle(tr("档案"));
    // The stored location and user seed the fields; with no stored user the system login name is
    // used.
    const std::unique_ptr<QSettings> settings = Settings(settingsPath_);
    location_ = new QLineEdit(settings->value(QStringLiteral("archive/location")).toString(), this);
    location_->setPlaceholderText(
        tr("默认：%1；或 postgresql://用户@主机:端口/数据库").arg(Q(sondara::DefaultArchivePath())));
    user_ = new QLineEdit(settings->value(QStringLiteral("archive/user"), SystemUser()).toString(), this);
    auto* connectButton = new QPushButton(tr("连接"), this);
    auto* top = new QFormLayout;
    auto* where = new QHBoxLayout;
    where->addWidget(location_, 1);
    where->addWidget(connectButton);
    top->addRow(tr("档案位置"), where);
    top->addRow(tr("保存人"), user_);

    name_ = new QLineEdit(this);
    site_ = new QLineEdit(this);
    face_ = new QLineEdit(this);
    byDate_ = new QCheckBox(tr("保存日期"), this);
    flaggedOnly_ = new QCheckBox(tr("仅有异常测点"), this);
    verdict_ = new QComboBox(this);
    verdict_->addItem(tr("全部验收结论"));
    // Each verdict item carries its enum value as data; index 0 is the all-verdicts entry, which
    // Refresh treats as no filter.
    for (sondara::ArchiveVerdict v :
         {sondara::ArchiveVerdict::Pass, sondara::ArchiveVerdict::Fail, sondara::ArchiveVerdict::NotJudged})
        verdict_->addItem(VerdictText(v), int(v));
    // The date range defaults to the last month up to today and is used only while byDate_ is
    // checked.
    from_ = new QDateEdit(QDate::currentDate().addMonths(-1), this);
    to_ = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit* d : {from_, to_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto* searchButton = new QPushButton(tr("查找"), this);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(tr("孔号"), this));
    search->addWidget(name_);
    search->addWidget(new QLabel(tr("钻场"), this));
    search->addWidget(site_);
    search->addWidget(new QLabel(tr("工作面"), this));
    search->addWidget(face_);
    search->addWidget(byDate_);
    search->addWidget(from_);
    search->addWidget(new QLabel(tr("至"), this));
    search->addWidget(to_);
    search->addWidget(flaggedOnly_);
    search->addWidget(verdict_);
    search->addWidget(searchButton);

    tree_ = new QTreeWidget(this);
    tree_->setHeaderLabels(
        {tr("名称"), tr("版本"), tr("保存人"), tr("保存时间"), tr("测点"), tr("孔深"), tr("异常测点"), tr("验收")});
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* openButton = new QPushButton(tr("打开"), this);
    auto* saveButton = new QPushButton(tr("保存到档案..."), this);
    auto* historyButton = new QPushButton(tr("历史..."), this);
    auto* importButton = new QPushButton(tr("导入文件夹..."), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {openButton, saveButton, historyButton, importButton}) buttons->addWidget(b);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(search);
    layout->addWidget(tree_, 1);
    layout->addLayout(buttons);
    resize(900, 600);

    connect(connectButton, &QPushButton::clicked, this, [this] { ConnectArchive(); });
    connect(searchButton, &QPushButton::clicked, this, [this] { Refresh(); });
    // Return in the name field searches, and a double click on a tree item opens it as the Open
    // button does.
    connect(name_, &QLineEdit::returnPressed, this, [this] { Refresh(); });
    connect(openButton, &QPushButton::clicked, this, &ArchiveDialog::OnOpenSelected);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, &ArchiveDialog::OnOpenSelected);
    connect(saveButton, &QPushButton::clicked, this, &ArchiveDialog::OnSaveSelected);
    connect(historyButton, &QPushButton::clicked, this, &ArchiveDialog::OnHistory);
    connect(importButton, &QPushButton::clicked, this, &ArchiveDialog::OnImportFolder);
}

ArchiveDialog::~ArchiveDialog() = default;

bool ArchiveDialog::ConnectArchive() {
    // The old connection and the tree are dropped first, so after a failed connect no archive is
    // held and the next action tries again.
    archive_.reset();
    tree_->clear();
    sondara::ArchiveResult connected;
    std::unique_ptr<sondara::Archive> archive = sondara::Archive::Connect(U8(location_->text().trimmed()), connected);
    if (!archive) return sondara::ShowArchiveResult(connected);
    if (!sondara::ShowArchiveResult(archive->Initialize())) return false;
    archive_ = std::move(archive);
    // Settings are written only after both Connect and Initialize succeed, so a location that
    // fails is not remembered.
    const std::unique_ptr<QSettings> settings = Settings(settingsPath_);
    settings->setValue(QStringLiteral("archive/location"), location_->text().trimmed());
    settings->setValue(QStringLiteral("archive/user"), user_->text());
    return Refresh();
}

bool ArchiveDialog::Refresh() {
    // Refresh and ConnectArchive call each other; this ends because ConnectArchive calls Refresh
    // only after archive_ is set.
    if (!archive_ && !ConnectArchive()) return false;
    sondara::HoleQuery query;
    query.nameContains = U8(name_->text());
    query.site = U8(site_->text());
    query.face = U8(face_->text());
    query.flaggedOnly = flaggedOnly_->isChecked();
    if (verdict_->currentIndex() > 0) query.verdict = sondara::ArchiveVerdict(verdict_->currentData().toInt());
    if (byDate_->isChecked()) {
        // Both ends are UTC midnights and the end is the day after to_, so choosing the same day
        // twice asks for a 24-hour window.
        query.savedFromMs = QDateTime(from_->date(), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        query.savedToMs = QDateTime(to_->date().addDays(1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    }
    const sondara::ListOutcome listed = archive_->List(query);
    if (!sondara::ShowArchiveResult(listed)) return false;
    // The tree is cleared only after the listing succeeds, so a failed query leaves the previous
    // results shown.
    tree_->clear();
    QTreeWidgetItem* face = nullptr;
    QTreeWidgetItem* site = nullptr;
    std::int64_t faceId = -1, siteId = -1;
    // A face or site node starts whenever the id differs from the previous hole's, so this relies
    // on List returning holes grouped by face and then by site.
    for (const sondara::ArchivedHole& h : listed.holes) {
        if (h.faceId != faceId) {
            face = new QTreeWidgetItem(tree_, {Shown(h.face)});
            face->setData(0, kKindRole, int(ItemKind::Face));
            face->setData(0, kIdRole, qlonglong(h.faceId));
            faceId = h.faceId;
            // A new face resets the site id, so its first hole always opens a site node even when
            // the site id equals the last one seen.
            siteId = -1;
        }
        if (h.siteId != siteId) {
            site = new QTreeWidgetItem(face, {Shown(h.site)});
            site->setData(0, kKindRole, int(ItemKind::Site));
            site->setData(0, kIdRole, qlonglong(h.siteId));
            siteId = h.siteId;
        }
        auto* hole = new QTreeWidgetItem(
            site, {Q(h.name), QString::number(h.revision), Q(h.savedBy), Q(sondara::ArchiveTimeText(h.savedAtMs)),
                   QString::number(h.stations), QString::number(h.endDepth, 'f', 2),
                   h.flaggedStations < 0 ? QString() : QString::number(h.flaggedStations), VerdictText(h.verdict)});
        hole->setData(0, kKindRole, int(ItemKind::Hole));
        hole->setData(0, kIdRole, qlonglong(h.id));
    }
    tree_->expandAll();
    return true;
}

bool ArchiveDialog::OpenInWindow(ItemKind kind, std::int64_t id, int revision) {
    if (!archive_ && !ConnectArchive()) return false;
    // The discard question comes after connecting and before anything is read, so declining leaves
    // the document as it was.
    if (!mayDiscard_()) return false;
    sondara::OpenOutcome opened = kind == ItemKind::Hole   ? archive_->OpenHole(id, revision)
                                  : kind == ItemKind::Site ? archive_->OpenSite(id)
                                                           : archive_->OpenFace(id);
    if (!sondara::ShowArchiveResult(opened)) return false;
    std::set<std::int64_t> sites;
    for (const sondara::ArchivedHole& h : opened.holes) sites.insert(h.siteId);
    // openedSite_ is set only for a single site, so after opening from several sites the save
    // dialog's site field starts empty; with the face unchanged that selects the save back to each
    // hole's own site.
    openedSites_ = int(sites.size());
    openedKind_ = kind;
    openedId_ = id;
    openedFace_ = opened.holes.empty() ? QString() : Q(opened.holes.front().face);
    openedSite_ = sites.size() == 1 ? Q(opened.holes.front().site) : QString();
    // The store is moved in, but opened.holes is still read below.
    document_.store() = std::move(opened.store);
    // The archive gives one entry per hole of the survey, in its order.
    opened_.clear();
    const sondara::SurveyStore& store = document_.store();
    // Bounded by both lists, so a count mismatch pairs only the leading holes.
    for (std::size_t i = 0; i < store.m_holes.size() && i < opened.holes.size(); ++i) {
        const sondara::HoleSurvey& hole = store.m_holes[i];
        opened_[hole.id] = {opened.holes[i].revision, Q(opened.holes[i].site), HoleFingerprint(store, hole)};
    }
    // The window now holds archive content with no file path, no unsaved changes and no undo
    // history from the previous survey.
    document_.ClearUndo();
    document_.setFilePath({});
    document_.setModified(false);
    document_.UpdateAllViews();
    return true;
}

bool ArchiveDialog::SaveToArchive(const QString& face, const QString& site, const QString& comment) {
    if (!archive_ && !ConnectArchive()) return false;
    const sondara::SurveyStore& store = document_.store();
    // A survey opened from several drill sites of a face goes back to them when the
    // save names that face and no site: each hole to the site it came from (holes new
    // in the window to the face's unnamed site), all sites in one transaction.
    const bool toTheirSites = site.isEmpty() && face == openedFace_ && openedSites_ > 1;
    std::vector<sondara::ArchivePlace> places;
    for (const sondara::HoleSurvey& h : store.m_holes) {
        const auto where = toTheirSites ? opened_.find(h.id) : opened_.end();
        // Holes not found in opened_ get the given site, which is empty in this case: after
        // opening from sites A and B, a hole from A goes back to A and a new hole goes to the
        // face's unnamed site.
        places.push_back({U8(face), U8(where == opened_.end() ? site : where->second.site)});
    }
    // Holes opened from elsewhere keep no revision to be checked against in this place.
    // Each hole is checked against the revision it came from; one unchanged since is
    // checked but stored as no new revision.
    const bool samePlace = face == openedFace_ && site == openedSite_;
    sondara::SaveBasis basis;
    std::vector<std::size_t> fingerprints;
    for (const sondara::HoleSurvey& h : store.m_holes) {
        fingerprints.push_back(HoleFingerprint(store, h));
        const auto from = opened_.find(h.id);
        // Holes opened elsewhere, or saved to a different face or site, send no base revision.
        if ((samePlace || toTheirSites) && from != opened_.end())
            basis.openedHoles[h.id] = {from->second.revision, from->second.fingerprint == fingerprints.back()};
    }
    const sondara::SaveOutcome saved = archive_->SaveToPlaces(store, places, U8(user_->text()), U8(comment), basis);
    if (!saved) {
        sondara::ShowArchiveResult(saved);
        if (saved.Has(ArchiveProblemKind::Conflict) &&
            sondara::ShowMessage(U8(tr("要打开档案中的最新版本吗？（窗口中未保存的修改将丢失）")), U8(tr("档案")),
                                 sondara::MessageIcon::Question,
                                 sondara::MessageButtons::YesNo) == sondara::MessageAnswer::Yes) {
            // The user has just agreed to lose the window's changes, so the discard check is
            // replaced by one that always agrees and restored after the reopen.
            const auto keep = mayDiscard_;
            mayDiscard_ = [] { return true; };
            // Reopens what was last opened, at its latest revision through OpenInWindow's default.
            OpenInWindow(openedKind_, openedId_);
            mayDiscard_ = keep;
        }
        return false;
    }
    // The archive reports one revision per hole, in the survey's order: what the window
    // holds now is what those revisions hold.
    const std::vector<sondara::SavedRevision>& done = saved.saved;
    opened_.clear();
    // Fingerprints were taken before saving, so they describe the content these revisions now
    // hold.
    for (std::size_t i = 0; i < done.size() && i < store.m_holes.size(); ++i)
        opened_[store.m_holes[i].id] = {done[i].revision, Q(places[i].site), fingerprints[i]};
    // After a save to one named place, that place counts as opened: kind and id point at the first
    // saved hole, then at its site when an unfiltered listing contains that hole, so a later
    // conflict reopens the whole site.
    if (!toTheirSites) {
        openedFace_ = face;
        openedSite_ = site;
        openedSites_ = 1;
        if (!done.empty()) {
            openedKind_ = ItemKind::Hole;
            openedId_ = done.front().holeId;
            for (const sondara::ArchivedHole& h : archive_->List({}).holes) {
                if (h.id == openedId_) {
                    openedKind_ = ItemKind::Site;
                    openedId_ = h.siteId;
                }
            }
        }
    }
    document_.setModified(false);
    Refresh();
    return true;
}

int ArchiveDialog::ImportFolder(const QString& folder, const QString& face) {
    if (!archive_ && !ConnectArchive()) return 0;
    QStringList files;
    // Regular files only, sorted by name, kept when FileKindOf says survey file or JSON.
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        const sondara::FileKind kind = sondara::FileKindOf(U8(f.absoluteFilePath()));
        if (kind == sondara::FileKind::SurveyFile || kind == sondara::FileKind::Json) files << f.absoluteFilePath();
    }
    QProgressDialog progress(tr("正在导入..."), tr("取消"), 0, int(files.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    std::vector<sondara::ImportItem> items;
    // Each file goes to the given face and a site named after its complete base name:
    // "A12.survey.json" gives site "A12.survey".
    for (const QString& file : files) items.push_back({U8(file), {U8(face), U8(QFileInfo(file).completeBaseName())}});
    // Files are read ahead and stored in chunks of one transaction each; a cancel stores
    // the files read so far whole and stops.
    const sondara::ImportOutcome imported =
        archive_->ImportFiles(items, U8(user_->text()), U8(tr("导入")), [&](int done, int total) {
            // The label names the file being imported next, counting from 1; returning false when
            // the user cancels asks the import to stop.
            progress.setValue(done);
            progress.setLabelText(
                tr("正在导入 %1/%2：%3").arg(done + 1).arg(total).arg(QFileInfo(files[done]).fileName()));
            return !progress.wasCanceled();
        });
    progress.setValue(int(files.size()));
    sondara::ShowArchiveResult(imported);
    Refresh();
    // Zero when no archive could be reached.
    return imported.imported;
}

QString ArchiveDialog::ChangesText(std::int64_t holeId, int earlier, int later) {
    if (!archive_ && !ConnectArchive()) return {};
    const sondara::OpenOutcome a = archive_->OpenHole(holeId, earlier);
    const sondara::OpenOutcome b = archive_->OpenHole(holeId, later);
    // Either revision failing to open gives an empty string after its problem is shown.
    if (!sondara::ShowArchiveResult(a) || !sondara::ShowArchiveResult(b)) return {};
    const sondara::RevisionChanges c = sondara::CompareRevisions(a.store, b.store);
    QStringList lines;
    if (!c.parameters.empty()) {
        QStringList names;
        for (const std::string& p : c.parameters) names << Q(p);
        lines << tr("参数改变：") + names.join(tr("、"));
    }
    if (c.settingsChanged) lines << tr("坐标系或计算方法改变");
    if (!c.depthsChanged.empty()) lines << tr("孔深修改的测点：%1 个").arg(c.depthsChanged.size());
    if (c.stationsAdded > 0) lines << tr("增加测点 %n 个", nullptr, c.stationsAdded);
    if (c.stationsRemoved > 0) lines << tr("删除测点 %n 个", nullptr, c.stationsRemoved);
    // A nonzero clock offset is reported in place of the general raw-records line, to one decimal
    // place.
    if (c.clockOffsetSeconds != 0)
        lines << tr("同步器时钟偏移 %1 秒").arg(c.clockOffsetSeconds, 0, 'f', 1);
    else if (c.rawRecordsChanged)
        lines << tr("原始记录改变");
    if (lines.isEmpty()) lines << tr("没有改变");
    return tr("第 %1 版 → 第 %2 版\n").arg(earlier).arg(later) + lines.join('\n');
}

int ArchiveDialog::OpenedRevision(sondara::HoleId id) const {
    const auto at = opened_.find(id);
    // Zero means the hole was not opened from or saved to the archive in this dialog.
    return at == opened_.end() ? 0 : at->second.revision;
}

QTreeWidgetItem* ArchiveDialog::Selected(ItemKind& kind, std::int64_t& id) const {
    QTreeWidgetItem* item = tree_->currentItem();
    // With nothing current, kind and id are left untouched.
    if (item == nullptr) return nullptr;
    kind = ItemKind(item->data(0, kKindRole).toInt());
    id = item->data(0, kIdRole).toLongLong();
    return item;
}

void ArchiveDialog::OnOpenSelected() {
    ItemKind kind{};
    std::int64_t id = 0;
    if (Selected(kind, id)) OpenInWindow(kind, id);
}

void ArchiveDialog::OnSaveSelected() {
    QDialog ask(this);
    ask.setWindowTitle(tr("保存到档案"));
    auto* face = new QLineEdit(openedFace_, &ask);
    auto* site = new QLineEdit(openedSite_, &ask);
    auto* comment = new QLineEdit(&ask);
    auto* form = new QFormLayout(&ask);
    form->addRow(tr("工作面"), face);
    form->addRow(tr("钻场"), site);
    form->addRow(tr("说明"), comment);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    form->addRow(box);
    connect(box, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    // The face and site fields start from the last opened or saved place; a cancel saves nothing.
    if (ask.exec() == QDialog::Accepted) SaveToArchive(face->text(), site->text(), comment->text());
}

void ArchiveDialog::OnHistory() {
    ItemKind kind{};
    std::int64_t id = 0;
    // History is shown only for hole items, connecting first if needed.
    if (!Selected(kind, id) || kind != ItemKind::Hole || (!archive_ && !ConnectArchive())) return;
    const sondara::HistoryOutcome history = archive_->History(id);
    if (!sondara::ShowArchiveResult(history)) return;
    QDialog dialog(this);
    dialog.setWindowTitle(tr("钻孔历史"));
    auto* list = new QTreeWidget(&dialog);
    list->setHeaderLabels({tr("版本"), tr("保存人"), tr("保存时间"), tr("说明")});
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const sondara::ArchiveRevision& r : history.revisions)
        new QTreeWidgetItem(
            list, {QString::number(r.revision), Q(r.savedBy), Q(sondara::ArchiveTimeText(r.savedAtMs)), Q(r.comment)});
    auto* changes = new QLabel(&dialog);
    changes->setWordWrap(true);
    auto* compare = new QPushButton(tr("比较所选两版"), &dialog);
    auto* open = new QPushButton(tr("打开所选版本"), &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list, 1);
    layout->addWidget(changes);
    auto* row = new QHBoxLayout;
    row->addWidget(compare);
    row->addWidget(open);
    layout->addLayout(row);
    connect(compare, &QPushButton::clicked, &dialog, [&, id] {
        QList<QTreeWidgetItem*> chosen = list->selectedItems();
        // Exactly two rows must be selected; they are ordered so the lower revision is the earlier
        // one.
        if (chosen.size() != 2) return;
        int a = chosen[0]->text(0).toInt(), b = chosen[1]->text(0).toInt();
        if (a > b) std::swap(a, b);
        changes->setText(ChangesText(id, a, b));
    });
    connect(open, &QPushButton::clicked, &dialog, [&, id] {
        if (QTreeWidgetItem* item = list->currentItem()) {
            // The history dialog closes only when the revision actually opened.
            if (OpenInWindow(ItemKind::Hole, id, item->text(0).toInt())) dialog.accept();
        }
    });
    dialog.resize(600, 400);
    dialog.exec();
}

void ArchiveDialog::OnImportFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, tr("导入文件夹"));
    if (folder.isEmpty()) return;
    bool ok = false;
    const QString face =
        QInputDialog::getText(this, tr("导入文件夹"), tr("工作面"), QLineEdit::Normal, openedFace_, &ok);
    if (ok) ImportFolder(folder, face);
}
