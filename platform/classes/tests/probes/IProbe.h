#pragma once

#include <QString>
#include <QtPlugin>

// The interface the probe library's Gadget implements, so listings have something to find.
class IProbe
{
public:
    virtual ~IProbe() = default;
    virtual QString probeName() const = 0;
};

#define IProbe_iid "garagedesk.tests.IProbe"
Q_DECLARE_INTERFACE(IProbe, IProbe_iid)
