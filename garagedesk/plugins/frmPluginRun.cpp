/*
 * Shows the add-ons of the plugin folder in a modal window and configures or runs the selected
 * one. The constructor builds the controls and scans the folder, so the list is complete before
 * Ux_Init supplies the program number and caption used in the exit log. A row keeps, partly in
 * hidden columns, what create() needs to make the add-on again, since the object made for the
 * listing is gone by then. Failures of configuring or running go to the log, and closing the
 * window ends in done().
 */
#include "frmPluginRun.h"

#include "AppSettings.h"
#include "Button2.h"
#include "IError.h"
#include "IExtPluginUI.h"
#include "LogLevel.h"
#include "PluginObjects.h"
#include "StartupHooks.h"
#include "SystemObject.h"
#include "ThemeManager.h"
#include "bMain.h"
#include "clsShowModal.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One column of the list: its heading, a key kept as data on the header, and its share of the
// width.
struct RunnerColumn
{
    const char* title;
    const char* key;
    double width;  // of the list's width; 0 hides the column
};

// The order must follow the Column enum, because the enum's values index this table. The visible
// shares add up to 0.9 of the width.
const RunnerColumn runnerColumns[frmPluginRun::ColumnCount] = {
    {"可用的插件", "description", 0.6}, {"开发商名称", "stylename", 0.3}, {"文件名", "filename", 0},
    {"类名", "classname", 0},           {"路径", "path", 0},             {"类名称", "name", 0},
    {"是否注册", "reg", 0},
};

const QString addonInterfaceName = QStringLiteral("_IExtPluginUI");

} // namespace

// Prompts go to the status line until setPrompt replaces the function. Form_Load must follow
// buildControls, since it fills the list made there.
frmPluginRun::frmPluginRun(SystemObject* system, QWidget* parent)
    : QDialog(parent), m_system(system), m_prompt([](const QString& text, int mode) { SetStatusPrompt(text, mode); })
{
    setObjectName(QStringLiteral("frmPluginRun"));
    setWindowTitle(QStringLiteral("外接程序管理器"));
    buildControls();
    resize(520, 400);
    Form_Load();
}

void frmPluginRun::showFor(SystemObject* system, int progId, const QString& caption, QWidget* owner)
{
    // The window lives on the stack, so it is destroyed when the modal call returns. Ux_Init comes
    // first: done() logs the number and caption while ShowModal is still running.
    frmPluginRun window(system, owner);
    window.Ux_Init(progId, caption);
    clsShowModal modal;
    modal.ShowModal(&window, owner);
}

void frmPluginRun::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    LV = new QTreeWidget(this);
    LV->setObjectName(QStringLiteral("LV"));
    outer->addWidget(LV, 1);

    lblDescription = new QLabel(QStringLiteral("描述:"), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    txtDescription = new QPlainTextEdit(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setReadOnly(true);
    txtDescription->setMaximumHeight(80);
    lblAuthor = new QLabel(QStringLiteral("*"), this);
    lblAuthor->setObjectName(QStringLiteral("lblAuthor"));
    outer->addWidget(lblDescription);
    outer->addWidget(txtDescription);
    outer->addWidget(lblAuthor);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The order fixes the meaning of the index in Cmd_Click: 0 configures, 1 runs, 2 closes.
    const QString captions[] = {QStringLiteral("配置(&C)"), QStringLiteral("运行(&R)"), QStringLiteral("关闭(&X)")};
    for (int i = 0; i < 3; ++i) {
        auto* button = new Button2(captions[i], this);
        button->setObjectName(QStringLiteral("Cmd(%1)").arg(i));
        connect(button, &Button2::Click, this, [this](int index) { Cmd_Click(index); });
        buttons->addWidget(button);
        Cmd.append(button);
    }
    outer->addLayout(buttons);

    connect(LV, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { ShowDetails(row); });
    // A double click acts as the run button on the selected row.
    connect(LV, &QTreeWidget::itemDoubleClicked, this, [this] { LV_DblClick(); });
}

void frmPluginRun::Form_Load()
{
    LV->setRootIsDecorated(false);
    LV->setSelectionMode(QAbstractItemView::SingleSelection);
    LV->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV->clear();
    LV->setColumnCount(ColumnCount);
    auto* header = new QTreeWidgetItem;
    for (int i = 0; i < ColumnCount; ++i) {
        header->setText(i, QString::fromUtf8(runnerColumns[i].title));
        header->setData(i, Qt::UserRole, QString::fromLatin1(runnerColumns[i].key));
    }
    LV->setHeaderItem(header);
    // Hidden columns still hold their texts; create() reads the class, path, name and registration
    // from them.
    for (int i = 0; i < ColumnCount; ++i)
        LV->setColumnHidden(i, runnerColumns[i].width == 0);
    // Needs the columns set up above. It selects the first row, whose details are then shown
    // without a click.
    fillList();
    if (QTreeWidgetItem* row = selectedRow())
        ShowDetails(row);
    if (m_system && m_system->Theme())
        m_system->Theme()->ApplyToForm(this);
}

void frmPluginRun::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The widths are set at the first showing, when the viewport has its laid-out size, and not
    // again, so widths the user has dragged survive a later show. A viewport of 500 gives 300 and
    // 150.
    if (m_columnsSized)
        return;
    m_columnsSized = true;
    const int width = LV->viewport()->width();
    for (int i = 0; i < ColumnCount; ++i) {
        if (runnerColumns[i].width > 0)
            LV->setColumnWidth(i, int(width * runnerColumns[i].width));
    }
}

void frmPluginRun::Ux_Init(int ProgID, const QString& Caption)
{
    m_progId = ProgID;
    m_caption = Caption;
}

