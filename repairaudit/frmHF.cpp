/*
 * Shows a modal dialog that plans a follow-up visit for one settlement and keeps the answer for
 * its caller. The constructor builds the controls once. Ux_Init then resets them for each use and
 * LoadData proposes a date, subject and department from the database. The boxes reach the system
 * object through moSystem, which is set by Ux_Init and dropped by done, so lookups work only
 * between those two calls. save checks the date, stores the answer in members and closes the
 * dialog, and GetData copies those members out afterwards.
 */
#include "frmHF.h"

#include "Button2.h"
#include "Database.h"
#include "DialogService.h"
#include "EditTextRules.h"
#include "ListGridOle.h"
#include "PickerField.h"
#include "ProgramNumbers.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

#include <cmath>
#include <stdexcept>

namespace {

int px(int twips)
{
    return ListGridOle::pixelsFromTwips(twips);
}

// Position and size are converted separately, so rounding can shift an edge by a pixel against a
// neighbour measured in twips.
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

} // namespace

frmHF::frmHF(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmHF"));
    setWindowTitle(QStringLiteral("回访安排"));
    setModal(true);
    setFixedSize(px(5580), px(3960));
    buildControls();
}

frmHF::~frmHF() = default;

// The array order decides the tab chain, while the enum index decides the slot in m_box and the
// object name. The date box therefore comes first in the chain yet is named jqTxt(1). Keep the two
// apart when adding a box.
void frmHF::buildControls()
{
    struct Placed
    {
        int index;
        const char* caption;
        QRect geometry;
    };
    // In tab order.
    const Placed boxes[] = {
        {DateBox, "计划回访日期:", twipsRect(465, 705, 3195, 315)},
        {DepartmentBox, "计划回访部门:", twipsRect(465, 1327, 3195, 315)},
        {SubjectBox, " 回 访 主 题:", twipsRect(465, 1950, 4605, 315)},
    };
    QWidget* previous = nullptr;
    for (const Placed& placed : boxes) {
        auto* box = new jqTxt_S(this);
        box->setObjectName(QStringLiteral("jqTxt(%1)").arg(placed.index));
        box->setCaption(QString::fromUtf8(placed.caption));
        box->setGeometry(placed.geometry);
        // One caption width, so that the three boxes start under each other.
        box->Setup()->setCaptionWidth(1260);
        m_box[placed.index] = box;
        // The first box has no predecessor. The same variable runs on into the button loop, which
        // makes the chain date, department, subject, save, cancel.
        if (previous)
            setTabOrder(previous, box);
        previous = box;
        connect(box, &jqTxt_S::PopupRequest, this, [this](int, QVariant v, QVariant a, QVariant b, QVariant c) {
            QVariant result;
            // moSystem is read when the signal arrives, not when it is connected: the dialog is
            // built before Ux_Init supplies a system, and done clears it again.
            if (moSystem)
                moSystem->ShowPopup(v.toString(), a, b, c, -1, result);
        });
    }
    // The subject and the date are looked up as every plain box is; the department through the
    // department picker, which offers departments only.
    for (int index : {int(DateBox), int(SubjectBox)}) {
        // The slot answers through the value and shown pointers, which the emitter can read only
        // if the slot has run before the emit returns.
        connect(m_box[index], &jqTxt_S::ValidateText, this,
                [this, index](int, QString text, QString text2, QString text3, QVariant* value, QString* shown) {
                    if (moSystem)
                        moSystem->LookupText(text, text2, text3, m_box[index]->Text(), *value, *shown);
                },
                Qt::DirectConnection);
    }
    // The picker gets a function instead of a pointer because no system object exists yet when the
    // constructor runs this.
    PickerField{.name = QStringLiteral("pdmbm"),
                .parameters = {{QStringLiteral("pdmbmsfmx"), 1}, {QStringLiteral("pdmbmzzlx"), 1}},
                .typed = PickerField::IdWhenFound}
        .bindBox(m_box[DepartmentBox], [this] { return moSystem.data(); }, [] { return 0; });

    const struct
    {
        const char* caption;
        QRect geometry;
    } buttons[] = {{"保  存&S", twipsRect(2130, 3075, 1005, 375)}, {"取  消&U", twipsRect(3345, 3075, 1005, 375)}};
    for (int i = 0; i < 2; ++i) {
        m_btn[i] = new Button2(QString::fromUtf8(buttons[i].caption), this);
        m_btn[i]->setObjectName(QStringLiteral("btn(%1)").arg(i));
        m_btn[i]->setGeometry(buttons[i].geometry);
        setTabOrder(previous, m_btn[i]);
        previous = m_btn[i];
    }
    connect(m_btn[0], &Button2::Click, this, [this] { save(); });
    connect(m_btn[1], &Button2::Click, this, [this] { reject(); });
}

