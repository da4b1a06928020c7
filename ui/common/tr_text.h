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

// A text that counts something, written as QT_TRANSLATE_N_NOOP(context, "…%n…"): the
// language's form for `n` of them ("1 finding", "2 findings") with %n replaced by n,
// and %1, %2 … by `texts` as TrFill replaces them.
template <class... Texts>
std::string TrCount(const char* context, const char* source, int n, const Texts&... texts) {
    QString text = QCoreApplication::translate(context, source, nullptr, n);
    if constexpr (sizeof...(Texts) > 0) text = text.arg(QString::fromStdString(texts)...);
    return text.toStdString();
}

}  // namespace sondara
