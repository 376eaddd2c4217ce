#include "AccountLists.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>

#include "AccountListsFile.h"
#include "AccountListsStore.h"
#include "ColumnText.h"
#include "Database.h"
#include "RecordHelper.h"
#include "RowWriter.h"
#include "TableHold.h"
#include "TransactionGuard.h"

namespace {

using Column = AccountListsFile::Column;
constexpr Column KindColumn = AccountListsFile::KindColumn;
constexpr Column NameColumn = AccountListsFile::NameColumn;
constexpr Column CodeColumn = AccountListsFile::CodeColumn;
constexpr Column DepartmentColumn = AccountListsFile::DepartmentColumn;
constexpr Column PhoneColumn = AccountListsFile::PhoneColumn;
constexpr Column StoppedColumn = AccountListsFile::StoppedColumn;
constexpr int ColumnCount = AccountListsFile::ColumnCount;

const QStringList& header()
{
    return AccountListsFile::header();
}

const QString Yes = QStringLiteral("是");
const QString No = QStringLiteral("否");
const QString NatureAttribute = QStringLiteral("单据性质");
constexpr int DepartmentKind = 1;
constexpr int RefusalsTold = 10;

// The most characters the import takes in a column whose table declares no length. Every list
// keeps its texts in columns of any length, and the boxes, cells and pickers that show them take
// what they hold; these bounds keep a name to what a box and a picker's column show at once and a
// printed slip's cell holds, and refuse what is plainly no entry (a paragraph pasted into a cell).
constexpr int LongestName = 40;
constexpr int LongestCode = 20;
constexpr int LongestPhone = 30;

// The document programs whose entry forms offer natures (the picker pdmdjxz asks for the form's own
// program): repair order, quotation, settlement, claim, requisition, return and the four tool
// documents. A nature of the file goes to each of them that the set holds.
const QList<qint64> NaturePrograms{500005, 500052, 500013, 500058, 500012, 500016, 320020, 320021, 320022, 320024};

enum class Store { Organisation, Employee, Unit, Nature, Dictionary };

struct Kind
{
    QString name;
    Store store;
    int organisation = 0;  // pdmbm.组织类型
};

const QList<Kind>& allKinds()
{
    static const QList<Kind> kinds = [] {
        QList<Kind> list{{QStringLiteral("部门"), Store::Organisation, DepartmentKind},
                         {QStringLiteral("仓库"), Store::Organisation, 2},
                         {QStringLiteral("员工"), Store::Employee},
                         {QStringLiteral("计量单位"), Store::Unit},
                         {NatureAttribute, Store::Nature}};
        // The kinds the vehicle, product, order, line and follow-up boxes and lists ask the
        // dictionary picker for.
        for (const char* kind : {"车名", "车型", "颜色", "车辆类型", "维修类型", "工艺", "性质", "回访方式"})
            list.append({QString::fromUtf8(kind), Store::Dictionary});
        return list;
    }();
    return kinds;
}

const Kind* kindNamed(const QString& name)
{
    for (const Kind& kind : allKinds()) {
        if (kind.name == name)
            return &kind;
    }
    return nullptr;
}

ListRows rowsOf(const Kind& kind, qint64 program = 0)
{
    switch (kind.store) {
    case Store::Organisation:
        return {QStringLiteral("pdmbm"), QStringLiteral("部门ID"), QStringLiteral("部门名称"), QString(),
                {{QStringLiteral("组织类型"), kind.organisation}}};
    case Store::Unit:
        return {QStringLiteral("pdmjldw"), QStringLiteral("计量单位ID"), QStringLiteral("计量单位"),
                QStringLiteral("计量单位编码"), {}};
    case Store::Nature:
        return {QStringLiteral("xt_billattribute"), QStringLiteral("autoid"), QStringLiteral("caption"),
                QStringLiteral("code"),
                {{QStringLiteral("ProgID"), program}, {QStringLiteral("attribute"), NatureAttribute}}};
    case Store::Dictionary:
        return {QStringLiteral("pdmsjzd"), QStringLiteral("ID"), QStringLiteral("名称"), QStringLiteral("代码"),
                {{QStringLiteral("类型"), kind.name}}};
    case Store::Employee:
        break;
    }
    return {QStringLiteral("pdmgy"), QStringLiteral("雇员ID"), QStringLiteral("姓名"), QStringLiteral("雇员编号"), {}};
}

struct Entry
{
    int row = 0;
    const Kind* kind = nullptr;
    QString name;
    QString code;
    QString department;
    QString phone;
    bool stopped = false;
};

QString rowText(int row)
{
    return QStringLiteral("第%1行：").arg(row);
}

// The refusals of a file, the first few of them told in the order of the rows.
class Refusals
{
public:
    void add(int row, const QString& why) { m_rows.append({row, why}); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    QString text(const QString& path) const
    {
        QList<std::pair<int, QString>> rows = m_rows;
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList lines{QStringLiteral("文件 %1 没有导入，帐套什么也没有改：").arg(path)};
        for (qsizetype i = 0; i < rows.size() && i < RefusalsTold; ++i)
            lines.append(rowText(rows.at(i).first) + rows.at(i).second);
        if (rows.size() > RefusalsTold)
            lines.append(QStringLiteral("另有 %1 行也不能导入").arg(rows.size() - RefusalsTold));
        return lines.join(QLatin1Char('\n'));
    }

private:
    QList<std::pair<int, QString>> m_rows;
};

// The fields of a record without the empty ones at its end.
QStringList filledFields(QStringList fields)
{
    while (!fields.isEmpty() && fields.last().isEmpty())
        fields.removeLast();
    return fields;
}

// `file` is `stored` as a spreadsheet gives it back after taking it for a number: without the
// zeros in front (001 → 1, 057112345678 → 57112345678).
bool zerosDropped(const QString& stored, const QString& file)
{
    if (file.isEmpty() || stored.size() <= file.size() || !stored.endsWith(file))
        return false;
    for (const QChar c : file) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    for (qsizetype i = 0; i < stored.size() - file.size(); ++i) {
        if (stored.at(i) != QLatin1Char('0'))
            return false;
    }
    return true;
}

// The first character of the text that a cell cannot show on one line: a line break, a NUL or
// another control character; -1 when there is none.
int controlIn(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return c.unicode();
    }
    return -1;
}

// What a spreadsheet writes for a number it shows in scientific notation: 1.38E+10.
bool scientific(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]*)?[Ee][+-]?[0-9]+$"));
    return number.match(text).hasMatch();
}

