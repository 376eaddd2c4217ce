/*
 * Lets a clerk pick products from a category tree, a searchable grid and a few boxes, and hands
 * the chosen ones back as a collection. Init sets up the grid and restores the layout, and Refresh
 * then loads tree and list for the kind the host asks for. loadData builds the base statement,
 * loadRows runs it, and narrowTo runs it again with a search condition added. choose turns the
 * rows into objects before it signals the host. The flag m_ready holds back loads that control
 * signals would start while the code itself changes those controls.
 */
#include "SelCpml.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ControlNames.h"
#include "Database.h"
#include "Dialect.h"
#include "DialogService.h"
#include "FormBackColor.h"
#include "FormState.h"
#include "GridHelper.h"
#include "ListGridQuerySource.h"
#include "LayoutFile.h"
#include "ListFormSearch.h"
#include "MasterFormsClasses.h"
#include "MouseWheel.h"
#include "OpenMode.h"
#include "ParameterCollection.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "ProductCategories.h"
#include "ProductCodeScheme.h"
#include "ProductPicture.h"
#include "ProgramNumbers.h"
#include "ProportionalPicture.h"
#include "Recordset.h"
#include "SearchBinding.h"
#include "SearchBox.h"
#include "SearchField.h"
#include "Setting.h"
#include "SqlCommand.h"
#include "SqlCondition.h"
#include "SystemObject.h"
#include "UserRights.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "cTreeView.h"
#include "clsCpml.h"
#include "colCpml.h"

#include <algorithm>

MASTERFORMS_CLASS(SelCpml);

namespace {

const QString FormName = QStringLiteral("FmMCpml");
// The kind taken when the host names none; kinds, Refresh and Validate fall back on it.
const QString Parts = QStringLiteral("5051");

// The columns stand in the same order as the captions in setUpGrid, so a column added here needs
// one there at the same place. The stock quantity is a constant empty text, so that cell stays
// blank.
const QString ListColumns = QStringLiteral(
    "SELECT 产品ID,物品编码,助忆词,物品名称,物品产地,规格,库存单位,产品类别ID,B.类别名称 as 产品类别,是否使用,"
    "'' as 库存数量,物品说明,图号,缺省货位,颜色,特性,尺寸 FROM PDMCPML A left join pdmcplb B on A.产品类别ID=B.类别ID");

// The statement's expression of a column whose cells show the stored text as it is (ids as
// their digits), so that a search can narrow the statement on it; empty for the others.
QString storedTextOf(const Dialect& dialect, int col)
{
    switch (col) {
    case SelCpml::ColId: return dialect.toText(QStringLiteral("A.产品ID"));
    case SelCpml::ColCategoryId: return dialect.toText(QStringLiteral("A.产品类别ID"));
    case SelCpml::ColCode: return QStringLiteral("A.物品编码");
    case SelCpml::ColMnemonic: return QStringLiteral("A.助忆词");
    case SelCpml::ColName: return QStringLiteral("A.物品名称");
    case SelCpml::ColMaker: return QStringLiteral("A.物品产地");
    case SelCpml::ColSpec: return QStringLiteral("A.规格");
    case SelCpml::ColUnit: return QStringLiteral("A.库存单位");
    // The left join yields NULL for a product without a category, and a comparison with NULL is
    // neither true nor false; the empty text lets the condition decide on such a row.
    case SelCpml::ColCategory: return QStringLiteral("COALESCE(B.类别名称,'')");
    case SelCpml::ColRemark: return QStringLiteral("A.物品说明");
    case SelCpml::ColLocation: return QStringLiteral("A.缺省货位");
    case SelCpml::ColColour: return QStringLiteral("A.颜色");
    case SelCpml::ColModel: return QStringLiteral("A.特性");
    case SelCpml::ColSize: return QStringLiteral("A.尺寸");
    default: return QString();
    }
}

QPixmap placeholder()
{
    QPixmap pixmap(170, 112);
    pixmap.fill(QColor(0xEE, 0xEE, 0xEE));
    QPainter painter(&pixmap);
    painter.setPen(QColor(0xAA, 0xAA, 0xAA));
    // An outline drawn with a one-pixel pen reaches one pixel beyond its rectangle to the right
    // and below, so the rectangle is made smaller to keep those two edges inside the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    painter.drawLine(0, 0, pixmap.width(), pixmap.height());
    painter.drawLine(0, pixmap.height(), pixmap.width(), 0);
    return pixmap;
}

}  // namespace

SelCpml::SelCpml(QWidget* parent) : PickerBase(QStringLiteral("SelCpml"), QStringLiteral("产品"), parent)
{
    m_gridHelper = new GridHelper;
    buildControls();
}

SelCpml::~SelCpml()
{
    // The tree widget is a child of this picker and is destroyed only after this body has run, so
    // it still exists while it is unhooked.
    if (m_treeView)
        m_treeView->UnHookCtrl();
    delete m_gridHelper;
}

