/*
 * Shows the drawings of one product in a tree list and adds, fetches and removes them straight in
 * pubattach. Each action asks m_context for the database, program and product at the moment it
 * runs, so the list has to be loaded again when the card moves to another product. A successful
 * upload or delete changes the table first and the list second, without reloading. The hidden
 * ColRowIndex cell ties a list line to its row, and download and delete find the row through it.
 * Contents are zipped in the private temp folder on the way in, and WriteAttachment restores them
 * on the way out.
 */
#include "CPMLDrawings.h"

#include "AttachmentFiles.h"
#include "Database.h"
#include "DialogService.h"
#include "FileDialogs.h"
#include "PathParts.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "TempFiles.h"
#include "UnzipFile.h"
#include "ValueConverter.h"
#include "clsZip.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Keeps drawings apart from other attachments of the same program and product, such as the picture
// stored under style 1. Without it in the WHERE clauses the list would show that picture too.
constexpr int DrawingStyle = 5;
// The order must match the header labels and the widths set in the constructor, since both are
// given by position. ColRowIndex holds the table key and is not shown.
enum Column { ColNumber, ColName, ColSize, ColModified, ColCreated, ColType, ColRowIndex, ColumnCount };

const QString DrawingFilter = QStringLiteral(
    "所有文件(*.*)|*.*|图片文件(*.jpg;*.gif;*.bmp)|*.jpg;*.gif;*.bmp|文档文件(*.doc;*.xls;*.txt)|*.Doc;*.xls;*.txt");

// NULL gives an empty cell; a value that does not convert to a valid date is shown as its raw text
// instead of being dropped.
QString dateText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    const QDateTime date = ValueConverter::toDateTime(value);
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : ValueConverter::ToText(value);
}

} // namespace

CPMLDrawings::CPMLDrawings(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Fra(2)"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvDraw"));
    m_list->setRootIsDecorated(false);
    m_list->setToolTip(QStringLiteral("文件附件目录"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("文件名称"), QStringLiteral("文件大小"),
                             QStringLiteral("文件日期"), QStringLiteral("上传日期"), QStringLiteral("文件类型"),
                             QStringLiteral("ID")});
    // The division is done in integers: 800 becomes 53 pixels and 2400 becomes 160. The last width
    // does not matter because that column is hidden.
    const int widths[ColumnCount] = {800, 2400, 1000, 2400, 1600, 800, 0};
    for (int column = 0; column < ColumnCount; ++column)
        m_list->setColumnWidth(column, widths[column] / 15);
    m_list->setColumnHidden(ColRowIndex, true);
    layout->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    const char* captions[] = {"文件上传", "文件下载", "文件删除"};
    // Paired with captions by index, and the index also becomes part of the object name; a new
    // button needs an entry in both arrays and a higher loop limit.
    void (CPMLDrawings::*actions[])() = {&CPMLDrawings::uploadDrawing, &CPMLDrawings::downloadDrawing,
                                         &CPMLDrawings::deleteDrawing};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(captions[i]), this);
        button->setObjectName(QStringLiteral("btn(%1)").arg(i));
        connect(button, &QPushButton::clicked, this, actions[i]);
        buttons->addWidget(button);
        m_buttons << button;
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    // The buttons start disabled and stay so until the owner calls setEditable(true).
    setEditable(false);
}

void CPMLDrawings::setEditable(bool on)
{
    for (QPushButton* button : std::as_const(m_buttons))
        button->setEnabled(on);
}

