/*
 * Holds one callback for the whole program; run() passes its arguments on, or returns false while
 * none is set.
 */
#include "JsCollection.h"

namespace {

JsCollection::Collector g_collector = nullptr;

}

namespace JsCollection {

void setCollector(Collector collector)
{
    g_collector = collector;
}

bool run(SystemObject* system, qint64 settlementId, bool collect)
{
    if (!g_collector)
        return false;
    g_collector(system, settlementId, collect);
    return true;
}

}