void SelCpml::buildControls()
{
    resize(714, 443);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 4);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Fram"));
    auto* top = new QHBoxLayout(frame);
    top->setContentsMargins(6, 4, 6, 4);
    m_caption = new QLabel(QStringLiteral("项目选择"), frame);
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    m_caption->setFont(captionFont);
    m_caption->setMinimumWidth(158);
    auto* searchLabel = new QLabel(QStringLiteral("查询(&B)"), frame);
    searchLabel->setObjectName(QStringLiteral("lbl(0)"));
    m_search = new SearchBox(frame);
    // The name returns in the key SEARCHBOX_SearchBox1 that loadData reads from the layout file,
    // so the two change together.
    m_search->setObjectName(QStringLiteral("SearchBox1"));
    m_search->setMinimumWidth(185);
    searchLabel->setBuddy(m_search->editor());
    m_filter = new QCheckBox(QStringLiteral("过滤(&F)"), frame);
    m_filter->setObjectName(QStringLiteral("Check"));
    // Ticked before its signal is connected further down, so no search runs during construction.
    // Init passes this first state on to the search box.
    m_filter->setChecked(true);
    m_whole = new QCheckBox(QStringLiteral("全字匹配(&A)"), frame);
    m_whole->setObjectName(QStringLiteral("ChkFind"));
    m_whole->hide();
    top->addWidget(m_caption);
    top->addWidget(searchLabel);
    top->addWidget(m_search, 1);
    top->addWidget(m_filter);
    top->addWidget(m_whole);
    top->addStretch();
    outer->addWidget(frame);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Sp"));
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(left);
    m_tree->setObjectName(QStringLiteral("TV"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* treeLabel = new QLabel(QStringLiteral("Vs(&V)"), left);
    treeLabel->setObjectName(QStringLiteral("lbl(4)"));
    treeLabel->hide();
    m_image = new ProportionalPicture(left);
    m_image->setObjectName(QStringLiteral("Img"));
    m_image->setFrameShape(QFrame::Box);
    m_image->setFixedHeight(112);
    m_image->setPicture(placeholder());
    m_image->hide();
    leftLayout->addWidget(m_tree, 1);
    leftLayout->addWidget(m_image);
    m_grid = new VSFlexGrid(splitter);
    m_grid->setObjectName(QStringLiteral("VS"));
    treeLabel->setBuddy(m_grid);
    splitter->addWidget(left);
    splitter->addWidget(m_grid);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({171, 529});
    outer->addWidget(splitter, 1);

    auto* bottom = new QHBoxLayout;
    // Files the button under its index in m_buttons, where the connections below and button() look
    // it up, and returns it so that it can be placed in the row at once.
    auto button = [this, bottom](int index, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QStringLiteral("Cmd(%1)").arg(index));
        m_buttons[index] = b;
        return b;
    };
    bottom->addWidget(button(CmdRefresh, "刷新(&R)"));
    bottom->addWidget(button(CmdNew, "新增(&N)"));
    bottom->addWidget(button(CmdEdit, "编辑(&E)"));
    m_cancelled = new QCheckBox(QStringLiteral("已取消产品(&C)"), this);
    m_cancelled->setObjectName(QStringLiteral("Chk"));
    m_showPicture = new QCheckBox(QStringLiteral("产品图片(&P)"), this);
    m_showPicture->setObjectName(QStringLiteral("ChkPic"));
    m_count = new QLabel(QStringLiteral("**"), this);
    m_count->setObjectName(QStringLiteral("LblCount"));
    // The count grows to "共:N条，已选中M条" as rows are ticked: on a line of its own, so that the
    // buttons beside it never move under the mouse.
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    outer->addWidget(m_count);
    bottom->addWidget(m_cancelled);
    bottom->addWidget(m_showPicture);
    bottom->addStretch();
    bottom->addWidget(button(CmdOk, "确定(&O)"));
    bottom->addWidget(button(CmdCancel, "取消(&U)"));
    outer->addLayout(bottom);

    m_treeView = new cTreeView(this);
    m_treeView->HookCtrl(m_tree);
    m_wheel = new MouseWheel(this);

    connect(m_treeView, &cTreeView::Selected, this, [this](QTreeWidgetItem*) {
        // Selections made while the code itself rebuilds the tree or loads the list are ignored,
        // since that load is already under way.
        if (!m_ready)
            return;
        loadData();
        if (m_search->isVisible())
            m_search->editor()->setFocus();
    });
    connect(m_buttons[CmdOk], &QPushButton::clicked, this, [this] { choose(); });
    connect(m_buttons[CmdCancel], &QPushButton::clicked, this, [this] {
        // An empty collection replaces the earlier one, so that Objects does not hand out the
        // products of a former choice after a cancel. Value and Text are left as they were.
        m_objects = new colCpml(this);
        emit DoCancel();
    });
    connect(m_buttons[CmdRefresh], &QPushButton::clicked, this, [this] { hasRefresh(); });
    connect(m_buttons[CmdEdit], &QPushButton::clicked, this, [this] { requestForm(true); });
    connect(m_buttons[CmdNew], &QPushButton::clicked, this, [this] { requestForm(false); });
    // Toggled rather than clicked: a restored layout sets the boxes as a click would.
    connect(m_filter, &QCheckBox::toggled, this, [this](bool on) {
        m_search->setFilter(on);
        // The same text is searched again because narrowTo adds its condition only while this box
        // is ticked: ticking may cut the rows read, and unticking brings back those left out.
        search(m_search->Text());
        if (m_search->isVisible())
            m_search->editor()->setFocus();
    });
    connect(m_cancelled, &QCheckBox::toggled, this, [this] {
        if (m_ready)
            loadData();
    });
    // This handler does not ask m_ready, so a restored tick shows the picture box at once.
    connect(m_showPicture, &QCheckBox::toggled, this, [this](bool on) { pictureToggled(on); });

    connect(m_search, &SearchBox::Search, this, [this](const QString& text, bool) { search(text); });
    connect(m_search, &SearchBox::Reset, this, [this] {
        m_grid->setRedraw(VSFlexGrid::RedrawNone);
        // An emptied box shows every product again, also those a narrowed search never read.
        narrowTo(QString(), {});
        // When narrowTo had no condition to undo it reads nothing, and rows hidden by the last
        // search in the grid would stay hidden; they are shown again one by one.
        for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row)
            m_grid->setRowHidden(row, false);
        m_grid->setRedraw(VSFlexGrid::RedrawBuffered);
    });
    // Up and Down move through the rows a filter leaves, Enter chooses, wherever the focus is.
    connect(m_search, &SearchBox::KeyDown, this, [](int* key, int) {
        // The work is done when the key is released; here the key is only taken away from the
        // search box. The answer goes back through the pointer, which is why these connections are
        // direct: a queued one would write after the sender had gone on.
        if (*key == Qt::Key_Return || *key == 13 || *key == Qt::Key_Up || *key == 38 || *key == Qt::Key_Down || *key == 40)
            *key = 0;
    }, Qt::DirectConnection);
    connect(m_search, &SearchBox::KeyUp, this, [this](int* key, int) {
        if (*key == Qt::Key_Down || *key == 40) {
            *key = 0;
            enterList();
        } else if (*key == Qt::Key_Up || *key == 38) {
            *key = 0;
            moveToVisibleRow(-1);
        } else if (*key == Qt::Key_Return || *key == 13) {
            *key = 0;
            // Text typed a moment ago is searched before the choice, not after it.
            searchTyped();
            // With several rows allowed, updateObject takes only ticked rows, so one has to be
            // ticked before the choice or Enter on a plain search result would return nothing.
            takeRowInFront();
            choose();
        }
    }, Qt::DirectConnection);
    connect(m_grid, &VSFlexGrid::DblClick, this, [this] { choose(); });
    connect(m_grid, &VSFlexGrid::KeyPress, this, [this](int* key) {
        if (*key == 13) {
            *key = 0;
            takeRowInFront();
            choose();
        }
    }, Qt::DirectConnection);
    // In the list too, Up and Down move the current row and leave the ticks as the clerk set them
    // (the grid's own arrows would tick the row they land on and untick every other).
    connect(m_grid, &VSFlexGrid::KeyDown, this, [](int* key, int shift) {
        // With a modifier held the key keeps its value and stays with the grid, and the handler
        // for the released key steps aside in the same way.
        if (shift == 0 && (*key == Qt::Key_Up || *key == 38 || *key == Qt::Key_Down || *key == 40))
            *key = 0;
    }, Qt::DirectConnection);
    connect(m_grid, &VSFlexGrid::KeyUp, this, [this](int* key, int shift) {
        if (shift != 0)
            return;
        if (*key == Qt::Key_Down || *key == 40) {
            *key = 0;
            moveToVisibleRow(1);
        } else if (*key == Qt::Key_Up || *key == 38) {
            *key = 0;
            moveToVisibleRow(-1);
        }
    }, Qt::DirectConnection);
    connect(m_grid, &VSFlexGrid::MouseMove, this, [this](int, int, float, float) {
        // Attached when the mouse first moves over the grid, and again after Clear has detached
        // it; the test avoids attaching anew on each movement.
        if (m_wheel->attachedWindow() != m_grid)
            m_wheel->Attach(m_grid);
    });
    connect(m_wheel, &MouseWheel::Wheel, this, [this](int n) {
        // Positions from m_scrollRate upwards count in steps of that many rows, smaller ones are
        // row numbers themselves. With a rate of 5, position 20 puts row 100 on top and position 3
        // puts row 3 there. The next line holds the result at the last row.
        const int top = n < m_scrollRate ? n : n * m_scrollRate;
        m_grid->setTopRow(qMin(top, m_grid->Rows() - 1));
    });
    connect(m_grid, &VSFlexGrid::SelChange, this, [this] { showCount(true); });
    connect(m_grid, &VSFlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        m_wheel->setScrollRows(m_grid->TopRow() / m_scrollRate);
        // A move along the same row does not read the picture again, and the heading rows have no
        // product to show.
        if (m_showPicture->isChecked() && oldRow != newRow && newRow >= m_grid->FixedRows())
            showProductPicture(ValueConverter::ToLong(m_grid->TextMatrix(newRow, ColId)));
    });

    auto* toSearch = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this);
    // The shortcut answers only while the focus is inside the picker, so it does not take the key
    // from the rest of the host's window.
    toSearch->setContext(Qt::WidgetWithChildrenShortcut);
    connect(toSearch, &QShortcut::activated, this, [this] {
        if (m_search->isVisible())
            m_search->editor()->setFocus();
    });
}

