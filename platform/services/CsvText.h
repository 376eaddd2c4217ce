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
// line break or spaces at either end.
QString field(const QString& value);
// One record, its fields joined by commas, ended by CRLF.
QString record(const QStringList& fields);

}  // namespace CsvText
