/*
 * Edits the colouring rules kept per grid column in m_scheme, which is the single source of truth:
 * the lists and fields are rebuilt from it and each user edit goes straight into it. A refresh
 * runs downwards, from showGroups() to showRules(), then the rule rows, the compare values, the
 * rule editor and the enabled state of the buttons. While widgets are being filled, m_showing is
 * raised so that their change signals are not taken for edits. The constructor starts with an
 * empty scheme; load() reads the stored one, and save() checks the scheme with problem() before
 * writing it and closing the dialog.
 */
#include "RenderDesigner.h"

#include "DialogService.h"
#include "RenderSchemeStore.h"
#include "SystemObject.h"
#include "VSFlexGrid.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString noEditRight = QStringLiteral("没有修改着色方案的权限！");
// Caps the distinct values offered for comparison, not the grid rows read; the box is editable, so
// a value beyond the cap can still be typed.
constexpr int MaxCompareValues = 200;

// The order must match the header labels set in buildUi(); RuleColumns comes last so that it
// equals the number of columns, 6.
enum RuleColumn { ColLogic, ColCompare, ColBack, ColFore, ColMode, ColLegend, RuleColumns };

// A push button in a QDialog is auto-default unless told otherwise, so Enter in one of the text
// fields could press it; switching that off keeps typing from adding or deleting anything.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The scheme's colour number holds red in its lowest byte, then green, then blue, the reverse of
// Qt's own RGB value. So 33023 (0x0080FF) gives red 255, green 128, blue 0.
QColor toQColor(quint32 color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// The inverse of toQColor(): red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. Alpha is
// dropped.
quint32 fromQColor(const QColor& color)
{
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

// A small filled square, as the lists draw a rule in their legend; it stays visible on a
// selected row, where a cell background would not.
QIcon swatch(const QString& text)
{
    // A text that does not parse, such as a colour half typed, gives a null icon, so the cell
    // shows its text alone.
    quint32 color = 0;
    if (!RenderScheme::parseColor(text, &color))
        return QIcon();
    QPixmap square(14, 14);
    square.fill(toQColor(color));
    {
        // The inner scope ends the painter before the pixmap is handed to the icon. A one-pixel
        // outline of width 13 covers pixels 0 to 13, just inside the 14-pixel square.
        QPainter painter(&square);
        painter.setPen(Qt::gray);
        painter.drawRect(0, 0, 13, 13);
    }
    return QIcon(square);
}

// The tooltip repeats the text so that a value cut off by a narrow column can still be read. The
// table takes ownership of the item when it is set into a cell.
QTableWidgetItem* item(const QString& text, const QIcon& icon = QIcon())
{
    auto* cell = new QTableWidgetItem(icon, text);
    cell->setToolTip(text);
    return cell;
}

} // namespace

// The rights are fetched before buildUi(), which reads them to decide whether saving is enabled;
// without a system they stay as default constructed. showGroups() then brings the empty dialog
// into a consistent state, with the group and rule controls disabled.
RenderDesigner::RenderDesigner(SystemObject* system, int progId, VSFlexGrid* grid, QWidget* parent)
    : QDialog(parent), m_system(system), m_progId(progId), m_grid(grid)
{
    if (m_system)
        m_rights = m_system->Rights(progId);
    setObjectName(QStringLiteral("frmRender"));
    setWindowTitle(QStringLiteral("表格着色器设置"));
    buildUi();
    showGroups();
}

// Builds the column list on the left and the rule table with its editor on the right, then
// connects the signals. The edit handlers work on whatever group() and rule() give at the time of
// the signal, so no connection has to be remade when the selection changes.
void RenderDesigner::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);

    auto* groupBox = new QGroupBox(QStringLiteral("着色列"), this);
    auto* groupLayout = new QVBoxLayout(groupBox);
    m_groups = new QListWidget(groupBox);
    m_groups->setObjectName(QStringLiteral("lstGroup"));
    groupLayout->addWidget(m_groups, 1);
    auto* titleRow = new QFormLayout;
    m_title = new QComboBox(groupBox);
    m_title->setObjectName(QStringLiteral("cboTitle"));
    m_title->setEditable(true);
    if (m_grid)
        m_title->addItems(columnTitles(*m_grid));
    titleRow->addRow(QStringLiteral("列标题："), m_title);
    groupLayout->addLayout(titleRow);
    auto* groupButtons = new QHBoxLayout;
    QPushButton* addGroupButton = button(QStringLiteral("btnAddGroup"), QStringLiteral("添加列"), groupBox);
    QPushButton* removeGroupButton = button(QStringLiteral("btnDelGroup"), QStringLiteral("删除列"), groupBox);
    groupButtons->addWidget(addGroupButton);
    groupButtons->addWidget(removeGroupButton);
    groupLayout->addLayout(groupButtons);
    body->addWidget(groupBox, 1);

    auto* ruleBox = new QGroupBox(QStringLiteral("着色规则（后面的规则优先）"), this);
    auto* ruleLayout = new QVBoxLayout(ruleBox);
    m_rules = new QTableWidget(0, RuleColumns, ruleBox);
    m_rules->setObjectName(QStringLiteral("vsRule"));
    m_rules->setHorizontalHeaderLabels(
        {QStringLiteral("条件"), QStringLiteral("比较值"), QStringLiteral("背景色"), QStringLiteral("文字色"),
         QStringLiteral("着色范围"), QStringLiteral("图例")});
    m_rules->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rules->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rules->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rules->verticalHeader()->setVisible(false);
    for (int col = 0; col < RuleColumns; ++col)
        m_rules->horizontalHeader()->setSectionResizeMode(
            col, col == ColCompare || col == ColLegend ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    ruleLayout->addWidget(m_rules, 1);
    auto* ruleButtons = new QHBoxLayout;
    QPushButton* addRuleButton = button(QStringLiteral("btnAddRule"), QStringLiteral("添加规则"), ruleBox);
    QPushButton* removeRuleButton = button(QStringLiteral("btnDelRule"), QStringLiteral("删除规则"), ruleBox);
    QPushButton* upButton = button(QStringLiteral("btnUp"), QStringLiteral("上移"), ruleBox);
    QPushButton* downButton = button(QStringLiteral("btnDown"), QStringLiteral("下移"), ruleBox);
    for (QPushButton* b : {addRuleButton, removeRuleButton, upButton, downButton})
        ruleButtons->addWidget(b);
    ruleButtons->addStretch(1);
    ruleLayout->addLayout(ruleButtons);

    auto* editor = new QFormLayout;
    m_logic = new QComboBox(ruleBox);
    m_logic->setObjectName(QStringLiteral("cboLogic"));
    // The item data is what goes into the rule, the caption is only shown. showRuleEditor()
    // selects by position, so equality must stay at index 0 and inequality at 1.
    m_logic->addItem(QStringLiteral("等于"), QStringLiteral("="));
    m_logic->addItem(QStringLiteral("不等于"), QStringLiteral("<>"));
    m_compare = new QComboBox(ruleBox);
    m_compare->setObjectName(QStringLiteral("cboCompare"));
    m_compare->setEditable(true);
    auto* condition = new QHBoxLayout;
    condition->addWidget(m_logic);
    condition->addWidget(m_compare, 1);
    editor->addRow(QStringLiteral("单元格内容："), condition);
    // Builds one colour field with its picker button and hands the field back through `edit`. Both
    // widgets join m_ruleWidgets here, so they are enabled only while a rule is selected.
    auto colorRow = [&](const QString& label, const QString& name, QLineEdit** edit) {
        auto* row = new QHBoxLayout;
        *edit = new QLineEdit(ruleBox);
        (*edit)->setObjectName(name);
        (*edit)->setPlaceholderText(QStringLiteral("不改变（或 红,绿,蓝）"));
        auto* pick = new QToolButton(ruleBox);
        pick->setObjectName(name == QLatin1String("txtBack") ? QStringLiteral("btnBack") : QStringLiteral("btnFore"));
        pick->setText(QStringLiteral("..."));
        // The click handler outlives this call, so it captures the field pointer by value instead
        // of the parameter that points to the caller's member.
        QLineEdit* target = *edit;
        connect(pick, &QToolButton::clicked, this, [this, target] { pickColor(target); });
        row->addWidget(*edit, 1);
        row->addWidget(pick);
        editor->addRow(label, row);
        m_ruleWidgets << *edit << pick;
    };
    colorRow(QStringLiteral("背景色："), QStringLiteral("txtBack"), &m_back);
    colorRow(QStringLiteral("文字色："), QStringLiteral("txtFore"), &m_fore);
    m_mode = new QComboBox(ruleBox);
    m_mode->setObjectName(QStringLiteral("cboMode"));
    // As with the logic box, showRuleEditor() relies on the positions: whole row at 0, single cell
    // at 1. The whole row is stored as an empty mode.
    m_mode->addItem(QStringLiteral("整行"), QString());
    m_mode->addItem(QStringLiteral("单元格"), QStringLiteral("cell"));
    editor->addRow(QStringLiteral("着色范围："), m_mode);
    m_caption = new QLineEdit(ruleBox);
    m_caption->setObjectName(QStringLiteral("txtCaption"));
    m_caption->setPlaceholderText(QStringLiteral("空：列标题、条件和比较值"));
    editor->addRow(QStringLiteral("图例文字："), m_caption);
    ruleLayout->addLayout(editor);
    body->addWidget(ruleBox, 4);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_save = button(QStringLiteral("btnSave"), QStringLiteral("保存"), this);
    QPushButton* cancel = button(QStringLiteral("btnCancel"), QStringLiteral("取消"), this);
    bottom->addWidget(m_save);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    // These lists drive updateButtons(). The button that adds a column is in neither, since it
    // must work on an empty scheme, and neither is the save button, whose state depends on the
    // rights and must not be switched back on by a selection.
    m_groupWidgets = {m_title, removeGroupButton, addRuleButton};
    m_ruleWidgets << m_logic << m_compare << m_mode << m_caption << removeRuleButton << upButton << downButton;
    if (!m_rights.CanEdit()) {
        m_save->setEnabled(false);
        m_save->setToolTip(noEditRight);
    }

    // The connections come after the combo boxes have received their items, so filling them above
    // does not run the edit handlers.
    connect(addGroupButton, &QPushButton::clicked, this, &RenderDesigner::addGroup);
    connect(removeGroupButton, &QPushButton::clicked, this, &RenderDesigner::removeGroup);
    connect(addRuleButton, &QPushButton::clicked, this, &RenderDesigner::addRule);
    connect(removeRuleButton, &QPushButton::clicked, this, &RenderDesigner::removeRule);
    connect(upButton, &QPushButton::clicked, this, &RenderDesigner::moveRuleUp);
    connect(downButton, &QPushButton::clicked, this, &RenderDesigner::moveRuleDown);
    connect(m_save, &QPushButton::clicked, this, &RenderDesigner::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_groups, &QListWidget::currentRowChanged, this, [this] {
        if (!m_showing)
            showRules();
    });
    connect(m_rules, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!m_showing)
            showRuleEditor();
    });

    // Renames the selected group as the user types. The legend of each rule is built with the
    // title and the compare values come from the column of that title, so both are refreshed.
    // currentItem() exists here because group() is null without a current row.
    connect(m_title, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        RenderGroup* g = group();
        if (m_showing || !g)
            return;
        g->title = text;
        m_groups->currentItem()->setText(text);
        for (int row = 0; row < g->rules.size(); ++row)
            showRuleRow(row);
        fillCompareValues();
    });
    // Each edit goes into the scheme at once and the rule's row follows it. The logic and the
    // scope keep the stored spelling until the user changes them.
    auto edited = [this](auto apply) {
        RenderRule* r = rule();
        if (m_showing || !r)
            return;
        apply(*r);
        showRuleRow(currentRule());
    };
    // Each handler passes `edited` the one assignment to make; the shared part drops signals
    // raised during a refresh or without a selected rule. The helper is captured by value because
    // it is a local of buildUi().
    connect(m_logic, &QComboBox::currentIndexChanged, this,
            [this, edited] { edited([this](RenderRule& r) { r.logic = m_logic->currentData().toString(); }); });
    connect(m_compare, &QComboBox::currentTextChanged, this,
            [edited](const QString& text) { edited([&](RenderRule& r) { r.compare = text; }); });
    connect(m_back, &QLineEdit::textChanged, this,
            [edited](const QString& text) { edited([&](RenderRule& r) { r.value = text.trimmed(); }); });
    connect(m_fore, &QLineEdit::textChanged, this,
            [edited](const QString& text) { edited([&](RenderRule& r) { r.forevalue = text.trimmed(); }); });
    connect(m_mode, &QComboBox::currentIndexChanged, this,
            [this, edited] { edited([this](RenderRule& r) { r.mode = m_mode->currentData().toString(); }); });
    connect(m_caption, &QLineEdit::textChanged, this,
            [edited](const QString& text) { edited([&](RenderRule& r) { r.caption = text; }); });

    resize(920, 500);
}

