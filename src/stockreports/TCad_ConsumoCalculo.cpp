/*
 * Recomputes the consumption summary kept in RESUMO, one row per product, for a period and a range
 * of cost centres. The period's sums are first read into hashes by product code, exits and returns
 * over TransZelva and billed lines over TransFatura, and the rows already stored are loaded for
 * comparison. A single loop over the products then combines these figures and writes the ones that
 * differ, so the database does the summing and the loop itself reads nothing. Resumo stays closed
 * from before the sums until the last write is confirmed, and the window follows the run through
 * alterado and progresso.
 */
#include "stockreports/TCad_Consumo.h"

#include "base/Prompter.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "reportkit/FiltroRelatorio.h"
#include "stockreports/ResultadoConsumo.h"

#include <QHash>

namespace {

// A class without a grouping code is no excluded class.
const QString kForaDoAgrupamento = QStringLiteral("(COALESCE(C.AGRUPAMENTO, '') <> '99999999')");

// valor keeps its default when the statement has no third column, as with exits and returns, which
// are summed by quantity alone.
struct Soma {
    Decimal quantidade, valor;
};

// One grouped statement per source instead of one per product and source: the sums of the
// period for every product at once, by product code. Products whose quantity sum is empty
// (no line, or lines without quantity) are absent.
QHash<int, Soma> somaPorProduto(Transaction &tr, const QString &sql, const QVariantMap &valores)
{
    QHash<int, Soma> somas;
    Query q(tr);
    q.setSql(sql);
    for (auto it = valores.begin(); it != valores.end(); ++it)
        q.setParam(it.key(), it.value());
    for (q.open(); !q.eof(); q.next()) {
        // SUM is null when no line of the product has a quantity; skipping the row drops its value
        // as well, and lets the caller tell a missing product from one that sums to zero.
        if (q.field(1).isNull())
            continue;
        Soma s{q.field(1).asDecimal(), {}};
        if (q.fieldCount() > 2)
            s.valor = q.field(2).asDecimal();
        somas.insert(q.field(0).asInteger(), s);
    }
    q.close();
    return somas;
}

// Both arguments become part of the statement's text instead of being bound, so they must be fixed
// pieces of SQL; linhaAtendimento follows a complete WHERE and has to open with AND or be empty.
QString sqlContas(const char *cobrar, const QString &linhaAtendimento)
{
    return QStringLiteral("SELECT CPS3.CODIGOMM, SUM( CPS3.QUANTIDADE ) AS QUANT_FATURADA, SUM(CPS3.TOTAL) AS VALORFATURADO\n"
             "FROM CPS3\n"
             "INNER JOIN CPS1 ON (CPS1.CODIGOCPS = CPS3.CODIGOCPS)\n"
             "WHERE (CPS3.DATA >= :DATA1) AND (CPS3.DATA <= :DATA2) AND ( CPS3.COBRAR = '")
           + QLatin1String(cobrar) + QStringLiteral("' )\n") + linhaAtendimento + QStringLiteral("\nGROUP BY CPS3.CODIGOMM");
}

QString sqlInternamentos(const char *cobrar)
{
    return QStringLiteral("SELECT INTER32.CODIGOMM, SUM( INTER32.QUANTIDADE ) AS QUANT_FATURADA, SUM(INTER32.TOTAL) AS VALORFATURADO\n"
             "FROM INTER32\n"
             "WHERE (INTER32.A_DATA >= :DATA1) AND (INTER32.A_DATA <= :DATA2) AND ( INTER32.COBRAR = '")
           + QLatin1String(cobrar) + QStringLiteral("' )\nGROUP BY INTER32.CODIGOMM");
}

} // namespace

