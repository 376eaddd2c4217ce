#pragma once

#include <QObject>
#include <QString>

// One field of a search box: a column of the bound grid (Column counts from 0) with its title.
// Checked fields are the ones the search looks in.
class SearchField : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption)
    Q_PROPERTY(int Column READ Column)
    Q_PROPERTY(bool Checked READ Checked WRITE setChecked)

public:
    SearchField(const QString& caption, int column, QObject* parent)
        : QObject(parent)
        , m_caption(caption)
        , m_column(column)
    {
    }

    QString Caption() const { return m_caption; }
    int Column() const { return m_column; }
    bool Checked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }

private:
    QString m_caption;
    int m_column;
    bool m_checked = false;
};
