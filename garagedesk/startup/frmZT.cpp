/*
 * Lets the user pick an account set from a database list and stores its code in gSystem's
 * AccountSet. The constructor builds the widgets, connects the signals and then fills the list, so
 * gSystem and its database must exist beforehand. The current row feeds m_selectedKey, which onOk
 * hands over before accepting; onCancel stores an empty code instead.
 */
#include "frmZT.h"

#include "AccountSet.h"
#include "Button2.h"
#include "Database.h"
#include "DialogService.h"
#include "Logging.h"
#include "Recordset.h"
#include "SystemObject.h"
#include "ThemeManager.h"
#include "bMain.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

frmZT::frmZT(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZT"));
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    LIST_VIEW_GRID = new QTreeWidget(this);
    LIST_VIEW_GRID->setObjectName(QStringLiteral("LIST_VIEW_GRID"));
    LIST_VIEW_GRID->setColumnCount(2);
    LIST_VIEW_GRID->setRootIsDecorated(false);
    LIST_VIEW_GRID->header()->hide();
    CmdOK = new Button2(this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdCancel = new Button2(this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblCaption);
    layout->addWidget(LIST_VIEW_GRID);
    layout->addLayout(buttons);
    resize(360, 280);

    // Connected before Fill_Records, so that preselecting a row also passes through here. A null
    // item, as when the list loses its current row, leaves the last key standing.
    connect(LIST_VIEW_GRID, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            m_selectedKey = item->text(0);
    });
    connect(LIST_VIEW_GRID, &QTreeWidget::itemDoubleClicked, this, [this] { onOk(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { onOk(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { onCancel(); });

    Fill_Records();
    if (QTreeWidgetItem* item = LIST_VIEW_GRID->currentItem())
        m_selectedKey = item->text(0);

    setWindowTitle(gSystem->GetText(QStringLiteral("/account/caption"), QStringLiteral("选择帐套")));
    lblCaption->setText(gSystem->GetText(QStringLiteral("/account/lblcaption"), QStringLiteral("选择帐套")));
    CmdOK->setCaption(gSystem->GetText(QStringLiteral("/account/cmdok"), QStringLiteral("确认(&D)")));
    CmdCancel->setCaption(gSystem->GetText(QStringLiteral("/account/cmdcancel"), QStringLiteral("取消(&C)")));
    gSystem->Theme()->ApplyToForm(this);
}

// Reads the sets whose zt_attrib equals the configured attribute; the coalesce is there because a
// NULL equals nothing in SQL. Both ways out after the query release the connection.
void frmZT::Fill_Records()
{
    LIST_VIEW_GRID->clear();
    Database& db = *gSystem->Database();
    AccountSet* set = gSystem->AccountSet();
    ::Recordset rows = db.Command(QStringLiteral("SELECT zt_code, zt_name FROM sysdatabase WHERE ")
                                  + db.dialect().coalesce(QStringLiteral("zt_attrib"), QStringLiteral("''"))
                                  + QStringLiteral(" = :attrib ORDER BY zt_code"))
                           .bind(QStringLiteral(":attrib"), set->Attribute())
                           .Recordset();
    if (!rows.isValid()) {
        // A failed query is only logged: the dialog still opens, with an empty list and no key, so
        // onOk asks for a choice and stays open.
        Log(QStringLiteral("加载过程中发生错误,原因：") + db.Errors().Description(), LogLevelWarning);
        db.ReleaseConnection();
        return;
    }
    QTreeWidgetItem* remembered = nullptr;
    for (int row = 0; row < rows.RecordCount(); ++row) {
        const QString code = rows.value(row, 0).toString();
        const QString name = rows.value(row, 1).toString();
        auto* item = new QTreeWidgetItem({code, name.isEmpty() ? QString(QChar(0)) : name});
        // Rows arrive in ascending code order and each goes in at the top, so 001, 002, 003 end up
        // as 003, 002, 001.
        LIST_VIEW_GRID->insertTopLevelItem(0, item);
        if (code == set->Name()) {
            remembered = item;
            m_selectedKey = code;
        }
    }
    if (remembered)
        LIST_VIEW_GRID->setCurrentItem(remembered);
    db.ReleaseConnection();
}

void frmZT::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Scrolling waits until the dialog is shown, when the layout has given the list its real
    // height.
    if (QTreeWidgetItem* item = LIST_VIEW_GRID->currentItem())
        LIST_VIEW_GRID->scrollToItem(item);
    if (LIST_VIEW_GRID->isVisible())
        LIST_VIEW_GRID->setFocus();
}

void frmZT::onOk()
{
    if (m_selectedKey.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("请选择帐套！"), DialogService::Information, QStringLiteral("提示："));
        return;
    }
    // Stored before accept, so the code is in place when the caller learns that the dialog was
    // accepted.
    gSystem->AccountSet()->setCode(m_selectedKey);
    accept();
}

void frmZT::onCancel()
{
    gSystem->AccountSet()->setCode(QString());
    reject();
}

#include "moc_frmZT.cpp"