QPushButton* SelCpml::button(int index) const
{
    // Null for an index outside 0 to 4, so callers have to test the result.
    return index >= 0 && index < 5 ? m_buttons[index] : nullptr;
}

void SelCpml::setUpGrid()
{
    m_grid->setRedraw(VSFlexGrid::RedrawNone);
    m_grid->setCols(ColumnCount);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    m_grid->setRows(1);
    // One caption per column in the order of ListColumns. applyKind later replaces some of them to
    // suit the kind.
    m_grid->setFormatString(QStringLiteral("产品ID|物品编码|助忆词|物品名称|生产厂商|规格型号|单位|产品类别ID|所属类别|是否使用|"
                                           "库存数|备注|图号|货位号|颜色|车型|尺寸"));
    for (int col = 0; col < ColumnCount; ++col) {
        m_grid->setFixedAlignment(col, VSFlexGrid::AlignCenterCenter);
        m_grid->setColAlignment(col, col == ColStock ? VSFlexGrid::AlignRightCenter : VSFlexGrid::AlignLeftCenter);
    }
    m_grid->setColWidth(ColCode, 1000);
    m_grid->setColWidth(ColName, 1800);
    m_grid->setColWidth(ColSpec, 1400);
    m_grid->setColWidth(ColUnit, 500);
    // Hidden columns still carry data the code reads: the product id for the choice and the
    // picture, the category id for the edit form, and the mnemonic for searches.
    for (int col : {int(ColId), int(ColMnemonic), int(ColCategoryId), int(ColInUse), int(ColStock), int(ColDrawing),
                    int(ColModel), int(ColSize)})
        m_grid->setColHidden(col, true);
    m_grid->setColDataType(ColInUse, 11);  // a check box
    m_grid->setAllowUserResizing(VSFlexGrid::ResizeColumns);
    m_grid->setToolTipText(QStringLiteral("提示：双击或按回车键选择完毕！"));
    m_grid->setRedraw(VSFlexGrid::RedrawBuffered);
}

