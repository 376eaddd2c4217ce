/*
 * Tests small form controls one at a time: a button, a link label, a combo, a spinner, a check
 * box, a shadow label and a panel. The input tests send simulated mouse and key events and record
 * the signals raised, while the drawing tests grab or render a control and read its pixels. Object
 * names such as Cmd(2) matter here, since the number in brackets comes back as the index in the
 * signal, and a name without one gives -1. The link tests share a fixture that swaps the static
 * handler for opening addresses and has to clear it afterwards.
 */
#include "ASpinnerBox.h"
#include "Button2.h"
#include "CheckBox_XP.h"
#include "Panel.h"
#include "ShadowLabel.h"
#include "XPCombo.h"
#include "dLinkLabel.h"

#include "Shell.h"

#include <QAbstractItemView>
#include <QGlyphRun>
#include <QLineEdit>
#include <QPainter>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

// ---- Button2 -------------------------------------------------------------------------------

TEST(Button2, EveryWayOfPressingItClicksUnlessLockedOrDisabled)
{
    struct Case
    {
        const char* name;
        bool locked;
        bool enabled;
        int clicks;
    };
    // Four presses are made in each case: the mouse, Space, Return and the Alt+S mnemonic. A plain
    // button must report all four, a locked or disabled one none.
    for (const Case& c : {Case{"plain", false, true, 4}, Case{"locked", true, true, 0}, Case{"disabled", false, false, 0}}) {
        SCOPED_TRACE(c.name);
        QWidget window;
        Button2 button(QStringLiteral("保存(&S)"), &window);
        button.setObjectName(QStringLiteral("Cmd(2)"));
        window.show();
        window.activateWindow();
        // Qt delivers shortcuts such as Alt+S only in the active window, so nothing is pressed
        // before the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        button.setFocus();
        button.setLocked(c.locked);
        button.setEnabled(c.enabled);
        QList<int> indexes;
        QObject::connect(&button, &Button2::Click, &button, [&](int i) { indexes << i; });
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::keyClick(&button, Qt::Key_Space);
        QTest::keyClick(&button, Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);  // the mnemonic presses it a moment later
        (void)QTest::qWaitFor([&] { return indexes.size() >= c.clicks && !button.isDown(); }, 2000);
        // The expected list is c.clicks copies of 2, the index in Cmd(2): {2, 2, 2, 2} for the
        // plain button and an empty list for the others.
        EXPECT_EQ(indexes, QList<int>(c.clicks, 2));
        EXPECT_EQ(button.isDown(), false);
    }
}

TEST(Button2, DrawnStylesFillWithTheirColours)
{
    Button2 button(QStringLiteral("  报表"));
    button.resize(120, 30);
    button.setStyle(13);
    // Read from the high byte down this is blue F9, green F3, red EE, which is why red is checked
    // against 0xEE and blue against 0xF9.
    button.setBackColor(0xF9F3EE);   // Windows colour values: red in the low byte
    button.setBlendColor(0xE0E0E0);
    const QImage image = button.grab().toImage();
    // The fill must be near the back colour at the top and near the blend colour at the bottom.
    // Rows 1 and 28 lie one pixel inside the edges of the 30-pixel button, and the middle column
    // keeps clear of its sides.
    const QColor top = image.pixelColor(60, 1);
    const QColor bottom = image.pixelColor(60, 28);
    EXPECT_NEAR(top.red(), 0xEE, 4);
    EXPECT_NEAR(top.green(), 0xF3, 4);
    EXPECT_NEAR(top.blue(), 0xF9, 4);
    for (int channel : {bottom.red(), bottom.green(), bottom.blue()})
        EXPECT_NEAR(channel, 0xE0, 4);
}

// ---- dLinkLabel ----------------------------------------------------------------------------

class LinkLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Records each address in opened instead of having it opened.
        Shell::setHandler([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        link.setObjectName(QStringLiteral("lnklbl(3)"));
        link.show();
        QObject::connect(&link, &dLinkLabel::Click, &link, [this](int i) { clicks << i; });
    }
    // The handler captures this, so it must be cleared before the fixture is destroyed; a later
    // call would reach a dead object.
    void TearDown() override { Shell::setHandler({}); }

    dLinkLabel link;
    QList<int> clicks;
    QStringList opened;
};

