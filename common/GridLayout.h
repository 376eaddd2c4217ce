#pragma once

#include <QString>

class IniFile;
class SystemObject;
class VSFlexGrid;

// Grid layouts in a layout file. The sections of one grid end in its suffix (GridSectionSuffix);
// per-column values stand under the key "VsCol<n>" (n from 0, fixed columns included) in the
// sections VsIsHidden, VsColWidth, VsIsSort, VsIsColMerge, VsColDataType, VsColFormat,
// VsColFormat_Xs, VsColValDataType, VsColAlignment, VsIsGroupOn, VsIsTotalOn; the grid's own in
// section "Vs" + suffix (VsRowHeight, VsFixedRowHeight, VsFixedCols, VsTotalSave, VsGridColor,
// VsWordWrap). Widths and heights are twips. Columns go by position only.

// How a restore behaves. The defaults are those of the list, picker and report forms; the
// repair-history panel switches on the stricter behaviour it needs.
struct GridLayoutOptions
{
    bool holdRedraw = false;            // Redraw off for the restore, back as it was at the end
    bool sortOnlyWithDataRows = false;  // no Col/Sort on a grid without data rows
    bool cutFormatByVersion = false;    // a numeric format keeps all but the last character before its
                                        // "." and gains "#" (Version 700) or "0"; else all before the "."
    bool boldTotals = true;             // subtotal and grand-total rows in bold
    bool gridColorAndWordWrap = false;  // also apply VsGridColor and VsWordWrap
    bool stopOnError = false;           // a bad decimals value ends the restore (result false)
};

// What a full save writes besides the layout itself. The tool reports keep how the user left
// their grids; the other forms leave these keys to whoever prepared the file.
struct GridLayoutSaveOptions
{
    // Also VsIsSort (the sort the rows are in, or the one the last full restore applied when the
    // rows have come anew since), VsColFormat_Xs, VsColValDataType, VsIsGroupOn and VsIsTotalOn
    // (as the last full restore read them). A key the grid knows nothing of stays as the file has it.
    bool viewKeys = false;
};

// "" for a lone grid named Vs (any case); "_<index>" for a member of a Vs array; "_<name>" and
// "_<name>_<index>" for other names.
QString GridSectionSuffix(const VSFlexGrid* grid);

// Writes hidden marks and widths; unless colWidthOnly also merge, data type, format, alignment
// and the row heights and frozen columns, and what the options ask for. Failures are skipped.
void SaveGridLayout(const QString& file, VSFlexGrid* grid, bool colWidthOnly, const GridLayoutSaveOptions& options = {});

// Applies the file to the grid (a missing file or key leaves that setting as it is); unless
// colWidthOnly also sort, merge, types, number formats (decimals from the system settings
// xsnumber … xshl, section "system", through the SystemObject, which may be null), alignment,
// subtotal ("小计") and grand-total ("合计") rows, row heights and frozen columns, and a file that
// does not exist yet is then written from the grid. False only when options.stopOnError ended it.
bool RestoreGridLayout(const QString& file, VSFlexGrid* grid, bool colWidthOnly, const SystemObject* system,
                       const GridLayoutOptions& options = {});
// The same from the layout file as already read: a form that restores several grids at once
// reads the file once. A file that does not exist on disk is still written as above.
bool RestoreGridLayout(const IniFile& layout, VSFlexGrid* grid, bool colWidthOnly, const SystemObject* system,
                       const GridLayoutOptions& options = {});
