#pragma once

#include <QString>

#include <memory>

class XmlHelper;

// The configuration file, loaded once at start-up. It keeps the document for the readers that
// come later (main window, splash) and a few values read into fields. The document is a
// snapshot: what the option windows save later is seen here at the next start. The setters
// change the object only; nothing writes the file back.
class clsConfig
{
public:
    clsConfig();
    ~clsConfig();
    clsConfig(const clsConfig&) = delete;
    clsConfig& operator=(const clsConfig&) = delete;

    // The document; nullptr after Clear.
    XmlHelper* XML() const { return m_document.get(); }
    void Clear();
    // False when the file does not load as XML.
    bool Init(const QString& FileName);
    QString ConfigFileName() const { return m_fileName; }
    void setTreeWidth(int value) { m_treeWidth = value; }
    int TreeWidth() const { return m_treeWidth; }
    int SplashDelay() const { return m_splashDelay; }
    bool AutoRegister() const;
    void setAutoRegister(bool value) { m_autoRegister = value ? QStringLiteral("1") : QStringLiteral("0"); }
    bool AutoResize() const { return m_autoResize; }
    void setAutoResize(bool value) { m_autoResize = value; }
    // Whether the file opens as a language file; nothing of the language is applied.
    bool SetLanguague(const QString& FileName, const QString& unused = QString());
    int XmlInit() const { return m_xmlInit; }
    void setXmlInit(int value) { m_xmlInit = value; }

private:
    int m_treeWidth = 0;
    int m_splashDelay = 0;
    QString m_fileName;
    QString m_autoRegister;
    bool m_autoResize = true;
    int m_xmlInit = 0;
    std::unique_ptr<XmlHelper> m_document;
};
