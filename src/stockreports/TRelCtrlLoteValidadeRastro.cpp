/*
 * Prints the lots of each product with their expiry and quantity, taken from the procedure
 * ctrllotevalidade. The constructor fixes the query, the columns and the product group once. At
 * each run beforePrint opens the query and copies its rows into m_linhas, from which the bands
 * print, and afterPrint closes it. The query's parameters must therefore have their values before
 * the layout starts.
 */
#include "stockreports/TRelCtrlLoteValidadeRastro.h"

#include "stockreports/RelatorioAnalise.h"

TRelCtrlLoteValidadeRastro::TRelCtrlLoteValidadeRastro(Transaction &TransZelva, TDados *dados)
    : Produtos(TransZelva), m_mobilia(*this, dados)
{
    // The order of these names is the order of the values in addRow below; a new column has to go
    // into both at the same place.
    for (const char *c : {"PRODUTO", "NOMEPRODUTO", "LOTE", "VALIDADE", "QTDE", "CABECALHO"})
        m_linhas.addColumn(QString::fromLatin1(c));
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    // Rows of one lot and expiry are added up: 10 and -4 print as one line of 6, while 5 and -5
    // give 0 and are dropped by the having.
    Produtos.selectSql() = QStringList{
        QStringLiteral("select produto,nomeproduto,lote,validade, sum(qtde) qtde from ctrllotevalidade(:consulta,:inicio,:final,:stok)"),
        QStringLiteral("group by produto, nomeproduto, lote, validade"), QStringLiteral("having sum(qtde) > 0")};

    font.pointSize = 7;
    RelatorioAnalise::Titulo(m_mobilia, w_Titulo, {&w_Titulo, &w_DataInicial, &w_DataFinal}, false);
    using RelatorioAnalise::Negrito;
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Lote"), .campo = QStringLiteral("LOTE"), .x = 10, .largura = 40},
                 {.titulo = QStringLiteral("Validade"), .campo = QStringLiteral("VALIDADE"), .x = 50, .largura = 24,
                  .formato = QStringLiteral("dd/mm/yyyy")},
                 RelatorioAnalise::Numero(QStringLiteral("Qtde."), QStringLiteral("QTDE"), 74, 22, QStringLiteral("#,##0.##"))};
    t.fonte = &m_linhas;
    t.alturaLinha = 4;
    const FaixaTabular produto{6, {}, {}, {Negrito(QStringLiteral("Produto:"), Milimetros::r(0, 1, 16)),
                                           Negrito({}, Milimetros::r(16, 1, 160), QStringLiteral("CABECALHO"))}};
    t.grupos = {{.campo = QStringLiteral("PRODUTO"), .nome = QStringLiteral("QRGroup1"), .cabecalho = produto}};
    t.rodape = QStringLiteral("RelCtrlLoteValidadeRastro");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    t.monta(*this, &m_mobilia);

    beforePrint = [this](Report &) {
        // A query that the caller has already opened is not run again; the loop goes back to its
        // first row.
        if (!Produtos.active())
            Produtos.open();
        // The rows belong to one run, so without this a second run would print the first one's
        // again.
        m_linhas.clear();
        for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
            const QVariant produto = Produtos.fieldByName("PRODUTO").value();
            const QVariant nome = Produtos.fieldByName("NOMEPRODUTO").value();
            m_linhas.addRow({produto, nome, Produtos.fieldByName("LOTE").value(),
                             Produtos.fieldByName("VALIDADE").value(),
                             QVariant::fromValue(Produtos.fieldByName("QTDE").asDecimal()),
                             produto.toString() + QStringLiteral(" - ") + nome.toString().trimmed()});
        }
    };
    // closed after each run: the next run prepares its new condition
    afterPrint = [this](Report &) { Produtos.close(); };
}

TRelCtrlLoteValidadeRastro::~TRelCtrlLoteValidadeRastro() = default;
