/*
 * Builds the consumption report and works out its rows before the bands print them. The
 * constructor lays out the bands once; each run then enters through beforePrint, where
 * iniciaSaida() resets the totals and sets the group switches, and preparaLinhas() reads the
 * select into m_linhas, feeds the text and spreadsheet exports and decides which group footers
 * print. The footers take those decisions in print order through two counters, so the breaks
 * computed here must match the layout's. Captions and switches set by the caller are read during
 * the run, not at construction.
 */
#include "stockreports/TBalancoEstoqueCC.h"

#include "stockreports/PlanilhaBalancoXlsx.h"

#include "base/Prompter.h"
#include "core/FuncoesTexto.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "report/PrintContext.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>

namespace {

// The columns read from the caller's select; one it leaves out reads empty.
constexpr const char *const ColunasConsulta[] = {"CCUSTO", "A_NOME",   "NOME",     "AGRUPAMENTO", "CLASSEABC", "ORTESEPROTESE",
                                       "GRUPO",  "SUBGRUPO", "CODIGOMM", "UNITARIO",    "PRODUTO",   "PSALDOANT",
                                       "CODPUBLICO", "SAIDA", "DEVOLUCAO", "PADRAO",    "VENDA"};
// Filled during the run. leLinhas() is given the width of both lists together, so a name added
// here also widens the rows.
constexpr const char *const ColunasCalculadas[] = {"CMU",      "CMUDEV",   "CMUTOTAL",  "TOTALSAIDA", "TOTALDEV",
                                         "TOTALCONS", "CONSQTDE", "NOMEGRUPO", "DESCPRODUTO", "UNIDADE",
                                         "VERMELHO"};

// The position of a column of the rows, worked out when the program is compiled.
consteval int C(const char *nome) { return ColunaObrigatoria(ColunasConsulta, ColunasCalculadas, nome); }

} // namespace

// The empty line at index 6 stands where a WHERE would go, between the joins and the group by. The
// order by follows the default nesting of the groups (cost centre, class, product group); rows in
// another order would open the same group several times. Since venda is in the group by, rows of a
// product that differ in it stay separate.
const QStringList TBalancoEstoqueCC::LinhasPadrao{
    QStringLiteral("select balancoccusto.ccusto, classes.nome, classes.agrupamento, produtos.classeABC, "
                   "produtos.ORTESEPROTESE, grupo1.a_nome grupo, grupo2.a_nome subgrupo, ccusto.a_nome, "
                   "balancoccusto.codigomm, cast(avg(balancoccusto.unitario) as float) unitario,  produtos.a_nome "
                   "produto, produtos.psaldoant, produtos.codpublico, cast(sum(balancoccusto.saida) as float) saida, "
                   "cast(sum(balancoccusto.devolucao) as float) devolucao, produtos.padrao, balancoccusto.venda  from "
                   "balancoccusto(:data1, :data2, :custo1, :custo2, :tipo1, :tipo2, :stok, :classeabc)"),
    QStringLiteral("inner join ccusto on (ccusto.ccusto = balancoccusto.ccusto)"),
    QStringLiteral("inner join produtos on (produtos.numero = balancoccusto.codigomm)"),
    QStringLiteral("inner join classes on (classes.classe = produtos.tipo)"),
    QStringLiteral("left join grupo1 on (grupo1.a_grupo = produtos.grupo)"),
    QStringLiteral("left join grupo2 on (grupo1.a_grupo = grupo2.a_vinculo and grupo2.codigoant=produtos.subgrupo)"),
    QString(),
    QStringLiteral("group by balancoccusto.ccusto, ccusto.a_nome, classes.nome, classes.agrupamento, "
                   "produtos.ORTESEPROTESE, grupo1.a_nome, grupo2.a_nome,  balancoccusto.codigomm, produtos.a_nome, "
                   "produtos.classeABC, produtos.psaldoant, produtos.codpublico, produtos.padrao,  balancoccusto.venda"),
    QStringLiteral("order by ccusto.a_nome, classes.nome, grupo1.a_nome, grupo2.a_nome, produtos.a_nome"),
};

