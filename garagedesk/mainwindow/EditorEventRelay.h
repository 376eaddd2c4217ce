#pragma once

#include <QString>
#include <QVariantList>

class EditorEventHost;
class QObject;

// Turns the events of a hosted editor into host actions: status texts, log records, the editor's
// own removal, programs opened in new separate host windows after the user's right on them was
// tested, and messages broadcast to every open form.
class EditorEventRelay
{
public:
    // Event names compare without regard to case; names the hosts do not know are ignored.
    static void dispatch(EditorEventHost& host, QObject* sender, const QString& name, const QVariantList& arguments);

private:
    static void openProgram(EditorEventHost& host, const QString& event, const QVariantList& arguments);
};
