/*
 * Turns one command line into one action on account sets: making a set, upgrading, changing a
 * letterhead, importing or exporting lists, or setting a password. run() has parse() fill the
 * member fields, takes the connection from the options or from the configuration file, and
 * branches to a single handler. Handlers for an existing set go through onSet(), which opens the
 * databases and reports what the handler left in a Refusal. Making a set goes through create(),
 * which checks the configuration and the place for the set before it asks for a password or
 * changes anything.
 */
#include "NewAccountCommand.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <sstream>
#include <utility>

#include <pugixml.hpp>

#include "AccountLists.h"
#include "AtomicFile.h"
#include "ConnectionConfigFile.h"
#include "Database.h"
#include "FileTrouble.h"
#include "Passfile.h"
#include "PasswordPrompt.h"
#include "PasswordReset.h"
#include "SchemaBuilder.h"
#include "TransactionGuard.h"

namespace {

// What the tool did goes to standard output, what went wrong to standard error: a script that
// keeps the one apart from the other reads each where it looks for it.
QTextStream& out()
{
    // Built at the first call and kept until the program ends, so that one stream and one buffer
    // serve all messages; the callers end their lines with Qt::endl, which flushes them.
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Appends the element when the parent has none of that name, so a path such as
// configuration/system can be walked in an empty document. It changes the document in memory;
// nothing reaches the file until saveConfig().
pugi::xml_node childOf(pugi::xml_node parent, const char* name)
{
    pugi::xml_node node = parent.child(name);
    return node ? node : parent.append_child(name);
}

// The one list behind the parser, the help and the messages on bad arguments. An option takes a
// value exactly when it has a value name, the third text here; helpText() and refuseParseError()
// both rely on that, so a new option needs no change in either.
const QList<QCommandLineOption>& toolOptions()
{
    static const QList<QCommandLineOption> options{
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("显示本帮助")},
        {QStringLiteral("config"), QStringLiteral("参数文件；其 database 元素指明系统数据库"), QStringLiteral("文件")},
        {QStringLiteral("set-database"), QStringLiteral("帐套建好后把下列连接写入参数文件的 database 元素（文件不存在时新建）")},
        {QStringLiteral("driver"), QStringLiteral("sqlite 或 pgsql"), QStringLiteral("驱动")},
        {QStringLiteral("file"), QStringLiteral("sqlite：数据库文件"), QStringLiteral("路径")},
        {QStringLiteral("host"), QStringLiteral("pgsql：服务器"), QStringLiteral("服务器")},
        {QStringLiteral("port"), QStringLiteral("pgsql：端口"), QStringLiteral("端口")},
        {QStringLiteral("user"), QStringLiteral("pgsql：数据库用户"), QStringLiteral("用户")},
        {QStringLiteral("dbname"), QStringLiteral("pgsql：系统数据库"), QStringLiteral("名称")},
        {QStringLiteral("passfile"), QStringLiteral("pgsql：pgpass 格式的密码文件"), QStringLiteral("路径")},
        {QStringLiteral("code"), QStringLiteral("帐套编号（默认 001）"), QStringLiteral("编号")},
        {QStringLiteral("name"), QStringLiteral("帐套名称"), QStringLiteral("名称")},
        {QStringLiteral("attrib"), QStringLiteral("帐套属性"), QStringLiteral("属性")},
        {QStringLiteral("database"), QStringLiteral("帐套自己的数据库名；不给时帐套建在系统数据库中"), QStringLiteral("名称")},
        {QStringLiteral("company"), QStringLiteral("单位名称：打印单据的抬头"), QStringLiteral("文字")},
        {QStringLiteral("address"), QStringLiteral("单位地址：打印单据的抬头"), QStringLiteral("文字")},
        {QStringLiteral("phone"), QStringLiteral("单位电话：打印单据的抬头"), QStringLiteral("文字")},
        {QStringLiteral("admin"), QStringLiteral("管理员用户名（必需）"), QStringLiteral("名称")},
        {QStringLiteral("admin-fullname"), QStringLiteral("管理员姓名"), QStringLiteral("文字")},
        {QStringLiteral("password-file"), QStringLiteral("从文件第一行读管理员的密码（--set-password：用户的新密码）"), QStringLiteral("文件")},
        {QStringLiteral("password-stdin"), QStringLiteral("从标准输入第一行读管理员的密码（--set-password：用户的新密码）")},
        {QStringLiteral("demo"), QStringLiteral("加入演示数据")},
        {QStringLiteral("skip-existing"), QStringLiteral("帐套编号已存在时什么也不做并成功结束")},
        {QStringLiteral("upgrade"), QStringLiteral("不建帐套，只把参数文件所指的系统数据库及其各帐套升级到本版本的数据库结构")},
        {QStringLiteral("set-letterhead"),
         QStringLiteral("不建帐套，只把参数文件所指的帐套 --code 的抬头改为所给的 --company、--address、--phone"
                        "（没给的不变），帐套登记随之改")},
        {QStringLiteral("import-lists"),
         QStringLiteral("不建帐套，把 CSV 文件（UTF-8，表头 类型,名称,编号,部门,电话,停用）中的部门、仓库、员工、计量单位、"
                        "单据性质和数据字典导入参数文件所指的帐套 --code：新的加入，已有的取文件所给；"
                        "有一行不能导入时整个文件都不导入；什么也不删除"),
         QStringLiteral("文件")},
        {QStringLiteral("export-lists"),
         QStringLiteral("不建帐套，把参数文件所指的帐套 --code 中的这些名单写成同样格式的 CSV 文件"), QStringLiteral("文件")},
        {QStringLiteral("set-password"),
         QStringLiteral("不建帐套，为参数文件所指的帐套 --code 的这个用户重新设定密码，不需要旧密码；新密码取自 --password-file "
                        "或 --password-stdin，两者都不给时在终端上输入两次"),
         QStringLiteral("用户")},
    };
    return options;
}

// "--name" for an option, "-h" for a letter.
QString dashed(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The help in the tool's own words: each option on a line of its own, what it does indented
// under it (a column of aligned descriptions would not stay aligned beside Chinese value names).
QString helpText()
{
    // The option "h"/"help" comes out as "  -h, --help" with its description on the next line, six
    // blanks in. An option that takes a value has its value name in angle brackets after the
    // names.
    QString text = QStringLiteral("用法：garagedesk-newaccount [选项]\n"
                                  "创建帐套及其第一个管理员；或者升级帐套、改帐套的抬头、导入导出帐套的名单、重新设定用户的密码。\n\n选项：\n");
    for (const QCommandLineOption& option : toolOptions()) {
        QStringList names;
        for (const QString& name : option.names())
            names << dashed(name);
        text += QStringLiteral("  ") + names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            text += QStringLiteral(" <%1>").arg(option.valueName());
        text += QStringLiteral("\n      ") + option.description() + QLatin1Char('\n');
    }
    return text;
}

// The words for a file the tool could not read or write: what stands in its way, or, where nothing
// does, the disk (full, failing) or a size the system does not allow, which its texts would name
// in English.
QString troubleOf(const QString& file)
{
    // Asked as a file that may be made, so that the mere absence of the file is not given as the
    // reason; a missing folder above it still is.
    const QString trouble = FileTrouble::ofWritable(file, true);
    return trouble.isEmpty() ? QStringLiteral("系统没有完成 %1 的读写：磁盘可能已满或出错，或者文件超过了系统允许的大小").arg(file)
                             : trouble;
}

} // namespace

// The detail goes to the console and nothing goes to the log. Text from a driver or the system
// belongs in failLogged() or failOn() instead.
int NewAccountCommand::fail(const QString& message, const QString& detail, int code)
{
    return failLogged(message, QString(), detail, code);
}

// Writes the message, then `shown` on the console and `logged` in the log file, leaving out
// whichever is blank. The code is handed back untouched so that a caller can report and return in
// one statement.
int NewAccountCommand::failLogged(const QString& message, const QString& logged, const QString& shown, int code)
{
    err() << "garagedesk-newaccount: " << message << Qt::endl;
    // A detail may run over several lines; they stay under its head.
    if (!shown.trimmed().isEmpty())
        err() << "详情：" << shown.trimmed().replace(QLatin1Char('\n'), QStringLiteral("\n      ")) << Qt::endl;
    // The driver's or the system's own text is English the administrator cannot act on at the
    // console; whoever looks into the trouble finds it in the log.
    if (!logged.trimmed().isEmpty()) {
        // The log may itself fail to take the text; the empty file name it then returns chooses
        // the words that say so, and the exit code stays the same.
        const QString file = m_log.write(message, logged.trimmed());
        // The heading for details is printed here only when `shown` has not printed it already;
        // otherwise this line is indented to stand under that heading.
        err() << (shown.trimmed().isEmpty() ? "详情：" : "      ")
              << (file.isEmpty() ? QStringLiteral("数据库或系统的原话没能写入日志") : QStringLiteral("数据库或系统的原话已写入日志 %1").arg(file))
              << Qt::endl;
    }
    return code;
}

// A warning takes the same way as a failure, to standard error and the log, but the code is
// dropped: the caller goes on and can still end with 0.
void NewAccountCommand::tellWarning(const SchemaBuilder& builder)
{
    if (!builder.lastWarning().isEmpty())
        failLogged(builder.lastWarning(), builder.lastWarningDetail(), QString(), 0);
}

// The description reaches the console only when the error has words of its own; the detail goes to
// the log in either case.
int NewAccountCommand::failOn(const QString& message, const DatabaseError& error)
{
    return failLogged(message, error.detail(), error.hasOwnWords() ? error.Description() : QString());
}

// Finds the first cause that can be put in the tool's own words: unknown options, then a last
// option without its value, then a flag given one. The parser's own text is the last resort. The
// result is false on every path, so that parse() can return it directly.
bool NewAccountCommand::refuseParseError(const QCommandLineParser& parser, const QStringList& arguments)
{
    QStringList unknown;
    for (const QString& name : parser.unknownOptionNames())
        unknown << dashed(name);
    if (!unknown.isEmpty()) {
        fail(QStringLiteral("不认识的选项：%1").arg(unknown.join(QStringLiteral("、"))), {}, 2);
        return false;
    }
    // The first argument is the program's name and cannot be an option waiting for a value, hence
    // the test for more than one.
    const QString last = arguments.size() > 1 ? arguments.last() : QString();
    for (const QCommandLineOption& option : toolOptions()) {
        const QString name = dashed(option.names().constFirst());
        const bool takesValue = !option.valueName().isEmpty();
        // With "--code" as the last argument there is nothing left to be its value. Earlier in the
        // line, the parser takes the next argument as the value, so only the last one needs this
        // test.
        if (takesValue && last == name) {
            fail(QStringLiteral("选项 %1 后面缺少值").arg(name), {}, 2);
            return false;
        }
        // Catches a flag written with a value: "--demo=yes" starts with "--demo=" and is refused,
        // while "--demo" alone does not match.
        const auto withValue = [&](const QString& argument) { return argument.startsWith(name + QLatin1Char('=')); };
        if (!takesValue && std::any_of(arguments.cbegin(), arguments.cend(), withValue)) {
            fail(QStringLiteral("选项 %1 不带值").arg(name), {}, 2);
            return false;
        }
    }
    fail(QStringLiteral("命令行参数有误"), parser.errorText(), 2);
    return false;
}

// Fills the member fields and opens no database. False means either that the help was printed or
// that the line was refused; m_helpShown tells run() which, and so whether the exit code is 0 or
// 2.
bool NewAccountCommand::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addOptions(toolOptions());
    // parse() only reports a failure, where QCommandLineParser::process() would print its own text
    // and end the program.
    if (!parser.parse(arguments))
        return refuseParseError(parser, arguments);
    // Looked at before the leftover arguments and the modes, so that help is given even on a line
    // that is otherwise incomplete.
    if (parser.isSet(QStringLiteral("help"))) {
        // The help text ends without Qt::endl; the temporary stream writes out its buffer when it
        // is destroyed at the end of this statement.
        QTextStream(stdout) << helpText();
        m_helpShown = true;
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        fail(QStringLiteral("多余的参数：%1；密码不能写在命令行上").arg(parser.positionalArguments().join(QLatin1Char(' '))), {}, 2);
        return false;
    }

