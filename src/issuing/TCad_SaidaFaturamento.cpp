// The exit screen's side of the posting to the patient's bill: the business unit the posting
// needs and only the attendance's rules can find.

#include "issuing/TCad_Saida.h"

#include "base/SilentAbort.h"

void TCad_Saida::procuraUnidadeDoAtendimento()
{
    if (!Faturamento.FaltaUnidadeDoAtendimento())
        return;
    try {
        validaAtendimento(Saida1.fieldByName("CODIGOINT"));
    } catch (const SilentAbort &) {
    }
}
