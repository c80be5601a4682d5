/*
 * Prints a listing by active substance straight from IBQuery1, with no row buffer in between. The
 * constructor sets up the query and the bands; the print hooks then open the query before each
 * output and close it afterwards. Grouping relies on the query sorting by substance name first.
 */
#include "stockreports/TListaClasseProdSubst.h"

#include "reportkit/RelatorioTabular.h"

// Counting from 0, entries 4 to 6 of the SQL list are blank and LinhaBase names entry 5. Two joins
// share entry 3, so splitting them would shift the later entries and the filter would land in the
// wrong place.
TListaClasseProdSubst::TListaClasseProdSubst(Transaction &trZelva, TDados *dados)
    : IBQuery1(trZelva), m_mobilia(*this, dados)
{
    IBQuery1.setObjectName(QStringLiteral("IBQuery1"));
    IBQuery1.setReadOnly(true);
    // Only the substance may leave a product out: one without class or sub-group is listed.
    IBQuery1.selectSql() = QStringList{
        QStringLiteral("SELECT Produtos.NUMERO, Produtos.A_NOME, Produtos.FABRICANTE, Produtos.TIPO, Classes.NOME, "
                       "Substancias.SUB_DESC"),
        QStringLiteral("FROM PRODUTOS Produtos"),
        QStringLiteral("LEFT JOIN CLASSES Classes ON  (Produtos.TIPO = Classes.CLASSE)"),
        QStringLiteral("INNER JOIN SUBSTANCIAS  ON  (Substancias.SUB_CODIX = Produtos.SUB_CODI) LEFT JOIN GRUPO2 Grupo2  "
                       "ON  (Produtos.GRUPO = Grupo2.A_VINCULO AND Produtos.SUBGRUPO = Grupo2.CODIGOANT)"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("ORDER BY Substancias.SUB_DESC, Produtos.A_NOME")};

    ReportBand &banda = m_mobilia.Titulo(QStringLiteral("Listagem de Produtos - Substância"),
                                         MobiliaRelatorio::LinhaData::Nenhuma);
    // The old height is kept first because the range line starts there in the enlarged band.
    const double y = banda.height;
    banda.height = y + 6;
    m_mobilia.LinhaIntervalo(banda, y, QStringLiteral("Tipo:"), QStringLiteral("x_Classe1"), QStringLiteral("x_Classe2"));
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("NUMERO"), .x = 8, .largura = 16,
                  .alinhamento = Qt::AlignRight, .alinhamentoTitulo = Qt::AlignLeft},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 26, .largura = 110},
                 {.titulo = QStringLiteral("Fabricante"), .campo = QStringLiteral("FABRICANTE"), .x = 138, .largura = 52}};
    t.fonte = &m_fonte;
    t.alturaLinha = 4.5;
    t.yLinha = 0.25;
    t.grupos = {{.campo = QStringLiteral("SUB_DESC"),
                 .cabecalho = {6, {}, {}, {{.campo = QStringLiteral("SUB_DESC"), .rect = Milimetros::r(0, 1, 190, 4.5), .negrito = true}}}}};
    t.rodape = QStringLiteral("ListaClasseProdSubst");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    t.monta(*this, &m_mobilia);
    // Closing first makes a query that was left open run again with the current filter text.
    beforePrint = [this](Report &) {
        IBQuery1.close();
        IBQuery1.open();
    };
    afterPrint = [this](Report &) { IBQuery1.close(); };
}
