/*
 * Repairs the movement records of the products on a quotation's lines, for the stock in
 * w_NumFarmacia. Verifica asks for confirmation, collects the product codes, runs verificaProduto
 * for each inside one unit of work and then reloads the lines. For each product, entry lines
 * without an entry are deleted, exit lines are aligned with their exit, and the totals are stored
 * last, so they are taken after the corrections. A database error in the first two steps ends the
 * whole run, while one in the totals step skips only that product's totals.
 */
#include "purchasing/ConsistenciaCotacao.h"

#include "base/Prompter.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "purchasing/TCad_Pedido.h"

#include <QStringList>

#include <array>

namespace {

// The product row's total columns of the stocks 1 to 4: entries, exits, returns.
const std::array<std::array<const char *, 3>, 4> kTotais{{{"ENTRADA", "SAIDA", "DEVOLUCAO"},
                                                          {"ENTRADA1", "SAIDA1", "DEVOLUCAO1"},
                                                          {"ENTRADA2", "SAIDA2", "DEVOLUCAO2"},
                                                          {"ENTRADA3", "SAIDA3", "DEVOLUCAO3"}}};

} // namespace

ConsistenciaCotacao::ConsistenciaCotacao(TCad_Pedido &cotacao, TDados &dados) : m_cot(cotacao), m_dados(dados) {}

void ConsistenciaCotacao::Verifica()
{
    Dataset &linhas = m_cot.PedidoItem;
    if (!linhas.active() || linhas.isEmpty())
        return;
    const QString estoque = QString::number(m_dados.w_NumFarmacia);
    const QString aviso =
        QStringLiteral("Para os produtos da linha selecionada até a última, no estoque ") + estoque
        + QStringLiteral(":\rserão apagadas as linhas de entrada sem nota de entrada,\rcorrigidos o centro de custo e a "
                         "data das linhas de saída diferentes da sua saída\re regravados os totais de movimento do "
                         "produto.\r\r")
        + QStringLiteral("Esse processo pode ser um pouco Demorado. \rDeseja continuar assim mesmo?");
    if (Prompter::current().message(Prompter::Kind::Confirmation, aviso, Prompter::Ok | Prompter::Cancel)
        != Prompter::mrOk)
        return;

    // The codes are gathered before any change is made. With 5 lines and the third selected,
    // currentRow is 2 and rows 2, 3 and 4 are taken; a negative row gives an empty list. A product
    // on two lines is processed twice, and the second pass normally finds nothing left to correct.
    QList<qint64> produtos;
    const Field &codigo = linhas.fieldByName("CODIGOMM");
    const int n = linhas.recordCount();
    for (int i = linhas.currentRow(); i >= 0 && i < n; ++i)
        produtos << linhas.valueAt(i, codigo).toLongLong();
    // The run is one unit: a database error half-way leaves every product as it was, not the
    // products before it repaired and the one it stopped at half repaired.
    {
        UnidadeDeTrabalho unidade(m_dados.sgbd().TransZelva());
        for (qint64 p : produtos)
            verificaProduto(p);
        // Reached only when verificaProduto has returned for each product; an exception leaves the
        // block without confirming.
        unidade.confirma();
    }

    // The line's number is kept so that the selection can be put back after OrdenaLinhas, even if
    // the line ends up at another position.
    const QVariant atual = linhas.isEmpty() ? QVariant() : linhas.fieldByName("NUMERO").value();
    m_cot.OrdenaLinhas(m_cot.Ordem(), m_cot.SomenteMarcados);
    if (atual.isValid())
        linhas.locate(QStringLiteral("NUMERO"), atual);
    Prompter::current().information(QStringLiteral("Termino de Verificação de Consistência"));
}

