/*
 * Builds the finance filter lookups, drawing on two databases, and reopens them pair by pair. Each
 * row of the table carries a flag that picks its transaction, and a row whose database is not
 * configured leaves its slot in m_ds null. The Abre methods all go through abre, which turns such
 * an empty slot into false and otherwise hands the pair to TTabFiltro::AbreFaixa.
 */
#include "core/TTabFiltroFin.h"

#include "core/TSGBD.h"
#include "core/TTabFiltro.h"
#include "data/Dataset.h"

namespace {

struct Definicao {
    const char *nome;
    const char *sql;
    bool estoque; // on the stock database instead of the finance one
};

// In the order of TTabFiltroFin::Consulta.
const Definicao Definicoes[] = {
    {"Contas1", "SELECT A_NOME, A_NOME1, CONTA, A_AGENCIA, A_SALDO\nFROM CONTAS\nORDER BY CONTA", false},
    {"Contas2", "SELECT A_NOME, A_NOME1, CONTA, A_AGENCIA, A_SALDO\nFROM CONTAS\nORDER BY CONTA", false},
    {"Depto1", "SELECT A_NOME, DEPTO, ATIVO\nFROM DEPARTAMENTO\nORDER BY DEPTO", false},
    {"Depto2", "SELECT A_NOME, DEPTO, ATIVO\nFROM DEPARTAMENTO\nORDER BY DEPTO", false},
    {"Natureza1", "SELECT CUSTOS, CONTAS, A_NOME\nFROM CUSTOS\nORDER BY CUSTOS", false},
    {"Natureza2", "SELECT CUSTOS, CONTAS, A_NOME\nFROM CUSTOS\nORDER BY CUSTOS", false},
    {"Natureza3", "SELECT CUSTOS, CONTAS, A_NOME\nFROM CUSTOS\nORDER BY CONTAS", false},
    {"Natureza4", "SELECT CUSTOS, CONTAS, A_NOME\nFROM CUSTOS\nORDER BY CONTAS", false},
    {"CliFor1", "SELECT FORNECEDOR, NOME, GRUPOFORNEC\nFROM CADASTRO\nORDER BY FORNECEDOR", true},
    {"CliFor2", "SELECT FORNECEDOR, NOME, GRUPOFORNEC\nFROM CADASTRO\nORDER BY FORNECEDOR", true},
};

} // namespace

TTabFiltroFin::TTabFiltroFin(TSGBD &sgbd)
{
    static_assert(std::size(Definicoes) == Count_);
    for (size_t i = 0; i < Count_; ++i) {
        const Definicao &d = Definicoes[i];
        // The stock transaction comes as a reference and the finance one as a pointer that may be
        // null, so the address is taken to give both branches one type. Without finance, slots 0
        // to 7 stay empty and 8 and 9 are filled.
        if (Transaction *tr = d.estoque ? &sgbd.TransZelva() : sgbd.TransFinanceiro())
            m_ds[i] = TTabFiltro::criaConsulta(*tr, d.nome, d.sql);
    }
}

TTabFiltroFin::~TTabFiltroFin() = default;

bool TTabFiltroFin::abre(Consulta inferior, Consulta superior)
{
    // Testing the lower query is enough because both rows of a pair carry the same `estoque` flag;
    // keep it so, as the upper one is dereferenced unchecked.
    if (!ds(inferior))
        return false;
    TTabFiltro::AbreFaixa(*ds(inferior), *ds(superior));
    return true;
}

bool TTabFiltroFin::AbreTabelaContas()
{
    return abre(Contas1_, Contas2_);
}

bool TTabFiltroFin::AbreTabelaDepto()
{
    return abre(Depto1_, Depto2_);
}

bool TTabFiltroFin::AbreTabelaNatureza()
{
    return abre(Natureza1_, Natureza2_);
}

bool TTabFiltroFin::AbreTabelaNatureza2()
{
    // Opens Natureza3 and Natureza4, not Natureza2: the range here runs by CONTAS instead of
    // CUSTOS.
    return abre(Natureza3_, Natureza4_);
}

bool TTabFiltroFin::AbreTabelaCliFor()
{
    return abre(CliFor1_, CliFor2_);
}

std::vector<Dataset *> TTabFiltroFin::datasets() const
{
    std::vector<Dataset *> out;
    for (const auto &d : m_ds)
        if (d)
            out.push_back(d.get());
    return out;
}