jqTxt_S* frmHF::textBox(int index) const
{
    // An index outside 0 to 2 gives null instead of reading past the array.
    return index >= 0 && index < BoxCount ? m_box[index] : nullptr;
}

Button2* frmHF::button(int index) const
{
    return index >= 0 && index < 2 ? m_btn[index] : nullptr;
}

// The order matters: the boxes are emptied and set up first, then moSystem and mlID are stored,
// because LoadData needs both. plBmID and psZT are only remembered for GetData and do not fill the
// boxes.
QVariant frmHF::Ux_Init(SystemObject* pcSystem, int /*plItem*/, qint64 plID, qint64 plBmID, const QString& psZT)
{
    // Each use starts as a freshly loaded window: boxes set up and empty, no answer yet.
    for (jqTxt_S* box : m_box) {
        box->setText(QString());
        // The value is cleared along with the text, since save reads the department id from the
        // value and would otherwise return the one from the previous use.
        box->setValue(QVariant());
    }
    InitTextBoxes();
    mbOk = false;

    moSystem = pcSystem;
    mlID = plID;
    mlBmID = plBmID;
    msZT = psZT;
    setWindowTitle(QStringLiteral("回访安排"));
    m_box[DateBox]->setCaption(QStringLiteral("计划回访日期:"));
    m_box[DepartmentBox]->setCaption(QStringLiteral("计划回访部门:"));
    LoadData();
    return QVariant();
}

// The date is judged by its data type, the department by the event that the picker answers. The
// subject gets no setup here and stays free text.
void frmHF::InitTextBoxes()
{
    TextBoxSetup* date = m_box[DateBox]->Setup();
    date->setHelpButton(true);
    date->setHelpMenu(true);
    date->setJudgeType(TextBoxSetup::JudgeByType);
    date->setHelpType(TextBoxSetup::DateHelp);
    date->setDataType(EditTextRules::TypeDate);

    TextBoxSetup* department = m_box[DepartmentBox]->Setup();
    department->setHelpButton(true);
    department->setHelpMenu(true);
    department->setHelpType(TextBoxSetup::LookupHelp);
    department->setJudgeTime(1);
    // Built from the caption that buildControls set, giving "计划回访部门:输入有误，请重新输入！". Ux_Init assigns
    // the captions again only after this call.
    department->setErrorMessage(m_box[DepartmentBox]->Caption().trimmed() + QStringLiteral("输入有误，请重新输入！"));
    department->setJudgeType(TextBoxSetup::JudgeByEvent);
}

// Reads one template setting of the settlement program by its caption. moSystem is used unchecked,
// so call it only after LoadData has found a database.
QString frmHF::templateText(const QString& caption) const
{
    return ValueConverter::ToText(moSystem->Database()
                                      ->Command(QStringLiteral("select text from xt_billattribute where progid=:prog"
                                                               " and attribute='回访模板' and caption=:caption"),
                                                1)
                                      .bind(QStringLiteral(":prog"), ProgramNumber::Settlement)
                                      .bind(QStringLiteral(":caption"), caption)
                                      .Scalar());
}

