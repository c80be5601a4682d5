#include "reportkit/RelatorioTabular.h"

#include "report/DataBand.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportGroup.h"

namespace {

void alinha(ReportElement &e, Qt::Alignment a)
{
    if (a & Qt::AlignHorizontal_Mask)
        e.alignment = (a & Qt::AlignHorizontal_Mask) | (e.alignment & Qt::AlignVertical_Mask);
}

ReportElement &celula(ReportBand &banda, const CelulaTabular &c)
{
    ReportElement &e = !c.campo.isEmpty() ? banda.field(c.campo, c.rect)
                       : c.funcao         ? banda.expression(c.funcao, c.rect)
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
    return e;
}

} // namespace

void RelatorioTabular::preenche(ReportBand &banda, const FaixaTabular &faixa) const
{
    if (!faixa.nome.isEmpty())
        banda.name = faixa.nome;
    for (const QLineF &l : faixa.linhas)
        banda.line(l);
    for (const CelulaTabular &c : faixa.celulas)
        celula(banda, c);
    if (faixa.yTotais < 0)
        return;
    for (const ColunaTabular &c : colunas) {
        if (!c.total)
            continue;
        const QRectF caixa = Milimetros::r(c.x, faixa.yTotais, c.largura);
        ReportElement &e = c.campo.isEmpty() ? banda.aggregate(AggregateFunction::Sum, c.funcao, caixa)
                                             : banda.sum(c.campo, caixa);
        alinha(e, c.alinhamento);
        e.bold();
        if (!c.formato.isEmpty())
            e.format(c.formato);
    }
}

void RelatorioTabular::poeTitulos(ReportBand &banda) const
{
    for (const ColunaTabular &c : colunas) {
        if (c.titulo.isEmpty())
            continue;
        ReportElement &e = banda.label(c.titulo, Milimetros::r(c.x, yTitulos, c.larguraTitulo > 0 ? c.larguraTitulo : c.largura));
        e.bold();
        alinha(e, c.alinhamentoTitulo ? c.alinhamentoTitulo : c.alinhamento);
        if (!c.nomeTitulo.isEmpty())
            e.named(c.nomeTitulo);
    }
}

RelatorioTabular::Bandas RelatorioTabular::monta(Report &relatorio, MobiliaRelatorio *mobilia) const
{
    Bandas b;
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
        if (b.grupos.empty() && titulos == Titulos::PrimeiroGrupo) {
            poeTitulos(grupo.header());
            b.titulos = &grupo.header();
        }
        b.grupos.push_back(&grupo);
    }

    ReportBand &linha = dados.band();
    if (!nomeLinha.isEmpty())
        linha.name = nomeLinha;
    for (const ColunaTabular &c : colunas)
        celula(linha, {.campo = c.campo,
                       .funcao = c.funcao,
                       .rect = Milimetros::r(c.x, yLinha, c.largura),
                       .alinhamento = c.alinhamento,
                       .formato = c.formato,
                       .nome = c.nome});

    for (size_t i = 0; i < grupos.size(); ++i)
        if (grupos[i].rodape.altura > 0)
            preenche(b.grupos[i]->footer(grupos[i].rodape.altura), grupos[i].rodape);

    if (sumario.altura > 0) {
        b.sumario = &relatorio.summary(sumario.altura);
        preenche(*b.sumario, sumario);
    }

    if (mobilia) {
        if (titulosCorRelatorio && b.titulos)
            mobilia->ColoreComCorRelatorio(*b.titulos);
        if (!rodape.isEmpty())
            mobilia->Rodape(rodape, corRodape);
    }
    return b;
}
