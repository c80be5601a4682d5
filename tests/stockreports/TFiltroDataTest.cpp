/*
 * Drives the stock report filter directly, with its hooks answered by lambdas and its output,
 * access requests and messages recorded instead of shown. A test opens a title through Ambiente,
 * which sets the caption before show and activation, then clicks options and reads back
 * visibility, ranges, dates or recorded calls. The last three tests skip the filter and compare
 * the text of the condition builders directly, character by character. The report branches and the
 * accounting export hook are static members of the filter, so a test that sets one has to take it
 * back before it ends.
 */
#include "core/TDadosAmbiente.h"

#include "stockreports/CondicoesFiltroData.h"
#include "stockreports/TFiltroData.h"
#include "stockreports/TRelRazao.h"

#include "core/TTabFiltroZelva.h"
#include "data/Query.h"
#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "support/SaidaGravada.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using SaidaGravada = SaidaRelatorioGravada;

// The demo databases, this copy working for stock 1, company parameters from `parametros`,
// every access right granted and recorded.
struct Ambiente {
    // Declared first so that it is destroyed last: zelva, filtro and razao are built on its
    // databases and data. The members below filtro go before it, so nothing run from the filter's
    // destructor may use the hooks or the recorded output.
    AmbienteDados a{TestDatabases::Content::Demo};
    // The filter gets this as a raw pointer, so it has to be created before filtro and outlive it.
    std::unique_ptr<TTabFiltroZelva> zelva;
    std::unique_ptr<TFiltroData> filtro;
    // Stays null until a test creates it. A test that sets the RelRazao hook must fill this first,
    // because the hook dereferences it.
    std::unique_ptr<TRelRazao> razao;
    // Looked up at each call of the hook, so a test can change it between two openings. A name
    // that is absent reads as an empty string, which is how a parameter counts as not set here.
    QHash<QString, QString> parametros;
    QString tipoEmpresa = QStringLiteral("1");
    bool direitoEstoques = true;
    // One entry per access request, as the program, the three numbers and the type, for example
    // "Inventário do Estoque 2,8,-1 T". Entries are added before the answer is decided, so a
    // refused request is listed too, and they pile up over the titles a test opens.
    QStringList registrados;
    SaidaGravada saida;

    // The databases must exist before zelva and the filter take references to them, and FormCreate
    // comes last so that it finds the hooks and the output in place. The lambdas capture this, so
    // the object must not move once it is built.
    Ambiente()
    {
        a.cria();
        a.dados->w_NumFarmacia = 1;
        zelva = std::make_unique<TTabFiltroZelva>(*a.sgbd);
        filtro = std::make_unique<TFiltroData>(*a.dados, zelva.get());
        filtro->Parametro = [this](const QString &p) { return parametros.value(p); };
        filtro->Acesso = [this](const QString &programa, int h, int v, int s, const QString &tipo) {
            registrados << QStringLiteral("%1 %2,%3,%4 %5").arg(programa).arg(h).arg(v).arg(s).arg(tipo);
            return programa != u"Imprimir todos os Inventários" || direitoEstoques;
        };
        filtro->TipoEmpresa = [this] { return tipoEmpresa; };
        // A fixed day keeps dates that depend on today the same on every run; the preset test
        // replaces it case by case.
        filtro->Hoje = [] { return QDate(2026, 3, 10); };
        filtro->setSaida(&saida);
        filtro->FormCreate();
    }

    // The menu's way in: the title, then show and activation.
    void abre(const QString &titulo)
    {
        // The caption has to be set first, since the display rules are chosen by title. The same
        // filter can be opened again and again, and whatever the previous title left behind is
        // then part of what is tested.
        filtro->Caption = titulo;
        filtro->FormShow();
        filtro->FormActivate();
    }
    // The pointer found by name is dereferenced unchecked, so the name must be that of an existing
    // box.
    const CaixaFiltro &cx(const char *nome) const { return *filtro->caixa(QString::fromLatin1(nome)); }
    FaixaFiltro &faixa(FaixaFiltro::Tipo t) const { return *filtro->faixa(t); }
};

// What a title shows: the boxes of the dialog by object name.
QHash<QString, bool> visiveis(const Ambiente &amb)
{
    using T = FaixaFiltro::Tipo;
    // Gathers state kept in three places, the filter's own flags, its ranges and its boxes, under
    // one set of names. A name that is not in the map reads as false, so names in a list of hidden
    // controls must match a key exactly to check anything.
    const TFiltroData &f = *amb.filtro;
    QHash<QString, bool> v{
        {"Grupo", f.GrupoVisivel},
        {"GroupBox1", f.GroupBox1Visivel},
        {"w_Outras", f.w_OutrasVisivel},
        {"w_Custo", amb.faixa(T::Custos).visivel},
        {"w_Tipos", amb.faixa(T::Classe).visivel},
        {"w_SubGrupo", amb.faixa(T::Grupo).visivel},
        {"GrupoUnidadeEstoque", f.GrupoUnidadeEstoqueVisivel},
        {"w_hora", f.w_HorasVisiveis},
        {"w_Zebra", f.w_ZebraVisivel},
        {"w_Resumo", f.w_ResumoVisivel},
        {"w_TodosEstoques", f.w_TodosEstoquesVisivel},
    };
    // The boxes are added under their own object names, so a new box needs no change here.
    for (const auto &c : f.caixas())
        v.insert(c->nome, c->visivel);
    return v;
}

} // namespace

