#pragma once

#include "documento/SessaoDocumento.h"

#include <QString>

class Dataset;

// The audit boxes of the exit screen: who wrote and changed the header, a line and a kit line,
// when, from which workstation and version, and who received the exit. It reads the rows under
// the cursors of the screen's header, lines and kits.
//
//   AuditoriaSaida auditoria(dados, saida1, saida2, saida3);
//   auditoria.AuditoriaItem();                     // the box of the line under the cursor
class AuditoriaSaida : private SessaoDocumento {
public:
    AuditoriaSaida(TDados &dados, Dataset &cabecalho, Dataset &linhas, Dataset &kits);

    // The texts, and the boxes that show them.
    QString TextoAuditoriaCabecalho();
    QString TextoAuditoriaItem();
    void AuditoriaCabecalho();
    void AuditoriaItem();
    void AuditoriaKit();

private:
    Dataset &Saida1;
    Dataset &Saida2;
    Dataset &Saida3;
};
