#include "stockreports/TMediaEstocagem.h"

#include "stockreports/RelatorioAnalise.h"

namespace {

QString n(const char *nome) { return QString::fromLatin1(nome); }

} // namespace

TMediaEstocagem::TMediaEstocagem(Transaction &TransZelva, TDados *dados) : Produtos(TransZelva), m_mobilia(*this, dados)
{
    RelatorioAnalise::Consulta(
        Produtos, n("Produtos"),
        {n("select mediaestocagem.produto, produtos.a_nome, mediaestocagem.entrada, mediaestocagem.consumo, "
           "mediaestocagem.dias from mediaestocagem(:inicio,:fim,:ccusto01,:ccusto02,:tipo1,:tipo2,:stok, :classeabc)"),
         n("inner join produtos on (produtos.numero = mediaestocagem.produto)"), n("order by produtos.a_nome desc")},
        m_linhas, {"PRODUTO", "A_NOME", "ENTRADA", "CONSUMO", "DIAS"});

    font.pointSize = 7;
    RelatorioAnalise::Titulo(m_mobilia, w_Titulo, {&w_Titulo, &w_DataInicial, &w_DataFinal, &x_Classe1, &x_Classe2},
                             true);
    ReportBand &cab = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cab);
    DataBand &corpo = detail(&m_linhas, 4);
    corpo.band().name = n("Lista");
    RelatorioAnalise::Colunas(cab, corpo.band(),
                              {{"Cód.", "PRODUTO", "", 0, 14, false},
                               {"Produto", "A_NOME", "", 14, 90, false},
                               {"Entradas", "ENTRADA", "0.00", 104, 22, true},
                               {"Consumo", "CONSUMO", "0.00", 126, 22, true},
                               {"Dias", "DIAS", "", 148, 16, true}});
    m_mobilia.Zebrado(corpo.band(), MobiliaRelatorio::CorZebrado::Fixa, [this] { return x_Zebra == 1; });
    ReportBand &fim = summary(6);
    fim.sum(n("ENTRADA"), {104, 1, 22, 4}).format(n("#,##0.00")).alignRight().bold();
    fim.sum(n("CONSUMO"), {126, 1, 22, 4}).format(n("#,##0.00")).alignRight().bold();
    m_mobilia.Rodape(QStringLiteral("MediaEstocagem"), MobiliaRelatorio::CorRodape::CorRelatorio);

    RelatorioAnalise::Execucao(*this, Produtos, Texto, [this] { preparaLinhas(); });
}

TMediaEstocagem::~TMediaEstocagem() = default;

void TMediaEstocagem::preparaLinhas()
{
    m_linhas.clear();
    const bool exporta = Texto.Ativo();
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        const QVariantList l{Produtos.fieldByName(n("PRODUTO")).value(), Produtos.fieldByName(n("A_NOME")).value(),
                             Produtos.fieldByName(n("ENTRADA")).asFloat(),
                             Produtos.fieldByName(n("CONSUMO")).asFloat(),
                             Produtos.fieldByName(n("DIAS")).value()};
        if (exporta) {
            if (m_linhas.rowCount() == 0)
                Texto.AdicionaLinha(ExportaRelatorioTxt::Linha(
                    {QStringLiteral("Cód."), QStringLiteral("Produto"), QStringLiteral("Entradas"),
                     QStringLiteral("Consumo"), QStringLiteral("Dias")}));
            Texto.AdicionaLinha(ExportaRelatorioTxt::Linha(l));
        }
        m_linhas.addRow(l);
    }
}
