#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include "ValueLock.h"

class Database;
class QLabel;
class QPushButton;
class QRadioButton;
class SystemObject;
class jqTxt_S;

// The modal window "联系类型" in which one contact type is added or edited. Its code is the
// parent's code followed by a segment whose length the code scheme (setting lxlxbm) gives for
// the level below the parent.
class FrmLxlx : public QDialog
{
    Q_OBJECT

public:
    // Open types of ux_Init.
    enum OpenType { EditType = 0, AddSibling = 1, AddChild = 2 };

    explicit FrmLxlx(QWidget* parent = nullptr);
    ~FrmLxlx() override;

    // Shows the window for the type selected in the tree (its code `code`, its id `id` when
    // editing) and returns once it is closed; false when adding below a type that partners use.
    bool ux_Init(SystemObject* system, int progId, const QString& code, int openType, int kind, qint64 id);

    // The parts a user (or a test) works with.
    QLabel* parentCodeLabel() const { return m_lblParent; }
    jqTxt_S* codeBox() const { return m_txtCode; }
    jqTxt_S* nameBox() const { return m_txtName; }
    QRadioButton* kindOption(int kind) const;
    QPushButton* saveButton() const { return m_cmdSave; }
    int codeMaxLength() const;

    bool save();

signals:
    void ReturnData(qint64 id, const QString& parentCode, const QString& code, const QString& name, int openType);
    void ErrMessage(const QString& psMsg, int plLevel, const QString& psTitle);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    bool typeInUse(const QString& code);
    void showRecord(qint64 id);
    bool canSave(const QString& fullCode);
    // The name and the code the type is saved with, each its own among the types: asked before
    // the save, and again under their locks inside it.
    QList<ValueLock::Unique> uniqueValues(const QString& fullCode) const;
    // Inside the save's transaction: false with the words that name a value another workstation
    // saved since in `taken` (the box in `box`), or with `taken` empty when the read failed.
    bool uniqueValuesStillFree(Database& db, const QString& fullCode, QString* taken, jqTxt_S** box);
    int segmentLength(const QString& parentCode) const;
    int chosenKind() const;
    qint64 shownId() const;

    QPointer<SystemObject> m_system;
    QString m_scheme;
    QString m_openedCode;
    int m_openType = 0;
    int m_kind = 0;

    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblPattern = nullptr;
    QLabel* m_lblParent = nullptr;
    QLabel* m_lblId = nullptr;
    jqTxt_S* m_txtCode = nullptr;
    jqTxt_S* m_txtName = nullptr;
    QRadioButton* m_optCustomer = nullptr;
    QRadioButton* m_optSupplier = nullptr;
    QRadioButton* m_optOutside = nullptr;
    QRadioButton* m_optOther = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdClose = nullptr;
};