TEST(TFiltroData, RegrasDeExibicaoPorTitulo)
{
    Ambiente amb;
    // Before the first display the period, the type list and the product show, and the cost
    // centres unless the company runs the new inventory.
    {
        // Ambiente stops after FormCreate, so no title has been chosen at this point.
        const auto v = visiveis(amb);
        for (const char *nome : {"Grupo", "GroupBox1", "w_Custo"})
            EXPECT_TRUE(v.value(nome)) << nome;
        for (const char *nome : {"w_Outras", "w_Tipos", "w_SubGrupo", "GrupoUnidadeEstoque"})
            EXPECT_FALSE(v.value(nome)) << nome;
    }

    using V = std::vector<const char *>;
    // The lists name only the controls that matter for a title; a control in neither list is not
    // checked there.
    const struct {
        QString titulo;
        V mostra, esconde;
        QString totalCaption;   // empty: hidden
        QString zebraCaption;
        // The expected tick of w_Zebra, not its visibility. The exit list is the one case where it
        // starts unticked, together with the caption "Só Perda".
        bool zebra;
    } casos[] = {
        {TFiltroData::InventarioEstoque,
         {"Grupo", "w_Tipos", "w_Custo", "w_Outras", "w_Zebra", "cbCustoGeral", "PorNotaFiscal", "CheckBox8",
          "cbModeloSimple", "w_Resumo", "w_TodosEstoques"},
         {"GroupBox1", "w_SubGrupo", "cbColunaUnidade", "w_hora", "Cb_ConsumoCPS", "cbSaldoNegativo", "cbRMA"},
         "Total por Grupo", "Zebrado", true},
        {TFiltroData::ControleMedicacoes,
         {"Grupo", "w_Tipos", "w_Outras", "cbModeloSimple", "cbCustoGeral"},
         {"w_Resumo", "PorNotaFiscal", "GroupBox1", "CheckBox8", "cbTotalporSaida"}, "", "Zebrado", true},
        {TFiltroData::LoteValidade,
         {"Grupo", "w_Tipos", "w_Outras"},
         {"cbCustoGeral", "w_TodosEstoques", "GroupBox1"}, "", "Zebrado", true},
        {TFiltroData::RelacaoSaidas,
         {"Grupo", "w_Tipos", "w_Custo", "cbCustoGeral", "w_Outras", "w_hora", "GroupBox1", "Cb_ConsumoCPS"},
         {"cbAgruparGrupo", "w_SubGrupo", "CheckBox8"}, "Total por Saída", "Só Perda", false},
        {TFiltroData::EntradaConsumo, {"w_Tipos"}, {"w_TodosEstoques", "GroupBox1", "Cb_ConsumoCPS"}, "", "Zebrado", true},
        {TFiltroData::ListagemResumida,
         {"CheckBox3", "Grupo", "w_Zebra", "w_Tipos", "w_Custo", "w_Outras", "w_SubGrupo", "cbCustoGeral", "GroupBox1"},
         {"cbColunaUnidade", "w_Resumo", "Cb_ConsumoCPS", "w_hora"}, "", "Zebrado", true},
        {TFiltroData::ListagemSaldoMaximo,
         {"CheckBox3", "GroupBox1", "w_SubGrupo", "Cb_ConsumoCPS"}, {"w_Resumo"}, "", "Zebrado", true},
        {TFiltroData::GiroAntiGiro,
         {"w_Zebra", "w_Tipos", "w_Custo", "CheckBox8"}, {"Grupo", "w_Outras", "w_SubGrupo", "GroupBox1"}, "", "Zebrado", true},
        {TFiltroData::MediaEstocagem,
         {"w_Tipos", "w_Custo"}, {"Grupo", "w_Outras", "w_SubGrupo", "CheckBox8"}, "", "Zebrado", true},
        {TFiltroData::CurvaABC,
         {"cbGrupoCC", "w_normal", "w_Zebra", "w_Tipos", "w_Custo", "w_SubGrupo", "GroupBox1"},
         {"AgruparSubGrupo", "w_Zerados", "Grupo", "w_Outras"}, "Armazenar Curva", "Zebrado", true},
    };
    // One instance for every title, in this order: each title sets what it needs.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        // The order gives the cases their value: the exit list changes the w_Zebra caption and
        // clears its tick, and the next title, EntradaConsumo, must find "Zebrado" and the tick
        // back.
        amb.abre(c.titulo);
        const auto v = visiveis(amb);
        for (const char *nome : c.mostra)
            EXPECT_TRUE(v.value(nome)) << nome;
        for (const char *nome : c.esconde)
            EXPECT_FALSE(v.value(nome)) << nome;
        // Visibility and caption are checked from one field: for the inventory "Total por Grupo"
        // means shown with that text, while for LoteValidade the empty text means hidden.
        EXPECT_EQ(amb.cx("cbTotalporSaida").visivel, !c.totalCaption.isEmpty());
        if (!c.totalCaption.isEmpty()) {
            EXPECT_EQ(amb.cx("cbTotalporSaida").caption, c.totalCaption);
        }
        EXPECT_EQ(amb.filtro->w_ZebraCaption, c.zebraCaption);
        EXPECT_EQ(amb.filtro->w_Zebra, c.zebra);
    }
    // The last title opened is the ABC curve. ControleMedicacoes ran second in the loop and
    // renames this box, so finding "Simples" shows that a later title restored the caption;
    // opening it again shows the other one.
    EXPECT_EQ(amb.cx("cbModeloSimple").caption, QStringLiteral("Simples"));
    amb.abre(TFiltroData::ControleMedicacoes);
    EXPECT_EQ(amb.cx("cbModeloSimple").caption, QStringLiteral("Só Pacientes"));

    // The requests collected over the whole loop are searched without regard to order or
    // repetition, so another request made by a title does not break these checks.
    EXPECT_TRUE(amb.registrados.contains(QStringLiteral("Inventário do Estoque 2,8,-1 T")));
    EXPECT_TRUE(amb.registrados.contains(QStringLiteral("Relação de Saida de Produtos 2,4,-1 T")));
    EXPECT_TRUE(amb.registrados.contains(QStringLiteral("Valores de Entrada x Consumo 2,8,7 F")));
    EXPECT_TRUE(amb.registrados.contains(QStringLiteral("Imprimir todos os Inventários 0,0,0 P")));
}

