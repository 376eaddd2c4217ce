#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "ValueLock.h"

class Database;
class ProductCodeScheme;
class SqlCommand;
class cTreeView;

// What the product picker, the product list and the category dialogs do with product categories
// (pdmcplb) beyond showing them: the product kinds a caller names, the nodes of the category
// tree, and the writes — a category saved, a category deleted, products moved to another
// category — each in one transaction that lands whole or not at all.
namespace ProductCategories {

inline const QString RootKey = QStringLiteral("k");

// The kinds named by a picker's parameter 对应科目编号, which callers write as the text between
// the quotes of in('…') (5001','5051 names two). Every kind is bound on its own.
QStringList kindsOf(const QString& parameter);
// " <column> in(:<prefix>0,:<prefix>1,…)" with the kinds put into `values`; " 1=0" for none.
QString kindIn(const QString& column, const QStringList& kinds, QVariantMap& values,
               const QString& prefix = QStringLiteral("kind"));
void bindAll(SqlCommand& command, const QVariantMap& values);

// The condition "the category of `code` and every category below it" on a code column, its
// value bound under `name`.
QString codeBelow(const Database& db, const QString& column, const QString& code, QVariantMap& values,
                  const QString& name = QStringLiteral("code"));

// How a category's node is keyed: "k" and the level's code in the product list, the level's code
// and "k" in the product picker. Either way a first-level code hangs under the root "k".
enum class NodeKeys { KThenCode, CodeThenK };

// The nodes of one category row: for each level of its code that has no node yet, a node under
// the node of the code one level up, keyed as `keys` says, showing that code, two blanks and the
// name, tagged with the id. An ancestor without a row of its own so takes the name and id of the
// first row below it.
void addNodes(cTreeView& tree, const ProductCodeScheme& scheme, const QString& code, const QString& name,
              const QVariant& id, NodeKeys keys = NodeKeys::KThenCode);

// True when products are filed under the category of that code; false with `error` set when
// the query failed.
bool hasProducts(Database& db, const QString& code, bool* used, QString* error);

// A category as the category dialog saves it.
struct Category
{
    qint64 id = 0;           // 0: a new category, given its id by the save
    QString parentCode;
    QString code;            // the full code: the parent's code and the own part
    QString name;
    QString remark;
    QString kind;            // 5001, 5051 or 5301; spread to every category below the code
    qint64 supplier = 0;     // 主供应商ID
    bool supplierGiven = false;  // a new category without one takes its parent's
    qint64 payable = 0;
    qint64 receivable = 0;
    int level = 0;
    bool addBelow = false;   // added below the category the user chose: it becomes a parent and
                             // hands its products to the new category
    QList<ValueLock::Unique> unique{};  // what no other category may hold (its code, maybe its name)
};

enum class SaveStep { None, Taken, NewId, Write, Parent, Products, Supplier, Kind, Commit };

// Saves the category in one transaction. On failure nothing is written, `failed` names the step
// and `error` holds the database's text, or for Taken the words that name a unique value another
// workstation saved since the dialog checked it (asked first, under the values' locks).
bool save(Database& db, Category& category, SaveStep* failed, QString* error);

enum class DeleteCheck { Allowed, SystemCategory, HasChildren, InUse, MoveToParent, Failed };

// Whether the category (its id and code) may be deleted: not a system category, not a parent;
// one with products only when it is its parent's only child (MoveToParent: the user is asked
// whether its products go to the parent). A first-level category has no parent to take its
// products and is refused while it has any.
DeleteCheck deleteCheck(Database& db, const ProductCodeScheme& scheme, qint64 id, const QString& code,
                        QString* error);

// Deletes the category in one transaction. When it was the last category below its parent, its
// products move to the parent, which becomes a leaf again. `done` receives the notices in order,
// after the commit; on failure `error` holds the database's text and `parentStep` whether the
// parent's part failed. The check is made again under the category's lock, with the product
// table kept from other writers: when it no longer gives what the user was asked about (`asked`:
// a product or a category below was added meanwhile), nothing is deleted and `changed` holds
// what it gives now.
bool deleteCategory(Database& db, const ProductCodeScheme& scheme, qint64 id, const QString& code, DeleteCheck asked,
                    QStringList* done, QString* error, bool* parentStep, DeleteCheck* changed);

// Files the products under the category, all of them or none.
bool moveProducts(Database& db, const QList<qint64>& products, qint64 category, QString* error);

}  // namespace ProductCategories
