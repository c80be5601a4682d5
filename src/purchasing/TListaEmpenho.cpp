/*
 * Lays out a listing of commitments on one dataset and leaves the choice of rows to the caller.
 * The constructor writes a select with a placeholder condition and builds the columns, setCondicao
 * later swaps in the real condition, and the two print hooks open the query for a run and close it
 * after. Supplier names come from a separate lookup made while the rows are read.
 */
#include "purchasing/TListaEmpenho.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"

TListaEmpenho::TListaEmpenho(TDados &dados)
    : Lista(*dados.sgbd().TransFinanceiro()), m_dados(dados), m_fonte(Lista), m_mobilia(*this, &dados)
{
    title = MobiliaRelatorio::TituloPadrao;
    Lista.setObjectName(QStringLiteral("Lista"));
    Lista.setReadOnly(true);
    // The condition must stay alone on the third line, since setCondicao overwrites the line at
    // index 2. Joining or adding lines above it would make that method replace another clause.
    Lista.setSelectSql(QStringLiteral(
        "SELECT E.EMPENHO_ID, E.ORCAMENTO_ANO, E.DATA, E.FORNECEDOR, "
        "(SELECT SUM(L.VALOR) FROM EMPENHO2 L WHERE L.EMPENHO_ID = E.EMPENHO_ID) AS TOTAL\n"
        "FROM EMPENHO E\n"
        "WHERE E.EMPENHO_ID = 0\n"
        "ORDER BY E.EMPENHO_ID"));
    Lista.addCalculatedField(QStringLiteral("NOMEFORNECEDOR"), FieldType::String, 100);
    // The commitments are read through TransFinanceiro and the names through TransZelva, so each
    // name is fetched by its own query instead of a join.
    Lista.onCalcFields.add(&Lista, [this](Dataset &d) {
        Query q(m_dados.sgbd().TransZelva());
        q.setSql(QStringLiteral("SELECT NOME FROM CADASTRO WHERE FORNECEDOR = :F"));
        q.setParam(QStringLiteral("F"), d.fieldByName("FORNECEDOR").asLargeInt());
        q.open();
        d.fieldByName("NOMEFORNECEDOR")
            .setValue(q.eof() ? QStringLiteral("Não Encontrado") : q.field(0).asString().trimmed());
    });

    const double largura = page.contentRect().width();
    ReportBand &topo = pageHeader(0);
    topo.height = m_mobilia.BlocoEmpresa(topo, QStringLiteral("Listagem de Empenhos")) + 1;

    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("EMPENHO_ID"), .x = 0, .largura = 16,
                  .alinhamento = Qt::AlignRight},
                 {.titulo = QStringLiteral("Exercicio"), .campo = QStringLiteral("ORCAMENTO_ANO"), .x = 18,
                  .largura = 16, .alinhamento = Qt::AlignRight},
                 {.titulo = QStringLiteral("Data"), .campo = QStringLiteral("DATA"), .x = 36, .largura = 18,
                  .formato = QStringLiteral("dd/mm/yy")},
                 {.titulo = QStringLiteral("Fornecedor"), .campo = QStringLiteral("FORNECEDOR"), .x = 56, .largura = 14,
                  .alinhamento = Qt::AlignRight},
                 {.campo = QStringLiteral("NOMEFORNECEDOR"), .x = 72, .largura = 86},
                 {.titulo = QStringLiteral("Total"), .campo = QStringLiteral("TOTAL"), .x = 160,
                  .largura = largura - 160, .alinhamento = Qt::AlignRight, .formato = QStringLiteral("#,##0.00")}};
    t.yTitulos = 0.8;
    t.fonte = &m_fonte;
    t.yLinha = 0.5;
    t.rodape = QStringLiteral("xListaEmpenho");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    t.monta(*this, &m_mobilia);
    // A dataset that is already open is printed as it stands.
    beforePrint = [this](Report &) {
        if (!Lista.active())
            Lista.open();
    };
    afterPrint = [this](Report &) { Lista.close(); };
}

void TListaEmpenho::setCondicao(const QString &condicao, const QVariantMap &params)
{
    // Without this close, a dataset still open would make beforePrint skip the opening and print
    // the rows of the former condition.
    Lista.close();
    Lista.selectSql()[2] = QStringLiteral("WHERE ") + condicao;
    for (auto it = params.begin(); it != params.end(); ++it)
        Lista.setParam(it.key(), it.value());
}
