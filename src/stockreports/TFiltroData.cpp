/*
 * Serves ten report titles from one filter object: the caption decides which controls show, which
 * checks run and which report is built. FormCreate runs first; then, for each title, FormShow
 * resets and rebuilds the layout and FormActivate adjusts the result, so these two must keep their
 * order. The click handlers change boxes and lists, and Escolha gathers them into the one value
 * that the condition builders take. On output, PreparaRelatorio checks the choices and calls the
 * branch registered under the title, or the product ledger for the medication control. The table
 * of branches is static, shared by all instances.
 */
#include "stockreports/TFiltroData.h"

#include "stockreports/PedidoProduto.h"
#include "stockreports/TRelRazao.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/VerificaAcesso.h"
#include "data/Dataset.h"

#include <QHash>

#include <stdexcept>

namespace {

// The map is built on the first call, so a branch registered during static initialisation still
// finds it ready.
QHash<QString, TFiltroData::Ramo> &ramos()
{
    static QHash<QString, TFiltroData::Ramo> r;
    return r;
}

const QStringList MedidasABC{QStringLiteral("Valor"), QStringLiteral("Quantidade")};

// Throws instead of returning a reference to nothing; the short constructor calls this first, so
// it fails before any part of the filter is built.
TDados &dadosDoSistema()
{
    TDados *d = ContextoSistema::atual().dados;
    if (!d)
        throw std::logic_error("TFiltroData: the central data module does not exist yet");
    return *d;
}

// Brings a setting to one form, so that " s " passes a comparison with "S".
QString sn(const QString &texto) { return texto.trimmed().toUpper(); }

} // namespace

const QStringList TFiltroData::Titulos{ControleMedicacoes, ListagemResumida, ListagemSaldoMaximo, CurvaABC,
                                       GiroAntiGiro,       MediaEstocagem,   InventarioEstoque,   LoteValidade,
                                       RelacaoSaidas,      EntradaConsumo};

// Registering a title a second time replaces its earlier branch.
void TFiltroData::registraRamo(const QString &titulo, Ramo ramo)
{
    ramos().insert(titulo, std::move(ramo));
}

void TFiltroData::removeRamo(const QString &titulo)
{
    ramos().remove(titulo);
}

