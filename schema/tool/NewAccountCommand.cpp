#include "NewAccountCommand.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <utility>

#include <pugixml.hpp>

#include "ConnectionConfigFile.h"
#include "Database.h"
#include "PasswordPrompt.h"
#include "SchemaBuilder.h"

namespace {

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

pugi::xml_node childOf(pugi::xml_node parent, const char* name)
{
    pugi::xml_node node = parent.child(name);
    return node ? node : parent.append_child(name);
}

} // namespace

int NewAccountCommand::fail(const QString& message, int code)
{
    err() << "garagedesk-newaccount: " << message << Qt::endl;
    return code;
}

bool NewAccountCommand::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("创建帐套及其第一个管理员。"));
    parser.addHelpOption();
    const QList<QCommandLineOption> options{
        {QStringLiteral("config"), QStringLiteral("参数文件；其 database 元素指明系统数据库"), QStringLiteral("file")},
        {QStringLiteral("set-database"), QStringLiteral("先把下列连接写入参数文件的 database 元素（文件不存在时新建）")},
        {QStringLiteral("driver"), QStringLiteral("sqlite 或 pgsql"), QStringLiteral("driver")},
        {QStringLiteral("file"), QStringLiteral("sqlite：数据库文件"), QStringLiteral("path")},
        {QStringLiteral("host"), QStringLiteral("pgsql：服务器"), QStringLiteral("host")},
        {QStringLiteral("port"), QStringLiteral("pgsql：端口"), QStringLiteral("port")},
        {QStringLiteral("user"), QStringLiteral("pgsql：数据库用户"), QStringLiteral("user")},
        {QStringLiteral("dbname"), QStringLiteral("pgsql：系统数据库"), QStringLiteral("name")},
        {QStringLiteral("passfile"), QStringLiteral("pgsql：pgpass 格式的密码文件"), QStringLiteral("path")},
        {QStringLiteral("code"), QStringLiteral("帐套编号（默认 001）"), QStringLiteral("code")},
        {QStringLiteral("name"), QStringLiteral("帐套名称"), QStringLiteral("name")},
        {QStringLiteral("attrib"), QStringLiteral("帐套属性"), QStringLiteral("attrib")},
        {QStringLiteral("database"), QStringLiteral("帐套自己的数据库名；不给时帐套建在系统数据库中"), QStringLiteral("name")},
        {QStringLiteral("company"), QStringLiteral("公司名称"), QStringLiteral("text")},
        {QStringLiteral("address"), QStringLiteral("公司地址"), QStringLiteral("text")},
        {QStringLiteral("phone"), QStringLiteral("联系电话"), QStringLiteral("text")},
        {QStringLiteral("admin"), QStringLiteral("管理员用户名（必需）"), QStringLiteral("name")},
        {QStringLiteral("admin-fullname"), QStringLiteral("管理员姓名"), QStringLiteral("text")},
        {QStringLiteral("password-file"), QStringLiteral("从文件第一行读管理员密码"), QStringLiteral("file")},
        {QStringLiteral("password-stdin"), QStringLiteral("从标准输入第一行读管理员密码")},
        {QStringLiteral("demo"), QStringLiteral("加入演示数据")},
        {QStringLiteral("skip-existing"), QStringLiteral("帐套编号已存在时什么也不做并成功结束")},
        {QStringLiteral("upgrade"), QStringLiteral("不建帐套，只把参数文件所指的系统数据库及其各帐套升级到本版本的数据库结构")},
    };
    parser.addOptions(options);
    if (!parser.parse(arguments)) {
        fail(parser.errorText(), 2);
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        m_helpShown = true;
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        fail(QStringLiteral("多余的参数：%1；密码不能写在命令行上").arg(parser.positionalArguments().join(QLatin1Char(' '))), 2);
        return false;
    }

    m_configFile = parser.value(QStringLiteral("config"));
    m_setDatabase = parser.isSet(QStringLiteral("set-database"));
    m_skipExisting = parser.isSet(QStringLiteral("skip-existing"));
    m_upgrade = parser.isSet(QStringLiteral("upgrade"));
    m_passwordFile = parser.value(QStringLiteral("password-file"));
    m_passwordStdin = parser.isSet(QStringLiteral("password-stdin"));

    m_connection.driver = parser.value(QStringLiteral("driver")).toLower();
    m_connection.file = parser.value(QStringLiteral("file"));
    m_connection.host = parser.value(QStringLiteral("host"));
    if (parser.isSet(QStringLiteral("port")))
        m_connection.port = parser.value(QStringLiteral("port")).toInt();
    m_connection.user = parser.value(QStringLiteral("user"));
    m_connection.database = parser.value(QStringLiteral("dbname"));
    m_connection.passfile = parser.value(QStringLiteral("passfile"));

    if (parser.isSet(QStringLiteral("code")))
        m_options.code = parser.value(QStringLiteral("code")).trimmed();
    if (parser.isSet(QStringLiteral("name")))
        m_options.name = parser.value(QStringLiteral("name")).trimmed();
    m_options.attribute = parser.value(QStringLiteral("attrib"));
    m_options.databaseName = parser.value(QStringLiteral("database")).trimmed();
    m_options.companyName = parser.value(QStringLiteral("company"));
    m_options.address = parser.value(QStringLiteral("address"));
    m_options.phone = parser.value(QStringLiteral("phone"));
    m_options.adminName = parser.value(QStringLiteral("admin")).trimmed();
    m_options.adminFullName = parser.value(QStringLiteral("admin-fullname"));
    m_options.demo = parser.isSet(QStringLiteral("demo"));

    if (m_upgrade) {
        if (m_configFile.isEmpty() || m_setDatabase) {
            fail(QStringLiteral("--upgrade 需要 --config，且不能与 --set-database 同用"), 2);
            return false;
        }
        return true;
    }
    if (m_options.adminName.isEmpty()) {
        fail(QStringLiteral("缺少 --admin"), 2);
        return false;
    }
    if (m_setDatabase && m_configFile.isEmpty()) {
        fail(QStringLiteral("--set-database 需要 --config"), 2);
        return false;
    }
    if (!m_passwordFile.isEmpty() && m_passwordStdin) {
        fail(QStringLiteral("--password-file 与 --password-stdin 只能用一个"), 2);
        return false;
    }
    return true;
}

