/*
 * Builds and runs the file dialogs the program asks for. A FileDialogRequest gives the dialog's
 * kind, name filters, default suffix and an optional title and preselected path. AskForFiles hands
 * the request to the current sink, which by default runs a modal QFileDialog and returns the
 * chosen paths, or an empty list on cancel. Three builders fix the filters and suffixes of the
 * survey open, survey save and JSON open dialogs.
 */
#include "ui/common/file_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPointer>
#include <QRegularExpression>

FileDialogSink QtFileDialogSink(QWidget* parent) {
    // A QPointer rather than the raw pointer: if the parent is destroyed before the sink runs,
    // data() is null and the dialog opens without a parent instead of pointing at a dead widget.
    QPointer<QWidget> owner(parent);
    return [owner](const FileDialogRequest& r) -> QStringList {
        QFileDialog dialog(owner.data());
        dialog.setNameFilter(r.filter);
        dialog.setDefaultSuffix(r.defaultSuffix);
        switch (r.kind) {
            case FileDialogKind::OpenFiles:
                dialog.setFileMode(QFileDialog::ExistingFiles);
                break;
            case FileDialogKind::OpenFile:
                dialog.setFileMode(QFileDialog::ExistingFile);
                break;
            case FileDialogKind::SaveFile:
                dialog.setAcceptMode(QFileDialog::AcceptSave);
                dialog.setFileMode(QFileDialog::AnyFile);
                break;
        }
        if (r.suffixFollowsFilter) {
            // The default suffix follows the filter the user picks, taken from the first *.ext in
            // it. Choosing the filter with (*.xlsx *.xls *.XLSX *.XLS) gives xlsx. A filter with
            // no *.ext, such as (*), leaves the previous suffix in place.
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
                const QRegularExpressionMatch m = QRegularExpression(R"(\*\.(\w+))").match(filter);
                if (m.hasMatch()) dialog.setDefaultSuffix(m.captured(1));
            });
        }
        if (!r.title.isEmpty()) dialog.setWindowTitle(r.title);
        if (!r.selectedPath.isEmpty()) dialog.selectFile(r.selectedPath);
        // Cancelling or closing the dialog gives an empty list, the same as choosing nothing.
        if (dialog.exec() != QDialog::Accepted) return {};
        return dialog.selectedFiles();
    };
}

FileDialogSink& CurrentFileDialogSink() {
    // Built on first use with no parent window. It is returned by non-const reference, so
    // replacing it changes what every later AskForFiles runs.
    static FileDialogSink sink = QtFileDialogSink(nullptr);
    return sink;
}

QStringList AskForFiles(const FileDialogRequest& request) { return CurrentFileDialogSink()(request); }

// The file systems here tell case apart, so each pattern names both spellings.
FileDialogRequest SurveyOpenDialog() {
    return {FileDialogKind::OpenFiles,
            QCoreApplication::translate("FileDialogs", "BHX文件 (*.bhx *.BHX);;所有文件 (*)"),
            "bhx",
            {}};
}

// The current file goes in as the request's fourth member; the other two builders leave that
// member empty.
FileDialogRequest SurveySaveDialog(const QString& currentFile) {
    return {FileDialogKind::SaveFile,
            QCoreApplication::translate(
                "FileDialogs",
                "BHX文件 (*.bhx *.BHX);;Microsoft Office Excel 工作表 (*.xlsx *.xls *.XLSX *.XLS);;所有文件 (*)"),
            "bhx", currentFile};
}

FileDialogRequest JsonOpenDialog() {
    return {FileDialogKind::OpenFile,
            QCoreApplication::translate("FileDialogs", "json文件 (*.json *.JSON);;所有文件 (*)"),
            "json",
            {}};
}