// Two decimals are always produced, so the loop that strips zeros stops at the point and cannot
// eat the zeros of a whole number. 1536 bytes give 1.50 and then 1.5K, 10240 give 10.00 and then
// 10.K, and 512 give 0.50, then 0.5 and, with the leading zero removed, .5K.
QString CPMLDrawings::sizeText(qint64 bytes)
{
    QString text = QString::number(double(bytes) / 1024.0, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return text + u'K';
}

void CPMLDrawings::clear()
{
    m_list->clear();
}

void CPMLDrawings::addItem(int number, const QString& name, qint64 size, const QVariant& modified,
                           const QVariant& created, const QString& type, qint64 rowIndex)
{
    auto* item = new QTreeWidgetItem(m_list);
    item->setText(ColNumber, QString::number(number));
    item->setText(ColName, name);
    item->setText(ColSize, sizeText(size));
    item->setText(ColModified, dateText(modified));
    item->setText(ColCreated, dateText(created));
    item->setText(ColType, type);
    item->setText(ColRowIndex, QString::number(rowIndex));
}

bool CPMLDrawings::load(QString* error)
{
    clear();
    // Without a context function the default Context applies, whose null db ends the load. An
    // unsaved product has no id yet, so it gets an empty list and true, not an error.
    const Context context = m_context ? m_context() : Context();
    if (!context.db || context.productId <= 0)
        return true;
    SqlCommand command = context.db->Command(QStringLiteral(
        "SELECT rowIndex, fileName, fileSize, modifydate, createdate, contenttype FROM pubattach"
        " WHERE progID=:prog AND style=:style AND ID=:id ORDER BY rowIndex"));
    command.bind(QStringLiteral("prog"), context.progId).bind(QStringLiteral("style"), DrawingStyle)
        .bind(QStringLiteral("id"), context.productId);
    Recordset rs = command.Recordset();
    if (!rs.isValid()) {
        *error = QStringLiteral("GetDrawing::") + context.db->Errors().Description();
        return false;
    }
    // A running number for display, starting at 1; the row's identity is rowIndex, passed as the
    // last argument.
    int number = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        addItem(++number, ValueConverter::ToText(rs.Fields(QStringLiteral("fileName"))),
                ValueConverter::ToLong(rs.Fields(QStringLiteral("fileSize"))), rs.Fields(QStringLiteral("modifydate")),
                rs.Fields(QStringLiteral("createdate")), ValueConverter::ToText(rs.Fields(QStringLiteral("contenttype"))),
                ValueConverter::ToLong(rs.Fields(QStringLiteral("rowIndex"))));
    }
    return true;
}

void CPMLDrawings::uploadDrawing()
{
    const Context context = m_context ? m_context() : Context();
    if (!context.db)
        return;
    // The row refers to the product by its id, so there is nothing to attach a file to before the
    // product itself is saved.
    if (context.productId <= 0) {
        DialogService::MsgBox(QStringLiteral("必须先保存有产品目录基本信息之后，才能上传图纸，请保存后重试!"),
                              DialogService::Information, context.libraryTitle);
        return;
    }
    // An unset check permits the upload. A refusal ends silently here because the check function
    // has already told the user.
    if (m_mayUpload && !m_mayUpload())
        return;
    QString path;
    QString title = QStringLiteral("文件");
    QString filter = DrawingFilter;
    int index = 1;
    int flags = 0;
    bool readOnly = false;
    if (!ShowOpenFileDialog(path, title, true, false, readOnly, false, filter, index, m_lastFolder,
                            QStringLiteral("上传文件..."), QStringLiteral("file"), window(), flags))
        return;
    if (!QFileInfo(path).isFile()) {
        DialogService::MsgBox(QStringLiteral("没找到文件") + path + QStringLiteral(",请重新选取!"),
                              DialogService::Information, QStringLiteral("操作提示"));
        return;
    }
    // Remembered before the size test, so that after a file that is too large the next dialog
    // opens in the same folder.
    m_lastFolder = FolderPart(path);
    const qint64 limit = AttachmentLimitKB(m_limitKB);
    // The limit is in KB and the file size in bytes: with a limit of 500, a file of 512000 bytes
    // passes and one of 512001 is refused. The file is measured before compression.
    if (limit * 1024 < QFileInfo(path).size()) {
        DialogService::MsgBox(QStringLiteral("文档") + FileNameFromPath(path)
                                  + QStringLiteral("的长度超过了系统设置允许值(%1K)，请修改后重试").arg(limit),
                              DialogService::Exclamation, QStringLiteral("提示："));
        return;
    }
    QString error;
    if (!upload(context, path, &error))
        DialogService::MsgBox(QStringLiteral("程序错误，原因:") + error, DialogService::OKOnly, context.libraryTitle);
}

