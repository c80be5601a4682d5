#include "purchasing/TListaEmpenho.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "report/PrintContext.h"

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

    ReportBand &titulos = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(titulos);
    struct Coluna {
        const char *titulo, *campo, *formato;
        double x, w;
        bool direita;
    };
    const Coluna colunas[] = {{"Codigo", "EMPENHO_ID", nullptr, 0, 16, true},
                              {"Exercicio", "ORCAMENTO_ANO", nullptr, 18, 16, true},
                              {"Data", "DATA", "dd/mm/yy", 36, 18, false},
                              {"Fornecedor", "FORNECEDOR", nullptr, 56, 14, true},
                              {"", "NOMEFORNECEDOR", nullptr, 72, 86, false},
                              {"Total", "TOTAL", "#,##0.00", 160, largura - 160, true}};
    DataBand &linhas = detail(&m_fonte, 5);
    for (const Coluna &c : colunas) {
        ReportElement &t = titulos.label(QString::fromUtf8(c.titulo), {c.x, 0.8, c.w, 4.5}).bold().fontSize(8);
        ReportElement &v = linhas.band().field(QLatin1String(c.campo), {c.x, 0.5, c.w, 4.5}).fontSize(8);
        if (c.formato)
            v.format(QLatin1String(c.formato));
        if (c.direita) {
            t.alignRight();
            v.alignRight();
        }
    }
    m_mobilia.Rodape(QStringLiteral("xListaEmpenho"), MobiliaRelatorio::CorRodape::CorRelatorio);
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