TEST_F(LinkLabelTest, AClickOrEnterRaisesClickAndOpensTheTarget)
{
    link.setCaption(QStringLiteral("[修改密码]"));
    link.setUrl(QStringLiteral("https://example.invalid/"));
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(link.focusPolicy(), Qt::TabFocus) << "setting the caption keeps the label reachable by Tab";
    link.setFocus();
    QTest::keyClick(&link, Qt::Key_Return);
    // The click and the key each add one entry, with index 3 taken from lnklbl(3), and each opens
    // the address once.
    EXPECT_EQ(clicks, (QList<int>{3, 3}));
    EXPECT_EQ(opened, QStringList(2, QStringLiteral("https://example.invalid/")));
}

// The size follows each new caption and font, never an earlier measure.
TEST_F(LinkLabelTest, ResizesForEachNewCaptionAndFont)
{
    link.setCaption(QStringLiteral("[帮助]"));
    // Kept to show that the label shrinks again: after a longer caption, the short one must give
    // exactly this size.
    const QSize small = link.size();
    link.setCaption(QStringLiteral("[修改密码]"));
    EXPECT_GT(link.width(), small.width());
    link.setCaption(QStringLiteral("[帮助]"));
    EXPECT_EQ(link.size(), small);

    QFont bigger = link.font();
    bigger.setPointSize(bigger.pointSize() * 3);
    link.setFont(bigger);
    // The caption is the same text as before, yet setting it must measure it again with the larger
    // font instead of reusing the earlier size.
    link.setCaption(QStringLiteral("[帮助]"));
    EXPECT_GT(link.height(), small.height());
    EXPECT_GT(link.width(), small.width());
}

TEST_F(LinkLabelTest, ANoTargetOrDisabledLinkOpensNothing)
{
    link.setCaption(QStringLiteral("[关于软件]"));
    // Without a target the click still raises Click, which is the single entry expected below, but
    // opens nothing. Once a target is set, the disabled label must ignore both mouse buttons.
    QTest::mouseClick(&link, Qt::LeftButton);
    link.setUrl(QStringLiteral("https://example.invalid/"));
    link.setEnabled(false);
    QTest::mouseClick(&link, Qt::LeftButton);
    QTest::mouseClick(&link, Qt::RightButton);
    EXPECT_EQ(clicks, QList<int>{3});
    EXPECT_TRUE(opened.isEmpty());
}

// The main window lines its links up by their widths: each takes the width of its caption.
TEST_F(LinkLabelTest, SizesItselfToItsCaptionShownAsPlainText)
{
    link.setCaption(QStringLiteral("<b>x</b>"));
    // Read as markup the caption would show a single x. Shown as typed it has eight characters, so
    // it must be wider than four times an x.
    const int markup = link.width();
    link.setCaption(QStringLiteral("[显示预警]"));
    EXPECT_GT(markup, QFontMetrics(link.font()).horizontalAdvance(QStringLiteral("x")) * 4);
    EXPECT_GE(link.width(), QFontMetrics(link.font()).horizontalAdvance(QStringLiteral("[显示预警]")));
}

