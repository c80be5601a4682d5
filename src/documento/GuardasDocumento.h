#pragma once

#include "base/Recusa.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The actions of a document a guard may refuse, on its header, its lines or a detail grid of
// its own (the kits of an exit, the instalments of an entry).
enum class AcaoDocumento { Incluir, Editar, Excluir, Imprimir };
enum class ParteDocumento { Cabecalho, Linha, Detalhe };

// The guards of a document as data: for each part and action an ordered list of checks, each
// reading the screen's own state (`Estado`: what the document shown is, gathered once) and
// answering an optional Recusa. The first refusal wins, so the order of the list is the order
// in which the screen tells its reasons; the messages are the screen's own. A refused action
// changes nothing: the guards run before the dataset moves (its before-insert, -edit and
// -delete events, see instala()) or before the print starts.
//
//   struct EstadoSaida { bool impresso; bool outroEstoque; ... };
//   GuardasDocumento<EstadoSaida> guardas;
//   guardas.de(ParteDocumento::Linha, AcaoDocumento::Editar)
//       .add([](const EstadoSaida &e) -> std::optional<Recusa> {
//           if (e.impresso)
//               return Recusa(Prompter::Kind::Warning, "Saída já impressa");
//           return std::nullopt;
//       });
//   guardas.instala(ParteDocumento::Linha, Saida2, this, [this] { return Estado(); });
//   recusa(guardas.primeira(ParteDocumento::Cabecalho, AcaoDocumento::Imprimir, Estado()));
template <class Estado>
class GuardasDocumento {
public:
    using Guarda = std::function<std::optional<Recusa>(const Estado &)>;

    class Lista {
    public:
        Lista &add(Guarda g)
        {
            m_guardas.push_back(std::move(g));
            return *this;
        }
        std::optional<Recusa> primeira(const Estado &e) const
        {
            for (const Guarda &g : m_guardas)
                if (std::optional<Recusa> r = g(e))
                    return r;
            return std::nullopt;
        }
        bool vazia() const { return m_guardas.empty(); }

    private:
        std::vector<Guarda> m_guardas;
    };

    Lista &de(ParteDocumento parte, AcaoDocumento acao) { return m_listas[indice(parte, acao)]; }
    const Lista &de(ParteDocumento parte, AcaoDocumento acao) const { return m_listas[indice(parte, acao)]; }

    // The first refusal of that action, or none.
    std::optional<Recusa> primeira(ParteDocumento parte, AcaoDocumento acao, const Estado &e) const
    {
        return de(parte, acao).primeira(e);
    }
    // Tells the first refusal and ends the operation with it (see recusa()).
    void exige(ParteDocumento parte, AcaoDocumento acao, const Estado &e) const { recusa(primeira(parte, acao, e)); }

    // Runs the include, edit and delete lists of `parte` on the dataset's before-events, tied
    // to `dono`; `estado` is read afresh for each action. Printing has no dataset event: the
    // print action calls exige() itself.
    template <class Conjunto, class Dono, class LeEstado>
    void instala(ParteDocumento parte, Conjunto &ds, const Dono *dono, LeEstado estado) const
    {
        auto liga = [this, parte, estado](AcaoDocumento acao) {
            return [this, parte, acao, estado](auto &) {
                const Lista &l = de(parte, acao);
                if (!l.vazia())
                    recusa(l.primeira(estado()));
            };
        };
        ds.beforeInsert.add(dono, liga(AcaoDocumento::Incluir));
        ds.beforeEdit.add(dono, liga(AcaoDocumento::Editar));
        ds.beforeDelete.add(dono, liga(AcaoDocumento::Excluir));
    }

private:
    static size_t indice(ParteDocumento parte, AcaoDocumento acao) { return size_t(parte) * 4 + size_t(acao); }
    std::array<Lista, 12> m_listas;
};
