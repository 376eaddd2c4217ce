#include "DatabaseError.h"

void DatabaseError::clear()
{
    m_description.clear();
    m_sql.clear();
    m_nativeCode = 0;
    m_nativeText.clear();
    m_detail.clear();
    m_kind = Kind::Driver;
}

void DatabaseError::set(const QString& description, const QString& sql, const QString& nativeText)
{
    m_description = description;
    m_sql = sql;
    m_nativeText = nativeText;
    bool ok = false;
    const int code = nativeText.toInt(&ok);
    m_nativeCode = ok ? code : 0;
    m_detail.clear();
    m_kind = Kind::Driver;
}

void DatabaseError::setOwnWords(Kind kind, const QString& text, const QString& detail, const QString& sql,
                                const QString& nativeText)
{
    set(text, sql, nativeText);
    m_detail = detail;
    m_kind = kind;
}

void DatabaseError::addNote(const QString& note)
{
    if (m_kind == Kind::Driver)
        m_description += note;
    else
        m_detail += note;
}

// The clerk can do nothing with the driver's "database is locked" but wait and save again.
QString DatabaseError::busyText()
{
    return QStringLiteral("其他用户正在保存数据，数据库暂时不能写入：本次的修改没有保存，请稍后再试。");
}

// On the server a save, collection, audit or delete waits only for the rows and tables it needs:
// past the wait another workstation holds one of them, most likely working on the same document
// or entry. The transaction is rolled back whole, and the same work goes through once that ends.
QString DatabaseError::lockWaitText()
{
    return QStringLiteral("其他工作站正在处理同一张单据或同一条资料：本次的修改没有保存，请稍后再试。");
}

QString DatabaseError::numberingWaitText(Numbering numbering)
{
    switch (numbering) {
    case Numbering::Documents:
        return QStringLiteral("其他工作站正在保存同类单据，占用了本店的单据编号：本次的修改没有保存。"
                              "编号最迟约一分钟后释放，请稍后再试。");
    case Numbering::Vouchers:
        return QStringLiteral("其他工作站正在保存同类业务，占用了本店的凭证号：本次的修改没有保存。"
                              "凭证号最迟约一分钟后释放，请稍后再试。");
    case Numbering::Keys:
        break;
    }
    // Not the same document: any save that adds rows of the same kind (the lines of any order, any
    // voucher) waits for the counter of their keys.
    return QStringLiteral("其他工作站正在保存，占用了本店新记录的编号计数器：本次的修改没有保存。"
                          "计数器最迟约一分钟后释放，请稍后再试。");
}

void DatabaseError::tellAsNumberingWait(Numbering numbering)
{
    // The server's lock wait (SQLSTATE 55P03); the file database's busy file is no numbering's.
    if (m_kind == Kind::Busy && m_nativeText == QLatin1String("55P03"))
        m_description = numberingWaitText(numbering);
}

QString DatabaseError::valueWaitText(const QString& what, const QString& value)
{
    return QStringLiteral("其他工作站正在保存相同的%1[%2]：本次的修改没有保存，请稍后再试。").arg(what, value);
}

void DatabaseError::tellAsValueWait(const QString& what, const QString& value)
{
    if (m_kind == Kind::Busy && m_nativeText == QLatin1String("55P03"))
        m_description = valueWaitText(what, value);
}

// The row written is the one refused, and with it the work of the transaction; the clerk changes
// the value and saves again.
QString DatabaseError::duplicateText()
{
    return QStringLiteral("其他用户刚刚保存了相同的编号或名称：本次的修改没有保存，请修改后再试。");
}

QString DatabaseError::valueTakenText(const QString& what, const QString& value)
{
    return QStringLiteral("%1[%2]已经被其他用户使用：本次的修改没有保存，请修改后再试。").arg(what, value);
}

void DatabaseError::tellAsValueTaken(const QString& what, const QString& value)
{
    if (m_kind == Kind::Duplicate)
        m_description = valueTakenText(what, value);
}

void DatabaseError::setDuplicate(const QString& detail, const QString& sql, const QString& nativeText)
{
    setOwnWords(Kind::Duplicate, duplicateText(), detail, sql, nativeText);
}

void DatabaseError::setBusy(const QString& text, const QString& detail, const QString& sql, const QString& nativeText)
{
    setOwnWords(Kind::Busy, text, detail, sql, nativeText);
}

// Nothing of the work is left half-written: the server rolled all of it back, and the same work
// done again normally goes through.
QString DatabaseError::conflictText()
{
    return QStringLiteral("其他用户同时在修改相同的数据，数据库撤销了本次操作：本次的修改没有保存，可以重新操作。");
}

void DatabaseError::setConflict(const QString& detail, const QString& sql, const QString& nativeText)
{
    setOwnWords(Kind::Conflict, conflictText(), detail, sql, nativeText);
}