// The label measures and draws its caption as the style's plain text drawing would: the size of
// the text's bounding box, and the same pixels, whatever the alignment and the text.
TEST_F(LinkLabelTest, MeasuresAndDrawsItsCaptionAsTheStyleDoes)
{
    const Qt::Alignment alignments[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignBottom,
                                        Qt::AlignHCenter | Qt::AlignTop};
    const QString captions[] = {QStringLiteral("[修改密码]"), QStringLiteral("意见与建议 "), QStringLiteral("Tel 0551-1234"),
                                QStringLiteral("a&b")};
    for (const Qt::Alignment alignment : alignments) {
        for (const QString& caption : captions) {
            SCOPED_TRACE(caption.toStdString());
            link.setAlignment(alignment);
            link.setCaption(caption);
            // Centring is left out when measuring, so the text sits at an edge of an area far
            // larger than any caption here. Only the size of the resulting box is compared, not
            // its place.
            const int flags = int(alignment & ~(Qt::AlignVCenter | Qt::AlignHCenter));
            EXPECT_EQ(link.sizeHint(), QFontMetrics(link.font()).boundingRect(0, 0, 2000, 2000, flags, caption).size());

            // The spare 7 by 5 pixels give the alignment room to matter; at the exact size hint a
            // wrong alignment could go unnoticed.
            link.resize(link.sizeHint() + QSize(7, 5));
            // The style paints the expected picture on the label's own background colour. The
            // grabbed picture is converted to this same format because QImage treats images of
            // different formats as unequal.
            QImage expected(link.size(), QImage::Format_ARGB32_Premultiplied);
            expected.fill(link.palette().color(QPalette::Window));
            QPainter painter(&expected);
            painter.setFont(link.font());
            link.style()->drawItemText(&painter, link.rect(), int(alignment) | Qt::TextForceLeftToRight, link.palette(),
                                       true, caption, link.foregroundRole());
            painter.end();
            EXPECT_EQ(link.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
        }
    }
}

// ---- XPCombo, ASpinnerBox, CheckBox_XP ------------------------------------------------------

TEST(XPCombo, KeepsTypedTextAndRefusesWhatItDoesNotHave)
{
    XPCombo combo;
    combo.show();
    // This text matches no item, so ListIndex must stay at -1 while items are added, and the first
    // item must not replace the text.
    combo.setText(QStringLiteral("张三"));
    combo.AddItem(QStringLiteral("admin"));
    combo.AddItem(QStringLiteral("李四"));
    EXPECT_EQ(combo.Text(), QStringLiteral("张三"));
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.ListCount(), 2);

    // List positions count from 0: with two items, 5 is refused and changes nothing, while 1 is
    // the second item.
    combo.setListIndex(5);
    EXPECT_EQ(combo.ListIndex(), -1);
    combo.setListIndex(1);
    EXPECT_EQ(combo.Text(), QStringLiteral("李四"));

    // 7 is not one of the styles, and the combo must report DropDownCombo after it.
    combo.setStyle(7);
    EXPECT_EQ(combo.Style(), int(XPCombo::DropDownCombo));
    combo.setStyle(XPCombo::FreeEntry);
    // In the FreeEntry style a request to open the list must do nothing; back in DropDownCombo the
    // same call opens it.
    combo.showPopup();
    EXPECT_FALSE(combo.view()->isVisible());
    combo.setStyle(XPCombo::DropDownCombo);
    combo.showPopup();
    EXPECT_TRUE(combo.view()->isVisible());
    combo.hidePopup();
}

TEST(XPCombo, ChangeOnTypingAndClickOnChoosing)
{
    XPCombo combo;
    combo.AddItem(QStringLiteral("a"));
    combo.AddItem(QStringLiteral("b"));
    combo.show();
    combo.setFocus();
    QSignalSpy change(&combo, &XPCombo::Change);
    QSignalSpy click(&combo, &XPCombo::Click);
    // Typing x raises Change once. Choosing an item with Down raises Click once and must not add a
    // second Change.
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("x"));
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(click.count(), 1);
}

// The sign-in window wraps month and day in its Change handler; the box must let the value
// pass the end and take the wrapped value back.
TEST(ASpinnerBox, AHandlerCanWrapTheValueItIsGiven)
{
    ASpinnerBox month;
    month.setObjectName(QStringLiteral("Spinner(1)"));
    QList<std::pair<int, int>> seen;
    QObject::connect(&month, &ASpinnerBox::Change, &month, [&](int index, int v) {
        // The value is stored before it is wrapped, because setValue raises Change again from
        // inside this handler. Storing it later would put the wrapped value ahead of the one that
        // caused it.
        seen.append({index, v});
        if (v > 12)
            month.setValue(1);
        else if (v < 1)
            month.setValue(12);
    });
    month.setValue(12);
    month.show();
    month.setFocus();
    QTest::keyClick(&month, Qt::Key_Up);
    EXPECT_EQ(month.Value(), 1);
    QTest::keyClick(&month, Qt::Key_Down);
    EXPECT_EQ(month.Value(), 12);
    // Setting 12 gives the first pair. Up gives 13, which is wrapped to 1, and Down gives 0, which
    // is wrapped to 12. The first number of each pair is the index from Spinner(1).
    EXPECT_EQ(seen, (QList<std::pair<int, int>>{{1, 12}, {1, 13}, {1, 1}, {1, 0}, {1, 12}}));
}

TEST(CheckBox_XP, ValueIsZeroOrOneAndEveryChangeClicks)
{
    CheckBox_XP box;
    box.setObjectName(QStringLiteral("chkRemberme"));
    QList<int> clicks;
    QObject::connect(&box, &CheckBox_XP::Click, &box, [&](int i) { clicks << i; });
    box.setValue(1);
    // 2 leaves Value at 1 and raises no Click, so the two entries expected below come from
    // setValue(1) and from Space.
    box.setValue(2);
    EXPECT_EQ(box.Value(), 1);
    box.show();
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_EQ(box.Value(), 0);
    EXPECT_EQ(clicks, (QList<int>{-1, -1}));
}

