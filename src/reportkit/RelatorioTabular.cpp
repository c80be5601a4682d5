/*
 * Turns a table described as data into bands and elements of the report engine. monta works down
 * the layout: titles, groups, row, continuation lines, sub-tables, group footers, summary and page
 * footer, while the helpers before it each fill a band handed to them. Titles, values and sums of
 * a column meet in a spreadsheet through the key from chave, so every helper placing them must
 * receive the same column and prefix. The description is read and never changed; the bands built
 * are handed back for the report to extend.
 */
#include "reportkit/RelatorioTabular.h"

#include "report/DataBand.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportGroup.h"

namespace {

// Replaces the horizontal part and keeps the element's vertical alignment; a value with no
// horizontal flag changes nothing.
void alinha(ReportElement &e, Qt::Alignment a)
{
    if (a & Qt::AlignHorizontal_Mask)
        e.alignment = (a & Qt::AlignHorizontal_Mask) | (e.alignment & Qt::AlignVertical_Mask);
}

ReportElement &celula(ReportBand &banda, const CelulaTabular &c)
{
    // A sum is decided first, then `campo` wins over `funcao` and `funcao` over `texto`. A cell
    // with both a field and a function therefore ignores the function.
    ReportElement &e = c.soma ? (c.campo.isEmpty() ? banda.aggregate(AggregateFunction::Sum, c.funcao, c.rect)
                                                   : banda.sum(c.campo, c.rect))
                       : !c.campo.isEmpty() ? banda.field(c.campo, c.rect)
                       : c.funcao           ? banda.expression(c.funcao, c.rect)
                                            : banda.label(c.texto, c.rect);
    alinha(e, c.alinhamento);
    if (!c.formato.isEmpty())
        e.format(c.formato);
    if (c.negrito)
        e.bold();
    if (c.italico)
        e.italic();
    if (!c.nome.isEmpty())
        e.named(c.nome);
    if (!c.coluna.isEmpty())
        e.under(c.coluna);
    e.cell(c.tipo);
    return e;
}

// The key of a column in a spreadsheet, which its title, its values and its sums share; a
// sub-table's columns apart from the table's, unless the report names the key itself (for the
// totals of other bands under a sub-table's column).
QString chave(const ColunaTabular &c, const QString &parte)
{
    if (!c.coluna.isEmpty())
        return c.coluna;
    // The first non-empty of field, name and title is the key; a column with none of them at x =
    // 12 gets "@12". The prefix goes in front of this derived key, while a key set in `coluna` is
    // returned above without it, so that other bands can match it.
    const QString k = !c.campo.isEmpty() ? c.campo
                      : !c.nome.isEmpty()  ? c.nome
                      : !c.titulo.isEmpty() ? c.titulo
                                            : QStringLiteral("@%1").arg(c.x);
    return parte + k;
}

// The value of a highlighted column: two cells over the same box, each printing it only for
// the rows of its colour.
void poeDestacada(ReportBand &linha, const ColunaTabular &c, double y, const QString &parte)
{
    // The field name is captured by value because the element keeps the function and calls it
    // after this routine has returned.
    const ValueFunction valor = c.campo.isEmpty() ? c.funcao : [campo = c.campo](const PrintContext &p) { return p.value(campo); };
    // For a row where `destaque` holds, the first cell yields an empty value and the second prints
    // in `corDestaque`; for other rows it is the reverse. Both cells carry the same key, so they
    // fall in one spreadsheet column.
    for (bool destacada : {false, true}) {
        ReportElement &e = celula(linha, {.funcao = [valor, destaque = c.destaque, destacada](const PrintContext &p) {
                                              return destaque(p) == destacada ? valor(p) : QVariant();
                                          },
                                          .rect = Milimetros::r(c.x, y, c.largura, c.altura > 0 ? c.altura : 4),
                                          .alinhamento = c.alinhamento,
                                          .formato = c.formato,
                                          .negrito = c.negrito,
                                          .coluna = chave(c, parte),
                                          .tipo = c.tipo});
        e.textColor(destacada ? c.corDestaque : QColor(Qt::black));
    }
}

// The value of a column printed as a barcode.
void poeBarras(ReportBand &linha, const ColunaTabular &c, double y, const QString &parte)
{
    ReportElement &e = linha.barcode(*c.barras, c.campo, Milimetros::r(c.x, y, c.largura, c.altura > 0 ? c.altura : 4));
    // Auto becomes Identifier for a barcode, while a kind the column sets itself is kept.
    e.under(chave(c, parte)).cell(c.tipo == CellKind::Auto ? CellKind::Identifier : c.tipo);
    // Here a function replaces the field's value, the opposite of the precedence in celula.
    if (c.funcao)
        e.value = c.funcao;
    if (c.textoBarras)
        e.withText();
    if (!c.nome.isEmpty())
        e.named(c.nome);
}

void poeColunas(ReportBand &linha, const std::vector<ColunaTabular> &colunas, double yLinha, const QString &parte = {})
{
    for (const ColunaTabular &c : colunas) {
        // Zero is a real position at the top of the band, so just a negative `y` falls back to the
        // line's.
        const double y = c.y >= 0 ? c.y : yLinha;
        // Barcodes are tested before highlighting: a column with both prints as a barcode and its
        // `destaque` is not consulted.
        if (c.barras) {
            poeBarras(linha, c, y, parte);
            continue;
        }
        if (c.destaque) {
            poeDestacada(linha, c, y, parte);
            continue;
        }
        ReportElement &e = celula(linha, {.texto = c.texto,
                                          .campo = c.campo,
                                          .funcao = c.funcao,
                                          .rect = Milimetros::r(c.x, y, c.largura, c.altura > 0 ? c.altura : 4),
                                          .alinhamento = c.alinhamento,
                                          .formato = c.formato,
                                          .negrito = c.negrito,
                                          .nome = c.nome,
                                          .coluna = chave(c, parte),
                                          .tipo = c.tipo});
        if (c.quebra)
            e.wrap();
    }
}

void poeTitulosDe(ReportBand &banda, const std::vector<ColunaTabular> &colunas, double y, bool italico,
                  const QString &parte = {})
{
    for (const ColunaTabular &c : colunas) {
        // A column whose title is computed has an empty `titulo`, so both must be missing before
        // it is skipped.
        if (c.titulo.isEmpty() && !c.funcaoTitulo)
            continue;
        const QRectF caixa = Milimetros::r(c.x, c.yTitulo >= 0 ? c.yTitulo : y, c.larguraTitulo > 0 ? c.larguraTitulo : c.largura,
                                           c.alturaTitulo > 0 ? c.alturaTitulo : 4);
        ReportElement &e = c.funcaoTitulo ? banda.expression(c.funcaoTitulo, caixa) : banda.label(c.titulo, caixa);
        // The title breaks within the fixed height given, unlike a row text with `quebra`, whose
        // box grows.
        if (c.alturaTitulo > 0)
            e.wrap(false);
        if (italico)
            e.italic();
        else
            e.bold();
        // Testing the horizontal bits makes a title alignment that is purely vertical count as
        // unset, and the column's is used.
        alinha(e, c.alinhamentoTitulo & Qt::AlignHorizontal_Mask ? c.alinhamentoTitulo : c.alinhamento);
        if (!c.nomeTitulo.isEmpty())
            e.named(c.nomeTitulo);
        e.titleOf(chave(c, parte));
    }
}

// The sums of the columns marked `total`, each under its column at `y`.
void poeTotais(ReportBand &banda, const std::vector<ColunaTabular> &colunas, double y, const QString &parte = {})
{
    for (const ColunaTabular &c : colunas) {
        if (!c.total)
            continue;
        const QRectF caixa = Milimetros::r(c.x, y, c.largura);
        // The field comes before the function, as in celula, so the sum adds the same value a
        // plain column prints.
        ReportElement &e = c.campo.isEmpty() ? banda.aggregate(AggregateFunction::Sum, c.funcao, caixa)
                                             : banda.sum(c.campo, caixa);
        alinha(e, c.alinhamento);
        e.bold();
        if (!c.formato.isEmpty())
            e.format(c.formato);
        if (!c.nomeTotal.isEmpty())
            e.named(c.nomeTotal);
        e.under(chave(c, parte)).cell(c.tipo);
    }
}

// Places rules and cells but no sums: which columns are totalled depends on the caller, since a
// sub-table sums its own and not the table's.
void poeCelulas(ReportBand &banda, const FaixaTabular &faixa)
{
    if (!faixa.nome.isEmpty())
        banda.name = faixa.nome;
    for (const QLineF &l : faixa.linhas)
        banda.line(l, faixa.espessuraLinhas);
    for (const CelulaTabular &c : faixa.celulas)
        celula(banda, c);
}

// A sub-table's columns are told apart from the table's by where its rows come from, which
// its titles placed apart (titulosEm) share.
QString parteDe(const SubTabela &sub)
{
    // The prefix is the source's address in hexadecimal, as "sub7f10:", so it holds within a run
    // and must not be stored. Two sub-tables over one source get the same prefix, and their
    // columns of the same field then share a key.
    return QStringLiteral("sub%1:").arg(quintptr(sub.fonte), 0, 16);
}

} // namespace

