#include "estoque/RecalculoEstoque.h"

#include "core/ContextoSistema.h"
#include "data/DbError.h"
#include "data/ObservaConflito.h"
#include "data/Query.h"

namespace {

QString casaDecimalDoEstoque(Transaction &tr, int estoque)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT CASADECIMAL FROM ESTOQUE WHERE ESTOQUE = :ESTOQUE"));
    q.setParam(QStringLiteral("ESTOQUE"), estoque);
    return q.singleValue().toString().trimmed();
}

} // namespace

std::optional<int> RecalculoEstoque::CasasDoArredondamento(const QString &casaDecimal)
{
    bool ok = false;
    const int casas = casaDecimal.trimmed().toInt(&ok);
    if (!ok || casas < 0 || casas >= Decimal::Scale)
        return std::nullopt;
    return casas;
}

Decimal RecalculoEstoque::ArredondaQuantidade(Decimal q, const QString &casaDecimal)
{
    const std::optional<int> casas = CasasDoArredondamento(casaDecimal);
    return casas ? q.rounded(*casas, Decimal::Rounding::HalfAwayFromZero) : q;
}

QDate RecalculoEstoque::InicioRecalculo()
{
    return QDate(1999, 1, 1);
}

QDate RecalculoEstoque::FimRecalculo()
{
    return QDate(QDate::currentDate().year(), 12, 31);
}

RecalculoEstoque::Totais RecalculoEstoque::SomaCardex(Transaction &tr, qint64 produto, int estoque, const QDate &inicio,
                                                      const QDate &fim)
{
    const QString casas = casaDecimalDoEstoque(tr, estoque);
    Query q(tr);
    q.setSql(QStringLiteral("SELECT INDICE, DATA, QUANTIDADE, TIPO "
                            "FROM CARDEX_CALC ( :PRODUTO, :DATA1, :DATA2, :ESTOQUE ) "
                            "WHERE DATA IS NOT NULL "
                            "ORDER BY DATA, HORA, TIPO"));
    // The procedure's filter names the product by its number only: no typed text reaches it.
    q.setParam(QStringLiteral("PRODUTO"), QStringLiteral("where numero=0") + QString::number(produto));
    q.setParam(QStringLiteral("DATA1"), inicio.toString(QStringLiteral("dd/MM/yyyy")));
    q.setParam(QStringLiteral("DATA2"), fim.toString(QStringLiteral("dd/MM/yyyy")));
    q.setParam(QStringLiteral("ESTOQUE"), estoque);
    Totais t;
    for (q.open(); !q.eof(); q.next()) {
        const Decimal quantidade = ArredondaQuantidade(Convert::toDecimal(q.value(2)), casas);
        const QString tipo = q.value(3).toString().trimmed();
        if (tipo == u"E")
            t.entradas += quantidade;
        else if (tipo == u"S")
            t.saidas += quantidade;
        else if (tipo == u"D")
            t.devolucoes += quantidade;
    }
    return t;
}

