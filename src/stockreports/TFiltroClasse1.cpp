/*
 * Prepares three stock reports, the balances, the daily output and the consumption, from one
 * shared set of ranges, boxes and choices. The caption decides which controls show and which
 * report is filled, so it must be set before activation. FormCreate fills the ranges once; later
 * activations keep the user's codes and stock. At output each prepara method gathers its
 * conditions in a LinhaFiltro, applies them to the query of a report that is made once and kept,
 * and then passes the values the report needs beside the SQL.
 */
#include "stockreports/TFiltroClasse1.h"

#include "stockreports/TListaEstoque2.h"
#include "stockreports/TListagemSaidaDiariaProcedure.h"
#include "stockreports/TRelConsumo.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "reportkit/FuncoesRelatorio.h"
#include "reportkit/LinhaFiltro.h"

#include "report/ReportGroup.h"

#include <stdexcept>

namespace {

// Stops the menu constructor with an exception when the data module is missing, before any part of
// the filter is built.
TDados &dadosDoSistema()
{
    TDados *d = ContextoSistema::atual().dados;
    if (!d)
        throw std::logic_error("TFiltroClasse1: the central data module does not exist yet");
    return *d;
}

// These names are the keys under which the boxes are added, shown or hidden and read back by
// marcada, so a box must use the same constant in all three places.
const QString kAgrupar = QStringLiteral("CheckBox1");
const QString kCCIH = QStringLiteral("x_CCIH");
const QString kAntibiotico = QStringLiteral("x_ANTIBIOTICO");
const QString kControlado = QStringLiteral("X_CONTROLADO");
const QString kSemAjuste = QStringLiteral("cbAjuste");
const QString kSaldo0 = QStringLiteral("w_saldo0");

} // namespace

const QStringList TFiltroClasse1::ItensTipoPro{QStringLiteral("Todos os Produtos"), QStringLiteral("Somente os Ativos"),
                                               QStringLiteral("Somente os Desativados")};
const QStringList TFiltroClasse1::ItensPadronizados{QStringLiteral("Todos os Produtos"),
                                                    QStringLiteral("Somente Padronizados"),
                                                    QStringLiteral("Somente não Padronizados")};
// AplicaVisibilidade rewrites the first entry in its own copy for the daily output, so this list
// itself never changes.
const QStringList TFiltroClasse1::ItensTipodeSaida{QStringLiteral("Todas (menos transferência)"),
                                                   QStringLiteral("Para Paciente"), QStringLiteral("Transferência"),
                                                   QStringLiteral("Perda"),
                                                   QStringLiteral("Saidas Normais (Tudo/Todas)")};

TFiltroClasse1::TFiltroClasse1(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    Caption = QStringLiteral("Relatório...");
    FaixaFiltro &classe = adicionaFaixa(FaixaFiltro::Tipo::Classe);
    classe.semTodos();
    // "CheckBox1" is "Agrupar Itens" here
    classe.nomes.todos = QStringLiteral("TodosClasses");
    // The range is not preset on each activation, so the codes the user left stay in place;
    // FormCreate does the first filling. The group range below follows the same rule.
    classe.presetNaAtivacao = false;
    FaixaFiltro &grupo = adicionaFaixa(FaixaFiltro::Tipo::Grupo);
    grupo.nomes.todos = QStringLiteral("TodosGrupoProdutos");
    grupo.presetNaAtivacao = false;
    GrupoUnidadeEstoqueVisivel = true;
    w_TodosEstoquesVisivel = false;
    w_OutrasVisivel = true;
    w_ZebraVisivel = false;
    w_ResumoVisivel = false;
    adicionaCaixa(QStringLiteral("w_Tipos"), kAgrupar, QStringLiteral("Agrupar Itens"));
    adicionaCaixa(QStringLiteral("w_Outras"), kCCIH, QStringLiteral("CCIH"));
    adicionaCaixa(QStringLiteral("w_Outras"), kAntibiotico, QStringLiteral("Antibiotico"));
    adicionaCaixa(QStringLiteral("w_Outras"), kControlado, QStringLiteral("Controlado"));
    adicionaCaixa(QStringLiteral("w_Outras"), kSemAjuste, QStringLiteral("Sem Ajuste"));
    adicionaCaixa(QStringLiteral("w_Outras"), kSaldo0, QStringLiteral("Saldo > 0"), true);
}

TFiltroClasse1::TFiltroClasse1(QObject *parent)
    : TFiltroClasse1(dadosDoSistema(), ContextoSistema::atual().tabFiltroZelva, parent)
{
}

// Defined where the three report types are complete, as their unique_ptr members require.
TFiltroClasse1::~TFiltroClasse1() = default;

// A box that does not exist counts as not ticked.
bool TFiltroClasse1::marcada(const QString &nome) const
{
    const CaixaFiltro *c = caixa(nome);
    return c && c->marcado;
}

