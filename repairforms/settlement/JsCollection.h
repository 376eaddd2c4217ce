#pragma once

#include <QtGlobal>

class SystemObject;

// The settlement forms' way to the payment window: "sk" collects the payment of a settlement,
// "unsk" cancels its collection. The payment window registers itself here; until one has, the
// tools only read the settlement's amounts again.
namespace JsCollection {

using Collector = void (*)(SystemObject* system, qint64 settlementId, bool collect);

void setCollector(Collector collector);
// Opens the payment window for the settlement when one is registered; false when none is.
bool run(SystemObject* system, qint64 settlementId, bool collect);

}
