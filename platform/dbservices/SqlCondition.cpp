/*
 * Turns a list of filter criteria into one SQL condition with named placeholders and the values to
 * bind to them. build() walks the criteria in order, and a single Builder picks the form of each
 * comparison from its operator and the type of its value, adding to one counter and one value map
 * as it goes. The parts are joined by AND, and bindTo() then gives the values to the command.
 * Field names become part of the SQL text, so each is checked before its part is made, while typed
 * values are bound.
 */
#include "SqlCondition.h"

#include "Dialect.h"
#include "SearchFilter.h"
#include "SqlCommand.h"

#include <QDateTime>

namespace {

bool isDate(const QVariant& value)
{
    const int type = value.metaType().id();
    return type == QMetaType::QDate || type == QMetaType::QDateTime;
}

// A date at midnight is a day; with a time of day it is that moment.
bool isWholeDay(const QVariant& value)
{
    return value.metaType().id() == QMetaType::QDate || value.toDateTime().time() == QTime(0, 0);
}

// Surrounding blanks are ignored and the C locale applies: " 3.5 " and "1e3" read as numbers,
// "12a", "1,5" and an empty text do not.
bool readsAsNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// A typed word compared for (in)equality; a text that reads as a number keeps comparing with
// number columns as the server converts it.
bool isWord(const QVariant& value)
{
    return value.metaType().id() == QMetaType::QString && !readsAsNumber(value.toString());
}

struct Builder
{
    const Dialect& dialect;
    QString prefix;
    QVariantMap values;
    int n = 0;
    QString refusal;  // why a typed text cannot be searched for

    // The counter steps before the name is made, so prefix "p" gives ":p1", then ":p2". The map's
    // key has no colon. Two conditions in one statement need prefixes that can't produce the same
    // name.
    QString bind(const QVariant& value)
    {
        const QString name = prefix + QString::number(++n);
        values.insert(name, value);
        return QStringLiteral(":") + name;
    }

    QString contains(const FilterCriterion& c)
    {
        // The field's text, whatever its type: the server compares no number or date with LIKE.
        const QString pattern = SearchFilter::containsPattern(c.value.toString(), &refusal);
        // A pattern that was accepted holds at least its two "%", so an empty one means a refusal.
        // Nothing is bound then, and build() stops on the reason.
        if (pattern.isEmpty())
            return QString();
        return dialect.toText(c.field) + QLatin1Char(' ') + dialect.caseInsensitiveLike() + QLatin1Char(' ')
               + bind(pattern) + dialect.likeEscape();
    }

    QString word(const FilterCriterion& c)
    {
        const QString same = SqlCondition::sameText(dialect, dialect.toText(c.field), bind(c.value));
        return c.op == FilterCriterion::Equal ? same : QStringLiteral("NOT (") + same + QLatin1Char(')');
    }

    // The day's first moment and the next day's: every comparison is one or two half-open bounds.
    QString day(const FilterCriterion& c)
    {
        const QString column = SqlCondition::dayColumn(dialect, c.field);
        const QDate date = c.value.metaType().id() == QMetaType::QDate ? c.value.toDate() : c.value.toDateTime().date();
        // Each bound is bound only when its lambda is called, so the map holds no value whose
        // placeholder is missing from the text.
        const auto bound = [&](const QDate& day) { return bind(SqlCondition::dayBound(dialect, day)); };
        auto from = [&] { return column + QStringLiteral(" >= ") + bound(date); };
        auto before = [&] { return column + QStringLiteral(" < ") + bound(date); };
        auto fromNext = [&] { return column + QStringLiteral(" >= ") + bound(date.addDays(1)); };
        auto beforeNext = [&] { return column + QStringLiteral(" < ") + bound(date.addDays(1)); };
        // For 2024-05-01, Equal gives >= 05-01 AND < 05-02, LessOrEqual gives < 05-02 and so keeps
        // 23:59 of that day, and Greater starts at 05-02. NotEqual needs its parentheses because
        // build() joins the parts with AND, which binds tighter than OR.
        switch (c.op) {
        case FilterCriterion::Equal: return from() + QStringLiteral(" AND ") + beforeNext();
        case FilterCriterion::NotEqual: return QLatin1Char('(') + before() + QStringLiteral(" OR ") + fromNext() + QLatin1Char(')');
        case FilterCriterion::Greater: return fromNext();
        case FilterCriterion::GreaterOrEqual: return from();
        case FilterCriterion::Less: return before();
        case FilterCriterion::LessOrEqual: return beforeNext();
        case FilterCriterion::Contains: break;
        }
        return contains(c);
    }

    QString plain(const FilterCriterion& c, const QString& column)
    {
        return column + QLatin1Char(' ') + FilterCriterion::sqlOperator(c.op) + QLatin1Char(' ') + bind(c.value);
    }

    // The order of the tests matters: Contains comes first, so even a date is then searched for as
    // text. Greater and less on a word, and any comparison with a number, fall through to the
    // plain form.
    QString part(const FilterCriterion& c)
    {
        if (c.op == FilterCriterion::Contains)
            return contains(c);
        if (isDate(c.value))
            return isWholeDay(c.value) ? day(c) : plain(c, SqlCondition::dateValue(dialect, c.field));
        if ((c.op == FilterCriterion::Equal || c.op == FilterCriterion::NotEqual) && isWord(c.value))
            return word(c);
        return plain(c, c.field);
    }
};

}  // namespace

SqlCondition SqlCondition::build(const QList<FilterCriterion>& criteria, const Dialect& dialect, const QString& prefix)
{
    SqlCondition condition;
    Builder builder{dialect, prefix, {}, 0, {}};
    QStringList parts;
    for (const FilterCriterion& criterion : criteria) {
        if (!criterion.hasValue())
            continue;
        if (!FilterCriterion::isPlainColumnName(criterion.field)) {
            condition.error = QStringLiteral("“%1”不是有效的列名").arg(criterion.field);
            return condition;
        }
        parts << builder.part(criterion);
        if (!builder.refusal.isEmpty()) {
            condition.error = builder.refusal;
            return condition;
        }
    }
    // Text and values are filled in only here, so a refused criterion returns no half-built
    // condition. When no criterion has a value, the text stays empty.
    condition.text = parts.join(QStringLiteral(" AND "));
    condition.values = builder.values;
    return condition;
}

void SqlCondition::bindTo(SqlCommand& command) const
{
    // Binding goes by name, so the map's order (p1, p10, p2) does not matter.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        command.bind(it.key(), it.value());
}

QString SqlCondition::sameText(const Dialect&, const QString& expr, const QString& placeholder)
{
    // The database folds both sides, so column and value follow the same case rules.
    return QStringLiteral("lower(%1) = lower(%2)").arg(expr, placeholder);
}

QString SqlCondition::dateValue(const Dialect& dialect, const QString& column)
{
    return dialect.toTimestamp(column);
}

QString SqlCondition::dayColumn(const Dialect& dialect, const QString& column)
{
    return dialect.dayColumn(column);
}

QVariant SqlCondition::dayBound(const Dialect& dialect, const QDate& day)
{
    return dialect.dayValue(day);
}

// One placeholder serves all the columns, so the caller binds a single value. The list must not be
// empty, as the result would be a bare "()".
QString SqlCondition::sameTextInAny(const Dialect& dialect, const QStringList& columns, const QString& placeholder)
{
    QStringList parts;
    for (const QString& column : columns)
        parts << sameText(dialect, dialect.toText(column), placeholder);
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}
