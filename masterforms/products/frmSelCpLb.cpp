/*
 * Asks for one product category and keeps the answer until the caller fetches it. The constructor
 * builds the box and both buttons and ties the box to its picker, but the box stays disabled until
 * Ux_Init supplies the SystemObject and the kind. The caller then shows the dialog and reads
 * GetLb. Only confirm stores a category, so cancelling or closing the window after Ux_Init leaves
 * false and 0.
 */
#include "frmSelCpLb.h"

#include "DialogService.h"
#include "PickerField.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "ThemeManager.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

#include <QPushButton>

frmSelCpLb::frmSelCpLb(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSelCpLb"));
    setWindowTitle(QStringLiteral("更改产品类别"));
    setModal(true);
    setFixedSize(330, 110);
    m_box = new jqTxt_S(this);
    m_box->setObjectName(QStringLiteral("jqTxt(0)"));
    m_box->setCaption(QStringLiteral("更改后的类别"));
    m_box->setGeometry(12, 16, 300, 24);
    m_box->setEnabled(false);
    m_confirm = new QPushButton(QStringLiteral("确认(&R)"), this);
    m_confirm->setObjectName(QStringLiteral("Cmd(0)"));
    m_confirm->setGeometry(130, 66, 85, 28);
    m_cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    m_cancel->setObjectName(QStringLiteral("Cmd(1)"));
    m_cancel->setGeometry(227, 66, 85, 28);

    TextBoxSetup* setup = m_box->Setup();
    setup->setHelpFlag(true);
    setup->setHelpMenuFlag(true);
    setup->setHelpType(1);
    setup->setJudgeTime(1);
    setup->setErrorMessage(QStringLiteral("产品类别输入有误，请重新输入！"));
    setup->setJudgeType(2);

    // Products are filed only under categories without sub-categories, of the kind asked for.
    PickerField{.name = QStringLiteral("pdmcplb"),
                .parameters = {{QStringLiteral("pdmsfmx"), 1}},
                .moreParameters = [this] { return QVariantMap{{QStringLiteral("对应科目编号"), m_kind}}; },
                .typed = PickerField::IdWhenFound}
        .bindBox(m_box, [this] { return m_system.data(); }, [] { return 0; });
    // The last argument of the request names the popup and so goes first to ShowPopup. The box's
    // number and the popup's result are not used, and once the SystemObject is gone nothing opens.
    connect(m_box, &jqTxt_S::PopupRequest, this, [this](int, QVariant v, QVariant a, QVariant b, QVariant c) {
        QVariant result;
        if (m_system)
            m_system->ShowPopup(c.toString(), v, a, b, 0, result);
    });
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_confirmed = false;
        m_categoryId = 0;
        reject();
    });
}

void frmSelCpLb::Ux_Init(SystemObject* system, const QString& kind)
{
    // The picker's functions read m_system and m_kind at each look-up, so a new kind takes effect
    // without binding the box again.
    m_system = system;
    m_kind = kind;
    m_confirmed = false;
    m_categoryId = 0;
    m_box->setText(QString());
    m_box->setValue(QVariant());
    m_box->setEnabled(true);
}

// The return value is true even after a cancel; the caller must look at *confirmed. Both pointers
// must be valid, as they are written without a check.
bool frmSelCpLb::GetLb(bool* confirmed, qint64* categoryId) const
{
    *confirmed = m_confirmed;
    *categoryId = m_categoryId;
    return true;
}

void frmSelCpLb::confirm()
{
    if (m_box->Text().isEmpty()) {
        DialogService::MsgBox(QStringLiteral("请输入调整后的产品类别"), DialogService::Information, QStringLiteral("操作提示"));
        return;
    }
    // The result is stored before accept ends the modal dialog, because the caller reads it as
    // soon as that returns.
    m_confirmed = true;
    m_categoryId = ValueConverter::ToLong(m_box->Value());
    accept();
}

void frmSelCpLb::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_system && m_system->Theme())
        m_system->Theme()->ApplyToForm(this);
}

#include "moc_frmSelCpLb.cpp"