// An entry as the summary names it: an employee with the number the set keeps.
QString entryText(const Entry& entry, const QString& code)
{
    QString text = QStringLiteral("%1“%2”").arg(entry.kind->name, entry.name);
    if (entry.kind->store == Store::Employee && !code.isEmpty())
        text += QStringLiteral("（编号 %1）").arg(code);
    return text;
}

// The set's employee a row of the file comes to. The reader asks it to know which texts the set
// holds for that employee, the writer to know which to write: both must find the same one.
struct Reached
{
    enum Way {
        Found,         // `index`
        New,           // nobody: a new employee
        TwoEmployees,  // `index` by its number, or one of `others` by its name
        SharedNumber,  // one of `others`, who share the number and none of whom has the name
        SharedName,    // one of `others`, of the name without a number to tell them apart
    };
    Way way = New;
    int index = -1;
    QList<int> others;
};

// By its number; among several of the number, the one of the row's name; else by its name, where
// the set's has no number or the row's is the set's without its leading zeros.
Reached employeeReached(const AccountListsStore& stored, const QString& name, const QString& code)
{
    QList<int> candidates;
    // Those of the name who could be the row beside another of its number: the candidates, and
    // those whose number the row gives with zeros more.
    QList<int> named;
    for (const int index : stored.withName(name)) {
        const QString held = stored.employee(index).code;
        if (code.isEmpty() || held.isEmpty() || zerosDropped(held, code))
            candidates.append(index);
        if (code.isEmpty() || held.isEmpty() || zerosDropped(held, code) || zerosDropped(code, held))
            named.append(index);
    }
    if (!code.isEmpty()) {
        const QList<int> numbered = stored.withCode(code);
        for (const int index : numbered) {
            if (stored.employee(index).name == name)
                return {Reached::Found, index, {}};
        }
        // Taking the first of the number would rename one employee to another's name, and every
        // document naming it would name the other.
        if (numbered.size() > 1)
            return {Reached::SharedNumber, -1, numbered};
        // The number is another employee's, and the name is an employee's who has none or whose
        // number is the row's but for leading zeros (001 and 1, whichever of them the file
        // gives): likewise. Alone, a number with zeros more than the name's is a new employee.
        if (numbered.size() == 1)
            return named.isEmpty() ? Reached{Reached::Found, numbered.first(), {}}
                                   : Reached{Reached::TwoEmployees, numbered.first(), named};
    }
    if (candidates.size() > 1)
        return {Reached::SharedName, -1, candidates};
    return candidates.isEmpty() ? Reached{} : Reached{Reached::Found, candidates.first(), {}};
}

// An employee as a refusal names it, with its number or the want of one.
QString employeeText(const AccountListsStore::Employee& employee)
{
    return QStringLiteral("员工“%1”（%2）")
        .arg(employee.name, employee.code.isEmpty() ? QStringLiteral("没有编号") : QStringLiteral("编号 %1").arg(employee.code));
}

class Reader
{
public:
    Reader(Database& db, AccountListsStore& stored, const QList<qint64>& naturePrograms, Refusals& refusals)
        : m_db(db), m_stored(stored), m_naturePrograms(naturePrograms), m_refusals(refusals)
    {
    }

