#include <gtest/gtest.h>

#include <QLabel>

#include "PickerFixture.h"
#include "PickerService.h"
#include "SystemObject.h"

namespace {

const QString ImportedListFilledBy = QStringLiteral("列表为空，请系统管理员用帐套工具导入（--import-lists）。");

// A shop that did not start from the demonstration has none of the lists no window writes: each
// picker over one says whom to ask, and names typed text it does not hold, empty or not.
class ImportedListsTest : public PickerFixture
{
protected:
    // The notice the picker's window shows under its list, empty when the list offers rows.
    QString emptyNotice(const QString& name, const QVariantMap& parameters)
    {
        QString notice;
        shownAndCancelled(name, parameters, [&](QWidget* window) {
            auto* label = window->findChild<QLabel*>(QStringLiteral("lblEmpty"));
            // Read as a clerk reads it: the joiners that keep an option on one line are invisible.
            notice = label && label->isVisibleTo(window) ? label->text().remove(QChar(0x2060)) : QString();
        });
        return notice;
    }

    QString noteOn(const QString& name, const QVariantMap& parameters, const QString& typed)
    {
        validated(name, parameters, typed);
        return system().Picker(name)->notFoundNote();
    }
};

TEST_P(ImportedListsTest, AnEmptyListSaysWhoFillsItAndTypedTextIsNamed)
{
    struct Case
    {
        const char* picker;
        QVariantMap parameters;
        const char* list;  // empty: a list the program's own cards write
        const char* row;  // the list's first entry
        const char* entry;
    };
    const Case cases[] = {
        {"pdmbm", {{QStringLiteral("pdmbmzzlx"), 2}}, "仓库",
         "INSERT INTO pdmbm (部门ID, 部门名称, 组织类型) VALUES (1, '配件仓库', 2)", "配件仓库"},
        {"pdmbm", {{QStringLiteral("pdmbmzzlx"), 1}}, "部门",
         "INSERT INTO pdmbm (部门ID, 部门名称, 组织类型) VALUES (2, '机修车间', 1)", "机修车间"},
        {"pdmgy", {}, "员工", "INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名, 部门ID) VALUES (1, 'E01', '王师傅', 2)", "王师傅"},
        {"pdmgy", {{QStringLiteral("部门名称"), QStringLiteral("机修车间")}}, "机修车间的员工", nullptr, "E01"},
        {"pdmjldw", {}, "计量单位", "INSERT INTO pdmjldw (计量单位ID, 计量单位编码, 计量单位) VALUES (1, '01', '个')", "个"},
        {"pdmdjxz", {{QStringLiteral("ProgID"), 500012}}, "单据性质",
         "INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption) VALUES (90001, 500012, '单据性质', '02', '返修')",
         "返修"},
        {"sel_sjzd", {{QStringLiteral("Lx"), QStringLiteral("颜色")}}, "颜色",
         "INSERT INTO pdmsjzd (ID, 类型, 代码, 名称) VALUES (1, '颜色', '01', '白色')", "白色"},
        {"gy_hyjb", {}, "", "INSERT INTO PDMHyjb (会员级别ID, 级别编号, 级别名称) VALUES (1, 'L1', '普通卡')", "普通卡"},
    };
    const QString missing = QStringLiteral("无此项");
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.picker);
        const QString list = QString::fromUtf8(c.list);
        SCOPED_TRACE(name.toStdString() + " " + c.list);
        EXPECT_EQ(emptyNotice(name, c.parameters), list.isEmpty() ? QStringLiteral("没有可供选择的数据") : list + ImportedListFilledBy);
        EXPECT_EQ(noteOn(name, c.parameters, missing),
                  list.isEmpty() ? QString() : QStringLiteral("“无此项”不在%1列表中。\n").arg(list) + list + ImportedListFilledBy);
    }
    for (const Case& c : cases) {
        if (c.row)
            execAll({c.row});
    }
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.picker);
        const QString list = QString::fromUtf8(c.list);
        SCOPED_TRACE(name.toStdString() + " " + c.list);
        EXPECT_EQ(emptyNotice(name, c.parameters), QString());
        // Text a list with entries lacks may be an entry not imported yet: the note says whom to ask.
        EXPECT_EQ(noteOn(name, c.parameters, missing),
                  list.isEmpty() ? QString()
                                 : QStringLiteral("“无此项”不在%1列表中：请从列表中选择，或请系统管理员用帐套工具导入（--import-lists）。")
                                       .arg(list));
        EXPECT_EQ(noteOn(name, c.parameters, QString::fromUtf8(c.entry)), QString());
    }
}

GD_INSTANTIATE_DB_TEST(ImportedListsTest);

} // namespace
