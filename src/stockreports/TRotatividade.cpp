#include "stockreports/TRotatividade.h"

#include "stockreports/RelatorioAnalise.h"

#include <string_view>

TRotatividade::TRotatividade(Transaction &TransZelva, TDados *dados) : Produtos(TransZelva), m_mobilia(*this, dados)
{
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
    RelatorioAnalise::Tabela(*this, m_mobilia,
                             {{.titulo = QStringLiteral("Cód."), .campo = QStringLiteral("PRODUTO"), .x = 0, .largura = 14},
                              {.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("A_NOME"), .x = 14, .largura = 70},
                              Numero(QStringLiteral("Entradas"), QStringLiteral("ENTRADA"), 84, 18, moeda),
                              Numero(QStringLiteral("Consumo"), QStringLiteral("CONSUMO"), 102, 18, moeda),
                              Numero(QStringLiteral("Giro"), QStringLiteral("GIRO"), 120, 14, indice),
                              Numero(QStringLiteral("Anti-Giro"), QStringLiteral("ANTIGIRO"), 134, 16, indice),
                              Numero(QStringLiteral("CMU"), QStringLiteral("CMU"), 150, 16, moeda),
                              Numero(QStringLiteral("Valor"), QStringLiteral("VALOR"), 166, 20, moeda)},
                             m_linhas, QStringLiteral("Rotatividade"), [this] { return x_Zebra == 1; });
    ReportBand &fim = summary(6);
    for (const auto &[campo, x] : {std::pair{"ENTRADA", 84.0}, {"CONSUMO", 102.0}, {"VALOR", 166.0}})
        fim.sum(QString::fromLatin1(campo), {x - 2, 1, campo == std::string_view("VALOR") ? 22.0 : 20.0, 4})
            .format(QStringLiteral("#,##0.00"))
            .alignRight()
            .bold();

    beforePrint = [this](Report &) {
        if (!Produtos.active())
            Produtos.open();
        preparaLinhas();
    };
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
        m_linhas.addRow({Produtos.fieldByName("PRODUTO").value(), Produtos.fieldByName("A_NOME").value(),
                         QVariant::fromValue(entrada), QVariant::fromValue(consumo), QVariant::fromValue(cmu),
                         QVariant::fromValue(Giro(entrada, consumo)), QVariant::fromValue(AntiGiro(entrada, consumo)),
                         QVariant::fromValue(consumo * cmu)});
    }
}