// Returns false only when the store cannot be read, and then leaves the scheme in memory as it
// was. A stored text that cannot be parsed still counts as loaded: the user is told and starts
// from an empty scheme.
bool RenderDesigner::load()
{
    RenderSchemeStore store(m_system ? m_system->Database() : nullptr);
    QString text;
    if (!store.read(m_progId, &text)) {
        tell(QStringLiteral("读取着色方案失败：") + store.lastError(), DialogService::Critical);
        return false;
    }
    if (!RenderScheme::fromXml(text, &m_scheme)) {
        // Parsing may have failed after filling part of the scheme, so it is reset before being
        // shown.
        m_scheme = RenderScheme();
        tell(QStringLiteral("保存的着色方案无法识别，保存后将被替换。"), DialogService::Exclamation);
    }
    showGroups();
    return true;
}

// The dialog closes only after a successful write. On any refusal or failure it stays open with
// the edits intact, and the result is false for callers other than the button.
bool RenderDesigner::save()
{
    // The button is disabled without the right; checked again where the scheme is written.
    if (!m_rights.CanEdit()) {
        tell(noEditRight, DialogService::Information);
        return false;
    }
    const QString reason = problem();
    if (!reason.isEmpty()) {
        tell(reason, DialogService::Exclamation);
        return false;
    }
    RenderSchemeStore store(m_system ? m_system->Database() : nullptr);
    if (!store.write(m_progId, m_scheme.toXml())) {
        tell(QStringLiteral("保存着色方案失败：") + store.lastError(), DialogService::Critical);
        return false;
    }
    accept();
    return true;
}

