// Deleting a whole exit. The header's guard and the guard of every line and kit line run
// before anything is deleted, so a refusal leaves the exit, its lines and the stock balances
// as they were; lines, kits, header and the release of the ward request then go in one
// transaction.

#include "issuing/TCad_Saida.h"

#include "base/Recusa.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

std::optional<Recusa> TCad_Saida::RecusaExclusao(const EstadoSaida &e)
{
    const GuardasDocumento<EstadoSaida> &g = Guardas();
    if (auto r = g.primeira(ParteDocumento::Cabecalho, AcaoDocumento::Editar, e))
        return r;
    Transaction &tr = Saida1.transaction();
    Query linhas(tr);
    linhas.setSql(QStringLiteral("SELECT LOTE FROM SAIDA2 WHERE CODSAIDA = :CODSAIDA ORDER BY SEQUENCIA"));
    linhas.setParam(QStringLiteral("CODSAIDA"), e.codsaida);
    linhas.open();
    for (; !linhas.eof(); linhas.next()) {
        EstadoSaida linha = e;
        linha.loteLinha = linhas.field(0).asString();
        if (auto r = g.primeira(ParteDocumento::Linha, AcaoDocumento::Excluir, linha))
            return r;
    }
    linhas.close();

    Query kits(tr);
    kits.setSql(QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = :CODSAIDA"));
    kits.setParam(QStringLiteral("CODSAIDA"), e.codsaida);
    if (kits.singleValue().toInt() > 0)
        return g.primeira(ParteDocumento::Detalhe, AcaoDocumento::Excluir, e);
    return std::nullopt;
}

void TCad_Saida::ExcluiSaida()
{
    if (!Saida1.active() || Saida1.isEmpty())
        return;
    Saida1.checkBrowseMode();
    const EstadoSaida e = Estado();
    recusa(RecusaExclusao(e));

    Transaction &tr = Saida1.transaction();
    const qint64 codsaida = e.codsaida;
    // PEDIDO names a ward request only on an exit not made from a prescription; and the
    // request is given back only while it is still marked as served by this exit.
    const Field &prescricao = Saida1.fieldByName("PRESCRICAO");
    const Field &pedido = Saida1.fieldByName("PEDIDO");
    const bool liberaPedido = (prescricao.isNull() || prescricao.asInteger() == 0) && !pedido.isNull()
                              && pedido.asLargeInt() != 0;
    {
        UnidadeDeTrabalho unidade(tr);
        auto executa = [&tr, codsaida](const QString &sql) {
            Query q(tr);
            q.setSql(sql);
            q.setParam(QStringLiteral("CODSAIDA"), codsaida);
            q.exec();
        };
        executa(QStringLiteral("DELETE FROM SAIDA2 WHERE CODSAIDA = :CODSAIDA"));
        executa(QStringLiteral("DELETE FROM SAIDA3 WHERE CODSAIDA = :CODSAIDA"));
        executa(QStringLiteral("DELETE FROM SAIDA1 WHERE CODSAIDA = :CODSAIDA"));
        if (liberaPedido) {
            Query q(tr);
            q.setSql(QStringLiteral("UPDATE PV1 SET NOTASAIDA = 0, TIPOSOLPROD = NULL\n"
                                    "WHERE NUMERO = :PEDIDO AND NOTASAIDA = :CODSAIDA"));
            q.setParam(QStringLiteral("PEDIDO"), pedido.asLargeInt());
            q.setParam(QStringLiteral("CODSAIDA"), codsaida);
            q.exec();
        }
        unidade.confirma();
    }
    Saida1.close();
    Saida1.open();
}
