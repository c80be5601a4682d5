#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The condition texts the general stock report filter writes into its reports' queries, as
// pure functions of the filter's choices: the exit-type condition (T), the WHERE line of the
// consumption listings and of the accounting export (W) and the product condition of the
// inventory, medication-control and lot layouts (C). Keys are integers written in decimal, so
// nothing the user typed reaches the text; each layout keeps the spelling its report's query
// was written with.
//
//   EscolhaCondicao e;  e.tipos = {{"Todos", false}, {"Todos Consumos", true}, ...};
//   const std::optional<QString> t = CondicaoTipos(e, DestinoCondicao::ListagemResumida);
//   const QString w = CondicaoWhere(e, DestinoCondicao::ListagemResumida, *t);
struct EscolhaCondicao {
    // The type list as shown: each entry's text ("Todos", "Todos Consumos", "1-Saida", ...)
    // and its tick.
    struct Tipo {
        QString texto;
        bool marcado = false;
    };
    std::vector<Tipo> tipos;

    bool todosProdutos = true;
    int produto = 0;
    bool todosGrupos = true;
    int grupo1 = 0, grupo2 = 0;
    int classe1 = 0, classe2 = 0;
    bool soAtivos = false;
    bool controlado = false;
    bool antibioticos = false;
    bool ccih = false;
    bool consumoCPS = false;
    bool itensSemMovimentacao = false;
    // Company parameter BalancoCCustoCurvaABC is "S".
    bool balancoCCustoCurvaABC = false;
};

// Who the exit-type and WHERE texts are for.
enum class DestinoCondicao { ListagemResumida, ListagemSaldoMaximo, ExportaContabil };

// The layouts of the product condition.
enum class LayoutProduto { ControleMedicacoes, ResumoClasse, InventarioCompleto, InventarioSimples, LoteValidade, RMA };

// The 23 exit types with "Todos" and "Todos Consumos" before them, as the list shows them.
const QStringList &ItensTipoSaida();

// T: empty for "Todos" (first entry), the consumption condition for "Todos Consumos"
// (second), else the ticked entries' codes. Nothing ticked at all: no condition can be
// built (the caller refuses the run).
std::optional<QString> CondicaoTipos(const EscolhaCondicao &e, DestinoCondicao destino);
// W, from T: the product, flag, group and patient-account conditions joined with "and" after
// the first one, which opens with "where". Empty when no condition applies.
QString CondicaoWhere(const EscolhaCondicao &e, DestinoCondicao destino, const QString &tipos);
// C: the class range, then the group range, flags and product the layout takes.
QString CondicaoProduto(const EscolhaCondicao &e, LayoutProduto layout);
