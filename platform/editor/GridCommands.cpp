/*
 * Turns the choices of the list grid's menu into actions on the grid. chooseFromMenu only answers
 * with a command name; run() takes such a name with the grid and picks the action, except for
 * "Render", which it does not handle. run() empties the error text first, and saveAs fills it when
 * the user should hear a reason. Saving goes from the right check through the file dialog and the
 * fetching of all rows to saveAsXlsx, which works from the grid and a path alone.
 */
#include "GridCommands.h"

#include "DialogService.h"
#include "FileDialogText.h"
#include "PopupMenu.h"
#include "VSFlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <xlsxwriter.h>

namespace {

// Only plain decimals go into the sheet as numbers. Codes with leading zeros ("000123"), long
// digit strings (card numbers) and texts such as "1e5" or "nan" would lose what the user sees.
bool isPlainNumber(const QString& text)
{
    // The whole part is 0 or up to 15 digits without a leading zero, a length a double still holds
    // exactly. So "0", "-12.5" and "120" match, while "007", ".5", "1,200" and a 16-digit number
    // stay text.
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]+)?$"));
    return number.match(text).hasMatch();
}

} // namespace

bool GridCommands::run(const QString& name, QObject* object)
{
    m_error.clear();
    auto* grid = qobject_cast<VSFlexGrid*>(object);
    if (!grid)
        return false;
    if (name == QLatin1String("copycell"))
        return copyCell(*grid);
    if (name == QLatin1String("showvslist"))
        return chooseColumns(*grid);
    if (name == QLatin1String("saveasxls"))
        return saveAs(*grid);
    return false;
}

QString GridCommands::chooseFromMenu(QWidget* grid, int x, int y, bool officeLook)
{
    PopupMenu menu;
    menu.setOwnerWindow(grid);
    menu.addItem(QStringLiteral("复制单元格"), QStringLiteral("mnu1"));
    menu.addItem(QStringLiteral("选择显示列"), QStringLiteral("mnu2"));
    menu.addItem(QStringLiteral("-"), QStringLiteral("mnu3"));
    menu.addItem(QStringLiteral("另存为Excel文件"), QStringLiteral("mnu4"));
    menu.addItem(QStringLiteral("-"), QStringLiteral("mnu5"));
    menu.addItem(QStringLiteral("表格着色器设置"), QStringLiteral("mnu6"));
    menu.setEnabled(menu.IndexForKey(QStringLiteral("mnu4")), m_rights.CanPrint());
    menu.setOfficeXPStyle(officeLook);
    // The cases below are positions in the menu counted from 1, separators included: saving is the
    // third command but the fourth entry, so its case is 4. An item added or moved above must be
    // followed in the cases.
    const int chosen = menu.ShowAt(x, y);
    switch (chosen) {
    case 0:
        return QString();
    case 1:
        return QStringLiteral("copycell");
    case 2:
        return QStringLiteral("showvslist");
    case 4:
        return QStringLiteral("saveasxls");
    case 6:
        return QStringLiteral("Render");
    default:
        DialogService::MsgBox(QStringLiteral("未实现的功能:=") + QString::number(chosen));
        return QString();
    }
}

bool GridCommands::copyCell(VSFlexGrid& grid)
{
    if (grid.Row() < 0 || grid.Col() < 0)
        return false;
    QApplication::clipboard()->setText(grid.TextMatrix(grid.Row(), grid.Col()));
    return true;
}

