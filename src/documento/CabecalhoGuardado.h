#pragma once

#include "base/Recusa.h"
#include "documento/GuardasDocumento.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class Dataset;
class QObject;
class Transaction;

// The stored header a document's guards judge. A screen's copy of its header is as old as its
// last read: another workstation may have printed, signed, locked, closed or deleted the
// document since. The guards that decide whether a line may be added, changed or deleted, or
// the document printed, closed or deleted, read these columns from the table instead, inside
// the action's own unit of work, claiming the row there so that the action and the other
// workstation's come one after the other.
struct CabecalhoGuardado {
    QString tabela;
    QString chave;
    // The columns the guards read; the key always comes too.
    QStringList colunas;
    // The refusal of a header deleted meanwhile; "%1" is its number.
    QString excluido;
    // The refusal while another workstation is writing the header.
    QString emUso = QStringLiteral("Documento em uso em outra estação. Tente novamente.");
};

// The stored header `numero` on `tr`, column by column (upper-case names). With `trava` it is
// also claimed (WITH LOCK) until the caller's unit of work ends. A header gone is refused with
// `excluido`, one another workstation is writing with `emUso`; each is a Recusa, told at once,
// or after `esperaMs` for a claim held a moment (TravaLinha).
QVariantMap LeCabecalhoGuardado(Transaction &tr, const CabecalhoGuardado &c, qint64 numero, bool trava, int esperaMs = 0);

// What a document's lines may do, judged on the stored header: `acao` on the line `linha`
// (being added, changed or deleted) of the header whose stored columns are `cabecalho`.
using JulgaLinha = std::function<std::optional<Recusa>(AcaoDocumento acao, const QVariantMap &cabecalho,
                                                       Dataset &linha)>;

// Guards the lines `linhas` of `cabecalho` on the stored header, once for every way a line is
// written (the grid, an import, a dialog):
//  - as an add, an edit or a delete begins, the header is read afresh and judged, so a
//    document printed or deleted elsewhere refuses before anything is typed;
//  - inside the unit of work of every post and delete the header the line names in
//    `campoDaLinha` (not the one the screen happens to show) is read, claimed and judged
//    again, and a changed or deleted line is refused (ConfereLeitura, `oQue` names the line).
// A refusal writes nothing. A line the stored header refuses is cancelled (a new one dropped, a
// changed one back to what it was read with): the document takes it no more, and the screen
// shows what is stored. A line refused as changed since read keeps what was typed, to be saved
// again over the stored one or cancelled. `aoRecusar` and `outras`
// are the dataset's own unit-of-work settings (UnidadeDeTrabalho::porGravacao).
struct GuardaDasLinhas {
    Dataset &cabecalho;
    Dataset &linhas;
    QString campoDaLinha;
    CabecalhoGuardado guardado;
    JulgaLinha julga;
    QString oQue = QStringLiteral("Item");
    UnidadeDeTrabalho::AoRecusar aoRecusar = UnidadeDeTrabalho::AoRecusar::MantemEdicao;
    std::vector<Transaction *> outras;
    // False for a screen whose own before-add, -edit and -delete guards already read the
    // stored header: only the unit of work's judgement is installed.
    bool aoComecar = true;
    // For lines read with columns withheld from the user (a blind count reads the other counts
    // as empty): the columns a save of the current line is judged on. No function, or an empty
    // list, judges every column.
    std::function<QStringList(const Dataset &linha)> colunasConferidas;
};
void InstalaGuardaDasLinhas(QObject *dono, GuardaDasLinhas g);

// What a document's header may do, judged on its stored columns `cabecalho`: `acao` is Editar
// for the save of an edit, Excluir for a delete. The screen's own guards of the edit's and the
// delete's start, given the stored header instead of the screen's copy.
using JulgaCabecalho = std::function<std::optional<Recusa>(AcaoDocumento acao, const QVariantMap &cabecalho)>;

// Guards the header `cabecalho` on its stored row where it is written: inside the unit of work
// of every save of an edit and of every delete, the stored header is read, claimed and judged
// by `julga`. A screen that read the document before another workstation printed, signed,
// locked, concluded or deleted it writes nothing over that change, whichever columns the user
// typed; the refusal is the one the edit's or the delete's start gives now, and what was typed
// stays in the record. A refusal claims nothing (the claim is undone with it).
struct GuardaDoCabecalho {
    Dataset &cabecalho;
    CabecalhoGuardado guardado;
    JulgaCabecalho julga;
};
void InstalaGuardaDoCabecalho(QObject *dono, GuardaDoCabecalho g);

// The action the write about to run on `ds` is (its state: insert, edit, or a delete from
// browse).
AcaoDocumento AcaoDaGravacao(const Dataset &ds);
