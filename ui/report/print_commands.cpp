/*
 * Menu commands that print, preview and set up the survey report, and preview the results report,
 * all on one shared printer, so paper and printer chosen in any dialog carry over to the others.
 * Printing bounds the dialog's page range by the report's page count and then paints through
 * PrintSafely. A non-empty result from PrintSafely brings up a warning. Previews paint on demand
 * from the dialog's paintRequested signal. The results preview switches the shared printer to
 * landscape only while it is open.
 */
#include "ui/report/print_commands.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "ui/common/document.h"
#include "ui/common/messages.h"
#include "ui/common/safe_print.h"
#include "ui/report/report.h"
#include "ui/report/report_printing.h"
#include "ui/report/results_report.h"

QPrinter& ReportPrinter() {
    // A function-local static: built on the first call and kept for the rest of the run, so
    // settings chosen in one dialog stay for the next.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

void OnFilePrint(SurveyDocument& document, QWidget* parent) {
    QPrinter& printer = ReportPrinter();
    // Clears any range left over from an earlier print. With fromPage 0, PagesToPrint prints every
    // page unless the user picks a range.
    printer.setFromTo(0, 0);
    const PrintFolderBesideSurvey folder(document.filePath());
    QPrintDialog dialog(&printer, parent);
    // At least 1, so a survey without stations still offers its single frame-only page (as
    // SurveyReportPrintedPageCount counts it), and the maximum never falls below the minimum.
    dialog.setMinMax(1, std::max(ReportPageCount(document.store()), 1));
    if (dialog.exec() != QDialog::Accepted) return;
    // The printer (or the file it prints to) could not be opened: nothing was printed.
    if (!PrintSafely(printer, [&] { return PrintSurveyReport(printer, document.store()); }).empty())
        sondara::ShowMessage(QCoreApplication::translate("PrintCommands", "打印失败：无法打开打印机。").toStdString(),
                             QCoreApplication::translate("PrintCommands", "警告").toStdString(),
                             sondara::MessageIcon::Warning);
}

void OnFilePrintPreview(SurveyDocument& document, QWidget* parent) {
    QPrintPreviewDialog preview(&ReportPrinter(), parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&document](QPrinter* printer) { PrintSurveyReport(*printer, document.store()); });
    preview.exec();
}

void OnResultsReportPreview(SurveyDocument& document, QWidget* parent) {
    QPrinter& printer = ReportPrinter();
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    // The results report is laid out for A4 landscape. The earlier orientation is saved just above
    // so that it can be put back once the preview closes.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&document](QPrinter* p) { PrintResultsReport(*p, document.store()); });
    preview.exec();
    printer.setPageOrientation(before);  // the survey report keeps its own page
}

void OnFilePrintSetup(QWidget* parent) {
    QPageSetupDialog dialog(&ReportPrinter(), parent);
    dialog.exec();
}
