#pragma once

#include "ChangeNotifier.h"
#include "NumberDomain.h"

#include <QString>

// The switches of one jqTxt_S box (its Setup). The forms were written in three generations that
// name the same switch differently, so each switch answers to all its names:
//   HelpFlag     = HelpButton = HelpEnabled     the lookup button is shown
//   HelpMenuFlag = HelpMenu   = HelpKeyEnabled  F3 opens the lookup
//   HelpType     = DataKind                     what the lookup is (enum Help below)
//   JudgeTime    = DisplayKind                  when typed text is judged
//   JudgeType    = HelpKind                     how typed text is judged (enum Judge below)
//   DataType     = CheckKind                    the type of the value (5 a number, 7 a date ...)
// Every change is announced through changed(), so a form may set the switches one by one.
class TextBoxSetup : public ChangeNotifier
{
    Q_OBJECT
    Q_PROPERTY(bool HelpFlag READ HelpFlag WRITE setHelpFlag)
    Q_PROPERTY(bool HelpButton READ HelpFlag WRITE setHelpFlag)
    Q_PROPERTY(bool HelpEnabled READ HelpFlag WRITE setHelpFlag)
    Q_PROPERTY(bool HelpMenuFlag READ HelpMenuFlag WRITE setHelpMenuFlag)
    Q_PROPERTY(bool HelpMenu READ HelpMenuFlag WRITE setHelpMenuFlag)
    Q_PROPERTY(bool HelpKeyEnabled READ HelpMenuFlag WRITE setHelpMenuFlag)
    Q_PROPERTY(int HelpType READ HelpType WRITE setHelpType)
    Q_PROPERTY(int DataKind READ HelpType WRITE setHelpType)
    Q_PROPERTY(int JudgeTime READ JudgeTime WRITE setJudgeTime)
    Q_PROPERTY(int DisplayKind READ JudgeTime WRITE setJudgeTime)
    Q_PROPERTY(int JudgeType READ JudgeType WRITE setJudgeType)
    Q_PROPERTY(int HelpKind READ JudgeType WRITE setJudgeType)
    Q_PROPERTY(int DataType READ DataType WRITE setDataType)
    Q_PROPERTY(int CheckKind READ DataType WRITE setDataType)
    Q_PROPERTY(QString ErrorMessage READ ErrorMessage WRITE setErrorMessage)
    Q_PROPERTY(QString ListText READ ListText WRITE setListText)
    Q_PROPERTY(bool ShowTime READ ShowTime WRITE setShowTime)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(int CaptionWidth READ CaptionWidth WRITE setCaptionWidth)
    Q_PROPERTY(bool Required READ Required WRITE setRequired)
    Q_PROPERTY(bool NonNegative READ NonNegative WRITE setNonNegative)
    Q_PROPERTY(QString Format READ Format WRITE setFormat)
    Q_PROPERTY(QString HelpKey READ HelpKey WRITE setHelpKey)
    Q_PROPERTY(QString HelpQuery READ HelpQuery WRITE setHelpQuery)
    Q_PROPERTY(QString IdField READ IdField WRITE setIdField)
    Q_PROPERTY(QString DisplayField READ DisplayField WRITE setDisplayField)

public:
    enum Help {
        NoHelp = 0,
        LookupHelp = 1,  // the lookup raises HelpRequest; the form shows its picker
        DateHelp = 2,    // the lookup is the box's own calendar
        ListHelp = 3,    // the lookup is the box's own drop-down of ListText
    };
    enum Judge {
        NoJudge = 0,
        JudgeByType = 1,   // typed text must fit DataType
        JudgeByEvent = 2,  // typed text must be found by the ValidateText handler
    };

    explicit TextBoxSetup(QObject* parent = nullptr);

    bool HelpFlag() const { return m_helpFlag; }
    void setHelpFlag(bool on) { assign(m_helpFlag, on); }
    bool HelpButton() const { return m_helpFlag; }
    void setHelpButton(bool on) { setHelpFlag(on); }
    bool HelpEnabled() const { return m_helpFlag; }
    void setHelpEnabled(bool on) { setHelpFlag(on); }

    bool HelpMenuFlag() const { return m_helpMenuFlag; }
    void setHelpMenuFlag(bool on) { assign(m_helpMenuFlag, on); }
    bool HelpMenu() const { return m_helpMenuFlag; }
    void setHelpMenu(bool on) { setHelpMenuFlag(on); }
    bool HelpKeyEnabled() const { return m_helpMenuFlag; }
    void setHelpKeyEnabled(bool on) { setHelpMenuFlag(on); }

