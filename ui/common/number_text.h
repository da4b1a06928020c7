#pragma once
// Numbers typed into cells: read as far as the text forms a decimal number, the way
// the survey tables always have, independent of the user's locale.

#include <QString>

#include <optional>

namespace ui_text {

// The decimal number at the start of `text` (after leading blanks); 0 when none.
double LeadingNumber(const QString& text);

// The number at the start of `text` (after blanks), or nothing when there is none or it
// is too large for a double.
std::optional<double> ParsedLeadingNumber(const QString& text);
float LeadingFloat(const QString& text);

// Whether every character is a digit, '.', '-' or, when allowed, a blank.
bool OnlyNumberCharacters(const QString& text, bool allowBlanks);

}  // namespace ui_text