    m_configFile = parser.value(QStringLiteral("config"));
    // Must come before run() does anything that may log, since the log takes its bearings from the
    // configuration file.
    m_log.useConfiguration(m_configFile);
    m_setDatabase = parser.isSet(QStringLiteral("set-database"));
    m_skipExisting = parser.isSet(QStringLiteral("skip-existing"));
    m_upgrade = parser.isSet(QStringLiteral("upgrade"));
    m_setLetterhead = parser.isSet(QStringLiteral("set-letterhead"));
    // Keeps an option that was not given apart from one given with an empty value.
    // "--import-lists=" yields an empty path, which still selects the import mode and is then
    // refused by checkModes().
    auto path = [&](const QString& name) {
        return parser.isSet(name) ? std::optional<QString>(parser.value(name)) : std::nullopt;
    };
    m_importLists = path(QStringLiteral("import-lists"));
    m_exportLists = path(QStringLiteral("export-lists"));
    if (const std::optional<QString> user = path(QStringLiteral("set-password")))
        m_setPassword = user->trimmed();
    m_passwordFile = parser.value(QStringLiteral("password-file"));
    m_passwordStdin = parser.isSet(QStringLiteral("password-stdin"));

    m_connection.driver = parser.value(QStringLiteral("driver")).toLower();
    m_connection.file = parser.value(QStringLiteral("file"));
    m_connection.host = parser.value(QStringLiteral("host"));
    if (parser.isSet(QStringLiteral("port"))) {
        // A port that is no number would leave the driver's default and reach another server.
        const QString port = parser.value(QStringLiteral("port")).trimmed();
        bool number = false;
        m_connection.port = port.toInt(&number);
        // Three cases end here: "54x2" is no number, "0" is below the range and "70000" is above
        // it. Without --port the whole block is skipped and the connection keeps its preset port.
        if (!number || m_connection.port <= 0 || m_connection.port > 65535) {
            fail(QStringLiteral("--port %1 不是端口号：端口号是 1 到 65535 之间的整数").arg(port), {}, 2);
            return false;
        }
    }
    m_connection.user = parser.value(QStringLiteral("user"));
    m_connection.database = parser.value(QStringLiteral("dbname"));
    m_connection.passfile = parser.value(QStringLiteral("passfile"));