GrupoTabular GrupoRotulado(const QString &campo, const QString &rotulo, double x, double larguraRotulo,
                           double larguraValor, const QString &valor, double altura, double y)
{
    // With x = 0 and larguraRotulo = 16 the caption spans 0 to 16 mm and the value starts at 17.
    // The header's values are positional (height, name, rules, cells), so they depend on the field
    // order of FaixaTabular. The footer keeps height 0, which means no footer band until the
    // caller gives it one.
    return {.campo = campo,
            .cabecalho = {altura,
                          {},
                          {},
                          {{.texto = rotulo, .rect = Milimetros::r(x, y, larguraRotulo, 4.5), .negrito = true},
                           {.campo = valor.isEmpty() ? campo : valor,
                            .rect = Milimetros::r(x + larguraRotulo + 1, y, larguraValor, 4.5),
                            .negrito = true}}}};
}

void RelatorioTabular::preenche(ReportBand &banda, const FaixaTabular &faixa) const
{
    poeCelulas(banda, faixa);
    if (faixa.yTotais < 0)
        return;
    poeTotais(banda, colunas, faixa.yTotais);
    // Sums of the continuation lines share the height of the table's own, so totalled columns at
    // the same `x` would print over each other.
    for (const LinhaTabular &l : linhasSeguintes)
        poeTotais(banda, l.colunas, faixa.yTotais);
}

