/*
 * Reads generators with GEN_ID and builds the WHERE lines that pick one record by its key.
 * NavegaRegistro ties them together: it notes the current key, closes the dataset, writes a
 * builder's line into the select text and reopens, trying a wider search when the first finds
 * nothing. Most builders only compose text, but WhereUltimoFaixa runs a query of its own and
 * returns a fixed key. Field, table and generator names enter the statements exactly as given.
 */
#include "core/Generators.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "base/Prompter.h"

#include <stdexcept>

namespace {

TDados &dados()
{
    // ProximoValorGenerator needs the data module to exist, and so does WhereUltimoFaixa when it
    // gets neither a transaction nor a database.
    TDados *d = ContextoSistema::atual().dados;
    if (!d)
        throw std::logic_error("the central data module has not been created");
    return *d;
}

Transaction &transacaoDoEstoque()
{
    return dados().sgbd().TransZelva();
}

// Keeps the dataset's controls disabled for the duration of a move, whatever happens.
class ControlesDesligados {
public:
    explicit ControlesDesligados(Dataset &ds) : m_ds(ds) { m_ds.disableControls(); }
    ~ControlesDesligados()
    {
        if (m_ligado)
            return;
        // The destructor may run while another exception is unwinding, when a second one would end
        // the program; a failure to enable is therefore swallowed here.
        try {
            m_ds.enableControls();
        } catch (...) {
        }
    }
    void liga()
    {
        // Set before the call, so that if enabling throws the destructor does not enable a second
        // time. Unlike the destructor, this path lets the error reach the caller.
        m_ligado = true;
        m_ds.enableControls();
    }

private:
    Dataset &m_ds;
    bool m_ligado = false;
};

} // namespace

qint64 ProximoValorGenerator(const QString &Generator, Database *bd, Transaction *tr)
{
    Q_UNUSED(tr);
    Query &q = dados().UltimoRegistro();
    // The query object is shared, so it is closed before its transaction and text are changed.
    q.close();
    if (bd)
        q.setTransaction(bd->defaultTransaction());
    q.setSql(QStringLiteral("SELECT GEN_ID( ") + Generator + QStringLiteral(", 0 ) FROM RDB$DATABASE"));
    q.open();
    const qint64 atual = q.field(0).asLargeInt();
    q.close();
    // Nothing is reserved: two calls with no generator step between them return the same number.
    return atual + 1;
}

QString WherePrimeiro(const QString &Campo, const QString &Tabela)
{
    return QStringLiteral("WHERE ") + Campo + QStringLiteral(" = ( SELECT MIN( ") + Campo + QStringLiteral(" ) FROM ")
           + Tabela + u')';
}

QString WhereAnterior(const QString &Campo, const QString &Tabela, const QString &Valor)
{
    Q_UNUSED(Tabela);
    // The key is converted, not pasted: "11" gives "= 10". If key 10 was deleted the clause finds
    // no row, and WhereAnteriorFaixa is the wider search.
    const qlonglong valor = Convert::toInt64(Valor);
    return QStringLiteral("WHERE ") + Campo + QStringLiteral(" = ") + QString::number(valor - 1);
}

QString WhereAnteriorFaixa(const QString &Campo, const QString &Tabela, const QString &Valor, int Faixa)
{
    // The key is written back as a number: no text of the caller reaches the statement.
    const QString valor = QString::number(Convert::toInt64(Valor));
    // Both ends are exclusive: Valor 5000 with Faixa 3000 searches keys 2001 to 4999.
    return QStringLiteral("Where ") + Campo + QStringLiteral("=(SELECT MAX(") + Campo + QStringLiteral(") FROM ")
           + Tabela + QStringLiteral(" WHERE (") + Campo + QStringLiteral(" >(") + valor + QStringLiteral(" - ")
           + QString::number(Faixa) + QStringLiteral(")) AND (") + Campo + u'<' + valor + QStringLiteral("))");
}

QString WhereProximo(const QString &Campo, const QString &Tabela, const QString &Valor)
{
    const QString valor = QString::number(Convert::toInt64(Valor));
    // With no greater key MIN gives NULL, the comparison matches nothing and the dataset opens
    // empty, which NavegaRegistro takes as the end of the table.
    return QStringLiteral("Where ") + Campo + QStringLiteral(" = ( SELECT MIN( ") + Campo + QStringLiteral(" ) FROM ")
           + Tabela + QStringLiteral(" WHERE ") + Campo + QStringLiteral(" > ") + valor + u')';
}

QString WhereUltimo(const QString &Campo, const QString &Tabela, const QString &Generator)
{
    Q_UNUSED(Tabela);
    // Matches no row when the record with the generator's current value was deleted or never
    // stored.
    return QStringLiteral("WHERE ") + Campo + QStringLiteral(" = ( SELECT GEN_ID( ") + Generator
           + QStringLiteral(", 0 ) FROM RDB$DATABASE )");
}

