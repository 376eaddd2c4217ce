#include "PasswordPrompt.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>

#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include "PlainFile.h"

namespace {

QByteArray firstLine(const QByteArray& bytes)
{
    QByteArray line = bytes;
    const qsizetype end = line.indexOf('\n');
    if (end >= 0)
        line.truncate(end);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

enum class Line { Read, Ended, TooLong };

// One line of `in`, byte by byte (a NUL is a byte of it like any other), without its line end;
// Ended when the input ends before anything was read.
Line readLine(FILE* in, QByteArray* line)
{
    line->clear();
    int c = 0;
    while ((c = std::fgetc(in)) != EOF && c != '\n') {
        if (line->size() >= PasswordPrompt::LongestLine)
            return Line::TooLong;
        line->append(char(c));
    }
    if (line->endsWith('\r'))
        line->chop(1);
    return c == EOF && line->isEmpty() ? Line::Ended : Line::Read;
}

QString tooLongText(const QString& what)
{
    return QStringLiteral("%1超过%2个字符，登录窗口无法输入").arg(what).arg(SecurityObject::LongestPassword);
}

enum class Untypable { None, Control, Invisible };

// The first character in `password` that no keyboard types, by its kind. Besides the controls
// (a tab, a NUL) these are the characters a paste or an editor brings unseen: format characters
// (zero-width spaces and joiners, direction marks, a byte-order mark inside), line and paragraph
// separators, private-use characters, code points with no character or never to have one (U+FFFF),
// and U+FFFD, which a converter put where bytes were not text. Read by code point, not by the
// QString's units: a character outside the basic plane, held as two surrogates, is typed as any other.
Untypable untypable(const QString& password)
{
    for (const char32_t c : password.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
            return Untypable::Control;
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Other_Surrogate:
            return Untypable::Invisible;
        default:
            if (c == QChar::ReplacementCharacter)
                return Untypable::Invisible;
        }
    }
    return Untypable::None;
}

// What the terminal's handlers need, set before they are installed and left alone while they are.
int hiddenFd = -1;
termios shownModes{};
termios hiddenModes{};

constexpr int caughtSignals[] = {SIGTSTP, SIGCONT, SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Handlers call only what is safe in one (tcsetattr, sigaction, signal, sigprocmask, raise) and
// keep errno for the read they interrupt.
void onContinue(int)
{
    const int error = errno;
    tcsetattr(hiddenFd, TCSANOW, &hiddenModes);
    errno = error;
}

void onStop(int signal)
{
    const int error = errno;
    tcsetattr(hiddenFd, TCSANOW, &shownModes);
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    struct sigaction ours {};
    sigaction(signal, &stop, &ours);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    // Continued; or never stopped, when no shell could take the terminal back (an orphaned group).
    sigprocmask(SIG_BLOCK, &only, nullptr);
    sigaction(signal, &ours, nullptr);
    tcsetattr(hiddenFd, TCSANOW, &hiddenModes);
    errno = error;
}

void onEnd(int signal)
{
    tcsetattr(hiddenFd, TCSANOW, &shownModes);
    std::signal(signal, SIG_DFL);
    raise(signal);  // delivered as the handler returns, and ends the tool
}

// Turns the terminal's echo off for as long as it lives, and keeps it off: stopped (Ctrl+Z), the
// tool gives the terminal back as it found it, and continued (fg), turns echo off again, since the
// shell that had the terminal meanwhile turned it on; ended by a signal, it gives the terminal back
// first. Modes change with TCSANOW: TCSAFLUSH would throw away what was typed ahead, the second
// line of two pasted at once. A signal ignored when the tool started is left ignored.
class HiddenInput
{
public:
    explicit HiddenInput(int fd)
    {
        m_hidden = tcgetattr(fd, &shownModes) == 0;
        if (!m_hidden)
            return;
        hiddenFd = fd;
        hiddenModes = shownModes;
        hiddenModes.c_lflag &= ~tcflag_t(ECHO);
        for (std::size_t i = 0; i < std::size(caughtSignals); ++i) {
            const int signal = caughtSignals[i];
            struct sigaction ours {};
            ours.sa_handler = signal == SIGCONT ? onContinue : signal == SIGTSTP ? onStop : onEnd;
            ours.sa_flags = SA_RESTART;
            sigaction(signal, nullptr, &m_previous[i]);
            if (m_previous[i].sa_handler != SIG_IGN)
                sigaction(signal, &ours, nullptr);
        }
        tcsetattr(fd, TCSANOW, &hiddenModes);
    }

    ~HiddenInput()
    {
        if (!m_hidden)
            return;
        // No handler may hide the terminal again between its restoring and theirs going.
        sigset_t caught;
        sigemptyset(&caught);
        for (const int signal : caughtSignals)
            sigaddset(&caught, signal);
        sigset_t before;
        pthread_sigmask(SIG_BLOCK, &caught, &before);
        tcsetattr(hiddenFd, TCSANOW, &shownModes);
        for (std::size_t i = 0; i < std::size(caughtSignals); ++i)
            sigaction(caughtSignals[i], &m_previous[i], nullptr);
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }

    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

private:
    bool m_hidden = false;
    struct sigaction m_previous[std::size(caughtSignals)] {};
};

Line readHidden(FILE* tty, const QString& prompt, QByteArray* text)
{
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    const Line read = readLine(tty, text);
    // The line end typed was not shown either.
    std::fputc('\n', stderr);
    return read;
}

} // namespace

bool PasswordPrompt::fromTerminal(const QString& what, QByteArray* password, QString* error)
{
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty) {
        *error = QStringLiteral("没有终端可以输入密码，请用 --password-file 或 --password-stdin");
        return false;
    }
    QByteArray first;
    QByteArray second;
    Line read = Line::Ended;
    {
        const HiddenInput hidden(fileno(tty));
        read = readHidden(tty, what + QStringLiteral("："), &first);
        if (read == Line::Read)
            read = readHidden(tty, QStringLiteral("再次输入："), &second);
    }
    std::fclose(tty);
    if (read == Line::TooLong) {
        *error = tooLongText(what);
        return false;
    }
    if (read == Line::Ended) {
        *error = QStringLiteral("没有输入密码");
        return false;
    }
    if (first != second) {
        *error = QStringLiteral("两次输入的密码不一致");
        return false;
    }
    *password = first;
    return true;
}

