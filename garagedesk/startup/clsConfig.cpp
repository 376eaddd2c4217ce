/*
 * Loads the configuration document and copies a few of its settings into fields, so that those are
 * answered without reading the XML again. Init fills both; Clear drops only the document and
 * leaves the field values and the file name in place.
 */
#include "clsConfig.h"

#include "XmlHelper.h"
#include "bCommon.h"

#include <QFileInfo>

namespace {

const int minimumTreeWidth = 30;

QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

clsConfig::clsConfig() = default;
clsConfig::~clsConfig() = default;

void clsConfig::Clear()
{
    m_document.reset();
}

bool clsConfig::Init(const QString& FileName)
{
    m_fileName = FileName.trimmed();
    m_document = std::make_unique<XmlHelper>();
    m_document->Initialize(99);
    // A failed load returns with the setting fields as they were before, though XML() already
    // gives the new document object rather than nullptr.
    if (!m_document->OpenFromFile(FileName))
        return false;

    const QString root = QStringLiteral("/configuration/system");
    // A parsed width of 12 becomes 30, while 250 stays; setTreeWidth does not apply this minimum.
    m_treeWidth = qMax(minimumTreeWidth,
                       LeadingNumber(textOf(m_document->ReadAttribute(root + QStringLiteral("/settings/treeWidth"),
                                                                    QStringLiteral("default")))));
    m_xmlInit = LeadingNumber(textOf(m_document->ReadAttribute(root + QStringLiteral("/xml"), QStringLiteral("init"))));
    m_splashDelay = LeadingNumber(textOf(m_document->ReadNode(root + QStringLiteral("/settings/splashdelay"))));
    m_autoRegister = textOf(m_document->ReadNode(root + QStringLiteral("/settings/autoregister"))).toLower().trimmed();
    // The options window writes "true"/"false" here; both it and this class must read its
    // own words back, so "false" is off like 0 and "true" is on.
    const QVariant autoResize = m_document->ReadNode(root + QStringLiteral("/settings/autoresize"));
    if (autoResize.isNull()) {
        m_autoResize = true;
    } else {
        const QString text = autoResize.toString().trimmed().toLower();
        m_autoResize = text == QLatin1String("true") || (text != QLatin1String("false") && LeadingNumber(text) != 0);
    }
    return true;
}

bool clsConfig::AutoRegister() const
{
    // Init has lowercased and trimmed the text, so " TRUE " in the file matches; setAutoRegister
    // stores "1" or "0" for the same test.
    return m_autoRegister == QLatin1String("1") || m_autoRegister == QLatin1String("true");
}

bool clsConfig::SetLanguague(const QString& FileName, const QString&)
{
    const QFileInfo info(FileName);
    if (!info.isFile())
        return false;
    // A local document, gone on return, so m_document stays as it was.
    XmlHelper language;
    language.Initialize(99);
    return language.OpenFromFile(FileName);
}
