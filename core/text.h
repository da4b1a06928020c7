#pragma once
// Hole names are counted in UTF-16 code units (the survey file keeps 12 of them),
// so they are held as UTF-16 and converted at the edges that speak UTF-8.

#include <string>
#include <string_view>

namespace sondara {

// Decodes the code point of the UTF-8 sequence at `i` and advances `i` past it; an
// invalid sequence gives U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i);

// Invalid UTF-8 sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// A name as it may go into a line-based file, a drawing or onto a terminal: control
// characters (line breaks, tabs, escape, DEL and the C1 controls) each become '?',
// so a name can neither end a line nor start a terminal escape sequence; invalid
// UTF-8 becomes U+FFFD.
std::string PrintableName(std::string_view utf8);

// The same, cut after `maxCodePoints` code points with "…" when longer: a name
// echoed in a message stays a name, not a megabyte.
std::string PrintableName(std::string_view utf8, std::size_t maxCodePoints);

}  // namespace sondara
