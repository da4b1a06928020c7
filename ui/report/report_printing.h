#pragma once
// The survey and results reports on a printer chosen in the print dialogs: the pages its
// range asks for. The painting itself (ui/report/report.h, results_report.h) needs no
// printer, so the command-line tools paint the same pages into PDFs without one.

#include "core/records.h"
#include "ui/report/report.h"

class QPrinter;

// The pages of `count` that the printer's range asks for (all when it names none).
PrintedPages PagesToPrint(const QPrinter& printer, int count);

// Prints the pages the printer's range asks for (all when it names none), one page
// of frame alone when there is nothing to print.
// False when the printer cannot be opened.
bool PrintSurveyReport(QPrinter& printer, const sondara::SurveyStore& store);

// Prints every page of the results report (the printer's range when it names one).
// False when the printer cannot be opened.
bool PrintResultsReport(QPrinter& printer, const sondara::SurveyStore& store);
