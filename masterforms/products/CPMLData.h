#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class Database;

// The statements of the product card, every value bound.
namespace CPMLData {

// A product category: the leaf a card starts in, and the product kind it fixes.
struct Category
{
    qint64 id = 0;
    QString code;
    QString name;
    QString kind;  // 对应科目编号: 5051 parts, 5001 repair items, 5301 other fees
};

// The category to start in: the one given when it is a leaf, else its first leaf in code order,
// else the first leaf of the catalogue. With no leaf at all the id stays and the rest is empty.
// False with the reason when a read failed.
bool startCategory(Database& db, qint64 givenId, Category* category, QString* error);
// The name of the category of that code; empty when there is none.
QString categoryNameByCode(Database& db, const QString& code);

// The columns the card shows, under the names it shows them by.
QString cardSelect();

// The highest product code of a category (of the whole catalogue for category 0); empty when none.
QString highestCode(Database& db, qint64 categoryId);

// The product's own row. Keys of values: the columns of pdmcpml the card writes.
bool writeProduct(Database& db, qint64 id, bool isNew, const QVariantMap& values);

// The uses a delete warns about, in the order they are asked.
enum Use { InBillOfMaterials, PartOfBillOfMaterials, UseCount };
bool productUsed(Database& db, qint64 id, Use use, bool* used, QString* error);

// One step of a product delete: the statement's rows, or -1 on failure.
enum DeleteStep { DeletePrices, DeleteAttachments, DeleteExtras, DeleteProduct, DeleteStepCount };
qint64 deleteStep(Database& db, DeleteStep step, qint64 id, int progId);

// The size limit setting of an attribute ('limitpicture', 'limitdrawing') in KB; 0 when missing or
// not a number.
double sizeLimit(Database& db, const QString& attribute);

} // namespace CPMLData
