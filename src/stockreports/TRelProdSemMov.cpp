/*
 * Lists the products that a stored procedure reports as not moved in a period, adding a price and
 * a day count to each. At layout, beforePrint binds the dates and stock, opens IBQuery1 and calls
 * preparaLinhas, which runs two more queries per product and stores the joined rows in m_linhas,
 * where the table reads them. The period and captions have to be set before the layout.
 */
#include "stockreports/TRelProdSemMov.h"

#include "stockreports/RelatorioAnalise.h"

#include "core/TDados.h"
#include "data/Query.h"

#include <cstdlib>

TRelProdSemMov::TRelProdSemMov(Transaction &TransZelva, TDados *dados)
    : IBQuery1(TransZelva), m_dados(dados), m_mobilia(*this, dados)
{
    // This order is the one addRow follows in preparaLinhas; the two change together.
    for (const char *c : {"PRODUTO", "A_NOME", "SALDO", "NOME", "UNITARIO", "QTD"})
        m_linhas.addColumn(QString::fromLatin1(c));
    IBQuery1.setObjectName(QStringLiteral("IBQuery1"));
    IBQuery1.setReadOnly(true);
    // Grouping by all four columns folds identical rows into one. The sort by position, class name
    // and then product name, keeps each class together for the group on NOME.
    IBQuery1.selectSql() = QStringList{
        QStringLiteral("SELECT  ITENS_SEMMOV.produto, produtos.a_nome, ITENS_SEMMOV.SALDO, classes.nome  FROM ITENS_SEMMOV(:inicio, "
          ":final, :stok)"),
        QStringLiteral("left join produtos on ITENS_SEMMOV.produto = produtos.numero"),
        QStringLiteral("left join classes on produtos.tipo=classes.classe"), QStringLiteral("group by 4,3,2,1"), QStringLiteral("order by  4,2")};
    // Evaluated at each call, so a change of pharmacy shows in the next run; 0 without a data
    // module. The title, the procedure and the exit query all ask this function, which keeps them
    // on the same stock.
    Estoque = [this] { return m_dados ? m_dados->w_NumFarmacia : 0; };

    font.pointSize = 7;
    ReportBand &titulo = m_mobilia.Titulo(w_Titulo);
    titulo.label(QStringLiteral("Estoque"), {0, titulo.height, 16, 4}).bold();
    titulo.label(QString(), {16, titulo.height, 20, 4}).bold().named(QStringLiteral("Numero"));
    titulo.height += 5;
    // Kept so that the band's earlier hook still runs before the captions are filled in.
    auto antes = titulo.beforePrint;
    titulo.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        // The band has to hold labels of these four names, as each is used directly.
        b.element(QStringLiteral("w_Titulo"))->text = w_Titulo;
        b.element(QStringLiteral("w_DataInicial"))->text = w_DataInicial;
        b.element(QStringLiteral("w_DataFinal"))->text = w_DataFinal;
        b.element(QStringLiteral("Numero"))->text = QString::number(Estoque());
    };
    using RelatorioAnalise::Negrito;
    using RelatorioAnalise::Numero;
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Código"), .campo = QStringLiteral("PRODUTO"), .x = 0, .largura = 16},
                 {.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("A_NOME"), .x = 16, .largura = 100},
                 Numero(QStringLiteral("Valor"), QStringLiteral("UNITARIO"), 116, 22, QStringLiteral("#,##0.00")),
                 Numero(QStringLiteral("Dias sem Mov"), QStringLiteral("QTD"), 138, 24),
                 Numero(QStringLiteral("Saldo"), QStringLiteral("SALDO"), 162, 20)};
    t.titulosCorRelatorio = false;
    t.fonte = &m_linhas;
    t.alturaLinha = 4;
    const FaixaTabular classe{6, {}, {}, {Negrito(QStringLiteral("Classe:"), Milimetros::r(0, 1, 14)),
                                          Negrito({}, Milimetros::r(14, 1, 120), QStringLiteral("NOME"))}};
    t.grupos = {{.campo = QStringLiteral("NOME"), .nome = QStringLiteral("QRGroup1"), .cabecalho = classe}};
    t.monta(*this, &m_mobilia);

    // The dates are bound as day-first text. The rows are built last because preparaLinhas walks
    // the dataset opened here.
    beforePrint = [this](Report &) {
        IBQuery1.close();
        IBQuery1.setParam(QStringLiteral("inicio"), w_Data1.toString(QStringLiteral("dd/MM/yyyy")));
        IBQuery1.setParam(QStringLiteral("final"), w_Data2.toString(QStringLiteral("dd/MM/yyyy")));
        IBQuery1.setParam(QStringLiteral("stok"), Estoque());
        IBQuery1.open();
        preparaLinhas();
    };
    afterPrint = [this](Report &) { IBQuery1.close(); };
}

TRelProdSemMov::~TRelProdSemMov() = default;

void TRelProdSemMov::preparaLinhas()
{
    m_linhas.clear();
    Query saida(IBQuery1.transaction());
    // Sorting by date downwards and taking one row gives the latest exit from this stock. The
    // report's period plays no part, so the exit may lie outside it.
    saida.setSql(QStringLiteral("select first 1 s1.data from saida2 s2 join saida1 s1 on s1.codsaida = s2.codsaida\n"
                   "where s2.codigomm = :produto and s2.movstok = :stok\norder by 1 desc"));
    Query entrada(IBQuery1.transaction());
    // The highest sequencia counts as the newest entry line. There is no stock condition, so the
    // price may come from an entry into another stock.
    entrada.setSql(QStringLiteral("SELECT first 1 entra2.unitario FROM entra2\nwhere entra2.numero = :produto\norder by sequencia desc"));
    const QString stok = QString::number(Estoque());
    const QDate hoje = Hoje();
    for (IBQuery1.first(); !IBQuery1.eof(); IBQuery1.next()) {
        const int produto = IBQuery1.fieldByName("PRODUTO").value().toInt();
        // Both statements are reused for every product and closed before the next value is bound.
        saida.close();
        saida.setParam(QStringLiteral("produto"), produto);
        saida.setParam(QStringLiteral("stok"), stok);
        saida.open();
        // With today 31/03/2026, an exit on 10/03/2026 gives 21 and one on 02/04/2026 gives 2. The
        // column holds text because it also carries "Sem Mov".
        const QString qtd = saida.eof() ? QStringLiteral("Sem Mov")
                                        : QString::number(std::abs(saida.field(0).asDate().daysTo(hoje)));
        entrada.close();
        entrada.setParam(QStringLiteral("produto"), produto);
        entrada.open();
        // A product without entry lines gets an empty value, which differs from a price of 0.
        const QVariant unitario = entrada.eof() ? QVariant() : QVariant::fromValue(entrada.field(0).asDecimal());
        m_linhas.addRow({produto, IBQuery1.fieldByName("A_NOME").value(), IBQuery1.fieldByName("SALDO").value(),
                         IBQuery1.fieldByName("NOME").value(), unitario, qtd});
    }
    saida.close();
    entrada.close();
}
