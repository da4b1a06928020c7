#include "ui/mainwindow/main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCompleter>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QSettings>
#include <QStatusBar>
#include <QStringListModel>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <optional>
#include <tuple>

#include "io/file_kind.h"
#include "io/geology_tables.h"
#include "io/table_workbook.h"
#include "ui/archive/archive_dialog.h"
#include "ui/commands/survey_commands.h"
#include "ui/common/document.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/local_path.h"
#include "ui/common/messages.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/acceptance_dialog.h"
#include "ui/dialogs/manual_dialog.h"
#include "ui/dialogs/quality_settings_dialog.h"
#include "ui/dialogs/real_time_dialog.h"
#include "ui/dialogs/rtc_set_dialog.h"
#include "ui/dialogs/survey_labels_dialog.h"
#include "ui/dialogs/well_set_dialog.h"
#include "ui/mainwindow/command_ids.h"
#include "ui/mainwindow/quality_status.h"
#include "ui/plots/plot_window.h"
#include "ui/report/acceptance_sheet.h"
#include "ui/report/print_commands.h"
#include "ui/table/hole_results_panel.h"
#include "ui/table/tiltora_view.h"

static void InitResources() { Q_INIT_RESOURCE(sondara); }

namespace {

// Status-bar prompt and tool tip of a command ("prompt\ntip"), translated where used.
const QHash<int, const char*>& CommandStrings() {
    static const QHash<int, const char*> strings = {
        {command::kProbeTest, QT_TRANSLATE_NOOP("CMainFrame", "探管连接测试\n连接")},
        {command::kProbeDownload, QT_TRANSLATE_NOOP("CMainFrame", "读取探管数据\n历史数据")},
        {command::kProbeClear, QT_TRANSLATE_NOOP("CMainFrame", "清空探管数据\n清空探管数据")},
        {command::kSyncTest, QT_TRANSLATE_NOOP("CMainFrame", "同步器连接测试\n连接测试")},
        {command::kSyncDownload, QT_TRANSLATE_NOOP("CMainFrame", "读取同步器数据\n历史数据")},
        {command::kSyncClear, QT_TRANSLATE_NOOP("CMainFrame", "清空同步器数据\n清空同步器数据")},
        {command::kHoleParams, QT_TRANSLATE_NOOP("CMainFrame", "钻孔参数设置\n参数设置")},
        {command::kConnect, QT_TRANSLATE_NOOP("CMainFrame", "连接串口")},
        {command::kStopDownload, QT_TRANSLATE_NOOP("CMainFrame", "停止正在进行的读取，保留已收到的记录\n停止读取")},
        {command::kProbeClock, QT_TRANSLATE_NOOP("CMainFrame", "探管时钟校准\n时钟校准")},
        {command::kSyncClock, QT_TRANSLATE_NOOP("CMainFrame", "同步器时间校准\n时间校准")},
        {command::kTrajectory, QT_TRANSLATE_NOOP("CMainFrame", "显示钻孔轨迹\n轨迹计算")},
        {command::kShowAll, QT_TRANSLATE_NOOP("CMainFrame", "显示全部数据\n全部数据")},
        {command::kShowSampled, QT_TRANSLATE_NOOP("CMainFrame", "显示采样数据\n采样数据")},
    };
    return strings;
}

// What a dropped file may be: a survey data file or a JSON survey.
bool OpensByDrop(const QString& path) {
    const sondara::FileKind kind = sondara::FileKindOf(LocalPath(path));
    return kind == sondara::FileKind::SurveyFile || kind == sondara::FileKind::Json;
}

}  // namespace

CMainFrame::CMainFrame(SurveyDocument& document, Options options, QWidget* parent)
    : QMainWindow(parent),
      document_(document),
      options_(std::move(options)),
      recent_(options_.settingsPath),
      line_(document_.store()) {
    InitResources();
    UpdateTitle();
    connect(&document_, &SurveyDocument::identityChanged, this, &CMainFrame::UpdateTitle);
    setWindowIcon(QIcon(":/icons/sondara.svg"));
    setAcceptDrops(true);
    view_ = new CTiltoraView(document_, this);
    setCentralWidget(view_);
    CreateResultsDock();
    holeParamsDialog_ = std::make_unique<CWellSetDlg>(document_.store(), this);

    CreateMenus();
    CreateToolBar();
    CreateFindBar();
    CreateStatusBar();

    ConnectInstrumentCommands();
    ConnectPlotCommands();

    UpdateCommandStates();
    UpdateDownloadState();
    // Like a message posted to itself: the scan runs once the event loop is up.
    if (options_.scanPortsAtStart) QTimer::singleShot(0, this, &CMainFrame::PortScan);
}