void frmPluginRun::fillList()
{
    const PluginScan::Outcome outcome =
        PluginScan::run({addonInterfaceName}, [this](const PluginMatch& match) { addRow(match); });
    // A scan that broke off is logged with the file it stopped at; the rows added before that stay
    // in the list.
    if (!outcome.complete) {
        StartupHooks::Log(QStringLiteral("LoadPlugin:") + outcome.file + QStringLiteral("文件") + outcome.error,
                          LogLevelError);
    }
    if (LV->topLevelItemCount() > 0)
        LV->setCurrentItem(LV->topLevelItem(0));
}

void frmPluginRun::addRow(const PluginMatch& match)
{
    // Holds the add-on for this call only; the row copies the texts it needs.
    std::unique_ptr<QObject> holder;
    bool registered = false;
    auto* addon = PluginObjects::as<IExtPluginUI>(
        PluginObjects::createFromRegistryOrFile(match.filePath, match.classId, match.className, &registered, holder),
        match.classId);
    addon->Init(m_system);
    auto* row = new QTreeWidgetItem(LV);
    row->setText(ColText, addon->FriendlyName());
    row->setIcon(ColText, QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    const QString caption =
        m_system ? m_system->AppSettings()->Item(QStringLiteral("application.caption")).toString() : QString();
    // A caption set for the application is shown in place of the add-on's own author.
    row->setText(ColAuthor, caption.isEmpty() ? addon->Author() : caption);
    row->setText(ColFileName, match.relativePath);
    row->setText(ColClassName, match.classId);
    row->setText(ColPath, match.filePath);
    row->setText(ColName, match.className);
    // Remembers how the add-on was made; create() takes "0" as the sign to go through the file
    // again.
    row->setText(ColReg, registered ? QStringLiteral("1") : QStringLiteral("0"));
    row->setData(ColText, Qt::UserRole, addon->Description());
    addon->Clear();
}

QTreeWidgetItem* frmPluginRun::selectedRow() const
{
    const QList<QTreeWidgetItem*> rows = LV->selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

void frmPluginRun::ShowDetails(QTreeWidgetItem* row)
{
    if (!row)
        return;
    txtDescription->setPlainText(row->data(ColText, Qt::UserRole).toString());
    lblAuthor->setText(row->text(ColAuthor));
}

void frmPluginRun::Cmd_Click(int Index)
{
    if (Index == 2) {
        // Closing needs no selected row, so it is handled before the selection is looked at.
        // reject() leads to done(), which logs the exit.
        reject();
        return;
    }
    QTreeWidgetItem* row = selectedRow();
    if (!row)
        return;
    if (Index == 0)
        configure(row);
    else if (Index == 1)
        run(row);
}

IExtPluginUI* frmPluginRun::create(QTreeWidgetItem* row, std::unique_ptr<QObject>& holder, QString* name)
{
    const QString classId = row->text(ColClassName);
    // The name is set before the attempt, so a creation that fails can still be reported under the
    // class id, or under the file path for an unregistered add-on.
    if (row->text(ColReg) != QLatin1String("0")) {
        *name = classId;
        return PluginObjects::createRegistered<IExtPluginUI>(classId, holder);
    }
    *name = row->text(ColPath);
    bool registered = false;
    QObject* object =
        PluginObjects::createFromRegistryOrFile(row->text(ColPath), classId, row->text(ColName), &registered, holder);
    return PluginObjects::as<IExtPluginUI>(object, classId);
}

// The status says "配置完成" only for an add-on that was made and reported no error; one that
// could not be made is a failure of the configuring, whatever the add-on would have said.
void frmPluginRun::configure(QTreeWidgetItem* row)
{
    std::unique_ptr<QObject> holder;
    QString name;
    QString notice;
    const QString failure = PluginObjects::guarded([&] {
        IExtPluginUI* addon = create(row, holder, &name);
        // Once the add-on exists its name is dropped: a failure in Init or later is logged as
        // "配置时发生错误，" and the failure's text, without class id or path.
        name.clear();
        addon->Init(m_system);
        addon->Configure();
        IError* error = addon->Error();
        notice = error ? error->Description() : QString();
        addon->Clear();
    });
    holder.reset();
    // A failure outranks a notice, and either one returns before the "配置完成" prompt.
    if (!failure.isEmpty()) {
        StartupHooks::Log(QStringLiteral("配置") + name + QStringLiteral("时发生错误，") + failure, LogLevelWarning);
        return;
    }
    if (!notice.isEmpty()) {
        StartupHooks::Log(notice, LogLevelNotice);
        return;
    }
    prompt(row->text(ColText) + QStringLiteral("配置完成"));
}

// Follows the same steps as configure(), but a run that succeeds says nothing and the add-on's
// Error() is not asked.
void frmPluginRun::run(QTreeWidgetItem* row)
{
    std::unique_ptr<QObject> holder;
    QString name;
    const QString failure = PluginObjects::guarded([&] {
        IExtPluginUI* addon = create(row, holder, &name);
        name.clear();
        addon->Init(m_system);
        addon->Action(QString());
        addon->Clear();
    });
    holder.reset();
    if (!failure.isEmpty())
        StartupHooks::Log(QStringLiteral("运行") + name + QStringLiteral("时发生错误，") + failure, LogLevelWarning);
}

void frmPluginRun::prompt(const QString& text)
{
    // An empty function may have been set; calling it would throw.
    if (m_prompt)
        m_prompt(text, 0);
}

// The buttons, Escape and the title bar all end here. The status text is cleared so that a "配置完成"
// does not outlast the window.
void frmPluginRun::done(int result)
{
    prompt(QString());
    StartupHooks::LogAction(QStringLiteral("退出[") + m_caption + QStringLiteral("]"), m_progId);
    QDialog::done(result);
}

#include "moc_frmPluginRun.cpp"
