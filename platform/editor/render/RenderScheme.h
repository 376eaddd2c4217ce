#pragma once

#include <QList>
#include <QString>

// The colour scheme of a list program: groups of rules, each group testing one grid column (named
// by its title), each rule colouring the rows (or the one cell) whose cell equals, or differs from,
// a text. The lists read it from xt_billattribute.data_source (attribute 'render'); the scheme
// designer writes it there. Only the elements and attributes below are read by the lists:
//   <map><report><render>
//     <colorscheme title="单据状态">
//       <color compare="已审核" logic="&lt;&gt;" value="255,0,0" forevalue="" mode="cell" caption="未审核"/>
//     </colorscheme>
//   </render></report></map>
struct RenderRule
{
    QString compare;    // the text the cell is compared with
    QString value;      // back colour; empty leaves it
    QString forevalue;  // text colour; empty leaves it
    QString mode;       // "cell" colours the compared cell only; anything else the whole row
    QString logic;      // "<>" or "＜＞": applies when the cell differs; anything else when it equals
    QString caption;    // the legend text; empty: title, logic and compare run together

    bool coloursCellOnly() const;
    bool differs() const;
    bool operator==(const RenderRule&) const = default;
};

struct RenderGroup
{
    QString title;  // the grid column's title; an empty title makes the lists skip the group
    QList<RenderRule> rules;

    bool operator==(const RenderGroup&) const = default;
};

class RenderScheme
{
public:
    // The most rules a scheme is saved with: each rule is tested on every row of a list at each
    // load, and each makes an entry of the legend.
    static constexpr int MaxRules = 1000;

    // Reads a stored scheme the way the lists do (the groups in document order, missing
    // attributes empty), in one pass whatever its length. An empty text is an empty scheme; text
    // that does not open as XML gives false.
    static bool fromXml(const QString& text, RenderScheme* scheme);
    // The text to store; every rule attribute is written, empty or not.
    QString toXml() const;

    // A colour as the lists take it: a whole number (red + 256 × green + 65536 × blue), or with a
    // comma up to three numbers red, green, blue, a missing or empty part counting 0. False for
    // anything else, and for numbers past what a colour holds (above 0xFFFFFF, a part above 255);
    // an empty text is no colour either (the rule leaves that colour alone).
    static bool parseColor(const QString& text, quint32* color);
    // The "red,green,blue" text the designer writes for a colour number.
    static QString colorText(quint32 color);
    // The legend label of a rule as the lists show it.
    static QString legendText(const QString& title, const RenderRule& rule);

    int ruleCount() const;

    QList<RenderGroup> groups;

    bool operator==(const RenderScheme&) const = default;
};
