/*
 * Shows, edits, saves and deletes one catalogue product on top of CardForm, which calls the
 * overrides here at each stage. The constructor builds all the controls; initCard then finds the
 * start category, whose kind decides fields, captions, layout and the records the card moves
 * among. Tables indexed by the Box numbers tie each box to its captions, the column it shows and
 * the column it is saved in. The picture is stored while the card saves and confirmed after the
 * commit. Deleting runs from the rights check through the usage warnings to the ordered delete
 * steps.
 */
#include "CPML.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "AppInfo.h"
#include "CPMLDrawings.h"
#include "CPMLPicture.h"
#include "CodeRoutines.h"
#include "DialogService.h"
#include "EditTextRules.h"
#include "FindFields.h"
#include "LayoutFile.h"
#include "LogLevel.h"
#include "MasterFormsClasses.h"
#include "MasterFormsTitle.h"
#include "ParameterCollection.h"
#include "RowWriter.h"
#include "Recordset.h"
#include "TextBoxSetup.h"
#include "UiHelper.h"
#include "UserRights.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

MASTERFORMS_CLASS(CPML);

namespace {

// Compared with the category's kind as text; a kind equal to neither of these two gets the
// captions and boxes of parts.
const QString RepairItems = QStringLiteral("5001");
const QString OtherFees = QStringLiteral("5301");

// One row per box. The four rows with an empty column are the number boxes, which showRecord fills
// from the Numbers table instead.
struct BoxInfo
{
    const char* caption;  // parts, and any kind but the two others
    const char* column;   // the card's select names it so
    const char* repairCaption;  // empty: hidden for repair items; "=" the parts caption
    const char* feeCaption;     // the same for other fees
};

// The rows follow the Box numbers, so a new box needs its row at the same place here and in Saved.
// Row 3, for example, is captioned 规格型号 for parts and 工艺 for repair items, and is hidden for other
// fees.
const BoxInfo Boxes[CPML::BoxCount] = {
    {"所属类别", "所属类别", "=", "="},       {"配件编码", "物品编码", "项目编码", "    编码"},
    {"配件名称", "物品名称", "项目名称", "    名称"}, {"规格型号", "规格", "    工艺", ""},
    {"计量单位", "单位", "", ""},            {"配件颜色", "颜色", "", ""},
    {"备    注", "备注", "=", "="},          {"货 架 号", "货位号", "", ""},
    {"生产厂商", "生产厂商", "", ""},         {"库存下限", "", "", ""},
    {"预设进价", "", "", ""},                 {"零售价格", "", "  修理费", "    费用"},
    {"适应车型", "特性", "", ""},             {"提成比例", "", "=", ""},
    {"  条形码", "条形码", "=", "="},
};

// Where each box is written in pdmcpml; the numbers as amounts of four decimals, as kept.
const struct { const char* column; SavedColumn::Kind kind; } Saved[CPML::BoxCount] = {
    {"产品类别ID", SavedColumn::Value},      {"物品编码", SavedColumn::TrimmedText}, {"物品名称", SavedColumn::TrimmedText},
    {"规格", SavedColumn::TrimmedText},      {"库存单位", SavedColumn::TrimmedText}, {"颜色", SavedColumn::TrimmedText},
    {"物品说明", SavedColumn::TrimmedText},  {"缺省货位", SavedColumn::TrimmedText}, {"物品产地", SavedColumn::TrimmedText},
    {"短缺限额", SavedColumn::Money},        {"参考进价", SavedColumn::Money},       {"参考零售价", SavedColumn::Money},
    {"特性", SavedColumn::TrimmedText},      {"参考税额", SavedColumn::Money},       {"条形码", SavedColumn::TrimmedText},
};

// The number boxes, the columns they show and what they mean: a minimum stock and the prices are
// nothing or more, the commission a percentage of the repair fee, 0 to 100. The catalogue keeps
// them to four decimals.
const struct { int box; const char* column; NumberDomain domain; } Numbers[] = {
    {CPML::BoxMinimum, "库存下限", NumberDomains::NotNegative}, {CPML::BoxPurchase, "预设进价", NumberDomains::NotNegative},
    {CPML::BoxPrice, "预设售价", NumberDomains::NotNegative}, {CPML::BoxCommission, "参考税额", NumberDomains::Percent}};

} // namespace