TBalancoEstoqueCC::TBalancoEstoqueCC(Transaction &TransZelva, TDados *dados)
    : RelatorioBalancoCC(TransZelva, dados, QStringLiteral("Relatório de Consumo "), QStringLiteral("Consumo"),
                         LinhasPadrao, ColunasConsulta, ColunasCalculadas)
{
    // A factory, so that a caller can put another PlanilhaBalancoCC in its place. It is called
    // only in a run with TipoExcel on and at least one row.
    NovaPlanilha = [] { return std::make_unique<PlanilhaBalancoXlsx>(); };

    montaLayout();
}

namespace {

// The three column groups: exits, returns, and the third (consumption, balance or the
// caller's own); the first two show only outside the simple layout.
constexpr double XSaidas = 100, XTerceiro = 200;
// Each entry gives a caption, three row columns and a left edge. The first two edges, 100 and 150,
// must stay below XTerceiro, because ocultaNoSimples() recognises these groups by position. The
// third caption is named so that it can be replaced at print time.
const RelatorioBalancoCC::GrupoColunas Grupos[] = {
    {QStringLiteral("Saidas"), "SAIDA", "CMU", "TOTALSAIDA", XSaidas},
    {QStringLiteral("Devolução"), "DEVOLUCAO", "CMUDEV", "TOTALDEV", 150},
    {QStringLiteral("Consumo"), "CONSQTDE", "CMUTOTAL", "TOTALCONS", XTerceiro, QStringLiteral("#,##0.###"),
     QStringLiteral("QRLabel27")},
};

} // namespace

// Hides the given elements in the simple layout. Without a list it collects those whose left edge
// is at least 100 and below 200, so the third group, at 200, stays. The collection happens once,
// at the call: an element added to the band afterwards is not covered. The band keeps ownership of
// the elements.
void TBalancoEstoqueCC::ocultaNoSimples(ReportBand &b, std::vector<ReportElement *> elementos)
{
    if (elementos.empty())
        for (const auto &e : b.elements())
            if (e->rect.left() >= XSaidas && e->rect.left() < XTerceiro)
                elementos.push_back(e.get());
    encadeia(b, [this, elementos](ReportBand &, bool &) {
        // Assigned in both directions at each print, since Simples may change between runs of the
        // same report.
        for (ReportElement *e : elementos)
            e->visible = !Simples;
    });
}

