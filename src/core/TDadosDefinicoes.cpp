/*
 * Keeps a compile-time catalogue of database components and hands out its rows by enum value. Four
 * constexpr builders, one for each kind of component, expand a short call into a full definition
 * and fill in what that kind does not use. Two static_asserts then tie the table to
 * TDados::Componente: one row for each component, each at the position of its enum value. That
 * match is what lets definicaoComponente index the array instead of searching it. No SQL runs here
 * and no statement, table, key or generator name is compared with a database; the compiler sees
 * them as plain text.
 */
#include "core/TDadosDefinicoes.h"

#include <iterator>

namespace {

using C = TDados::Componente;
using B = TDados::Banco;
using T = TDados::Tipo;
using R = RegraAposGravar;

// Stands in the master position of a row that depends on no other component. No row of the table
// carries this value itself, so code that follows a row's master must test for it before asking
// definicaoComponente for the next row. A master may stand later in the table, as Fornec does for
// Contatos, and may belong to another database: PV31 reads from Fatura while its master PV3 is in
// Zelva. The similar R::Nenhuma is the absence of a commit rule and has another type, so
// exchanging the two does not compile.
constexpr C Nenhum = C::Nenhum;

// A read-only query with a statement.
constexpr DefinicaoComponente consulta(C c, const char *nome, B b, const char *select, C mestre = Nenhum)
{
    return {c, nome, b, T::Consulta, select, nullptr, nullptr, nullptr, nullptr, mestre, R::Nenhuma, R::Nenhuma};
}

// A query whose statement each caller writes.
constexpr DefinicaoComponente rascunho(C c, const char *nome, B b)
{
    // There is no master argument because the parameters depend on text that is not known here, so
    // the row cannot say which component would supply them. The statement is still a valid
    // pointer, unlike the four null members after it, so it can be read as a C string without a
    // null test. The row itself is constant: the text a caller writes has to be kept by the object
    // that uses the definition, and reading the definition again gives the same initial statement.
    // Only the component, its label and its database differ between two rows of this kind.
    return {c, nome, b, T::Rascunho, "", nullptr, nullptr, nullptr, nullptr, Nenhum, R::Nenhuma, R::Nenhuma};
}

// A statement component.
constexpr DefinicaoComponente comando(C c, const char *nome, B b, const char *sql = "")
{
    return {c, nome, b, T::Comando, sql, nullptr, nullptr, nullptr, nullptr, Nenhum, R::Nenhuma, R::Nenhuma};
}

// An editable dataset: select, table and key, generator of the key, master, commit rules.
constexpr DefinicaoComponente dataset(C c, const char *nome, B b, const char *select, const char *tabela,
                                      const char *chave, const char *gerador, C mestre, R aposPost, R aposDelete)
{
    // The field to be numbered and the generator are either both set or both null. Precos passes
    // A_CODMOE and GEN_MOEDAS, so A_CODMOE appears twice, as key and as generated field; Paciente
    // passes no generator, so CODIGOPAC stays the key but is not marked as generated. The table is
    // the one that owns the key, even when the SELECT joins others: Inter32 names INTER32,
    // although A_NOME comes from MATMED. The two rules share a type, so swapping them compiles
    // unnoticed: Inter2 has none after a post and Confirma after a delete, in that order.
    return {c, nome, b, T::Editavel, select, tabela, chave, gerador ? chave : nullptr, gerador, mestre, aposPost,
            aposDelete};
}

// Lines that screens replace by number keep their place: a WHERE line stays a line of its own.
constexpr DefinicaoComponente Definicoes[] = {
    // ------------------------------------------------------------ main database: datasets
    dataset(C::Paciente, "Paciente", B::Fatura,
            "SELECT * FROM PACIENTE Paciente\n"
            "WHERE (1=1)\n"
            "ORDER BY Paciente.CODIGOPAC DESC",
            "PACIENTE", "CODIGOPAC", nullptr, Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::Precos, "Precos", B::Fatura,
            "SELECT * FROM PRECOS\n"
            "WHERE CONVENIO = :CONVENIO\n"
            "ORDER BY NOMEPROCEDIMENTO",
            "PRECOS", "A_CODMOE", "GEN_MOEDAS", Nenhum, R::ConfirmaReabre, R::Nenhuma),
    dataset(C::MatMed, "MatMed", B::Fatura,
            "SELECT * FROM MATMED\n"
            "WHERE CODIGOMM = :W_CODIGOMM",
            "MATMED", "CODIGOMM", "GEN_MATMED", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::Medicos, "Medicos", B::Fatura,
            "SELECT * FROM MEDICOS\n"
            "ORDER BY A_NOME",
            "MEDICOS", "A_MEDICOS", "GEN_MEDICOS", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::TabSus, "TabSus", B::Fatura,
            "SELECT * FROM TABELASUS\n"
            "ORDER BY IP_COD",
            "TABELASUS", "IP_COD", nullptr, Nenhum, R::Nenhuma, R::Nenhuma),
    dataset(C::Empresas, "Empresas", B::Fatura,
            "SELECT FIRST 1 * from EMPRESAS\n"
            "WHERE (1=1)",
            "EMPRESAS", "CODIGO", nullptr, Nenhum, R::Confirma, R::Nenhuma),
    // The logged user's row alone (the login sets :CODIGO): the users' passwords are never
    // read into the program as a list.
    dataset(C::Vendedor, "Vendedor", B::Fatura,
            "SELECT * FROM USUARIOS\n"
            "WHERE CODIGO = :CODIGO AND (ATIVO IS NULL OR ATIVO <> 'N')\n"
            "ORDER BY A_NOME",
            "USUARIOS", "CODIGO", "GEN_USUARIO", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::Programa, "Programa", B::Fatura,
            "SELECT * FROM PROGRAMAC\n"
            "ORDER BY MENUHORIZONTAL, MENUVERTICAL, SUBMENU",
            "PROGRAMAC", "PROGRAMA", nullptr, Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::Acesso, "Acesso", B::Fatura,
            "SELECT * FROM ACESSOSC\n"
            "ORDER BY OPERADOR, PROGRAMA",
            "ACESSOSC", "ACESSO", "GEN_ACESSOC", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::Internamento, "Internamento", B::Fatura,
            "SELECT * FROM INTERNAMENTO\n"
            "ORDER BY INDICE",
            "INTERNAMENTO", "INDICE", "GEN_INTERNAMENTO", Nenhum, R::ConfirmaReabre, R::Nenhuma),
    dataset(C::Tratamento, "Tratamento", B::Fatura,
            "SELECT * FROM TRATAMENTO\n"
            "ORDER BY NOME",
            "TRATAMENTO", "TRATAMENTO", "GEN_TRATAMENTO", Nenhum, R::Nenhuma, R::Nenhuma),
    dataset(C::PrecoM, "PrecoM", B::Fatura,
            "SELECT * FROM MATMEDCONV\n"
            "WHERE CONVENIO = :CONVENIO\n"
            "ORDER BY CODIGOMM, DATA",
            "MATMEDCONV", "INDICE", "GEN_MATMEDP", C::Convenio, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::MMPreco, "MMPreco", B::Fatura,
            "SELECT * FROM MATMEDP\n"
            "WHERE CODIGOMM = :CODIGOMM\n"
            "ORDER BY DATA",
            "MATMEDP", "INDICE", "GEN_PRECOMATMED", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::CPS1, "CPS1", B::Fatura,
            "SELECT Cps1.*,\n"
            "  MEDICOS.A_NOME AS NOMEMEDICO\n"
            "FROM CPS1 Cps1\n"
            "LEFT JOIN MEDICOS ON MEDICOS.A_MEDICOS = Cps1.MEDRESP\n"
            "WHERE CPS1.CODIGOCPS = ( SELECT GEN_ID( GEN_CPS1, 0 ) FROM RDB$DATABASE ) ",
            "CPS1", "CODIGOCPS", "GEN_CPS1", Nenhum, R::Nenhuma, R::Nenhuma),
    dataset(C::Inter2, "Inter2", B::Fatura,
            "SELECT INTER2.*, TRATAMENTO.NOME\n"
            "FROM INTER2\n"
            "LEFT JOIN TRATAMENTO ON TRATAMENTO.TRATAMENTO = INTER2.TRATAMENTO\n"
            "WHERE INTER2.CODIGOINT = :CODIGOCPS\n"
            "ORDER BY INTER2.PARCELA",
            "INTER2", "INTER2NO", "GEN_INTER2", Nenhum, R::Nenhuma, R::Confirma),
    dataset(C::Inter32, "Inter32", B::Fatura,
            "SELECT INTER32.*, MATMED.A_NOME\n"
            "FROM INTER32\n"
            "LEFT JOIN MATMED ON MATMED.CODIGOMM = INTER32.CODIGOMM\n"
            "WHERE INTER32.CODIGOINT = :CODIGOINT AND INTER32.TRATAMENTO = :TRATAMENTO\n"
            "ORDER BY INTER32.INTER3NO",
            "INTER32", "INTER3NO", "GEN_INTER32", C::Inter2, R::Confirma, R::Confirma),
    dataset(C::TabHonRel, "TabHonRel", B::Fatura,
            "SELECT * FROM TABHONREL\n"
            "ORDER BY CODIGO",
            "TABHONREL", "CODIGO", "GEN_TABHONREL", Nenhum, R::Nenhuma, R::Nenhuma),
    dataset(C::Marcacao, "Marcacao", B::Fatura,
            "SELECT MARCACAO.*, CONVENIO.A_NOME AS NOMECONVENIO, SERVICOS.A_NOME AS NOMESERVICO\n"
            "FROM MARCACAO\n"
            "LEFT JOIN CONVENIO ON CONVENIO.CONVENIO = MARCACAO.CONVENIO\n"
            "LEFT JOIN SERVICOS ON SERVICOS.CODIGOSERV = MARCACAO.CODIGOSERV\n"
            "ORDER BY MARCACAO.DATA, MARCACAO.HORA",
            "MARCACAO", "INDICE", "GEN_MARCACAO", Nenhum, R::Nenhuma, R::Nenhuma),
    dataset(C::Alas, "Alas", B::Fatura,
            "SELECT * FROM ALAS\n"
            "ORDER BY A_ALA DESC",
            "ALAS", "A_ALA", "GEN_ALAS", Nenhum, R::ConfirmaReabre, R::Nenhuma),
    dataset(C::Leitos, "Leitos", B::Fatura,
            "SELECT * FROM LEITOS\n"
            "WHERE A_GRUPO = :A_ALA\n"
            "ORDER BY A_GRUPO, LEITO",
            "LEITOS", "LEITO", "GEN_LEITOS", Nenhum, R::Nenhuma, R::Nenhuma),
    dataset(C::Inter4, "Inter4", B::Fatura,
            "SELECT * FROM INTER4\n"
            "WHERE CODIGOINT = :CODIGOINT\n"
            "ORDER BY DATA, HORA",
            "INTER4", "INTER4NO", "GEN_INTER4", Nenhum, R::Nenhuma, R::Nenhuma),
    dataset(C::Inter4x, "Inter4x", B::Fatura,
            "SELECT INTER4NO, CODIGOINT, A_ALA, LEITO, DATA, HORA, DATAFIM, HORAFIM FROM INTER4\n"
            "WHERE CODIGOINT = :CODIGOINT\n"
            "ORDER BY DATA, HORA",
            "INTER4", "INTER4NO", nullptr, Nenhum, R::Nenhuma, R::Nenhuma),
    dataset(C::Leitosx, "Leitosx", B::Fatura,
            "SELECT LEITO, CODIGOINT FROM LEITOS\n"
            "ORDER BY LEITO",
            "LEITOS", "LEITO", nullptr, Nenhum, R::Nenhuma, R::Nenhuma),
    dataset(C::Feriados, "Feriados", B::Fatura,
            "SELECT * FROM FERIADO\n"
            "ORDER BY DATA",
            "FERIADO", "DATA", nullptr, Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::GUICHE, "GUICHE", B::Fatura,
            "SELECT * FROM GUICHE\n"
            "ORDER BY GUICHE",
            "GUICHE", "GUICHE", nullptr, Nenhum, R::ConfirmaReabre, R::Nenhuma),
    dataset(C::rCPS2, "rCPS2", B::Fatura,
            "SELECT * FROM CPS2\n"
            "WHERE CODIGOCPS = :CODIGOCPS\n"
            "ORDER BY CODIGOCPS2",
            "CPS2", "CODIGOCPS2", "GEN_CPS2", Nenhum, R::ConfirmaReabre, R::Nenhuma),
    dataset(C::Assinaturas, "Assinaturas", B::Fatura,
            "SELECT * FROM ASSINATURAS\n"
            "WHERE PRONTUARIO = :PRONTUARIO\n"
            "ORDER BY ID",
            "ASSINATURAS", "ID", "GEN_ASSINATURAS", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::LogEntrada, "LogEntrada", B::Fatura,
            "SELECT * FROM LOGUSUARIO\n"
            "WHERE INDICE = 0",
            "LOGUSUARIO", "INDICE", "GEN_LOGUSUARIO", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::ServidorEmail, "ServidorEmail", B::Fatura,
            "SELECT * FROM SERVIDOREMAIL\n"
            "WHERE INDICE = 0",
            "SERVIDOREMAIL", "INDICE", "GEN_SERVIDOREMAIL", Nenhum, R::ConfirmaReabre, R::Nenhuma),

    // ------------------------------------------------------------ main database: queries
    consulta(C::Pesquisa, "Pesquisa", B::Fatura,
             "SELECT * FROM PACIENTE\n"
             "ORDER BY A_NOME"),
    consulta(C::Cid10, "Cid10", B::Fatura,
             "SELECT * FROM CID\n"
             "ORDER BY CID10"),
    consulta(C::Usuarios, "Usuarios", B::Fatura,
             "SELECT * FROM USUARIOS\n"
             "ORDER BY A_NOME"),
    consulta(C::Acesso_Operador, "Acesso_Operador", B::Fatura,
             "SELECT * FROM ACESSOSC\n"
             "WHERE OPERADOR = :CODIGO\n"
             "ORDER BY PROGRAMA",
             C::Usuarios),
    consulta(C::Pacotes1, "Pacotes1", B::Fatura,
             "select PACOTE, NOME, UNITARIO from PACOTE1\n"
             "WHERE (1=1)\n"
             "ORDER BY NOME"),
    consulta(C::Pacotes2, "Pacotes2", B::Fatura,
             "SELECT PACOTE2.*, MATMED.A_NOME\n"
             "FROM PACOTE2\n"
             "LEFT JOIN MATMED ON MATMED.CODIGOMM = PACOTE2.CODIGO\n"
             "WHERE PACOTE2.PACOTE = :PACOTE\n"
             "ORDER BY PACOTE2.INDICE",
             C::Pacotes1),
    consulta(C::PV31, "PV31", B::Fatura,
             "SELECT PACOTE2.*, MATMED.A_NOME\n"
             "FROM PACOTE2\n"
             "LEFT JOIN MATMED ON MATMED.CODIGOMM = PACOTE2.CODIGO\n"
             "WHERE PACOTE2.PACOTE = :KIT\n"
             "ORDER BY PACOTE2.INDICE",
             C::PV3),
    consulta(C::Depto, "Depto", B::Fatura,
             "SELECT * FROM DEPTO\n"
             "ORDER BY NOME"),
    consulta(C::Convenio, "Convenio", B::Fatura,
             "SELECT * FROM CONVENIO\n"
             "ORDER BY CONVENIO"),
    consulta(C::HoraServer, "HoraServer", B::Fatura, "select * from agora"),
    consulta(C::DataServidor, "DataServidor", B::Fatura,
             "select cast(current_timestamp as TIMESTAMP) AS DATAEHORA  from rdb$database"),
    consulta(C::Municipio, "Municipio", B::Fatura,
             "SELECT * FROM MUNICIPIO2\n"
             "WHERE UF = :UF\n"
             "ORDER BY NOME"),
    consulta(C::Paciente2, "Paciente2", B::Fatura,
             "SELECT * FROM PACIENTE\n"
             "ORDER BY CODIGOPAC DESC"),
    consulta(C::PesquisaMed, "PesquisaMed", B::Fatura,
             "SELECT MEDICOS.*, GRUPOMED.A_NOMEGRUPO\n"
             "FROM MEDICOS\n"
             "LEFT JOIN GRUPOMED ON GRUPOMED.A_GRUPOM = MEDICOS.A_GRUPOM\n"
             "WHERE (MEDICOS.ATIVO IS NULL OR MEDICOS.ATIVO <> 'N')\n"
             "AND (MEDICOS.AMB = 'S' OR MEDICOS.EME = 'S' OR MEDICOS.LAUDO = 'S')\n"
             "ORDER BY MEDICOS.A_NOME"),
    consulta(C::UNIDADENEGOCIO, "UNIDADENEGOCIO", B::Fatura,
             "SELECT * FROM UNIDADENEGOCIO\n"
             "WHERE CODIGO > 0\n"
             "ORDER BY NOME"),
    consulta(C::TabelaHon, "TabelaHon", B::Fatura,
             "SELECT * FROM TABELAHON\n"
             "ORDER BY DESCRICAO"),

    // ------------------------------------------------------------ main database: scratch, statements
    rascunho(C::PesquisaGeral, "PesquisaGeral", B::Fatura),
    rascunho(C::PesquisaGeral2, "PesquisaGeral2", B::Fatura),
    rascunho(C::PesquisaGeral5, "PesquisaGeral5", B::Fatura),
    rascunho(C::PesquisaGeral6, "PesquisaGeral6", B::Fatura),
    rascunho(C::PesquisaGeralFatura, "PesquisaGeralFatura", B::Fatura),
    rascunho(C::CPS2, "CPS2", B::Fatura),
    comando(C::ExecSQL, "ExecSQL", B::Fatura),
    comando(C::AtualizaLeito, "AtualizaLeito", B::Fatura,
            "UPDATE LEITOS SET CODIGOINT = 0\n"
            "WHERE LEITO = 0"),
    comando(C::ExecutaFatura, "ExecutaFatura", B::Fatura),

    // ------------------------------------------------------------ stock database: datasets
    dataset(C::Classe, "Classe", B::Zelva,
            "SELECT * FROM CLASSES\n"
            "WHERE (ATIVO = 'S' OR ATIVO IS NULL OR ATIVO = '')\n"
            "ORDER BY CLASSE",
            "CLASSES", "CLASSE", "GEN_CLASSE", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::Medidas, "Medidas", B::Zelva,
            "select * from MEDIDAS\n"
            "ORDER BY NOME",
            "MEDIDAS", "UNIDADE", "GEN_MEDIDAS", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::Custo, "Custo", B::Zelva,
            "SELECT CCUSTO.*, CADASTRO.NOME\n"
            "FROM CCUSTO\n"
            "LEFT JOIN CADASTRO ON CADASTRO.FORNECEDOR = CCUSTO.CLIFOR\n"
            "WHERE (CCUSTO.ATIVO IS NULL OR CCUSTO.ATIVO <> 'N')\n"
            "ORDER BY A_NOME",
            "CCUSTO", "CCUSTO", "GEN_CCUSTO", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::Produtos, "Produtos", B::Zelva,
            "select * from PRODUTOS\n"
            "where numero > 0\n"
            "ORDER BY NUMERO\n"
            "DESC",
            "PRODUTOS", "NUMERO", "GEN_PRODUTO", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::Contatos, "Contatos", B::Zelva,
            "SELECT * FROM CONTATOS\n"
            "WHERE CLIFOR = :FORNECEDOR\n"
            "ORDER BY NOME",
            "CONTATOS", "NUMERO", "GEN_CONTATOS", C::Fornec, R::Contatos, R::Contatos),
    dataset(C::Fornec, "Fornec", B::Zelva,
            "select * from CADASTRO\n"
            "WHERE (1=1)\n"
            "ORDER BY FORNECEDOR",
            "CADASTRO", "FORNECEDOR", "GEN_FORNECEDOR", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::PC1, "PC1", B::Zelva,
            "SELECT * FROM PC1\n"
            "WHERE NUMERO = ( SELECT GEN_ID( GEN_PC1, 0 ) FROM RDB$DATABASE )\n"
            "ORDER BY NUMERO",
            "PC1", "NUMERO", "GEN_PC1", Nenhum, R::Nenhuma, R::Nenhuma),
    dataset(C::PC2, "PC2", B::Zelva,
            "SELECT PC2.*, PRODUTOS.CODPUBLICO\n"
            "FROM PC2\n"
            "LEFT JOIN PRODUTOS ON PRODUTOS.NUMERO = PC2.NUMERO\n"
            "WHERE PC2.PEDIDOPC = :NUMERO\n"
            "ORDER BY PC2.SEQUENCIA",
            "PC2", "SEQUENCIA", "GEN_PC2", C::PC1, R::Confirma, R::Confirma),
    dataset(C::PC3, "PC3", B::Zelva,
            "SELECT * FROM PC3\n"
            "WHERE NUMERO = :NUMERO\n"
            "ORDER BY VENCIMENTO",
            "PC3", "SEQUENCIA", "GEN_PC3", C::PC1, R::Nenhuma, R::Nenhuma),
    dataset(C::Entra1, "Entra1", B::Zelva,
            "SELECT * FROM ENTRA1\n"
            "WHERE (1=1)\n"
            "ORDER BY NUMERO",
            "ENTRA1", "NUMERO", "GEN_ENTRA1", Nenhum, R::Confirma, R::Confirma),
    // Entra2 and Entra3 take the entry number through their NUMERO parameter, set by whoever opens them.
    dataset(C::Entra2, "Entra2", B::Zelva,
            "SELECT ENTRA2.*, PRODUTOS.A_NOME\n"
            "FROM ENTRA2\n"
            "LEFT JOIN PRODUTOS ON PRODUTOS.NUMERO = ENTRA2.NUMERO\n"
            "WHERE ENTRA2.ENTRADA = :NUMERO\n"
            "ORDER BY ENTRA2.SEQUENCIA",
            "ENTRA2", "SEQUENCIA", "GEN_ENTRA2", Nenhum, R::ReabreEntra1, R::ReabreEntra1),
    dataset(C::Entra3, "Entra3", B::Zelva,
            "SELECT * FROM ENTRA3\n"
            "WHERE NUMERO = :NUMERO\n"
            "ORDER BY VENCIMENTO",
            "ENTRA3", "SEQUENCIA", "GEN_ENTRA3", Nenhum, R::Confirma, R::ReabreEntra1),
    dataset(C::PV1, "PV1", B::Zelva,
            "SELECT * FROM PV1\n"
            "WHERE NUMERO = ( SELECT GEN_ID( GEN_PV1, 0 ) FROM RDB$DATABASE )\n"
            "ORDER BY NUMERO",
            "PV1", "NUMERO", "GEN_PV1", Nenhum, R::Nenhuma, R::Nenhuma),
    // The product's name comes from a subquery, so that a WHERE line written with bare column
    // names ("WHERE NUMERO=0" + request) stays unambiguous.
    dataset(C::PV2, "PV2", B::Zelva,
            "SELECT PV2.*, (SELECT P.A_NOME FROM PRODUTOS P WHERE P.NUMERO = PV2.CODIGO) AS A_NOME, "
            "COALESCE(PV2.AUTORIZADO, PV2.QUANTIDADE) AS QTDEAUTORIZADA FROM PV2\n"
            "WHERE NUMERO = :NUMERO\n"
            "ORDER BY SEQUENCIA",
            "PV2", "SEQUENCIA", "GEN_PV2", C::PV1, R::Confirma, R::Confirma),
    dataset(C::PV3, "PV3", B::Zelva,
            "SELECT * FROM PV3\n"
            "WHERE NUMERO = :NUMERO\n"
            "ORDER BY SEQUENCIA",
            "PV3", "SEQUENCIA", "GEN_PV3", C::PV1, R::Confirma, R::Confirma),
    dataset(C::Saida1, "Saida1", B::Zelva,
            "SELECT * FROM SAIDA1\n"
            "WHERE CODSAIDA = ( SELECT GEN_ID( GEN_SAIDA1, 0 ) FROM RDB$DATABASE )\n"
            "ORDER BY CODSAIDA",
            "SAIDA1", "CODSAIDA", "GEN_SAIDA1", Nenhum, R::Nenhuma, R::Nenhuma),
    dataset(C::Saida2, "Saida2", B::Zelva,
            "SELECT SAIDA2.*, (SELECT P.A_NOME FROM PRODUTOS P WHERE P.NUMERO = SAIDA2.CODIGOMM) AS A_NOME "
            "FROM SAIDA2\n"
            "WHERE CODSAIDA = :CODSAIDA\n"
            "ORDER BY SEQUENCIA",
            "SAIDA2", "SEQUENCIA", "GEN_SAIDA2", C::Saida1, R::Confirma, R::Confirma),
    dataset(C::Substancia, "Substancia", B::Zelva,
            "SELECT * FROM SUBSTANCIAS\n"
            "ORDER BY SUB_DESC",
            "SUBSTANCIAS", "SUB_CODIX", "GEN_SUBSTANCIAS", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::Manipulado, "Manipulado", B::Zelva,
            "SELECT * FROM MANIPULADO\n"
            "ORDER BY DESCRICAO",
            "MANIPULADO", "INDICE", "GEN_MANIPULADO", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::ProdManipulado, "ProdManipulado", B::Zelva,
            "SELECT PRODMANIPULADO.*, PRODUTOS.A_NOME, PRODUTOS.COD_EMBALAGEM, MEDIDAS.NOME AS EMBALAGEM\n"
            "FROM PRODMANIPULADO\n"
            "LEFT JOIN PRODUTOS ON PRODUTOS.NUMERO = PRODMANIPULADO.PRODUTO\n"
            "LEFT JOIN MEDIDAS ON MEDIDAS.UNIDADE = PRODUTOS.COD_EMBALAGEM\n"
            "WHERE PRODMANIPULADO.MANIPULADO = :INDICE\n"
            "ORDER BY PRODMANIPULADO.INDICE",
            "PRODMANIPULADO", "INDICE", "GEN_PRODMANIPULADO", C::Manipulado, R::ConfirmaReabre,
            R::ConfirmaReabre),
    dataset(C::CtrlProducao, "CtrlProducao", B::Zelva,
            "SELECT CTRLPRODUCAO.*, MANIPULADO.DESCRICAO\n"
            "FROM CTRLPRODUCAO\n"
            "LEFT JOIN MANIPULADO ON MANIPULADO.INDICE = CTRLPRODUCAO.MANIPULADO\n"
            "ORDER BY CTRLPRODUCAO.INDICE",
            "CTRLPRODUCAO", "INDICE", "GEN_CTRLPRODUCAO", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::CtrlProducaoItem, "CtrlProducaoItem", B::Zelva,
            "SELECT CTRLPRODUCAOITEM.INDICE, CTRLPRODUCAOITEM.CTRLPRODUCAO, CTRLPRODUCAOITEM.PRODUTO,\n"
            "CTRLPRODUCAOITEM.LOTE, CTRLPRODUCAOITEM.QTDE, PRODUTOS.A_NOME, PRODUTOS.SALDO\n"
            "FROM CTRLPRODUCAOITEM\n"
            "LEFT JOIN PRODUTOS ON PRODUTOS.NUMERO = CTRLPRODUCAOITEM.PRODUTO\n"
            "WHERE CTRLPRODUCAOITEM.CTRLPRODUCAO = :INDICE\n"
            "ORDER BY CTRLPRODUCAOITEM.INDICE",
            "CTRLPRODUCAOITEM", "INDICE", "GEN_CTRLPRODUCAOITEM", C::CtrlProducao, R::ConfirmaReabre,
            R::ConfirmaReabre),
    dataset(C::CtrlAmostra, "CtrlAmostra", B::Zelva,
            "SELECT * FROM CTRLAMOSTRA\n"
            "WHERE CTRLPRODUCAO = :INDICE\n"
            "ORDER BY INDICE",
            "CTRLAMOSTRA", "INDICE", "GEN_CTRLAMOSTRA", C::CtrlProducao, R::Nenhuma, R::Nenhuma),
    dataset(C::GrupoFornec, "GrupoFornec", B::Zelva, "select * from grupofornec", "GRUPOFORNEC", "INDICE",
            "GEN_GRUPOFORNEC", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::MotivoCompra, "MotivoCompra", B::Zelva,
            "SELECT * FROM MOTIVOCOMPRA\n"
            "ORDER BY INDICE\n"
            "ASC",
            "MOTIVOCOMPRA", "INDICE", "GEN_MOTIVOCOMPRA", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::MotivoDevolucao, "MotivoDevolucao", B::Zelva,
            "SELECT * FROM MOTIVODEVOLUCAO\n"
            "ORDER BY INDICE\n"
            "ASC",
            "MOTIVODEVOLUCAO", "INDICE", "GEN_MOTIVOCOMPRA", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::LogMovimento, "LogMovimento", B::Zelva,
            "SELECT * FROM LOGMOVIMENTACAO\n"
            "WHERE (1=1)\n"
            "ORDER BY INDICE",
            "LOGMOVIMENTACAO", "INDICE", "GEN_LOGMOVIMENTACAO", Nenhum, R::ConfirmaReabre, R::Nenhuma),

    // ------------------------------------------------------------ stock database: queries
    consulta(C::Grupo1, "Grupo1", B::Zelva,
             "select * from GRUPO1\n"
             "ORDER BY A_NOME\n"
             "ASC"),
    consulta(C::Grupo2, "Grupo2", B::Zelva,
             "SELECT * FROM GRUPO2\n"
             "WHERE A_VINCULO = :A_GRUPO\n"
             "ORDER BY A_NOME",
             C::Grupo1),
    consulta(C::Consulta_Clifor, "Consulta_Clifor", B::Zelva,
             "select  FORNECEDOR, NOME, CGC from CADASTRO\n"
             "Where CGC = :CGC"),
    consulta(C::Consulta_CPF, "Consulta_CPF", B::Zelva,
             "select  FORNECEDOR, NOME, CPF from CADASTRO\n"
             "Where CPF = :CPF"),
    consulta(C::ProdStok, "ProdStok", B::Zelva,
             "SELECT PRODUTO, STOK, SALDOANTERIOR, ENTRADA, SAIDA, DEVOLUCAO, RESUPRIMENTO, SALDO, ULTPRECO\n"
             "FROM PRODSTOK\n"
             "WHERE PRODUTO = :PRODUTO\n"
             "ORDER BY STOK"),
    consulta(C::Estoque, "Estoque", B::Zelva,
             "select * from estoque\n"
             "order by estoque"),
    consulta(C::ProdutoCMU, "ProdutoCMU", B::Zelva, "select * from produtocmu(:produto,:data1,:data2, :stok)"),
    consulta(C::Cadastro, "Cadastro", B::Zelva,
             "SELECT * FROM CADASTRO\n"
             "ORDER BY NOME"),
    consulta(C::lavanderias, "lavanderias", B::Zelva,
             "SELECT * FROM LAVANDERIA\n"
             "ORDER BY LAVANDERIA"),
    consulta(C::VerbaZelva, "VerbaZelva", B::Zelva,
             "SELECT * FROM PC4\n"
             "WHERE DATABAIXA IS NULL\n"
             "ORDER BY VENCIMENTO"),

    // ------------------------------------------------------------ stock database: scratch, statement
    rascunho(C::UltimoRegistro, "UltimoRegistro", B::Zelva),
    rascunho(C::PesquisaGeral3, "PesquisaGeral3", B::Zelva),
    rascunho(C::PesquisaGeral4, "PesquisaGeral4", B::Zelva),
    rascunho(C::PesquisaGeralZelva, "PesquisaGeralZelva", B::Zelva),
    rascunho(C::PesquisaGeralContabil, "PesquisaGeralContabil", B::Zelva),
    comando(C::ExecSQL1, "ExecSQL1", B::Zelva),

    // ------------------------------------------------------------ finance database
    // Commit rules of the finance titles and movements are their own (set by their rules'
    // module); the reopen after deleting a title is the shared one.
    dataset(C::Custos, "Custos", B::Financeiro,
            "select * from CUSTOS\n"
            "\n"
            "ORDER BY CUSTOS",
            "CUSTOS", "CUSTOS", "GEN_CUSTOS", Nenhum, R::ConfirmaReabre, R::ConfirmaReabre),
    dataset(C::Departamento, "Departamento", B::Financeiro,
            "SELECT * FROM DEPARTAMENTO\n"
            "WHERE DEPTO >= 0\n"
            "ORDER BY A_NOME",
            "DEPARTAMENTO", "DEPTO", "GEN_DEPARTAMENTO", Nenhum, R::Nenhuma, R::Nenhuma),
    dataset(C::CPR1, "CPR1", B::Financeiro,
            "SELECT FIRST 1 CPR1.*, CADASTRO.NOME, CADASTRO.CGC, CADASTRO.CPF\n"
            "FROM CPR1\n"
            "LEFT JOIN CADASTRO ON CADASTRO.FORNECEDOR = CPR1.CLIFOR\n"
            "WHERE CPR1.NUMEROCPR > 0\n"
            "ORDER BY CPR1.NUMEROCPR",
            "CPR1", "NUMEROCPR", "GEN_CPR1", Nenhum, R::Nenhuma, R::ConfirmaReabre),
    dataset(C::CPR2, "CPR2", B::Financeiro,
            "SELECT * FROM CPR2\n"
            "WHERE NUMEROCPR = :NUMEROCPR\n"
            "ORDER BY VENCIMENTO",
            "CPR2", "NUMERO", "GEN_CPR2", C::CPR1, R::Nenhuma, R::Nenhuma),
    dataset(C::CPR3, "CPR3", B::Financeiro,
            "SELECT CPR3.*, CUSTOS.A_NOME AS NOMECUSTOS, DEPARTAMENTO.A_NOME AS NOMEDEPTO\n"
            "FROM CPR3\n"
            "LEFT JOIN CUSTOS ON CUSTOS.CUSTOS = CPR3.CUSTOS\n"
            "LEFT JOIN DEPARTAMENTO ON DEPARTAMENTO.DEPTO = CPR3.DEPTO\n"
            "WHERE CPR3.NUMEROCPR = :NUMEROCPR\n"
            "ORDER BY CPR3.SEQUENCIA",
            "CPR3", "SEQUENCIA", "GEN_CPR3", C::CPR1, R::Nenhuma, R::Nenhuma),
    dataset(C::FornecFin, "FornecFin", B::Financeiro,
            "select * from CADASTRO\n"
            "WHERE (1=1)\n"
            "ORDER BY FORNECEDOR",
            "CADASTRO", "FORNECEDOR", nullptr, Nenhum, R::Confirma, R::Nenhuma),
    dataset(C::Lanca, "Lanca", B::Financeiro,
            "SELECT MOVIMEN.*, CONTAS.A_NOME\n"
            "FROM MOVIMEN\n"
            "LEFT JOIN CONTAS ON CONTAS.CONTA = MOVIMEN.CONTA\n"
            "WHERE MOVIMEN.NUMERO = ( SELECT GEN_ID( GEN_MOVIMEN, 0 ) FROM RDB$DATABASE )",
            "MOVIMEN", "NUMERO", "GEN_MOVIMEN", Nenhum, R::Nenhuma, R::Nenhuma),
    dataset(C::MovCusto, "MovCusto", B::Financeiro,
            "SELECT * FROM MOVCUSTOS\n"
            "WHERE NUMERO = :NUMERO\n"
            "ORDER BY SEQUENCIA",
            "MOVCUSTOS", "SEQUENCIA", "GEN_MOVCUSTO", C::Lanca, R::Nenhuma, R::Nenhuma),
    dataset(C::Contas, "Contas", B::Financeiro,
            "SELECT * FROM CONTAS\n"
            "WHERE CONTA >= 0\n"
            "ORDER BY A_NOME",
            "CONTAS", "CONTA", "GEN_CONTAS", Nenhum, R::Nenhuma, R::Nenhuma),
    rascunho(C::PesquisaGeralFin, "PesquisaGeralFin", B::Financeiro),
    consulta(C::Bancos, "Bancos", B::Financeiro,
             "SELECT * FROM BANCOS\n"
             "ORDER BY NOME"),
    consulta(C::CPRVALIDO, "CPRVALIDO", B::Financeiro,
             "SELECT NUMEROCPR, VALIDADO FROM CPR1\n"
             "WHERE NUMEROCPR = :NUMEROCPR"),
    consulta(C::Verba, "Verba", B::Financeiro, "select * from verbacustosano(:ano,:custos)"),

    // ------------------------------------------------------------ assets database
    rascunho(C::PesquisaPatrim, "PesquisaPatrim", B::Patrim),

    // ------------------------------------------------------------ another installation's main database
    dataset(C::MatMedExterno, "MatMedExterno", B::FaturaExterno,
            "SELECT * FROM MATMED\n"
            "ORDER BY CODIGOMM",
            "MATMED", "CODIGOMM", "GEN_MATMED", Nenhum, R::Nenhuma, R::Nenhuma),

    // ------------------------------------------------------------ rebound by their callers
    consulta(C::Inter3, "Inter3", B::Fatura,
             "SELECT * FROM INTER3\n"
             "WHERE INTER3NO = :INTER3NO"),
    dataset(C::log, "log", B::Fatura,
            "SELECT * FROM LOGTABELAS\n"
            "WHERE INDICE = 0",
            "LOGTABELAS", "INDICE", nullptr, Nenhum, R::Nenhuma, R::Nenhuma),
};

// Needed beside the order check, which walks only the rows that exist and so cannot notice a
// missing last one. If log had no row, the remaining rows would all still match their positions,
// yet looking up log would read past the end of the array. With the sizes equal, an index below
// QuantidadeComponentes always falls on a row. The count covers only components that have a row,
// so Nenhum is not part of it. A new component therefore needs its enum value, its row and a
// matching count together, or the build stops here.
static_assert(std::size(Definicoes) == size_t(TDados::QuantidadeComponentes), "one row per component");

// Being consteval, it runs only inside the compiler and costs the program nothing at run time. It
// can read the table because Definicoes is constexpr, which in turn requires the builders to be
// constexpr and their arguments to be constants; a row computed at run time would break both the
// table and this check. It compares only the component of each row. The label, the database and
// the SQL are not looked at, so a row copied from another and given a new component passes even if
// its label still carries the old name.
consteval bool emOrdem()
{
    // The expected value starts at 0 and grows by one for each row, so the enum has to begin at
    // Paciente = 0, go on with Precos = 1 and MatMed = 2, and leave no gaps up to log. The section
    // headings between the rows have no effect on this. A row cannot be moved under a heading that
    // suits it better unless its enum value moves too: Inter3 reads from the main database, but
    // stands next to last because that is its place in the enum.
    for (size_t i = 0; i < std::size(Definicoes); ++i) {
        // The cast turns the enum value into the same unsigned type as the position. Were the rows
        // of Precos and MatMed exchanged, position 1 would hold MatMed, whose value is 2, and the
        // check would fail there. A row inserted in the middle without its enum value fails in the
        // same way, since the rows after it slide down by one. A component used twice is caught as
        // well, because one value cannot equal two positions. A negative value would become a very
        // large number and match no position either.
        if (size_t(Definicoes[i].componente) != i)
            return false;
    }
    // Reached only when no row was out of place. Together with the size check this means that the
    // values from 0 to QuantidadeComponentes - 1 each own exactly one row, with none repeated and
    // none left out. On its own the result says less: it would also be true for a table that stops
    // early, as long as the rows it has are in order. The loop cannot pass for want of rows, since
    // the array has at least its first one, and an array without elements is not valid C++.
    return true;
}
// Has to come after both the table and the function, since a consteval function must be defined
// before a constant expression calls it. A failure stops the build with this message but does not
// name the row; the first difference between the enum and the table, read side by side from the
// top, is the place to look. Renumbering the enum, for instance by giving one of its members an
// explicit value, fails here as much as moving a row does, so the two lists are to be edited
// together.
static_assert(emOrdem(), "the rows follow the order of TDados::Componente");

} // namespace

// The table and its builders have internal linkage, so other source files reach the rows only
// through this function. The reference points into an array with static storage: it stays valid
// for the whole run, nothing is copied or allocated, and the caller must not delete it. The rows
// are constants fixed at compile time, so the function also works while static objects of other
// files are still being constructed. Two calls with the same component return the same row, and
// since it is const, a caller that needs another statement or rule has to keep its own.
const DefinicaoComponente &definicaoComponente(TDados::Componente c)
{
    // The enum value is the index itself, which holds only because of the two compile-time checks
    // above. Medicos, for example, has the value 3, and Definicoes[3] is the row with the table
    // MEDICOS, the key A_MEDICOS and the generator GEN_MEDICOS. The index is not tested at run
    // time: the argument must be a component with a row, so neither Nenhum nor a number cast to
    // the enum from outside the range may be passed, because reading beyond the array is undefined
    // behaviour.
    return Definicoes[size_t(c)];
}
