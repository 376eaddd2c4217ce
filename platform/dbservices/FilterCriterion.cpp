/*
 * Turns a text such as "amount>=" and a value into a filter criterion, and tests cell texts
 * against it in memory. fromFieldOperator splits off the operator and checks the column name,
 * sqlOperator gives the matching SQL sign, and matches decides for one cell. Comparison tries
 * numbers first, then dates, then plain text.
 */
#include "FilterCriterion.h"

#include "ValueConverter.h"

#include <QRegularExpression>

namespace {
// Longest operators first, so that ">=" is not read as ">".
const struct
{
    const char* text;
    FilterCriterion::Operator op;
} kOperators[] = {
    {"<>", FilterCriterion::NotEqual}, {"!=", FilterCriterion::NotEqual}, {">=", FilterCriterion::GreaterOrEqual},
    {"<=", FilterCriterion::LessOrEqual}, {"=", FilterCriterion::Equal},  {">", FilterCriterion::Greater},
    {"<", FilterCriterion::Less},
};

bool readNumber(const QString& text, double* out)
{
    bool ok = false;
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    *out = plain.toDouble(&ok);
    return ok && !plain.isEmpty();
}

// -1, 0 or 1; numbers and dates by value, other texts without regard to case.
int compareCell(const QString& cell, const QVariant& value)
{
    const QString text = ValueConverter::ToText(value);
    double a = 0;
    double b = 0;
    // Both sides must be numbers: "1,200" is then above "900", though as text it would sort below.
    // Codes made of digits follow the same rule, so "007" equals "7".
    if (readNumber(cell, &a) && readNumber(text, &b))
        return a < b ? -1 : (a > b ? 1 : 0);
    const QDateTime da = ValueConverter::toDateTime(cell.trimmed());
    const QDateTime db = ValueConverter::toDateTime(value);
    if (da.isValid() && db.isValid())
        return da < db ? -1 : (da > db ? 1 : 0);
    const int c = cell.trimmed().compare(text.trimmed(), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
}  // namespace

bool FilterCriterion::hasValue() const { return !value.isNull() && !ValueConverter::ToText(value).isEmpty(); }

bool FilterCriterion::isPlainColumnName(const QString& name)
{
    // Letters of any script are allowed, with at most one dot for a qualified name: "t.名称" passes,
    // while "1a", "a b" and "a.b.c" do not.
    static const QRegularExpression rx(
        QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*(\\.[\\p{L}_][\\p{L}\\p{N}_]*)?$"));
    return rx.match(name).hasMatch();
}

bool FilterCriterion::fromFieldOperator(const QVariant& value, const QString& fieldAndOperator, FilterCriterion* out,
                                        QString* error)
{
    const QString text = fieldAndOperator.trimmed();
    QString field;
    Operator op = Contains;
    bool found = false;
    if (text.endsWith(QLatin1String("like"), Qt::CaseInsensitive)) {
        field = text.left(text.size() - 4).trimmed();
        found = true;
    } else {
        for (const auto& candidate : kOperators) {
            const QString sign = QString::fromLatin1(candidate.text);
            // The sign is sought at the end of the text. Were "=" tried before ">=", "amount>="
            // would leave "amount>" as the field and be refused.
            if (text.endsWith(sign)) {
                field = text.left(text.size() - sign.size()).trimmed();
                op = candidate.op;
                found = true;
                break;
            }
        }
    }
    // On failure *out is left untouched, and error may be null.
    if (!found || !isPlainColumnName(field)) {
        if (error)
            *error = QStringLiteral("查询条件“%1”不是“列名+比较符”的形式").arg(fieldAndOperator);
        return false;
    }
    out->field = field;
    out->fieldIndex = -1;
    out->op = op;
    out->value = value;
    return true;
}

QStringList FilterCriterion::operatorCaptions()
{
    // The captions stand in the same order as the cases in sqlOperator; keep the two in step.
    return {QStringLiteral("包含"), QStringLiteral("等于"),     QStringLiteral("不等于"), QStringLiteral("大于"),
            QStringLiteral("大于等于"), QStringLiteral("小于"), QStringLiteral("小于等于")};
}

QString FilterCriterion::sqlOperator(Operator op)
{
    switch (op) {
    case Contains: return QStringLiteral("LIKE");
    case Equal: return QStringLiteral("=");
    case NotEqual: return QStringLiteral("<>");
    case Greater: return QStringLiteral(">");
    case GreaterOrEqual: return QStringLiteral(">=");
    case Less: return QStringLiteral("<");
    case LessOrEqual: return QStringLiteral("<=");
    }
    return QStringLiteral("=");
}

bool FilterCriterion::matches(const QString& cellText) const
{
    // Contains works on the text even for numbers, so 12 is found in "3125". An empty value
    // matches every cell.
    if (op == Contains)
        return cellText.contains(ValueConverter::ToText(value), Qt::CaseInsensitive);
    const int c = compareCell(cellText, value);
    switch (op) {
    case Equal: return c == 0;
    case NotEqual: return c != 0;
    case Greater: return c > 0;
    case GreaterOrEqual: return c >= 0;
    case Less: return c < 0;
    case LessOrEqual: return c <= 0;
    case Contains: break;
    }
    return false;
}
