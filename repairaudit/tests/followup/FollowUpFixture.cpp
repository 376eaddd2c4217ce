#include "FollowUpFixture.h"

#include <QTest>

#include "Button2.h"
#include "CheckParameters.h"
#include "ICheckUI.h"
#include "frmHF.h"
#include "jqTxt_S.h"

namespace {

// What the settlement's own auditor writes before the follow-up plan runs: the settlement audited.
class SettlementStamp : public QObject, public ICheckUI
{
    Q_OBJECT
    Q_INTERFACES(ICheckUI)

public:
    explicit SettlementStamp(QObject* parent = nullptr) : QObject(parent) {}
    bool Init(SystemObject* poSystem, CheckParameters*, bool) override
    {
        m_system = poSystem;
        return false;
    }
    bool Clear() override { return false; }
    bool IsCanCheck(int, int, int) override { return true; }
    // Action 0 writes smark 02 and sign 1, any other action 01 and 0. Success means exactly one
    // row changed, so an id without a settlement updates nothing and makes the check fail.
    bool Check(int, int plID, int pemCheckAction) override
    {
        return m_system->Database()
                   ->Command(QStringLiteral("UPDATE qxjs SET smark = :smark, sign = :sign WHERE 单据ID = :id"))
                   .bind(QStringLiteral(":smark"), pemCheckAction == 0 ? QStringLiteral("02") : QStringLiteral("01"))
                   .bind(QStringLiteral(":sign"), pemCheckAction == 0 ? 1 : 0)
                   .bind(QStringLiteral(":id"), plID)
                   .Execute()
               == 1;
    }
    CheckParameters* cParameter() override { return m_parameters; }
    void setCParameter(CheckParameters* RHS) override { m_parameters = RHS; }
    QString Author() override { return {}; }
    QString Version() override { return QStringLiteral("1"); }
    QString FriendlyName() override { return {}; }
    QString Description() override { return QStringLiteral("结算单审核(测试)"); }
    IError* Error() override { return nullptr; }

private:
    SystemObject* m_system = nullptr;
    CheckParameters* m_parameters = nullptr;
};

void registerClasses()
{
    // SetUp runs for each test, but the class registry is one shared instance; the static
    // initialiser fills it once per process.
    static const bool registered = [] {
        garagedesk_register_classes(&ClassRegistry::instance());
        ClassRegistry::instance().add(QStringLiteral("followuptest.SettlementStamp"),
                                      [](QObject* parent) -> QObject* { return new SettlementStamp(parent); });
        // The picker's constructor takes no parent, so the one offered here is dropped and the
        // widget starts without an owner.
        ClassRegistry::instance().add(QStringLiteral("followuptest.DepartmentPicker"),
                                      [](QObject*) -> QObject* { return new DepartmentPicker; });
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace

void FollowUpFixture::SetUp()
{
    AccountSetFixture::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    registerClasses();
    // The order counts: the DELETE must come before the inserts into the same table, or it would
    // remove them too. Dialog tests rely on the fixed keys: 95001 holds the days, 95002 the
    // subject, 95003 the department, and departments 1 and 4 are no warehouses. Settlement 101
    // asks for a follow-up (是否回访 1), 102 does not.
    execAll({
        "UPDATE xt_pickers SET progClsID = 'followuptest.DepartmentPicker' WHERE pickername = 'pdmbm'",
        "INSERT INTO pdmbm (部门ID, 部门名称) VALUES (1, '机修车间')",
        "INSERT INTO pdmbm (部门ID, 部门名称, 组织类型) VALUES (2, '配件仓库', 2)",
        "INSERT INTO pdmbm (部门ID, 部门名称, 组织类型) VALUES (4, '客服部', 1)",
        "INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) VALUES (95001, 500013, '回访模板', '01', '间隔天数', '7')",
        "INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) VALUES (95002, 500013, '回访模板', '02', '回访主题', '保养后回访')",
        "INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) VALUES (95003, 500013, '回访模板', '03', '回访部门', '客服部')",
        "INSERT INTO qxjs (单据ID, progid, 结算单号, 结算日期, 汽修ID, 是否回访) VALUES (101, 500013, 'JS101', '2024-05-03 14:20:00', 11, 1)",
        "INSERT INTO qxjs (单据ID, progid, 结算单号, 结算日期, 汽修ID, 是否回访) VALUES (102, 500013, 'JS102', '2024-05-04 10:00:00', 12, 0)",
        // The standard registrations of these programs give way to the stand-in settlement auditor.
        "DELETE FROM xt_objectsWorkCzID WHERE progid IN (500013, 500032)",
        "INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) VALUES (500013, '1', 1, 'followuptest.SettlementStamp')",
        "INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) VALUES (500013, '1', 2, 'repairaudit.clsJSToHF')",
        "INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid) VALUES (500032, '1', 1, 'repairaudit.clsHF')",
    });
}

void FollowUpFixture::execAll(std::initializer_list<const char*> statements)
{
    // A failed assertion leaves only exec, so the remaining statements still run and each failure
    // is reported with its own SQL.
    for (const char* sql : statements)
        exec(QString::fromUtf8(sql));
}

void FollowUpFixture::exec(const QString& sql, const QVariantMap& values)
{
    SqlCommand command = db().Command(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        command.bind(it.key(), it.value());
    // Only a negative result counts as failure; a statement that matches no row returns 0 and
    // passes without notice.
    ASSERT_GE(command.Execute(), 0) << sql.toStdString() << ": " << db().Errors().Description().toStdString();
}

QVariant FollowUpFixture::scalar(const QString& sql, const QVariantMap& values)
{
    SqlCommand command = db().Command(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        command.bind(it.key(), it.value());
    // Nothing is asserted here, so a failing query has to show in the caller's comparison.
    return command.Scalar();
}

QStringList FollowUpFixture::rows(const QString& sql, const QVariantMap& values)
{
    SqlCommand command = db().Command(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        command.bind(it.key(), it.value());
    QStringList result;
    Recordset rs = command.Recordset();
    EXPECT_TRUE(rs.isValid()) << sql.toStdString() << ": " << db().Errors().Description().toStdString();
    for (rs.MoveFirst(); rs.isValid() && !rs.Eof(); rs.MoveNext()) {
        QStringList row;
        for (int c = 0; c < rs.FieldCount(); ++c) {
            // A backend may return a real date-time or plain text. Only the former is reformatted,
            // so 2024-05-03 14:20:00 reads the same from either and tests need a single expected
            // string.
            const QVariant v = rs.Fields(c);
            const QDateTime at = ValueConverter::toDateTime(v);
            // Dates as the file database keeps them, whichever backend read them.
            row << (v.metaType().id() == QMetaType::QDateTime && at.isValid()
                        ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                        : ValueConverter::ToText(v));
        }
        result << row.join(QLatin1Char('|'));
    }
    return result;
}

bool FollowUpFixture::audit(int program, qint64 id, int action)
{
    AuditRun run(&system());
    // The header table and key must belong to the program: every program other than the
    // settlement's is run on qxhf, so a third program needs its own branch.
    if (program == SettlementProgram)
        run.setHeader(QStringLiteral("qxjs"), QStringLiteral("单据ID"));
    else
        run.setHeader(QStringLiteral("qxhf"), QStringLiteral("回访ID"));
    return run.run(program, int(id), action);
}

void FollowUpFixture::answerPlan(const QString& date, const QString& department, const QString& subject)
{
    // The texts are captured by value because the handler runs after answerPlan has returned, when
    // references to its parameters would be dead.
    dialogs.onModal([this, date, department, subject](QWidget* window) {
        auto* dialog = qobject_cast<frmHF*>(window);
        ASSERT_NE(dialog, nullptr);
        // Taken before any box is changed, so found and foundDepartmentId hold what the dialog
        // itself proposed.
        found = {dialog->textBox(1)->Text(), dialog->textBox(0)->Text(), dialog->textBox(2)->Text()};
        foundDepartmentId = dialog->textBox(0)->Value();
        if (!date.isNull())
            dialog->textBox(1)->setText(date);
        // Null and empty differ: null keeps the proposed department, empty clears both name and
        // id. Filling the box directly goes round the picker, so the id is looked up here and set
        // along with the name.
        if (!department.isNull()) {
            dialog->textBox(0)->setText(department);
            dialog->textBox(0)->setValue(
                department.isEmpty() ? QVariant()
                                     : scalar(QStringLiteral("SELECT 部门ID FROM pdmbm WHERE 部门名称 = :n"),
                                              {{QStringLiteral(":n"), department}}));
        }
        if (!subject.isNull())
            dialog->textBox(2)->setText(subject);
        QTest::mouseClick(dialog->button(0), Qt::LeftButton);
    });
}

// Leaves found and foundDepartmentId untouched, so after a cancel they still hold the values of an
// earlier answerPlan, if there was one.
void FollowUpFixture::cancelPlan()
{
    dialogs.onModal([](QWidget* window) {
        auto* dialog = qobject_cast<frmHF*>(window);
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->button(1), Qt::LeftButton);
    });
}

#include "FollowUpFixture.moc"
