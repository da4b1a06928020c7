#pragma once
// Texts of the wording code below the widgets (file, archive and quality messages, the
// command-line tool), in the language in force, as the UTF-8 the message seam carries.
// A source text is written where it is used, as QT_TRANSLATE_NOOP(context, "…") with
// the same context, so the catalogue finds it; without a translator it is its own
// text. QtCore only.

#include <QCoreApplication>
#include <QString>
#include <string>

namespace sondara {

inline std::string TrText(const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
}

// The text with %1, %2 … replaced by `texts` in one pass, so a name holding "%2" stays
// as it is.
template <class... Texts>
std::string TrFill(const char* context, const char* source, const Texts&... texts) {
    return QCoreApplication::translate(context, source).arg(QString::fromStdString(texts)...).toStdString();
}

}  // namespace sondara