    int HelpType() const { return m_helpType; }
    void setHelpType(int kind) { assign(m_helpType, kind); }
    int DataKind() const { return m_helpType; }
    void setDataKind(int kind) { setHelpType(kind); }

    // Stored for the forms that set it; every box judges typed text when it is left, on Enter
    // and when its form asks IsValid, whatever the value.
    int JudgeTime() const { return m_judgeTime; }
    void setJudgeTime(int when) { assign(m_judgeTime, when); }
    int DisplayKind() const { return m_judgeTime; }
    void setDisplayKind(int when) { setJudgeTime(when); }

    int JudgeType() const { return m_judgeType; }
    void setJudgeType(int kind) { assign(m_judgeType, kind); }
    int HelpKind() const { return m_judgeType; }
    void setHelpKind(int kind) { setJudgeType(kind); }

    int DataType() const { return m_dataType; }
    void setDataType(int type) { assign(m_dataType, type); }
    int CheckKind() const { return m_dataType; }
    void setCheckKind(int type) { setDataType(type); }

    // Shown when typed text is refused; empty gives a general text for the kind of box.
    QString ErrorMessage() const { return m_errorMessage; }
    void setErrorMessage(const QString& text) { assign(m_errorMessage, text); }

    // The choices of a list box: "永久;0|3个月;3|…", caption and value per item.
    QString ListText() const { return m_listText; }
    void setListText(const QString& text) { assign(m_listText, text); }

    // A date box that takes a time as well.
    bool ShowTime() const { return m_showTime; }
    void setShowTime(bool on) { assign(m_showTime, on); }

    int MaxLength() const { return m_maxLength; }  // 0: no limit
    void setMaxLength(int length) { assign(m_maxLength, length); }

    int CaptionWidth() const { return m_captionWidth; }  // twips; 0: as wide as the caption
    void setCaptionWidth(int twips) { assign(m_captionWidth, twips); }

    // An empty box is not valid.
    bool Required() const { return m_required; }
    void setRequired(bool on) { assign(m_required, on); }

    // What a number box means: the least and the most it takes and its decimals. Typed text
    // outside it is refused with the box's wrong-input text, and so is a number outside its least
    // and most that reached the box another way (a copy, a default) when the form asks IsValid.
    NumberDomain Domain() const { return m_domain; }
    void setDomain(const NumberDomain& domain) { assign(m_domain, domain); }
    // A number box that refuses a number below zero (a minimum stock, a count): a domain whose
    // least is zero.
    bool NonNegative() const { return m_domain.minimum == Money(); }
    void setNonNegative(bool on) { setDomain({on ? std::optional<Money>(Money()) : std::nullopt, m_domain.maximum,
                                               m_domain.decimals, m_domain.roundsDecimals}); }

    // Display format of a number or date box ("###.##", "yyyy-mm-dd"), applied when text is taken.
    QString Format() const { return m_format; }
    void setFormat(const QString& format) { assign(m_format, format); }

    // What a lookup service needs to find typed text: a help key, a help query in which "@"
    // stands for the typed text, and the fields that give the id and the shown text. The box
    // passes the key and the query with its lookup events; it never runs the query itself.
    QString HelpKey() const { return m_helpKey; }
    void setHelpKey(const QString& key) { assign(m_helpKey, key); }
    QString HelpQuery() const { return m_helpQuery; }
    void setHelpQuery(const QString& query) { assign(m_helpQuery, query); }
    QString IdField() const { return m_idField; }
    void setIdField(const QString& field) { assign(m_idField, field); }
    QString DisplayField() const { return m_displayField; }
    void setDisplayField(const QString& field) { assign(m_displayField, field); }

private:
    bool m_helpFlag = false;
    bool m_helpMenuFlag = false;
    int m_helpType = NoHelp;
    int m_judgeTime = 0;
    int m_judgeType = NoJudge;
    int m_dataType = 0;
    QString m_errorMessage;
    QString m_listText;
    bool m_showTime = false;
    int m_maxLength = 0;
    int m_captionWidth = 0;
    bool m_required = false;
    NumberDomain m_domain;
    QString m_format;
    QString m_helpKey;
    QString m_helpQuery;
    QString m_idField;
    QString m_displayField;
};