TFiltroData::TFiltroData(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    // Default hooks to the running system. They are plain members, so a replacement for Parametro
    // has to be in place before FormCreate, which already reads a parameter.
    Parametro = [](const QString &nome) { return LeParametroEmpresa(nome); };
    Acesso = [](const QString &programa, int h, int v, int s, const QString &tipo) {
        return VerificaAcesso(programa, h, v, s, tipo);
    };
    TipoEmpresa = [this] {
        // The explicit this is needed because the constructor's own parameter dados hides the
        // method of that name. The table is opened only if it is closed, and a missing TIPOEMPRESA
        // field gives an empty text.
        Dataset &empresas = this->dados().Empresas();
        if (!empresas.active())
            empresas.open();
        const Field *tipo = empresas.findField("TIPOEMPRESA");
        return tipo ? tipo->asString().trimmed() : QString();
    };

    using T = FaixaFiltro::Tipo;
    adicionaFaixa(T::Custos);
    // Excluded from the presets that run on activation, so the class range keeps the user's choice
    // from one title to the next; FormCreate fills it once instead.
    adicionaFaixa(T::Classe).presetNaAtivacao = false;
    adicionaFaixa(T::Grupo);

    // Arguments after the group and name are the caption, the initial tick and the initial
    // visibility. The name is the key by which the other methods find the box. Several of them use
    // the result of caixa() without a null test, so a box renamed or dropped here has to be
    // followed up there.
    const auto cx = [this](const char *grupo, const char *nome, const QString &caption, bool marcado, bool visivel) {
        adicionaCaixa(QString::fromLatin1(grupo), QString::fromLatin1(nome), caption, marcado, visivel);
    };
    cx("w_Datas", "cbTotalporSaida", QStringLiteral("Total por Saída"), false, true);
    cx("w_Datas", "cbRMA", QStringLiteral("RMA"), false, false);
    cx("w_Datas", "cbCustoGeral", QStringLiteral("Custo Geral"), false, true);
    cx("w_Datas", "CheckBox8", QStringLiteral("Itens Sem Movimentação"), false, false);
    cx("w_Datas", "Cb_ConsumoCPS", QStringLiteral("Consumo de CPS"), false, false);
    cx("w_Datas", "PorNotaFiscal", QStringLiteral("Por data da Nota fiscal"), false, false);
    cx("w_Datas", "CheckBox7", QStringLiteral("Calc Preço Venda"), false, false);
    cx("w_Datas", "cbSaldoNegativo", QStringLiteral("Saldo Negativo"), false, true);
    cx("w_Tipos", "cbAgruparGrupo", QStringLiteral("Agrupar?"), false, true);
    cx("w_Tipos", "cbColunaUnidade", QStringLiteral("Coluna Unidade"), true, true);
    cx("w_Tipos", "w_normal", QStringLiteral("Normal"), true, false);
    cx("Grupo", "cbAtivo", QStringLiteral("Só Ativos"), false, true);
    cx("Grupo", "cbCCIH", QStringLiteral("CCIH"), false, true);
    cx("Grupo", "cbantibiotico", QStringLiteral("Antibióticos"), false, true);
    cx("Grupo", "cbControlado", QStringLiteral("Controlado"), false, true);
    cx("w_Custo", "cbGrupoCC", QStringLiteral("Agrupar?"), false, false);
    cx("w_SubGrupo", "AgruparSubGrupo", QStringLiteral("Agrupar?"), true, true);
    cx("w_SubGrupo", "w_Zerados", QStringLiteral("Grupos s/ Mov."), true, true);
    cx("w_Outras", "cbModeloSimple", QStringLiteral("Simples"), false, false);
    cx("w_Outras", "SemValor", QStringLiteral("Sem Valores"), false, true);
    cx("w_Outras", "CheckBox3", QStringLiteral("Pular Página"), false, false);
    cx("w_Outras", "w_SoClasse", QStringLiteral("Balancete Mensal do Estoque Sintetico"), false, true);

    // Before the first display only these three show; the show rules decide the rest.
    GrupoVisivel = true;
    GroupBox1Visivel = true;
    GrupoUnidadeEstoqueVisivel = false;
    w_OutrasVisivel = false;
    // Hides the three ranges just added; FormShow turns on those that the title needs.
    for (const auto &f : faixas())
        f->visivel = false;
    preencheTipos(ItensTipoSaida(), 0);
}

TFiltroData::TFiltroData(QObject *parent)
    : TFiltroData(dadosDoSistema(), ContextoSistema::atual().tabFiltroZelva, parent)
{
}

// Gives an empty text when no Parametro is set, so each comparison with "S" then fails and the
// option counts as off.
QString TFiltroData::parametro(const QString &nome) const
{
    return Parametro ? sn(Parametro(nome)) : QString();
}

// Calls Acesso for the effect of the call itself; the answer is dropped and decides nothing here.
void TFiltroData::registra(const QString &programa, int horizontal, int vertical, int submenu, const QString &tipo)
{
    if (Acesso)
        Acesso(programa, horizontal, vertical, submenu, tipo);
}

// A name without a box is ignored.
void TFiltroData::mostra(const QString &nome, bool visivel)
{
    if (CaixaFiltro *c = caixa(nome))
        c->visivel = visivel;
}

// A name without a box reads as not ticked.
bool TFiltroData::marcada(const QString &nome) const
{
    const CaixaFiltro *c = caixa(nome);
    return c && c->marcado;
}

// Replaces the whole list, so earlier ticks are lost. Just the item at index marcado starts
// ticked: MedidasABC with 1 ticks "Quantidade" and leaves "Valor" clear. An index outside the list
// ticks nothing.
void TFiltroData::preencheTipos(const QStringList &itens, int marcado)
{
    CheckListBox2.clear();
    for (int i = 0; i < itens.size(); ++i)
        CheckListBox2.push_back({itens[i], i == marcado});
}

