/*
 * Loads a product's picture and description from pubattach, shows them, lets the user replace or
 * clear the picture, and writes the result when save is called. Three hidden widgets carry the
 * state: m_file the path of the file shown, m_stored whether the table holds a row, and m_changed
 * whether a new file was chosen. choosePicture and clearPicture alter this state and the display,
 * then emit changed, without touching the database. save weighs the state to delete, update,
 * replace or do nothing, and saved must follow a success to bring the state level with the table.
 */
#include "CPMLPicture.h"

#include "AttachmentFiles.h"
#include "Database.h"
#include "DialogService.h"
#include "FileDialogs.h"
#include "PathParts.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Keeps the picture apart from the product's other attachments in pubattach, such as the drawings
// under style 5.
constexpr int PictureStyle = 1;

// The stored picture of one product, bound by its program, style and id.
const QString DeletePicture = QStringLiteral("DELETE FROM pubattach WHERE progID=:prog AND style=:style AND ID=:id");

// The pictures a camera or a phone gives today (PNG, JPEG) are offered beside the older kinds;
// letter case is left to the dialog, which matches either.
const QString PictureFilter = QStringLiteral(
    "所有图片(*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.wmf)|*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.wmf|Png图片(*.png)|*.png|"
    "Jpg图片(*.jpg;*.jpeg)|*.jpg;*.jpeg|Gif图片(*.gif)|*.gif|Bmp图片(*.bmp)|*.bmp|windows元图(*.wmf)|*.wmf|"
    "所有文件(*.*)|*.*");

// A double click on the picture opens it.
class PictureLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // A plain callback in place of a signal, so the class needs no Q_OBJECT; while unset, a double
    // click does nothing extra.
    std::function<void()> onDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (onDoubleClick)
            onDoubleClick();
        QLabel::mouseDoubleClickEvent(event);
    }
};

} // namespace

CPMLPicture::CPMLPicture(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Fra(1)"));
    auto* layout = new QGridLayout(this);
    auto* image = new PictureLabel(this);
    image->setObjectName(QStringLiteral("imgcpml"));
    image->setAlignment(Qt::AlignCenter);
    image->setMinimumSize(320, 240);
    image->setFrameShape(QFrame::Box);
    image->onDoubleClick = [this] { openPicture(); };
    m_image = image;
    layout->addWidget(m_image, 0, 0, 1, 4);

    m_description = new jqTxt_S(this);
    m_description->setObjectName(QStringLiteral("Txt"));
    m_description->setCaption(QStringLiteral("图片说明"));
    layout->addWidget(m_description, 1, 0, 1, 4);
    connect(m_description, &jqTxt_S::TextChanged, this, [this](int) { emit changed(); });

    m_stretch = new QCheckBox(QStringLiteral("缩放图片"), this);
    m_stretch->setObjectName(QStringLiteral("Chk(2)"));
    // Ticked before toggled is connected: the handler reads m_file, which is created further down,
    // so it must not run yet.
    m_stretch->setChecked(true);
    layout->addWidget(m_stretch, 2, 0);
    connect(m_stretch, &QCheckBox::toggled, this, [this] { showPicture(m_file->text()); });

    // Ties object name, caption and action together in one row; the order gives the grid columns
    // from 1 on, beside the stretch box in column 0.
    const struct {
        const char* name;
        const char* caption;
        void (CPMLPicture::*action)();
    } buttons[] = {{"CmdShow", "正常显示", &CPMLPicture::openPicture},
                   {"CmdOpenFile", "取图片", &CPMLPicture::choosePicture},
                   {"CmdClear", "清空", &CPMLPicture::clearPicture}};
    int column = 1;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        connect(button, &QPushButton::clicked, this, b.action);
        layout->addWidget(button, 2, column++);
        m_buttons << button;
    }

    m_stored = new QCheckBox(QStringLiteral("数据库是否有图片"), this);
    m_stored->setObjectName(QStringLiteral("Chk(1)"));
    m_stored->hide();
    m_changed = new QCheckBox(QStringLiteral("图片是否已更改"), this);
    m_changed->setObjectName(QStringLiteral("Chk(3)"));
    m_changed->hide();
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("txtFileName"));
    m_file->hide();
    setEditable(false);
}

// The stretch box is left alone because it alters the view and not the data. A double click on the
// picture opens it even while the buttons are disabled.
void CPMLPicture::setEditable(bool on)
{
    for (QPushButton* button : std::as_const(m_buttons))
        button->setEnabled(on);
    m_description->setEnabled(on);
}

