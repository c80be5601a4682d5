#include "reportkit/TListaGrupoPro.h"

#include "report/ReportGroup.h"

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
    Query2.setMaster(&Query1);

    const QString titulo = QStringLiteral("Listagem de Classificação");
    title = titulo;
    m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);
    ReportBand &cabecalho = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cabecalho);
    cabecalho.label(QStringLiteral("Classe"), {0, 1, 30, 4}).bold();
    cabecalho.label(QStringLiteral("Descrição"), {32, 1, 120, 4}).bold();

    DataBand &grupos = detail(&m_grupos, 6);
    ReportGroup &classe = grupos.addGroup(QStringLiteral("TIPO"), 7);
    classe.header().field(QStringLiteral("TIPO"), {0, 1, 15, 5}).bold();
    classe.header().field(QStringLiteral("NOMECLASSE"), {16, 1, 150, 5}).bold();
    grupos.band().field(QStringLiteral("A_NOME"), {10, 1, 150, 4});
    DataBand &subgrupos = grupos.addSubDetail(&m_subgrupos, 5);
    subgrupos.band().field(QStringLiteral("A_NOME"), {32, 0.5, 130, 4});

    m_mobilia.Rodape(QStringLiteral("ListaGrupoPro"), MobiliaRelatorio::CorRodape::CorRelatorio);
    afterPrint = [this](Report &) {
        Query2.close();
        Query1.close();
    };
}
