#include "../LibraryClasses.h"
#include "AccountSetFixture.h"
#include "Database.h"
#include "IFormUI.h"
#include "Recordset.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <memory>

namespace {

// A page of another program, in a colour no form of ours uses.
class PageBelow : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// Every program of this library on the demonstration account set, opened as the editor opens it.
class ProgramsTest : public AccountSetFixture
{
protected:
    bool startsWithDemoData() const override { return true; }
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        registerLibraryClasses();
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
    }

    QList<QPair<int, QString>> programs()
    {
        QList<QPair<int, QString>> found;
        Recordset rs = db().Command(QStringLiteral("select ProgID, progClsID from xt_objects where progClsID like :prefix"
                                                   " order by ProgID"))
                           .bind(QStringLiteral("prefix"), QStringLiteral("masterforms.%"))
                           .Recordset();
        for (; rs.isValid() && !rs.Eof(); rs.MoveNext())
            found.append({rs.Fields(0).toInt(), rs.Fields(1).toString()});
        return found;
    }
};

TEST_P(ProgramsTest, EveryFormPaintsItsWholePage)
{
    const auto list = programs();
    ASSERT_GE(list.size(), 10);
    for (const auto& [program, classId] : list) {
        SCOPED_TRACE(classId.toStdString());
        PageBelow page;
        page.resize(900, 600);
        std::unique_ptr<QObject> object(ClassRegistry::instance().create(classId));
        auto* form = qobject_cast<QWidget*>(object.get());
        ASSERT_NE(form, nullptr);
        form->setParent(&page);
        form->setGeometry(page.rect());
        page.show();
        const QImage shot = page.grab().toImage();
        for (const QPoint& at : {QPoint(2, 2), QPoint(shot.width() - 3, shot.height() - 3)})
            EXPECT_NE(shot.pixelColor(at), QColor(Qt::red)) << "the page below shows at " << at.x() << "," << at.y();
    }
}

// None of these forms writes print data: each answers so (false, and no file under the name it
// gives), which the editor tells the user instead of opening a file that is not there.
TEST_P(ProgramsTest, NoFormClaimsPrintDataItDidNotWrite)
{
    ScriptedDialogs dialogs;
    for (const auto& [program, classId] : programs()) {
        SCOPED_TRACE(classId.toStdString());
        std::unique_ptr<QObject> object(ClassRegistry::instance().create(classId));
        ASSERT_NE(object, nullptr);
        auto* form = qobject_cast<IFormUI*>(object.get());
        if (!form)
            continue;  // the report prints through its own printer
        ASSERT_TRUE(form->Init(&system(), program, 0));
        form->Refresh();
        EXPECT_FALSE(form->DoPrint(false));
        const QString file = form->ReturnPrintName();
        EXPECT_TRUE(file.isEmpty() || !QFile::exists(file)) << file.toStdString();
        form->Clear();
    }
}

GD_INSTANTIATE_DB_TEST(ProgramsTest);

} // namespace
