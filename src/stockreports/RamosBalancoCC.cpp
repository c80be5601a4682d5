#include "stockreports/RamosBalancoCC.h"

#include "stockreports/PedidoProduto.h"
#include "stockreports/TBalancoEstoqueCC.h"
#include "stockreports/TBalancoEstoqueCCSaldo.h"
#include "stockreports/TFiltroData.h"

#include "core/Parametros.h"
#include "core/TDados.h"

namespace {

QString n(const char *nome) { return QString::fromLatin1(nome); }

// The query text with its parameters, for the filter's page "SQL".
QStringList textoSql(Dataset &ds)
{
    QStringList t = ds.selectSql();
    t << QStringLiteral("== Parametros ===============================================");
    for (const char *p : {"data1", "data2", "custo1", "custo2", "tipo1", "tipo2", "stok"})
        t << ds.params().byName(n(p)).value().toString();
    return t;
}

// Period, ranges and stock as both listings take them.
template <class R>
void parametros(TFiltroData &filtro, R &rel)
{
    using T = FaixaFiltro::Tipo;
    const FaixaFiltro &custo = *filtro.faixa(T::Custos);
    const FaixaFiltro &classe = *filtro.faixa(T::Classe);
    rel.Produtos.setParam(n("data1"), PedidoProduto::texto(filtro.w_Data1));
    rel.Produtos.setParam(n("data2"), PedidoProduto::texto(filtro.w_Data2));
    rel.Produtos.setParam(n("custo1"), custo.inteiro1());
    rel.Produtos.setParam(n("custo2"), custo.inteiro2());
    rel.Produtos.setParam(n("tipo1"), classe.inteiro1());
    rel.Produtos.setParam(n("tipo2"), classe.inteiro2());
    rel.Produtos.setParam(n("stok"), filtro.EstoqueEscolhido());
    rel.CustoGeral = filtro.marcada(n("cbCustoGeral"));
    rel.w_DataInicial = filtro.w_Data1.toString(n("dd/MM/yyyy"));
    rel.w_DataFinal = filtro.w_Data2.toString(n("dd/MM/yyyy"));
    rel.x_Classe1 = QString::number(custo.inteiro1());
    rel.x_Classe2 = QString::number(custo.inteiro2());
}

QString nomeEstoque(TFiltroData &filtro, int estoque)
{
    Dataset &e = filtro.dados().Estoque();
    if (!e.active())
        e.open();
    return e.locate(n("ESTOQUE"), estoque) ? e.fieldByName(n("A_NOME")).asString().trimmed() : QString();
}

} // namespace

Report *RamoListagemResumida(TFiltroData &filtro, TBalancoEstoqueCC &rel, int Tag, OpcoesSaida &opcoes)
{
    Q_UNUSED(Tag);
    const EscolhaCondicao escolha = filtro.Escolha();
    const std::optional<QString> tipos = CondicaoTipos(escolha, DestinoCondicao::ListagemResumida);
    if (!tipos)
        return nullptr;

    rel.QRLabel1 = QStringLiteral("Centro de Custo:");
    rel.QRLabel14 = QStringLiteral("Total do C. Custo:");
    rel.Grupo1NovaPagina = filtro.marcada(n("CheckBox3"));
    const CaixaFiltro *total = filtro.caixa(n("cbTotalporSaida"));
    rel.PrecoVenda = total && total->visivel && total->marcado;
    rel.Produtos.close();
    rel.QRLabel27 = QStringLiteral("Saldo");
    rel.Inflacao = 1.0;
    rel.QRLabel11 = QStringLiteral("Produto");
    rel.SoProduto = false;
    rel.ExpressaoGrupo1 = n("A_NOME");
    QStringList &sql = rel.Produtos.selectSql();
    sql[0] = QStringLiteral(
        "select balancoccusto.codigomm, produtos.ORTESEPROTESE, produtos.classeabc, cast(avg(balancoccusto.unitario) "
        "as float) unitario, produtos.a_nome AS produto, classes.AGRUPAMENTO, produtos.saldoanterior, "
        "produtos.saldoanterior1, produtos.saldoanterior2, produtos.saldoanterior3, produtos.psaldoant, "
        "produtos.codpublico, cast(sum(balancoccusto.saida) as float) saida, cast(sum(balancoccusto.devolucao) as "
        "float) devolucao from balancoccusto(:data1, :data2, :custo1, :custo2, :tipo1, :tipo2, :stok, :classeabc)");
    sql[7] = QStringLiteral(
        "group by balancoccusto.codigomm, produtos.classeabc, produtos.a_nome, produtos.ORTESEPROTESE, "
        "Classes.AGRUPAMENTO, produtos.saldoanterior, produtos.saldoanterior1, produtos.saldoanterior2, "
        "produtos.saldoanterior3, produtos.psaldoant, produtos.codpublico");
    sql[8] = QStringLiteral("order by produtos.classeabc, produtos.a_nome");
    // one list of products, without cost-centre groups
    rel.QRGroup1 = rel.QRBand3 = rel.QRGroup3 = rel.QRBand4 = false;
    sql[6] = CondicaoWhere(escolha, DestinoCondicao::ListagemResumida, *tipos);

    parametros(filtro, rel);
    rel.PrecoUltimaCompra =
        filtro.w_TodosEstoques && LeParametroUsuario(QStringLiteral("UltEntradaCompra"), QStringLiteral("main")).trimmed() == u"S";
    rel.TipoExcel = false;
    const int estoque = filtro.EstoqueEscolhido();
    rel.w_Titulo = estoque > 0 ? QStringLiteral("Saídas do Estoque - ") + nomeEstoque(filtro, estoque)
                               : QStringLiteral("Saídas do Estoque - Geral");

    const bool agruparClasse = filtro.marcada(n("cbAgruparGrupo"));
    rel.QRGroup2Visivel = agruparClasse;
    rel.cbAgruparGrupo = !agruparClasse;
    const bool agruparGrupo = filtro.marcada(n("AgruparSubGrupo"));
    rel.QRGroup3Visivel = agruparGrupo;
    rel.AgruparSubGrupo = !agruparGrupo;

    rel.Simples = filtro.marcada(n("cbModeloSimple"));
    rel.Variavel1 = n("CODIGOMM");
    rel.Variavel3 = n("PRODUTO");
    rel.ColunaConsumo = QStringLiteral("Consumo");
    if (rel.Simples) {
        rel.Variavel2 = filtro.Parametro && filtro.Parametro(n("RelCodPublico")).trimmed() == u"S" ? n("DescProduto")
                                                                                                  : n("PRODUTO");
        rel.QRLabel27 = QStringLiteral("Consumo");
    }
    rel.cbUnidade = filtro.marcada(n("cbColunaUnidade"));
    rel.x_Zebra = filtro.x_Zebra();
    filtro.Memo1 = textoSql(rel.Produtos);
    rel.Produtos.open();
    opcoes.arquivoPdf = QStringLiteral("ListagemResumidaSaida.pdf");
    opcoes.exportaTexto = &rel.Texto;
    return &rel;
}

