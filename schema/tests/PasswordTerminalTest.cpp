#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include "ConnectionSettings.h"
#include "Database.h"
#include "PasswordHash.h"

extern char** environ;

namespace {

// A terminal window with a program in it, as an administrator types the tool's password: what the
// program writes is read from the terminal's other side, keys are typed into it, and its modes
// (whether what is typed is shown) are read as the program left them.
class Terminal
{
public:
    // Runs `argv` (the program's full path first) as the terminal's session, with the test's
    // environment and `extra` ("NAME=value") besides.
    explicit Terminal(const std::vector<std::string>& argv, const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> environment = extra;
        for (char** e = environ; *e; ++e)
            environment.emplace_back(*e);
        // The child may only call what is safe after a fork: everything it needs is made here.
        std::vector<char*> args = pointers(argv);
        std::vector<char*> env = pointers(environment);
        winsize size{};
        size.ws_row = 50;
        size.ws_col = 250;
        int slave = -1;
        if (::openpty(&m_master, &slave, nullptr, nullptr, &size) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_master);
            if (::login_tty(slave) == 0)
                ::execve(args[0], args.data(), env.data());
            ::_exit(127);
        }
        // Kept open, the terminal keeps its modes when the program on it has ended.
        m_slave = slave;
    }

    ~Terminal()
    {
        if (m_pid > 0 && !m_exited) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        for (const int fd : {m_master, m_slave}) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    void type(const QByteArray& keys) { ASSERT_EQ(::write(m_master, keys.constData(), size_t(keys.size())), keys.size()); }

    // Waits until `text` is shown after what the last wait found, and moves past it.
    bool waitFor(const QString& text)
    {
        const QByteArray wanted = text.toUtf8();
        const QDeadlineTimer deadline(WaitMs);
        while (true) {
            const qsizetype at = m_screen.indexOf(wanted, m_seen);
            if (at >= 0) {
                m_seen = at + wanted.size();
                return true;
            }
            if (deadline.hasExpired() || !readSome(int(deadline.remainingTime())))
                return false;
        }
    }

    // Waits until the terminal takes whole lines without showing them, as a password prompt sets it
    // (a shell's line editor takes single keys, unshown too, and shows them itself).
    bool waitForHiddenLines()
    {
        const QDeadlineTimer deadline(WaitMs);
        while (!hidesLines()) {
            if (deadline.hasExpired())
                return false;
            readSome(20);
        }
        return true;
    }

    bool hidesLines() const
    {
        termios modes{};
        return ::tcgetattr(m_slave, &modes) == 0 && (modes.c_lflag & ICANON) && !(modes.c_lflag & ECHO);
    }

    bool echoes() const
    {
        termios modes{};
        return ::tcgetattr(m_slave, &modes) == 0 && (modes.c_lflag & ECHO);
    }

    // How the program ended, as waitpid tells it; -1 when it was still running after the wait.
    int waitForEnd()
    {
        const QDeadlineTimer deadline(WaitMs);
        int status = 0;
        while (::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (deadline.hasExpired())
                return -1;
            readSome(20);
        }
        m_exited = true;
        return status;
    }

    QString screen() const { return QString::fromUtf8(m_screen); }

private:
    static constexpr int WaitMs = 20000;

    static std::vector<char*> pointers(const std::vector<std::string>& texts)
    {
        std::vector<char*> result;
        for (const std::string& text : texts)
            result.push_back(const_cast<char*>(text.c_str()));
        result.push_back(nullptr);
        return result;
    }

    bool readSome(int waitMs)
    {
        pollfd ready{m_master, POLLIN, 0};
        if (::poll(&ready, 1, std::max(waitMs, 0)) <= 0)
            return true;
        char buffer[4096];
        const ssize_t got = ::read(m_master, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        m_screen.append(buffer, got);
        return true;
    }

    int m_master = -1;
    int m_slave = -1;
    pid_t m_pid = -1;
    bool m_exited = false;
    QByteArray m_screen;
    qsizetype m_seen = 0;
};

std::string quoted(const QString& text)
{
    return "'" + text.toStdString() + "'";
}

} // namespace

// The administrator's password typed on the terminal when a set is made: never shown, whatever
// comes between the keys (a paste of both lines at once, a stop and a continue of the job), and
// the terminal as it was once the tool has ended, also when a signal ends it.
class PasswordTerminalTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    QString databaseFile() const { return m_folder.filePath(QStringLiteral("data.db")); }

    std::vector<std::string> toolCall() const
    {
        return {GARAGEDESK_NEWACCOUNT_TOOL, "--driver", "sqlite", "--file", databaseFile().toStdString(),
                "--admin", "boss"};
    }

