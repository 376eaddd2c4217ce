/*
 * Checks the member menu against the classes this library registers, then saves one top-up on the
 * same data. The test applies the demo data, signs in and collects the factories; each class named
 * by a menu row is then created, initialised, refreshed and cleared. The top-up form is created
 * directly, without its factory.
 */
#include "MemberFixture.h"

#include "ClassRegistrar.h"
#include "Hy_Cz.h"
#include "IFormUI.h"
#include "SchemaBuilder.h"

#include <QMap>
#include <QWidget>

#include <memory>

extern "C" void garagedesk_register_classes(ClassRegistrar* registrar);

namespace {

// Takes the place of the real registrar and keeps the factories by class identifier, so the test
// can look up and call each one itself. A second factory under the same identifier would replace
// the first.
class FactoryList : public ClassRegistrar
{
public:
    void add(const QString& classId, Factory factory) override { factories.insert(classId, factory); }
    QMap<QString, Factory> factories;
};

// The demonstration account set: every member program of this library in the menu opens, and the demo member's
// card takes a top-up.
class DemoMenuTest : public AccountSetFixture
{
};

TEST_P(DemoMenuTest, TheMemberMenuOpensItsProgramsOnTheDemoData)
{
    SchemaBuilder builder(db());
    ASSERT_TRUE(builder.applyDemo()) << builder.lastError().toStdString();
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    FactoryList classes;
    garagedesk_register_classes(&classes);

    const Recordset rs = db().Command(QStringLiteral("select xt_menu.menucode, xt_objects.ProgID, xt_objects.progClsID"
                                                     " from xt_menu inner join xt_objects on xt_menu.progID = xt_objects.ProgID"
                                                     " where xt_menu.parent = '0301' and xt_objects.progClsID like 'masterforms.%'"
                                                     " order by xt_menu.menuorder"))
                             .Recordset();
    // The exact count also keeps the loop below from passing on an empty result.
    ASSERT_EQ(rs.RecordCount(), 3);
    Recordset rows = rs;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const QString classId = rows.Fields(QStringLiteral("progClsID")).toString();
        ASSERT_TRUE(classes.factories.contains(classId)) << classId.toStdString();
        // Each form gets a host of its own, declared first so that it outlives the calls made on
        // the form in this pass.
        QWidget host;
        auto* form = qobject_cast<IFormUI*>(classes.factories.value(classId)(&host));
        ASSERT_NE(form, nullptr) << classId.toStdString();
        EXPECT_TRUE(form->Init(&system(), rows.Fields(QStringLiteral("ProgID")).toInt(), 0)) << classId.toStdString();
        EXPECT_TRUE(form->Refresh()) << classId.toStdString();
        form->Clear();
    }

    ScriptedDialogs dialogs;
    Hy_Cz topUp;
    ASSERT_TRUE(topUp.Init(&system(), 200061, 0));
    ASSERT_TRUE(topUp.FileNew());
    // Only the card number and the amount are typed, so the name expected at the end must have
    // been filled in by the form.
    typeInto(topUp.box(Hy_Cz::CardBox), QStringLiteral("88000001"));
    typeInto(topUp.box(Hy_Cz::AmountBox), QStringLiteral("200"));
    ASSERT_TRUE(topUp.FileSave()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(topUp.box(Hy_Cz::NameBox)->Text(), QStringLiteral("张伟"));
}

GD_INSTANTIATE_DB_TEST(DemoMenuTest);

} // namespace
