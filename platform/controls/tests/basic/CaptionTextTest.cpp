#include "CaptionText.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A caption drawn by CaptionText and by QPainter::drawText, each twice (as a shadow and its
// text), onto equal pictures.
QImage paintCaption(bool cached, const QFont& font, const QRect& box, int flags, const QString& text)
{
    QImage image(160, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    CaptionText caption;
    for (const auto& [offset, color] : {std::pair{1, QColor(190, 190, 190)}, std::pair{0, QColor(Qt::black)}}) {
        painter.setPen(color);
        const QRect at = box.translated(offset, offset);
        if (cached)
            caption.draw(&painter, at, flags, text);
        else
            painter.drawText(at, flags, text);
    }
    return image;
}

}  // namespace

// The captions must look exactly as drawText draws them, wherever the alignment puts them and
// when they are wider than their box (cut at its edge).
TEST(CaptionText, DrawsExactlyAsDrawText)
{
    const QFont font = QWidget().font();
    const QString mixed = QStringLiteral("登录用户：admin  登录日期：14 Dec 2026");
    struct Case
    {
        QRect box;
        int flags;
        QString text;
    };
    const Case cases[] = {
        {{4, 4, 150, 20}, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("当前位置：")},
        {{4, 4, 150, 20}, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("[显示预警]")},
        {{3, 5, 151, 27}, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("正在加载控件,请稍候...")},
        {{4, 4, 150, 30}, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Status 7")},
        {{4, 4, 150, 30}, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("  trailing and leading  ")},
        {{4, 4, 150, 30}, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("会计期间：12  ")},
        {{4, 4, 150, 30}, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("  当前位置： ")},
        {{4, 4, 60, 10}, Qt::AlignLeft | Qt::AlignVCenter, mixed},               // cut at the box
        {{4, 4, 60, 10}, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, mixed},
        {{4, 4, 150, 20}, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("&Mnemonic\tand tab")},  // left to drawText
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(paintCaption(true, font, c.box, c.flags, c.text), paintCaption(false, font, c.box, c.flags, c.text));
    }
}

// A later draw with another text, font or box lays the caption out again.
TEST(CaptionText, FollowsChangesOfTextFontAndBox)
{
    QFont font = QWidget().font();
    QImage cached(160, 40, QImage::Format_ARGB32_Premultiplied);
    QImage plain = cached;
    CaptionText caption;
    const QRect boxes[] = {{4, 4, 150, 20}, {4, 4, 150, 20}, {2, 2, 100, 30}, {2, 2, 100, 30}};
    const QString texts[] = {QStringLiteral("[修改密码]"), QStringLiteral("[关于软件]"), QStringLiteral("[关于软件]"),
                             QStringLiteral("[关于软件]")};
    for (int i = 0; i < 4; ++i) {
        if (i == 3)
            font.setPointSize(font.pointSize() * 2);
        cached.fill(Qt::white);
        plain.fill(Qt::white);
        QPainter a(&cached);
        QPainter b(&plain);
        a.setFont(font);
        b.setFont(font);
        caption.draw(&a, boxes[i], Qt::AlignHCenter | Qt::AlignVCenter, texts[i]);
        b.drawText(boxes[i], Qt::AlignHCenter | Qt::AlignVCenter, texts[i]);
        a.end();
        b.end();
        EXPECT_EQ(cached, plain) << i;
    }
}
