#include "AccountLists.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <utility>

#include "AtomicFile.h"
#include "ColumnText.h"
#include "CsvText.h"
#include "Database.h"
#include "RecordHelper.h"
#include "RowWriter.h"
#include "TransactionGuard.h"

namespace {

enum Column { KindColumn, NameColumn, CodeColumn, DepartmentColumn, PhoneColumn, StoppedColumn, ColumnCount };

const QStringList& header()
{
    static const QStringList names{QStringLiteral("类型"), QStringLiteral("名称"), QStringLiteral("编号"),
                                   QStringLiteral("部门"), QStringLiteral("电话"), QStringLiteral("停用")};
    return names;
}

const QString Yes = QStringLiteral("是");
const QString No = QStringLiteral("否");
const QString NatureAttribute = QStringLiteral("单据性质");
constexpr int DepartmentKind = 1;
constexpr int RefusalsTold = 10;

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

// Where the entries of a kind other than the employees live: one row per name within the scope.
struct Rows
{
    QString table;
    QString key;
    QString name;
    QString code;  // empty: the table keeps no code
    QList<std::pair<QString, QVariant>> scope;
};

Rows rowsOf(const Kind& kind, qint64 program = 0)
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

bool readText(const QString& path, QString* text, QString* error, QString* detail)
{
    // A FIFO or a device would be read until someone writes to it.
    if (!QFileInfo(path).isFile()) {
        *error = QFileInfo::exists(path) ? QStringLiteral("%1 不是普通文件，无法导入").arg(path)
                                         : QStringLiteral("找不到文件 %1").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取文件 %1").arg(path);
        *detail = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringConverter::Utf8);
    *text = utf8.decode(bytes);
    if (utf8.hasError()) {
        *error = QStringLiteral("文件 %1 不是 UTF-8 编码的文本：请在电子表格中另存为“CSV UTF-8（逗号分隔）”").arg(path);
        return false;
    }
    if (text->startsWith(QChar(0xFEFF)))
        text->remove(0, 1);
    return true;
}

// The fields of a record, trimmed, without the empty ones at its end.
QStringList trimmedFields(const QStringList& record)
{
    QStringList fields;
    for (const QString& field : record)
        fields.append(field.trimmed());
    while (!fields.isEmpty() && fields.last().isEmpty())
        fields.removeLast();
    return fields;
}

class Reader
{
public:
    Reader(Database& db, Refusals& refusals) : m_db(db), m_refusals(refusals) {}

    // The entries of the records under the header; what a row cannot give is refused.
    QList<Entry> entries(const QList<QStringList>& records)
    {
        QList<Entry> entries;
        for (qsizetype i = 1; i < records.size(); ++i) {
            const QStringList fields = trimmedFields(records.at(i));
            if (fields.isEmpty())
                continue;
            Entry entry;
            if (take(int(i) + 1, fields, &entry))
                entries.append(entry);
        }
        checkRepeats(entries);
        checkDepartments(entries);
        return entries;
    }
    // The set's departments could not be read.
    bool failed() const { return m_failed; }

private:
    bool take(int row, const QStringList& fields, Entry* entry)
    {
        if (fields.size() > ColumnCount) {
            m_refusals.add(row, QStringLiteral("多于 %1 列（%2）").arg(ColumnCount).arg(header().join(QLatin1Char(','))));
            return false;
        }
        auto field = [&](int column) { return column < fields.size() ? fields.at(column) : QString(); };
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
        const Rows rows = rowsOf(*entry->kind);
        return fits(row, rows.table, rows.name, header().at(NameColumn), entry->name)
               && fits(row, rows.table, rows.code, header().at(CodeColumn), entry->code)
               && fits(row, rows.table, QStringLiteral("电话号码"), header().at(PhoneColumn), entry->phone);
    }