void RelatorioTabular::poeTitulos(ReportBand &banda) const
{
    poeTitulosDe(banda, colunas, yTitulos, false);
    for (const LinhaTabular &l : linhasSeguintes)
        poeTitulosDe(banda, l.colunas, yTitulos, false);
}

// A caption of the titles' band placed among the lines ("Movimentação" over the columns it
// groups) heads the titles under it; in a spreadsheet the titles are written once, so it is no
// row of its own.
static void poeLegendas(ReportBand &banda, const FaixaTabular &faixa)
{
    for (const CelulaTabular &c : faixa.celulas) {
        ReportElement &e = celula(banda, c);
        // A caption is a fixed text with neither a key nor a kind of its own; giving a cell
        // `coluna` or an explicit `tipo` keeps it in the spreadsheet.
        if (c.campo.isEmpty() && !c.funcao && !c.soma && c.coluna.isEmpty() && c.tipo == CellKind::Auto)
            e.cell(CellKind::Omitted);
    }
}

void RelatorioTabular::titulosEm(ReportBand &banda) const
{
    // Just the cells of `faixaTitulos` are placed; its name, rules and height are not applied, and
    // the receiving band keeps its own.
    poeLegendas(banda, faixaTitulos);
    poeTitulos(banda);
}

void RelatorioTabular::titulosEm(ReportBand &banda, const SubTabela &sub)
{
    poeLegendas(banda, sub.faixaTitulos);
    // The prefix comes from `sub.fonte`, so the source must already be set, and be the one given
    // to monta, for these titles to match the rows' keys.
    poeTitulosDe(banda, sub.colunas, sub.yTitulos, sub.titulosItalico, parteDe(sub));
}

