/*
 * Lays out a product table from the rows of a stored procedure and, when the text export is
 * active, writes the same rows to it. The constructor builds the query, columns and totals once,
 * before the caller has set parameters or captions, so later values are reached through pointers
 * and lambdas. At a run preparaLinhas copies Produtos into m_linhas, and the table prints from
 * that copy.
 */
#include "stockreports/TMediaEstocagem.h"

#include "stockreports/RelatorioAnalise.h"

TMediaEstocagem::TMediaEstocagem(Transaction &TransZelva, TDados *dados) : Produtos(TransZelva), m_mobilia(*this, dados)
{
    // The five names are the columns of m_linhas, and preparaLinhas adds its values in this same
    // order, so a change in one list needs the other.
    RelatorioAnalise::Consulta(
        Produtos, QStringLiteral("Produtos"),
        {QStringLiteral("select mediaestocagem.produto, produtos.a_nome, mediaestocagem.entrada, mediaestocagem.consumo, "
           "mediaestocagem.dias from mediaestocagem(:inicio,:fim,:ccusto01,:ccusto02,:tipo1,:tipo2,:stok, :classeabc)"),
         QStringLiteral("inner join produtos on (produtos.numero = mediaestocagem.produto)"), QStringLiteral("order by produtos.a_nome desc")},
        m_linhas, {"PRODUTO", "A_NOME", "ENTRADA", "CONSUMO", "DIAS"});

    font.pointSize = 7;
    RelatorioAnalise::Titulo(m_mobilia, w_Titulo, {&w_Titulo, &w_DataInicial, &w_DataFinal, &x_Classe1, &x_Classe2},
                             true);
    using RelatorioAnalise::Numero;
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Cód."), .campo = QStringLiteral("PRODUTO"), .x = 0, .largura = 14},
                 {.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("A_NOME"), .x = 14, .largura = 90},
                 Numero(QStringLiteral("Entradas"), QStringLiteral("ENTRADA"), 104, 22, QStringLiteral("0.00")),
                 Numero(QStringLiteral("Consumo"), QStringLiteral("CONSUMO"), 126, 22, QStringLiteral("0.00")),
                 Numero(QStringLiteral("Dias"), QStringLiteral("DIAS"), 148, 16)};
    t.fonte = &m_linhas;
    // The totals group their thousands, the rows do not.
    t.sumario.altura = 6;
    for (const auto &[campo, x] : {std::pair{"ENTRADA", 104.0}, {"CONSUMO", 126.0}})
        t.sumario.celulas.push_back({.campo = QString::fromLatin1(campo), .rect = Milimetros::r(x, 1, 22), .alinhamento = Qt::AlignRight,
                                     .formato = QStringLiteral("#,##0.00"), .negrito = true, .soma = true});
    // x_Zebra is read when the lambda runs, since the caller sets it after construction.
    RelatorioAnalise::Tabela(*this, m_mobilia, std::move(t), QStringLiteral("MediaEstocagem"), [this] { return x_Zebra == 1; });

    RelatorioAnalise::Execucao(*this, Produtos, Texto, [this] { preparaLinhas(); });
}

TMediaEstocagem::~TMediaEstocagem() = default;

void TMediaEstocagem::preparaLinhas()
{
    // Rows left from an earlier run would print again and would also keep the header out of the
    // export.
    m_linhas.clear();
    const bool exporta = Texto.Ativo();
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        const QVariantList l{Produtos.fieldByName("PRODUTO").value(), Produtos.fieldByName("A_NOME").value(),
                             QVariant::fromValue(Produtos.fieldByName("ENTRADA").asDecimal()),
                             QVariant::fromValue(Produtos.fieldByName("CONSUMO").asDecimal()),
                             Produtos.fieldByName("DIAS").value()};
        if (exporta) {
            // The header goes out while m_linhas is still empty, so addRow has to stay after this
            // test: the first product writes header and line, the second finds one row and writes
            // its line alone.
            if (m_linhas.rowCount() == 0)
                Texto.AdicionaLinha(ExportaRelatorioTxt::Linha(
                    {QStringLiteral("Cód."), QStringLiteral("Produto"), QStringLiteral("Entradas"),
                     QStringLiteral("Consumo"), QStringLiteral("Dias")}));
            Texto.AdicionaLinha(ExportaRelatorioTxt::Linha(l));
        }
        m_linhas.addRow(l);
    }
}
