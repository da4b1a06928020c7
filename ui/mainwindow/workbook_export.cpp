#include "ui/mainwindow/workbook_export.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>

#include "io/excel_export.h"
#include "ui/common/core_texts.h"

namespace {

struct WorkbookExport {
    Q_DECLARE_TR_FUNCTIONS(WorkbookExport)
};

// What the worker and the window share; it lives until both are done with it.
struct ExportState {
    sondara::SurveyStore holes;
    std::string file;
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> stop{false};
    sondara::FileResult result;  // written by the worker, read once it has finished
};

int DialogSteps(std::uint64_t n) { return static_cast<int>(std::min<std::uint64_t>(n, 1u << 30)); }

void ShowProgress(QProgressDialog& dialog, const ExportState& state) {
    const std::uint64_t done = state.done, total = state.total;
    if (total == 0) return;
    dialog.setMaximum(DialogSteps(total));
    dialog.setValue(DialogSteps(done));
    if (state.stop)
        dialog.setLabelText(WorkbookExport::tr("正在取消……"));
    else if (done < total)
        dialog.setLabelText(WorkbookExport::tr("正在导出Excel工作簿：已写入 %1 / %2 个测点").arg(done).arg(total));
    else
        dialog.setLabelText(WorkbookExport::tr("已写入全部 %1 个测点，正在压缩保存工作簿……").arg(total));
}

}  // namespace

sondara::FileResult ExportWorkbookInBackground(QWidget* parent, const sondara::SurveyStore& store,
                                               const std::string& file) {
    auto state = std::make_shared<ExportState>();
    state->holes.m_holes = store.m_holes;  // the export reads the holes only
    state->file = file;

    QProgressDialog dialog(parent);
    dialog.setObjectName(kWorkbookExportDialogName);
    dialog.setWindowTitle(WorkbookExport::tr("导出Excel"));
    dialog.setLabelText(WorkbookExport::tr("正在导出Excel工作簿……"));
    dialog.setCancelButtonText(WorkbookExport::tr("取消"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    dialog.setRange(0, 0);  // busy until the first count arrives
    // Cancel asks the worker to stop; the dialog stays (and the window blocked) until
    // it has, which may take the rest of the workbook's compression.
    QObject::disconnect(&dialog, SIGNAL(canceled()), &dialog, SLOT(cancel()));
    QObject::connect(&dialog, &QProgressDialog::canceled, [state] { state->stop = true; });

    // Worded here, on the thread the translators belong to.
    QThread* worker = QThread::create([state, words = sondara::CurrentWorkbookWords()] {
        state->result =
            sondara::ExportExcel(state->holes, state->file, words, [state](std::uint64_t done, std::uint64_t total) {
                state->done = done;
                state->total = total;
                return !state->stop;
            });
    });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, [&] { ShowProgress(dialog, *state); });
    dialog.show();
    tick.start();
    worker->start();
    loop.exec();
    worker->wait();
    delete worker;
    tick.stop();
    dialog.close();
    return std::move(state->result);
}
