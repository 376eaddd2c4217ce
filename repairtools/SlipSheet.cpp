/*
 * Collects the cells, merges, widths and heights of one sheet in memory and writes them out
 * through libxlsxwriter in a single pass. write and merge only record what is wanted; saveAs
 * creates the workbook, replays the recorded layout and closes it. Stored positions count from 1
 * and are lowered by 1 on the way to the library, which counts from 0.
 */
#include "SlipSheet.h"

#include <QFile>

#include <xlsxwriter.h>

#include <memory>

namespace {

// Formats made once per file for each distinct look.
class SlipFormatCache
{
public:
    explicit SlipFormatCache(lxw_workbook* workbook) : m_workbook(workbook) {}

    // An empty look gives nullptr, the library's default format. Otherwise the looks made so far
    // are searched one by one, and a new format is added only when none is equal. The pointers
    // belong to the workbook and end with it.
    lxw_format* get(const std::optional<SlipFormat>& wanted)
    {
        if (!wanted)
            return nullptr;
        for (const auto& [look, made] : m_made)
            if (look == *wanted)
                return made;
        lxw_format* format = workbook_add_format(m_workbook);
        const QByteArray font = wanted->font.toUtf8();
        format_set_font_name(format, font.constData());
        format_set_font_size(format, wanted->size);
        if (wanted->bold)
            format_set_bold(format);
        switch (wanted->horizontal) {
        case SlipFormat::Left:
            format_set_align(format, LXW_ALIGN_LEFT);
            break;
        case SlipFormat::Centred:
            format_set_align(format, LXW_ALIGN_CENTER);
            break;
        case SlipFormat::Right:
            format_set_align(format, LXW_ALIGN_RIGHT);
            break;
        default:
            break;
        }
        if (wanted->vertical)
            format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
        if (wanted->top)
            format_set_top(format, LXW_BORDER_THIN);
        if (wanted->bottom)
            format_set_bottom(format, LXW_BORDER_THIN);
        if (wanted->left)
            format_set_left(format, LXW_BORDER_THIN);
        if (wanted->right)
            format_set_right(format, LXW_BORDER_THIN);
        m_made.append({*wanted, format});
        return format;
    }

private:
    lxw_workbook* m_workbook;
    QList<QPair<SlipFormat, lxw_format*>> m_made;
};

// A string is ruled out by its type, because QVariant can convert text to double: a code "0012"
// would turn into the number 12.
bool isSlipNumber(const QVariant& value)
{
    return value.metaType().id() != QMetaType::QString && value.canConvert<double>() && !value.isNull();
}

} // namespace

void SlipSheet::write(int col, int row, const QVariant& value, const std::optional<SlipFormat>& format)
{
    m_cells[{row, col}] = Cell{value, format};
}

void SlipSheet::merge(int firstCol, int firstRow, int lastCol, int lastRow)
{
    m_merges.append(QRect(QPoint(firstCol, firstRow), QPoint(lastCol, lastRow)));
}

bool SlipSheet::saveAs(const QString& path, QString* error) const
{
    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new(fileName.constData());
    if (!workbook) {
        *error = path;
        return false;
    }
    SlipFormatCache formats(workbook);
    const QByteArray sheetName = m_name.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName.constData());
    worksheet_activate(sheet);
    // Printed upright on one page width, with narrow margins.
    worksheet_set_portrait(sheet);
    worksheet_set_margins(sheet, 0.4, 0.4, 0.2, 0.2);
    // One page wide; the 0 leaves the height open, so a long slip runs on to further pages.
    worksheet_fit_to_pages(sheet, 1, 0);

    for (auto it = m_widths.cbegin(); it != m_widths.cend(); ++it)
        worksheet_set_column_pixels(sheet, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), uint32_t(it.value()), nullptr);
    for (auto it = m_heights.cbegin(); it != m_heights.cend(); ++it)
        worksheet_set_row(sheet, lxw_row_t(it.key() - 1), it.value(), nullptr);
    // Merges go first because worksheet_merge_range writes its own text, here empty, into the
    // first cell; the cell loop then puts the real value there. QRect's corners are inclusive, so
    // merge(1, 1, 8, 1) becomes columns 0 to 7 of row 0.
    for (const QRect& area : m_merges) {
        const auto first = m_cells.constFind({area.top(), area.left()});
        const std::optional<SlipFormat> look = first == m_cells.cend() ? std::nullopt : first->format;
        worksheet_merge_range(sheet, lxw_row_t(area.top() - 1), lxw_col_t(area.left() - 1), lxw_row_t(area.bottom() - 1),
                              lxw_col_t(area.right() - 1), "", formats.get(look));
    }
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        const auto row = lxw_row_t(it.key().first - 1);
        const auto col = lxw_col_t(it.key().second - 1);
        lxw_format* format = formats.get(it->format);
        if (isSlipNumber(it->value)) {
            worksheet_write_number(sheet, row, col, it->value.toDouble(), format);
        } else {
            const QByteArray text = it->value.toString().toUtf8();
            worksheet_write_string(sheet, row, col, text.constData(), format);
        }
    }
    // The file is written here and the workbook is freed with its sheet and formats, so none of
    // those pointers may be used afterwards.
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        *error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    return true;
}
