#pragma once

#include <QString>

class ContextoSistema;
class TDados;

// The settings the ward request, the return note and the return request read alike.

// A key of section [main] of config.ini, or of the user's user.ini, trimmed; `padrao` when the
// file or the key is missing.
QString IniMain(const ContextoSistema &ctx, bool doUsuario, const char *chave, const QString &padrao = {});
// The attendance boxes show unless config.ini or user.ini [main] `semprontuario` says otherwise.
bool AtendimentoVisivelNaEstacao(const ContextoSistema &ctx);
// The current company's TIPOEMPRESA, trimmed; empty when none is loaded.
QString TipoEmpresaAtual(TDados &dados);