    // Nothing given and an empty text are different answers for --set-letterhead: without --phone
    // the set keeps its telephone, with "--phone=" the telephone is blanked. For a new set both
    // come to an empty text, through value_or() below.
    auto given = [&](const QString& name) {
        return parser.isSet(name) ? std::optional<QString>(parser.value(name).trimmed()) : std::nullopt;
    };
    m_company = given(QStringLiteral("company"));
    m_address = given(QStringLiteral("address"));
    m_phone = given(QStringLiteral("phone"));

    // Code and name are assigned only when given, so that the presets in m_options stand
    // otherwise; assigning the parser's empty value would wipe them.
    if (parser.isSet(QStringLiteral("code")))
        m_options.code = parser.value(QStringLiteral("code")).trimmed();
    if (parser.isSet(QStringLiteral("name")))
        m_options.name = parser.value(QStringLiteral("name")).trimmed();
    m_options.attribute = parser.value(QStringLiteral("attrib"));
    m_options.databaseName = parser.value(QStringLiteral("database")).trimmed();
    m_options.companyName = m_company.value_or(QString());
    m_options.address = m_address.value_or(QString());
    m_options.phone = m_phone.value_or(QString());
    m_options.adminName = parser.value(QStringLiteral("admin")).trimmed();
    m_options.adminFullName = parser.value(QStringLiteral("admin-fullname"));
    m_options.demo = parser.isSet(QStringLiteral("demo"));
    // Comes last because it compares the fields that the lines above have filled.
    return checkModes();
}

// Checks which options go together. With no mode the command makes a set, and only then is --admin
// required; the modes return before that test.
bool NewAccountCommand::checkModes()
{
    QStringList modes;
    if (m_upgrade)
        modes << QStringLiteral("--upgrade");
    if (m_setLetterhead)
        modes << QStringLiteral("--set-letterhead");
    if (m_importLists)
        modes << QStringLiteral("--import-lists");
    if (m_exportLists)
        modes << QStringLiteral("--export-lists");
    if (m_setPassword)
        modes << QStringLiteral("--set-password");
    // run() tests the modes one after another and carries out the first it meets, so a second one
    // would be passed over in silence if it were let through here.
    if (modes.size() > 1) {
        fail(QStringLiteral("%1 只能用一个").arg(modes.join(QStringLiteral("、"))), {}, 2);
        return false;
    }
    if (!m_passwordFile.isEmpty() && m_passwordStdin) {
        fail(QStringLiteral("--password-file 与 --password-stdin 只能用一个"), {}, 2);
        return false;
    }
    if (!modes.isEmpty()) {
        // A mode works on the database the configuration names. --set-database is refused beside
        // it because run() would then take the connection from the options instead.
        if (m_configFile.isEmpty() || m_setDatabase) {
            fail(QStringLiteral("%1 需要 --config，且不能与 --set-database 同用").arg(modes.constFirst()), {}, 2);
            return false;
        }
        if (m_setLetterhead && !m_company && !m_address && !m_phone) {
            fail(QStringLiteral("--set-letterhead 需要 --company、--address 或 --phone"), {}, 2);
            return false;
        }
        for (const auto& [option, path] : {std::pair{QStringLiteral("--import-lists"), m_importLists},
                                           std::pair{QStringLiteral("--export-lists"), m_exportLists}}) {
            if (path && path->isEmpty()) {
                fail(QStringLiteral("%1 后面须是文件的路径").arg(option), {}, 2);
                return false;
            }
        }
        // The name was trimmed in parse(), so one made only of blanks is refused here too.
        if (m_setPassword && m_setPassword->isEmpty()) {
            fail(QStringLiteral("--set-password 后面须是用户名"), {}, 2);
            return false;
        }
        return true;
    }
    if (m_options.adminName.isEmpty()) {
        fail(QStringLiteral("缺少 --admin"), {}, 2);
        return false;
    }
    if (m_setDatabase && m_configFile.isEmpty()) {
        fail(QStringLiteral("--set-database 需要 --config"), {}, 2);
        return false;
    }
    return true;
}

