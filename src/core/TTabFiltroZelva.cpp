/*
 * Builds the stock database's filter lookups from a table in enum order and reopens them in
 * lower/upper pairs. The constructor fills all of m_ds on the one stock transaction, using
 * TTabFiltro::criaConsulta, and leaves the queries closed. Each Abre method names its slots and
 * passes them to abre, which leaves the positioning to TTabFiltro::AbreFaixa.
 */
#include "core/TTabFiltroZelva.h"

#include "core/TSGBD.h"
#include "core/TTabFiltro.h"
#include "data/Dataset.h"

namespace {

struct Definicao {
    const char *nome;
    const char *sql;
};

// In the order of TTabFiltroZelva::Consulta.
const Definicao Definicoes[] = {
    {"Custos1", "SELECT CCUSTO, A_NOME\nFROM CCUSTO\nORDER BY CCUSTO"},
    {"Custos2", "SELECT CCUSTO, A_NOME\nFROM CCUSTO\nORDER BY CCUSTO"},
    {"Classe1", "SELECT CLASSE, NOME\nFROM CLASSES\nORDER BY CLASSE"},
    {"Classe2", "SELECT CLASSE, NOME\nFROM CLASSES\nORDER BY CLASSE"},
    {"Grupo1", "SELECT A_GRUPO, A_NOME\nFROM GRUPO1\nORDER BY A_GRUPO"},
    {"Grupo2", "SELECT A_GRUPO, A_NOME\nFROM GRUPO1\nORDER BY A_GRUPO"},
    {"SubGrupo1", "SELECT *\nFROM GRUPO2\nORDER BY A_GRUPO"},
    {"SubGrupo2", "SELECT *\nFROM GRUPO2\nORDER BY A_GRUPO"},
};

} // namespace

TTabFiltroZelva::TTabFiltroZelva(TSGBD &sgbd)
{
    // A new query needs a row here and an enumerator at the same position; only the totals are
    // compared.
    static_assert(std::size(Definicoes) == Count_);
    for (size_t i = 0; i < Count_; ++i)
        m_ds[i] = TTabFiltro::criaConsulta(sgbd.TransZelva(), Definicoes[i].nome, Definicoes[i].sql);
}

TTabFiltroZelva::~TTabFiltroZelva() = default;

bool TTabFiltroZelva::abre(Consulta inferior, Consulta superior)
{
    if (!ds(inferior))
        return false;
    TTabFiltro::AbreFaixa(*ds(inferior), *ds(superior));
    return true;
}

bool TTabFiltroZelva::AbreTabelaCustos()
{
    return abre(Custos1_, Custos2_);
}

bool TTabFiltroZelva::AbreTabelaClasse()
{
    return abre(Classe1_, Classe2_);
}

bool TTabFiltroZelva::AbreTabelaGrupo1()
{
    // The && stops at the first pair that fails, so sub-groups are reopened only after the groups
    // were.
    return abre(Grupo1_, Grupo2_) && abre(SubGrupo1_, SubGrupo2_);
}

std::vector<Dataset *> TTabFiltroZelva::datasets() const
{
    std::vector<Dataset *> out;
    for (const auto &d : m_ds)
        if (d)
            out.push_back(d.get());
    return out;
}