// Gives the first obstacle to saving as a message for the user, or an empty string when there is
// none. Positions are reported counting from 1, so the group at index 0 is named as the first.
QString RenderDesigner::problem() const
{
    if (m_scheme.ruleCount() > RenderScheme::MaxRules)
        return QStringLiteral("着色方案最多保存%1条规则，现有%2条，请删除一些规则。")
            .arg(RenderScheme::MaxRules)
            .arg(m_scheme.ruleCount());
    for (int g = 0; g < m_scheme.groups.size(); ++g) {
        const RenderGroup& group = m_scheme.groups[g];
        // The lists skip a group without a title; saving it would lose its rules without a word.
        if (group.title.trimmed().isEmpty())
            return QStringLiteral("第%1个着色列没有列标题！").arg(g + 1);
        for (int r = 0; r < group.rules.size(); ++r) {
            const RenderRule& rule = group.rules[r];
            for (const QString& color : {rule.value, rule.forevalue}) {
                quint32 parsed = 0;
                // An empty colour is accepted, since it means the rule leaves that colour
                // unchanged; anything else has to parse.
                if (!color.isEmpty() && !RenderScheme::parseColor(color, &parsed))
                    return QStringLiteral("“%1”第%2条规则的颜色“%3”无效：请写颜色值或“红,绿,蓝”（各为0-255）。")
                        .arg(group.title)
                        .arg(r + 1)
                        .arg(color);
            }
        }
    }
    return QString();
}

