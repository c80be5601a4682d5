/*
 * Prepares the product-analysis reports from the filter dialog and sends them to the screen or the
 * printer. Registration stores one function per title; when it runs, it fetches its report, copies
 * the dialog's choices into the query parameters and captions, and ends in sai. Three of the
 * reports share periodoECustos for the common parameters. The reports are reused between runs, so
 * a branch closes the query before setting parameters and assigns every value again, including the
 * blank ones.
 */
#include "stockreports/RamosAnaliseProdutos.h"

#include "data/FieldType.h"

#include "stockreports/PedidoProduto.h"
#include "stockreports/TCurvaABC.h"
#include "stockreports/TMediaEstocagem.h"
#include "stockreports/TRelCtrlLoteValidadeRastro.h"
#include "stockreports/TRelProdSemMov.h"
#include "stockreports/TRotatividade.h"

#include "core/TDados.h"
#include "stockreports/TFiltroData.h"

namespace {

// A range's bound as a whole number; none (no bound) for a range left on "Todos" over an
// empty list, refused with the dialog's message when the key typed is not a number.
QVariant limite(TFiltroData &f, FaixaFiltro::Tipo t, bool primeiro)
{
    const FaixaFiltro *r = f.faixa(t);
    if (!r)
        return {};
    const QVariant chave = primeiro ? r->chaveInicial() : r->chaveFinal();
    if (r->Todos && chave.toString().trimmed().isEmpty())
        return {};
    return f.InteiroFaixa(*r, primeiro);
}
QVariant inteiro1(TFiltroData &f, FaixaFiltro::Tipo t) { return limite(f, t, true); }
QVariant inteiro2(TFiltroData &f, FaixaFiltro::Tipo t) { return limite(f, t, false); }

// Makes the output itself and returns null instead of the report, so a branch ends with this call.
// Tags other than TagTela all become TagImpressora.
Report *sai(TFiltroData &f, Report &rel, int Tag, OpcoesSaida &opcoes)
{
    f.Saida(rel, Tag == FiltroRelatorio::TagTela ? FiltroRelatorio::TagTela : FiltroRelatorio::TagImpressora, opcoes);
    return nullptr;
}

// The period, cost-centre, class and stock parameters and the captions the ABC curve, the
// turnover and the average stocking share.
template <class R>
void periodoECustos(TFiltroData &f, R &rel)
{
    using T = FaixaFiltro::Tipo;
    // R needs a Produtos dataset with these parameter names, the two date captions and x_Classe1
    // and x_Classe2. The dataset is left closed, so opening it is a separate step that must come
    // after this one.
    rel.Produtos.close();
    rel.Produtos.setParam(QStringLiteral("inicio"), PedidoProduto::texto(f.w_Data1));
    rel.Produtos.setParam(QStringLiteral("fim"), PedidoProduto::texto(f.w_Data2));
    rel.Produtos.setParam(QStringLiteral("ccusto01"), inteiro1(f, T::Custos));
    // Either bound may be null, when the dialog lacks the range or it is left open.
    rel.Produtos.setParam(QStringLiteral("ccusto02"), inteiro2(f, T::Custos));
    rel.Produtos.setParam(QStringLiteral("tipo1"), inteiro1(f, T::Classe));
    rel.Produtos.setParam(QStringLiteral("tipo2"), inteiro2(f, T::Classe));
    rel.Produtos.setParam(QStringLiteral("stok"), f.EstoqueEscolhido());
    rel.Produtos.setParam(QStringLiteral("classeabc"), QString());
    rel.w_DataInicial = FiltroRelatorio::DataCurta(f.w_Data1);
    rel.w_DataFinal = FiltroRelatorio::DataCurta(f.w_Data2);
    const FaixaFiltro *custo = f.faixa(T::Custos);
    // These two captions carry the cost-centre range here, although the class range is also a
    // parameter of the query.
    rel.x_Classe1 = custo ? Convert::toString(custo->chaveInicial()) : QString();
    rel.x_Classe2 = custo ? Convert::toString(custo->chaveFinal()) : QString();
    // Copies the query text as it stands now, so changes to the SQL lines have to be made before
    // this call.
    f.Memo1 = rel.Produtos.selectSql();
}

// Sets up the curve, then walks the opened result once to add up the totals before printing. The
// order line, the grouping and the totals all depend on the same curve code, so they must change
// together.
Report *curvaABC(TFiltroData &f, TCurvaABC &rel, int Tag, OpcoesSaida &opcoes)
{
    using T = FaixaFiltro::Tipo;
    rel.Produtos.close();
    // The index is tested against the list first, so no selection (-1) counts as not being the
    // balance curve.
    const bool saldo = f.w_Intervalo >= 0 && f.w_Intervalo < f.w_IntervaloItens.size()
                       && f.w_IntervaloItens.at(f.w_Intervalo) == TFiltroData::CurvaDeSaldo;
    // The first match wins: the balance curve overrides both boxes, and cbGrupoCC overrides
    // cbAgruparGrupo.
    const QString curva = saldo                            ? QStringLiteral("S")
                          : f.marcada(QStringLiteral("cbGrupoCC"))      ? QStringLiteral("C")
                          : f.marcada(QStringLiteral("cbAgruparGrupo")) ? QStringLiteral("T")
                                                           : QString();
    const bool porValor = !f.CheckListBox2.empty() && f.CheckListBox2.front().marcado;
    const bool dividida = curva == u"C" || curva == u"T";
    const QString medida = porValor ? QStringLiteral("curvaabc.valor desc") : QStringLiteral("curvaabc.quantidade desc");
    rel.Produtos.selectSql()[2] = QStringLiteral("order by ") + (dividida ? QStringLiteral("curvaabc.grupo, ") : QString()) + medida;
    rel.MedidaPorValor(porValor);
    periodoECustos(f, rel);
    rel.Produtos.setParam(QStringLiteral("grupo1"), inteiro1(f, T::Grupo));
    rel.Produtos.setParam(QStringLiteral("grupo2"), inteiro2(f, T::Grupo));
    rel.Produtos.setParam(QStringLiteral("qtde"), f.marcada(QStringLiteral("w_normal")) ? QStringLiteral("0") : QStringLiteral("6"));
    rel.Produtos.setParam(QStringLiteral("curva"), curva);
    rel.w_Titulo = saldo ? QStringLiteral("Curva ABC de Saldo") : QStringLiteral("Curva ABC");
    rel.Produtos.open();
    rel.x_zebra = f.x_Zebra();
    // the totals the shares are taken of: the whole curve's, or each group's in print order
    rel.Total = Decimal();
    rel.ListaGrupo.clear();
    rel.TotalGrupo.clear();
    bool primeiro = true;
    int anterior = 0;
    for (rel.Produtos.first(); !rel.Produtos.eof(); rel.Produtos.next()) {
        const int grupo = rel.Produtos.fieldByName("GRUPO").value().toInt();
        // ListaGrupo and TotalGrupo pair up by index. For groups 1, 1, 2 with values 10, 5, 7 the
        // third row stores 15 for group 1 and restarts at zero. The flag primeiro lets a first
        // group numbered 0 still be listed.
        if (dividida && (primeiro || grupo != anterior)) {
            rel.ListaGrupo << QString::number(grupo);
            if (!primeiro)
                rel.TotalGrupo << rel.Total.toString();
            rel.Total = Decimal();
        }
        primeiro = false;
        anterior = grupo;
        rel.Total += rel.Produtos.fieldByName("VALOR").asDecimal();
    }
    // The last group has no following change to store its total (7 in the example above); an empty
    // result stores nothing. In an undivided curve Total holds the whole sum, 22.
    if (dividida && !primeiro)
        rel.TotalGrupo << rel.Total.toString();
    // The totals loop left the dataset at its end, so it goes back to the first row for printing.
    rel.Produtos.first();
    const CaixaFiltro *armazenar = f.caixa(QStringLiteral("cbTotalporSaida"));
    rel.Armazenar = armazenar && armazenar->visivel && armazenar->marcado ? QStringLiteral("SIM") : QString();
    return sai(f, rel, Tag, opcoes);
}

// One title serves two reports: the box for products without movement picks the first, and counts
// only while it is visible. That report takes the period as real dates besides the captions.
Report *giro(TFiltroData &f, const RelatoriosAnaliseProdutos &r, int Tag, OpcoesSaida &opcoes)
{
    const CaixaFiltro *semMov = f.caixa(QStringLiteral("CheckBox8"));
    if (semMov && semMov->visivel && semMov->marcado) {
        TRelProdSemMov &rel = r.semMovimento();
        rel.w_DataInicial = FiltroRelatorio::DataCurta(f.w_Data1);
        rel.w_DataFinal = FiltroRelatorio::DataCurta(f.w_Data2);
        rel.w_Data1 = f.w_Data1;
        rel.w_Data2 = f.w_Data2;
        return sai(f, rel, Tag, opcoes);
    }
    TRotatividade &rel = r.rotatividade();
    periodoECustos(f, rel);
    rel.x_Zebra = f.x_Zebra();
    return sai(f, rel, Tag, opcoes);
}

Report *mediaEstocagem(TFiltroData &f, TMediaEstocagem &rel, int Tag, OpcoesSaida &opcoes)
{
    periodoECustos(f, rel);
    rel.x_Zebra = f.x_Zebra();
    rel.Produtos.open();
    // Holds a pointer into the report, so the report must stay alive as long as the options are
    // used.
    opcoes.exportaTexto = &rel.Texto;
    return sai(f, rel, Tag, opcoes);
}

Report *loteValidade(TFiltroData &f, TRelCtrlLoteValidadeRastro &rel, int Tag, OpcoesSaida &opcoes)
{
    rel.Produtos.close();
    rel.Produtos.setParam(QStringLiteral("inicio"), PedidoProduto::texto(f.w_Data1));
    rel.Produtos.setParam(QStringLiteral("final"), PedidoProduto::texto(f.w_Data2));
    // this control is always of the running stock
    rel.Produtos.setParam(QStringLiteral("stok"), QString::number(f.dados().w_NumFarmacia));
    // The product condition travels as the value of a parameter, built from the dialog's choice,
    // and is not spliced into the query text.
    rel.Produtos.setParam(QStringLiteral("consulta"), CondicaoProduto(f.Escolha(), LayoutProduto::LoteValidade));
    rel.w_DataInicial = FiltroRelatorio::DataCurta(f.w_Data1);
    rel.w_DataFinal = FiltroRelatorio::DataCurta(f.w_Data2);
    rel.Produtos.open();
    f.Memo1 = rel.Produtos.selectSql();
    return sai(f, rel, Tag, opcoes);
}

} // namespace