QString CPMLPicture::fileName() const
{
    return m_file->text();
}

bool CPMLPicture::stretch() const
{
    return m_stretch->isChecked();
}

void CPMLPicture::setStretch(bool on)
{
    m_stretch->setChecked(on);
}

void CPMLPicture::clear()
{
    m_file->clear();
    m_stored->setChecked(false);
    m_changed->setChecked(false);
    m_description->setText(QString());
    // Reset together with the field, since save compares the two to see whether the description
    // was edited.
    m_storedDescription.clear();
    showPicture(QString());
}

bool CPMLPicture::load(Database& db, int progId, qint64 productId, QString* error)
{
    clear();
    if (productId <= 0)
        return true;
    SqlCommand command = db.Command(QStringLiteral("SELECT fileName, fileSize, description, isCompress, contents"
                                                   " FROM pubattach WHERE progID=:prog AND style=:style AND ID=:id"));
    command.bind(QStringLiteral("prog"), progId).bind(QStringLiteral("style"), PictureStyle).bind(QStringLiteral("id"), productId);
    Recordset rs = command.Recordset();
    if (!rs.isValid()) {
        *error = db.Errors().Description();
        return false;
    }
    // A product without a picture is a normal case: true is returned and the cleared state stands.
    if (rs.Eof())
        return true;
    m_storedDescription = ValueConverter::ToText(rs.Fields(QStringLiteral("description")));
    m_description->setText(m_storedDescription);
    // Set as soon as a row is found, even if it has no contents, because save uses this mark to
    // know that there is a row to delete or update.
    m_stored->setChecked(true);
    if (ValueConverter::ToLong(rs.Fields(QStringLiteral("fileSize"))) <= 0)
        return true;
    // The stored name only ever names a file in the private folder.
    const QString storedName = ValueConverter::ToText(rs.Fields(QStringLiteral("fileName")));
    // An empty path means that no file can be made from the stored name, and the load stops before
    // anything is written to disk.
    const QString target = PrivateCopyPath(storedName);
    if (target.isEmpty()) {
        *error = QStringLiteral("图片的文件名无效：") + storedName;
        return false;
    }
    const bool compressed = ValueConverter::ToLong(rs.Fields(QStringLiteral("isCompress"))) == 1;
    if (!WriteAttachment(rs.Fields(QStringLiteral("contents")).toByteArray(), compressed, storedName, target, error))
        return false;
    // From here the path names the private copy and not the file once uploaded. m_changed stays
    // off, so save does not write this copy back to the table.
    m_file->setText(target);
    showPicture(target);
    m_changed->setChecked(false);
    return true;
}

