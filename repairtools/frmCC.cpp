/*
 * Shows a modal dialog that releases a repair order's vehicle, with the release time to look at
 * and a note to type. Ux_Init takes the system object, program and order, fills in the time and
 * shows the dialog; the release button runs DoSave, and only its success closes the dialog as
 * accepted. DoSave locks the order, checks it again, stores the release and its log entry in one
 * transaction and then emits SendMessage.
 */
#include "frmCC.h"

#include "ActionLog.h"
#include "AppInfo.h"
#include "Button2.h"
#include "Database.h"
#include "DialogService.h"
#include "EditTextRules.h"
#include "FormMessage.h"
#include "ListGridOle.h"
#include "RepairOrderRow.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "ThemeManager.h"
#include "TransactionGuard.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// One value for both the log entry and the message to the lists, so that the two name the same
// action.
constexpr int ReleasedAction = DocumentActionVehicleReleased;

// One clock for all dialogs of the process, made on first use. While it is empty, releaseTime
// takes the system's time.
frmCC::Clock& releaseClock()
{
    static frmCC::Clock clock;
    return clock;
}

QRect releaseTwips(int left, int top, int width, int height)
{
    return QRect(ListGridOle::pixelsFromTwips(left), ListGridOle::pixelsFromTwips(top),
                 ListGridOle::pixelsFromTwips(width), ListGridOle::pixelsFromTwips(height));
}

} // namespace

frmCC::frmCC(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmCC"));
    setWindowTitle(QStringLiteral("车辆出厂"));
    setModal(true);
    setFixedSize(ListGridOle::pixelsFromTwips(6030), ListGridOle::pixelsFromTwips(4575));
    buildControls();
}

frmCC::~frmCC() = default;

void frmCC::setClock(Clock clock)
{
    releaseClock() = std::move(clock);
}

void frmCC::buildControls()
{
    m_time = new jqTxt_S(this);
    m_time->setObjectName(QStringLiteral("jqTxt(1)"));
    m_time->setCaption(QStringLiteral("出厂时间:"));
    m_time->setGeometry(releaseTwips(240, 240, 5400, 315));

    auto* label = new QLabel(QStringLiteral("出厂说明"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(releaseTwips(240, 780, 2400, 255));

    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("txtCC"));
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_note->setGeometry(releaseTwips(240, 1080, 5400, 2160));

    // The double line above the buttons.
    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("Line(%1)").arg(i));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(i == 0 ? QFrame::Sunken : QFrame::Raised);
        line->setGeometry(releaseTwips(120, 3390 + i * 30, 5760, 30));
    }

    // The index is the slot in m_button and part of the object name: 1 releases, 0 cancels.
    const struct
    {
        int index;
        const char* caption;
        QRect geometry;
    } buttons[] = {{1, "出厂(&C)", releaseTwips(3000, 3600, 1185, 405)},
                   {0, "取消(&U)", releaseTwips(4440, 3600, 1185, 405)}};
    for (const auto& b : buttons) {
        auto* button = new Button2(QString::fromUtf8(b.caption), this);
        button->setObjectName(QStringLiteral("But(%1)").arg(b.index));
        button->setGeometry(b.geometry);
        m_button[b.index] = button;
    }
    setTabOrder(m_time, m_note);
    setTabOrder(m_note, m_button[1]);
    setTabOrder(m_button[1], m_button[0]);
    // A failed or declined save leaves the dialog open with the note as typed, ready for another
    // try.
    connect(m_button[1], &Button2::Click, this, [this] {
        if (DoSave())
            accept();
    });
    connect(m_button[0], &Button2::Click, this, [this] { reject(); });
}

void frmCC::Ux_Init(SystemObject* pcSystem, int plCzID, qint64 plQxID)
{
    // Stored before the time is filled in, because releaseTimeText reads the login date through
    // m_system.
    m_system = pcSystem;
    m_progId = plCzID;
    m_orderId = plQxID;
    if (m_system && m_system->Theme())
        m_system->Theme()->ApplyToForm(this);
    m_time->setText(releaseTimeText());
    TextBoxSetup* setup = m_time->Setup();
    setup->setDataType(EditTextRules::TypeDate);
    setup->setShowTime(true);
    // Only shown: the time stored is read again when 出厂 is confirmed.
    m_time->setLocked(true);
    DialogService::showModal(this);
}

