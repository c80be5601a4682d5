/*
 * Produces the adjustment's printed reports. The requests for the adjustment on display first pass
 * PodeImprimir, then create their report object on first use, prepare it with the adjustment's
 * number and hand back a raw pointer. The shared_ptr members keep ownership, so the caller only
 * borrows the report. Three of the requests share m_lista, so each one prepares again what an
 * earlier one left there. A null return means there was nothing to print and the user has already
 * been told.
 */
#include "inventory/TCad_Ajuste.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "inventory/TAjusteEstoqueCmu.h"
#include "inventory/TListaAjuste.h"
#include "inventory/TListaAjuste1.h"
#include "inventory/TListaAjusteContagemManual.h"

// Posts a newly inserted item that already has a product before counting, because the count reads
// the table and not the grid. Without that, an adjustment whose single item is still being typed
// would be refused as empty.
bool TCad_Ajuste::PodeImprimir()
{
    Dataset &itens = Itens.AjusteItem;
    if (itens.active() && itens.state() == Dataset::State::Insert
        && !itens.fieldByName("CODIGO").isNull())
        itens.post();
    const qint64 numero = AjusteMostrado();
    // Stays 0 when no adjustment is on display, so that case ends in the same warning as an
    // adjustment without items.
    qint64 quantos = 0;
    if (numero > 0) {
        Query q(transZelva());
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :N"));
        q.setParam(QStringLiteral("N"), numero);
        quantos = q.singleValue().toLongLong();
    }
    if (quantos == 0) {
        Prompter::current().warning(QStringLiteral("Ajuste sem nenhum Item de Material/Medicamento\rImpossível Imprimir"));
        return false;
    }
    return true;
}

// An empty condition makes the report cover the whole adjustment, whatever filter the grid has;
// with Ordem() at 0 the report follows the grid's filter.
QString TCad_Ajuste::CondicaoDaGrade() const
{
    return Itens.Ordem() > 0 ? QString() : Itens.Condicao();
}

Report *TCad_Ajuste::Imprimir()
{
    if (!PodeImprimir())
        return nullptr;
    if (!m_lista)
        m_lista = std::make_shared<TListaAjuste>(transZelva(), &m_dados);
    m_lista->Prepara(AjusteMostrado(), QString(), TListaAjuste::Forma::Completa);
    return m_lista.get();
}

Report *TCad_Ajuste::ImprimirFiltro()
{
    if (!PodeImprimir())
        return nullptr;
    if (!m_lista)
        m_lista = std::make_shared<TListaAjuste>(transZelva(), &m_dados);
    m_lista->Prepara(AjusteMostrado(), CondicaoDaGrade(), TListaAjuste::Forma::Completa);
    return m_lista.get();
}

Report *TCad_Ajuste::RelContagem(bool ordemDigitacao)
{
    if (!PodeImprimir())
        return nullptr;
    // A counter's sheet is what he has to count: every item of the adjustment, with no quantity
    // and no count of positive and negative adjustments (the balance shows through them).
    // Divergence compares the counts, which is the manager's to ask for.
    const bool contador = Itens.Ordem() > 0;
    const QString condicao = CondicaoDaGrade();
    if (ordemDigitacao) {
        if (!m_lista1)
            m_lista1 = std::make_shared<TListaAjuste1>(transZelva(), &m_dados);
        m_lista1->Prepara(AjusteMostrado(), condicao);
        return m_lista1.get();
    }
    // The test of contador comes first so that a counter is not even asked the question.
    const bool divergentes =
        !contador && Prompter::current().confirm(QStringLiteral("Listar somente produtos divergentes?"));
    if (!m_lista)
        m_lista = std::make_shared<TListaAjuste>(transZelva(), &m_dados);
    m_lista->Prepara(AjusteMostrado(), condicao,
                     contador ? TListaAjuste::Forma::ContagemCega : TListaAjuste::Forma::Contagem, divergentes);
    return m_lista.get();
}

Report *TCad_Ajuste::ImpressaoFinal()
{
    if (!PodeImprimir())
        return nullptr;
    if (!m_cmu)
        m_cmu = std::make_shared<TAjusteEstoqueCmu>(transZelva(), &m_dados);
    m_cmu->Prepara(AjusteMostrado(), CondicaoDaGrade(),
                   Ajuste.fieldByName("DATA").asDateTime().date(), Estoque);
    return m_cmu.get();
}

// Does not go through PodeImprimir: the products come from the filter's condition, not from the
// adjustment's items. The text contains named parameters, so it must travel together with its
// values.
Report *TCad_Ajuste::ContagemManual(qint64 numero, const CondicaoFiltro &condicao, int estoque)
{
    if (!m_manual)
        m_manual = std::make_shared<TListaAjusteContagemManual>(transZelva(), &m_dados);
    m_manual->Prepara(numero, condicao.texto, condicao.valores, estoque);
    return m_manual.get();
}
