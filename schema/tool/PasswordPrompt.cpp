#include "PasswordPrompt.h"

#include <QFile>

#include <cstdio>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

QString firstLine(const QByteArray& bytes)
{
    QByteArray line = bytes;
    const qsizetype end = line.indexOf('\n');
    if (end >= 0)
        line.truncate(end);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

bool readHidden(FILE* tty, const QString& prompt, QString* text)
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
    std::string line;
    int c = 0;
    while ((c = std::fgetc(tty)) != EOF && c != '\n')
        line.push_back(char(c));
    if (canHide)
        tcsetattr(fd, TCSAFLUSH, &saved);
    std::fputc('\n', stderr);
    *text = QString::fromUtf8(line.c_str());
    return c != EOF || !line.empty();
}

} // namespace

bool PasswordPrompt::fromTerminal(const QString& prompt, QString* password, QString* error)
{
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty) {
        *error = QStringLiteral("没有终端可以输入密码，请用 --password-file 或 --password-stdin");
        return false;
    }
    QString first;
    QString second;
    const bool read = readHidden(tty, prompt, &first) && readHidden(tty, QStringLiteral("再次输入："), &second);
    std::fclose(tty);
    if (!read) {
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

bool PasswordPrompt::fromFile(const QString& path, QString* password, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取密码文件 %1").arg(path);
        return false;
    }
    *password = firstLine(file.readAll());
    return true;
}

bool PasswordPrompt::fromStdin(QString* password, QString* error)
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取标准输入");
        return false;
    }
    *password = firstLine(in.readLine());
    return true;
}

bool PasswordPrompt::read(const QString& file, bool stdinLine, const QString& what, QString* password, QString* error)
{
    const bool ok = !file.isEmpty() ? fromFile(file, password, error)
                    : stdinLine     ? fromStdin(password, error)
                                    : fromTerminal(what + QStringLiteral("："), password, error);
    if (!ok)
        return false;
    if (password->isEmpty()) {
        *error = what + QStringLiteral("不能为空");
        return false;
    }
    if (password->startsWith(u' ') || password->endsWith(u' ')) {
        *error = QStringLiteral("%1不能以空格开头或结尾：登录窗口不计首尾的空格，这样的密码无法登录").arg(what);
        return false;
    }
    return true;
}