CMainFrame::~CMainFrame() = default;

ArchiveDialog& CMainFrame::archiveDialog() {
    if (!archiveDialog_)
        archiveDialog_ = std::make_unique<ArchiveDialog>(
            document_, [this] { return MayDiscardSurvey(); }, this, options_.settingsPath);
    return *archiveDialog_;
}

QAction* CMainFrame::AddCommand(QMenu* menu, int id, const QString& text, const QKeySequence& shortcut) {
    QAction* action = actions_.value(id);
    if (!action) {
        action = new QAction(text, this);
        action->setData(id);
        if (!shortcut.isEmpty()) action->setShortcut(shortcut);
        if (auto strings = CommandStrings().find(id); strings != CommandStrings().end()) {
            const QStringList parts = tr(*strings).split('\n');
            action->setStatusTip(parts.value(0));
            action->setToolTip(parts.value(1, parts.value(0)));
        }
        actions_.insert(id, action);
    }
    if (menu) menu->addAction(action);
    return action;
}

void CMainFrame::CreateMenus() {
    using namespace command;
    QMenu* file = menuBar()->addMenu(tr("文件(&F)"));
    fileMenu_ = file;
    Handle(AddCommand(file, kFileNew, tr("新建(&N)"), QKeySequence("Ctrl+N")), &CMainFrame::OnFileNew);
    Handle(AddCommand(file, kFileOpen, tr("打开(&O)..."), QKeySequence("Ctrl+O")), &CMainFrame::OnFileOpen);
    Handle(AddCommand(file, kOpenJson, tr("打开Json文件")), &CMainFrame::OnFileOpenJson);
    Handle(AddCommand(file, kFileSave, tr("保存(&S)"), QKeySequence("Ctrl+S")), &CMainFrame::OnFileSave);
    Handle(AddCommand(file, kFileSaveAs, tr("另存为(&A)...")), &CMainFrame::OnFileSave);
    file->addSeparator();
    Handle(AddCommand(file, kArchive, tr("档案...")), [this] {
        archiveDialog().show();
        archiveDialog().raise();
        archiveDialog().Refresh();
    });
    file->addSeparator();
    AddCommand(file, kFilePrint, tr("打印(&P)..."), QKeySequence("Ctrl+P"));
    AddCommand(file, kFilePrintPreview, tr("打印预览(&V)"));
    AddCommand(file, kFilePrintSetup, tr("打印设置(&R)..."));
    file->addSeparator();
    AddCommand(file, kFileMruFirst, tr("最近的文件"))->setEnabled(false);
    recentSeparator_ = file->addSeparator();
    Handle(AddCommand(file, kAppExit, tr("退出(&X)")), &QWidget::close);
    UpdateRecentFileMenu();

    QMenu* port = menuBar()->addMenu(tr("通信端口设置"));
    AddCommand(port, kChoosePort, tr("选择通信端口"));
    AddCommand(port, kConnect, tr("连接"))->setCheckable(true);
    connect(port, &QMenu::aboutToShow, this, &CMainFrame::UpdateConnectState);

    QMenu* probe = menuBar()->addMenu(tr("探管"));
    // The two clear commands read alike in the menus; their tool tips name the instrument.
    probe->setToolTipsVisible(true);
    AddCommand(probe, kProbeTest, tr("连接测试"));
    AddCommand(probe, kProbeClock, tr("时钟校准"));
    AddCommand(probe, kProbeDownload, tr("读取历史数据"));
    AddCommand(probe, kProbeRealTime, tr("实时数据输出"));
    AddCommand(probe, kProbeClear, tr("清空探管数据"));

    QMenu* sync = menuBar()->addMenu(tr("同步器"));
    sync->setToolTipsVisible(true);
    AddCommand(sync, kSyncTest, tr("连接测试"));
    AddCommand(sync, kSyncClock, tr("时钟校准"));
    AddCommand(sync, kSyncDownload, tr("读取历史数据"));
    AddCommand(sync, kSyncClear, tr("清空历史数据"));

    QMenu* processing = menuBar()->addMenu(tr("数据处理"));
    Handle(AddCommand(processing, kHoleParams, tr("钻孔参数输入")), &CMainFrame::OnHoleParams);
    AddCommand(processing, kTrajectory, tr("轨迹计算"));
    Handle(AddCommand(processing, kSurveyLabels, tr("测量信息...")), &CMainFrame::OnSurveyLabels);
    Handle(AddCommand(processing, kAcceptanceSetup, tr("验收与抽采设置")), &CMainFrame::OnAcceptanceSetup);
    Handle(AddCommand(processing, kAcceptanceSheet, tr("导出验收单...")), &CMainFrame::OnAcceptanceSheet);
    Handle(AddCommand(processing, kGeologyTables, tr("导出地质建模表格(CSV)...")), &CMainFrame::OnGeologyTables);
    Handle(AddCommand(processing, kResultsReport, tr("打印成果报告...")),
           [this] { OnResultsReportPreview(document_, this); });
    processing->addSeparator();
    Handle(AddCommand(processing, kQualitySettings, tr("质量检查设置...")), &CMainFrame::OnQualitySettings);

    QMenu* viewMenu = menuBar()->addMenu(tr("视图(&V)"));
    QMenu* bars = viewMenu->addMenu(tr("工具栏和停靠窗口(&T)"));
    connect(bars, &QMenu::aboutToShow, this, [this, bars] {
        bars->clear();
        for (QToolBar* bar : findChildren<QToolBar*>()) bars->addAction(bar->toggleViewAction());
        for (QDockWidget* dock : findChildren<QDockWidget*>()) bars->addAction(dock->toggleViewAction());
    });
    QAction* statusToggle = AddCommand(viewMenu, kViewStatusBar, tr("状态栏(&S)"));
    statusToggle->setCheckable(true);
    statusToggle->setChecked(true);
    Handle(statusToggle, [this](bool on) { statusBar()->setVisible(on); });
    auto* modes = new QActionGroup(this);
    for (int id : {kShowAll, kShowSampled}) {
        QAction* a = AddCommand(viewMenu, id, id == kShowAll ? tr("显示全部数据") : tr("显示采样数据"));
        a->setCheckable(true);
        modes->addAction(a);
    }
    actions_[kShowAll]->setChecked(true);
    Handle(actions_[kShowAll], &CMainFrame::OnShowAll);
    Handle(actions_[kShowSampled], &CMainFrame::OnShowSampled);
    viewMenu->addSeparator();
    QMenu* languageMenu = viewMenu->addMenu(tr("语言(&L)"));
    auto* languages = new QActionGroup(this);
    const std::optional<sondara::Language> savedLanguage = sondara::SavedLanguage(*Settings());
    const std::tuple<int, QString, std::optional<sondara::Language>> languageChoices[] = {
        {kLanguageSystem, tr("跟随系统"), std::nullopt},
        {kLanguageChinese, tr("中文"), sondara::Language::Chinese},
        {kLanguageEnglish, "English", sondara::Language::English},
    };
    for (const auto& [id, text, choice] : languageChoices) {
        QAction* a = AddCommand(languageMenu, id, text);
        a->setCheckable(true);
        a->setChecked(savedLanguage == choice);
        languages->addAction(a);
        Handle(a, [this, choice = choice] { OnLanguage(choice); });
    }

    QMenu* help = menuBar()->addMenu(tr("帮助(&H)"));
    Handle(AddCommand(help, kHelpManual, tr("使用说明(&M)"), QKeySequence(Qt::Key_F1)), [this] {
        ManualDialog manual(this);
        manual.exec();
    });
    Handle(AddCommand(help, kAppAbout, tr("关于 Sondara(&A)...")), &CMainFrame::OnAbout);

    // Edit commands reached only by their keys; nothing handles cut, copy and paste.
    for (auto [id, keys] : {std::pair{kEditCopy, "Ctrl+C"}, {kEditCut, "Ctrl+X"}, {kEditPaste, "Ctrl+V"}}) {
        QAction* a = AddCommand(nullptr, id, "", QKeySequence(keys));
        a->setEnabled(false);
        addAction(a);
    }
    // Undo and redo of every edit of the survey, enabled while there is a step and no
    // download writes into the store.
    QUndoStack& undo = document_.undoStack();
    QAction* undoAction = AddCommand(nullptr, kEditUndo, tr("撤销"), QKeySequence("Ctrl+Z"));
    QAction* redoAction = AddCommand(nullptr, kEditRedo, tr("重做"), QKeySequence("Ctrl+Y"));
    Handle(undoAction, [this] {
        if (!session().DownloadPending()) document_.undoStack().undo();
    });
    Handle(redoAction, [this] {
        if (!session().DownloadPending()) document_.undoStack().redo();
    });
    connect(&undo, &QUndoStack::canUndoChanged, this, &CMainFrame::UpdateUndoState);
    connect(&undo, &QUndoStack::canRedoChanged, this, &CMainFrame::UpdateUndoState);
    connect(&undo, &QUndoStack::undoTextChanged, this, &CMainFrame::UpdateUndoState);
    connect(&undo, &QUndoStack::redoTextChanged, this, &CMainFrame::UpdateUndoState);
    addAction(undoAction);
    addAction(redoAction);
    UpdateUndoState();
}

