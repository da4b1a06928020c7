#include "ui/common/safe_export.h"

#include <QBuffer>
#include <QByteArray>
#include <QPrinter>

#include "io/atomic_file.h"
#include "ui/common/local_path.h"
#include "ui/common/tr_text.h"

std::string SaveExportFile(const QString& path, const std::function<bool(QIODevice&)>& write) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !write(buffer))
        return sondara::TrText("SafeExport", QT_TRANSLATE_NOOP("SafeExport", "绘制失败"));
    buffer.close();
    return sondara::WriteFileAtomically(LocalPath(path), std::string_view(bytes.constData(), bytes.size()));
}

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
