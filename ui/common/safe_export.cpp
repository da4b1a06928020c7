#include "ui/common/safe_export.h"

#include <QBuffer>
#include <QByteArray>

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
