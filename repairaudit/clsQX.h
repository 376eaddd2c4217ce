#pragma once

#include "AuditorBase.h"

// The audit of a repair order (qxdj) and its cancellation; the cancellation is refused while work
// is dispatched on the order, a settlement names it or a requisition was drawn against it.
class clsQX : public AuditorBase
{
    Q_OBJECT

public:
    explicit clsQX(QObject* parent = nullptr);

    Q_INVOKABLE bool FHDj(int pID, int plProgID, const QString& psName, int pemCheckAction);

protected:
    bool runCheck(int plProgID, int plID, int pemCheckAction) override;

private:
    bool audit(int pID, const QString& psName);
    bool cancel(int pID);
};
