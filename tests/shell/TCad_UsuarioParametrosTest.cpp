// The user parameter tab and its catalogue: the rows a run creates for the shown user, what a
// second run leaves alone, exact-case keys, rows added by hand and the group filter.

#include "CadastroUsuarioTeste.h"

#include "core/Parametros.h"
#include "shell/ParametrosUsuario.h"

namespace {

// Checks how the parameter tab fills and shows USUARIOCONFIG for user 3, whom the constructor
// locates before opening the tab. RecuperarParametrosClick adds the catalogue entries the user
// lacks, and the tab's Parametros dataset lists them, narrowed by GrupoClick. The tests compare
// that dataset with the table read through linhas and valor, and with LeParametroUsuario, which
// answers for the logged user and so needs entra(3) first.
struct Parametros : CadastroUsuario {
    Parametros()
    {
        tela->LocalizaUsuario(QStringLiteral("3"));
        tela->MudaAba(TCad_Usuario::Aba::Parametros);
    }
    int linhas() { return conta(dbs.fatura(), "SELECT COUNT(*) FROM USUARIOCONFIG WHERE USUARIO = 3"); }
    QVariant valor(const char *parametro)
    {
        return fatura(QStringLiteral("SELECT VALOR FROM USUARIOCONFIG WHERE USUARIO = 3 AND PARAMETRO = '%1'")
                          .arg(QLatin1String(parametro)));
    }
};

TEST(TCad_UsuarioParametros, FirstRunCreatesTheCatalogueSecondLeavesValuesAlone)
{
    Parametros c;
    ASSERT_EQ(ParametrosUsuario().size(), 21u);
    // The demo's own rows of other users (the administrator manages the stock adjustments).
    const int deOutros = conta(c.dbs.fatura(), "SELECT COUNT(*) FROM USUARIOCONFIG WHERE USUARIO <> 3");
    // The 21 rows counted below are all created by this click, one for each catalogue entry.
    c.tela->RecuperarParametrosClick();
    EXPECT_EQ(c.prompter.texts(), QStringList{"Parametros do Usuário Gerados com sucesso!"});
    EXPECT_EQ(c.linhas(), 21);
    EXPECT_EQ(c.tela->Parametros.recordCount(), 21) << "the list shows all the user's rows";
    EXPECT_EQ(c.valor("SMS").toString(), "S");
    EXPECT_EQ(c.valor("ModQuantSolicitada").toString(), "S");
    EXPECT_EQ(c.valor("AlterarPedido").toString(), "N");
    EXPECT_TRUE(c.valor("EmpresaFixa").isNull()) << "an empty default is stored as null";
    // The stored group is exactly 20 characters long, and the same shortened text comes back as a
    // group name in GruposParametros.
    EXPECT_EQ(c.fatura("SELECT GRUPO FROM USUARIOCONFIG WHERE USUARIO = 3 AND PARAMETRO = 'AssinarSolicitacao'")
                  .toString(),
              "Solicitação de Produ");
    // The description keeps its trailing space, so the comparison fails if the text is trimmed on
    // the way to the table.
    EXPECT_EQ(c.fatura("SELECT DESCRICAO FROM USUARIOCONFIG WHERE USUARIO = 3 AND PARAMETRO = 'ModificarNumeroCCusto'")
                  .toString(),
              "Editar codigo do centro de custo ");
    // Catalogue rows carry the system name in capitals, while a row added in the grid gets
    // 'estoque'; LeParametroUsuario finds both kinds.
    EXPECT_EQ(conta(c.dbs.fatura(), "SELECT COUNT(*) FROM USUARIOCONFIG WHERE USUARIO = 3 AND SISTEMA = 'ESTOQUE'"), 21);
    EXPECT_EQ(c.tela->GruposParametros(),
              (QStringList{"Todos", "Autoriza", "Compras", "Entrada", "Impresso", "Impressos", "Lançamentos",
                           "Produtos", "SMS", "Solicitação de Produ"}));

    // Three kinds of existing value meet the second run: a changed one and a null one must stay,
    // and an empty text must be replaced by the default.
    c.executaFatura("UPDATE USUARIOCONFIG SET VALOR = 'S' WHERE USUARIO = 3 AND PARAMETRO = 'AlterarPedido'");
    c.executaFatura("UPDATE USUARIOCONFIG SET VALOR = NULL WHERE USUARIO = 3 AND PARAMETRO = 'SMS'");
    c.executaFatura("UPDATE USUARIOCONFIG SET VALOR = '' WHERE USUARIO = 3 AND PARAMETRO = 'DesbSaidaImp'");
    c.tela->RecuperarParametrosClick();
    EXPECT_EQ(c.linhas(), 21) << "no row added";
    EXPECT_EQ(c.valor("AlterarPedido").toString(), "S") << "an administrator's value stays";
    EXPECT_TRUE(c.valor("SMS").isNull()) << "an emptied value is not given the default again";
    EXPECT_EQ(c.valor("DesbSaidaImp").toString(), "N") << "an empty text gets the default";
    EXPECT_EQ(conta(c.dbs.fatura(), "SELECT COUNT(*) FROM USUARIOCONFIG WHERE USUARIO <> 3"), deOutros)
        << "only the shown user";
}

TEST(TCad_UsuarioParametros, KeysAreMatchedWithTheirLetterCase)
{
    Parametros c;
    // 'sms' does not count as 'SMS', so the run still creates its 21 rows and the total becomes
    // 22.
    c.executaFatura("INSERT INTO USUARIOCONFIG (USUARIO, SISTEMA, PARAMETRO, VALOR) VALUES (3, 'estoque', 'sms', 'N')");
    c.tela->RecuperarParametrosClick();
    EXPECT_EQ(c.linhas(), 22);
    EXPECT_EQ(c.valor("sms").toString(), "N");
    EXPECT_EQ(c.valor("SMS").toString(), "S");
    c.entra(3);
    // The fallback "NADA" differs from both stored values, so a parameter that was not found would
    // show up here.
    EXPECT_EQ(LeParametroUsuario(QStringLiteral("SMS"), QStringLiteral("NADA")), "S");
    EXPECT_EQ(LeParametroUsuario(QStringLiteral("sms"), QStringLiteral("NADA")), "N");
}

TEST(TCad_UsuarioParametros, RowAddedInTheGridBelongsToTheShownUser)
{
    Parametros c;
    Dataset &p = c.tela->Parametros;
    // The test sets neither the user nor the system; the dataset must supply both, or the query by
    // user 3 below would find nothing.
    p.append();
    p.fieldByName("PARAMETRO").setValue("CodEmpresaRel");
    p.fieldByName("VALOR").setValue("2");
    p.post();
    EXPECT_EQ(c.fatura("SELECT SISTEMA FROM USUARIOCONFIG WHERE USUARIO = 3 AND PARAMETRO = 'CodEmpresaRel'").toString(),
              "estoque");
    // The catalogue was not created in this test, so the added row is the only one user 3 has.
    EXPECT_EQ(p.recordCount(), 1) << "listed like the catalogue's rows";
    EXPECT_TRUE(p.fieldByName("GRUPO").readOnly()) << "the group is not edited in the grid";
    c.entra(3);
    EXPECT_EQ(LeParametroUsuario(QStringLiteral("CodEmpresaRel"), QStringLiteral("NADA")), "2");
}

TEST(TCad_UsuarioParametros, GroupFilterAndCaption)
{
    Parametros c;
    c.tela->RecuperarParametrosClick();
    c.tela->GrupoClick(QStringLiteral("Compras"));
    // Four of the 21 rows belong to this group; the group column is hidden because it would repeat
    // one value.
    EXPECT_EQ(c.tela->Parametros.recordCount(), 4);
    EXPECT_EQ(c.tela->CaptionParametros(), "Parametros ( Compras)");
    EXPECT_FALSE(c.tela->colunaGrupoVisivel());
    // One call already gives descending order here, and it must reload the list without dropping
    // the group chosen before.
    c.tela->OrdenaParametros(QStringLiteral("PARAMETRO"));
    EXPECT_EQ(c.tela->Parametros.recordCount(), 4) << "ordering keeps the group";
    c.tela->Parametros.first();
    EXPECT_EQ(c.tela->Parametros.fieldByName("PARAMETRO").asString(), "ModQuantSolicitada") << "descending";
    c.tela->GrupoClick(QStringLiteral("Todos"));
    EXPECT_EQ(c.tela->Parametros.recordCount(), 21);
    EXPECT_EQ(c.tela->CaptionParametros(), "Parametros");
    EXPECT_TRUE(c.tela->colunaGrupoVisivel());
}

} // namespace
