/*
 * Registers the handler that TFiltroData runs for the stock inventory and builds four report
 * layouts from the dialog's choices. The handler tests the option boxes in a fixed order and runs
 * one layout. That layout closes the report's query, sets its text, binds the parameters, fills
 * the captions and hands the report to filtro.Saida. The report objects outlive a run, so text
 * lines that depend on an option are rewritten whether or not it is ticked. The helpers at the top
 * supply the shared SQL pieces, option tests, settings and parameters.
 */
#include "stockreports/RamosInventario.h"

#include "data/FieldType.h"

#include "stockreports/PedidoProduto.h"
#include "stockreports/TBalancoEstoqueRMA.h"
#include "stockreports/TFiltroData.h"
#include "stockreports/TRelInventarioProcedure.h"
#include "stockreports/TRelInventarioProcedure2.h"
#include "stockreports/TRelInventarioProcedureSimples.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TDados.h"

namespace {

// Column positions matter because the ORDER BY clauses are numeric: 1 is the class name, 2 the
// subgroup and 5 the product name, so completo's "order by 1, 2, 5" sorts products by name inside
// their subgroup. The trailing space separates the list from the "from" appended to it.
const QString ColunasCompleto = QStringLiteral(
    "Select classes.nome Grupo, grupo1.a_nome subgrupo, inventario.codigomm, classes.agrupamento, produtos.a_nome, "
    "produtos.ORTESEPROTESE, medidas.nome medida, produtos.codpublico, inventario.saldoanterior, inventario.saida, "
    "inventario.devolucao, inventario.entrada, inventario.custoa, inventario.custoe, inventario.custos, "
    "inventario.custod, inventario.custot, inventario.negativoant, inventario.negativo, produtos.classeabc ");
const QString ColunasResumo = QStringLiteral(
    "Select classes.nome Grupo, grupo1.a_nome subgrupo, inventario.codigomm, inventario.saldoanterior, "
    "inventario.saida, inventario.devolucao, inventario.entrada, inventario.custoa, inventario.custoe, "
    "inventario.custos, inventario.custod ");
// These four names must stay in step with the setParam calls in comuns. When another procedure
// takes the place of inventario, the alias "as inventario" follows this piece, so the inventario.
// prefixes of the column lists still resolve.
const QString Procedimento = QStringLiteral("(:inicio, :final, :stok, :CONSULTA) ");
// Keeps the products with neither entries, exits nor returns in the period. It carries its own
// WHERE, so it can only stand on a text line that follows the joins and must not meet another
// WHERE.
const QString SemMovimento =
    QStringLiteral(" where (inventario.entrada=0) and (inventario.saida=0) and (inventario.devolucao=0)");

// The joins of the invoice-date variant (its group join is an inner join); they stay in the
// report's text for the later runs.
void juncoesNotaFiscal(QStringList &sql)
{
    // The stored query is edited by line position: 0 is the select, 1 to 3 are the joins, 4 is the
    // optional filter and 6 is the sort order. A change in the stored text's line count would put
    // these pieces in the wrong place.
    sql[1] = QStringLiteral("inner join produtos on (produtos.numero = inventario.codigomm) inner join medidas on "
                            "(medidas.unidade = produtos.cod_embalagem)");
    sql[2] = QStringLiteral("INNER JOIN CLASSES ON (classes.classe=produtos.tipo)");
    sql[3] = QStringLiteral("inner join grupo1 on (grupo1.a_grupo=produtos.grupo)");
}

// A tick counts only while its box is visible, so a tick left on a hidden box does not change the
// report. A name the filter doesn't know gives false.
bool opcao(const TFiltroData &f, const char *caixa)
{
    const CaixaFiltro *c = f.caixa(QString::fromLatin1(caixa));
    return c && c->visivel && c->marcado;
}

QString config(const RelatoriosInventario &r, const char *secao, const char *chave, const QString &padrao = {})
{
    // A getter supplied by the caller wins even if it returns null; the running context is asked
    // only when there is no getter. With no settings object at all, the default is returned.
    const IniFile *ini = r.config ? r.config()
                                  : (ContextoSistema::existe() ? ContextoSistema::atual().IniConfig() : nullptr);
    return ini ? ini->readString(QString::fromLatin1(secao), QString::fromLatin1(chave), padrao) : padrao;
}

// Moves the shared stock dataset to the row it finds and leaves it open there. An unknown stock
// number gives an empty name.
QString nomeEstoque(TFiltroData &filtro, int estoque)
{
    Dataset &e = filtro.dados().Estoque();
    if (!e.active())
        e.open();
    return e.locate(QStringLiteral("ESTOQUE"), estoque) ? e.fieldByName("A_NOME").asString().trimmed() : QString();
}

// Period, stock, cost-centre range and the general-cost switch, as every layout but the RMA
// takes them.
void comuns(TFiltroData &filtro, RelatorioInventario &rel, const QString &consulta, int estoque)
{
    rel.Produtos.setParam(QStringLiteral("inicio"), PedidoProduto::texto(filtro.w_Data1));
    rel.Produtos.setParam(QStringLiteral("final"), PedidoProduto::texto(filtro.w_Data2));
    rel.Produtos.setParam(QStringLiteral("CONSULTA"), consulta);
    // Stock 0 means all stocks and is titled "Geral" without a lookup. Stock 3 named "Central" is
    // titled "3 - Central"; if its row is not found, the title is "3 - ".
    rel.Produtos.setParam(QStringLiteral("stok"), estoque);
    rel.CustoGeral = opcao(filtro, "cbCustoGeral");
    rel.w_titulo2 = estoque != 0 ? QString::number(estoque) + QStringLiteral(" - ") + nomeEstoque(filtro, estoque)
                                 : QStringLiteral("Geral");
    rel.w_DataInicial = FiltroRelatorio::DataCurta(filtro.w_Data1);
    rel.w_DataFinal = FiltroRelatorio::DataCurta(filtro.w_Data2);
    const FaixaFiltro *custo = filtro.faixa(FaixaFiltro::Tipo::Custos);
    // The range is optional in the filter; without it both captions are emptied, which also clears
    // those of an earlier run.
    rel.x_Classe1 = custo ? Convert::toString(custo->chaveInicial()) : QString();
    rel.x_Classe2 = custo ? Convert::toString(custo->chaveFinal()) : QString();
    rel.x_Zebra = filtro.x_Zebra();
}

// The page "SQL": the query text and its four parameters in position order.
QStringList textoSql(Dataset &ds)
{
    // Works on a copy of the query text, so the heading and values appended below do not reach the
    // SQL that is executed. Call it after comuns, because it reads the parameter values already
    // bound.
    QStringList t = ds.selectSql();
    t << QStringLiteral("== Parametros ===============================================");
    for (const char *p : {"inicio", "final", "stok", "CONSULTA"})
        t << ds.params().byName(QString::fromLatin1(p)).value().toString();
    return t;
}

// Two outcomes only: the preview tag previews, and whatever other button was pressed goes out with
// the printer tag.
void sai(TFiltroData &filtro, Report &rel, int Tag, OpcoesSaida &opcoes)
{
    filtro.Saida(rel, Tag == FiltroRelatorio::TagTela ? FiltroRelatorio::TagTela : FiltroRelatorio::TagImpressora,
                 opcoes);
}

void resumoClasse(const RelatoriosInventario &r, TFiltroData &filtro, int Tag, OpcoesSaida &opcoes)
{
    TRelInventarioProcedure2 &rel = r.resumoClasse();
    rel.Produtos.close();
    QStringList &sql = rel.Produtos.selectSql();
    sql[6] = QStringLiteral("order by 1, 5");
    const bool consumo = Prompter::current().confirm(QStringLiteral("Deseja filtrar apenas os cunsumo ?"));
    // The setting is compared after trimming and upper-casing, so " s " counts as "S". Another
    // value, or none, restores the default title.
    rel.w_Titulo = config(r, "Inventario", "TituloInventario").trimmed().toUpper() == u"S"
                       ? QStringLiteral("Inventário")
                       : TRelInventarioProcedure2::TituloPadrao;
    if (opcao(filtro, "PorNotaFiscal")) {
        sql[0] = ColunasResumo + QStringLiteral("FROM INVENTARIO2") + Procedimento + QStringLiteral("as inventario ");
        juncoesNotaFiscal(sql);
    } else {
        // The answer about consumption chooses the procedure here; the invoice-date branch above
        // runs INVENTARIO2 whatever was answered.
        sql[0] = ColunasResumo + QStringLiteral("FROM ")
                 + (consumo ? QStringLiteral("INVENTARIO3_CONSUMO") : QStringLiteral("inventario")) + Procedimento
                 + QStringLiteral("as inventario ");
    }
    // Written in both cases: an empty line removes the filter that an earlier run with the box
    // ticked would have left.
    sql[4] = opcao(filtro, "CheckBox8") ? SemMovimento : QString();
    comuns(filtro, rel, CondicaoProduto(filtro.Escolha(), LayoutProduto::ResumoClasse), filtro.EstoqueEscolhido());
    filtro.Memo1 = textoSql(rel.Produtos);
    sai(filtro, rel, Tag, opcoes);
}

// Binds its own parameters instead of calling comuns, since this query names the end date "fim"
// and takes the stock as text. There is no Tag argument because the output does not depend on the
// button.
void rma(const RelatoriosInventario &r, TFiltroData &filtro, OpcoesSaida &opcoes)
{
    TBalancoEstoqueRMA &rel = r.rma();
    rel.Produtos.close();
    rel.Produtos.setParam(QStringLiteral("inicio"), PedidoProduto::texto(filtro.w_Data1));
    rel.Produtos.setParam(QStringLiteral("fim"), PedidoProduto::texto(filtro.w_Data2));
    rel.Produtos.setParam(QStringLiteral("CONSULTA"), CondicaoProduto(filtro.Escolha(), LayoutProduto::RMA));
    // this layout is always of the stock in the combo
    const int estoque = FaixaFiltro::inteiro(filtro.w_Estoque);
    rel.Produtos.setParam(QStringLiteral("Stok"), QString::number(estoque));
    rel.Produtos.open();
    rel.Resumo = filtro.w_Resumo;
    static const char *const Meses[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                        "jul", "ago", "set", "out", "nov", "dez"};
    // Months run from 1 to 12 and the table from 0, so March 2024 takes entry 2 and reads
    // "mar/2024". QDate gives month 0 for an invalid date, so the start date must be valid by this
    // point.
    rel.qrlMesReferencia = QString::fromLatin1(Meses[filtro.w_Data1.month() - 1]) + QLatin1Char('/') + QString::number(filtro.w_Data1.year());
    rel.x_Zebra = filtro.x_Zebra();
    rel.w_DataInicial = FiltroRelatorio::DataCurta(filtro.w_Data1);
    rel.w_DataFinal = FiltroRelatorio::DataCurta(filtro.w_Data2);
    const FaixaFiltro *custo = filtro.faixa(FaixaFiltro::Tipo::Custos);
    rel.x_Classe1 = custo ? Convert::toString(custo->chaveInicial()) : QString();
    rel.x_Classe2 = custo ? Convert::toString(custo->chaveFinal()) : QString();
    // The current caption is passed as the default, so a key absent from the settings leaves the
    // report's own text in place.
    rel.TituloOficial = config(r, "RMA", "Titulo", rel.TituloOficial);
    rel.Ministerio = config(r, "RMA", "Ministerio", rel.Ministerio);
    rel.CodigoUG = config(r, "RMA", "CodigoUG", rel.CodigoUG);
    rel.CodigoGestao = config(r, "RMA", "CodigoGestao", rel.CodigoGestao);
    opcoes.exportaTexto = &rel.Texto;
    filtro.Saida(rel, FiltroRelatorio::TagTela, opcoes);
}

// Writes the whole query anew instead of editing stored lines, because the two grouping options
// change the number of columns and with it the positions used by GROUP BY and ORDER BY.
void simples(const RelatoriosInventario &r, TFiltroData &filtro, int Tag, OpcoesSaida &opcoes)
{
    TRelInventarioProcedureSimples &rel = r.simples();
    rel.Produtos.close();
    const bool classe = filtro.marcada(QStringLiteral("cbAgruparGrupo"));
    const bool grupo = filtro.marcada(QStringLiteral("AgruparSubGrupo"));
    // Each grouping option puts one column in front of the 15 fixed ones, which makes 16 columns
    // with one option and 17 with both. The left join on grupo1 further down keeps products that
    // have no subgroup.
    const QString prefixo = classe && grupo ? QStringLiteral("classes.nome Grupo, grupo1.a_nome subgrupo,")
                            : classe        ? QStringLiteral("classes.nome Grupo,")
                            : grupo         ? QStringLiteral("grupo1.a_nome subgrupo,")
                                            : QString();
    QStringList sql{
        QStringLiteral("Select ") + prefixo
        + QStringLiteral(" inventario.codigomm, produtos.a_nome, produtos.codpublico, medidas.nome medida, "
                         "inventario.saldoanterior,inventario.saida, inventario.devolucao, inventario.entrada, "
                         "inventario.custoa, inventario.custoe, inventario.custos, inventario.custod,inventario.custot, "
                         "inventario.negativoant, inventario.negativo from inventario(:inicio, :final, :stok, :CONSULTA) "
                         "INNER JOIN produtos on  (produtos.numero = inventario.codigomm) INNER JOIN medidas on "
                         "(medidas.unidade = produtos.cod_embalagem) INNER JOIN classes on (produtos.tipo = "
                         "classes.classe) left join grupo1 on (produtos.grupo = grupo1.a_grupo) ")};
    // Both conditions in one WHERE: the database refuses a second WHERE clause.
    const bool saldoNegativo = opcao(filtro, "cbSaldoNegativo");
    if (saldoNegativo)
        sql[0] += QStringLiteral(" where ( (negativoant = 'S') or (negativo = 'S'))");
    // The connecting word depends on whether the negative-balance condition has already opened the
    // WHERE: with both boxes ticked this line starts with AND, with this one alone it starts with
    // WHERE.
    if (opcao(filtro, "CheckBox8"))
        sql << (saldoNegativo ? QStringLiteral(" AND ") : QStringLiteral(" WHERE "))
                   + QStringLiteral("(inventario.entrada=0) AND (inventario.saida=0) AND (inventario.devolucao=0)");
    // The list must cover the selected columns: 16 with one grouping option and 15 with none. With
    // both options no GROUP BY is added.
    if (classe != grupo)
        sql << QStringLiteral("group by 1, 2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
    else if (!classe)
        sql << QStringLiteral("group by 1, 2,3,4,5,6,7,8,9,10,11,12,13,14,15");
    // The product name is column 4 behind two grouping columns and column 3 behind one, so rows
    // sort by group and then by name. Without grouping no order is requested.
    if (classe && grupo)
        sql << QStringLiteral("order by 1, 2, 4");
    else if (classe != grupo)
        sql << QStringLiteral("order by 1, 3");
    rel.Produtos.selectSql() = sql;
    rel.AgruparClasse = classe;
    rel.AgruparGrupo = grupo;
    comuns(filtro, rel, CondicaoProduto(filtro.Escolha(), LayoutProduto::InventarioSimples), filtro.EstoqueEscolhido());
    rel.ColunaUnidade = filtro.marcada(QStringLiteral("cbColunaUnidade"));
    // The printed code is the public one only when the callback is set and returns "4"; an unset
    // callback falls back to CODIGOMM.
    rel.CampoCodigo = filtro.TipoEmpresa && filtro.TipoEmpresa() == u"4" ? QStringLiteral("CODPUBLICO") : QStringLiteral("CODIGOMM");
    filtro.Memo1 = textoSql(rel.Produtos);
    rel.Produtos.open();
    // The output options keep a pointer into the report, which therefore has to live until Saida
    // has finished with it.
    opcoes.exportaTexto = &rel.Texto;
    sai(filtro, rel, Tag, opcoes);
}

// The layout used when none of the other three is asked for. It picks the procedure by invoice
// date first, then by the setting for all stocks, and otherwise runs plain inventario.
void completo(const RelatoriosInventario &r, TFiltroData &filtro, int Tag, OpcoesSaida &opcoes)
{
    TRelInventarioProcedure &rel = r.completo();
    rel.SemValores = opcao(filtro, "SemValor");
    rel.Produtos.close();
    QStringList &sql = rel.Produtos.selectSql();
    const bool grupo = filtro.marcada(QStringLiteral("AgruparSubGrupo"));
    sql[6] = grupo ? QStringLiteral("order by 1, 2, 5") : QStringLiteral("order by 1, 5");
    if (opcao(filtro, "PorNotaFiscal")) {
        sql[0] = ColunasCompleto + QStringLiteral("from inventario2") + Procedimento + QStringLiteral("as inventario ");
        juncoesNotaFiscal(sql);
    } else if (filtro.w_TodosEstoques
               && config(r, "Inventario", "Inventario2TodosEstoques").trimmed().toUpper() == u"S") {
        // Reached only with all stocks chosen and the setting at "S". The alias lets the column
        // list, which is prefixed with inventario., read from inventario2.
        sql[0] = ColunasCompleto + QStringLiteral("from inventario2") + Procedimento + QStringLiteral("as INVENTARIO ");
    } else {
        // Needs no alias, since the procedure's own name already matches the prefix of the
        // columns.
        sql[0] = ColunasCompleto + QStringLiteral("from inventario") + Procedimento;
    }
    sql[4] = opcao(filtro, "CheckBox8") ? SemMovimento : QString();
    comuns(filtro, rel, CondicaoProduto(filtro.Escolha(), LayoutProduto::InventarioCompleto), filtro.EstoqueEscolhido());
    rel.xw_Resumo = filtro.w_Resumo;
    rel.xcbAgruparGrupo = grupo;
    rel.ColunaUnidade = filtro.marcada(QStringLiteral("cbColunaUnidade"));
    rel.TotalPorGrupo = opcao(filtro, "cbTotalporSaida");
    filtro.Memo1 = textoSql(rel.Produtos);
    sai(filtro, rel, Tag, opcoes);
}

} // namespace

// Moves the getters into the registered handler, which keeps them after this call returns.
// Whatever they refer to must live as long as the registration.
void RegistraRamoInventario(RelatoriosInventario relatorios)
{
    TFiltroData::registraRamo(TFiltroData::InventarioEstoque, [r = std::move(relatorios)](TFiltroData &filtro, int Tag,
                                                                                          OpcoesSaida &opcoes) -> Report * {
        if (filtro.Acesso)
            filtro.Acesso(TFiltroData::InventarioEstoque, 2, 8, -1, QStringLiteral("T"));
        // The order decides when several boxes are ticked: w_SoClasse together with cbRMA gives
        // the class summary, and the RMA layout is not reached.
        if (opcao(filtro, "w_SoClasse"))
            resumoClasse(r, filtro, Tag, opcoes);
        else if (opcao(filtro, "cbRMA"))
            rma(r, filtro, opcoes);
        else if (opcao(filtro, "cbModeloSimple"))
            simples(r, filtro, Tag, opcoes);
        else
            completo(r, filtro, Tag, opcoes);
        // The layout has already passed its report to filtro.Saida, so there is none left to hand
        // back.
        return nullptr;
    });
}