void TCad_Consumo::CalculoConsumoClick()
{
    if (Prompter::current().message(Prompter::Kind::Confirmation, QStringLiteral("Calcular Estoque"), Prompter::Yes | Prompter::No)
        != Prompter::mrYes)
        return;
    FiltroRelatorio &filtro = Filtro();
    const int custo1 = filtro.InteiroFaixa(Custos(), true);
    const int custo2 = filtro.InteiroFaixa(Custos(), false);
    const QDate inicio = filtro.w_Data1, fim = filtro.w_Data2;
    // The clock and the counters are reset before alterado, so the window shows a started run; Fim
    // stays at zero if the calculation does not reach its end.
    Inicio = Agora().toString(QStringLiteral("HH:mm:ss"));
    Fim = QStringLiteral("00:00:00");
    Gravados = 0;
    Posicao = 0;
    emit alterado();

    Transaction &zelva = m_dados.sgbd().TransZelva();
    Transaction &fatura = m_dados.sgbd().TransFatura();
    // a row left in edit on the grid is dropped, as reopening it on another filter would
    Resumo.close();

    // Exit and return headers carry the moment they were made: the period takes its last day whole.
    const QVariantMap periodoEstoque{{QStringLiteral("CCUSTO1"), custo1},
                                     {QStringLiteral("CCUSTO2"), custo2},
                                     {QStringLiteral("DATA1"), QDateTime(inicio, QTime(0, 0))},
                                     {QStringLiteral("FIM"), QDateTime(fim.addDays(1), QTime(0, 0))}};
    // FIM is exclusive: with a period ending on 31 January it is 1 February 00:00, so an exit at
    // 23:59 on the 31st is counted and one at midnight is not.
    const QHash<int, Soma> saidas = somaPorProduto(
        zelva,
        QStringLiteral("SELECT S2.CODIGOMM, SUM( S2.QUANTIDADE ) AS QUANT_SAIDA FROM SAIDA2 S2\n"
          "INNER JOIN SAIDA1 S1 ON (S1.CODSAIDA=S2.CODSAIDA)\n"
          "WHERE ((S1.CCUSTO>=:CCUSTO1) AND (S1.CCUSTO<=:CCUSTO2)) AND ((S1.DATA>=:DATA1) AND (S1.DATA <:FIM)) "
          "AND S1.TIPOSAIDA='1'\n"
          "GROUP BY S2.CODIGOMM"),
        periodoEstoque);
    // NUMERO means two things here: in DEV1 it is the key of the return, matched by CODDEV, while
    // in DEV2 it is the product code used for grouping.
    const QHash<int, Soma> devolucoes = somaPorProduto(
        zelva,
        QStringLiteral("SELECT D2.NUMERO, SUM( D2.QUANTIDADE ) AS QUANT_DEVOLUCAO FROM DEV2 D2\n"
          "INNER JOIN DEV1 D1 ON (D1.NUMERO=D2.CODDEV)\n"
          "WHERE ((D1.CCUSTO>=:CCUSTO1) AND (D1.CCUSTO<=:CCUSTO2)) AND ((D1.DATA>=:DATA1) AND (D1.DATA <:FIM))\n"
          "GROUP BY D2.NUMERO"),
        periodoEstoque);

    const QVariantMap periodo{{QStringLiteral("DATA1"), inicio}, {QStringLiteral("DATA2"), fim}};
    const QString atendimento = LinhaAtendimento(Ambulatorio, Emergencia);
    // With no attendance line the account queries are skipped and their share of the figures stays
    // at its default, instead of the queries running without that filter.
    const bool contas = !atendimento.isEmpty();
    QHash<int, Soma> pac, pacN, pac2, pac2N;
    if (contas) {
        pac = somaPorProduto(fatura, sqlContas("S", atendimento), periodo);
        pacN = somaPorProduto(fatura, sqlContas("N", QStringLiteral("AND CPS1.CODIGOPLA = 2")), periodo);
    }
    if (Internamento) {
        pac2 = somaPorProduto(fatura, sqlInternamentos("S"), periodo);
        pac2N = somaPorProduto(fatura, sqlInternamentos("N"), periodo);
    }

    // Loaded in one read so that the loop can compare without a query per product. The columns are
    // taken by position into Figuras, so the select list must follow the order of its members.
    QHash<int, Figuras> gravadas;
    {
        Query r(zelva);
        r.setSql(QStringLiteral("SELECT CODIGO, QUANT_FATURA, QUANT_FATURA1, QUANT_CONSUMO, DEVOLUCAO, ULTCOMPRA, VALORFATURADO "
                   "FROM RESUMO"));
        for (r.open(); !r.eof(); r.next())
            gravadas.insert(r.field(0).asInteger(),
                            Figuras{r.field(1).asDecimal(), r.field(2).asDecimal(), r.field(3).asDecimal(),
                                    r.field(4).asDecimal(), r.field(5).asDecimal(), r.field(6).asDecimal()});
        r.close();
    }

    {
        // Uses the same join and filter as the product list below, so that Posicao ends at Maximo.
        Query conta(zelva);
        conta.setSql(QStringLiteral("SELECT COUNT( P.NUMERO ) AS QUANT FROM PRODUTOS P INNER JOIN CLASSES C ON (C.CLASSE=P.TIPO) "
                       "WHERE ")
                     + kForaDoAgrupamento);
        Maximo = conta.singleValue().toInt();
    }

    Query insere(zelva);
    insere.setSql(QStringLiteral("INSERT INTO RESUMO (CODIGO, QUANT_FATURA, QUANT_FATURA1, QUANT_CONSUMO, DEVOLUCAO, DATAULTCOMPRA, "
                    "ULTCOMPRA, VALORFATURADO) VALUES (:CODIGO, :QUANT_FATURA, :QUANT_FATURA1, :QUANT_CONSUMO, "
                    ":DEVOLUCAO, :DATAULTCOMPRA, :ULTCOMPRA, :VALORFATURADO)"));
    Query altera(zelva);
    altera.setSql(QStringLiteral("UPDATE RESUMO SET QUANT_FATURA = :QUANT_FATURA, QUANT_FATURA1 = :QUANT_FATURA1, "
                    "QUANT_CONSUMO = :QUANT_CONSUMO, DEVOLUCAO = :DEVOLUCAO, DATAULTCOMPRA = :DATAULTCOMPRA, "
                    "ULTCOMPRA = :ULTCOMPRA, VALORFATURADO = :VALORFATURADO WHERE CODIGO = :CODIGO"));

    // The products are read whole first: the writes commit as they go. Each one's last purchase
    // price on the period's last day comes with it, from the procedure `TDados::CalcUltCompra`
    // runs, in the one statement instead of one per product.
    struct Produto {
        int numero;
        Decimal ultCompra;
    };
    std::vector<Produto> produtos;
    {
        Query p(zelva);
        // The procedure sits in a subselect, so a product for which it returns no row is still
        // listed, with a null price; joining it would drop that product.
        p.setSql(QStringLiteral("SELECT P.NUMERO, (SELECT U.ULTIMACOMPRA FROM CALC_ULTPRECO(P.NUMERO, :DATA) U) FROM PRODUTOS P\n"
                   "INNER JOIN CLASSES C ON  (C.CLASSE=P.TIPO)\n"
                   "WHERE ")
                 + kForaDoAgrupamento);
        p.setParam(QStringLiteral("DATA"), TDados::DataProcedimento(fim));
        for (p.open(); !p.eof(); p.next())
            produtos.push_back({p.field(0).asInteger(), p.field(1).asDecimal()});
        p.close();
    }

    // Each product's row is confirmed as soon as it is written: a calculation that stops half way
    // keeps the products it finished, and the next one starts from them.
    UnidadeDeTrabalho unidade(zelva);
    for (const auto &[produto, ultCompra] : produtos) {
        ++Posicao;
        // Called before the comparison below, so unchanged products advance the bar too; the
        // callback may be empty when no window is attached.
        if (progresso)
            progresso();
        Figuras f;
        f.ultCompra = Arredonda2(ultCompra);
        // A product without movement is not in the hash, and value() then gives a default-built
        // Soma, so no separate case is needed.
        f.consumo = ResultadoConsumo::Inteiro(saidas.value(produto).quantidade);
        f.devolucao = ResultadoConsumo::Inteiro(devolucoes.value(produto).quantidade);
        if (contas) {
            if (auto it = pac.constFind(produto); it != pac.constEnd()) {
                f.faturado = it->quantidade;
                f.valorFaturado = Arredonda2(it->valor);
            }
            f.naoCobrado = pacN.value(produto).quantidade;
        }
        if (Internamento) {
            if (auto it = pac2.constFind(produto); it != pac2.constEnd()) {
                f.faturado += it->quantidade;
                // Each source's value is rounded before the addition, not the sum after it;
                // rounding once at the end could change the last digit.
                f.valorFaturado += Arredonda2(it->valor);
            }
            f.naoCobrado += pac2N.value(produto).quantidade;
        }

        const auto gravada = gravadas.constFind(produto);
        // Equal figures mean no write and no commit, so a second run over the same data leaves
        // Gravados at zero.
        if (gravada != gravadas.constEnd() && *gravada == f)
            continue;
        Query &q = gravada == gravadas.constEnd() ? insere : altera;
        q.setParam(QStringLiteral("CODIGO"), produto);
        q.setParam(QStringLiteral("QUANT_FATURA"), QVariant::fromValue(f.faturado));
        q.setParam(QStringLiteral("QUANT_FATURA1"), QVariant::fromValue(f.naoCobrado));
        q.setParam(QStringLiteral("QUANT_CONSUMO"), QVariant::fromValue(f.consumo));
        q.setParam(QStringLiteral("DEVOLUCAO"), QVariant::fromValue(f.devolucao));
        q.setParam(QStringLiteral("DATAULTCOMPRA"), fim);
        q.setParam(QStringLiteral("ULTCOMPRA"), QVariant::fromValue(f.ultCompra));
        q.setParam(QStringLiteral("VALORFATURADO"), QVariant::fromValue(f.valorFaturado));
        q.exec();
        unidade.confirmaAteAqui();
        ++Gravados;
    }
    unidade.confirma();

    // Reopened only after the last confirmation, so the grid reads the rows just written.
    AbreResumo();
    Fim = Agora().toString(QStringLiteral("HH:mm:ss"));
    emit alterado();
    Prompter::current().message(Prompter::Kind::Information, QStringLiteral("Final de Calculo"));
}
