// Deleting master data on the ten-year account set through its list, each against the same
// statements run bare in the same run (TenYearActions): a part that nothing uses, which the list
// asks every document, journal and record that may name a part about, before its question and again
// under the delete's locks; and a part that order lines use, which is refused at the first of them.
// Each run of the delete starts from the same rows: the part is put back, untimed.
//   GARAGEDESK_TENYEAR_SCALE                the set's scale (default 1, the full size)
//   GARAGEDESK_TENYEAR_STATISTICS=none|sessions  the planner's statistics of the set (TenYearStatistics)
//   GD_BENCH_SHOW_STATEMENTS, GD_BENCH_ITERATIONS=n   see TenYearActions.h

#include "Cpml_S.h"
#include "Database.h"
#include "DialogScript.h"
#include "DialogService.h"
#include "SqlCommand.h"
#include "TenYearActions.h"
#include "VSFlexGrid.h"
#include "cTreeView.h"

#include <QTreeWidget>

#include <memory>
#include <vector>

namespace {

constexpr int ProductListProgram = 200019;

// What the preparation chose, by its place in TenYear::ids.
enum Prepared { UsedProduct, UnusedProduct };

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

void prepareProducts(TenYear& t)
{
    Database& db = t.db();
    t.ids = {scalar(db, QStringLiteral("SELECT MIN(产品ID) FROM qxdjmx WHERE 产品ID > 0")),
             scalar(db, QStringLiteral("SELECT MAX(产品ID) FROM pdmcpml")) + 1};
    restoreUnusedProduct(t);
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

const std::vector<Action>& actions()
{
    static const std::vector<Action> all{
        {"DeleteUnusedProduct", deletesProduct(false), true},
        {"RefuseDeleteOfUsedProduct", deletesProduct(true)},
    };
    return all;
}

}  // namespace

int main(int argc, char** argv)
{
    return runTenYearBenchmarks(argc, argv, actions(), prepareProducts);
}
