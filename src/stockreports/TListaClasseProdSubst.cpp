#include "stockreports/TListaClasseProdSubst.h"

#include "report/ReportGroup.h"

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
    const double y = banda.height;
    banda.height = y + 6;
    m_mobilia.LinhaIntervalo(banda, y, QStringLiteral("Tipo:"), QStringLiteral("x_Classe1"), QStringLiteral("x_Classe2"));
    ReportBand &colunas = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(colunas);
    colunas.label(QStringLiteral("Produto"), {8, 1, 16, 4}).bold();
    colunas.label(QStringLiteral("Descrição"), {26, 1, 110, 4}).bold();
    colunas.label(QStringLiteral("Fabricante"), {138, 1, 52, 4}).bold();
    DataBand &d = detail(&m_fonte, 4.5);
    ReportGroup &substancia = d.addGroup(QStringLiteral("SUB_DESC"), 6);
    substancia.header().field(QStringLiteral("SUB_DESC"), {0, 1, 190, 4.5}).bold();
    d.band().field(QStringLiteral("NUMERO"), {8, 0.25, 16, 4}).alignRight();
    d.band().field(QStringLiteral("A_NOME"), {26, 0.25, 110, 4});
    d.band().field(QStringLiteral("FABRICANTE"), {138, 0.25, 52, 4});
    m_mobilia.Rodape(QStringLiteral("ListaClasseProdSubst"), MobiliaRelatorio::CorRodape::CorRelatorio);
    beforePrint = [this](Report &) {
        IBQuery1.close();
        IBQuery1.open();
    };
    afterPrint = [this](Report &) { IBQuery1.close(); };
}
