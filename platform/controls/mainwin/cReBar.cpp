/*
 * Arranges child widgets in rows across the top of a holder widget and signals when the height of
 * those rows changes. Changes to the bands, a new width of the holder or the bar, and layout
 * requests from children all lead to LayoutBands. It groups the visible bands into rows, lets
 * layoutRow share out the width, and then fits the bar's own height. The rectangles it stores in
 * the bands are what paintEvent draws from, so a changed band shows correctly only after another
 * layout.
 */
#include "cReBar.h"

#include "FrameLines.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>

namespace {
// Space at the left of a band for its grip; a band with BandFixedSize has no grip and keeps only
// RowMargin there.
constexpr int GripWidth = 8;
constexpr int RowMargin = 2;
constexpr int ChevronWidth = 14;
}

cReBar::cReBar(QWidget* parent)
    : MainWinControl(parent)
{
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateOpaque();
}

// The bar's shade covers all of it; only a translucent shade needs the background under it.
void cReBar::updateOpaque()
{
    setAttribute(Qt::WA_OpaquePaintEvent, palette().color(QPalette::Button).alpha() == 255);
}

cReBar::~cReBar()
{
    if (m_holder)
        m_holder->removeEventFilter(this);
}

void cReBar::CreateRebar(QWidget* Parent)
{
    if (m_holder)
        m_holder->removeEventFilter(this);
    m_holder = Parent;
    if (!Parent)
        return;
    if (parentWidget() != Parent)
        setParent(Parent);
    Parent->installEventFilter(this);
    setGeometry(0, 0, Parent->width(), RebarSize());
    // setParent hides a widget, so this is needed even if the bar was visible under its former
    // parent.
    show();
    LayoutBands();
}

int cReBar::AddBand(QWidget* Child, const QString& Key, const QString& Caption, int Style)
{
    // Empty keys are not compared, so several bands may go without one.
    if (!Child || (!Key.isEmpty() && BandIndex(Key) >= 0))
        return 0;
    Band band;
    // The counter is not reset by RemoveAllBands, so an id a caller still holds cannot come to
    // mean a later band.
    band.id = m_nextId++;
    band.key = Key;
    band.caption = Caption;
    band.style = Style;
    band.child = Child;
    // The bar becomes the child's Qt parent and deletes it along with itself. Reparenting also
    // hides the child; layoutRow shows it again.
    Child->setParent(this);
    m_bands.append(band);
    LayoutBands();
    return band.id;
}

