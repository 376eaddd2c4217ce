#pragma once

#include <QList>
#include <QObject>
#include <QString>

class SearchField;

// The fields a search box offers: one per column of the grid it is bound to, numbered from 1 in
// column order (field 1 is column 0), each titled with the column's header text.
class SearchBinding : public QObject
{
    Q_OBJECT

public:
    explicit SearchBinding(QObject* parent = nullptr);

    // Binds to a grid: the list grid (titled by its last fixed row), an item view or model
    // (titled by its header), or a widget holding one of these (the forms' line grid). The fields
    // are replaced by the grid's columns, none checked. False, leaving the fields as they were,
    // for anything else.
    bool Bind(QObject* grid);
    SearchField* AddField(const QString& caption, int column);
    void RemoveAll();

    int FieldCount() const { return int(m_fields.size()); }
    // Field from 1; null out of range.
    SearchField* Field(int number) const;
    QList<SearchField*> Fields() const { return m_fields; }

private:
    QList<SearchField*> m_fields;
};
