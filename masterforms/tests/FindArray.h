/*
 * Builds find criteria for tests: findCriterion fills one criterion, reading its field name as
 * UTF-8 so that Chinese column names survive, and findArray packs a list of them as FindKind.
 */
#pragma once

#include "FilterCriterion.h"
#include "FindCriteria.h"

#include <QList>
#include <QString>
#include <QVariant>

inline FilterCriterion findCriterion(const char* field, FilterCriterion::Operator op, const QString& value)
{
    FilterCriterion criterion;
    criterion.field = QString::fromUtf8(field);
    criterion.op = op;
    criterion.value = value;
    return criterion;
}

// The array the editor's find dialog hands to a form's Find.
inline QVariant findArray(const QList<FilterCriterion>& criteria)
{
    FindCriteria kept;
    kept.setCriteria(FindCriteria::FindKind, criteria);
    return kept.toVariant();
}