// The lambdas capture r by value, which copies the getters although r is a reference, so they
// remain valid after this function returns. The getters run only when a branch does, which delays
// creating the report until then.
void RegistraRamosAnaliseProdutos(RelatoriosAnaliseProdutos relatorios)
{
    const auto registra = [&](const QString &titulo, TFiltroData::Ramo ramo, bool disponivel) {
        if (disponivel)
            TFiltroData::registraRamo(titulo, std::move(ramo));
    };
    const RelatoriosAnaliseProdutos &r = relatorios;
    registra(TFiltroData::CurvaABC,
             [r](TFiltroData &f, int Tag, OpcoesSaida &o) { return curvaABC(f, r.curvaABC(), Tag, o); },
             bool(r.curvaABC));
    // Both getters are required, since which report is wanted is known only when the branch runs.
    registra(TFiltroData::GiroAntiGiro, [r](TFiltroData &f, int Tag, OpcoesSaida &o) { return giro(f, r, Tag, o); },
             r.rotatividade && r.semMovimento);
    registra(TFiltroData::MediaEstocagem,
             [r](TFiltroData &f, int Tag, OpcoesSaida &o) { return mediaEstocagem(f, r.mediaEstocagem(), Tag, o); },
             bool(r.mediaEstocagem));
    registra(TFiltroData::LoteValidade,
             [r](TFiltroData &f, int Tag, OpcoesSaida &o) { return loteValidade(f, r.loteValidade(), Tag, o); },
             bool(r.loteValidade));
}
