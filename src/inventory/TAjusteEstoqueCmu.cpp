#include "inventory/TAjusteEstoqueCmu.h"

#include "data/Query.h"
#include "inventory/RelatorioAjuste.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"

namespace {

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

TAjusteEstoqueCmu::TAjusteEstoqueCmu(Transaction &trZelva, TDados *dados)
    : m_tr(trZelva), m_linhas(kColunas), m_mobilia(*this, dados)
{
    printIfEmpty = false;
    title = QStringLiteral("Relatório de Divergências da Contagem");
    m_mobilia.Titulo(title, MobiliaRelatorio::LinhaData::Nenhuma);
    titleBand().label(QString(), {0, titleBand().height, 190, 5}).bold().alignCenter().named(QStringLiteral("w_Ajuste"));
    titleBand().height += 6;
    font.pointSize = 7;

    ReportBand &titulos = columnHeader(10);
    m_mobilia.ColoreComCorRelatorio(titulos);
    titulos.label(QStringLiteral("Saldo Anterior"), {61, 0.5, 43, 4}).bold().alignCenter();
    titulos.label(QStringLiteral("Qtd Contagem"), {104, 0.5, 43, 4}).bold().alignCenter();
    titulos.label(QStringLiteral("Diferença"), {147, 0.5, 43, 4}).bold().alignCenter();
    titulos.label(QStringLiteral("Codigo"), {0, 5, 14, 4}).bold();
    titulos.label(QStringLiteral("Descrição"), {15, 5, 45, 4}).bold();
    for (double x : {61.0, 104.0, 147.0}) {
        titulos.label(QStringLiteral("Quant."), {x, 5, 14, 4}).bold().alignRight();
        titulos.label(QStringLiteral("Vl.Unitário"), {x + 14, 5, 14, 4}).bold().alignRight();
        titulos.label(QStringLiteral("Total"), {x + 28, 5, 15, 4}).bold().alignRight();
    }

    DataBand &itens = detail(&m_linhas, 4.5);
    RelatorioAjuste::Cabecalho(itens.addGroup(QStringLiteral("NUMERO"), 18), [this] { return m_motivo; });
    ReportGroup &classe = itens.addGroup(QStringLiteral("NOMECLASSE"), 6);
    classe.header().label(QStringLiteral("Classe:"), {0, 1, 14, 4}).bold();
    classe.header().field(QStringLiteral("NOMECLASSE"), {15, 1, 150, 4}).bold();
    totais(classe.footer(6), QStringLiteral("Total Classe:"));
    ReportGroup &grupo = itens.addGroup(QStringLiteral("NOMEGRUPO"), 6);
    grupo.header().label(QStringLiteral("Grupo:"), {0, 1, 14, 4}).bold();
    grupo.header().field(QStringLiteral("NOMEGRUPO"), {15, 1, 150, 4}).bold();
    totais(grupo.footer(6), QStringLiteral("Total Grupo:"));

    ReportBand &linha = itens.band();
    linha.field(QStringLiteral("CODIGO"), {0, 0.3, 14, 4});
    linha.field(QStringLiteral("A_NOME"), {15, 0.3, 45, 4});
    const char *quantidades[] = {"SALDO", "QUANTIDADE", "DIFERENCA"};
    const char *totaisLinha[] = {"TOTALANTERIOR", "TOTALCONTAGEM", "TOTALDIFERENCA"};
    for (int i = 0; i < 3; ++i) {
        const double x = 61 + 43 * i;
        linha.field(QLatin1String(quantidades[i]), {x, 0.3, 14, 4}).alignRight().format(i == 2 ? kValor : QStringLiteral("0.####"));
        linha.field(QStringLiteral("CUSTO"), {x + 14, 0.3, 14, 4}).alignRight().format(kValor);
        if (i < 2) {
            linha.field(QLatin1String(totaisLinha[i]), {x + 28, 0.3, 15, 4}).alignRight().format(kValor);
            continue;
        }
        // The valued difference prints red below zero, black otherwise.
        for (bool negativo : {false, true})
            linha
                .expression(
                    [negativo](const PrintContext &c) {
                        const QVariant v = c.value(QStringLiteral("TOTALDIFERENCA"));
                        return (v.value<Decimal>() < Decimal()) == negativo ? v : QVariant();
                    },
                    {x + 28, 0.3, 15, 4})
                .alignRight()
                .format(kValor)
                .textColor(negativo ? QColor(Qt::red) : QColor(Qt::black));
    }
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

    m_mobilia.Rodape(QStringLiteral("AjusteEstoqueCmu"));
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
    Convergentes = DiferencaMenor = DiferencaMaior = m_valorAnterior = m_valorAtual = Decimal();
    m_linhas.clear();
    m_motivo = RelatorioAjuste::Motivo(m_tr, m_numero);
    Query itens(m_tr);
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
        const bool temCusto = !custo.eof() && !custo.fieldByName("CUSTO2").isNull();
        const Decimal c = temCusto ? custo.fieldByName("CUSTO2").asDecimal() : Decimal();
        custo.close();
        const Decimal quantidade = itens.fieldByName("QUANTIDADE").asDecimal();
        const Decimal saldo = itens.fieldByName("SALDO").asDecimal();
        const Decimal diferenca = quantidade - saldo;
        const Decimal anterior = saldo * c, contagem = quantidade * c, valorDiferenca = diferenca * c;
        m_valorAnterior += anterior;
        m_valorAtual += contagem;
        if (valorDiferenca.rounded(1, Decimal::Rounding::HalfAwayFromZero) == Decimal())
            Convergentes += anterior;
        if (valorDiferenca < Decimal())
            DiferencaMenor += valorDiferenca;
        else if (valorDiferenca > Decimal())
            DiferencaMaior += valorDiferenca;
        QVariantList linha;
        for (const char *coluna : {"NUMERO", "DATA", "HORA", "CCUSTO", "NOMECCUSTO", "STOK", "NOMEESTOQUE", "NOMEGRUPO",
                                   "NOMECLASSE", "CODIGO", "A_NOME"})
            linha << itens.fieldByName(QLatin1String(coluna)).value();
        linha << QVariant::fromValue(quantidade) << QVariant::fromValue(saldo) << QVariant::fromValue(diferenca)
              << (temCusto ? QVariant::fromValue(c) : QVariant()) << QVariant::fromValue(anterior)
              << QVariant::fromValue(contagem) << QVariant::fromValue(valorDiferenca);
        m_linhas.addRow(linha);
    }
    itens.close();
}
