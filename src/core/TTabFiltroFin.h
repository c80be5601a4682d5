#pragma once

#include <array>
#include <memory>
#include <vector>

class Dataset;
class TSGBD;

// The "from"/"to" lookup datasets of the finance report filter dialogs: accounts,
// departments and natures (by code and by account) on the finance database, and clients and
// suppliers on the stock database. Each is a read-only query named as its accessor.
//
// Created at start-up after the splash window and kept for the run; bound to TSGBD's
// connections and transactions, so it must not outlive TSGBD. The finance database is
// optional: when it is not configured the finance datasets do not exist (their accessors
// return nullptr, their Abre operations return false), while CliFor1/CliFor2 always exist.
// financeiroDisponivel() tells a dialog beforehand.
class TTabFiltroFin {
public:
    explicit TTabFiltroFin(TSGBD &sgbd);
    ~TTabFiltroFin();
    TTabFiltroFin(const TTabFiltroFin &) = delete;
    TTabFiltroFin &operator=(const TTabFiltroFin &) = delete;

    bool financeiroDisponivel() const { return ds(Contas1_) != nullptr; }

    Dataset *Contas1() const { return ds(Contas1_); }
    Dataset *Contas2() const { return ds(Contas2_); }
    Dataset *Depto1() const { return ds(Depto1_); }
    Dataset *Depto2() const { return ds(Depto2_); }
    // Natures ordered by code.
    Dataset *Natureza1() const { return ds(Natureza1_); }
    Dataset *Natureza2() const { return ds(Natureza2_); }
    // Natures ordered by their account.
    Dataset *Natureza3() const { return ds(Natureza3_); }
    Dataset *Natureza4() const { return ds(Natureza4_); }
    // Stock database.
    Dataset *CliFor1() const { return ds(CliFor1_); }
    Dataset *CliFor2() const { return ds(CliFor2_); }

    // Each reopens its pair on the whole range (TTabFiltro::AbreFaixa).
    bool AbreTabelaContas();
    bool AbreTabelaDepto();
    bool AbreTabelaNatureza();
    bool AbreTabelaNatureza2();
    bool AbreTabelaCliFor();

    std::vector<Dataset *> datasets() const;

private:
    enum Consulta {
        Contas1_, Contas2_, Depto1_, Depto2_, Natureza1_, Natureza2_, Natureza3_, Natureza4_,
        CliFor1_, CliFor2_, Count_
    };
    Dataset *ds(Consulta c) const { return m_ds[size_t(c)].get(); }
    bool abre(Consulta inferior, Consulta superior);

    std::array<std::unique_ptr<Dataset>, Count_> m_ds;
};
