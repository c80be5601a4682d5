#include "stockreports/TRelCtrlLoteValidadeRastro.h"

#include "stockreports/RelatorioAnalise.h"

TRelCtrlLoteValidadeRastro::TRelCtrlLoteValidadeRastro(Transaction &TransZelva, TDados *dados)
    : Produtos(TransZelva), m_mobilia(*this, dados)
{
    for (const char *c : {"PRODUTO", "NOMEPRODUTO", "LOTE", "VALIDADE", "QTDE", "CABECALHO"})
        m_linhas.addColumn(QString::fromLatin1(c));
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    Produtos.selectSql() = QStringList{
        QStringLiteral("select produto,nomeproduto,lote,validade, sum(qtde) qtde from ctrllotevalidade(:consulta,:inicio,:final,:stok)"),
        QStringLiteral("group by produto, nomeproduto, lote, validade"), QStringLiteral("having sum(qtde) > 0")};

    font.pointSize = 7;
    RelatorioAnalise::Titulo(m_mobilia, w_Titulo, {&w_Titulo, &w_DataInicial, &w_DataFinal}, false);
    ReportBand &cab = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Lote"), {10, 1, 40, 4}).bold();
    cab.label(QStringLiteral("Validade"), {50, 1, 24, 4}).bold();
    cab.label(QStringLiteral("Qtde."), {74, 1, 22, 4}).bold().alignRight();
    DataBand &corpo = detail(&m_linhas, 4);
    ReportGroup &grupo = corpo.addGroup(QStringLiteral("PRODUTO"), 6);
    grupo.name = QStringLiteral("QRGroup1");
    grupo.header().label(QStringLiteral("Produto:"), {0, 1, 16, 4}).bold();
    grupo.header().field(QStringLiteral("CABECALHO"), {16, 1, 160, 4}).bold();
    ReportBand &linha = corpo.band();
    linha.field(QStringLiteral("LOTE"), {10, 0, 40, 4});
    linha.field(QStringLiteral("VALIDADE"), {50, 0, 24, 4}).format(QStringLiteral("dd/mm/yyyy"));
    linha.field(QStringLiteral("QTDE"), {74, 0, 22, 4}).format(QStringLiteral("#,##0.##")).alignRight();
    m_mobilia.Rodape(QStringLiteral("RelCtrlLoteValidadeRastro"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        if (!Produtos.active())
            Produtos.open();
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
