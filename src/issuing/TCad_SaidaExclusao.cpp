// Deleting a whole exit. The header's guard and the guard of every line and kit line run
// before anything is deleted, so a refusal leaves the exit, its lines and the stock balances
// as they were; lines, kits, header and the release of the ward request or of the
// prescription lines it dispensed then go in one unit.

#include "issuing/TCad_Saida.h"

#include "base/Recusa.h"
#include "data/FieldType.h"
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
    Transaction &tr = Saida1.transaction();
    const qint64 codsaida = Convert::toInt64(Saida1.fieldByName("CODSAIDA").value());
    {
        // The stock database commits first: cut between the two, the prescription keeps naming
        // an exit that is gone rather than a standing exit's lines being dispensed again.
        UnidadeDeTrabalho unidade({&tr, &transFatura()});
        // Judged on the exit as stored and claimed here, not as this screen read it: another
        // workstation may have closed (printed and billed), signed or deleted it since, and a
        // closing that starts now waits for this delete, or this delete for it.
        const EstadoSaida e = EstadoGuardado(codsaida, true);
        recusa(RecusaExclusao(e));
        recusa(RecusaFaturada(codsaida));
        const QVariantMap cabecalho = LeCabecalhoGuardado(tr, {QStringLiteral("SAIDA1"), QStringLiteral("CODSAIDA"),
                                                               {QStringLiteral("PRESCRICAO"), QStringLiteral("PEDIDO")},
                                                               ::SaidaGuardada().excluido, ::SaidaGuardada().emUso},
                                                          codsaida, false);
        // PEDIDO names a ward request only on an exit not made from a prescription; and the
        // request is given back only while it is still marked as served by this exit.
        const qint64 prescricao = Convert::toInt64(cabecalho.value(QStringLiteral("PRESCRICAO")));
        const qint64 pedido = Convert::toInt64(cabecalho.value(QStringLiteral("PEDIDO")));
        const bool liberaPedido = prescricao == 0 && pedido != 0;
        auto executa = [&tr, codsaida](const QString &sql) {
            Query q(tr);
            q.setSql(sql);
            q.setParam(QStringLiteral("CODSAIDA"), codsaida);
            q.exec();
        };
        executa(QStringLiteral("DELETE FROM SAIDA2 WHERE CODSAIDA = :CODSAIDA"));
        executa(QStringLiteral("DELETE FROM SAIDA3 WHERE CODSAIDA = :CODSAIDA"));
        executa(QStringLiteral("DELETE FROM SAIDA1 WHERE CODSAIDA = :CODSAIDA"));
        if (prescricao != 0) {
            // The prescription lines this exit dispensed are given back, so that the part can be
            // dispensed again: marked with a deleted exit, it would read "Já dispensado" for ever.
            Query q(transFatura());
            q.setSql(QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = NULL WHERE A_NOTAMED = :PRESCRICAO AND NUMEROREF = :CODSAIDA"));
            q.setParam(QStringLiteral("PRESCRICAO"), prescricao);
            q.setParam(QStringLiteral("CODSAIDA"), codsaida);
            q.exec();
        }
        if (liberaPedido) {
            Query q(tr);
            q.setSql(QStringLiteral("UPDATE PV1 SET NOTASAIDA = 0, TIPOSOLPROD = NULL\n"
                                    "WHERE NUMERO = :PEDIDO AND NOTASAIDA = :CODSAIDA"));
            q.setParam(QStringLiteral("PEDIDO"), pedido);
            q.setParam(QStringLiteral("CODSAIDA"), codsaida);
            q.exec();
        }
        unidade.confirma();
    }
    Saida1.close();
    Saida1.open();
}

std::optional<Recusa> TCad_Saida::RecusaFaturada(qint64 codsaida)
{
    // A closing cut halfway (or one still running elsewhere) leaves lines on the bill with the
    // exit unprinted: their mark is written with each bill line.
    Query linhas(Saida1.transaction());
    linhas.setSql(QStringLiteral("SELECT SEQUENCIA FROM SAIDA2 WHERE CODSAIDA = :CODSAIDA"));
    linhas.setParam(QStringLiteral("CODSAIDA"), codsaida);
    std::vector<qint64> sequencias;
    for (linhas.open(); !linhas.eof(); linhas.next())
        sequencias.push_back(Convert::toInt64(linhas.value(0)));
    linhas.close();
    Query marca(transFatura());
    marca.setSql(QStringLiteral("SELECT COUNT(*) FROM FATURASAIDA WHERE SEQUENCIA = :S"));
    for (qint64 s : sequencias) {
        marca.setParam(QStringLiteral("S"), s);
        if (Convert::toInt(marca.singleValue()) > 0)
            return Recusa{Prompter::Kind::Error,
                          QStringLiteral("Saída já lançada na conta do paciente.\rCodigo da Saida:")
                              + QString::number(codsaida) + u'\r' + QStringLiteral("Impossível excluir.")};
    }
    return std::nullopt;
}