    // A text longer than its column is refused, counted in whole characters.
    bool fits(int row, const QString& table, const QString& column, const QString& caption, const QString& text)
    {
        if (column.isEmpty() || text.isEmpty())
            return true;
        const int length = m_db.declaredLength(table, column);
        if (length <= 0 || ColumnText::length(text) <= length)
            return true;
        m_refusals.add(row, QStringLiteral("%1最多%2个字符，“%3”有%4个").arg(caption).arg(length).arg(text).arg(ColumnText::length(text)));
        return false;
    }

    // An entry that a row above names already is refused: which of the two rows the set should
    // keep is not for the tool to guess, and the file taken twice would change it back and forth.
    // Two employees are one when they have the same number, or the same name where one has none.
    void checkRepeats(const QList<Entry>& entries)
    {
        QHash<QString, int> named;                 // kind and name
        QHash<QString, int> employeeCodes;
        QHash<QString, int> employeeNames;
        QHash<QString, int> employeesWithoutCode;  // by name
        for (const Entry& entry : entries) {
            int row = 0;
            if (entry.kind->store != Store::Employee) {
                row = firstRow(named, entry.kind->name + QLatin1Char('\n') + entry.name, entry.row);
            } else if (entry.code.isEmpty()) {
                row = firstRow(employeeNames, entry.name, entry.row);
                firstRow(employeesWithoutCode, entry.name, entry.row);
            } else {
                firstRow(employeeNames, entry.name, entry.row);
                row = firstRow(employeeCodes, entry.code, entry.row);
                if (!row)
                    row = employeesWithoutCode.value(entry.name);
            }
            if (row)
                m_refusals.add(entry.row, QStringLiteral("与第%1行重复：同一个%2在文件中只能有一行").arg(row).arg(entry.kind->name));
        }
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

    // An employee's department is one of the set's or one the file brings.
    void checkDepartments(const QList<Entry>& entries)
    {
        QSet<QString> known;
        for (const Entry& entry : entries) {
            if (entry.kind->store == Store::Organisation && entry.kind->organisation == DepartmentKind)
                known.insert(entry.name);
        }
        ::Recordset rs = m_db.Command(QStringLiteral("SELECT 部门名称 FROM pdmbm WHERE 组织类型 = :kind"))
                             .bind(QStringLiteral(":kind"), DepartmentKind)
                             .Recordset();
        if (!rs.isValid()) {
            m_failed = true;
            return;
        }
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            known.insert(rs.Fields(0).toString());
        for (const Entry& entry : entries) {
            if (entry.kind->store == Store::Employee && !entry.department.isEmpty() && !known.contains(entry.department))
                m_refusals.add(entry.row, QStringLiteral("部门“%1”帐套中没有，文件中也没有").arg(entry.department));
        }
    }

    Database& m_db;
    Refusals& m_refusals;
    bool m_failed = false;
};

enum class Outcome { Failed, Added, Changed, Unchanged };

// Writes the entries inside the caller's transaction.
class Writer
{
public:
    Writer(Database& db, Refusals& refusals) : m_db(db), m_ids(&db), m_refusals(refusals) {}

    bool write(const QList<Entry>& entries, AccountLists::Counts* counts)
    {
        if (!readNaturePrograms())
            return false;
        // Departments go first, so that an employee may name one from further down the file.
        for (const bool employees : {false, true}) {
            for (const Entry& entry : entries) {
                if ((entry.kind->store == Store::Employee) != employees)
                    continue;
                const Outcome outcome = employees ? employee(entry) : other(entry);
                if (outcome == Outcome::Failed)
                    return false;
                ++(outcome == Outcome::Added ? counts->added : outcome == Outcome::Changed ? counts->changed : counts->unchanged);
            }
        }
        return true;
    }

    QString error() const { return m_error; }

private:
    bool failed(const QString& error)
    {
        m_error = error.isEmpty() ? m_db.Errors().Description() : error;
        return false;
    }

