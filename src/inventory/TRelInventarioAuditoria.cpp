#include "inventory/TRelInventarioAuditoria.h"

#include "data/Field.h"
#include "data/FieldType.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"
#include "reportkit/SaldoNegativo.h"

namespace {

const QString kTitulo = QStringLiteral("Auditoria de Estoque ");

} // namespace

TRelInventarioAuditoria::TRelInventarioAuditoria(Transaction &trZelva, TDados *dados)
    : Query1(trZelva), m_linhas(Query1), m_mobilia(*this, dados)
{
    Query1.setObjectName(QStringLiteral("Query1"));
    Query1.setReadOnly(true);
    printIfEmpty = false;
    Query1.addCalculatedField(QStringLiteral("QUANTSALDO"), FieldType::Numeric);
    Query1.addCalculatedField(QStringLiteral("CUSTOTCALC"), FieldType::Numeric);
    Query1.addCalculatedField(QStringLiteral("SALDOTOTAL"), FieldType::Numeric);
    Query1.addCalculatedField(QStringLiteral("STATUSPRODUTOS"), FieldType::String, 2);
    Query1.onCalcFields.add([](Dataset &d) {
        const auto v = [&d](const char *c) { return Convert::toDecimal(d.fieldByName(QLatin1String(c)).value()); };
        const Decimal quant = v("SALDOANTERIOR") + v("ENTRADA") + v("DEVOLUCAO") - v("SAIDA");
        const Decimal custo = v("CUSTOT");
        d.fieldByName("QUANTSALDO").setValue(QVariant::fromValue(quant));
        d.fieldByName("CUSTOTCALC").setValue(QVariant::fromValue(custo));
        d.fieldByName("SALDOTOTAL").setValue(QVariant::fromValue(quant * custo));
        d.fieldByName("STATUSPRODUTOS")
            .setValue(StatusProdutos(d.fieldByName("NEGATIVOANT").asString(),
                                     d.fieldByName("NEGATIVO").asString()));
    });

    ReportBand &titulo = m_mobilia.Titulo(kTitulo);
    titulo.height = 42;
    m_mobilia.LinhaIntervalo(titulo, 36, QStringLiteral("Tipo de Produto:"), QStringLiteral("x_Classe1"),
                             QStringLiteral("x_Classe2"), 0, 28);

    ReportBand &cabecalho = columnHeader(10);
    m_mobilia.ColoreComCorRelatorio(cabecalho);
    cabecalho.label(QStringLiteral("Saldo"), {130, 0.5, 60, 4}).bold().alignCenter();
    cabecalho.label(QStringLiteral("Codigo"), {4, 5, 14, 4}).bold();
    cabecalho.label(QStringLiteral("Cod. Proprio"), {18, 5, 27, 4}).bold();
    cabecalho.label(QStringLiteral("Descrição"), {46, 5, 66, 4}).bold();
    cabecalho.label(QStringLiteral("Quant."), {130, 5, 18, 4}).bold().alignRight();
    cabecalho.label(QStringLiteral("Unitário"), {149, 5, 18, 4}).bold().alignRight();
    cabecalho.label(QStringLiteral("Total"), {168, 5, 22, 4}).bold().alignRight();

    ReportBand &linha = detail(&m_linhas, 4.5).band();
    linha.field(QStringLiteral("STATUSPRODUTOS"), {0, 0.3, 4, 4});
    linha.field(QStringLiteral("CODIGOMM"), {4, 0.3, 14, 4});
    linha.field(QStringLiteral("CODPUBLICO"), {18, 0.3, 27, 4});
    linha.field(QStringLiteral("A_NOME"), {46, 0.3, 66, 4});
    linha.field(QStringLiteral("MEDIDA"), {113, 0.3, 16, 4});
    ReportElement &quant =
        linha.field(QStringLiteral("QUANTSALDO"), {130, 0.3, 18, 4}).format(QStringLiteral("0.###")).alignRight();
    linha.field(QStringLiteral("CUSTOTCALC"), {149, 0.3, 18, 4}).format(QStringLiteral("0.000")).alignRight();
    linha.field(QStringLiteral("SALDOTOTAL"), {168, 0.3, 22, 4}).format(QStringLiteral("0.00")).alignRight();
    linha.background = MobiliaRelatorio::CorZebra();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::Fixa, [this] { return m_zebra; });
    auto anterior = linha.beforePrint;
    linha.beforePrint = [this, anterior, q = &quant](ReportBand &b, bool &imprime) {
        if (anterior)
            anterior(b, imprime);
        q->color = Convert::toDecimal(m_linhas.value(QStringLiteral("QUANTSALDO"))) < Decimal() ? QColor(Qt::red)
                                                                                                : QColor(Qt::black);
    };

    ReportBand &resumo = summary(24);
    resumo.line(QLineF(0, 0.5, 190, 0.5));
    resumo.label(QStringLiteral("Total Geral:"), {120, 1.5, 40, 4}).bold().alignRight();
    resumo.expression([this](const PrintContext &) -> QVariant { return QVariant::fromValue(x_Total); },
                      {160, 1.5, 30, 4})
        .format(QStringLiteral("#,##0.000"))
        .alignRight()
        .bold();
    resumo.label(QStringLiteral("Legenda:"), {0, 7, 30, 4}).bold().named(QStringLiteral("w_Legenda"));
    for (int i = 0; i < 3; ++i)
        resumo.label(LegendaSaldoNegativo.at(i), {4, 11.5 + 4 * i, 180, 4}).named(QStringLiteral("w_Legenda%1").arg(i + 1));
    resumo.beforePrint = [this](ReportBand &b, bool &) {
        for (auto &e : b.elements())
            if (e->name.startsWith(QStringLiteral("w_Legenda")))
                e->visible = x_TemMarca;
    };

    m_mobilia.Rodape(QStringLiteral("RelInventarioAuditoria"), MobiliaRelatorio::CorRodape::CorRelatorio);
    beforePrint = [this](Report &) { somaTotais(); };
    afterPrint = [this](Report &) { Query1.close(); };
}

