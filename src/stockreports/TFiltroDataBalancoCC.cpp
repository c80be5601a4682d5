/*
 * Turns the choices of the cost-centre balance filter into the SQL and layout settings of its
 * report. LinhaFiltro checks the typed codes and builds the where clause; PreparaRelatorio
 * combines it with one of four select, group and order sets, opens the query and hands the report
 * back. ExportaContabil follows a separate path with its own where clause and needs no report
 * object. The functions held in Parametro, TipoEmpresa and ComInflacao supply the installation's
 * settings, and Balanco must be set before a report is prepared.
 */
#include "stockreports/TFiltroDataBalancoCC.h"

#include "stockreports/CondicoesFiltroData.h"
#include "stockreports/TBalancoEstoqueCC.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "ui/ValorDigitado.h"

#include <stdexcept>

namespace {

// The four selects call the procedure with the same eight parameters, so the choice of select does
// not change what has to be bound. This one has no cost centre column, so a product's movements in
// several centres add up in one row for each value of venda.
const QString SelectResumo = QStringLiteral(
    "select classes.nome, classes.AGRUPAMENTO, grupo1.a_nome grupo, grupo2.a_nome subgrupo, balancoccusto.codigomm, "
    "cast(avg(balancoccusto.unitario) as float) unitario,  produtos.a_nome produto, produtos.classeabc, "
    "produtos.ORTESEPROTESE, produtos.psaldoant, produtos.codpublico, cast(sum(balancoccusto.saida) as float) saida, "
    "cast(sum(balancoccusto.devolucao) as float) devolucao, balancoccusto.venda from balancoccusto(:data1, :data2, "
    ":custo1, :custo2, :tipo1, :tipo2, :stok, :classeabc)");
// Each plain column of the select must also appear here, or the database refuses the query; a
// column added to one has to be added to the other. The same goes for the pairs below.
const QString GrupoResumo = QStringLiteral(
    "group by classes.nome, classes.agrupamento, grupo1.a_nome, grupo2.a_nome, balancoccusto.codigomm, "
    "produtos.a_nome, produtos.classeabc, produtos.ORTESEPROTESE, produtos.psaldoant, produtos.codpublico, "
    "balancoccusto.venda ");
const QString OrdemResumo = QStringLiteral("order by classes.nome, grupo1.a_nome, grupo2.a_nome, produtos.a_nome");

// The aliases matter to the report: the product name comes out as PRODUTO and the cost centre name
// as A_NOME, the fields that PreparaRelatorio names for this layout.
const QString SelectRMA = QStringLiteral(
    "select balancoccusto.ccusto, classes.nome, classes.agrupamento, grupo1.a_nome grupo, grupo2.a_nome subgrupo, "
    "ccusto.a_nome, balancoccusto.codigomm, cast(avg(balancoccusto.unitario) as float) unitario,  produtos.a_nome "
    "produto, produtos.classeabc, produtos.ORTESEPROTESE, produtos.psaldoant, produtos.codpublico, "
    "cast(sum(balancoccusto.saida) as float) saida, cast(sum(balancoccusto.devolucao) as float) devolucao, "
    "produtos.padrao from balancoccusto(:data1, :data2, :custo1, :custo2, :tipo1, :tipo2, :stok, :classeabc)");
const QString GrupoRMA = QStringLiteral(
    "group by balancoccusto.codigomm, produtos.a_nome, produtos.classeabc, produtos.ORTESEPROTESE, "
    "balancoccusto.ccusto, ccusto.a_nome, classes.nome, classes.agrupamento, grupo1.a_nome, grupo2.a_nome,  "
    "produtos.psaldoant, produtos.codpublico, produtos.padrao");
// The product name comes first because this layout breaks its first group on PRODUTO; with another
// leading column the same product would open several groups.
const QString OrdemRMA =
    QStringLiteral("order by produtos.a_nome, ccusto.a_nome, classes.nome, grupo1.a_nome, grupo2.a_nome");

// The business unit is returned under the names ccusto and a_nome, so the report can group on
// A_NOME just as it does for cost centres. The left join keeps movements whose unit has no row in
// unidadenegocio, with a null name.
const QString SelectUN = QStringLiteral(
    "select balancoccusto.unidadenegocio ccusto, classes.nome, classes.agrupamento, grupo1.a_nome grupo, "
    "grupo2.a_nome subgrupo, unidadenegocio.nome a_nome, balancoccusto.codigomm, cast(avg(balancoccusto.unitario) "
    "as float) unitario, produtos.a_nome produto, produtos.classeabc, produtos.ORTESEPROTESE, produtos.psaldoant, "
    "produtos.codpublico, cast(sum(balancoccusto.saida) as float) saida, cast(sum(balancoccusto.devolucao) as "
    "float) devolucao from balancoccusto(:data1, :data2, :custo1, :custo2, :tipo1, :tipo2, :stok, :classeabc) left "
    "join unidadenegocio on (unidadenegocio.codigo = balancoccusto.unidadenegocio) ");
const QString GrupoUN = QStringLiteral(
    " group by balancoccusto.unidadenegocio, unidadenegocio.nome, classes.nome, classes.agrupamento, grupo1.a_nome, "
    "grupo2.a_nome, balancoccusto.codigomm, produtos.a_nome, produtos.classeabc,  produtos.ORTESEPROTESE, "
    "produtos.psaldoant, produtos.codpublico");
const QString OrdemUN =
    QStringLiteral("order by unidadenegocio.nome, classes.nome, grupo1.a_nome, grupo2.a_nome, produtos.a_nome");

// Here psaldoant and venda are summed, so neither is in the group by; in SelectResumo both are
// plain columns and split the rows.
const QString SelectPadrao = QStringLiteral(
    "select balancoccusto.ccusto, classes.nome, classes.agrupamento, grupo1.a_nome grupo, grupo2.a_nome subgrupo, "
    "ccusto.a_nome, balancoccusto.codigomm, cast(avg(balancoccusto.unitario) as float) unitario, produtos.a_nome "
    "produto, produtos.classeabc, produtos.ORTESEPROTESE,  sum(produtos.psaldoant ) AS psaldoant, "
    "produtos.codpublico, cast(sum(balancoccusto.saida) as float)  saida, cast(sum(balancoccusto.devolucao) as "
    "float) devolucao, Sum(balancoccusto.venda) venda from balancoccusto(:data1, :data2, :custo1, :custo2, :tipo1, "
    ":tipo2, :stok, :classeabc)");
const QString GrupoPadrao = QStringLiteral(
    "group by balancoccusto.ccusto, ccusto.a_nome, classes.nome, classes.agrupamento, produtos.ORTESEPROTESE, "
    "grupo1.a_nome, grupo2.a_nome, balancoccusto.codigomm, produtos.a_nome, produtos.classeabc, "
    "produtos.ORTESEPROTESE, produtos.codpublico");
const QString OrdemPadrao =
    QStringLiteral("order by ccusto.a_nome, classes.nome, grupo1.a_nome, grupo2.a_nome, produtos.a_nome");

} // namespace