// Runs once, from the constructor. The table has to be built before the footers, because m_grupo1
// to m_grupo3 come out of montaTabela().
void TBalancoEstoqueCC::montaLayout()
{
    montaTitulo();

    // columns: code, product, the unit (simple layout), the three groups, the ABC class
    RelatorioTabular t = tabela(QStringLiteral("BalancoEstoqueCC"));
    // The product column has no title of its own: its caption is the separate cell QRLabel11,
    // whose text is replaced at print time.
    t.colunas = {{.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("CODIGOMM"), .x = 0, .largura = 14,
                  .nome = QStringLiteral("w_Variavel1")},
                 {.campo = QStringLiteral("PRODUTO"), .x = 14, .largura = 86, .nome = QStringLiteral("w_Variavel2")},
                 {.campo = QStringLiteral("UNIDADE"), .x = 170, .largura = 25, .nome = QStringLiteral("w_Unidade")}};
    // the product's title follows the layout: "Produto", or the cost centres of the per-product one
    t.faixaTitulos.celulas.push_back({.texto = QStringLiteral("Produto"), .rect = Milimetros::r(14, 5, 60), .negrito = true,
                                      .nome = QStringLiteral("QRLabel11")});
    for (const GrupoColunas &g : Grupos)
        poeGrupo(t, g);
    t.colunas.push_back({.titulo = QStringLiteral("Classe"), .campo = QStringLiteral("CLASSEABC"), .x = 252,
                         .largura = 12, .alinhamento = Qt::AlignHCenter});

    // groups: the first grouping (cost centre, product or business unit), class, product group
    const auto negrito = [](const QString &texto, const QString &campo, QRectF caixa, const QString &nome = {}) {
        return CelulaTabular{.texto = texto, .campo = campo, .rect = caixa, .negrito = true, .nome = nome};
    };
    // The order here is the nesting, outermost first. The first group evaluates ExpressaoGrupo1 at
    // print time, which lets one layout serve several groupings. preparaLinhas() rebuilds the same
    // sequence of keys in `chaves`, so a level added or moved here must change there too.
    t.grupos = {
        {.chave = [this](const PrintContext &c) { return c.value(ExpressaoGrupo1); },
         .cabecalho = {6,
                       {},
                       {},
                       {negrito(QStringLiteral("Centro de Custo:"), {}, Milimetros::r(0, 1, 25), QStringLiteral("QRLabel1")),
                        negrito({}, QStringLiteral("CCUSTO"), Milimetros::r(25, 1, 12), QStringLiteral("QRDBText8")),
                        negrito({}, QStringLiteral("A_NOME"), Milimetros::r(37, 1, 122), QStringLiteral("QRDBText11")),
                        negrito(QStringLiteral("Direto - "), {}, Milimetros::r(160, 1, 14), QStringLiteral("QRLabel38")),
                        negrito({}, QStringLiteral("PADRAO"), Milimetros::r(174, 1, 12), QStringLiteral("QRDBText14"))}}},
        {.campo = QStringLiteral("NOME"),
         .cabecalho = {5,
                       {},
                       {},
                       {negrito(QStringLiteral("Classe:"), {}, Milimetros::r(4, 0.5, 14)),
                        negrito({}, QStringLiteral("NOME"), Milimetros::r(18, 0.5, 150))}}},
        {.campo = QStringLiteral("NOMEGRUPO"),
         .cabecalho = {5,
                       {},
                       {},
                       {negrito(QStringLiteral("Grupo:"), {}, Milimetros::r(8, 0.5, 14)),
                        negrito({}, QStringLiteral("NOMEGRUPO"), Milimetros::r(22, 0.5, 150))}}},
    };
    const RelatorioTabular::Bandas b = montaTabela(t, [this] { return x_Zebra == 1; });
    // The bands come back in the order of t.grupos: first grouping, class, product group.
    m_grupo1 = b.grupos[0];
    m_grupo2 = b.grupos[1];
    m_grupo3 = b.grupos[2];

    ReportBand &cab = *b.titulos;
    ocultaNoSimples(cab);
    encadeia(cab, [this](ReportBand &banda, bool &) {
        // QRLabel27 is more than a caption: preparaLinhas() compares it with "Saldo" and passes
        // the outcome to Custos.
        banda.element(QStringLiteral("QRLabel27"))->text = QRLabel27;
        banda.element(QStringLiteral("QRLabel11"))->text = QRLabel11;
    });
    m_grupo1->header().beforePrint = [this](ReportBand &banda, bool &) {
        banda.element(QStringLiteral("QRLabel1"))->text = QRLabel1;
        // grouped by product, the header names the product by its public code and shows
        // whether it is a standard item
        const bool porProduto = ExpressaoGrupo1 == u"PRODUTO";
        // Both cases set the field, as the element outlasts the run and the next one may group
        // differently.
        banda.element(QStringLiteral("QRDBText8"))->field = porProduto ? QStringLiteral("CODPUBLICO") : QStringLiteral("CCUSTO");
        banda.element(QStringLiteral("QRDBText11"))->field = porProduto ? QStringLiteral("PRODUTO") : QStringLiteral("A_NOME");
        banda.element(QStringLiteral("QRLabel38"))->visible = porProduto;
        banda.element(QStringLiteral("QRDBText14"))->visible = porProduto;
    };

    ReportBand &linha = b.dados->band();
    ocultaNoSimples(linha);
    encadeia(linha, [this](ReportBand &banda, bool &imprime) {
        // Only the printing of the detail is refused; the rows are in m_linhas all the same.
        if (!Lista) {
            imprime = false;
            return;
        }
        banda.element(QStringLiteral("w_Variavel1"))->field = Variavel1;
        ReportElement &produto = *banda.element(QStringLiteral("w_Variavel2"));
        produto.field = Simples ? Variavel2 : Variavel3;
        // In the simple layout the name takes the room of the hidden groups: from x 14, a width of
        // 156 ends at 170, where the unit begins. Otherwise 86 ends at 100, where the exits begin.
        produto.rect.setWidth(Simples ? 156 : 86);
        // The unit, at x 170, falls in the range that ocultaNoSimples() collects, so this hook
        // must act after that one for the unit to show in the simple layout.
        banda.element(QStringLiteral("w_Unidade"))->visible = Simples;
    });

    // footers: product group, class, first grouping; a group or class footer prints where the
    // run decided it does
    ReportBand &rodapeGrupo = m_grupo3->footer(5);
    std::vector<ReportElement *> e = somas(rodapeGrupo, 0.5, QStringLiteral("Total do Grupo:"), 80, Grupos, QStringLiteral("#,##0.0"),
          QStringLiteral("0.00"), QStringLiteral("QRBand4"));
    // The first four sums are treated as those of the exits and returns, two for each group. This
    // depends on somas() returning its elements in the order of Grupos.
    ocultaNoSimples(rodapeGrupo, {e.begin(), e.begin() + 4});
    // Takes the next decision stored by preparaLinhas(). The counter moves on even when the footer
    // is refused, or each later footer would read its neighbour's decision. Beyond the end of the
    // list nothing prints.
    encadeia(rodapeGrupo, [this](ReportBand &, bool &imprime) {
        imprime = m_rodapeGrupo < m_imprime.grupo.size() && m_imprime.grupo[m_rodapeGrupo];
        ++m_rodapeGrupo;
    });
    ReportBand &rodapeClasse = m_grupo2->footer(5);
    e = somas(rodapeClasse, 0.5, QStringLiteral("Total da Classe:"), 80, Grupos, QStringLiteral("#,##0.0"),
          QStringLiteral("0.00"), QStringLiteral("Sumario"));
    ocultaNoSimples(rodapeClasse, {e.begin(), e.begin() + 4});
    // The class has its own list and counter because the two levels close at different rates: a
    // class with three product groups uses three group decisions and one class decision.
    encadeia(rodapeClasse, [this](ReportBand &, bool &imprime) {
        imprime = m_rodapeClasse < m_imprime.classe.size() && m_imprime.classe[m_rodapeClasse];
        ++m_rodapeClasse;
    });
    ReportBand &rodapeCusto = m_grupo1->footer(6);
    e = somas(rodapeCusto, 1, QStringLiteral("Total do C. Custo:"), 80, Grupos, QStringLiteral("#,##0.0"),
          QStringLiteral("0.00"), QStringLiteral("QRBand3"));
    ocultaNoSimples(rodapeCusto, {e.begin(), e.begin() + 4});
    // This footer has no list of decisions; the QRBand3 switch, applied in iniciaSaida(), governs
    // it.
    encadeia(rodapeCusto, [this](ReportBand &banda, bool &) { banda.element(QStringLiteral("QRBand3"))->text = QRLabel14; });

    ReportBand &fim = summary(40);
    fim.line(QLineF(0, 0.5, 264, 0.5));
    e = somas(fim, 1.5, QStringLiteral("Total Geral:"), 80, Grupos, QStringLiteral("#,##0.0"), QStringLiteral("0.000"),
          QStringLiteral("SumarioGeral"));
    ocultaNoSimples(fim, {e.begin(), e.begin() + 4});
    poeFrase(fim, Milimetros::r(0, 7, 264));
    poeMemo(fim, QRMemoStatus, Milimetros::r(0, 12, 264), QStringLiteral("QRMemoStatus"));
    poeMemo(fim, QRMemo1, Milimetros::r(0, 17, 150), QStringLiteral("QRMemo1"));
    // Holds the addresses of the totals, not their values: they are filled only in the run, long
    // after this layout is built.
    const struct {
        QString legenda, nome;
        Decimal *valor;
    } categorias[] = {{QStringLiteral("Total de Medicamento:"), QStringLiteral("QRLabelMedicamento"), &x_TotalMedicamento},
                      {QStringLiteral("Total de Material:"), QStringLiteral("QRLabelMaterial"), &x_TotalMaterial},
                      {QStringLiteral("OPME:"), QStringLiteral("QRLabelOPME"), &x_TotalOrteseProtese},
                      {QStringLiteral("Outros:"), QStringLiteral("QRLabelOutros"), &x_Outros}};
    // The four categories go 5 apart, at 17, 22, 27 and 32, within the summary's height of 40.
    double y = 17;
    for (const auto &c : categorias) {
        fim.label(c.legenda, Milimetros::r(170, y, 40)).bold().named(c.nome);
        // Copied out so that the expression captures the address of the total and not a reference
        // to the local table, which is gone by print time.
        Decimal *valor = c.valor;
        fim.expression([valor](const PrintContext &) -> QVariant { return formata(*valor, "#,##0.00"); },
                       Milimetros::r(210, y, 30))
            .alignRight()
            .named(c.nome + QStringLiteral("Valor"));
        y += 5;
    }
    encadeia(fim, [this](ReportBand &banda, bool &) {
        // a company of type 3 keeps only the OPME caption and the others
        const bool tipo3 = m_tipoEmpresa == u"3";
        // A value carries its caption's name plus "Valor", as the loop above gives it, so renaming
        // a caption there breaks the lookup here.
        for (const char *nome : {"QRLabelMedicamento", "QRLabelMedicamentoValor", "QRLabelMaterial",
                                 "QRLabelMaterialValor", "QRLabelOPMEValor"})
            banda.element(QString::fromLatin1(nome))->visible = !tipo3;
    });

    // Tied to the start of the run, so each one recalculates with the settings of that moment.
    beforePrint = [this](Report &) { Calcula(); };
}

