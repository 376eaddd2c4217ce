/*
 * Builds and runs the modal window in which a cashier collects payment on a settlement. The
 * constructor creates the controls in three parts and then connects them; Ux_Init loads the
 * settlement, restores the print choices, shows the window and saves those choices afterwards.
 * Clicks on the payment ways go to applyWay, which rearranges the payment boxes and sizes
 * everything below them, while typed amounts go to onChanged. Boxes and radio buttons are kept in
 * arrays whose indexes are used throughout the code and repeated in the object names. The text of
 * hidden box 4 holds the chosen way, and both the Enter key and combined() depend on it.
 */
#include "FrmChgJz.h"

#include "Button2.h"
#include "DialogService.h"
#include "LayoutFile.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "ThemeManager.h"
#include "jqTxt_S.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Converts layout units to pixels by integer division, so a remainder is dropped: 315 gives 21,
// and 2900 gives 193.
int px(int twips)
{
    return twips / 15;
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// A box and the gap after it make a row step of 495 twips, the distance between the tops 300, 795
// and 1290 in the payment frame.
constexpr int BoxHeight = 315;
constexpr int Gap = 180;

// One row of a layout table. The index is both the slot in m_box and the number in the object
// name; left and top are twips inside the parent frame. Rows marked hidden hold values without
// showing them.
struct Placed
{
    int index;
    const char* caption;
    int left;
    int top;
    bool hidden;
};

} // namespace

FrmChgJz::FrmChgJz(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmChgJz"));
    setWindowTitle(QStringLiteral("收款窗口"));
    setModal(true);
    // The controls come first because connectHandlers dereferences them. The starting texts are
    // also set before any handler is connected, so they do not reach onChanged.
    buildControls();
    connectHandlers();
}

FrmChgJz::~FrmChgJz() = default;

// The three builders must run before the loop below, which indexes the boxes they create; box 8
// comes from the bottom strip, not from a table.
void FrmChgJz::buildControls()
{
    buildAmountsFrame();
    buildPaymentFrame();
    buildBottomStrip();
    // Computed boxes: the cashier types only the amounts paid, the voucher and the rates.
    for (int index : {0, 2, 3, 4, 5, 6, 10, 12, 13, 15, 16, 17, 18, 20, 23, 30})
        m_box[index]->setLocked(true);
    m_box[14]->setText(QStringLiteral("100"));
    m_box[19]->setText(QStringLiteral("100"));
    m_box[8]->setText(QStringLiteral("1"));
    setUpAmountBoxes();
}

// Builds the upper frame from a table. Its 25 boxes, the six of the payment frame and box 8 fill
// the slots 0 to 31 once each, so a new box needs a free index.
void FrmChgJz::buildAmountsFrame()
{
    m_amounts = new QGroupBox(QStringLiteral("收款结账"), this);
    m_amounts->setObjectName(QStringLiteral("Frame(0)"));
    m_amounts->setGeometry(twipsRect(120, 60, 8400, 3300));
    // Three columns: base amount, rate, discounted amount; the totals below them.
    const Placed boxes[] = {
        {10, "服务金额：", 120, 300, false},  {9, "折扣率", 2900, 300, false},      {6, "折后金额：", 5600, 300, false},
        {5, "配件金额：", 120, 735, false},   {11, "折扣率", 2900, 735, false},     {12, "折后金额：", 5600, 735, false},
        {15, "其他金额：", 120, 1170, false}, {14, "折扣率", 2900, 1170, false},    {13, "折后金额：", 5600, 1170, false},
        {20, "管理金额：", 120, 1605, false}, {19, "折扣率", 2900, 1605, false},    {18, "折后金额：", 5600, 1605, false},
        {0, "应收金额：", 120, 2160, false},  {2, "", 3800, 2160, false},           {16, "折扣金额：", 5600, 2160, false},
        {23, "实收金额：", 120, 2640, false}, {30, "预收金额：", 2900, 2640, false}, {17, "折后应收：", 5600, 2640, false},
        {21, "减后服务金额", 0, 0, true},     {27, "减后配件金额", 0, 0, true},     {28, "减后其他金额", 0, 0, true},
        {29, "减后管理金额", 0, 0, true},     {25, "配件积分系数", 0, 0, true},     {26, "服务积分系数", 0, 0, true},
        {22, "差额", 0, 0, true},
    };
    for (const Placed& placed : boxes) {
        auto* box = new jqTxt_S(m_amounts);
        box->setObjectName(QStringLiteral("jqTxt(%1)").arg(placed.index));
        box->setCaption(QString::fromUtf8(placed.caption));
        box->setGeometry(twipsRect(placed.left, placed.top, placed.index == 2 ? 1500 : 2600, BoxHeight));
        // The caption takes its width out of the box: none for box 2, which has the check box ChkD
        // as its label, 700 for the four rates and 1050 for the others.
        box->Setup()->setCaptionWidth(placed.index == 2 ? 0 : (placed.index == 9 || placed.index == 11 || placed.index == 14 || placed.index == 19) ? 700 : 1050);
        if (placed.hidden)
            box->hide();
        m_box[placed.index] = box;
    }
    // Ends at 2900 + 900 = 3800 twips, exactly where box 2 begins, and so labels it.
    m_chkD = new QCheckBox(QStringLiteral("代金券"), m_amounts);
    m_chkD->setObjectName(QStringLiteral("ChkD"));
    m_chkD->setGeometry(twipsRect(2900, 2160, 900, BoxHeight));
}

