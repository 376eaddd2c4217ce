#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class XmlHelper;

// An XML document read and changed by XPath queries, evaluated from the document's root, with
// the member set the configuration readers of the older tools expect. It stands on XmlHelper;
// one parser serves every version Initialize is asked for. Queries and changes never fail
// loudly: they answer the failure value each member names.
class cGOXML
{
public:
    enum DocumentInfo { InfoVersion = 0, InfoEncoding = 1, InfoStandalone = 2 };
    enum Relationship { ToParent = 0, ToNode = 1 };

    cGOXML();
    ~cGOXML();
    cGOXML(const cGOXML&) = delete;
    cGOXML& operator=(const cGOXML&) = delete;

    QString XML() const;
    // An attribute of the XML declaration; null when missing.
    QVariant XMLDocumentInfo(int xdiDesiredInfo) const;
    int XMLParserVersion() const { return m_version; }
    QString ReadNodeXML(const QString& strQueryString) const;
    // 99 asks for the newest version; 1 to 6 for that one (2 stands for 2.6). Answers the version
    // kept, 0 when the one asked for is none, and writes it back.
    int Initialize(QVariant& pavDesiredVersion);
    // With bolVerboseError, a document that does not parse is shown with the parser's reason.
    bool OpenFromFile(const QString& strFilename, bool bolVerboseError);
    bool OpenFromString(const QString& strSource, bool bolVerboseError);
    int NodeCount(const QString& strQueryString) const;  // -1 without a document
    QVariant ReadNode(const QString& strQueryString) const;
    QVariant ReadAttribute(const QString& strQueryString, const QString& strAttributeName) const;
    bool DeleteNode(const QString& strQueryString);
    bool WriteNode(const QString& strQueryString, const QVariant& vntNewNodeValue);
    bool WriteAttribute(const QString& strQueryString, const QString& strAttributeName,
                        const QVariant& vntNewAttributeValue);
    bool WriteCDataSection(const QString& strQueryString, const QVariant& vntNewCDataValue);
    bool InsertNode(const QString& strQueryString, const QString& strNewNodeName, const QVariant& vntNewNodeValue,
                    const QString& strNewAttributeName, const QVariant& vntNewAttributeValue, int norRelationship);
    bool DeleteAttribute(const QString& strQueryString, const QString& strAttributeName);
    // Whether the document's text parses again; the document itself stays.
    bool Reparse() const;
    bool Save(const QString& strFilename);

private:
    bool opened(bool ok, const QString& source, bool verbose);
    bool matches(const QString& query) const;
    static QString firstOf(const QString& query);

    std::unique_ptr<XmlHelper> m_xml;
    bool m_open = false;
    int m_version = 0;
};
