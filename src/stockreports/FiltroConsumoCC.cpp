/*
 * Holds the state and rules common to the consumption filters and turns the user's choices into
 * SQL fragments, report parameters and a title. The constructor adds the ranges and boxes,
 * IniciaExibicao resets what depends on the user and on the stock choice, and the condition
 * builders read the boxes when a query is composed. Boxes are found by name, and a missing one
 * counts as unticked. User settings and access checks go through replaceable function members,
 * which are tested for being empty before they are called.
 */
#include "stockreports/FiltroConsumoCC.h"

#include "stockreports/CondicoesFiltroData.h"
#include "stockreports/RelatorioBalancoCC.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/VerificaAcesso.h"
#include "data/Dataset.h"

#include <stdexcept>
#include <string>

// TipoEmpresa is not given a function here, unlike the other two hooks, so it stays empty until
// someone assigns it.
FiltroConsumoCC::FiltroConsumoCC(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    ParametroUsuario = [](const QString &nome) { return LeParametroUsuario(nome, QStringLiteral("main")); };
    Acesso = [](const QString &programa, const QString &tipo) { return VerificaAcesso(programa, 0, 0, -1, tipo); };

    using T = FaixaFiltro::Tipo;
    adicionaFaixa(T::Custos);
    adicionaFaixa(T::Classe);
    adicionaFaixa(T::Grupo);
    adicionaCaixa(QStringLiteral("w_Datas"), QStringLiteral("cbCustoGeral"), QStringLiteral("Custo Geral"));
    adicionaCaixa(QStringLiteral("w_Datas"), QStringLiteral("Cb_ConsumoCPS"), QStringLiteral(" Consumo de CPS"));

    GrupoVisivel = true;
    w_OutrasVisivel = true;
    w_TodosEstoques = true;
    ComboBox1Itens = ItensTipoSaida();
    DatasIniciais();
    // the period list reads "Hoje" from the start, as on the other stock report filters
    w_Intervalo = 0;
}

// Returns a reference, so a missing module has to end in an exception; the text in quem is put in
// front of its message.
TDados &FiltroConsumoCC::DadosDoSistema(const char *quem)
{
    TDados *d = ContextoSistema::atual().dados;
    if (!d)
        throw std::logic_error(std::string(quem) + ": the central data module does not exist yet");
    return *d;
}

// A box the dialog never added reads as unticked, which lets condicoesProduto test its whole list
// against any dialog.
bool FiltroConsumoCC::marcada(const QString &nome) const
{
    const CaixaFiltro *c = caixa(nome);
    return c && c->marcado;
}

void FiltroConsumoCC::mostra(const QString &nome, bool visivel)
{
    if (CaixaFiltro *c = caixa(nome))
        c->visivel = visivel;
}

void FiltroConsumoCC::marca(const QString &nome, bool marcado)
{
    if (CaixaFiltro *c = caixa(nome))
        c->marcado = marcado;
}

// The list is rebuilt and the choice put back to index 1, so an exit type picked earlier does not
// survive a new showing. Without an Acesso function the stock group stays hidden.
void FiltroConsumoCC::IniciaExibicao()
{
    ComboBox1Itens = ItensTipoSaida();
    ComboBox1 = 1;
    GrupoUnidadeEstoqueVisivel = Acesso && Acesso(QStringLiteral("Imprimir todos os Inventários"), QStringLiteral("P"));
    mostra(QStringLiteral("cbCustoGeral"), !w_TodosEstoques);
}

// The tick is cleared in both directions, so "Custo Geral" never stays on while hidden and starts
// unticked when it reappears. The signal goes out last, when listeners can read the final state.
void FiltroConsumoCC::w_TodosEstoquesClick(bool marcado)
{
    FiltroRelatorio::w_TodosEstoquesClick(marcado);
    marca(QStringLiteral("cbCustoGeral"), false);
    mostra(QStringLiteral("cbCustoGeral"), !marcado);
    emit alterado();
}

QString FiltroConsumoCC::CodigoTipoSaida() const
{
    // Indexes 0 and 1 carry no code; from 2 on, the first character of the item is the code, so
    // the item texts must keep it in front.
    return ComboBox1 >= 2 && ComboBox1 < ComboBox1Itens.size() ? ComboBox1Itens[ComboBox1].left(1) : QString();
}

QString FiltroConsumoCC::LegendaTipoSaida() const
{
    return ComboBox1 >= 2 && ComboBox1 < ComboBox1Itens.size() ? ComboBox1Itens[ComboBox1] + u'.' : QString();
}

