#include "SqlCondition.h"

#include "Dialect.h"
#include "SqlCommand.h"

SqlCondition SqlCondition::build(const QList<FilterCriterion>& criteria, const Dialect& dialect, const QString& prefix)
{
    SqlCondition condition;
    QStringList parts;
    int n = 0;
    for (const FilterCriterion& criterion : criteria) {
        if (!criterion.hasValue())
            continue;
        if (!FilterCriterion::isPlainColumnName(criterion.field)) {
            condition.error = QStringLiteral("“%1”不是有效的列名").arg(criterion.field);
            condition.text.clear();
            condition.values.clear();
            return condition;
        }
        const QString name = prefix + QString::number(++n);
        if (criterion.op == FilterCriterion::Contains) {
            // The field's text, whatever its type: the server compares no number or date with LIKE.
            parts << QStringLiteral("CAST(") + criterion.field + QStringLiteral(" AS TEXT) ") + dialect.caseInsensitiveLike()
                         + QStringLiteral(" :") + name + dialect.likeEscape();
            condition.values.insert(name, QLatin1Char('%') + Dialect::escapeLike(criterion.value.toString())
                                              + QLatin1Char('%'));
        } else {
            parts << criterion.field + QLatin1Char(' ') + FilterCriterion::sqlOperator(criterion.op) + QStringLiteral(" :")
                         + name;
            condition.values.insert(name, criterion.value);
        }
    }
    condition.text = parts.join(QStringLiteral(" AND "));
    return condition;
}

void SqlCondition::bindTo(SqlCommand& command) const
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        command.bind(it.key(), it.value());
}
