#pragma once

#include "PrintData.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

class PrintRenderer;
class QLabel;
class QPagedPaintDevice;
class QScrollArea;

// The window that shows a print-data file as it will come out of the printer, one sheet at a time,
// and prints it (through the system's print dialog) or exports it to PDF. The editors open it after
// a form's DoPrint has named its print-data file.
class PrintPreview : public QWidget
{
    Q_OBJECT

public:
    explicit PrintPreview(QWidget* parent = nullptr);
    ~PrintPreview() override;

    // Loads the file and shows its first sheet; false with errorString() when it cannot be read.
    bool openFile(const QString& path, const QString& title = {});
    QString errorString() const { return m_error; }

    int sheetCount() const;
    int currentSheet() const { return m_current; }
    void showSheet(int sheet);

    // One sheet as it shows on screen: A4 at screen resolution, white paper, turned to landscape
    // where the document's tables need it.
    QImage renderSheet(int sheet) const;
    // The sheets as the screen shows them; null when no file has been read.
    const PrintRenderer* screenLayout() const { return m_screen.get(); }

    // Paints every sheet the screen shows on the device, A4 turned as the screen's sheets are.
    bool paintTo(QPagedPaintDevice* device);
    bool exportPdf(const QString& path);

    // Opens a preview window of its own (deleted when closed); null, with the reason in *error,
    // when the file cannot be read.
    static PrintPreview* showFile(const QString& path, const QString& title, QWidget* owner,
                                  QString* error = nullptr);
    // Prints the file after the user has confirmed the print dialog; false when the file cannot be
    // read, the dialog was cancelled or the printer failed (*error says which, empty on cancel).
    static bool printFile(const QString& path, const QString& title, QWidget* owner,
                          QString* error = nullptr);

    // Makes the editors show and print their forms' print-data files through this window.
    static void installAsPrintFileHandler();

private:
    void askAndPrint();
    void askAndExport();
    void updateView();

    PrintData m_data;
    QString m_title;
    QString m_error;
    std::unique_ptr<PrintRenderer> m_screen; // laid out for the screen sheets
    int m_current = 0;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_sheetView = nullptr;
    QLabel* m_sheetNumber = nullptr;
};