TEST(TFiltroData, ParametrosDaEmpresaNasRegras)
{
    Ambiente amb;
    amb.parametros = {{"SoProdutoSaldoNeg", "S"}, {"habilitaRMA", "S"}, {"VendaMatMed", "S"}};
    // Set before the title is opened, because the stock group's visibility depends on the answer.
    amb.direitoEstoques = false;
    amb.abre(TFiltroData::InventarioEstoque);
    EXPECT_TRUE(amb.cx("cbSaldoNegativo").visivel);
    EXPECT_TRUE(amb.cx("cbRMA").visivel);
    EXPECT_TRUE(amb.cx("CheckBox7").visivel);
    EXPECT_FALSE(amb.filtro->GrupoUnidadeEstoqueVisivel);
    // without the stock right every report runs for this copy's stock
    EXPECT_EQ(amb.filtro->EstoqueEscolhido(), 1);

    // RMA only for stock 1 and a company that is not of type 4
    amb.tipoEmpresa = QStringLiteral("4");
    // Activation alone must apply the new company type, without another FormShow. The two
    // conditions are broken one at a time: first type 4 with stock 1, then type 1 with stock 2.
    amb.filtro->FormActivate();
    EXPECT_FALSE(amb.cx("cbRMA").visivel);
    amb.tipoEmpresa = QStringLiteral("1");
    amb.a.dados->w_NumFarmacia = 2;
    amb.filtro->FormActivate();
    EXPECT_FALSE(amb.cx("cbRMA").visivel);
    // Back to stock 1, so that the titles opened below do not run with the stock changed for the
    // RMA check.
    amb.a.dados->w_NumFarmacia = 1;

    // The three parameters are still "S", so these boxes being hidden shows that the title decides
    // as well as the parameter.
    amb.abre(TFiltroData::ControleMedicacoes);
    EXPECT_FALSE(amb.cx("cbSaldoNegativo").visivel);
    EXPECT_FALSE(amb.cx("CheckBox7").visivel);

    // "Preço Venda" on every title; a new inventory shows groups and units instead of cost centres
    amb.parametros = {{"CCustosVendaSaida", "S"}, {"novoinventario", "S"}};
    // The assignment above replaced the whole map, so the earlier parameters are off again. In the
    // title table this report hides cbTotalporSaida; here CCustosVendaSaida alone brings it up
    // with another caption.
    amb.abre(TFiltroData::MediaEstocagem);
    EXPECT_TRUE(amb.cx("cbTotalporSaida").visivel);
    EXPECT_EQ(amb.cx("cbTotalporSaida").caption, QStringLiteral("Preço Venda"));
    // The reverse of the title table for this report, where cost centres show and the product
    // group range and unit column are hidden.
    amb.abre(TFiltroData::InventarioEstoque);
    EXPECT_TRUE(amb.cx("cbColunaUnidade").visivel);
    EXPECT_TRUE(amb.faixa(FaixaFiltro::Tipo::Grupo).visivel);
    EXPECT_FALSE(amb.faixa(FaixaFiltro::Tipo::Custos).visivel);
}

