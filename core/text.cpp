/*
 * Converts between UTF-8 and UTF-16 through code points, and makes printable names. NextCodePoint
 * is the only UTF-8 decoder here, so malformed input becomes U+FFFD alike in every function, and
 * none of them fails.
 */
#include "text.h"

#include <algorithm>

namespace sondara {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Code points above U+FFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving 0xD83D
// and 0xDE00.
void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

}  // namespace

char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    // The lead byte is always consumed, so the callers' loops advance; a stray continuation byte,
    // or a lead of 0xF8 or above, gives U+FFFD.
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) return lead;
    int length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3;
        c = lead & 0x07;
        minimum = 0x10000;
    } else
        return kReplacement;
    // A wrong or missing continuation byte stays unread for the next call. For C3 A9 this gives (3
    // << 6) | 0x29 = 0xE9.
    for (int k = 0; k < length; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    // Overlong forms (below `minimum` for their length), values past U+10FFFF and surrogates are
    // refused after their bytes were consumed.
    return c < minimum || c > 0x10FFFF || surrogate ? kReplacement : c;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) AppendUtf16(out, NextCodePoint(utf8, i));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Each UTF-16 unit yields at most three bytes, and a pair yields four for two units.
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        char32_t c = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

namespace {

// C0 controls, DEL and the C1 range 0x80 to 0x9F.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string PrintableName(std::string_view utf8, std::size_t maxCodePoints) {
    std::string out;
    out.reserve(std::min(utf8.size(), maxCodePoints * 4));
    std::size_t i = 0, count = 0;
    while (i < utf8.size()) {
        // The limit is checked before decoding, so the ellipsis appears only when input remains:
        // "abcd" with 3 gives "abc…", while "abc" gives "abc".
        if (count == maxCodePoints) {
            out += "\u2026";
            break;
        }
        const char32_t c = NextCodePoint(utf8, i);
        AppendUtf8(out, IsControl(c) ? U'?' : c);
        ++count;
    }
    return out;
}

std::string PrintableName(std::string_view utf8) { return PrintableName(utf8, std::string_view::npos); }

}  // namespace sondara