QString TRelInventarioAuditoria::Condicao(int classe1, int classe2, const std::optional<std::pair<int, int>> &grupos)
{
    QString c = QStringLiteral("WHERE (TIPO between %1 AND %2) ").arg(classe1).arg(classe2);
    if (grupos)
        c += QStringLiteral(" and (grupo between %1 and %2)").arg(grupos->first).arg(grupos->second);
    return c;
}

QString TRelInventarioAuditoria::StatusProdutos(const QString &negativoAnt, const QString &negativo)
{
    return MarcaSaldoNegativo(negativoAnt, negativo);
}

void TRelInventarioAuditoria::Prepara(const Opcoes &o)
{
    Query1.close();
    static const QString ordens[] = {QStringLiteral("SALDOQUANT DESC"), QStringLiteral("SALDOVALOR DESC"),
                                     QStringLiteral("PRODUTOS.A_NOME")};
    // The closing quantity and value are worked out beside the procedure's columns, so the
    // report can order by them.
    Query1.setSelectSql(
        QStringLiteral("SELECT I.CODIGOMM, PRODUTOS.A_NOME, PRODUTOS.CODPUBLICO, MEDIDAS.NOME AS MEDIDA,\n"
                       "  I.SALDOANTERIOR, I.ENTRADA, I.SAIDA, I.DEVOLUCAO, I.CUSTOA, I.CUSTOE, I.CUSTOS, I.CUSTOD,\n"
                       "  I.CUSTOT, I.NEGATIVOANT, I.NEGATIVO,\n"
                       "  COALESCE(I.SALDOANTERIOR, 0) + COALESCE(I.ENTRADA, 0) + COALESCE(I.DEVOLUCAO, 0)\n"
                       "    - COALESCE(I.SAIDA, 0) AS SALDOQUANT,\n"
                       "  (COALESCE(I.SALDOANTERIOR, 0) + COALESCE(I.ENTRADA, 0) + COALESCE(I.DEVOLUCAO, 0)\n"
                       "    - COALESCE(I.SAIDA, 0)) * COALESCE(I.CUSTOT, 0) AS SALDOVALOR\n"
                       "FROM INVENTARIO(:DATA1, :DATA2, :STOK, :CONDICAO) I\n"
                       "JOIN PRODUTOS ON PRODUTOS.NUMERO = I.CODIGOMM\n"
                       "JOIN MEDIDAS ON MEDIDAS.UNIDADE = PRODUTOS.COD_EMBALAGEM\n"
                       "ORDER BY ")
        + ordens[int(o.ordem)]);
    Query1.setParam(QStringLiteral("DATA1"), o.data1.toString(QStringLiteral("dd/MM/yyyy")));
    Query1.setParam(QStringLiteral("DATA2"), o.data2.toString(QStringLiteral("dd/MM/yyyy")));
    Query1.setParam(QStringLiteral("STOK"), o.estoque);
    Query1.setParam(QStringLiteral("CONDICAO"), Condicao(o.classe1, o.classe2, o.grupos));
    m_zebra = o.zebra;

    const QString rotulo =
        o.estoque == 0 ? QStringLiteral("Geral") : QString::number(o.estoque) + QStringLiteral(" - ") + o.nomeEstoque;
    m_mobilia.TituloPeriodo(kTitulo + rotulo, o.data1, o.data2);
    if (ReportElement *e = element(QStringLiteral("x_Classe1")))
        e->text = o.textoClasse1;
    if (ReportElement *e = element(QStringLiteral("x_Classe2")))
        e->text = o.textoClasse2;
}

void TRelInventarioAuditoria::somaTotais()
{
    x_Total = Decimal();
    x_TemMarca = false;
    if (!Query1.active())
        Query1.open();
    for (Query1.first(); !Query1.eof(); Query1.next()) {
        x_Total += Query1.fieldByName("SALDOTOTAL").asDecimal();
        if (!Query1.fieldByName("STATUSPRODUTOS").asString().isEmpty())
            x_TemMarca = true;
    }
    Query1.first();
}