bool NewAccountCommand::connectionFromOptions(ConnectionSettings* settings)
{
    if (!m_connection.isSqlite() && !m_connection.isPgsql()) {
        fail(QStringLiteral("--driver 须为 sqlite 或 pgsql"), 2);
        return false;
    }
    if (m_connection.isSqlite() && m_connection.file.isEmpty()) {
        fail(QStringLiteral("sqlite 需要 --file"), 2);
        return false;
    }
    *settings = m_connection;
    if (settings->isSqlite())
        settings->file = QFileInfo(settings->file).absoluteFilePath();
    return true;
}

bool NewAccountCommand::loadConfig(pugi::xml_document* document)
{
    QFile file(m_configFile);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("无法读取参数文件 %1").arg(m_configFile));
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
    if (!document.save_file(QFile::encodeName(m_configFile).constData(), "  ")) {
        fail(QStringLiteral("无法写入参数文件 %1").arg(m_configFile));
        return false;
    }
    return true;
}

bool NewAccountCommand::writeDatabaseElement(const ConnectionSettings& settings)
{
    pugi::xml_document document;
    if (!loadConfig(&document))
        return false;
    pugi::xml_node system = childOf(childOf(document, "configuration"), "system");
    system.remove_child("database");
    pugi::xml_node database = system.append_child("database");
    auto set = [&](const char* name, const QString& value) {
        if (!value.isEmpty())
            database.append_attribute(name).set_value(value.toUtf8().constData());
    };
    set("driver", settings.driver);
    if (settings.isSqlite()) {
        set("file", settings.file);
    } else {
        set("host", settings.host);
        set("port", QString::number(settings.port));
        set("user", settings.user);
        set("name", settings.database);
        set("passfile", settings.passfile);
    }
    return saveConfig(document);
}

bool NewAccountCommand::writeDemoHeader()
{
    // The main window's header shows the hotline and the web address of the configuration file;
    // the demonstration fills them only where the installation has none of its own.
    pugi::xml_document document;
    if (!loadConfig(&document))
        return false;
    pugi::xml_node application = childOf(childOf(childOf(document, "configuration"), "system"), "application");
    const std::pair<const char*, const char*> texts[] = {{"phone", "服务热线：400-000-0000"},
                                                         {"webhome", "http://www.example.com"}};
    bool changed = false;
    for (const auto& [name, text] : texts) {
        pugi::xml_node node = childOf(application, name);
        if (QString::fromUtf8(node.text().get()).trimmed().isEmpty()) {
            node.text().set(text);
            changed = true;
        }
    }
    return !changed || saveConfig(document);
}

