#include "StatementReplay.h"

#include "Database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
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

// The kind of plain control a shown widget is, or none for the containers a window lays its
// controls out in (their own painting is the controls').
bool plainKind(const QWidget* w, WindowShape::Kind* kind, QString* text)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        *kind = WindowShape::Entry;
        *text = e->text();
    } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
        *kind = WindowShape::Choice;
        *text = c->currentText();
    } else if (auto* b = qobject_cast<const QCheckBox*>(w)) {
        *kind = WindowShape::Check;
        *text = b->text();
    } else if (auto* r = qobject_cast<const QRadioButton*>(w)) {
        *kind = WindowShape::Option;
        *text = r->text();
    } else if (auto* a = qobject_cast<const QAbstractButton*>(w)) {
        *kind = WindowShape::Button;
        *text = a->text();
    } else if (auto* l = qobject_cast<const QLabel*>(w)) {
        *kind = WindowShape::Caption;
        *text = l->text();
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        *kind = WindowShape::Frame;
        *text = g->title();
    } else {
        return false;
    }
    return true;
}

QWidget* plainControl(const WindowShape::Control& c, QWidget* window)
{
    switch (c.kind) {
    case WindowShape::Entry:
        return new QLineEdit(c.text, window);
    case WindowShape::Caption:
        return new QLabel(c.text, window);
    case WindowShape::Button:
        return new QPushButton(c.text, window);
    case WindowShape::Check:
        return new QCheckBox(c.text, window);
    case WindowShape::Option:
        return new QRadioButton(c.text, window);
    case WindowShape::Frame:
        return new QGroupBox(c.text, window);
    case WindowShape::Choice: {
        auto* box = new QComboBox(window);
        box->addItem(c.text);
        return box;
    }
    }
    return nullptr;
}

} // namespace

void replayWindow(const QWidget* window)
{
    if (!capturing)
        return;
    WindowShape shape;
    shape.at = int(capturing->statements.size());
    shape.size = window->size();
    shape.title = window->windowTitle();
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        WindowShape::Kind kind;
        QString text;
        // A combo box's own entry is part of the box.
        if (!w->isVisibleTo(window) || qobject_cast<const QComboBox*>(w->parentWidget()) || !plainKind(w, &kind, &text))
            continue;
        shape.controls.append({kind, QRect(w->mapTo(window, QPoint(0, 0)), w->size()), text});
    }
    capturing->windows.append(shape);
}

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
        for (const WindowShape& window : run.windows) {
            if (window.at == i)
                fprintf(stderr, "%s: (window of %d controls)\n", name, int(window.controls.size()));
        }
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
    : m_connection(connection), m_statements(run.statements), m_write(write), m_treeSpec(tree), m_windows(run.windows)
{
    // The screens the user sees on the way are painted as the form painted them: after the same
    // statements, each with the rows of its own statements (a move and a move back are two
    // screens). A read shows its rows at its end even when its action painted nothing on its own;
    // a write shows only what its action painted: an audit run paints no rows, and a collection
    // shows the payment window and nothing else.
    m_paintAt = run.paints;
    if (!m_write && (m_paintAt.isEmpty() || m_paintAt.last() < m_statements.size()))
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
        if (!unprepared(st))
            query->prepare(st.text);
        m_queries.insert(st.text, query);
    }
    for (int i = 0; m_treeSpec.statement && i < m_statements.size(); ++i) {
        if (m_statements.at(i).text.startsWith(QString::fromUtf8(m_treeSpec.statement)))
            m_treeStatement = i;
    }
    // A read's statements are run once here for their rows; a write's change rows, so its first
    // run() finds its screens.
    if (!m_write) {
        QList<int> rows(m_statements.size(), 0);
        for (int i = 0; i < m_statements.size(); ++i) {
            QSqlQuery& q = bind(i);
            QElapsedTimer timer;
            timer.start();
            if (exec(q, i)) {
                while (q.next())
                    ++rows[i];
            }
            q.finish();
            if (timer.nsecsElapsed() > m_slowestNs) {
                m_slowestNs = timer.nsecsElapsed();
                m_slowest = QStringLiteral("%1 rows: ").arg(rows.at(i)) + m_statements.at(i).text.left(400);
            }
        }
        chooseScreens(rows);
        m_screensChosen = true;
    }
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

// The statement with the most rows before each screen (since the one before) fills it, the tree's
// own aside (it fills the tree, however many nodes it has). Statements after the last screen fill
// none: the action showed nothing of them.
void BareReplay::chooseScreens(const QList<int>& rows)
{
    int from = 0;
    for (int paintAt : std::as_const(m_paintAt)) {
        int screen = -1;
        int most = 0;
        for (int i = from; i < paintAt; ++i) {
            if (rows.at(i) > most && i != m_treeStatement) {
                most = rows.at(i);
                screen = i;
            }
        }
        if (screen >= 0)
            m_screens.insert(screen);
        from = std::max(from, paintAt);
    }
}

int BareReplay::run()
{
    int failed = 0;
    const bool learning = !m_screensChosen;
    QList<int> rows(m_statements.size(), 0);
    std::vector<std::unique_ptr<QDialog>> windows;
    if (m_write)
        execRaw(QStringLiteral("BEGIN"));
    int segment = 0;
    for (int i = 0; i < m_statements.size(); ++i) {
        for (; segment < m_paintAt.size() && m_paintAt.at(segment) == i; ++segment)
            replayPaint();
        for (const WindowShape& shape : m_windows) {
            if (shape.at == i)
                windows.push_back(showPlainWindow(shape));
        }
        if (m_write && m_commitAt.contains(i))
            execRaw(QStringLiteral("COMMIT")) && execRaw(QStringLiteral("BEGIN"));
        QSqlQuery& q = bind(i);
        if (!exec(q, i)) {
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
                ++rows[i];
            }
            benchmark::DoNotOptimize(cells);
        }
        q.finish();
    }
    if (m_write)
        execRaw(QStringLiteral("COMMIT"));
    windows.clear();
    if (learning) {
        chooseScreens(rows);
        m_screensChosen = true;
    }
    for (; segment < m_paintAt.size(); ++segment)
        replayPaint();
    return failed;
}

// The plain window of a shape: a dialog of its size with each control where the action's window
// shows it, shown as the action's window was (the action's run closes it again, as this run does).
std::unique_ptr<QDialog> BareReplay::showPlainWindow(const WindowShape& shape)
{
    auto window = std::make_unique<QDialog>();
    window->setWindowTitle(shape.title);
    window->resize(shape.size);
    for (const WindowShape::Control& c : shape.controls) {
        if (QWidget* control = plainControl(c, window.get()))
            control->setGeometry(c.rect);
    }
    window->show();
    return window;
}

// The server prepares no utility statement (a SET LOCAL, a LOCK TABLE); the program runs them,
// which take no values, as plain text, and so does the bare side.
bool BareReplay::unprepared(const ReplayStatement& st)
{
    static const QRegularExpression utility(QStringLiteral("^\\s*(SET|LOCK)\\s"), QRegularExpression::CaseInsensitiveOption);
    return st.values.isEmpty() && utility.match(st.text).hasMatch();
}

bool BareReplay::exec(QSqlQuery& q, int i)
{
    const ReplayStatement& st = m_statements.at(i);
    return unprepared(st) ? q.exec(st.text) : q.exec();
}

QSqlQuery& BareReplay::bind(int i)
{
    const ReplayStatement& st = m_statements.at(i);
    QSqlQuery& q = *m_queries.value(st.text);
    for (int v = 0; v < st.values.size(); ++v)
        q.bindValue(v, st.values.at(v));
    return q;
}
