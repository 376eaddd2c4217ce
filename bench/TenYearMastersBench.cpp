// Deleting master data on the ten-year account set through its windows, each against the same
// statements run bare in the same run (TenYearActions): a part that nothing uses, which the list
// asks every document, journal and record that may name a part about, before its question and again
// under the delete's locks; a part that order lines use, which is refused at the first of them; and
// a partner (through the customer list), a member level (through its window) and a contact type
// (through the customer list's tree) that nothing uses, whose questions read columns that hold one
// value in every row or a few among many (the requisitions' partner, the members' level, the
// partners' type). Each run of a delete starts from the same rows: the row is put back, untimed.
//   GARAGEDESK_TENYEAR_SCALE                the set's scale (default 1, the full size)
//   GARAGEDESK_TENYEAR_STATISTICS=none|sessions  the planner's statistics of the set (TenYearStatistics)
//   GD_BENCH_SHOW_STATEMENTS, GD_BENCH_ITERATIONS=n   see TenYearActions.h

#include "Cpml_S.h"
#include "Database.h"
#include "DialogScript.h"
#include "DialogService.h"
#include "HyJb.h"
#include "SqlCommand.h"
#include "TenYearActions.h"
#include "VSFlexGrid.h"
#include "Wldw_S.h"
#include "cTreeView.h"

#include <QTreeWidget>

#include <memory>
#include <vector>

namespace {

constexpr int ProductListProgram = 200019;
constexpr int CustomerListProgram = 200040;
constexpr int MemberLevelProgram = 200060;
// The grid column of a partner's id in the customer list.
constexpr int PartnerIdColumn = 10;

// What the preparation chose, by its place in TenYear::ids: the parts, a contact type of the
// benchmark's own holding only the partner to delete (so that the list shows it alone), and the
// partner, the contact type and the member level that nothing uses.
enum Prepared { UsedProduct, UnusedProduct, PartnerType, UnusedPartner, UnusedType, UnusedLevel };

// The part nothing uses, under the category of the used one, so that one list shows both.
void restoreUnusedProduct(TenYear& t)
{
    Database& db = t.db();
    must(db, db.Command(QStringLiteral("DELETE FROM pdmcpml WHERE 产品ID = ?")).addValue(t.ids[UnusedProduct]));
    must(db, db.Command(QStringLiteral("INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 助忆词, 规格, 库存单位)"
                                       " SELECT ?, 产品类别ID, 'CPBENCHDEL', '待删配件', 'DSPJ', 规格, 库存单位 FROM pdmcpml"
                                       " WHERE 产品ID = ?"))
                 .addValue(t.ids[UnusedProduct])
                 .addValue(t.ids[UsedProduct]));
}

void restoreUnusedPartner(TenYear& t)
{
    Database& db = t.db();
    must(db, db.Command(QStringLiteral("DELETE FROM pdmwldw WHERE 往来ID = ?")).addValue(t.ids[UnusedPartner]));
    must(db, db.Command(QStringLiteral("INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 助忆词)"
                                       " VALUES (?, ?, 'KBENCHDEL', '待删客户', 'DSKH')"))
                 .addValue(t.ids[UnusedPartner])
                 .addValue(t.ids[PartnerType]));
}

// A first-level type of customers, so that its delete moves no partner to a parent.
void restoreType(TenYear& t, Prepared which, const QString& code, const QString& name)
{
    Database& db = t.db();
    must(db, db.Command(QStringLiteral("DELETE FROM pdmlxlx WHERE 联系类型ID = ?")).addValue(t.ids[which]));
    must(db, db.Command(QStringLiteral("INSERT INTO pdmlxlx (联系类型ID, 联系类型, 编码, 是否明细, 级次, 属性, 是否系统)"
                                       " VALUES (?, ?, ?, 1, 1, 2, 0)"))
                 .addValue(t.ids[which])
                 .addValue(name)
                 .addValue(code));
}

void restoreUnusedType(TenYear& t)
{
    restoreType(t, UnusedType, QStringLiteral("98"), QStringLiteral("待删类型"));
}

void restoreUnusedLevel(TenYear& t)
{
    Database& db = t.db();
    must(db, db.Command(QStringLiteral("DELETE FROM PDMHyjb WHERE 会员级别ID = ?")).addValue(t.ids[UnusedLevel]));
    must(db, db.Command(QStringLiteral("INSERT INTO PDMHyjb (会员级别ID, 级别编号, 级别名称) VALUES (?, '99', '待删级别')"))
                 .addValue(t.ids[UnusedLevel]));
}

void prepareMasters(TenYear& t)
{
    Database& db = t.db();
    const qint64 type = scalar(db, QStringLiteral("SELECT MAX(联系类型ID) FROM pdmlxlx")) + 1;
    t.ids = {scalar(db, QStringLiteral("SELECT MIN(产品ID) FROM qxdjmx WHERE 产品ID > 0")),
             scalar(db, QStringLiteral("SELECT MAX(产品ID) FROM pdmcpml")) + 1,
             type,
             scalar(db, QStringLiteral("SELECT MAX(往来ID) FROM pdmwldw")) + 1,
             type + 1,
             scalar(db, QStringLiteral("SELECT MAX(会员级别ID) FROM PDMHyjb")) + 1};
    restoreUnusedProduct(t);
    restoreType(t, PartnerType, QStringLiteral("97"), QStringLiteral("测速客户"));
    restoreUnusedPartner(t);
    restoreUnusedType(t);
    restoreUnusedLevel(t);
}

// The list on the product's category with the product's row current; false when it is not shown.
bool showProduct(TenYear& t, Cpml_S& list, qint64 product)
{
    const QString category = t.db()
                                 .Command(QStringLiteral("SELECT 类别编码 FROM pdmcplb WHERE 类别ID ="
                                                         " (SELECT 产品类别ID FROM pdmcpml WHERE 产品ID = ?)"))
                                 .addValue(product)
                                 .Scalar()
                                 .toString()
                                 .trimmed();
    QTreeWidgetItem* node = list.treeView()->nodeByKey(QStringLiteral("k") + category);
    if (!node)
        return false;
    list.tree()->setCurrentItem(node);
    list.treeView()->ReSelectItem(node);
    VSFlexGrid* grid = list.grid();
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
        if (grid->TextMatrix(row, Cpml_S::ColId).toLongLong() == product) {
            grid->setRow(row);
            replayPaint();
            return true;
        }
    }
    return false;
}

