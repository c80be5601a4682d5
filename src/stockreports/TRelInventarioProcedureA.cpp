/*
 * Values a product's opening, entry, exit, return and closing quantities at one unit price, that
 * of its latest purchase line. The constructor builds the bands once through montaBlocos. Before
 * each print the handler applies the caller's options to those bands, then preparaLinhas walks
 * Produtos, asks UltimaCompra for the price and stores the computed rows in m_linhas. The queries
 * are closed after the print, while the objects stay for the next run.
 */
#include "stockreports/TRelInventarioProcedureA.h"

#include "stockreports/ValoracaoInventario.h"

#include "data/FieldType.h"
#include "data/Query.h"

namespace {

constexpr const char *const Calculadas[] = {
    "CUSTOACALC",     "CUSTOECALC", "CUSTOSCALC", "CUSTODCALC",       "CUSTOTCALC",    "ANTERIORTOTAL",
    "ENTRADATOTAL",   "SAIDATOTAL", "DEVOLUCAOTOTAL", "QUANTSALDO",   "SALDOTOTAL",    "NOMEPRODUTO",
    "STATUSPRODUTOS", "TOTALMEDICAMENTO", "TOTALMATERIAL", "TOTALORTESEPROTESE", "OUTROS"};

// A quantity times the price; a negative quantity is worth 0.
Decimal valor(Decimal quantidade, Decimal unitario) { return quantidade < Decimal() ? Decimal() : quantidade * unitario; }

} // namespace

// The ordinals are positions in the select list, so moving or inserting a column there changes the
// sort that the class and product group breaks depend on.
const QStringList TRelInventarioProcedureA::LinhasPadrao = LinhasCompleto(QStringLiteral("order by 1, 2, 5"));

TRelInventarioProcedureA::TRelInventarioProcedureA(Transaction &TransZelva, TDados *dados)
    : RelatorioInventario(TransZelva, dados, TituloInicial, LinhasPadrao, ColunasCompleto, Calculadas)
{
    printIfEmpty = false;
    montaLayout();
}

TRelInventarioProcedureA::~TRelInventarioProcedureA() = default;

// The statement is built on the first call and then only closed, given a new product and reopened,
// once per product row. FIRST 1 with the descending date picks the newest entry; when two entries
// share that date the SQL does not settle which one is taken.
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
    DataBand &dados = montaBlocos({.larguraNome = 35,
                                   .formatoUnitario = QStringLiteral("0.000"),
                                   .unitarios = {"CUSTOACALC", "CUSTOECALC", "CUSTOSCALC", "CUSTODCALC", "CUSTOTCALC"},
                                   .totais = {"ANTERIORTOTAL", "ENTRADATOTAL", "SAIDATOTAL", "DEVOLUCAOTOTAL", "SALDOTOTAL"},
                                   .grupo = {.rotulo = QStringLiteral("Total Grupo de Produtos:"), .xRotulo = 4},
                                   .classe = {.rotulo = QStringLiteral("Total Tipo de Produtos: "), .y = 1.5, .regua = true},
                                   .geral = {.rotulo = QStringLiteral("Total Geral:"), .y = 1.5, .regua = true,
                                             .formato = QStringLiteral("#,##0.000")},
                                   .rotuloOutros = QStringLiteral("Outros:")});
    // the mark's cell only on the rows that have one
    ReportBand &linha = dados.band();
    // Keeps the handler already on the band and calls it first, since assigning beforePrint alone
    // would drop it.
    auto antesLinha = linha.beforePrint;
    linha.beforePrint = [this, antesLinha](ReportBand &b, bool &imprime) {
        antesLinha(b, imprime);
        b.element(QStringLiteral("StatusProdutos"))->visible = !m_linhas.value(QStringLiteral("STATUSPRODUTOS")).toString().isEmpty();
    };

    beforePrint = [this](Report &) {
        ReportElement *descricao = element(QStringLiteral("w_Variavel2"));
        descricao->wordWrap = descricao->stretch = parametro(QStringLiteral("NomeCompletoProdutoINV")) == u"S";
        // The bands outlive a run, so each visibility is set both ways rather than only switched
        // off.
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
    iniciaLinhas();
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        QVariantList l = linhaLida();
        const Decimal u = UltimaCompra(valor("CODIGOMM").toInt());
        const Decimal anterior = decimal("SALDOANTERIOR"), entrada = decimal("ENTRADA"), saida = decimal("SAIDA"),
                      devolucao = decimal("DEVOLUCAO");
        const Decimal quantSaldo = entrada + anterior + devolucao - saida;
        // The closing value skips ::valor, so it can go negative while the other four stop at 0.
        // With opening 10, entry 5, return 2, exit 20 and price 4, quantSaldo is -3 and its value
        // -12. The :: prefix reaches the file's function, which the inherited valor would
        // otherwise hide.
        poeValoracao(l, {u, u, u, u},
                     {::valor(anterior, u), ::valor(entrada, u), ::valor(saida, u), ::valor(devolucao, u), quantSaldo,
                      quantSaldo * u});
        poe(l, "CUSTOTCALC", QVariant::fromValue(u));
        m_linhas.addRow(l);
    }
}