// Has to run before Refresh, which needs the system and the grid columns prepared here. It loads
// no rows itself.
bool SelCpml::Init(SystemObject* pcSystem, int plProgID, const QString& psHostName)
{
    PickerBase::Init(pcSystem, plProgID, psHostName);
    m_objects = new colCpml(this);
    m_scrollRate = pcSystem ? ValueConverter::ToLong(
                                  pcSystem->Setting(QStringLiteral("mouseeventscrollrate"), QStringLiteral("system")).Value())
                            : 0;
    // loadRows and the row change handler divide by this rate, so a missing, zero or negative
    // setting becomes 5.
    if (m_scrollRate <= 0)
        m_scrollRate = 5;
    m_wheel->setScrollRate(m_scrollRate);
    m_scheme = ProductCodeScheme(pcSystem).scheme();
    setUpGrid();
    m_search->setSettings(1, QStringLiteral("500"));
    m_search->Binding()->Bind(m_grid);
    for (int col : {int(ColCode), int(ColName)})
        if (SearchField* field = m_search->Binding()->Field(col + 1))
            field->setChecked(true);
    m_search->setFilter(m_filter->isChecked());
    // Restoring the layout toggles the boxes, and with the flag down the one for cancelled
    // products starts no load. The filter box searches regardless, but narrowTo returns at once as
    // long as no statement has been built.
    m_ready = false;
    RestoreFormState(layoutFile(), this, true, m_system);
    m_ready = true;
    return true;
}

void SelCpml::Clear()
{
    if (m_treeView)
        m_treeView->UnHookCtrl();
    m_wheel->Detach();
    // Objects returns null from here until Init, a choice, a cancel or Validate makes a new
    // collection.
    m_objects = nullptr;
    PickerBase::Clear();
}



QObject* SelCpml::Objects()
{
    return m_objects;
}

void SelCpml::setText(const QString& RHS)
{
    m_text = RHS;
    // A line edit reports no change when it is given the text it already holds; emptied first, it
    // reports one for the same text too.
    m_search->editor()->clear();
    m_search->editor()->setText(RHS);
}



QString SelCpml::layoutFile() const
{
    // The program number is part of the name, so the picker keeps a separate layout for each
    // program that uses it.
    return GetLayoutFileName(objectName() + QString::number(m_progId), m_system);
}


QStringList SelCpml::kinds() const
{
    // The result holds at least one kind, so the condition built from it has something to compare
    // with.
    const QStringList named = ProductCategories::kindsOf(m_kind);
    return named.isEmpty() ? QStringList{Parts} : named;
}


bool SelCpml::Refresh()
{
    if (!m_system)
        return true;
    const UserRights rights = cardRights(ProgramNumber::ProductCard);
    m_buttons[CmdNew]->setVisible(rights.CanAdd());
    // A clerk who may add but not edit gets the edit button as well; requestForm then opens a new
    // card for them.
    m_buttons[CmdEdit]->setVisible(rights.CanEdit() || rights.CanAdd());

    m_grid->setRedraw(VSFlexGrid::RedrawNone);
    PickerParameters* parameters = Parameters();
    const bool single = parameters->Exists(QStringLiteral("single"))
                        && ValueConverter::ToLong(parameters->Item(QStringLiteral("single"))->Value()) == 1;
    // The mode decides what a choice means later: by row, updateObject takes the current row; as a
    // list box, it takes the ticked rows, however many there are.
    m_grid->setSelectionMode(single ? VSFlexGrid::SelectionByRow : VSFlexGrid::SelectionListBox);
    m_grid->setRedraw(VSFlexGrid::RedrawBuffered);

    QString kind = parameterText(QStringLiteral("对应科目编号"));
    if (kind.isEmpty())
        kind = Parts;
    // Tree and list are read here only the first time or for another kind. When only some other
    // parameter has changed, the rows follow at the next load, such as the one showEvent makes
    // after the picker was hidden.
    if (kind != m_kind || !m_loaded) {
        // Set before the two loads, because both take their kinds from this field through kinds();
        // the argument of loadGoodsType is only tested for being empty.
        m_kind = kind;
        // The new tree selects its root, which would load the list once more before the load below.
        m_ready = false;
        loadGoodsType(kind);
        hasRefresh();
        m_loaded = true;
    }
    const QString locate = parameterText(QStringLiteral("类别定位"));
    // hasRefresh has raised m_ready again by now, so a node selected by this search loads its
    // category through the Selected handler.
    if (!locate.isEmpty()) {
        QTreeWidgetItem* found = nullptr;
        QString text = locate;
        m_treeView->NodeFind(found, text, QString(), true);
    }
    return true;
}

