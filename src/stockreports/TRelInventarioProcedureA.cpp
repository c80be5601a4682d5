#include "stockreports/TRelInventarioProcedureA.h"

#include "stockreports/ValoracaoInventario.h"

#include "reportkit/SaldoNegativo.h"

#include "data/FieldType.h"
#include "data/Query.h"

namespace {

constexpr const char *const Colunas[] = {
    "GRUPO",         "SUBGRUPO",      "CODIGOMM",      "AGRUPAMENTO",    "A_NOME",         "ORTESEPROTESE",
    "MEDIDA",        "CODPUBLICO",    "SALDOANTERIOR", "SAIDA",          "DEVOLUCAO",      "ENTRADA",
    "CUSTOA",        "CUSTOE",        "CUSTOS",        "CUSTOD",         "CUSTOT",         "NEGATIVOANT",
    "NEGATIVO",      "CLASSEABC",     "CUSTOACALC",    "CUSTOECALC",     "CUSTOSCALC",     "CUSTODCALC",
    "CUSTOTCALC",    "ANTERIORTOTAL", "ENTRADATOTAL",  "SAIDATOTAL",     "DEVOLUCAOTOTAL", "QUANTSALDO",
    "SALDOTOTAL",    "NOMEPRODUTO",   "STATUSPRODUTOS", "TOTALMEDICAMENTO", "TOTALMATERIAL", "TOTALORTESEPROTESE",
    "OUTROS"};

constexpr double XBlocos = 62;
constexpr double LarguraColuna = 14.3;

QVariant dv(Decimal d) { return QVariant::fromValue(d); }

// A quantity times the price; a negative quantity is worth 0.
Decimal valor(Decimal quantidade, Decimal unitario) { return quantidade < Decimal() ? Decimal() : quantidade * unitario; }

} // namespace

const QStringList TRelInventarioProcedureA::LinhasPadrao{
    QStringLiteral("Select classes.nome Grupo, grupo1.a_nome subgrupo, inventario.codigomm, classes.agrupamento, "
                   "produtos.a_nome, produtos.ORTESEPROTESE, medidas.nome medida, produtos.codpublico, "
                   "inventario.saldoanterior, inventario.saida, inventario.devolucao, inventario.entrada, "
                   "inventario.custoa, inventario.custoe, inventario.custos, inventario.custod, inventario.custot, "
                   "inventario.negativoant, inventario.negativo, produtos.classeabc from inventario(:inicio, :final, "
                   ":stok, :CONSULTA) "),
    JuncoesPadrao()[0],
    JuncoesPadrao()[1],
    JuncoesPadrao()[2],
    QString(),
    QStringLiteral("GROUP BY 1, 2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19, 20"),
    QStringLiteral("order by 1, 2, 5"),
};

TRelInventarioProcedureA::TRelInventarioProcedureA(Transaction &TransZelva, TDados *dados)
    : RelatorioInventario(TransZelva, dados, TituloInicial, Colunas)
{
    Produtos.selectSql() = LinhasPadrao;
    printIfEmpty = false;
    montaLayout();
}

TRelInventarioProcedureA::~TRelInventarioProcedureA() = default;

Decimal TRelInventarioProcedureA::UltimaCompra(int produto)
{
    if (!m_cmu) {
        m_cmu = std::make_unique<Query>(Produtos.transaction());
        m_cmu->setSql(QStringLiteral("SELECT FIRST 1 Entra2.UNITARIO FROM ENTRA2 INNER JOIN ENTRA1 ON (ENTRA2.ENTRADA = "
                        "ENTRA1.NUMERO) WHERE Entra2.NUMERO = :NUMERO AND TIPOENTRADA='1' ORDER BY ENTRA1.DATA DESC"));
    }
    m_cmu->close();
    m_cmu->setParam(QStringLiteral("NUMERO"), produto);
    m_cmu->open();
    return m_cmu->eof() ? Decimal() : Convert::toDecimal(m_cmu->value(QStringLiteral("UNITARIO")));
}

