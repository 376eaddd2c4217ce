/*
 * Builds the labelled boxes, header band, note, hint and buttons that the channel windows are
 * assembled from. Each function creates its widgets under a Qt parent, which owns and deletes
 * them, and sets object names by which they can be found later. The two box builders take their
 * parent from the grid, so the grid must already be installed on a widget when they are called;
 * the others are given the parent directly.
 */
#include "ChannelWindowParts.h"

#include "ChannelProvider.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace ChannelWindowParts {

QWidget* headerBand(QWidget* parent, const QStringList& titles, const ChannelProvider& provider, bool withHint)
{
    auto* band = new QWidget(parent);
    band->setObjectName(QStringLiteral("picHeader"));
    // A child widget does not paint its own background by default, so without this the white set
    // in the palette would not show.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, Qt::white);
    band->setPalette(palette);
    auto* layout = new QVBoxLayout(band);
    auto* titleRow = new QHBoxLayout;
    for (int i = 0; i < titles.size(); ++i) {
        auto* title = new QLabel(titles.at(i), band);
        title->setObjectName(QStringLiteral("lblTitle(%1)").arg(i));
        QFont font = title->font();
        // The first title is the heading, the rest stay at normal size and weight: with a 10 point
        // default font, title 0 becomes 14 point bold and title 1 stays at 10. An empty list
        // leaves just the stretch in the row.
        font.setBold(i == 0);
        font.setPointSizeF(font.pointSizeF() * (i == 0 ? 1.4 : 1.0));
        title->setFont(font);
        titleRow->addWidget(title);
    }
    titleRow->addStretch();
    layout->addLayout(titleRow);
    auto* providerRow = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("短信服务商："), band);
    caption->setObjectName(QStringLiteral("lblProviderCaption"));
    auto* company = new QLabel(provider.companyName, band);
    company->setObjectName(QStringLiteral("lblProvider"));
    providerRow->addWidget(caption);
    providerRow->addWidget(company);
    providerRow->addStretch();
    // The hint is added after the stretch, which pushes it to the right end of the row while the
    // caption and company stay together on the left.
    if (withHint) {
        auto* hint = new QLabel(QStringLiteral("提示"), band);
        hint->setObjectName(QStringLiteral("lblTip"));
        QFont small = hint->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        hint->setFont(small);
        providerRow->addWidget(hint);
    }
    layout->addLayout(providerRow);
    return band;
}

QLineEdit* accountBox(QGridLayout* grid, int row, int index, const QString& label, bool masked)
{
    QWidget* parent = grid->parentWidget();
    auto* caption = new QLabel(label, parent);
    caption->setObjectName(QStringLiteral("lbl(%1)").arg(index));
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txt(%1)").arg(index));
    // The settings row keeps a text of any length: the box's own limit would cut a longer one
    // without a word, typed or shown again.
    box->setMaxLength(std::numeric_limits<int>::max());
    if (masked) {
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
    }
    // With a buddy set, a mnemonic in the label, such as "&Name", moves the focus to the box.
    caption->setBuddy(box);
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

QPlainTextEdit* messageBox(QGridLayout* grid, int row, const QString& name, const QString& label)
{
    QWidget* parent = grid->parentWidget();
    auto* caption = new QLabel(label, parent);
    caption->setObjectName(QStringLiteral("lbl") + name);
    // The box is several lines high; aligned to the top, the label stands beside its first line
    // rather than its middle.
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next widget instead of putting a tab character into the numbers or the
    // message.
    box->setTabChangesFocus(true);
    // Room for four lines of the box's font plus 12 pixels: a line spacing of 15 gives a fixed
    // height of 72. Longer text scrolls.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 4 + 12);
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

QLabel* note(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("注意：多个接收信息的手机号码之间\",\"分隔;用户签名必须填写"), parent);
    label->setObjectName(QStringLiteral("lblNote"));
    // Wrapping lets the window be narrower than this long sentence.
    label->setWordWrap(true);
    return label;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a QDialog push buttons are auto-default, so Enter pressed in an account box could click
    // one of them. Turning it off leaves the click to a deliberate choice.
    b->setAutoDefault(false);
    return b;
}

QLabel* hintLine(QWidget* parent)
{
    auto* hint = new QLabel(parent);
    hint->setObjectName(QStringLiteral("lblHint"));
    // Selectable text lets the user copy a failure message out of the window.
    hint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return hint;
}

} // namespace ChannelWindowParts
