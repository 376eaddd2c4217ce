#pragma once

#include <QString>
#include <QVariant>

#include <memory>

// An XML document read and changed through XPath: the configuration file, the navigation layout
// file, pilot pages, language files and the lists' colour schemes.
//
// Positions in XPath count from 1 (ParserVersion() is above 3 for the callers that still test
// it). Reads of a missing node or attribute give a null QVariant; an element that is present but
// empty gives an empty text. Files declared in the gb2312/GBK code page, or that are not valid
// UTF-8, are read as GB18030; Save always writes UTF-8.
class XmlHelper
{
public:
    XmlHelper();
    ~XmlHelper();
    XmlHelper(const XmlHelper&) = delete;
    XmlHelper& operator=(const XmlHelper&) = delete;

    bool Initialize(int version = 99);  // one parser serves every version asked for
    int ParserVersion() const { return 6; }

    bool OpenFromFile(const QString& path);
    bool Open(const QString& path) { return OpenFromFile(path); }
    bool OpenFromString(const QString& text);
    bool isOpen() const;
    QString fileName() const;   // the file last opened or saved
    QString lastError() const;  // why the last open, write or save failed

    QVariant ReadNode(const QString& xpath) const;  // text of the first match (all text below an element)
    QVariant ReadAttribute(const QString& xpath, const QString& name) const;
    int NodeCount(const QString& xpath) const;

    // Sets the text of the first match. When nothing matches, an absolute path made of plain
    // steps ("/a/b/c", "c[2]" for the next position, "c[@name='x']", a last "@attr") is created.
    bool WriteNode(const QString& xpath, const QVariant& value);
    // Appends a new element to the first match of parentPath, with a text when `value` is not null
    // and one attribute when attributeName is not empty.
    bool InsertNode(const QString& parentPath, const QString& name, const QVariant& value = QVariant(),
                    const QString& attributeName = QString(), const QVariant& attributeValue = QVariant());
    bool RemoveNode(const QString& xpath);  // the first match
    int DeleteNode(const QString& xpath);   // every match; the number removed
    // The first match as XML text; empty when nothing matches.
    QString ReadNodeXml(const QString& xpath) const;
    // Sets (or adds) an attribute of the first element matched.
    bool WriteAttribute(const QString& xpath, const QString& name, const QVariant& value);
    // The first match's text as one CDATA section: an element without children gets a new one,
    // an element whose one child is a CDATA section has it replaced, an element with one other
    // child has that child replaced; an element with more children is left alone (false).
    bool WriteCData(const QString& xpath, const QVariant& value);
    // An attribute of the XML declaration ("version", "encoding", "standalone"); null when there
    // is none. The encoding is the one a save writes.
    QVariant Declaration(const QString& name) const;

    // Replaces the file in one step (a crash never leaves half a file); empty path: fileName().
    bool Save(const QString& path = QString());
    QString toString() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