// The drawing goes in as one row with its contents, so a failure leaves no row behind.
bool CPMLDrawings::upload(const Context& context, const QString& path, QString* error)
{
    const QFileInfo info(path);
    const QString archive = TempFiles::TempFileName(PrivateTempFolder(), QStringLiteral("tmp"), QStringLiteral("zip"));
    bool compressed = false;
    // Compression is optional: without a temp name, or when zipping fails, compressed stays false
    // and the file goes in as it is. The flag is stored in isCompress, which tells the download
    // whether to unpack.
    if (!archive.isEmpty()) {
        // A file already standing under the temp name is removed so that the archive is written
        // from scratch.
        QFile::remove(archive);
        clsZip zip;
        zip.setZipFile(archive);
        zip.AddFileSpec(info.absoluteFilePath());
        zip.Zip();
        compressed = zip.Success();
    }
    QVariant contents;
    // Applies to the bytes really stored, so to the archive when there is one, whereas
    // uploadDrawing has already tested the source file against the configured limit.
    const qint64 ceiling = AttachmentCeilingKB * 1024;
    const bool read = LoadFileToField(compressed ? archive : path, &contents, ceiling, error);
    // Done before the result is examined, so the temporary archive goes away on failure too.
    QFile::remove(archive);
    if (!read)
        return false;

    Database& db = *context.db;
    SqlCommand insert = db.Command(QStringLiteral(
        "INSERT INTO pubattach (progID, ID, style, fileName, fileSize, description, isCompress, isEncrypt, contents,"
        " createdate, modifydate, contenttype, password, isActive)"
        " VALUES (:prog, :id, :style, :name, :size, '', :compressed, 0, :contents, :created, :modified, :type, '', 1)"));
    const QString type = ExtensionOf(info.fileName(), true).remove(u'.');
    // fileSize takes the size of the source file, not of the archive, and so the list shows the
    // size the user knows. createdate is the work date at midnight, or today when no valid work
    // date is set; modifydate is the file's own time stamp.
    insert.bind(QStringLiteral("prog"), context.progId).bind(QStringLiteral("id"), context.productId)
        .bind(QStringLiteral("style"), DrawingStyle).bind(QStringLiteral("name"), info.fileName())
        .bind(QStringLiteral("size"), info.size()).bind(QStringLiteral("compressed"), compressed ? 1 : 0)
        .bind(QStringLiteral("contents"), contents)
        .bind(QStringLiteral("created"), QDateTime(context.workDate.isValid() ? context.workDate : QDate::currentDate(),
                                                   QTime(0, 0)))
        .bind(QStringLiteral("modified"), info.lastModified().toLocalTime())
        .bind(QStringLiteral("type"), info.suffix().isEmpty() ? QString() : type);
    // Gives the key of the new row, which the list needs for a later download or delete; null
    // means that the insert failed.
    const QVariant rowIndex = insert.ExecuteInsert(QStringLiteral("rowIndex"));
    if (rowIndex.isNull()) {
        *error = db.Errors().Description();
        return false;
    }
    // The dates are read back so that the new line shows them as the table holds them, like the
    // lines from load. If this read fails the upload still counts as done and the two cells stay
    // empty.
    SqlCommand back = db.Command(QStringLiteral("SELECT modifydate, createdate FROM pubattach WHERE rowIndex=:row"));
    back.bind(QStringLiteral("row"), rowIndex);
    Recordset rs = back.Recordset();
    const bool found = rs.isValid() && !rs.Eof();
    addItem(m_list->topLevelItemCount() + 1, info.fileName(), info.size(),
            found ? rs.Fields(QStringLiteral("modifydate")) : QVariant(),
            found ? rs.Fields(QStringLiteral("createdate")) : QVariant(), type, ValueConverter::ToLong(rowIndex));
    db.ReleaseConnection();
    return true;
}