void SelCpml::loadGoodsType(const QString& kind)
{
    Database& db = *m_system->Database();
    m_scheme = ProductCodeScheme(m_system).scheme();
    m_treeView->Redraw(false);
    m_treeView->ClearTreeView();
    QTreeWidgetItem* root = m_treeView->NodeAdd(QString(), cTreeView::tvwLast, ProductCategories::RootKey,
                                                QStringLiteral("所属类别"), {}, {}, {}, false, false, false, true);
    QVariantMap values;
    QString sql = QStringLiteral("select 类别ID,类别编码,类别名称 from pdmcplb");
    if (!kind.isEmpty())
        sql += QStringLiteral(" where") + ProductCategories::kindIn(QStringLiteral("对应科目编号"), kinds(), values);
    // Shallower levels come first, so that a parent's node can be there before those of its
    // children.
    SqlCommand command = db.Command(sql + QStringLiteral(" order by 级次,类别编码"));
    ProductCategories::bindAll(command, values);
    Recordset rs = command.Recordset();
    if (!rs.isValid()) {
        // Drawing was switched off above, so this early exit has to switch it on again or the tree
        // would stay frozen. Only the root is left in it.
        m_treeView->Redraw(true);
        showError(db.Errors().Description(), FormName);
        return;
    }
    const ProductCodeScheme scheme(m_scheme);
    for (; !rs.Eof(); rs.MoveNext())
        ProductCategories::addNodes(*m_treeView, scheme, ValueConverter::ToText(rs.Fields(1)).trimmed(),
                                    ValueConverter::ToText(rs.Fields(2)), rs.Fields(0),
                                    ProductCategories::NodeKeys::CodeThenK);
    m_treeView->Redraw(true);
    m_tree->setCurrentItem(root);
    m_treeView->ReSelectItem(root);
    m_search->editor()->setToolTip(QStringLiteral("提示：按回车键选择完毕！"));
    db.ReleaseConnection();
}

// Loads the list with m_ready down, so that signals raised on the way do not start a second load
// inside the first. The flag ends up true whatever it was before, and Refresh relies on that after
// lowering it.
void SelCpml::hasRefresh()
{
    m_ready = false;
    loadData();
    m_ready = true;
}

void SelCpml::applyKind()
{
    // The whole text is compared, so a parameter naming several kinds matches none of the three,
    // and captions and columns stay as they last were.
    const bool repairItems = m_kind == QLatin1String("5001");
    const bool fees = m_kind == QLatin1String("5301");
    const bool parts = m_kind == Parts;
    if (!repairItems && !fees && !parts)
        return;
    if (repairItems) {
        m_caption->setText(QStringLiteral("维修项目选择"));
        m_grid->setTextMatrix(0, ColCode, QStringLiteral("项目编码"));
        m_grid->setTextMatrix(0, ColName, QStringLiteral("项目名称"));
        m_grid->setTextMatrix(0, ColSpec, QStringLiteral("工艺"));
    } else if (fees) {
        m_caption->setText(QStringLiteral("其他服务项目选择"));
        m_grid->setTextMatrix(0, ColCode, QStringLiteral("编码"));
        m_grid->setTextMatrix(0, ColName, QStringLiteral("名称"));
    } else {
        m_caption->setText(QStringLiteral("配件项目选择"));
        m_grid->setTextMatrix(0, ColCode, QStringLiteral("配件编码"));
        m_grid->setTextMatrix(0, ColName, QStringLiteral("配件名称"));
        m_grid->setTextMatrix(0, ColSpec, QStringLiteral("规格型号"));
    }
    for (int col : {int(ColMaker), int(ColUnit), int(ColLocation), int(ColColour)})
        m_grid->setColHidden(col, !parts);
    // Fees have no specification column, which is why their branch above sets no caption for it.
    m_grid->setColHidden(ColSpec, fees);
    m_showPicture->setVisible(parts);
}

// Rebuilds the base statement from the tree, the boxes and the parameters and reads its rows. The
// values gathered on the way belong to placeholders in the statement, so both are kept together
// for later searches.
void SelCpml::loadData()
{
    if (!m_system)
        return;
    Database& db = *m_system->Database();
    QTreeWidgetItem* node = m_tree->currentItem();
    // Without a current node the id is -1. Only an id above 0 limits the list to a category;
    // otherwise it covers all products of the kinds.
    const qint64 category = node ? ValueConverter::ToLong(node->data(0, cTreeView::TagRole)) : -1;
    const bool inUseOnly = !m_cancelled->isChecked();

    m_grid->setRedraw(VSFlexGrid::RedrawNone);
    applyKind();
    m_search->Binding()->RemoveAll();
    // Bound again after applyKind, which may have changed captions and hidden columns. The default
    // ticks come next and the saved state last, so that it is applied over them.
    m_search->Binding()->Bind(m_grid);
    for (int col : {int(ColCode), int(ColMnemonic), int(ColName)})
        if (SearchField* field = m_search->Binding()->Field(col + 1))
            field->setChecked(true);
    m_search->GetStatus(ReadSetting(layoutFile(), QStringLiteral("Form"), QStringLiteral("SEARCHBOX_SearchBox1")));
    m_grid->setRows(m_grid->FixedRows());

    QVariantMap values;
    // Kept word for word, because loadRows looks for exactly this text in the statement when it
    // narrows a search. Any change to how it is inserted below has to keep the two alike.
    m_kindCondition = ProductCategories::kindIn(QStringLiteral("对应科目编号"), kinds(), values);
    QString sql = ListColumns + QStringLiteral(" WHERE 物品编码<>'' AND") + m_kindCondition;
    if (category > 0) {
        // The tree node holds only the id, while products in the categories below are found by the
        // beginning of the code, so the code is fetched first.
        const QString code = ValueConverter::ToText(db.Command(QStringLiteral("SELECT 类别编码 FROM PDMCPLB WHERE 类别ID=:category"))
                                                        .bind(QStringLiteral("category"), category)
                                                        .Scalar());
        sql += QStringLiteral(" AND ") + ProductCategories::codeBelow(db, QStringLiteral("B.类别编码"), code, values);
    }
    if (inUseOnly)
        sql += QStringLiteral(" AND 是否使用=1");
    PickerParameters* parameters = Parameters();
    if (parameters->Exists(QStringLiteral("bomID"))) {
        const qint64 bom = ValueConverter::ToLong(parameters->Item(QStringLiteral("bomID"))->Value());
        // The value -1 stands for no limit, just as a missing parameter does.
        if (bom != -1) {
            sql += QStringLiteral(" AND 产品ID in(select 配件ID from pdmbommx where bomid=:bom)");
            values.insert(QStringLiteral("bom"), bom);
        }
    }
    m_listSql = sql;
    m_listValues = values;
    // The full list is about to be read. If the old key stayed, the search at the end would take
    // its condition as already applied and leave the rows unnarrowed.
    m_narrowedBy.clear();
    ++m_loads;
    m_rowsFresh = true;
    // On failure loadRows has already switched drawing on again and told the clerk, so nothing is
    // left to restore here.
    if (!loadRows(QString(), {}))
        return;
    // While only products in use are listed the column would show the same tick in each row, so it
    // appears only together with the cancelled ones.
    m_grid->setColHidden(ColInUse, inUseOnly);
    if (m_grid->isVisible())
        m_grid->setFocus();
    m_grid->setRedraw(VSFlexGrid::RedrawBuffered);
    db.ReleaseConnection();
    // New rows are searched as the old ones were: the text in the box stays applied.
    if (!m_search->Text().isEmpty())
        search(m_search->Text());
}

