#pragma once

#include <QString>
#include <QVariant>

class Database;
class jqTxt_S;

// The 币种 box of the stock and tool documents. Its help names the currency table PDMBZ (help key
// hp_foreign, the query by 外币名称 or 外币代号, id 币种ID, shown 外币名称); there is no list to pick
// from, so the box has no button and typed text is looked up by name or code, bound.
namespace CurrencyBox {

// The help switches and the wrong-input text "<caption>输入有误，请重新输入！".
void setUp(jqTxt_S* box);

// The currency typed: its id into *value and its name into *display; both emptied when none has
// that name or code.
void lookup(Database& db, const QString& text, QVariant* value, QString* display);

} // namespace CurrencyBox
