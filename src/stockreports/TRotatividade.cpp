#include "stockreports/TRotatividade.h"

#include "stockreports/RelatorioAnalise.h"

#include <string_view>

namespace {

QString n(const char *nome) { return QString::fromLatin1(nome); }

} // namespace

TRotatividade::TRotatividade(Transaction &TransZelva, TDados *dados) : Produtos(TransZelva), m_mobilia(*this, dados)
{
    RelatorioAnalise::Consulta(
        Produtos, n("Produtos"),
        {n("select rotatividade.produto, produtos.a_nome, rotatividade.entrada, rotatividade.consumo, rotatividade.cmu "
           "from rotatividade(:inicio,:fim,:ccusto01,:ccusto02,:tipo1,:tipo2,:stok, :classeabc)"),
         n("inner join produtos on (produtos.numero = rotatividade.produto)"), n("order by produtos.a_nome desc")},
        m_linhas, {"PRODUTO", "A_NOME", "ENTRADA", "CONSUMO", "CMU", "GIRO", "ANTIGIRO", "VALOR"});

    font.pointSize = 7;
    RelatorioAnalise::Titulo(m_mobilia, w_Titulo, {&w_Titulo, &w_DataInicial, &w_DataFinal, &x_Classe1, &x_Classe2},
                             true);
    ReportBand &cab = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cab);
    DataBand &corpo = detail(&m_linhas, 4);
    corpo.band().name = n("Lista");
    RelatorioAnalise::Colunas(cab, corpo.band(),
                              {{"Cód.", "PRODUTO", "", 0, 14, false},
                               {"Produto", "A_NOME", "", 14, 70, false},
                               {"Entradas", "ENTRADA", "#,##0.00", 84, 18, true},
                               {"Consumo", "CONSUMO", "#,##0.00", 102, 18, true},
                               {"Giro", "GIRO", "0.00", 120, 14, true},
                               {"Anti-Giro", "ANTIGIRO", "0.00", 134, 16, true},
                               {"CMU", "CMU", "#,##0.00", 150, 16, true},
                               {"Valor", "VALOR", "#,##0.00", 166, 20, true}});
    m_mobilia.Zebrado(corpo.band(), MobiliaRelatorio::CorZebrado::Fixa, [this] { return x_Zebra == 1; });
    ReportBand &fim = summary(6);
    for (const auto &[campo, x] : {std::pair{"ENTRADA", 84.0}, {"CONSUMO", 102.0}, {"VALOR", 166.0}})
        fim.sum(n(campo), {x - 2, 1, campo == std::string_view("VALOR") ? 22.0 : 20.0, 4})
            .format(n("#,##0.00"))
            .alignRight()
            .bold();
    m_mobilia.Rodape(QStringLiteral("Rotatividade"), MobiliaRelatorio::CorRodape::CorRelatorio);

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
        const double entrada = Produtos.fieldByName(n("ENTRADA")).asFloat();
        const double consumo = Produtos.fieldByName(n("CONSUMO")).asFloat();
        const double cmu = Produtos.fieldByName(n("CMU")).asFloat();
        m_linhas.addRow({Produtos.fieldByName(n("PRODUTO")).value(), Produtos.fieldByName(n("A_NOME")).value(),
                         entrada, consumo, cmu, Giro(entrada, consumo), AntiGiro(entrada, consumo), consumo * cmu});
    }
}
