#include "StatementReplay.h"

#include "Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTreeWidget>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int FirstScreenBlock = 256;  // what a QSqlQueryModel reads before its first screen

// The capture under way, if any.
CapturedRun* capturing = nullptr;

// The rows of a tree statement as nodes of a plain tree.
void fillTree(QTreeWidget* tree, QSqlQuery& query, const BareTree& shape)
{
    tree->clear();
    // Built apart and handed to the tree whole, the plain way to fill a large tree.
    auto* root = new QTreeWidgetItem(QStringList(QStringLiteral("root")));
    const int code = shape.code ? query.record().indexOf(QString::fromUtf8(shape.code)) : -1;
    const int name = query.record().indexOf(QString::fromUtf8(shape.name));
    QHash<QString, QTreeWidgetItem*> byCode;
    while (query.next()) {
        const QString text = query.value(name).toString();
        if (code < 0) {
            new QTreeWidgetItem(root, QStringList(text));
            continue;
        }
        const QString key = query.value(code).toString().trimmed();
        QTreeWidgetItem* parent = root;
        for (qsizetype length = key.size() - 1; length > 0; --length) {
            if (QTreeWidgetItem* found = byCode.value(key.left(length))) {
                parent = found;
                break;
            }
        }
        byCode.insert(key, new QTreeWidgetItem(parent, QStringList(key + QStringLiteral("  ") + text)));
    }
    tree->addTopLevelItem(root);
    root->setExpanded(true);
}

} // namespace

void replayPaint()
{
    if (capturing)
        capturing->paints.append(int(capturing->statements.size()));
    QCoreApplication::processEvents();
}

void replayTransactionEnd()
{
    if (capturing)
        capturing->transactionEnds.append(int(capturing->statements.size()));
}

void captureRun(Database& db, CapturedRun* into, const std::function<void()>& action)
{
    capturing = into;
    db.setStatementTrace([into](const QString& text, const QVariantList& values) { into->statements.append({text, values}); });
    action();
    db.setStatementTrace({});
    capturing = nullptr;
}

void showCapturedRun(const char* name, const CapturedRun& run)
{
    int paint = 0;
    int end = 0;
    for (int i = 0; i <= run.statements.size(); ++i) {
        for (; paint < run.paints.size() && run.paints.at(paint) == i; ++paint)
            fprintf(stderr, "%s: (paint)\n", name);
        for (; end < run.transactionEnds.size() && run.transactionEnds.at(end) == i; ++end)
            fprintf(stderr, "%s: (commit)\n", name);
        if (i < run.statements.size())
            fprintf(stderr, "%s: %s\n", name, qPrintable(run.statements.at(i).text.left(300)));
    }
}

void replayBare(benchmark::State& state, const QSqlDatabase& connection, const CapturedRun& run, const BareTree& tree,
                const QSize& size)
{
    QWidget host;
    host.resize(size);
    host.show();
    BareReplay replay(connection, run, false, &host, tree);
    int failed = 0;
    for (auto _ : state)
        failed += replay.run();
    state.counters["statements"] = double(run.statements.size());
    if (failed > 0)
        state.SkipWithError(("bare statements failed: " + replay.firstFailure()).toStdString().c_str());
}

void ScreenRows::load(QSqlQuery& query, int rows)
{
    beginResetModel();
    m_cols = query.record().count();
    m_cells.clear();
    m_rows = 0;
    while (m_rows < rows && query.next()) {
        for (int c = 0; c < m_cols; ++c)
            m_cells.append(query.value(c).toString());
        ++m_rows;
    }
    endResetModel();
}

QVariant ScreenRows::data(const QModelIndex& index, int role) const
{
    return role == Qt::DisplayRole ? QVariant(m_cells.at(qsizetype(index.row()) * m_cols + index.column())) : QVariant();
}