// Leaves m_connection as it was typed and resolves the paths only in the copy. Opening needs the
// resolved paths; writeDatabaseElement() and madeAlreadyText() still need the typed ones.
bool NewAccountCommand::connectionFromOptions(ConnectionSettings* settings)
{
    if (!m_connection.isSqlite() && !m_connection.isPgsql()) {
        fail(QStringLiteral("--driver 须为 sqlite 或 pgsql"), {}, 2);
        return false;
    }
    if (m_connection.isSqlite() && m_connection.file.isEmpty()) {
        fail(QStringLiteral("sqlite 需要 --file"), {}, 2);
        return false;
    }
    // A path is taken from the current folder, as the shell completed it; %app.path% is the
    // program folder, as the program reads it.
    *settings = m_connection;
    if (settings->isSqlite())
        settings->file = ConnectionConfigFile::resolvePath(settings->file, QDir::currentPath());
    if (!settings->passfile.isEmpty())
        settings->passfile = ConnectionConfigFile::resolvePath(settings->passfile, QDir::currentPath());
    return true;
}

// The tests run from plain to particular, so that a missing file, a file of the wrong kind and an
// unusable connection each get their own message.
bool NewAccountCommand::connectionFromConfig(ConnectionSettings* settings)
{
    if (!QFileInfo::exists(m_configFile)) {
        fail(QStringLiteral("找不到参数文件 %1").arg(m_configFile));
        return false;
    }
    if (!configIsPlainFile())
        return false;
    QString error;
    if (!ConnectionConfigFile::read(m_configFile, settings, &error)) {
        failLogged(QStringLiteral("参数文件 %1 中的数据库连接不可用").arg(m_configFile), error);
        return false;
    }
    return true;
}

// Only a PostgreSQL connection that names a passfile has something to check; the rest pass. It is
// done before a database is opened, so that the message can speak of the file and not of a refused
// login.
bool NewAccountCommand::checkPassfile(const ConnectionSettings& settings)
{
    if (!settings.isPgsql() || settings.passfile.isEmpty())
        return true;
    QString detail;
    const QString trouble = passfileTrouble(settings.passfile, &detail);
    if (trouble.isEmpty())
        return true;
    // The system's reason (its English) goes to the log; the words name the file and what is wrong.
    failLogged(trouble, detail);
    return false;
}

// Reports its own failure, so callers only return. FileTrouble is asked with the same
// createIfMissing as the attempt itself: a missing file counts as the obstacle only when it was
// not to be made.
bool NewAccountCommand::open(Database& db, const ConnectionSettings& settings)
{
    if (db.openWith(settings))
        return true;
    if (settings.isSqlite()) {
        // The driver's English says the same of a missing folder, a folder and a file the user may
        // not write; the words say which it is.
        const QString trouble = FileTrouble::ofDatabase(settings.file, settings.createIfMissing);
        // What stands in the way, where the words name it, says all the driver's words would.
        failLogged(QStringLiteral("无法打开数据库文件 %1").arg(settings.file), trouble.isEmpty() ? db.Errors().detail() : QString(),
                   trouble);
    } else {
        const QString server = settings.host.isEmpty() ? QStringLiteral("本机")
                                                       : QStringLiteral("%1:%2").arg(settings.host).arg(settings.port);
        failLogged(QStringLiteral("无法连接服务器 %1 上的数据库 %2：服务器没有响应、拒绝了连接，或者服务器上没有这个数据库")
                       .arg(server, settings.database),
                   db.Errors().detail());
    }
    return false;
}

// Callers first make sure that something is there, or that a missing file is allowed, because
// isFile() is false for a missing file as well and the message would then mislead.
bool NewAccountCommand::configIsPlainFile()
{
    // A FIFO would hold the tool until someone writes to it.
    if (QFileInfo(m_configFile).isFile())
        return true;
    fail(QStringLiteral("参数文件 %1 不是普通文件").arg(m_configFile));
    return false;
}

// Tries out both things that a later write depends on: the present file must open for writing, and
// its folder must take a new file. A configuration that does not exist yet needs only the second.
bool NewAccountCommand::configWritable()
{
    const QFileInfo info(m_configFile);
    if (info.exists()) {
        if (!configIsPlainFile())
            return false;
        // Opened for writing without truncating it: nothing in it changes.
        QFile file(m_configFile);
        if (!file.open(QIODevice::ReadWrite)) {
            fail(QStringLiteral("无法写入参数文件 %1").arg(m_configFile), troubleOf(m_configFile));
            return false;
        }
    }
    // The new file is made beside the old one (the one a link names) before it takes its place.
    const QString folder = info.exists() ? QFileInfo(info.canonicalFilePath()).absolutePath() : info.absolutePath();
    // The probe file removes itself when this object goes out of scope, so a successful check
    // leaves nothing behind. A folder that is missing or closed to the user makes open() fail.
    QTemporaryFile probe(folder + QStringLiteral("/.garagedesk-newaccount-XXXXXX"));
    if (probe.open())
        return true;
    fail(QStringLiteral("无法写入参数文件 %1").arg(m_configFile), troubleOf(m_configFile));
    return false;
}

// A missing file is no failure: the document stays empty and childOf() builds the elements it
// needs. True therefore does not mean that anything was read.
bool NewAccountCommand::loadConfig(pugi::xml_document* document)
{
    QFile file(m_configFile);
    if (!file.exists())
        return true;
    if (!configIsPlainFile())
        return false;
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("无法读取参数文件 %1").arg(m_configFile), troubleOf(m_configFile));
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    if (!document->load_buffer(bytes.constData(), size_t(bytes.size()))) {
        fail(QStringLiteral("参数文件 %1 不是有效的 XML").arg(m_configFile));
        return false;
    }
    return true;
}

