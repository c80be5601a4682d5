/*
 * Lets a test play a second workstation on the same databases and check that a refused action
 * changed nothing. executa() commits its statements on a connection kept per database name.
 * Retrato::tira() turns the rows of its queries into lines of text, and Recusada() compares two
 * such snapshots, taken before and after the action.
 */
#include "support/OutraEstacaoNoBanco.h"

#include "base/SilentAbort.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Transaction.h"

OutraEstacaoNoBanco::~OutraEstacaoNoBanco()
{
    for (auto &[nome, db] : m_conexoes)
        db->disconnect();
}

Database &OutraEstacaoNoBanco::conexao(const QString &banco)
{
    // Indexing inserts a null pointer for a new name, which the check below uses to tell first use
    // from later calls.
    auto &db = m_conexoes[banco];
    if (!db) {
        db = std::make_unique<Database>();
        db->setPath(m_dbs.path(banco));
    }
    return *db;
}

void OutraEstacaoNoBanco::executa(const QString &banco, const QStringList &sqls, const QVariantMap &valores)
{
    Transaction tr(conexao(banco));
    for (const QString &sql : sqls) {
        Query q(tr);
        q.setSql(sql);
        // A value is set where its ":name" occurs in the statement, so one map can serve
        // statements with different parameters.
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            if (sql.contains(u':' + it.key()))
                q.setParam(it.key(), it.value());
        q.exec();
    }
    tr.commit();
}

Retrato &Retrato::conta(Database &fatura)
{
    for (const char *tabela : {"CPS3", "INTER32", "FATURASAIDA"})
        mais(fatura, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabela)));
    return *this;
}

QStringList Retrato::tira() const
{
    QStringList linhas;
    for (const auto &[db, sql] : m_consultas) {
        Transaction tr(*db);
        Query q(tr);
        q.setSql(sql);
        // The SQL gets a line of its own, so a query without rows still shows and rows of two
        // queries cannot be confused.
        linhas << sql;
        for (q.open(); !q.eof(); q.next()) {
            QStringList valores;
            // Null is kept apart from empty text: the row (7, null, "") becomes "7|<null>|".
            for (int i = 0; i < q.fieldCount(); ++i)
                valores << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
            linhas << valores.join(u'|');
        }
        q.close();
        tr.commit();
    }
    return linhas;
}

::testing::AssertionResult Recusada(ScriptedPrompter &p, const std::function<void()> &acao, const QString &texto,
                                    const Retrato &retrato)
{
    const QStringList antes = retrato.tira();
    p.shown.clear();
    bool abortada = false;
    try {
        acao();
    } catch (const SilentAbort &) {
        // Any other exception leaves the function, and the checks below do not run.
        abortada = true;
    }
    ::testing::AssertionResult r = ::testing::AssertionSuccess();
    if (!abortada)
        r = ::testing::AssertionFailure() << "not refused; ";
    const QStringList mostradas = p.texts();
    if (mostradas.isEmpty() || mostradas.back() != texto) {
        // A still successful result is replaced by a failure; an earlier failure is kept, so one
        // message can report all three checks.
        if (r)
            r = ::testing::AssertionFailure();
        r << "expected the last box \"" << texto.toStdString() << "\", shown: \""
          << mostradas.join(QStringLiteral("\" | \"")).toStdString() << "\"; ";
    }
    const QStringList depois = retrato.tira();
    if (depois != antes) {
        if (r)
            r = ::testing::AssertionFailure();
        r << "rows changed:\n  before: " << antes.join(QStringLiteral("\n          ")).toStdString()
          << "\n  after:  " << depois.join(QStringLiteral("\n          ")).toStdString();
    }
    return r;
}
