/*
 * Receives the signals of arbitrary components without declaring slots for them. watch() connects
 * signals to made-up method indices and keeps their parameter types at the matching place in
 * m_watched; qt_metacall() turns an arriving index back into that place, and record() unpacks the
 * raw arguments into an event and writes a prepared reply through a pointer argument. A reply must
 * therefore be set before the signal is emitted.
 */
#include "RecordingHost.h"

#include <QString>

namespace {

// By-pointer event arguments that the host can read and answer, with the type pointed to.
struct PointerType
{
    QMetaType pointer;
    QMetaType pointee;
};

const QList<PointerType>& pointerTypes()
{
    static const QList<PointerType> types = {
        {QMetaType::fromType<bool*>(), QMetaType::fromType<bool>()},
        {QMetaType::fromType<int*>(), QMetaType::fromType<int>()},
        {QMetaType::fromType<short*>(), QMetaType::fromType<short>()},
        {QMetaType::fromType<qint64*>(), QMetaType::fromType<qint64>()},
        {QMetaType::fromType<float*>(), QMetaType::fromType<float>()},
        {QMetaType::fromType<double*>(), QMetaType::fromType<double>()},
        {QMetaType::fromType<QString*>(), QMetaType::fromType<QString>()},
        {QMetaType::fromType<QVariant*>(), QMetaType::fromType<QVariant>()},
    };
    return types;
}

// An invalid type means the host cannot answer through this argument; record() tests for that.
QMetaType pointeeOf(QMetaType type)
{
    for (const PointerType& entry : pointerTypes()) {
        if (entry.pointer == type)
            return entry.pointee;
    }
    return {};
}

QVariant readPointee(QMetaType pointee, const void* target)
{
    if (pointee == QMetaType::fromType<QVariant>())
        return *static_cast<const QVariant*>(target);
    return QVariant(pointee, target);
}

void writePointee(QMetaType pointee, void* target, const QVariant& reply)
{
    if (pointee == QMetaType::fromType<QVariant>()) {
        *static_cast<QVariant*>(target) = reply;
        return;
    }
    QVariant converted = reply;
    // A reply that cannot be converted leaves the target as the emitter set it; an int 1 for a
    // bool* arrives as true.
    if (!converted.convert(pointee))
        return;
    // The target already holds a live object, so that one is destroyed before the new one is built
    // in its place; a QString's old text could leak otherwise.
    pointee.destruct(target);
    pointee.construct(target, converted.constData());
}

} // namespace

RecordingHost::RecordingHost(QObject* parent) : QObject(parent) {}

RecordingHost::~RecordingHost() = default;

void RecordingHost::watch(QObject* source)
{
    if (!source)
        return;
    // The class has no meta-object of its own, so the indices from QObject's method count up are
    // free to stand for watched signals.
    static const int ownMethodOffset = QObject::staticMetaObject.methodCount();
    const QMetaObject* meta = source->metaObject();
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod signal = meta->method(i);
        if (signal.methodType() != QMetaMethod::Signal)
            continue;
        Watched watched{signal, {}};
        for (int p = 0; p < signal.parameterCount(); ++p) {
            QMetaType type = signal.parameterMetaType(p);
            if (!type.isValid()) {
                // Types only forward-declared where the signal was compiled are resolved on demand.
                void* args[] = {&type, &p};
                QMetaObject::metacall(source, QMetaObject::RegisterMethodArgumentMetaType, i, args);
            }
            watched.types.append(type);
        }
        // Each watched signal gets its own receiving index past QObject's methods, so that
        // qt_metacall knows which one fired.
        const int slot = ownMethodOffset + int(m_watched.size());
        m_watched.append(watched);
        if (!QMetaObject::connect(source, i, this, slot, Qt::DirectConnection))
            m_watched.removeLast();
    }
}

// QObject's version subtracts its own method count: the third watched signal, connected at that
// count plus 2, arrives here as id 2 and is found at m_watched[2]. A negative id means QObject has
// dealt with the call.
int RecordingHost::qt_metacall(QMetaObject::Call call, int id, void** argv)
{
    id = QObject::qt_metacall(call, id, argv);
    if (id < 0 || call != QMetaObject::InvokeMetaMethod)
        return id;
    if (id < m_watched.size())
        record(m_watched.at(id), argv);
    return -1;
}

// argv[0] is the place for a return value, so parameter p is at argv[p + 1], which points to the
// argument; a pointer argument needs one more dereference to reach its target.
void RecordingHost::record(const Watched& watched, void** argv)
{
    Event event{watched.signal.name(), {}};
    int lastPointer = -1;
    for (int p = 0; p < watched.types.size(); ++p) {
        const QMetaType type = watched.types.at(p);
        void* arg = argv[p + 1];
        const QMetaType pointee = pointeeOf(type);
        if (pointee.isValid()) {
            void* target = *static_cast<void**>(arg);
            // A null pointer is recorded as an invalid QVariant and passed over for the reply: if
            // an int* is set and the bool* after it is null, the reply goes to the int*.
            event.args.append(target ? readPointee(pointee, target) : QVariant());
            if (target)
                lastPointer = p;
        } else if (type == QMetaType::fromType<QVariant>()) {
            event.args.append(*static_cast<const QVariant*>(arg));
        } else if (type.isValid()) {
            event.args.append(QVariant(type, arg));
        } else if (watched.signal.parameterTypes().at(p).endsWith('*')) {
            // A pointer to a type unknown to the meta-type system: keep the address at least.
            event.args.append(QVariant::fromValue(*static_cast<void**>(arg)));
        } else {
            event.args.append(QVariant());
        }
    }
    // The arguments were read before the reply is written, so the event keeps the values the
    // emitter passed.
    m_events.append(event);

    const auto reply = m_replies.constFind(event.name);
    if (reply != m_replies.constEnd() && lastPointer >= 0) {
        void* target = *static_cast<void**>(argv[lastPointer + 1]);
        writePointee(pointeeOf(watched.types.at(lastPointer)), target, *reply);
    }
}

QList<QByteArray> RecordingHost::names() const
{
    QList<QByteArray> result;
    for (const Event& event : m_events)
        result.append(event.name);
    return result;
}

int RecordingHost::count(const QByteArray& name) const
{
    int n = 0;
    for (const Event& event : m_events) {
        if (event.name == name)
            ++n;
    }
    return n;
}

// An event raised without arguments gives an empty list too; count() tells the two cases apart.
QVariantList RecordingHost::last(const QByteArray& name) const
{
    for (auto it = m_events.crbegin(); it != m_events.crend(); ++it) {
        if (it->name == name)
            return it->args;
    }
    return {};
}

QStringList RecordingHost::firsts(const QByteArray& name) const
{
    QStringList list;
    for (const Event& event : m_events) {
        if (event.name == name)
            list << event.args.value(0).toString();
    }
    return list;
}

// An event with the arguments "a" and true reads "a|true"; a null pointer leaves an empty text
// between the bars.
QStringList RecordingHost::joined(const QByteArray& name) const
{
    QStringList list;
    for (const Event& event : m_events) {
        if (event.name != name)
            continue;
        QStringList args;
        for (const QVariant& arg : event.args)
            args << arg.toString();
        list << args.join(QLatin1Char('|'));
    }
    return list;
}

// Connections and replies stay in force; only the recorded events go.
void RecordingHost::clear()
{
    m_events.clear();
}

void RecordingHost::setReply(const QByteArray& name, const QVariant& reply)
{
    if (reply.isValid())
        m_replies.insert(name, reply);
    else
        m_replies.remove(name);
}