// inUseText is left empty because inUse puts its own questions to the user, and deleteFailed shows
// nothing for an empty text.
CPML::CPML(QWidget* parent)
    : CardForm({.table = QStringLiteral("pdmcpml"), .keyColumn = QStringLiteral("产品ID"),
                .select = CPMLData::cardSelect(), .formTitle = QStringLiteral("CPMLAdd_S"),
                .libraryTitle = masterFormsTitle(), .layoutName = QStringLiteral("CPML"),
                .noRecordToEdit = QStringLiteral("没有具体的产品数据，不能编辑! "), .inUseText = QString(),
                .master = MasterUse::Master::Product, .versionColumn = QStringLiteral("rowver")},
               parent)
{
    setObjectName(QStringLiteral("CPML"));
    declareFindFields(this, {{"物品编码", "编码", "text"}, {"物品名称", "名称", "text"}, {"规格", "规格", "text"},
                             {"特性", "适应车型", "text"}, {"物品产地", "生产厂商", "text"},
                             {"条形码", "条形码", "text"}, {"物品说明", "备注", "text"}});
    buildControls();
}

// Runs before the category is known, so the boxes get the parts captions and no layout yet;
// applyKind arranges them once initCard has the kind.
void CPML::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("商品信息管理"), this);
    m_title->setObjectName(QStringLiteral("lbl"));
    QFont titleFont = m_title->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_title);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    // The page numbers 1, 3 and 5 also name the buttons, as in Button(3). They are not positions
    // in the stack; showPage translates them to 0, 1 and 2.
    const struct { int page; const char* caption; } buttons[] = {
        {PageBasic, "  基本属性    "}, {PagePicture, "  产品图片    "}, {PageDrawings, "  文件上传    "}};
    for (const auto& b : buttons) {
        QAction* action = m_toolbar->addAction(QString::fromUtf8(b.caption));
        action->setObjectName(QStringLiteral("Button(%1)").arg(b.page));
        action->setCheckable(true);
        // Copied out of the loop's entry because the click handler outlives the local array.
        const int page = b.page;
        connect(action, &QAction::triggered, this, [this, page] { showPage(page); });
        m_pageButtons << action;
        if (b.page != PageDrawings)
            m_toolbar->addSeparator();
    }
    outer->addWidget(m_toolbar);

    m_pages = new QStackedWidget(this);
    auto* basic = new QFrame(m_pages);
    basic->setObjectName(QStringLiteral("Fra(0)"));
    // Created in the order of the Box numbers, so that m_boxes[BoxCode] and the like find the
    // right box; the rest of the card relies on this.
    for (int index = 0; index < BoxCount; ++index) {
        auto* box = new jqTxt_S(basic);
        box->setObjectName(QStringLiteral("jqTxt(%1)").arg(index));
        box->setCaption(QString::fromUtf8(Boxes[index].caption));
        box->Setup()->setCaptionWidth(1100);
        m_boxes << box;
    }
    // The repair caption of this box is "=", so applyKind leaves the percent sign standing.
    m_boxes[BoxCommission]->setCaption(QStringLiteral("提成比例 %"));
    // Number boxes refuse what is no number, no amount kept exactly, or outside what they mean.
    for (const auto& number : Numbers) {
        m_boxes[number.box]->Setup()->setDataType(EditTextRules::TypeDouble);
        m_boxes[number.box]->Setup()->setDomain(number.domain);
    }
    m_outOfUse = new QCheckBox(QStringLiteral("取消使用"), basic);
    m_outOfUse->setObjectName(QStringLiteral("chkJY"));
    connect(m_outOfUse, &QCheckBox::toggled, this, [this] { markDirty(); });
    m_pages->addWidget(basic);

    m_picture = new CPMLPicture(m_pages);
    m_pages->addWidget(m_picture);
    connect(m_picture, &CPMLPicture::changed, this, [this] { markDirty(); });
    // Given as a function, so the right is looked up when the picture asks and not while the card
    // is being built.
    m_picture->setMayChange([this] { return hasRight(UserRights::Edit, QStringLiteral("没有修改单据的权限！")); });

    m_drawings = new CPMLDrawings(m_pages);
    m_pages->addWidget(m_drawings);
    // The context is made afresh on each request, because the current product changes as the card
    // moves. Without a system the login date is a null date.
    m_drawings->setContext([this] {
        return CPMLDrawings::Context{database(), progId(), currentId(),
                                     system() ? system()->AppInfo()->LoginDate() : QDate(), masterFormsTitle()};
    });
    m_drawings->setMayUpload([this] { return hasRight(UserRights::Edit, QStringLiteral("没有修改单据的权限！")); });
    // Deleting a drawing takes both rights. The second is not asked when the first is refused, so
    // the user gets one message and not two.
    m_drawings->setMayDelete([this] {
        return hasRight(UserRights::Edit, QStringLiteral("没有修改单据的权限！"))
               && hasRight(UserRights::Delete, QStringLiteral("没有删除单据的权限！"));
    });
    outer->addWidget(m_pages, 1);

    auto* bottom = new QHBoxLayout;
    auto* record = new QLabel(QStringLiteral("记录：0/0"), this);
    record->setObjectName(QStringLiteral("lblRecord"));
    bottom->addWidget(record);
    bottom->addStretch();
    auto* copy = new QCheckBox(QStringLiteral("数据引用"), this);
    copy->setObjectName(QStringLiteral("Chk(0)"));
    bottom->addWidget(copy);
    outer->addLayout(bottom);
    setRecordLabel(record);
    setCopyCheck(copy);
    setFirstBox(m_boxes[BoxCode]);
}