TEST(TFiltroData, ListaDeTiposEPresets)
{
    Ambiente amb;
    TFiltroData &f = *amb.filtro;
    amb.abre(TFiltroData::ListagemResumida);
    ASSERT_EQ(f.CheckListBox2.size(), 23u);
    EXPECT_FALSE(f.CheckListBox2[0].marcado);
    EXPECT_TRUE(f.CheckListBox2[1].marcado);
    EXPECT_FALSE(f.CheckListBox2Habilitado());
    // the exit list after the summary listing: "Todos" ticked, the old tick gone
    amb.abre(TFiltroData::RelacaoSaidas);
    EXPECT_TRUE(f.CheckListBox2[0].marcado);
    EXPECT_FALSE(f.CheckListBox2[1].marcado);
    // unticking "Todos" enables the list and keeps the ticks; ticking it ticks every entry
    f.w_TodosDeptoClick(false);
    EXPECT_TRUE(f.CheckListBox2Habilitado());
    EXPECT_TRUE(f.CheckListBox2[0].marcado);
    f.w_TodosDeptoClick(true);
    for (const auto &t : f.CheckListBox2)
        EXPECT_TRUE(t.marcado) << t.texto.toStdString();

    // the ABC curve: its measures, and "Curva de Saldo" only while it is shown
    amb.abre(TFiltroData::CurvaABC);
    // The same list is refilled with the two measures of the curve, so positions mean something
    // else under this title than under the others.
    ASSERT_EQ(f.CheckListBox2.size(), 2u);
    EXPECT_EQ(f.CheckListBox2[1].texto, QStringLiteral("Quantidade"));
    EXPECT_TRUE(f.CheckListBox2[1].marcado);
    ASSERT_EQ(f.w_IntervaloItens.size(), 7);
    // Opening the curve twice in a row must not add its extra period a second time: the count
    // stays at 7.
    amb.abre(TFiltroData::CurvaABC);
    EXPECT_EQ(f.w_IntervaloItens.size(), 7);
    // Item 6 is the extra period that only the curve offers, and choosing it hides the date
    // fields. Leaving for the inventory shortens the list to 6 but does not bring the dates back;
    // the next choice of an ordinary preset does.
    f.w_IntervaloChange(6);
    EXPECT_FALSE(f.w_DatasEditVisiveis);
    amb.abre(TFiltroData::InventarioEstoque);
    EXPECT_EQ(f.w_IntervaloItens.size(), 6);
    EXPECT_FALSE(f.w_DatasEditVisiveis);
    f.w_IntervaloChange(4);
    EXPECT_TRUE(f.w_DatasEditVisiveis);

    // presets from a fixed day: January goes back to December, March to a leap February
    const struct {
        // Items 1 to 4 give yesterday, the last seven days, the month so far and the whole
        // previous month. From 5 March 2024, item 2 goes back seven days across 29 February to 27
        // February, and item 4 gives 1 to 29 February; from 15 January, item 4 also changes the
        // year.
        QDate hoje;
        int item;
        QDate de, ate;
    } presets[] = {
        {{2024, 1, 15}, 4, {2023, 12, 1}, {2023, 12, 31}},
        {{2024, 3, 5}, 4, {2024, 2, 1}, {2024, 2, 29}},
        {{2024, 3, 1}, 1, {2024, 2, 29}, {2024, 2, 29}},
        {{2024, 3, 5}, 3, {2024, 3, 1}, {2024, 3, 5}},
        {{2024, 3, 5}, 2, {2024, 2, 27}, {2024, 3, 5}},
    };
    for (const auto &p : presets) {
        // The day is copied into the lambda because the filter keeps the hook after this pass of
        // the loop is over.
        f.Hoje = [d = p.hoje] { return d; };
        f.w_IntervaloChange(p.item);
        EXPECT_EQ(f.w_Data1, p.de) << p.hoje.toString().toStdString() << " " << p.item;
        EXPECT_EQ(f.w_Data2, p.ate) << p.hoje.toString().toStdString() << " " << p.item;
    }
}

