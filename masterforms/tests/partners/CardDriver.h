#pragma once

#include "PartnerFixture.h"
#include "Wldw.h"

#include <QCheckBox>
#include <QLabel>

#include <memory>
#include <optional>

class jqGrid;
class jqTxt_S;

// A partner card as a list opens it, with what it raises recorded. Without a sender the card is
// opened as the menu opens it, with no "lProgID".
struct CardDriver
{
    CardDriver(SystemObject& system, int kind, qint64 type, std::optional<int> sender, qint64 openedFor = 0,
               int program = 200045);

    jqTxt_S* box(int i) const;
    jqGrid* grid() const;
    QCheckBox* check(const char* name) const;
    QString record() const;
    // Fills the boxes of a new partner and its vehicle rows.
    void fill(const QString& code, const QString& name, const QStringList& plates);
    void setPlates(const QStringList& plates);

    std::unique_ptr<Wldw> card;
    RaisedEvents events;
};
