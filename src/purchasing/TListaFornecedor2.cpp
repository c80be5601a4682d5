#include "purchasing/TListaFornecedor2.h"

#include "report/ReportGroup.h"

TListaFornecedor2::TListaFornecedor2(Transaction &trZelva, TDados *dados)
    : Fornec(trZelva), m_linhas(Fornec), m_mobilia(*this, dados)
{
    Fornec.setObjectName(QStringLiteral("Fornec"));
    Fornec.setReadOnly(true);
    Fornec.selectSql() = {
        QStringLiteral("Select GRUPOFORNEC.DESCRICAO, CADASTRO.FORNECEDOR, CADASTRO.NOME, CADASTRO.CGC, "
                       "CADASTRO.TELEFONE, CADASTRO.EMAIL"),
        QStringLiteral("FROM CADASTRO"),
        QStringLiteral("LEFT JOIN GRUPOFORNEC ON GRUPOFORNEC.INDICE = CADASTRO.GRUPOFORNEC"),
        QStringLiteral("WHERE ATIVO = 'S'"),
        QStringLiteral("ORDER BY GRUPOFORNEC.DESCRICAO, CADASTRO.NOME"),
        QStringLiteral("ASC"),
    };

    const QString titulo = QStringLiteral("Listagem de Fornecedores");
    title = titulo;
    m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);
    ReportBand &cabecalho = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cabecalho);
    cabecalho.label(QStringLiteral("Núm."), {0, 1, 14, 4}).bold();
    cabecalho.label(QStringLiteral("Razão Social"), {16, 1, 74, 4}).bold();
    cabecalho.label(QStringLiteral("C.N.P.J."), {92, 1, 32, 4}).bold();
    cabecalho.label(QStringLiteral("Telefone"), {126, 1, 26, 4}).bold();
    cabecalho.label(QStringLiteral("email"), {154, 1, 36, 4}).bold();

    DataBand &linhas = detail(&m_linhas, 4.5);
    ReportGroup &grupo = linhas.addGroup(QStringLiteral("DESCRICAO"), 7);
    grupo.header().label(QStringLiteral("Grupo:"), {0, 1.5, 14, 5}).bold();
    grupo.header().field(QStringLiteral("DESCRICAO"), {15, 1.5, 170, 5}).bold();
    ReportBand &linha = linhas.band();
    linha.field(QStringLiteral("FORNECEDOR"), {0, 0.25, 14, 4});
    linha.field(QStringLiteral("NOME"), {16, 0.25, 74, 4});
    linha.field(QStringLiteral("CGC"), {92, 0.25, 32, 4});
    linha.field(QStringLiteral("TELEFONE"), {126, 0.25, 26, 4});
    linha.field(QStringLiteral("EMAIL"), {154, 0.25, 36, 4});

    m_mobilia.Rodape(QStringLiteral("ListaFornecedor2"), MobiliaRelatorio::CorRodape::CorRelatorio);
    afterPrint = [this](Report &) { Fornec.close(); };
}
