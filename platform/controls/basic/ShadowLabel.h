#pragma once

#include "CaptionText.h"

#include <QString>
#include <QWidget>

// A label whose text carries a soft shadow, for titles and the wait notice. With AutoSize on it
// takes the size of its text whenever the text or font changes, so that callers can line labels
// up by their widths.
class ShadowLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(qint64 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(qint64 ShadowColor READ ShadowColor WRITE setShadowColor)
    Q_PROPERTY(bool ShadowVisible READ ShadowVisible WRITE setShadowVisible)

public:
    enum AlignmentValue { LeftJustify = 0, RightJustify = 1, Center = 2 };

    explicit ShadowLabel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    // Windows colour values (red in the low byte); -1 uses the palette.
    qint64 ForeColor() const { return m_foreColor; }
    void setForeColor(qint64 color);
    qint64 ShadowColor() const { return m_shadowColor; }
    void setShadowColor(qint64 color);
    bool ShadowVisible() const { return m_shadowVisible; }
    void setShadowVisible(bool on);

    // Paints at once, for callers that show the label and then keep the event loop busy.
    Q_INVOKABLE void Refresh();
    Q_INVOKABLE QString typeName() const { return QStringLiteral("SHADOWLABEL"); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitToText();

    QString m_caption;
    // The caption laid out once for the shadow and the text, and kept for later paints.
    mutable CaptionText m_text;
    qint64 m_foreColor = -1;
    qint64 m_shadowColor = -1;
    int m_alignment = LeftJustify;
    bool m_autoSize = true;
    bool m_shadowVisible = true;
};
