/*
 * Turns an option text into a list of names and values. tokenize splits it outside quotes,
 * joinAroundEquals mends options written with blanks around "=", and addOption separates name from
 * value and drops the switch prefix. An argument list goes straight to addOption. Each Parse
 * replaces the earlier options, which Item then finds by name or position.
 */
#include "CommandLine.h"

namespace {

struct Token
{
    QString text;     // quotes removed
    int equalsAt = -1; // the first "=" outside quotes
};

bool isSeparator(QChar c)
{
    return c.isSpace() || c == QLatin1Char(';');
}

QVector<Token> tokenize(const QString& text)
{
    QVector<Token> tokens;
    Token current;
    bool inToken = false;
    // Null while outside quotes, otherwise the mark that must close them, so the other kind of
    // quote is plain text in between.
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote) {
                // 'it''s' gives it's: the doubled mark adds one and the quotes stay open.
                if (i + 1 < text.size() && text.at(i + 1) == quote) {
                    current.text += c;
                    ++i;
                } else {
                    quote = QChar();
                }
            } else {
                current.text += c;
            }
            continue;
        }
        if (isSeparator(c)) {
            if (inToken)
                tokens.append(current);
            current = Token();
            inToken = false;
            continue;
        }
        inToken = true;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        // Taken before the "=" is appended, so it is the index in the unquoted text. In "a=b"=c
        // the quoted "=" is passed over and the index is 3.
        if (c == QLatin1Char('=') && current.equalsAt < 0)
            current.equalsAt = int(current.text.size());
        current.text += c;
    }
    // The end of the text closes the last token, even inside an unclosed quote.
    if (inToken)
        tokens.append(current);
    return tokens;
}

// "k = v", "k =v" and "k= v" arrive as two or three tokens; join them into one option.
QVector<Token> joinAroundEquals(const QVector<Token>& tokens)
{
    QVector<Token> joined;
    for (const Token& t : tokens) {
        if (!joined.isEmpty()) {
            Token& last = joined.last();
            const bool lastIsBareName = last.equalsAt < 0;
            const bool lastEndsWithEquals = last.equalsAt >= 0 && last.equalsAt == last.text.size() - 1;
            // For "k = v", the "=" joins "k" here to make "k=", with equalsAt 1; "v" then joins
            // through the test below.
            if (lastIsBareName && t.equalsAt == 0) {
                last.equalsAt = int(last.text.size());
                last.text += t.text;
                continue;
            }
            if (lastEndsWithEquals && t.equalsAt < 0) {
                last.text += t.text;
                continue;
            }
        }
        joined.append(t);
    }
    return joined;
}

QString withoutSwitchPrefix(QString name)
{
    // Tested before the single "-", which would leave one dash on the name.
    if (name.startsWith(QLatin1String("--")))
        return name.mid(2);
    if (name.startsWith(QLatin1Char('-')) || name.startsWith(QLatin1Char('/')))
        return name.mid(1);
    return name;
}

}  // namespace

void CommandLine::Clear()
{
    m_options.clear();
}

void CommandLine::Parse(const QString& text)
{
    Clear();
    for (const Token& t : joinAroundEquals(tokenize(text))) {
        // A wholly quoted option ("cfg=C:\my files\shop.config") splits at its first "=".
        addOption(t.text, t.equalsAt >= 0 ? t.equalsAt : int(t.text.indexOf(QLatin1Char('='))));
    }
}

void CommandLine::Parse(const QStringList& arguments)
{
    Clear();
    for (const QString& argument : arguments)
        addOption(argument, int(argument.indexOf(QLatin1Char('='))));
}

void CommandLine::addOption(const QString& text, int equalsAt)
{
    // Blanks are trimmed from the name but kept in the value. A text such as "=v" has no name and
    // is dropped, so it takes up no position either.
    const QString name = withoutSwitchPrefix((equalsAt < 0 ? text : text.left(equalsAt)).trimmed());
    if (name.isEmpty())
        return;
    const QString value = equalsAt < 0 ? QString() : text.mid(equalsAt + 1);
    m_options.append(CommandLineOption(name, value, true));
}

CommandLineOption CommandLine::Item(const QString& name) const
{
    const Qt::CaseSensitivity cs = m_ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Searched from the back, so that the last of several equal names wins.
    for (auto it = m_options.crbegin(); it != m_options.crend(); ++it) {
        if (it->Name().compare(name, cs) == 0)
            return *it;
    }
    return CommandLineOption(name, QString(), false);
}

CommandLineOption CommandLine::Item(int position) const
{
    // Positions outside 1 to Count() give an option whose Exists() is false.
    if (position < 1 || position > m_options.size())
        return CommandLineOption();
    return m_options.at(position - 1);
}