// Boxes 7 and 3 share the top 795, and 24 and 31 share 1290, because applyWay decides which of
// them appear. The frame gets no geometry here, nor do the strip and the window get their sizes in
// the builders, so applyWay has to run before the window is shown.
void FrmChgJz::buildPaymentFrame()
{
    m_payment = new QGroupBox(QStringLiteral("客户付款"), this);
    m_payment->setObjectName(QStringLiteral("Frame(1)"));
    const Placed boxes[] = {
        {1, "  实付金额：", 120, 300, false},  {7, "信用卡付款：", 120, 795, false},
        {24, "会员卡付款：", 120, 1290, false}, {3, "  找零金额：", 120, 795, false},
        {31, "冲预收金额：", 120, 1290, false}, {4, "  付款方式：", 120, 300, true},
    };
    for (const Placed& placed : boxes) {
        auto* box = new jqTxt_S(m_payment);
        box->setObjectName(QStringLiteral("jqTxt(%1)").arg(placed.index));
        box->setCaption(QString::fromUtf8(placed.caption));
        box->setGeometry(twipsRect(placed.left, placed.top, 3600, BoxHeight));
        box->Setup()->setCaptionWidth(1200);
        if (placed.hidden)
            box->hide();
        m_box[placed.index] = box;
    }
    m_difference = new QGroupBox(QStringLiteral("差额处理"), m_payment);
    m_difference->setObjectName(QStringLiteral("Frame(2)"));
    // Radio buttons exclude each other within one parent. These two sit in their own group box, so
    // choosing between them leaves the payment way in the bottom strip as it is.
    m_opt[3] = new QRadioButton(QStringLiteral("客户欠款 0元"), m_difference);
    m_opt[4] = new QRadioButton(QStringLiteral("客户优惠 0元"), m_difference);
    m_opt[3]->setGeometry(twipsRect(240, 300, 3000, BoxHeight));
    m_opt[4]->setGeometry(twipsRect(240, 735, 3000, BoxHeight));
    m_opt[3]->setChecked(true);
    for (int i : {3, 4})
        m_opt[i]->setObjectName(QStringLiteral("Opt(%1)").arg(i));
}

