/*
 * Builds a small form with one control of each kind and checks how recording its design and then
 * scaling it move and size them. Recording stores each place in the control's Tag property and may
 * resize the form to suit the screen; scaling works from the recorded places and the form's
 * current size. Recording must therefore come first, and the tests set the form's size themselves
 * afterwards so that the factors are known.
 */
#include "ControlLayout.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include "VSFlexGrid.h"
#include "jqTxt_S.h"

namespace {

// The parent owns the control, and the rectangle is in the parent's coordinates.
template <class T> T* place(QWidget* parent, const char* name, QRect rect)
{
    auto* control = new T(parent);
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(rect);
    return control;
}

// The design is 400 by 300 pixels. The pointers are borrowed: the controls are children of form,
// directly or through a container, and go with it.
struct Card
{
    Card()
    {
        form.resize(400, 300);
        text = place<QLineEdit>(&form, "Text1", {30, 20, 100, 24});
        label = place<QLabel>(&form, "Label1", {10, 20, 18, 16});
        check = place<QCheckBox>(&form, "Check1", {200, 20, 80, 20});
        grid = place<VSFlexGrid>(&form, "Vs", {10, 100, 380, 190});
        box = place<jqTxt_S>(&form, "jqTxt(0)", {200, 50, 150, 24});
        frame = place<QGroupBox>(&form, "Frame1", {10, 50, 180, 40});
        inner = place<QLineEdit>(frame, "Text2", {10, 10, 100, 22});
        line = place<QFrame>(&form, "Line1", {10, 95, 380, 3});
        line->setFrameShape(QFrame::HLine);
        graphic = place<QPushButton>(&form, "Command1", {300, 260, 80, 30});
        // This property sets the graphical button apart from a plain one.
        graphic->setProperty("Style", 1);
        auto* row = new QWidget(&form);
        row->setObjectName(QStringLiteral("Toolbar1"));
        row->setGeometry(0, 0, 400, 16);
        auto* layout = new QHBoxLayout(row);
        laidOut = new QPushButton(row);
        laidOut->setObjectName(QStringLiteral("Button1"));
        // The layout, not a recorded design place, decides where this button goes.
        layout->addWidget(laidOut);
    }

    QWidget form;
    QLineEdit* text;
    QLabel* label;
    QCheckBox* check;
    VSFlexGrid* grid;
    jqTxt_S* box;
    QGroupBox* frame;
    QLineEdit* inner;
    QFrame* line;
    QPushButton* graphic;
    QPushButton* laidOut;
};

TEST(ControlLayout, RecordWritesTheDesignPlaceInTwipsAndFitsTheScreen)
{
    Card card;
    RecordControlLayout(&card.form);
    // Left, top, width and height at 15 twips to the pixel: 30, 20, 100, 24 gives 450, 300, 1500,
    // 360.
    EXPECT_EQ(card.text->property("Tag").toString(), QStringLiteral("450 300 1500 360 "));
    // A line stores its two end points instead: x runs from 10 * 15 to (10 + 380) * 15, and y is
    // the middle of the 3 pixel frame, 96 * 15.
    EXPECT_EQ(card.line->property("Tag").toString(), QStringLiteral("150 1440 5850 1440 "));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The form grows only on screens wider than 640 pixels (9600 twips). At 800 by 600 it would
    // become 500 by 375.
    if (screen.width() * 15 > 9600)
        EXPECT_EQ(card.form.size(), QSize(qRound(400 * screen.width() * 15 / 9600.0),
                                         qRound(300 * screen.height() * 15 / 7200.0)));
    else
        EXPECT_EQ(card.form.size(), QSize(400, 300));
}

TEST(ControlLayout, ScalingFollowsEachKindOfControl)
{
    Card card;
    RecordControlLayout(&card.form);
    const QRect laidOut = card.laidOut->geometry();
    // Twice the design size both ways, whatever size recording left the form at.
    card.form.resize(800, 600);
    ScaleControlLayout(&card.form);
    EXPECT_EQ(card.text->geometry(), QRect(60, 40, 200, 24));        // keeps its height
    EXPECT_EQ(card.label->geometry(), QRect(20, 40, 18, 16));        // moves only
    EXPECT_EQ(card.check->geometry(), QRect(400, 40, 80, 20));
    EXPECT_EQ(card.grid->geometry(), QRect(20, 200, 760, 380));      // scales fully
    // Unlike the plain line edit, this box takes the height factor too, 24 to 48.
    EXPECT_EQ(card.box->geometry(), QRect(400, 100, 300, 48));
    EXPECT_EQ(card.inner->geometry(), QRect(20, 20, 200, 22));       // within its frame
    EXPECT_EQ(card.graphic->geometry(), QRect(600, 520, 160, 30));   // graphical button keeps its height
    EXPECT_EQ(card.line->geometry().width(), 760);
    EXPECT_EQ(card.line->geometry().height(), 3);
    EXPECT_EQ(card.laidOut->geometry(), laidOut);                    // a Qt layout places its own

    // Back to the design size: no rounding piles up.
    card.form.resize(400, 300);
    ScaleControlLayout(&card.form);
    EXPECT_EQ(card.text->geometry(), QRect(30, 20, 100, 24));
    EXPECT_EQ(card.grid->geometry(), QRect(10, 100, 380, 190));
}

TEST(ControlLayout, DocumentListsKeepLabelsAtTheirLeft)
{
    Card card;
    RecordControlLayout(&card.form);
    card.form.resize(800, 600);
    ScaleControlLayout(&card.form, LayoutRules::DocumentList);
    // Only the left edge is held at 10; the top still doubles from 20 to 40.
    EXPECT_EQ(card.label->geometry(), QRect(10, 40, 18, 16));
    EXPECT_EQ(card.check->geometry(), QRect(400, 40, 80, 20));
    EXPECT_EQ(card.text->geometry(), QRect(60, 40, 200, 24));
}

TEST(ControlLayout, NothingHappensBeforeTheDesignIsRecorded)
{
    Card card;
    card.form.resize(800, 600);
    ScaleControlLayout(&card.form);
    // With no recorded design to scale from, the control stays put although the form has doubled.
    EXPECT_EQ(card.text->geometry(), QRect(30, 20, 100, 24));
}

}  // namespace