// The delete of the list's current part, the list opened once (untimed): `used`, the refusal the
// clerk reads; otherwise the part gone, put back and its category's rows read again before each run.
MakeSession deletesProduct(bool used)
{
    return [used](TenYear& t, QWidget* host) {
        std::shared_ptr<Cpml_S> list = openList<Cpml_S>(t, host, ProductListProgram);
        auto failed = std::make_shared<QString>();
        if (used && !showProduct(t, *list, t.ids[UsedProduct]))
            *failed = QStringLiteral("the part is not in the list");
        Session s;
        s.before = [&t, list, failed, used] {
            if (!used) {
                restoreUnusedProduct(t);
                if (!showProduct(t, *list, t.ids[UnusedProduct]))
                    *failed = QStringLiteral("the part is not in the list");
            }
            DialogService::script().clear();
            DialogService::script().answer(used ? DialogService::OK : DialogService::Yes);
        };
        s.run = [list, failed, used] {
            const bool deleted = list->FileDelete();
            if (deleted == used)
                *failed = used ? QStringLiteral("a part in use was deleted") : QStringLiteral("delete refused: ") + lastDialog();
            else if (used && !lastDialog().contains(QStringLiteral("已经被")))
                *failed = QStringLiteral("refused for another reason: ") + lastDialog();
            replayPaint();
        };
        s.check = [failed] { return *failed; };
        s.keep = {list, failed};
        return s;
    };
}

// The customer list on a contact type's node; false when the type is not in the tree.
bool showType(Wldw_S& list, const QString& code)
{
    QTreeWidgetItem* node = list.treeView()->nodeByKey(QStringLiteral("k") + code);
    if (!node)
        return false;
    list.tree()->setCurrentItem(node);
    list.treeView()->ReSelectItem(node);
    replayPaint();
    return true;
}

