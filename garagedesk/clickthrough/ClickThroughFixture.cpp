#include "ClickThroughFixture.h"

#include "AppInfo.h"
#include "AppSettings.h"
#include "ClassRegistry.h"
#include "DialogService.h"
#include "EditorBase.h"
#include "EditorClasses.h"
#include "EditorPages.h"
#include "Logging.h"
#include "MenuExec.h"
#include "Panel.h"
#include "Registry.h"
#include "SchemaBuilder.h"
#include "StartupHooks.h"
#include "bMain.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "jqVSTabCtl.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTimer>

#include <cstdio>

namespace {

// The log writer keeps a record on one line; a box text is compared in the same form.
QString flat(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text.trimmed();
}

int levelOf(const QString& name)
{
    if (name == QLatin1String("WARNING"))
        return 4;
    if (name == QLatin1String("ERROR"))
        return 8;
    return name.toInt();
}

QString describe(const QWidget* widget)
{
    const QString name = widget->objectName();
    return QString::fromLatin1(widget->metaObject()->className()) + (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
}

QStringList captionsOf(const QMenu& menu)
{
    QStringList captions;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->isVisible())
            captions << action->text();
    }
    return captions;
}

} // namespace

void ClickThroughFixture::SetUp()
{
    AccountSetFixture::SetUp();
    if (HasFatalFailure())
        return;
    m_oldHive = Registry::userFolder();
    Registry::setUserFolder(m_hive.path());
    SchemaBuilder builder(db());
    ASSERT_TRUE(builder.applyDemo()) << builder.lastError().toStdString();
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    system().AppInfo()->setAppPath(programFolder().path());
    system().AppInfo()->setTempPath(programFolder().path() + QStringLiteral("/temp"));
    system().AppSettings()->setItem(QStringLiteral("application.appname"), QStringLiteral("garagedesk"));
    // The window as the installation's configuration file lays it out: menu bar and tree.
    system().AppSettings()->setItem(QStringLiteral("settings.showmenu"), QStringLiteral("true"));
    system().AppSettings()->setItem(QStringLiteral("settings.navcontainer"), QStringLiteral("tree"));
    gSystem = &system();
    m_oldFolder = ClassRegistry::instance().programFolder();
    ClassRegistry::instance().setProgramFolder(QStringLiteral(GD_TEST_PROGRAM_FOLDER));
    registerEditorClasses(ClassRegistry::instance());

    // Records take the program's own road: the start-up's hooks into the log writer.
    ASSERT_TRUE(m_logWriter.Init(programFolder().path(), m_logSettings));
    m_logSettings.setFileBaseName(QStringLiteral("garagedesk"));
    Logging::install(&m_logWriter, &security());
    StartupHooks::setLogHandler(
        [](const QString& text, int level, const QString& title) { Logging::Log(text, level, title); });
    StartupHooks::setActionHandler(
        [](const QString& message, int progId, const QString& title) { Logging::LogAction(message, progId, title); });

    m_dialogs = std::make_unique<ScriptedDialogs>();
    MenuExec::setHook([this](QMenu& menu, const QPoint&) { return recordMenu(menu); });
    // A window that runs an event loop of its own would stop the suite; the loop lets this timer
    // run, which closes the window and reports it.
    m_watchdog = new QTimer;
    m_watchdog->setInterval(50);
    QObject::connect(m_watchdog, &QTimer::timeout, [this] { watchModalLoops(); });
    m_watchdog->start();

    m_window = std::make_unique<frmMain>(&system(), &security());
    m_window->setShutDown([] {});
    bool loaded = false;
    click(QStringLiteral("启动主窗口"), [&] { loaded = m_window->Form_Load(); });
    ASSERT_TRUE(loaded) << m_window->loadFailure().toStdString();
    QApplication::setActiveWindow(m_window.get());
}

void ClickThroughFixture::TearDown()
{
    delete m_watchdog;
    m_watchdog = nullptr;
    QList<QPointer<QWidget>> hosts;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmEdit*>(window))
            hosts.append(window);
    }
    for (const QPointer<QWidget>& host : hosts)
        delete host.data();
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MenuExec::setHook({});
    m_dialogs.reset();
    StartupHooks::setLogHandler({});
    StartupHooks::setActionHandler({});
    Logging::uninstall();
    if (!m_oldFolder.isNull())
        ClassRegistry::instance().setProgramFolder(m_oldFolder);
    gSystem = nullptr;
    Registry::setUserFolder(m_oldHive);
    AccountSetFixture::TearDown();
}

void ClickThroughFixture::begin(const QString& step)
{
    // A crash ends the run without a word from the test: the last step named here is the click.
    std::fprintf(stderr, "click: %s\n", qPrintable(step));
    m_shownBefore = int(DialogService::script().shown().size());
    m_menusShown.clear();
    m_ownLoops.clear();
    m_popupsSeen.clear();
    m_windowsBefore.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            m_windowsBefore.insert(window);
    }
    newLogRecords();
}

