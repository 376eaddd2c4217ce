/*
 * Builds a two-tab settings dialog and moves values between its controls, the XML configuration
 * file and the running program's settings. Ux_Init fills the controls through Form_Load and then
 * shows the window. Each save reopens the file, changes single nodes and writes it back, and only
 * then updates the values in memory, so a failed write leaves the program on its old ones. The
 * date and time buttons store their formats apart from the first tab's save, then announce the
 * change and refresh their own box and example.
 */
#include "frmParameter.h"

#include "AppInfo.h"
#include "AppSettings.h"
#include "Button2.h"
#include "DialogService.h"
#include "StartupHooks.h"
#include "SystemObject.h"
#include "ThemeManager.h"
#include "ValueConverter.h"
#include "XmlHelper.h"
#include "bMain.h"
#include "frmParameterFormats.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>
#include <limits>

namespace {

// Ends in a slash because node names are appended directly; the language node lies beside the
// settings node, not under it.
const QString settingsPath = QStringLiteral("/configuration/system/settings/");
const QString languagePath = QStringLiteral("/configuration/system/language");

// Only "0" and "false" clear a box: a stored "False" opens it ticked.
bool parameterTicked(const QVariant& value)
{
    // A missing value becomes an empty string here, so a setting that was never stored also opens
    // ticked.
    const QString text = value.toString();
    return text != QLatin1String("0") && text != QLatin1String("false");
}

QString parameterFlag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

frmParameter::frmParameter(SystemObject* system, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_system(system)
{
    setObjectName(QStringLiteral("frmParameter"));
    setWindowTitle(QStringLiteral("系统选项"));
    setModal(true);
    m_prompt = [](const QString& text) { SetStatusPrompt(text, 0); };
    buildControls();
}

frmParameter::~frmParameter() = default;

QLabel* frmParameter::makeLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

Button2* frmParameter::makeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new Button2(parent);
    button->setObjectName(name);
    button->setCaption(caption);
    return button;
}

void frmParameter::buildControls()
{
    // The five slots must exist before the tabs are built, because the tabs assign labels by index
    // and out of order: the first sets 4 and 2, the second 0, 1 and 3. Indexing a QList does not
    // make it grow.
    for (int i = 0; i < 5; ++i)
        lbl.append(nullptr);
    auto* outer = new QVBoxLayout(this);
    XTab = new QTabWidget(this);
    XTab->setObjectName(QStringLiteral("XTab"));
    XTab->addTab(buildCommonTab(), QStringLiteral("  系统公共参数  "));
    XTab->addTab(buildRegionTab(), QStringLiteral("     区域/日期设置    "));
    outer->addWidget(XTab);
    resize(500, 340);
}

QWidget* frmParameter::buildCommonTab()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    const QString captions[] = {QStringLiteral("编辑窗体是否允许自动缩放"), QStringLiteral("关闭时保留窗体状态"),
                                QStringLiteral("运行窗体运行前是否自动注册")};
    // The order of the captions fixes what each index means to loadSettings and CmdSave_Click: 0
    // is autoresize, 1 is unformstatus, 2 is autoregister. Reordering the captions alone would
    // store the ticks under the wrong settings.
    for (int i = 0; i < 3; ++i) {
        auto* box = new QCheckBox(captions[i], page);
        box->setObjectName(QStringLiteral("Chk(%1)").arg(i));
        Chk.append(box);
        grid->addWidget(box, i, 0, 1, 2);
    }
    lbl[4] = makeLabel(page, QStringLiteral("lbl(4)"), QStringLiteral("     语言:"));
    Cmb = new QComboBox(page);
    Cmb->setObjectName(QStringLiteral("Cmb"));
    Cmb->setToolTip(QStringLiteral("语言选择之后，只有重新启动之后才显效果"));
    grid->addWidget(lbl[4], 3, 0);
    grid->addWidget(Cmb, 3, 1);
    lbl[2] = makeLabel(page, QStringLiteral("lbl(2)"), QStringLiteral("自动升级配置文件"));
    txt = new QLineEdit(page);
    txt->setObjectName(QStringLiteral("txt"));
    // The text is kept whole, however long: the box's own limit would cut a pasted text short
    // without a word.
    txt->setMaxLength(std::numeric_limits<int>::max());
    grid->addWidget(lbl[2], 4, 0);
    grid->addWidget(txt, 4, 1);
    // The empty row 5 takes the spare height and keeps the buttons in row 6 at the bottom.
    grid->setRowStretch(5, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    CmdSave = makeButton(page, QStringLiteral("CmdSave"), QStringLiteral("保存(&S)"));
    CmdClose = makeButton(page, QStringLiteral("CmdClose"), QStringLiteral("关闭(&C)"));
    buttons->addWidget(CmdSave);
    buttons->addWidget(CmdClose);
    grid->addLayout(buttons, 6, 0, 1, 2);
    connect(CmdSave, &Button2::Click, this, [this] { CmdSave_Click(); });
    connect(CmdClose, &Button2::Click, this, [this] { reject(); });
    return page;
}

// The machine's regional settings are not ours to change, so the tab has no button that opens
// them: the formats here are the installation's own and do not follow the desktop's.
QWidget* frmParameter::buildRegionTab()
{
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    auto* region = new QHBoxLayout;
    lbl[0] = makeLabel(page, QStringLiteral("lbl(0)"), QStringLiteral("区域："));
    txtregion = new QLineEdit(page);
    txtregion->setObjectName(QStringLiteral("txtregion"));
    txtregion->setReadOnly(true);
    region->addWidget(lbl[0]);
    region->addWidget(txtregion);
    outer->addLayout(region);

    // Builds one format group; the date and the time group differ only in names and captions. The
    // box, button and example label come in as references to pointers, so that the call fills the
    // members themselves. It captures locals by reference and must not outlive this method.
    auto frame = [&](const QString& title, const QString& labelName, const QString& caption, QComboBox*& box,
                     const QString& boxName, Button2*& set, const QString& setName, const QString& exampleName,
                     const QString& exampleCaption, QLabel*& example, const QString& exampleBox) {
        auto* group = new QGroupBox(title, page);
        auto* grid = new QGridLayout(group);
        box = new QComboBox(group);
        box->setObjectName(boxName);
        box->setEditable(true);
        // Without this, pressing Enter in the editable box would add the typed text to the list of
        // choices.
        box->setInsertPolicy(QComboBox::NoInsert);
        set = makeButton(group, setName, QStringLiteral("设置"));
        example = makeLabel(group, exampleBox, QString());
        grid->addWidget(makeLabel(group, labelName, caption), 0, 0);
        grid->addWidget(box, 0, 1);
        grid->addWidget(set, 0, 2);
        grid->addWidget(makeLabel(group, exampleName, exampleCaption), 1, 0);
        grid->addWidget(example, 1, 1, 1, 2);
        grid->setColumnStretch(1, 1);
        outer->addWidget(group);
    };
    frame(QStringLiteral("短日期"), QStringLiteral("Label7"), QStringLiteral("短日期格式："), cobDate,
          QStringLiteral("cobDate"), cmdSetNy, QStringLiteral("cmdSetNy"), QStringLiteral("lbl(1)"),
          QStringLiteral("短日期示例："), lblExam, QStringLiteral("lblExam"));
    frame(QStringLiteral("时间格式"), QStringLiteral("Label1"), QStringLiteral("时间格式："), cobTime,
          QStringLiteral("cobTime"), CmdSetTime, QStringLiteral("CmdSetTime"), QStringLiteral("lbl(3)"),
          QStringLiteral("时间表示示例："), lblTime, QStringLiteral("lblTime"));
    // The frame helper keeps no pointer to its caption labels, so they are fetched by object name.
    // This has to come after both frame calls, and the names must match the ones passed there.
    lbl[1] = page->findChild<QLabel*>(QStringLiteral("lbl(1)"));
    lbl[3] = page->findChild<QLabel*>(QStringLiteral("lbl(3)"));
    cobTime->addItems(ParameterFormats::timeFormatChoices());
    outer->addStretch();
    connect(cmdSetNy, &Button2::Click, this, [this] { cmdSetNy_Click(); });
    connect(CmdSetTime, &Button2::Click, this, [this] { CmdSetTime_Click(); });
    return page;
}

QString frmParameter::configFile() const
{
    // Gives an empty name when the system object is gone or has no AppInfo; callers pass it on and
    // rely on the open to report failure.
    return m_system && m_system->AppInfo() ? m_system->AppInfo()->ConfigFileName() : QString();
}

void frmParameter::prompt(const QString& text)
{
    if (m_prompt)
        m_prompt(text);
}

void frmParameter::Ux_Init(int ProgID, const QString& Caption)
{
    m_progId = ProgID;
    m_caption = Caption;
    // Loading comes first because the modal call does not return until the window closes. Each
    // call loads afresh, so a reused window shows the current values.
    Form_Load();
    DialogService::showModal(this, parentWidget());
}

void frmParameter::Form_Load()
{
    // An exception skips the remaining steps but is only logged, so the window still opens with
    // whatever was filled in before it.
    try {
        XTab->setCurrentIndex(0);
        cobDate->clear();
        txtregion->setText(ParameterFormats::regionName(QLocale::system()));
        showDateFormat();
        showTimeFormat();
        loadSettings();
    } catch (const std::exception& e) {
        StartupHooks::Log(QStringLiteral("加载参数时出错，原因：") + QString::fromUtf8(e.what()), LogLevelError,
                          QStringLiteral("错误："));
    }
}

void frmParameter::showDateFormat()
{
    // The choices are rebuilt around the format in force, which appears once even when it equals
    // one of the fixed choices. As the box is editable, setCurrentText shows the format even if
    // the list left it out as unusable.
    const QString current = ValueConverter::shortDateFormat();
    cobDate->clear();
    cobDate->addItems(ParameterFormats::dateFormatChoices(current, QLocale::system()));
    cobDate->setCurrentText(current);
    lblExam->setText(ValueConverter::ShortDate(QDate::currentDate()));
}

void frmParameter::showTimeFormat()
{
    // The list is not refilled here, since its choices are fixed and added once in buildRegionTab;
    // a format outside them appears as edit text only. With "tt h:mm:ss" stored, formatTime passes
    // "AP h:mm:ss" to Qt, so 14:05:09 shows hour 2 with the afternoon marker.
    const QString current = ParameterFormats::currentTimeFormat(m_system ? m_system->AppSettings() : nullptr);
    cobTime->setCurrentText(current);
    lblTime->setText(ParameterFormats::formatTime(QTime::currentTime(), current));
}

void frmParameter::loadSettings()
{
    XmlHelper xml;
    xml.Initialize(99);
    if (xml.OpenFromFile(configFile()) && m_system) {
        AppSettings* settings = m_system->AppSettings();
        // This setting is stored as "1" or "0", unlike the two flags below, so only "0" clears the
        // box; a stored "false" would tick it.
        Chk[1]->setChecked(settings->Item(QStringLiteral("settings.unformstatus")).toString() != QLatin1String("0"));
        Chk[0]->setChecked(parameterTicked(settings->Item(QStringLiteral("settings.autoresize"))));
        Chk[2]->setChecked(parameterTicked(settings->Item(QStringLiteral("settings.autoregister"))));
        // Read from the file, not from AppSettings, which CmdSave_Click does not update with this
        // text. A blank value leaves the box as it stands.
        const QString space = xml.ReadNode(settingsPath + QStringLiteral("wsdl_namespace")).toString();
        if (!space.trimmed().isEmpty())
            txt->setText(space);
    } else {
        DialogService::MsgBox(QStringLiteral("打开配置文件时出错"), DialogService::Exclamation, QStringLiteral("提示："));
    }
    loadLanguages(xml.ReadNode(languagePath).toString());
}

void frmParameter::loadLanguages(const QString& current)
{
    Cmb->clear();
    m_languageFiles.clear();
    const QString folder = m_system && m_system->AppInfo()
                               ? QDir(m_system->AppInfo()->AppPath()).filePath(QStringLiteral("Language"))
                               : QString();
    const QFileInfoList files = folder.isEmpty() ? QFileInfoList()
                                                 : QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    // With no language files, both the label and the list are greyed out, and the list stays
    // empty.
    lbl[4]->setEnabled(!files.isEmpty());
    Cmb->setEnabled(!files.isEmpty());
    // Adding the first entry to an empty combo box selects it, so the match is only remembered in
    // the loop and applied after it. A value still at -1 then removes that automatic choice.
    int selected = -1;
    for (const QFileInfo& file : files) {
        XmlHelper language;
        language.Initialize(99);
        QString alias;
        QString name;
        if (language.OpenFromFile(file.filePath())) {
            alias = language.ReadAttribute(QStringLiteral("//language/information/name"), QStringLiteral("alias")).toString();
            name = language.ReadNode(QStringLiteral("//language/information/name")).toString();
        }
        // A file that cannot be opened still gets an entry, made of the two separating spaces
        // alone, so that entries and files stay in step.
        Cmb->addItem(alias + QStringLiteral("  ") + name);
        if (file.fileName() == current)
            selected = Cmb->count() - 1;
        // One name per combo entry, in the same order: CmdSave_Click uses the combo's index to
        // look up the file name to store.
        m_languageFiles.append(file.fileName());
    }
    // A list box starts with nothing chosen; saving then leaves the stored language alone.
    Cmb->setCurrentIndex(selected);
}

// Opens the file again instead of keeping the document from loadSettings, so a date or time format
// stored from the other tab in the meantime is not overwritten with an older copy.
void frmParameter::CmdSave_Click()
{
    // The configuration file holds no NUL: the text would be stored cut short there.
    if (txt->text().contains(QChar(0))) {
        DialogService::MsgBox(QStringLiteral("自动升级配置文件中含有空字符，不能保存，请删除后重试"),
                              DialogService::Exclamation, QStringLiteral("提示："));
        txt->setFocus();
        return;
    }
    XmlHelper xml;
    xml.Initialize(99);
    if (!xml.OpenFromFile(configFile())) {
        DialogService::MsgBox(QStringLiteral("打开配置文件时出错,") + xml.lastError(), DialogService::Exclamation,
                              QStringLiteral("错误："));
        return;
    }
    // The spellings must match what loadSettings tests: "true" or "false" for these two, "1" or
    // "0" for unformstatus.
    const QString autoresize = parameterFlag(Chk[0]->isChecked());
    const QString autoregister = parameterFlag(Chk[2]->isChecked());
    const QString unformstatus = Chk[1]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // The chain stops at the first node that fails. These writes change only the document in
    // memory; the file itself is replaced by the Save below.
    bool written = xml.WriteNode(settingsPath + QStringLiteral("autoresize"), autoresize)
                   && xml.WriteNode(settingsPath + QStringLiteral("autoregister"), autoregister)
                   && xml.WriteNode(settingsPath + QStringLiteral("unformstatus"), unformstatus);
    // The index is -1 when nothing is chosen, and the stored language then stays as it is.
    const int language = Cmb->currentIndex();
    if (written && language >= 0 && language < m_languageFiles.size())
        written = xml.WriteNode(languagePath, m_languageFiles.at(language));
    // A blank box writes nothing, so the namespace already in the file is kept.
    if (written && !txt->text().trimmed().isEmpty())
        written = xml.WriteNode(settingsPath + QStringLiteral("wsdl_namespace"), txt->text().trimmed());
    // A file that was not written must not be reported as saved: the running program keeps its values too.
    if (!written || !xml.Save(configFile())) {
        DialogService::MsgBox(QStringLiteral("保存配置文件时出错,") + xml.lastError(), DialogService::Exclamation,
                              QStringLiteral("错误："));
        return;
    }
    // Reached only once the file is saved. The language and the namespace are not copied into the
    // running settings; as the list's tooltip says, a new language shows after a restart.
    AppSettings* settings = m_system->AppSettings();
    settings->setItem(QStringLiteral("settings.autoresize"), autoresize);
    settings->setItem(QStringLiteral("settings.autoregister"), autoregister);
    settings->setItem(QStringLiteral("settings.unformstatus"), unformstatus);
    prompt(QStringLiteral("保存参数成功!"));
    StartupHooks::LogAction(QStringLiteral("设置系统选项,保存参数文件成功"), m_progId);
}

// The same setting has two addresses: path is its node in the file, key its name in AppSettings.
// The running value changes only after the file is saved, so the two do not part when a write
// fails.
bool frmParameter::storeFormat(const QString& key, const QString& path, const QString& format)
{
    XmlHelper xml;
    xml.Initialize(99);
    if (!xml.OpenFromFile(configFile()) || !xml.WriteNode(path, format) || !xml.Save(configFile())) {
        DialogService::MsgBox(QStringLiteral("保存配置文件时出错,") + xml.lastError(), DialogService::Exclamation,
                              QStringLiteral("错误："));
        return false;
    }
    m_system->AppSettings()->setItem(key, format);
    return true;
}

// What the desktop's settings change tells every window: each open window that shows a date
// (the main window's header, the separate windows' status bars) shows it again in the new format.
void frmParameter::announceFormatChange()
{
    // sendEvent delivers at once and does not take ownership, so an event on the stack is enough;
    // postEvent would need one from the heap.
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
}

void frmParameter::cmdSetNy_Click()
{
    // The box is editable, so this may be typed text that is in none of the choices.
    const QString format = cobDate->currentText();
    if (format.isEmpty() || !m_system)
        return;
    try {
        // A usable format must let the program read 2001-02-03 and 2012-11-24 back from their own
        // text. "yyyy-MM" fails, because "2001-02" no longer holds the day.
        if (ParameterFormats::isUsableDateFormat(format)) {
            // If the file could not be written, the method ends before the converter or any open
            // window changes; storeFormat has already shown the reason.
            if (!storeFormat(ParameterFormats::shortDateKey, ParameterFormats::shortDatePath, format.trimmed()))
                return;
            ValueConverter::setShortDateFormat(format);
        }
        // Has to follow the converter's update, since windows that redraw their dates on this
        // event would otherwise still get the old format.
        announceFormatChange();
        showDateFormat();
        prompt(QStringLiteral("设置日期格式") + ValueConverter::shortDateFormat() + QStringLiteral("成功！"));
    } catch (const std::exception& e) {
        StartupHooks::Log(QStringLiteral("设置时发生错误,原因:") + QString::fromUtf8(e.what()), LogLevelError);
    }
}

void frmParameter::CmdSetTime_Click()
{
    const QString format = cobTime->currentText();
    if (format.isEmpty() || !m_system)
        return;
    try {
        // A usable format must give different texts for 01:02:03 and 13:14:15. "mm:ss" passes with
        // "02:03" and "14:15"; "--" gives the same text twice and is refused.
        if (ParameterFormats::isUsableTimeFormat(format)) {
            if (!storeFormat(ParameterFormats::timeKey, ParameterFormats::timePath, format.trimmed()))
                return;
            // The running program holds the time format in two places: AppSettings, set by
            // storeFormat and read back by showTimeFormat, and the converter, set here. Both get
            // the trimmed text, so they agree.
            ValueConverter::setTimeFormat(format.trimmed());
        }
        announceFormatChange();
        showTimeFormat();
        prompt(QStringLiteral("设置时间格式") + ParameterFormats::currentTimeFormat(m_system->AppSettings())
               + QStringLiteral("成功！"));
    } catch (const std::exception& e) {
        StartupHooks::Log(QStringLiteral("设置时发生错误,原因:") + QString::fromUtf8(e.what()), LogLevelError);
    }
}

void frmParameter::changeEvent(QEvent* event)
{
    // Qt sends this event when the window gains and when it loses activation; the isActiveWindow
    // test keeps the gain only. The theme is thus applied again at each activation, which picks up
    // a theme changed in the meantime.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_system && m_system->Theme())
        m_system->Theme()->ApplyToForm(this);
    QDialog::changeEvent(event);
}

#include "moc_frmParameter.cpp"
