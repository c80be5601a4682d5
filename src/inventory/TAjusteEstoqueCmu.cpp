/*
 * Prints the differences between counted and previous balances of one adjustment, valued at a unit
 * cost looked up for each item. The constructor lays out the bands, Prepara stores what to print,
 * and the start of printing calls le(), which fills an in-memory table and the totals. The bands
 * and the summary read both while they print, and the table is emptied afterwards. Prepara must
 * therefore run before printing.
 */
#include "inventory/TAjusteEstoqueCmu.h"

#include "data/Query.h"
#include "inventory/RelatorioAjuste.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

namespace {

// The order is shared with le(), which adds values by position: eleven fields copied from the
// query, then seven numeric ones. A column added here needs its value at the same place there.
const QStringList kColunas{"NUMERO",   "DATA",       "HORA",        "CCUSTO",     "NOMECCUSTO",    "STOK",
                           "NOMEESTOQUE", "NOMEGRUPO", "NOMECLASSE",  "CODIGO",     "A_NOME",        "QUANTIDADE",
                           "SALDO",    "DIFERENCA",  "CUSTO",       "TOTALANTERIOR", "TOTALCONTAGEM", "TOTALDIFERENCA"};

const QString kValor = QStringLiteral("#,##0.00");
const QString kQuantidade = QStringLiteral("0.0");

// The count and sums a class or group footer and the summary print, at the same places.
void totais(ReportBand &b, const QString &legenda)
{
    b.label(legenda, {0, 1, 24, 4}).bold();
    b.count({25, 1, 12, 4}).alignRight();
    b.sum(QStringLiteral("SALDO"), {61, 1, 14, 4}).alignRight().format(kQuantidade);
    b.sum(QStringLiteral("TOTALANTERIOR"), {89, 1, 15, 4}).alignRight().format(kValor);
    b.sum(QStringLiteral("QUANTIDADE"), {104, 1, 14, 4}).alignRight().format(kQuantidade);
    b.sum(QStringLiteral("TOTALCONTAGEM"), {132, 1, 15, 4}).alignRight().format(kValor);
    b.sum(QStringLiteral("DIFERENCA"), {147, 1, 14, 4}).alignRight().format(kQuantidade);
    b.sum(QStringLiteral("TOTALDIFERENCA"), {175, 1, 15, 4}).alignRight().format(kValor);
}

} // namespace

