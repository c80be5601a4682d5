// The family of small registers over real stock and main databases: rights of every member,
// the coded lists, the whole-list members' own rules (cost centres, units, substances,
// laboratories) and the title sort.

#include "AmbienteRegistros.h"

#include "base/SilentAbort.h"
#include "registers/TCad_CCusto.h"
#include "ui/MenuPrincipal.h"
#include "report/ReportDocument.h"

namespace {

using Acao = AcoesCadastro::Acao;

// Compared whole with the text the prompter recorded, so it has to match the register's wording
// letter for letter.
const QString SemPermissao = QStringLiteral("Seu usário não tem permissão para realizar essa operação");

// ------------------------------------------------------------------------------------ rights

class DireitosDosMembros : public ::testing::TestWithParam<const char *> {};

// A user without a rights row may not include, edit or delete on any member with rights,
// whatever path starts the change; the row's flags give back exactly what they say.
TEST_P(DireitosDosMembros, UserWithoutRightsIsRefusedAndTheRowGivesThemBack)
{
    AmbienteRegistros amb;
    amb.a.ctx.UsuarioEmUso = QStringLiteral("3");
    const QString classe = QString::fromUtf8(GetParam());
    {
        // The inner block destroys this first window before the rights row is written. The second
        // opening then has to pick the row up for itself.
        auto c = amb.abre(classe);
        for (Acao a : {AcoesCadastro::Incluir, AcoesCadastro::Alterar, AcoesCadastro::Excluir})
            EXPECT_FALSE(c->Acoes.habilitada(a)) << AcoesCadastro::nome(a).toStdString();
        // This append goes straight to the dataset and not through Acoes, so disabling the actions
        // is not enough: the dataset has to refuse as well, with one message and a SilentAbort.
        EXPECT_THROW(c->Tabela.append(), SilentAbort);
        EXPECT_EQ(amb.prompter.texts(), QStringList{SemPermissao});
    }
    // Of the four flags two are S and two are N. The checks below expect include and delete to be
    // granted and edit to stay refused.
    amb.direito(3, membroCadastro(classe).programa, QStringLiteral("SNSN"));
    auto c = amb.abre(classe);
    c->Ativa();
    EXPECT_TRUE(c->Acoes.habilitada(AcoesCadastro::Incluir));
    EXPECT_FALSE(c->Acoes.habilitada(AcoesCadastro::Alterar));
    // The right alone does not enable delete: the table must also have a row, so the expected
    // value follows isEmpty().
    EXPECT_EQ(c->Acoes.habilitada(AcoesCadastro::Excluir), !c->Tabela.isEmpty());
}

// The class name doubles as the test name. GoogleTest accepts only letters, digits and underscores
// there, and the names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Familia, DireitosDosMembros,
                         ::testing::Values("TCad_CCusto", "TTipoProduto", "TCad_Grupo1", "TCad_Sistemas",
                                           "TCad_Medidas", "TCad_Substancia", "TCad_GrupoFornec"),
                         [](const auto &info) { return std::string(info.param); });

// Each member checks the rights of the program its menu item registers; the laboratories item
// registers none, and the payment forms screen applies none.
TEST(Familia, RightsAreThoseOfTheProgramTheMenuItemRegisters)
{
    for (const MembroCadastro &m : MembrosCadastro()) {
        const MenuPrincipal::Item *item = nullptr;
        for (const MenuPrincipal::Item &i : MenuPrincipal::itens())
            if (i.tela == m.classe)
                item = &i;
        // The assert ends the test when no menu item opens the class, because item is dereferenced
        // further down. It comes before the skip, so a member without a program must still have a
        // menu item.
        ASSERT_NE(item, nullptr) << m.classe.toStdString();
        if (m.programa.isEmpty())
            continue;
        EXPECT_TRUE(item->registra()) << m.classe.toStdString();
        EXPECT_EQ(item->nomePrograma(item->caption), m.programa) << m.classe.toStdString();
    }
}

TEST(Familia, GridOnlyRegistersHaveNoRightsToCheck)
{
    // The same user 3 without a rights row who is refused on the members above can include here.
    AmbienteRegistros amb;
    amb.a.ctx.UsuarioEmUso = QStringLiteral("3");
    for (const char *classe : {"TFormaPagto", "TCad_Laboratorio"}) {
        auto c = amb.abre(QString::fromUtf8(classe));
        EXPECT_TRUE(c->Acoes.habilitada(AcoesCadastro::Incluir)) << classe;
    }
}

