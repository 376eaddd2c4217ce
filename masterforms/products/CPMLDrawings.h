#pragma once

#include <QDate>
#include <QFrame>

#include <functional>

class Database;
class QPushButton;
class QTreeWidget;

// The drawing page of the product card (Fra(2)): any number of drawings and documents of a
// product, kept in pubattach under style 5 as zip archives. Uploads and deletes are written at
// once, outside the card's save; the list mirrors the rows of the product shown.
class CPMLDrawings : public QFrame
{
    Q_OBJECT

public:
    explicit CPMLDrawings(QWidget* parent = nullptr);

    struct Context
    {
        Database* db = nullptr;
        int progId = 0;
        qint64 productId = 0;
        QDate workDate;
        QString libraryTitle;
    };
    // What an action needs when it runs: the database, the card's program and product.
    void setContext(std::function<Context()> context) { m_context = std::move(context); }
    // Rights checked where the actions act; each refusal is told by the caller's function.
    void setMayUpload(std::function<bool()> check) { m_mayUpload = std::move(check); }
    void setMayDelete(std::function<bool()> check) { m_mayDelete = std::move(check); }
    void setLimitKB(double limit) { m_limitKB = limit; }
    void setEditable(bool on);

    // Lists the drawings of the product; false with the reason.
    bool load(QString* error);
    void clear();
    QTreeWidget* list() const { return m_list; }

    void uploadDrawing();
    void downloadDrawing();
    void deleteDrawing();

    // "1.5K": the size in KB with at most two decimals, the point kept as the old format kept it.
    static QString sizeText(qint64 bytes);

private:
    bool upload(const Context& context, const QString& path, QString* error);
    void addItem(int number, const QString& name, qint64 size, const QVariant& modified, const QVariant& created,
                 const QString& type, qint64 rowIndex);

    QTreeWidget* m_list = nullptr;
    QList<QPushButton*> m_buttons;
    QString m_lastFolder;
    double m_limitKB = 0;
    std::function<Context()> m_context;
    std::function<bool()> m_mayUpload;
    std::function<bool()> m_mayDelete;
};