bool NewAccountCommand::saveConfig(const pugi::xml_document& document)
{
    // Written beside the shop's file and put in its place whole: a write that fails part-way (a
    // full disk) leaves the file as it was.
    std::ostringstream text;
    document.save(text, "  ");
    QString error;
    if (!AtomicFile::write(m_configFile, QByteArray::fromStdString(text.str()), &error)) {
        fail(QStringLiteral("无法写入参数文件 %1").arg(m_configFile), troubleOf(m_configFile));
        return false;
    }
    return true;
}

// Puts a new database element into configuration/system and keeps the rest of the document. The
// values come from `settings`, but the paths go in by way of what was typed on the command line.
bool NewAccountCommand::writeDatabaseElement(const ConnectionSettings& settings)
{
    pugi::xml_document document;
    if (!loadConfig(&document))
        return false;
    pugi::xml_node system = childOf(childOf(document, "configuration"), "system");
    // The element is replaced and not edited. When the driver changes from pgsql to sqlite,
    // attributes such as host and port would otherwise stay behind beside the new file.
    system.remove_child("database");
    pugi::xml_node database = system.append_child("database");
    auto set = [&](const char* name, const QString& value) {
        // An empty value leaves no attribute at all, so a connection without a passfile has none
        // in the file.
        if (!value.isEmpty())
            database.append_attribute(name).set_value(value.toUtf8().constData());
    };
    // A path as the shop gave it, not made absolute: a program folder that moves, or that
    // several workstations share under their own paths, keeps finding its database.
    const QString folder = QFileInfo(m_configFile).absolutePath();
    // Takes the path as typed and as resolved, together with the configuration's folder. A path
    // that was not given stays empty, and `set` then leaves it out.
    auto kept = [&](const QString& given, const QString& path) {
        return given.isEmpty() ? given : ConnectionConfigFile::keptPath(given, path, folder);
    };
    set("driver", settings.driver);
    if (settings.isSqlite()) {
        set("file", kept(m_connection.file, settings.file));
    } else {
        set("host", settings.host);
        set("port", QString::number(settings.port));
        set("user", settings.user);
        set("name", settings.database);
        set("passfile", kept(m_connection.passfile, settings.passfile));
    }
    return saveConfig(document);
}

bool NewAccountCommand::writeHeader()
{
    // The main window's header shows the hotline and the web address of the configuration file.
    // The demonstration fills them where the installation has none of its own; a shop's set made
    // after it takes its own telephone, or nothing, in place of the demonstration's, which would
    // send the shop's callers to a number and an address that are nobody's.
    pugi::xml_document document;
    if (!loadConfig(&document))
        return false;
    // Missing elements are added here only in memory; when neither text changes, the document is
    // dropped unsaved and the file stays as it is.
    pugi::xml_node application = childOf(childOf(childOf(document, "configuration"), "system"), "application");
    const QString shopPhone = m_phone.value_or(QString());
    const struct
    {
        const char* name;
        const char* demonstration;
        QString shop;
    } texts[] = {{"phone", "服务热线：400-000-0000", shopPhone.isEmpty() ? QString() : QStringLiteral("服务热线：") + shopPhone},
                 {"webhome", "http://www.example.com", QString()}};
    bool changed = false;
    for (const auto& text : texts) {
        // Uses child() and not childOf(), so that looking does not add an empty element. pugixml
        // gives an empty text for a node that is not there, which makes a missing element and a
        // blank one the same below.
        pugi::xml_node node = application.child(text.name);
        const QString now = QString::fromUtf8(node.text().get()).trimmed();
        // A demonstration set fills only blank texts. A shop's set goes on only where the text is
        // blank or the demonstration's own, so a telephone the shop entered by hand is kept.
        if (m_options.demo ? !now.isEmpty() : (!now.isEmpty() && now != QString::fromUtf8(text.demonstration)))
            continue;
        const QString wanted = m_options.demo ? QString::fromUtf8(text.demonstration) : text.shop;
        // For a shop's set with --phone 123, the demonstration's hotline becomes the label
        // followed by 123, and the demonstration's web address is removed because `wanted` is
        // empty. Where the text is blank and nothing is wanted, the two are equal and nothing is
        // touched.
        if (wanted == now)
            continue;
        if (wanted.isEmpty())
            application.remove_child(node);
        else
            childOf(application, text.name).text().set(wanted.toUtf8().constData());
        changed = true;
    }
    return !changed || saveConfig(document);
}

