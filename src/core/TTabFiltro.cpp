/*
 * Builds the lookup queries of the main database from a table of names and SQL texts, and sets a
 * from/to pair on its two ends. The constructor walks the table in step with the Consulta enum, so
 * each slot of m_ds gets the query its accessor expects. Queries are created closed and opened
 * later, as AbreTabelaMedicos does through AbreFaixa. The finance and stock modules also use
 * criaConsulta and AbreFaixa, so a change to either reaches their datasets too.
 */
#include "core/TTabFiltro.h"

#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/Transaction.h"

namespace {

struct Definicao {
    const char *nome;
    const char *sql;
};

// In the order of TTabFiltro::Consulta.
const Definicao Definicoes[] = {
    {"Convenio1", "SELECT CONVENIO, A_NOME, TABHON, LIBERADO\nFROM CONVENIO\nORDER BY CONVENIO"},
    {"Convenio2", "SELECT CONVENIO, A_NOME, TABHON\nFROM CONVENIO\nORDER BY CONVENIO"},
    {"Medico1", "SELECT A_MEDICOS, A_NOME\nFROM MEDICOS\nORDER BY A_MEDICOS"},
    {"Medico2", "SELECT A_MEDICOS, A_NOME\nFROM MEDICOS\nORDER BY A_MEDICOS"},
    {"UnidadeNeg1", "SELECT CODIGO, NOME\nFROM UNIDADENEGOCIO\nWHERE ATIVO = 'S' OR ATIVO IS NULL\nORDER BY NOME"},
    {"UnidadeNeg2", "SELECT CODIGO, NOME\nFROM UNIDADENEGOCIO\nWHERE ATIVO = 'S' OR ATIVO IS NULL\nORDER BY NOME"},
    {"Depto1", "SELECT DEPTO, NOME\nFROM DEPTO\nORDER BY NOME"},
    {"Depto2", "SELECT DEPTO, NOME\nFROM DEPTO\nORDER BY NOME"},
    {"Ala1", "SELECT A_ALA, A_NOME\nFROM ALAS\nORDER BY A_ALA"},
    {"Ala2", "SELECT A_ALA, A_NOME\nFROM ALAS\nORDER BY A_ALA"},
    {"Especialidade1", "SELECT TRIM(CODESP) AS CODESP, NOME\nFROM ESPECIALIDADE\nORDER BY CODESP"},
    {"Especialidade2", "SELECT TRIM(CODESP) AS CODESP, NOME\nFROM ESPECIALIDADE\nORDER BY CODESP"},
    {"Usuarios1", "SELECT CODIGO, A_NOME\nFROM USUARIOS\nWHERE ATIVO = 'S' OR ATIVO IS NULL\nORDER BY CODIGO"},
    {"Usuarios2", "SELECT CODIGO, A_NOME\nFROM USUARIOS\nWHERE ATIVO = 'S' OR ATIVO IS NULL\nORDER BY CODIGO"},
    {"GrupoSUS", "SELECT CODIGO, DESCRICAO\nFROM GRUPOSUS\nORDER BY DESCRICAO"},
    // :CODIGO takes the current group's CODIGO.
    {"SubGrupoSUS", "SELECT CODIGO, DESCRICAO\nFROM SUBGRUPOSUS\nWHERE COD_GRUPO = :CODIGO\nORDER BY DESCRICAO"},
};

} // namespace

TTabFiltro::TTabFiltro(TSGBD &sgbd)
{
    // Checks the count but not the order: two swapped rows would still compile and give two
    // accessors each other's query.
    static_assert(std::size(Definicoes) == Count_);
    for (size_t i = 0; i < Count_; ++i)
        m_ds[i] = criaConsulta(sgbd.TransFatura(), Definicoes[i].nome, Definicoes[i].sql);
    // Needs both slots filled, hence after the loop. The array destroys its elements backwards, so
    // the detail in slot 15 goes before its master in slot 14.
    SubGrupoSUS()->setMaster(GrupoSUS());
}

TTabFiltro::~TTabFiltro() = default;

bool TTabFiltro::AbreTabelaMedicos()
{
    if (!Medico1())
        return false;
    AbreFaixa(*Medico1(), *Medico2());
    return true;
}

std::vector<Dataset *> TTabFiltro::datasets() const
{
    std::vector<Dataset *> out;
    for (const auto &d : m_ds)
        if (d)
            out.push_back(d.get());
    return out;
}

void TTabFiltro::AbreFaixa(Dataset &inferior, Dataset &superior)
{
    inferior.close();
    inferior.open();
    inferior.moveBy(15);
    inferior.first();
    superior.close();
    superior.open();
    // Last in the query's ORDER BY, so both queries of a pair must sort alike for the two rows to
    // enclose the whole table.
    superior.last();
}

std::unique_ptr<Dataset> TTabFiltro::criaConsulta(Transaction &tr, const char *nome, const char *sql)
{
    auto ds = std::make_unique<Dataset>(tr);
    // Names and SQL are read as Latin-1: an accented letter in a UTF-8 source literal would come
    // out as two characters.
    ds->setObjectName(QString::fromLatin1(nome));
    ds->setSelectSql(QString::fromLatin1(sql));
    ds->setReadOnly(true);
    return ds;
}
