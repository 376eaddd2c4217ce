#pragma once

#include <QString>

class QWidget;
class VSFlexGrid;

// The report printer the report forms hand their result to: the grid's shown columns and rows
// under the report's title and subtitle and the shop's name and phone, written as print data to
// the report's print file and then shown in the print preview or sent to the printer.
class ReportPrinter
{
public:
    void SetCompany(const QString& name, const QString& phone);

    // The preview window over `owner`; *shown tells whether it opened.
    bool Preview(const QString& printFile, const QString& title, const QString& subtitle, const VSFlexGrid* grid, int style,
                 bool modal, bool* shown, const QString& layoutFile, QWidget* owner = nullptr);
    // The print dialog and the printer with realPrint, else the preview; *printed tells whether the
    // data reached the one or the other.
    bool Print(const QString& printFile, const QString& title, const QString& subtitle, const VSFlexGrid* grid, int style,
               bool realPrint, const QString& layoutFile, bool* printed, QWidget* owner = nullptr);

    // The print data alone, as Preview and Print write them; false when the file cannot be written.
    bool writeFile(const QString& printFile, const QString& title, const QString& subtitle, const VSFlexGrid* grid) const;

private:
    QString m_company;
    QString m_phone;
};