void CPMLPicture::showPicture(const QString& path)
{
    // The old image goes first, so a missing or unreadable file never leaves the previous picture
    // on display.
    m_image->clear();
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile()) {
        DialogService::MsgBox(QStringLiteral("没有找到图片文件") + FileNameFromPath(path) + QStringLiteral(",请重新选取!"),
                              DialogService::Exclamation, QStringLiteral("提示："));
        return;
    }
    const QImage picture = QImageReader(path).read();
    if (picture.isNull()) {
        // Not a picture: nothing to scale, a placeholder says so.
        m_image->setText(QStringLiteral("（无法显示的图片）"));
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(picture);
    // Fits the picture into the label's present size and keeps its proportions: 1000x500 in a
    // 320x240 label becomes 320x160. Smaller pictures are enlarged the same way. Without the tick
    // the pixmap keeps its own size.
    if (m_stretch->isChecked())
        pixmap = pixmap.scaled(m_image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_image->setPixmap(pixmap);
}

void CPMLPicture::choosePicture()
{
    if (!mayChange())
        return;
    QString path;
    QString title = QStringLiteral("取图片");
    QString filter = PictureFilter;
    int index = 1;
    int flags = 0;
    bool readOnly = true;
    if (!ShowOpenFileDialog(path, title, true, false, readOnly, false, filter, index, m_lastFolder,
                            QStringLiteral("取图片"), QString(), window(), flags)) {
        return;
    }
    if (!QFileInfo(path).isFile()) {
        DialogService::MsgBox(QStringLiteral("没有找到文件") + path + QStringLiteral(",请重新选取!"),
                              DialogService::Exclamation, QStringLiteral("没有文件"));
        return;
    }
    m_lastFolder = FolderPart(path);
    const qint64 limit = AttachmentLimitKB(m_limitKB);
    // The limit in KB is turned into bytes, and a file of exactly that size still passes. A
    // refusal leaves the current picture and its state as they were.
    if (limit * 1024 < QFileInfo(path).size()) {
        DialogService::MsgBox(QStringLiteral("文件") + FileNameFromPath(path)
                                  + QStringLiteral("的长度超过了系统设置允许的上传范围(%1k)，请修改后重试").arg(limit),
                              DialogService::Exclamation, QStringLiteral("提示："));
        return;
    }
    m_file->setText(path);
    // Without this mark save would take the stored picture as still valid and write at most the
    // description.
    m_changed->setChecked(true);
    showPicture(path);
    emit changed();
}

void CPMLPicture::clearPicture()
{
    if (!mayChange())
        return;
    // The empty path is the whole signal: save tests it before m_changed, so that mark need not be
    // set here.
    m_file->clear();
    showPicture(QString());
    emit changed();
}

void CPMLPicture::openPicture()
{
    if (!m_file->text().isEmpty())
        ShellOpenFile(m_file->text(), 10, QString(), QString(), QStringLiteral("open"), window());
}

// On false, error is filled when the file could not be loaded; a failed statement leaves its
// reason in db.Errors() instead.
bool CPMLPicture::save(Database& db, int progId, qint64 productId, bool isNew, QString* error)
{
    const QString path = m_file->text().trimmed();
    const QString description = m_description->Text().trimmed();
    // For a new product the mark is ignored, so a picture carried over on the card is inserted
    // under the new id instead of being taken as already stored.
    const bool stored = m_stored->isChecked() && !isNew;
    // Binds the placeholders shared by the statements below, so each of them has to use the names
    // :prog, :style and :id.
    auto bindOwner = [&](SqlCommand& command) {
        command.bind(QStringLiteral("prog"), progId).bind(QStringLiteral("style"), PictureStyle)
            .bind(QStringLiteral("id"), productId);
    };
    // No file means no row: an existing one is deleted together with its description, and zero
    // deleted rows still count as success.
    if (path.isEmpty()) {
        if (!stored)
            return true;
        SqlCommand remove = db.Command(DeletePicture);
        bindOwner(remove);
        return remove.Execute() >= 0;
    }
    if (stored && !m_changed->isChecked()) {
        // The stored picture stays; only a changed description is written.
        if (description == m_storedDescription.trimmed())
            return true;
        SqlCommand update = db.Command(QStringLiteral(
            "UPDATE pubattach SET description=:description WHERE progID=:prog AND style=:style AND ID=:id"));
        update.bind(QStringLiteral("description"), description);
        bindOwner(update);
        return update.Execute() >= 0;
    }
    // A new product whose picture file has vanished is saved without one. For an existing product
    // the same case goes on to the load below and is reported as an error.
    if (isNew && !QFileInfo(path).isFile())
        return true;
    QVariant contents;
    // The size is checked again here because the file may have grown since it was chosen.
    if (!LoadFileToField(path, &contents, AttachmentLimitKB(m_limitKB) * 1024, error)) {
        *error = QStringLiteral("图片保存处理，图片文件名") + path + QStringLiteral("：") + *error;
        return false;
    }
    // Replacing is a delete followed by an insert, which also serves when no row exists. The order
    // matters: the delete matches on program, style and id, so run second it would remove the new
    // row too.
    SqlCommand remove = db.Command(DeletePicture);
    bindOwner(remove);
    if (remove.Execute() < 0)
        return false;
    SqlCommand insert = db.Command(QStringLiteral(
        "INSERT INTO pubattach (progID, ID, style, fileName, fileSize, description, isCompress, isEncrypt, contents)"
        " VALUES (:prog, :id, :style, :name, :size, :description, 0, 0, :contents)"));
    bindOwner(insert);
    // The folder is dropped from the name. The size is that of the bytes read, which are stored
    // uncompressed; load writes out a picture only when this size is above zero.
    insert.bind(QStringLiteral("name"), FileNameFromPath(path))
        .bind(QStringLiteral("size"), contents.toByteArray().size())
        .bind(QStringLiteral("description"), description)
        .bind(QStringLiteral("contents"), contents);
    return insert.Execute() == 1;
}

// Without this call the next save would replace the same picture again, or miss that a row now
// exists to be deleted. The description is trimmed as save trims it, so the comparison there
// holds.
void CPMLPicture::saved()
{
    m_stored->setChecked(!m_file->text().trimmed().isEmpty());
    m_changed->setChecked(false);
    m_storedDescription = m_description->Text().trimmed();
}

#include "moc_CPMLPicture.cpp"
