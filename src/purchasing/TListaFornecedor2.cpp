/*
 * Builds the whole supplier listing in its constructor: the select, the title, the table with its
 * group heading, and the footer. The rows reach the table through m_linhas, which reads Fornec.
 * The order of the select and the group of the table depend on each other and must change
 * together.
 */
#include "purchasing/TListaFornecedor2.h"

#include "reportkit/RelatorioTabular.h"

TListaFornecedor2::TListaFornecedor2(Transaction &trZelva, TDados *dados)
    : Fornec(trZelva), m_linhas(Fornec), m_mobilia(*this, dados)
{
    Fornec.setObjectName(QStringLiteral("Fornec"));
    Fornec.setReadOnly(true);
    // Each entry is one line of the statement, which keeps the filter at index 3, the value of
    // LinhaFiltro. A line added above it would shift the filter. The LEFT JOIN keeps suppliers
    // whose group has no match.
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
    RelatorioTabular t;
    t.colunas = {
        {.titulo = QStringLiteral("Núm."), .campo = QStringLiteral("FORNECEDOR"), .x = 0, .largura = 14},
        {.titulo = QStringLiteral("Razão Social"), .campo = QStringLiteral("NOME"), .x = 16, .largura = 74},
        {.titulo = QStringLiteral("C.N.P.J."), .campo = QStringLiteral("CGC"), .x = 92, .largura = 32},
        {.titulo = QStringLiteral("Telefone"), .campo = QStringLiteral("TELEFONE"), .x = 126, .largura = 26},
        {.titulo = QStringLiteral("email"), .campo = QStringLiteral("EMAIL"), .x = 154, .largura = 36},
    };
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.25;
    // The select sorts by DESCRICAO first so that the suppliers of a group arrive together. Sorted
    // by name alone, the same group would turn up in several places.
    t.grupos = {{.campo = QStringLiteral("DESCRICAO"),
                 .cabecalho = {7,
                               {},
                               {},
                               {{.texto = QStringLiteral("Grupo:"), .rect = Milimetros::r(0, 1.5, 14, 5),
                                 .negrito = true},
                                {.campo = QStringLiteral("DESCRICAO"), .rect = Milimetros::r(15, 1.5, 170, 5),
                                 .negrito = true}}}}};
    t.rodape = QStringLiteral("ListaFornecedor2");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    t.monta(*this, &m_mobilia);
    // Closing here makes the next output read the suppliers afresh.
    afterPrint = [this](Report &) { Fornec.close(); };
}
