#pragma once

#include <QFrame>
#include <QString>

#include <functional>

class Database;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class jqTxt_S;

// The picture page of the product card (Fra(1)): the one picture of a product, kept in pubattach
// under style 1 and written by the card's save, inside its transaction.
//
// State: no picture (txtFileName empty, Chk(1) clear); the stored picture shown (Chk(1) ticked,
// Chk(3) clear, txtFileName a private copy); a new file chosen (Chk(3) ticked, txtFileName the
// file); the stored picture cleared (Chk(1) ticked, txtFileName empty). The save leaves the second
// as it is (its description aside), stores the third and deletes the fourth.
class CPMLPicture : public QFrame
{
    Q_OBJECT

public:
    explicit CPMLPicture(QWidget* parent = nullptr);

    // Whether the user may change the picture: the card's edit right and edit mode.
    void setMayChange(std::function<bool()> mayChange) { m_mayChange = std::move(mayChange); }
    void setLimitKB(double limit) { m_limitKB = limit; }
    void setEditable(bool on);

    // Shows the stored picture of the product (none for 0); false with the reason when it could not
    // be read or written out.
    bool load(Database& db, int progId, qint64 productId, QString* error);
    void clear();

    // The picture step of the card's save, inside its transaction; false with the reason.
    bool save(Database& db, int progId, qint64 productId, bool isNew, QString* error);
    // Once the save committed: what was saved is the stored picture now.
    void saved();

    QString fileName() const;
    bool stretch() const;
    void setStretch(bool on);

    void choosePicture();
    void clearPicture();
    void openPicture();

signals:
    void changed();

private:
    void showPicture(const QString& path);
    bool mayChange() const { return !m_mayChange || m_mayChange(); }

    QLabel* m_image = nullptr;
    QCheckBox* m_stretch = nullptr;   // Chk(2) 缩放图片
    QCheckBox* m_stored = nullptr;    // Chk(1) 数据库是否有图片
    QCheckBox* m_changed = nullptr;   // Chk(3) 图片是否已更改
    QLineEdit* m_file = nullptr;      // txtFileName
    jqTxt_S* m_description = nullptr; // Txt 图片说明
    QString m_storedDescription;
    QList<QPushButton*> m_buttons;
    QString m_lastFolder;
    double m_limitKB = 0;
    std::function<bool()> m_mayChange;
};