// The position is the value of cbTipoCosumo, and the texts have two uses: LinhaFiltro compares
// them literally and PreparaRelatorio prints them as the column heading. Changing a text or its
// accents here without changing LinhaFiltro drops that condition silently.
const QStringList TFiltroDataBalancoCC::ItensTipoConsumo{QStringLiteral("Consumo"), QStringLiteral("Devolução"),
                                                         QStringLiteral("Saida")};

TFiltroDataBalancoCC::TFiltroDataBalancoCC(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroConsumoCC(dados, tabFiltroZelva, parent)
{
    Caption = Titulo;
    // Held as replaceable functions, so the parameter and company lookups can be exchanged without
    // touching the code that uses them.
    Parametro = [](const QString &nome) { return LeParametroEmpresa(nome); };
    TipoEmpresa = [this] { return TipoEmpresaDe(this->dados()); };
    // the installations that inflate the balance are named by their companies' tax numbers in
    // config.ini [relatorios] InflacionarBalancoCC (separated by ";")
    ComInflacao = [this] {
        const IniFile *ini = ContextoSistema::atual().IniConfig();
        if (!ini)
            return false;
        // Empty parts are dropped, so "a;;b;" gives two entries, and an empty setting ends the
        // check before the company table is opened.
        const QStringList cnpjs = ini->readString(QStringLiteral("relatorios"), QStringLiteral("InflacionarBalancoCC"))
                                      .split(u';', Qt::SkipEmptyParts);
        if (cnpjs.isEmpty())
            return false;
        Dataset &empresas = this->dados().Empresas();
        if (!empresas.active())
            empresas.open();
        // With no CNPJ field the current number stays empty, and an empty number matches no entry.
        const Field *cnpj = empresas.findField(QStringLiteral("CNPJ"));
        const QString atual = cnpj ? cnpj->asString().trimmed() : QString();
        // The comparison is plain text after trimming, so a number stored with dots does not match
        // the same number listed without them.
        for (const QString &c : cnpjs)
            if (!atual.isEmpty() && c.trimmed() == atual)
                return true;
        return false;
    };

    // The names given here are the keys by which marcada, marca, mostra and caixa find the boxes
    // later. They are plain strings, so the compiler does not notice one renamed here and left
    // unchanged in a call.
    const auto cx = [this](const char *grupo, const char *nome, const QString &caption, bool marcado) {
        adicionaCaixa(QString::fromLatin1(grupo), QString::fromLatin1(nome), caption, marcado, true);
    };
    cx("w_Datas", "cbUN", QStringLiteral("Por Unidade de Negócio"), false);
    cx("Grupo", "cbCCIH", QStringLiteral("CCIH"), false);
    cx("Grupo", "cbControlado", QStringLiteral("Controlado"), false);
    cx("Grupo", "cbantibiotico", QStringLiteral("Antibióticos"), false);
    cx("Grupo", "cbAtivo", QStringLiteral("So Ativos"), true);
    cx("Grupo", "cbAltavigilancia", QStringLiteral("Alta V"), false);
    cx("w_Outras", "cbTotalporSaida", QStringLiteral("Total por Saída"), false);
    cx("w_Outras", "CheckBox3", QStringLiteral("Pular Página"), false);
    cx("w_Outras", "cbColunaUnidade", QStringLiteral("Coluna Unidade"), true);
    cx("w_Outras", "cbModeloSimple", QStringLiteral("Simples"), false);
    cx("w_Outras", "SemValor", QStringLiteral("Sem Valores"), false);
    cx("w_Outras", "cbRMA", QStringLiteral("Opção"), false);
    cx("w_Tipos", "cbAgruparGrupo", QStringLiteral("Agrupar?"), false);
    cx("w_SubGrupo", "AgruparSubGrupo", QStringLiteral("Agrupar?"), true);
}

TFiltroDataBalancoCC::TFiltroDataBalancoCC(QObject *parent)
    : TFiltroDataBalancoCC(DadosDoSistema("TFiltroDataBalancoCC"), ContextoSistema::atual().tabFiltroZelva, parent)
{
}

// Trimming and upper-casing let a stored " s " pass the tests against "S". With no function
// installed the result is empty, so each of those options counts as off.
QString TFiltroDataBalancoCC::parametro(const QString &nome) const
{
    return Parametro ? Parametro(nome).trimmed().toUpper() : QString();
}

void TFiltroDataBalancoCC::FormShow()
{
    IniciaExibicao();
    marca(QStringLiteral("CheckBox3"), false);
    w_Zebra = true;
    // One parameter shows or hides the unit column box, the simple model box and the consumption
    // type choice together.
    const bool simples = parametro(QStringLiteral("SimplesBalCCusto")) == u"S";
    mostra(QStringLiteral("cbColunaUnidade"), simples);
    mostra(QStringLiteral("cbModeloSimple"), simples);
    cbTipoCosumoVisivel = simples;
    const bool precoVenda = parametro(QStringLiteral("PrecoVendaDoEstoque")) == u"S" || parametro(QStringLiteral("CCustosVendaSaida")) == u"S";
    // Only the caption depends on the parameters; the box keeps its name, and PreparaRelatorio
    // passes its tick on as PrecoVenda under either caption.
    if (CaixaFiltro *c = caixa(QStringLiteral("cbTotalporSaida")))
        c->caption = precoVenda ? QStringLiteral("Preço Venda") : QStringLiteral("Total por Saída");
    leSubGrupos();
    emit alterado();
}

void TFiltroDataBalancoCC::FormActivate()
{
    // Decided again at each activation; without a TipoEmpresa function the box is hidden.
    mostra(QStringLiteral("cbRMA"), TipoEmpresa && TipoEmpresa() == u"4");
    FiltroRelatorio::FormActivate();
}

// The summary and "cbTotalporSaida" exclude each other: ticking the summary clears the box here,
// and CaixaClick does the reverse. Unticking either one leaves the other as it was.
void TFiltroDataBalancoCC::w_ResumoClick(bool marcado)
{
    FiltroRelatorio::w_ResumoClick(marcado);
    if (marcado)
        marca(QStringLiteral("cbTotalporSaida"), false);
    emit alterado();
}

// CaixaClick calls this when either of its two boxes is ticked and also when it is unticked. What
// it clears is not remembered, so unticking does not bring back the earlier grouping choices.
void TFiltroDataBalancoCC::SimplesClick()
{
    marca(QStringLiteral("cbRMA"), false);
    if (parametro(QStringLiteral("SimplesBalCCusto")) == u"S") {
        marca(QStringLiteral("cbAgruparGrupo"), false);
        marca(QStringLiteral("AgruparSubGrupo"), false);
        marca(QStringLiteral("cbColunaUnidade"), true);
    }
}

void TFiltroDataBalancoCC::CaixaClick(const QString &nome, bool marcado)
{
    FiltroRelatorio::CaixaClick(nome, marcado);
    if (nome == u"cbTotalporSaida" && marcado) {
        w_Resumo = false;
    } else if (nome == u"cbModeloSimple" || nome == u"SemValor") {
        SimplesClick();
    }
    emit alterado();
}

// A ticked box means every sub-group. Ticking also puts the first listed code in the edit, so
// unticking it later starts from a code that exists; with an empty list the old code stays.
void TFiltroDataBalancoCC::CheckBox6Click(bool marcado)
{
    CheckBox6 = marcado;
    if (marcado && !m_itensSubGrupo.empty())
        ed2subgrupo1 = m_itensSubGrupo.front().chave.toString();
    emit alterado();
}

// Lists the sub-groups of whichever group is the current row of the shared Grupo1 dataset, so the
// result depends on where that dataset stands. The old list is cleared first, and with no groups
// at all it stays empty.
void TFiltroDataBalancoCC::leSubGrupos()
{
    m_itensSubGrupo.clear();
    Dataset &grupos = dados().Grupo1();
    if (!grupos.active())
        grupos.open();
    if (grupos.isEmpty())
        return;
    // The query runs in the transaction of the group dataset, so both read under the same
    // transaction.
    Dataset subgrupos(grupos.transaction());
    subgrupos.setReadOnly(true);
    subgrupos.setSelectSql(
        QStringLiteral("select distinct grupo2.a_nome as DescGrupo2, grupo1.a_nome as DescGrupo1, Grupo2.codigoant  from GRUPO2\n"
          "inner join grupo1 on (grupo1.a_grupo = :a_grupo and grupo1.a_grupo = grupo2.a_vinculo)\n"
          "ORDER BY grupo2.A_NOME, grupo1.a_nome\n"
          "ASC"));
    // The current group's code limits the join to its own sub-groups, and the ordering by name
    // decides which one CheckBox6Click preselects.
    subgrupos.setParam(QStringLiteral("a_grupo"), grupos.fieldByName(QStringLiteral("A_GRUPO")).value());
    m_itensSubGrupo = LeItens(subgrupos, QStringLiteral("CODIGOANT"), QStringLiteral("DESCGRUPO2"));
}

void TFiltroDataBalancoCC::w_Sub2Grupo1Click(int indice)
{
    // An index outside the list, such as -1 for no selection, leaves the code unchanged.
    if (indice < 0 || size_t(indice) >= m_itensSubGrupo.size())
        return;
    ed2subgrupo1 = m_itensSubGrupo[size_t(indice)].chave.toString();
    emit alterado();
}

// Stops at the first code refused. It has to pass before condicoesGrupo runs, because that method
// reads the sub-group number without testing that there is one.
bool TFiltroDataBalancoCC::ValidaCodigos()
{
    if (!ValidaCodigoProduto())
        return false;
    if (!CheckBox6 && !Inteiro(ed2subgrupo1)) {
        Prompter::current().information(QStringLiteral("Favor selecionar um sub-grupo de produto"));
        emit focoPedido(QStringLiteral("ed2subgrupo1"));
        return false;
    }
    return true;
}

QString TFiltroDataBalancoCC::condicaoTipo(bool contabil) const
{
    // Position 0, and a position past the end, mean no restriction on the movement type; callers
    // skip the empty text.
    if (ComboBox1 <= 0 || ComboBox1 >= ComboBox1Itens.size())
        return {};
    if (ComboBox1 == 1) {
        if (contabil)
            return QStringLiteral("(TIPOSAIDA<>'9')");
        // With the parameter on, rows with a positive saida in the listed types are left out as
        // well; rows of those types whose saida is zero or less stay. The accounting export
        // returned above and does not look at this parameter.
        return parametro(QStringLiteral("BalancoCCustoCurvaABC")) == u"S"
                   ? QStringLiteral("(balancoccusto.tiposaida <> '9') and (NOT (balancoccusto.saida > 0 and "
                                    "balancoccusto.tiposaida in ('2','4','5','8','A','B','C','D','E')))")
                   : QStringLiteral("( TIPOSAIDA <> '9' )");
    }
    // The first character of the item's text is the type code, so an item reading "4 - X" gives
    // tiposaida = '4'. The items must keep their code in front.
    const QString codigo = ComboBox1Itens[ComboBox1].left(1);
    return contabil ? QStringLiteral(" balancoccusto.tiposaida='") + codigo + u'\''
                    : QStringLiteral("balancoccusto.tiposaida = '") + codigo + u'\'';
}

void TFiltroDataBalancoCC::condicoesGrupo(QStringList &c) const
{
    if (const QString g = condicaoGrupo(QStringLiteral("produtos.")); !g.isEmpty())
        c << g;
    // Needs a successful ValidaCodigos first: dereferencing an empty result would be undefined
    // behaviour. A code of "12" gives (produtos.subgrupo =12).
    if (!CheckBox6)
        c << QStringLiteral("(produtos.subgrupo =") + QString::number(*Inteiro(ed2subgrupo1)) + u')';
}

// An empty optional means a code was refused and the caller has to stop, which is different from a
// filter with few conditions. Codes are checked before any condition is built.
std::optional<QString> TFiltroDataBalancoCC::LinhaFiltro()
{
    if (!ValidaCodigos())
        return std::nullopt;
    QStringList c;
    if (!CheckBox4)
        c << condicaoProduto(QStringLiteral("balancoccusto.codigomm"));
    if (const QString t = condicaoTipo(false); !t.isEmpty())
        c << t;
    condicoesProduto(c, QStringLiteral("produtos."));
    condicoesGrupo(c);
    if (marcada(QStringLiteral("Cb_ConsumoCPS")))
        c << QStringLiteral("codigocps>0");
    if (marcada(QStringLiteral("cbModeloSimple"))) {
        // value() gives an empty text for a position outside the list, so that case, like
        // "Consumo", adds no condition.
        const QString tipo = ItensTipoConsumo.value(cbTipoCosumo);
        if (tipo == u"Devolução")
            c << QStringLiteral("balancoCCusto.devolucao <> 0");
        else if (tipo == u"Saida")
            c << QStringLiteral("balancoCCusto.saida <> 0");
    }
    return junta(c, QStringLiteral("where "));
}

// Uses the same code checks as LinhaFiltro but the accounting form of the type condition, and
// writes the product conditions itself with unqualified column names instead of calling
// condicoesProduto.
std::optional<TFiltroData::ParametrosExportaContabil> TFiltroDataBalancoCC::ExportaContabil()
{
    if (!ValidaCodigos())
        return std::nullopt;
    QStringList c;
    if (!CheckBox4)
        c << condicaoProduto(QStringLiteral("balancoccusto.codigomm"));
    if (const QString t = condicaoTipo(true); !t.isEmpty())
        c << t;
    // A product whose ativo is null counts as active; testing for 'S' alone would drop it.
    if (marcada(QStringLiteral("cbAtivo")))
        c << QStringLiteral("((ativo = 'S') or (ativo is null))");
    if (marcada(QStringLiteral("cbControlado")))
        c << QStringLiteral("(controlado = 'S')");
    if (marcada(QStringLiteral("cbantibiotico")))
        c << QStringLiteral("(antibiotico = 'S')");
    condicoesGrupo(c);
    return TFiltroData::ParametrosExportaContabil{junta(c, QStringLiteral(" where ")), Parametros()};
}

void TFiltroDataBalancoCC::BitBtn1Click()
{
    // On a refused code nothing opens.
    if (const auto p = ExportaContabil())
        TFiltroData::AbreExportaContabil(*p);
}

// Returns the report ready for output, or null when there is nothing left for the caller to do:
// the filter was refused or the Excel output has already run. The codes are checked and the index
// is asked for before the report object is fetched, so a refused code leaves it untouched.
Report *TFiltroDataBalancoCC::PreparaRelatorio(int Tag, OpcoesSaida &opcoes)
{
    if (!Balanco)
        throw std::logic_error("TFiltroDataBalancoCC: no report installed");
    const std::optional<QString> filtro = LinhaFiltro();
    if (!filtro)
        return nullptr;

    // A factor of 1 leaves the values as they are. Cancelling the question keeps it and the report
    // still runs; it does not cancel the output.
    double inflacao = 1.0;
    if (ComInflacao && ComInflacao()) {
        QString indice = QStringLiteral("1");
        // read as every box reads a number: "1,5" is one and a half, "1.180" a thousand one
        // hundred and eighty
        if (Prompter::current().input(QStringLiteral("Inflacionar relatório"), QStringLiteral("Indice"), indice))
            inflacao = ValorDigitado::numeroOuRecusa(indice).toDouble();
    }

    TBalancoEstoqueCC &rel = Balanco();
    rel.Parametro = Parametro;
    rel.Inflacao = inflacao;
    rel.QRLabel1 = QStringLiteral("Centro de Custo:");
    rel.QRLabel14 = QStringLiteral("Total do C. Custo:");
    rel.Grupo1NovaPagina = marcada(QStringLiteral("CheckBox3"));
    const CaixaFiltro *total = caixa(QStringLiteral("cbTotalporSaida"));
    // A tick on a hidden box does not count, so the box has to be both shown and marked.
    rel.PrecoVenda = total && total->visivel && total->marcado;
    // Closed before its SQL is rewritten below; it is opened again once the query is complete.
    rel.Produtos.close();
    rel.QRLabel27 = QStringLiteral("Consumo");
    rel.Lista = !w_Resumo;

    // The ordinary layout is set first, with the cost centre as heading and the product as line.
    // The cbRMA branch then overrides it, and without this reset the swapped labels would remain
    // if Balanco returns the same object on a later run.
    rel.QRLabel11 = QStringLiteral("Produto");
    rel.Variavel1 = QStringLiteral("CODIGOMM");
    rel.Variavel3 = QStringLiteral("PRODUTO");
    rel.ExpressaoGrupo1 = QStringLiteral("A_NOME");
    rel.SoProduto = false;
    const bool rma = marcada(QStringLiteral("cbRMA"));
    // Swaps the two roles: the product becomes the heading and group, and the cost centres become
    // its lines.
    if (rma) {
        rel.QRLabel11 = QStringLiteral("C. de Custo");
        rel.QRLabel1 = QStringLiteral("Produto");
        rel.QRLabel14 = QStringLiteral("Total do Produto:");
        rel.Variavel1 = QStringLiteral("CCUSTO");
        rel.Variavel3 = QStringLiteral("A_NOME");
        rel.SoProduto = true;
        rel.ExpressaoGrupo1 = QStringLiteral("PRODUTO");
    }

    rel.QRLabel2 = LegendaTipoSaida();

    const bool agruparClasse = marcada(QStringLiteral("cbAgruparGrupo"));
    const bool agruparGrupo = marcada(QStringLiteral("AgruparSubGrupo"));
    QStringList &sql = rel.Produtos.selectSql();
    // A fresh copy of the standard lines for each run, of which four positions are replaced: 0
    // select, 6 filter, 7 group and 8 order. The other lines stay as they are, so LinhasPadrao
    // must keep at least nine lines in this order.
    sql = TBalancoEstoqueCC::LinhasPadrao;
    rel.QRGroup1 = rel.QRBand3 = rel.QRGroup3 = rel.QRBand4 = true;
    // The first match wins: summary, then cbRMA, then cbUN, then the ordinary balance. With both
    // the summary and cbUN ticked, the summary query runs.
    if (w_Resumo) {
        sql[0] = SelectResumo;
        sql[7] = GrupoResumo;
        sql[8] = OrdemResumo;
        // The summary has no cost centre to break on, so the first group and its band are switched
        // off after all four were switched on above.
        rel.QRGroup1 = rel.QRBand3 = false;
    } else if (rma) {
        sql[0] = SelectRMA;
        sql[7] = GrupoRMA;
        sql[8] = OrdemRMA;
    } else if (marcada(QStringLiteral("cbUN"))) {
        sql[0] = SelectUN;
        sql[7] = GrupoUN;
        sql[8] = OrdemUN;
        rel.QRLabel1 = QStringLiteral("Unidade Negócio:");
        rel.QRLabel14 = QStringLiteral("Total da Unid Neg:");
    } else {
        sql[0] = SelectPadrao;
        sql[7] = GrupoPadrao;
        sql[8] = OrdemPadrao;
        // Only the ordinary balance honours this parameter. Each replacement still begins with the
        // cost centre name, on which the first group breaks; with both boxes off, products follow
        // directly in name order within the centre.
        if (parametro(QStringLiteral("OrdenarProdutosPorNome")) == u"S") {
            // every combination of the two boxes gets its ordering, so none is left over
            if (agruparClasse && agruparGrupo)
                sql[8] = QStringLiteral("order by ccusto.a_nome, classes.nome, produtos.a_nome asc");
            else if (!agruparClasse && !agruparGrupo)
                sql[8] = QStringLiteral("order by ccusto.a_nome, produtos.a_nome asc");
            else if (agruparClasse)
                sql[8] = QStringLiteral("order by ccusto.a_nome, classes.nome, produtos.a_nome asc");
            else
                sql[8] = QStringLiteral("order by ccusto.a_nome, grupo1.a_nome, grupo2.a_nome, produtos.a_nome asc");
        }
    }
    // Written after the standard lines are copied, since that assignment replaces the whole list,
    // and placed just ahead of the group by.
    sql[6] = *filtro;

    preparaBalanco(rel);
    // a single stock is costed at its average costs: no earlier all-stocks choice lingers
    rel.PrecoUltimaCompra = UltimaCompra(EstoqueEscolhido());

    rel.QRGroup2Visivel = agruparClasse;
    // The report's field is the inverse of the box with the same name: a ticked box gives
    // QRGroup2Visivel true and cbAgruparGrupo false. AgruparSubGrupo below is inverted in the same
    // way.
    rel.cbAgruparGrupo = !agruparClasse;
    rel.QRGroup3Visivel = agruparGrupo;
    rel.AgruparSubGrupo = !agruparGrupo;

    rel.Simples = marcada(QStringLiteral("cbModeloSimple"));
    rel.ColunaConsumo = QStringLiteral("Consumo");
    if (rel.Simples) {
        rel.Variavel2 = parametro(QStringLiteral("RelCodPublico")) == u"S" ? QStringLiteral("DescProduto") : QStringLiteral("PRODUTO");
        // LinhaFiltro reads the same position, so for "Saida" the heading says "Saida" and the
        // rows are those with saida other than zero. A position outside the list falls back to
        // "Consumo".
        rel.ColunaConsumo = ItensTipoConsumo.value(cbTipoCosumo, QStringLiteral("Consumo"));
        rel.QRLabel27 = rel.ColunaConsumo;
    }
    rel.cbUnidade = marcada(QStringLiteral("cbColunaUnidade"));
    // Opened only when the SQL lines and the settings made by preparaBalanco are in place.
    rel.Produtos.open();
    rel.x_Zebra = x_Zebra();
    rel.TipoExcel = Tag == TagExcel;
    opcoes.arquivoPdf = Titulo;
    // A pointer into the report, not a copy, so the report must outlive the use of these options.
    opcoes.exportaTexto = &rel.Texto;
    // Runs the output here with the screen tag, after TipoExcel has been set, and returns null so
    // that the caller does not output the report a second time.
    if (Tag == TagExcel) {
        // the report writes its own workbook while the preview lays it out
        Saida(rel, TagTela, opcoes);
        return nullptr;
    }
    return &rel;
}