void CPML::takeParameters(ParameterCollection* parameters)
{
    // When the parameter is absent the category stays 0, which initCard reads as not opened from a
    // category.
    if (parameters->Exists(QStringLiteral("cplbID")))
        m_givenCategory = ValueConverter::ToLong(parameters->Item(QStringLiteral("cplbID")).Value());
}

// The start category has to be found first: declareFields, applyKind and recordSet all read its
// kind. A failure is told here, and the false returned leaves the fields undeclared.
bool CPML::initCard()
{
    QString error;
    if (!CPMLData::startCategory(*database(), m_givenCategory, &m_category, &error)) {
        DialogService::MsgBox(QStringLiteral("Init::") + error, DialogService::OKOnly);
        return false;
    }
    // Opened from a category rather than for a product, the card first shows a product of that
    // category, or none when it has none: another category's product would pass for one of it.
    m_inStartCategory = openedFor() <= 0 && m_givenCategory > 0;
    // A category without a name for its code leaves the general title from buildControls in place.
    const QString title = CPMLData::categoryNameByCode(*database(), m_category.code);
    if (!title.isEmpty())
        m_title->setText(title);
    declareFields();
    applyKind();
    m_picture->setLimitKB(CPMLData::sizeLimit(*database(), QStringLiteral("limitpicture")));
    m_drawings->setLimitKB(CPMLData::sizeLimit(*database(), QStringLiteral("limitdrawing")));
    showPage(PageBasic);
    return true;
}

