#include "FormResizer.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A picker laid out by coordinates: a label, a text box, a line, a grid, and a plain frame that
// holds a button; a panel placed by a layout is left to it.
class PickerForm : public QWidget
{
public:
    PickerForm()
    {
        resize(400, 300);
        label->setGeometry(10, 10, 60, 20);
        box->setGeometry(80, 10, 100, 22);
        line->setFrameShape(QFrame::HLine);
        line->setGeometry(10, 40, 380, 2);
        grid->setGeometry(10, 50, 380, 200);
        frame->setGeometry(200, 260, 200, 40);
        button->setGeometry(100, 5, 80, 30);
        auto* panelLayout = new QVBoxLayout(panel);
        panelLayout->addWidget(inPanel);
        panel->setGeometry(0, 0, 10, 10);
    }

    QLabel* label = new QLabel(QStringLiteral("车牌号码:"), this);
    QLineEdit* box = new QLineEdit(this);
    QFrame* line = new QFrame(this);
    QTableWidget* grid = new QTableWidget(this);
    QFrame* frame = new QFrame(this);
    QPushButton* button = new QPushButton(QStringLiteral("确定(&O)"), frame);
    QWidget* panel = new QWidget(this);
    QLineEdit* inPanel = new QLineEdit(panel);
};

TEST(FormResizer, ScalesEachKindOfControlByTheFormsRatios)
{
    PickerForm form;
    FormResizer resizer;
    resizer.setEnabled(false);
    resizer.Attach(&form);
    resizer.setEnabled(true);
    const QRect inPanel = form.inPanel->geometry();

    form.resize(800, 450);  // twice as wide, one and a half times as high
    resizer.Resize(&form);
    EXPECT_EQ(form.label->geometry(), QRect(20, 15, 60, 20));   // moved only
    EXPECT_EQ(form.box->geometry(), QRect(160, 15, 200, 22));   // keeps its height
    EXPECT_EQ(form.line->geometry(), QRect(20, 60, 760, 2));    // along its length
    EXPECT_EQ(form.grid->geometry(), QRect(20, 75, 760, 300));  // all four
    EXPECT_EQ(form.frame->geometry(), QRect(400, 390, 400, 60));
    EXPECT_EQ(form.button->geometry(), QRect(200, 8, 160, 45));  // inside its frame, same ratios
    EXPECT_EQ(form.inPanel->geometry(), inPanel);                 // the layout's business

    // Back to the design size: the noted places, with no drift.
    form.resize(400, 300);
    resizer.Resize(&form);
    EXPECT_EQ(form.grid->geometry(), QRect(10, 50, 380, 200));

    resizer.setEnabled(false);
    form.resize(800, 600);
    resizer.Resize(&form);
    EXPECT_EQ(form.grid->geometry(), QRect(10, 50, 380, 200));

    QWidget other;
    resizer.setEnabled(true);
    resizer.Resize(&other);
    EXPECT_EQ(form.grid->geometry(), QRect(10, 50, 380, 200));
}

}  // namespace
