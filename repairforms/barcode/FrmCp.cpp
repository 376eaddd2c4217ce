/*
 * Collects scanned codes in a modal box and hands them to the owner by signal. The constructor
 * builds the controls once; each Ux_Init empties the box and shows it, and done clears it again
 * however the dialog ends. The system object is held only from Ux_Init to done.
 */
#include "FrmCp.h"

#include "Button2.h"
#include "DialogService.h"
#include "ListGridOle.h"
#include "SystemObject.h"
#include "ThemeManager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

FrmCp::FrmCp(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmCp"));
    setWindowTitle(QStringLiteral("条码扫描"));
    setModal(true);
    m_txt = new QPlainTextEdit(this);
    m_txt->setObjectName(QStringLiteral("Txt"));
    m_txt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_lbl = new QLabel(QStringLiteral("请扫描配件后，点确认"), this);
    m_lbl->setObjectName(QStringLiteral("lbl"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_lbl);
    bottom->addStretch(1);
    const char* const captions[2] = {"确认(&D)", "取消(C)"};
    for (int index = 0; index < 2; ++index) {
        m_btn[index] = new Button2(QString::fromUtf8(captions[index]), this);
        m_btn[index]->setObjectName(QStringLiteral("btn(%1)").arg(index));
        bottom->addWidget(m_btn[index]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_txt, 1);
    layout->addLayout(bottom);
    resize(ListGridOle::pixelsFromTwips(6000), ListGridOle::pixelsFromTwips(4500));
    connect(m_btn[0], &Button2::Click, this, [this](int) { confirm(); });
    connect(m_btn[1], &Button2::Click, this, [this](int) { reject(); });
}

FrmCp::~FrmCp() = default;

Button2* FrmCp::button(int index) const
{
    // An index other than 0 (confirm) or 1 (cancel) gives nullptr.
    return index >= 0 && index < 2 ? m_btn[index] : nullptr;
}

void FrmCp::Ux_Init(SystemObject* pcSystem)
{
    m_system = pcSystem;
    m_txt->clear();
    DialogService::showModal(this);
}

void FrmCp::confirm()
{
    // The box's text as the owner reads it: one code a line, lines ended by CR LF.
    QString text = m_txt->toPlainText();
    // toPlainText separates lines by LF alone, so no CR is doubled here.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Emitted before accept, so a directly connected owner has the text before Ux_Init returns.
    emit EvReturnData(text);
    accept();
}

bool FrmCp::event(QEvent* event)
{
    // The theme is applied at each activation, but only during a run: m_system is null before
    // Ux_Init and after done.
    if (event->type() == QEvent::WindowActivate && m_system && m_system->Theme())
        m_system->Theme()->ApplyToForm(this);
    return QDialog::event(event);
}

void FrmCp::done(int result)
{
    // accept, reject and the close box all pass through here, so no codes remain for the next run.
    m_system = nullptr;
    m_txt->clear();
    QDialog::done(result);
}

#include "moc_FrmCp.cpp"