TEST(Familia, EveryMemberOpensOnItsTable)
{
    // The members' tables are spread over several databases, so the three are asked for by name.
    AmbienteRegistros amb(TestDatabases::Content::Demo,
                          {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro")});
    for (const MembroCadastro &m : MembrosCadastro()) {
        auto c = amb.abre(m.classe);
        EXPECT_TRUE(c->Tabela.active()) << m.classe.toStdString();
        // findField() returns null for an unknown name, so a column or screen field that the
        // select does not bring is reported together with its class and name, and the loop goes
        // on.
        for (const QString &coluna : m.colunasGrade)
            EXPECT_NE(c->Tabela.findField(coluna), nullptr) << m.classe.toStdString() << ' ' << coluna.toStdString();
        for (const CampoTela &campo : m.campos)
            EXPECT_NE(c->Tabela.findField(campo.campo), nullptr)
                << m.classe.toStdString() << ' ' << campo.campo.toStdString();
    }
}

// ------------------------------------------------------------------------------- coded lists

TEST(ListaCodificada, StoresTheCodeOfTheItemAndShowsTheItemOfTheCode)
{
    // From the item to the stored value. The Bionexo lists store a number, so "0100 -
    // Medicamentos" becomes 100 and loses its leading zero. The invoicing groups store text, the
    // eight digits plus the space after them, and that space is part of the value.
    const struct {
        const ListaCodificada &lista;
        QString item;
        QVariant valor;
    } escolhas[] = {
        {CategoriasBionexo(), QStringLiteral("1300 - Serviços"), 1300},
        {CategoriasBionexo(), QStringLiteral("0100 - Medicamentos"), 100},
        {UnidadesBionexo(), QStringLiteral("020 - Meses"), 20},
        {UnidadesBionexo(), QStringLiteral("142 - Ovulo"), 142},
        {AgrupamentosFaturamento(), QStringLiteral("72000008 Ortese/Protese"), QStringLiteral("72000008 ")},
        {SimNao(), QStringLiteral("Não"), QStringLiteral("N")},
        {SimNao(), QStringLiteral("Sim"), QStringLiteral("S")},
    };
    for (const auto &e : escolhas)
        EXPECT_EQ(e.lista.valorDoItem(e.item), e.valor) << e.item.toStdString();

    // From the stored value back to the item. A group code is found with or without its trailing
    // space, and the text "7" finds "007 - Caixa" just as a number would. A code outside the list,
    // such as 64, or a null value gives an empty text and not some default item.
    const struct {
        const ListaCodificada &lista;
        QVariant valor;
        QString item;
    } mostras[] = {
        {AgrupamentosFaturamento(), QStringLiteral("72000008 "), QStringLiteral("72000008 Ortese/Protese")},
        {AgrupamentosFaturamento(), QStringLiteral("72000008"), QStringLiteral("72000008 Ortese/Protese")},
        {AgrupamentosFaturamento(), QStringLiteral("12345678 "), QString()},
        {AgrupamentosFaturamento(), QVariant(), QString()},
        {CategoriasBionexo(), 100, QStringLiteral("0100 - Medicamentos")},
        {UnidadesBionexo(), QStringLiteral("7"), QStringLiteral("007 - Caixa")},
        {UnidadesBionexo(), 64, QString()},
    };
    for (const auto &m : mostras)
        EXPECT_EQ(m.lista.itemDoValor(m.valor), m.item) << m.valor.toString().toStdString();
    // The sizes pin the lists, so an item added or dropped by accident shows up here.
    EXPECT_EQ(UnidadesBionexo().itens.size(), 108);
    EXPECT_EQ(CategoriasBionexo().itens.size(), 22);
}

// ------------------------------------------------------------------------------ cost centres

struct Documento {
    // The insert has a %1 that receives the expected cost centre code. The message is the text up
    // to the document's number, which the test appends.
    const char *insert;
    const char *mensagem;
};

class CentroDeCustoDocumentos : public ::testing::TestWithParam<Documento> {};

// The code a new cost centre expects (the generator's next value) already sits on a document
// left from a deleted cost centre: the save is refused with that document's message and the
// row stays in insert state with what was typed.
TEST_P(CentroDeCustoDocumentos, NewCostCentreWhoseExpectedCodeSitsOnADocumentIsRefused)
{
    AmbienteRegistros amb;
    // GEN_ID with a step of 0 reads the generator without moving it, so the code is worked out and
    // not used up. With the generator at 20 the expected code is 21, and the include further down
    // must show the same number.
    const int esperado = le(amb.a.dbs.zelva(), "SELECT GEN_ID(GEN_CCUSTO, 0) + 1 FROM RDB$DATABASE").toInt();
    executa(amb.a.dbs.zelva(), QStringList{QString::fromUtf8(GetParam().insert).arg(esperado)});
    // The insert passes 0 as the document's key and the database numbers it, so the generators can
    // be read only after the insert. All three are read, though only the inserted document's one
    // is used.
    const int numero = le(amb.a.dbs.zelva(), "SELECT GEN_ID(GEN_ENTRA1, 0) FROM RDB$DATABASE").toInt();
    const int saida = le(amb.a.dbs.zelva(), "SELECT GEN_ID(GEN_SAIDA1, 0) FROM RDB$DATABASE").toInt();
    const int devolucao = le(amb.a.dbs.zelva(), "SELECT GEN_ID(GEN_DEV1, 0) FROM RDB$DATABASE").toInt();
    auto c = amb.abre<TCad_CCusto>(QStringLiteral("TCad_CCusto"));
    c->Acoes.executa(AcoesCadastro::Incluir);
    EXPECT_EQ(c->Tabela.fieldByName("CCUSTO").asInteger(), esperado);
    c->Tabela.fieldByName("A_NOME").setAsString(QStringLiteral("POSTO NOVO"));
    EXPECT_THROW(c->Acoes.executa(AcoesCadastro::Salvar), SilentAbort);
    const QString mensagem = QString::fromUtf8(GetParam().mensagem);
    // Entries and returns are refused with the same words, so the message can only tell an exit
    // apart. The table name in the insert separates a return from an entry.
    const int documento = mensagem.contains(u"saída")                              ? saida
                          : QString::fromUtf8(GetParam().insert).contains(u"DEV1") ? devolucao
                                                                                   : numero;
    // An assert and not an expect, because the next lines index shown[0].
    ASSERT_EQ(amb.prompter.shown.size(), 1u);
    EXPECT_EQ(amb.prompter.shown[0].kind, Prompter::Kind::Warning);
    EXPECT_EQ(amb.prompter.shown[0].text, mensagem + QString::number(documento));
    EXPECT_EQ(c->Tabela.state(), Dataset::State::Insert);
    EXPECT_EQ(c->Tabela.fieldByName("A_NOME").asString(), "POSTO NOVO");
    // The count covers the database side: the refusal has to come before anything is written, not
    // only leave the screen in insert state.
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM CCUSTO WHERE A_NOME = 'POSTO NOVO'").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    CentroDeCusto, CentroDeCustoDocumentos,
    ::testing::Values(
        Documento{
            "INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1) VALUES (0, %1, CURRENT_TIMESTAMP, "
            "CURRENT_TIMESTAMP, 1, 1)",
            "Não foi possivel modificar Centro de Custo\rpois já foi utilizada na saída: "},
        Documento{"INSERT INTO ENTRA1 (NUMERO, CCUSTO, DATA) VALUES (0, %1, CURRENT_TIMESTAMP)",
                  "Não foi possivel modificar Centro de Custo\rpois já foi utilizada na entrada: "},
        Documento{"INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1) VALUES (0, %1, CURRENT_TIMESTAMP, 1, 1)",
                  "Não foi possivel modificar Centro de Custo\rpois já foi utilizada na entrada: "}),
    [](const auto &info) {
        // The names go by position, so a document added or moved in the list above needs its name
        // changed here too.
        return std::string(info.index == 0 ? "Saida" : info.index == 1 ? "Entrada" : "Devolucao");
    });

TEST(CentroDeCusto, RenumberingOntoAUsedCodeIsRefusedAndAFreeCodeIsSaved)
{
    AmbienteRegistros amb;
    // No cost centre 900 is created. The entry alone makes the code count as used.
    executa(amb.a.dbs.zelva(), QStringList{"INSERT INTO ENTRA1 (NUMERO, CCUSTO, DATA) VALUES (0, 900, CURRENT_TIMESTAMP)"});
    auto c = amb.abre<TCad_CCusto>(QStringLiteral("TCad_CCusto"));
    ASSERT_TRUE(c->Tabela.locate("CCUSTO", 5));
    c->Acoes.executa(AcoesCadastro::Alterar);
    c->Tabela.fieldByName("CCUSTO").setAsInteger(900);
    EXPECT_THROW(c->Acoes.executa(AcoesCadastro::Salvar), SilentAbort);
    EXPECT_EQ(c->Tabela.state(), Dataset::State::Edit);
    // The refused save left the row in edit, so another code can be typed and saved without
    // starting again.
    c->Tabela.fieldByName("CCUSTO").setAsInteger(901);
    c->Acoes.executa(AcoesCadastro::Salvar);
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM CCUSTO WHERE CCUSTO = 901").toInt(), 1) << "committed at once";
    // Saving an unchanged code checks nothing.
    executa(amb.a.dbs.zelva(), QStringList{"INSERT INTO ENTRA1 (NUMERO, CCUSTO, DATA) VALUES (0, 901, CURRENT_TIMESTAMP)"});
    // The earlier refusal is cleared so that only the next save counts. An entry now uses 901, the
    // row's own code, so a check made on an unchanged code would refuse this renaming.
    amb.prompter.shown.clear();
    c->Acoes.executa(AcoesCadastro::Alterar);
    c->Tabela.fieldByName("A_NOME").setAsString(QStringLiteral("RENOMEADO"));
    c->Acoes.executa(AcoesCadastro::Salvar);
    EXPECT_TRUE(amb.prompter.shown.empty());
}

// A cost centre that exits use is refused with the register's own words, one that other
// documents use with how many; both before the question, which only a free one gets.
TEST(CentroDeCusto, DeleteIsRefusedBeforeTheQuestionForACostCentreInUse)
{
    AmbienteRegistros amb;
    // The sequence is set to 500 and the rows are inserted with code 0, so they get 501, 502 and
    // 503 in this order. The exit then takes 501 and the entry 502, while 503 stays free. The
    // numbers used below depend on that order.
    executa(amb.a.dbs.zelva(), QStringList{"ALTER SEQUENCE GEN_CCUSTO RESTART WITH 500",
         "INSERT INTO CCUSTO (CCUSTO, A_NOME, CODKANDRO, ATIVO) VALUES (0, 'COM SAIDA', '1', 'S')",
         "INSERT INTO CCUSTO (CCUSTO, A_NOME, CODKANDRO, ATIVO) VALUES (0, 'COM ENTRADA', '1', 'S')",
         "INSERT INTO CCUSTO (CCUSTO, A_NOME, CODKANDRO, ATIVO) VALUES (0, 'LIVRE', '1', 'S')",
         "INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1) VALUES (0, 501, CURRENT_TIMESTAMP, "
         "CURRENT_TIMESTAMP, 1, 1)",
         "INSERT INTO ENTRA1 (NUMERO, CCUSTO, DATA) VALUES (0, 502, CURRENT_TIMESTAMP)"});
    auto c = amb.abre<TCad_CCusto>(QStringLiteral("TCad_CCusto"));
    const struct {
        int ccusto;
        const char *recusa;
    } emUso[] = {
        {501, "Não é possivel Excluir este Registro existe 1 registro em Cadastro de Saidas"},
        {502, "Impossível excluir: este registro está em uso em 1 entrada."},
    };
    for (const auto &caso : emUso) {
        ASSERT_TRUE(c->Tabela.locate("CCUSTO", caso.ccusto));
        amb.prompter.shown.clear();
        // A yes is queued although no question should come. If the register did ask, the row would
        // be deleted and both the text check and the count would fail.
        amb.prompter.answers = {Prompter::mrYes};
        EXPECT_THROW(c->Acoes.executa(AcoesCadastro::Excluir), SilentAbort);
        EXPECT_EQ(amb.prompter.texts(), QStringList{QString::fromUtf8(caso.recusa)});
        EXPECT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CCUSTO WHERE CCUSTO = %1").arg(caso.ccusto)).toInt(), 1);
    }

    ASSERT_TRUE(c->Tabela.locate("CCUSTO", 503));
    amb.prompter.shown.clear();
    // Answering no is not an error: the action returns without throwing and the row stays.
    amb.prompter.answers = {Prompter::mrNo};
    c->Acoes.executa(AcoesCadastro::Excluir);
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM CCUSTO WHERE CCUSTO = 503").toInt(), 1) << "not confirmed";
    amb.prompter.answers = {Prompter::mrYes};
    c->Acoes.executa(AcoesCadastro::Excluir);
    // The prompter was not cleared between the two attempts, so the question is listed twice: once
    // for the no and once for the yes.
    EXPECT_EQ(amb.prompter.texts(), (QStringList{"Deseja apagar o Registro?", "Deseja apagar o Registro?"}));
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM CCUSTO WHERE CCUSTO = 503").toInt(), 0);
}

TEST(CentroDeCusto, ClientSupplierIsLookedUpAndAnEmptyCodeIsAccepted)
{
    AmbienteRegistros amb;
    // The supplier comes from the data itself, so the test holds whichever suppliers the database
    // has.
    const int fornecedor = le(amb.a.dbs.zelva(), "SELECT MIN(FORNECEDOR) FROM CADASTRO").toInt();
    const QString nome =
        le(amb.a.dbs.zelva(), QStringLiteral("SELECT NOME FROM CADASTRO WHERE FORNECEDOR = %1").arg(fornecedor)).toString();
    auto c = amb.abre<TCad_CCusto>(QStringLiteral("TCad_CCusto"));
    ASSERT_TRUE(c->Tabela.locate("CCUSTO", 2));
    c->Acoes.executa(AcoesCadastro::Alterar);
    // A reference to the dataset's own field, so the reads below see what each assignment left
    // there.
    Field &clifor = c->Tabela.fieldByName("CLIFOR");

    clifor.setAsInteger(fornecedor);
    // The name is filled in by the assignment itself, before any save.
    EXPECT_EQ(c->Tabela.fieldByName("NOME").asString(), nome);

    amb.prompter.shown.clear();
    // The refusal also comes from the assignment, so an unknown code does not wait until the save
    // to be reported.
    EXPECT_THROW(clifor.setAsInteger(987654), SilentAbort);
    EXPECT_EQ(amb.prompter.texts(), QStringList{"Fornecedor não Cadastrado!"});
    EXPECT_EQ(clifor.asInteger(), fornecedor) << "the former value stays";

    amb.prompter.shown.clear();
    // Empty text means no supplier: the code becomes null and not 0, the looked-up name is cleared
    // with it, and no message is shown.
    clifor.setAsString(QString());
    EXPECT_TRUE(clifor.isNull());
    EXPECT_TRUE(c->Tabela.fieldByName("NOME").isNull());
    EXPECT_TRUE(amb.prompter.shown.empty());
    c->Acoes.executa(AcoesCadastro::Salvar);
    EXPECT_TRUE(le(amb.a.dbs.zelva(), "SELECT CLIFOR FROM CCUSTO WHERE CCUSTO = 2").isNull());
}

// Codes of the detail lines of a laid-out listing.
QStringList codigos(const ReportDocument &doc)
{
    QStringList r;
    for (const ReportPage &p : doc.pages)
        for (size_t i = 0; i < p.bands.size(); ++i)
            if (p.bands[i].type == BandType::Detail) {
                // itemsOf() takes the band's index, which is why the loop counts and does not
                // iterate over the bands. The code has to be the first item of the detail band, or
                // this helper would return another column. Bands without items are skipped.
                const auto itens = p.itemsOf(int(i));
                if (!itens.empty())
                    r << itens.front()->text;
            }
    return r;
}

TEST(CentroDeCusto, FullListingLeavesOutCodesZeroAndOneAndActiveListingKeepsOne)
{
    AmbienteRegistros amb;
    // Restarting at -1 makes the next value 0, which is how a row coded 0 gets in although the
    // insert's 0 is replaced by the generator. The sequence is then moved on to 20, and cost
    // centre 7 is made inactive for the second listing.
    executa(amb.a.dbs.zelva(), QStringList{"ALTER SEQUENCE GEN_CCUSTO RESTART WITH -1",
                 "INSERT INTO CCUSTO (CCUSTO, A_NOME, CODKANDRO, ATIVO) VALUES (0, 'ZERO', '1', 'S')",
                 "ALTER SEQUENCE GEN_CCUSTO RESTART WITH 20", "UPDATE CCUSTO SET ATIVO = 'N' WHERE CCUSTO = 7"});
    auto c = amb.abre<TCad_CCusto>(QStringLiteral("TCad_CCusto"));
    const QStringList todos = codigos(c->Imprime());
    // The two rows missing from the full listing are codes 0 and 1. Inactive rows are printed, so
    // 7 is still there.
    EXPECT_EQ(todos.size(), le(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM CCUSTO").toInt() - 2);
    EXPECT_FALSE(todos.contains("0"));
    EXPECT_FALSE(todos.contains("1"));
    EXPECT_TRUE(todos.contains("7"));
    EXPECT_FALSE(c->Listagem().Consulta.active()) << "closed after the run";

    c->SomenteAtivos = true;
    const QStringList ativos = codigos(c->Imprime());
    EXPECT_TRUE(ativos.contains("0"));
    EXPECT_TRUE(ativos.contains("1"));
    EXPECT_FALSE(ativos.contains("7"));
    EXPECT_EQ(c->Listagem().sql().value(1), "WHERE ATIVO = 'S'");
}

TEST(CentroDeCusto, TitleClickSortsDescendingThenAscending)
{
    AmbienteRegistros amb;
    auto c = amb.abre(QStringLiteral("TCad_CCusto"));
    c->OrdenaPor(QStringLiteral("CCUSTO.A_NOME"));
    // The first three lines of the statement are skipped. The order takes two lines of its own,
    // the column and then the direction, and the first click on a column gives DESC.
    EXPECT_EQ(c->Tabela.selectSql().mid(3), (QStringList{"ORDER BY CCUSTO.A_NOME", "DESC"}));
    const QString ultimo = le(amb.a.dbs.zelva(), "SELECT MAX(A_NOME) FROM CCUSTO").toString();
    // With the names in descending order the first row must hold the greatest name.
    c->Tabela.first();
    EXPECT_EQ(c->Tabela.fieldByName("A_NOME").asString(), ultimo);
    c->OrdenaPor(QStringLiteral("CCUSTO.A_NOME"));
    EXPECT_EQ(c->Tabela.selectSql().mid(3), (QStringList{"ORDER BY CCUSTO.A_NOME", "ASC"}));
    // Only a column name reaches the statement.
    c->OrdenaPor(QStringLiteral("A_NOME; DELETE FROM CCUSTO"));
    // A refused column changes nothing at all: the former column stays and the direction does not
    // flip.
    EXPECT_EQ(c->Tabela.selectSql().mid(3), (QStringList{"ORDER BY CCUSTO.A_NOME", "ASC"}));
}

TEST(CentroDeCusto, GoToCodeFindsTheCodeAndAMissingOneSaysNothing)
{
    AmbienteRegistros amb;
    auto c = amb.abre(QStringLiteral("TCad_CCusto"));
    // The cases share one window, so each starts where the one before it stopped. "12" moves to
    // 12. Then "999", an empty answer and a cancelled box leave the cursor there. " 3 " is
    // accepted despite its spaces, and "abc" leaves it on 3.
    const struct {
        std::optional<QString> resposta;
        int codigo;
    } casos[] = {{QStringLiteral("12"), 12}, {QStringLiteral("999"), 12}, {QString(), 12},
                 {std::nullopt, 12},         {QStringLiteral(" 3 "), 3},  {QStringLiteral("abc"), 3}};
    for (const auto &caso : casos) {
        amb.prompter.inputs = {caso.resposta};
        c->Acoes.executa(AcoesCadastro::BuscaCodigo);
        EXPECT_EQ(c->Tabela.fieldByName("CCUSTO").asInteger(), caso.codigo)
            << caso.resposta.value_or("-").toStdString();
        // The prompt is checked in the failing cases too, which proves that the question was asked
        // and the cursor did not stay put for some other reason.
        EXPECT_EQ(amb.prompter.asked.back().prompt, "Codigo do Centro de Custo");
    }
    EXPECT_TRUE(amb.prompter.shown.empty());
}

TEST(CentroDeCusto, NewCostCentreTakesItsDefaults)
{
    AmbienteRegistros amb;
    auto c = amb.abre(QStringLiteral("TCad_CCusto"));
    c->Acoes.executa(AcoesCadastro::Incluir);
    EXPECT_EQ(c->Tabela.fieldByName("CODKANDRO").asString(), "1");
    EXPECT_EQ(c->Tabela.fieldByName("MOVIMENTAESTOQUE").asString(), "S");
    EXPECT_EQ(c->Tabela.fieldByName("ATIVO").asString(), "S");
    EXPECT_EQ(c->Acoes.estado(), "Incluindo...");
    c->Tabela.fieldByName("A_NOME").setAsString(QStringLiteral("NOVO POSTO"));
    // A lower-case n is typed on purpose: the row must reach the database with N.
    c->Tabela.fieldByName("MOVIMENTAESTOQUE").setAsString(QStringLiteral("n"));
    c->Acoes.executa(AcoesCadastro::Salvar);
    // After the save the cursor is still on the new row, under the code it was given.
    EXPECT_EQ(c->Tabela.fieldByName("A_NOME").asString(), "NOVO POSTO");
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT MOVIMENTAESTOQUE FROM CCUSTO WHERE A_NOME = 'NOVO POSTO'").toString(), "N");
}

// ---------------------------------------------------------------- units, substances, labs

TEST(Medidas, SavedNewUnitLeavesTheCursorOnItAndIsCommitted)
{
    AmbienteRegistros amb;
    auto c = amb.abre(QStringLiteral("TCad_Medidas"));
    c->Acoes.executa(AcoesCadastro::Incluir);
    EXPECT_TRUE(c->Tabela.fieldByName("UNIDADE").isNull()) << "no expected code: the trigger gives it";
    c->Tabela.fieldByName("NOME").setAsString(QStringLiteral("AAA AMPOLA NOVA"));
    c->Tabela.fieldByName("FATOR").setAsInteger(10);
    // "028 - Ampola" is stored as 28, without its leading zero, as the query below reads it back.
    c->Tabela.fieldByName("BIONEXO_COD").setValue(UnidadesBionexo().valorDoItem(QStringLiteral("028 - Ampola")));
    c->Acoes.executa(AcoesCadastro::Salvar);
    EXPECT_EQ(c->Tabela.fieldByName("NOME").asString(), "AAA AMPOLA NOVA");
    const int unidade = c->Tabela.fieldByName("UNIDADE").asInteger();
    // The key given by the database must be read back into the row, so the field is compared with
    // the generator's current value.
    EXPECT_EQ(unidade, le(amb.a.dbs.zelva(), "SELECT GEN_ID(GEN_MEDIDAS, 0) FROM RDB$DATABASE").toInt());
    EXPECT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("SELECT BIONEXO_COD FROM MEDIDAS WHERE UNIDADE = %1").arg(unidade)).toString(),
              "28");

    // Name and factor are required.
    c->Acoes.executa(AcoesCadastro::Incluir);
    // The name is given and the factor is not, so only the factor can cause this refusal. The row
    // stays in insert with what was typed.
    c->Tabela.fieldByName("NOME").setAsString(QStringLiteral("SEM FATOR"));
    EXPECT_ANY_THROW(c->Acoes.executa(AcoesCadastro::Salvar));
    EXPECT_EQ(c->Tabela.state(), Dataset::State::Insert);
}

TEST(Substancia, DescriptionIsUpperCasedForPlainLettersOnly)
{
    AmbienteRegistros amb;
    auto c = amb.abre(QStringLiteral("TCad_Substancia"));
    // Read before the include starts. Unlike the units above, this register shows the code it
    // expects while the row is still new.
    const int esperado = le(amb.a.dbs.zelva(), "SELECT GEN_ID(GEN_SUBSTANCIAS, 0) + 1 FROM RDB$DATABASE").toInt();
    c->Acoes.executa(AcoesCadastro::Incluir);
    EXPECT_EQ(c->Tabela.fieldByName("SUB_CODIX").asInteger(), esperado) << "the expected code is shown";
    // Only the unaccented letters change, so á and í stay lower case in the text read back below.
    c->Tabela.fieldByName("SUB_DESC").setAsString(QStringLiteral("ácido acetilsalicílico"));
    c->Acoes.executa(AcoesCadastro::Salvar);
    EXPECT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("SELECT SUB_DESC FROM SUBSTANCIAS WHERE SUB_CODIX = %1").arg(esperado)).toString(),
              "áCIDO ACETILSALICíLICO");
}