    // The tool, typed into an interactive shell on the terminal, with the shell's job control.
    std::unique_ptr<Terminal> toolInShell()
    {
        auto terminal = std::make_unique<Terminal>(std::vector<std::string>{"/bin/bash", "--norc", "--noprofile", "-i"},
                                                   std::vector<std::string>{"PS1=" + std::string(ShellPrompt), "HISTFILE="});
        EXPECT_TRUE(terminal->started());
        EXPECT_TRUE(terminal->waitFor(QString::fromLatin1(ShellPrompt))) << terminal->screen().toStdString();
        std::string line;
        for (const std::string& word : toolCall())
            line += quoted(QString::fromStdString(word)) + ' ';
        terminal->type(QByteArray::fromStdString(line) + '\n');
        return terminal;
    }

    // The set was made with `password` as the administrator's.
    void expectMadeWith(const QString& password)
    {
        ConnectionSettings settings;
        settings.driver = QStringLiteral("sqlite");
        settings.file = databaseFile();
        Database db;
        ASSERT_TRUE(db.openWith(settings));
        const QString hash =
            db.Command(QStringLiteral("SELECT passwordhash FROM su_user WHERE username = 'boss'")).Scalar().toString();
        EXPECT_TRUE(PasswordHash::verify(password, hash)) << hash.toStdString();
    }

    static constexpr const char* ShellPrompt = "gd-shell$ ";
    const QString m_asked = QStringLiteral("管理员[boss]的密码：");
    const QString m_again = QStringLiteral("再次输入：");
    const QString m_made = QStringLiteral("帐套[001]已经建立，管理员：boss");
    QTemporaryDir m_folder;
};

// Both lines pasted at once are read, the second as the entry again: the tool turning its echo
// back on after the first does not throw the second away.
TEST_F(PasswordTerminalTest, BothLinesPastedAtOnceAreRead)
{
    const std::unique_ptr<Terminal> terminal = toolInShell();
    ASSERT_TRUE(terminal->waitFor(m_asked)) << terminal->screen().toStdString();
    ASSERT_TRUE(terminal->waitForHiddenLines());
    const QString password = QStringLiteral("粘贴-Pa55");
    terminal->type((password + QLatin1Char('\n') + password + QLatin1Char('\n')).toUtf8());
    ASSERT_TRUE(terminal->waitFor(m_made)) << terminal->screen().toStdString();
    EXPECT_FALSE(terminal->screen().contains(password)) << terminal->screen().toStdString();
    expectMadeWith(password);
}

// Stopped with Ctrl+Z at the second entry and brought back with fg, the tool hides what is typed
// again before it is read (the shell turned echo on while it had the terminal); the password is
// never shown and the set is made with it.
TEST_F(PasswordTerminalTest, AfterAStopAndFgThePasswordIsStillHidden)
{
    const std::unique_ptr<Terminal> terminal = toolInShell();
    const QString password = QStringLiteral("停下-Pa55");
    ASSERT_TRUE(terminal->waitFor(m_asked)) << terminal->screen().toStdString();
    ASSERT_TRUE(terminal->waitForHiddenLines());
    terminal->type((password + QLatin1Char('\n')).toUtf8());
    ASSERT_TRUE(terminal->waitFor(m_again)) << terminal->screen().toStdString();
    ASSERT_TRUE(terminal->waitForHiddenLines());

    terminal->type("\x1a");  // Ctrl+Z
    ASSERT_TRUE(terminal->waitFor(QString::fromLatin1(ShellPrompt))) << terminal->screen().toStdString();
    terminal->type("fg\n");
    EXPECT_TRUE(terminal->waitForHiddenLines()) << "echo is on after fg";
    terminal->type((password + QLatin1Char('\n')).toUtf8());
    ASSERT_TRUE(terminal->waitFor(m_made)) << terminal->screen().toStdString();
    EXPECT_FALSE(terminal->screen().contains(password)) << terminal->screen().toStdString();
    expectMadeWith(password);
}

// Ended by a signal while it waits for the password, with no shell to mend the terminal after it,
// the tool gives the terminal back showing what is typed, and ends by that signal.
TEST_F(PasswordTerminalTest, ASignalThatEndsTheToolGivesTheTerminalBack)
{
    struct Case
    {
        const char* what;
        int signal;
        QByteArray keys;  // typed to send it, else it is sent by kill
    };
    const Case cases[] = {
        {"Ctrl+C", SIGINT, "\x03"},
        {"SIGTERM", SIGTERM, {}},
        {"SIGHUP", SIGHUP, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Terminal terminal(toolCall());
        ASSERT_TRUE(terminal.started());
        ASSERT_TRUE(terminal.waitFor(m_asked)) << terminal.screen().toStdString();
        ASSERT_TRUE(terminal.waitForHiddenLines());
        if (c.keys.isEmpty())
            ::kill(terminal.pid(), c.signal);
        else
            terminal.type(c.keys);
        const int status = terminal.waitForEnd();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        EXPECT_TRUE(terminal.echoes());
        EXPECT_FALSE(QFile::exists(databaseFile()));
    }
}
