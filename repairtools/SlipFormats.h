/*
 * Builds the cell formats in layers: make sets size, weight and alignment, bordered adds a font
 * and all four borders, and the named formats choose the arguments. Each call returns a new value,
 * so a caller may change its copy, as the slips do when they drop a border of grandTotal.
 */
#pragma once

#include "SlipSheet.h"

// The cell formats of the slips; the grid formats take the font of the section they are in (the
// settlement slip prints some of its lines in a narrow font).
namespace SlipFormats {

inline const QString SlipFont = QStringLiteral("宋体");
inline const QString NarrowFont = QStringLiteral("Arial Narrow");

inline SlipFormat make(double size, bool bold, int horizontal, bool vertical)
{
    // Font and borders are not set here and keep the defaults of SlipFormat, so unbordered formats
    // such as label take no section font.
    SlipFormat f;
    f.size = size;
    f.bold = bold;
    f.horizontal = horizontal;
    f.vertical = vertical;
    return f;
}

inline SlipFormat bordered(const QString& font, int horizontal, bool vertical, bool bold = false)
{
    // Grid cells share size 12, so a section's font changes their look but not their size.
    SlipFormat f = make(12, bold, horizontal, vertical);
    f.font = font;
    return f.allBorders();
}

inline SlipFormat companyTitle() { return make(16, true, SlipFormat::Centred, true); }
inline SlipFormat slipTitle() { return make(14, true, SlipFormat::Centred, true); }
inline SlipFormat label() { return make(12, false, SlipFormat::Centred, true); }
inline SlipFormat value() { return make(12, false, SlipFormat::Left, true); }
inline SlipFormat gridTitle(const QString& font = SlipFont) { return bordered(font, SlipFormat::Centred, true); }
inline SlipFormat line(const QString& font = SlipFont) { return bordered(font, SlipFormat::Centred, false); }
inline SlipFormat amount(const QString& font = SlipFont) { return bordered(font, SlipFormat::Right, false); }
inline SlipFormat lineText(const QString& font = SlipFont) { return bordered(font, SlipFormat::Left, false); }
inline SlipFormat grandTotal() { return bordered(SlipFont, SlipFormat::Left, false, true); }
inline SlipFormat signature() { return make(12, true, SlipFormat::NoHorizontal, false); }
inline SlipFormat footer()
{
    SlipFormat f = make(12, true, SlipFormat::NoHorizontal, false);
    // The top border is the only difference from signature.
    f.top = true;
    return f;
}

} // namespace SlipFormats