void RenderDesigner::tell(const QString& text, int icon)
{
    DialogService::MsgBox(text, icon, QStringLiteral("提示："));
}

// Lists the titles a user can choose from: fixed and hidden columns and columns without a title
// are left out, and a title shared by several columns is offered once.
QStringList RenderDesigner::columnTitles(const VSFlexGrid& grid)
{
    QStringList titles;
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
        const QString title = columnTitle(grid, col);
        if (!grid.ColHidden(col) && !title.isEmpty() && !titles.contains(title))
            titles << title;
    }
    return titles;
}

// Joins the texts of the fixed rows from top to bottom, skipping one equal to the text directly
// above, as in a header spanning rows. "A" over "B" gives "AB", "A" over "A" gives "A". Groups are
// matched to columns by this string, so changing how it is built would detach existing groups from
// their columns.
QString RenderDesigner::columnTitle(const VSFlexGrid& grid, int col)
{
    if (grid.FixedRows() < 1 || grid.Rows() < 1)
        return QString();
    QString title = grid.TextMatrix(0, col);
    for (int row = 1; row < grid.FixedRows() && row < grid.Rows(); ++row) {
        const QString text = grid.TextMatrix(row, col);
        if (text != grid.TextMatrix(row - 1, col))
            title += text;
    }
    return title;
}

