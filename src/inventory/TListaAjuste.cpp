/*
 * Lays out the adjustment list once and prints it in several forms. The constructor places the
 * columns of the full list and of the count sheet over the same row, and Prepara chooses the form
 * by switching elements on and off and rewriting the query. Printing then runs the query for the
 * stored number in beforePrint and closes it in afterPrint. Prepara must therefore be called
 * before each print that needs another number, condition or form.
 */
#include "inventory/TListaAjuste.h"

#include "inventory/RelatorioAjuste.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

#include "data/Decimal.h"
#include "data/FieldType.h"

#include <tuple>

namespace {

// Element names shown in the full form and hidden in the count forms; the second table is the
// reverse. They must match the names given to the columns, since Prepara skips a name it does not
// find and that element would then appear in both forms.
const char *const kCompleta[] = {"t_Qtde", "t_Saldo", "t_Ajuste", "d_Qtde", "d_Saldo", "d_Ajuste", "t_Descricao",
                                 "d_Descricao", "t_Unidade", "d_Unidade"};
const char *const kContagem[] = {"t_Contagem", "d_Contagem", "t_Descricao2", "d_Descricao2", "t_Unidade2", "d_Unidade2",
                                 "Contagem"};

// The adjustment of the row being printed, used by the counting cells of the group footer.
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

    RelatorioTabular t;
    // Each column starts one unit after the previous one ends: 0 + 20 leads to 21, 21 + 90 to 112,
    // 112 + 20 to 133. The three number columns go on the same way up to 171 + 19 = 190.
    t.colunas = {{.titulo = QStringLiteral("Código"), .campo = QStringLiteral("CODIGO"), .x = 0, .largura = 20},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 21, .largura = 90,
                  .nome = QStringLiteral("d_Descricao"), .nomeTitulo = QStringLiteral("t_Descricao")},
                 {.titulo = QStringLiteral("Unidade"), .campo = QStringLiteral("NOMEMEDIDA"), .x = 112, .largura = 20,
                  .nome = QStringLiteral("d_Unidade"), .nomeTitulo = QStringLiteral("t_Unidade")}};
    // The first tuple fixes the element type, and the braced entries after it are converted to
    // that type.
    for (const auto &[titulo, campo, x, largura, nome] :
         {std::tuple{"Qtde", "QUANTIDADE", 133.0, 18.0, "Qtde"}, {"Saldo", "SALDO", 152.0, 18.0, "Saldo"}, {"Ajuste", "AJUSTE", 171.0, 19.0, "Ajuste"}})
        t.colunas.push_back({.titulo = QString::fromLatin1(titulo), .campo = QString::fromLatin1(campo), .x = x, .largura = largura,
                             .alinhamento = Qt::AlignRight, .formato = QStringLiteral("0.####"),
                             .nome = QStringLiteral("d_") + QLatin1String(nome), .nomeTitulo = QStringLiteral("t_") + QLatin1String(nome)});
    // the count sheet's form prints over the same row
    for (ColunaTabular &c : RelatorioAjuste::ColunasContagem(QStringLiteral("Unidade")))
        t.colunas.push_back(std::move(c));
    t.fonte = &m_fonte;
    t.yLinha = 0.5;
    // Builds a label and a cell that gives 1 or 0 for each row and is summed, so the total is a
    // count of items and not of quantities. Adjustments of 3, -2, 0 and 5 give 2 positive and 1
    // negative; a zero enters neither.
    const auto quantos = [](const char *rotulo, double y, auto conta) {
        return std::vector<CelulaTabular>{
            {.texto = QString::fromUtf8(rotulo), .rect = Milimetros::r(0, y, 50), .negrito = true},
            {.funcao = [conta](const PrintContext &c) { return conta(ajuste(c)) ? 1 : 0; }, .rect = Milimetros::r(51, y, 20), .soma = true}};
    };
    std::vector<CelulaTabular> totais = quantos("Totais de Itens Positivos:", 1, [](const Decimal &d) { return d > Decimal(); });
    for (CelulaTabular &c : quantos("Totais de Itens Negativos:", 5, [](const Decimal &d) { return d < Decimal(); }))
        totais.push_back(std::move(c));
    // The order must follow the query's ORDER BY, class and then group, or the same heading would
    // come up more than once. The positions are also used below: 0 takes the report heading, 1 the
    // class colour and 2 the totals.
    t.grupos = {{.campo = QStringLiteral("NUMERO")},
                {.campo = QStringLiteral("NOMECLASSE"),
                 .cabecalho = {6, {}, {}, {{.campo = QStringLiteral("NOMECLASSE"), .rect = Milimetros::r(0, 1, 150), .negrito = true}}}},
                {.campo = QStringLiteral("NOMEGRUPO"),
                 .cabecalho = {6, {}, {}, {{.texto = QStringLiteral("Grupo:"), .rect = Milimetros::r(0, 1, 14), .negrito = true},
                                           {.campo = QStringLiteral("NOMEGRUPO"), .rect = Milimetros::r(15, 1, 150), .negrito = true}}},
                 .rodape = {10, {}, {}, totais}}};
    t.rodape = QStringLiteral("ListaAjuste");
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // The reason is passed as a function because m_motivo is filled only in beforePrint; a copy
    // taken here would be blank.
    RelatorioAjuste::Cabecalho(*bandas.grupos[0], [this] { return m_motivo; }, true);
    bandas.grupos[1]->header().background = QColor(0xA6, 0xCA, 0xF0); // sky blue
    // Kept so that Prepara can hide the totals in a blind count.
    m_totais = bandas.grupos[2]->footerBand();
    ReportBand &linha = bandas.dados->band();
    linha.background = MobiliaRelatorio::CorZebra();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);

    // The query is opened only at print time, with the number last given to Prepara, so the rows
    // and the reason belong to the same adjustment.
    beforePrint = [this](Report &) {
        m_motivo = RelatorioAjuste::Motivo(m_tr, m_numero);
        Itens.setParam(QStringLiteral("NUMERO"), m_numero);
        Itens.open();
    };
    afterPrint = [this](Report &) { Itens.close(); };
    // Must come last: it uses m_totais and looks up elements that exist only after monta. It
    // leaves the report in the full form until a caller chooses another.
    Prepara(0, QString(), Forma::Completa);
}

