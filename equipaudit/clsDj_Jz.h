#pragma once

#include "AuditorBase.h"

// At a period close: the tool documents still unaudited in the period being closed move into the
// next period with their lines. Setting haveuncheckisjz decides whether such documents refuse
// the close (1) or are asked about (2). It acts on the period as a whole, not on the document the
// run is given, and never cancels.
class clsDj_Jz : public AuditorBase
{
    Q_OBJECT

public:
    explicit clsDj_Jz(QObject* parent = nullptr);

    bool IsCanCheck(int plProgID, int plID, int pemCheckAction) override;
    Q_INVOKABLE bool JzData(int lOldKj, int lNewKj);

protected:
    bool runCheck(int plProgID, int plID, int pemCheckAction) override;
};
