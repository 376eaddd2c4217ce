/*
 * Gives editor tests an account set with two programs, a signed-in administrator and an editor
 * started through Qt's meta-object calls. SetUp registers the classes, inserts the programs,
 * grants the rights and signs in; open() then creates and starts the editor while host records
 * what it emits. Tests act on the editor or on form() and read the outcome from TestJournal, host,
 * dialogs and the database. The journal and the form script are static, so SetUp resets them after
 * signing in.
 */
#pragma once

#include "TestForms.h"

#include "AccountSetFixture.h"
#include "ClassRegistry.h"
#include "Database.h"
#include "EditorClasses.h"
#include "MenuExec.h"
#include "ParameterCollection.h"
#include "RecordingHost.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "UserAccounts.h"
#include "oedit.h"

#include <QCoreApplication>
#include <QSet>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

// Under a display (xvfb-run -a) with GARAGEDESK_SCREENSHOTS naming a folder, the window is kept
// there as a PNG for a person to look at.
inline void keepPicture(QWidget* window, const char* name)
{
    const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // Pending layout and paint events are handled first, so the grab shows the window in its
    // settled state.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
}

// An account set with an entry program and a list program whose class is the test form, and
// the editor created and started as a host does.
constexpr int EntryProgram = 990001;
constexpr int ListProgram = 990002;

class OeditTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before the database is used.
        if (HasFatalFailure())
            return;
        registerEditorClasses(ClassRegistry::instance());
        registerTestClasses();
        addProgram(EntryProgram, 100, QStringLiteral("prop=edtest.Panel"));
        addProgram(ListProgram, 105, QString());
        QString error;
        // The grant follows the inserts so that it can cover both programs. A program a test adds
        // later needs a grant of its own.
        ASSERT_TRUE(UserAccounts::grantAllPrograms(db(), adminId(), &error)) << error.toStdString();
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        TestJournal::calls().clear();
        TestForm::script() = {};
    }

    void TearDown() override
    {
        // The hook may capture a test's locals by reference, so it is dropped first. The editor
        // goes next, before the base class takes down the account set it was started on.
        MenuExec::setHook({});
        editor.reset();
        AccountSetFixture::TearDown();
    }

    void addProgram(int progId, int type, const QString& options)
    {
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, progCommandLine,"
                                              " progClsID) VALUES (:id, :type, :name, :options, 'edtest.Form')"))
                      .bind(QStringLiteral(":id"), progId)
                      .bind(QStringLiteral(":type"), type)
                      .bind(QStringLiteral(":name"), QStringLiteral("测试%1").arg(progId))
                      .bind(QStringLiteral(":options"), options)
                      .Execute(),
                  1)
            << db().Errors().Description().toStdString();
    }

    // The order goes to lNumber, which fixes the audit sequence whatever the order of insertion.
    // The mode comes back as the last field of the auditor's journal line.
    void addAuditor(int progId, int order, const QString& classId, const QString& mode)
    {
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_objectsWorkCzID (progid, sModeNumber, lNumber, progclsid)"
                                              " VALUES (:prog, :mode, :order, :cls)"))
                      .bind(QStringLiteral(":prog"), progId)
                      .bind(QStringLiteral(":mode"), mode)
                      .bind(QStringLiteral(":order"), order)
                      .bind(QStringLiteral(":cls"), classId)
                      .Execute(),
                  1)
            << db().Errors().Description().toStdString();
    }

    // Reads the column in which edtest.AuditWrite leaves its trace: 写入审核 after an audit that was
    // kept, an empty string after one that was undone.
    QString mark(int progId)
    {
        return db().Command(QStringLiteral("SELECT crc32 FROM xt_objects WHERE ProgID = :id"))
            .bind(QStringLiteral(":id"), progId)
            .Scalar()
            .toString();
    }

    // Created by class identifier and started by name, as a host does.
    bool open(int progId, int id, int mode)
    {
        QString error;
        // The new editor is created before reset() destroys the previous one, so a second open()
        // in a test has both alive for a moment.
        editor.reset(qobject_cast<oedit*>(ClassRegistry::instance().create(QStringLiteral("vqEdit.oedit"), nullptr, &error)));
        EXPECT_TRUE(editor) << error.toStdString();
        if (!editor)
            return false;
        // Watching begins before Ux_Init, so errors emitted during the start are recorded too.
        host.watch(editor.get());
        bool started = false;
        // Two results are kept apart: invoked says whether a method with these argument types was
        // found and called, started is that method's own answer.
        const bool invoked = QMetaObject::invokeMethod(editor.get(), "Ux_Init", Q_RETURN_ARG(bool, started), Q_ARG(SystemObject*, &system()),
                                  Q_ARG(int, progId), Q_ARG(QVariant, QVariant(id)), Q_ARG(int, mode),
                                  Q_ARG(ParameterCollection*, &parameters));
        EXPECT_TRUE(invoked);
        if (!started && !host.last("errmessage").isEmpty())
            std::cerr << "start failed: " << host.last("errmessage").value(0).toString().toStdString() << '\n';
        return started;
    }

    // Needs an editor from open(); the result is null once the editor has dropped its form.
    TestForm* form() const { return qobject_cast<TestForm*>(editor->extendcontrol()); }

    // Signs in the clerk, who then stays the current user. Tests call it before open(), so the
    // editor starts under these rights.
    void grantOnly(int progId, const QSet<int>& rights)
    {
        QString error;
        ASSERT_TRUE(UserAccounts::setRights(db(), clerkId(), progId, rights, &error)) << error.toStdString();
        ASSERT_TRUE(signIn(clerkName(), clerkPassword()));
    }

    ScriptedDialogs dialogs;
    RecordingHost host;
    ParameterCollection parameters;
    // Declared last and so destroyed first, while the host and the parameters it was given still
    // exist.
    std::unique_ptr<oedit> editor;
};