void ConsistenciaCotacao::verificaProduto(qint64 produto)
{
    Transaction &tr = m_dados.sgbd().TransZelva();
    const int estoque = m_dados.w_NumFarmacia;

    // The keys are collected first and the reading query ends with its block, so no row is deleted
    // while the same table is still being read.
    QList<qint64> orfas;
    {
        Query q(tr);
        q.setSql(QStringLiteral("SELECT E.SEQUENCIA FROM ENTRA2 E WHERE E.NUMERO = :P AND Z_STOK(E.MOVSTOK) = :S\n"
                                " AND NOT EXISTS (SELECT 1 FROM ENTRA1 D WHERE D.NUMERO = E.ENTRADA)"));
        q.setParam(QStringLiteral("P"), produto);
        q.setParam(QStringLiteral("S"), estoque);
        for (q.open(); !q.eof(); q.next())
            orfas << q.field(0).asLargeInt();
    }
    if (!orfas.isEmpty()) {
        Query apaga(tr);
        apaga.setSql(QStringLiteral("DELETE FROM ENTRA2 WHERE SEQUENCIA = :SEQUENCIA"));
        for (qint64 s : orfas) {
            apaga.setParam(QStringLiteral("SEQUENCIA"), s);
            apaga.exec();
        }
    }

    {
        // IS DISTINCT FROM also counts a null against a value as a difference, where a plain <>
        // would skip such lines. The EXISTS test keeps out lines that have no exit, which the
        // subselects would otherwise set to null. The stock is tested on the exit, not on the
        // line.
        Query q(tr);
        q.setSql(QStringLiteral(
            "UPDATE SAIDA2 L SET\n"
            " L.CCUSTO = (SELECT D.CCUSTO FROM SAIDA1 D WHERE D.CODSAIDA = L.CODSAIDA),\n"
            " L.DATA = (SELECT D.DATA FROM SAIDA1 D WHERE D.CODSAIDA = L.CODSAIDA)\n"
            "WHERE L.CODIGOMM = :P AND EXISTS (SELECT 1 FROM SAIDA1 D WHERE D.CODSAIDA = L.CODSAIDA\n"
            " AND Z_STOK(D.STOK) = :S AND (D.CCUSTO IS DISTINCT FROM L.CCUSTO OR D.DATA IS DISTINCT FROM L.DATA))"));
        q.setParam(QStringLiteral("P"), produto);
        q.setParam(QStringLiteral("S"), estoque);
        q.exec();
    }

    // Only stocks 1 to 4 have total columns on the product row; for another stock the work ends
    // here and the corrections above still count.
    if (estoque < 1 || estoque > int(kTotais.size()))
        return;
    // Stock numbers start at 1 and the table at 0: stock 3 takes index 2, that is ENTRADA2, SAIDA2
    // and DEVOLUCAO2.
    const auto &colunas = kTotais[size_t(estoque - 1)];
    try {
        Query totais(tr);
        totais.setSql(QStringLiteral("SELECT TOTALENTRADA, TOTALSAIDA, TOTALDEVOLUCAO FROM MOVIMENTOTOTAL(:S, :P)"));
        totais.setParam(QStringLiteral("S"), estoque);
        totais.setParam(QStringLiteral("P"), produto);
        totais.open();
        // Without a result row the product keeps its stored totals.
        if (totais.eof())
            return;
        Query q(tr);
        // Column names cannot be bound, so they are placed in the text; they come from the fixed
        // table kTotais, and the values are bound.
        q.setSql(QStringLiteral("UPDATE PRODUTOS SET %1 = :E, %2 = :SA, %3 = :D WHERE NUMERO = :P")
                     .arg(QLatin1String(colunas[0]), QLatin1String(colunas[1]), QLatin1String(colunas[2])));
        q.setParam(QStringLiteral("E"), totais.field(0).value());
        q.setParam(QStringLiteral("SA"), totais.field(1).value());
        q.setParam(QStringLiteral("D"), totais.field(2).value());
        q.setParam(QStringLiteral("P"), produto);
        q.exec();
    } catch (const DbError &) {
        // A product whose totals cannot be written keeps the old ones (the refused statement
        // left nothing behind); the others go on.
    }
}
