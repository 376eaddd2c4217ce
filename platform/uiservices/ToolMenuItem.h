#pragma once

#include <QObject>
#include <QString>

class ToolMenu;

// One entry of a form's tools menu. An entry with sub-items opens them as its sub-menu; the
// editor runs the form's Action with the key of the entry the user chose.
class ToolMenuItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString Key READ Key)
    Q_PROPERTY(bool Checked READ Checked WRITE setChecked)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)

public:
    ToolMenuItem(const QString& caption, const QString& key, QObject* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    QString Key() const { return m_key; }
    bool Checked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool Visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // The remaining arguments of ToolMenu::AddItem, kept as given: the icon's number in the
    // menu's image list (-1 none), a style number, a tag text and a data number.
    int Image() const { return m_image; }
    void setImage(int image) { m_image = image; }
    int Style() const { return m_style; }
    void setStyle(int style) { m_style = style; }
    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    int Data() const { return m_data; }
    void setData(int data) { m_data = data; }

    // The entries of this entry's sub-menu; made on first use and owned by the entry.
    ToolMenu* SubItems();
    bool hasSubItems() const;

private:
    QString m_caption;
    QString m_key;
    bool m_checked = false;
    bool m_enabled = true;
    bool m_visible = true;
    int m_image = -1;
    int m_style = 0;
    QString m_tag;
    int m_data = -1;
    ToolMenu* m_subItems = nullptr;
};