void CMainFrame::CreateResultsDock() {
    results_ = new HoleResultsPanel(document_, this);
    auto* dock = new QDockWidget(tr("钻孔成果"), this);
    dock->setObjectName("钻孔成果");
    dock->setWidget(results_);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    connect(view_, &CTiltoraView::currentRecordChanged, results_, &HoleResultsPanel::ShowRecord);
    // The end of a download refills the table with the new holes without a document
    // update: the panel reads them then too.
    connect(&view_->model(), &QAbstractItemModel::modelReset, results_, &HoleResultsPanel::Refresh);
}

void CMainFrame::CreateToolBar() {
    using namespace command;
    QToolBar* bar = addToolBar(tr("标准"));
    bar->setObjectName("标准");
    bar->setIconSize(QSize(32, 32));
    const std::pair<int, const char*> buttons[] = {
        {kFileOpen, "open"},
        {kFileSave, "save"},
        {0, nullptr},
        {kConnect, "connect"},
        {kSyncTest, "sync-test"},
        {kSyncClock, "sync-clock"},
        {kSyncDownload, "sync-download"},
        {kSyncClear, "sync-clear"},
        {0, nullptr},
        {kHoleParams, "hole-params"},
        {kTrajectory, "trajectory"},
        {0, nullptr},
        {kShowAll, "show-all"},
        {0, nullptr},
        {kShowSampled, "show-sampled"},
        {0, nullptr},
        {kFilePrint, "print"},
        {kAppAbout, "about"},
    };
    for (auto [id, icon] : buttons) {
        if (!id) {
            bar->addSeparator();
            continue;
        }
        QAction* a = actions_.value(id);
        a->setIcon(QIcon(QString(":/icons/%1.svg").arg(icon)));
        bar->addAction(a);
    }
}