// The value functions below capture this and read the members at print time, because le() fills
// them only after the layout exists.
TAjusteEstoqueCmu::TAjusteEstoqueCmu(Transaction &trZelva, TDados *dados)
    : m_tr(trZelva), m_linhas(kColunas), m_mobilia(*this, dados)
{
    printIfEmpty = false;
    title = QStringLiteral("Relatório de Divergências da Contagem");
    m_mobilia.Titulo(title, MobiliaRelatorio::LinhaData::Nenhuma);
    // The label sits at the current bottom of the title band, so it must come after Titulo() and
    // before the height grows. Its text starts empty; Prepara finds it by name.
    titleBand().label(QString(), {0, titleBand().height, 190, 5}).bold().alignCenter().named(QStringLiteral("w_Ajuste"));
    titleBand().height += 6;
    font.pointSize = 7;

    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("CODIGO"), .x = 0, .largura = 14},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 15, .largura = 45}};
    const char *legendas[] = {"Saldo Anterior", "Qtd Contagem", "Diferença"};
    const char *quantidades[] = {"SALDO", "QUANTIDADE", "DIFERENCA"};
    const char *totaisLinha[] = {"TOTALANTERIOR", "TOTALCONTAGEM", "TOTALDIFERENCA"};
    // Each pass lays out a block 43 wide: quantity, unit cost and total. For i = 1, x is 104 and
    // the columns start at 104, 118 and 132; totais() puts its sums at the same 104 and 132, so
    // the two must move together.
    for (int i = 0; i < 3; ++i) {
        const double x = 61 + 43 * i;
        t.faixaTitulos.celulas.push_back({.texto = QString::fromUtf8(legendas[i]), .rect = Milimetros::r(x, 0.5, 43),
                                          .alinhamento = Qt::AlignHCenter, .negrito = true});
        t.colunas.push_back({.titulo = QStringLiteral("Quant."), .campo = QLatin1String(quantidades[i]), .x = x, .largura = 14,
                             .alinhamento = Qt::AlignRight, .formato = i == 2 ? kValor : QStringLiteral("0.####")});
        t.colunas.push_back({.titulo = QStringLiteral("Vl.Unitário"), .campo = QStringLiteral("CUSTO"), .x = x + 14, .largura = 14,
                             .alinhamento = Qt::AlignRight, .formato = kValor});
        // This must stay the last column pushed: the red highlight is set on colunas.back(), which
        // after the third pass is TOTALDIFERENCA.
        t.colunas.push_back({.titulo = QStringLiteral("Total"), .campo = QLatin1String(totaisLinha[i]), .x = x + 28, .largura = 15,
                             .alinhamento = Qt::AlignRight, .formato = kValor});
    }
    // The valued difference prints red below zero, black otherwise.
    t.colunas.back().destaque = [](const PrintContext &c) {
        return c.value(QStringLiteral("TOTALDIFERENCA")).value<Decimal>() < Decimal();
    };
    // The height holds two rows: the block captions at 0.5 and the column titles at 5.
    t.faixaTitulos.altura = 10;
    t.yTitulos = 5;
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.3;
    const auto nivel = [](const char *campo, const char *rotulo) {
        return GrupoTabular{.campo = QLatin1String(campo),
                            .cabecalho = {6, {}, {}, {{.texto = QString::fromUtf8(rotulo), .rect = Milimetros::r(0, 1, 14), .negrito = true},
                                                      {.campo = QLatin1String(campo), .rect = Milimetros::r(15, 1, 150), .negrito = true}}}};
    };
    // Outermost level first; bandas.grupos is indexed in this order below, and le() sorts its rows
    // by class and then group to match. NUMERO gets no header cells here because Cabecalho fills
    // its band.
    t.grupos = {{.campo = QStringLiteral("NUMERO")}, nivel("NOMECLASSE", "Classe:"), nivel("NOMEGRUPO", "Grupo:")};
    t.rodape = QStringLiteral("AjusteEstoqueCmu");
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    RelatorioAjuste::Cabecalho(*bandas.grupos[0], [this] { return m_motivo; });
    totais(bandas.grupos[1]->footer(6), QStringLiteral("Total Classe:"));
    totais(bandas.grupos[2]->footer(6), QStringLiteral("Total Grupo:"));
    ReportBand &linha = bandas.dados->band();
    linha.background = MobiliaRelatorio::CorZebra();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);
    ReportBand &resumo = summary(44);
    totais(resumo, QStringLiteral("Total Geral:"));
    auto linhaResumo = [&resumo](double y, const QString &legenda, ValueFunction valor, const QString &formato = kValor) {
        resumo.label(legenda, {0, y, 70, 4}).bold();
        resumo.expression(std::move(valor), {71, y, 30, 4}).alignRight().format(formato);
    };
    linhaResumo(7, QStringLiteral("Valor Anterior:"),
                [this](const PrintContext &) { return QVariant::fromValue(m_valorAnterior); });
    linhaResumo(12, QStringLiteral("Valor Atual:"),
                [this](const PrintContext &) { return QVariant::fromValue(m_valorAtual); });
    linhaResumo(17, QStringLiteral("Diferença:"),
                [this](const PrintContext &) { return QVariant::fromValue(m_valorAtual - m_valorAnterior); });
    // Counts the rows le() loaded, which is why the table is cleared only after printing.
    linhaResumo(22, QStringLiteral("Produtos Contados: "), [this](const PrintContext &) { return m_linhas.rowCount(); }, QStringLiteral("0"));
    linhaResumo(
        27, QStringLiteral("Total da diferença menor da Contagem:"),
        [this](const PrintContext &) { return QVariant::fromValue(DiferencaMenor); }, QStringLiteral("0.00"));
    linhaResumo(
        32, QStringLiteral("Total da diferença maior da Contagem:"),
        [this](const PrintContext &) { return QVariant::fromValue(DiferencaMaior); }, QStringLiteral("0.00"));
    linhaResumo(
        37, QStringLiteral("Total de Produtos Convergentes:"),
        [this](const PrintContext &) { return QVariant::fromValue(Convergentes); }, QStringLiteral("0.00"));

    // Loading at this point makes a repeated print read the database again instead of reusing old
    // rows.
    beforePrint = [this](Report &) { le(); };
    afterPrint = [this](Report &) { m_linhas.clear(); };
}