void FrmChgJz::buildBottomStrip()
{
    m_bottom = new QFrame(this);
    m_bottom->setObjectName(QStringLiteral("Frame(3)"));
    m_bottom->setFrameShape(QFrame::NoFrame);
    const struct
    {
        int index;
        const char* caption;
        int left;
    } ways[] = {{0, "现金", 120}, {1, "信用卡", 1020}, {2, "联合结帐", 2020}, {5, "会员卡", 3220}};
    // The index is the slot in m_opt; 3 and 4 are missing here because the difference frame uses
    // them.
    for (const auto& way : ways) {
        m_opt[way.index] = new QRadioButton(QString::fromUtf8(way.caption), m_bottom);
        m_opt[way.index]->setObjectName(QStringLiteral("Opt(%1)").arg(way.index));
        m_opt[way.index]->setGeometry(twipsRect(way.left, 60, 1100, BoxHeight));
    }
    m_opt[0]->setChecked(true);
    m_chkY = new QCheckBox(QStringLiteral("冲预收金额"), m_bottom);
    m_chkY->setObjectName(QStringLiteral("ChkY"));
    m_chkY->setGeometry(twipsRect(4400, 60, 1500, BoxHeight));
    m_chkY->setChecked(true);
    m_chk = new QCheckBox(QStringLiteral("打印结算单"), m_bottom);
    m_chk->setObjectName(QStringLiteral("Chk"));
    m_chk->setGeometry(twipsRect(120, 480, 1500, BoxHeight));
    m_chk->setChecked(true);
    auto* copies = new jqTxt_S(m_bottom);
    copies->setObjectName(QStringLiteral("jqTxt(8)"));
    copies->setCaption(QStringLiteral("打印份数"));
    copies->setGeometry(twipsRect(1700, 480, 1800, BoxHeight));
    copies->Setup()->setCaptionWidth(900);
    m_box[8] = copies;
    const char* captions[] = {"确定(&D)", "取消(&C)"};
    for (int i = 0; i < 2; ++i) {
        m_but[i] = new Button2(QString::fromUtf8(captions[i]), m_bottom);
        m_but[i]->setObjectName(QStringLiteral("But(%1)").arg(i));
        m_but[i]->setGeometry(twipsRect(5800 + i * 1300, 420, 1200, 375));
        // A click leaves the focus in the box typed last, so that 确定 judges what it holds
        // before anything is posted, and 取消 closes without judging it.
        m_but[i]->setFocusPolicy(Qt::TabFocus);
    }
}

void FrmChgJz::connectHandlers()
{
    for (int index : {1, 2, 7, 9, 11, 14, 19, 24, 31})
        connect(m_box[index], &jqTxt_S::TextChanged, this, [this, index](int) { onChanged(index); });
    // The clicked signal comes from the user, not from setChecked, so code that changes one of
    // these buttons must call applyWay itself.
    for (int index : {0, 1, 2, 5})
        connect(m_opt[index], &QRadioButton::clicked, this, [this] { applyWay(); });
    connect(m_chkY, &QCheckBox::clicked, this, [this] { applyWay(); });
    connect(m_chkD, &QCheckBox::clicked, this, [this] { onChkD(); });
    // The window closes as accepted only when FileSave succeeds; otherwise it stays open with what
    // was typed.
    connect(m_but[0], &Button2::Click, this, [this] {
        if (FileSave())
            accept();
    });
    connect(m_but[1], &Button2::Click, this, [this] { reject(); });
    // Enter in the box that takes the last amount of the way confirms (eventFilter). The window
    // sees the key before the box, which would judge what it holds and move on: 确定 judges it.
    for (int index : {1, 24})
        m_box[index]->editor()->installEventFilter(this);
}