// "查找钻孔": a hole found by any part of its name, its first row chosen in the table
// (and so in the results panel). A mine site has dozens of holes.
void CMainFrame::CreateFindBar() {
    QToolBar* bar = addToolBar(tr("查找"));
    bar->setObjectName("查找");
    findBox_ = new QLineEdit(bar);
    findBox_->setPlaceholderText(tr("查找钻孔"));
    findBox_->setClearButtonEnabled(true);
    findBox_->setMaximumWidth(220);
    auto* names = new QStringListModel(findBox_);
    auto* completer = new QCompleter(names, findBox_);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    findBox_->setCompleter(completer);
    bar->addWidget(findBox_);
    const auto fillNames = [this, names] {
        QStringList list;
        const auto& holes = document_.store().m_holes;
        for (std::size_t i = 0; i < holes.size(); ++i) list << CWellShowSelectDlg::DisplayName(holes[i], int(i));
        names->setStringList(list);
    };
    connect(&document_, &SurveyDocument::updated, names, fillNames);
    // Hole names change with holes added or removed and with new parameters only.
    connect(&document_, &SurveyDocument::changed, names, [fillNames](const SurveyChangeNotice& notice) {
        if (notice.Has(SurveyChangeNotice::kStructure) || notice.Has(SurveyChangeNotice::kParameters)) fillNames();
    });
    connect(findBox_, &QLineEdit::returnPressed, this, [this] { FindHole(findBox_->text()); });
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& t) { FindHole(t); });
}

