/*
 * Reads, edits and saves one XML document, held as a pugixml tree and addressed by XPath. Opening
 * turns the bytes into text the parser knows; lookups by path then go through Impl::first() or
 * Impl::select(), where first() walks plain element paths itself and leaves other paths to the
 * XPath engine. The element a plain path last reached is remembered, so loading and editing by
 * path hold an Impl::Change, which forgets it before and after. WriteNode builds the steps of a
 * path that matches nothing. Output is UTF-8, whatever encoding the input had.
 */
#include "XmlHelper.h"

#include "AtomicFile.h"
#include "LegacyText.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <pugixml.hpp>

#include <array>
#include <string>

namespace {

// The declaration has to be in the tree for Declaration() and serialize() to find it. Text made
// only of blanks between elements is not kept under these options; serialize() indents anew.
constexpr unsigned parseOptions = pugi::parse_full;  // comments and declarations survive a save

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

QString fromUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Tells the files whose encoding pugixml finds by itself. A little-endian UTF-32 mark starts with
// FF FE too, so the second test covers it. The last mark begins with zero bytes and needs its
// length given: as a plain C string it would be empty, and every file starts with an empty text.
bool hasUnicodeBom(const QByteArray& raw)
{
    return raw.startsWith("\xFE\xFF") || raw.startsWith("\xFF\xFE") || raw.startsWith(QByteArray("\x00\x00\xFE\xFF", 4));
}

// Reading the first 256 bytes as Latin-1 gives one character for each byte, so no code page can
// make this step fail. The name comes back in lower case for the comparisons in asUtf8(), and
// empty when nothing is declared.
QString declaredEncoding(const QByteArray& raw)
{
    static const QRegularExpression re(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    const auto m = re.match(QString::fromLatin1(raw.left(256)));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

// The file's text as UTF-8 bytes for the parser, whatever the code page it was written in.
QByteArray asUtf8(const QByteArray& raw)
{
    const QString declared = declaredEncoding(raw);
    const bool legacyCodePage = declared == QLatin1String("gb2312") || declared == QLatin1String("gbk")
                                || declared == QLatin1String("gb18030") || declared == QLatin1String("cp936");
    // A declared Chinese code page goes before the look at the bytes, since a short GB text can
    // happen to be valid UTF-8 as well. GB18030 extends the older GB sets, so one decoder serves
    // all four names.
    if (legacyCodePage)
        return LegacyText::decodeGb18030(raw).toUtf8();
    if (!LegacyText::isUtf8(raw))
        return LegacyText::decode(raw).toUtf8();
    // Bytes that are valid UTF-8 stay as they are, even if the declaration names some other
    // encoding.
    return raw;
}

// An attribute match carries its text in the attribute and has no node, so it is asked first. For
// an element, "<a>x<b>y</b></a>" gives "xy".
QString nodeText(const pugi::xpath_node& match)
{
    if (match.attribute())
        return fromUtf8(match.attribute().value());
    const pugi::xml_node node = match.node();
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return fromUtf8(node.value());
    // An element's text is all the text below it, as XPath's string() gives it.
    std::string text;
    struct Collector : pugi::xml_tree_walker
    {
        std::string* out;
        bool for_each(pugi::xml_node& n) override
        {
            // The walk goes in document order and adds text and CDATA alike; comments and
            // processing instructions below the element add nothing.
            if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
                out->append(n.value());
            return true;
        }
    } collector;
    collector.out = &text;
    // traverse() cannot be called on a const node. This copies the handle only, not the tree under
    // it.
    pugi::xml_node walkable = node;
    walkable.traverse(collector);
    return QString::fromStdString(text);
}

// pugixml hands its output over in pieces, so each write() appends.
struct StringWriter : pugi::xml_writer
{
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// Splits "/a/b[@x='1/2']/c" into its steps, keeping "/" inside predicates and quotes.
QStringList splitSteps(const QString& path)
{
    QStringList steps;
    QString current;
    int depth = 0;
    QChar quote;
    for (const QChar c : path) {
        // Inside quotes only the same quote character ends them: brackets and slashes there are
        // plain text. "a/b[@x='1/2']/c" gives "a", "b[@x='1/2']" and "c". A slash at the end
        // leaves an empty last step, which stepInto() refuses.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(']')) {
            --depth;
        } else if (c == QLatin1Char('/') && depth == 0) {
            steps.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    steps.append(current);
    return steps;
}

// A path of plain element steps from the root ("/print/page/pilots/pilot[3]"), the form nearly every
// read uses, is walked directly: compiling it as XPath costs far more than the walk. One step is an
// ASCII name with an optional position; anything else goes to the XPath engine.
class PlainPath
{
public:
    explicit PlainPath(const QString& path) : m_path(path) { m_valid = parse(); }

    bool isValid() const { return m_valid; }

    // The first match in document order, as XPath would give it.
    pugi::xml_node first(const pugi::xml_node& document) const
    {
        return find(document, 0);
    }

private:
    // Steps are offsets into m_path instead of copies, so parsing a path allocates no memory.
    struct Step
    {
        qsizetype from;
        qsizetype length;
        int position;  // 0: every element of the name
    };

    static bool isNameStart(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
    static bool isNameChar(char16_t c)
    {
        return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
    }

    // Returns false for whatever is not plainly a name or a name with a position, such as "//a",
    // "/a/@b" or "/a/". That is no error: first() then hands the path to the XPath engine, which
    // judges it.
    bool parse()
    {
        const qsizetype size = m_path.size();
        if (size < 2 || m_path.at(0) != QLatin1Char('/'))
            return false;
        qsizetype i = 1;
        while (true) {
            if (i >= size || !isNameStart(m_path.at(i).unicode()))
                return false;
            const qsizetype from = i;
            while (i < size && isNameChar(m_path.at(i).unicode()))
                ++i;
            Step step{from, i - from, 0};
            if (i < size && m_path.at(i) == QLatin1Char('[')) {
                const qsizetype digits = ++i;
                qint64 position = 0;
                // At most nine digits are taken, so the position fits an int. A tenth digit stands
                // where the "]" should be and sends the path to the XPath engine.
                while (i < size && m_path.at(i) >= QLatin1Char('0') && m_path.at(i) <= QLatin1Char('9') && i - digits < 9)
                    position = position * 10 + (m_path.at(i++).unicode() - u'0');
                if (i == digits || i >= size || m_path.at(i) != QLatin1Char(']'))
                    return false;
                ++i;
                // Parsing goes on after a position of 0, so that a malformed rest of the path
                // still reaches the XPath engine.
                if (position == 0)
                    m_none = true;  // a valid path that no element matches
                step.position = int(position);
            }
            // A path of more than MaxSteps steps is not cut short; it goes to the XPath engine as
            // a whole.
            if (m_count == MaxSteps)
                return false;
            m_steps[m_count++] = step;
            if (i == size)
                return true;
            if (m_path.at(i) != QLatin1Char('/'))
                return false;
            ++i;
        }
    }

    // Compares byte by byte, which is enough because the step is ASCII. The check for the closing
    // zero keeps "pilot" from matching an element "pilots".
    bool named(const char* name, const Step& step) const
    {
        for (qsizetype k = 0; k < step.length; ++k) {
            if (name[k] != char(m_path.at(step.from + k).unicode()))
                return false;
        }
        return name[step.length] == '\0';
    }

    // Searches depth first. For "/a/b/c", when the first b holds no c, the loop goes on to the
    // next b.
    pugi::xml_node find(const pugi::xml_node& parent, std::size_t level) const
    {
        if (m_none)
            return pugi::xml_node();
        const Step& step = m_steps[level];
        int seen = 0;
        for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element || !named(child.name(), step))
                continue;
            // Positions count the children of this name under one parent, as XPath does:
            // "/a/b/c[2]" is the second c of the first b that has two.
            if (step.position && ++seen < step.position)
                continue;
            const pugi::xml_node hit = level + 1 == m_count ? child : find(child, level + 1);
            // A step with a position has just one candidate under this parent, so a miss below it
            // ends the search here instead of trying later siblings.
            if (hit || step.position)
                return hit;
        }
        return pugi::xml_node();
    }

    static constexpr std::size_t MaxSteps = 16;
    // A reference, not a copy: the path given to the constructor must outlive this object.
    const QString& m_path;
    std::array<Step, MaxSteps> m_steps{};
    std::size_t m_count = 0;
    bool m_valid = false;
    bool m_none = false;
};

}  // namespace

// The state behind XmlHelper. Nodes are handles into doc, so a node kept across a removal or a
// reload would point at freed memory.
struct XmlHelper::Impl
{
    pugi::xml_document doc;
    // Follows load() and a file that could not be read; a document built by WriteNode() from
    // nothing does not set it.
    bool open = false;
    QString file;
    // Mutable because const reads note an XPath failure here. A read that succeeds leaves an
    // earlier message standing.
    mutable QString error;
    // The element the last plain path led to (or none): a page reads many attributes of one
    // element in a row. Forgotten whenever the document changes.
    mutable QString lastPath;
    // A null node together with a non-null lastPath means that the path was looked up and matched
    // nothing, which is worth remembering too.
    mutable pugi::xml_node lastNode;

    void forgetPaths()
    {
        lastPath = QString();
        lastNode = pugi::xml_node();
    }

    // Forgets the remembered path when the change it guards is over.
    struct Change
    {
        // Forgetting at the start makes lookups inside the change fresh. Forgetting again at the
        // end is needed because first() may have remembered, during the change, a node that was
        // then removed.
        explicit Change(Impl& impl) : impl(impl) { impl.forgetPaths(); }
        ~Change() { impl.forgetPaths(); }
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;
        Impl& impl;
    };

    // The caller names the encoding, so a declaration still saying "gb2312" after asUtf8() has
    // converted the text does no harm. The offset in the message counts in the bytes given here,
    // which after such a conversion are not the file's own.
    bool load(const QByteArray& bytes, pugi::xml_encoding encoding)
    {
        const Change change(*this);
        doc.reset();
        const pugi::xml_parse_result result = doc.load_buffer(bytes.constData(), size_t(bytes.size()), parseOptions, encoding);
        open = bool(result);
        error = open ? QString() : QStringLiteral("%1 (offset %2)").arg(fromUtf8(result.description())).arg(result.offset);
        // After a parse error pugixml keeps the part of the tree it had read; dropping it leaves
        // no half document to read or save.
        if (!open)
            doc.reset();
        return open;
    }

    // Sorting puts the matches in document order, which first() and DeleteNode() rely on. An XPath
    // that does not compile gives an empty set, like one without a match, and differs only by the
    // message in error.
    pugi::xpath_node_set select(const QString& xpath) const
    {
        try {
            pugi::xpath_node_set set = doc.select_nodes(utf8(xpath).constData());
            set.sort();
            return set;
        } catch (const pugi::xpath_exception& e) {
            error = QStringLiteral("%1: %2").arg(xpath, fromUtf8(e.what()));
            return pugi::xpath_node_set();
        }
    }

    pugi::xpath_node first(const QString& xpath) const
    {
        // The null test keeps an empty xpath from matching a path that was never remembered, since
        // a null and an empty QString compare equal.
        if (!lastPath.isNull() && xpath == lastPath)
            return pugi::xpath_node(lastNode);
        const PlainPath plain(xpath);
        if (plain.isValid()) {
            lastNode = plain.first(doc);
            lastPath = xpath;
            return pugi::xpath_node(lastNode);
        }
        // XPath results are not remembered: they may be attributes, and lastNode holds only a
        // node.
        const pugi::xpath_node_set set = select(xpath);
        return set.empty() ? pugi::xpath_node() : set.first();
    }

    // Finds or makes the child that one plain step names; a null node when the step cannot be made.
    pugi::xml_node stepInto(pugi::xml_node parent, const QString& step)
    {
        // Accepts a name alone, with a position, or with one attribute test: "b", "b[2]",
        // "b[@x='1']". Wildcards, functions, axes and prefixed names do not fit, as there would be
        // no telling what to create.
        static const QRegularExpression re(
            QStringLiteral("^([^\\[\\]@/*():]+)(?:\\[\\s*(?:(\\d+)|@([^=\\s\\]]+)\\s*=\\s*(?:'([^']*)'|\"([^\"]*)\"))\\s*\\])?$"));
        const auto m = re.match(step.trimmed());
        if (!m.hasMatch())
            return pugi::xml_node();
        const QByteArray name = utf8(m.captured(1).trimmed());
        if (parent.type() == pugi::node_document) {
            const pugi::xml_node root = parent.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
            if (root && QByteArray(root.name()) != name)
                return pugi::xml_node();  // a document has one root element
        }
        // A position may only extend the row by one. With two b present, "b[2]" finds the second,
        // "b[3]" appends one, and "b[4]" gives a null node, as does "b[0]".
        if (!m.captured(2).isEmpty()) {
            const int position = m.captured(2).toInt();
            int count = 0;
            for (pugi::xml_node c = parent.child(name.constData()); c; c = c.next_sibling(name.constData())) {
                if (++count == position)
                    return c;
            }
            return position == count + 1 ? parent.append_child(name.constData()) : pugi::xml_node();
        }
        // The new element gets the attribute it was looked for by, so the same path finds it next
        // time.
        if (!m.captured(3).isEmpty()) {
            const QByteArray attribute = utf8(m.captured(3));
            const QByteArray wanted = utf8(m.captured(4).isEmpty() ? m.captured(5) : m.captured(4));
            for (pugi::xml_node c = parent.child(name.constData()); c; c = c.next_sibling(name.constData())) {
                const pugi::xml_attribute a = c.attribute(attribute.constData());
                if (a && QByteArray(a.value()) == wanted)
                    return c;
            }
            pugi::xml_node made = parent.append_child(name.constData());
            made.append_attribute(attribute.constData()).set_value(wanted.constData());
            return made;
        }
        pugi::xml_node existing = parent.child(name.constData());
        return existing ? existing : parent.append_child(name.constData());
    }

    // Called once a path has matched nothing. It walks from the document down, taking each step
    // that exists and making the others; a last step such as "@c" is set aside and becomes an
    // attribute of the element reached.
    bool createAndWrite(const QString& xpath, const QByteArray& value)
    {
        if (!xpath.startsWith(QLatin1Char('/')) || xpath.startsWith(QLatin1String("//"))) {
            error = QStringLiteral("%1: cannot be created").arg(xpath);
            return false;
        }
        QStringList steps = splitSteps(xpath.mid(1));
        QString attribute;
        if (!steps.isEmpty() && steps.last().startsWith(QLatin1Char('@')))
            attribute = steps.takeLast().mid(1).trimmed();
        pugi::xml_node node = doc;
        for (const QString& step : steps) {
            node = stepInto(node, step);
            if (!node) {
                error = QStringLiteral("%1: cannot be created").arg(xpath);
                return false;
            }
        }
        if (!attribute.isEmpty()) {
            // For a path like "/@c" no element step is left and node is still the document, which
            // can hold no attribute.
            if (node.type() != pugi::node_element)
                return false;
            const QByteArray a = utf8(attribute);
            pugi::xml_attribute attr = node.attribute(a.constData());
            if (!attr)
                attr = node.append_attribute(a.constData());
            return attr.set_value(value.constData());
        }
        return node.type() == pugi::node_element && node.text().set(value.constData());
    }

    // Sets the declared encoding in the tree itself, so toString() changes it as well as Save(). A
    // declaration without an encoding gets none added, UTF-8 being XML's default; where there is
    // no declaration, pugixml writes a short one.
    std::string serialize()
    {
        pugi::xml_node declaration = doc.first_child();
        if (declaration.type() == pugi::node_declaration && declaration.attribute("encoding"))
            declaration.attribute("encoding").set_value("UTF-8");
        StringWriter writer;
        doc.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
        return writer.out;
    }
};

XmlHelper::XmlHelper()
    : d(std::make_unique<Impl>())
{
}

// Defined here because unique_ptr needs the complete Impl to delete it.
XmlHelper::~XmlHelper() = default;

// The constructor has already made all the state, so nothing depends on this call.
bool XmlHelper::Initialize(int version)
{
    Q_UNUSED(version);
    return true;
}

bool XmlHelper::OpenFromFile(const QString& path)
{
    // Set before the file is opened, so fileName() names the file even when opening fails.
    d->file = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        const Impl::Change change(*d);
        d->doc.reset();
        d->open = false;
        d->error = f.errorString();
        return false;
    }
    const QByteArray raw = f.readAll();
    // Must come before asUtf8(), which would take UTF-16 or UTF-32 bytes for text in some code
    // page.
    if (hasUnicodeBom(raw))
        return d->load(raw, pugi::encoding_auto);
    return d->load(asUtf8(raw), pugi::encoding_utf8);
}

// Clearing the file name means that Save() needs a path until one has succeeded.
bool XmlHelper::OpenFromString(const QString& text)
{
    d->file.clear();
    return d->load(utf8(text), pugi::encoding_utf8);
}

bool XmlHelper::isOpen() const
{
    return d->open;
}

QString XmlHelper::fileName() const
{
    return d->file;
}

QString XmlHelper::lastError() const
{
    return d->error;
}

// A missing node gives an invalid QVariant and an empty one an empty text, so callers can tell
// them apart.
QVariant XmlHelper::ReadNode(const QString& xpath) const
{
    const pugi::xpath_node match = d->first(xpath);
    if (!match)
        return QVariant();
    return nodeText(match);
}

// The path must lead to an element: a match that is itself an attribute has no node and gives an
// invalid QVariant, like a missing attribute.
QVariant XmlHelper::ReadAttribute(const QString& xpath, const QString& name) const
{
    const pugi::xpath_node match = d->first(xpath);
    if (!match || !match.node())
        return QVariant();
    const pugi::xml_attribute attribute = match.node().attribute(utf8(name).constData());
    if (!attribute)
        return QVariant();
    return fromUtf8(attribute.value());
}

int XmlHelper::NodeCount(const QString& xpath) const
{
    return int(d->select(xpath).size());
}

bool XmlHelper::WriteNode(const QString& xpath, const QVariant& value)
{
    const Impl::Change change(*d);
    const QByteArray text = utf8(value.toString());
    const pugi::xpath_node match = d->first(xpath);
    if (match.attribute())
        return match.attribute().set_value(text.constData());
    // Text and CDATA nodes take the value directly. For an element, text() stands for its first
    // text child, made if there is none; child elements stay.
    if (match.node()) {
        pugi::xml_node node = match.node();
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            return node.set_value(text.constData());
        return node.type() == pugi::node_element && node.text().set(text.constData());
    }
    return d->createAndWrite(xpath, text);
}

// Appends the new element as the last child of the first match, even if one of that name exists.
// Unlike WriteNode(), it does not create a missing parent.
bool XmlHelper::InsertNode(const QString& parentPath, const QString& name, const QVariant& value,
                           const QString& attributeName, const QVariant& attributeValue)
{
    const Impl::Change change(*d);
    pugi::xml_node parent = d->first(parentPath).node();
    if (!parent || parent.type() != pugi::node_element) {
        d->error = QStringLiteral("%1: no such element").arg(parentPath);
        return false;
    }
    pugi::xml_node child = parent.append_child(utf8(name).constData());
    if (!child)
        return false;
    // A Null value leaves the element without any text node.
    if (!value.isNull())
        child.text().set(utf8(value.toString()).constData());
    if (!attributeName.isEmpty())
        child.append_attribute(utf8(attributeName).constData()).set_value(utf8(attributeValue.toString()).constData());
    return true;
}

// Removes the first match only, where DeleteNode() removes all of them. The document node has no
// parent and cannot be removed.
bool XmlHelper::RemoveNode(const QString& xpath)
{
    const Impl::Change change(*d);
    const pugi::xpath_node match = d->first(xpath);
    if (match.attribute())
        return match.parent().remove_attribute(match.attribute());
    if (!match.node() || !match.node().parent())
        return false;
    return match.node().parent().remove_child(match.node());
}

int XmlHelper::DeleteNode(const QString& xpath)
{
    const Impl::Change change(*d);
    const pugi::xpath_node_set set = d->select(xpath);
    // Removing an outer element first would free inner ones the set still points to. For "//a" on
    // "<r><a><a/></a></r>" the inner a goes first, then the outer, and the count is 2.
    int removed = 0;
    // Last first, so that descendants go before the elements that hold them.
    for (size_t i = set.size(); i-- > 0;) {
        const pugi::xpath_node& match = set[i];
        bool ok = false;
        if (match.attribute())
            ok = match.parent().remove_attribute(match.attribute());
        else if (match.node() && match.node().parent())
            ok = match.node().parent().remove_child(match.node());
        if (ok)
            ++removed;
    }
    return removed;
}

QString XmlHelper::ReadNodeXml(const QString& xpath) const
{
    const pugi::xpath_node match = d->first(xpath);
    // pugixml prints nodes, not single attributes, so the name and value are put together here.
    if (match.attribute())
        return QStringLiteral("%1=\"%2\"").arg(fromUtf8(match.attribute().name()), fromUtf8(match.attribute().value()));
    if (!match.node())
        return QString();
    StringWriter writer;
    match.node().print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return QString::fromStdString(writer.out);
}

// Adds the attribute if it is missing, but never the element: without a match it returns false.
bool XmlHelper::WriteAttribute(const QString& xpath, const QString& name, const QVariant& value)
{
    const Impl::Change change(*d);
    pugi::xml_node node = d->first(xpath).node();
    if (!node || node.type() != pugi::node_element || name.isEmpty())
        return false;
    const QByteArray key = utf8(name);
    pugi::xml_attribute attribute = node.attribute(key.constData());
    if (!attribute)
        attribute = node.append_attribute(key.constData());
    return attribute.set_value(utf8(value.toString()).constData());
}

bool XmlHelper::WriteCData(const QString& xpath, const QVariant& value)
{
    const Impl::Change change(*d);
    pugi::xml_node node = d->first(xpath).node();
    if (!node || node.type() != pugi::node_element)
        return false;
    const QByteArray text = utf8(value.toString());
    pugi::xml_node child = node.first_child();
    // Works only on an element with no child or a single one; with more it returns false and
    // changes nothing. A single child that is not CDATA is removed, with all it holds, to make
    // room.
    if (child && child.next_sibling())
        return false;
    if (child && child.type() == pugi::node_cdata)
        return child.set_value(text.constData());
    if (child)
        node.remove_child(child);
    return node.append_child(pugi::node_cdata).set_value(text.constData());
}

QVariant XmlHelper::Declaration(const QString& name) const
{
    const pugi::xml_node declaration = d->doc.first_child();
    if (declaration.type() != pugi::node_declaration)
        return QVariant();
    const QByteArray key = utf8(name);
    const pugi::xml_attribute attribute = declaration.attribute(key.constData());
    if (!attribute)
        return QVariant();
    // The answer matches what serialize() writes, not what the file said when it was read. Without
    // an encoding in the declaration the result is still invalid.
    if (qstricmp(key.constData(), "encoding") == 0)
        return QStringLiteral("UTF-8");
    return fromUtf8(attribute.value());
}

bool XmlHelper::Save(const QString& path)
{
    const QString target = path.isEmpty() ? d->file : path;
    if (target.isEmpty()) {
        d->error = QStringLiteral("no file name");
        return false;
    }
    const std::string text = d->serialize();
    // fromRawData() does not copy, so text has to stay alive until the write returns.
    if (!AtomicFile::write(target, QByteArray::fromRawData(text.data(), qsizetype(text.size())), &d->error))
        return false;
    // Changed only after a successful write: a failed save under a new name leaves the old file as
    // the target of the next Save() without a path.
    d->file = target;
    return true;
}

QString XmlHelper::toString() const
{
    return QString::fromStdString(d->serialize());
}