TEST(TFiltroData, OpcoesQueSeExcluemEFaixasNaAtivacao)
{
    Ambiente amb;
    TFiltroData &f = *amb.filtro;
    amb.abre(TFiltroData::InventarioEstoque);
    // The exclusion is tried in both directions: the summary clears this tick, and ticking it
    // again clears the summary. While the summary is on, w_Zebra is disabled.
    f.CaixaClick(QStringLiteral("cbTotalporSaida"), true);
    f.w_ResumoClick(true);
    EXPECT_FALSE(amb.cx("cbTotalporSaida").marcado);
    EXPECT_FALSE(f.w_ZebraHabilitado());
    f.CaixaClick(QStringLiteral("cbTotalporSaida"), true);
    EXPECT_FALSE(f.w_Resumo);
    f.CaixaClick(QStringLiteral("cbRMA"), true);
    f.CaixaClick(QStringLiteral("SemValor"), true);
    EXPECT_FALSE(amb.cx("cbRMA").marcado);
    // Ticked first so that choosing all stocks has something to clear. That choice both hides and
    // unticks the box and makes the chosen stock 0; going back shows the box again.
    f.CaixaClick(QStringLiteral("cbCustoGeral"), true);
    f.w_TodosEstoquesClick(true);
    EXPECT_FALSE(amb.cx("cbCustoGeral").marcado);
    EXPECT_FALSE(amb.cx("cbCustoGeral").visivel);
    EXPECT_EQ(f.EstoqueEscolhido(), 0);
    f.w_TodosEstoquesClick(false);
    EXPECT_TRUE(amb.cx("cbCustoGeral").visivel);

    // narrowed ranges read first-to-last again at the next activation, "Todos" kept; classes stay
    using T = FaixaFiltro::Tipo;
    FaixaFiltro &custo = amb.faixa(T::Custos);
    FaixaFiltro &classe = amb.faixa(T::Classe);
    // With a single entry the first and last keys would be the same, and a narrowed range could
    // not be told from a full one.
    ASSERT_GE(custo.itens().size(), 2u);
    ASSERT_GE(classe.itens().size(), 2u);
    // Narrows the range by putting its upper end on the first entry. The same is done to the
    // classes, so the activation below can be seen to widen the cost centres and leave the classes
    // alone.
    custo.TodosClick(false);
    custo.EscolheItem2(0);
    classe.TodosClick(false);
    classe.EscolheItem2(0);
    f.FormActivate();
    EXPECT_FALSE(custo.Todos);
    EXPECT_EQ(custo.chave2, custo.itens().back().chave);
    EXPECT_EQ(classe.chave2, classe.itens().front().chave);
}

TEST(TFiltroData, ColunaUnidadeEAgruparFalamPelasFaixas)
{
    Ambiente amb;
    TFiltroData &f = *amb.filtro;
    amb.abre(TFiltroData::InventarioEstoque);
    using T = FaixaFiltro::Tipo;
    FaixaFiltro &classe = amb.faixa(T::Classe);
    FaixaFiltro &grupo = amb.faixa(T::Grupo);
    ASSERT_GE(classe.itens().size(), 2u);
    ASSERT_GE(grupo.itens().size(), 2u);

    // the unit column: any click presets the class range; its tick locks the range
    classe.TodosClick(false);
    for (const bool marcado : {true, false}) {
        // Narrowed again on each pass, so a full range afterwards comes from this click and not
        // from the one before. Only the lock follows the tick: ticked disables the range, unticked
        // enables it.
        classe.EscolheItem2(0);
        f.CaixaClick(QStringLiteral("cbColunaUnidade"), marcado);
        EXPECT_EQ(classe.chave2, classe.itens().back().chave) << marcado;
        EXPECT_EQ(classe.habilitada(), !marcado);
        EXPECT_FALSE(classe.Todos);
    }
    f.CaixaClick(QStringLiteral("cbColunaUnidade"), true);
    classe.TodosClick(false);
    EXPECT_TRUE(classe.habilitada());

    // grouping by product group: only the tick presets the group range, and locks it
    grupo.TodosClick(false);
    grupo.EscolheItem2(0);
    // Unlike the unit column, an untick here must leave the narrowed range as it is. The tick that
    // follows moves the upper end to the last entry and disables the range.
    f.CaixaClick(QStringLiteral("AgruparSubGrupo"), false);
    EXPECT_EQ(grupo.chave2, grupo.itens().front().chave);
    EXPECT_TRUE(grupo.habilitada());
    f.CaixaClick(QStringLiteral("AgruparSubGrupo"), true);
    EXPECT_EQ(grupo.chave2, grupo.itens().back().chave);
    EXPECT_FALSE(grupo.habilitada());
    EXPECT_FALSE(grupo.Todos);
}

TEST(TFiltroData, ValorDoEstoque)
{
    Ambiente amb;
    TFiltroData &f = *amb.filtro;
    amb.abre(TFiltroData::InventarioEstoque);
    ASSERT_TRUE(f.GrupoUnidadeEstoqueVisivel);
    // All stocks wins and gives 0 whether or not the group shows. Otherwise the combo counts only
    // while its group is visible; when hidden, its 2 is ignored and the result is 1, the stock
    // Ambiente works for.
    const struct {
        bool todos, grupoVisivel;
        int combo, esperado;
    } casos[] = {{false, true, 2, 2}, {true, true, 2, 0}, {false, false, 2, 1}, {true, false, 2, 0}};
    for (const auto &c : casos) {
        f.w_TodosEstoques = c.todos;
        f.GrupoUnidadeEstoqueVisivel = c.grupoVisivel;
        f.w_Estoque = c.combo;
        EXPECT_EQ(f.EstoqueEscolhido(), c.esperado) << c.todos << c.grupoVisivel;
    }
}

