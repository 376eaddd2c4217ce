/*
 * Wraps one XmlHelper and keeps beside it a flag for whether a document is loaded. Both open
 * methods end in opened(), which sets the flag and, when asked, turns a parser error into a
 * message box with line and column. Queries and changes test the flag first and answer null,
 * empty, -1 or false without a document, so a successful open has to come before them.
 */
#include "cGOXML.h"

#include "DialogService.h"
#include "XmlHelper.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Line and position (from 1) of a parser's byte offset in the UTF-8 text, and that line's text.
struct ParsePlace
{
    int line = 0;
    int position = 0;
    QString text;
};

ParsePlace placeOf(const QByteArray& source, qsizetype offset)
{
    ParsePlace place;
    if (offset < 0 || offset > source.size())
        return place;
    const qsizetype lineStart = source.lastIndexOf('\n', offset - 1) + 1;
    qsizetype lineEnd = source.indexOf('\n', offset);
    if (lineEnd < 0)
        lineEnd = source.size();
    place.line = int(source.left(lineStart).count('\n')) + 1;
    // Decoding before counting makes this a count of UTF-16 units, so a Chinese character of three
    // bytes moves the position by one.
    place.position = int(QString::fromUtf8(source.mid(lineStart, offset - lineStart)).size()) + 1;
    place.text = QString::fromUtf8(source.mid(lineStart, lineEnd - lineStart));
    return place;
}

} // namespace

cGOXML::cGOXML() : m_xml(std::make_unique<XmlHelper>()) {}

// Defined here, where XmlHelper is a complete type, because the unique_ptr in the header sees only
// a forward declaration.
cGOXML::~cGOXML() = default;

QString cGOXML::XML() const
{
    return m_open ? m_xml->toString() : QString();
}

QVariant cGOXML::XMLDocumentInfo(int xdiDesiredInfo) const
{
    static const char* const names[] = {"version", "encoding", "standalone"};
    if (!m_open || xdiDesiredInfo < InfoVersion || xdiDesiredInfo > InfoStandalone)
        return QVariant();
    return m_xml->Declaration(QString::fromLatin1(names[xdiDesiredInfo]));
}

QString cGOXML::ReadNodeXML(const QString& strQueryString) const
{
    return m_open ? m_xml->ReadNodeXml(strQueryString) : QString();
}

int cGOXML::Initialize(QVariant& pavDesiredVersion)
{
    const int asked = pavDesiredVersion.toInt();
    // 99 becomes 6, 4 stays 4, and 7 or a value that is no number becomes 0, in which case the
    // helper is not initialised.
    m_version = asked == 99 ? 6 : (asked >= 1 && asked <= 6 ? asked : 0);
    if (m_version)
        m_xml->Initialize(m_version);
    pavDesiredVersion = m_version;
    return m_version;
}

bool cGOXML::OpenFromFile(const QString& strFilename, bool bolVerboseError)
{
    const bool ok = m_xml->OpenFromFile(strFilename);
    QByteArray source;
    if (!ok && bolVerboseError) {
        QFile file(strFilename);
        if (file.open(QIODevice::ReadOnly))
            source = file.readAll();
    }
    return opened(ok, QString::fromUtf8(source), bolVerboseError);
}

bool cGOXML::OpenFromString(const QString& strSource, bool bolVerboseError)
{
    return opened(m_xml->OpenFromString(strSource), strSource, bolVerboseError);
}

bool cGOXML::opened(bool ok, const QString& source, bool verbose)
{
    // A failed load clears the flag even if an earlier document was open, so that one can no
    // longer be queried.
    m_open = ok;
    if (ok || !verbose)
        return ok;
    // Splits an error such as "bad tag (offset 42)" into the reason and 42. An error in another
    // form is shown whole, with line and position 0.
    static const QRegularExpression offsetOf(QStringLiteral("^(.*) \\(offset (\\d+)\\)$"));
    const QRegularExpressionMatch match = offsetOf.match(m_xml->lastError());
    const QString reason = match.hasMatch() ? match.captured(1) : m_xml->lastError();
    const ParsePlace place = match.hasMatch() ? placeOf(source.toUtf8(), match.captured(2).toLongLong()) : ParsePlace();
    DialogService::MsgBox(QStringLiteral("Error loading XML\n\n%1\n%2Line %3, Position %4\n\n%5\n")
                              .arg(-1)
                              .arg(reason)
                              .arg(place.line)
                              .arg(place.position)
                              .arg(place.text),
                          DialogService::Exclamation, QStringLiteral("XML Parse Error"));
    return false;
}

