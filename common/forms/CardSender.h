#pragma once

#include "ParameterCollection.h"
#include "ValueConverter.h"

// The program number a card's messages carry: the list's that opened it ("lProgID"), or, for a
// card that no list opened, the card's own, so that the open lists still hear of its changes.
class CardSender
{
public:
    void read(const ParameterCollection& parameters)
    {
        if (parameters.Exists(QStringLiteral("lProgID"))) {
            m_number = ValueConverter::ToLong(parameters.value(QStringLiteral("lProgID")));
            m_given = true;
        }
    }
    int number(int ownProgram) const { return m_given ? m_number : ownProgram; }

private:
    int m_number = 0;
    bool m_given = false;
};
