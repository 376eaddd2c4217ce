#pragma once

#include "AuditorBase.h"

// The state of a tool document's header: '02' 审核 on an audit, '01' 填单 on a cancel, with the
// user who did it and the work date. A document already in the state asked for is refused.
class clsDj : public AuditorBase
{
    Q_OBJECT

public:
    explicit clsDj(QObject* parent = nullptr);

    QString Version() override { return QStringLiteral("1.0.0"); }
    Q_INVOKABLE bool FHDj(int pID, int plProgID, const QString& psName, const QString& sMod, int pemCheckAction);

protected:
    bool runCheck(int plProgID, int plID, int pemCheckAction) override;
};