TEST(TFiltroData, SaidaPeloBotaoERecusas)
{
    Ambiente amb;
    TFiltroData &f = *amb.filtro;
    // Created only in this test, and before the first output, because the hook below returns a
    // reference to it.
    amb.razao = std::make_unique<TRelRazao>(amb.a.sgbd->TransZelva(), amb.a.sgbd->TransFatura(), amb.a.dados.get());
    amb.razao->casaDecimal = [] { return QStringLiteral("2"); };
    f.RelRazao = [&amb]() -> TRelRazao & { return *amb.razao; };
    amb.abre(TFiltroData::ControleMedicacoes);
    f.w_Data1 = {2020, 1, 1};
    f.w_Data2 = {2030, 12, 31};
    // the medication control: preview for "&Tela", the printer for the two others
    for (int tag : {FiltroRelatorio::TagTela, FiltroRelatorio::TagPDF, FiltroRelatorio::TagImpressora})
        f.BotaoSaidaClick(tag);
    EXPECT_EQ(amb.saida.chamadas, (QStringList{"tela", "impressora", "impressora"}));
    EXPECT_TRUE(amb.saida.textos.contains(QStringLiteral("Controle de Medicações/Materiais 1")));
    // the report's other callers find it in its full layout again
    EXPECT_EQ(amb.razao->Produtos.selectSql()[3].trimmed().toLower(), QStringLiteral("where cardex.data is not null"));

    // no product typed; a code that is not a number, refused before the product dataset moves
    amb.saida.chamadas.clear();
    // Turns off "all products" without giving a code, which leaves the output with nothing to
    // select by.
    f.CheckBox4Click(false);
    f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(amb.a.prompter.texts().value(0), QStringLiteral("Favor selecionar um produto"));
    Dataset &produtos = amb.a.dados->Produtos();
    // The statement is kept to show that the refusal comes before the shared product dataset is
    // touched: after the exception it must be unchanged.
    const QStringList antes = produtos.selectSql();
    EXPECT_THROW(f.w_CodigoExit(QStringLiteral("12a")), DataError);
    EXPECT_EQ(produtos.selectSql(), antes);
    EXPECT_TRUE(amb.saida.chamadas.isEmpty());

    // the program registers a report for every title; one left out is a wiring fault, loud, with no output
    f.CheckBox4Click(true);
    amb.abre(TFiltroData::GiroAntiGiro);
    EXPECT_THROW(f.BotaoSaidaClick(FiltroRelatorio::TagTela), std::logic_error);
    EXPECT_TRUE(amb.saida.chamadas.isEmpty());

    // no exit type ticked: refused with a message instead of a condition the database rejects
    int ramos = 0;
    // The branch only counts how often it is reached and returns no report, so the test sees
    // whether the output got past the check of the exit types without needing a real listing.
    TFiltroData::registraRamo(TFiltroData::ListagemResumida, [&ramos](TFiltroData &, int, OpcoesSaida &) {
        ++ramos;
        return static_cast<Report *>(nullptr);
    });
    amb.abre(TFiltroData::ListagemResumida);
    f.w_TodosDeptoClick(false);
    f.CheckListBox2Click(1, false);
    f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(amb.a.prompter.texts().last(), QStringLiteral("Selecione ao menos um tipo de saída."));
    EXPECT_EQ(ramos, 0);
    // One ticked type is enough: the same click now reaches the branch, and the count goes from 0
    // to 1.
    f.CheckListBox2Click(2, true);
    f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(ramos, 1);
    // The registration is static and holds a reference to the local counter, so it must not
    // outlive this test. The checks above use EXPECT, which goes on after a failure, so this line
    // is still reached.
    TFiltroData::removeRamo(TFiltroData::ListagemResumida);
}

TEST(TFiltroData, ArquivoContabil)
{
    Ambiente amb;
    TFiltroData &f = *amb.filtro;
    amb.abre(TFiltroData::ListagemResumida);
    f.w_Data1 = {2026, 2, 1};
    f.w_Data2 = {2026, 2, 28};
    std::vector<TFiltroData::ParametrosExportaContabil> pedidos;
    // Stands in for the export window and keeps a copy of each request, so the parameters can be
    // read after the click.
    TFiltroData::AbreExportaContabil = [&pedidos](const TFiltroData::ParametrosExportaContabil &p) { pedidos.push_back(p); };
    f.CaixaClick(QStringLiteral("cbAtivo"), true);
    f.BitBtn1Click();
    ASSERT_EQ(pedidos.size(), 1u);
    using T = FaixaFiltro::Tipo;
    const FaixaFiltro &custo = amb.faixa(T::Custos), &classe = amb.faixa(T::Classe);
    // The exit type part comes from entry 1, ticked when this title opens, and the second part
    // from cbAtivo. The columns carry no table prefix, as the export expects.
    EXPECT_EQ(pedidos[0].linha6, QStringLiteral(" where (TIPOSAIDA<>'9' ) and ((ativo = 'S') or (ativo is null))"));
    // The order is part of the contract with the export: the two dates as day/month/year text,
    // both ends of the cost centre range, both ends of the class range, then the stock number.
    EXPECT_EQ(pedidos[0].parametros,
              (QVariantList{"01/02/2026", "28/02/2026", custo.inteiro1(), custo.inteiro2(), classe.inteiro1(),
                            classe.inteiro2(), 1}));
    // The hook is static and refers to the local list, so it is emptied before that list goes
    // away.
    TFiltroData::AbreExportaContabil = nullptr;
}

