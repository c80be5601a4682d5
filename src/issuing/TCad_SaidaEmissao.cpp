// Exits that another screen writes through this one (a finished production batch).

#include "issuing/TCad_Saida.h"

qint64 TCad_Saida::EmiteLinhas(qint64 codsaida, qint64 ccusto, const std::vector<LinhaLida> &linhas,
                               const std::function<void(qint64)> &cabecalhoGravado)
{
    // What the user is typing on the screen is not thrown away for another screen's lines.
    if (Saida1.isEditing() || Saida2.isEditing() || Saida3.isEditing())
        recusa(Prompter::Kind::Warning, QStringLiteral("Grave ou cancele a saída em edição antes de continuar."));
    const bool mostrava = Saida1.active() && !Saida1.isEmpty();
    const qint64 anterior = mostrava ? Saida1.fieldByName("CODSAIDA").value().toLongLong() : 0;
    try {
        if (codsaida == 0) {
            if (!Saida1.active())
                Saida1.open();
            Saida1.append();
            Saida1.fieldByName("CCUSTO").setValue(ccusto);
            Saida1.post();
            codsaida = Saida1.fieldByName("CODSAIDA").value().toLongLong();
            if (cabecalhoGravado)
                cabecalhoGravado(codsaida);
        } else {
            AbreSaida(codsaida);
        }
        for (const LinhaLida &linha : linhas)
            CodigoBarras.IncluiLinhaLida(linha);
    } catch (...) {
        if (Saida2.isEditing())
            Saida2.cancel();
        if (Saida1.isEditing())
            Saida1.cancel();
        // What was written is the caller's to roll back; the screen must not keep showing it.
        if (anterior != 0)
            AbreSaida(anterior);
        else
            Saida1.close();
        throw;
    }
    return codsaida;
}
