#pragma once
// A worded table as one Excel sheet: a title, lines of notes, a header row, rows of
// text and numbers, and closing lines. The caller words every text; this writes cells.

#include <optional>
#include <string>
#include <vector>

namespace sondara {

struct SheetCell {
    std::string text;              // shown when there is no number
    std::optional<double> number;  // written as a number with `decimals` shown
    int decimals = 3;
};

struct SheetTable {
    std::string title;
    std::vector<std::string> notes;  // under the title
    std::vector<std::string> headers;
    std::vector<std::vector<SheetCell>> rows;
    std::vector<std::string> closing;  // after the rows
};

// Writes the table as the only sheet of a new workbook at `path`. False when the file
// cannot be written.
bool WriteTableWorkbook(const std::string& path, const std::string& sheetName, const SheetTable& table);

}  // namespace sondara