// The customer list's row of the partner made current; false when it is not shown.
bool showPartner(Wldw_S& list, qint64 partner)
{
    if (!showType(list, QStringLiteral("97")))
        return false;
    VSFlexGrid* grid = list.grid();
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
        if (grid->TextMatrix(row, PartnerIdColumn).toLongLong() == partner) {
            grid->setRow(row);
            replayPaint();
            return true;
        }
    }
    return false;
}

// A delete the clerk confirms, of a row put back before each run: `show` makes it current in the
// window opened once (untimed), `remove` deletes it and says whether it went.
template <typename Form>
MakeSession deletesUnused(std::function<std::shared_ptr<Form>(TenYear&, QWidget*)> open, std::function<void(TenYear&)> restore,
                          std::function<bool(TenYear&, Form&)> show, std::function<bool(Form&)> remove, const char* what)
{
    return [=](TenYear& t, QWidget* host) {
        std::shared_ptr<Form> form = open(t, host);
        auto failed = std::make_shared<QString>();
        Session s;
        s.before = [&t, form, failed, restore, show, what] {
            restore(t);
            if (!show(t, *form))
                *failed = QStringLiteral("the %1 is not shown").arg(QLatin1String(what));
            DialogService::script().clear();
            DialogService::script().answer(DialogService::Yes);
        };
        s.run = [form, failed, remove] {
            if (!remove(*form))
                *failed = QStringLiteral("delete refused: ") + lastDialog();
            replayPaint();
        };
        s.check = [failed] { return *failed; };
        s.keep = {form, failed};
        return s;
    };
}

std::shared_ptr<Wldw_S> openCustomers(TenYear& t, QWidget* host)
{
    return openList<Wldw_S>(t, host, CustomerListProgram);
}

MakeSession deletesUnusedPartner()
{
    return deletesUnused<Wldw_S>(
        openCustomers, restoreUnusedPartner,
        [](TenYear& t, Wldw_S& list) { return showPartner(list, t.ids[UnusedPartner]); },
        [](Wldw_S& list) { return list.FileDelete(); }, "partner");
}

MakeSession deletesUnusedType()
{
    return deletesUnused<Wldw_S>(
        openCustomers, restoreUnusedType,
        [](TenYear&, Wldw_S& list) {
            list.Refresh();
            return showType(list, QStringLiteral("98"));
        },
        [](Wldw_S& list) {
            list.runTreeMenu(QStringLiteral("mnuDelete"));
            return list.treeView()->nodeByKey(QStringLiteral("k98")) == nullptr;
        },
        "contact type");
}

MakeSession deletesUnusedLevel()
{
    return deletesUnused<HyJb>(
        [](TenYear& t, QWidget* host) {
            auto window = std::make_shared<HyJb>(host);
            RunReports::watch(window.get());
            window->Init(t.system.get(), MemberLevelProgram, 0);
            window->Refresh();
            showForm(window.get(), host);
            return window;
        },
        restoreUnusedLevel,
        [](TenYear&, HyJb& window) {
            window.Refresh();
            const auto found = window.tree()->findItems(QStringLiteral("99 待删级别"), Qt::MatchExactly | Qt::MatchRecursive);
            if (found.size() != 1)
                return false;
            window.tree()->setCurrentItem(found.first());
            window.DoGetFormStatus();
            replayPaint();
            return true;
        },
        [](HyJb& window) { return window.FileDelete() && window.tree()->findItems(QStringLiteral("99 待删级别"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty(); },
        "member level");
}

const std::vector<Action>& actions()
{
    static const std::vector<Action> all{
        {"DeleteUnusedProduct", deletesProduct(false), true},
        {"RefuseDeleteOfUsedProduct", deletesProduct(true)},
        {"DeleteUnusedPartner", deletesUnusedPartner(), true},
        {"DeleteUnusedMemberLevel", deletesUnusedLevel(), true},
        {"DeleteUnusedContactType", deletesUnusedType(), true},
    };
    return all;
}

}  // namespace

int main(int argc, char** argv)
{
    return runTenYearBenchmarks(argc, argv, actions(), prepareMasters);
}
