#include "ShopViews.h"

#include <QHash>
#include <QRegularExpression>

#include "Database.h"

namespace {

// The views that read `:rel`, directly or through each other, each at the length of its longest
// path to it: a view comes after every view it reads when sorted by that depth.
const QString CarriedViews = QStringLiteral(
    "WITH RECURSIVE root(oid) AS (SELECT CAST(:rel AS oid)),"
    " carried(oid, depth) AS ("
    "  SELECT r.ev_class, 1 FROM root, pg_depend d JOIN pg_rewrite r ON r.oid = d.objid"
    "   WHERE d.classid = 'pg_rewrite'::regclass AND d.refclassid = 'pg_class'::regclass"
    "     AND d.refobjid = root.oid AND r.rulename = '_RETURN' AND r.ev_class <> root.oid"
    "  UNION"
    "  SELECT r.ev_class, c.depth + 1 FROM carried c"
    "   JOIN pg_depend d ON d.refclassid = 'pg_class'::regclass AND d.refobjid = c.oid"
    "   JOIN pg_rewrite r ON r.oid = d.objid"
    "   WHERE d.classid = 'pg_rewrite'::regclass AND r.rulename = '_RETURN' AND r.ev_class <> c.oid),"
    " ranked AS (SELECT oid, MAX(depth) AS depth FROM carried GROUP BY oid),"
    " involved AS (SELECT oid FROM root UNION SELECT oid FROM ranked)");

// What a drop of the relation and the views above it would take along or be refused by, other
// than those views: a materialized view (its rows are the shop's), anything else that depends on
// them or on their row types (a function, a column, a foreign key), and what hangs on a view of
// the shop's that its definition does not bring back (a trigger, a rule, a column default).
// Whatever belongs to the objects dropped goes with them and stands in no one's way.
const QString Blockers = CarriedViews + QStringLiteral(
    ", shown(oid, name) AS (SELECT c.oid, CASE WHEN n.nspname = current_schema() THEN c.relname"
    "   ELSE n.nspname || '.' || c.relname END FROM ranked k JOIN pg_class c ON c.oid = k.oid"
    "   JOIN pg_namespace n ON n.oid = c.relnamespace)"
    " SELECT CASE WHEN c.relkind = 'm' THEN 'materialized view' ELSE '' END, s.name FROM shown s"
    "  JOIN pg_class c ON c.oid = s.oid WHERE c.relkind <> 'v'"
    " UNION"
    " SELECT o.type, o.identity FROM pg_depend d CROSS JOIN LATERAL pg_identify_object(d.classid, d.objid, d.objsubid) o"
    "  WHERE d.deptype = 'n'"
    "    AND ((d.refclassid = 'pg_class'::regclass AND d.refobjid IN (SELECT oid FROM involved))"
    "      OR (d.refclassid = 'pg_type'::regclass"
    "          AND d.refobjid IN (SELECT reltype FROM pg_class WHERE oid IN (SELECT oid FROM involved))))"
    "    AND NOT (d.classid = 'pg_rewrite'::regclass AND EXISTS (SELECT 1 FROM pg_rewrite r WHERE r.oid = d.objid"
    "             AND r.rulename = '_RETURN' AND r.ev_class IN (SELECT oid FROM involved)))"
    "    AND NOT EXISTS (SELECT 1 FROM pg_depend own WHERE own.classid = d.classid AND own.objid = d.objid"
    "             AND own.deptype IN ('a', 'i') AND own.refclassid = 'pg_class'::regclass"
    "             AND own.refobjid IN (SELECT oid FROM involved))"
    " UNION"
    " SELECT 'view with ' || o.type, s.name FROM pg_depend d JOIN shown s ON s.oid = d.refobjid"
    "  CROSS JOIN LATERAL pg_identify_object(d.classid, d.objid, d.objsubid) o"
    "  WHERE d.deptype = 'a' AND d.refclassid = 'pg_class'::regclass"
    " ORDER BY 2");

// Each view as it was made, and the statement that drops it. The catalogue's names reach the
// statements only quoted by the server.
const QString Definitions = CarriedViews + QStringLiteral(
    " SELECT c.oid,"
    "  CASE WHEN n.nspname = current_schema() THEN c.relname ELSE n.nspname || '.' || c.relname END,"
    "  format('CREATE VIEW %I.%I%s AS %s', n.nspname, c.relname,"
    "         COALESCE((SELECT ' WITH (' || string_agg(format('%I = %L', o.option_name, o.option_value), ', ') || ')'"
    "                   FROM pg_options_to_table(c.reloptions) o), ''),"
    "         rtrim(pg_get_viewdef(c.oid), '; ' || chr(10))),"
    "  format('DROP VIEW %I.%I', n.nspname, c.relname)"
    " FROM ranked k JOIN pg_class c ON c.oid = k.oid JOIN pg_namespace n ON n.oid = c.relnamespace"
    " ORDER BY k.depth, c.oid");

// The comments of a view and its columns and the rights on it, as statements. A view that holds
// only the default rights gets its owner's explicitly: the upgrade's role owns it once it is made
// again.
const QString Extras = QStringLiteral(
    "WITH v AS (SELECT c.oid, c.relname, c.relacl, c.relowner, n.nspname FROM pg_class c"
    "           JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = CAST(:oid AS oid))"
    " SELECT format('COMMENT ON VIEW %I.%I IS %L', v.nspname, v.relname, d.description)"
    "  FROM v JOIN pg_description d ON d.objoid = v.oid AND d.classoid = 'pg_class'::regclass AND d.objsubid = 0"
    " UNION ALL"
    " SELECT format('COMMENT ON COLUMN %I.%I.%I IS %L', v.nspname, v.relname, a.attname, d.description)"
    "  FROM v JOIN pg_description d ON d.objoid = v.oid AND d.classoid = 'pg_class'::regclass AND d.objsubid > 0"
    "  JOIN pg_attribute a ON a.attrelid = v.oid AND a.attnum = d.objsubid"
    " UNION ALL"
    " SELECT format('GRANT %s ON %I.%I TO %s%s', a.privilege_type, v.nspname, v.relname,"
    "               CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(a.grantee)) END,"
    "               CASE WHEN a.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END)"
    "  FROM v, aclexplode(COALESCE(v.relacl, acldefault('r', v.relowner))) a");

QString kindWords(const QString& type)
{
    static const QHash<QString, QString> words{
        {QStringLiteral("view"), QStringLiteral("视图")},
        {QStringLiteral("materialized view"), QStringLiteral("物化视图")},
        {QStringLiteral("table"), QStringLiteral("表")},
        {QStringLiteral("table column"), QStringLiteral("表的列")},
        {QStringLiteral("function"), QStringLiteral("函数")},
        {QStringLiteral("procedure"), QStringLiteral("过程")},
        {QStringLiteral("trigger"), QStringLiteral("触发器")},
        {QStringLiteral("rule"), QStringLiteral("规则")},
        {QStringLiteral("table constraint"), QStringLiteral("约束")},
        {QStringLiteral("default value"), QStringLiteral("列默认值")},
        {QStringLiteral("composite type"), QStringLiteral("类型")},
        {QStringLiteral("type"), QStringLiteral("类型")},
        {QStringLiteral("view with rule"), QStringLiteral("带有规则的视图")},
        {QStringLiteral("view with trigger"), QStringLiteral("带有触发器的视图")},
        {QStringLiteral("view with default value"), QStringLiteral("带有列默认值的视图")},
    };
    return words.value(type, QStringLiteral("对象"));
}

QString standsInTheWay(const QString& kind, const QString& name, const QString& underKind, const QString& under)
{
    return QStringLiteral("帐套中自建的%1[%2]依赖系统的%3[%4]，升级要删除并重建%3[%4]，%1[%2]无法随之保留：请先删除或修改%1[%2]，再运行升级")
        .arg(kind, name, underKind, under);
}

} // namespace