// ---- ShadowLabel, Panel ----------------------------------------------------------------------

TEST(ShadowLabel, TakesTheWidthOfItsTextUnlessToldNotTo)
{
    ShadowLabel label;
    label.setCaption(QStringLiteral("登录用户：admin"));
    const int shortWidth = label.width();
    label.setCaption(QStringLiteral("登录用户：admin  登录日期：2024-05-06"));
    EXPECT_GT(label.width(), shortWidth);
    EXPECT_GE(label.width(), QFontMetrics(label.font()).horizontalAdvance(label.Caption()));
    // The width is the text's advance plus the shadow's room, whatever the caption holds.
    for (const QString& text : {QStringLiteral("当前位置："), QStringLiteral("  当前位置： "), QStringLiteral("会计期间：12  "),
                                QStringLiteral("Status 7"), QStringLiteral("x"), QStringLiteral("&Mnemonic\tand tab"),
                                QStringLiteral("登录用户：admin  登录日期：14 Dec 2026")}) {
        label.setCaption(text);
        // The shadow's room is 4 pixels. Leading and trailing spaces, the ampersand and the tab
        // count just as horizontalAdvance measures them.
        EXPECT_EQ(label.width(), QFontMetrics(label.font()).horizontalAdvance(text) + 4) << text.toStdString();
    }

    // With automatic sizing off, the width given by resize must outlast a new caption.
    label.setAutoSize(false);
    label.resize(387, 40);
    label.setCaption(QStringLiteral("正在加载控件,请稍候..."));
    EXPECT_EQ(label.width(), 387);
}

TEST(ShadowLabel, DrawsTheTextAndItsShadow)
{
    ShadowLabel label;
    label.setForeColor(0x0000FF);    // red
    label.setShadowColor(0xFF0000);  // blue
    label.setCaption(QStringLiteral("维修委托单"));
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    label.render(&image);
    // One pixel close to each pure colour is enough. The limits of 200 and 60 pass over the white
    // ground and the paler pixels of smoothed glyph edges.
    bool red = false;
    bool blue = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red = red || (c.red() > 200 && c.green() < 60 && c.blue() < 60);
            blue = blue || (c.blue() > 200 && c.red() < 60 && c.green() < 60);
        }
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
}

// Captions are Chinese: the glyphs must come from a font that has them, not from boxes of a
// Latin font.
TEST(ChineseText, IsShapedWithACjkFont)
{
    for (QWidget* w : std::initializer_list<QWidget*>{new ShadowLabel, new Button2, new dLinkLabel}) {
        // The text is laid out here with the font of each control, so the glyph runs name the real
        // fonts that Qt picked for the characters. The family set on the control alone would not
        // show a fallback.
        QTextLayout layout(QStringLiteral("维修委托单结算"), w->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        ASSERT_FALSE(runs.isEmpty());
        for (const QGlyphRun& run : runs) {
            // A run without glyphs draws nothing, so its font does not matter.
            if (run.glyphIndexes().isEmpty())
                continue;
            // The family name itself must hold CJK, so the machine that runs this test needs such
            // a font installed.
            EXPECT_TRUE(run.rawFont().familyName().contains(QLatin1String("CJK"))) << run.rawFont().familyName().toStdString();
            EXPECT_FALSE(run.glyphIndexes().contains(0));  // glyph 0 is the missing-glyph box
        }
        delete w;
    }
}

TEST(Panel, FramedModeDrawsItsEdgeAndRedrawHoldsPainting)
{
    Panel panel;
    panel.resize(50, 20);
    // All three channels are equal, so this grey is the same in Windows and in Qt byte order.
    panel.setBackColor(0xC0C0C0);
    const QRgb back = qRgb(0xC0, 0xC0, 0xC0);
    EXPECT_EQ(panel.grab().toImage().pixel(0, 0), back);
    panel.setMode(Panel::Framed);
    // 9 is not a mode, so it must be refused and leave Framed in force.
    panel.setMode(9);
    EXPECT_EQ(panel.Mode(), int(Panel::Framed));
    // The corner pixel belongs to the edge and must change, while (25, 10), the middle of the 50 ×
    // 20 panel, keeps the back colour.
    EXPECT_NE(panel.grab().toImage().pixel(0, 0), back);
    EXPECT_EQ(panel.grab().toImage().pixel(25, 10), back);

    panel.setRedraw(false);
    EXPECT_FALSE(panel.updatesEnabled());
    panel.setRedraw(true);
    EXPECT_TRUE(panel.updatesEnabled());
}