void TRelInventarioProcedureA::montaLayout()
{
    page.orientation = PageOrientation::Landscape;
    font.pointSize = 6.5;
    montaTitulo();

    cabecalhoBlocos(XBlocos, LarguraColuna);

    DataBand &dados = gruposDeProdutos(4.2, QStringLiteral("Tipo de Produtos:"), 25, QStringLiteral("Grupo:"), 4, 12);
    ReportGroup &classe = *dados.groups()[0];
    ReportGroup &grupo = *dados.groups()[1];
    const char *const unitarios[] = {"CUSTOACALC", "CUSTOECALC", "CUSTOSCALC", "CUSTODCALC", "CUSTOTCALC"};
    const char *const totais[] = {"ANTERIORTOTAL", "ENTRADATOTAL", "SAIDATOTAL", "DEVOLUCAOTOTAL", "SALDOTOTAL"};
    montaColunas(colunasBlocos(XBlocos, LarguraColuna, 35, QStringLiteral("0.000"), unitarios, totais));
    ReportBand &linha = dados.band();
    auto antesLinha = linha.beforePrint;
    linha.beforePrint = [this, antesLinha](ReportBand &b, bool &imprime) {
        if (antesLinha)
            antesLinha(b, imprime);
        b.element(QStringLiteral("QuantSaldo"))->color =
            m_linhas.value(QStringLiteral("QUANTSALDO")).value<Decimal>() < Decimal() ? Qt::red : Qt::black;
        b.element(QStringLiteral("StatusProdutos"))->visible = !m_linhas.value(QStringLiteral("STATUSPRODUTOS")).toString().isEmpty();
    };

    totaisBlocos(grupo.footer(5.8), XBlocos, LarguraColuna, totais,
                 {.rotulo = QStringLiteral("Total Grupo de Produtos:"), .xRotulo = 4});
    totaisBlocos(classe.footer(6), XBlocos, LarguraColuna, totais,
                 {.rotulo = QStringLiteral("Total Tipo de Produtos: "), .y = 1.5, .regua = true});
    ReportBand &fim = summary(44);
    totaisBlocos(fim, XBlocos, LarguraColuna, totais,
                 {.rotulo = QStringLiteral("Total Geral:"), .y = 1.5, .regua = true, .formato = QStringLiteral("#,##0.000")});
    totaisPorCategoria(fim, XBlocos, QStringLiteral("Outros:"));
    legenda(fim, 26.5, 160, 26);
    m_mobilia.Rodape(QStringLiteral("RelInventarioProcedure"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        ReportElement *descricao = element(QStringLiteral("w_Variavel2"));
        descricao->wordWrap = descricao->stretch = parametro(QStringLiteral("NomeCompletoProdutoINV")) == u"S";
        DataBand &d = detail();
        d.groups()[1]->header().visible = Agrupar;
        d.groups()[1]->footerBand()->visible = Agrupar;
        d.band().visible = !w_Resumo;
        preparaLinhas();
    };
    afterPrint = [this](Report &) {
        fechaConsultas();
        if (m_cmu)
            m_cmu->close();
    };
}

void TRelInventarioProcedureA::preparaLinhas()
{
    namespace V = ValoracaoInventario;
    m_linhas.clear();
    w_MostraLegenda = false;
    if (!Produtos.active())
        Produtos.open();
    const int largura = m_linhas.fieldCount();
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        QVariantList l = colunas(Colunas, "CUSTOACALC");
        l.resize(largura);
        const auto poe = [&](const char *coluna, const QVariant &v) { l[m_linhas.indexOf(QString::fromLatin1(coluna))] = v; };
        const Decimal u = UltimaCompra(valor("CODIGOMM").toInt());
        const Decimal anterior = decimal("SALDOANTERIOR"), entrada = decimal("ENTRADA"), saida = decimal("SAIDA"),
                      devolucao = decimal("DEVOLUCAO");
        const Decimal quantSaldo = entrada + anterior + devolucao - saida;
        for (const char *c : {"CUSTOACALC", "CUSTOECALC", "CUSTOSCALC", "CUSTODCALC", "CUSTOTCALC"})
            poe(c, dv(u));
        poe("ANTERIORTOTAL", dv(::valor(anterior, u)));
        poe("ENTRADATOTAL", dv(::valor(entrada, u)));
        poe("SAIDATOTAL", dv(::valor(saida, u)));
        poe("DEVOLUCAOTOTAL", dv(::valor(devolucao, u)));
        poe("QUANTSALDO", dv(quantSaldo));
        const Decimal saldoTotal = quantSaldo * u;
        poe("SALDOTOTAL", dv(saldoTotal));
        poe("NOMEPRODUTO", V::NomeProduto(valor("CLASSEABC").toString(), valor("A_NOME").toString()));
        const QString marca = MarcaSaldoNegativo(valor("NEGATIVOANT").toString(), valor("NEGATIVO").toString());
        if (!marca.isEmpty())
            w_MostraLegenda = true;
        poe("STATUSPRODUTOS", marca);
        const char *categoria = "OUTROS";
        switch (V::CategoriaDe(valor("ORTESEPROTESE").toString(), valor("AGRUPAMENTO").toString())) {
        case V::Categoria::Medicamento: categoria = "TOTALMEDICAMENTO"; break;
        case V::Categoria::Material: categoria = "TOTALMATERIAL"; break;
        case V::Categoria::OrteseProtese: categoria = "TOTALORTESEPROTESE"; break;
        case V::Categoria::Outros: break;
        }
        poe(categoria, dv(saldoTotal));
        m_linhas.addRow(l);
    }
}