void CPMLDrawings::downloadDrawing()
{
    const Context context = m_context ? m_context() : Context();
    QTreeWidgetItem* item = m_list->currentItem();
    if (!context.db)
        return;
    if (!item) {
        DialogService::MsgBox(QStringLiteral("没有选择详细的文件"), DialogService::Information, context.libraryTitle);
        return;
    }
    // toLongLong gives 0 for text that is not a number, so the test below catches a lost key as
    // well as a bad one.
    const qint64 rowIndex = item->text(ColRowIndex).toLongLong();
    if (rowIndex <= 0) {
        DialogService::MsgBox(QStringLiteral("没有选择详细的文件号(索引号丢失)"), DialogService::Information,
                              context.libraryTitle);
        return;
    }
    // Carries the stored name in as the dialog's suggestion and comes back as the chosen path.
    QString target = item->text(ColName);
    QString title = QStringLiteral("文件");
    QString filter = DrawingFilter;
    int index = 1;
    int flags = 0;
    if (!ShowSaveFileDialog(target, title, true, filter, index, QString(), QStringLiteral("下载文件..."),
                            QStringLiteral("dwg"), window(), flags))
        return;
    // Null characters and outer blanks are taken out before the text is used as a path; if nothing
    // is left, the download ends without a message.
    target = target.remove(QChar(0)).trimmed();
    if (target.isEmpty())
        return;
    // Only a drawing of the product shown can be fetched from its list.
    SqlCommand command = context.db->Command(QStringLiteral(
        "SELECT fileName, fileSize, isCompress, contents FROM pubattach"
        " WHERE rowIndex=:row AND progID=:prog AND ID=:id AND style=:style"));
    command.bind(QStringLiteral("row"), rowIndex).bind(QStringLiteral("prog"), context.progId)
        .bind(QStringLiteral("id"), context.productId).bind(QStringLiteral("style"), DrawingStyle);
    Recordset rs = command.Recordset();
    if (!rs.isValid()) {
        DialogService::MsgBox(QStringLiteral("程序错误，原因:") + context.db->Errors().Description(),
                              DialogService::OKOnly, context.libraryTitle);
        return;
    }
    // A row that has been deleted since the list was filled, or one recorded with no size, ends
    // the download without writing a file.
    if (rs.Eof() || ValueConverter::ToLong(rs.Fields(QStringLiteral("fileSize"))) <= 0)
        return;
    QString error;
    const QByteArray contents = rs.Fields(QStringLiteral("contents")).toByteArray();
    const bool compressed = ValueConverter::ToLong(rs.Fields(QStringLiteral("isCompress"))) == 1;
    // The stored name is passed beside target because the user may have chosen another name, while
    // the archive was made from the file under its stored name.
    if (!WriteAttachment(contents, compressed, ValueConverter::ToText(rs.Fields(QStringLiteral("fileName"))), target,
                         &error)) {
        DialogService::MsgBox(QStringLiteral("程序错误，原因:") + error, DialogService::OKOnly, context.libraryTitle);
        return;
    }
    context.db->ReleaseConnection();
    // Only the drawing's own member is unpacked; what else the archive holds that the unzip refuses
    // (a link, a name that would leave the folder) the clerk reads with the success.
    const QStringList refused = compressed ? RefusedMembers(contents) : QStringList();
    if (refused.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("下载文件成功!"), DialogService::Information, QStringLiteral("操作提示"));
        return;
    }
    DialogService::MsgBox(QStringLiteral("下载文件成功!\n") + refused.join(u'\n'), DialogService::Exclamation,
                          QStringLiteral("操作提示"));
}

void CPMLDrawings::deleteDrawing()
{
    const Context context = m_context ? m_context() : Context();
    QTreeWidgetItem* item = m_list->currentItem();
    if (!context.db)
        return;
    if (!item) {
        DialogService::MsgBox(QStringLiteral("没有选择需要删除的文档，请选择后重试！"), DialogService::Information,
                              QStringLiteral("提示："));
        return;
    }
    const qint64 rowIndex = item->text(ColRowIndex).toLongLong();
    // The right is asked before the confirmation, so nobody confirms a delete that is then
    // refused. An unset check permits it.
    if (rowIndex <= 0 || (m_mayDelete && !m_mayDelete()))
        return;
    if (DialogService::MsgBox(QStringLiteral("确认要删除此文档吗？ ") + item->text(ColName),
                              DialogService::Question | DialogService::YesNo, QStringLiteral("删除确认"))
        != DialogService::Yes)
        return;
    // The product, program and style are matched besides the key, so a list line left over from
    // another product deletes nothing.
    SqlCommand remove = context.db->Command(QStringLiteral(
        "DELETE FROM pubattach WHERE rowIndex=:row AND progID=:prog AND ID=:id AND style=:style"));
    remove.bind(QStringLiteral("row"), rowIndex).bind(QStringLiteral("prog"), context.progId)
        .bind(QStringLiteral("id"), context.productId).bind(QStringLiteral("style"), DrawingStyle);
    // Only a negative result is a failure. Zero rows, as when someone else has already deleted the
    // drawing, passes, and the stale line leaves the list as well.
    if (remove.Execute() < 0) {
        DialogService::MsgBox(QStringLiteral("删除时，数据库发生错误，原因：") + context.db->Errors().Description(),
                              DialogService::Exclamation, QStringLiteral("错误："));
        return;
    }
    context.db->ReleaseConnection();
    // Deleting a QTreeWidgetItem also takes it out of its tree, so no separate removal is needed.
    // It comes after the database delete, so a failure leaves the line in place.
    delete item;
    DialogService::MsgBox(QStringLiteral("删除文档成功!"), DialogService::OKOnly);
}

#include "moc_CPMLDrawings.cpp"