// The fields depend on the kind (the craft of a repair item is looked up, a part's model is typed),
// so they are declared once the kind is known.
void CPML::declareFields()
{
    // Fields and unique checks are added to the card, not replaced, so a second start must not
    // declare them again.
    if (m_fieldsDeclared)
        return;
    m_fieldsDeclared = true;
    // Joins a field to the row of Saved with the same box number. The column shown and the column
    // written may differ: the unit is read as 单位 and written to 库存单位.
    auto saved = [](Field field, int index) {
        return field.savedAs(QString::fromUtf8(Saved[index].column), Saved[index].kind);
    };
    // Category, code and name are required in this order.
    // The categories offered are those of the card's product kind, and only categories without
    // sub-categories hold products.
    addField(saved(Field{m_boxes[BoxCategory], QStringLiteral("所属类别"), QStringLiteral("产品类别ID"), Field::TextAndValue}
                       .pickedBy({.name = QStringLiteral("pdmcplb"),
                                  .parameters = {{QStringLiteral("pdmsfmx"), 1}},
                                  .moreParameters = [this] { return QVariantMap{{QStringLiteral("对应科目编号"), m_category.kind}}; },
                                  .typed = PickerField::IdOrZero}),
                   BoxCategory));
    addField(saved({m_boxes[BoxCode], QStringLiteral("物品编码"), {}, Field::Text}, BoxCode));
    addField(saved({m_boxes[BoxName], QStringLiteral("物品名称"), {}, Field::Text}, BoxName));
    // A code is the product's alone over the whole catalogue; a name only where the shop says so.
    addUniqueCheck(m_boxes[BoxCode], QStringLiteral("物品编码"), QStringLiteral("商品编码重复,请检查!"));
    addUniqueCheck(m_boxes[BoxName], QStringLiteral("物品名称"), QStringLiteral("商品名称重复,请检查!"), [this] {
        return ValueConverter::ToDouble(system()->Setting(QStringLiteral("cpmlnameuniquely"), QStringLiteral("pdm")).Value()) == 1;
    });
    // Starts at box 3, as the three required fields are declared above. Craft, colour and models
    // are offered from the dictionary and the unit from its own picker; the rest, including the
    // specification of a part, are plain optional fields.
    for (int index = BoxSpec; index < BoxCount; ++index) {
        const QString column = QString::fromUtf8(Boxes[index].column);
        if (index == BoxSpec && m_category.kind == RepairItems)
            addField(saved({m_boxes[index], column, {}, Field::Optional, Field::Dictionary, QStringLiteral("工艺")}, index));
        else if (index == BoxColour)
            addField(saved({m_boxes[index], column, {}, Field::Optional, Field::Dictionary, QStringLiteral("颜色")}, index));
        else if (index == BoxModels)
            addField(saved({m_boxes[index], column, {}, Field::Optional, Field::Dictionary, QStringLiteral("车型")}, index));
        else if (index == BoxUnit)
            addField(saved(Field{m_boxes[index], column}.pickedBy({.name = QStringLiteral("pdmjldw"), .typed = PickerField::CodeAsText}),
                           index));
        else
            addField(saved({m_boxes[index], column}, index));
    }
    // These four boxes are filled from pickers, so a typed text can fail to resolve. For the unit
    // box the message reads 计量单位输入有误，请重新输入！
    for (int index : {int(BoxCategory), int(BoxUnit), int(BoxColour), int(BoxModels)})
        m_boxes[index]->Setup()->setErrorMessage(m_boxes[index]->Caption().trimmed() + QStringLiteral("输入有误，请重新输入！"));
}

// Captions and boxes of the kind, the boxes laid out in two columns in their order.
void CPML::applyKind()
{
    const bool repair = m_category.kind == RepairItems;
    const bool fee = m_category.kind == OtherFees;
    QList<int> shown;
    for (int index = 0; index < BoxCount; ++index) {
        // Parts take "=" for each box and so keep the captions of buildControls. For a repair item
        // the code box becomes 项目编码, the remark keeps its caption by "=", and the unit box, with
        // an empty text, is hidden.
        const char* caption = repair ? Boxes[index].repairCaption : fee ? Boxes[index].feeCaption : "=";
        bool visible = *caption != 0;
        // Needed for parts, whose "=" would otherwise show the commission.
        if (index == BoxCommission && !repair)
            visible = false;
        // Wrapped in a QByteArray to compare the characters; two plain char pointers would be
        // compared by address.
        if (visible && QByteArray(caption) != "=")
            m_boxes[index]->setCaption(QString::fromUtf8(caption));
        m_boxes[index]->setVisible(visible);
        if (visible)
            shown << index;
    }
    // The specification box is picked from the dictionary for repair items alone, so its message
    // is set here and not with the other four.
    if (repair)
        m_boxes[BoxSpec]->Setup()->setErrorMessage(QStringLiteral("工艺输入有误，请重新输入！"));

    QWidget* basic = m_boxes[0]->parentWidget();
    // A widget holds one layout, and Qt refuses a second while the first is there. Deleting the
    // layout leaves the boxes alive, as they belong to the frame; on the first run there is
    // nothing to delete.
    delete basic->layout();
    auto* grid = new QGridLayout(basic);
    int position = 0;
    // Hidden boxes take no place, so the visible ones close up: positions 0, 1 and 2 go to row 0
    // left, row 0 right and row 1 left. The remark waits for a full-width row below.
    for (int index : shown) {
        if (index == BoxRemark)
            continue;
        grid->addWidget(m_boxes[index], position / 2, position % 2);
        ++position;
    }
    // Rounds up so that a half-filled last row is not overlapped. Parts show 13 boxes besides the
    // remark, in rows 0 to 6; (13 + 1) / 2 puts the remark in row 7, the check box in row 8 and
    // the stretch in row 9.
    const int row = (position + 1) / 2;
    grid->addWidget(m_boxes[BoxRemark], row, 0, 1, 2);
    grid->addWidget(m_outOfUse, row + 1, 0);
    grid->setRowStretch(row + 2, 1);
}

