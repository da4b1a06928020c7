#pragma once
// The Excel export as the window runs it: on a worker thread, from a copy of the holes
// (the survey may change meanwhile, a download goes on), while a dialog counts the
// stations written and offers to cancel; the window keeps painting and the timers and
// the serial line keep running. A cancelled or failed export leaves no file.

#include <string>

#include "core/records.h"
#include "io/file_result.h"

class QWidget;

// Returns once the export has ended: its result (Cancelled when the user stopped it).
sondara::FileResult ExportWorkbookInBackground(QWidget* parent, const sondara::SurveyStore& store,
                                               const std::string& file);

// The dialog's object name, for tests that look for it.
inline constexpr char kWorkbookExportDialogName[] = "workbookExportProgress";