// Sets everything that depends on the form, in both directions, so one report object can go from
// count sheet to full list and back. The condition is joined to the query as SQL text, just as it
// is given.
void TListaAjuste::Prepara(qint64 numero, const QString &condicao, Forma forma, bool soDivergentes)
{
    m_numero = numero;
    const bool contagem = forma != Forma::Completa;
    // Differences are rounded to two places before the test: 10.004 against 10 rounds to 0 and is
    // left out, while 10.01 against 10 stays. The full form ignores soDivergentes.
    const QString divergentes =
        contagem && soDivergentes ? QStringLiteral(" AND ROUND(AJUSTEITEM.QUANTIDADE - AJUSTEITEM.SALDO, 2) <> 0") : QString();
    // Closed first, so that no rows of the previous query stay open while its text is replaced.
    Itens.close();
    Itens.setSelectSql(RelatorioAjuste::Select(condicao + divergentes,
                                               QStringLiteral("ORDER BY NOMECLASSE, NOMEGRUPO, PRODUTOS.A_NOME")));
    title = contagem ? QStringLiteral("Lista p/ Contagem") : QStringLiteral("Ajuste de Produtos");
    // The totals tell how many items are above or below the balance, which a blind count must not
    // reveal. The ordinary count sheet keeps them.
    m_totais->visible = forma != Forma::ContagemCega;
    if (ReportElement *t = element(QStringLiteral("w_Titulo")))
        t->text = title;
    for (const char *n : kCompleta)
        if (ReportElement *e = element(QLatin1String(n)))
            e->visible = !contagem;
    for (const char *n : kContagem)
        if (ReportElement *e = element(QLatin1String(n)))
            e->visible = contagem;
}