// Meant to run once: FormActivate calls it when it has not run yet, and m_criado prevents a second
// filling, which would overwrite the user's codes.
void TFiltroClasse1::FormCreate()
{
    m_criado = true;
    for (const auto &f : faixas()) {
        f->Abre();
        f->Preenche();
    }
    w_Estoque = dados().w_NumFarmacia;
}

void TFiltroClasse1::FormShow()
{
    // Each show starts again with today at both ends, while the ranges are left alone.
    w_Data1 = Hoje();
    w_Data2 = Hoje();
    AplicaVisibilidade();
    emit alterado();
}

void TFiltroClasse1::FormActivate()
{
    if (!m_criado)
        FormCreate();
    // The chosen stock is saved around the base activation and put back, so whatever the base sets
    // there does not replace the user's choice.
    const QVariant estoque = w_Estoque;
    FiltroRelatorio::FormActivate();
    w_Estoque = estoque;
    AplicaVisibilidade();
    // Opens the lookups again and passes the kept codes through the same handlers that run when a
    // code field is left, first end before last.
    for (const auto &f : faixas()) {
        f->Abre();
        f->SaiCodigo1(f->codigo1);
        f->SaiCodigo2(f->codigo2);
    }
    emit alterado();
}

void TFiltroClasse1::AplicaVisibilidade()
{
    const bool saldos = Caption == TituloSaldos;
    const bool diaria = Caption == TituloSaidaDiaria;
    const bool consumo = Caption == TituloConsumo;
    // An unknown caption changes nothing and later gives no report.
    if (!saldos && !diaria && !consumo)
        return;
    w_DatasVisivel = !saldos;
    // The consumption report hides the active or inactive choice, and preparaConsumo accordingly
    // does not read it.
    w_TipoProVisivel = !consumo;
    caixa(kAgrupar)->visivel = saldos;
    caixa(kSemAjuste)->visivel = diaria;
    GrupoUnidadeEstoqueVisivel = !saldos;
    w_TodosEstoquesVisivel = consumo;
    w_TipodeSaidaVisivel = !saldos;
    // Copied afresh each time, so the "Todas" written for the daily output does not remain when
    // the caption changes to consumption.
    w_TipodeSaidaItens = ItensTipodeSaida;
    if (diaria)
        w_TipodeSaidaItens[0] = QStringLiteral("Todas");
    caixa(kSaldo0)->visivel = saldos;
}

void TFiltroClasse1::w_TodosEstoquesClick(bool marcado)
{
    w_TodosEstoques = marcado;
    // Ticking selects stock 0, the value preparaConsumo also passes for all stocks. Clearing the
    // box goes back to stock 1, not to the stock chosen before.
    w_Estoque = marcado ? 0 : 1;
    w_EstoqueVisivel = !marcado;
    emit alterado();
}

// Gives the first or last key of a range as text for the report headings, or an empty string when
// the filter has no such range.
QString TFiltroClasse1::chaveTexto(FaixaFiltro::Tipo tipo, bool primeira) const
{
    const FaixaFiltro *f = faixa(tipo);
    return f ? (primeira ? f->chaveInicial() : f->chaveFinal()).toString() : QString();
}

Report *TFiltroClasse1::PreparaRelatorio(int, OpcoesSaida &)
{
    // Each prepara method makes its report through the getter, so the pointer returned after it is
    // set. Any other caption returns null.
    if (Caption == TituloSaldos) {
        preparaSaldos();
        return m_saldos.get();
    }
    if (Caption == TituloSaidaDiaria) {
        preparaSaidaDiaria();
        return m_saidaDiaria.get();
    }
    if (Caption == TituloConsumo) {
        preparaConsumo();
        return m_consumo.get();
    }
    return nullptr;
}

TListaEstoque2 &TFiltroClasse1::ListaEstoque2()
{
    if (!m_saldos) {
        m_saldos = std::make_unique<TListaEstoque2>(dados().sgbd().TransZelva(), &dados());
        // Done once, at creation. Of the three reports only this one has its page configured here.
        ConfiguraPaginaRelatorio(*m_saldos, QString());
    }
    return *m_saldos;
}

TListagemSaidaDiariaProcedure &TFiltroClasse1::SaidaDiaria()
{
    if (!m_saidaDiaria)
        m_saidaDiaria = std::make_unique<TListagemSaidaDiariaProcedure>(dados().sgbd().TransZelva(), &dados());
    return *m_saidaDiaria;
}

TRelConsumo &TFiltroClasse1::RelConsumo()
{
    if (!m_consumo)
        m_consumo = std::make_unique<TRelConsumo>(dados().sgbd().TransZelva(), &dados());
    return *m_consumo;
}

