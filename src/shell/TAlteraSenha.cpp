/*
 * Changes the logged user's password on the shared `Vendedor` record. AlterarClick() gets the row
 * from RegistroUsuario(), checks the old password, the confirmation and then the password rules,
 * and only after these edits and posts. The signal fechar is emitted only once the post has
 * succeeded.
 */
#include "shell/TAlteraSenha.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "shell/RegrasSenha.h"
#include "shell/TSenha.h"

TAlteraSenha::TAlteraSenha(ContextoSistema &ctx, QObject *parent) : QObject(parent), m_ctx(ctx) {}

Dataset &TAlteraSenha::RegistroUsuario(ContextoSistema &ctx)
{
    if (!ctx.dados)
        throw DataError(QStringLiteral("O módulo de dados não foi criado"));
    Dataset &vendedor = ctx.dados->Vendedor();
    bool ok = false;
    const int codigo = ctx.UsuarioEmUso.trimmed().toInt(&ok);
    // The row already loaded is reused when its CODIGO is that of the user in use; when
    // UsuarioEmUso is not a number there is nothing to compare and any loaded row is taken.
    const bool noUsuario = vendedor.active() && !vendedor.isEmpty()
                           && (!ok || vendedor.fieldByName("CODIGO").asInteger() == codigo);
    // A row being edited is never read again under the user's typing.
    if (noUsuario || vendedor.isEditing())
        return vendedor;
    // Closed first so that the open() below runs the query with the new CODIGO; a user code that
    // is not a number looks up 0.
    vendedor.close();
    vendedor.setParam(QStringLiteral("CODIGO"), ok ? codigo : 0);
    vendedor.open();
    if (vendedor.isEmpty())
        throw DataError(QStringLiteral("Usuário não Encontrado!"));
    return vendedor;
}

void TAlteraSenha::AlterarClick()
{
    Dataset &usuario = RegistroUsuario(m_ctx);
    const QString guardada = usuario.fieldByName("SENHA").asString();
    if (!TSenha::SenhasIguais(SenhaAntiga, guardada))
        recusa(Prompter::Kind::Error, QStringLiteral("Senha antiga não confere."));
    if (NovaSenha != ConfirmaSenha)
        recusa(Prompter::Kind::Error, QStringLiteral("Senhas não coincidem."));
    const QString falha = RegrasSenha(ConfirmaSenha, guardada);
    if (!falha.isEmpty())
        recusa(Prompter::Kind::Warning, falha);

    usuario.edit();
    try {
        usuario.fieldByName("SENHA").setAsString(ConfirmaSenha);
        // Stored by the same post as the password, so the two change together or not at all.
        usuario.fieldByName("SOLICITASENHA").setAsString(QStringLiteral("N"));
        usuario.post();
    } catch (...) {
        // The shared user record must not stay in editing with a password that was not stored.
        if (usuario.isEditing())
            usuario.cancel();
        throw;
    }
    m_fechada = true;
    emit fechar();
}