int cGOXML::NodeCount(const QString& strQueryString) const
{
    return m_open ? m_xml->NodeCount(strQueryString) : -1;
}

QVariant cGOXML::ReadNode(const QString& strQueryString) const
{
    return m_open ? m_xml->ReadNode(strQueryString) : QVariant();
}

QVariant cGOXML::ReadAttribute(const QString& strQueryString, const QString& strAttributeName) const
{
    return m_open ? m_xml->ReadAttribute(strQueryString, strAttributeName) : QVariant();
}

bool cGOXML::matches(const QString& query) const
{
    return m_open && !m_xml->ReadNode(query).isNull();
}

QString cGOXML::firstOf(const QString& query)
{
    // The parentheses matter: //a[1] picks the first a under each parent, (//a)[1] only the first
    // in the document.
    return QStringLiteral("(%1)[1]").arg(query);
}

bool cGOXML::DeleteNode(const QString& strQueryString)
{
    return m_open && m_xml->RemoveNode(strQueryString);
}

bool cGOXML::WriteNode(const QString& strQueryString, const QVariant& vntNewNodeValue)
{
    // A missing node is a failure here, never a path to create.
    return matches(strQueryString) && m_xml->WriteNode(strQueryString, vntNewNodeValue);
}

bool cGOXML::WriteAttribute(const QString& strQueryString, const QString& strAttributeName,
                            const QVariant& vntNewAttributeValue)
{
    return m_open && m_xml->WriteAttribute(strQueryString, strAttributeName, vntNewAttributeValue);
}

bool cGOXML::WriteCDataSection(const QString& strQueryString, const QVariant& vntNewCDataValue)
{
    return m_open && m_xml->WriteCData(strQueryString, vntNewCDataValue);
}

bool cGOXML::InsertNode(const QString& strQueryString, const QString& strNewNodeName, const QVariant& vntNewNodeValue,
                        const QString& strNewAttributeName, const QVariant& vntNewAttributeValue, int norRelationship)
{
    if (!m_open || strNewNodeName.isEmpty())
        return false;
    // Any relationship other than ToNode makes the new node a sibling of the first match: //item
    // becomes (//item)[1]/.. as the parent query.
    const QString parent = norRelationship == ToNode ? strQueryString : firstOf(strQueryString) + QStringLiteral("/..");
    // The attribute counts only with both a name and a non-null value; otherwise the helper is
    // given an empty name.
    const bool withAttribute = !vntNewAttributeValue.isNull() && !strNewAttributeName.isEmpty();
    return m_xml->InsertNode(parent, strNewNodeName, vntNewNodeValue, withAttribute ? strNewAttributeName : QString(),
                             vntNewAttributeValue);
}

bool cGOXML::DeleteAttribute(const QString& strQueryString, const QString& strAttributeName)
{
    // An empty name would leave a query ending in /@, which is no valid XPath. Only the first
    // match loses its attribute.
    return m_open && !strAttributeName.isEmpty()
           && m_xml->RemoveNode(firstOf(strQueryString) + QStringLiteral("/@") + strAttributeName);
}

bool cGOXML::Reparse() const
{
    if (!m_open)
        return false;
    // A second helper does the parsing, so a failure leaves m_xml and m_open as they were.
    XmlHelper again;
    return again.OpenFromString(m_xml->toString());
}

bool cGOXML::Save(const QString& strFilename)
{
    return m_open && m_xml->Save(strFilename);
}
