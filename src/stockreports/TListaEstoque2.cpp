/*
 * Builds a stock listing in memory and prints it from there. Before each layout, beforePrint
 * copies the public filter values into the title and calls Calcula, which runs the Produtos query
 * and asks m_dados for five balance figures per product. The rows land in m_linhas, the source of
 * the table assembled in the constructor. Estoque, the class texts and the SQL filter therefore
 * have to be set before printing.
 */
#include "stockreports/TListaEstoque2.h"

#include "core/TDados.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

namespace {

const char *const kSql = "SELECT Produtos.NUMERO, Produtos.A_NOME, Produtos.FABRICANTE, Produtos.TIPO, Produtos.GRUPO, "
                         "Produtos.SUBGRUPO, Classes.NOME AS NOMECLASSE, Grupo1.A_NOME AS NOMEGRUPO, Grupo2.A_NOME as "
                         "NOMESUBGRUPO, Produtos.MARCA,  ProdStok.SaldoAnterior ProdSAnterior, ProdStok.Entrada "
                         "ProdEntrada, ProdStok.Saida ProdSaida, ProdStok.Devolucao ProdDevolucao, ProdStok.Saldo "
                         "ProdSaldo, Produtos.CODPUBLICO\n"
                         "FROM PRODUTOS Produtos\n"
                         "INNER JOIN CLASSES Classes ON  (Produtos.TIPO = Classes.CLASSE)\n"
                         "LEFT JOIN GRUPO1 Grupo1  ON  (Produtos.GRUPO = Grupo1.A_GRUPO)\n"
                         "LEFT JOIN GRUPO2 Grupo2  ON  ( (Produtos.GRUPO = Grupo2.a_vinculo ) AND ( Produtos.SUBGRUPO = "
                         "Grupo2.CODIGOANT ) )\n"
                         "LEFT JOIN PRODSTOK ON (ProdStok.Produto = Produtos.Numero)\n"
                         "\n"
                         "ORDER BY Classes.CLASSE, Grupo1.A_NOME, Grupo2.A_NOME, Produtos.A_NOME\n"
                         "ASC";

// The balance figures, printed in the general format (as many decimals as they have) and
// held as numbers, so a spreadsheet of the listing can sum them.
const char *const kFiguras[] = {"ANTERIOR", "ENTRADAS", "SAIDAS", "DEVOL", "SALDO"};

} // namespace