// Checked against the scheme as well as the list, because the two can differ in length while a
// refresh is under way; -1 means no group.
int RenderDesigner::currentGroup() const
{
    const int row = m_groups->currentRow();
    return row >= 0 && row < m_scheme.groups.size() ? row : -1;
}

// The row is checked against the selected group's rules, since the table may still hold the rows
// of another group until showRules() has resized it.
int RenderDesigner::currentRule() const
{
    const int g = currentGroup();
    const int row = m_rules->currentRow();
    return g >= 0 && row >= 0 && row < m_scheme.groups[g].rules.size() ? row : -1;
}

void RenderDesigner::selectGroup(int index)
{
    m_groups->setCurrentRow(index);
}

// currentRule() goes by the current cell, not by the highlighted row, so both are set. An index of
// -1 leaves no current rule.
void RenderDesigner::selectRule(int index)
{
    m_rules->selectRow(index);
    m_rules->setCurrentCell(index, 0);
}

// The pointer leads into the scheme's list, so it must not be kept across adding or removing a
// group. Changing the rules inside the group leaves it valid.
RenderGroup* RenderDesigner::group()
{
    const int g = currentGroup();
    return g >= 0 ? &m_scheme.groups[g] : nullptr;
}

// Valid only until the rules of the group or the list of groups change; the callers fetch it anew
// for each edit.
RenderRule* RenderDesigner::rule()
{
    const int r = currentRule();
    return r >= 0 ? &m_scheme.groups[currentGroup()].rules[r] : nullptr;
}

void RenderDesigner::addGroup()
{
    // The first offered column that has no rules yet; otherwise the user types or picks one.
    QString title;
    for (int i = 0; i < m_title->count() && title.isEmpty(); ++i) {
        const QString offered = m_title->itemText(i);
        const bool used = std::any_of(m_scheme.groups.cbegin(), m_scheme.groups.cend(),
                                      [&](const RenderGroup& g) { return g.title == offered; });
        if (!used)
            title = offered;
    }
    // The title may still be empty here, when there is no grid or every offered title is taken;
    // problem() then refuses to save until one is entered.
    m_scheme.groups.append(RenderGroup{title, {}});
    showGroups();
    selectGroup(int(m_scheme.groups.size()) - 1);
    // The new group gets a first rule at once. This acts on the selected group, so selectGroup()
    // has to come before it, and it moves the focus to the compare value, so the title takes the
    // focus afterwards.
    addRule();
    m_title->setFocus();
}

