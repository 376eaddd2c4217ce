/*
 * Reads and writes single cell properties by setting number. Reading looks at one cell and falls
 * back from its own format to the column's alignment or the grid's colours, while writing spreads
 * one value over a range whose corners are both included. Texts go to the model's text store;
 * alignment, colours and bold go through editFormats, where a field counts only while its bit in
 * has is set. Rows and columns are not checked here, so callers must pass indexes inside the
 * model.
 */
#include "ListGridCellSettings.h"

#include "EditTextRules.h"
#include "ListGridModel.h"
#include "VSFlexGrid.h"

using Format = ListGridModel::CellFormat;

bool ListGridCellSettings::read(const ListGridModel& model, int setting, int row, int col, const Defaults& defaults,
                                QVariant* value)
{
    const Format* format = model.cellFormat(row, col);
    const bool fixed = row < model.fixedRows() || col < model.fixedCols();
    switch (setting) {
    case VSFlexGrid::CellText:
        *value = model.text(row, col);
        return true;
    case VSFlexGrid::CellTextDisplay:
        *value = model.displayText(row, col);
        return true;
    // The number comes from the stored text, not the display text, and the null argument drops the
    // report of whether parsing worked.
    case VSFlexGrid::CellValue:
        *value = EditTextRules::parseNumber(model.text(row, col), nullptr);
        return true;
    case VSFlexGrid::CellAlignment: {
        const ListGridModel::ColumnInfo& info = model.column(col);
        // A negative fixedAlignment lets a heading cell take the column's ordinary alignment.
        // Fixed columns below the headings do not look at fixedAlignment.
        if (format && (format->has & Format::HasAlignment))
            *value = int(format->alignment);
        else
            *value = row < model.fixedRows() && info.fixedAlignment >= 0 ? info.fixedAlignment : info.alignment;
        return true;
    }
    case VSFlexGrid::CellBackColor:
        *value = (format && (format->has & Format::HasBack)) ? format->back
                                                             : (fixed ? defaults.backFixed : defaults.back);
        return true;
    case VSFlexGrid::CellForeColor:
        *value = (format && (format->has & Format::HasFore)) ? format->fore
                                                             : (fixed ? defaults.foreFixed : defaults.fore);
        return true;
    case VSFlexGrid::CellFontBold:
        *value = format && (format->has & Format::HasBold) && format->bold;
        return true;
    default:
        return false;
    }
}

QString ListGridCellSettings::write(ListGridModel& model, int setting, int row1, int col1, int row2, int col2,
                                    const QVariant& value)
{
    switch (setting) {
    case VSFlexGrid::CellText:
    case VSFlexGrid::CellValue: {
        // The value is converted once for the whole range. A null value becomes an empty text and
        // so empties the cells.
        const QString text = ListGridModel::textOf(value);
        for (int r = row1; r <= row2; ++r) {
            for (int c = col1; c <= col2; ++c)
                model.setText(r, c, text);
        }
        return QString();
    }
    case VSFlexGrid::CellAlignment: {
        const int alignment = value.toInt();
        // The check comes before editFormats, so a refused value leaves the whole range as it was.
        if (alignment < VSFlexGrid::AlignLeftTop || alignment > VSFlexGrid::AlignGeneralBottom)
            return QStringLiteral("%1 is no alignment").arg(alignment);
        model.editFormats(row1, col1, row2, col2, [alignment](Format& f) {
            f.alignment = quint8(alignment);
            f.has |= Format::HasAlignment;
        });
        return QString();
    }
    case VSFlexGrid::CellBackColor:
    case VSFlexGrid::CellForeColor: {
        const bool back = setting == VSFlexGrid::CellBackColor;
        const quint8 flag = back ? Format::HasBack : Format::HasFore;
        const bool clear = value.isNull();
        // Going through a 64-bit number keeps the low 32 bits of a signed colour: -1 becomes
        // 0xFFFFFFFF.
        const quint32 color = quint32(value.toLongLong());
        model.editFormats(row1, col1, row2, col2, [&](Format& f) {
            quint32& target = back ? f.back : f.fore;
            // A removed colour is also set to 0, because the model compares colours even when
            // their bit is off; a leftover value would make a separate palette entry that looks
            // the same.
            target = clear ? 0 : color;
            f.has = clear ? quint8(f.has & ~flag) : quint8(f.has | flag);
        });
        return QString();
    }
    case VSFlexGrid::CellFontBold: {
        const bool bold = value.toBool();
        model.editFormats(row1, col1, row2, col2, [bold](Format& f) {
            f.bold = bold;
            // Not bold is kept as the absence of the bit, so it reads back like a cell that was
            // never formatted.
            f.has = bold ? quint8(f.has | Format::HasBold) : quint8(f.has & ~Format::HasBold);
        });
        return QString();
    }
    default:
        return QStringLiteral("setting %1 is not supported").arg(setting);
    }
}
