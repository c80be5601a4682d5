/*
 * Groups the pending rows by prescription, then prints and marks one prescription at a time, each
 * under its own protege(). The first one that fails ends the run, and only those both printed and
 * marked are returned.
 */
#include "documento/ImpressaoAutomaticaPrescricao.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

#include <algorithm>

ImpressaoAutomaticaPrescricao::ImpressaoAutomaticaPrescricao(Transaction &fatura, Impressora impressora)
    : m_fatura(fatura), m_impressora(std::move(impressora))
{
}

std::vector<qint64> ImpressaoAutomaticaPrescricao::Executa(const std::vector<Parte> &lista)
{
    // The pending parts of each prescription, prescriptions in the order of their first row.
    std::vector<std::pair<qint64, std::vector<std::optional<int>>>> pendentes;
    for (const Parte &p : lista) {
        // A NUMEROREF of 0 is a value, not null, so a part already marked fails this test.
        const bool pendente = p.impresso.trimmed() == u"S" && (!p.numeroref.isValid() || p.numeroref.isNull());
        if (!pendente)
            continue;
        // Rows 7/1, 9/1, 7/2, 7/1 (prescription/part) become 7 with parts 1 and 2, then 9 with
        // part 1. Two rows without a part count as the same part.
        auto it = std::find_if(pendentes.begin(), pendentes.end(), [&p](const auto &e) { return e.first == p.prescricao; });
        if (it == pendentes.end())
            pendentes.push_back({p.prescricao, {p.parcela}});
        else if (std::find(it->second.begin(), it->second.end(), p.parcela) == it->second.end())
            it->second.push_back(p.parcela);
    }
    std::vector<qint64> impressas;
    for (const auto &[prescricao, parcelas] : pendentes) {
        const bool ok = protege([&] {
            // Marking comes after printing, so a sheet that did not print leaves its parts
            // pending.
            if (!m_impressora(prescricao))
                throw SilentAbort();
            marca(prescricao, parcelas);
        });
        if (!ok)
            break;
        impressas.push_back(prescricao);
    }
    return impressas;
}

void ImpressaoAutomaticaPrescricao::marca(qint64 prescricao, const std::vector<std::optional<int>> &parcelas)
{
    // Confirmed only after the last part, so an error midway never reaches confirma().
    UnidadeDeTrabalho unidade(m_fatura);
    Query q(m_fatura);
    for (const std::optional<int> &parcela : parcelas) {
        if (parcela) {
            q.setSql(QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = 0 WHERE A_NOTAMED = :A_NOTAMED AND PARCELA = :PARCELA"));
            q.setParam(QStringLiteral("PARCELA"), *parcela);
        } else {
            // In SQL, "= NULL" matches no row, so lines without a part need their own statement.
            q.setSql(QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = 0 WHERE A_NOTAMED = :A_NOTAMED AND PARCELA IS NULL"));
        }
        q.setParam(QStringLiteral("A_NOTAMED"), prescricao);
        q.exec();
    }
    unidade.confirma();
}
