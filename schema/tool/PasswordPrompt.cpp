#include "PasswordPrompt.h"

#include <cstdio>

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

Line readHidden(FILE* tty, const QString& prompt, QByteArray* text)
{
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    const int fd = fileno(tty);
    termios saved{};
    const bool canHide = tcgetattr(fd, &saved) == 0;
    if (canHide) {
        termios hidden = saved;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(fd, TCSAFLUSH, &hidden);
    }
    const Line read = readLine(tty, text);
    if (canHide)
        tcsetattr(fd, TCSAFLUSH, &saved);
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
    Line read = readHidden(tty, what + QStringLiteral("："), &first);
    if (read == Line::Read)
        read = readHidden(tty, QStringLiteral("再次输入："), &second);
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
    for (const QChar c : std::as_const(*password)) {
        if (c.category() == QChar::Other_Control) {
            *error = QStringLiteral("%1含有登录窗口无法输入的字符（制表符、回车、空字符等控制字符）").arg(what);
            return false;
        }
    }
    if (password->startsWith(u' ') || password->endsWith(u' ')) {
        *error = QStringLiteral("%1不能以空格开头或结尾：登录窗口不计首尾的空格，这样的密码无法登录").arg(what);
        return false;
    }
    return true;
}
