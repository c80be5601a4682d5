#include "documento/UnidadeDeTrabalho.h"

#include "documento/CorteDeConfirmacao.h"
#include "documento/RecusaDeValor.h"

#include "base/Recusa.h"
#include "data/Dataset.h"
#include "data/Transaction.h"

#include <QtGlobal>

std::function<void(Transaction &)> CorteDeConfirmacao::aposConfirmar;

UnidadeDeTrabalho::UnidadeDeTrabalho(Transaction &tr) : UnidadeDeTrabalho({&tr}) {}

UnidadeDeTrabalho::UnidadeDeTrabalho(std::initializer_list<Transaction *> trs)
{
    for (Transaction *tr : trs) {
        if (!tr)
            continue;
        bool repetida = false;
        for (const Segura &s : m_trs)
            repetida = repetida || s.tr == tr;
        if (repetida)
            continue;
        m_trs.push_back({tr, !tr->commitsHeld()});
        tr->holdCommits();
    }
}

UnidadeDeTrabalho::~UnidadeDeTrabalho()
{
    for (const Segura &s : m_trs) {
        s.tr->releaseCommits();
        if (!m_confirmada && s.externa) {
            try {
                s.tr->rollbackRetaining();
            } catch (...) {
                // A rollback that fails leaves the engine to roll the transaction back when it
                // ends; there is nobody to tell here.
                qWarning("zelvaro: a unit of work could not roll back");
            }
        }
    }
}

void UnidadeDeTrabalho::confirma()
{
    if (m_confirmada)
        return;
    confirmaAteAqui();
    m_confirmada = true;
    // What the scope writes after this is no longer the action's: it commits as it would
    // outside any unit, rather than waiting for somebody else's commit.
    for (const Segura &s : m_trs)
        s.tr->releaseCommits();
    m_trs.clear();
}

void UnidadeDeTrabalho::confirmaAteAqui()
{
    if (m_confirmada)
        return;
    for (const Segura &s : m_trs) {
        if (!s.externa)
            continue;
        s.tr->releaseCommits();
        try {
            s.tr->commitRetaining();
        } catch (...) {
            s.tr->holdCommits();
            throw;
        }
        s.tr->holdCommits();
        if (CorteDeConfirmacao::aposConfirmar)
            CorteDeConfirmacao::aposConfirmar(*s.tr);
    }
}

void UnidadeDeTrabalho::porGravacao(Dataset &ds, AoRecusar aoRecusar, const std::vector<Transaction *> &outras,
                                     std::function<void(Dataset &)> antes)
{
    std::vector<Transaction *> trs = outras;
    ds.setWriteScope([trs, aoRecusar, antes](Dataset &d, const std::function<void()> &trabalho) {
        // Refused by `antes`, on what is stored now rather than on what was typed: the record
        // stays as typed, whatever the screen does with its own refusals.
        bool recusaAntes = false;
        try {
            UnidadeDeTrabalho unidade({&d.transaction()});
            std::vector<std::unique_ptr<UnidadeDeTrabalho>> demais;
            for (Transaction *t : trs)
                demais.push_back(std::make_unique<UnidadeDeTrabalho>(*t));
            if (antes) {
                recusaAntes = true;
                antes(d);
                recusaAntes = false;
            }
            trabalho();
            for (auto &u : demais)
                u->confirma();
            unidade.confirma();
        } catch (const RecusaDeValor &) {
            // A typed value to be corrected: the record stays as typed.
            throw;
        } catch (const Recusa &) {
            if (!recusaAntes && aoRecusar == AoRecusar::Cancela && d.isEditing())
                d.cancel();
            throw;
        }
    });
}

void UnidadeDeTrabalho::semGravacao(Dataset &ds)
{
    ds.setWriteScope({});
}