// The order keeps refusals cheap: configuration, then the place in the database, then the
// password, and only then a folder, a file or a set. `settings` is a copy because createIfMissing
// is switched on in it for a new SQLite file.
int NewAccountCommand::create(ConnectionSettings settings)
{
    // The configuration names the database only once the set stands in it; a file that could not
    // take the element stops the tool before anything is made.
    pugi::xml_document config;
    // The demonstration writes its header texts to a configuration even without --set-database, so
    // the file must be writable in that case too.
    const bool writesConfig = m_setDatabase || (m_options.demo && !m_configFile.isEmpty());
    if ((m_setDatabase && !loadConfig(&config)) || (writesConfig && !configWritable()))
        return 1;

    // A database that is there is asked before the password whether the set has a place in it.
    Database db;
    // A PostgreSQL database is taken to exist and is opened at once; only a missing SQLite file is
    // made further down.
    const bool there = !settings.isSqlite() || QFileInfo::exists(settings.file);
    if (there) {
        if (!open(db, settings))
            return 1;
        SchemaBuilder system(db);
        // Must stand before the two refusals below, which would otherwise stop a repeated run that
        // asked to pass over an existing set.
        if (m_skipExisting && isListed(db)) {
            // Pointing the configuration at a shop's set takes the demonstration's hotline away
            // here too, as it does when the set is made.
            if (m_setDatabase && (!writeDatabaseElement(settings) || (!m_options.demo && !writeHeader())))
                return 1;
            out() << "帐套[" << m_options.code << "]已经存在" << Qt::endl;
            return 0;
        }
        // The set --set-database was to point the configuration at stands already (the first step
        // typed again): the shop is told so, not sent to another database. Where the configuration
        // names it the step is done, which a script running it again must not take for a failure.
        if (m_setDatabase && m_options.databaseName.isEmpty() && isListed(db)) {
            // The same text serves both ways; whether the configuration already points here
            // decides between a failure and an exit code of 0.
            if (!configNames(settings))
                return fail(madeAlreadyText(settings));
            out() << madeAlreadyText(settings) << Qt::endl;
            return 0;
        }
        // Without --database the new set would live in the system database itself, which has room
        // for one. With --database the set only has to be registered here, so the test does not
        // apply.
        if (m_options.databaseName.isEmpty() && system.holdsSetInItself())
            return fail(takenPlaceText(settings));
    }
    QString error;
    // A password that cannot be read stops the command while a new database has neither folder nor
    // file.
    if (!PasswordPrompt::read(m_passwordFile, m_passwordStdin, QStringLiteral("管理员[%1]的密码").arg(m_options.adminName),
                              &m_options.adminPassword, &error))
        return fail(error);
    if (!there) {
        // A shop's first set is typed in a fresh program folder, which has no data folder yet.
        QString trouble;
        if (!FileTrouble::makeFolderOf(settings.file, &trouble))
            return fail(QStringLiteral("无法建立数据库文件 %1").arg(settings.file), trouble);
        // Set only now, after the file was found missing, so that open() makes the file on this
        // path alone.
        settings.createIfMissing = true;
        if (!open(db, settings))
            return 1;
    }
    SchemaBuilder builder(db);
    if (!builder.create(m_options))
        return failLogged(QStringLiteral("帐套[%1]没有建立").arg(m_options.code), builder.lastDetail(), builder.lastError());
    tellWarning(builder);
    // The set stands by this point. If the element cannot be written, running again with
    // --skip-existing writes it without making the set a second time.
    if (m_setDatabase && !writeDatabaseElement(settings))
        return 1;
    // A demonstration needs only a configuration file to write to; a shop's set changes the header
    // only when the configuration is being pointed at it.
    if ((m_options.demo ? !m_configFile.isEmpty() : m_setDatabase) && !writeHeader())
        return 1;
    out() << "帐套[" << m_options.code << "]已经建立，管理员：" << m_options.adminName << Qt::endl;
    return 0;
}

// The table is looked for first, and && then skips the query: in a database without the schema it
// would fail instead of counting nothing. The code is bound, not pasted into the SQL.
bool NewAccountCommand::isListed(Database& db)
{
    return db.connection().tables().contains(QStringLiteral("sysdatabase"), Qt::CaseInsensitive)
           && db.Command(QStringLiteral("SELECT COUNT(*) FROM sysdatabase WHERE zt_code = :code"))
                      .bind(QStringLiteral(":code"), m_options.code)
                      .Scalar()
                      .toInt()
                  > 0;
}

// Compares where the database is and not how it is reached: user and passfile are left out. A
// configuration that is missing or cannot be read names nothing, and the reason is not reported.
bool NewAccountCommand::configNames(const ConnectionSettings& settings) const
{
    ConnectionSettings named;
    QString unused;
    if (!QFileInfo::exists(m_configFile) || !ConnectionConfigFile::read(m_configFile, &named, &unused)
        || named.driver != settings.driver)
        return false;
    // Canonical paths have links and dots resolved, so a relative path in one place and an
    // absolute path in the other still match when they lead to the same file.
    if (settings.isSqlite())
        return QFileInfo(named.file).canonicalFilePath() == QFileInfo(settings.file).canonicalFilePath();
    return named.host == settings.host && named.port == settings.port && named.database == settings.database;
}

// Shows an SQLite file as it was typed and not as resolved, so that the administrator recognises
// the command line.
QString NewAccountCommand::madeAlreadyText(const ConnectionSettings& settings) const
{
    const QString database = settings.isSqlite() ? QStringLiteral("数据库文件 %1").arg(m_connection.file)
                                                 : QStringLiteral("服务器上的数据库 %1").arg(settings.database);
    if (configNames(settings))
        return QStringLiteral("%1 中已经有帐套[%2]，参数文件 %3 也已指向它：这一步已经做过，没有要再做的")
            .arg(database, m_options.code, m_configFile);
    return QStringLiteral("%1 中已经有帐套[%2]，参数文件 %3 却没有指向它：要让程序使用这个帐套，加 --skip-existing 再运行一次")
        .arg(database, m_options.code, m_configFile);
}

QString NewAccountCommand::takenPlaceText(const ConnectionSettings& settings) const
{
    const QString another = settings.isSqlite()
                                ? QStringLiteral("用 --file 指定一个新的数据库文件，如 --file data/shop.db")
                                : QStringLiteral("用 --dbname 指定服务器上另一个数据库，如 --dbname shop");
    // --set-database needs --config, so it is suggested only when a configuration was given.
    const QString pointed = m_configFile.isEmpty() ? QString() : QStringLiteral("，加 --set-database 让参数文件指向它");
    return QStringLiteral("系统数据库中已经有一个帐套，新帐套须使用自己的数据库：\n"
                          "  要让程序改用新帐套，%1%2；\n"
                          "  要在这个系统数据库中再登记一个帐套，用 --code 给它另一个编号，用 --database 给它自己的数据库名，"
                          "如 --code 002 --database shop。")
        .arg(another, pointed);
}