// ---------------------------------------------------------------- creation, show, activation

void TFiltroData::FormCreate()
{
    DatasIniciais();
    // This dialog's list reads "Hoje" from the start over those dates, as its users know it: the
    // dates print what they say, and a preset applies only once one is picked.
    w_Intervalo = 0;
    using T = FaixaFiltro::Tipo;
    // The cost centre range gives way when the new inventory setting is on.
    faixa(T::Custos)->visivel = parametro(QStringLiteral("novoinventario")) != u"S";
    FaixaFiltro &classe = *faixa(T::Classe);
    // Opened and filled here because activation skips this range.
    classe.Abre();
    classe.Preenche();
    w_Estoque = dados().w_NumFarmacia;
    emit alterado();
}

void TFiltroData::FormShow()
{
    using T = FaixaFiltro::Tipo;
    FaixaFiltro &custo = *faixa(T::Custos);
    FaixaFiltro &classe = *faixa(T::Classe);
    FaixaFiltro &grupo = *faixa(T::Grupo);
    const QString &t = Caption;
    const bool novoInventario = parametro(QStringLiteral("novoinventario")) == u"S";
    const QStringList tiposSaida = ItensTipoSaida();

    // Gives the user back the "Resumo" choice that a summary title had overridden. This must come
    // before step 8, which saves w_Resumo again: if the user had it off, step 8 saves false and
    // forces true, and the next show restores false here. Without the restore, showing a summary
    // title twice would save the forced true as the user's choice.
    if (m_resumoImposto) {
        w_Resumo = m_resumoDoUsuario;
        m_resumoImposto = false;
    }
    // 1. common resets
    GrupoVisivel = false;
    grupo.visivel = false;
    GroupBox1Visivel = false;
    w_HorasVisiveis = false;
    mostra(QStringLiteral("cbColunaUnidade"), false);
    mostra(QStringLiteral("PorNotaFiscal"), false);
    w_ZebraVisivel = false;
    // The stripes are ticked again on each show, so an unticked box does not carry over to the
    // next title.
    w_Zebra = true;
    w_ZebraCaption = QStringLiteral("Zebrado");
    mostra(QStringLiteral("CheckBox3"), false);
    caixa(QStringLiteral("CheckBox3"))->marcado = false;
    mostra(QStringLiteral("cbCustoGeral"), false);
    w_ResumoVisivel = true;
    w_TodosEstoquesVisivel = true;
    mostra(QStringLiteral("cbAgruparGrupo"), true);
    caixa(QStringLiteral("cbTotalporSaida"))->caption = QStringLiteral("Total por Saída");
    caixa(QStringLiteral("cbModeloSimple"))->caption = QStringLiteral("Simples");

    // 2.
    mostra(QStringLiteral("cbSaldoNegativo"),
           t == InventarioEstoque && parametro(QStringLiteral("SoProdutoSaldoNeg")) == u"S");
    // 3.
    GrupoUnidadeEstoqueVisivel =
        Acesso && Acesso(QStringLiteral("Imprimir todos os Inventários"), 0, 0, 0, QStringLiteral("P"));

    // 4.
    if (t == InventarioEstoque || t == LoteValidade || t == ControleMedicacoes) {
        if (t == ControleMedicacoes) {
            caixa(QStringLiteral("cbModeloSimple"))->caption = QStringLiteral("Só Pacientes");
            w_ResumoVisivel = false;
        }
        if (t == InventarioEstoque)
            mostra(QStringLiteral("PorNotaFiscal"), true);
        w_ZebraVisivel = true;
        w_OutrasVisivel = true;
        classe.visivel = true;
        mostra(QStringLiteral("cbCustoGeral"), true);
        GrupoVisivel = true;
        // The new inventory setting swaps the controls: when on, the unit column and the group
        // range show and the cost centres hide; when off, the reverse.
        mostra(QStringLiteral("cbColunaUnidade"), novoInventario);
        grupo.visivel = novoInventario;
        custo.visivel = !novoInventario;
        registra(InventarioEstoque, 2, 8, -1, QStringLiteral("T"));
        // Takes back two things set earlier, the general cost box shown just above and the
        // all-stocks box shown in step 1, so it has to stay after both.
        if (t == LoteValidade) {
            mostra(QStringLiteral("cbCustoGeral"), false);
            w_TodosEstoquesVisivel = false;
        }
    }
    // 5.
    if (t == RelacaoSaidas) {
        GrupoVisivel = true;
        classe.visivel = true;
        custo.visivel = true;
        mostra(QStringLiteral("cbCustoGeral"), true);
        w_OutrasVisivel = true;
        w_HorasVisiveis = true;
        GroupBox1Visivel = true;
        // Refills the list on each show, so the ticks made under this title earlier are dropped
        // and the first exit type is ticked again.
        preencheTipos(tiposSaida, 0);
        mostra(QStringLiteral("cbAgruparGrupo"), false);
        w_ZebraVisivel = true;
        // The stripes box serves here as "Só Perda", which is why it starts unticked. Step 1
        // restores its caption and tick at the next show.
        w_Zebra = false;
        w_ZebraCaption = QStringLiteral("Só Perda");
        registra(RelacaoSaidas, 2, 4, -1, QStringLiteral("T"));
    }
    // 6.
    CaixaFiltro &total = *caixa(QStringLiteral("cbTotalporSaida"));
    // One box serves several purposes: its caption changes with the title, and a report must read
    // its tick by the meaning it has there. Step 10 shows it again with a third caption for the
    // ABC curve.
    total.visivel = t == RelacaoSaidas || t == InventarioEstoque;
    if (t == InventarioEstoque)
        total.caption = QStringLiteral("Total por Grupo");
    // 7.
    if (t == EntradaConsumo) {
        classe.visivel = true;
        w_TodosEstoquesVisivel = false;
        registra(EntradaConsumo, 2, 8, 7, QStringLiteral("F"));
    }
    // 8.
    if (t == ListagemResumida || t == ListagemSaldoMaximo) {
        mostra(QStringLiteral("CheckBox3"), true);
        GrupoVisivel = true;
        w_ZebraVisivel = true;
        w_Zebra = true;
        classe.visivel = true;
        custo.visivel = true;
        w_OutrasVisivel = true;
        grupo.visivel = true;
        mostra(QStringLiteral("cbCustoGeral"), true);
        GroupBox1Visivel = true;
        // The summaries start with the second exit type ticked, where the plain exit list starts
        // with the first.
        preencheTipos(tiposSaida, 1);
        mostra(QStringLiteral("cbColunaUnidade"), false);
        m_resumoDoUsuario = w_Resumo;
        m_resumoImposto = true;
        w_Resumo = true;
        w_ResumoVisivel = false;
        emit focoPedido(QStringLiteral("w_Intervalo"));
    }
    // 9.
    if (t == GiroAntiGiro || t == MediaEstocagem) {
        w_ZebraVisivel = true;
        w_Zebra = true;
        classe.visivel = true;
        custo.visivel = true;
        GrupoVisivel = false;
        w_OutrasVisivel = false;
        grupo.visivel = false;
        emit focoPedido(QStringLiteral("w_Intervalo"));
    }
    // 10.
    if (t == CurvaABC) {
        mostra(QStringLiteral("AgruparSubGrupo"), false);
        mostra(QStringLiteral("w_Zerados"), false);
        GrupoVisivel = false;
        w_OutrasVisivel = false;
        mostra(QStringLiteral("cbGrupoCC"), true);
        mostra(QStringLiteral("w_normal"), true);
        w_ZebraVisivel = true;
        w_Zebra = true;
        classe.visivel = true;
        custo.visivel = true;
        grupo.visivel = true;
        // Adds the extra interval only if it is not already last, so showing this title twice in a
        // row does not give two copies. FormActivate removes it under other titles.
        if (w_IntervaloItens.isEmpty() || w_IntervaloItens.last() != CurvaDeSaldo)
            w_IntervaloItens << CurvaDeSaldo;
        total.visivel = true;
        total.caption = QStringLiteral("Armazenar Curva");
        GroupBox1Visivel = true;
        // The two ABC measures take the place of the exit types in the same list, with
        // "Quantidade" ticked.
        preencheTipos(MedidasABC, 1);
        emit focoPedido(QStringLiteral("w_Intervalo"));
    }
    // 11.
    mostra(QStringLiteral("CheckBox8"), t == GiroAntiGiro || t == InventarioEstoque);
    emit alterado();
}

