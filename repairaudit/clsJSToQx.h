#pragma once

#include "AuditorBase.h"

// Runs in the audit of a settlement: marks its repair order settled (bit 16), refusing an order
// settled already, and on cancellation takes the settled and released bits (16, 128) off again.
class clsJSToQx : public AuditorBase
{
    Q_OBJECT

public:
    explicit clsJSToQx(QObject* parent = nullptr);

    Q_INVOKABLE bool FHDj(int pID, int plProgID, const QString& psName, const QString& sMod, int pemCheckAction);

protected:
    bool runCheck(int plProgID, int plID, int pemCheckAction) override;
};
