// Printing a request, which confirms it, and its authorisation by a manager's signature.

#include "requests/TCad_PV.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

// Settles what is still being edited, first the lines and then the header, before anything is
// counted or printed. The count reads the database, so an unsaved line would be missed.
void TCad_PV::ActImprimirExecute()
{
    for (auto *linhas : {&PV2, &PV3}) {
        if (!linhas->isEditing())
            continue;
        // A line without its product or kit code is only a started row and is dropped; one with a
        // code is posted and goes through the usual checks, which may stop the printing.
        const QString chave = linhas == &PV2 ? QStringLiteral("CODIGO") : QStringLiteral("KIT");
        if (linhas->fieldByName(chave).isNull())
            linhas->cancel();
        else
            linhas->post();
    }
    if (PV1.isEditing())
        Gravar();
    const qint64 numero = PedidoMostrado();
    if (numero == 0)
        return;
    // Deleted on another workstation since this screen read it: said so, rather than "no item".
    LeCabecalhoGuardado(PV1.transaction(), PedidoGuardado(), numero, false);
    Query conta(transPedido());
    // RDB$DATABASE has a single row, so the query returns one total: two items and one kit give 3,
    // and only 0 stops the printing.
    conta.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM PV2 WHERE NUMERO = :N) + (SELECT COUNT(*) FROM PV3 WHERE NUMERO = :N)\n"
                                "FROM RDB$DATABASE"));
    conta.setParam(QStringLiteral("N"), numero);
    if (Convert::toInt(conta.singleValue()) == 0) {
        Prompter::current().warning(
            QStringLiteral("Pedido sem nenhum Item de Material/Medicamento ou \rKit de Mat/Med. Impossível Imprimir"));
        return;
    }
    // The flag is written once, through an edit of PV1 that its guards can refuse. A request
    // already marked S skips this block and can be printed again without an edit.
    if (PV1.fieldByName("IMPRESSO").asString().trimmed() != u"S") {
        PV1.edit();
        PV1.fieldByName("IMPRESSO").setValue(QStringLiteral("S"));
        PV1.post();
        MostraPedido(numero);
    }
    if (ImprimePedido)
        ImprimePedido(numero, CondensarItens, DiretoImpressora);
}

void TCad_PV::AutorizarSolicitacao()
{
    // Refreshes the list on every way out of the method, early returns and exceptions included,
    // and goes back to the request that was selected.
    struct AtualizaLista {
        TCad_PV &pv;
        ~AtualizaLista()
        {
            // An exception leaving a destructor would end the program, so a failed refresh is
            // swallowed.
            try {
                const QVariant atual = pv.Lista.active() && !pv.Lista.isEmpty()
                                           ? pv.Lista.fieldByName("NUMERO").value()
                                           : QVariant();
                pv.AbreLista();
                if (!atual.isNull())
                    pv.Lista.locate(QStringLiteral("NUMERO"), atual);
            } catch (...) {
            }
        }
    } atualiza{*this};

    if (!Lista.active() || Lista.isEmpty())
        return;
    // Taken from the list, as the request to authorise is the selected one and not necessarily the
    // one on the screen.
    const qint64 numero = Convert::toInt64(Lista.fieldByName("NUMERO").value());
    if (Lista.fieldByName("IMPRESSO").asString().trimmed() != u"S") {
        Prompter::current().information(QStringLiteral("Solicitação ainda concluída ou impressa em tela!"));
        return;
    }
    MostraPedido(numero, true);
    if (PV2.isEmpty()) {
        Prompter::current().warning(QStringLiteral("Solicitação de produtos sem produtos listados. Impossível Autorizar!"));
        return;
    }
    if (Convert::toInt64(PV1.fieldByName("ASS_GERENTE").value()) != 0) {
        Prompter::current().information(
            QStringLiteral("Solicitação de Produtos já autorizada digitalmente. Impossível modificar!"));
        return;
    }
    if (VisualizaAutorizacao)
        VisualizaAutorizacao(numero);
    if (!AssinaturaGerente)
        return;
    // No signer, or a number not above zero, leaves the request unsigned.
    const std::optional<int> assinante = AssinaturaGerente(usuario());
    if (!assinante || *assinante <= 0)
        return;
    // Opened only after the preview and the signature, so the unit of work does not span those
    // dialogs. An exception in exec skips confirma.
    UnidadeDeTrabalho unidade(transPedido());
    Query q(transPedido());
    // Authorised once: a second signature of the same request (another workstation) changes nothing.
    q.setSql(QStringLiteral("update pv1 set ass_gerente = :ASSINANTE, ass_dt_gerente = current_timestamp\n"
                            "where numero = :NUMERO and coalesce(ass_gerente, 0) = 0"));
    q.setParam(QStringLiteral("ASSINANTE"), *assinante);
    q.setParam(QStringLiteral("NUMERO"), numero);
    q.exec();
    unidade.confirma();
    // Reloads the request, so the screen shows the signature that is stored, even when it came
    // from another workstation.
    MostraPedido(numero, true);
}