bool NewAccountCommand::readPassword()
{
    QString error;
    bool ok = false;
    if (!m_passwordFile.isEmpty())
        ok = PasswordPrompt::fromFile(m_passwordFile, &m_options.adminPassword, &error);
    else if (m_passwordStdin)
        ok = PasswordPrompt::fromStdin(&m_options.adminPassword, &error);
    else
        ok = PasswordPrompt::fromTerminal(QStringLiteral("管理员[%1]的密码：").arg(m_options.adminName),
                                          &m_options.adminPassword, &error);
    if (!ok) {
        fail(error);
        return false;
    }
    if (m_options.adminPassword.isEmpty()) {
        fail(QStringLiteral("管理员密码不能为空"));
        return false;
    }
    return true;
}

int NewAccountCommand::upgrade(const ConnectionSettings& settings)
{
    Database db;
    if (!db.openWith(settings))
        return fail(db.Errors().Description());
    SchemaBuilder system(db);
    if (!system.hasSchema())
        return fail(QStringLiteral("系统数据库中还没有帐套，无可升级"));
    if (!system.upgrade())
        return fail(system.lastError());
    QStringList separate;
    ::Recordset rs = db.Command(QStringLiteral("SELECT zt_database FROM sysdatabase WHERE %1 <> '' ORDER BY zt_code")
                                    .arg(db.dialect().coalesce(QStringLiteral("zt_database"), QStringLiteral("''"))))
                         .Recordset();
    if (!rs.isValid())
        return fail(db.Errors().Description());
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        separate << rs.Fields(0).toString().trimmed();
    for (const QString& name : separate) {
        if (!db.OpenDatabase(name) || !db.Connect())
            return fail(QStringLiteral("帐套数据库[%1]: %2").arg(name, db.Errors().Description()));
        SchemaBuilder set(db);
        if (!set.upgrade())
            return fail(QStringLiteral("帐套数据库[%1]: %2").arg(name, set.lastError()));
    }
    return 0;
}

int NewAccountCommand::run(const QStringList& arguments)
{
    if (!parse(arguments))
        return m_helpShown ? 0 : 2;

    ConnectionSettings settings;
    if (m_configFile.isEmpty() || m_setDatabase) {
        if (!connectionFromOptions(&settings))
            return 2;
        if (m_setDatabase && !writeDatabaseElement(settings))
            return 1;
    } else {
        QString error;
        if (!ConnectionConfigFile::read(m_configFile, &settings, &error))
            return fail(error);
    }
    if (m_upgrade)
        return upgrade(settings);
    // Without --skip-existing nothing is touched before the password is known.
    if (!m_skipExisting && !readPassword())
        return 1;
    // A new account set may start from an empty system database file.
    settings.createIfMissing = true;

    Database db;
    if (!db.openWith(settings))
        return fail(db.Errors().Description());
    if (m_skipExisting) {
        if (db.connection().tables().contains(QStringLiteral("sysdatabase"), Qt::CaseInsensitive)
            && db.Command(QStringLiteral("SELECT COUNT(*) FROM sysdatabase WHERE zt_code = :code"))
                       .bind(QStringLiteral(":code"), m_options.code)
                       .Scalar()
                       .toInt()
                   > 0) {
            err() << "帐套[" << m_options.code << "]已经存在" << Qt::endl;
            return 0;
        }
        if (!readPassword())
            return 1;
    }
    if (m_options.demo && m_options.companyName.isEmpty()) {
        m_options.companyName = QStringLiteral("示范汽车维修服务有限公司");
        m_options.address = QStringLiteral("示范路1号");
        m_options.phone = QStringLiteral("010-00000000");
    }
    QString error;
    if (!SchemaBuilder::createAccountSet(db, m_options, &error))
        return fail(error);
    if (m_options.demo && !m_configFile.isEmpty() && !writeDemoHeader())
        return 1;
    err() << "帐套[" << m_options.code << "]已经建立，管理员：" << m_options.adminName << Qt::endl;
    return 0;
}