int cReBar::BandIndex(const QString& Key) const
{
    for (int i = 0; i < m_bands.size(); ++i) {
        if (m_bands.at(i).key.compare(Key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString cReBar::BandKey(int Id) const
{
    for (const Band& band : m_bands) {
        if (band.id == Id)
            return band.key;
    }
    return QString();
}

int cReBar::BandId(int Index) const
{
    return Index >= 0 && Index < m_bands.size() ? m_bands.at(Index).id : 0;
}

QWidget* cReBar::BandChild(int Index) const
{
    // Also null when the child was destroyed elsewhere, since the band holds it in a QPointer.
    // Such a band keeps its index but takes no space.
    return Index >= 0 && Index < m_bands.size() ? m_bands.at(Index).child.data() : nullptr;
}

bool cReBar::BandVisible(int Index) const
{
    return Index >= 0 && Index < m_bands.size() && m_bands.at(Index).visible;
}

void cReBar::SetBandVisible(int Index, bool Visible)
{
    if (Index < 0 || Index >= m_bands.size())
        return;
    m_bands[Index].visible = Visible;
    LayoutBands();
}

QToolButton* cReBar::chevron(int index) const
{
    if (index < 0 || index >= m_bands.size())
        return nullptr;
    // The button is made on demand even from this const getter; it stays hidden until a layout
    // finds the child cut off.
    auto* self = const_cast<cReBar*>(this);
    return self->ensureChevron(self->m_bands[index]);
}

// A band's chevron shows only while its child is cut off, so it is made then (or when asked for).
QToolButton* cReBar::ensureChevron(Band& band)
{
    if (!band.chevron) {
        band.chevron = new QToolButton(this);
        band.chevron->setText(QStringLiteral("»"));
        band.chevron->setAutoRaise(true);
        band.chevron->setFocusPolicy(Qt::NoFocus);
        band.chevron->hide();
        // The id is captured rather than the band's address or index, because the list may move
        // its elements or be cleared after the connection is made.
        const int id = band.id;
        connect(band.chevron, &QToolButton::clicked, this, [this, id] { pushChevron(id); });
    }
    return band.chevron;
}

QRect cReBar::bandRect(int index) const
{
    return index >= 0 && index < m_bands.size() && m_bands.at(index).visible ? m_bands.at(index).rect : QRect();
}

void cReBar::RemoveAllBands()
{
    for (Band& band : m_bands) {
        if (band.child)
            band.child->hide();
        delete band.chevron;
    }
    m_bands.clear();
    LayoutBands();
}

void cReBar::DestroyRebar()
{
    // Done while the holder is still set: laying out the empty list brings the height to 0 and
    // raises SizeChanged if there were rows.
    RemoveAllBands();
    if (m_holder)
        m_holder->removeEventFilter(this);
    m_holder = nullptr;
    hide();
}

int cReBar::headerWidth(const Band& band) const
{
    // A caption 40 pixels wide gives 8 + 40 + 4 = 52, or 2 + 40 + 4 = 46 with BandFixedSize.
    // layoutRow starts the child at this offset, so it has to agree with where paintEvent draws
    // grip and caption.
    int width = (band.style & BandFixedSize) ? RowMargin : GripWidth;
    if (!band.caption.isEmpty())
        width += fontMetrics().horizontalAdvance(band.caption) + 4;
    return width;
}

int cReBar::childHeight(const Band& band) const
{
    if (!band.child)
        return 0;
    const int hint = band.child->sizeHint().height();
    // A plain QWidget without a layout has a size hint of -1, in which case its present height
    // counts.
    return hint > 0 ? hint : band.child->height();
}

int cReBar::RebarSize() const
{
    // Follows the same row rules as LayoutBands, and the two must stay in step. Children 22 and 24
    // high in one row and one 20 high after a BandBreak need 28 + 24 = 52.
    int total = 0;
    bool first = true;
    int rowHeight = 0;
    for (const Band& band : m_bands) {
        if (!band.visible || !band.child)
            continue;
        if (!first && (band.style & BandBreak)) {
            total += rowHeight;
            rowHeight = 0;
        }
        first = false;
        rowHeight = qMax(rowHeight, childHeight(band) + 2 * RowMargin);
    }
    return total + rowHeight;
}

QSize cReBar::sizeHint() const
{
    return QSize(m_holder ? m_holder->width() : width(), RebarSize());
}

void cReBar::LayoutBands()
{
    if (m_laying)
        return;
    // The resize calls below can bring resizeEvent straight back here; the flag turns that inner
    // call away. The width is set first because layoutRow shares out width().
    m_laying = true;
    if (m_holder && width() != m_holder->width())
        resize(m_holder->width(), height());
    QList<QList<int>> rows;
    for (int i = 0; i < m_bands.size(); ++i) {
        Band& band = m_bands[i];
        if (!band.visible || !band.child) {
            if (band.child)
                band.child->hide();
            if (band.chevron)
                band.chevron->hide();
            // An empty rectangle makes paintEvent pass over the band.
            band.rect = QRect();
            continue;
        }
        if (rows.isEmpty() || (band.style & BandBreak))
            rows.append(QList<int>());
        rows.last().append(i);
    }
    int top = 0;
    for (const QList<int>& row : rows) {
        int rowHeight = 0;
        for (int i : row)
            rowHeight = qMax(rowHeight, childHeight(m_bands.at(i)) + 2 * RowMargin);
        layoutRow(row, top, rowHeight);
        top += rowHeight;
    }
    // True for a shrinking bar as well. The last laid-out height is compared, not height(), since
    // CreateRebar may already have given the bar its new height and the signal would then be
    // missed.
    const bool grew = top != m_rowsHeight;
    m_rowsHeight = top;
    if (height() != top)
        resize(width(), top);
    // Released before SizeChanged goes out, so a slot that calls LayoutBands gets a real layout.
    m_laying = false;
    update();
    if (grew) {
        updateGeometry();
        emit SizeChanged();
    }
}

void cReBar::layoutRow(const QList<int>& row, int top, int rowHeight)
{
    QList<int> widths;
    QList<int> least;
    int total = 0;
    for (int i : row) {
        const Band& band = m_bands.at(i);
        const int header = headerWidth(band);
        const int want = header + qMax(0, band.child->sizeHint().width());
        widths.append(want);
        // The least width a band may shrink to; one with BandFixedSize gives nothing up.
        least.append((band.style & BandFixedSize) ? want : header + ChevronWidth);
        total += want;
    }
    const int room = width();
    if (total > room) {
        // Bands give way from the right, down to their grip and chevron.
        int deficit = total - room;
        // With 300 pixels for two bands that have 8-pixel headers and children wanting 200 and
        // 150, the wants are 208 and 158, so 66 are lacking. The last band may go down to 22 and
        // gives all 66, leaving 208 and 92.
        for (qsizetype j = widths.size() - 1; j >= 0 && deficit > 0; --j) {
            // A very narrow child can want less than the least width, and the inner qMax keeps
            // that from turning into a negative gift.
            const int give = qMin(deficit, qMax(0, widths[j] - least[j]));
            widths[j] -= give;
            deficit -= give;
        }
    } else if (!widths.isEmpty()) {
        // The last band takes the spare width, even one with BandFixedSize, so that the row fills
        // the bar.
        widths.last() += room - total;
    }

    int x = 0;
    for (qsizetype j = 0; j < row.size(); ++j) {
        Band& band = m_bands[row.at(j)];
        band.rect = QRect(x, top, widths.at(j), rowHeight);
        x += widths.at(j);
        QRect area = band.rect.adjusted(headerWidth(band), RowMargin, 0, -RowMargin);
        // Measured before the chevron takes its share. The 92-pixel band above leaves 84 for a
        // child wanting 150, so the chevron takes 14 and the child gets 70. Without BandChevron
        // the child is merely narrowed.
        const bool cut = band.child->sizeHint().width() > area.width();
        if (cut && (band.style & BandChevron)) {
            area.setRight(area.right() - ChevronWidth);
            QToolButton* chevron = ensureChevron(band);
            chevron->setGeometry(area.right() + 1, area.top(), ChevronWidth, area.height());
            chevron->show();
            chevron->raise();
        } else if (band.chevron) {
            band.chevron->hide();
        }
        const int h = childHeight(band);
        // The child keeps its own height and is centred: 20 high in a row of 28 leaves an area of
        // 24 and an offset of 2.
        band.child->setGeometry(area.left(), area.top() + (area.height() - h) / 2, qMax(0, area.width()), h);
        band.child->show();
    }
}

void cReBar::pushChevron(int id)
{
    for (const Band& band : m_bands) {
        if (band.id != id || !band.chevron)
            continue;
        const QRect local = band.chevron->geometry();
        const QPoint topLeft = mapToGlobal(local.topLeft());
        // QRect::bottomRight() is the last pixel inside; the added point makes the reported corner
        // the outer edge, so a 14-pixel chevron from 100 ends at 114.
        const QPoint bottomRight = mapToGlobal(local.bottomRight()) + QPoint(1, 1);
        emit ChevronPushed(id, float(toTwips(topLeft.x())), float(toTwips(topLeft.y())),
                           float(toTwips(bottomRight.x())), float(toTwips(bottomRight.y())));
        // The loop must not go on after the signal, as a slot may have changed the list of bands.
        return;
    }
}

bool cReBar::event(QEvent* event)
{
    // A band's child asks for other room (a toolbar got buttons, a host a toolbar).
    if (event->type() == QEvent::LayoutRequest)
        LayoutBands();
    // A new palette can make the button colour translucent or solid.
    if (event->type() == QEvent::PaletteChange)
        updateOpaque();
    return MainWinControl::event(event);
}

bool cReBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_holder && event->type() == QEvent::Resize)
        LayoutBands();
    return MainWinControl::eventFilter(watched, event);
}

void cReBar::resizeEvent(QResizeEvent* event)
{
    MainWinControl::resizeEvent(event);
    // The sharing of space within rows depends on the width alone, and height changes normally
    // come from LayoutBands itself.
    if (event->size().width() != event->oldSize().width())
        LayoutBands();
}

void cReBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, pal.color(QPalette::Button).lighter(108));
    shade.setColorAt(1, pal.color(QPalette::Button));
    painter.fillRect(rect(), shade);
    for (const Band& band : m_bands) {
        if (band.rect.isEmpty())
            continue;
        const QRect r = band.rect;
        int x = r.left() + RowMargin;
        if (!(band.style & BandFixedSize)) {
            // Each dot is a light square with a dark one drawn over it, one pixel up and left. A
            // row 28 high at the top has dots from y 4 to y 22, three pixels apart.
            for (int y = r.top() + 4; y < r.bottom() - 3; y += 3) {
                painter.fillRect(x + 1, y + 1, 2, 2, pal.color(QPalette::Light));
                painter.fillRect(x, y, 2, 2, pal.color(QPalette::Dark));
            }
            x = r.left() + GripWidth;
        }
        if (!band.caption.isEmpty()) {
            painter.setPen(pal.color(QPalette::ButtonText));
            painter.drawText(QRect(x, r.top(), r.width(), r.height()), Qt::AlignVCenter | Qt::AlignLeft, band.caption);
        }
        FrameLines::vertical(painter, r.right(), r.top() + 1, r.bottom() - 1, pal.color(QPalette::Mid));
        FrameLines::horizontal(painter, r.left(), r.right(), r.bottom(), pal.color(QPalette::Mid));
    }
}

#include "moc_cReBar.cpp"
