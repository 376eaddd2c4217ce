/*
 * Runs a menu item from its code: the sign-in is tested, the menu row is read with its program
 * row, and the row decides the way. An item whose menuIsMx is not 1 fills the start page and ends
 * there; the others pass the rights test, may enter the recent list and are then sent on by
 * progtype. Types without a branch of their own load an editor, in a frmEdit window or on a new
 * page of EditorPages. Standard exceptions end in a message box and false.
 */
#include "MenuOpener.h"

#include "CommandLine.h"
#include "Database.h"
#include "DialogService.h"
#include "EditorPages.h"
#include "ErrorInfo.h"
#include "NavGroup.h"
#include "NavPanel.h"
#include "ParameterCollection.h"
#include "ProgramNumbers.h"
#include "ProgramOptions.h"
#include "SecurityObject.h"
#include "ShadowLabel.h"
#include "SystemObject.h"
#include "TextNumber.h"
#include "VsTab.h"
#include "VsTabCollection.h"
#include "clsRecent.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "jqVSTabCtl.h"

#include <QCoreApplication>

#include <exception>
#include <stdexcept>

namespace {

QString field(const Recordset& row, const char* name)
{
    return TextNumber::text(row.Fields(QString::fromLatin1(name)));
}

} // namespace

// inWindow goes both ways: the caller may ask for a separate window, and option s of the program's
// command line can turn the wish on but never off.
bool MenuOpener::open(frmMain& window, const QString& menuCode, bool& inWindow, bool refreshRecent)
{
    SystemObject* system = window.system();
    MainControls& c = window.controls();
    try {
        if (!window.security() || !window.security()->LoginValid()) {
            DialogService::MsgBox(window.security() ? window.security()->LastError()->Description() : QString());
            return false;
        }
        // Menu codes also come from files under the temporary folder: the code is a bound value.
        Database* db = system->Database();
        // The left join keeps items that have no program row; with an inner join such an item
        // would be reported as not existing.
        Recordset row = db->Command(QStringLiteral(" select progtype,xt_objects.progID,menuname,xt_objects.systemcode,"
                                                   "menuIsMx,crc32,xt_objects.progCommandLine from xt_menu left join "
                                                   "xt_objects on xt_menu.ProgID =xt_objects.ProgID  where menucode=:code"))
                            .bind(QStringLiteral(":code"), menuCode)
                            .Recordset();
        // An invalid recordset means that the query failed and goes to the catch below; Bof and
        // Eof together mean an empty result, which has its own message.
        if (!row.isValid())
            throw std::runtime_error(db->Errors().Description().toStdString());
        if (row.Bof() && row.Eof()) {
            row.Close();
            DialogService::MsgBox(QStringLiteral("当前菜单功能不存在！"), DialogService::Information, QStringLiteral("提示："));
            return false;
        }
        const QString menuName = field(row, "menuname");
        // Without an active group the old caption stays. The text is read back below as the
        // location of the page.
        if (NavGroup* active = c.navPanel->ActiveItem())
            c.lbl[1]->setCaption(QStringLiteral("当前位置：") + active->Caption() + QStringLiteral(" -> ") + menuName);

        if (TextNumber::of(field(row, "menuIsMx")) != 1) {
            c.picTable->show();
            if (QWidget* holder = window.pages().holder(window.pages().activeHolderIndex()))
                holder->hide();
            window.LoadPilotPage(menuCode);
            window.FillReportPane(menuCode);
            // Stored before the start page comes to the front, so that whoever is told of the
            // change can already read it.
            window.pages().setLocation(0, c.lbl[1]->Caption());
            window.pages().showStartPage();
            window.update();
            return true;
        }

        const int progId = TextNumber::int32Of(field(row, "progID"));
        // Tested ahead of the recent list and the branches below, so a refused item is neither
        // remembered nor started.
        if (!system->Rights(progId).HasRight(1)) {
            row.Close();
            DialogService::MsgBox(QStringLiteral("当前菜单没有操作权限！"), DialogService::Information,
                                  QStringLiteral("提示："));
            return false;
        }
        if (window.treeVisible() && refreshRecent) {
            window.recentList().AddItem(menuName, menuCode);
            window.ResetRecent();
        }

        const int progType = TextNumber::int32Of(field(row, "progtype"));
        if (progType == 230) {
            window.RunPluginMenu(progId, field(row, "systemcode"), menuName);
        } else if (progType == 210) {
            window.RunPluginMenuEx(field(row, "progID"));
        } else if (progType == 50) {
            if (TextNumber::of(field(row, "progID")) == ProgramNumber::PluginRunner)
                window.showPluginRunner(progId, menuName);
        } else {
            // isVisibleTo asks about the label within the window, so it can hold while the window
            // itself is not shown.
            if (c.lbl[2]->isVisibleTo(&window)) {
                const QString module = TextNumber::text(db->Command(QStringLiteral("select systemcode from xt_objects where progID=:prog"))
                                                            .bind(QStringLiteral(":prog"), progId)
                                                            .Scalar())
                                           .trimmed();
                c.lbl[2]->setCaption(QStringLiteral("会计期间：") + QString::number(system->ModuleInfo(module, 0).CurrentPeriod()));
            }
            // Every opening gets a collection of its own: one program's options must not reach the
            // editors of programs opened after it.
            auto* parameters = window.newEditorParameters();
            CommandLine options;
            options.Parse(field(row, "progCommandLine"));
            if (options.Exists(QStringLiteral("s")))
                inWindow = true;
            ProgramOptions::addEditorParameters(options, parameters, progId);

            if (inWindow) {
                window.showWait(QStringLiteral("正在加载表单，请等候..."));
                auto* host = new frmEdit(system, &window);
                const bool opened = host->Ux_Init(progId, menuName, progType, QVariant::fromValue<short>(0), nullptr, 0);
                if (opened)
                    host->bringForward();
                // Hidden before the result is looked at, so the wait panel goes after a failure
                // too.
                window.hideWait();
                if (!opened)
                    return false;
            } else {
                // With option a an open tab of this menu code is used again: it comes forward, no
                // second page is made and the result is false. With no such tab a new page
                // follows.
                if (options.Exists(QStringLiteral("a")) && window.pages().bringForward(menuCode))
                    return false;
                window.showWait(QStringLiteral("正在加载组件，请等候..."));
                EditorPages& pages = window.pages();
                const int page = pages.newPage(menuCode, menuName);
                pages.setLocation(page, c.lbl[1]->Caption());
                // The holder becomes the owner, so Qt deletes the collection together with it.
                parameters->setParent(pages.holder(page));
                QString reason;
                // The page has to exist first, since CreateEditor works on the active page.
                const bool started = pages.CreateEditor(progId, progType, menuName, parameters, &reason);
                if (!started) {
                    // No empty page stays behind: the tab goes and the user learns why.
                    pages.removePage(page);
                    window.hideWait();
                    if (!reason.isEmpty())
                        DialogService::MsgBox(reason, DialogService::Exclamation, QStringLiteral("提示："));
                    return false;
                }
                QWidget* holder = pages.holder(page);
                holder->show();
                // A widget under a hidden parent is not visible and gets no focus here. Otherwise
                // the holder takes the focus first and the editor, when there is one, takes it
                // over.
                if (holder->isVisible()) {
                    holder->setFocus();
                    if (QWidget* editor = pages.moControl())
                        editor->setFocus();
                }
                holder->raise();
                window.hideWait();
                window.Form_Resize();
            }
        }
        window.update();
        return true;
    } catch (const std::exception& e) {
        // toStdString writes UTF-8, so the text thrown above is read back as UTF-8.
        DialogService::MsgBox(QStringLiteral("执行功能时出错，原因：") + QString::fromUtf8(e.what()),
                              DialogService::Exclamation, QStringLiteral("错误:"));
        return false;
    }
}
