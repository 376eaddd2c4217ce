/*
 * Fills the parameter collections and reads them back by position, by name or both. Together the
 * tests fix the counting from 1, the matching of names, what an absent item gives and what Clear
 * leaves behind. The last test reaches a property by its name alone.
 */
#include "CheckParameters.h"
#include "ExtPluginParameter.h"
#include "ExtPluginParameters.h"
#include "PanelParameter.h"
#include "PanelParameters.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "ToolParameter.h"
#include "ToolParameters.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

TEST(ToolParameters, KeepsItemsInOrderCountedFromOne)
{
    ToolParameters parameters;
    QObject grid;
    parameters.Add("rowupdate", 0);
    // The variant stores only the pointer, so the collection does not own grid.
    parameters.Add("Vs", QVariant::fromValue(&grid));
    parameters.Add("手机", "13800000000");

    ASSERT_EQ(parameters.Count(), 3);
    EXPECT_EQ(parameters.Item(1)->Name(), "rowupdate");
    EXPECT_EQ(parameters.Item(2)->Value().value<QObject*>(), &grid);
    EXPECT_EQ(parameters.Item(3)->Value().toString(), "13800000000");
    EXPECT_EQ(parameters.Item(0), nullptr);
    EXPECT_EQ(parameters.Item(4), nullptr);

    // A QPointer turns null when its object is destroyed, so the check after Clear shows that the
    // items are deleted, not just dropped from the list.
    QPointer<ToolParameter> first = parameters.Item(1);
    parameters.Clear();
    EXPECT_EQ(parameters.Count(), 0);
    EXPECT_TRUE(first.isNull());
}

TEST(PickerParameters, ItemMakesTheParameterOnceAndExistsSeesIt)
{
    PickerParameters parameters;
    EXPECT_FALSE(parameters.Exists("pdmbmsfmx"));

    parameters.Item("pdmbmsfmx")->setValue(1);
    // The upper-case name must reach the parameter made above: the count stays 1 and the value
    // becomes 2.
    parameters.Item("PDMBMSFMX")->setValue(2);

    EXPECT_TRUE(parameters.Exists("pdmbmsfmx"));
    EXPECT_EQ(parameters.Count(), 1);
    EXPECT_EQ(parameters.Item("pdmbmsfmx")->Value().toInt(), 2);

    parameters.Clear();
    EXPECT_FALSE(parameters.Exists("pdmbmsfmx"));
    EXPECT_EQ(parameters.Count(), 0);
}

TEST(PanelParameters, HostWritesTheValueOfAnItemThePanelAdded)
{
    PanelParameters parameters;
    parameters.Add(500005, "QXID", "001", "QXID", 0, 3, 0);

    // Lookup by name and by position must give the same object, since the value is read through
    // Item(1) below.
    parameters.Item("QXID")->setValue(42);

    ASSERT_EQ(parameters.Count(), 1);
    PanelParameter* item = parameters.Item(1);
    EXPECT_EQ(item->ProgID(), 500005);
    EXPECT_EQ(item->Name(), "QXID");
    EXPECT_EQ(item->Code(), "001");
    EXPECT_EQ(item->Kind(), 3);
    EXPECT_EQ(item->Value().toInt(), 42);
    // An absent name gives null here, whereas PickerParameters::Item would create it.
    EXPECT_EQ(parameters.Item("QXLS"), nullptr);
    EXPECT_EQ(parameters.Item(2), nullptr);
}

TEST(ExtPluginParameters, FindsItemsByKeyAndPosition)
{
    ExtPluginParameters parameters;
    parameters.Add("ProgID", "", 210001);
    parameters.Add("Caption", "", "参数设置");

    // Keys match regardless of case.
    EXPECT_TRUE(parameters.Exists("progid"));
    EXPECT_FALSE(parameters.Exists("ModeCode"));
    EXPECT_EQ(parameters.Item("ProgID")->Value().toInt(), 210001);
    EXPECT_EQ(parameters.Item(2)->Value().toString(), "参数设置");

    parameters.Clear();
    EXPECT_EQ(parameters.Count(), 0);
    EXPECT_EQ(parameters.Item(1), nullptr);
}

TEST(CheckParameters, ModeNumberIsReachableByName)
{
    // The editor sets the mode number late-bound on whatever object cParameter gives.
    CheckParameters parameters;
    // setProperty returns true only for a declared property; an unknown name would become a
    // dynamic property and return false.
    ASSERT_TRUE(parameters.setProperty("ModeNumber", 3));
    EXPECT_EQ(parameters.ModeNumber(), 3);
}

} // namespace