void TFiltroData::FormActivate()
{
    // 1. cost centres and groups from first to last again (the base's presets); classes keep
    FiltroRelatorio::FormActivate();
    const QString &t = Caption;
    // 2.
    if (!w_IntervaloItens.isEmpty() && w_IntervaloItens.last() == CurvaDeSaldo && t != CurvaABC) {
        // The extra item is last, so the others keep their indexes when it goes. If it was the
        // chosen one, w_Intervalo now equals the new size and falls back to 0: with five items
        // left, index 5 becomes 0.
        w_IntervaloItens.removeLast();
        if (w_Intervalo >= w_IntervaloItens.size())
            w_Intervalo = 0;
    }
    // 3.
    mostra(QStringLiteral("cbRMA"), false);
    // TipoEmpresa is asked last, so the company table is opened only when the setting, stock 1 and
    // the title already agree. Without a TipoEmpresa hook, the type does not keep the box hidden.
    if (parametro(QStringLiteral("habilitaRMA")) == u"S" && dados().w_NumFarmacia == 1 && t == InventarioEstoque
        && (!TipoEmpresa || TipoEmpresa() != u"4")) {
        mostra(QStringLiteral("cbRMA"), true);
        caixa(QStringLiteral("cbRMA"))->caption = QStringLiteral("RMA");
    }
    // 4.
    if (parametro(QStringLiteral("CCustosVendaSaida")) == u"S") {
        // Runs after FormShow, so with this setting on the caption replaces the one chosen for the
        // title, such as "Total por Grupo".
        CaixaFiltro &total = *caixa(QStringLiteral("cbTotalporSaida"));
        total.visivel = true;
        total.caption = QStringLiteral("Preço Venda");
    }
    // 5.
    if (t == InventarioEstoque || t == ControleMedicacoes)
        mostra(QStringLiteral("cbModeloSimple"), true);
    // 6.
    mostra(QStringLiteral("CheckBox7"), t == InventarioEstoque && parametro(QStringLiteral("VendaMatMed")) == u"S");
    // 7.
    mostra(QStringLiteral("Cb_ConsumoCPS"), t == RelacaoSaidas || t == ListagemSaldoMaximo);
    emit alterado();
}