// Switches the stack and loads what the page shows. Picture and drawings are read when their page
// is displayed, so moving through products on the basic page does not fetch them.
void CPML::showPage(int page)
{
    m_page = page;
    const int index = page == PagePicture ? 1 : page == PageDrawings ? 2 : 0;
    m_pages->setCurrentIndex(index);
    // A click toggles a checkable button, so clicking the current page's button would leave it
    // unchecked; setting all of them restores the one match. setChecked does not raise triggered,
    // so this does not call back into showPage.
    for (int i = 0; i < m_pageButtons.size(); ++i)
        m_pageButtons[i]->setChecked(i == index);
    if (page == PageBasic) {
        if (m_boxes[BoxCode]->isEnabled())
            m_boxes[BoxCode]->setFocus();
        return;
    }
    // Without a system there is no database to load from; the page is shown as it stands.
    if (system())
        loadPage();
}

void CPML::loadPage()
{
    QString error;
    // Stays true for the basic page, which has nothing of its own to load here.
    bool loaded = true;
    if (m_page == PagePicture)
        loaded = m_picture->load(*database(), progId(), currentId(), &error);
    else if (m_page == PageDrawings)
        loaded = m_drawings->load(&error);
    if (!loaded)
        fail(m_page == PagePicture ? QStringLiteral("LoadProductPicture") : QStringLiteral("GetDrawing"), error);
    // Reached after a failed load as well, so the connection is given back either way.
    database()->ReleaseConnection();
}

// The condition that bounds the card's moves: the products of the start category's kind, narrowed
// to that one category while m_inStartCategory holds. Values are bound by name, so each
// placeholder needs its entry in the map.
SqlCondition CPML::recordSet() const
{
    SqlCondition set;
    set.text = QStringLiteral("对应科目编号=:gd_kind");
    set.values.insert(QStringLiteral("gd_kind"), m_category.kind);
    if (m_inStartCategory) {
        set.text += QStringLiteral(" AND 产品类别ID=:gd_category");
        set.values.insert(QStringLiteral("gd_category"), m_category.id);
    }
    return set;
}

void CPML::showRecord(const Recordset& rs)
{
    // The number boxes are declared without a column, so their amounts are put in here, formatted
    // as numbers.
    for (const auto& number : Numbers)
        m_boxes[number.box]->setText(ValueConverter::NumberText(ValueConverter::ToDouble(rs.Fields(QString::fromUtf8(number.column)))));
    m_outOfUse->setChecked(ValueConverter::ToLong(rs.Fields(QStringLiteral("是否停用"))) != 1);
    // With picture or drawings in view, a move to another product has to reload them, or they
    // would still show the previous product's.
    if (m_page != PageBasic)
        loadPage();
}

void CPML::clearRecord()
{
    // The first clearing lets the card move over the whole kind, as it does after a product it
    // was opened for.
    m_inStartCategory = false;
    // Emptied along with the card, so that a new or missing product does not show the files of the
    // last one.
    m_picture->clear();
    m_drawings->clear();
}

