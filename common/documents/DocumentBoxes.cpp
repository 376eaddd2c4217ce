/*
 * Builds the input boxes of a document header from a table and ties them to the form's fields.
 * makeBoxes() creates the controls and files them by index; declareBoxes() takes that list with
 * the table, wires the look-ups and registers the boxes that show a column.
 */
#include "DocumentBoxes.h"

#include <QLabel>

#include "CurrencyBox.h"
#include "Database.h"
#include "EditTextRules.h"
#include "DocumentForm.h"
#include "TextBoxSetup.h"
#include "jqTxt_S.h"

QList<jqTxt_S*> DocumentForm::makeBoxes(std::span<const DocumentBox> boxes, int count, int captionWidth)
{
    // The list does not grow, so count must exceed every index in the table. Indexes the table
    // leaves out stay null, and declareBoxes() skips null boxes.
    QList<jqTxt_S*> made(count, nullptr);
    for (const DocumentBox& info : boxes) {
        auto* box = new jqTxt_S(this);
        box->setObjectName(QStringLiteral("jqTxt(%1)").arg(info.index));
        box->setCaption(QString::fromUtf8(info.caption));
        box->Setup()->setCaptionWidth(captionWidth);
        made[info.index] = box;
        if (info.kind == DocumentBox::Hidden)
            box->hide();
    }
    return made;
}

void DocumentForm::declareBoxes(std::span<const DocumentBox> boxes, const QList<jqTxt_S*>& made, const BoxAdjust& adjust)
{
    for (const DocumentBox& info : boxes) {
        jqTxt_S* box = made.value(info.index);
        if (!box)
            continue;
        const bool currency = info.kind == DocumentBox::Currency;
        // Picked and Date boxes also end up as SystemLookup, which is why the set-up below tests
        // their kind separately.
        const Field::Lookup lookup = info.kind == DocumentBox::OwnLookup || currency ? Field::OwnLookup
                                     : info.kind == DocumentBox::Dictionary          ? Field::Dictionary
                                                                                     : Field::SystemLookup;
        if (currency) {
            // The handler answers through value and display, so it has to run within the emit;
            // hence the direct connection.
            connect(box, &jqTxt_S::ValidateText, this,
                    [this](int, const QString& text, const QString&, const QString&, QVariant* value, QString* display) {
                        if (!system())
                            return;
                        markDirty();
                        CurrencyBox::lookup(*database(), text, value, display);
                    },
                    Qt::DirectConnection);
        }
        // A box without a column is not registered as a field but still gets its input set-up
        // below.
        if (*info.column) {
            Field field{box, QString::fromUtf8(info.column), QString::fromUtf8(info.valueColumn), Field::Optional, lookup,
                        QString::fromUtf8(info.dictionary)};
            field.savedAs(QString::fromUtf8(info.saved), info.savedKind);
            if (info.keptIn)
                field.keptIn(QString::fromUtf8(info.keptIn));
            field.picker = info.picker;
            field.shownByForm = info.kind == DocumentBox::Amount;
            // Runs after the table's values are in place, so it can override them, and before the
            // audit date test, which respects a shownByForm set here.
            if (adjust)
                adjust(info, field);
            // showRecord writes the audit date as a date or nothing, read from the record.
            if (info.index == m_document.auditDateBox && !field.shownByForm) {
                field.shownByForm = true;
                m_auditDateColumn = field.column;
            }
            addField(field);
            keepMasterBox(info.index, info.saved);
        }
        TextBoxSetup* setup = box->Setup();
        if (info.number) {
            setup->setDataType(EditTextRules::TypeDouble);
            setup->setJudgeType(TextBoxSetup::JudgeByType);
            setup->setDomain(*info.number);
        }
        if (currency) {
            // After the field, whose look-up switches it takes back: there is no list to pick from.
            CurrencyBox::setUp(box);
        } else if (lookup != Field::SystemLookup || info.kind == DocumentBox::Picked) {
            // Reached by OwnLookup, Dictionary and Picked boxes; Plain, Amount and Hidden ones
            // match no branch.
            setup->setJudgeTime(1);
            // The caption is read now, so a family that names its boxes itself has to do so before
            // this call for the name to appear.
            setup->setErrorMessage(box->Caption().trimmed() + QStringLiteral("输入有误，请重新输入！"));
        } else if (info.kind == DocumentBox::Date) {
            setup->setHelpFlag(true);
            setup->setHelpMenuFlag(true);
            setup->setJudgeType(TextBoxSetup::JudgeByType);
            setup->setHelpType(TextBoxSetup::DateHelp);
            setup->setDataType(7);
        }
    }
}

QLabel* DocumentForm::stateMark(const QString& text, const QString& name)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: red; border: 1px solid red; padding: 1px 4px;"));
    label->hide();
    return label;
}