ShopViews::ShopViews(Database& db)
    : m_db(db)
{
}

bool ShopViews::fail(const QString& text)
{
    m_error = text;
    return false;
}

bool ShopViews::setAsideFor(const QString& statement)
{
    if (m_db.driver() != QLatin1String("pgsql"))
        return true;
    static const QRegularExpression drop(
        QStringLiteral("^DROP\\s+(VIEW|TABLE)\\s+(?:IF\\s+EXISTS\\s+)?([^\\s,;]+(?:\\s*,\\s*[^\\s,;]+)*)"
                       "(?:\\s+(?:CASCADE|RESTRICT))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = drop.match(statement.trimmed());
    if (!m.hasMatch())
        return true;
    const QString kind = m.captured(1).compare(QLatin1String("view"), Qt::CaseInsensitive) == 0 ? QStringLiteral("视图")
                                                                                                 : QStringLiteral("表");
    for (const QString& name : m.captured(2).split(QLatin1Char(','))) {
        if (!setAside(name.trimmed(), kind))
            return false;
    }
    return true;
}

bool ShopViews::setAside(const QString& relation, const QString& kind)
{
    const QVariant oid = m_db.Command(QStringLiteral("SELECT CAST(to_regclass(:name) AS oid)"))
                             .bind(QStringLiteral(":name"), relation)
                             .Scalar();
    if (!m_db.Errors().isEmpty())
        return fail(QStringLiteral("无法读出依赖系统的%1[%2]的视图").arg(kind, relation));
    if (oid.isNull())
        return true;
    if (!refuseBlockers(oid.toLongLong(), relation, kind))
        return false;

    ::Recordset rs = m_db.Command(Definitions).bind(QStringLiteral(":rel"), oid.toLongLong()).Recordset();
    if (!rs.isValid())
        return fail(QStringLiteral("无法读出依赖系统的%1[%2]的视图").arg(kind, relation));
    QList<View> found;
    QStringList drops;
    QList<qint64> oids;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        oids << rs.Fields(0).toLongLong();
        found << View{rs.Fields(1).toString(), relation, kind, {rs.Fields(2).toString()}};
        drops.prepend(rs.Fields(3).toString());
    }
    for (int i = 0; i < found.size(); ++i) {
        ::Recordset extras = m_db.Command(Extras).bind(QStringLiteral(":oid"), oids.at(i)).Recordset();
        if (!extras.isValid())
            return fail(QStringLiteral("无法读出视图[%1]的注释和权限").arg(found.at(i).shown));
        for (extras.MoveFirst(); !extras.Eof(); extras.MoveNext())
            found[i].create << extras.Fields(0).toString();
    }
    // The views above the others go first; each then has nothing left that reads it.
    for (int i = 0; i < drops.size(); ++i) {
        if (m_db.Command(drops.at(i)).Execute() < 0)
            return fail(standsInTheWay(QStringLiteral("视图"), found.at(found.size() - 1 - i).shown, kind, relation));
    }
    m_views += found;
    return true;
}

bool ShopViews::refuseBlockers(qint64 relation, const QString& name, const QString& kind)
{
    ::Recordset rs = m_db.Command(Blockers).bind(QStringLiteral(":rel"), relation).Recordset();
    if (!rs.isValid())
        return fail(QStringLiteral("无法读出依赖系统的%1[%2]的对象").arg(kind, name));
    rs.MoveFirst();
    if (rs.Eof())
        return true;
    return fail(standsInTheWay(kindWords(rs.Fields(0).toString()), rs.Fields(1).toString(), kind, name));
}

bool ShopViews::restore()
{
    for (const View& view : std::as_const(m_views)) {
        for (const QString& statement : view.create) {
            if (m_db.Command(statement).Execute() < 0) {
                m_error = QStringLiteral("帐套中自建的视图[%1]依赖系统的%2[%3]，升级后已不能照原样重建：请先删除或修改视图[%1]，再运行升级")
                              .arg(view.shown, view.underKind, view.under);
                return false;
            }
        }
    }
    m_views.clear();
    return true;
}
