#pragma once

#include "base/Prompter.h"
#include "ui/AcoesCadastro.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class Dataset;
class Transaction;

// The four navigation buttons of a document screen over the integer keys of its header table,
// one query per step whatever the gaps between numbers:
//  - first: the lowest key; next: the lowest above the one shown;
//  - previous: the highest below the one shown, within `janelaAnterior` keys (0: no window);
//  - last: the generator's current value when that document passes the filter, else the
//    highest key within `janelaUltimo` keys below it (without a generator: the highest key).
// Every step keeps to `filtro`, a condition of the screen written with named parameters
// (e.g. the running stock, "STOK = :STOK") whose values come from `valores`, bound, never
// pasted. At either end previous and next show the document again and warn with the screen's
// own text. The screen says how a document is shown (`mostra`, true when shown) and which one
// is shown now.
//
//   NavegacaoDocumento nav(Saida1.transaction());
//   nav.tabela = "SAIDA1"; nav.campo = "CODSAIDA"; nav.generator = "GEN_SAIDA1";
//   nav.filtro = "STOK = :STOK"; nav.valores = {{"STOK", Estoque}};
//   nav.janelaAnterior = 10000; nav.janelaUltimo = 4000;
//   nav.avisoInicio = "..."; nav.avisoFinal = "...";
//   nav.mostra = [this](qint64 n) { return MostraSaida(n); };
//   nav.congela = {&Saida1, &Saida2};
//   acoes.navegacao = [&](AcoesCadastro::Acao a) { nav.move(a, SaidaMostrada()); };
class NavegacaoDocumento {
public:
    explicit NavegacaoDocumento(Transaction &tr) : m_tr(&tr) {}

    QString tabela;
    QString campo;
    QString generator;
    QString filtro;
    QVariantMap valores;
    qint64 janelaAnterior = 0;
    qint64 janelaUltimo = 0;
    QString avisoInicio;
    QString avisoFinal;
    // The box the end warnings are told in (some screens tell them as information).
    Prompter::Kind tipoAviso = Prompter::Kind::Warning;
    std::function<bool(qint64)> mostra;
    // Datasets whose displays stay still while a step reopens them.
    std::vector<Dataset *> congela;

    // The key a step from `atual` leads to; none at the end it walks to (or an empty table).
    std::optional<qint64> destino(AcoesCadastro::Acao a, qint64 atual) const;
    // Whether document `numero` exists and passes the filter.
    bool contem(qint64 numero) const;
    // Takes the step: shows the document it leads to, or at an end shows `atual` again and
    // warns. Last with nothing found shows nothing and returns false, so the screen may look
    // further.
    bool move(AcoesCadastro::Acao a, qint64 atual);

private:
    std::optional<qint64> consulta(const QString &agregado, const QString &condicao, const QVariantMap &extra) const;
    Transaction *m_tr;
};
