/*
 * Calls PostMessage directly on the receivers, one after another, so post returns when they are
 * done. The receivers come from two stores that live for the whole run: a list of guarded window
 * pointers, and one provider that is asked anew on each post for the forms in the tabs. deliver
 * collects the error texts and report shows them in a single box.
 */
#include "MessageBroadcast.h"

#include "DialogService.h"
#include "IMessageUI.h"

#include <QPointer>
#include <QStringList>

#include <exception>

namespace {

// A QPointer turns null when its window is destroyed; addWindow and windows clear such entries
// out.
QList<QPointer<QObject>>& windowList()
{
    static QList<QPointer<QObject>> list;
    return list;
}

struct TabForms
{
    QPointer<QObject> window;
    MessageBroadcast::FormProvider provider;
};

TabForms& tabForms()
{
    static TabForms forms;
    return forms;
}

void deliver(QObject* receiver, int hWnd, int wMsg, const QString& wParam, const QVariant& lParam, QStringList* failures)
{
    // An object without the interface gives a null cast and is skipped without counting as a
    // failure.
    IMessageUI* target = qobject_cast<IMessageUI*>(receiver);
    if (!target)
        return;
    try {
        target->PostMessage(hWnd, wMsg, wParam, lParam);
    } catch (const std::exception& e) {
        failures->append(QString::fromUtf8(e.what()));
    } catch (...) {
        failures->append(QStringLiteral("未知错误"));
    }
}

void report(const QStringList& failures)
{
    if (!failures.isEmpty())
        DialogService::MsgBox(QStringLiteral("PostMessage Error:") + failures.join(QStringLiteral("\r\n")),
                              DialogService::Exclamation, QStringLiteral("错误:"));
}

} // namespace

void MessageBroadcast::addWindow(QObject* window)
{
    windowList().removeAll(nullptr);
    // A window registered twice is kept once and so gets a message once.
    if (window && !windowList().contains(window))
        windowList().append(window);
}

QList<QObject*> MessageBroadcast::windows()
{
    windowList().removeAll(nullptr);
    // This is a copy: a window that opens while a message is being delivered joins the stored list
    // but not the running loop.
    QList<QObject*> list;
    for (const QPointer<QObject>& window : windowList())
        list.append(window.data());
    return list;
}

void MessageBroadcast::setTabForms(QObject* window, FormProvider provider)
{
    tabForms() = TabForms{window, std::move(provider)};
}

void MessageBroadcast::removeTabForms(QObject* window)
{
    if (tabForms().window == window)
        tabForms() = TabForms{};
}

void MessageBroadcast::post(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam)
{
    // Each receiver gets its own copies: one that changes them must not change what the next sees.
    QStringList failures;
    for (QObject* window : windows())
        deliver(window, hWnd, wMsg, QString(wParam), QVariant(lParam), &failures);
    // The guard goes null with its window, so the provider of a destroyed window is not called.
    if (tabForms().window && tabForms().provider) {
        for (QObject* form : tabForms().provider())
            deliver(form, hWnd, wMsg, QString(wParam), QVariant(lParam), &failures);
    }
    report(failures);
}

void MessageBroadcast::postToWindows(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam)
{
    QStringList failures;
    for (QObject* window : windows())
        deliver(window, hWnd, wMsg, QString(wParam), QVariant(lParam), &failures);
    report(failures);
}
