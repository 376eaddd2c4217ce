#pragma once

#include <QList>

#include "RepairTool.h"

class Database;
class SlipSheet;

// What the two slip exports share: the print right on the offering list's program, a selected
// document, the sheet saved as "<company name><slip title>.xlsx" in the temporary folder and
// handed to the desktop to open. Action answers True in every case.
class SlipTool : public RepairTool
{
    Q_OBJECT

public:
    explicit SlipTool(QObject* parent = nullptr);

    bool Action(const QString& Text) override;

    // Where the slip of this company goes: two exports of one kind aim at the same file. The
    // company name is data, so only a plain file name is made of it.
    static QString slipPath(const QString& tempFolder, const QString& companyName, const QString& slipTitle);

protected:
    virtual QString slipTitle() const = 0;
    // Lays out the slip of the document; false when there is nothing to save (a box already said
    // why, where one is shown).
    virtual bool build(Database& db, qint64 id, SlipSheet& sheet) = 0;

    // The shop's name, address and phone, as the account set gives them.
    QString companyName() const;
    QString companyAddress() const;
    QString companyPhone() const;

    // The eight columns of a slip, set to their widths by setColumnWidths.
    enum SlipColumn { ColA = 1, ColB, ColC, ColD, ColE, ColF, ColG, ColH };
    static void setColumnWidths(SlipSheet& sheet);
    // Rows 1 and 2: the shop's name and the slip's title, each across the slip.
    void writeHeading(SlipSheet& sheet) const;
    // A caption and its value in the next cell, on header rows firstRow to lastRow.
    struct CaptionPair
    {
        int row;
        int col;
        const char* caption;
        QString text;
    };
    static void writeCaptionPairs(SlipSheet& sheet, int firstRow, int lastRow, const QList<CaptionPair>& pairs);
    // The signature line across the slip, and the shop's address and phone on the row under it.
    void writeClosing(SlipSheet& sheet, int signatureRow, const QString& signature) const;

private:
    void exportSlip(Database& db, qint64 id);
};

// Field values of a slip's header as they are printed.
namespace SlipText {
// A text field (a null as empty text).
QString field(const QVariant& value);
// A date field; the date that stands for no date prints empty.
QString date(const QVariant& value);
// The time of the export.
QString printedAt();
}