    bool readNaturePrograms()
    {
        QStringList numbers;
        for (qint64 program : NaturePrograms)
            numbers.append(QString::number(program));
        ::Recordset rs = m_db.Command(QStringLiteral("SELECT ProgID FROM xt_objects WHERE ProgID IN (%1) ORDER BY ProgID")
                                          .arg(numbers.join(QLatin1Char(','))))
                             .Recordset();
        if (!rs.isValid())
            return failed(QString());
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            m_naturePrograms.append(rs.Fields(0).toLongLong());
        return true;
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
    Outcome named(const Rows& rows, const Entry& entry)
    {
        QStringList conditions{rows.name + QStringLiteral(" = :name")};
        for (qsizetype i = 0; i < rows.scope.size(); ++i)
            conditions.append(QStringLiteral("%1 = :s%2").arg(rows.scope.at(i).first).arg(i));
        const QString columns = rows.code.isEmpty() ? rows.key : rows.key + QStringLiteral(", ") + rows.code;
        SqlCommand find = m_db.Command(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                                           .arg(columns, rows.table, conditions.join(QStringLiteral(" AND ")), rows.key));
        find.bind(QStringLiteral(":name"), entry.name);
        for (qsizetype i = 0; i < rows.scope.size(); ++i)
            find.bind(QStringLiteral(":s%1").arg(i), rows.scope.at(i).second);
        ::Recordset rs = find.Recordset();
        if (!rs.isValid())
            return fail(QString());
        RowWriter writer(m_db, rows.table, rows.key);
        if (!rs.Eof()) {
            rs.MoveFirst();
            if (rows.code.isEmpty() || entry.code.isEmpty() || rs.Fields(1).toString() == entry.code)
                return Outcome::Unchanged;
            RowValues values;
            values.set(rows.code, entry.code);
            return writer.update(rs.Fields(0).toLongLong(), values) ? Outcome::Changed : fail(writer.lastError());
        }
        qint64 id = 0;
        const QString idError = m_ids.NewID(rows.table, rows.key, id);
        if (!idError.isEmpty())
            return fail(idError);
        RowValues values;
        values.set(rows.name, entry.name);
        if (!rows.code.isEmpty())
            values.set(rows.code, entry.code);
        for (const auto& [column, value] : rows.scope)
            values.set(column, value);
        return writer.insert(id, values) ? Outcome::Added : fail(writer.lastError());
    }

    Outcome employee(const Entry& entry)
    {
        qint64 department = 0;
        if (!entry.department.isEmpty()) {
            const QVariant id = m_db.Command(QStringLiteral("SELECT 部门ID FROM pdmbm WHERE 部门名称 = :name AND 组织类型 = :kind"
                                                            " ORDER BY 部门ID"))
                                    .bind(QStringLiteral(":name"), entry.department)
                                    .bind(QStringLiteral(":kind"), DepartmentKind)
                                    .Scalar();
            if (!m_db.Errors().isEmpty())
                return fail(QString());
            department = id.toLongLong();
        }
        ::Recordset found;
        bool byName = entry.code.isEmpty();
        if (!byName) {
            found = employees(QStringLiteral("雇员编号 = :value"), entry.code);
            // Listed by name before it had a number: the row takes the number.
            byName = found.isValid() && found.Eof();
            if (byName)
                found = employees(QStringLiteral("姓名 = :value AND 雇员编号 = ''"), entry.name);
        } else {
            found = employees(QStringLiteral("姓名 = :value"), entry.name);
        }
        if (!found.isValid())
            return fail(QString());
        RowWriter writer(m_db, QStringLiteral("pdmgy"), QStringLiteral("雇员ID"));
        RowValues values;
        values.set(QStringLiteral("姓名"), entry.name)
            .set(QStringLiteral("部门ID"), department)
            .set(QStringLiteral("电话号码"), entry.phone)
            .set(QStringLiteral("是否停用"), entry.stopped ? 1 : 0);
        if (!found.Eof()) {
            if (byName && found.RecordCount() > 1) {
                m_refusals.add(entry.row, QStringLiteral("帐套中有 %1 个%2员工叫“%3”，不知是哪一个：请填上编号")
                                              .arg(found.RecordCount())
                                              .arg(entry.code.isEmpty() ? QString() : QStringLiteral("没有编号的"), entry.name));
                return Outcome::Failed;
            }
            found.MoveFirst();
            const QString code = entry.code.isEmpty() ? found.Fields(1).toString() : entry.code;
            values.set(QStringLiteral("雇员编号"), code);
            const bool same = found.Fields(1).toString() == code && found.Fields(2).toString() == entry.name
                              && found.Fields(3).toLongLong() == department && found.Fields(4).toString() == entry.phone
                              && (found.Fields(5).toLongLong() != 0) == entry.stopped;
            if (same)
                return Outcome::Unchanged;
            return writer.update(found.Fields(0).toLongLong(), values) ? Outcome::Changed : fail(writer.lastError());
        }
        qint64 id = 0;
        const QString idError = m_ids.NewID(QStringLiteral("pdmgy"), QStringLiteral("雇员ID"), id);
        if (!idError.isEmpty())
            return fail(idError);
        values.set(QStringLiteral("雇员编号"), entry.code);
        return writer.insert(id, values) ? Outcome::Added : fail(writer.lastError());
    }

    ::Recordset employees(const QString& condition, const QString& value)
    {
        return m_db.Command(QStringLiteral("SELECT 雇员ID, 雇员编号, 姓名, 部门ID, 电话号码, 是否停用 FROM pdmgy WHERE %1"
                                           " ORDER BY 雇员ID")
                                .arg(condition))
            .bind(QStringLiteral(":value"), value)
            .Recordset();
    }

    Outcome fail(const QString& error)
    {
        failed(error);
        return Outcome::Failed;
    }

    Database& m_db;
    RecordHelper m_ids;
    Refusals& m_refusals;
    QList<qint64> m_naturePrograms;
    QString m_error;
};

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
        Rows from = rowsOf(kind);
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

bool AccountLists::importFile(Database& db, const QString& path, Counts* counts, QString* error, QString* detail)
{
    *counts = {};
    error->clear();
    detail->clear();
    QString text;
    if (!readText(path, &text, error, detail))
        return false;
    QList<QStringList> records;
    int openRow = 0;
    Refusals refusals;
    if (!CsvText::parse(text, &records, &openRow)) {
        refusals.add(openRow, QStringLiteral("引号没有配对：从这里起到文件末尾都在一对引号里"));
        *error = refusals.text(path);
        return false;
    }
    if (records.isEmpty() || trimmedFields(records.first()) != header()) {
        *error = QStringLiteral("文件 %1 的第1行应是表头：%2").arg(path, header().join(QLatin1Char(',')));
        return false;
    }
    TransactionGuard transaction(db, Database::Level::FailsTogether);
    if (!transaction.active()) {
        *error = QStringLiteral("文件 %1 没有导入，帐套什么也没有改").arg(path);
        *detail = db.Errors().Description();
        return false;
    }
    Reader reader(db, refusals);
    const QList<Entry> entries = reader.entries(records);
    Writer writer(db, refusals);
    const bool written = !reader.failed() && refusals.isEmpty() && writer.write(entries, counts) && transaction.commit();
    if (written)
        return true;
    const QString cause = writer.error().isEmpty() ? db.Errors().Description() : writer.error();
    transaction.rollback();
    *counts = {};
    if (!refusals.isEmpty()) {
        *error = refusals.text(path);
    } else {
        *error = QStringLiteral("文件 %1 没有导入，帐套什么也没有改").arg(path);
        *detail = cause;
    }
    return false;
}

bool AccountLists::exportFile(Database& db, const QString& path, int* entries, QString* error, QString* detail)
{
    *entries = 0;
    error->clear();
    detail->clear();
    QList<QStringList> rows;
    if (!Exporter(db).collect(&rows)) {
        *error = QStringLiteral("无法读出帐套中的名单");
        *detail = db.Errors().Description();
        return false;
    }
    QString text = CsvText::record(header());
    for (const QStringList& row : std::as_const(rows))
        text += CsvText::record(row);
    if (!AtomicFile::write(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8(), detail)) {
        *error = QStringLiteral("无法写入文件 %1").arg(path);
        return false;
    }
    *entries = int(rows.size());
    return true;
}