// With CheckBox4 ticked the code is not looked at, so condicaoProduto should not be used in that
// case: text that is no number would become 0 there.
bool FiltroConsumoCC::ValidaCodigoProduto()
{
    // the code goes into the query's text: only a whole number passes
    if (CheckBox4 || Inteiro(w_Codigo))
        return true;
    Prompter::current().information(QStringLiteral("Favor selecionar um produto"));
    emit focoPedido(QStringLiteral("w_Codigo"));
    return false;
}

QString FiltroConsumoCC::condicaoProduto(const QString &campo) const
{
    // The number is formatted again from the parsed value, so typed text never reaches the SQL: "
    // 15 " with campo "P.NUMERO" gives "P.NUMERO=15".
    return campo + u'=' + QString::number(Inteiro(w_Codigo).value_or(0));
}

void FiltroConsumoCC::condicoesProduto(QStringList &c, const QString &p) const
{
    // %1 takes the table prefix, so "P." gives "(P.ccih='S')". An empty ativo counts as active,
    // whereas the other flags need an explicit 'S'.
    const struct {
        const char *caixa, *condicao;
    } flags[] = {{"cbCCIH", "(%1ccih='S')"},
                 {"cbAtivo", "((%1ativo='S') or (%1ativo is null))"},
                 {"cbControlado", "(%1controlado='S')"},
                 {"cbAltavigilancia", "(%1ALTAVIGILANCIA='S')"},
                 {"cbantibiotico", "(%1antibiotico='S')"}};
    for (const auto &f : flags)
        if (marcada(QString::fromLatin1(f.caixa)))
            c << QString::fromLatin1(f.condicao).arg(p);
}

// Empty when there is no group range or all groups are chosen; the caller must leave an empty
// result out of the list given to junta. Groups 3 to 7 with "P." give "(P.grupo between 3 and 7)".
QString FiltroConsumoCC::condicaoGrupo(const QString &p) const
{
    const FaixaFiltro *g = faixa(FaixaFiltro::Tipo::Grupo);
    return g && !g->Todos ? QStringLiteral("(%1grupo between %2 and %3)").arg(p).arg(g->inteiro1()).arg(g->inteiro2())
                          : QString();
}

// Empty entries are not skipped and would leave a dangling "and". {"a=1", "b=2"} after "where "
// gives "where a=1 and b=2"; an empty list gives no text, not even the keyword.
QString FiltroConsumoCC::junta(const QStringList &condicoes, const QString &onde)
{
    QString w;
    for (qsizetype i = 0; i < condicoes.size(); ++i)
        w += (i == 0 ? onde : QStringLiteral(" and ")) + condicoes[i];
    return w;
}

QVariantList FiltroConsumoCC::Parametros() const
{
    return RelatorioBalancoCC::ParametrosFiltro(*this);
}

void FiltroConsumoCC::preparaBalanco(RelatorioBalancoCC &rel)
{
    rel.DefineFiltro(*this);
    rel.Produtos.setParam(QStringLiteral("classeabc"), QVariant());
    rel.w_Titulo = Titulo(EstoqueEscolhido());
}

// Opens the stock dataset if needed and leaves it open, and locate may move its current row. An
// unknown stock gives the title with no name after the dash.
QString FiltroConsumoCC::Titulo(int estoque)
{
    if (estoque <= 0)
        return QStringLiteral("Relatório de Consumo - Geral");
    Dataset &e = dados().Estoque();
    if (!e.active())
        e.open();
    const QString nome = e.locate(QStringLiteral("ESTOQUE"), estoque) ? e.fieldByName("A_NOME").asString().trimmed()
                                                                      : QString();
    return QStringLiteral("Relatório de Consumo - ") + nome;
}

bool FiltroConsumoCC::UltimaCompra(int estoque) const
{
    // Tested against exactly 0, the value for all stocks. The setting is trimmed and upper-cased,
    // so " s " also counts as yes.
    return estoque == 0 && ParametroUsuario
           && ParametroUsuario(QStringLiteral("UltEntradaCompra")).trimmed().toUpper() == u"S";
}

// Surrounding blanks are accepted and so is a sign; empty text, "12a" or a number too large for
// int gives nullopt.
std::optional<int> FiltroConsumoCC::Inteiro(const QString &texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

QString FiltroConsumoCC::TipoEmpresaDe(TDados &dados)
{
    Dataset &empresas = dados.Empresas();
    if (!empresas.active())
        empresas.open();
    const Field *tipo = empresas.findField("TIPOEMPRESA");
    // A dataset without the column yields an empty type instead of an error; otherwise the value
    // comes from the current row.
    return tipo ? tipo->asString().trimmed() : QString();
}
