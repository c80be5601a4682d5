#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class ContextoSistema;
class TDados;

// The settings and the attendance the ward request, the return note and the return request
// read alike.

// A key of section [main] of config.ini, or of the user's user.ini, trimmed; `padrao` when the
// file or the key is missing.
QString IniMain(const ContextoSistema &ctx, bool doUsuario, const char *chave, const QString &padrao = {});
// The attendance boxes show unless config.ini or user.ini [main] `semprontuario` says otherwise.
bool AtendimentoVisivelNaEstacao(const ContextoSistema &ctx);
// The current company's TIPOEMPRESA, trimmed; empty when none is loaded.
QString TipoEmpresaAtual(TDados &dados);

class Transaction;

// An attendance as the request and return screens read it from the main database: plan,
// admission date and time, discharge, diagnosis, bill and the names of patient, insurer and
// physician in charge.
struct AtendimentoLido {
    bool encontrado = false;
    int plano = 0;
    QDate admissao;
    QString hora, cid, principal, paciente, convenio, profissional;
    QDateTime alta;
    qint64 fatura = 0;
};
// Nothing found for a code of 0 or below.
AtendimentoLido LeAtendimentoPedido(Transaction &trFatura, qint64 atendimento);