void TFiltroClasse1::preparaSaldos()
{
    const FaixaFiltro &classe = *faixa(FaixaFiltro::Tipo::Classe);
    const FaixaFiltro &grupo = *faixa(FaixaFiltro::Tipo::Grupo);
    LinhaFiltro linha;
    linha.faixa(*this, classe, QStringLiteral("PRODUTOS.TIPO"), QStringLiteral("TIPO1"), QStringLiteral("TIPO2"));
    if (!grupo.Todos)
        linha.faixa(*this, grupo, QStringLiteral("PRODUTOS.GRUPO"), QStringLiteral("GRUPO1"), QStringLiteral("GRUPO2"));
    if (marcada(kControlado))
        linha.adiciona(QStringLiteral("PRODUTOS.CONTROLADO='S'"));
    if (marcada(kCCIH))
        linha.adiciona(QStringLiteral("PRODUTOS.CCIH='S'"));
    if (marcada(kAntibiotico))
        linha.adiciona(QStringLiteral("PRODUTOS.ANTIBIOTICO='S'"));
    // 0 adds no condition. In SQL a null flag satisfies neither ='S' nor <>'S', so a product with
    // a null PADRAO appears only under 0. The same holds for ATIVO below.
    if (X_Padronizados == 1)
        linha.adiciona(QStringLiteral("PRODUTOS.PADRAO='S'"));
    else if (X_Padronizados == 2)
        linha.adiciona(QStringLiteral("PRODUTOS.PADRAO<>'S'"));
    if (w_TipoPro == 1)
        linha.adiciona(QStringLiteral("Produtos.ATIVO= 'S'"));
    else if (w_TipoPro == 2)
        linha.adiciona(QStringLiteral("Produtos.ATIVO<>'S'"));
    linha.adiciona(QStringLiteral("(ProdStok.STOK=:STOK or prodstok.stok is null)"),
                   {{QStringLiteral("STOK"), dados().w_NumFarmacia}});
    // Clearing the box does not list everything: it switches to balances below 1. A balance of 5
    // shows only when ticked, 0 only when cleared, and 0.5 in both.
    linha.adiciona(marcada(kSaldo0) ? QStringLiteral("PRODSTOK.saldo>0") : QStringLiteral("PRODSTOK.saldo<1"));

    TListaEstoque2 &r = ListaEstoque2();
    // The query is closed before its text changes, as the report may still hold the result of an
    // earlier output.
    r.Produtos.close();
    linha.aplica(r.Produtos, 6);
    // "Agrupar Itens" works by switching this group off, and the flag is set on every output
    // because the report is reused.
    r.QRGroup2->enabled = !marcada(kAgrupar);
    r.x_Classe1 = chaveTexto(FaixaFiltro::Tipo::Classe, true);
    r.x_Classe2 = chaveTexto(FaixaFiltro::Tipo::Classe, false);
    r.Estoque = dados().w_NumFarmacia;
}