bool RecalculoEstoque::RecalculaProdStok(Transaction &tr, qint64 produto, int estoque, bool criaLinha)
{
    bool escrito = false;
    try {
        // A row held elsewhere is left as it is and told to nobody.
        const ConflitoTratadoAqui silencioso;
        // The row is locked before the ledger is read: every posting moves the row in the same
        // transaction as its line, so while this holds it no line can be committed unseen and
        // overwritten by totals read before it. A row a posting under way holds is left as it
        // is (that posting keeps it right) and the recalculation is not done.
        Query q(tr);
        q.setSql(QStringLiteral("SELECT ENTRADA, SAIDA, DEVOLUCAO FROM PRODSTOK WHERE PRODUTO = :PRODUTO AND STOK = :STOK "
                                "WITH LOCK"));
        q.setParam(QStringLiteral("PRODUTO"), produto);
        q.setParam(QStringLiteral("STOK"), estoque);
        q.open();
        const bool existe = !q.eof();
        const Decimal entrada = existe ? Convert::toDecimal(q.value(0)) : Decimal();
        const Decimal saida = existe ? Convert::toDecimal(q.value(1)) : Decimal();
        const Decimal devolucao = existe ? Convert::toDecimal(q.value(2)) : Decimal();
        q.close();
        if (!existe && !criaLinha)
            return false;
        const Totais t = SomaCardex(tr, produto, estoque, InicioRecalculo(), FimRecalculo());
        if (!existe) {
            q.setSql(QStringLiteral("INSERT INTO PRODSTOK (STOK, PRODUTO, SALDOANTERIOR, PSALDOANT, ENTRADA, SAIDA, "
                                    "DEVOLUCAO, ULTPRECO, USER1, DATAUSER1, ATIVO) VALUES (:STOK, :PRODUTO, 0, 0, "
                                    ":ENTRADA, :SAIDA, :DEVOLUCAO, 0, :USER1, CURRENT_TIMESTAMP, 'S')"));
            bool ok = false;
            const int user = ContextoSistema::existe() ? ContextoSistema::atual().UsuarioEmUso.toInt(&ok) : 0;
            q.setParam(QStringLiteral("USER1"), ok ? QVariant(user) : QVariant());
        } else {
            if (entrada == t.entradas && saida == t.saidas && devolucao == t.devolucoes)
                return false;
            // The opening balance and cost are the stock's own figures, not the ledger's: only
            // the movement totals are rewritten.
            q.setSql(QStringLiteral("UPDATE PRODSTOK SET ENTRADA = :ENTRADA, SAIDA = :SAIDA, DEVOLUCAO = :DEVOLUCAO "
                                    "WHERE PRODUTO = :PRODUTO AND STOK = :STOK"));
        }
        q.setParam(QStringLiteral("STOK"), estoque);
        q.setParam(QStringLiteral("PRODUTO"), produto);
        q.setParam(QStringLiteral("ENTRADA"), QVariant::fromValue(t.entradas));
        q.setParam(QStringLiteral("SAIDA"), QVariant::fromValue(t.saidas));
        q.setParam(QStringLiteral("DEVOLUCAO"), QVariant::fromValue(t.devolucoes));
        q.exec();
        escrito = true;
    } catch (const DbError &) {
        // The grid then shows the figures as they are; the next recalculation tries again.
        escrito = false;
    }
    if (!tr.active())
        return escrito;
    // Confirmação própria: each product's row stands alone (one that fails keeps the rest); a unit holds it.
    tr.commitRetaining();
    return escrito;
}

int RecalculoEstoque::RecalculaProdStokLista(Transaction &tr, int estoque, const QString &produtos,
                                             const QVariantMap &valores)
{
    const std::optional<int> casas = CasasDoArredondamento(casaDecimalDoEstoque(tr, estoque));
    Query q(tr);
    // The list is the connection's own; what a failed call left behind goes first.
    q.setSql(QStringLiteral("DELETE FROM RECALCULO_PRODUTOS"));
    q.exec();
    q.setSql(QStringLiteral("INSERT INTO RECALCULO_PRODUTOS (PRODUTO) SELECT DISTINCT X.PRODUTO FROM (%1) X (PRODUTO) "
                            "WHERE X.PRODUTO IS NOT NULL")
                 .arg(produtos));
    for (auto it = valores.begin(); it != valores.end(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
    q.setSql(QStringLiteral("SELECT ESCRITOS FROM RECALCULA_PRODSTOK_LISTA(:ESTOQUE, :DATA1, :DATA2, :CASAS)"));
    q.setParam(QStringLiteral("ESTOQUE"), estoque);
    q.setParam(QStringLiteral("DATA1"), InicioRecalculo().toString(QStringLiteral("dd/MM/yyyy")));
    q.setParam(QStringLiteral("DATA2"), FimRecalculo().toString(QStringLiteral("dd/MM/yyyy")));
    q.setParam(QStringLiteral("CASAS"), casas ? QVariant(*casas) : QVariant());
    const int escritos = q.singleValue().toInt();
    q.setSql(QStringLiteral("DELETE FROM RECALCULO_PRODUTOS"));
    q.exec();
    if (!tr.active())
        return escritos;
    // Confirmação própria: the list's rows stand alone, as each product's does; a caller's unit holds it.
    tr.commitRetaining();
    return escritos;
}
