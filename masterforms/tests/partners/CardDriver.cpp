/*
 * Puts a partner card in front of a test: the constructor hands it its parameters, listens to its
 * signals and initialises it, after which its controls are reached by object name. Typing helpers
 * go through those same lookups, so they work on the card's real boxes and grid.
 */
#include "CardDriver.h"

#include "ParameterCollection.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

CardDriver::CardDriver(SystemObject& system, int kind, qint64 type, std::optional<int> sender, qint64 openedFor,
                       int program)
    : card(std::make_unique<Wldw>())
{
    ParameterCollection parameters;
    parameters.Add(QStringLiteral("lLx"), kind);
    parameters.Add(QStringLiteral("lLbID"), type);
    if (sender)
        parameters.Add(QStringLiteral("lProgID"), *sender);
    card->setDesignParameters(&parameters);
    // Connected before Init so that whatever Init raises is recorded too. The handlers hold this
    // driver's address, so it must stay where it was constructed while the card lives.
    QObject::connect(card.get(), &Wldw::Message, [this](const QString& text) { events.messages << text; });
    QObject::connect(card.get(), &Wldw::ErrMessage, [this](const QString& text, int level, const QString& title) {
        events.errMessages << QStringLiteral("%1|%2|%3").arg(text).arg(level).arg(title);
    });
    QObject::connect(card.get(), &Wldw::SendMessage, [this](int hWnd, int msg, const QString& wParam, const QVariant&) {
        events.sent << QVariantList{hWnd, msg, wParam};
    });
    EXPECT_TRUE(card->Init(&system, program, int(openedFor)));
}

jqTxt_S* CardDriver::box(int i) const
{
    return card->findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(i));
}

jqGrid* CardDriver::grid() const
{
    return card->findChild<jqGrid*>(QStringLiteral("jqGrid"));
}

QCheckBox* CardDriver::check(const char* name) const
{
    return card->findChild<QCheckBox*>(QString::fromLatin1(name));
}

QString CardDriver::record() const
{
    return card->findChild<QLabel*>(QStringLiteral("lblRecord"))->text();
}

void CardDriver::fill(const QString& code, const QString& name, const QStringList& plates)
{
    box(1)->setText(code);
    box(2)->setText(name);
    box(3)->setText(QStringLiteral("人民路1号"));
    setPlates(plates);
}

void CardDriver::setPlates(const QStringList& plates)
{
    jqGrid* g = grid();
    const int first = g->FirstDataRow();
    // The grid only grows: with a first data row of 1, two plates need 3 rows. Rows past the list
    // keep their old plates.
    if (g->Rows() < first + plates.size())
        g->setRows(first + int(plates.size()));
    for (int i = 0; i < plates.size(); ++i)
        g->SetCell(first + i, 1, plates.at(i));
}
