/*
 * Counts the rows that refer to one register row, across several databases, and words the result
 * for display. Each database supplies its own list of referring columns, and every listed entry
 * becomes one COUNT query whose key comes from the caller's callback. The caller's transaction is
 * read first, so its own uncommitted changes are part of the count; the other databases each get a
 * short transaction of their own.
 */
#include "data/UsosDoCadastro.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QStringList>

#include <algorithm>
#include <memory>

namespace {

bool temLista(Transaction &tr)
{
    // Asks the system tables first, because preparing a SELECT on a table that doesn't exist
    // fails.
    Query q(tr);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'USOS_CADASTRO'"));
    return q.singleValue().toInt() > 0;
}

void contaEm(Transaction &tr, const QString &cadastro, const std::function<QVariant(const QString &)> &valor,
             std::vector<UsoDoCadastro> &usos)
{
    if (!temLista(tr))
        return;
    struct Fato {
        QString campo, tabela, coluna, condicao, singular, plural;
    };
    // The list is read completely and its query destroyed before the counting queries run.
    std::vector<Fato> fatos;
    {
        Query q(tr);
        q.setSql(QStringLiteral("SELECT TRIM(CAMPO), TRIM(TABELA), TRIM(COLUNA), CONDICAO, SINGULAR, PLURAL "
                                "FROM USOS_CADASTRO WHERE CADASTRO = :CADASTRO ORDER BY ORDEM, TABELA, COLUNA"));
        q.setParam(QStringLiteral("CADASTRO"), cadastro.toUpper());
        for (q.open(); !q.eof(); q.next())
            fatos.push_back({q.field(0).asString(), q.field(1).asString(), q.field(2).asString(),
                             q.field(3).asString().trimmed(), q.field(4).asString(), q.field(5).asString()});
    }
    for (const Fato &f : fatos) {
        const QVariant v = valor(f.campo);
        if (!v.isValid() || v.isNull())
            continue;
        Query q(tr);
        // An empty condition compares the column with the key: column FORNECEDOR gives "FORNECEDOR
        // = :CHAVE". A listed condition replaces that whole text, so it has to use :CHAVE itself.
        const QString condicao = f.condicao.isEmpty() ? QStringLiteral("%1 = :CHAVE").arg(f.coluna) : f.condicao;
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(f.tabela, condicao));
        q.setParam(QStringLiteral("CHAVE"), v);
        const qint64 n = q.singleValue().toLongLong();
        if (n > 0)
            usos.push_back({f.tabela, f.coluna, f.singular, f.plural, n});
    }
}

} // namespace

std::vector<UsoDoCadastro> contaUsosDoCadastro(Transaction &unidade, const std::vector<Database *> &outros,
                                               const QString &cadastro,
                                               const std::function<QVariant(const QString &campo)> &valor)
{
    std::vector<UsoDoCadastro> usos;
    contaEm(unidade, cadastro, valor, usos);
    // Starting with the caller's database keeps it from being counted twice; repeated and null
    // entries are skipped too.
    std::vector<Database *> lidos{&unidade.database()};
    for (Database *db : outros) {
        if (!db || std::find(lidos.begin(), lidos.end(), db) != lidos.end())
            continue;
        lidos.push_back(db);
        Transaction leitura(*db);
        // Set before the first query, since the parameters are read when the transaction starts.
        leitura.setParams({QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version")});
        contaEm(leitura, cadastro, valor, usos);
        if (leitura.active())
            leitura.rollback();
    }
    return usos;
}

QString textoUsosDoCadastro(const std::vector<UsoDoCadastro> &usos)
{
    QStringList partes;
    for (const UsoDoCadastro &u : usos)
        partes << QStringLiteral("%1 %2").arg(u.quantidade).arg(u.quantidade == 1 ? u.singular : u.plural);
    // Handles zero or one part here, as last() below needs a non-empty list. Counts of 2, 1 and 4
    // give three parts: the first two are joined by a comma, the last by " e ".
    if (partes.size() <= 1)
        return partes.join(QString());
    return partes.mid(0, partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + partes.last();
}
