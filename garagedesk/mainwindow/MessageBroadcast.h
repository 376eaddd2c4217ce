#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

// Delivers a message to every open form that can receive it: first the windows that implement
// IMessageUI (the separate host windows), in the order in which they were opened, then the business
// forms of the main window's tabs. A receiver that fails does not keep the message from the rest;
// the failures are shown together afterwards.
class MessageBroadcast
{
public:
    // A window joins when it opens and leaves by itself when it is destroyed.
    static void addWindow(QObject* window);
    static QList<QObject*> windows();
    // The business forms inside the main window's editors, in the order of their controls. The
    // window that installed the provider removes it when it goes; another window's leaves it.
    using FormProvider = std::function<QList<QObject*>()>;
    static void setTabForms(QObject* window, FormProvider provider);
    static void removeTabForms(QObject* window);

    static void post(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam);
    // To the windows only, as the theme change announces itself.
    static void postToWindows(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam);
};
