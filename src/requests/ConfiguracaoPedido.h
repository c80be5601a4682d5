#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class ContextoSistema;
class TDados;

// The settings and the attendance the ward request, the return note and the return request
// read alike.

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

// A treatment of an attendance as the request and return screens offer it: code, name and the
// day it began.
struct TratamentoPedido {
    int codigo = 0;
    QString nome;
    QDate data;
};
// The attendance's open treatments and, closed or not, `tratamento` (the one the document
// holds), oldest first.
QList<TratamentoPedido> TratamentosDoAtendimento(Transaction &trFatura, qint64 atendimento, int tratamento);