bool CMainFrame::FindHole(const QString& text) {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) return false;
    const auto& holes = document_.store().m_holes;
    int hole = -1;
    for (std::size_t i = 0; i < holes.size() && hole < 0; ++i) {
        const QString name = CWellShowSelectDlg::DisplayName(holes[i], int(i));
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) hole = int(i);
    }
    for (std::size_t i = 0; i < holes.size() && hole < 0; ++i) {
        if (CWellShowSelectDlg::DisplayName(holes[i], int(i)).contains(wanted, Qt::CaseInsensitive)) hole = int(i);
    }
    const auto& model = view_->model();
    for (int row = 0; hole >= 0 && row < model.rowCount(); ++row) {
        if (model.HoleRecordOfRow(row).hole != hole) continue;
        view_->selectRow(row);
        view_->scrollTo(model.index(row, 0), QAbstractItemView::PositionAtTop);
        statusBar()->showMessage(
            tr("已找到钻孔 %1").arg(CWellShowSelectDlg::DisplayName(holes[std::size_t(hole)], hole)), 5000);
        return true;
    }
    statusBar()->showMessage(tr("没有名称含“%1”的钻孔").arg(wanted), 5000);
    return false;
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    // The idle text comes back whenever a menu prompt has gone.
    connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& text) {
        if (text.isEmpty()) bar->showMessage(tr("就绪"));
    });
    bar->showMessage(tr("就绪"));
    statusPane_ = new QLabel(tr("程序准备就绪"));
    progress_ = new QProgressBar;
    progress_->setObjectName("进度条");
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->setFixedWidth(400);
    countPane_ = new QLabel;
    countPane_->setObjectName("记录数");
    portPane_ = new QLabel;
    portPane_->setObjectName("串口");
    // Beside the progress bar, where a long download is watched: stopping it.
    auto* stop = new QToolButton;
    stop->setDefaultAction(AddCommand(nullptr, command::kStopDownload, tr("停止读取")));
    stop->setAutoRaise(true);
    bar->addPermanentWidget(portPane_);
    bar->addPermanentWidget(statusPane_);
    bar->addPermanentWidget(countPane_);
    bar->addPermanentWidget(progress_);
    bar->addPermanentWidget(stop);
    for (const char* key : {"CAP", "NUM", "SCRL"}) {
        auto* pane = new QLabel(key);
        pane->setEnabled(false);  // the lock states are not known to the program
        bar->addPermanentWidget(pane);
    }
    // The quality checks' summary and clock offer, before pane 1: after every load (the
    // views' update) and every completed download.
    auto* quality = new QualityStatus(document_);
    quality_ = quality;
    quality->SetOptions(QualitySettingsDialog::Load(*Settings()));
    bar->insertPermanentWidget(0, quality);
    // The results panel marks the flagged stations of the hole it shows and lists the
    // hole's findings.
    connect(quality, &QualityStatus::checked, results_,
            [this, quality] { results_->ShowQuality(quality->sharedReport(), quality->options()); });
    connect(this, &CMainFrame::deviceEvent, quality, [quality](const sondara::DeviceEvent& event) {
        if (const auto* finished = std::get_if<sondara::DownloadFinished>(&event); finished && finished->holesAssembled)
            quality->RefreshSoon();
    });
}

void CMainFrame::SetStatusText(const QString& text) { statusPane_->setText(text); }
QString CMainFrame::statusText() const { return statusPane_->text(); }
QString CMainFrame::portStatusText() const { return portPane_->text(); }
void CMainFrame::SetProgress(int percent) { progress_->setValue(std::clamp(percent, 0, 100)); }
void CMainFrame::SetRecordCount(std::uint32_t done, std::uint32_t total) {
    countPane_->setText(QString("%1/%2").arg(done).arg(total));
}
QString CMainFrame::recordCountText() const { return countPane_->text(); }
int CMainFrame::progress() const { return progress_->value(); }

