#include "ui/common/safe_print.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

#include "io/atomic_file.h"
#include "ui/common/local_path.h"
#include "ui/common/tr_text.h"

std::string PrintSafely(QPrinter& printer, const std::function<bool()>& print) {
    const QString target = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || target.isEmpty())
        return print() ? "" : sondara::TrText("SafeExport", QT_TRANSLATE_NOOP("SafeExport", "无法打开打印机"));
    const std::string problem = sondara::ReplaceFileAtomically(LocalPath(target), [&](const std::string& temp) {
        printer.setOutputFileName(QtPath(temp));
        const bool printed = print();
        printer.setOutputFileName(target);
        return printed ? std::string()
                       : sondara::TrText("SafeExport", QT_TRANSLATE_NOOP("SafeExport", "无法打印到文件"));
    });
    return problem;
}

PrintFolderBesideSurvey::PrintFolderBesideSurvey(const QString& surveyPath) {
    if (surveyPath.isEmpty()) return;
    saved_ = QDir::currentPath();
    QDir::setCurrent(QFileInfo(surveyPath).absolutePath());
}

PrintFolderBesideSurvey::~PrintFolderBesideSurvey() {
    if (!saved_.isEmpty()) QDir::setCurrent(saved_);
}