// The system database goes first because its sysdatabase table, brought up to date, is what lists
// the others. The first failure ends the run, and the databases upgraded before it stay upgraded.
// Sets whose zt_database is NULL or empty live in the system database and are already done.
int NewAccountCommand::upgrade(const ConnectionSettings& settings)
{
    Database db;
    if (!open(db, settings))
        return 1;
    SchemaBuilder system(db);
    if (!system.hasSchema())
        return fail(QStringLiteral("系统数据库中还没有帐套，无可升级"));
    if (!system.upgrade())
        return failLogged(QStringLiteral("系统数据库没有升级"), system.lastDetail(), system.lastError());
    tellWarning(system);
    // A set in a database of its own finds what it was registered with only here.
    QList<std::pair<QString, Letterhead>> separate;
    ::Recordset rs = db.Command(QStringLiteral("SELECT zt_database, zt_company, zt_address, zt_phone FROM sysdatabase"
                                               " WHERE %1 <> '' ORDER BY zt_code")
                                    .arg(db.dialect().coalesce(QStringLiteral("zt_database"), QStringLiteral("''"))))
                         .Recordset();
    // An invalid record set means that the query failed. A query that finds no separate databases
    // is valid, leaves the list empty and lets the command end with 0.
    if (!rs.isValid())
        return failOn(QStringLiteral("无法读出系统数据库中的帐套"), db.Errors());
    // The rows are copied out before the loop below, which moves this same Database object to
    // another database and so leaves the one being read.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        separate.append({rs.Fields(0).toString().trimmed(),
                         {rs.Fields(1).toString(), rs.Fields(2).toString(), rs.Fields(3).toString()}});
    for (const auto& [name, registered] : separate) {
        // Each name is opened on the connection already set up, with the same server and user. The
        // letterhead read earlier travels with the name, because the registry is out of reach once
        // the connection has moved.
        if (!db.OpenDatabase(name) || !db.Connect())
            return failOn(QStringLiteral("无法打开帐套数据库[%1]").arg(name), db.Errors());
        SchemaBuilder set(db);
        if (!set.upgrade(registered))
            return failLogged(QStringLiteral("帐套数据库[%1]没有升级").arg(name), set.lastDetail(), set.lastError());
        tellWarning(set);
    }
    return 0;
}

void NewAccountCommand::Refusal::take(const Database& db, const QString& text)
{
    take(db.Errors(), text);
}

// An error in the database takes precedence, and `text` is then dropped; `text` is shown only when
// the database reports nothing. Having both an empty error and an empty text leaves the refusal
// without details.
void NewAccountCommand::Refusal::take(const DatabaseError& trouble, const QString& text)
{
    if (trouble.isEmpty()) {
        shown = text;
        return;
    }
    shown = trouble.hasOwnWords() ? trouble.Description() : QString();
    logged = trouble.detail();
}

// Reads the letterhead, replaces only the parts given on the command line and writes it back in
// one transaction; with only --phone given, company and address are written as they were read. The
// result is left in *letterhead for the registry and the final message. `registry` may be passed
// only when it is the same database as `setDb`, since this transaction covers no other.
bool NewAccountCommand::changeLetterhead(Database& setDb, Database* registry, Letterhead* letterhead, Refusal* refusal)
{
    // Each failure is taken before the guard rolls back, which clears the database's errors.
    TransactionGuard transaction(setDb);
    QString text;
    if (!transaction.active()) {
        refusal->take(setDb, text);
        return false;
    }
    Letterhead current;
    if (!Letterhead::read(setDb, &current, &text)) {
        refusal->take(setDb, text);
        return false;
    }
    *letterhead = {m_company.value_or(current.company), m_address.value_or(current.address),
                   m_phone.value_or(current.phone)};
    if (!Letterhead::write(setDb, *letterhead, &text)) {
        refusal->take(setDb, text);
        return false;
    }
    // Inside the transaction, so that the letterhead and its registration change together or not
    // at all.
    if (registry && !Letterhead::setRegistered(*registry, m_options.code, *letterhead, &text)) {
        refusal->take(*registry, text);
        return false;
    }
    if (!transaction.commit()) {
        refusal->take(setDb, text);
        return false;
    }
    return true;
}

// Leaves *set pointing at one of the caller's two databases, so both must outlive its use. It
// reports its own failures; `refused` is the message for a registry that could not be read.
bool NewAccountCommand::openSet(const ConnectionSettings& settings, Database& system, Database& own, Database** set,
                                const QString& refused)
{
    const QString& code = m_options.code;
    if (!open(system, settings))
        return false;
    if (!SchemaBuilder(system).hasSchema()) {
        fail(QStringLiteral("系统数据库中还没有帐套"));
        return false;
    }
    ::Recordset rs = system.Command(QStringLiteral("SELECT zt_database FROM sysdatabase WHERE zt_code = :code"))
                         .bind(QStringLiteral(":code"), code)
                         .Recordset();
    // An invalid record set is a failed query and a valid one at its end is an unknown code; they
    // get different messages, the first with the database's error.
    if (!rs.isValid()) {
        failOn(refused, system.Errors());
        return false;
    }
    if (rs.Eof()) {
        fail(QStringLiteral("找不到帐套[%1]").arg(code));
        return false;
    }
    const QString databaseName = rs.Fields(0).toString().trimmed();
    *set = &system;
    // An empty name means that the set lives in the system database, and `own` then stays
    // unopened.
    if (databaseName.isEmpty())
        return true;
    // A second connection and not the first one moved, so that a handler can still write to the
    // registry after it has changed the set.
    if (!open(own, settings))
        return false;
    if (!own.OpenDatabase(databaseName)) {
        failOn(QStringLiteral("无法打开帐套数据库[%1]").arg(databaseName), own.Errors());
        return false;
    }
    *set = &own;
    return true;
}

