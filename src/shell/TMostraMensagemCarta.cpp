/*
 * Reads the mail addressed to the current user and lets only its read flag be changed. Recebidas
 * is the list and Mensagem its detail, holding the body of the current row. Every reread goes
 * through abre(), which puts the chosen filter into the select text, binds the user and emits
 * mudou so that a view can refresh. Posting the flag leads back to abre() through the afterPost
 * hook.
 */
#include "shell/TMostraMensagemCarta.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "shell/TextoCarta.h"

namespace {

Transaction &transacaoPrincipal(ContextoSistema &ctx)
{
    // This runs in the constructor's initialiser list, so without a connection module the
    // constructor throws before either dataset is created.
    if (!ctx.sgbd)
        throw DataError(QStringLiteral("O módulo de conexões não foi criado"));
    return ctx.sgbd->TransFatura();
}

} // namespace

TMostraMensagemCarta::TMostraMensagemCarta(ContextoSistema &ctx, QObject *parent)
    : QObject(parent), Recebidas(transacaoPrincipal(ctx), this), Mensagem(transacaoPrincipal(ctx), this), m_ctx(ctx)
{
    Recebidas.setObjectName(QStringLiteral("Recebidas"));
    // Text lines count from 0: SELECT, FROM, LEFT JOIN, then the filter as number 3, the one
    // abre() replaces. A line break added before it would mean changing LinhaFiltro too. The LEFT
    // JOIN keeps messages whose sender has no user row.
    Recebidas.setSelectSql(QStringLiteral("SELECT Carta.INDICE, Carta.DE, Carta.PARA, Carta.ASSUNTO, Carta.DATA1, "
                                          "Carta.LIDA, Usuarios.A_NOME\n"
                                          "FROM CARTA Carta\n"
                                          "LEFT JOIN USUARIOS Usuarios ON (Usuarios.CODIGO = Carta.DE)\n")
                           + FiltroNaoLidas + QStringLiteral("\nORDER BY Carta.DATA1 DESC, Carta.INDICE DESC"));
    Recebidas.setModifySql(QStringLiteral("update CARTA\nset\n  LIDA = :LIDA\nwhere\n  INDICE = :OLD_INDICE"));
    Recebidas.setKeyFields(QStringLiteral("INDICE"));
    Recebidas.addField(QStringLiteral("A_NOME")).setDisplayLabel(QStringLiteral("De"));
    Recebidas.addField(QStringLiteral("ASSUNTO")).setDisplayLabel(QStringLiteral("Assunto"));
    Recebidas.addField(QStringLiteral("DATA1")).setDisplayLabel(QStringLiteral("Data"));
    Recebidas.fieldByName("DATA1").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Recebidas.addField(QStringLiteral("LIDA")).setDisplayLabel(QStringLiteral("Lida"));
    // Only the read flag is the user's to change here.
    for (const char *c : {"A_NOME", "ASSUNTO", "DATA1"})
        Recebidas.fieldByName(QLatin1String(c)).setReadOnly(true);
    // A message marked is committed at once, then the list read again on its row.
    Recebidas.setCommitAfterPost(true);
    Recebidas.afterPost.add(this, [this](Dataset &) { reabreNaPosicao(); });

    Mensagem.setObjectName(QStringLiteral("Mensagem"));
    Mensagem.setSelectSql(QStringLiteral("SELECT INDICE, MENSAGEM FROM CARTA\nWHERE INDICE = :INDICE"));
    Mensagem.setReadOnly(true);
    Mensagem.setMaster(&Recebidas);
}

TMostraMensagemCarta::~TMostraMensagemCarta() = default;

int TMostraMensagemCarta::usuario() const
{
    // Without the data module the number comes from UsuarioEmUso, where toInt gives 0 for a text
    // that is not a number.
    return m_ctx.dados ? m_ctx.dados->VendedorCODIGO() : m_ctx.UsuarioEmUso.toInt();
}

QString TMostraMensagemCarta::Assunto() const
{
    if (!Recebidas.active() || Recebidas.isEmpty())
        return {};
    return Recebidas.fieldByName("ASSUNTO").asString();
}

QString TMostraMensagemCarta::ChaveAnexos() const
{
    return ChaveAnexosCarta(Recebidas);
}

QString TMostraMensagemCarta::Corpo() const
{
    if (!Mensagem.active() || Mensagem.isEmpty())
        return {};
    return Mensagem.fieldByName("MENSAGEM").asString();
}

void TMostraMensagemCarta::abre()
{
    Recebidas.close();
    // Both filters use :CODIGO, so the one setParam below serves either.
    Recebidas.selectSql()[LinhaFiltro] = m_somenteNaoLidas ? FiltroNaoLidas : FiltroTodas;
    Recebidas.setParam(QStringLiteral("CODIGO"), usuario());
    Recebidas.open();
    // Opened once; after that the master link moves it along with Recebidas.
    if (!Mensagem.active())
        Mensagem.open();
    emit mudou();
}

void TMostraMensagemCarta::FormActivate()
{
    abre();
    // Decided after abre() has already emitted mudou, hence the second signal.
    m_gradeHabilitada = !Recebidas.isEmpty();
    emit mudou();
}

void TMostraMensagemCarta::CheckBox1Click(bool marcado)
{
    m_somenteNaoLidas = marcado;
    abre();
}

bool TMostraMensagemCarta::AbreTodas()
{
    m_somenteNaoLidas = false;
    abre();
    return !Recebidas.isEmpty();
}

void TMostraMensagemCarta::MarcaLida(bool lida)
{
    if (!Recebidas.active() || Recebidas.isEmpty())
        return;
    if (!Recebidas.isEditing())
        Recebidas.edit();
    Recebidas.fieldByName("LIDA").setAsString(lida ? QStringLiteral("S") : QStringLiteral("N"));
    // The post ends in reabreNaPosicao(), so the current row may be another message when this
    // returns.
    Recebidas.post();
}

void TMostraMensagemCarta::reabreNaPosicao()
{
    const int posicao = Recebidas.recNo();
    abre();
    // Under the unread filter a message marked read leaves the list. Marking row 3 of 5 lands on
    // row 3 of 4, the message that followed; marking row 5 lands on min(5, 4) = 4.
    if (posicao > 1 && !Recebidas.isEmpty())
        Recebidas.setRecNo(std::min(posicao, Recebidas.recordCount()));
    emit mudou();
}
