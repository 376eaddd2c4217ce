#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QMetaMethod>
#include <QObject>
#include <QVariant>

// Stands where an editor's host stands in a test: watch() connects to every signal of a component
// and records each emission, in order, as its signal name and arguments.
//
// Arguments are recorded as QVariant. A by-pointer argument (bool* Cancel, bool* pbReturn, int*,
// QString* ...) is recorded as the value it points to when the event is raised; with setReply()
// the host also writes an answer through it, as a host answering a by-reference event would.
// All connections are direct, so the answer is in place when the emitting call returns.
class RecordingHost : public QObject
{
public:
    struct Event
    {
        QByteArray name;
        QVariantList args;
    };

    explicit RecordingHost(QObject* parent = nullptr);
    ~RecordingHost() override;

    // Signals that QObject itself declares (destroyed, objectNameChanged) are not events of a
    // component and are left out.
    void watch(QObject* source);

    const QList<Event>& events() const { return m_events; }
    QList<QByteArray> names() const;
    int count(const QByteArray& name) const;
    // The arguments of the last event of that name; empty when there was none.
    QVariantList last(const QByteArray& name) const;
    // Every event of that name in order, its arguments as texts joined by '|'.
    QStringList joined(const QByteArray& name) const;
    // The first argument of every event of that name in order, as text (a message's own words).
    QStringList firsts(const QByteArray& name) const;
    void clear();

    // From now on, each event `name` gets `reply` written through its last by-pointer argument
    // (converted to the pointed-to type). An invalid QVariant removes the reply.
    void setReply(const QByteArray& name, const QVariant& reply);

    int qt_metacall(QMetaObject::Call call, int id, void** argv) override;

private:
    struct Watched
    {
        QMetaMethod signal;
        QList<QMetaType> types;
    };

    void record(const Watched& watched, void** argv);

    QList<Watched> m_watched;
    QList<Event> m_events;
    QHash<QByteArray, QVariant> m_replies;
};