void RenderDesigner::removeGroup()
{
    const int g = currentGroup();
    if (g < 0)
        return;
    m_scheme.groups.removeAt(g);
    showGroups();
    // Selects the group that moved into the freed place, or the new last one. Removing index 2 of
    // three groups gives min(2, 1) = 1, where showGroups() alone would have gone back to the
    // first; removing the only group gives -1, no selection.
    selectGroup(std::min(g, int(m_scheme.groups.size()) - 1));
}

// Appends to the selected group, at the end, where by the caption of the rule box a rule takes
// precedence over the ones before it.
void RenderDesigner::addRule()
{
    RenderGroup* g = group();
    if (!g)
        return;
    RenderRule rule;
    rule.logic = QStringLiteral("=");
    g->rules.append(rule);
    showRules();
    // showRules() selects the first rule, so the new one is selected after it.
    selectRule(int(g->rules.size()) - 1);
    m_compare->setFocus();
}

void RenderDesigner::removeRule()
{
    RenderGroup* g = group();
    const int r = currentRule();
    if (!g || r < 0)
        return;
    g->rules.removeAt(r);
    showRules();
    // The same clamping as for groups: the following rule is selected, the new last one after
    // removing the last, or none when the group is empty.
    selectRule(std::min(r, int(g->rules.size()) - 1));
}

// Swaps the rule with the one `step` places away and keeps it selected. A move past either end
// does nothing: for the first rule, a step of -1 gives position -1. The order matters because
// later rules win over earlier ones.
void RenderDesigner::moveRule(int step)
{
    RenderGroup* g = group();
    const int r = currentRule();
    if (!g || r < 0 || r + step < 0 || r + step >= g->rules.size())
        return;
    g->rules.swapItemsAt(r, r + step);
    showRules();
    selectRule(r + step);
}

void RenderDesigner::pickColor(QLineEdit* edit)
{
    QColorDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgColor"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    quint32 color = 0;
    if (RenderScheme::parseColor(edit->text(), &color))
        dialog.setCurrentColor(toQColor(color));
    // Setting the field's text raises its change signal, so a picked colour reaches the rule the
    // same way as a typed one. Cancelling leaves the field alone.
    if (DialogService::showModal(&dialog, this) == QDialog::Accepted)
        edit->setText(RenderScheme::colorText(fromQColor(dialog.currentColor())));
}

// Rebuilds the column list and keeps the selected position where it still exists, otherwise falls
// back to the first group, or to none in an empty scheme.
void RenderDesigner::showGroups()
{
    const int keep = m_groups->currentRow();
    // Clearing the list changes its current row, which would otherwise refresh the rules against a
    // half-built list. The position to keep is read before that, as clearing loses it.
    m_showing = true;
    m_groups->clear();
    for (const RenderGroup& g : m_scheme.groups)
        m_groups->addItem(g.title);
    m_showing = false;
    selectGroup(keep >= 0 && keep < m_scheme.groups.size() ? keep : (m_scheme.groups.isEmpty() ? -1 : 0));
    // Called explicitly because selecting raises no signal when the current row does not change,
    // as with -1 in a list just emptied.
    showRules();
}

void RenderDesigner::showRules()
{
    // Without the flag, putting the title into the box would count as renaming the group. It is a
    // plain bool, not a counter, and fillCompareValues() lowers it on its way out, so it is
    // lowered here before that call instead of being held across it.
    m_showing = true;
    const RenderGroup* g = group();
    m_title->setCurrentText(g ? g->title : QString());
    m_rules->setRowCount(g ? int(g->rules.size()) : 0);
    m_showing = false;
    if (g) {
        for (int row = 0; row < g->rules.size(); ++row)
            showRuleRow(row);
    }
    fillCompareValues();
    // Another column's rules start at their first; callers that keep a place select it afterwards.
    m_rules->clearSelection();
    selectRule(g && !g->rules.isEmpty() ? 0 : -1);
    // Fills the editor even when the selection raised no signal, as for a group without rules. It
    // follows fillCompareValues(), which puts back the text the box held before, possibly that of
    // another rule.
    showRuleEditor();
}