// ---------------------------------------------------------------- the condition builders

namespace {

EscolhaCondicao escolha(int marcado = 0)
{
    EscolhaCondicao e;
    const QStringList itens = ItensTipoSaida();
    for (int i = 0; i < itens.size(); ++i)
        e.tipos.push_back({itens[i], i == marcado});
    e.classe1 = 1;
    e.classe2 = 9;
    e.grupo1 = 2;
    e.grupo2 = 5;
    return e;
}

} // namespace

TEST(CondicoesFiltroData, TiposDeSaida)
{
    using D = DestinoCondicao;
    // Starts from nothing ticked and ticks the given positions. Positions are not the codes in the
    // query: 2 gives '1', 7 gives '6', 11 gives '0' and 22 gives 'U'.
    auto tipos = [](std::initializer_list<int> marcados) {
        EscolhaCondicao e = escolha(-1);
        for (int i : marcados)
            e.tipos[size_t(i)].marcado = true;
        return e;
    };
    EscolhaCondicao abc = escolha(1);
    abc.balancoCCustoCurvaABC = true;
    // CCIH is tried alone and next to a chosen type, because it must stand by itself in the first
    // case and be joined with "and" in the second. For the accounting export it adds nothing.
    EscolhaCondicao ccih = escolha(0);
    ccih.ccih = true;
    EscolhaCondicao ccihTipos = tipos({2});
    ccihTipos.ccih = true;
    const struct {
        EscolhaCondicao e;
        D destino;
        QString t;
    } casos[] = {
        {escolha(0), D::ListagemResumida, ""},
        {escolha(1), D::ListagemResumida, "(TIPOSAIDA<>'9')"},
        {abc, D::ListagemResumida,
         " (balancoccusto.tiposaida<>'9') and (NOT (balancoccusto.saida>0 and balancoccusto.tiposaida in "
         "('2','4','5','8','A','B','C','D','E')))"},
        {escolha(1), D::ListagemSaldoMaximo, " (balancoccusto.tiposaida<>'9' ) "},
        {escolha(1), D::ExportaContabil, "(TIPOSAIDA<>'9' )"},
        {tipos({2, 7}), D::ListagemResumida, "balancoccusto.tiposaida in ('1','6')"},
        {tipos({11, 22}), D::ExportaContabil, "balancoccusto.tiposaida in ('0','U')"},
        {ccih, D::ListagemResumida, " (produtos.ccih='S') "},
        {ccihTipos, D::ListagemSaldoMaximo, "balancoccusto.tiposaida in ('1') and (produtos.ccih='S') "},
        {ccih, D::ExportaContabil, ""},
    };
    // The expected text is wrapped in an optional so that an empty condition, which means no
    // restriction, is told apart from no result at all.
    for (const auto &c : casos)
        EXPECT_EQ(CondicaoTipos(c.e, c.destino), std::optional<QString>(c.t)) << c.t.toStdString();
    // With no type ticked there is no condition to build, and the caller gets nullopt rather than
    // an empty text that would select every type.
    EXPECT_EQ(CondicaoTipos(tipos({}), D::ListagemResumida), std::nullopt);
}