TEST(Laboratorio, RowsAreCommittedAtOnceAndFoundByTheStartOfCodeOrName)
{
    AmbienteRegistros amb;
    // The table is emptied first, so a search can only land on the rows this test puts there.
    executa(amb.a.dbs.fatura(),
            QStringList{"DELETE FROM LABORA", "INSERT INTO LABORA (LAB_CODI, LAB_DESC) VALUES ('EMS', 'EMS SIGMA PHARMA')",
                 "INSERT INTO LABORA (LAB_CODI, LAB_DESC) VALUES ('ABB', 'abbott laboratórios')",
                 "INSERT INTO LABORA (LAB_CODI, LAB_DESC) VALUES ('ACH', 'ACHÉ')"});
    auto c = amb.abre(QStringLiteral("TCad_Laboratorio"));
    c->Tabela.append();
    c->Tabela.fieldByName("LAB_CODI").setAsString(QStringLiteral("BIO"));
    c->Tabela.fieldByName("LAB_DESC").setAsString(QStringLiteral("BIOLAB SANUS"));
    c->Tabela.post();
    // post() is the only step taken: no save action follows it, and the row must be in the table
    // already.
    EXPECT_EQ(conta(amb.a.dbs.fatura(), "SELECT COUNT(*) FROM LABORA WHERE LAB_CODI = 'BIO'"), 1);

    // Case does not matter in either direction: "bio" finds BIOLAB SANUS and "AC" finds ACHÉ. The
    // search runs on the column it is given, so "e" is compared with the codes and finds EMS.
    const struct {
        const char *campo;
        const char *texto;
        const char *codigo;
    } buscas[] = {
        {"LAB_DESC", "ab", "ABB"}, {"LAB_DESC", "AC", "ACH"}, {"LAB_CODI", "e", "EMS"}, {"LAB_DESC", "bio", "BIO"}};
    for (const auto &b : buscas) {
        EXPECT_TRUE(c->LocalizaPorInicio(b.campo, b.texto)) << b.texto;
        EXPECT_EQ(c->Tabela.fieldByName("LAB_CODI").asString(), b.codigo) << b.texto;
    }
    // With no match the result is false, so the caller can tell that nothing was found.
    EXPECT_FALSE(c->LocalizaPorInicio("LAB_DESC", "xyz"));
}

