#pragma once

#include <array>
#include <memory>
#include <vector>

class Dataset;
class TSGBD;

// The "from"/"to" lookup datasets of the report filter dialogs on the stock database: cost
// centres, classes, groups and sub-groups, each a pair of read-only queries ("1" lower
// bound, "2" upper bound) named as its accessor.
//
// Created at start-up after the splash window and kept for the run; bound to TSGBD's stock
// connection and transaction, so it must not outlive TSGBD.
class TTabFiltroZelva {
public:
    explicit TTabFiltroZelva(TSGBD &sgbd);
    ~TTabFiltroZelva();
    TTabFiltroZelva(const TTabFiltroZelva &) = delete;
    TTabFiltroZelva &operator=(const TTabFiltroZelva &) = delete;

    Dataset *Custos1() const { return ds(Custos1_); }
    Dataset *Custos2() const { return ds(Custos2_); }
    Dataset *Classe1() const { return ds(Classe1_); }
    Dataset *Classe2() const { return ds(Classe2_); }
    Dataset *Grupo1() const { return ds(Grupo1_); }
    Dataset *Grupo2() const { return ds(Grupo2_); }
    Dataset *SubGrupo1() const { return ds(SubGrupo1_); }
    Dataset *SubGrupo2() const { return ds(SubGrupo2_); }

    // Each reopens its pairs on the whole range (TTabFiltro::AbreFaixa).
    bool AbreTabelaCustos();
    bool AbreTabelaClasse();
    // Groups, then sub-groups.
    bool AbreTabelaGrupo1();

    std::vector<Dataset *> datasets() const;

private:
    enum Consulta { Custos1_, Custos2_, Classe1_, Classe2_, Grupo1_, Grupo2_, SubGrupo1_, SubGrupo2_, Count_ };
    Dataset *ds(Consulta c) const { return m_ds[size_t(c)].get(); }
    bool abre(Consulta inferior, Consulta superior);

    std::array<std::unique_ptr<Dataset>, Count_> m_ds;
};