void SelCpml::showCount(bool withSelection)
{
    const int rows = m_grid->MatchedRows();
    QString text = QStringLiteral("共:") + QString::number(rows) + QStringLiteral("条");
    if (withSelection)
        text = QStringLiteral("共:") + QString::number(rows) + QStringLiteral("条，已选中")
               + QString::number(m_grid->SelectedRows()) + QStringLiteral("条");
    m_count->setText(text);
}

void SelCpml::search(const QString& text)
{
    if (m_grid->Cols() == 0)
        return;
    // Remembered so that searchTyped can tell whether the box holds something not searched yet.
    m_searched = text;
    m_grid->setRedraw(VSFlexGrid::RedrawNone);
    // The current column is searched as well as the ticked fields. The list is made before
    // narrowTo, which may load the grid anew.
    QList<int> columns{m_grid->Col()};
    for (const SearchField* field : m_search->SearchFields())
        columns << field->Column();
    narrowTo(text, columns);
    ListFormSearch::apply(m_grid, columns, text, m_filter->isChecked());
    m_grid->setRedraw(VSFlexGrid::RedrawBuffered);
}

// A filtering search over the catalogue reads only the products the statement finds for it,
// instead of every product before the grid looks at them; the grid's search then decides as
// it always does. Whatever the statement cannot decide alike (a column shown otherwise than
// stored, a letter only the grid folds) reads every row.
void SelCpml::narrowTo(const QString& text, const QList<int>& columns)
{
    // There is nothing to narrow before the first load has built a statement.
    if (!m_system || m_listSql.isEmpty())
        return;
    QVariantMap values;
    const Dialect& dialect = m_system->Database()->dialect();
    const QString condition = m_filter->isChecked()
                                  ? ListFormSearch::sqlCondition(dialect, columns, text,
                                                                 [&dialect](int col) { return storedTextOf(dialect, col); }, &values)
                                  : QString();
    // The condition holds placeholders and its values travel apart, so two different texts can
    // give the same condition. Adding the text tells them apart. An empty key means the full list.
    const QString key = condition.isEmpty() ? QString() : condition + QLatin1Char('\n') + text;
    // The grid already holds the rows for this key, so the database is not asked again.
    if (key == m_narrowedBy)
        return;
    m_narrowedBy = key;
    loadRows(condition, values);
    m_system->Database()->ReleaseConnection();
}

// The rows of the statement the last load built, narrowed by `condition` when it is given.
bool SelCpml::loadRows(const QString& condition, const QVariantMap& conditionValues)
{
    Database& db = *m_system->Database();
    // A copy is changed, so the next search starts from the full statement and not from one
    // narrowed before.
    QString sql = m_listSql;
    QVariantMap values = m_listValues;
    if (!condition.isEmpty()) {
        // The same kinds asked of the product's own category: the file database then reads the
        // products in one pass instead of category by category through the index (five times
        // slower at a hundred thousand products). The unary plus keeps it off that index.
        sql.replace(m_kindCondition, QStringLiteral(" +A.产品类别ID IN (SELECT 类别ID FROM pdmcplb WHERE") + m_kindCondition
                                         + QLatin1Char(')'));
        sql += QStringLiteral(" AND ") + condition;
        // Inserting a map overwrites equal names, so the placeholders of a search condition must
        // differ from those of the base statement.
        values.insert(conditionValues);
    }
    QString error;
    const bool loaded = m_grid->LoadSource(
        std::make_unique<ListGridQuerySource>(&db, sql + QStringLiteral(" order by 物品编码"), values), &error);
    if (!loaded) {
        m_grid->setRedraw(VSFlexGrid::RedrawBuffered);
        showError(FormName + QStringLiteral("->LoadData:") + error, QStringLiteral("错误："));
        return false;
    }
    // Counted in steps of m_scrollRate rows: 101 rows at a rate of 5 give 100 / 5 = 20, which the
    // wheel handler turns back into row 100.
    m_wheel->setMaximum((m_grid->Rows() - 1) / m_scrollRate);
    m_wheel->setMinimum(m_grid->FixedRows());
    showCount(false);
    return true;
}

