#pragma once

#include <QList>
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLabel;

// The legend of a list's colour scheme, on the list's row of the label "以上单据：": for each rule a
// small square filled with the rule's colour and its text. Entries are the elements 1, 2, … of the
// control arrays shapeSign and lblSign; element 0 of each is the hidden template pair.
class ColorLegend : public QWidget
{
    Q_OBJECT

public:
    explicit ColorLegend(QWidget* parent = nullptr);

    // Entries shown, the template pair not counted.
    int count() const { return int(m_squares.size()) - 1; }
    // The square and the label of an entry (0: the template); null past the last entry.
    QFrame* shapeSign(int index) const;
    QLabel* lblSign(int index) const;

    // Adds the next entry. The square takes the colour number (red in the lowest byte) unless
    // hasColor is false, when it keeps the template's fill.
    void addEntry(const QString& text, bool hasColor, quint32 color);

private:
    QHBoxLayout* m_layout = nullptr;
    QList<QFrame*> m_squares;
    QList<QLabel*> m_labels;
};
