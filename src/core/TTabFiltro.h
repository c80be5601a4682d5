#pragma once

#include <QString>

#include <array>
#include <memory>
#include <vector>

class Dataset;
class Transaction;
class TSGBD;

// The lookup datasets that the report filter dialogs show in their "from" and "to" combos,
// on the main database: one pair of read-only queries per range, the "1" query for the lower
// bound and the "2" query for the upper one, plus the SUS groups with their sub-groups as
// master and detail. Each dataset is a QObject named as its accessor.
//
// Created at start-up after the connection module and kept for the run; the datasets are
// bound to TSGBD's main connection and transaction, so the module must not outlive TSGBD.
// The queries stay open between dialogs.
//
//   TTabFiltro tabFiltro(sgbd);
//   tabFiltro.AbreTabelaMedicos();          // Medico1 on its first row, Medico2 on its last
class TTabFiltro {
public:
    explicit TTabFiltro(TSGBD &sgbd);
    ~TTabFiltro();
    TTabFiltro(const TTabFiltro &) = delete;
    TTabFiltro &operator=(const TTabFiltro &) = delete;

    Dataset *Convenio1() const { return ds(Convenio1_); }
    Dataset *Convenio2() const { return ds(Convenio2_); }
    Dataset *Medico1() const { return ds(Medico1_); }
    Dataset *Medico2() const { return ds(Medico2_); }
    Dataset *UnidadeNeg1() const { return ds(UnidadeNeg1_); }
    Dataset *UnidadeNeg2() const { return ds(UnidadeNeg2_); }
    Dataset *Depto1() const { return ds(Depto1_); }
    Dataset *Depto2() const { return ds(Depto2_); }
    Dataset *Ala1() const { return ds(Ala1_); }
    Dataset *Ala2() const { return ds(Ala2_); }
    Dataset *Especialidade1() const { return ds(Especialidade1_); }
    Dataset *Especialidade2() const { return ds(Especialidade2_); }
    Dataset *Usuarios1() const { return ds(Usuarios1_); }
    Dataset *Usuarios2() const { return ds(Usuarios2_); }
    // Follows GrupoSUS's current row once both are open.
    Dataset *GrupoSUS() const { return ds(GrupoSUS_); }
    Dataset *SubGrupoSUS() const { return ds(SubGrupoSUS_); }

    // Reopens Medico1/Medico2 so that they offer the whole range; false when the main
    // database is not configured.
    bool AbreTabelaMedicos();

    // Every dataset that exists, in declaration order.
    std::vector<Dataset *> datasets() const;

    // Shared by the three filter modules. Reopens a pair, re-reading its table: the lower
    // query stands on its first row (after reading ahead up to 16 rows for the combo), the
    // upper one on its last, which makes the whole range the dialog's default.
    static void AbreFaixa(Dataset &inferior, Dataset &superior);
    // A read-only query named `nome` over `sql` (lines separated by "\n") on `tr`.
    static std::unique_ptr<Dataset> criaConsulta(Transaction &tr, const char *nome, const char *sql);

private:
    enum Consulta {
        Convenio1_, Convenio2_, Medico1_, Medico2_, UnidadeNeg1_, UnidadeNeg2_, Depto1_, Depto2_,
        Ala1_, Ala2_, Especialidade1_, Especialidade2_, Usuarios1_, Usuarios2_, GrupoSUS_, SubGrupoSUS_,
        Count_
    };
    Dataset *ds(Consulta c) const { return m_ds[size_t(c)].get(); }

    // Details after their masters: they go first.
    std::array<std::unique_ptr<Dataset>, Count_> m_ds;
};