QString WhereUltimoFaixa(const QString &Campo, const QString &Tabela, const QString &Generator, int Faixa,
                         Database *bd, Transaction *tr)
{
    // An explicit transaction wins over the database, and the stock transaction is the last
    // resort.
    Transaction &transacao = tr ? *tr : bd ? bd->defaultTransaction() : transacaoDoEstoque();
    const QString atual = QStringLiteral("( SELECT GEN_ID( ") + Generator + QStringLiteral(", 0 ) FROM RDB$DATABASE )");
    Query q(transacao);
    // The descending order with FIRST 1 gives the greatest key in the window. A generator at 9000
    // with Faixa 3000 covers 6001 to 9000.
    q.setSql(QStringLiteral("SELECT FIRST 1 ") + Campo + QStringLiteral(" FROM ") + Tabela + u'\n'
             + QStringLiteral("WHERE ( ( ") + Campo + QStringLiteral(" > ") + atual + QStringLiteral(" - ")
             + QString::number(Faixa) + QStringLiteral(" ) ) AND ") + QStringLiteral("( ") + Campo
             + QStringLiteral(" <= ") + atual + QStringLiteral(" )") + QStringLiteral(" ORDER BY ") + Campo
             + QStringLiteral(" DESC"));
    q.open();
    const QString chave =
        q.eof() || q.field(0).isNull() ? QStringLiteral("0") : QString::number(q.field(0).asLargeInt());
    q.close();
    return QStringLiteral("WHERE ") + Campo + QStringLiteral(" = ") + chave;
}

void NavegaRegistro(const QString &Campo, const QString &Generator, Dataset &ds, int LinhaSQL, int Tipo)
{
    const QString tabela = ds.objectName().isEmpty() ? ds.tableName() : ds.objectName();
    // Stays 0 for a closed or empty dataset or a null key; "next" then finds the smallest key
    // above 0.
    QString atual = QStringLiteral("0");
    if (ds.active() && !ds.isEmpty()) {
        const Field &chave = ds.fieldByName(Campo);
        if (!chave.isNull())
            atual = QString::number(chave.asLargeInt());
    }

    // Created before the dataset is closed and reopened, so an exception in any step below still
    // enables the controls again.
    ControlesDesligados controles(ds);
    ds.close();
    // `LinhaSQL` must be an existing line of the select text, which is overwritten whole; the
    // other lines stay.
    auto linha = [&ds, LinhaSQL](const QString &texto) {
        QStringList &sql = ds.selectSql();
        if (LinhaSQL < 0 || LinhaSQL >= sql.size())
            throw DataError(QStringLiteral("Linha %1 fora do texto da consulta").arg(LinhaSQL));
        sql[LinhaSQL] = texto;
    };
    // Answers whether the new line found a record, which lets the cases below chain their
    // attempts.
    auto abre = [&ds, &linha](const QString &texto) {
        ds.close();
        linha(texto);
        ds.open();
        return !ds.isEmpty();
    };

    switch (Tipo) {
    case 1:
        abre(WherePrimeiro(Campo, tabela));
        break;
    case 2:
        // The window search runs only when the key just below has no record.
        if (!abre(WhereAnterior(Campo, tabela, atual)) && !abre(WhereAnteriorFaixa(Campo, tabela, atual, 3000))) {
            // The failed attempts left the dataset empty, so the record the user was on is fetched
            // again before the warning.
            abre(QStringLiteral("WHERE ") + Campo + QStringLiteral(" = ") + atual);
            Prompter::current().warning(QStringLiteral("Atenção você já está no primeiro registro da tabela"));
        }
        break;
    case 3:
        if (!abre(WhereProximo(Campo, tabela, atual))) {
            abre(QStringLiteral("WHERE ") + Campo + QStringLiteral("=") + atual);
            Prompter::current().warning(QStringLiteral("Atenção você já está no ultimo registro da tabela"));
        }
        break;
    case 4:
        // The wider lookup uses the dataset's own transaction, so it sees the same data as the
        // reopened dataset.
        if (!abre(WhereUltimo(Campo, tabela, Generator)))
            abre(WhereUltimoFaixa(Campo, tabela, Generator, 3000, &ds.database(), &ds.transaction()));
        break;
    // Any other Tipo reopens the dataset with its select text unchanged.
    default:
        ds.open();
        break;
    }

    controles.liga();
    if (ds.active())
        ds.refresh();
}

// A generator step is not undone by a rollback, so keys taken here and not used leave gaps. A step
// of 10 returns the last of the ten values, not the first.
qint64 AvancaGenerator(Transaction &tr, const QString &Generator, qint64 Incremento)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(Generator).arg(Incremento));
    return q.singleValue().toLongLong();
}
