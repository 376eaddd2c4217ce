/*
 * Loads print data, lays it out once at screen resolution and uses that one layout for the window,
 * the printer and the PDF. openFile must succeed before there is anything to show or print: it
 * fills m_data, builds m_screen and resets m_current, which the viewing and painting methods read.
 * Navigation runs through showSheet to updateView, which renders one sheet to an image, while
 * print and export both end in paintTo, which walks all sheets. The static functions wrap these
 * steps for callers that have no window yet, and the installed handler passes the editors'
 * requests to them.
 */
#include "PrintPreview.h"

#include "DialogService.h"
#include "EditorBase.h"
#include "FileDialogText.h"
#include "PrintRenderer.h"

#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Screen sheets are A4 at 96 dots per inch with the margins the printed sheets get.
constexpr int screenDpi = 96;

// Screen images and paged devices both take their geometry from here, so a changed margin or paper
// size moves them together.
QPageLayout sheetLayout(bool landscape)
{
    return QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

QImage blankSheet(bool landscape)
{
    QImage image(sheetLayout(landscape).fullRectPixels(screenDpi).size(), QImage::Format_RGB32);
    // QImage counts dots per metre: 96 / 0.0254 rounds to 3780. Painting code that asks the image
    // for its resolution then gets 96 dpi.
    image.setDotsPerMeterX(qRound(screenDpi / 0.0254));
    image.setDotsPerMeterY(qRound(screenDpi / 0.0254));
    image.fill(Qt::white);
    return image;
}

QRectF screenPaintRect(bool landscape)
{
    return QRectF(sheetLayout(landscape).paintRectPixels(screenDpi));
}
}

PrintPreview::PrintPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle(QStringLiteral("打印预览"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("tbPreview"));
    layout->addWidget(toolBar);

    // The button texts are translated words, so the object name is the stable handle for finding
    // an action.
    auto addAction = [&](const char* name, const QString& text, auto slot) {
        QAction* action = toolBar->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    addAction("actPrint", QStringLiteral("打印"), [this] { askAndPrint(); });
    addAction("actPdf", QStringLiteral("导出PDF"), [this] { askAndExport(); });
    toolBar->addSeparator();
    // No bounds check is needed here: on the first sheet this asks for -1, which showSheet
    // ignores.
    addAction("actPrevious", QStringLiteral("上一页"), [this] { showSheet(m_current - 1); });
    addAction("actNext", QStringLiteral("下一页"), [this] { showSheet(m_current + 1); });
    m_sheetNumber = new QLabel(toolBar);
    m_sheetNumber->setObjectName(QStringLiteral("lblSheet"));
    toolBar->addWidget(m_sheetNumber);
    toolBar->addSeparator();
    addAction("actClose", QStringLiteral("关闭"), [this] { close(); });

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_sheetView = new QLabel;
    m_sheetView->setObjectName(QStringLiteral("picSheet"));
    // The scroll area takes ownership of the label, which is why it was created without a parent.
    m_scroll->setWidget(m_sheetView);
    layout->addWidget(m_scroll, 1);
    resize(880, 760);
}

PrintPreview::~PrintPreview() = default;

bool PrintPreview::openFile(const QString& path, const QString& title)
{
    m_title = title;
    if (!m_data.LoadFromFile(path)) {
        // The reader may answer in the system's words, which name no file; the user is told which.
        const QString reason = m_data.errorString();
        // Both values go into one arg call, so a "%2" inside the path is not mistaken for a
        // placeholder.
        m_error = reason.contains(path) ? reason : QStringLiteral("无法读取打印数据文件“%1”：%2").arg(path, reason);
        // Dropping the old layout makes sheetCount 0, so the refresh below shows a blank sheet and
        // no page number instead of the previous document.
        m_screen.reset();
        updateView();
        return false;
    }
    m_error.clear();
    if (!title.isEmpty())
        setWindowTitle(QStringLiteral("打印预览 - ") + title);
    // The one layout of the document: the screen shows it, print and export paint it on their paper.
    m_screen = std::make_unique<PrintRenderer>(m_data, m_title);
    // The probe image only lends its resolution and font metrics to the layout; nothing on it is
    // shown.
    const QImage probe = blankSheet(false);
    // The area is the portrait space inside the margins, moved to (0, 0). Sheet coordinates
    // therefore start at the margin corner, and whoever paints must supply the margin offset.
    m_screen->layout(&probe, QRectF(QPointF(0, 0), screenPaintRect(false).size()));
    m_current = 0;
    updateView();
    return true;
}

int PrintPreview::sheetCount() const
{
    return m_screen ? m_screen->sheetCount() : 0;
}

void PrintPreview::showSheet(int sheet)
{
    // Without a loaded file the count is 0, so every index is refused and m_current stays as it
    // was.
    if (sheet < 0 || sheet >= sheetCount())
        return;
    m_current = sheet;
    updateView();
}

QImage PrintPreview::renderSheet(int sheet) const
{
    const bool landscape = m_screen && m_screen->landscape();
    QImage image = blankSheet(landscape);
    if (!m_screen)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // An image has its origin at the paper's corner, so the margins, about 57 pixels each at 96
    // dpi, are added here.
    painter.translate(screenPaintRect(landscape).topLeft());
    m_screen->paintSheet(painter, sheet);
    return image;
}

bool PrintPreview::paintTo(QPagedPaintDevice* device)
{
    if (!m_screen || !device)
        return false;
    // This has to precede begin so that the first page already has the right orientation. It also
    // replaces the paper and orientation set in a print dialog.
    device->setPageLayout(sheetLayout(m_screen->landscape()));
    QPainter painter;
    if (!painter.begin(device)) {
        m_error = QStringLiteral("无法开始打印");
        return false;
    }
    for (int sheet = 0; sheet < m_screen->sheetCount(); ++sheet) {
        // begin already provides the first page, so three sheets need two newPage calls.
        if (sheet > 0 && !device->newPage()) {
            m_error = QStringLiteral("无法开始新的一页");
            return false;
        }
        // No translation here, unlike renderSheet: a paged device puts its origin inside the
        // margins by default.
        m_screen->paintSheet(painter, sheet);
    }
    return painter.end();
}

bool PrintPreview::exportPdf(const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setTitle(m_title);
    return paintTo(&writer);
}

void PrintPreview::askAndPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (DialogService::showModal(&dialog, this) != QDialog::Accepted)
        return;
    if (!paintTo(&printer))
        DialogService::MsgBox(QStringLiteral("打印失败：") + m_error, DialogService::Exclamation);
}