void CMainFrame::UpdateCommandStates() {
    for (auto it = actions_.begin(); it != actions_.end(); ++it) {
        if (!handled_.contains(it.key())) it.value()->setEnabled(false);
    }
}

void CMainFrame::UpdateUndoState() {
    const QUndoStack& undo = document_.undoStack();
    const bool downloading = session().DownloadPending();
    QAction* undoAction = actions_.value(command::kEditUndo);
    QAction* redoAction = actions_.value(command::kEditRedo);
    if (!undoAction || !redoAction) return;  // before the window has made them
    undoAction->setEnabled(undo.canUndo() && !downloading);
    redoAction->setEnabled(undo.canRedo() && !downloading);
    undoAction->setText(undo.canUndo() ? tr("撤销 %1").arg(undo.undoText()) : tr("撤销"));
    redoAction->setText(undo.canRedo() ? tr("重做 %1").arg(undo.redoText()) : tr("重做"));
}

void CMainFrame::UpdateRecentFileMenu() {
    for (QAction* a : recentActions_) {
        fileMenu_->removeAction(a);
        a->deleteLater();
    }
    recentActions_.clear();
    const QStringList paths = recent_.list();
    actions_[command::kFileMruFirst]->setVisible(paths.isEmpty());
    for (int i = 0; i < paths.size(); ++i) {
        auto* a = new QAction(QString("&%1 %2").arg(i + 1).arg(QFileInfo(paths[i]).fileName()), this);
        a->setStatusTip(paths[i]);
        a->setData(command::kFileMruFirst + i);
        const QString path = paths[i];
        connect(a, &QAction::triggered, this, [this, path] {
            OpenPaths({path});
            if (!QFileInfo::exists(path)) {  // gone since: the open has said so, drop it
                recent_.Remove(path);
                UpdateRecentFileMenu();
            }
        });
        fileMenu_->insertAction(recentSeparator_, a);
        recentActions_.push_back(a);
    }
}

void CMainFrame::OnShowAll() {
    view_->setShowAll(true);
    document_.UpdateAllViews();
}

void CMainFrame::OnShowSampled() {
    view_->setShowAll(false);
    // The rows are others now; the depth pass is a step of its own when it moves a depth.
    document_.UpdateAllViews();
    document_.undoStack().push(survey_commands::ComputeSampledDepths(document_));
}

// What the editor saved becomes one undoable step, like every other edit.
void CMainFrame::OnHoleParams() {
    if (holeParamsDialog_->exec() != QDialog::Accepted) return;
    const CWellSetDlg::Saved& saved = holeParamsDialog_->saved();
    document_.undoStack().push(
        survey_commands::SaveHoleParams(document_, saved.table, saved.coordinateSystem, saved.method));
}

// "survey.bhx — Sondara", marked while unsaved; a survey that came from no file (a
// download, an import) is "未命名".
void CMainFrame::UpdateTitle() {
    const QString path = document_.filePath();
    if (path.isEmpty() && !document_.isModified()) {
        setWindowTitle("Sondara");
    } else {
        const QString name = path.isEmpty() ? tr("未命名") : QFileInfo(path).fileName();
        setWindowTitle(name + "[*] — Sondara");
    }
    setWindowModified(document_.isModified());
}

std::unique_ptr<QSettings> CMainFrame::Settings() const {
    if (options_.settingsPath.isEmpty()) return std::make_unique<QSettings>("Sondara", "Sondara");
    return std::make_unique<QSettings>(options_.settingsPath, QSettings::IniFormat);
}