bool PasswordPrompt::fromFile(const QString& path, QByteArray* password, QString* error)
{
    QByteArray bytes;
    switch (PlainFile::read(path, LongestLine, &bytes)) {
    case PlainFile::Trouble::None:
        *password = firstLine(bytes);
        return true;
    case PlainFile::Trouble::NotPlain:
        *error = QStringLiteral("密码文件 %1 不是普通文件（是文件夹、管道或设备），没有读它：请给一个文件的路径").arg(path);
        return false;
    case PlainFile::Trouble::TooLarge:
        *error = QStringLiteral("文件 %1 超过 %2 KB，密码文件不会这么大，没有读它：请看看是不是选错了文件")
                     .arg(path)
                     .arg(LongestLine / 1024);
        return false;
    case PlainFile::Trouble::Missing:
    case PlainFile::Trouble::CannotOpen:
    case PlainFile::Trouble::ReadFailed:
        break;
    }
    *error = QStringLiteral("无法读取密码文件 %1").arg(path);
    return false;
}

bool PasswordPrompt::fromStdin(const QString& what, QByteArray* password, QString* error)
{
    // Read as bytes, not as a C string: a NUL in the line must not end it there without a word.
    if (readLine(stdin, password) != Line::TooLong)
        return true;
    *error = tooLongText(what);
    return false;
}

bool PasswordPrompt::read(const QString& file, bool stdinLine, const QString& what, QString* password, QString* error)
{
    QByteArray bytes;
    const bool ok = !file.isEmpty() ? fromFile(file, &bytes, error)
                    : stdinLine     ? fromStdin(what, &bytes, error)
                                    : fromTerminal(what, &bytes, error);
    if (!ok)
        return false;
    if (!PlainFile::decodeUtf8(bytes, password)) {
        *error = QStringLiteral("%1不是 UTF-8 编码的文字，登录窗口无法输入").arg(what);
        return false;
    }
    if (password->isEmpty()) {
        *error = what + QStringLiteral("不能为空");
        return false;
    }
    if (password->size() > SecurityObject::LongestPassword) {
        *error = tooLongText(what);
        return false;
    }
    switch (untypable(*password)) {
    case Untypable::None:
        break;
    case Untypable::Control:
        *error = QStringLiteral("%1含有登录窗口无法输入的字符（制表符、回车、空字符等控制字符）").arg(what);
        return false;
    case Untypable::Invisible:
        *error = QStringLiteral("%1含有键盘打不出的字符（零宽空格、方向标记等格式字符，行或段落分隔符，"
                                "私用区字符，未分配的码位，或替换字符 U+FFFD）")
                     .arg(what);
        return false;
    }
    if (password->startsWith(u' ') || password->endsWith(u' ')) {
        *error = QStringLiteral("%1不能以空格开头或结尾：登录窗口不计首尾的空格，这样的密码无法登录").arg(what);
        return false;
    }
    return true;
}
