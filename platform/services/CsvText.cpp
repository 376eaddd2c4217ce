#include "CsvText.h"

namespace CsvText {

namespace {

const QChar Quote = QLatin1Char('"');
const QChar Comma = QLatin1Char(',');
const QChar Cr = QLatin1Char('\r');
const QChar Lf = QLatin1Char('\n');

} // namespace

bool parse(QStringView text, QList<QStringList>* records, int* openRow)
{
    records->clear();
    *openRow = 0;
    QStringList fields;
    QString current;
    bool quoted = false;      // inside a quoted field
    bool fieldStart = true;   // nothing of the current field read yet
    qsizetype i = 0;
    auto endRecord = [&] {
        fields.append(current);
        records->append(fields);
        fields.clear();
        current.clear();
        fieldStart = true;
    };
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == Quote) {
                if (i + 1 < text.size() && text.at(i + 1) == Quote) {
                    current += Quote;
                    ++i;
                } else {
                    quoted = false;
                }
            } else if (c == Cr && i + 1 < text.size() && text.at(i + 1) == Lf) {
                // A cell's line break, as the spreadsheet keeps it.
                current += Lf;
                ++i;
            } else {
                current += c;
            }
            ++i;
            continue;
        }
        if (c == Quote && fieldStart) {
            quoted = true;
            fieldStart = false;
        } else if (c == Comma) {
            fields.append(current);
            current.clear();
            fieldStart = true;
        } else if (c == Cr || c == Lf) {
            if (c == Cr && i + 1 < text.size() && text.at(i + 1) == Lf)
                ++i;
            endRecord();
        } else {
            // A quote inside an unquoted field, or text after a closing quote, is taken as it stands.
            current += c;
            fieldStart = false;
        }
        ++i;
    }
    if (quoted) {
        *openRow = int(records->size()) + 1;
        return false;
    }
    // The last record needs no line break after it.
    if (!fieldStart || !fields.isEmpty())
        endRecord();
    return true;
}

QString field(const QString& value, bool quoted)
{
    const bool plain = !(quoted && !value.isEmpty()) && !value.contains(Comma) && !value.contains(Quote) && !value.contains(Cr) && !value.contains(Lf)
                       && value == value.trimmed();
    if (plain)
        return value;
    QString text = value;
    text.replace(Quote, QStringLiteral("\"\""));
    return Quote + text + Quote;
}

QString record(const QStringList& fields, const QList<int>& quotedColumns)
{
    QStringList written;
    written.reserve(fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i)
        written.append(field(fields.at(i), quotedColumns.contains(int(i))));
    return written.join(Comma) + QStringLiteral("\r\n");
}

namespace {

const QChar Apostrophe = QLatin1Char('\'');

// A spreadsheet takes a cell that begins with one of these for a formula or a signed number.
bool startsFormula(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == Apostrophe)
        ++i;
    return i < text.size() && QStringView(u"=+-@").contains(text.at(i));
}

} // namespace

QString guarded(const QString& value)
{
    return startsFormula(value) ? Apostrophe + value : value;
}

QString unguarded(const QString& cell)
{
    return cell.startsWith(Apostrophe) && startsFormula(QStringView(cell).mid(1)) ? cell.mid(1) : cell;
}

}  // namespace CsvText
