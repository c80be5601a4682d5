// The lists of the users register: stocks without access, business units and the login
// history of the shown user; the listing tab's department filter, order and the errors of the
// user chosen there.

#include "CadastroUsuarioTeste.h"

#include <QDate>

namespace {

// Drives the users register on the demo data and checks the lists that depend on a current user.
// On the OutrosDados tab that user is the one shown, so LocalizaUsuario reloads the stock, unit
// and login lists. On the Listagem tab it is the row under the list's cursor, which the error
// actions and ListaEscolhida then use. A tab has to be opened before its lists are read, and
// results are checked in the datasets and, for written rows, also by SQL.
TEST(TCad_UsuarioListas, OtherDataOfTheShownUser)
{
    CadastroUsuario c;
    c.executaFatura("INSERT INTO LOGUSUARIO (USUARIO, SISTEMA, ENTRADA) VALUES (3, 'estoque', CURRENT_TIMESTAMP)");
    c.executaFatura("INSERT INTO LOGUSUARIO (USUARIO, SISTEMA, ENTRADA) VALUES (3, 'estoque', CURRENT_TIMESTAMP)");
    c.executaFatura("INSERT INTO LOGUSUARIO (USUARIO, SISTEMA, ENTRADA) VALUES (3, 'FATURAMENTO', CURRENT_TIMESTAMP)");
    // Of these four logins, user 3 must see two: the FATURAMENTO row belongs to another system and
    // this one to another user.
    c.executaFatura("INSERT INTO LOGUSUARIO (USUARIO, SISTEMA, ENTRADA) VALUES (2, 'estoque', CURRENT_TIMESTAMP)");
    c.tela->ProducaoPorUnidade = true;
    c.tela->LocalizaUsuario("3");
    c.tela->MudaAba(TCad_Usuario::Aba::OutrosDados);
    EXPECT_EQ(c.tela->LogUsuario.recordCount(), 2) << "this user's logins to this system";
    const int primeiro = c.tela->LogUsuario.fieldByName("INDICE").asInteger();
    c.tela->LogUsuario.next();
    EXPECT_GT(primeiro, c.tela->LogUsuario.fieldByName("INDICE").asInteger()) << "newest first";

    c.tela->AcessoEstoque.append();
    c.tela->AcessoEstoque.fieldByName("ESTOQUE").setValue(2);
    c.tela->AcessoEstoque.post();
    EXPECT_EQ(conta(c.dbs.fatura(), "SELECT COUNT(*) FROM ACESSOESTOQUE WHERE USUARIO = 3 AND ESTOQUE = 2"), 1);

    QString tipo;
    // Stands in for the search window: it keeps the kind of record asked for and answers with key
    // 2.
    c.tela->escolhe = [&tipo](const QString &t) -> std::optional<QVariant> {
        tipo = t;
        return 2;
    };
    c.tela->UnidadeBusca();
    EXPECT_EQ(tipo, "UnidadeNegocio");
    // UnidadeBusca fills the row but leaves it unposted, so the test posts it before looking in
    // the table.
    c.tela->AcessoUnidade.post();
    EXPECT_EQ(conta(c.dbs.fatura(), "SELECT COUNT(*) FROM ACESSO_UNIDADE WHERE PESSOA = 3 AND PESSOA_TIPO = 'U' AND UNIDADE = 2"), 1);
    EXPECT_EQ(c.tela->AcessoUnidade.fieldByName("NOME").asString(), "EMERGÊNCIA") << "shown with its name";

    c.tela->LocalizaUsuario("2");
    EXPECT_EQ(c.tela->LogUsuario.recordCount(), 1) << "follows the shown user";
    EXPECT_TRUE(c.tela->AcessoEstoque.isEmpty());
    c.tela->MudaAba(TCad_Usuario::Aba::Cadastro);
    EXPECT_FALSE(c.tela->LogUsuario.active()) << "leaving the tab closes the lists";
}

TEST(TCad_UsuarioListas, ListingFilterOrderAndChoice)
{
    CadastroUsuario c;
    c.tela->MudaAba(TCad_Usuario::Aba::Listagem);
    // The reference is held for the whole test, so filtering and ordering must reload this same
    // dataset and not replace it.
    Dataset &lista = c.tela->ListaUsuarios();
    EXPECT_EQ(lista.recordCount(), 3);
    c.tela->FiltraDepartamento(2);
    EXPECT_TRUE(c.tela->filtroAtivo());
    ASSERT_EQ(lista.recordCount(), 1);
    EXPECT_EQ(lista.fieldByName("CODIGO").asInteger(), 2);
    c.tela->OrdenaLista(QStringLiteral("CODIGO"));
    EXPECT_EQ(lista.recordCount(), 1) << "ordering keeps the filter";
    c.tela->CancelaFiltro();
    EXPECT_FALSE(c.tela->filtroAtivo());
    EXPECT_EQ(lista.recordCount(), 3);
    lista.first();
    EXPECT_EQ(lista.fieldByName("CODIGO").asInteger(), 1);
    // The first order by CODIGO left user 1 on top; repeating the same column puts user 3 there,
    // and ListaEscolhida below opens that row.
    c.tela->OrdenaLista(QStringLiteral("CODIGO"));
    lista.first();
    EXPECT_EQ(lista.fieldByName("CODIGO").asInteger(), 3) << "the second click turns the order";
    c.tela->ListaEscolhida();
    EXPECT_EQ(c.tela->codigoAtual(), 3);
    EXPECT_EQ(c.tela->aba(), TCad_Usuario::Aba::Cadastro);
}

TEST(TCad_UsuarioListas, ErrorsOfTheChosenUser)
{
    CadastroUsuario c;
    c.tela->MudaAba(TCad_Usuario::Aba::Listagem);
    // The error actions take their user from this cursor position, not from the user shown on the
    // form.
    ASSERT_TRUE(c.tela->ListaUsuarios().locate("CODIGO", 2));
    EXPECT_TRUE(c.tela->podeIncluirErro());
    EXPECT_FALSE(c.tela->podeExcluirErro()) << "nothing to delete";
    c.tela->IncluirErro();
    EXPECT_EQ(c.tela->Erros.fieldByName("CODIGO").asInteger(), 2);
    EXPECT_EQ(c.tela->Erros.fieldByName("DATA").asDate(), QDate::currentDate());
    c.tela->Erros.fieldByName("ACONTECIDO").setValue("Saída sem assinatura");
    EXPECT_TRUE(c.tela->podeSalvarErro());
    c.tela->SalvarErro();
    EXPECT_EQ(c.fatura("SELECT ACONTECIDO FROM ERROSUSER WHERE CODIGO = 2").toString(), "Saída sem assinatura");
    ASSERT_TRUE(c.tela->ListaUsuarios().locate("CODIGO", 3));
    EXPECT_TRUE(c.tela->Erros.isEmpty()) << "moving in the list reloads the errors";
    ASSERT_TRUE(c.tela->ListaUsuarios().locate("CODIGO", 2));
    EXPECT_EQ(c.tela->Erros.recordCount(), 1);
    // The answers are used in order: the first ExcluirErro is refused and keeps the row, the
    // second removes it.
    c.prompter.answers = {Prompter::mrNo, Prompter::mrYes};
    c.tela->ExcluirErro();
    EXPECT_EQ(conta(c.dbs.fatura(), "SELECT COUNT(*) FROM ERROSUSER"), 1);
    c.tela->ExcluirErro();
    EXPECT_EQ(conta(c.dbs.fatura(), "SELECT COUNT(*) FROM ERROSUSER"), 0);
    EXPECT_EQ(c.prompter.texts(), (QStringList{"Excluir Registro?", "Excluir Registro?"}));
}

} // namespace
