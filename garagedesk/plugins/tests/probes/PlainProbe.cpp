#include "ClassRegistrar.h"

#include <QObject>

// A component class that offers none of the plug-in interfaces.
class PlainProbe : public QObject
{
    Q_OBJECT
public:
    explicit PlainProbe(QObject* parent = nullptr) : QObject(parent) {}
};

GARAGEDESK_REGISTER_CLASSES(registrar)
{
    registrar->add<PlainProbe>(QStringLiteral("plainprobes.Plain"));
}

#include "PlainProbe.moc"
