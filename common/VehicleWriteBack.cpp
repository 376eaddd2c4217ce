/*
 * Builds the texts that refuse the save of a vehicle, and the table, key and name columns that
 * describe its owner. changedRefusal turns the conflict's fields into one phrase, with storedWords
 * wording each value, and sets it into a sentence that ends in a question.
 */
#include "VehicleWriteBack.h"

namespace {

// A value the row holds as the words say it: an empty one said as such, not as an empty 「」.
QString storedWords(const QString& storedNow)
{
    return storedNow.isEmpty() ? QStringLiteral("空") : QStringLiteral("「%1」").arg(storedNow);
}

} // namespace

namespace VehicleWriteBack {

FieldWriteBack::KeyOf owner()
{
    return {QStringLiteral("pdmwldw"), QStringLiteral("往来ID"), QStringLiteral("公司名称")};
}

QString goneRefusal(const QString& plate)
{
    return QStringLiteral("车牌号码「%1」已经被其他窗口或其他用户删除，本次修改没有保存。").arg(plate);
}

QString changedRefusal(const QString& plate, const FieldWriteBack::Conflict& conflict, const QStringList& mine)
{
    const QString by = QStringLiteral("已被其他窗口或其他用户修改");
    QString theirs;
    if (conflict.fields.isEmpty()) {
        theirs = QStringLiteral("资料") + by;
    } else if (conflict.fields.size() == 1) {
        const FieldWriteBack::Change& change = conflict.fields.first();
        // A single field now empty reads "<caption>已被其他窗口或其他用户修改为空".
        theirs = change.caption + by + QStringLiteral("为") + storedWords(change.storedNow);
    } else {
        QStringList each;
        for (const FieldWriteBack::Change& change : conflict.fields)
            each << QStringLiteral("%1（现为%2）").arg(change.caption, storedWords(change.storedNow));
        theirs = each.join(QStringLiteral("、")) + by;
    }
    // One arg() call with all three texts: a "%2" typed inside a plate or value stays text, where
    // chained calls would replace it.
    return QStringLiteral("车辆「%1」的%2，本次修改没有保存。\n是否重新读取该车辆的资料？您修改过的%3保留不变，再次保存时写入。")
        .arg(plate, theirs, mine.join(QStringLiteral("、")));
}

} // namespace VehicleWriteBack
