#pragma once

#include "registers/CadastroSimples.h"
#include "reportkit/TListaGrupoPro.h"

#include <memory>

// The product groups register: one group at a time (record-at-a-time model of the family),
// its sub-groups in a grid below it, the list of all groups on a page of its own, the audit
// box and the delete guard against groups that products use.
class TCad_Grupo1 : public CadastroSimples {
    Q_OBJECT
public:
    explicit TCad_Grupo1(Transaction &tr, QObject *parent = nullptr);

    // Sub-groups of the group shown.
    Dataset Grupo2;

    // Focus entering the sub-group grid: a group being typed is saved first, so a new group
    // has its code before sub-groups are attached to it.
    void DBGrid1Enter();
    // Double click on the list: shows that group.
    void DBGrid2DblClick();

    // The print action: the groups and sub-groups listing, made on first use and kept.
    ReportDocument Imprime();

    void Grupo1BeforeDelete(Dataset &ds);
    // Deleting a group checks the products first, before the question.
    void ConfereExclusao() override;
    // Ctrl+Del in the sub-group grid: a sub-group products use is refused before the question.
    void ExcluiSubgrupo();
    void Grupo2BeforeInsert(Dataset &ds);
    void Grupo2AfterInsert(Dataset &ds);

private:
    std::unique_ptr<TListaGrupoPro> m_listaGrupos;
};
