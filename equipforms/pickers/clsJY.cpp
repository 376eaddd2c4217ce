/*
 * Keeps the shared pick list in a function-local static, created on first use.
 */
#include "clsJY.h"

PickedJY& PickedItems()
{
    static PickedJY items;
    return items;
}

void ResetPickedItems()
{
    PickedItems().clear();
}
