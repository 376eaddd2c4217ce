/*
 * Builds one tool form at a time over the base fixture's data and gives tests shorthand for
 * filling it. open() chooses the form class, attaches the recording host, then runs Init and
 * Refresh. The box, grid and column helpers work on that current form, so they need open() first,
 * and a second open() destroys the earlier form.
 */
#pragma once

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>

#include "AppInfo.h"
#include "CheckAction.h"
#include "GJBS_S.h"
#include "GJGH_S.h"
#include "GJJY_S.h"
#include "Init_S.h"
#include "Money.h"
#include "Quantity.h"
#include "RecordingHost.h"
#include "ToolShopFixture.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

// The tool document forms on the tools of the shared shop, the work date 2026-01-12 in its
// current period, and the form of a program opened as the editor opens it.
class ToolFormFixture : public ToolShopFixture
{
protected:
    static QDate workDate() { return QDate(2026, 1, 12); }

    void SetUp() override
    {
        ToolShopFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so this one has to
        // stop itself.
        if (HasFatalFailure())
            return;
        system().AppInfo()->setLoginDate(workDate());
        system().AppInfo()->setAppPath(programFolder().path());
    }

    void TearDown() override
    {
        // The form was initialised with system(), so it goes before the base teardown.
        form.reset();
        ToolShopFixture::TearDown();
    }

    ToolDocForm& open(int program, qint64 id = 0)
    {
        switch (program) {
        case Return:
            form = std::make_unique<GJGH_S>();
            break;
        case Scrap:
            form = std::make_unique<GJBS_S>();
            break;
        case Opening:
            form = std::make_unique<Init_S>();
            break;
        // Any number but the three above, even an unknown one, gives GJJY_S.
        default:
            form = std::make_unique<GJJY_S>();
            break;
        }
        host.clear();
        host.watch(form.get());
        // ASSERT_TRUE needs a void function, so a failed Init is recorded and Refresh still runs.
        EXPECT_TRUE(form->Init(&system(), program, int(id)));
        form->Refresh();
        return *form;
    }

    // Null when the form has no such child; setBox() doesn't check.
    jqTxt_S* box(int index) const { return form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(index)); }
    jqGrid* grid() const { return form->grid(); }
    const ToolColumns& cols() const { return form->kind().columns; }

    void setBox(int index, const QVariant& value, const QString& text)
    {
        box(index)->setValue(value);
        box(index)->setText(text);
    }

    // A line as picked: employee, tool, and the numbers of the document's columns.
    void setLine(int row, qint64 employee, qint64 product, const QString& quantity, const QString& price = QString())
    {
        // Grows the grid, never shrinks it: row 3 needs 4 rows.
        if (grid()->Rows() <= row)
            grid()->setRows(row + 1);
        const ToolColumns& c = cols();
        grid()->SetCell(row, c.employee, employee == 1 ? QStringLiteral("王工") : QStringLiteral("李工"), employee);
        grid()->SetCell(row, c.product, product == 41 ? QStringLiteral("T001") : QStringLiteral("T002"), product);
        grid()->SetCell(row, c.name, product == 41 ? QStringLiteral("扳手") : QStringLiteral("千斤顶"));
        grid()->SetCell(row, c.quantity, quantity);
        // Without a price column or a price, both money cells stay untouched; 12.5 with quantity 2
        // gives amount 25.
        if (c.price >= 0 && !price.isEmpty()) {
            grid()->SetAmount(row, c.price, Money::parse(price).value());
            grid()->SetAmount(row, c.amount, Money::parse(price).value().times(Quantity::leadingNumber(quantity)).value());
        }
    }

    std::unique_ptr<ToolDocForm> form;
    RecordingHost host;
};
