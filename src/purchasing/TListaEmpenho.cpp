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
    Lista.setSelectSql(QStringLiteral(
        "SELECT E.EMPENHO_ID, E.ORCAMENTO_ANO, E.DATA, E.FORNECEDOR, "
        "(SELECT SUM(L.VALOR) FROM EMPENHO2 L WHERE L.EMPENHO_ID = E.EMPENHO_ID) AS TOTAL\n"
        "FROM EMPENHO E\n"
        "WHERE E.EMPENHO_ID = 0\n"
        "ORDER BY E.EMPENHO_ID"));
    Lista.addCalculatedField(QStringLiteral("NOMEFORNECEDOR"), FieldType::String, 100);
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

    const auto coluna = [](const char *titulo, const char *campo, double x, double largura, bool direita,
                           const char *formato = "") {
        return ColunaTabular{.titulo = QString::fromUtf8(titulo), .campo = QLatin1String(campo), .x = x,
                             .largura = largura, .alinhamento = direita ? Qt::AlignRight : Qt::AlignLeft,
                             .formato = QLatin1String(formato)};
    };
    RelatorioTabular t;
    t.colunas = {coluna("Codigo", "EMPENHO_ID", 0, 16, true),
                 coluna("Exercicio", "ORCAMENTO_ANO", 18, 16, true),
                 coluna("Data", "DATA", 36, 18, false, "dd/mm/yy"),
                 coluna("Fornecedor", "FORNECEDOR", 56, 14, true),
                 coluna("", "NOMEFORNECEDOR", 72, 86, false),
                 coluna("Total", "TOTAL", 160, largura - 160, true, "#,##0.00")};
    t.yTitulos = 0.8;
    t.fonte = &m_fonte;
    t.yLinha = 0.5;
    t.rodape = QStringLiteral("xListaEmpenho");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    t.monta(*this, &m_mobilia);
    beforePrint = [this](Report &) {
        if (!Lista.active())
            Lista.open();
    };
    afterPrint = [this](Report &) { Lista.close(); };
}

void TListaEmpenho::setCondicao(const QString &condicao, const QVariantMap &params)
{
    Lista.close();
    Lista.selectSql()[2] = QStringLiteral("WHERE ") + condicao;
    for (auto it = params.begin(); it != params.end(); ++it)
        Lista.setParam(it.key(), it.value());
}
