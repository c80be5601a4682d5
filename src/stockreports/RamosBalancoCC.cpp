/*
 * Prepares two listings of stock outflow per product from the filter dialog, each fed by a stored
 * procedure over a period and ranges of cost centres and classes. Both branches follow one path:
 * get the type condition, rewrite fixed lines of the report's query, let DefineFiltro take the
 * dialog's values, record the query for display and open it. They part at the end, as the summary
 * returns its report while the maximum-balance listing makes its own output and returns null.
 */
#include "stockreports/RamosBalancoCC.h"

#include "stockreports/TBalancoEstoqueCC.h"
#include "stockreports/TBalancoEstoqueCCSaldo.h"
#include "stockreports/TFiltroData.h"

#include "core/Parametros.h"
#include "core/TDados.h"

namespace {

// The query text with its parameters, for the filter's page "SQL".
QStringList textoSql(Dataset &ds)
{
    // Works on a copy, so the lines added for display never reach the query that is run. The query
    // must have all seven parameters named below.
    QStringList t = ds.selectSql();
    t << QStringLiteral("== Parametros ===============================================");
    for (const char *p : {"data1", "data2", "custo1", "custo2", "tipo1", "tipo2", "stok"})
        t << ds.params().byName(QString::fromLatin1(p)).value().toString();
    return t;
}

// Looks the stock up in the shared dataset, which is opened if needed and then left open, on the
// row found. An unknown number gives an empty name.
QString nomeEstoque(TFiltroData &filtro, int estoque)
{
    Dataset &e = filtro.dados().Estoque();
    if (!e.active())
        e.open();
    return e.locate(QStringLiteral("ESTOQUE"), estoque) ? e.fieldByName("A_NOME").asString().trimmed() : QString();
}

} // namespace