TEST(FormaPagto, RowSavedInTheGridIsCommittedAtOnce)
{
    AmbienteRegistros amb;
    auto c = amb.abre(QStringLiteral("TFormaPagto"));
    // The row is added through the dataset, as the grid does it, and post() alone must commit it.
    c->Tabela.append();
    c->Tabela.fieldByName("CODIGO").setAsString(QStringLiteral("09"));
    c->Tabela.fieldByName("NOME").setAsString(QStringLiteral("PIX"));
    c->Tabela.post();
    EXPECT_EQ(conta(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM FORMAPAGAMENTO WHERE NOME = 'PIX'"), 1);
}

// A reason typed here and one saved by another workstation get distinct keys from the
// database; activating the window again lists the other's; a name longer than the column is
// refused with nothing saved.
TEST(Motivos, KeysComeFromTheDatabaseAndOtherWorkstationsRowsAppearOnActivation)
{
    AmbienteRegistros amb;
    for (const char *classe : {"TMotivoCompra", "TMotivoDevolucao"}) {
        // The table's name comes from the member's own entry, so one body serves both reasons
        // registers.
        const QString tabela = membroCadastro(QString::fromLatin1(classe)).tabela;
        auto c = amb.abre(QString::fromLatin1(classe));
        c->Tabela.append();
        c->Tabela.fieldByName("NOME").setAsString(QStringLiteral("PELA TELA"));
        c->Tabela.post();
        // The other workstation's row is inserted behind the dataset's back, with 0 as its key for
        // the database to replace.
        executa(amb.a.dbs.zelva(), QStringList{QStringLiteral("INSERT INTO %1 (INDICE, NOME) VALUES (0, 'OUTRA ESTACAO')").arg(tabela)});
        // Counting distinct keys gives 2 only if the two rows were numbered apart. A shared key
        // would give 1.
        EXPECT_EQ(conta(amb.a.dbs.zelva(),
                                     QStringLiteral("SELECT COUNT(DISTINCT INDICE) FROM %1 WHERE NOME IN "
                                                    "('PELA TELA', 'OUTRA ESTACAO')")
                                         .arg(tabela)),
                  2)
            << classe;
        // Until this call the open dataset does not have to know the other row, so finding it
        // afterwards shows that activation reads the table again.
        c->Ativa();
        EXPECT_TRUE(c->LocalizaPorInicio(QStringLiteral("NOME"), QStringLiteral("OUTRA"))) << classe;

        const int antes = conta(amb.a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela));
        c->Tabela.append();
        c->Tabela.fieldByName("NOME").setAsString(QString(41, u'X'));
        EXPECT_ANY_THROW(c->Tabela.post()) << classe;
        // The refused row is still pending in the dataset, so it is dropped before the table is
        // counted.
        c->Tabela.cancel();
        EXPECT_EQ(conta(amb.a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)), antes)
            << classe;
    }
}