// The work is rolled back whole; the same work goes through once room is made on the disk of the
// file database or of the server, which the clerk or whoever keeps the computers can do.
QString DatabaseError::diskFullText()
{
    return QStringLiteral("数据库所在的磁盘空间已满，数据不能写入：本次的修改没有保存，请腾出磁盘空间后再试。");
}

void DatabaseError::setDiskFull(const QString& detail, const QString& sql, const QString& nativeText)
{
    setOwnWords(Kind::DiskFull, diskFullText(), detail, sql, nativeText);
}

// Outside a transaction the next statement connects again, inside one the server discarded the
// work with the session: either way the same work done again goes through once the server is back.
// A commit whose answer never came may have been applied before the server went away.
QString DatabaseError::connectionLostText(Work work)
{
    if (work == Work::Reading)
        return QStringLiteral("与数据库服务器的连接中断了，刚才的操作没有完成，请重新操作。");
    if (work == Work::Committing)
        return QStringLiteral("与数据库服务器的连接在提交修改时中断了，不能确定本次的修改是否已经保存：请先查看数据，再决定是否重新操作。");
    return QStringLiteral("与数据库服务器的连接中断了：本次的修改没有保存，请重新操作。");
}

void DatabaseError::setConnectionLost(Work work, const QString& detail, const QString& sql, const QString& nativeText)
{
    setOwnWords(Kind::ConnectionLost, connectionLostText(work), detail, sql, nativeText);
}

// A failing disk, a network share that went away or refused to sync: the file database undoes a
// write it could not finish, so nothing of the work stays; whoever keeps the computers can mend it.
QString DatabaseError::ioErrorText(Work work)
{
    if (work == Work::Reading)
        return QStringLiteral("数据库文件不能读写，存放它的磁盘或网络可能出了故障，刚才的操作没有完成：请检查磁盘或网络后再试。");
    return QStringLiteral("数据库文件不能读写，存放它的磁盘或网络可能出了故障：本次的修改没有保存，请检查磁盘或网络后再试。");
}

void DatabaseError::setIoError(Work work, const QString& detail, const QString& sql, const QString& nativeText)
{
    setOwnWords(Kind::IoError, ioErrorText(work), detail, sql, nativeText);
}

// Nothing tells a disk that failed a read from a file that is damaged: the words name both, the
// disk or the network first, as that is what the clerk can have looked at. A write that met it was
// undone with its transaction.
QString DatabaseError::unreadableText(Work work)
{
    if (work == Work::Reading)
        return QStringLiteral("数据库文件不能读取，存放它的磁盘或网络可能出了故障，也可能是文件已经损坏，刚才的操作没有完成："
                              "请先检查磁盘或网络后再试，仍然出错时请检查数据库文件。");
    return QStringLiteral("数据库文件不能读取，存放它的磁盘或网络可能出了故障，也可能是文件已经损坏：本次的修改没有保存，"
                          "请先检查磁盘或网络后再试，仍然出错时请检查数据库文件。");
}

void DatabaseError::setUnreadable(Work work, const QString& detail, const QString& sql, const QString& nativeText)
{
    setOwnWords(Kind::Unreadable, unreadableText(work), detail, sql, nativeText);
}

// What ran too long for the shop's bound, or what an administrator stopped, is no fault of the
// clerk's: the work is rolled back whole, and the same work done again normally goes through.
QString DatabaseError::cancelledText(Work work)
{
    if (work == Work::Reading)
        return QStringLiteral("数据库服务器中止了刚才的查询（超过了服务器规定的执行时间，或被管理员取消），刚才的操作没有完成，请重新操作。");
    return QStringLiteral("数据库服务器中止了正在执行的操作（超过了服务器规定的执行时间，或被管理员取消）：本次的修改没有保存，请重新操作。");
}

void DatabaseError::setCancelled(Work work, const QString& detail, const QString& sql, const QString& nativeText)
{
    setOwnWords(Kind::Cancelled, cancelledText(work), detail, sql, nativeText);
}

// Met at the start of the program, or when the next statement connects again: nothing was read
// or written yet, and whoever keeps the server, the network or the file can mend it.
QString DatabaseError::cannotOpenText(bool server, const QString& name)
{
    if (server)
        return QStringLiteral("不能连接数据库服务器上的数据库[%1]：服务器没有响应或拒绝了连接，请检查网络和数据库服务器后再试。")
            .arg(name);
    return QStringLiteral("不能打开数据库文件[%1]：文件不存在、不能读写或不是数据库文件，请检查数据库文件后再试。").arg(name);
}

void DatabaseError::setCannotOpen(bool server, const QString& name, const QString& detail, const QString& nativeText,
                                  const QString& reason)
{
    const QString text = reason.isEmpty() ? cannotOpenText(server, name)
                         : server        ? QStringLiteral("不能连接数据库服务器上的数据库[%1]：%2。").arg(name, reason)
                                         : QStringLiteral("不能打开数据库文件[%1]：%2。").arg(name, reason);
    setOwnWords(Kind::CannotOpen, text, detail, QString(), nativeText);
}