// ---------------------------------------------------------------- controls

void TFiltroData::w_IntervaloChange(int indice)
{
    // The balance curve takes no typed period, so the date edits are hidden and the base handler,
    // which deals with the ordinary intervals, is skipped. The index is tested before the list is
    // read with it.
    if (indice >= 0 && indice < w_IntervaloItens.size() && w_IntervaloItens[indice] == CurvaDeSaldo) {
        w_Intervalo = indice;
        w_DatasEditVisiveis = false;
        emit alterado();
        return;
    }
    // Shows the dates again after a balance curve choice.
    w_DatasEditVisiveis = true;
    FiltroRelatorio::w_IntervaloChange(indice);
}

void TFiltroData::w_ResumoClick(bool marcado)
{
    // The summary and the total box exclude each other: ticking this one clears the total, and
    // CaixaClick handles the other direction. Unticking leaves the total as it was.
    w_Resumo = marcado;
    if (marcado)
        caixa(QStringLiteral("cbTotalporSaida"))->marcado = false;
    emit alterado();
}

void TFiltroData::w_TodosEstoquesClick(bool marcado)
{
    w_TodosEstoques = marcado;
    CaixaFiltro &custoGeral = *caixa(QStringLiteral("cbCustoGeral"));
    // A general cost tick is cleared as the box is hidden, so that a choice no longer on screen
    // cannot reach the report. Unticking shows the box again but does not bring the tick back.
    if (marcado)
        custoGeral.marcado = false;
    custoGeral.visivel = !marcado;
    emit alterado();
}