Report *RamoListagemSaldoMaximo(TFiltroData &filtro, TBalancoEstoqueCCSaldo &rel, int Tag, OpcoesSaida &opcoes)
{
    const EscolhaCondicao escolha = filtro.Escolha();
    const std::optional<QString> tipos = CondicaoTipos(escolha, DestinoCondicao::ListagemSaldoMaximo);
    if (!tipos)
        return nullptr;
    rel.Produtos.close();
    QStringList &sql = rel.Produtos.selectSql();
    sql[0] = QStringLiteral(
        "select balancoccusto.codigomm, cast(avg(balancoccusto.unitario) as float) unitario,  produtos.a_nome produto, "
        "produtos.classeabc, produtos.saldoanterior, produtos.saldoanterior1, produtos.saldoanterior2, "
        "produtos.saldoanterior3, produtos.psaldoant, produtos.codpublico, cast(sum(balancoccusto.saida) as float) "
        "saida, cast(sum(balancoccusto.devolucao) as float) devolucao from balancoccustoSALDOMAXIMO(:data1, :data2, "
        ":custo1, :custo2, :tipo1, :tipo2, :stok) balancoccusto ");
    sql[7] = QStringLiteral(
        "group by balancoccusto.codigomm, produtos.a_nome, produtos.classeabc, produtos.saldoanterior, "
        "produtos.saldoanterior1, produtos.saldoanterior2, produtos.saldoanterior3, produtos.psaldoant, "
        "produtos.codpublico");
    sql[8] = QStringLiteral("order by produtos.classeabc, produtos.a_nome");
    sql[6] = CondicaoWhere(escolha, DestinoCondicao::ListagemSaldoMaximo, *tipos);
    rel.QRLabel27 = QStringLiteral("Saida");
    parametros(filtro, rel);
    rel.x_Zebra = filtro.x_Zebra();
    filtro.Memo1 = textoSql(rel.Produtos);
    rel.Produtos.open();
    opcoes.exportaTexto = &rel.Texto;
    filtro.Saida(rel, Tag == FiltroRelatorio::TagTela ? FiltroRelatorio::TagTela : FiltroRelatorio::TagImpressora,
                 opcoes);
    return nullptr;
}

void RegistraRamosBalancoCC(std::function<TBalancoEstoqueCC &()> balanco,
                            std::function<TBalancoEstoqueCCSaldo &()> saldoMaximo)
{
    TFiltroData::registraRamo(TFiltroData::ListagemResumida,
                              [balanco](TFiltroData &f, int Tag, OpcoesSaida &o) {
                                  return RamoListagemResumida(f, balanco(), Tag, o);
                              });
    TFiltroData::registraRamo(TFiltroData::ListagemSaldoMaximo,
                              [saldoMaximo](TFiltroData &f, int Tag, OpcoesSaida &o) {
                                  return RamoListagemSaldoMaximo(f, saldoMaximo(), Tag, o);
                              });
}
