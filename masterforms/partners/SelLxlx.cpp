/*
 * Offers the contact types of pdmlxlx as a tree to choose from, and also matches typed text
 * against them without the tree. Two parameters narrow both ways: "pdmsx" to one kind and
 * "pdmsfmx" to types without sub-types. Refresh fills the tree, and confirm stores the chosen id
 * and name in m_value and m_text before it emits DoSelect; Validate sets the same two members but
 * emits nothing. Both queries take their WHERE clause from conditions(), so :kind must be bound
 * exactly when kind() is not negative.
 */
#include "SelLxlx.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "CodeScheme.h"
#include "ControlNames.h"
#include "Database.h"
#include "FormBackColor.h"
#include "MasterFormsClasses.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "Recordset.h"
#include "Setting.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"

MASTERFORMS_CLASS(SelLxlx);

SelLxlx::SelLxlx(QWidget* parent) : PickerBase(QStringLiteral("SelLxlx"), QStringLiteral("联系类型"), parent)
{
    resize(360, 420);

    auto* layout = new QVBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TV"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_tree, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    // The current item is null while the tree is empty; confirm ignores that.
    connect(m_ok, &QPushButton::clicked, this, [this] { confirm(m_tree->currentItem()); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit DoCancel(); });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { confirm(item); });
}

SelLxlx::~SelLxlx() = default;





int SelLxlx::kind() const
{
    if (!m_parameters || !m_parameters->Exists(QStringLiteral("pdmsx")))
        return -1;
    const QVariant value = m_parameters->Item(QStringLiteral("pdmsx"))->Value();
    // A null or blank value is sorted out before the conversion, because 0 is a kind of its own
    // and must not be confused with no restriction, which is -1.
    return value.isNull() || ValueConverter::ToText(value).trimmed().isEmpty() ? -1 : int(ValueConverter::ToLong(value));
}

bool SelLxlx::leavesOnly() const
{
    return m_parameters && m_parameters->Exists(QStringLiteral("pdmsfmx"))
        && ValueConverter::ToLong(m_parameters->Item(QStringLiteral("pdmsfmx"))->Value()) == 1;
}

QString SelLxlx::conditions() const
{
    // The clause that is always true lets Validate append its conditions with "and" in either
    // case.
    return kind() >= 0 ? QStringLiteral(" where 属性=:kind") : QStringLiteral(" where 1=1");
}

bool SelLxlx::Refresh()
{
    // Emptied first, so a failed read leaves no outdated types on show.
    m_tree->clear();
    if (!m_system)
        return false;
    Database* db = m_system->Database();
    const QString scheme = m_system->Setting(QStringLiteral("lxlxbm"), QStringLiteral("system")).Value();
    // Rows are attached only to items already in byCode, so upper types have to come first.
    // Sorting by code does this where a type's code begins with its parent's, as 01 comes before
    // 0102.
    SqlCommand command = db->Command(QStringLiteral("select 联系类型ID,联系类型,编码,是否明细 from pdmlxlx") + conditions()
                                     + QStringLiteral(" order by 编码"));
    if (kind() >= 0)
        command.bind(QStringLiteral("kind"), kind());
    Recordset rs = command.Recordset();
    if (!rs.isValid()) {
        db->ReleaseConnection();
        return false;
    }
    const bool onlyLeaves = leavesOnly();
    QHash<QString, QTreeWidgetItem*> byCode;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString code = ValueConverter::ToText(rs.Fields(QStringLiteral("编码"))).trimmed();
        const QString name = ValueConverter::ToText(rs.Fields(QStringLiteral("联系类型"))).trimmed();
        const bool leaf = ValueConverter::ToBoolean(rs.Fields(QStringLiteral("是否明细")));
        // Under the nearest type above it that is listed; a type whose upper levels are all
        // missing stands at the top.
        QString above = CodeScheme::ParentCode(code, scheme);
        // With two digits a level, 010203 looks for 0102 and, if that is not listed, for 01. The
        // loop ends at a listed code or at an empty one, which means top level.
        while (!above.isEmpty() && !byCode.contains(above))
            above = CodeScheme::ParentCode(above, scheme);
        auto* item = above.isEmpty() ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(byCode.value(above));
        item->setText(0, code + QStringLiteral("  ") + name);
        item->setData(0, IdRole, ValueConverter::ToLong(rs.Fields(QStringLiteral("联系类型ID"))));
        item->setData(0, NameRole, name);
        item->setData(0, LeafRole, leaf);
        // Greyed but not disabled, so the item can still be selected and expanded to reach the
        // types below it.
        if (onlyLeaves && !leaf)
            item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
        // If a code occurs twice, both items are shown, but later sub-types go under the second.
        byCode.insert(code, item);
    }
    db->ReleaseConnection();
    m_tree->expandAll();
    // Rebuilding the tree lost the selection, so it is restored from the remembered text, which
    // may also have been set before there were any items.
    selectByName(m_text);
    return true;
}

// The name must match exactly, including case, and the first match in tree order wins. A blank or
// unknown name falls back to the first top-level item.
void SelLxlx::selectByName(const QString& name)
{
    const QString wanted = name.trimmed();
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if (!wanted.isEmpty() && (*it)->data(0, NameRole).toString() == wanted) {
            m_tree->setCurrentItem(*it);
            return;
        }
    }
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

void SelLxlx::setText(const QString& RHS)
{
    // Kept even when no item matches, so that the next Refresh can try it again.
    m_text = RHS;
    selectByName(RHS);
}

void SelLxlx::confirm(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // A type with sub-types holds no partners of its own: opening it shows what may be chosen.
    if (leavesOnly() && !item->data(0, LeafRole).toBool()) {
        // Returning before anything is stored keeps the previous choice, and without DoSelect no
        // selection is reported.
        item->setExpanded(true);
        return;
    }
    // Stored before the signal, so that a connected slot already finds the new choice.
    m_value = item->data(0, IdRole);
    m_text = item->data(0, NameRole).toString();
    emit DoSelect();
}

// The outcome is in the two reference arguments, as the return value is false on every path. A
// code of "0" with an empty name means nothing matched; m_value and m_text then keep what they
// held.
bool SelLxlx::Validate(const QString&, const QString&, const QString&, const QString& psText,
                       QString& sReturnField_Code, QString& sReturnField_Name)
{
    sReturnField_Code = QStringLiteral("0");
    sReturnField_Name.clear();
    if (!m_system || psText.trimmed().isEmpty())
        return false;
    Database* db = m_system->Database();
    QString sql = QStringLiteral("select 联系类型ID,联系类型 from pdmlxlx") + conditions()
                  + QStringLiteral(" and (联系类型=:typed or 编码=:typed)");
    if (leavesOnly())
        sql += QStringLiteral(" and 是否明细=1");
    // The typed text may be one type's name and another's code; the first row in code order is
    // then taken.
    SqlCommand command = db->Command(sql + QStringLiteral(" order by 编码"));
    command.bind(QStringLiteral("typed"), psText.trimmed());
    // Bound under the same condition that put :kind into the text.
    if (kind() >= 0)
        command.bind(QStringLiteral("kind"), kind());
    Recordset rs = command.Recordset();
    if (rs.isValid() && !rs.Eof()) {
        m_value = ValueConverter::ToLong(rs.Fields(0));
        m_text = ValueConverter::ToText(rs.Fields(1)).trimmed();
        sReturnField_Code = QString::number(m_value.toLongLong());
        sReturnField_Name = m_text;
    }
    db->ReleaseConnection();
    return false;
}



#include "moc_SelLxlx.cpp"
