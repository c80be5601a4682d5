#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class Transaction;

// The pharmacy's automatic printing of new prescriptions: at each tick of the exit screen's
// timer, the item sheet of every finalised prescription with a part not printed yet goes
// straight to the printer, and its pending parts are marked printed (NUMEROREF 0) so the next
// tick leaves them alone.
//
// A prescription with several pending parts prints once and all of them are marked in one unit
// of work. A failed print or a database error is shown once and ends the tick; what it was
// printing stays unmarked, so the next tick tries it again (the screen restarts its timer
// whatever Executa answers). A part marked 0 or with an exit number is never printed again.
//
//   ImpressaoAutomaticaPrescricao auto_(sgbd.TransFatura(), [](qint64 n) {
//       return RelatoriosPrescricao::Imprime({QString::number(n), {}, true, Ficha::Itens}, nullptr);
//   });
//   auto_.Executa(linhasDaLista);
class ImpressaoAutomaticaPrescricao {
public:
    // One row of the screen's prescription list: a part of a prescription.
    struct Parte {
        qint64 prescricao = 0;
        std::optional<int> parcela; // none: lines without a part
        QString impresso;           // the prescription's IMPRESSO
        QVariant numeroref;         // the part's first NUMEROREF; null when none is set
    };
    // Prints the item sheet of a prescription to the printer; false when it did not (the user
    // has been told).
    using Impressora = std::function<bool(qint64 prescricao)>;

    ImpressaoAutomaticaPrescricao(Transaction &fatura, Impressora impressora);

    // One tick over the list's rows, in their order; the prescriptions printed and marked.
    std::vector<qint64> Executa(const std::vector<Parte> &lista);

private:
    void marca(qint64 prescricao, const std::vector<std::optional<int>> &parcelas);

    Transaction &m_fatura;
    Impressora m_impressora;
};