void TFiltroData::CaixaClick(const QString &nome, bool marcado)
{
    // The new state is stored first because the rules below read it: after a tick on
    // cbTotalporSaida, total.marcado is already true and the summary is switched off, while after
    // an untick it is false and the summary stays.
    if (CaixaFiltro *c = caixa(nome))
        c->marcado = marcado;
    CaixaFiltro &total = *caixa(QStringLiteral("cbTotalporSaida"));
    if (nome == u"CheckBox3" && w_Resumo)
        total.marcado = false;
    if ((nome == u"cbTotalporSaida" || nome == u"Cb_ConsumoCPS") && total.marcado)
        w_Resumo = false;
    // A click on one of these three boxes clears RMA, whether it ticks or unticks.
    if (nome == u"cbModeloSimple" || nome == u"SemValor" || nome == u"CheckBox7")
        caixa(QStringLiteral("cbRMA"))->marcado = false;
    // the unit column and the group grouping share the class and group ranges' handlers
    if (nome == u"cbColunaUnidade")
        faixa(FaixaFiltro::Tipo::Classe)->CaixaDoHandlerClick(marcado);
    if (nome == u"AgruparSubGrupo")
        faixa(FaixaFiltro::Tipo::Grupo)->CaixaDoHandlerClick(marcado);
    emit alterado();
}

void TFiltroData::w_TodosDeptoClick(bool marcado)
{
    w_TodosDepto = marcado;
    if (marcado)
        for (auto &t : CheckListBox2)
            t.marcado = true;
    emit alterado();
}

void TFiltroData::CheckListBox2Click(int indice, bool marcado)
{
    // The negative test comes before the conversion to size_t, which would turn -1 into a huge
    // number.
    if (indice >= 0 && size_t(indice) < CheckListBox2.size())
        CheckListBox2[size_t(indice)].marcado = marcado;
    emit alterado();
}

// ---------------------------------------------------------------- output

EscolhaCondicao TFiltroData::Escolha() const
{
    using T = FaixaFiltro::Tipo;
    EscolhaCondicao e;
    e.tipos = CheckListBox2;
    e.todosProdutos = CheckBox4;
    // The product key is read only when the filter is not for all products. A valid, non-null
    // w_CodInicial wins; otherwise the code in w_Codigo is used.
    if (!CheckBox4)
        e.produto = FaixaFiltro::inteiro(w_CodInicial.isValid() && !w_CodInicial.isNull() ? w_CodInicial
                                                                                          : QVariant(w_Codigo));
    const FaixaFiltro &grupo = *faixa(T::Grupo);
    e.todosGrupos = grupo.Todos;
    // Group limits are passed only when the range is narrowed; the class limits below are passed
    // whatever the state of that range.
    if (!grupo.Todos) {
        e.grupo1 = grupo.inteiro1();
        e.grupo2 = grupo.inteiro2();
    }
    const FaixaFiltro &classe = *faixa(T::Classe);
    e.classe1 = classe.inteiro1();
    e.classe2 = classe.inteiro2();
    e.soAtivos = marcada(QStringLiteral("cbAtivo"));
    e.controlado = marcada(QStringLiteral("cbControlado"));
    e.antibioticos = marcada(QStringLiteral("cbantibiotico"));
    e.ccih = marcada(QStringLiteral("cbCCIH"));
    e.consumoCPS = marcada(QStringLiteral("Cb_ConsumoCPS"));
    e.itensSemMovimentacao = marcada(QStringLiteral("CheckBox8"));
    e.balancoCCustoCurvaABC = parametro(QStringLiteral("BalancoCCustoCurvaABC")) == u"S";
    return e;
}