void CMainFrame::OnQualitySettings() {
    QualitySettingsDialog dialog(quality_->options(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    QualitySettingsDialog::Store(*Settings(), dialog.options());
    quality_->SetOptions(dialog.options());
}

void CMainFrame::OnLanguage(std::optional<sondara::Language> language) {
    sondara::SaveLanguage(*Settings(), language);
    // The window's texts are made once; a new language needs a new start.
    sondara::ShowMessage(tr("语言的选择在下次启动程序时生效。").toStdString(), tr("提示").toStdString(),
                         sondara::MessageIcon::Information);
}

void CMainFrame::OnAcceptanceSetup() {
    auto& store = document_.store();
    const sondara::SurveySettings before = store.m_settings;
    AcceptanceDialog dialog(store, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // As with the hole parameters: what the dialog saved becomes the step.
    const sondara::SurveySettings saved = store.m_settings;
    store.m_settings = before;
    document_.undoStack().push(survey_commands::SetAcceptance(document_, saved.acceptance, saved.drainage));
}

void CMainFrame::OnSurveyLabels() {
    auto& store = document_.store();
    const sondara::SurveySettings before = store.m_settings;
    SurveyLabelsDialog dialog(store, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const sondara::SurveyLabels saved = store.m_settings.labels;
    store.m_settings = before;
    document_.undoStack().push(survey_commands::SetLabels(document_, saved));
}

// The acceptance sheet against the survey's limits, as a PDF or a workbook by the
// name chosen.
void CMainFrame::OnAcceptanceSheet() {
    FileDialogRequest request;
    request.kind = FileDialogKind::SaveFile;
    request.filter = tr("PDF (*.pdf);;Excel 工作簿 (*.xlsx)");
    request.defaultSuffix = "pdf";
    request.suffixFollowsFilter = true;
    request.selectedPath = tr("验收单.pdf");
    request.title = tr("导出验收单");
    const QStringList chosen = AskForFiles(request);
    if (chosen.isEmpty()) return;
    const sondara::SurveyStore& store = document_.store();
    const sondara::DrainageSetup& drainage = store.m_settings.drainage;
    std::optional<sondara::SeamCoverage> coverage;
    if (drainage.radius > 0 && !drainage.controlArea.empty()) coverage = sondara::ComputeCoverage(store, drainage);
    const sondara::SheetTable table = AcceptanceTable(sondara::JudgeSurvey(store), store.m_settings.acceptance,
                                                      store.m_settings.labels, coverage ? &*coverage : nullptr);
    const QString path = chosen.front();
    const bool written = path.endsWith(".xlsx", Qt::CaseInsensitive)
                             ? sondara::WriteTableWorkbook(path.toStdString(), tr("验收单").toStdString(), table)
                             : WriteAcceptancePdf(path, table);
    if (!written) {
        sondara::ShowMessage((tr("无法写入验收单：") + path).toStdString(), tr("提示").toStdString(),
                             sondara::MessageIcon::Warning, sondara::MessageButtons::Ok);
    }
}

// The three tables go into the folder of the file chosen, named collar.csv (the
// file dialog is the program's one seam for choosing paths).
void CMainFrame::OnGeologyTables() {
    FileDialogRequest request;
    request.kind = FileDialogKind::SaveFile;
    request.filter = tr("地质建模表格 (*.csv)");
    request.defaultSuffix = "csv";
    request.selectedPath = QString::fromUtf8(sondara::kCollarTable);
    request.title = tr("导出地质建模表格（collar.csv、survey.csv、lithology.csv）");
    const QStringList chosen = AskForFiles(request);
    if (chosen.isEmpty()) return;
    const QString folder = QFileInfo(chosen.front()).absolutePath();
    if (!sondara::WriteGeologyTables(document_.store(), folder.toStdString())) {
        sondara::ShowMessage((tr("无法写入地质建模表格：") + folder).toStdString(), tr("提示").toStdString(),
                             sondara::MessageIcon::Warning, sondara::MessageButtons::Ok);
    }
}

void CMainFrame::OnAbout() {
    CAboutDlg about(this);
    about.exec();
}

bool CMainFrame::MayDiscardSurvey() {
    if (!document_.isModified()) return true;
    const auto answer = sondara::ShowMessage(tr("当前数据尚未保存，是否保存？").toStdString(), tr("提示").toStdString(),
                                             sondara::MessageIcon::Question, sondara::MessageButtons::YesNoCancel);
    if (answer == sondara::MessageAnswer::No) return true;
    if (answer == sondara::MessageAnswer::Yes) return OnFileSave();
    return false;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (MayDiscardSurvey())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile() && OpensByDrop(url.toLocalFile())) {
            event->acceptProposedAction();
            return;
        }
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    if (OpenPaths(paths)) event->acceptProposedAction();
}