void PrintPreview::askAndExport()
{
    QFileDialog dialog(this, QStringLiteral("导出PDF"));
    FileDialogText::apply(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (DialogService::showModal(&dialog, this) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    if (!exportPdf(dialog.selectedFiles().constFirst()))
        DialogService::MsgBox(QStringLiteral("导出PDF失败：") + m_error, DialogService::Exclamation);
}

void PrintPreview::updateView()
{
    const int sheets = sheetCount();
    m_sheetNumber->setText(sheets > 0 ? QStringLiteral(" 第%1页/共%2页 ").arg(m_current + 1).arg(sheets)
                                      : QString());
    m_sheetView->setPixmap(QPixmap::fromImage(renderSheet(m_current)));
    // The scroll area does not resize its widget by default, so the label must take the new
    // pixmap's size itself, for instance after a turn to landscape.
    m_sheetView->adjustSize();
}

PrintPreview* PrintPreview::showFile(const QString& path, const QString& title, QWidget* owner, QString* error)
{
    auto* preview = new PrintPreview(owner);
    // The flag keeps the preview a separate window although it has a parent; the owner still
    // deletes it if it goes first. With deletion on close as well, callers must not keep the
    // returned pointer unguarded.
    preview->setWindowFlag(Qt::Window);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    if (!preview->openFile(path, title)) {
        if (error)
            *error = preview->errorString();
        delete preview;
        return nullptr;
    }
    // A sheet turned to landscape shows across its width; on a laptop's 768 lines the window and its
    // frame stay on the screen.
    QSize size = preview->size();
    // A landscape sheet is about 1123 pixels wide, so the default 880 grows to about 1183, the
    // extra 60 leaving room around the sheet.
    if (preview->screenLayout()->landscape())
        size.setWidth(qMax(size.width(), blankSheet(true).width() + 60));
    // With 768 lines available the height limit is 768 - 48 = 720, which cuts the default 760.
    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    preview->resize(size);
    preview->show();
    return preview;
}

bool PrintPreview::printFile(const QString& path, const QString& title, QWidget* owner, QString* error)
{
    // This preview is never shown; it serves only to load and lay out the file, and goes away on
    // return.
    PrintPreview preview(owner);
    if (!preview.openFile(path, title)) {
        if (error)
            *error = preview.errorString();
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, owner);
    if (DialogService::showModal(&dialog, owner) != QDialog::Accepted) {
        if (error)
            error->clear();
        return false;
    }
    const bool printed = preview.paintTo(&printer);
    if (error)
        *error = printed ? QString() : preview.errorString();
    return printed;
}

void PrintPreview::installAsPrintFileHandler()
{
    // For a preview, true means the window opened, not that anything was printed. Without an owner
    // the title is empty and the window keeps its default caption.
    EditorBase::setPrintFileHandler([](QWidget* owner, const QString& path, bool preview) {
        QString error;
        const bool done = preview ? showFile(path, owner ? owner->windowTitle() : QString(), owner, &error) != nullptr
                                  : printFile(path, owner ? owner->windowTitle() : QString(), owner, &error);
        // A cancelled print dialog leaves no error: the user chose not to print.
        if (!done && !error.isEmpty())
            DialogService::MsgBox(QStringLiteral("打印失败：") + error, DialogService::Exclamation);
        return done;
    });
}

#include "moc_PrintPreview.cpp"
