/*
 * Builds a tabular turnover report in two stages. The constructor sets up the query, the title,
 * the columns and the totals, and the print hooks do the work of a run. Before printing, the query
 * is opened if needed and its rows are copied into `m_linhas` with three computed values added;
 * the table prints from that memory copy, not from the dataset. After printing, the query is
 * closed.
 */
#include "stockreports/TRotatividade.h"

#include "stockreports/RelatorioAnalise.h"

#include <tuple>

TRotatividade::TRotatividade(Transaction &TransZelva, TDados *dados) : Produtos(TransZelva), m_mobilia(*this, dados)
{
    // The last list names the columns of `m_linhas` in the order in which preparaLinhas() fills
    // them. The query yields the first five; GIRO, ANTIGIRO and VALOR are computed.
    RelatorioAnalise::Consulta(
        Produtos, QStringLiteral("Produtos"),
        {QStringLiteral("select rotatividade.produto, produtos.a_nome, rotatividade.entrada, rotatividade.consumo, rotatividade.cmu "
           "from rotatividade(:inicio,:fim,:ccusto01,:ccusto02,:tipo1,:tipo2,:stok, :classeabc)"),
         QStringLiteral("inner join produtos on (produtos.numero = rotatividade.produto)"), QStringLiteral("order by produtos.a_nome desc")},
        m_linhas, {"PRODUTO", "A_NOME", "ENTRADA", "CONSUMO", "CMU", "GIRO", "ANTIGIRO", "VALOR"});

    font.pointSize = 7;
    RelatorioAnalise::Titulo(m_mobilia, w_Titulo, {&w_Titulo, &w_DataInicial, &w_DataFinal, &x_Classe1, &x_Classe2},
                             true);
    using RelatorioAnalise::Numero;
    const QString moeda = QStringLiteral("#,##0.00"), indice = QStringLiteral("0.00");
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Cód."), .campo = QStringLiteral("PRODUTO"), .x = 0, .largura = 14},
                 {.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("A_NOME"), .x = 14, .largura = 70},
                 Numero(QStringLiteral("Entradas"), QStringLiteral("ENTRADA"), 84, 18, moeda),
                 Numero(QStringLiteral("Consumo"), QStringLiteral("CONSUMO"), 102, 18, moeda),
                 Numero(QStringLiteral("Giro"), QStringLiteral("GIRO"), 120, 14, indice),
                 Numero(QStringLiteral("Anti-Giro"), QStringLiteral("ANTIGIRO"), 134, 16, indice),
                 Numero(QStringLiteral("CMU"), QStringLiteral("CMU"), 150, 16, moeda),
                 Numero(QStringLiteral("Valor"), QStringLiteral("VALOR"), 166, 20, moeda)};
    t.fonte = &m_linhas;
    // The totals reach 2 mm further left than their columns, room for the larger figures.
    t.sumario.altura = 6;
    // The right edges still match the columns: 82 + 20 = 84 + 18 = 102. The ratios and the unit
    // cost get no total, since their sum would mean nothing.
    for (const auto &[campo, x, largura] : {std::tuple{"ENTRADA", 82.0, 20.0}, {"CONSUMO", 100.0, 20.0}, {"VALOR", 164.0, 22.0}})
        t.sumario.celulas.push_back({.campo = QString::fromLatin1(campo), .rect = Milimetros::r(x, 1, largura),
                                     .alinhamento = Qt::AlignRight, .formato = moeda, .negrito = true, .soma = true});
    RelatorioAnalise::Tabela(*this, m_mobilia, std::move(t), QStringLiteral("Rotatividade"), [this] { return x_Zebra == 1; });

    // A dataset that is already open is used as it stands, so parameters changed while it is open
    // do not reach this run.
    beforePrint = [this](Report &) {
        if (!Produtos.active())
            Produtos.open();
        preparaLinhas();
    };
    // Closing here makes the next run open the query again with the parameters set by then.
    afterPrint = [this](Report &) { Produtos.close(); };
}

TRotatividade::~TRotatividade() = default;

void TRotatividade::preparaLinhas()
{
    m_linhas.clear();
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        const Decimal entrada = Produtos.fieldByName("ENTRADA").asDecimal();
        const Decimal consumo = Produtos.fieldByName("CONSUMO").asDecimal();
        const Decimal cmu = Produtos.fieldByName("CMU").asDecimal();
        // Value order must follow the column list given in the constructor. With entries 10,
        // consumption 4 and unit cost 2.50, the row gets turnover 0.4, anti-turnover 2.5 and value
        // 10.00.
        m_linhas.addRow({Produtos.fieldByName("PRODUTO").value(), Produtos.fieldByName("A_NOME").value(),
                         QVariant::fromValue(entrada), QVariant::fromValue(consumo), QVariant::fromValue(cmu),
                         QVariant::fromValue(Giro(entrada, consumo)), QVariant::fromValue(AntiGiro(entrada, consumo)),
                         QVariant::fromValue(consumo * cmu)});
    }
}