void TFiltroClasse1::preparaSaidaDiaria()
{
    const FaixaFiltro &classe = *faixa(FaixaFiltro::Tipo::Classe);
    const FaixaFiltro &grupo = *faixa(FaixaFiltro::Tipo::Grupo);
    // The class range is read as whole numbers here, before the report is touched, and bound below
    // as tipo1 and tipo2.
    const int tipo1 = InteiroFaixa(classe, true);
    const int tipo2 = InteiroFaixa(classe, false);
    // the class range goes to the procedure: the line starts empty
    LinhaFiltro linha;
    if (!grupo.Todos)
        linha.entre(*this, grupo, QStringLiteral("produtos.grupo"), QStringLiteral("GRUPO1"), QStringLiteral("GRUPO2"));
    if (marcada(kSemAjuste))
        linha.adiciona(QStringLiteral("(balancoccusto.TIPOSAIDA<>'9' )"));
    // Narrows by exit type. ParaPaciente and SaidasNormais both take type '1', but the first also
    // requires CODIGOCPS above zero. A value without a case adds no condition, so all types
    // remain.
    switch (w_TipodeSaida) {
    case ParaPaciente:
        linha.adiciona(QStringLiteral("((balancoccusto.CODIGOCPS>0) AND (balancoccusto.TIPOSAIDA='1') )"));
        break;
    case Transferencia:
        linha.adiciona(QStringLiteral("(balancoccusto.TIPOSAIDA='4' )"));
        break;
    case Perda:
        // Two types count here, '0' and '6'. The outer parentheses keep the OR together when other
        // conditions are joined to it.
        linha.adiciona(QStringLiteral("((balancoccusto.TIPOSAIDA='0' ) OR (balancoccusto.TIPOSAIDA='6') )"));
        break;
    case SaidasNormais:
        linha.adiciona(QStringLiteral("(balancoccusto.TIPOSAIDA='1' )"));
        break;
    default:
        break;
    }
    if (marcada(kControlado))
        linha.adiciona(QStringLiteral("PRODUTOS.CONTROLADO = 'S'"));
    if (marcada(kCCIH))
        linha.adiciona(QStringLiteral("PRODUTOS.CCIH ='S'"));
    if (marcada(kAntibiotico))
        linha.adiciona(QStringLiteral("PRODUTOS.ANTIBIOTICO ='S'"));
    if (X_Padronizados == 1)
        linha.adiciona(QStringLiteral("PRODUTOS.PADRAO='S'"));
    else if (X_Padronizados == 2)
        linha.adiciona(QStringLiteral("PRODUTOS.PADRAO<>'S'"));
    if (w_TipoPro == 1)
        linha.adiciona(QStringLiteral("Produtos.ATIVO= 'S'"));
    else if (w_TipoPro == 2)
        linha.adiciona(QStringLiteral("Produtos.ATIVO<>'S'"));

    TListagemSaidaDiariaProcedure &r = SaidaDiaria();
    r.x_Classe1 = chaveTexto(FaixaFiltro::Tipo::Classe, true);
    r.x_Classe2 = chaveTexto(FaixaFiltro::Tipo::Classe, false);
    r.x_Grupo1 = chaveTexto(FaixaFiltro::Tipo::Grupo, true);
    r.x_Grupo2 = chaveTexto(FaixaFiltro::Tipo::Grupo, false);
    r.w_DataInicial = w_Data1;
    r.w_DataFinal = w_Data2;
    // Linhas is told whether transfers were chosen, and the filter goes in after it, so nothing
    // Linhas writes can replace the filter at position 6.
    r.Linhas(w_TipodeSaida == Transferencia);
    linha.aplica(r.Produtos, 6);
    Dataset &p = r.Produtos;
    p.setParam(QStringLiteral("data1"), DataCurta(w_Data1));
    p.setParam(QStringLiteral("data2"), DataCurta(w_Data2));
    // The filter offers no cost-centre choice, so both ends come from the report's own constants.
    p.setParam(QStringLiteral("custo1"), TListagemSaidaDiariaProcedure::CustoInicial);
    p.setParam(QStringLiteral("custo2"), TListagemSaidaDiariaProcedure::CustoFinal);
    p.setParam(QStringLiteral("tipo1"), tipo1);
    p.setParam(QStringLiteral("tipo2"), tipo2);
    // An empty or non-numeric stock becomes 0. The same number goes to the query and to w_Stok, so
    // the report's own value agrees with the rows selected.
    const int estoque = w_Estoque.toInt();
    p.setParam(QStringLiteral("stok"), QString::number(estoque));
    // Bound as null, because the filter has no such choice.
    p.setParam(QStringLiteral("classeabc"), QVariant());
    r.w_Stok = QString::number(estoque);
}

void TFiltroClasse1::preparaConsumo()
{
    const FaixaFiltro &classe = *faixa(FaixaFiltro::Tipo::Classe);
    const FaixaFiltro &grupo = *faixa(FaixaFiltro::Tipo::Grupo);
    LinhaFiltro linha;
    // This query calls the products table P, so the conditions cannot be shared with the other two
    // methods, which use the full table name.
    linha.faixa(*this, classe, QStringLiteral("P.TIPO"), QStringLiteral("TIPO1"), QStringLiteral("TIPO2"));
    if (!grupo.Todos)
        linha.entre(*this, grupo, QStringLiteral("p.grupo"), QStringLiteral("GRUPO1"), QStringLiteral("GRUPO2"));
    if (marcada(kControlado))
        linha.adiciona(QStringLiteral("P.CONTROLADO='S'"));
    if (marcada(kCCIH))
        linha.adiciona(QStringLiteral("P.CCIH ='S'"));
    if (marcada(kAntibiotico))
        linha.adiciona(QStringLiteral("P.ANTIBIOTICO='S'"));
    if (X_Padronizados == 1)
        linha.adiciona(QStringLiteral("P.PADRAO='S'"));
    else if (X_Padronizados == 2)
        linha.adiciona(QStringLiteral("P.PADRAO<>'S'"));

    TRelConsumo &r = RelConsumo();
    r.Produtos.close();
    // The filter belongs at position 3 in this query, not at 6 as in the other two.
    linha.aplica(r.Produtos, 3);
    r.x_Data1 = w_Data1;
    r.x_Data2 = w_Data2;
    r.estoque = w_TodosEstoques ? 0 : w_Estoque.toInt();
    r.EstoqueLocal = dados().w_NumFarmacia;
    // The exit type, the period and the stock go to the report as fields; none of them is part of
    // the filter line built above.
    r.TipodeSaida = w_TipodeSaida;
}