ClickThroughFixture::Outcome ClickThroughFixture::end(const QString& step)
{
    // What the click posted (deferred deletions, queued signals) happens before anything is judged.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Outcome outcome;
    const QList<ShownDialog>& shown = DialogService::script().shown();
    for (int i = m_shownBefore; i < shown.size(); ++i) {
        if (shown[i].kind == ShownDialog::ModalWindow)
            outcome.modals << shown[i].windowName;
        else
            outcome.boxes << shown[i].text;
    }
    outcome.logged = newLogRecords();
    closeStrayWindows(outcome);
    outcome.windows << m_popupsSeen;
    outcome.menus = m_menusShown;

    const std::string where = step.toStdString();
    for (const QString& window : std::as_const(m_ownLoops))
        ADD_FAILURE() << where << ": " << window.toStdString()
                      << " ran a modal loop of its own instead of going through the dialog service";
    for (const QString& record : std::as_const(outcome.logged)) {
        const QString message = flat(record.section(QLatin1Char(':'), 1));
        bool seen = false;
        for (const QString& box : std::as_const(outcome.boxes)) {
            const QString text = flat(box);
            seen = seen || (!text.isEmpty() && (text.contains(message) || message.contains(text)));
        }
        EXPECT_TRUE(seen) << where << ": logged but never shown to the user: " << record.toStdString();
    }
    expectOnlyCurrentPage(step);
    return outcome;
}

QStringList ClickThroughFixture::newLogRecords()
{
    QStringList records;
    QFile file(m_logWriter.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return records;
    if (file.size() < m_logOffset)
        m_logOffset = 0;  // rotated
    file.seek(m_logOffset);
    const QByteArray bytes = file.readAll();
    m_logOffset += bytes.size();
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 5)
            continue;
        const int level = levelOf(fields[1]);
        if (level == 4 || level == 8)
            records << QStringLiteral("%1:%2").arg(level).arg(fields[4]);
    }
    return records;
}

void ClickThroughFixture::closeStrayWindows(Outcome& outcome)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || m_windowsBefore.contains(window) || window == m_window.get())
            continue;
        if (auto* menu = qobject_cast<QMenu*>(window))
            m_menusShown << captionsOf(*menu).join(QLatin1Char('|'));
        else
            outcome.windows << describe(window);
        // A record another program asked to open has a window of its own, and stays.
        if (qobject_cast<frmEdit*>(window))
            continue;
        window->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QAction* ClickThroughFixture::recordMenu(QMenu& menu)
{
    m_menusShown << captionsOf(menu).join(QLatin1Char('|'));
    if (m_menuChoice.isEmpty())
        return nullptr;
    for (QAction* action : menu.actions()) {
        if (action->text() == m_menuChoice && action->isEnabled())
            return action;
    }
    return nullptr;
}

void ClickThroughFixture::watchModalLoops()
{
    // Scripted dialogs never wait for anything, so a modal window seen from a timer is running a
    // loop of its own (or was left open by the click). Pop-ups are what the click showed.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        if (auto* menu = qobject_cast<QMenu*>(popup))
            m_menusShown << captionsOf(*menu).join(QLatin1Char('|'));
        else
            m_popupsSeen << describe(popup);
        popup->close();
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        m_ownLoops << describe(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

QWidget* ClickThroughFixture::currentPage()
{
    const int active = m_window->pages().activeHolderIndex();
    return active == 0 ? m_window->controls().picTable : m_window->pages().holder(active);
}

EditorBase* ClickThroughFixture::currentEditor()
{
    return qobject_cast<EditorBase*>(m_window->pages().editor(m_window->pages().activeHolderIndex()));
}

int ClickThroughFixture::pageCount() const
{
    return m_window->pages().pageCount();
}

void ClickThroughFixture::expectOnlyCurrentPage(const QString& step)
{
    if (!m_window)
        return;
    MainControls& c = m_window->controls();
    QWidget* current = currentPage();
    QList<QWidget*> pages{c.picTable};
    if (c.picHolder0 && c.picHolder0 != c.picTable)
        pages << c.picHolder0;
    for (int page : m_window->pages().pages()) {
        if (QWidget* holder = m_window->pages().holder(page); holder && !pages.contains(holder))
            pages << holder;
    }
    QStringList visible;
    for (QWidget* page : std::as_const(pages)) {
        if (page->isVisible())
            visible << page->objectName();
    }
    const std::string where = step.toStdString();
    ASSERT_TRUE(current) << where;
    if (m_pageFaultReported)
        return;
    if (visible != QStringList{current->objectName()}) {
        m_pageFaultReported = true;
        ADD_FAILURE() << where << ": pages visible in the tab area: " << visible.join(u',').toStdString()
                      << "; current page: " << current->objectName().toStdString();
        return;
    }

    // Whatever shows over the page, the picture of the work panel there must be the page's own:
    // hiding everything else that lies on it changes no pixel.
    if (!current->isVisible())
        return;
    const QRect area = current->geometry();
    const QImage together = c.pnlMain->grab(area).toImage();
    QList<QWidget*> hidden;
    for (QObject* child : c.pnlMain->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget == current || widget == c.jqVSTab || !widget->isVisible() || widget->isWindow()
            || !widget->geometry().intersects(area))
            continue;
        widget->hide();
        hidden << widget;
    }
    if (hidden.isEmpty())
        return;
    const QImage alone = c.pnlMain->grab(area).toImage();
    QStringList names;
    for (QWidget* widget : std::as_const(hidden)) {
        names << describe(widget);
        widget->show();
    }
    if (together != alone) {
        m_pageFaultReported = true;
        ADD_FAILURE() << where << ": the page does not show alone, under " << names.join(u',').toStdString();
    }
}