void CPML::setEditableMore(bool on)
{
    m_outOfUse->setEnabled(on);
    m_picture->setEditable(on);
    m_drawings->setEditable(on);
}

void CPML::newStarted(bool copied)
{
    // A copied record keeps the category it was copied with; a blank one gets the start category,
    // with id and name set together because the field holds both.
    if (!copied) {
        m_boxes[BoxCategory]->setValue(m_category.id);
        m_boxes[BoxCategory]->setText(m_category.name);
    }
    if (m_page != PageBasic)
        showPage(PageBasic);
    // Uses the category now in the box, so it must follow the step above. The code proposed comes
    // after the highest one found, for a copy too; when none is found, the code box is left as it
    // is.
    const QString highest =
        CPMLData::highestCode(*database(), ValueConverter::ToLong(m_boxes[BoxCategory]->Value()));
    if (!highest.isEmpty())
        m_boxes[BoxCode]->setText(NextCode(highest));
}

// Tells the user of a refusal itself, so callers just pass the answer on. A card without a system
// has no rights.
bool CPML::hasRight(int right, const QString& refusal)
{
    if (system() && system()->Rights(progId()).HasRight(right))
        return true;
    DialogService::MsgBox(refusal, DialogService::Information, QStringLiteral("提示："));
    return false;
}

bool CPML::canEdit()
{
    return hasRight(UserRights::Edit, QStringLiteral("没有修改单据的权限！"));
}

void CPML::reveal(QWidget* control)
{
    // The boxes' parent is the frame of the basic page. A control outside that frame does not turn
    // the page.
    if (m_page != PageBasic && m_boxes[BoxCode]->parentWidget()->isAncestorOf(control))
        showPage(PageBasic);
}

// The check box says the opposite of the column: checked is out of use.
void CPML::addRecordValues(RowValues& values, qint64, bool)
{
    values.set(QStringLiteral("是否使用"), m_outOfUse->isChecked() ? 0 : 1);
}

// Stores the picture under the id of the record being saved; a false result reports the failure
// through error. Drawings are absent here because their own buttons write them. The log message is
// sent before the attempt, so it does not prove that the picture was stored.
bool CPML::writeLines(qint64 id, bool isNew, QString* error)
{
    emit ErrMessage(QStringLiteral("图片保存处理，图片文件名") + m_picture->fileName().trimmed(), LogLevelInformation,
                    QStringLiteral("图片"));
    return m_picture->save(*database(), progId(), id, isNew, error);
}

void CPML::saveCommitted(qint64)
{
    // Kept apart from writeLines because the transaction can still fail after the picture is
    // written; until the commit the picture must not count as saved.
    m_picture->saved();
}

bool CPML::canDelete()
{
    // Each new delete starts with its warnings unasked; inUse sets the flag again once it has
    // begun asking.
    m_warningsAsked = false;
    return hasRight(UserRights::Delete, QStringLiteral("没有删除单据的权限！"));
}

// Asked once, before the delete's transaction: each use of the product in a bill of materials is
// warned about, and a delete the user goes on with is noted with the user's name. Inside the
// transaction nothing is asked again. A product that documents, journals or the stock ledger use
// has been refused before (the card's master).
bool CPML::inUse(qint64 id, bool* used, QString* error)
{
    *used = false;
    // A repeated call within the same delete reports the product as not used, so the go-ahead
    // already given stands.
    if (m_warningsAsked)
        return true;
    m_warningsAsked = true;
    // Read by the number of CPMLData::Use, so the rows must keep the order of that enumeration and
    // match its count.
    const struct { const char* warning; const char* note; } uses[CPMLData::UseCount] = {
        {"在物料清单（BOM）的组成中，已经有该产品的BOM结构，删除后可能引起错误！",
         "物料清单中，已经有产品物料清单，但被强制删除,用户名："},
        {"在物料清单（BOM）的组成中，已经有产品使用了该物料，删除后可能引起BOM混乱！",
         "物料清单中，已经有产品使用了该物料，但被强制删除,用户名："},
    };
    for (int use = 0; use < CPMLData::UseCount; ++use) {
        bool found = false;
        // A failed query returns false with the error, which is different from a product in use:
        // that returns true with used set.
        if (!CPMLData::productUsed(*database(), id, CPMLData::Use(use), &found, error))
            return false;
        if (!found)
            continue;
        // Any answer but Yes stops the delete by way of used, with error left untouched, and the
        // remaining warning is not asked. With both uses found and confirmed, the user answers two
        // questions and two notes are logged.
        if (DialogService::MsgBox(QString::fromUtf8(uses[use].warning) + QStringLiteral("\r\n\r\n确认删除此记录？"),
                                  DialogService::Question | DialogService::YesNo, QStringLiteral("确认删除？"))
            != DialogService::Yes) {
            *used = true;
            return true;
        }
        emit ErrMessage(QString::fromUtf8(uses[use].note) + system()->AppInfo()->UserName(), LogLevelInformation,
                        masterFormsTitle());
    }
    return true;
}

