/*
 * Builds the table that tells the generic lookup how to query, rewrite and show its kinds. A row
 * holds its SQL as a list of lines plus zero-based positions into that list, so a search or a sort
 * can replace one line and leave its neighbours alone. Rows are first laid out in a local array,
 * some in full and some as a base plus a function of differences, and are then resolved into
 * complete rows returned by value. Line positions, search templates and column names in a row
 * depend on each other, so a changed SQL line must be checked against all of them.
 */
#include "lookups/TipoConsulta.h"

#include <iterator>

// The rows of every kind of the generic lookup, in the order of their kind labels after the
// kinds the screens open. A variant of a kind (what another show method builds) is a row of
// its own: written out whole where it has little of the kind, else as its base row and what
// differs. Adding a kind or a variant is adding a row.

namespace TiposConsulta {

// Returns a fresh vector that owns its rows, in the order written below. TipoDoRotulo takes the
// first row whose label and variant both match, so a second row with the same pair would be
// unreachable through it. The match is exact, accents and case included: "Convênio" is found,
// "convenio" is not. A pair without a row falls back to the plain kind, so "ALA" with "ModalParts"
// gives the "ALA" row, while an unknown label gives nullptr.
std::vector<TipoConsulta> criaTabelaDeTipos()
{
    using F = FonteConsulta;
    // Fields must be named in the order TipoConsulta declares them, and an omitted one keeps its
    // default, so a row without linhaOrdem has -1 and no sort line. Positions count from 0 over
    // the list items, not over source lines, because adjacent literals join into one item. An
    // empty item holds a place: in "Kits" linhas[2] is "" until the active-only box writes its
    // condition there, and dropping it would move ORDER BY from 3 to 2 while linhaOrdem still says
    // 3.
    const TipoConsulta linhas[] = {
        // ------------------------------------------------------ kinds the screens open
        {
            .rotulo = "MatMed",
            .titulo = "Selecione um Material/Medicamento",
            .linhas = {"SELECT FIRST 18 CODIGOMM, A_NOME, APRESENTA, A_LABO FROM MATMED",
                       "WHERE A_NOME>='A' AND A_ATIVO<>'N'", "ORDER BY A_NOME"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE A_NOME>='A' AND A_ATIVO<>'N'",
            .linhaBusca = 1,
            .busca = "WHERE A_NOME {op} {busca} AND A_ATIVO<>'N'",
            .linhaOrdem = 2,
            .colunas = {{"A_NOME", "Descrição"}, {"CODIGOMM", "Codigo"}, {"APRESENTA", "Apresentação"},
                        {"A_LABO", "Laboratório"}},
            .indice = &IndiceNomes::MatMed,
            .chaveIndice = "CODIGOMM",
        },

        {
            .rotulo = "Medicos",
            .titulo = "Selecione um Profissional",
            .linhas = {"SELECT FIRST 18 MEDICOS.A_MEDICOS, MEDICOS.A_NOME, MEDICOS.A_CREMEB, MEDICOS.A_GRUPOM, "
                       "Medicos.SUS, Medicos.CNES, Medicos.EMAIL, Medicos.TELEFONE1, Medicos.TELEFONE3, ",
                       "GRUPOMED.A_NOMEGRUPO, Medicos.A_CPF, especialidade.cbosus FROM MEDICOS",
                       "left outer join especialidade on (medicos.especial=especialidade.codesp)",
                       "LEFT OUTER JOIN GRUPOMED ON (MEDICOS.A_GRUPOM=GRUPOMED.A_GRUPOM)",
                       "WHERE A_MEDICOS >= 1 AND MEDICOS.ATIVO='S' ", "ORDER BY MEDICOS.A_NOME", "ASC"},
            .ativacaoCompleta = true,
            .linhaBusca = 4,
            .busca = "WHERE A_NOME {op} {busca} AND MEDICOS.ATIVO='S' ",
            .linhaOrdem = 5,
            .colunas = {{"A_MEDICOS", "Codigo"}, {"A_NOME", "Nome do Profissional"}, {"A_CREMEB", "Nº Cons. Prof."},
                        {"A_NOMEGRUPO", "Grupo Profissional"}, {"A_CPF", "CPF"}, {"TELEFONE1", "Telefone"},
                        {"TELEFONE3", "Celular"}, {"EMAIL", "Email"}},
            .indice = &IndiceNomes::Medicos,
            .chaveIndice = "MEDICOS.A_MEDICOS",
        },
        {
            .rotulo = "Medicos",
            .variante = "ModalParts",
            .base = {.rotulo = "Medicos",
                     .difere = [](TipoConsulta &t) {
                         // The same eight fields in the same order as the base, replaced as a
                         // whole list to give the last five a width; the first three keep 0 and so
                         // the grid's own width. The SQL is inherited, so a column added here
                         // needs its field in the SELECT of the base row. The inherited sort
                         // replaces linhas[5], and the "ASC" in linhas[6] then applies to the
                         // clicked column.
                         t.colunas = {{"A_MEDICOS", "Codigo"}, {"A_NOME", "Nome do Profissional"},
                                      {"A_CREMEB", "Nº Cons. Prof."}, {"A_NOMEGRUPO", "Grupo Profissional", 160},
                                      {"A_CPF", "CPF", 110}, {"TELEFONE1", "Telefone", 100},
                                      {"TELEFONE3", "Celular", 100}, {"EMAIL", "Email", 200}};
                     }},
        },

        {
            .rotulo = "Kits",
            .titulo = "Selecione um Kit",
            .linhas = {"SELECT PACOTE, NOME, GRUPO FROM Pacote1", "WHERE NOME>='A' ", "", "ORDER BY NOME", "ASC"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE NOME>='A' ",
            .linhaBusca = 1,
            .busca = "WHERE Upper(NOME) {op} {busca}",
            .linhaOrdem = 3,
            .linhaSoAtivo = 2,
            .textoSoAtivo = "AND ((ATIVO IS NULL) OR (ATIVO>='S')) ",
            .colunas = {{"NOME", "Descrição"}, {"PACOTE", "Codigo"}, {"PACOTE", "Codigo"}},
            .kit = true,
        },
        {
            .rotulo = "Kits",
            .variante = "ModalParts",
            .base = {.rotulo = "Kits",
                     .difere = [](TipoConsulta &t) {
                         // GRUPO can be shown without touching the SQL because the base SELECT
                         // already returns it; the base row merely has no column for it. The new
                         // list also shows PACOTE once, where the base has it twice. The kit flag,
                         // the sort on linhas[3] and the active-only condition on linhas[2] come
                         // along unchanged from the copy.
                         t.colunas = {{"PACOTE", "Codigo"}, {"NOME", "Descrição do Kit"}, {"GRUPO", "Tipo"}};
                     }},
        },

        // The active-only condition has a line of its own, qualified: DEPTO has an ATIVO column too.
        {
            .rotulo = "Usuário",
            .titulo = "Selecione um Usuários",
            .linhas = {"SELECT FIRST 18 U.CODIGO, U.A_NOME, D.NOME AS NOMEDEPTO FROM USUARIOS U",
                       "LEFT JOIN DEPTO D ON (D.DEPTO=U.DEPTO)", "WHERE U.A_NOME>='A' ", "", "ORDER BY U.A_NOME"},
            .linhaAtivacao = 2,
            .textoAtivacao = "WHERE U.A_NOME>='A' ",
            .linhaBusca = 2,
            .busca = "WHERE ((U.A_NOME {op} {busca}) OR (D.NOME {op} {busca}))",
            .linhaOrdem = 4,
            .linhaSoAtivo = 3,
            .textoSoAtivo = "and ((U.ATIVO='S') or (U.ATIVO IS NULL))",
            .colunas = {{"CODIGO", "Codigo"}, {"A_NOME", "Nome do Usuário", 340}, {"NOMEDEPTO", "Departamento"}},
        },

        {
            .rotulo = "UnidadeNegocio",
            .titulo = "Selecione uma Unidade de Negócio",
            .linhas = {"SELECT CODIGO, NOME FROM UNIDADENEGOCIO", "WHERE NOME>='A' ",
                       "AND (ATIVO = 'S' OR ATIVO IS NULL )", "ORDER BY NOME"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE NOME>='A' ",
            .linhaBusca = 1,
            .busca = "WHERE Upper(NOME) {op} {busca}",
            .colunas = {{"CODIGO", "Codigo"}, {"NOME", "Descrição da Unidade de Negócio"}},
        },
        {
            .rotulo = "UnidadeNegocio",
            .variante = "ModalParts",
            .base = {.rotulo = "UnidadeNegocio",
                     .difere = [](TipoConsulta &t) {
                         // Caps the list at 18 rows, where the base returns all that match. The
                         // cap applies after ORDER BY, so the opened list holds the first 18 names
                         // and later ones are reached by typing. Only the head of the query
                         // changes: the search still replaces linhas[1], and the ATIVO condition
                         // in linhas[2] stays in force during a search because no rewrite of this
                         // row touches it.
                         t.linhas[0] = "select FIRST 18 CODIGO, NOME from UNIDADENEGOCIO";
                         // Appended at the end, as linhas[4], so the positions of the earlier
                         // lines hold. Put in front of linhas[1] instead, it would shift the WHERE
                         // line, and linhaAtivacao and linhaBusca, both 1, would overwrite the
                         // wrong text. Ascending is already the default order in SQL, so the rows
                         // come out in the same sequence as without it.
                         t.linhas << "ASC";
                     }},
        },

        {
            .rotulo = "MatColeta",
            .titulo = "Selecione um Material de coleta",
            .linhas = {"SELECT INDICE, NOME FROM MATCOLETA", "WHERE NOME>='A'", "ORDER BY NOME"},
            .linhaBusca = 1,
            .busca = "WHERE UPPER(NOME) {op} {busca}",
            .colunas = {{"NOME", "Descrição"}, {"INDICE", "Código"}},
        },

        {
            .rotulo = "Procedimentos",
            .titulo = "Selecione um Procedimento",
            .linhas = {"SELECT CBHPM04, PROCEDIMENTO FROM TABHONREL", "WHERE PROCEDIMENTO>='A' ",
                       "ORDER BY PROCEDIMENTO"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE PROCEDIMENTO>='A' ",
            .linhaBusca = 1,
            .busca = "WHERE UPPER(PROCEDIMENTO) {op} {busca}",
            .colunas = {{"CBHPM04", "Codigo"}, {"PROCEDIMENTO", "Procedimento"}},
        },
        // The price list of the health plan given to the shared dataset; typing does not narrow it.
        {
            .rotulo = "Procedimentos",
            .variante = "ModalParts",
            .titulo = "Selecione um Serviço/Procedimento",
            .fonte = F::Precos,
            .colunas = {{"CODIGOSERV", "Codigo"}, {"NOMEPROCEDIMENTO", "Descrição do Procedimento"},
                        {"A_CODIGOAMB", "Cod. AMB"}, {"VALORREAL", "Valor"}},
        },

        // The sector is bound, and qualified: SETOR is a column of both tables.
        {
            .rotulo = "Patrim",
            .titulo = "Selecione um Equipamento",
            .banco = BancoConsulta::Patrim,
            .linhas = {"SELECT PATRIMONIO.PRODUTO, PATRIMONIO.NOME, SETOR.DESCRICAO, PATRIMONIO.MARCA, "
                       "PATRIMONIO.MODELO, PATRIMONIO.PLACA FROM PATRIMONIO "
                       "LEFT JOIN SETOR ON (SETOR.SETOR=PATRIMONIO.SETOR)",
                       "WHERE PATRIMONIO.NOME>='A' AND PATRIMONIO.SETOR = :SETOR", "ORDER BY PATRIMONIO.NOME"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE PATRIMONIO.NOME>='A' AND PATRIMONIO.SETOR = :SETOR",
            .linhaBusca = 1,
            .busca = "WHERE PATRIMONIO.NOME {op} {busca} AND PATRIMONIO.SETOR = :SETOR",
            .colunas = {{"PRODUTO", "Codigo"}, {"NOME", "Equipamento", 200}, {"DESCRICAO", "Setor", 100},
                        {"MARCA", "Marca", 80}, {"MODELO", "Modelo", 80}, {"PLACA", "Tombo", 80}},
        },

        {
            .rotulo = "LocalizarIBGEMun",
            .titulo = "Selecione um Cod. do Municipio",
            .linhas = {"SELECT FIRST 18 cadmun.muncod, cadmun.munnomex, Caduf.UFSIGLA FROM cadmun",
                       "INNER JOIN CAduf Caduf ON ( Cadmun.UFCOD = Caduf.UFCOD) ",
                       "WHERE Caduf.UFSIGLA = :UF AND munnomex >= 'A'", "ORDER BY cadmun.munnomex"},
            .linhaBusca = 2,
            .busca = "WHERE Caduf.UFSIGLA = :UF and  MUNNOMEX {op} {busca}",
            .colunas = {{"MUNCOD", "Código"}, {"MUNNOMEX", "Descrição"}, {"UFSIGLA", "UF"}},
            .maiusculas = true,
        },
        // A list opened on a fixed state is searched in that state.
        {
            .rotulo = "LocalizarIBGEMun",
            .variante = "ModalParts",
            .base = {.rotulo = "LocalizarIBGEMun",
                     .difere = [](TipoConsulta &t) {
                         // Replaces the bound :UF by a literal, so this variant opens without a
                         // state value from the caller. The position must stay 2, after the SELECT
                         // and the join, because linhaBusca points there. The row has neither an
                         // activation line nor ativacaoCompleta, so this text stands until the
                         // first search replaces it.
                         t.linhas[2] = "WHERE Caduf.UFSIGLA = 'BA' AND munnomex >= 'A'";
                         // Has to change together with linhas[2], since a search swaps out that
                         // entire line and not just the name condition. With the base template
                         // left in place, the list would open on 'BA' but the first typed letter
                         // would bring :UF back into the query, with whatever value is bound to
                         // it. Typing "ilh" gives MUNNOMEX LIKE with the parameter in capitals,
                         // still within 'BA'.
                         t.busca = "WHERE Caduf.UFSIGLA = 'BA' and  MUNNOMEX {op} {busca}";
                     }},
        },

        // --------------------------------------------------------- further kinds
        {
            .rotulo = "ALA",
            .titulo = "Selecione uma Ala",
            .linhas = {"SELECT A_ALA, A_NOME FROM ALAS", "WHERE A_NOME >= 'A' ", "ORDER BY A_NOME"},
            .colunas = {{"A_ALA", "Ala"}, {"A_NOME", "Descrição"}},
        },

        {
            .rotulo = "Alimentos",
            .titulo = "Selecione um Alimento",
            .linhas = {"SELECT ALIMENTO.CODIGO,ALIMENTO.DESCRICAO, ALIMENTOINFO.VALOR FROM ALIMENTO "
                       "INNER JOIN ALIMENTOINFO ON ALIMENTOINFO.ALIMENTO = ALIMENTO.CODIGO ",
                       "WHERE (INFONUT=38) AND DESCRICAO>='A' ", "ORDER BY DESCRICAO"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE (INFONUT=38) AND DESCRICAO>='A' ",
            .linhaBusca = 1,
            .busca = "WHERE (INFONUT=38) AND DESCRICAO {op} {busca}",
            .colunas = {{"CODIGO", "Codigo"}, {"DESCRICAO", "Alimento"}, {"VALOR", "Caloria"}},
        },

        {
            .rotulo = "AtendimentoSUS",
            .titulo = "Selecione um Atendimento para o Procedimento",
            .linhas = {"SELECT CODIGO, DESCRICAO FROM ATENDIMENTO", "WHERE DESCRICAO >= 'A'", "ORDER BY DESCRICAO",
                       "ASC"},
            .ativacaoCompleta = true,
            .linhaBusca = 1,
            .busca = "WHERE DESCRICAO {op} {busca}",
            .colunas = {{"CODIGO", "Atendimento"}, {"DESCRICAO", "Descrição"}},
        },

        {
            .rotulo = "Brasindice",
            .titulo = "Selecione Medicamento do Brasindice",
            .linhas = {"select first 18 cod_item, item||apresentacao as item, cod_apr, apresentacao, cod_lab, "
                       "laboratorio, tiss, tuss, generico, PRECO_FRACAO preco from brasindice",
                       "WHERE ITEM||APRESENTACAO>='A' ", "ORDER BY 2", "ASC"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE ITEM||APRESENTACAO>='A' ",
            .linhaBusca = 1,
            .busca = "WHERE Upper(ITEM||APRESENTACAO) {op} {busca}",
            .linhaOrdem = 2,
            .colunas = {{"COD_ITEM", "Cód.", 40}, {"ITEM", "Item", 160}, {"COD_APR", "Cód.", 40},
                        {"APRESENTACAO", "Apresentação", 160}, {"COD_LAB", "Cód.", 40},
                        {"LABORATORIO", "Laboratório", 80}, {"PRECO", "Preço", 60}, {"TISS", "TiSS", 60},
                        {"TUSS", "TUSS", 60}, {"GENERICO", "Genérico", 60}},
            .indice = &IndiceNomes::Brasindice,
            .chaveIndice = "ID",
        },
        {
            .rotulo = "Brasindice",
            .variante = "ModalParts",
            .base = {.rotulo = "Brasindice",
                     .difere = [](TipoConsulta &t) {
                         // Drops cod_apr and apresentacao, and also the alias preco, so the price
                         // now arrives under its own name PRECO_FRACAO. The joined text must
                         // remain the second item selected: the inherited linhas[2] is "ORDER BY
                         // 2", which sorts by position, and swapping it with cod_lab would sort
                         // the list by laboratory code. The WHERE line can still use APRESENTACAO,
                         // and the name index its ID, because a condition reads table columns
                         // whether or not they are selected.
                         t.linhas[0] = "select first 18 cod_item, item||apresentacao as item, cod_lab, laboratorio, "
                                       "tiss, tuss, generico, PRECO_FRACAO from brasindice";
                         // Follows the shortened SELECT: the two presentation columns go, and the
                         // price column is bound to PRECO_FRACAO instead of PRECO, a field this
                         // query does not return. The item column grows from 160 to 210, since its
                         // text already carries the presentation joined to it. The widths now add
                         // up to 615 against 760 in the base, so the list fits a narrower grid. A
                         // field renamed in linhas[0] must be renamed here as well.
                         t.colunas = {{"COD_ITEM", "Cód.", 40}, {"ITEM", "Item", 210}, {"COD_LAB", "Cód.", 40},
                                      {"LABORATORIO", "Laboratório", 80}, {"PRECO_FRACAO", "Preço", 60},
                                      {"TISS", "TiSS", 65}, {"TUSS", "TUSS", 60}, {"GENERICO", "Genérico", 60}};
                     }},
        },

        {
            .rotulo = "CBO",
            .titulo = "Selecione um CBO",
            .linhas = {"SELECT CODIGO, DESCRICAO FROM CBOSUS", "WHERE DESCRICAO>='A' ", "ORDER BY DESCRICAO", "ASC"},
            .ativacaoCompleta = true,
            .linhaBusca = 1,
            .busca = "WHERE upper(DESCRICAO) {op} {busca}",
            .colunas = {{"CODIGO", "Cód."}, {"DESCRICAO", "Descrição"}},
        },

        {
            .rotulo = "CID10",
            .titulo = "Selecione um Cid-10",
            .linhas = {"SELECT FIRST 200 CID10, DESCR, RESTRSEXO from CID", "WHERE DESCR>='A' ", "ORDER BY DESCR",
                       "ASC"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE DESCR>='A' ",
            .linhaBusca = 1,
            .busca = "WHERE upper( DESCR ) {op} {busca}",
            .linhaOrdem = 2,
            .colunas = {{"CID10", "Codigo"}, {"DESCR", "Descrição"}, {"RESTRSEXO", "Rest. a Sexo"}},
        },
        {
            .rotulo = "CID10",
            .variante = "ModalParts",
            .base = {.rotulo = "CID10",
                     .difere = [](TipoConsulta &t) {
                         // Runs on the copy of the base row, after the label and variant have been
                         // set, so an assignment here changes this variant alone and the plain
                         // "CID10" row keeps its own title. Setting titulo beside rotulo on the
                         // outer row would have no effect, because VariantesResolvidas reads only
                         // the label, the variant and the base from it.
                         t.titulo = "Selecione um CID-10";
                         // Selects the same three fields under the same cap of 200 as the base;
                         // only spacing and letter case differ, which SQL ignores for keywords and
                         // unquoted names. RESTRSEXO has to stay in the list because the columns
                         // below show it. A change to the fields or the cap in the base row does
                         // not reach this variant, as the line is written over.
                         t.linhas[0] = "select FIRST 200 CID10 ,DESCR, RESTRSEXO from CID";
                         // The order of this list is the order on the grid and is independent of
                         // the SELECT, since a column finds its data by field name. That is why
                         // the description can come first although CID10 is selected first.
                         t.colunas = {{"DESCR", "Descrição"}, {"CID10", "Codigo"}, {"RESTRSEXO", "Rest. a Sexo"}};
                     }},
        },
        {
            .rotulo = "CID10H",
            .titulo = "Selecione um Cid-10 somente para Sexo Masculino",
            .linhas = {"SELECT FIRST 200 CID10, DESCR, RESTRSEXO from CID", "WHERE DESCR>='A' AND RESTRSEXO<>'3' ",
                       "ORDER BY DESCR", "ASC"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE DESCR>='A' AND RESTRSEXO<>'3' ",
            .linhaBusca = 1,
            .busca = "WHERE upper(DESCR) {op} {busca} AND (RESTRSEXO<>'3')",
            .linhaOrdem = 2,
            .colunas = {{"CID10", "Codigo"}, {"DESCR", "Descrição"}},
        },
        {
            .rotulo = "CID10H",
            .variante = "ModalParts",
            .base = {.rotulo = "CID10H",
                     .difere = [](TipoConsulta &t) {
                         // Only the title, the SELECT and the columns are replaced. The
                         // restriction that sets this kind apart lives in the inherited linhas[1],
                         // in the activation text and in the search template, three places that
                         // must agree: if one lost RESTRSEXO<>'3', the list would change its
                         // contents between opening, activation and typing.
                         t.titulo = "Selecione um CID-10 para o Sexo Masculino";
                         // RESTRSEXO leaves the result but still filters, because the WHERE line
                         // reads it from the table. The comparison <>'3' keeps a row holding '1'
                         // and drops one holding '3'; a row with NULL is dropped too, since a
                         // comparison with NULL is not true in SQL.
                         t.linhas[0] = "select FIRST 200 CID10 ,DESCR from CID";
                         // Shows exactly the two fields that the shortened SELECT returns. Adding
                         // the RESTRSEXO column of the "CID10" variant here would also require
                         // putting the field back into linhas[0].
                         t.colunas = {{"DESCR", "Descrição"}, {"CID10", "Codigo"}};
                     }},
        },
        {
            .rotulo = "CID10M",
            .titulo = "Selecione um Cid-10 somente para Sexo Feminino",
            .linhas = {"SELECT FIRST 200 CID10, DESCR, RESTRSEXO from CID", "WHERE DESCR>='A' AND RESTRSEXO<>'1' ",
                       "ORDER BY DESCR", "ASC"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE DESCR>='A' AND RESTRSEXO<>'1' ",
            .linhaBusca = 1,
            .busca = "WHERE upper(DESCR) {op} {busca} AND (RESTRSEXO<>'1')",
            .linhaOrdem = 2,
            .colunas = {{"CID10", "Codigo"}, {"DESCR", "Descrição"}},
        },
        {
            .rotulo = "CID10M",
            .variante = "ModalParts",
            .base = {.rotulo = "CID10M",
                     .difere = [](TipoConsulta &t) {
                         // Mirrors the "CID10H" variant but copies the "CID10M" base, whose
                         // condition is RESTRSEXO<>'1'. The two variants share no text, so a
                         // change meant for both has to be made in each of them and, where it
                         // concerns the filter, in both base rows.
                         t.titulo = "Selecione um CID-10 para o Sexo Feminino";
                         // The filter works on a column that is no longer selected, as in
                         // "CID10H", with the opposite outcome: a row holding '3' stays, one
                         // holding '1' goes, and one with NULL goes as well. The cap of 200 counts
                         // rows after the filter, so up to 200 matching codes are listed.
                         t.linhas[0] = "select FIRST 200 CID10 ,DESCR from CID";
                         // Replaces the whole list to put the description before the code. A swap
                         // written through positions would depend on the order in the base row;
                         // naming both columns here does not.
                         t.colunas = {{"DESCR", "Descrição"}, {"CID10", "Codigo"}};
                     }},
        },

        {
            .rotulo = "CID10Proc",
            .titulo = "Selecione um CID-10",
            .linhas = {"select FIRST 200 DISTINCT cidproc.cid10,cidproc.codigoamb, cid.descr from cidproc",
                       "inner join cid on (cid.cid10 = cidproc.cid10)", "WHERE DESCR>='A' ",
                       "and cidproc.codigoamb = :CODIGOAMB", "order by cid.descr", "ASC"},
            .ativacaoCompleta = true,
            .linhaBusca = 2,
            .busca = "WHERE upper(DESCR) {op} {busca}",
            .colunas = {{"DESCR", "Descrição"}, {"CID10", "Codigo"}},
        },

        {
            .rotulo = "Clinica",
            .titulo = "Selecione uma Estabelecimento de Saúde",
            .linhas = {"SELECT FIRST 18 DISTINCT CNPJ, NOME, CNES FROM SOLICITANTE", "WHERE NOME>='A' ",
                       "ORDER BY NOME", "ASC"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE NOME>='A' ",
            .linhaBusca = 1,
            .busca = "WHERE Upper(NOME) {op} {busca}",
            .linhaOrdem = 2,
            .colunas = {{"NOME", "Razão Social"}, {"CNPJ", "Cnpj/Cpf"}, {"CNES", "Cnes"}},
        },

        {
            .rotulo = "Convênio",
            .titulo = "Selecione um Convênio",
            .linhas = {"SELECT FIRST 18 CONVENIO, A_NOME FROM CONVENIO",
                       "WHERE A_NOME>='A' AND ((LIBERADO='N') or (LIBERADO IS NULL )) ", "ORDER BY A_NOME", "ASC"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE A_NOME>='A' AND ((LIBERADO='N') or (LIBERADO IS NULL )) ",
            .linhaBusca = 1,
            .busca = "WHERE Upper(A_NOME) {op} {busca} AND (( LIBERADO='N') or (LIBERADO IS NULL)) ",
            .colunas = {{"A_NOME", "Descrição"}, {"CONVENIO", "Codigo"}},
            .indice = &IndiceNomes::Convenios,
            .chaveIndice = "CONVENIO",
        },

        {
            .rotulo = "DAIH210",
            .titulo = "Selecione um Cod. do Municipio",
            .linhas = {"SELECT FIRST 18 * FROM DAIH210", "WHERE MN_NOME>='A' ", "ORDER BY MN_NOME"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE MN_NOME>='A' ",
            .linhaBusca = 1,
            .busca = "WHERE MN_NOME {op} {busca}",
            .colunas = {{"MN_NOME", "Descrição"}, {"MN_IBGE", "Codigo"}, {"MN_SIGLA", "UF"}},
            .maiusculas = true,
        },

        {
            .rotulo = "DiagnosticoEnf",
            .titulo = "Selecione um Diagnostico",
            .linhas = {"SELECT ID_GRUPO, GRUPO_DESCRICAO from VW_PRONTUARIO_GRUPO",
                       "WHERE (ID_GRUPO_PAI IS NULL) AND TIPO='E' AND ", "ID_GRUPO>0",
                       "GROUP BY ID_GRUPO, GRUPO_DESCRICAO", "ORDER BY GRUPO_DESCRICAO"},
            .colunas = {{"GRUPO_DESCRICAO", "Descrição do Diagnostico"}, {"ID_GRUPO", "Codigo"}},
        },

        {
            .rotulo = "Dispositivos",
            .titulo = "Selecione um Dispositivo",
            .linhas = {"SELECT FIRST 18 INDICE, DISPOSITIVO FROM DISPOSITIVOS", "WHERE UPPER(DISPOSITIVO)>='A' ",
                       "ORDER BY DISPOSITIVO", "ASC"},
            .ativacaoCompleta = true,
            .linhaBusca = 1,
            .busca = "WHERE UPPER(DISPOSITIVO) {op} {busca}",
            .colunas = {{"DISPOSITIVO", "Descrição"}, {"INDICE", "Código"}},
        },

        {
            .rotulo = "EspecialSUS",
            .titulo = "Selecione uma Especialidade para o Procedimento",
            .linhas = {"SELECT CODIGO, DESCRICAO FROM EspecialSUS", "WHERE DESCRICAO >= 'A'", "ORDER BY DESCRICAO",
                       "ASC"},
            .ativacaoCompleta = true,
            .linhaBusca = 1,
            .busca = "WHERE Upper(DESCRICAO) {op} {busca}",
            .colunas = {{"CODIGO", "Especialidade"}, {"DESCRICAO", "Descrição"}},
        },

        {
            .rotulo = "Especialidade",
            .titulo = "Selecione uma Especialidade",
            .linhas = {"SELECT FIRST 18 CODESP, NOME FROM ESPECIALIDADE", "WHERE NOME>='A' ", "ORDER BY NOME", "ASC"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE NOME>='A' ",
            .linhaBusca = 1,
            .busca = "WHERE Upper(NOME) {op} {busca}",
            .linhaOrdem = 2,
            .colunas = {{"NOME", "Descrição"}, {"CODESP", "Codigo"}},
        },

        {
            .rotulo = "Especialidades do Profissional",
            .titulo = "Selecione uma Especialidade",
            .linhas = {"SELECT Defprof1.A_MEDICOS, DefProf1.ATIVO, Defprof1.ESPECIALIDADE, Especialidade.NOME, "
                       "Especialidade.CODESP", "FROM DEFPROF1 Defprof1",
                       "LEFT JOIN ESPECIALIDADE Especialidade ON (Defprof1.ESPECIALIDADE = Especialidade.CODESP)",
                       "WHERE DefProf1.A_MEDICOS = :A_MEDICOS", "ORDER BY Especialidade.NOME", "ASC"},
            .linhaBusca = 3,
            .busca = "WHERE (DefProf1.A_MEDICOS = :A_MEDICOS) AND Especialidade.NOME {op} {busca}",
            .colunas = {{"NOME", "Descrição"}, {"CODESP", "Codigo"}, {"ATIVO", "Ativo"}},
            .parametroExigido = "A_MEDICOS",
            .varianteSemParametro = "SemProfissional",
        },
        // Without a professional: the plain specialty list, searched by name.
        {
            .rotulo = "Especialidades do Profissional",
            .variante = "SemProfissional",
            .titulo = "Selecione uma Especialidade",
            .linhas = {"SELECT FIRST 18 CODESP, NOME FROM ESPECIALIDADE", "WHERE NOME >= 'A'", "ORDER BY NOME", "ASC"},
            .linhaBusca = 1,
            .busca = "WHERE NOME {op} {busca}",
            .colunas = {{"NOME", "Descrição"}, {"CODESP", "Codigo"}},
        },

        {
            .rotulo = "EVENTOS",
            .titulo = "Selecione um Tipo Evento",
            .linhas = {"SELECT INDICE, NOME FROM EVENTOS", "WHERE UPPER(NOME)>='A' ", "ORDER BY NOME", "ASC"},
            .ativacaoCompleta = true,
            .linhaBusca = 1,
            .busca = "WHERE upper(NOME) {op} {busca}",
            .colunas = {{"INDICE", "Codigo"}, {"NOME", "Descrição"}},
        },

        {
            .rotulo = "FEtariaSUS",
            .titulo = "Selecione uma Faixa Etária para o Procedimento",
            .linhas = {"SELECT CODIGO, DESCRICAO FROM FETARIA", "WHERE DESCRICAO >= '0'", "ORDER BY DESCRICAO", "ASC"},
            .ativacaoCompleta = true,
            .linhaBusca = 1,
            .busca = "WHERE Upper(DESCRICAO) {op} {busca}",
            .colunas = {{"CODIGO", "F.Etária"}, {"DESCRICAO", "Descrição"}},
        },

        {
            .rotulo = "Glosas",
            .titulo = "Selecione um Tipo de Glosa",
            .linhas = {"SELECT NUMERO, A_NOME FROM MOTIVOGLOSA ", "WHERE UPPER(A_NOME)>='A' ", "ORDER BY A_NOME"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE UPPER(A_NOME)>='A' ",
            .linhaBusca = 1,
            .busca = "WHERE UPPER(A_NOME) {op} {busca}",
            .colunas = {{"NUMERO", "Codigo"}, {"A_NOME", "Tipo de Glosa"}},
        },

        {
            .rotulo = "GlosaTiss",
            .titulo = "Selecione um Tipo de Glosa Tiss",
            .linhas = {"SELECT CODIGO, DESCRICAO FROM TISS126 ", "WHERE UPPER(DESCRICAO)>='A' ", "ORDER BY DESCRICAO",
                       "ASC"},
            .ativacaoCompleta = true,
            .linhaBusca = 1,
            .busca = "WHERE UPPER(DESCRICAO) {op} {busca}",
            .colunas = {{"CODIGO", "Codigo"}, {"DESCRICAO", "Descrição"}},
        },

        {
            .rotulo = "GrauParticipacao",
            .titulo = "Selecione uma Grau de Participação",
            .linhas = {"SELECT CODIGO, DESCRICAO FROM TISS119", "WHERE DESCRICAO>='A' ", "ORDER BY DESCRICAO"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE DESCRICAO>='A' ",
            .linhaBusca = 1,
            .busca = "WHERE Upper(DESCRICAO) {op} {busca}",
            .colunas = {{"CODIGO", "Codigo"}, {"DESCRICAO", "Descrição do grau de participação"}},
        },
        {
            .rotulo = "GrauParticipacao",
            .variante = "ModalParts",
            .base = {.rotulo = "GrauParticipacao",
                     .difere = [](TipoConsulta &t) {
                         // Adds a cap of 18 rows that the base lacks. The same CODIGO and
                         // DESCRICAO are returned, so the inherited columns keep working, and the
                         // search on linhas[1] runs under the cap too: a text matching 30
                         // descriptions shows the first 18 in order of DESCRICAO.
                         t.linhas[0] = "select FIRST 18 CODIGO, DESCRICAO from TISS119";
                         // Becomes linhas[3], right behind "ORDER BY DESCRICAO" in linhas[2]. It
                         // must remain the last line: a condition appended after it would follow
                         // the ORDER BY clause and make the statement invalid, so a further filter
                         // belongs with the WHERE in linhas[1], the activation text and the search
                         // template.
                         t.linhas << "ASC";
                         // Changes just the heading and leaves the field DESCRICAO and its width
                         // as copied. The position refers to the column order of the base row, so
                         // reordering those columns would put this heading over CODIGO, and a base
                         // with fewer than two columns would make the access run out of range.
                         t.colunas[1].titulo = "Descrição do Tipo de Participação";
                     }},
        },

        {
            .rotulo = "GrupoSUS",
            .titulo = "Selecione um Grupo para o Procedimento",
            .linhas = {"SELECT BPAGRUPO.CODIGOAMB, BPAGRUPO.GRUPO, GRUPO.DESCRICAO FROM BPAGRUPO",
                       "INNER JOIN GRUPO ON (GRUPO.CODIGO = BPAGRUPO.GRUPO)",
                       "WHERE (CODIGOAMB = :CODAMBGRUPO) AND DESCRICAO>='A' ", "ORDER BY DESCRICAO", "ASC"},
            .ativacaoCompleta = true,
            .linhaBusca = 2,
            .busca = "WHERE (CODIGOAMB = :CODAMBGRUPO) and DESCRICAO {op} {busca}",
            .curingaSoAntes = true,
            .colunas = {{"CODIGOAMB", "Procedimento"}, {"DESCRICAO", "Descrição"}, {"GRUPO", "Grupo"}},
        },

        {
            .rotulo = "GrupoSUS2",
            .titulo = "Selecione um Grupo para o Procedimento",
            .linhas = {"SELECT GRUPO.CODIGO, GRUPO.DESCRICAO FROM GRUPO", "WHERE DESCRICAO >= 'A'",
                       "ORDER BY DESCRICAO", "ASC"},
            .ativacaoCompleta = true,
            .linhaBusca = 1,
            .busca = "WHERE Upper(DESCRICAO) {op} {busca}",
            .colunas = {{"CODIGO", "Grupo"}, {"DESCRICAO", "Descrição"}},
        },

        {
            .rotulo = "Kits1",
            .titulo = "Selecione um Acerto/Convênio",
            .linhas = {"SELECT FIRST 18 A_PACOTE, A_NOME FROM PacPlan", "WHERE A_NOME >= 'A' and ativo = 'S'",
                       "ORDER BY A_NOME", "ASC"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE A_NOME >= 'A' and ativo = 'S'",
            .linhaBusca = 1,
            .busca = "WHERE Upper(A_NOME) {op} {busca} and ativo='S'",
            .linhaOrdem = 2,
            .colunas = {{"A_NOME", "Descrição"}, {"A_PACOTE", "Codigo"}},
        },
        {
            .rotulo = "Kits1",
            .variante = "ModalParts",
            .base = {.rotulo = "Kits1",
                     .difere = [](TipoConsulta &t) {
                         // Puts the code before the name, the reverse of the base. Both fields are
                         // in the inherited SELECT, and the search, the sort on linhas[2] and the
                         // ativo = 'S' condition are untouched, so this variant lists the same
                         // rows as the plain kind.
                         t.colunas = {{"A_PACOTE", "Codigo"}, {"A_NOME", "Descrição"}};
                     }},
        },

        {
            .rotulo = "LaudoPadrao",
            .titulo = "Selecione um Exame",
            .linhas = {"SELECT Upper(LAUDOPADRX.LAUDO)as LAUDO, LAUDOPADRX.MNM FROM LAUDOPADRX ", "",
                       "WHERE UPPER(LaudoPadRx.LAUDO)>='A' AND LaudoPadRx.LAUDOTIPO='1' ",
                       "ORDER BY UPPER (LaudoPadRx.LAUDO) asc"},
            .linhaAtivacao = 2,
            .textoAtivacao = "WHERE UPPER(LaudoPadRx.LAUDO)>='A' AND LaudoPadRx.LAUDOTIPO='1' ",
            .linhaBusca = 2,
            .busca = "WHERE upper(LaudoPadRx.LAUDO) {op} {busca} AND LaudoPadRx.LAUDOTIPO='1'",
            .colunas = {{"LAUDO", "Descrição"}, {"MNM", "Mneumonico"}},
        },

        {
            .rotulo = "Lista Contatos",
            .titulo = "Selecione um Contato",
            .linhas = {"select CODIGO ,NOME, TELEFONE, CELULAR, FAX, EMAIL, TIPO from LISTACONTATOS",
                       "WHERE NOME >= 'A' ", "ORDER BY NOME", "ASC"},
            .linhaBusca = 1,
            .busca = "WHERE upper(NOME) {op} {busca}",
            .colunas = {{"CODIGO", "Código"}, {"NOME", "Descrição", 250}, {"TELEFONE", "Telefone"},
                        {"CELULAR", "Celular"}, {"FAX", "Fax"}, {"EMAIL", "e_mail"}, {"TIPO", "Tipo"}},
            .irParaTela = true,
        },
        {
            .rotulo = "Lista Contatos",
            .variante = "ModalParts",
            .base = {.rotulo = "Lista Contatos",
                     .difere = [](TipoConsulta &t) {
                         // Compares the upper-cased name, as the inherited search template does.
                         // This text serves only the opened list: linhaBusca is 1, so the first
                         // search replaces it, and as the row has no activation line and no
                         // ativacaoCompleta, the activation does not write it again. Rows whose
                         // NOME is NULL are left out, since the comparison is not true for them.
                         t.linhas[1] = "WHERE upper(NOME)>=upper('A')";
                         // Narrows NOME from 250 to 200; the other six columns stay at 0, the
                         // grid's own width. The position follows the base list, where CODIGO is 0
                         // and NOME is 1, so a column inserted before NOME there would receive
                         // this width instead.
                         t.colunas[1].largura = 200;
                     }},
        },

        // A searched list keeps the exclusion that names the kind.
        {
            .rotulo = "MatMed2",
            .titulo = "Selecione um Material/Medicamento",
            .linhas = {"SELECT FIRST 18 CODIGOMM, A_NOME, APRESENTA, A_LABO FROM MATMED",
                       "WHERE A_NOME>='A' AND A_ATIVO<>'N' AND A_CODAMB<>'99999999'", "ORDER BY A_NOME"},
            .linhaBusca = 1,
            .busca = "WHERE A_NOME {op} {busca} AND A_ATIVO<>'N' AND A_CODAMB<>'99999999'",
            .linhaOrdem = 2,
            .colunas = {{"A_NOME", "Descrição"}, {"CODIGOMM", "Codigo"}, {"APRESENTA", "Apresentação"},
                        {"A_LABO", "Laboratório"}},
            .indice = &IndiceNomes::MatMed,
            .chaveIndice = "CODIGOMM",
        },

        {
            .rotulo = "MatMedConvenio",
            .titulo = "Selecione um Cod. de Mat/Med",
            .linhas = {"SELECT FIRST 18 * FROM MATMEDPLANSERV", "WHERE NOME>='A' ", "ORDER BY NOME", "ASC"},
            .ativacaoCompleta = true,
            .linhaBusca = 1,
            .busca = "WHERE NOME {op} {busca}",
            .linhaOrdem = 2,
            .colunas = {{"NOME", "Descrição"}, {"CODTISS", "Cod. do Conv."}, {"MARCA", "Marca"},
                        {"UNITARIO", "Preço Unitário"}},
        },

        {
            .rotulo = "MedicosX",
            .titulo = "Selecione um Profissional",
            .linhas = {"SELECT FIRST 18 MEDICOS.A_MEDICOS, MEDICOS.A_NOME, MEDICOS.A_CREMEB, MEDICOS.A_GRUPOM, ",
                       "GRUPOMED.A_NOMEGRUPO FROM MEDICOS ",
                       "LEFT OUTER JOIN GRUPOMED ON (MEDICOS.A_GRUPOM=GRUPOMED.A_GRUPOM)",
                       "WHERE A_MEDICOS >= 1 AND MEDICOS.ATIVO='S' AND ", "(( AMB='S') OR (EME='S'))",
                       "ORDER BY MEDICOS.A_NOME", "ASC"},
            .ativacaoCompleta = true,
            .linhaBusca = 3,
            .busca = "WHERE Upper(A_NOME) {op} {busca} AND MEDICOS.ATIVO='S' AND ",
            .linhaOrdem = 5,
            .colunas = {{"A_MEDICOS", "Codigo"}, {"A_NOME", "Nome do Profissional"}, {"A_CREMEB", "Nº Cons. Prof."},
                        {"A_NOMEGRUPO", "Grupo Profissional"}},
        },
        {
            .rotulo = "MedicosX",
            .variante = "ModalParts",
            .base = {.rotulo = "MedicosX",
                     .difere = [](TipoConsulta &t) {
                         // The SQL is inherited whole, including a condition split over two lines:
                         // linhas[3] ends in "AND " and linhas[4] completes it with the AMB and
                         // EME test. The search replaces linhas[3] alone, so its template must
                         // also end in AND; without it the two conditions would stand side by side
                         // and the statement would fail. The same split keeps the AMB and EME test
                         // active while the user types.
                         t.titulo = "Selecione um Profissional p/ Marcação";
                         // Gives A_NOMEGRUPO, the fourth column of the base list, a fixed 160 in
                         // place of the grid's own width. Field and heading stay as copied, and
                         // the index is valid only while the base row has at least four columns.
                         t.colunas[3].largura = 160;
                     }},
        },

        {
            .rotulo = "MEDICOSOL",
            .titulo = "Selecione um Profissional Solicitante",
            .linhas = {"select FIRST 18 CRM, NOME, ESPECIALIDADE, TIPOCONSELHO, UF from MEDICOSOLICITANTE",
                       "WHERE NOME>='A' ", "ORDER BY NOME", "ASC"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE NOME>='A' ",
            .linhaBusca = 1,
            .busca = "WHERE Upper(NOME) {op} {busca}",
            .linhaOrdem = 2,
            .colunas = {{"NOME", "Nome", 260}, {"CRM", "C.R.M.", 60}, {"ESPECIALIDADE", "Especialidade", 150},
                        {"UF", "Uf", 40}, {"TIPOCONSELHO", "Conselho", 80}},
        },
        {
            .rotulo = "MEDICOSOL",
            .variante = "ModalParts",
            .base = {.rotulo = "MEDICOSOL",
                     .difere = [](TipoConsulta &t) {
                         // Returns the same five fields with UF and TIPOCONSELHO changing places.
                         // Nothing inherited depends on that order: the grid finds fields by name,
                         // and linhas[2] sorts by NOME and not by a position as "Brasindice" does.
                         // The cap of 18 is repeated because this line replaces the one that held
                         // it.
                         t.linhas[0] =
                             "select FIRST 18 CRM, NOME, ESPECIALIDADE, UF, TIPOCONSELHO from MEDICOSOLICITANTE";
                         // Widens ESPECIALIDADE from 150 to 200, which takes the sum of the five
                         // widths from 590 to 640. The index counts grid columns, where the field
                         // is third after NOME and CRM; in the SELECT it happens to be third as
                         // well, but the two orders are not tied to each other.
                         t.colunas[2].largura = 200;
                     }},
        },

        {
            .rotulo = "Mneumonico",
            .titulo = "Selecione um Mneumonico",
            .linhas = {"SELECT LAUDOPADRX.LAUDO, LAUDOPADRX.MNM FROM LAUDOPADRX",
                       "LEFT JOIN VINCULORX ON (VINCULORX.LAUDO=LAUDOPADRX.LAUDO )",
                       "WHERE LaudoPadRx.LAUDO>='A' AND LaudoPadRx.LAUDOTIPO='1' ",
                       "AND ( VINCULORX.A_CODAMB1 = :CPS2_CODIGOAMB)", "ORDER BY LaudoPadRx.LAUDO"},
            .linhaAtivacao = 2,
            .textoAtivacao = "WHERE LaudoPadRx.LAUDO>='A' AND LaudoPadRx.LAUDOTIPO='1' ",
            .linhaBusca = 2,
            .busca = "WHERE LaudoPadRx.LAUDO {op} {busca} AND LaudoPadRx.LAUDOTIPO='1'",
            .colunas = {{"LAUDO", "Descrição"}, {"MNM", "Mneumonico"}},
        },
        {
            .rotulo = "Mneumonico",
            .variante = "MNM2",
            .base = {.rotulo = "Mneumonico",
                     .difere = [](TipoConsulta &t) {
                         // Changes only the parameter name, and with it the value that gets bound:
                         // X_CODIGOAMB here, CPS2_CODIGOAMB in the plain kind. Activation and
                         // search both write linhas[2], so this condition on linhas[3] survives
                         // them and a searched list stays within the procedure. It also makes the
                         // LEFT JOIN act as an inner one, because a report without a VINCULORX row
                         // has NULL in A_CODAMB1 and fails the test.
                         t.linhas[3] = "AND ( VINCULORX.A_CODAMB1 = :X_CODIGOAMB)";
                     }},
        },

        {
            .rotulo = "NOTADEBITO",
            .titulo = "Selecione uma Item de Debito",
            .linhas = {"SELECT ID, NOME FROM ITEM_NOTADEBITO", "WHERE NOME >= 'A' ", "ORDER BY NOME"},
            .linhaBusca = 1,
            .busca = "WHERE Upper(NOME) {op} {busca}",
            .colunas = {{"ID", "Codigo"}, {"NOME", "Descrição"}},
        },

        // A searched list keeps the health plan of the account.
        {
            .rotulo = "Plano",
            .titulo = "Selecione um Plano",
            .linhas = {"SELECT CODIGO, DESCRICAO FROM CONVPLANO", "WHERE CONVENIO = :CONVENIO", "ORDER BY DESCRICAO"},
            .linhaBusca = 1,
            .busca = "WHERE CONVENIO = :CONVENIO AND upper(DESCRICAO) {op} {busca}",
            .colunas = {{"CODIGO", "Codigo"}, {"DESCRICAO", "Descrição"}},
        },

        {
            .rotulo = "SIMPRO",
            .titulo = "Selecione um Codigo Simpro",
            .linhas = {"select FIRST 200 CD_SIMPRO, DESCRICAO, PC_FR_FAB, TP_EMBAL, TUSS from SIMPRO",
                       "WHERE UPPER(DESCRICAO)>='A' ", "ORDER BY DESCRICAO", "ASC"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE UPPER(DESCRICAO)>='A' ",
            .linhaBusca = 1,
            .busca = "WHERE upper(DESCRICAO) {op} {busca}",
            .colunas = {{"CD_SIMPRO", "Codigo"}, {"DESCRICAO", "Descrição", 250}, {"PC_FR_FAB", "Preço"},
                        {"TP_EMBAL", "Embalagem"}, {"TUSS", "TUSS"}},
        },

        {
            .rotulo = "Solucoes",
            .titulo = "Selecione uma Solução Padrão",
            .linhas = {"SELECT FIRST 18 INDICE, NOME FROM SOLUCOES", "WHERE NOME >='A' ", "ORDER BY NOME", "ASC"},
            .linhaBusca = 1,
            .busca = "WHERE Upper(NOME) {op} {busca}",
            .colunas = {{"NOME", "Descrição"}, {"INDICE", "Codigo"}},
        },

        {
            .rotulo = "TabelaHon",
            .titulo = "Selecione uma Tabela",
            .linhas = {"SELECT FIRST 18 NUMERO, DESCRICAO FROM TABELAHON",
                       "WHERE DESCRICAO >= 'A' AND (DESATIVATAB IS NULL OR DESATIVATAB = 'S')", "ORDER BY DESCRICAO"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE DESCRICAO >='A'",
            .linhaBusca = 1,
            .busca = "WHERE DESCRICAO {op} {busca} AND ( DESATIVATAB='S' OR DESATIVATAB IS NULL )",
            .linhaOrdem = 2,
            .colunas = {{"DESCRICAO", "Descrição", 450}, {"NUMERO", "Tabela"}},
        },

        {
            .rotulo = "Tecnico",
            .titulo = "Selecione um Técnico",
            .linhas = {"SELECT FORNECEDOR, NOME, TELEFONE FROM TECNICO", "WHERE NOME>='A' ", "ORDER BY NOME"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE NOME>='A' ",
            .linhaBusca = 1,
            .busca = "WHERE Upper(NOME) {op} {busca}",
            .colunas = {{"FORNECEDOR", "Codigo"}, {"NOME", "Técnico"}, {"TELEFONE", "Telefone"}},
        },

        {
            .rotulo = "TipoConselho",
            .titulo = "Selecione um Tipo de Conselho",
            .linhas = {"SELECT FIRST 18 DESCRICAO, CODIGO FROM TISS12", "WHERE DESCRICAO>='A' ", "ORDER BY DESCRICAO",
                       "ASC"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE DESCRICAO>='A' ",
            .linhaBusca = 1,
            .busca = "WHERE Upper(DESCRICAO) {op} {busca}",
            .linhaOrdem = 2,
            .colunas = {{"DESCRICAO", "Descrição"}, {"CODIGO", "Codigo"}},
        },
        {
            .rotulo = "TipoConselho",
            .variante = "ModalParts",
            .base = {.rotulo = "TipoConselho",
                     .difere = [](TipoConsulta &t) {
                         // The base row's title is overwritten in the copy, while its columns,
                         // search template and sort position are kept. Of the query, only the
                         // first line is replaced below, so a change to the filter or the order in
                         // the base row carries over to this variant.
                         t.titulo = "Selecione o Tipo do Conselho";
                         // Swaps the two selected fields without affecting the grid, which still
                         // shows DESCRICAO first because the columns are inherited and matched by
                         // name. The sort names DESCRICAO too, so it does not depend on the
                         // position either. "Tiss12" and the base's "TISS12" are the same table,
                         // as unquoted SQL names ignore case.
                         t.linhas[0] = "SELECT FIRST 18 CODIGO, DESCRICAO FROM Tiss12";
                     }},
        },

        {
            .rotulo = "TipoLogradouro",
            .titulo = "Selecione o Tipo de Logradouro",
            .linhas = {"SELECT LOGR_CODIGO, LOGR_DESCRICAO FROM TB_LOGRADOURO", "WHERE LOGR_DESCRICAO >= 'A'",
                       "ORDER BY lOGR_DESCRICAO", "ASC"},
            .ativacaoCompleta = true,
            .linhaBusca = 1,
            .busca = "WHERE LOGR_DESCRICAO {op} {busca}",
            .colunas = {{"LOGR_CODIGO", "Código"}, {"LOGR_DESCRICAO", "Descrição"}},
        },

        {
            .rotulo = "Tratamento",
            .titulo = "Selecione um Tratamento",
            .linhas = {"SELECT FIRST 18 TRATAMENTO, NOME,A_CODAMB,A_CODAMB1 as codigo FROM TRATAMENTO",
                       "WHERE A_CODAMB>='' AND (ATIVO IS NULL OR ATIVO='S')", "ORDER BY NOME"},
            .linhaAtivacao = 1,
            .textoAtivacao = "WHERE A_CODAMB>='' AND (ATIVO IS NULL OR ATIVO='S')",
            .linhaBusca = 1,
            .busca = "WHERE NOME {op} {busca} AND (ATIVO IS NULL OR ATIVO='S')",
            .linhaOrdem = 2,
            .colunas = {{"NOME", "Descrição", 450}, {"TRATAMENTO", "Tratamento"}, {"A_CODAMB", "Cod. AMB"},
                        {"CODIGO", "Cod. CBHPM"}},
            .ordemAlternativa = "ORDER BY A_CODAMB",
            .ativacaoAlternativa = "WHERE NOME>='A' AND (ATIVO IS NULL OR ATIVO='S')",
            .buscaAlternativa = "WHERE A_CODAMB {op} {texto} AND (ATIVO IS NULL OR ATIVO='S')",
        },
        {
            .rotulo = "Tratamento",
            .variante = "ModalParts",
            .base = {.rotulo = "Tratamento"},
        },

        {
            .rotulo = "UnidadeMedida",
            .titulo = "Selecione uma Unidade de Medida",
            .linhas = {"SELECT ID_TISS60, DESC_MEDIDA FROM Tiss60", "WHERE DESC_MEDIDA >= 'A'", "ORDER BY DESC_MEDIDA"},
            .linhaBusca = 1,
            .busca = "WHERE upper(DESC_MEDIDA) {op} {busca}",
            .colunas = {{"ID_TISS60", "Codigo"}, {"DESC_MEDIDA", "Descrição da Unidade de Medida"}},
        },

        // --------------------------------------------------- kinds of their own
        {
            .rotulo = "Pacientes",
            .titulo = "Selecione um Paciente",
            .fonte = F::Query2,
            .linhas = {"SELECT FIRST 18 A_NOME, CODIGOPAC, CONVENIO, TELEFONE, NASC, IDENTIDADE, VALIDADE "
                       "FROM PACIENTE", "WHERE A_NOME >= 'A' ", "ORDER BY A_NOME"},
            .linhaBusca = 1,
            .busca = "WHERE A_NOME {op} {busca}",
            .colunas = {{"A_NOME", "Nome do Paciente"}, {"CODIGOPAC", "Codigo"}, {"CONVENIO", "Conv."},
                        {"IDENTIDADE", "Identidade"}, {"TELEFONE", "Telefone"}, {"NASC", "Nascimento"},
                        {"VALIDADE", "Val. Cart."}},
            .edicao = true,
        },

        {
            .rotulo = "CODSUS",
            .titulo = "Selecione um Procedimento",
            .fonte = F::TabSus,
            .colunas = {{"IP_DSCR", {}}, {"IP_COD", {}}, {"IP_SX", {}}, {"IDADE_MIN", {}}, {"IDADE_MAX", {}}},
        },
    };
    // Copies the array into a vector through its iterator range and replaces the rows that have a
    // base; the type is spelled out because it cannot be deduced from a braced list. A base must
    // itself be written in full, so a variant built on another variant stops the program through
    // qFatal, as does a misspelt base label. Row order and count are preserved. "Tratamento" with
    // "ModalParts" has no differences and becomes a copy under its own variant, so an exact search
    // for that pair finds it.
    return VariantesResolvidas<TipoConsulta>({std::begin(linhas), std::end(linhas)});
}

} // namespace TiposConsulta
