/*
 * Prepares an alphabetical product listing by copying query rows into an in-memory table just
 * before the report prints. The constructor sets up the query and the print hook, Calcula runs the
 * query and fills m_linhas, and linhaLida gets each row before it is stored. The select list, the
 * column names and the positions read in Calcula depend on one another and have to be changed
 * together.
 */
#include "stockreports/ListagemAlfabetica.h"

namespace {

QStringList colunas(const QStringList &proprias)
{
    // Calcula appends its values in exactly this order, and the derived listing's own columns
    // follow these twelve.
    QStringList c{QStringLiteral("NUMERO"),     QStringLiteral("A_NOME"),       QStringLiteral("SUBSTANCIA"),
                  QStringLiteral("FABRICANTE"), QStringLiteral("NOMEGRUPO"),    QStringLiteral("NOMESUBGRUPO"),
                  QStringLiteral("ATIVO"),      QStringLiteral("CONTROLADO"),   QStringLiteral("CCIH"),
                  QStringLiteral("VADM"),       QStringLiteral("PADRAO"),       QStringLiteral("ANTIBIOTICO")};
    return c + proprias;
}

} // namespace

ListagemAlfabetica::ListagemAlfabetica(Transaction &trZelva, TDados *dados, bool sinalizadores,
                                       const QStringList &colunasProprias)
    : IBQuery1(trZelva), m_dados(dados), m_linhas(colunas(colunasProprias)), m_mobilia(*this, dados),
      m_sinalizadores(sinalizadores)
{
    IBQuery1.setObjectName(QStringLiteral("IBQuery1"));
    IBQuery1.setReadOnly(true);
    // Calcula reads these by position, since A_NOME and A_GRUPO come from several tables. Counting
    // from 0, NUMERO is 2, the subgroup name 8, the group name 10, the product name 11 and the
    // substance 12.
    QString selecao = QStringLiteral(
        "SELECT Classes.CLASSE, Classes.NOME, Produtos.NUMERO, Produtos.GRUPO, Produtos.SUBGRUPO, Produtos.TIPO, "
        "Produtos.FABRICANTE, Grupo2.A_GRUPO, Grupo2.A_NOME, Grupo1.A_GRUPO, Grupo1.A_NOME, Produtos.A_NOME, "
        "SUBSTANCIAS.SUB_DESC Substancia");
    // NOMESUBGRUPO takes position 13, so the six flags run from 14 to 19. A column added before
    // them would shift what Calcula reads.
    if (sinalizadores)
        selecao += QStringLiteral(", Grupo2.A_NOME AS NOMESUBGRUPO, Produtos.ativo, Produtos.controlado, Produtos.ccih, "
                                  "Produtos.vadm, Produtos.padrao, Produtos.antibiotico");
    // Products keep the sub-group's code (CODIGOANT) under their group (A_VINCULO).
    IBQuery1.selectSql() = QStringList{
        selecao,
        QStringLiteral("FROM PRODUTOS Produtos"),
        QStringLiteral("LEFT JOIN CLASSES Classes ON  (Produtos.TIPO = Classes.CLASSE)"),
        QStringLiteral("LEFT JOIN GRUPO1 Grupo1  ON  (Produtos.GRUPO = Grupo1.A_GRUPO)"),
        QStringLiteral("LEFT JOIN GRUPO2 Grupo2  ON  (Produtos.SUBGRUPO = Grupo2.CODIGOANT AND Produtos.GRUPO = "
                       "Grupo2.A_VINCULO) LEFT JOIN SUBSTANCIAS ON (SUBSTANCIAS.SUB_CODIX = PRODUTOS.SUB_CODI)"),
        QString(),
        QString(),
        QStringLiteral("ORDER BY Produtos.A_NOME"),
        QStringLiteral("ASC")};
    // The query runs at print time, so changes made to its text or parameters after construction
    // still count. The lambda holds this, so the object must stay at the same address.
    beforePrint = [this](Report &) { Calcula(); };
}

ListagemAlfabetica::~ListagemAlfabetica() = default;

// Adds nothing here. The row arrives by reference with twelve values, and whatever is appended
// fills the columns named in colunasProprias, in that order.
void ListagemAlfabetica::linhaLida(QVariantList &) {}

ReportBand &ListagemAlfabetica::TituloComClasses(const QString &titulo)
{
    ReportBand &banda = m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);
    // The old height is where the new line starts: a band of 20 grows to 26 and the class range is
    // placed at 20.
    const double y = banda.height;
    banda.height = y + 6;
    m_mobilia.LinhaIntervalo(banda, y, QStringLiteral("Tipo:"), QStringLiteral("x_Classe1"), QStringLiteral("x_Classe2"));
    return banda;
}

void ListagemAlfabetica::Calcula()
{
    // Emptied first, so printing twice does not double the rows.
    m_linhas.clear();
    IBQuery1.close();
    IBQuery1.open();
    const auto &f = IBQuery1.fields();
    for (IBQuery1.first(); !IBQuery1.eof(); IBQuery1.next()) {
        QVariantList v{f.at(2)->value(), f.at(11)->asString().trimmed(), f.at(12)->value(), f.at(6)->value(),
                       f.at(10)->value(), f.at(8)->value()};
        // Without the flags the query has no fields from 14 on, so six null values keep the later
        // columns in place.
        for (int i = 0; i < 6; ++i)
            v << (m_sinalizadores ? f.at(size_t(14 + i))->value() : QVariant());
        linhaLida(v);
        m_linhas.addRow(v);
    }
    // The report can work from the copied rows, so the query need not stay open while printing.
    IBQuery1.close();
}