    // The entry of a row of the file, checked against the set as the rows written before it
    // leave it; false when the row cannot give one, which is refused.
    bool entry(int row, const QStringList& fields, Entry* entry)
    {
        if (!take(row, fields, entry))
            return false;
        const bool once = checkRepeat(*entry);
        return checkDepartment(*entry) && once;
    }

private:
    bool take(int row, const QStringList& fields, Entry* entry)
    {
        if (fields.size() > ColumnCount) {
            m_refusals.add(row, QStringLiteral("多于 %1 列（%2）").arg(ColumnCount).arg(header().join(QLatin1Char(','))));
            return false;
        }
        auto field = [&](int column) { return column < fields.size() ? fields.at(column) : QString(); };
        // A name, code or telephone the set holds already for the entry is taken as it stands
        // (older imports and other programs stored any), so that the set's own export comes back.
        const Held held = heldOf(kindNamed(field(KindColumn)), field(NameColumn), field(CodeColumn), field(PhoneColumn));
        const auto isHeld = [&](qsizetype column) {
            return (column == NameColumn && held.name) || (column == CodeColumn && held.code)
                   || (column == PhoneColumn && held.phone);
        };
        for (qsizetype column = 0; column < fields.size(); ++column) {
            if (const int c = controlIn(fields.at(column)); c >= 0 && !isHeld(column)) {
                m_refusals.add(row, QStringLiteral("%1中有换行或其他控制字符（U+%2）：每一格只能是一行文字")
                                        .arg(header().at(column))
                                        .arg(QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0'))));
                return false;
            }
        }
        entry->row = row;
        entry->kind = kindNamed(field(KindColumn));
        if (!entry->kind) {
            QStringList names;
            for (const Kind& kind : allKinds())
                names.append(kind.name);
            m_refusals.add(row, QStringLiteral("类型“%1”不认识；类型是%2之一").arg(field(KindColumn), names.join(QStringLiteral("、"))));
            return false;
        }
        entry->name = field(NameColumn);
        entry->code = field(CodeColumn);
        entry->department = field(DepartmentColumn);
        entry->phone = field(PhoneColumn);
        const QString stopped = field(StoppedColumn);
        if (entry->name.isEmpty()) {
            m_refusals.add(row, QStringLiteral("缺少名称"));
            return false;
        }
        const bool employee = entry->kind->store == Store::Employee;
        QStringList notKept;
        if (!entry->code.isEmpty() && entry->kind->store == Store::Organisation)
            notKept.append(header().at(CodeColumn));
        for (const int column : {DepartmentColumn, PhoneColumn, StoppedColumn}) {
            if (!employee && !field(column).isEmpty())
                notKept.append(header().at(column));
        }
        if (!notKept.isEmpty()) {
            m_refusals.add(row, QStringLiteral("%1没有%2，这一行的%2要空着").arg(entry->kind->name, notKept.join(QStringLiteral("、"))));
            return false;
        }
        if (!stopped.isEmpty() && stopped != Yes && stopped != No) {
            m_refusals.add(row, QStringLiteral("停用只能填“是”或“否”（空着即“否”），不能是“%1”").arg(stopped));
            return false;
        }
        entry->stopped = stopped == Yes;
        for (const int column : {CodeColumn, PhoneColumn}) {
            if (scientific(field(column)) && !isHeld(column)) {
                m_refusals.add(row, QStringLiteral("%1“%2”被电子表格改成了科学记数法，原来的数字已经丢了：请把编号和电话两列设为文本格式，"
                                                   "填上原来的%1后再保存")
                                        .arg(header().at(column), field(column)));
                return false;
            }
        }
        const ListRows rows = rowsOf(*entry->kind);
        return (held.name || fits(row, rows.table, rows.name, NameColumn, entry->name, LongestName))
               && (held.code || fits(row, rows.table, rows.code, CodeColumn, entry->code, LongestCode))
               && (held.phone || fits(row, rows.table, QStringLiteral("电话号码"), PhoneColumn, entry->phone, LongestPhone));
    }

    // Which of a row's texts the set keeps for the entry the row names.
    struct Held
    {
        bool name = false;
        bool code = false;
        bool phone = false;
    };

    Held heldOf(const Kind* kind, const QString& name, const QString& code, const QString& phone)
    {
        Held held;
        if (!kind || name.isEmpty())
            return held;
        const auto same = [](const QString& stored, const QString& given) {
            return !given.isEmpty() && stored.trimmed() == given;
        };
        if (kind->store == Store::Employee) {
            // Only what the employee the row comes to holds: another of the name may hold a text
            // that would be written over this one's.
            const Reached reached = employeeReached(m_stored, name, code);
            if (reached.way != Reached::Found)
                return held;
            const AccountListsStore::Employee& employee = m_stored.employee(reached.index);
            held.name = same(employee.name, name);
            held.code = same(employee.code, code);
            held.phone = same(employee.phone, phone);
            return held;
        }
        QList<ListRows> lists;
        if (kind->store != Store::Nature) {
            lists.append(rowsOf(*kind));
        } else {
            for (qint64 program : m_naturePrograms)
                lists.append(rowsOf(*kind, program));
        }
        // A nature's code is written to every program that holds the name: it is held only where
        // each of them holds it.
        bool everyCode = true;
        for (const ListRows& list : lists) {
            if (const AccountListsStore::Named* found = m_stored.named(list, name)) {
                held.name = true;
                everyCode = everyCode && same(found->code, code);
            }
        }
        held.code = held.name && everyCode;
        return held;
    }

    // A text longer than its column, or than the import's own bound where the column declares
    // none, is refused, counted in whole characters (a column of a server database in SQL_ASCII
    // counts bytes).
    bool fits(int row, const QString& table, const QString& column, int caption, const QString& text, int longest)
    {
        if (column.isEmpty() || text.isEmpty())
            return true;
        const int declared = m_db.declaredLength(table, column);
        const ColumnText::Measure measure = declared > 0 ? m_db.textMeasure() : ColumnText::Measure::Characters;
        const auto refuse = [&](int length, ColumnText::Measure counted) {
            const int has = ColumnText::length(text, counted);
            if (has <= length)
                return false;
            m_refusals.add(row, QStringLiteral("%1%2，“%3”有%4个%5")
                                    .arg(header().at(caption), ColumnText::limitText(length, counted), text)
                                    .arg(has)
                                    .arg(counted == ColumnText::Measure::Utf8Bytes ? QStringLiteral("字节") : QString()));
            return true;
        };
        if (measure == ColumnText::Measure::Characters)
            return !refuse(declared > 0 ? std::min(declared, longest) : longest, measure);
        return !refuse(longest, ColumnText::Measure::Characters) && !refuse(declared, measure);
    }

    // An entry that a row above names already is refused: which of the two rows the set should
    // keep is not for the tool to guess, and the file taken twice would change it back and forth.
    // Two employees are one when they have the same number, or the same name where one has none.
    bool checkRepeat(const Entry& entry)
    {
        int row = 0;
        if (entry.kind->store != Store::Employee) {
            row = firstRow(m_named, entry.kind->name + QLatin1Char('\n') + entry.name, entry.row);
        } else if (entry.code.isEmpty()) {
            row = firstRow(m_employeeNames, entry.name, entry.row);
            firstRow(m_employeesWithoutCode, entry.name, entry.row);
        } else {
            firstRow(m_employeeNames, entry.name, entry.row);
            row = firstRow(m_employeeCodes, entry.code, entry.row);
            if (!row)
                row = m_employeesWithoutCode.value(entry.name);
        }
        if (row)
            m_refusals.add(entry.row, QStringLiteral("与第%1行重复：同一个%2在文件中只能有一行").arg(row).arg(entry.kind->name));
        return !row;
    }

    // The row in which `key` came first; 0 when it comes first in `row`, which is kept for it.
    static int firstRow(QHash<QString, int>& rows, const QString& key, int row)
    {
        const auto found = rows.constFind(key);
        if (found != rows.cend())
            return found.value();
        rows.insert(key, row);
        return 0;
    }

    // An employee's department is one of the set's, or one the file brings: the file's
    // departments are taken before its employees.
    bool checkDepartment(const Entry& entry)
    {
        if (entry.kind->store != Store::Employee || entry.department.isEmpty()
            || m_stored.named(rowsOf(*kindNamed(QStringLiteral("部门"))), entry.department))
            return true;
        m_refusals.add(entry.row, QStringLiteral("部门“%1”帐套中没有，文件中也没有").arg(entry.department));
        return false;
    }

    Database& m_db;
    AccountListsStore& m_stored;
    const QList<qint64>& m_naturePrograms;
    Refusals& m_refusals;
    // The rows above, by what makes two of them one entry.
    QHash<QString, int> m_named;  // kind and name
    QHash<QString, int> m_employeeCodes;
    QHash<QString, int> m_employeeNames;
    QHash<QString, int> m_employeesWithoutCode;  // by name
};

enum class Outcome { Failed, Refused, Added, Changed, Unchanged };

// Writes the entries inside the caller's transaction, finding the set's entries in `stored` and
// keeping it up with what it writes. Once a row of the file is refused nothing more is written,
// the file being refused whole, but `stored` still follows the rows, so that each later one is
// checked against the set as the rows before it would leave it.
class Writer
{
public:
    Writer(Database& db, AccountListsStore& stored, const QList<qint64>& naturePrograms, Refusals& refusals)
        : m_db(db), m_ids(&db), m_stored(stored), m_naturePrograms(naturePrograms), m_refusals(refusals)
    {
    }

    // False when the database failed; a row refused is among the refusals.
    bool write(const Entry& entry, AccountLists::Counts* counts)
    {
        m_kept.clear();
        m_formerName.clear();
        m_code = entry.code;
        const Outcome outcome = entry.kind->store == Store::Employee ? employee(entry) : other(entry);
        if (outcome == Outcome::Failed)
            return false;
        if (outcome != Outcome::Refused)
            tell(entry, outcome, counts);
        return true;
    }

    QString error() const { return m_error; }
    // The database's trouble behind error(), if any, as it was met.
    const DatabaseError& trouble() const { return m_trouble; }

private:
    void tell(const Entry& entry, Outcome outcome, AccountLists::Counts* counts)
    {
        ++(outcome == Outcome::Added ? counts->added : outcome == Outcome::Changed ? counts->changed : counts->unchanged);
        if (outcome != Outcome::Unchanged)
            counts->lines.append((outcome == Outcome::Added ? QStringLiteral("新加 ") : QStringLiteral("改了 ")) + entryText(entry, m_code)
                                 + (m_formerName.isEmpty() ? QString() : QStringLiteral("，原名“%1”").arg(m_formerName)));
        if (m_kept.isEmpty())
            return;
        ++counts->keptZeros;
        QStringList stored;
        QStringList given;
        for (const auto& [column, texts] : m_kept) {
            stored.append(header().at(column) + QLatin1Char(' ') + texts.first);
            given.append(texts.second);
        }
        counts->lines.append(QStringLiteral("%1保留原有的%2：文件中的 %3 是电子表格去掉了前面的 0")
                                 .arg(entryText(entry, QString()), stored.join(QStringLiteral("、")), given.join(QStringLiteral("、"))));
    }

    // The stored text of a column stays where the file gives it without its leading zeros.
    QString keptOrGiven(int column, const QString& stored, const QString& given)
    {
        if (!zerosDropped(stored, given))
            return given;
        m_kept.append({column, {stored, given}});
        return stored;
    }

    bool failed(const QString& error)
    {
        m_trouble = m_db.Errors();
        m_error = error.isEmpty() ? m_db.Errors().Description() : error;
        return false;
    }

    Outcome other(const Entry& entry)
    {
        if (entry.kind->store != Store::Nature)
            return named(rowsOf(*entry.kind), entry);
        Outcome outcome = Outcome::Unchanged;
        for (qint64 program : m_naturePrograms) {
            const Outcome one = named(rowsOf(*entry.kind, program), entry);
            if (one == Outcome::Failed)
                return one;
            if (one == Outcome::Added || (one == Outcome::Changed && outcome == Outcome::Unchanged))
                outcome = one;
        }
        return outcome;
    }

    // The row of the entry's name within the scope: taking the entry's code when it gives one, or
    // added.
    Outcome named(const ListRows& rows, const Entry& entry)
    {
        RowWriter writer(m_db, rows.table, rows.key);
        if (AccountListsStore::Named* found = m_stored.named(rows, entry.name)) {
            if (rows.code.isEmpty() || entry.code.isEmpty() || found->code == entry.code)
                return Outcome::Unchanged;
            // A nature kept by several programs is told once.
            if (zerosDropped(found->code, entry.code)) {
                if (m_kept.isEmpty())
                    keptOrGiven(CodeColumn, found->code, entry.code);
                return Outcome::Unchanged;
            }
            RowValues values;
            values.set(rows.code, entry.code);
            if (writing() && !writer.update(found->id, values))
                return fail(writer.lastError());
            found->code = entry.code;
            return Outcome::Changed;
        }
        qint64 id = 0;
        if (!newId(rows.table, rows.key, &id))
            return Outcome::Failed;
        RowValues values;
        values.set(rows.name, entry.name);
        if (!rows.code.isEmpty())
            values.set(rows.code, entry.code);
        for (const auto& [column, value] : rows.scope)
            values.set(column, value);
        if (writing() && !writer.insert(id, values))
            return fail(writer.lastError());
        m_stored.addNamed(rows, entry.name, {id, entry.code});
        return Outcome::Added;
    }

    // The set's employee that the row names; -1 for a new one, -2 refused.
    int employeeOf(const Entry& entry)
    {
        const Reached reached = employeeReached(m_stored, entry.name, entry.code);
        switch (reached.way) {
        case Reached::Found:
            return reached.index;
        case Reached::New:
            return -1;
        case Reached::TwoEmployees:
            refuseTwoEmployees(entry, reached.index, reached.others);
            return -2;
        case Reached::SharedNumber:
            refuseSharedNumber(entry, reached.others);
            return -2;
        case Reached::SharedName:
            break;
        }
        if (entry.code.isEmpty())
            m_refusals.add(entry.row, QStringLiteral("帐套中有 %1 个员工叫“%2”，不知是哪一个：请填上编号").arg(reached.others.size()).arg(entry.name));
        else
            m_refusals.add(entry.row, QStringLiteral("帐套中有 %1 个员工叫“%2”而没有编号或编号只比 %3 多了前面的 0，不知是哪一个：请填上完整的编号")
                                          .arg(reached.others.size())
                                          .arg(entry.name, entry.code));
        return -2;
    }

    void refuseTwoEmployees(const Entry& entry, int byCode, const QList<int>& byName)
    {
        QStringList others;
        QString fullCode;
        for (const int index : byName) {
            others.append(employeeText(m_stored.employee(index)));
            if (fullCode.isEmpty() && zerosDropped(m_stored.employee(index).code, entry.code))
                fullCode = m_stored.employee(index).code;
        }
        QString text = QStringLiteral("“%1”、编号 %2 可以是帐套中的%3，也可以是%4，不知是哪一个")
                           .arg(entry.name, entry.code, employeeText(m_stored.employee(byCode)), others.join(QStringLiteral("、")));
        if (!fullCode.isEmpty())
            text += QStringLiteral("：是员工“%1”的，请把编号一列设为文本格式，填上完整的编号 %2").arg(entry.name, fullCode);
        m_refusals.add(entry.row, text);
    }

    void refuseSharedNumber(const Entry& entry, const QList<int>& numbered)
    {
        QStringList employees;
        for (const int index : numbered)
            employees.append(employeeText(m_stored.employee(index)));
        m_refusals.add(entry.row, QStringLiteral("“%1”、编号 %2 可以是帐套中的%3，其中没有叫“%1”的，不知是哪一个")
                                      .arg(entry.name, entry.code, employees.join(QStringLiteral("、"))));
    }

    Outcome employee(const Entry& entry)
    {
        AccountListsStore::Employee row{0, entry.code, entry.name, 0, entry.phone, entry.stopped};
        if (!entry.department.isEmpty()) {
            // The file's departments are written by now; the reader made sure each is there.
            const AccountListsStore::Named* department = m_stored.named(rowsOf(*kindNamed(QStringLiteral("部门"))), entry.department);
            row.department = department ? department->id : 0;
        }
        const int index = employeeOf(entry);
        if (index == -2)
            return Outcome::Refused;
        RowWriter writer(m_db, QStringLiteral("pdmgy"), QStringLiteral("雇员ID"));
        if (index >= 0) {
            const AccountListsStore::Employee stored = m_stored.employee(index);
            // Two rows of the file that come to one employee of the set would change it back and forth.
            if (const int first = m_taken.value(stored.id); first > 0) {
                m_refusals.add(entry.row, QStringLiteral("与第%1行是帐套中的同一个员工（%2）：同一个员工在文件中只能有一行").arg(first).arg(stored.name));
                return Outcome::Refused;
            }
            m_taken.insert(stored.id, entry.row);
            row.id = stored.id;
            row.code = entry.code.isEmpty() ? stored.code : keptOrGiven(CodeColumn, stored.code, entry.code);
            row.phone = keptOrGiven(PhoneColumn, stored.phone, entry.phone);
            m_code = row.code;
            // An employee found by its number and renamed in the file: the name it leaves is told,
            // or the summary would name only the new one and the rename would pass unseen.
            if (row.name != stored.name)
                m_formerName = stored.name;
            if (row.code == stored.code && row.name == stored.name && row.department == stored.department
                && row.phone == stored.phone && row.stopped == stored.stopped)
                return Outcome::Unchanged;
            if (writing() && !writer.update(row.id, employeeValues(row)))
                return fail(writer.lastError());
            m_stored.changeEmployee(index, row);
            return Outcome::Changed;
        }
        if (!newId(QStringLiteral("pdmgy"), QStringLiteral("雇员ID"), &row.id))
            return Outcome::Failed;
        if (writing() && !writer.insert(row.id, employeeValues(row)))
            return fail(writer.lastError());
        m_stored.addEmployee(row);
        m_taken.insert(row.id, entry.row);
        return Outcome::Added;
    }

    // The ids of a table are taken from its counter in blocks that double as the import goes on:
    // a file of new entries takes a few blocks where an id apiece cost three statements each, and
    // a file of entries mostly there leaves few ids unused.
    bool newId(const QString& table, const QString& key, qint64* id)
    {
        // An entry that is never written needs only to be told apart from the others.
        if (!writing()) {
            *id = --m_unwritten;
            return true;
        }
        IdBlock& block = m_idBlocks[table];
        if (block.next > block.last) {
            block.size = std::min(block.size * 2, 4096);
            const QString idError = m_ids.NewIDs(table, key, block.size, block.next);
            if (!idError.isEmpty()) {
                failed(idError);
                return false;
            }
            block.last = block.next + block.size - 1;
        }
        *id = block.next++;
        return true;
    }

    // Nothing is written once a row is refused: the transaction is rolled back.
    bool writing() const { return m_refusals.isEmpty(); }

    static RowValues employeeValues(const AccountListsStore::Employee& row)
    {
        RowValues values;
        values.set(QStringLiteral("雇员编号"), row.code)
            .set(QStringLiteral("姓名"), row.name)
            .set(QStringLiteral("部门ID"), row.department)
            .set(QStringLiteral("电话号码"), row.phone)
            .set(QStringLiteral("是否停用"), row.stopped ? 1 : 0);
        return values;
    }

    Outcome fail(const QString& error)
    {
        failed(error);
        return Outcome::Failed;
    }

    Database& m_db;
    RecordHelper m_ids;
    AccountListsStore& m_stored;
    const QList<qint64>& m_naturePrograms;
    Refusals& m_refusals;
    struct IdBlock
    {
        qint64 next = 1;
        qint64 last = 0;
        int size = 1;
    };
    QHash<QString, IdBlock> m_idBlocks;  // table → the ids taken from its counter and not yet used
    qint64 m_unwritten = 0;              // the last id given to an entry that is not written
    QHash<qint64, int> m_taken;          // an employee of the set → the row of the file that named it
    QList<std::pair<int, std::pair<QString, QString>>> m_kept;  // column → stored and given text
    QString m_code;                                             // the number the entry keeps
    QString m_formerName;                                       // the name a renamed employee had
    QString m_error;
    DatabaseError m_trouble;
};

// Each row under the header checked and written in turn, the file's departments and the other
// lists before its employees, so that an employee may name a department from further down the
// file; false when the database failed.
bool takeRows(const QList<QStringList>& records, Reader& reader, Writer& writer, AccountLists::Counts* counts)
{
    for (const bool employees : {false, true}) {
        for (qsizetype i = 1; i < records.size(); ++i) {
            const QStringList fields = filledFields(records.at(i));
            const Kind* kind = fields.isEmpty() ? nullptr : kindNamed(fields.first());
            if (fields.isEmpty() || (kind && kind->store == Store::Employee) != employees)
                continue;
            Entry entry;
            if (reader.entry(int(i) + 1, fields, &entry) && !writer.write(entry, counts))
                return false;
        }
    }
    return true;
}

// The document programs of the set that offer natures.
bool readNaturePrograms(Database& db, QList<qint64>* programs)
{
    QStringList numbers;
    for (qint64 program : NaturePrograms)
        numbers.append(QString::number(program));
    ::Recordset rs = db.Command(QStringLiteral("SELECT ProgID FROM xt_objects WHERE ProgID IN (%1) ORDER BY ProgID")
                                    .arg(numbers.join(QLatin1Char(','))))
                         .Recordset();
    if (!rs.isValid())
        return false;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        programs->append(rs.Fields(0).toLongLong());
    return true;
}

// Every list the import may write to, natures once per program that offers them.
QList<ListRows> listsOf(const QList<qint64>& naturePrograms)
{
    QList<ListRows> lists;
    for (const Kind& kind : allKinds()) {
        if (kind.store == Store::Nature) {
            for (qint64 program : naturePrograms)
                lists.append(rowsOf(kind, program));
        } else if (kind.store != Store::Employee) {
            lists.append(rowsOf(kind));
        }
    }
    return lists;
}

// On the server two imports of one set would each find an entry missing and each add it: the
// tables the import writes are closed to every other writer first, so that a second import
// waits for the first to end and then finds what it wrote. The file database's write lock,
// taken as the transaction began, already does so.
const QStringList& listTables()
{
    static const QStringList tables{QStringLiteral("pdmbm"), QStringLiteral("pdmgy"), QStringLiteral("pdmjldw"),
                                    QStringLiteral("pdmsjzd"), QStringLiteral("xt_billattribute")};
    return tables;
}

// The words for an import held past its wait at the lists' lock on the server, asked once the
// transaction is rolled back: another import of the set holds the lists, or another user's save
// (a list's colours, a channel's settings, an entry deleted) writes to their tables.
QString heldAtTheLists(Database& db, const QString& notImported, int waitMs)
{
    const int seconds = (waitMs + 999) / 1000;
    switch (tableHolders(db, listTables())) {
    case TableHolders::Holders:
        return QStringLiteral("另一个导入正在写这个帐套的名单，等了 %1 秒还没有完：%2；请稍后再试").arg(seconds).arg(notImported);
    case TableHolders::Writers:
        return QStringLiteral("其他用户正在保存或删除这个帐套的数据，名单所在的表等了 %1 秒仍不能写入：%2；请稍后再试")
            .arg(seconds)
            .arg(notImported);
    case TableHolders::Nobody:
        break;
    }
    return QStringLiteral("另一个导入或其他用户的保存占着这个帐套的名单，等了 %1 秒还没有完：%2；请稍后再试").arg(seconds).arg(notImported);
}

// A trouble of the database: `words`, with the database's own behind them where it has them and
// `words` do not already tell it; the driver's text in *detail.
bool told(const DatabaseError& trouble, const QString& words, QString* error, QString* detail, bool toldAlready = false)
{
    *error = trouble.hasOwnWords() && !toldAlready ? QStringLiteral("%1：%2").arg(words, trouble.Description()) : words;
    *detail = trouble.detail();
    return false;
}

// The rows of an export under the header, kind by kind.
class Exporter
{
public:
    explicit Exporter(Database& db) : m_db(db) {}

    bool collect(QList<QStringList>* rows)
    {
        for (const Kind& kind : allKinds()) {
            if (!(kind.store == Store::Employee ? collectEmployees(rows) : collectNamed(kind, rows)))
                return false;
        }
        return true;
    }

private:
    bool collectNamed(const Kind& kind, QList<QStringList>* rows)
    {
        // A nature is written once, whichever programs hold it.
        ListRows from = rowsOf(kind);
        if (kind.store == Store::Nature)
            from.scope = {{QStringLiteral("attribute"), NatureAttribute}};
        QStringList conditions{QStringLiteral("1 = 1")};
        for (qsizetype i = 0; i < from.scope.size(); ++i)
            conditions.append(QStringLiteral("%1 = :s%2").arg(from.scope.at(i).first).arg(i));
        const QString code = from.code.isEmpty() ? QStringLiteral("''") : from.code;
        SqlCommand read = m_db.Command(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %5")
                                           .arg(from.name, code, from.table, conditions.join(QStringLiteral(" AND ")), from.key));
        for (qsizetype i = 0; i < from.scope.size(); ++i)
            read.bind(QStringLiteral(":s%1").arg(i), from.scope.at(i).second);
        ::Recordset rs = read.Recordset();
        if (!rs.isValid())
            return false;
        QSet<QString> written;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QString name = rs.Fields(0).toString().trimmed();
            if (name.isEmpty() || written.contains(name))
                continue;
            written.insert(name);
            rows->append({kind.name, name, rs.Fields(1).toString().trimmed(), QString(), QString(), QString()});
        }
        return true;
    }

    bool collectEmployees(QList<QStringList>* rows)
    {
        ::Recordset rs = m_db.Command(QStringLiteral("SELECT A.姓名, A.雇员编号, B.部门名称, A.电话号码, A.是否停用 FROM pdmgy A"
                                                     " LEFT JOIN pdmbm B ON A.部门ID = B.部门ID ORDER BY A.雇员ID"))
                             .Recordset();
        if (!rs.isValid())
            return false;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QString name = rs.Fields(0).toString().trimmed();
            if (name.isEmpty())
                continue;
            rows->append({QStringLiteral("员工"), name, rs.Fields(1).toString().trimmed(), rs.Fields(2).toString().trimmed(),
                          rs.Fields(3).toString().trimmed(), rs.Fields(4).toLongLong() != 0 ? Yes : No});
        }
        return true;
    }