// Five columns are declared here and the five figures are added after them; addRow in Calcula
// fills all ten by position, in this order.
TListaEstoque2::TListaEstoque2(Transaction &trZelva, TDados *dados)
    : Produtos(trZelva), m_dados(dados),
      m_linhas({QStringLiteral("NOMECLASSE"), QStringLiteral("NOMEGRUPO"), QStringLiteral("NOMESUBGRUPO"),
                QStringLiteral("NUMERO"), QStringLiteral("DESCRICAO")}),
      m_mobilia(*this, dados)
{
    for (const char *figura : kFiguras)
        m_linhas.addColumn(QString::fromLatin1(figura), FieldType::Numeric);
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    Produtos.setSelectSql(QString::fromUtf8(kSql));

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Listagem de Estoque"), MobiliaRelatorio::LinhaData::Nenhuma);
    const double y = titulo.height;
    titulo.height = y + 6;
    m_mobilia.LinhaIntervalo(titulo, y, QStringLiteral("Tipo:"), QStringLiteral("x_Classe1"),
                             QStringLiteral("x_Classe2"));
    titulo.label(QStringLiteral("Estoque:"), {130, y, 18, 4.5}).bold();
    // Left empty under a name so that beforePrint can find it and write the stock number.
    titulo.label(QString(), {149, y, 30, 4.5}).named(QStringLiteral("w_Far"));

    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Conta"), .campo = QStringLiteral("NUMERO"), .x = 0, .largura = 14},
                 // the whole description, on as many lines as it takes
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("DESCRICAO"), .x = 15, .largura = 85,
                  .quebra = true}};
    const char *titulos[] = {"Anterior", "Entradas", "Saidas", "Devol.", "Saldo"};
    // kFiguras and titulos are parallel lists. The columns start at 101, 119, 137, 155 and 173,
    // each 17 wide with a gap of 1, so the last one ends at 190.
    for (int i = 0; i < 5; ++i)
        t.colunas.push_back({.titulo = QString::fromUtf8(titulos[i]), .campo = QString::fromLatin1(kFiguras[i]),
                             .x = 101.0 + i * 18, .largura = 17, .alinhamento = Qt::AlignRight});
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.25;
    t.grupos = {GrupoRotulado(QStringLiteral("NOMECLASSE"), QStringLiteral("Classe:"), 0, 16, 160),
                GrupoRotulado(QStringLiteral("NOMEGRUPO"), QStringLiteral("Grupo:"), 4, 16, 160),
                GrupoRotulado(QStringLiteral("NOMESUBGRUPO"), QStringLiteral("Sub-Grupo:"), 8, 22, 150)};
    for (int i = 0; i < 3; ++i)
        t.grupos[size_t(i)].nome = QStringLiteral("QRGroup%1").arg(i + 1);
    t.rodape = QStringLiteral("ListaEstoque2");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // each class starts its rows in the alternate colour again
    bandas.grupos[0]->header().beforePrint = [this](ReportBand &, bool &) { m_mobilia.ReiniciaZebrado(); };
    // Index 1 is the "Grupo:" level, so reordering t.grupos would change what this pointer refers
    // to.
    QRGroup2 = bandas.grupos[1];

    ReportBand &linha = bandas.dados->band();
    linha.background = MobiliaRelatorio::CorZebra();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);

    // The texts are copied at each output, not at construction, because the same report can be
    // printed again with other filter values.
    beforePrint = [this](Report &) {
        if (ReportElement *e = element(QStringLiteral("x_Classe1")))
            e->text = x_Classe1;
        if (ReportElement *e = element(QStringLiteral("x_Classe2")))
            e->text = x_Classe2;
        if (ReportElement *e = element(QStringLiteral("w_Far")))
            e->text = QString::number(Estoque);
        Calcula();
    };
}

// For example, " Soro " with code "0123" and brand "X" gives "Soro (0123), X"; with code ".12" and
// no brand it gives just "Soro".
QString TListaEstoque2::Descricao(const QString &nome, const QString &codPublico, const QString &marca)
{
    QString d = nome.trimmed();
    const QString codigo = codPublico.trimmed();
    if (!codigo.isEmpty() && !codigo.startsWith(u'.') && !codigo.startsWith(QStringLiteral("XXXX")))
        d += QStringLiteral(" (") + codPublico + u')';
    if (!marca.trimmed().isEmpty())
        d += QStringLiteral(", ") + marca.trimmed();
    return d;
}

void TListaEstoque2::Calcula()
{
    // Rows of an earlier layout have to go first, or they would be printed again along with the
    // new ones.
    m_linhas.clear();
    if (m_dados && !m_dados->Grupo1().active())
        m_dados->Grupo1().open();
    // Reopening runs the query again, so changed filter text and values take effect.
    Produtos.close();
    Produtos.open();
    // Fetches one figure of one product for the current Estoque; without m_dados it gives a
    // default Decimal, so the listing can still be laid out.
    const auto figura = [this](int produto, const char *coluna) {
        return QVariant::fromValue(m_dados ? m_dados->produtodados(produto, Estoque, QString::fromLatin1(coluna)) : Decimal());
    };
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        const int numero = Produtos.fieldByName("NUMERO").asInteger();
        // The group names are passed on with value(), since the left joins can leave them null.
        m_linhas.addRow({Produtos.fieldByName("NOMECLASSE").asString(),
                         Produtos.fieldByName("NOMEGRUPO").value(),
                         Produtos.fieldByName("NOMESUBGRUPO").value(), numero,
                         Descricao(Produtos.fieldByName("A_NOME").asString(),
                                   Produtos.fieldByName("CODPUBLICO").asString(),
                                   Produtos.fieldByName("MARCA").asString()),
                         figura(numero, "SALDOANTERIOR"), figura(numero, "ENTRADA"), figura(numero, "SAIDA"),
                         figura(numero, "DEVOLUCAO"), figura(numero, "SALDO")});
    }
    Produtos.close();
}