bool FrmChgJz::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With 联合结帐 the last box is 24, otherwise it is 1. Enter in box 1 during a combined
        // payment therefore goes on to the box as usual.
        const QObject* last = m_box[combined() ? 24 : 1]->editor();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == last) {
            m_but[0]->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Returns false without showing the window when loading fails, and true once the window has
// closed, whether the payment was confirmed or cancelled. The codes object is kept by pointer and
// must outlive the window.
bool FrmChgJz::Ux_Init(SystemObject* system, qint64 settlementId, clsKjType* codes)
{
    moSystem = system;
    moKj = codes;
    mlJsID = settlementId;
    if (!LoadData())
        return false;
    if (moSystem && moSystem->Theme())
        moSystem->Theme()->ApplyToForm(this);
    // The settings are read before the window opens and compared after it closes, so a changed
    // print choice is kept even when the cashier cancels.
    readPrintSettings();
    DialogService::showModal(this);
    writePrintSettings();
    return true;
}

void FrmChgJz::readPrintSettings()
{
    const QString file = GetLayoutFileName(QStringLiteral("FrmChgJz"), moSystem);
    // The state of the control is the default, so a missing setting leaves it unchanged. The value
    // read is remembered for the comparison in writePrintSettings.
    msPrint = ReadSetting(file, QStringLiteral("Chk"), QStringLiteral("value"), m_chk->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    msCopies = ReadSetting(file, QStringLiteral("Txt"), QStringLiteral("value"), m_box[8]->Text());
    m_chk->setChecked(msPrint == QLatin1String("1"));
    m_box[8]->setText(msCopies);
}

// Only what the cashier changed is written: the file is shared by every workstation.
void FrmChgJz::writePrintSettings()
{
    const QString file = GetLayoutFileName(QStringLiteral("FrmChgJz"), moSystem);
    const QString print = m_chk->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (print != msPrint)
        WriteSetting(file, QStringLiteral("Chk"), QStringLiteral("value"), print);
    if (m_box[8]->Text() != msCopies)
        WriteSetting(file, QStringLiteral("Txt"), QStringLiteral("value"), m_box[8]->Text());
}

bool FrmChgJz::combined() const
{
    return m_box[4]->Text() == QStringLiteral("联合结帐");
}

bool FrmChgJz::prepaymentShown() const
{
    // isHidden reflects the box's own flag, so the answer also holds before the window is on
    // screen, when isVisible would still be false.
    return !m_box[31]->isHidden();
}

// Twips inside the payment frame; the frame, the strip below it and the window follow the last
// box of the way.
void FrmChgJz::applyWay()
{
    const bool join = m_opt[2]->isChecked();
    int below = 300;  // top of the box under 实付金额
    m_box[1]->setCaption(join ? QStringLiteral("  现金付款：") : QStringLiteral("  实收金额："));
    m_box[1]->show();
    m_box[4]->hide();
    if (join) {
        // Puts box 7 at 795 and box 24 at 1290, leaving below at 1290 for whatever follows.
        for (int index : {7, 24}) {
            below += BoxHeight + Gap;
            m_box[index]->move(px(120), px(below));
            m_box[index]->show();
        }
        m_box[3]->hide();
        m_box[3]->setText(QString());
        m_box[4]->setText(QStringLiteral("联合结帐"));
    } else {
        // Emptied as well as hidden, so that card amounts typed for a combined payment do not
        // remain under a single way.
        for (int index : {7, 24}) {
            m_box[index]->hide();
            m_box[index]->setText(QString());
        }
        below += BoxHeight + Gap;
        m_box[3]->move(px(120), px(below));
        m_box[3]->show();
        // Box 4 stays hidden and serves as the record of the way. Its text for a combined payment
        // must match the one combined() compares with.
        m_box[4]->setText(m_opt[1]->isChecked()   ? QStringLiteral("信用卡付款")
                          : m_opt[5]->isChecked() ? QStringLiteral("会员卡付款")
                                                  : QStringLiteral("现金付款"));
    }
    // The prepayment box needs both the tick and mbPrepayment. It takes the next row, 1290 after a
    // single way or 1785 after a combined one; otherwise it is hidden but keeps its text.
    if (m_chkY->isChecked() && mbPrepayment) {
        below += BoxHeight + Gap;
        m_box[31]->move(px(120), px(below));
        m_box[31]->show();
    } else {
        m_box[31]->move(px(120), px(below));
        m_box[31]->hide();
    }
    // The amounts frame ends at 60 + 3300 = 3360, so this leaves 60 twips between the frames; a
    // change of its height must be carried over here.
    const int frameTop = 3420;
    // For cash without prepayment, below is 795, so the frame is 1290 high, the strip starts at
    // 4890 and the window is 6370 twips, or 424 pixels, high. Combined with prepayment, below is
    // 1785 and the window is 490 pixels high.
    const int frameHeight = below + BoxHeight + Gap;
    m_payment->setGeometry(twipsRect(120, frameTop, 8400, frameHeight));
    // The minimum keeps room for both radio buttons, the lower of which ends at 735 + 315 = 1050.
    // In the cash case 1290 - 180 - 240 gives only 870, so 1100 is used.
    m_difference->setGeometry(twipsRect(4200, 240, 4000, qMax(frameHeight - Gap - 240, 1100)));
    const int stripTop = frameTop + frameHeight + Gap;
    m_bottom->setGeometry(twipsRect(120, stripTop, 8400, 900));
    setFixedSize(px(8640), px(stripTop + 900 + 580));
}

// Ticking only unlocks box 2 for typing. Unticking locks and empties it, and onChanged(2) has to
// follow in either case.
void FrmChgJz::onChkD()
{
    if (mbLoading)
        return;
    if (m_chkD->isChecked()) {
        m_box[2]->setLocked(false);
        return;
    }
    m_box[2]->setLocked(true);
    // Read before the text is cleared: a box holding 50 signals the change itself, while one
    // already empty signals nothing and needs the direct call.
    const bool wasEmpty = m_box[2]->Text().isEmpty();
    m_box[2]->setText(QString());
    if (wasEmpty)
        onChanged(2);  // an emptied box says so itself
}

#include "moc_FrmChgJz.cpp"
