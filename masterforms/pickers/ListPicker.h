#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

#include "PickerBase.h"

class ListGridFetcher;
class Recordset;

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The shape the small pickers share: a list of records with a search box that narrows it, a
// notice when there is nothing to offer, and 确定/取消. A picker says which statement lists its
// records, which fields the list shows and what a record gives back as Value, Text and Objects;
// Validate looks typed text up with a statement of the picker's own and takes its first record.
//
// The list is read a block at a time, so that a picker over many records opens at once: the next
// block as the list is scrolled near its last row read, the rest before a search.
class ListPicker : public PickerBase
{
    Q_OBJECT

public:
    enum Role { RecordRole = Qt::UserRole + 1 };

    ~ListPicker() override;

    bool Refresh() override;
    void setText(const QString& RHS) override;

    QTreeWidget* list() const { return m_list; }
    // The shown texts of the rows the search leaves visible, each row's cells joined by "|".
    QStringList visibleRows() const;
    // Whether rows that match are not read yet; reading the next block of them (false when the
    // read failed, which has been told).
    bool canFetchMore() const;
    bool fetchMore();
    // What the last look-up says of typed text it did not find in a list that offers nothing, for
    // the box to show under its own error text: that the text is not in the list and who fills it.
    // Empty after any other look-up, and for lists the program's own cards write.
    Q_INVOKABLE QString notFoundNote() const { return m_notFoundNote; }
    // Whether the last look-up found the text among the entries that may no longer be chosen (a
    // stopped employee): a box that keeps text nothing matches refuses it all the same.
    Q_INVOKABLE bool typedRefused() const { return m_typedRefused; }

protected:
    struct Column
    {
        QString field;
        QString caption;
    };
    // One record of a statement: its fields in select order.
    struct Record
    {
        QStringList names;
        QVariantList values;
        bool isEmpty() const { return values.isEmpty(); }
        QVariant at(int index) const { return values.value(index); }
        // By name, ignoring case as a Recordset does (PostgreSQL gives folded names back).
        QVariant field(const QString& name) const;
        QString text(const QString& name) const;
    };

    ListPicker(const QString& name, const QString& title, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The statement listing what may be chosen, its values in `values`; an empty statement offers nothing.
    virtual QString listQuery(QVariantMap& values) const = 0;
    // The fields the list shows, with their captions; empty: every field of the rows under its own name.
    virtual QList<Column> columns() const { return {}; }
    // The record as the choice (Value, Text, Objects); an empty record when a look-up found nothing.
    virtual void take(const Record& record) = 0;
    // A choice of several rows, in list order, where the picker lets the list select more than one
    // (ExtendedSelection); the others get the current row alone, as take.
    virtual void takeAll(const QList<Record>& records) { take(records.value(0)); }
    // The field whose text setText looks for to mark the current row; empty: the first field.
    virtual QString textField() const { return QString(); }
    // Whether listQuery orders its records on unique keys, so that it can be read a block at a
    // time; otherwise it is read whole.
    virtual bool readsInBlocks() const { return true; }
    // The name of the list ("仓库", "计量单位", a dictionary kind) when its entries come from outside
    // the program, from the lists the administrator imports into the account set; empty for
    // records the program's own cards write.
    virtual QString importedList() const { return QString(); }
    // The statement listing the entries of the list that are kept but may no longer be chosen
    // (stopped), its values in `values`; empty where the list has none such.
    virtual QString setAsideQuery(QVariantMap& values) const
    {
        Q_UNUSED(values)
        return QString();
    }

    // The first record of a statement; an empty record when it finds nothing, when the statement is
    // empty or when there is no system.
    Record firstRecord(const QString& sql, const QVariantMap& values) const;
    // Runs a look-up (an empty statement finds nothing), takes its first record (or nothing) and gives Value and Text back as Validate does.
    // The text looked up is the one bound as ":typed".
    void lookUp(const QString& sql, const QVariantMap& values, QString& code, QString& name);
    // Keeps what a look-up of `typed` says for notFoundNote.
    void noteLookUp(const QString& typed, bool found);
    // The last look-up met an entry set aside: `note` says which, and the typed text is refused.
    void noteSetAside(const QString& note);

private:
    bool readFirst(const QString& sql, const QVariantMap& values, Recordset* first, QString* error);
    void showColumns(const Recordset& first);
    void addRows(const Recordset& rows);
    bool fetchAll();
    void queueFetchNearEnd();
    void applySearch();
    void markText();
    void confirm();
    void updateButtons();
    Record recordOf(const QTreeWidgetItem* item) const;
    // Said in the window when the list offers nothing.
    QString emptyNotice() const;

    QStringList m_fields;  // of the listed records
    QList<Column> m_shown;
    std::unique_ptr<ListGridFetcher> m_fetcher;
    bool m_fetchQueued = false;
    QString m_notFoundNote;
    bool m_typedRefused = false;

    QLineEdit* m_search = nullptr;
    QTreeWidget* m_list = nullptr;
    QLabel* m_empty = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