bool TFiltroData::ValidaTipos()
{
    // One tick is enough. With none, the user gets the message and the focus goes to the list.
    for (const auto &t : CheckListBox2)
        if (t.marcado)
            return true;
    Prompter::current().information(QStringLiteral("Selecione ao menos um tipo de saída."));
    emit focoPedido(QStringLiteral("CheckListBox2"));
    return false;
}

Report *TFiltroData::PreparaRelatorio(int Tag, OpcoesSaida &opcoes)
{
    // Both checks run before a branch is looked up, so a refused choice leaves the reports
    // untouched; a null result means there is nothing for the caller to output.
    if (!ValidaProduto())
        return nullptr;
    if ((Caption == ListagemResumida || Caption == ListagemSaldoMaximo || Caption == RelacaoSaidas) && !ValidaTipos())
        return nullptr;
    for (const QString &titulo : Titulos) {
        if (Caption != titulo)
            continue;
        // Handled ahead of the lookup because it needs no registered branch; it sends its own
        // output through a callback, hence the null result.
        if (titulo == ControleMedicacoes) {
            ramoControleMedicacoes(Tag);
            return nullptr;
        }
        // A known title without a branch throws, whereas a caption that matches none of the titles
        // leaves the loop and gives null.
        const auto it = ramos().constFind(titulo);
        if (it == ramos().constEnd())
            throw std::logic_error("TFiltroData: no report registered for the title " + titulo.toStdString());
        return (*it)(*this, Tag, opcoes);
    }
    return nullptr;
}

void TFiltroData::ramoControleMedicacoes(int Tag)
{
    TRelRazao &razao = RelRazao();
    // this listing is always of the running stock
    const int estoque = dados().w_NumFarmacia;
    // The filter is opened before the listing runs on it. The heading ends in the stock number:
    // stock 3 gives "Controle de Medicações/Materiais 3".
    razao.AbreFiltro(CondicaoProduto(Escolha(), LayoutProduto::ControleMedicacoes), w_Data1, w_Data2, estoque,
                     ControleMedicacoes + QLatin1Char(' ') + QString::number(estoque));
    // Output happens inside the callback. It captures locals by reference, so it may be called
    // only while this call is running. A tag other than TagTela goes to the printer.
    razao.ControleMedicacoes(marcada(QStringLiteral("cbModeloSimple")),
                             [&] { Saida(razao, Tag == TagTela ? TagTela : TagImpressora); });
}

std::optional<TFiltroData::ParametrosExportaContabil> TFiltroData::ExportaContabil()
{
    const EscolhaCondicao e = Escolha();
    const std::optional<QString> tipos = CondicaoTipos(e, DestinoCondicao::ExportaContabil);
    // No type condition means no usable tick, and ValidaTipos is called here just for its message
    // and focus request.
    if (!tipos) {
        ValidaTipos();
        return std::nullopt;
    }
    using T = FaixaFiltro::Tipo;
    const FaixaFiltro &custo = *faixa(T::Custos);
    const FaixaFiltro &classe = *faixa(T::Classe);
    ParametrosExportaContabil p;
    p.linha6 = CondicaoWhere(e, DestinoCondicao::ExportaContabil, *tipos);
    // The values go by position, so their order is fixed: the two dates, cost centres, classes,
    // then the stock. The class limits fill the places named tipo1 and tipo2.
    p.parametros = {PedidoProduto::texto(w_Data1), PedidoProduto::texto(w_Data2), custo.inteiro1(), custo.inteiro2(),
                    classe.inteiro1(),             classe.inteiro2(),             EstoqueEscolhido()};
    return p;
}

void TFiltroData::BitBtn1Click()
{
    if (const std::optional<ParametrosExportaContabil> p = ExportaContabil())
        AbreExportaContabil(*p);
}