// Removes the prices, attachments and extra rows that belong to the product before the product
// itself, so the main row goes last. A failing step ends the run, leaving the lines of the
// finished steps in done.
bool CPML::deleteRecord(qint64 id, QStringList* done, QString* error)
{
    const struct { CPMLData::DeleteStep step; const char* prefix; const char* log; } steps[] = {
        {CPMLData::DeletePrices, "删除往来单价数据时出错：", "成功删除往来单价数据,产品ID号=%1 记录数：%2"},
        {CPMLData::DeleteAttachments, "删除数据时出错：", "成功删除数据的附属图片,产品ID号=%1记录数：%2"},
        {CPMLData::DeleteExtras, "删除数据时出错：", "成功删除数据附表(PDMCPMLB,产品ID号=%1 记录数=%2"},
        {CPMLData::DeleteProduct, "删除数据时出错：", "成功删除数据,产品ID号=%1 记录数=%2"},
    };
    for (const auto& step : steps) {
        // A negative count signals an error, while 0 means there was nothing to remove and the run
        // goes on. For product 12 with 3 prices the first line reads 成功删除往来单价数据,产品ID号=12 记录数：3.
        const qint64 rows = CPMLData::deleteStep(*database(), step.step, id, progId());
        if (rows < 0) {
            *error = QString::fromUtf8(step.prefix) + database()->Errors().Description();
            return false;
        }
        *done << QString::fromUtf8(step.log).arg(id).arg(rows);
    }
    return true;
}

void CPML::deleteFailed(const QString& text, int level)
{
    // A warning answered No has been told already; a use of the product is told in a box, once
    // the delete's transaction is over.
    if (text.isEmpty())
        return;
    // Notices are shown in a box here; other levels keep the handling of CardForm.
    if (level == LogLevelNotice)
        DialogService::MsgBox(text, DialogService::Information, QStringLiteral("提示:"));
    else
        CardForm::deleteFailed(text, level);
}

QString CPML::recordName() const
{
    return m_boxes[BoxName]->Text();
}

void CPML::DoGetFormStatus()
{
    CardForm::DoGetFormStatus();
    // The file name carries the program id, so each program id keeps its own picture setting.
    const QString file = GetLayoutFileName(QStringLiteral("CPML%1").arg(progId()), system());
    // The current state serves as the default, so a file without the entry changes nothing; a
    // number other than 0 turns stretching on.
    m_picture->setStretch(ReadSetting(file, QStringLiteral("chk"), QStringLiteral("value"),
                                      QString::number(m_picture->stretch() ? 1 : 0)).toInt() != 0);
}

void CPML::DoSaveFormStatus()
{
    CardForm::DoSaveFormStatus();
    const QString file = GetLayoutFileName(QStringLiteral("CPML%1").arg(progId()), system());
    // File, section and key must stay the same as in DoGetFormStatus, or the saved state is not
    // found again.
    WriteSetting(file, QStringLiteral("chk"), QStringLiteral("value"), QString::number(m_picture->stretch() ? 1 : 0));
}

#include "moc_CPML.cpp"
