#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <vector>

class Dataset;

// "Changed since read": a record saved or deleted from a screen must still be the row the screen
// read, or two workstations editing one row would each overwrite the other without a word.
// confere() reads the stored row of the dataset's current record by its key fields and claims
// it (WITH LOCK, until the caller's unit of work ends), then compares every column of the
// dataset's table with what the record was read with. A row deleted meanwhile, or changed, is
// refused in Portuguese (a Recusa) and nothing is written; the record stays as it was typed.
// The refused save has now shown the stored row: the same save asked again applies the typed
// values over it (the user has been told, and chose).
//
//   ConfereLeitura conferencia(QStringLiteral("Item"));
//   UnidadeDeTrabalho::porGravacao(Linhas, AoRecusar::MantemEdicao, {}, [&](Dataset &d) {
//       conferencia.confere(d);
//   });
//
// New records (insert) have nothing to compare; a dataset without a table or key is let through.
class ConfereLeitura {
public:
    // `oQue` names the record in the refusals ("Item", "Registro").
    explicit ConfereLeitura(QString oQue = QStringLiteral("Registro"));

    // Call inside the unit of work of the post or delete, before the write. With `colunas`, the
    // save is judged on those columns only: a record read with columns withheld from its user
    // (read as empty, never shown) whose write touches nothing but what he sees.
    void confere(Dataset &ds, const QStringList &colunas = {});

    // The columns a save stamps with who changed the row and when: a refusal names them as
    // stored ("pelo usuário 7 em 16/12/2026 às 10:42"). Empty names leave them out.
    void nomeiaAlteracao(const QString &colunaUsuario, const QString &colunaData);

    // Judges a save on the columns it writes only, leaving out `carimbos` (who, when, where and
    // with which version it was saved). For a row other steps keep writing besides its own screen
    // (a register, a document's header, whose totals and marks its lines' rules move and whose
    // stamps every save changes): a save writes only the columns it changed, so another
    // workstation's change of any other column is kept, not lost, and is no conflict.
    void soAsGravadas(QStringList carimbos);

    // Whether the last save of the record `ds` is editing was refused as changed on another
    // workstation; the refusal is forgotten with the answer. Asked as the edit is cancelled: the
    // screen then reads the stored row again, as the refusal told the user it would.
    bool esqueceRecusa(const Dataset &ds);

private:
    // The record's key as read ("" for a record never stored).
    static QString identidade(const Dataset &ds);

    QString m_oQue;
    QString m_colunaUsuario;
    QString m_colunaData;
    bool m_soAsGravadas = false;
    QStringList m_carimbos;
    // Per key, the stored row a refusal showed: the next save of that record is judged on it.
    std::map<QString, std::vector<std::pair<QString, QVariant>>> m_avisados;
};