int NewAccountCommand::setLetterhead(const ConnectionSettings& settings)
{
    const QString& code = m_options.code;
    const QString refused = QStringLiteral("帐套[%1]的抬头没有改").arg(code);
    Letterhead letterhead;
    const int exitCode = onSet(settings, refused, [&](Database& system, Database& set, Refusal* refusal) {
        refusal->error = refused;
        // openSet() hands back the system database itself for a set that lives in it, so comparing
        // addresses is enough to tell the two cases apart.
        const bool registeredWith = &set == &system;
        // The set's own database first: what it prints is what the shop asked to change.
        if (!changeLetterhead(set, registeredWith ? &system : nullptr, &letterhead, refusal))
            return false;
        QString text;
        // For a set in its own database the registration is a second step, after the first has
        // been committed. A failure here cannot undo that, so the message says which half is done;
        // running again writes the same values to both.
        if (!registeredWith && !Letterhead::setRegistered(system, code, letterhead, &text)) {
            refusal->error = QStringLiteral("帐套[%1]打印的抬头已经改了，系统数据库中的帐套登记却没有改；请再运行一次").arg(code);
            refusal->take(system, text);
            return false;
        }
        return true;
    });
    if (exitCode == 0)
        out() << "帐套[" << code << "]的抬头：单位名称 " << letterhead.company << "，单位地址 " << letterhead.address
              << "，单位电话 " << letterhead.phone << Qt::endl;
    return exitCode;
}

// Opens the set, runs `work` and turns its false into a report. The databases live here and close
// when it returns. Work that returns false must have filled refusal.error, because `refused` is
// used only while opening.
int NewAccountCommand::onSet(const ConnectionSettings& settings, const QString& refused, const SetWork& work)
{
    Database system;
    Database own;
    Database* set = nullptr;
    if (!openSet(settings, system, own, &set, refused))
        return 1;
    Refusal refusal;
    if (!work(system, *set, &refusal))
        return failLogged(refusal.error, refusal.logged, refusal.shown);
    return 0;
}

int NewAccountCommand::importLists(const ConnectionSettings& settings)
{
    const QString& code = m_options.code;
    AccountLists::Counts counts;
    const int exitCode = onSet(settings, QStringLiteral("帐套[%1]的名单没有导入").arg(code),
                               [&](Database&, Database& set, Refusal* refusal) {
                                   // importFile fills the refusal's message and log text directly,
                                   // so the lambda has nothing to add; the counts are read only
                                   // after a successful run.
                                   return AccountLists::importFile(set, *m_importLists, &counts, &refusal->error,
                                                                   &refusal->logged);
                               });
    if (exitCode == 0) {
        out() << "帐套[" << code << "]导入了 " << *m_importLists << "：新加 " << counts.added << " 条，改了 "
              << counts.changed << " 条，" << counts.unchanged << " 条原已如此" << Qt::endl;
        for (const QString& line : std::as_const(counts.lines))
            out() << "  " << line << Qt::endl;
    }
    return exitCode;
}

int NewAccountCommand::exportLists(const ConnectionSettings& settings)
{
    const QString& code = m_options.code;
    int entries = 0;
    const int exitCode = onSet(settings, QStringLiteral("帐套[%1]的名单没有导出").arg(code),
                               [&](Database&, Database& set, Refusal* refusal) {
                                   if (AccountLists::exportFile(set, *m_exportLists, &entries, &refusal->error,
                                                                &refusal->logged))
                                       return true;
                                   // The system says "No such file or directory" of a missing
                                   // folder and of a file alike; the words name what is in the way.
                                   const QFileInfo target(*m_exportLists);
                                   // A target that is there but is no plain file is left out, and
                                   // the message from exportFile then stands without this
                                   // addition.
                                   if (!target.exists() || target.isFile())
                                       refusal->shown = FileTrouble::ofWritable(*m_exportLists, true);
                                   return false;
                               });
    if (exitCode == 0)
        out() << "帐套[" << code << "]的名单已写入 " << *m_exportLists << "：" << entries << " 条" << Qt::endl;
    return exitCode;
}

int NewAccountCommand::setPassword(const ConnectionSettings& settings)
{
    const QString& code = m_options.code;
    const QString& user = *m_setPassword;
    const int exitCode = onSet(settings, PasswordReset::refusedText(code, user),
                               [&](Database&, Database& set, Refusal* refusal) {
                                   PasswordReset reset(set, code, user);
                                   // The password is handed over as a function and not as a text,
                                   // so PasswordReset decides when it is asked for, or whether it
                                   // is needed at all.
                                   const bool done = reset.run([&](QString* password, QString* error) {
                                       return PasswordPrompt::read(m_passwordFile, m_passwordStdin,
                                                                   QStringLiteral("用户[%1]的新密码").arg(user), password, error);
                                   });
                                   refusal->error = reset.error();
                                   // Taken whether or not the reset succeeded; onSet() reads the
                                   // refusal only when `done` is false.
                                   refusal->take(reset.trouble(), QString());
                                   return done;
                               });
    if (exitCode == 0)
        out() << "帐套[" << code << "]用户[" << user << "]的密码已经重新设定" << Qt::endl;
    return exitCode;
}

int NewAccountCommand::run(const QStringList& arguments)
{
    if (!parse(arguments))
        return m_helpShown ? 0 : 2;
    // What the server says beside its answers (its word that it ends a session stopped inside a
    // transaction among them) is the driver's text, which libpq would print ahead of the tool's.
    struct NoticesToLog
    {
        explicit NoticesToLog(ToolLog& log)
        {
            // Installed before a handler opens a database. The function holds a reference to the
            // log, so the destructor below must take it out again; as a local of run(), this
            // object outlives the databases the handlers open.
            Database::setNoticeLog([&log](const QString& text) { log.writeNotice(text); });
        }
        ~NoticesToLog() { Database::setNoticeLog({}); }
    } notices(m_log);

    ConnectionSettings settings;
    // Three ways lead here: no configuration given, --set-database with the new connection in the
    // options, or a configuration that already names its database. checkModes() has made sure that
    // the five modes always take the last.
    if (m_configFile.isEmpty() || m_setDatabase) {
        if (!connectionFromOptions(&settings))
            return 2;
    } else if (!connectionFromConfig(&settings)) {
        return 1;
    }
    if (!checkPassfile(settings))
        return 1;
    // checkModes() let at most one mode through, so the order of these tests does not matter; with
    // none set, the command makes a new set.
    if (m_upgrade)
        return upgrade(settings);
    if (m_setLetterhead)
        return setLetterhead(settings);
    if (m_importLists)
        return importLists(settings);
    if (m_exportLists)
        return exportLists(settings);
    if (m_setPassword)
        return setPassword(settings);
    return create(settings);
}
