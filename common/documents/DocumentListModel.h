#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "DocumentModel.h"

class SystemObject;
class VSFlexGrid;

// What one document list is apart from the frame that every document list shares: its grid and
// statements, its filter boxes and display options, the programs it works with, the messages it
// follows and the lines it shows under the list. The lists of repair orders, quotations,
// settlements and claims differ in these tables only, and in the buttons they act on themselves.
struct DocumentListModel
{
    // A button of the bar across the top; a caption "-" is a separator. `right` names the user's
    // right on the list's program without which the button is hidden (0: the frame's rule: "new"
    // needs the add right, "js" the edit right, any other button none).
    struct Button
    {
        QString caption;
        QString key;
        bool hidden = false;
        int right = 0;
        // Answered by the list itself (buttonClicked), though the frame has a meaning for the key.
        bool own = false;
    };

    // A filter box jqTxt(index). The from and to dates limit the list's date column, the row count
    // the number of rows fetched; a lookup box narrows the rows to those whose `column` equals its
    // text, found through the picker `picker` with the parameter given. A box that keeps typed
    // text takes a text its picker does not know as it stands.
    struct FilterBox
    {
        enum Kind { DateFrom, DateTo, Lookup, RowCount };
        int index = 0;
        QString caption;
        Kind kind = Lookup;
        QString column{};
        QString picker{};
        QString parameter{};
        QVariant parameterValue{};
        bool keepsTypedText = false;
        bool hidden = false;
        // A lookup on a column of a table joined by its unique key (the plate of an order's vehicle)
        // narrows by that key instead: the rows whose `keyColumn` holds the `tableKey` of a row of
        // `table` whose column matches. The same rows, found through the index of the key rather
        // than by reading every row of the list.
        QString keyColumn{};
        QString table{};
        QString tableKey{};
    };

    // A choice of the tools menu's "记录显示选项...": the rows it keeps (a condition written in
    // code, appended with AND) and the words in front of the count.
    struct DisplayOption
    {
        int value = 0;
        QString key;
        QString caption;
        QString condition;
        QString countPrefix;
    };

    // A program the list works with, read from its options (progCommandLine) by key; a missing key
    // or 0 gives the default. The first is the entry program of the list's documents.
    using Sister = SisterProgram;

    // What a document message does to the rows. The sender is named by its sister key, or left
    // empty for the list's own program (a tool run for the list's document; 1025 only). A message
    // of a sender the list names in no reaction is not followed. A reaction without actions
    // follows every action; Reload loads the whole list again, whatever document the message names.
    struct Reaction
    {
        enum Effect { AddRow, RewriteRow, RemoveRow, ShowStatus, Reload };
        QString sender;
        QList<int> actions;
        Effect effect = RewriteRow;
        QString status{};      // ShowStatus: the text of the status column
        QString documentOf{};  // the list's document of the sender's id (placeholder :id); empty: the same id
    };

    // One tab of lines under the list, with its grid Vs(i) in the order of the tabs. A list with
    // one kind of line only leaves its tab key empty: the grid then stands under the caption
    // without a tab strip.
    struct LineKind
    {
        QString tabKey;
        QString caption;
        QString format;
        QList<int> hidden{};
        QList<int> centred{};
        QList<int> right{};
        QString statement;                                   // the grid's columns from 1; placeholder :id
        void (*finishRow)(VSFlexGrid* grid, int row) = nullptr;  // cells worked out from the others
        int gridIndex = -1;  // the i of Vs(i) when the form's grids are numbered otherwise; -1: its place
        // Columns of dates with their time, at least as wide as one: a date cut short reads as another.
        QList<int> dateTimes{};
    };

    QString formName;      // names the form in its failures ("Qx_S")
    QString caption;       // lblCaption
    QString dateCaption;   // the label of the date boxes
    QString linesCaption;  // the label over the lines
    QString idProperty;    // the Property the current document's id is raised with
    QString layoutName = QStringLiteral("oEdit");  // the layout file is <layoutName><program number>

    QString gridFormat;         // titles and widths of the list grid, "|" between them
    QList<int> hiddenColumns;
    int idColumn = 0;           // the document's id: the last column, or before hidden ones the rows need
    int statusColumn = 0;       // the document's status text
    // "SELECT … FROM …": the grid's columns from column 1 in their order, the id at idColumn, without a
    // condition. The list adds its program, filters and order; one document's row adds its key.
    QString select;
    QString programColumn;      // equals the entry program
    QString keyColumn;          // the document's id; the list is newest first by it
    QString dateColumn;         // limited by the date boxes
    QString statusStatement;    // the status text of one document (placeholder :id)
    QString markStatement;      // the state code (smark) of one document (placeholder :id)

    QList<Button> buttons;
    QList<FilterBox> filters;
    QList<DisplayOption> displayOptions;  // beside "显示全部记录"
    QList<Sister> sisters;
    // The sister key of the program a double-click opens on the current document; empty: the
    // entry program. The list of a family whose documents hang on another's (the work dispatch
    // on the repair order) lists the one and opens the other.
    QString openKey;
    QList<Reaction> reactions;
    QList<LineKind> lines;
    // A double click on a line opens the current document, as one on the list does.
    bool linesOpenDocument = false;
    // "审核" asks for an audit only when the list holds documents, of the first one when the title
    // row is current; otherwise the editor is asked with the row the grid reports.
    bool auditNeedsDocument = false;
    // Writes one document's print data into the file (sfSetToPrintFileQx …).
    bool (*printWriter)(SystemObject* system, int id, const QString& file) = nullptr;
};
