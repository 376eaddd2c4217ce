#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "DocumentListModel.h"

class Button2;
class Database;
class QHBoxLayout;
class QLabel;
class QWidget;
class SystemObject;
class jqTxt_S;

// The filter boxes of a document list (jqTxt(i), in the order of the model), the label of the
// date boxes and the "▼" button of the date menu. Lookup boxes look typed text up through their
// picker; after every look-up, and after every choice of the date menu, `changed` asks the list
// to load again.
//
// The boxes become conditions with bound values only: a typed text is compared as it stands, a
// date is bound as a date, and the row count is read as a number.
class ListFilterBoxes : public QObject
{
    Q_OBJECT

public:
    // Builds the boxes into `row`; their parent is `owner`.
    ListFilterBoxes(const QList<DocumentListModel::FilterBox>& boxes, const QString& dateCaption, QWidget* owner,
                    QHBoxLayout* row);

    // The SystemObject and the list's program, for the pickers and the work date.
    void setSystem(SystemObject* system, int progId);

    jqTxt_S* box(int index) const;
    Button2* dateMenuButton() const { return m_dateButton; }

    // The rows to fetch: the row-count box's whole number; a text that is no number above 0 is
    // put back to "100".
    int rowLimit();

    // "AND column = :f<index>" (letter case aside) for every box with text, values bound by
    // name; a look-up by a key narrows to the keys of the rows its text finds, read here. False
    // with the reason when a date box holds no date or the keys can't be read. A text its look-up
    // refused counts as the text the box held before it.
    bool conditions(Database& db, const QString& dateColumn, QString* sql, QVariantMap* values, QString* error) const;
    // Whether a look-up by a key narrows the rows (the plate of an order's vehicle).
    bool narrowsByKey() const;

    // The date menu's choice: today, yesterday, two, week, month or all, from the work date.
    void chooseDates(const QString& key);

signals:
    void changed();

private:
    void setUp(jqTxt_S* box, const DocumentListModel::FilterBox& filter);
    void connectLookup(jqTxt_S* box, const DocumentListModel::FilterBox& filter);
    void showDateMenu();
    jqTxt_S* boxOfKind(DocumentListModel::FilterBox::Kind kind) const;
    QString conditionText(int index) const;

    QList<DocumentListModel::FilterBox> m_filters;
    QList<jqTxt_S*> m_boxes;  // in the order of m_filters
    QHash<int, QString> m_refused;   // by box: the text its look-up refused last
    QHash<int, QString> m_accepted;  // by box: the text its look-up took last
    QLabel* m_dateLabel = nullptr;
    Button2* m_dateButton = nullptr;
    QPointer<SystemObject> m_system;
    int m_progId = 0;
};
