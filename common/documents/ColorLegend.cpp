#include "ColorLegend.h"

#include "ListGridOle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// The design's spacing: 320 twips from a label to the next square, 12 from a square to its label.
constexpr int kEntryGap = 320 / ListGridOle::TwipsPerPixel;
constexpr int kSquareSide = 11;

QFrame* makeSquare(QWidget* parent, int index)
{
    auto* square = new QFrame(parent);
    square->setObjectName(QStringLiteral("shapeSign(%1)").arg(index));
    square->setFrameShape(QFrame::Box);
    square->setFixedSize(kSquareSide, kSquareSide);
    square->setAutoFillBackground(true);
    return square;
}

QLabel* makeLabel(QWidget* parent, int index, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblSign(%1)").arg(index));
    return label;
}

} // namespace

ColorLegend::ColorLegend(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ColorLegend"));
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    m_squares << makeSquare(this, 0);
    m_labels << makeLabel(this, 0, QStringLiteral("*"));
    m_squares.first()->hide();
    m_labels.first()->hide();
    m_layout->addStretch(1);
}

QFrame* ColorLegend::shapeSign(int index) const
{
    return index >= 0 && index < m_squares.size() ? m_squares.at(index) : nullptr;
}

QLabel* ColorLegend::lblSign(int index) const
{
    return index >= 0 && index < m_labels.size() ? m_labels.at(index) : nullptr;
}

void ColorLegend::addEntry(const QString& text, bool hasColor, quint32 color)
{
    const int index = int(m_squares.size());
    QFrame* square = makeSquare(this, index);
    QLabel* label = makeLabel(this, index, text);
    if (hasColor) {
        QPalette palette = square->palette();
        palette.setColor(QPalette::Window, ListGridOle::toColor(color, palette));
        square->setPalette(palette);
    }
    // Before the stretch that keeps the entries together on the left.
    m_layout->insertSpacing(m_layout->count() - 1, kEntryGap);
    m_layout->insertWidget(m_layout->count() - 1, square, 0, Qt::AlignVCenter);
    m_layout->insertWidget(m_layout->count() - 1, label, 0, Qt::AlignVCenter);
    // The legend comes with the list's first load, when the list is already on the screen: a
    // child added then stays hidden until shown.
    square->show();
    label->show();
    // …and the row it stands in makes room for it.
    updateGeometry();
    m_squares << square;
    m_labels << label;
}

#include "moc_ColorLegend.cpp"