RelatorioTabular::Bandas RelatorioTabular::monta(Report &relatorio, MobiliaRelatorio *mobilia) const
{
    Bandas b;
    // PrimeiroGrupo is handled in the group loop below; with Nenhum no band is made and
    // `b.titulos` stays null.
    if (titulos == Titulos::CabecalhoColunas || titulos == Titulos::Titulo) {
        ReportBand &t = titulos == Titulos::Titulo ? relatorio.titleBand(faixaTitulos.altura)
                                                   : relatorio.columnHeader(faixaTitulos.altura);
        preenche(t, faixaTitulos);
        poeTitulos(t);
        b.titulos = &t;
    }

    DataBand &dados = relatorio.detail(fonte, alturaLinha);
    b.dados = &dados;
    for (const GrupoTabular &g : grupos) {
        ReportGroup &grupo = g.campo.isEmpty() ? dados.addGroup(g.chave, g.cabecalho.altura)
                                               : dados.addGroup(g.campo, g.cabecalho.altura);
        if (!g.nome.isEmpty())
            grupo.name = g.nome;
        preenche(grupo.header(), g.cabecalho);
        // The list is empty only while the outermost group is handled, so the push at the end of
        // the loop must stay after this test. A table without groups prints no titles in this mode
        // and leaves `b.titulos` null.
        if (b.grupos.empty() && titulos == Titulos::PrimeiroGrupo) {
            poeTitulos(grupo.header());
            b.titulos = &grupo.header();
        }
        b.grupos.push_back(&grupo);
    }

    ReportBand &linha = dados.band();
    if (!nomeLinha.isEmpty())
        linha.name = nomeLinha;
    poeColunas(linha, colunas, yLinha);
    ReportBand *anterior = &linha;
    for (const LinhaTabular &l : linhasSeguintes) {
        // Each line hangs from the one before it, not from the row: two lines give row, first,
        // second, which keeps them in order.
        ReportBand &seguinte = anterior->child(l.altura);
        if (!l.nome.isEmpty())
            seguinte.name = l.nome;
        poeColunas(seguinte, l.colunas, l.y);
        b.linhasSeguintes.push_back(&seguinte);
        anterior = &seguinte;
    }

    for (const SubTabela &st : subTabelas) {
        DataBand &sub = dados.addSubDetail(st.fonte, st.alturaLinha);
        if (!st.nomeLinha.isEmpty())
            sub.band().name = st.nomeLinha;
        if (st.faixaTitulos.altura > 0) {
            ReportBand &cab = sub.header(st.faixaTitulos.altura);
            preenche(cab, st.faixaTitulos);
            poeTitulosDe(cab, st.colunas, st.yTitulos, st.titulosItalico, parteDe(st));
        }
        poeColunas(sub.band(), st.colunas, st.yLinha, parteDe(st));
        if (st.rodape.altura > 0) {
            ReportBand &rodapeSub = sub.footer(st.rodape.altura);
            // preenche would total the table's columns here, so the cells are placed alone and the
            // sub-table's sums follow with its own prefix.
            poeCelulas(rodapeSub, st.rodape);
            if (st.rodape.yTotais >= 0)
                poeTotais(rodapeSub, st.colunas, st.rodape.yTotais, parteDe(st));
        }
        b.subTabelas.push_back(&sub);
    }

    // The loop above pushed one group for each entry in the same order, so index i names the same
    // group in both lists.
    for (size_t i = 0; i < grupos.size(); ++i)
        if (grupos[i].rodape.altura > 0)
            preenche(b.grupos[i]->footer(grupos[i].rodape.altura), grupos[i].rodape);

    if (sumario.altura > 0) {
        b.sumario = &relatorio.summary(sumario.altura);
        preenche(*b.sumario, sumario);
    }

    if (mobilia) {
        // The title band may be null, so it is tested first. With PrimeiroGrupo the coloured band
        // is the whole header of the first group, its own cells included.
        if (titulosCorRelatorio && b.titulos)
            mobilia->ColoreComCorRelatorio(*b.titulos);
        // Without the furniture no page footer is made, even when `rodape` is set.
        if (!rodape.isEmpty())
            mobilia->Rodape(rodape, corRodape);
    }
    return b;
}
