#pragma once

#include "MainWinControl.h"

#include <QList>
#include <QPointer>

class QToolButton;

// A rebar: bands lined up along the top of the widget it is created in, each carrying one child
// (a toolbar host, a toolbar) behind a grip and an optional caption. It keeps the width of that
// widget and takes the height its rows need; SizeChanged tells when that height changed, so that
// the holder can follow. A band whose child does not fit shows a chevron; pressing it raises
// ChevronPushed with the band's id and the chevron's rectangle in twips on the screen.
//
// Bands are addressed by their position from 0 (BandIndex) or by the id AddBand returned.
class cReBar : public MainWinControl
{
    Q_OBJECT

public:
    // Flags of AddBand's Style, to be added together.
    enum BandStyle { BandBreak = 1, BandFixedSize = 2, BandChevron = 64 };

    explicit cReBar(QWidget* parent = nullptr);
    ~cReBar() override;

    // Places the rebar at the top of Parent and keeps it as wide as Parent.
    Q_INVOKABLE void CreateRebar(QWidget* Parent);
    // The band's id (from 1), or 0 when there is no child or another band has the key (keys
    // compare without regard to case).
    Q_INVOKABLE int AddBand(QWidget* Child, const QString& Key, const QString& Caption = QString(),
                            int Style = BandChevron);
    Q_INVOKABLE int BandCount() const { return int(m_bands.size()); }
    // Position of the band with the key, -1 when there is none.
    Q_INVOKABLE int BandIndex(const QString& Key) const;
    // The key of the band with the id, empty when there is none.
    Q_INVOKABLE QString BandKey(int Id) const;
    Q_INVOKABLE int BandId(int Index) const;
    Q_INVOKABLE QWidget* BandChild(int Index) const;
    Q_INVOKABLE bool BandVisible(int Index) const;
    Q_INVOKABLE void SetBandVisible(int Index, bool Visible);
    // Takes every band away; the children stay the rebar's, hidden.
    Q_INVOKABLE void RemoveAllBands();
    // Lets go of the widget the rebar was created in, after RemoveAllBands.
    Q_INVOKABLE void DestroyRebar();

    // Lays the bands out again for the current width.
    Q_INVOKABLE void LayoutBands();
    // The height in pixels that the rows need.
    Q_INVOKABLE int RebarSize() const;

    QToolButton* chevron(int index) const;
    QRect bandRect(int index) const;
    QSize sizeHint() const override;

signals:
    void SizeChanged();
    void ChevronPushed(int BandId, float Left, float Top, float Right, float Bottom);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateOpaque();

    struct Band
    {
        int id = 0;
        QString key;
        QString caption;
        int style = 0;
        bool visible = true;
        QPointer<QWidget> child;
        QToolButton* chevron = nullptr;
        QRect rect;
    };

    int headerWidth(const Band& band) const;
    int childHeight(const Band& band) const;
    void layoutRow(const QList<int>& row, int top, int rowHeight);
    void pushChevron(int id);

    QToolButton* ensureChevron(Band& band);

    QList<Band> m_bands;
    QPointer<QWidget> m_holder;
    int m_nextId = 1;
    int m_rowsHeight = 0;
    bool m_laying = false;
};