// Sets the report up and opens its query, but makes no output; Tag is therefore not used.
Report *RamoListagemResumida(TFiltroData &filtro, TBalancoEstoqueCC &rel, int Tag, OpcoesSaida &opcoes)
{
    Q_UNUSED(Tag);
    const EscolhaCondicao escolha = filtro.Escolha();
    // Without a type condition the branch ends here, before the report has been touched.
    const std::optional<QString> tipos = CondicaoTipos(escolha, DestinoCondicao::ListagemResumida);
    if (!tipos)
        return nullptr;

    rel.QRLabel1 = QStringLiteral("Centro de Custo:");
    rel.QRLabel14 = QStringLiteral("Total do C. Custo:");
    rel.Grupo1NovaPagina = filtro.marcada(QStringLiteral("CheckBox3"));
    const CaixaFiltro *total = filtro.caixa(QStringLiteral("cbTotalporSaida"));
    // A hidden box counts as unmarked, even when its mark is still set.
    rel.PrecoVenda = total && total->visivel && total->marcado;
    rel.Produtos.close();
    rel.QRLabel27 = QStringLiteral("Saldo");
    rel.Inflacao = 1.0;
    rel.QRLabel11 = QStringLiteral("Produto");
    rel.SoProduto = false;
    rel.ExpressaoGrupo1 = QStringLiteral("A_NOME");
    QStringList &sql = rel.Produtos.selectSql();
    sql[0] = QStringLiteral(
        "select balancoccusto.codigomm, produtos.ORTESEPROTESE, produtos.classeabc, cast(avg(balancoccusto.unitario) "
        "as float) unitario, produtos.a_nome AS produto, classes.AGRUPAMENTO, produtos.saldoanterior, "
        "produtos.saldoanterior1, produtos.saldoanterior2, produtos.saldoanterior3, produtos.psaldoant, "
        "produtos.codpublico, cast(sum(balancoccusto.saida) as float) saida, cast(sum(balancoccusto.devolucao) as "
        "float) devolucao from balancoccusto(:data1, :data2, :custo1, :custo2, :tipo1, :tipo2, :stok, :classeabc)");
    // Each plain column of the select list has to appear here too, or Firebird refuses the query;
    // a column added above needs adding here.
    sql[7] = QStringLiteral(
        "group by balancoccusto.codigomm, produtos.classeabc, produtos.a_nome, produtos.ORTESEPROTESE, "
        "Classes.AGRUPAMENTO, produtos.saldoanterior, produtos.saldoanterior1, produtos.saldoanterior2, "
        "produtos.saldoanterior3, produtos.psaldoant, produtos.codpublico");
    sql[8] = QStringLiteral("order by produtos.classeabc, produtos.a_nome");
    // one list of products, without cost-centre groups
    rel.QRGroup1 = rel.QRBand3 = rel.QRGroup3 = rel.QRBand4 = false;
    sql[6] = CondicaoWhere(escolha, DestinoCondicao::ListagemResumida, *tipos);

    rel.DefineFiltro(filtro);
    // The user parameter is read only when all stocks are chosen; for a single stock the result is
    // false at once.
    rel.PrecoUltimaCompra =
        filtro.w_TodosEstoques && LeParametroUsuario(QStringLiteral("UltEntradaCompra"), QStringLiteral("main")).trimmed() == u"S";
    rel.TipoExcel = false;
    const int estoque = filtro.EstoqueEscolhido();
    // Stock 0 or below means no single stock and gives the "Geral" title; a positive number is
    // shown by its name.
    rel.w_Titulo = estoque > 0 ? QStringLiteral("Saídas do Estoque - ") + nomeEstoque(filtro, estoque)
                               : QStringLiteral("Saídas do Estoque - Geral");

    const bool agruparClasse = filtro.marcada(QStringLiteral("cbAgruparGrupo"));
    // Each box sets two opposite flags, here and for the sub-group below: marking it makes
    // QRGroup2Visivel true and cbAgruparGrupo false. Keep the pairs in step.
    rel.QRGroup2Visivel = agruparClasse;
    rel.cbAgruparGrupo = !agruparClasse;
    const bool agruparGrupo = filtro.marcada(QStringLiteral("AgruparSubGrupo"));
    rel.QRGroup3Visivel = agruparGrupo;
    rel.AgruparSubGrupo = !agruparGrupo;

    rel.Simples = filtro.marcada(QStringLiteral("cbModeloSimple"));
    rel.Variavel1 = QStringLiteral("CODIGOMM");
    rel.Variavel3 = QStringLiteral("PRODUTO");
    rel.ColunaConsumo = QStringLiteral("Consumo");
    if (rel.Simples) {
        // Parametro may be unset, and calling an empty std::function throws, so it is tested
        // first; the column then falls back to PRODUTO.
        rel.Variavel2 = filtro.Parametro && filtro.Parametro(QStringLiteral("RelCodPublico")).trimmed() == u"S" ? QStringLiteral("DescProduto")
                                                                                                  : QStringLiteral("PRODUTO");
        // Replaces the "Saldo" heading set earlier, so this has to come after it.
        rel.QRLabel27 = QStringLiteral("Consumo");
    }
    rel.cbUnidade = filtro.marcada(QStringLiteral("cbColunaUnidade"));
    rel.x_Zebra = filtro.x_Zebra();
    // Taken after DefineFiltro and the last change to the query lines, so the text shown matches
    // what is opened next.
    filtro.Memo1 = textoSql(rel.Produtos);
    rel.Produtos.open();
    opcoes.arquivoPdf = QStringLiteral("ListagemResumidaSaida.pdf");
    opcoes.exportaTexto = &rel.Texto;
    return &rel;
}

// Follows the summary's steps with another procedure and fewer options, and sends the result out
// itself.
Report *RamoListagemSaldoMaximo(TFiltroData &filtro, TBalancoEstoqueCCSaldo &rel, int Tag, OpcoesSaida &opcoes)
{
    const EscolhaCondicao escolha = filtro.Escolha();
    const std::optional<QString> tipos = CondicaoTipos(escolha, DestinoCondicao::ListagemSaldoMaximo);
    if (!tipos)
        return nullptr;
    rel.Produtos.close();
    QStringList &sql = rel.Produtos.selectSql();
    // The procedure is given the alias balancoccusto, which lets the select and group lines name
    // its columns just as the summary does.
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
    rel.DefineFiltro(filtro);
    rel.x_Zebra = filtro.x_Zebra();
    filtro.Memo1 = textoSql(rel.Produtos);
    rel.Produtos.open();
    opcoes.exportaTexto = &rel.Texto;
    // Comes last because the output needs the query open and the text export set; tags other than
    // TagTela go to the printer.
    filtro.Saida(rel, Tag == FiltroRelatorio::TagTela ? FiltroRelatorio::TagTela : FiltroRelatorio::TagImpressora,
                 opcoes);
    return nullptr;
}

// Both getters must be set, as neither is tested here. They are copied into the lambdas and called
// on each run, not at registration.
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