// A class's letter changed in the grid updates the row of its old letter, and the change is
// seen from another connection; a letter already used is refused by the key.
TEST(CurvaABC, ChangedLetterUpdatesTheRowOfTheOldOneAndADuplicateIsRefused)
{
    AmbienteRegistros amb;
    auto c = amb.abre(QStringLiteral("TCad_CurvaABC"));
    // The row is found by its letter, which is also the key that changes. The update therefore has
    // to look for C, the old value, and not for D.
    ASSERT_TRUE(c->Tabela.locate(QStringLiteral("ABC"), QStringLiteral("C")));
    c->Tabela.edit();
    c->Tabela.fieldByName("ABC").setAsString(QStringLiteral("D"));
    c->Tabela.fieldByName("PERCENTUAL").setValue(7.5);
    c->Tabela.post();
    // The whole table is read as one text, so the check fails both when C is left behind and when
    // D is added as a fourth row. The cast fixes two decimals, which makes 7.5 read 7.50.
    EXPECT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("SELECT LIST(ABC || ':' || CAST(PERCENTUAL AS NUMERIC(9,2)), ' ') FROM "
                                    "(SELECT * FROM CLASSEABC ORDER BY ABC)"))
                  .toString(),
              QStringLiteral("A:80.00 B:15.00 D:7.50"));

    c->Tabela.append();
    c->Tabela.fieldByName("ABC").setAsString(QStringLiteral("A"));
    EXPECT_ANY_THROW(c->Tabela.post());
    c->Tabela.cancel();
    // Still three rows: the second A was refused, and the change from C to D added none.
    EXPECT_EQ(conta(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM CLASSEABC"), 3);
}

} // namespace

