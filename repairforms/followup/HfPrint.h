#pragma once

#include <QString>

class SystemObject;

// A follow-up visit prints as the settlement it follows: the settlement of the visit's 结算ID
// (qxhf.回访ID = plID), written as sfSetToPrintFileJs writes it. False, writing nothing, for a
// visit that is gone or follows no settlement, and after a failure, which has been shown.
bool sfSetToPrintFileHf(SystemObject* pcSystem, int plID, const QString& psFileName);