void SelCpml::searchTyped()
{
    // An unchanged text is not searched again, so pressing Enter or Down after moving through the
    // list does not start the search over.
    if (m_search->Text() != m_searched)
        search(m_search->Text());
}

bool SelCpml::isShownDataRow(int row) const
{
    // The range is tested first, so the grid is asked about hidden rows only for a row that
    // exists.
    return row >= m_grid->FixedRows() && row < m_grid->Rows() && !m_grid->RowHidden(row);
}

// Down from the search box goes into the list: onto the row the search made current when it is
// shown, else onto the next shown row. Text typed a moment ago is searched first.
void SelCpml::enterList()
{
    searchTyped();
    const int row = m_grid->Row();
    if (isShownDataRow(row))
        goToRow(row);
    else
        moveToVisibleRow(1);
    if (m_grid->isVisible())
        m_grid->setFocus();
}

void SelCpml::moveToVisibleRow(int step)
{
    // Starts beside the current row and passes over hidden ones: from row 2 with 3 and 4 hidden, a
    // step of 1 lands on 5. When no shown row is left that way the current row stays. The step
    // must not be 0, or the loop would never leave a hidden row.
    for (int row = m_grid->Row() + step; row >= m_grid->FixedRows() && row < m_grid->Rows(); row += step) {
        if (!m_grid->RowHidden(row)) {
            goToRow(row);
            return;
        }
    }
}

// The keys move the current row only: the rows a clerk ticked stay ticked for Enter to take.
void SelCpml::goToRow(int row)
{
    m_grid->setRow(row);
    m_grid->ShowCell(row, m_grid->Col());
}

// Enter chooses what the clerk sees in front when no row they can see is ticked yet: the current
// row, or else the first the search left.
void SelCpml::takeRowInFront()
{
    // In the other mode updateObject takes the current row by itself, so no tick is needed.
    if (m_grid->SelectionMode() != VSFlexGrid::SelectionListBox)
        return;
    for (int i = 0; i < m_grid->SelectedRows(); ++i) {
        // A tick on a row the filter hides does not count here, so the row in front is ticked too.
        // updateObject still takes the hidden one along with it.
        if (isShownDataRow(m_grid->SelectedRow(i)))
            return;
    }
    int row = m_grid->Row();
    // Stops at the first shown row. With Row at 2, rows 1 to 3 hidden and row 4 shown, it tries 1,
    // 2 and 3 and ends on 4. If none is shown it ends on the last row, which the next test turns
    // away.
    for (int next = m_grid->FixedRows(); !isShownDataRow(row) && next < m_grid->Rows(); ++next)
        row = next;
    if (!isShownDataRow(row))
        return;
    goToRow(row);
    m_grid->setIsSelected(row, true);
    showCount(true);
}

void SelCpml::choose()
{
    // The layout is saved on a choice and not on a cancel.
    SaveFormState(layoutFile(), this, true);
    // Done before the signal, so that a handler already finds the new Value, Text and Objects.
    updateObject();
    emit DoSelect();
}

void SelCpml::addProduct(qint64 id)
{
    // The grid holds only the columns it lists, so the full record is read again by its id.
    Recordset rs = m_system->Database()
                       ->Command(QStringLiteral("SELECT * FROM vtPDMCPML WHERE 产品ID=:id"))
                       .bind(QStringLiteral("id"), id)
                       .Recordset();
    if (!rs.isValid()) {
        showError(FormName + QStringLiteral("->UpdateObject:") + m_system->Database()->Errors().Description(),
                  QStringLiteral("错误："));
        return;
    }
    m_objects->addRecord(rs);
}

void SelCpml::updateObject()
{
    // The earlier collection is not deleted here, so a pointer a host got from Objects before does
    // not go stale at this point.
    m_objects = new colCpml(this);
    if (m_system) {
        const int first = m_grid->FixedRows();
        if (m_grid->SelectionMode() == VSFlexGrid::SelectionListBox) {
            for (int i = 0; i < m_grid->SelectedRows(); ++i) {
                const int row = m_grid->SelectedRow(i);
                // Heading rows and row numbers past the end are skipped, since they name no
                // product.
                if (row >= first && row < m_grid->Rows())
                    addProduct(ValueConverter::ToLong(m_grid->TextMatrix(row, ColId)));
            }
        } else {
            const int row = m_grid->Row();
            if (m_grid->Rows() > first && row >= first)
                addProduct(ValueConverter::ToLong(m_grid->TextMatrix(row, ColId)));
        }
        m_system->Database()->ReleaseConnection();
    }
    // Records count from 1. Value and Text describe only the first product even when several are
    // chosen; the others are reached through Objects. With none chosen Value is an empty string,
    // not 0.
    clsCpml* firstRecord = m_objects->record(1);
    m_value = firstRecord ? QVariant(firstRecord->l产品ID()) : QVariant(QString());
    m_text = firstRecord ? firstRecord->s物品编码() : QString();
}