    Database& m_db;
};

} // namespace

QStringList AccountLists::kinds()
{
    QStringList names;
    for (const Kind& kind : allKinds())
        names.append(kind.name);
    return names;
}

bool AccountLists::importFile(Database& db, const QString& path, Counts* counts, QString* error, QString* detail,
                              int waitMs)
{
    *counts = {};
    error->clear();
    detail->clear();
    QList<QStringList> records;
    int openRow = 0;
    Refusals refusals;
    if (!AccountListsFile::read(path, &records, &openRow, error, detail)) {
        if (openRow > 0) {
            refusals.add(openRow, QStringLiteral("引号没有配对：从这里起到文件末尾都在一对引号里"));
            *error = refusals.text(path);
        }
        return false;
    }
    if (records.isEmpty() || filledFields(records.first()) != header()) {
        *error = QStringLiteral("文件 %1 的第1行应是表头：%2").arg(path, header().join(QLatin1Char(',')));
        return false;
    }
    const QString notImported = QStringLiteral("文件 %1 没有导入，帐套什么也没有改").arg(path);
    TransactionGuard transaction(db, Database::Level::FailsTogether);
    // On the file database the write lock is taken as the transaction begins: past its wait, any
    // other user's save holds it.
    if (!transaction.active()) {
        const DatabaseError trouble = db.Errors();
        return told(trouble,
                    trouble.isBusy() ? QStringLiteral("其他用户正在保存数据，数据库暂时不能写入：%1；请稍后再试").arg(notImported)
                                     : notImported,
                    error, detail, trouble.isBusy());
    }
    QList<qint64> naturePrograms;
    AccountListsStore stored(db);
    if (!holdTablesAgainstWrites(db, listTables(), waitMs) || !readNaturePrograms(db, &naturePrograms)
        || !stored.load(listsOf(naturePrograms))) {
        const DatabaseError trouble = db.Errors();
        transaction.rollback();
        return told(trouble, trouble.isBusy() ? heldAtTheLists(db, notImported, waitMs) : notImported, error, detail,
                    trouble.isBusy());
    }
    Reader reader(db, stored, naturePrograms, refusals);
    Writer writer(db, stored, naturePrograms, refusals);
    const bool written = takeRows(records, reader, writer, counts) && refusals.isEmpty() && transaction.commit();
    if (written)
        return true;
    const DatabaseError trouble = writer.error().isEmpty() ? db.Errors() : writer.trouble();
    const QString cause = writer.error();
    transaction.rollback();
    *counts = {};
    if (!refusals.isEmpty()) {
        *error = refusals.text(path);
        return false;
    }
    if (trouble.isEmpty()) {
        *error = cause.isEmpty() ? notImported : QStringLiteral("%1：%2").arg(notImported, cause);
        return false;
    }
    return told(trouble, notImported, error, detail);
}

bool AccountLists::exportFile(Database& db, const QString& path, int* entries, QString* error, QString* detail)
{
    *entries = 0;
    error->clear();
    detail->clear();
    QList<QStringList> rows;
    if (!Exporter(db).collect(&rows))
        return told(db.Errors(), QStringLiteral("无法读出帐套中的名单"), error, detail);
    if (!AccountListsFile::write(path, rows, error, detail))
        return false;
    *entries = int(rows.size());
    return true;
}