void frmHF::LoadData()
{
    Database* db = moSystem ? moSystem->Database() : nullptr;
    if (!db)
        return;
    try {
        const QVariant settled =
            db->Command(QStringLiteral("select 结算日期 from qxjs where 单据ID=:id"), 1).bind(QStringLiteral(":id"), mlID).Scalar();
        const QDateTime settledOn = ValueConverter::toDateTime(settled);
        // Without a settlement date there is nothing to count from, so the throw skips the subject
        // and department too. The message travels as UTF-8 and is read back as UTF-8 in the
        // handler.
        if (!settledOn.isValid())
            throw std::runtime_error(QStringLiteral("结算日期[%1]不是有效的日期").arg(ValueConverter::ToText(settled)).toStdString());
        // The setting is text and may hold a fraction, which llround rounds half away from zero.
        // With 7 days, a settlement of 2024-03-15 proposes 2024-03-22; 2.5 days would count as 3.
        const double days = ValueConverter::leadingNumber(templateText(QStringLiteral("间隔天数")));
        m_box[DateBox]->setText(ValueConverter::ShortDate(settledOn.date().addDays(qint64(std::llround(days)))));
        m_box[SubjectBox]->setText(templateText(QStringLiteral("回访主题")));

        const QString department = templateText(QStringLiteral("回访部门"));
        const qint64 id = ValueConverter::ToId(db->Command(QStringLiteral("select 部门ID from pdmbm where 部门名称=:name"), 1)
                                                   .bind(QStringLiteral(":name"), department)
                                                   .Scalar());
        // Name and id are filled together or not at all, so an unknown department name leaves the
        // box empty instead of showing a name without an id.
        if (id > 0) {
            m_box[DepartmentBox]->setValue(id);
            m_box[DepartmentBox]->setText(department);
        }
    } catch (const std::exception& failure) {
        DialogService::MsgBox(QStringLiteral("LoadData::") + QString::fromUtf8(failure.what()), DialogService::OKOnly);
    }
}

// Only the date is compulsory. Each failed check returns before any member changes, so GetData
// still gives what Ux_Init stored.
void frmHF::save()
{
    jqTxt_S* date = m_box[DateBox];
    if (date->Text().trimmed().isEmpty()) {
        DialogService::MsgBox(QStringLiteral("请输入") + date->Caption() + QStringLiteral("!"), DialogService::Information,
                              QStringLiteral("操作提示"));
        return;
    }
    // The date box judges typed text itself and says what is wrong; the window stays open.
    if (!date->IsValid())
        return;
    const QDateTime day = ValueConverter::toDateTime(date->Text().trimmed());
    if (!day.isValid())
        return;
    mdtDay = day.date();
    mlBmID = ValueConverter::ToId(m_box[DepartmentBox]->Value());
    msZT = m_box[SubjectBox]->Text();
    // Set before accept, which closes through done; done leaves the flag alone for an accepted
    // result.
    mbOk = true;
    accept();
}

// QDialog sends both accept and reject through here, which makes it the one place to drop the
// system object. Another use needs Ux_Init again.
void frmHF::done(int result)
{
    // Closed by 取消 or by the window's frame: no answer.
    if (result != Accepted)
        mbOk = false;
    moSystem = nullptr;
    QDialog::done(result);
}

// The outcome is in pbOk; the return value is false in either case. All four pointers are written
// unchecked and must not be null. Use the day only when pbOk is true, since Ux_Init does not reset
// it.
bool frmHF::GetData(bool* pbOk, QDate* pdtDay, qint64* plBmID, QString* psZT) const
{
    *pbOk = mbOk;
    *pdtDay = mdtDay;
    *plBmID = mlBmID;
    *psZT = msZT;
    return false;
}

#include "moc_frmHF.cpp"