// QDialog's accept and reject both end here, so the borrowed system object is let go on either way
// out. DoSave needs it and therefore has to run before accept.
void frmCC::done(int result)
{
    m_system = nullptr;
    QDialog::done(result);
}

// The day is the login date, or today when there is no valid one; hour and minute come from the
// clock and the seconds are dropped. A clock at 9:05:42 gives 9:05:00 on that day.
QDateTime frmCC::releaseTime() const
{
    QDate day = m_system && m_system->AppInfo() ? m_system->AppInfo()->LoginDate() : QDate();
    if (!day.isValid())
        day = QDate::currentDate();
    const QTime now = releaseClock() ? releaseClock()() : QTime::currentTime();
    return QDateTime(day, QTime(now.hour(), now.minute(), 0));
}

// The work date in the machine's short form, then hour and minute without leading zeros.
QString frmCC::releaseTimeText() const
{
    const QDateTime at = releaseTime();
    // Five past nine reads 9:5:00, as arg writes the numbers unpadded.
    return ValueConverter::ShortDate(at.date())
           + QStringLiteral(" %1:%2:00").arg(at.time().hour()).arg(at.time().minute());
}

bool frmCC::DoSave()
{
    // Asked before the transaction starts, so the order is not locked while the user decides.
    if (DialogService::MsgBox(QStringLiteral("确认车辆出厂?"), DialogService::YesNo | DialogService::Information,
                              QStringLiteral("操作提示"))
        != DialogService::Yes)
        return false;
    Database* db = m_system ? m_system->Database() : nullptr;
    if (!db)
        return false;
    // What goes wrong inside the release's transaction is told once it is rolled back.
    auto failed = [](const QString& reason) {
        DialogService::tellAfterTransactions(QStringLiteral("DoSave:") + reason, DialogService::Critical, QStringLiteral("提示:"));
        return false;
    };

    TransactionGuard transaction(*db, Database::Level::FailsTogether);
    const RepairOrderRow order = RepairOrderRow::lock(*db, m_orderId);
    if (!db->Errors().Description().isEmpty())
        return failed(db->Errors().Description());
    // The order may have changed while the dialog was open.
    const QString refusal = order.releaseRefusal(*db, m_orderId);
    if (!refusal.isEmpty()) {
        DialogService::tellAfterTransactions(refusal, DialogService::Information, QStringLiteral("操作提示"));
        return false;
    }

    // An order already released keeps its stored time and note, while the action is still logged
    // and announced below. The test also protects sign: the bit is added, not OR-ed, and adding it
    // twice would carry into another bit.
    if (!order.released()) {
        const qint64 changed =
            db->Command(QStringLiteral("UPDATE qxdj SET 出厂日期 = :at, 出厂说明 = :note, sign = sign + %1,"
                                       " status = '已出厂' WHERE 单据ID = :id")
                            .arg(RepairOrderRow::ReleasedBit))
                .bind(QStringLiteral(":at"), releaseTime())
                .bind(QStringLiteral(":note"), m_note->toPlainText())
                .bind(QStringLiteral(":id"), m_orderId)
                .Execute();
        if (changed < 0) {
            // Copied before the rollback, so the text does not depend on what the rollback leaves
            // in Errors. The box waits until the transaction is over.
            const QString reason = db->Errors().Description();
            transaction.rollback();
            DialogService::MsgBox(reason);
            return false;
        }
    }

    ActionLog::DocumentAction logged;
    logged.progId = order.progId;
    logged.innerId = m_orderId;
    logged.action = ReleasedAction;
    logged.manipulation = QStringLiteral("出厂");
    logged.userId = ValueConverter::ToLong(m_system->AppInfo()->UserID());
    logged.userName = m_system->AppInfo()->UserName();
    // The log entry belongs to the release: if it cannot be written, the update is undone with it.
    if (!ActionLog::write(*db, logged)) {
        transaction.rollback();
        DialogService::MsgBox(QStringLiteral("出厂时记SU_Action出错!"), DialogService::Information,
                              QStringLiteral("操作提示"));
        return false;
    }
    if (!transaction.commit())
        return failed(db->Errors().Description());
    // The lists follow the order's own program, not the list that ran the tool.
    emit SendMessage(order.progId, FormMessageDocument, QString::number(m_orderId), ReleasedAction);
    return true;
}

#include "moc_frmCC.cpp"
