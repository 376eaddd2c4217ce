#pragma once

#include "ChangeNotifier.h"
#include "NumberDomain.h"

#include <QString>

// The settings of one column of a jqGrid (jqGrid::ColumnSetupOf). A form resets a column and then
// switches on what the column needs; every change is announced through changed().
class GridColumnSetup : public ChangeNotifier
{
    Q_OBJECT
    Q_PROPERTY(bool Editable READ Editable WRITE setEditable)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(int DataType READ DataType WRITE setDataType)
    Q_PROPERTY(bool Lookup READ Lookup WRITE setLookup)
    Q_PROPERTY(bool MustMatch READ MustMatch WRITE setMustMatch)
    Q_PROPERTY(QString ErrorMessage READ ErrorMessage WRITE setErrorMessage)
    Q_PROPERTY(bool ShowTotal READ ShowTotal WRITE setShowTotal)
    Q_PROPERTY(qint64 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(qint64 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QString Format READ Format WRITE setFormat)
    Q_PROPERTY(QString HelpKey READ HelpKey WRITE setHelpKey)
    Q_PROPERTY(QString HelpQuery READ HelpQuery WRITE setHelpQuery)

public:
    enum ColumnAlignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

    explicit GridColumnSetup(QObject* parent = nullptr);

    // Editable, visible, left-aligned text without lookup, totals, colours, format, domain or texts.
    Q_INVOKABLE void Reset();

    bool Editable() const { return m_editable; }
    void setEditable(bool on) { assign(m_editable, on); }
    bool Visible() const { return m_visible; }
    void setVisible(bool on) { assign(m_visible, on); }
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment) { assign(m_alignment, alignment); }
    // A variant type code: 5 (or any number type) a number column, 7 a date, 11 a Boolean
    // column shown as a check box holding "1" or "0"; anything else is text.
    int DataType() const { return m_dataType; }
    void setDataType(int type) { assign(m_dataType, type); }
    // What a number column means: the least and the most a cell takes and its decimals. Typed
    // text outside it is refused with the column's wrong-input text, and so is a cell outside its
    // least and most that was filled another way (by code, from a copy) when the form asks IsValid.
    NumberDomain Domain() const { return m_domain; }
    void setDomain(const NumberDomain& domain) { assign(m_domain, domain); }
    // F3 or the cell's button raise CellHelpRequest.
    bool Lookup() const { return m_lookup; }
    void setLookup(bool on) { assign(m_lookup, on); }
    // Typed text must be found by the CellValidateText handler; text it does not find stays in
    // the cell with an empty bound value, and the grid is not valid until it is corrected.
    bool MustMatch() const { return m_mustMatch; }
    void setMustMatch(bool on) { assign(m_mustMatch, on); }
    QString ErrorMessage() const { return m_errorMessage; }
    void setErrorMessage(const QString& text) { assign(m_errorMessage, text); }
    // The column's sum is shown in the totals row below the lines.
    bool ShowTotal() const { return m_showTotal; }
    void setShowTotal(bool on) { assign(m_showTotal, on); }
    // Windows colour values as the settings hold them; -1 keeps the grid's colour.
    qint64 ForeColor() const { return m_foreColor; }
    void setForeColor(qint64 color) { assign(m_foreColor, color); }
    qint64 BackColor() const { return m_backColor; }
    void setBackColor(qint64 color) { assign(m_backColor, color); }
    // Display format ("###.##", "yyyy-mm-dd"); the cell keeps the text it was given.
    QString Format() const { return m_format; }
    void setFormat(const QString& format) { assign(m_format, format); }
    // Passed with the lookup events, for a service that finds typed text by key or query.
    QString HelpKey() const { return m_helpKey; }
    void setHelpKey(const QString& key) { assign(m_helpKey, key); }
    QString HelpQuery() const { return m_helpQuery; }
    void setHelpQuery(const QString& query) { assign(m_helpQuery, query); }

private:
    bool m_editable = true;
    bool m_visible = true;
    int m_alignment = AlignLeft;
    int m_dataType = 0;
    NumberDomain m_domain;
    bool m_lookup = false;
    bool m_mustMatch = false;
    QString m_errorMessage;
    bool m_showTotal = false;
    qint64 m_foreColor = -1;
    qint64 m_backColor = -1;
    QString m_format;
    QString m_helpKey;
    QString m_helpQuery;
};