BareReplay::BareReplay(const QSqlDatabase& connection, const CapturedRun& run, bool write, QWidget* host,
                       const BareTree& tree)
    : m_connection(connection), m_statements(run.statements), m_write(write), m_treeSpec(tree)
{
    // The screens the user sees on the way are painted as the form painted them: after the same
    // statements, each with the rows of its own statements (a move and a move back are two
    // screens). An action that never painted on its own is painted once at its end.
    m_paintAt = run.paints;
    if (m_paintAt.isEmpty() || m_paintAt.last() < m_statements.size())
        m_paintAt.append(int(m_statements.size()));
    for (int end : run.transactionEnds) {
        if (end > 0 && end < m_statements.size())
            m_commitAt.insert(end);
    }
    for (const ReplayStatement& st : m_statements) {
        if (m_queries.contains(st.text))
            continue;
        auto query = std::make_shared<QSqlQuery>(m_connection);
        query->setForwardOnly(true);
        query->prepare(st.text);
        m_queries.insert(st.text, query);
    }
    for (int i = 0; m_treeSpec.statement && i < m_statements.size(); ++i) {
        if (m_statements.at(i).text.startsWith(QString::fromUtf8(m_treeSpec.statement)))
            m_treeStatement = i;
    }
    // The statement with the most rows of each screen fills it, the tree's own aside (it fills the
    // tree, however many nodes it has).
    int most = 0;
    int screen = -1;
    int segment = 0;
    for (int i = 0; i < m_statements.size(); ++i) {
        while (segment < m_paintAt.size() && i >= m_paintAt.at(segment)) {
            if (screen >= 0)
                m_screens.insert(screen);
            screen = -1;
            most = 0;
            ++segment;
        }
        if (m_write) {
            if (m_statements.at(i).text.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                screen = i;
            continue;
        }
        QSqlQuery& q = bind(i);
        int rows = 0;
        QElapsedTimer timer;
        timer.start();
        if (q.exec()) {
            while (q.next())
                ++rows;
        }
        q.finish();
        if (timer.nsecsElapsed() > m_slowestNs) {
            m_slowestNs = timer.nsecsElapsed();
            m_slowest = QStringLiteral("%1 rows: ").arg(rows) + m_statements.at(i).text.left(400);
        }
        if (rows > most && i != m_treeStatement) {
            most = rows;
            screen = i;
        }
    }
    if (screen >= 0)
        m_screens.insert(screen);
    // The tree beside the rows, as the window's splitter places it.
    int treeWidth = 0;
    if (m_treeStatement >= 0) {
        treeWidth = 200;
        m_tree = new QTreeWidget(host);
        m_tree->setHeaderHidden(true);
        m_tree->setGeometry(0, 0, treeWidth, host->height());
        m_tree->show();
    }
    m_view = new QTableView(host);
    m_view->setModel(&m_rows);
    m_view->setGeometry(treeWidth, 0, host->width() - treeWidth, host->height());
    m_view->show();
}

BareReplay::~BareReplay()
{
    delete m_view;
    delete m_tree;
}

bool BareReplay::shows(const QWidget* widget) const
{
    return widget == m_view || widget == m_tree;
}

bool BareReplay::execRaw(const QString& sql)
{
    if (!m_transaction)
        m_transaction = std::make_unique<QSqlQuery>(m_connection);
    return m_transaction->exec(sql);
}

int BareReplay::run()
{
    int failed = 0;
    if (m_write)
        execRaw(QStringLiteral("BEGIN"));
    int segment = 0;
    for (int i = 0; i < m_statements.size(); ++i) {
        for (; segment < m_paintAt.size() - 1 && m_paintAt.at(segment) == i; ++segment)
            replayPaint();
        if (m_write && m_commitAt.contains(i))
            execRaw(QStringLiteral("COMMIT")) && execRaw(QStringLiteral("BEGIN"));
        QSqlQuery& q = bind(i);
        if (!q.exec()) {
            ++failed;
            if (m_firstFailure.isEmpty())
                m_firstFailure = q.lastError().text() + QStringLiteral(": ") + m_statements.at(i).text.left(200);
        } else if (m_screens.contains(i)) {
            m_rows.load(q, FirstScreenBlock);
        } else if (i == m_treeStatement) {
            fillTree(m_tree, q, m_treeSpec);
        } else if (q.isSelect()) {
            const int n = q.record().count();
            qint64 cells = 0;
            while (q.next()) {
                for (int c = 0; c < n; ++c)
                    cells += q.value(c).toString().size();
            }
            benchmark::DoNotOptimize(cells);
        }
        q.finish();
    }
    if (m_write)
        execRaw(QStringLiteral("COMMIT"));
    for (; segment < m_paintAt.size(); ++segment)
        replayPaint();
    return failed;
}

QSqlQuery& BareReplay::bind(int i)
{
    const ReplayStatement& st = m_statements.at(i);
    QSqlQuery& q = *m_queries.value(st.text);
    for (int v = 0; v < st.values.size(); ++v)
        q.bindValue(v, st.values.at(v));
    return q;
}