void TAjusteEstoqueCmu::Prepara(qint64 numero, const QString &condicao, const QDate &data, int estoque)
{
    m_numero = numero;
    m_condicao = condicao;
    m_data = data;
    m_estoque = estoque;
    if (ReportElement *e = element(QStringLiteral("w_Ajuste")))
        e->text = QStringLiteral("Ajuste Nº ") + QString::number(numero);
}

void TAjusteEstoqueCmu::le()
{
    // Without this reset a second print would add its sums to those of the first.
    Convergentes = DiferencaMenor = DiferencaMaior = m_valorAnterior = m_valorAtual = Decimal();
    m_linhas.clear();
    m_motivo = RelatorioAjuste::Motivo(m_tr, m_numero);
    Query itens(m_tr);
    // The order follows the layout's class and group levels, so each class and group comes in one
    // run. Items equal in every selected column are valued once.
    itens.setSql(RelatorioAjuste::Select(m_condicao, QStringLiteral("ORDER BY NOMECLASSE, NOMEGRUPO, PRODUTOS.A_NOME"), true));
    itens.setParam(QStringLiteral("NUMERO"), m_numero);
    Query custo(m_tr);
    custo.setSql(QStringLiteral("SELECT CUSTOS, CUSTOD, NEGATIVOANT, NEGATIVO, SALDO2, CUSTO2 FROM PRODUTOCMU(:P, :D1, :D2, :S)"));
    const QString data = m_data.toString(QStringLiteral("dd/MM/yyyy"));
    for (itens.open(); !itens.eof(); itens.next()) {
        custo.close();
        custo.setParam(QStringLiteral("P"), itens.fieldByName("CODIGO").value());
        custo.setParam(QStringLiteral("D1"), data);
        custo.setParam(QStringLiteral("D2"), data);
        custo.setParam(QStringLiteral("S"), m_estoque);
        custo.open();
        // No row and a null cost are treated alike: the item is valued at zero but still listed.
        const bool temCusto = !custo.eof() && !custo.fieldByName("CUSTO2").isNull();
        const Decimal c = temCusto ? custo.fieldByName("CUSTO2").asDecimal() : Decimal();
        custo.close();
        const Decimal quantidade = itens.fieldByName("QUANTIDADE").asDecimal();
        const Decimal saldo = itens.fieldByName("SALDO").asDecimal();
        const Decimal diferenca = quantidade - saldo;
        // With a balance of 10, a count of 8 and a cost of 2.50, these are 25, 20 and -5.
        const Decimal anterior = saldo * c, contagem = quantidade * c, valorDiferenca = diferenca * c;
        m_valorAnterior += anterior;
        m_valorAtual += contagem;
        // Items whose valued difference rounds to zero at one decimal add their previous value,
        // not a count. A difference of 0.04 qualifies, while 0.05 rounds to 0.1 and does not. The
        // test looks at money, so a quantity difference at zero cost qualifies too, adding zero.
        if (valorDiferenca.rounded(1, Decimal::Rounding::HalfAwayFromZero) == Decimal())
            Convergentes += anterior;
        // Shortfalls and surpluses are kept apart so they don't cancel out: items at -5 and 8
        // leave -5 in one total and 8 in the other. A small difference accepted above still counts
        // here.
        if (valorDiferenca < Decimal())
            DiferencaMenor += valorDiferenca;
        else if (valorDiferenca > Decimal())
            DiferencaMaior += valorDiferenca;
        QVariantList linha;
        for (const char *coluna : {"NUMERO", "DATA", "HORA", "CCUSTO", "NOMECCUSTO", "STOK", "NOMEESTOQUE", "NOMEGRUPO",
                                   "NOMECLASSE", "CODIGO", "A_NOME"})
            linha << itens.fieldByName(QLatin1String(coluna)).value();
        // These follow the copied fields in the order of kColunas. An empty QVariant stands for a
        // missing cost, to keep it distinct from a real cost of zero.
        linha << QVariant::fromValue(quantidade) << QVariant::fromValue(saldo) << QVariant::fromValue(diferenca)
              << (temCusto ? QVariant::fromValue(c) : QVariant()) << QVariant::fromValue(anterior)
              << QVariant::fromValue(contagem) << QVariant::fromValue(valorDiferenca);
        m_linhas.addRow(linha);
    }
    itens.close();
}