// The order matters: preparaLinhas() reads m_grupo2->enabled, which iniciaSaida() sets from the
// class range.
void TBalancoEstoqueCC::Calcula()
{
    iniciaSaida();
    preparaLinhas();
}

void TBalancoEstoqueCC::iniciaSaida()
{
    iniciaRun();
    ErroPlanilha.clear();
    CCustosVendaSaida = parametro(QStringLiteral("CCustosVendaSaida"));
    // Row 4 of the sheet holds the column headings; the first cost centre advances to 5 before it
    // writes.
    linha = 4;
    // The x_ totals run over the whole report and print in the summary; the y_ ones cover one cost
    // centre and go to the sheet.
    x_TotalMedicamento = x_TotalMaterial = x_TotalOrteseProtese = x_Outros = Decimal();
    y_TotalMedicamento = y_TotalMaterial = y_TotalOrteseProtese = y_Outros = Decimal();
    m_ultimoTotalGrupo = Decimal();
    // Counters and decisions restart together, otherwise a second run would read past or into the
    // first one's list.
    m_rodapeGrupo = m_rodapeClasse = 0;
    m_imprime = {};

    // the class header and footer only when the range holds more than one class
    const QVariant tipo1 = Produtos.params().byName(QStringLiteral("tipo1")).value();
    const QVariant tipo2 = Produtos.params().byName(QStringLiteral("tipo2")).value();
    // Compares the limits asked for, not the rows found: a range from 1 to 5 keeps the class level
    // even if the rows all belong to one class.
    const bool variasClasses = tipo1.toString() != tipo2.toString();
    // The `enabled` settings must agree with the keys that chaves() collects; the `visible` ones
    // do not enter into the breaks computed below.
    m_grupo1->enabled = QRGroup1;
    m_grupo1->forceNewPage = Grupo1NovaPagina;
    m_grupo1->footer().visible = QRBand3;
    m_grupo2->enabled = variasClasses;
    m_grupo2->header().visible = QRGroup2Visivel;
    m_grupo2->footer().visible = variasClasses;
    m_grupo3->enabled = QRGroup3;
    m_grupo3->header().visible = QRGroup3Visivel;
    m_grupo3->footer().visible = QRBand4;
}

