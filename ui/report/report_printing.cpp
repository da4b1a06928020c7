/*
 * Turns the print dialog's page range into report pages and prints either report through the
 * painting functions that the PDF export also uses.
 */
#include "ui/report/report_printing.h"

#include <QPrinter>
#include <algorithm>

#include "ui/report/results_report.h"

PrintedPages PagesToPrint(const QPrinter& printer, int count) {
    // No page range chosen, or a start of 0, means every page from 1 to count.
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0) return {1, count};
    // The end is clamped to count, and a toPage of 0 means count. Example: count 5 with range 3–9
    // gives {3, 5}. A start past count gives from > to, so nothing is painted.
    return {std::max(printer.fromPage(), 1), std::min(printer.toPage() > 0 ? printer.toPage() : count, count)};
}

bool PrintSurveyReport(QPrinter& printer, const sondara::SurveyStore& store) {
    return PaintSurveyReport(printer, store, PagesToPrint(printer, SurveyReportPrintedPageCount(store)));
}

bool PrintResultsReport(QPrinter& printer, const sondara::SurveyStore& store) {
    return PaintResultsReport(printer, store, PagesToPrint(printer, ResultsPageCount(store)));
}
