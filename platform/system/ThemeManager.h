#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

class QWidget;

// The look of the windows: a theme is a folder themes/<name>/ of the program folder holding a Qt
// style sheet (style.qss) and the pictures it and the windows use. A relative url(...) in the
// style sheet names a file of the theme folder.
class ThemeManager : public QObject
{
    Q_OBJECT

public:
    static QString styleSheetFileName() { return QStringLiteral("style.qss"); }

    explicit ThemeManager(QObject* parent = nullptr);

    // Loads the theme of that name from its folder; false (the current theme kept) when the
    // folder or its style sheet cannot be read.
    Q_INVOKABLE bool Load(const QString& name, const QString& folder, bool* ok = nullptr);
    // Gives the window the theme's style sheet; a window keeps its own look while no theme is
    // loaded. True unless there is no window.
    Q_INVOKABLE bool ApplyToForm(QWidget* window, bool* ok = nullptr);
    Q_INVOKABLE QString Folder() const { return m_folder; }
    QString Name() const { return m_name; }
    QString styleSheet() const { return m_styleSheet; }
    // A picture of the theme by file name; a null pixmap when the theme has none of that name.
    QPixmap Picture(const QString& fileName) const;

private:
    QString m_name;
    QString m_folder;
    QString m_styleSheet;
};
