#pragma once
// sondara-cli's own texts, in the language in force (context "Cli"). A source text is
// the Chinese one, written where it is used as QT_TRANSLATE_NOOP("Cli", "…") so the
// catalogue finds it; the command syntax (names, options, placeholders) is the same in
// every language.

#include <cstdio>
#include <string>

#include "ui/common/tr_text.h"

namespace sondara::cli {

inline std::string Tr(const char* source) { return TrText("Cli", source); }

// The text with %1, %2 … replaced by `texts`.
template <class... Texts>
std::string Fill(const char* source, const Texts&... texts) {
    return TrFill("Cli", source, texts...);
}

// "sondara-cli: text" on stderr, a line of its own.
inline void Complain(const std::string& text) { std::fprintf(stderr, "sondara-cli: %s\n", text.c_str()); }

// "usage: sondara-cli USAGE" on `to`.
inline void PrintUsage(std::FILE* to, const std::string& usage) {
    std::fprintf(to, "%s\n", Fill(QT_TRANSLATE_NOOP("Cli", "用法：sondara-cli %1"), usage).c_str());
}

}  // namespace sondara::cli