// Passes over the rows once, closing groups late: a changed key ends the previous groups before
// the new row is added, and the last groups are closed after the loop. Needs iniciaSaida() to have
// run. The layout later prints from m_linhas.
void TBalancoEstoqueCC::preparaLinhas()
{
    m_linhas.clear();
    const QDate data1 = dataDe(w_DataInicial);
    const QDate data2 = dataDe(w_DataFinal);
    const int stok = Produtos.params().byName(QStringLiteral("stok")).value().toInt();
    const QString modo = QRLabel27.trimmed();
    const bool saldo = modo == u"Saldo";
    Custos.Inicia({data1, data2, CustoGeral ? 0 : stok, PrecoUltimaCompra, Decimal::fromDouble(Inflacao, Decimal::MaxScale),
                   true, saldo});

    // the product's unit, when the unit column is asked for
    QHash<int, QString> unidades;
    // Looks up each product once per run and remembers the answer, empty ones included, as a
    // product can recur under several cost centres. Without cbUnidade nothing is queried and the
    // column stays empty.
    const auto medida = [&](int produto) -> QString {
        if (!cbUnidade)
            return {};
        const auto it = unidades.constFind(produto);
        return it != unidades.constEnd()
                   ? *it
                   : unidades[produto] = unidade(produto, QStringLiteral("inner join produtos on "
                                                                         "(produtos.cod_embalagem=medidas.unidade)"));
    };

    const int largura = int(std::size(ColunasConsulta) + std::size(ColunasCalculadas));
    std::vector<QVariantList> linhas = leLinhas(ColunasConsulta, largura);
    if (linhas.empty())
        return;

    // For comparing codes and writing cells: "S " counts as "S". The group keys do not pass
    // through it.
    const auto texto = [](const QVariant &v) { return v.toString().trimmed(); };

    // the export's header, whatever the switch; a run without rows writes nothing
    Texto.AdicionaLinha(Texto.Ativo() ? CabecalhoTexto
                                      : QStringLiteral("Comp;Centro de Custo;Cód. Item;Descrição;Classe;Sub-Classe;Quantidade;"
                                             "Valor Total"));

    // Stays null when no sheet is wanted, and the later steps test just that.
    std::unique_ptr<PlanilhaBalancoCC> planilha;
    if (TipoExcel && NovaPlanilha) {
        planilha = NovaPlanilha();
        planilha->Celula(1, 1, QStringLiteral("**** Balanço Centro de Custo Resumido ****"));
        planilha->Celula(2, 1, QStringLiteral("Data:") + w_DataInicial + QStringLiteral(" até ") + w_DataFinal);
        planilha->Celula(3, 1, QString());
        const char *cabecalho[] = {"Codigo", "Descrição", "Valor", "Medicamento", "Material", "OPME", "Outros"};
        for (int c = 0; c < 7; ++c)
            planilha->Celula(4, c + 1, QString::fromUtf8(cabecalho[c]));
    }

    // groups as the layout breaks them: an outer change closes the inner groups too
    QStringList gruposResumo;
    // Parallel to gruposResumo: the same index is the same group, in the order in which the groups
    // first appear.
    std::vector<Decimal> totaisResumo;
    Decimal totalGrupo, totalClasse, totalCusto;
    // the keys as the layout compares them, untrimmed
    const int colunaGrupo1 = PosicaoColuna(ColunasConsulta, ColunasCalculadas, ExpressaoGrupo1.toStdString());
    // Collects only the levels in use, outermost first, so that a key's index is its level. With
    // the three on, the keys are the first grouping, NOME and NOMEGRUPO at 0, 1 and 2; without
    // classes, NOMEGRUPO moves to 1.
    const auto chaves = [&](const QVariantList &l) {
        std::vector<QVariant> k;
        if (QRGroup1)
            k.push_back(l.value(colunaGrupo1));
        if (m_grupo2->enabled)
            k.push_back(l.value(C("NOME")));
        if (QRGroup3)
            k.push_back(l.value(C("NOMEGRUPO")));
        return k;
    };
    // The levels' indexes in `chaves`, -1 for one that is off. With a first grouping but no
    // classes, the product group is 1, the class -1 and the first grouping 0.
    const int nivelGrupo3 = QRGroup3 ? int(QRGroup1) + int(m_grupo2->enabled) : -1;
    const int nivelClasse = m_grupo2->enabled ? int(QRGroup1) : -1;
    const int nivelCusto = QRGroup1 ? 0 : -1;
    // Closes level `nivel` and those inside it. With three levels, a break at 1 closes the product
    // group and the class and lets the cost centre's total run on.
    const auto fechaGrupos = [&](int nivel, Decimal ultimoTotalCons) {
        // inner footers first, as they print
        if (nivelGrupo3 >= nivel && nivelGrupo3 >= 0) {
            // Kept before the reset, because the class test just below compares against it.
            m_ultimoTotalGrupo = totalGrupo;
            // A group whose total equals its last row's value gets no footer, since that would
            // repeat the row. The test compares values, not row counts: rows of 0 and 5 also total
            // 5 and print none.
            m_imprime.grupo.push_back(totalGrupo != ultimoTotalCons && !SoProduto && !AgruparSubGrupo);
            totalGrupo = Decimal();
        }
        if (nivelClasse >= nivel && nivelClasse >= 0) {
            // The same test one level up, against the last product group closed. With the product
            // groups off, that value stays zero, so only a class totalling zero is left out by it.
            m_imprime.classe.push_back(totalClasse != m_ultimoTotalGrupo && !SoProduto && !cbAgruparGrupo);
            totalClasse = Decimal();
        }
        if (nivelCusto >= nivel && nivelCusto >= 0) {
            // Completes the sheet row opened at the cost centre's first row. The y_ totals are
            // still those of the centre being closed, as the loop resets them only after this
            // call.
            if (planilha) {
                planilha->Celula(linha, 3, dv(RoundTo(totalCusto, 2)));
                planilha->Celula(linha, 4, dv(RoundTo(y_TotalMedicamento, 2)));
                planilha->Celula(linha, 5, dv(RoundTo(y_TotalMaterial, 2)));
                planilha->Celula(linha, 6, dv(RoundTo(y_TotalOrteseProtese, 2)));
                planilha->Celula(linha, 7, dv(RoundTo(y_Outros, 2)));
            }
            totalCusto = Decimal();
        }
    };

    std::vector<QVariant> anteriores;
    Decimal ultimoTotalCons;
    const QString mesAno = data2.toString(QStringLiteral("MMyyyy"));
    for (QVariantList &l : linhas) {
        const int produto = l[C("CODIGOMM")].toInt();
        const Decimal saida = quantidadeExata(l, C("SAIDA"));
        const Decimal devolucao = quantidadeExata(l, C("DEVOLUCAO"));
        const Figuras f = figuras(produto, saida, devolucao, QStringLiteral("Consumo"), false);
        const Decimal totalCons = f.totalCons;
        const QString grupo = texto(l[C("GRUPO")]);
        const QString nomeGrupo = l[C("GRUPO")].toString() + QLatin1Char(' ') + l[C("SUBGRUPO")].toString();
        const QString nomeProduto = l[C("PRODUTO")].toString();
        l[C("NOMEGRUPO")] = nomeGrupo;
        // the simple layout may show the returns or the exits in the third group; the totals
        // by group and category stay those of the consumption
        Figuras mostradas = f;
        // Only the printed columns change. With exits 10 and returns 2, "Devolução" shows 2 in the
        // third group, while the export and the category totals go on using `f`.
        if (Simples && ColunaConsumo == u"Devolução")
            mostradas.consQtde = devolucao, mostradas.cmuTotal = f.cmudev, mostradas.totalCons = f.totalDev;
        else if (Simples && ColunaConsumo == u"Saida")
            mostradas.consQtde = saida, mostradas.cmuTotal = f.cmu, mostradas.totalCons = f.totalSaida;
        poeFiguras(l, mostradas);
        l[C("DESCPRODUTO")] = descProduto(l[C("CODPUBLICO")], nomeProduto);
        l[C("UNIDADE")] = medida(produto);

        const std::vector<QVariant> k = chaves(l);
        // The outermost key that differs decides: the same class under a new cost centre still
        // breaks at 0 and closes the inner levels too. -1 means no break, as on the first row,
        // which has nothing to close.
        int quebra = -1;
        if (!anteriores.empty())
            for (size_t i = 0; i < k.size(); ++i)
                if (k[i] != anteriores[i]) {
                    quebra = int(i);
                    break;
                }
        if (quebra >= 0)
            fechaGrupos(quebra, ultimoTotalCons);
        // Level 0 is the first grouping only while QRGroup1 is on. Without it the sheet gets its
        // headings but no rows or totals.
        if (planilha && QRGroup1 && (anteriores.empty() || quebra == 0)) {
            ++linha;
            planilha->Celula(linha, 1, texto(l[C("CCUSTO")])); // a code, not a figure
            planilha->Celula(linha, 2, texto(l[C("A_NOME")]));
            y_TotalMedicamento = y_TotalMaterial = y_TotalOrteseProtese = y_Outros = Decimal();
        }
        anteriores = k;

        // the summary by product group: its first row's value to cents, then plain sums
        if (const qsizetype i = gruposResumo.indexOf(grupo); i < 0) {
            gruposResumo << grupo;
            // Two rows of 1.006 give 1.01 + 1.006 = 2.016, so the row order can affect the last
            // decimals.
            totaisResumo.push_back(RoundTo(totalCons, 2));
        } else {
            totaisResumo[size_t(i)] += totalCons;
        }
        // With Lista off the export holds just its header. The default line has eight fields, in
        // the order of the eight default headings.
        if (Lista) {
            if (Texto.Ativo())
                linhaTexto(l, nomeGrupo, l[C("UNIDADE")].toString(), saida, devolucao, f);
            else
                Texto.AdicionaLinha(QStringList{mesAno, l[C("A_NOME")].toString(), l[C("CODIGOMM")].toString(),
                                                nomeProduto, l[C("GRUPO")].toString(), l[C("SUBGRUPO")].toString(),
                                                ExportaRelatorioTxt::Campo(dv(f.consQtde)), formata(totalCons, "#,##0.00")}
                                        .join(u';'));
        }
        // One negative figure of the three is enough to list the row; the empty line added after
        // it separates the entries.
        if (ExibirProdNegativo && (saida < Decimal() || devolucao < Decimal() || f.consQtde < Decimal())) {
            QRMemoStatus << linhaNegativa(QStringLiteral("CódProd="), l[C("CODIGOMM")], nomeProduto,
                                          l[C("A_NOME")].toString(), saida, devolucao, f.consQtde,
                                          QStringLiteral(" QtdConsumo="));
            QRMemoStatus << QString();
        }
        const QString agrupamento = texto(l[C("AGRUPAMENTO")]);
        // Two pointers choose the category once for both totals. The order of the tests matters:
        // "S" in ORTESEPROTESE wins over the product's AGRUPAMENTO, and a code in neither list
        // falls to the others.
        Decimal *x = &x_Outros, *y = &y_Outros;
        if (texto(l[C("ORTESEPROTESE")]) == u"S")
            x = &x_TotalOrteseProtese, y = &y_TotalOrteseProtese;
        else if (CodigosMedicamento.contains(agrupamento))
            x = &x_TotalMedicamento, y = &y_TotalMedicamento;
        else if (CodigosMaterial.contains(agrupamento))
            x = &x_TotalMaterial, y = &y_TotalMaterial;
        *x += totalCons;
        *y += totalCons;

        // Added after any closing above, so the row that caused a break counts in the new group.
        totalGrupo += totalCons;
        totalClasse += totalCons;
        totalCusto += totalCons;
        ultimoTotalCons = totalCons;
        m_linhas.addRow(l);
    }
    // No later row closes the last groups; level 0 takes in each level in use.
    fechaGrupos(0, ultimoTotalCons);

    QRMemo1 = ResumoGrupos(gruposResumo, totaisResumo, "#,##0.000");

    // a sheet that could not be written is told; the preview still shows
    if (planilha) {
        // The rows are complete by now, so a failure touches only the sheet. ErroPlanilha keeps
        // the message after the prompt, until the next run clears it.
        if (const ExportResult r = planilha->Conclui(); !r) {
            ErroPlanilha = r.message;
            Prompter::current().error(r.message);
        } else if (!r.message.isEmpty()) {
            Prompter::current().information(r.message);
        }
    }
}
