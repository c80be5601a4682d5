// Moving through the adjustments, the go-to box, the audit box, the names shown beside the
// header's codes and the lists of its drop-downs.

#include "inventory/TCad_Ajuste.h"

#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/Mensagem.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "documento/FuncoesDocumento.h"

// Keeps the navigation settings of the base document and replaces just the two notices shown at
// either end.
NavegacaoDocumento TCad_Ajuste::navegacao()
{
    NavegacaoDocumento nav = Documento::navegacao();
    nav.avisoInicio = QStringLiteral("Você já esta no Primeiro Registro");
    nav.avisoFinal = QStringLiteral("Você já esta no Ultimo Registro");
    return nav;
}

// Gives an empty text when no adjustment is on display.
QString TCad_Ajuste::TextoAuditoria()
{
    if (AjusteMostrado() == 0)
        return {};
    // A USER2 above zero means that someone changed the adjustment after it was created; otherwise
    // only the creation is to be told.
    const bool comAlteracao = InteiroDoCampo(Ajuste.fieldByName("USER2")) > 0;
    return TextoAutoria(transFatura(), Ajuste, {"USER1", "DATA1", "USER2", "DATA2"}, comAlteracao);
}

// Answers only in browse state. During an insertion or edit the call does nothing, so the box does
// not describe values that are not yet saved.
void TCad_Ajuste::Auditoria()
{
    if (Ajuste.state() != Dataset::State::Browse || AjusteMostrado() == 0)
        return;
    Mensagem(TextoAuditoria(), 1);
}

// Looks up the name for the code in the header at the time of the call. No open record, or a code
// of 0 or less, gives an empty name without a query; a longer name is cut at 100 characters.
QString TCad_Ajuste::NomeEstoqueAjuste() const
{
    if (!Ajuste.active() || Ajuste.isEmpty())
        return {};
    const qint64 stok = Ajuste.fieldByName("STOK").asLargeInt();
    if (stok <= 0)
        return {};
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT A_NOME FROM ESTOQUE WHERE ESTOQUE = :ESTOQUE"));
    q.setParam(QStringLiteral("ESTOQUE"), stok);
    return q.singleValue().toString().trimmed().left(100);
}

// Follows the same rules as the stock's name: empty for no record or no code, trimmed, and at most
// 100 characters.
QString TCad_Ajuste::NomeCCustoAjuste() const
{
    if (!Ajuste.active() || Ajuste.isEmpty())
        return {};
    const qint64 cc = Ajuste.fieldByName("CCUSTO").asLargeInt();
    if (cc <= 0)
        return {};
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT A_NOME FROM CCUSTO WHERE CCUSTO = :CCUSTO"));
    q.setParam(QStringLiteral("CCUSTO"), cc);
    return q.singleValue().toString().trimmed().left(100);
}

// Pairs of code and name, sorted by name. The screen shows the name and keeps the code as the
// entry's data.
QList<TCad_Ajuste::Opcao> TCad_Ajuste::CentrosDeCusto() const
{
    QList<Opcao> lista;
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT CCUSTO, A_NOME FROM CCUSTO ORDER BY A_NOME"));
    for (q.open(); !q.eof(); q.next())
        lista.append({q.field(0).asLargeInt(), q.field(1).asString().trimmed()});
    return lista;
}

// Uses the transFatura connection, not the transZelva one of the other lookups here. A user with a
// null in ativo counts as active; one marked otherwise is left out, even if an older adjustment
// names him as counter.
QList<TCad_Ajuste::Opcao> TCad_Ajuste::Usuarios() const
{
    QList<Opcao> lista;
    Query q(transFatura());
    q.setSql(QStringLiteral("select codigo, a_nome from usuarios\n"
                            "where  ativo = 'S' or ativo is null\n"
                            "order by a_nome"));
    for (q.open(); !q.eof(); q.next())
        lista.append({q.field(0).asLargeInt(), q.field(1).asString().trimmed()});
    return lista;
}
