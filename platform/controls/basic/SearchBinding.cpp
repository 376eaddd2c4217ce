/*
 * Turns the column headings of a grid, item view or model into numbered search fields. Bind reads
 * all headings first and only then swaps the fields through RemoveAll and AddField, so a failed
 * bind changes nothing. The fields are deleted on the next successful bind, so a pointer from
 * Field or Fields must not be kept across it.
 */
#include "SearchBinding.h"

#include "SearchField.h"
#include "VSFlexGrid.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QStringList>

#include <optional>

SearchBinding::SearchBinding(QObject* parent)
    : QObject(parent)
{
}

namespace {

QStringList titlesOf(const VSFlexGrid* grid)
{
    QStringList titles;
    // With 2 fixed rows the titles come from row 1. With none the row is -1 and each column gets
    // an empty title, which keeps titles and columns in step.
    const int titleRow = grid->FixedRows() - 1;
    for (int c = 0; c < grid->Cols(); ++c)
        titles << (titleRow >= 0 ? grid->TextMatrix(titleRow, c).trimmed() : QString());
    return titles;
}

QStringList titlesOf(const QAbstractItemModel* model)
{
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
    return titles;
}

std::optional<QStringList> titlesOfGrid(const QObject* grid)
{
    if (auto* flex = qobject_cast<const VSFlexGrid*>(grid))
        return titlesOf(flex);
    if (auto* model = qobject_cast<const QAbstractItemModel*>(grid))
        return titlesOf(model);
    if (auto* view = qobject_cast<const QAbstractItemView*>(grid))
        return view->model() ? std::optional(titlesOf(view->model())) : std::nullopt;
    return std::nullopt;
}

}  // namespace

bool SearchBinding::Bind(QObject* grid)
{
    if (!grid)
        return false;
    std::optional<QStringList> titles = titlesOfGrid(grid);
    // The object itself did not serve, so its descendants are searched, a VSFlexGrid before an
    // item view.
    if (!titles) {
        if (const auto* inner = grid->findChild<VSFlexGrid*>())
            titles = titlesOf(inner);
        else if (const auto* view = grid->findChild<QAbstractItemView*>(); view && view->model())
            titles = titlesOf(view->model());
    }
    if (!titles)
        return false;
    RemoveAll();
    for (int c = 0; c < titles->size(); ++c)
        AddField(titles->at(c), c);
    return true;
}

SearchField* SearchBinding::AddField(const QString& caption, int column)
{
    auto* field = new SearchField(caption, column, this);
    m_fields.append(field);
    return field;
}

void SearchBinding::RemoveAll()
{
    qDeleteAll(m_fields);
    m_fields.clear();
}

SearchField* SearchBinding::Field(int number) const
{
    // Field(1) is list entry 0.
    if (number < 1 || number > m_fields.size())
        return nullptr;
    return m_fields.at(number - 1);
}

#include "moc_SearchBinding.cpp"