void RenderDesigner::showRuleRow(int row)
{
    const RenderGroup* g = group();
    if (!g || row < 0 || row >= g->rules.size())
        return;
    const RenderRule& r = g->rules[row];
    // The cell shows what the rule means, as differs() reads it, not the stored spelling of its
    // logic.
    m_rules->setItem(row, ColLogic, item(r.differs() ? QStringLiteral("不等于") : QStringLiteral("等于")));
    m_rules->setItem(row, ColCompare, item(r.compare));
    m_rules->setItem(row, ColBack, item(r.value, swatch(r.value)));
    m_rules->setItem(row, ColFore, item(r.forevalue, swatch(r.forevalue)));
    m_rules->setItem(row, ColMode, item(r.coloursCellOnly() ? QStringLiteral("单元格") : QStringLiteral("整行")));
    // The legend square takes the back colour, or the text colour when the rule sets no back colour.
    m_rules->setItem(row, ColLegend, item(RenderScheme::legendText(g->title, r), swatch(r.value.isEmpty() ? r.forevalue : r.value)));
}

// Copies the selected rule into the fields, or blanks them when there is none. The flag keeps the
// boxes from writing their own values over the stored logic and scope, and keeps the pointer `r`
// good while the fields change.
void RenderDesigner::showRuleEditor()
{
    const RenderRule* r = rule();
    m_showing = true;
    m_logic->setCurrentIndex(r && r->differs() ? 1 : 0);
    m_compare->setCurrentText(r ? r->compare : QString());
    m_back->setText(r ? r->value : QString());
    m_fore->setText(r ? r->forevalue : QString());
    m_mode->setCurrentIndex(r && r->coloursCellOnly() ? 1 : 0);
    m_caption->setText(r ? r->caption : QString());
    m_showing = false;
    updateButtons();
}

void RenderDesigner::fillCompareValues()
{
    const RenderGroup* g = group();
    m_showing = true;
    // Clearing the box also clears its edit text, so the text is saved and put back at the end;
    // with the flag raised the rule does not see the change.
    const QString current = m_compare->currentText();
    m_compare->clear();
    if (g && m_grid) {
        // The values the column shows now are what a user usually wants to colour by.
        const VSFlexGrid& grid = *m_grid;
        int col = -1;
        // The first column with the group's title supplies the values, even if others share it. If
        // none matches, col stays -1 and the loop below does not run.
        for (int c = 0; c < grid.Cols() && col < 0; ++c)
            if (columnTitle(grid, c) == g->title)
                col = c;
        QSet<QString> seen;
        for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows() && seen.size() < MaxCompareValues; ++row) {
            const QString text = grid.TextMatrix(row, col);
            // Subtotal rows, empty cells and repeats are skipped and do not count towards the cap,
            // so a long column with few distinct values is read to its end.
            if (grid.IsSubtotal(row) || text.isEmpty() || seen.contains(text))
                continue;
            seen.insert(text);
            m_compare->addItem(text);
        }
    }
    m_compare->setCurrentText(current);
    m_showing = false;
}

// Runs at the end of each showRuleEditor(), so the controls follow the selection: group controls
// need a selected group, rule controls a selected rule.
void RenderDesigner::updateButtons()
{
    const bool hasGroup = currentGroup() >= 0;
    const bool hasRule = currentRule() >= 0;
    for (QWidget* w : m_groupWidgets)
        w->setEnabled(hasGroup);
    for (QWidget* w : m_ruleWidgets)
        w->setEnabled(hasRule);
}

#include "moc_RenderDesigner.cpp"
