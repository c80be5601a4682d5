/*
 * Lays out a class, group and sub-group listing over two linked queries. Query1 delivers the
 * groups in class order, Query2 follows it as its detail, and a RelatorioTabular description maps
 * both row sources to bands before the layout is handed to the report. The constructor does all of
 * this once, and the handler it leaves in afterPrint closes both queries, detail first.
 */
#include "reportkit/TListaGrupoPro.h"

#include "reportkit/RelatorioTabular.h"

TListaGrupoPro::TListaGrupoPro(Transaction &trZelva, TDados *dados)
    : Query1(trZelva), Query2(trZelva), m_grupos(Query1), m_subgrupos(Query2), m_mobilia(*this, dados)
{
    Query1.setObjectName(QStringLiteral("Query1"));
    Query1.setReadOnly(true);
    // The class's name comes with its groups instead of being looked up at each header.
    Query1.setSelectSql(QStringLiteral("select G.*, C.NOME AS NOMECLASSE from GRUPO1 G\n"
                                       "left join CLASSES C on (C.CLASSE = G.TIPO)\n"
                                       "ORDER BY G.TIPO, G.A_NOME"));
    Query2.setObjectName(QStringLiteral("Query2"));
    Query2.setReadOnly(true);
    Query2.setSelectSql(QStringLiteral("select * from GRUPO2\nWHERE A_VINCULO = :A_GRUPO\nORDER BY A_NOME\nASC"));
    // :A_GRUPO is not set by hand: the link to Query1 supplies it from the current group.
    Query2.setMaster(&Query1);

    const QString titulo = QStringLiteral("Listagem de Classificação");
    title = titulo;
    m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);
    RelatorioTabular t;
    // The titles head the class in each group's header and the sub-groups under each group.
    t.faixaTitulos.celulas = {{.texto = QStringLiteral("Classe"), .rect = Milimetros::r(0, 1, 30), .negrito = true},
                              {.texto = QStringLiteral("Descrição"), .rect = Milimetros::r(32, 1, 120), .negrito = true}};
    t.colunas = {{.campo = QStringLiteral("A_NOME"), .x = 10, .largura = 150}};
    t.fonte = &m_grupos;
    t.alturaLinha = 6;
    t.yLinha = 1;
    // Breaking on TIPO works because Query1 sorts by it first; with another order a class's header
    // would repeat.
    t.grupos = {{.campo = QStringLiteral("TIPO"),
                 .cabecalho = {7, {}, {},
                               {{.campo = QStringLiteral("TIPO"), .rect = Milimetros::r(0, 1, 15, 5), .negrito = true},
                                {.campo = QStringLiteral("NOMECLASSE"), .rect = Milimetros::r(16, 1, 150, 5), .negrito = true}}}}};
    t.subTabelas = {{.colunas = {{.campo = QStringLiteral("A_NOME"), .x = 32, .largura = 130}},
                     .fonte = &m_subgrupos,
                     .alturaLinha = 5,
                     .yLinha = 0.5}};
    t.rodape = QStringLiteral("ListaGrupoPro");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    // t dies with the constructor, but the row sources it points to are members and live on.
    t.monta(*this, &m_mobilia);
    afterPrint = [this](Report &) {
        Query2.close();
        Query1.close();
    };
}
