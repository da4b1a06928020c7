/*
 * Turns a SheetTable into a one-sheet xlsx through libxlsxwriter, top to bottom: the bold title,
 * the notes, a blank row, the bold headers, the data rows, another blank row, then the closing
 * lines. Number cells share one format for each decimal count, made on first use.
 */
#include "table_workbook.h"

#include <xlsxwriter.h>

#include <map>

namespace sondara {

bool WriteTableWorkbook(const std::string& path, const std::string& sheetName, const SheetTable& table) {
    lxw_workbook* book = workbook_new(path.c_str());
    if (book == nullptr) return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.c_str());
    if (sheet == nullptr) {
        workbook_close(book);
        return false;
    }
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    std::map<int, lxw_format*> numberFormats;
    // Cached by decimal count, so each distinct count adds one format: 3 gives "0.000", while 0 or
    // less gives "0".
    const auto numberFormat = [&](int decimals) {
        auto& f = numberFormats[decimals];
        if (f == nullptr) {
            f = workbook_add_format(book);
            format_set_num_format(f, decimals > 0 ? ("0." + std::string(std::size_t(decimals), '0')).c_str() : "0");
        }
        return f;
    };
    lxw_row_t row = 0;
    worksheet_write_string(sheet, row++, 0, table.title.c_str(), bold);
    for (const std::string& note : table.notes) worksheet_write_string(sheet, row++, 0, note.c_str(), nullptr);
    ++row;
    for (std::size_t c = 0; c < table.headers.size(); ++c) {
        worksheet_write_string(sheet, row, lxw_col_t(c), table.headers[c].c_str(), bold);
        // Every header column gets width 12; columns past the headers keep the default.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 12, nullptr);
    }
    ++row;
    for (const std::vector<SheetCell>& cells : table.rows) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const SheetCell& cell = cells[c];
            if (cell.number)
                worksheet_write_number(sheet, row, lxw_col_t(c), *cell.number, numberFormat(cell.decimals));
            else
                worksheet_write_string(sheet, row, lxw_col_t(c), cell.text.c_str(), nullptr);
        }
        ++row;
    }
    ++row;
    for (const std::string& line : table.closing) worksheet_write_string(sheet, row++, 0, line.c_str(), nullptr);
    // libxlsxwriter writes the file only on close, so a failed write shows up here.
    return workbook_close(book) == LXW_NO_ERROR;
}

}  // namespace sondara
