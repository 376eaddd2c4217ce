#pragma once

#include "AuditorBase.h"

// The audit of a vehicle settlement (qxjs) and its cancellation; the cancellation is refused while
// payment has been collected or a warranty claim names one of the settlement's lines. What the
// audit does to the repair order is clsJSToQx's work, in the same run.
class clsJS : public AuditorBase
{
    Q_OBJECT

public:
    explicit clsJS(QObject* parent = nullptr);

    Q_INVOKABLE bool FHDj(int pID, int plProgID, const QString& psName, int pemCheckAction);

protected:
    bool runCheck(int plProgID, int plID, int pemCheckAction) override;

private:
    bool audit(int pID, const QString& psName);
    bool cancel(int pID);
};