namespace {

// The lookup dialog answers `resposta` and records the kinds asked.
struct ConsultaFixa {
    // No value stands for a dialog closed without a choice.
    std::optional<QVariant> resposta;
    QStringList tipos;
    void instala(CadastroSimples &c)
    {
        // The answer is read at the time of the call, so a test can change resposta between
        // lookups without installing again. The lambda holds this object's address, so the object
        // must stay in place for as long as the register may call it.
        c.consulta = [this](const QString &tipo) {
            tipos << tipo;
            return resposta;
        };
    }
};

TEST(CentroDeCusto, ClientSupplierChosenInTheLookupIsSavedAtOnceAndF3GoesToTheChosenCode)
{
    AmbienteRegistros amb;
    const int fornecedor = le(amb.a.dbs.zelva(), "SELECT MIN(FORNECEDOR) FROM CADASTRO").toInt();
    auto c = amb.abre<TCad_CCusto>(QStringLiteral("TCad_CCusto"));
    ConsultaFixa consulta;
    consulta.instala(*c);
    ASSERT_TRUE(c->Tabela.locate("CCUSTO", 6));

    consulta.resposta = std::nullopt;
    // A cancelled lookup must not even put the row in edit.
    c->BotaoConsulta("CLIFOR");
    EXPECT_EQ(c->Tabela.state(), Dataset::State::Browse) << "cancelled: nothing changes";
    consulta.resposta = fornecedor;
    // On a row that is only being browsed, the button edits, fills in and saves by itself. The
    // state is back to browse and the supplier is in the table without a save action.
    c->BotaoConsulta("CLIFOR");
    EXPECT_EQ(c->Tabela.state(), Dataset::State::Browse);
    EXPECT_EQ(conta(
                  amb.a.dbs.zelva(),
                  QStringLiteral("SELECT COUNT(*) FROM CCUSTO WHERE CCUSTO = 6 AND CLIFOR = %1").arg(fornecedor)),
              1);

    // Each case starts from the row the one before it reached. 9 moves there, a cancel and a code
    // of 0 both leave the cursor on 9, and 12 moves it on.
    const struct {
        std::optional<QVariant> resposta;
        int codigo;
    } casos[] = {{QVariant(9), 9}, {std::nullopt, 9}, {QVariant(0), 9}, {QVariant(12), 12}};
    for (const auto &caso : casos) {
        consulta.resposta = caso.resposta;
        c->Acoes.executa(AcoesCadastro::BuscaNome);
        EXPECT_EQ(c->Tabela.fieldByName("CCUSTO").asInteger(), caso.codigo);
    }
    // The two CLIFOR lookups ask for suppliers and the four searches ask for cost centres. The
    // cancelled ones are recorded too.
    EXPECT_EQ(consulta.tipos, (QStringList{"Fornecedor", "Fornecedor", "CCUSTO", "CCUSTO", "CCUSTO", "CCUSTO"}));
}

TEST(Classes, NatureAndAccountLookupsEditTheRowAndACancelLeavesItInEdit)
{
    AmbienteRegistros amb;
    auto c = amb.abre(QStringLiteral("TTipoProduto"));
    ConsultaFixa consulta;
    consulta.instala(*c);
    consulta.resposta = 4101;
    // Unlike the cost centre's supplier, the choice made here is not saved at once: the row stays
    // in edit until the save action below.
    c->BotaoConsulta("NATUREZA");
    EXPECT_EQ(c->Tabela.state(), Dataset::State::Edit);
    EXPECT_EQ(c->Tabela.fieldByName("NATUREZA").asString(), "4101");
    consulta.resposta = std::nullopt;
    // The row is already in edit from the lookup before, and cancelling this one must neither save
    // it nor undo it.
    c->BotaoConsulta("DEBITO");
    EXPECT_EQ(c->Tabela.state(), Dataset::State::Edit);
    consulta.resposta = 123;
    c->BotaoConsulta("CREDITO");
    c->Acoes.executa(AcoesCadastro::Salvar);
    // No row was located, so the test relies on the register opening on class 1.
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT CREDITO FROM CLASSES WHERE CLASSE = 1").toInt(), 123);
    // The nature field opens the CUSTOS lookup, while the debit and credit accounts share the
    // Resumido one.
    EXPECT_EQ(consulta.tipos, (QStringList{"CUSTOS", "Resumido", "Resumido"}));
}

} // namespace
