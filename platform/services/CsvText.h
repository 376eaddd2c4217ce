#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Comma-separated text as a spreadsheet writes and reads it: a field in double quotes may hold
// commas, line breaks and quotes (doubled); records end with CRLF, LF or CR. Record n is the
// spreadsheet's row n + 1, a blank line being a row too, however many line breaks the fields
// before it held.
namespace CsvText {

// The records of `text`, each a list of its fields. False when a quoted field runs to the end of
// the text; *openRow is then the row it began in.
bool parse(QStringView text, QList<QStringList>* records, int* openRow);

// The field as a spreadsheet reads it back unchanged: quoted when it holds a comma, a quote, a
// line break or spaces at either end, or when `quoted` asks for it (a spreadsheet told to take
// quoted fields as text then keeps a code's leading zeros).
QString field(const QString& value, bool quoted = false);
// One record, its fields joined by commas, ended by CRLF; the fields of the columns in
// `quotedColumns` quoted whenever they hold anything.
QString record(const QStringList& fields, const QList<int>& quotedColumns = {});

// A value as a cell that a spreadsheet shows as the text it is, never as a formula it runs or a
// number: one that begins with =, +, - or @ gets an apostrophe in front, the usual guard. So
// that unguarded() can tell the guard from a text's own apostrophes, a value whose apostrophes at
// its start stand before one of those four gets one apostrophe more too.
QString guarded(const QString& value);
// The value of a cell that guarded() wrote, or that a spreadsheet saved: the apostrophe in front
// taken away where one of the four characters follows its apostrophes, any other text as it is.
QString unguarded(const QString& cell);

}  // namespace CsvText
