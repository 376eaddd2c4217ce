#pragma once

#include "EntryFormFixture.h"
#include "QxForm.h"
#include "Qx_Add.h"

// The demonstration account set (repair orders 1 filled, 2 audited, 3 settled, 4 voided, 5 audited; vehicles,
// customers, products of the three kinds), the vehicle, customer and product pickers served by
// TestPicker, the work date 2025-03-10, and a repair order form opened as the editor opens it.
class QxAddFixture : public EntryFormFixture<Qx_Add>
{
protected:
    static constexpr int Program = 500005;
    static QString firstNumber() { return QStringLiteral("WX202503100001"); }

    QxAddFixture() : EntryFormFixture({Program}) {}

    // Created, given its start parameters and initialised, then the editor's first Refresh.
    Qx_Add& open(qint64 id = 0, const QVariantMap& parameters = {})
    {
        Parameters given;
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            given.append({it.key(), it.value()});
        return openForm(id, given);
    }

    void show() { showAt(1100, 720); }

    // The demonstration orders of the program: how many, and the last one (later steps add more).
    int demoOrders() { return count(QStringLiteral("SELECT COUNT(*) FROM qxdj WHERE progid=500005")); }
    qint64 lastDemoOrder() { return scalar(QStringLiteral("SELECT MAX(单据ID) FROM qxdj WHERE progid=500005")).toLongLong(); }
};