bool GridCommands::chooseColumns(VSFlexGrid& grid)
{
    QDialog dialog(m_owner);
    dialog.setObjectName(QStringLiteral("frmShowColumns"));
    dialog.setWindowTitle(QStringLiteral("选择显示列"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* area = new QScrollArea(&dialog);
    auto* list = new QWidget(area);
    auto* listLayout = new QVBoxLayout(list);
    QList<QPair<int, QCheckBox*>> boxes;
    // The captions come from the lowest fixed row: with two fixed rows that is row 1. Without
    // fixed rows, row 0 stands in.
    const int titleRow = grid.FixedRows() > 0 ? grid.FixedRows() - 1 : 0;
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
        auto* box = new QCheckBox(grid.TextMatrix(titleRow, col), list);
        box->setObjectName(QStringLiteral("chkCol(%1)").arg(col));
        box->setChecked(!grid.ColHidden(col));
        listLayout->addWidget(box);
        // The column number is kept with its box because the list starts after the fixed columns:
        // with one fixed column the first box belongs to column 1.
        boxes.append({col, box});
    }
    area->setWidget(list);
    area->setWidgetResizable(true);
    layout->addWidget(area);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (DialogService::showModal(&dialog, m_owner) != QDialog::Accepted)
        return false;
    for (const auto& [col, box] : boxes)
        grid.setColHidden(col, !box->isChecked());
    return true;
}

bool GridCommands::saveAs(VSFlexGrid& grid)
{
    // The grid menu greys the item out without the print right; checked again where it acts.
    if (!m_rights.CanPrint()) {
        m_error = QStringLiteral("没有打印和导出的权限！");
        return false;
    }
    QFileDialog dialog(m_owner, QStringLiteral("另存为Excel文件"));
    dialog.setObjectName(QStringLiteral("dlgSaveXls"));
    FileDialogText::apply(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Excel 文件 (*.xlsx)"));
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    const QString proposed = proposedFile();
    dialog.setDirectory(QFileInfo(proposed).absolutePath());
    dialog.selectFile(proposed);
    if (DialogService::showModal(&dialog, m_owner) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().constFirst();
    // The file holds every row of the list, not only those read so far.
    if (!grid.FetchAll())
        return false;
    QString error;
    if (!saveAsXlsx(grid, path, &error)) {
        m_error = QStringLiteral("保存文件失败：") + error;
        return false;
    }
    DialogService::MsgBox(QStringLiteral("已导出到文件：") + QDir::toNativeSeparators(path), DialogService::Information);
    return true;
}

QString GridCommands::proposedFile() const
{
    // The home folder steps in when the platform names no documents folder or it cannot be
    // created.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::homePath();
    // The list's name is data: only a plain file name is made of it.
    QString name = m_listName.trimmed();
    // Path separators, wildcards and control characters become underscores, so "A/B:C" gives
    // "A_B_C" and cannot lead into another folder.
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    name.replace(unsafe, QStringLiteral("_"));
    // Leading dots go as well: ".." shrinks to nothing and falls through to the default name
    // below.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("导出");
    return QDir(folder).filePath(name + u'_' + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
                                 + QStringLiteral(".xlsx"));
}

bool GridCommands::saveAsXlsx(const VSFlexGrid& grid, const QString& path, QString* error)
{
    const QByteArray fileName = path.toLocal8Bit();
    lxw_workbook* workbook = workbook_new(fileName.constData());
    if (!workbook) {
        if (error)
            *error = path;
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_row_t outRow = 0;
    for (int row = 0; row < grid.Rows(); ++row, ++outRow) {
        // outCol counts only written columns, so hidden ones leave no gap: with one fixed column
        // and column 2 hidden, columns 1 and 3 land in 0 and 1. No row is skipped, so outRow stays
        // equal to row.
        lxw_col_t outCol = 0;
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
            if (grid.ColHidden(col))
                continue;
            const QString cell = grid.TextMatrix(row, col);
            const QByteArray text = cell.toUtf8();
            if (row >= grid.FixedRows() && isPlainNumber(cell))
                worksheet_write_number(sheet, outRow, outCol, cell.toDouble(), nullptr);
            else
                worksheet_write_string(sheet, outRow, outCol, text.constData(), nullptr);
            ++outCol;
        }
    }
    // The file is written here and the workbook freed, so the pointer must not be used afterwards.
    // A folder that cannot be written to shows up here, not in workbook_new.
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    return true;
}
