#pragma once

#include "AuditorBase.h"

// The audit of an appointment quotation (qxbj) and its cancellation. A quotation already converted
// into a repair order (sign 8 and above) keeps the status text the conversion gave it.
class clsBJ : public AuditorBase
{
    Q_OBJECT

public:
    explicit clsBJ(QObject* parent = nullptr);

    Q_INVOKABLE bool FHDj(int pID, int plProgID, const QString& psName, int pemCheckAction);

protected:
    bool runCheck(int plProgID, int plID, int pemCheckAction) override;
};
