#include "inventory/TListaAjuste.h"

#include "inventory/RelatorioAjuste.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"

#include "data/Decimal.h"
#include "data/FieldType.h"

namespace {

const char *const kCompleta[] = {"t_Qtde", "t_Saldo", "t_Ajuste", "d_Qtde", "d_Saldo", "d_Ajuste", "t_Descricao",
                                 "d_Descricao", "t_Unidade", "d_Unidade"};
const char *const kContagem[] = {"t_Contagem", "d_Contagem", "t_Descricao2", "d_Descricao2", "t_Unidade2", "d_Unidade2",
                                 "Contagem"};

Decimal ajuste(const PrintContext &c)
{
    return Convert::toDecimal(c.value(QStringLiteral("AJUSTE")));
}

} // namespace

TListaAjuste::TListaAjuste(Transaction &trZelva, TDados *dados)
    : Itens(trZelva), m_tr(trZelva), m_fonte(Itens), m_mobilia(*this, dados)
{
    Itens.setObjectName(QStringLiteral("Itens"));
    Itens.setReadOnly(true);
    printIfEmpty = false;
    m_mobilia.Titulo(QStringLiteral("Ajuste de Produtos"), MobiliaRelatorio::LinhaData::Nenhuma);

    ReportBand &titulos = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(titulos);
    titulos.label(QStringLiteral("Código"), {0, 1, 20, 4}).bold();
    titulos.label(QStringLiteral("Descrição"), {21, 1, 90, 4}).bold().named(QStringLiteral("t_Descricao"));
    titulos.label(QStringLiteral("Unidade"), {112, 1, 20, 4}).bold().named(QStringLiteral("t_Unidade"));
    titulos.label(QStringLiteral("Qtde"), {133, 1, 18, 4}).bold().alignRight().named(QStringLiteral("t_Qtde"));
    titulos.label(QStringLiteral("Saldo"), {152, 1, 18, 4}).bold().alignRight().named(QStringLiteral("t_Saldo"));
    titulos.label(QStringLiteral("Ajuste"), {171, 1, 19, 4}).bold().alignRight().named(QStringLiteral("t_Ajuste"));
    titulos.label(QStringLiteral("Contagem"), {21, 1, 30, 4}).bold().named(QStringLiteral("t_Contagem"));
    titulos.label(QStringLiteral("Descrição"), {52, 1, 100, 4}).bold().named(QStringLiteral("t_Descricao2"));
    titulos.label(QStringLiteral("Unidade"), {153, 1, 37, 4}).bold().named(QStringLiteral("t_Unidade2"));

    DataBand &itens = detail(&m_fonte, 5);
    RelatorioAjuste::Cabecalho(itens.addGroup(QStringLiteral("NUMERO"), 18), [this] { return m_motivo; }, true);

    ReportGroup &classe = itens.addGroup(QStringLiteral("NOMECLASSE"), 6);
    classe.header().background = QColor(0xA6, 0xCA, 0xF0); // sky blue
    classe.header().field(QStringLiteral("NOMECLASSE"), {0, 1, 150, 4}).bold();
    ReportGroup &grupo = itens.addGroup(QStringLiteral("NOMEGRUPO"), 6);
    grupo.header().label(QStringLiteral("Grupo:"), {0, 1, 14, 4}).bold();
    grupo.header().field(QStringLiteral("NOMEGRUPO"), {15, 1, 150, 4}).bold();
    ReportBand &totais = grupo.footer(10);
    totais.label(QStringLiteral("Totais de Itens Positivos:"), {0, 1, 50, 4}).bold();
    totais.aggregate(AggregateFunction::Sum, [](const PrintContext &c) { return ajuste(c) > Decimal() ? 1 : 0; },
                     {51, 1, 20, 4});
    totais.label(QStringLiteral("Totais de Itens Negativos:"), {0, 5, 50, 4}).bold();
    totais.aggregate(AggregateFunction::Sum, [](const PrintContext &c) { return ajuste(c) < Decimal() ? 1 : 0; },
                     {51, 5, 20, 4});

    ReportBand &linha = itens.band();
    linha.field(QStringLiteral("CODIGO"), {0, 0.5, 20, 4});
    linha.field(QStringLiteral("A_NOME"), {21, 0.5, 90, 4}).named(QStringLiteral("d_Descricao"));
    linha.field(QStringLiteral("NOMEMEDIDA"), {112, 0.5, 20, 4}).named(QStringLiteral("d_Unidade"));
    linha.field(QStringLiteral("QUANTIDADE"), {133, 0.5, 18, 4}).alignRight().format(QStringLiteral("0.####")).named(QStringLiteral("d_Qtde"));
    linha.field(QStringLiteral("SALDO"), {152, 0.5, 18, 4}).alignRight().format(QStringLiteral("0.####")).named(QStringLiteral("d_Saldo"));
    linha.field(QStringLiteral("AJUSTE"), {171, 0.5, 19, 4}).alignRight().format(QStringLiteral("0.####")).named(QStringLiteral("d_Ajuste"));
    linha.label(RelatorioAjuste::Caixa, {21, 0.5, 30, 4}).named(QStringLiteral("d_Contagem"));
    linha.field(QStringLiteral("A_NOME"), {52, 0.5, 100, 4}).named(QStringLiteral("d_Descricao2"));
    linha.field(QStringLiteral("NOMEMEDIDA"), {153, 0.5, 37, 4}).named(QStringLiteral("d_Unidade2"));
    linha.background = MobiliaRelatorio::CorZebra();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);

    m_mobilia.Rodape(QStringLiteral("ListaAjuste"));
    beforePrint = [this](Report &) {
        m_motivo = RelatorioAjuste::Motivo(m_tr, m_numero);
        Itens.setParam(QStringLiteral("NUMERO"), m_numero);
        Itens.open();
    };
    afterPrint = [this](Report &) { Itens.close(); };
    Prepara(0, QString(), Forma::Completa);
}

void TListaAjuste::Prepara(qint64 numero, const QString &condicao, Forma forma, bool soDivergentes)
{
    m_numero = numero;
    const bool contagem = forma == Forma::Contagem;
    const QString divergentes =
        contagem && soDivergentes ? QStringLiteral(" AND ROUND(AJUSTEITEM.QUANTIDADE - AJUSTEITEM.SALDO, 2) <> 0") : QString();
    Itens.close();
    Itens.setSelectSql(RelatorioAjuste::Select(condicao + divergentes,
                                               QStringLiteral("ORDER BY NOMECLASSE, NOMEGRUPO, PRODUTOS.A_NOME")));
    title = contagem ? QStringLiteral("Lista p/ Contagem") : QStringLiteral("Ajuste de Produtos");
    if (ReportElement *t = element(QStringLiteral("w_Titulo")))
        t->text = title;
    for (const char *n : kCompleta)
        if (ReportElement *e = element(QLatin1String(n)))
            e->visible = !contagem;
    for (const char *n : kContagem)
        if (ReportElement *e = element(QLatin1String(n)))
            e->visible = contagem;
}