TEST(CondicoesFiltroData, LinhaWhere)
{
    using D = DestinoCondicao;
    const auto com = [](auto ajuste) {
        EscolhaCondicao e = escolha(0);
        ajuste(e);
        return e;
    };
    const EscolhaCondicao produto = com([](EscolhaCondicao &e) {
        e.todosProdutos = false;
        e.produto = 42;
    });
    const EscolhaCondicao tudo = com([](EscolhaCondicao &e) {
        e.soAtivos = e.controlado = e.antibioticos = e.consumoCPS = true;
        e.todosGrupos = false;
    });
    const EscolhaCondicao cps = com([](EscolhaCondicao &e) { e.consumoCPS = true; });
    const EscolhaCondicao antibiotico = com([](EscolhaCondicao &e) { e.antibioticos = true; });
    const EscolhaCondicao grupo = com([](EscolhaCondicao &e) { e.todosGrupos = false; });
    // The exit type condition arrives ready-made, and the texts "X" and "T" show that it is
    // inserted as it is. The product goes before it, the other options after it. The export leaves
    // out codigocps and drops the table prefix from the flags, but keeps it on the group.
    const struct {
        EscolhaCondicao e;
        D destino;
        QString tipos, w;
    } casos[] = {
        {escolha(0), D::ListagemResumida, "", ""},
        {escolha(0), D::ListagemResumida, " (produtos.ccih='S') ", " where  (produtos.ccih='S') "},
        {produto, D::ListagemResumida, "", "where balancoccusto.codigomm=42"},
        {produto, D::ListagemSaldoMaximo, "X", "where balancoccusto.codigomm =42 and X"},
        {produto, D::ExportaContabil, "", "where balancoccusto.codigomm =42"},
        {cps, D::ListagemResumida, "", " where codigocps > 0 "},
        {cps, D::ListagemResumida, "(TIPOSAIDA<>'9')", " where (TIPOSAIDA<>'9') and codigocps>0 "},
        {cps, D::ExportaContabil, "", ""},
        {antibiotico, D::ListagemResumida, "", " where (produtos.antibiotico = 'S')"},
        {antibiotico, D::ExportaContabil, "", " where (antibiotico = 'S')"},
        {grupo, D::ListagemResumida, "", "where (produtos.grupo between 2 and 5)"},
        {tudo, D::ListagemResumida, "T",
         " where T and ((produtos.ativo = 'S') or (produtos.ativo is null)) and (produtos.controlado = 'S') and "
         "(produtos.antibiotico = 'S') and (produtos.grupo between 2 and 5) and codigocps>0 "},
        {tudo, D::ListagemSaldoMaximo, "",
         " where ((produtos.ativo='S') or (produtos.ativo is null)) and (produtos.controlado='S') and "
         "(produtos.antibiotico='S') and (produtos.grupo between 2 and 5) and codigocps > 0 "},
        {tudo, D::ExportaContabil, "",
         " where ((ativo = 'S') or (ativo is null)) and (controlado = 'S') and (antibiotico = 'S') and "
         "(produtos.grupo between 2 and 5)"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CondicaoWhere(c.e, c.destino, c.tipos), c.w) << c.w.toStdString();
}

TEST(CondicoesFiltroData, CondicaoDeProduto)
{
    using L = LayoutProduto;
    // With no option set, only the class range remains: it is part of each layout, and the layouts
    // differ just in letter case.
    EscolhaCondicao nada = escolha(0);
    // Sets every option at once, so each expected text also shows what its layout leaves out.
    // Among these cases only InventarioCompleto uses ccih, and only RMA uses itensSemMovimentacao,
    // as three columns equal to zero, while it ignores the product and the controlled and
    // antibiotic flags.
    EscolhaCondicao tudo = escolha(0);
    tudo.todosGrupos = false;
    tudo.soAtivos = tudo.controlado = tudo.antibioticos = tudo.ccih = tudo.itensSemMovimentacao = true;
    tudo.todosProdutos = false;
    // The number is written after a literal zero, so product 7 appears as 07 in the expected
    // conditions.
    tudo.produto = 7;
    const struct {
        EscolhaCondicao e;
        L layout;
        QString c;
    } casos[] = {
        {nada, L::ControleMedicacoes, "where (tipo between 1 and 9) "},
        {nada, L::ResumoClasse, "WHERE (tipo between 1 and 9) "},
        {nada, L::InventarioSimples, "where (tipo between 1 AND 9) "},
        {tudo, L::ControleMedicacoes,
         "where (tipo between 1 and 9)  and ( grupo between 2 and 5) and ( (produtos.ativo = 'S') or (produtos.ativo is "
         "null)) and ( produtos.controlado = 'S') and ( produtos.antibiotico = 'S') and ( produtos.numero = 07)"},
        {tudo, L::InventarioCompleto,
         "where (tipo between 1 and 9)  and (grupo between 2 and 5) and ((ativo='S') or (ativo is null)) and "
         "(produtos.controlado='S') and (produtos.antibiotico='S') and (produtos.ccih='S') and (produtos.numero=07)"},
        {tudo, L::InventarioSimples,
         "where (tipo between 1 AND 9)  AND (grupo between 2 AND 5) AND ((ativo='S') OR (ativo is null)) AND "
         "(produtos.controlado='S') AND (produtos.antibiotico='S') AND (produtos.numero=07)"},
        {tudo, L::LoteValidade,
         "where (tipo between 1 and 9)  and (grupo between 2 and 5) and ((ativo='S') or (ativo is null)) and "
         "(produtos.controlado='S') and (produtos.antibiotico='S') and (produtos.numero = 07)"},
        {tudo, L::RMA,
         "where (tipo between 1 and 9)  and (grupo between 2 and 5) and ((ativo = 'S') or (ativo is null)) and "
         "(entrada=0) and (saida=0) and (devolucao=0)"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CondicaoProduto(c.e, c.layout), c.c) << c.c.toStdString();
}
