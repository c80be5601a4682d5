#pragma once

#include <QString>

#include <algorithm>
#include <functional>
#include <optional>

class Dataset;

// The rule of the lookups' incremental search: from the text in the search box and the
// "Busca Parcial" box, whether a search runs, the comparison and the value bound to it.
//
// A start-at search (">=", the text as typed) unless partial search is on or the text begins
// with "%"; then LIKE with the text between "%" wildcards, and in partial mode the first blank
// (only the first) becomes "%". The value is always bound as a parameter: an apostrophe is
// searched for like any other character.
struct CondicaoBusca {
    bool executa = false;
    QString operador; // ">=" or "LIKE"
    QString valor;
};

CondicaoBusca MontaBusca(const QString &texto, bool buscaParcial, bool curingaSoAntes = false);

// The longest text a search binds; longer text is cut (no name is that long).
constexpr int TamanhoMaximoBusca = 200;

// A search-line template with its comparison: "{op}" becomes the operator, "{busca}" the
// upper-cased parameter :BUSCA and "{texto}" the parameter as typed.
QString AplicaModeloBusca(const QString &modelo, const QString &operador);

// The text without its trailing blanks.
QString SemBrancosNoFim(QString texto);

// A key typed in the search box: Esc answers true (it closes the lookup); any other marks the
// text changed and starts the wait before the search again, or with `enterBuscaJa` an Enter
// ends the wait at once.
bool TeclaNaBusca(QChar tecla, int &contaTicks, bool &buscaAlterada, int ticksAteBuscar, bool enterBuscaJa = false);

// Enter in the search box confirms the row the text there finds, so a change the timer has not
// searched yet is searched now, before the dialog takes the row under the cursor. Not while the
// text is still the one in the box when Up or Down last moved the list (`textoDaSeta`): the row
// they moved to stays the choice. `consulta` is any lookup's logic (its counter, changed flag
// and timer tick).
template <class Consulta>
void BuscaPendenteNoEnter(Consulta &consulta, const QString &texto, const std::optional<QString> &textoDaSeta)
{
    if (!consulta.BuscaAlterada || (textoDaSeta && *textoDaSeta == texto))
        return;
    consulta.ContaTicks = std::max(consulta.ContaTicks, Consulta::TicksAteBuscar);
    consulta.Timer1Timer();
}

// A tick of the search timer: true when the search is due, after more than `ticksAteBuscar`
// ticks since the last change, the text changed and not blank.
bool TickDaBusca(int &contaTicks, int ticksAteBuscar, bool buscaAlterada, const QString &texto);

// Runs a due search with the controls of `ds` (when there is one) off. The change is done
// with whether the search ran or threw: a failing search is reported once, not at every tick.
void ExecutaBusca(int &contaTicks, bool &buscaAlterada, Dataset *ds, const std::function<void()> &busca);

// Up (`paraCima`) or Down in the search box: the list's current row moves; false when the list
// is closed or empty.
bool MoveNaLista(Dataset &ds, bool paraCima);