bool SelCpml::Validate(const QString&, const QString& psField_Code, const QString& psField_Name, const QString& psText,
                       QString& sReturnField_Code, QString& sReturnField_Name)
{
    m_objects = new colCpml(this);
    m_value = QString();
    m_text.clear();
    if (m_system) {
        Database& db = *m_system->Database();
        QVariantMap values;
        QString sql = QStringLiteral("select A.* from vtpdmcpml A left join pdmcplb B on A.产品类别ID=B.类别ID where ")
                      + SqlCondition::sameTextInAny(db.dialect(), {QStringLiteral("物品编码"), QStringLiteral("物品名称"),
                                                                   QStringLiteral("助忆词"), QStringLiteral("条形码")},
                                                    QStringLiteral(":typed"));
        values.insert(QStringLiteral("typed"), psText);
        PickerParameters* parameters = Parameters();
        if (parameters->Exists(QStringLiteral("bomID"))) {
            sql += QStringLiteral(" and 产品ID in(select 配件ID from pdmbommx where bomid=:bom)");
            values.insert(QStringLiteral("bom"), ValueConverter::ToLong(parameters->Item(QStringLiteral("bomID"))->Value()));
        }
        // The kind is read from the parameters and not from m_kind, so a typed text can be checked
        // before Refresh has run.
        QString kind = parameterText(QStringLiteral("对应科目编号"));
        QStringList named = ProductCategories::kindsOf(kind);
        if (named.isEmpty())
            named = QStringList{Parts};
        sql += QStringLiteral(" and") + ProductCategories::kindIn(QStringLiteral("对应科目编号"), named, values);
        // Only the first row is used below, so when several products match the one with the lowest
        // id wins.
        SqlCommand command = db.Command(sql + QStringLiteral(" order by A.产品ID"));
        ProductCategories::bindAll(command, values);
        Recordset rs = command.Recordset();
        // A read that failed (the server restarted, the disk under the file) is told as the database
        // gives it: taken as nothing found, the clerk read that the code typed was wrong.
        if (!rs.isValid())
            showError(db.Errors().Description());
        if (rs.isValid() && !rs.Eof()) {
            m_objects->addRecord(rs);
            // When the host names no fields, the id goes back as the code and the product code as
            // the name. Value is then a text, whereas updateObject sets it to the id itself.
            const QString codeField = psField_Code.isEmpty() ? QStringLiteral("产品ID") : psField_Code;
            const QString nameField = psField_Name.isEmpty() ? QStringLiteral("物品编码") : psField_Name;
            m_value = ValueConverter::ToText(rs.Fields(codeField));
            m_text = ValueConverter::ToText(rs.Fields(nameField));
        }
        db.ReleaseConnection();
    }
    // With nothing found both return fields are empty, because value and text were cleared at the
    // start. The function's own result is false either way, so callers have to look at the fields.
    sReturnField_Code = ValueConverter::ToText(m_value);
    sReturnField_Name = m_text;
    return false;
}

void SelCpml::requestForm(bool edit)
{
    if (!m_system)
        return;
    Database& db = *m_system->Database();
    ParameterCollection parameters;
    if (!m_kind.isEmpty()) {
        QVariantMap values;
        // A new card starts in the first category, by code, of the kinds being listed. Before
        // Refresh has set a kind no category is passed.
        SqlCommand first = db.Command(QStringLiteral("SELECT 类别ID FROM PDMCPLB WHERE")
                                      + ProductCategories::kindIn(QStringLiteral("对应科目编号"), kinds(), values)
                                      + QStringLiteral(" order by 类别编码") + db.dialect().limit(1));
        ProductCategories::bindAll(first, values);
        parameters.Add(QStringLiteral("cplbID"), ValueConverter::ToLong(first.Scalar()));
    }
    const int row = m_grid->Row();
    const bool dataRow = row >= m_grid->FixedRows() && row < m_grid->Rows();
    const UserRights rights = m_system->Rights(ProgramNumber::ProductCard);
    // Editing needs a data row. A clerk with only the right to add gets a new card even from the
    // edit button, and so does anyone who presses it on an empty list.
    if (edit && dataRow && (rights.CanEdit() || !rights.CanAdd())) {
        parameters.Add(QStringLiteral("cplbID"), ValueConverter::ToLong(m_grid->TextMatrix(row, ColCategoryId)));
        // The parameters live on this function's stack, so a handler must use them before it
        // returns and must not keep the pointer.
        emit EditForm(ProgramNumber::ProductCard, ValueConverter::ToLong(m_grid->TextMatrix(row, ColId)), &parameters, OpenModeEdit);
        return;
    }
    emit EditForm(ProgramNumber::ProductCard, 0, &parameters, OpenModeNew);
}

void SelCpml::pictureToggled(bool on)
{
    m_image->setVisible(on);
    // While the box was unticked the row change handler read no pictures, so the one for the
    // current row is fetched now.
    const int row = m_grid->Row();
    if (on && row >= m_grid->FixedRows() && row < m_grid->Rows())
        showProductPicture(ValueConverter::ToLong(m_grid->TextMatrix(row, ColId)));
}

bool SelCpml::showProductPicture(qint64 productId)
{
    // Put in first, so that a product without a picture does not keep showing the one before it.
    // The result is true only when a stored picture replaced it.
    m_image->setPicture(placeholder());
    if (productId <= 0 || !m_system)
        return false;
    const QImage image = ProductPicture::read(*m_system->Database(), productId);
    m_system->Database()->ReleaseConnection();
    if (image.isNull())
        return false;
    m_image->setPicture(QPixmap::fromImage(image));
    return true;
}

// The picker outlives its window; each time it is shown it lists the rows as they are then,
// products added since the last time included.
void SelCpml::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Nothing is read before the first Refresh, during a load, or when the rows were loaded since
    // the picker was last hidden, so a Refresh just before showing does not cause a second read.
    if (m_loaded && m_ready && !m_rowsFresh)
        hasRefresh();
}

void SelCpml::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Marks the rows as out of date, so the next showEvent reads them again; loadData sets the
    // flag back.
    m_rowsFresh = false;
}

void SelCpml::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Focus given to the picker as a whole is passed on to the search box, so the clerk can type
    // at once.
    if (m_search->isVisible())
        m_search->editor()->setFocus();
}

#include "moc_SelCpml.cpp"
