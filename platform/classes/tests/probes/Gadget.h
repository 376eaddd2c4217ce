/*
 * A QObject that qobject_cast can reach through IProbe, thanks to Q_INTERFACES.
 */
#pragma once

#include "IProbe.h"

#include <QObject>

class Gadget : public QObject, public IProbe
{
    Q_OBJECT
    Q_INTERFACES(IProbe)

public:
    explicit Gadget(QObject* parent = nullptr);
    QString probeName() const override;
};
