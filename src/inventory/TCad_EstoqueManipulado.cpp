/*
 * Adds to the batch logic the list of compounded items waiting to be dispensed. MostraDispensar
 * reads that list afresh, and a confirmed double click moves the inherited batch list to the
 * item's formula. The waiting list has its own transaction, TransFatura, while the batch lookup
 * runs on that of CtrlProducao.
 */
#include "inventory/TCad_EstoqueManipulado.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"

TCad_EstoqueManipulado::TCad_EstoqueManipulado(TDados &dados, QObject *parent)
    : TCad_CtrlProducao(dados, parent), Dispensar(dados.sgbd().TransFatura(), this)
{
    Dispensar.setObjectName(QStringLiteral("Dispensar"));
    Dispensar.setSelectSql(QStringLiteral("SELECT INDICE, CODIGOCPS, MANIPULADO, DESCRICAO, DATA, OBS, QTDE\n"
                                          "FROM CPSMANIPULADO\n"
                                          "WHERE DISPENSADO = 'N' OR DISPENSADO IS NULL OR DISPENSADO = ''\n"
                                          "ORDER BY DATA, INDICE"));
    Dispensar.setReadOnly(true);
    // Here the evaluation follows the ingredient line.
    CtrlProducaoItem.afterScroll.add(this, [this](Dataset &) { LeAvaliacao(); });
}

void TCad_EstoqueManipulado::MostraDispensar()
{
    Dispensar.close();
    Dispensar.open();
}

bool TCad_EstoqueManipulado::DispensarDblClick()
{
    if (!Dispensar.active() || Dispensar.isEmpty())
        return false;
    const QVariant formula = Dispensar.fieldByName("MANIPULADO").value();
    if (!Prompter::current().confirm(QStringLiteral("Deseja dispensar esse produto?")))
        return false;
    // A batch still in edit is cancelled, and what was typed in it is lost, before the list is
    // opened again.
    if (CtrlProducao.isEditing())
        CtrlProducao.cancel();
    Query q(CtrlProducao.transaction());
    q.setSql(QStringLiteral("SELECT MIN(INDICE) FROM CTRLPRODUCAO WHERE INDICE >= 1 AND MANIPULADO = :M"));
    q.setParam(QStringLiteral("M"), formula);
    const QVariant lote = q.singleValue();
    OrdemInicial(QStringLiteral("CTRLPRODUCAO.INDICE"));
    AbreLista();
    // MIN returns a row even when no batch matches, holding null, so both that case and a batch
    // absent from the list end on the first row. For a formula with batches 12 and 30, the list
    // stands on 12.
    if (lote.isNull() || !CtrlProducao.locate(QStringLiteral("INDICE"), lote))
        CtrlProducao.first();
    return true;
}

TCad_EstoqueManipulado::TCad_EstoqueManipulado(QObject *parent)
    : TCad_EstoqueManipulado(*ContextoSistema::atual().dados, parent)
{
}
