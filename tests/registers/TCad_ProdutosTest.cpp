// The product register: the save's checks and messages, the billing mirror on both sides, the
// keys taken by two workstations, deletion, deactivation and renumbering, names, navigation
// helpers and the audit text.

#include "ProdutosAmbiente.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"

namespace {

using A = AcoesCadastro;

// Exercises the register's logic over two databases: a product lives in PRODUTOS (zelva) and has a
// mirror under the same number in MATMED (fatura), with one generator on each side. Tests act
// through Acoes.executa and the click and exit handlers, with answers queued in the prompter
// beforehand. They then read the tables back by SQL, so what is checked is what was stored and not
// just what the screen holds. Much of the file guards one rule: both sides keep the same number,
// and a refused action leaves neither side changed.
class TCad_ProdutosTest : public ProdutosAmbiente {};

// ---------------------------------------------------------------- save order

struct CasoGravacao {
    // Goes into A_NOME as it stands; a name of blanks counts as missing.
    const char *nome;
    // A null QVariant leaves the field empty. The same goes for embalagem.
    QVariant classe;
    QVariant embalagem;
    const char *mensagem;
};

// Runs the refused save once for every row of CasoGravacao.
class OrdemDaGravacao : public ProdutosAmbiente, public ::testing::WithParamInterface<CasoGravacao> {};

TEST_P(OrdemDaGravacao, EachMissingFieldStopsTheSaveBeforeAnythingIsWritten)
{
    const CasoGravacao c = GetParam();
    TCad_Produtos &t = abre();
    QStringList focos;
    QObject::connect(&t, &TCad_Produtos::focaCampo, [&](const QString &f) { focos << f; });
    // Read before the include, so the comparison also proves that neither opening the new record
    // nor the refused save uses up a number.
    const qint64 produtos = generator("zelva", "GEN_PRODUTO"), matmed = generator("fatura", "GEN_MATMED");
    const QVariant linhas = le(a.dbs.fatura(), "SELECT COUNT(*) FROM MATMED");
    t.Acoes.executa(A::Incluir);
    // Drops any focus request made by the include itself; the single one expected later then
    // belongs to the save.
    focos.clear();
    t.Produtos.fieldByName("A_NOME").setAsString(QString::fromUtf8(c.nome));
    t.Produtos.fieldByName("TIPO").setValue(c.classe);
    t.Produtos.fieldByName("COD_EMBALAGEM").setValue(c.embalagem);
    EXPECT_THROW(t.Acoes.executa(A::Salvar), SilentAbort);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown[0].text, QString::fromUtf8(c.mensagem));
    EXPECT_EQ(a.prompter.shown[0].kind, Prompter::Kind::Error);
    EXPECT_EQ(focos.size(), 1);
    // The record stays in Insert, so the user can fill in the missing field and save again.
    EXPECT_EQ(t.Produtos.state(), Dataset::State::Insert);
    EXPECT_EQ(generator("zelva", "GEN_PRODUTO"), produtos);
    EXPECT_EQ(generator("fatura", "GEN_MATMED"), matmed);
    EXPECT_EQ(le(a.dbs.fatura(), "SELECT COUNT(*) FROM MATMED"), linhas);
}

// The rows fix the order of the checks: name, then class, then packaging. The first lacks all
// three and reports just the name; "GAZE" without class or packaging reports the class; with class
// 1 it reports the packaging.
INSTANTIATE_TEST_SUITE_P(
    Produtos, OrdemDaGravacao,
    ::testing::Values(CasoGravacao{"", QVariant(), QVariant(), "Campo Nome é necessário preenchimento"},
                      CasoGravacao{"   ", 1, 1, "Campo Nome é necessário preenchimento"},
                      CasoGravacao{"GAZE", QVariant(), QVariant(), "Campo Classificação é necessário preenchimento"},
                      CasoGravacao{"GAZE", 1, QVariant(), "Campo embalagem é necessário preenchimento"}));

TEST_F(TCad_ProdutosTest, AProductRefusedByTheDatabaseLeavesNoMirrorBehind)
{
    // The three fields the register checks itself are filled in and the group is left out, so the
    // refusal comes from the data side, after those checks have passed.
    TCad_Produtos &t = abre();
    const QVariant linhas = le(a.dbs.fatura(), "SELECT COUNT(*) FROM MATMED");
    t.Acoes.executa(A::Incluir);
    t.Produtos.fieldByName("A_NOME").setAsString("SEM GRUPO");
    t.Produtos.fieldByName("TIPO").setValue(1);
    t.Produtos.fieldByName("COD_EMBALAGEM").setValue(1);
    EXPECT_THROW(t.Acoes.executa(A::Salvar), DataError) << "the group is required";
    EXPECT_EQ(t.Produtos.state(), Dataset::State::Insert);
    // An extra row here would be a billing item with no product behind it.
    EXPECT_EQ(le(a.dbs.fatura(), "SELECT COUNT(*) FROM MATMED"), linhas);
    // Completed, the same product saves with its mirror.
    t.Produtos.fieldByName("GRUPO").setValue(1);
    t.Acoes.executa(A::Salvar);
    // Read after the save, which settles the number; the one shown while inserting is a forecast.
    const qint64 n = t.NumeroAtual();
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT A_NOME FROM MATMED WHERE CODIGOMM = %1").arg(n)).toString(), "SEM GRUPO");
}

TEST_F(TCad_ProdutosTest, ANewProductGetsItsDefaultsAndItsMirrorTheSameNumber)
{
    TCad_Produtos &t = abre();
    t.Acoes.executa(A::Incluir);
    EXPECT_EQ(t.Produtos.fieldByName("CODPUBLICO").asString(), ".");
    EXPECT_EQ(t.Produtos.fieldByName("ATIVO").asString(), "S");
    EXPECT_EQ(t.Produtos.fieldByName("PADRAO").asString(), "S");
    EXPECT_EQ(t.Produtos.fieldByName("PODEPACIENTE").asString(), "S");
    EXPECT_EQ(t.Produtos.fieldByName("CONTROLADO").asString(), "N");
    EXPECT_EQ(t.Produtos.fieldByName("CONVERSORUNIDADE").asFloat(), 1.0);
    EXPECT_EQ(t.Produtos.fieldByName("USER1").asInteger(), 1);
    // The number shown is the generator's value plus one, without advancing it. Two inserts open
    // at once can therefore show the same number.
    EXPECT_EQ(t.Produtos.fieldByName("NUMERO").asLargeInt(), generator("zelva", "GEN_PRODUTO") + 1);
    t.Produtos.cancel();

    const qint64 n = incluiProduto(t, "LUVA DE PROCEDIMENTO M", 4);
    ASSERT_GT(n, 0);
    EXPECT_EQ(t.Produtos.state(), Dataset::State::Browse);
    // The columns are joined in one text. In SQL a null in any of them makes the whole text null,
    // so a column left unfilled fails the comparison too. The code 72000008 comes from the
    // grouping of class 4.
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT A_NOME || '|' || A_RESUMO || '|' || A_CODAMB || '|' || MAXDIA || '|' "
                                          "|| A_ATIVO FROM MATMED WHERE CODIGOMM = %1")
                               .arg(n))
                  .toString(),
              "LUVA DE PROCEDIMENTO M|LUVA DE PROCEDIMENTO M|72000008|999|S");
    // One save must advance both generators equally, or the next product and its mirror would
    // part.
    EXPECT_EQ(generator("zelva", "GEN_PRODUTO"), generator("fatura", "GEN_MATMED"));
}

// ---------------------------------------------------------------- billing codes

TEST(CodigosDoEspelho, ByClassNumberOnAVisitAndByGroupingOnInclusion)
{
    // classe and agrupamento are the inputs of CodAmbPorClasse, the rule used when a visit creates
    // a missing mirror.
    struct Caso {
        int classe;
        const char *agrupamento;
        const char *esperado;
    };
    // Some classes have a fixed code that wins over the grouping: 0, 3 and 4 give 72140011, 6 to 8
    // give 72140046, 19 and 20 give 72000000. For classes 12 and 21 the grouping decides, trimmed
    // and cut to eight characters, so "123456789" gives "12345678". Classes 9 and 12 with an empty
    // grouping give "00000000".
    for (const Caso &c : {Caso{0, "72000009", "72140011"}, Caso{3, "", "72140011"}, Caso{4, "72000008", "72140011"},
                          Caso{5, "72000001", "72000001"}, Caso{6, "", "72140046"}, Caso{7, "X", "72140046"},
                          Caso{8, "", "72140046"}, Caso{9, "", "00000000"}, Caso{12, "", "00000000"},
                          Caso{12, " 72000002 ", "72000002"}, Caso{19, "", "72000000"}, Caso{20, "72140011", "72000000"},
                          Caso{21, "123456789", "12345678"}}) {
        SCOPED_TRACE(c.classe);
        EXPECT_EQ(TCad_Produtos::CodAmbPorClasse(c.classe, c.agrupamento), c.esperado);
    }
    struct Inclusao {
        const char *agrupamento;
        const char *esperado;
    };
    // On inclusion the class number plays no part. Seven groupings are accepted and returned
    // without outer blanks; an unknown one such as "72000003", or an empty one, gives "99999999".
    // So class 4 can get 72000008 here and 72140011 on a visit.
    for (const Inclusao &c : {Inclusao{"72140011", "72140011"}, Inclusao{"72140046 ", "72140046"},
                              Inclusao{"72000000", "72000000"}, Inclusao{"72000001", "72000001"},
                              Inclusao{"72000002", "72000002"}, Inclusao{"72000008", "72000008"},
                              Inclusao{"72000009", "72000009"}, Inclusao{"72000003", "99999999"},
                              Inclusao{"", "99999999"}}) {
        SCOPED_TRACE(c.agrupamento);
        EXPECT_EQ(TCad_Produtos::CodAmbInclusao(c.agrupamento), c.esperado);
    }
}

TEST_F(TCad_ProdutosTest, VisitingAProductWithoutMirrorCreatesItUnderTheProductsNumber)
{
    // The last argument leaves the mirror out, so the product starts alone.
    const qint64 n = criaProduto(QStringLiteral("SORO FISIOLÓGICO 0,9% 500 ML"), 3, false);
    // Puts the billing generator below the product's number. Creating the mirror under a given
    // number does not move a generator by itself, so the register has to raise it.
    executa(a.dbs.fatura(), "SET GENERATOR GEN_MATMED TO 5");
    TCad_Produtos &t = abre();
    // Opening the product is enough to create the mirror; nothing is saved by the user here.
    ASSERT_TRUE(t.AbreProduto(n));
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT A_NOME || '|' || A_CODAMB || '|' || A_ATIVO || '|' || MAXDIA "
                                          "FROM MATMED WHERE CODIGOMM = %1")
                               .arg(n))
                  .toString(),
              QStringLiteral("SORO FISIOLÓGICO 0,9% 500 ML|72140011|S|999"));
    EXPECT_EQ(t.NomeFaturamento, QStringLiteral("SORO FISIOLÓGICO 0,9% 500 ML"));
    EXPECT_GE(generator("fatura", "GEN_MATMED"), n) << "the billing system's next item cannot take the number";
    EXPECT_EQ(generator("fatura", "GEN_MATMED"), generator("zelva", "GEN_PRODUTO"));
}

// ---------------------------------------------------------------- keys

TEST_F(TCad_ProdutosTest, IncludeAlignsTheLowerGeneratorFirst)
{
    // The sides start 20 apart. The lower one is raised to 1200, so the number forecast is 1201
    // and not 1181, which may already be taken in the billing system.
    executa(a.dbs.fatura(), "SET GENERATOR GEN_MATMED TO 1200");
    executa(a.dbs.zelva(), "SET GENERATOR GEN_PRODUTO TO 1180");
    TCad_Produtos &t = abre();
    t.Acoes.executa(A::Incluir);
    EXPECT_EQ(generator("zelva", "GEN_PRODUTO"), 1200);
    EXPECT_EQ(t.Produtos.fieldByName("NUMERO").asLargeInt(), 1201);
    t.Produtos.cancel();
    // The cancelled insert used up no number, so the next saved product still gets 1201.
    EXPECT_EQ(incluiProduto(t, QStringLiteral("ALGODÃO HIDRÓFILO 500 G"), 2), 1201);
    EXPECT_EQ(le(a.dbs.fatura(), "SELECT A_NOME FROM MATMED WHERE CODIGOMM = 1201").toString(), QStringLiteral("ALGODÃO HIDRÓFILO 500 G"));
}

TEST_F(TCad_ProdutosTest, TwoWorkstationsIncludingAtOnceGetDistinctKeysOnBothSides)
{
    TCad_Produtos &a1 = abre();
    // A second pair of connections to the same files, with a transaction and a register of their
    // own, plays the other workstation.
    Database zelva2(QStringLiteral("zelva")), fatura2(QStringLiteral("fatura"));
    zelva2.setPath(a.dbs.path("zelva"));
    fatura2.setPath(a.dbs.path("fatura"));
    Transaction tr2(zelva2);
    auto b = std::make_unique<TCad_Produtos>(tr2, fatura2);
    // This register is built by hand, so the two start-up calls are made here, create before
    // activate.
    b->FormCreate();
    b->FormActivate();

    a1.Acoes.executa(A::Incluir);
    b->Acoes.executa(A::Incluir);
    EXPECT_EQ(a1.Produtos.fieldByName("NUMERO").asLargeInt(), b->Produtos.fieldByName("NUMERO").asLargeInt())
        << "both expect the same number";
    // Fills in what the save demands. Leaving the name box also gives the empty billing name its
    // value.
    auto preenche = [](TCad_Produtos &t, const QString &nome) {
        t.Produtos.fieldByName("A_NOME").setAsString(nome);
        t.w_NomeExit();
        t.Produtos.fieldByName("TIPO").setValue(2);
        t.Produtos.fieldByName("GRUPO").setValue(1);
        t.Produtos.fieldByName("COD_EMBALAGEM").setValue(1);
    };
    preenche(a1, "ESPARADRAPO 10 CM");
    preenche(*b, "MICROPORE 25 MM");
    a1.Acoes.executa(A::Salvar);
    // The billing system adds an item of its own without a key meanwhile.
    executa(a.dbs.fatura(), "INSERT INTO MATMED (A_NOME) VALUES ('ITEM DO FATURAMENTO')");
    // The number shown to b has been taken by a1, and the billing system may have used another
    // since. The save must therefore fetch a fresh number that is free on both sides.
    b->Acoes.executa(A::Salvar);

    const qint64 na = a1.NumeroAtual(), nb = b->NumeroAtual();
    EXPECT_NE(na, nb);
    const qint64 faturamento = le(a.dbs.fatura(), "SELECT CODIGOMM FROM MATMED WHERE A_NOME = 'ITEM DO FATURAMENTO'").toLongLong();
    EXPECT_NE(faturamento, na);
    EXPECT_NE(faturamento, nb);
    // Having two numbers is not enough: under each of them, product and mirror must carry the same
    // name.
    for (auto [n, nome] : {std::pair{na, "ESPARADRAPO 10 CM"}, std::pair{nb, "MICROPORE 25 MM"}}) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = %1").arg(n)).toString(), nome);
        EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT A_NOME FROM MATMED WHERE CODIGOMM = %1").arg(n)).toString(), nome);
    }
    b.reset();
}

TEST_F(TCad_ProdutosTest, TheHeadquartersCatalogueRaisesBothGeneratorsToItsHighest)
{
    // An empty set of databases plays the headquarters. It holds no products, so 7000 can only
    // come from its generator.
    TestDatabases sede(TestDatabases::Content::Empty);
    sede.zelva().executeImmediate("SET GENERATOR GEN_PRODUTO TO 7000");
    // The fixture just borrows this pointer, and both it and the parameter have to be set before
    // abre() builds the register.
    externo = &sede.zelva();
    parametroEmpresa("ProdutosEExterno", "S");
    TCad_Produtos &t = abre();
    EXPECT_TRUE(t.AjustaGenerator());
    EXPECT_EQ(generator("zelva", "GEN_PRODUTO"), 7000);
    EXPECT_EQ(generator("fatura", "GEN_MATMED"), 7000);
    // The register is destroyed here because sede is a local and goes away at the end of the test,
    // before the fixture's members do.
    tela.reset();
}

// ---------------------------------------------------------------- delete, deactivate, renumber

TEST_F(TCad_ProdutosTest, DeleteIsRefusedForAProductWithMovementAndTakesTheMirrorOtherwise)
{
    const qint64 comSaida = criaProduto("PRODUTO COM SAIDA");
    // The line has quantity 0 and hangs on an existing exit document. Its mere presence counts as
    // movement, whatever its amount.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, FATOR, MOVSTOK, CODIGO, USER1) "
                                    "SELECT FIRST 1 0, CODSAIDA, %1, 0, 0, 1, '1', 1, 1 FROM SAIDA1")
                         .arg(comSaida));
    const qint64 livre = criaProduto("PRODUTO SEM MOVIMENTO");
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(comSaida));
    a.prompter.answers = {Prompter::mrOk};
    t.Acoes.executa(A::Excluir);
    // The confirmation is asked before the movement check, so the user says OK and then reads the
    // refusal.
    EXPECT_EQ(a.prompter.texts(), (QStringList{"Deseja apagar o Registro?", "Impossível excluir Produto c/ Movimentação"}));
    EXPECT_EQ(a.prompter.shown[1].kind, Prompter::Kind::Warning);
    EXPECT_FALSE(le(a.dbs.zelva(), QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE NUMERO = %1").arg(comSaida)).isNull());

    ASSERT_TRUE(t.AbreProduto(livre));
    // Cancel must keep the product even though nothing else stands in the way; the OK after it
    // removes product and mirror.
    a.prompter.answers = {Prompter::mrCancel};
    t.Acoes.executa(A::Excluir);
    EXPECT_FALSE(le(a.dbs.zelva(), QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE NUMERO = %1").arg(livre)).isNull());
    a.prompter.answers = {Prompter::mrOk};
    t.Acoes.executa(A::Excluir);
    EXPECT_TRUE(le(a.dbs.zelva(), QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE NUMERO = %1").arg(livre)).isNull());
    EXPECT_TRUE(le(a.dbs.fatura(), QStringLiteral("SELECT CODIGOMM FROM MATMED WHERE CODIGOMM = %1").arg(livre)).isNull());
}

// An action that writes to both databases is one unit of work: when its second write is refused,
// nothing of its first stays. A kit made from a product whose link to it is refused leaves no
// kit behind (before, the kit stayed and the next click made another); a delete whose mirror
// cannot go leaves the product in place and shown (before, the product went alone).
TEST_F(TCad_ProdutosTest, AnActionWhoseSecondWriteIsRefusedLeavesNothingOfItsFirst)
{
    // Two products, each held back by its own trigger: one for the kit, one for the delete.
    const qint64 comKit = criaProduto("PRODUTO SEM VINCULO DE KIT");
    const qint64 preso = criaProduto("PRODUTO DE ESPELHO PRESO");
    executa(a.dbs.zelva(), "CREATE EXCEPTION E_TESTE_RECUSA 'recusado'");
    // Triggers fire in ascending position, so 99 puts this one late. It refuses just the update
    // that gives this product a kit number, which leaves ordinary updates working.
    executa(a.dbs.zelva(), QStringLiteral("CREATE TRIGGER TESTE_SEM_KIT FOR PRODUTOS ACTIVE BEFORE UPDATE POSITION 99 AS "
                                          "BEGIN IF (NEW.NUMERO = %1 AND NEW.KIT IS NOT NULL) THEN EXCEPTION E_TESTE_RECUSA; END")
                               .arg(comKit));
    executa(a.dbs.fatura(), "CREATE EXCEPTION E_TESTE_RECUSA 'recusado'");
    // Refuses the delete of this one mirror, on the billing side, while nothing on the product
    // side objects.
    executa(a.dbs.fatura(), QStringLiteral("CREATE TRIGGER TESTE_ESPELHO_PRESO FOR MATMED ACTIVE BEFORE DELETE POSITION 99 AS "
                                           "BEGIN IF (OLD.CODIGOMM = %1) THEN EXCEPTION E_TESTE_RECUSA; END")
                                .arg(preso));
    const QVariant kits = le(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE1");
    TCad_Produtos &t = abre();

    ASSERT_TRUE(t.AbreProduto(comKit));
    // The kit goes into PACOTE1 and PACOTE2 in one database and its number into PRODUTOS in the
    // other. The last is refused, so the first two have to be undone.
    EXPECT_THROW(t.BotaoKitClick(), DbError);
    EXPECT_EQ(le(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE1"), kits);
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM PACOTE2 WHERE CODIGO = %1").arg(comKit)).toInt(), 0);
    EXPECT_TRUE(le(a.dbs.zelva(), QStringLiteral("SELECT KIT FROM PRODUTOS WHERE NUMERO = %1").arg(comKit)).isNull());
    // The record in memory is checked as well as the table. Left in edit with a kit number, a
    // later save could store a link to a kit that does not exist.
    EXPECT_FALSE(t.Produtos.isEditing());
    EXPECT_TRUE(t.Produtos.fieldByName("KIT").isNull()) << "the record keeps no number of a kit that is not there";
    EXPECT_FALSE(a.prompter.texts().contains(QStringLiteral("Kit Gerado com Sucesso")));

    ASSERT_TRUE(t.AbreProduto(preso));
    a.prompter.answers = {Prompter::mrOk};
    EXPECT_THROW(t.Acoes.executa(A::Excluir), DbError);
    EXPECT_FALSE(le(a.dbs.zelva(), QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE NUMERO = %1").arg(preso)).isNull());
    EXPECT_FALSE(le(a.dbs.fatura(), QStringLiteral("SELECT CODIGOMM FROM MATMED WHERE CODIGOMM = %1").arg(preso)).isNull());
    // The register had begun to delete this product, so after the failure it must show it again
    // and not a neighbour.
    EXPECT_EQ(t.NumeroAtual(), preso) << "the product is shown again";
}

TEST_F(TCad_ProdutosTest, DeactivatingAProductOfActiveKitsListsAtMostTenOfThem)
{
    const qint64 n = criaProduto("FIO DE SUTURA 3-0");
    // Kit 0 is inactive and kit 1 holds the product as an inactive item; the other ten hold it
    // with A_ATIVO null, which has to count as active. The key is sent as 0 and filled in on
    // insert, so MAX(PACOTE) finds the kit just created.
    for (int i = 0; i < 12; ++i) {
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, 'KIT %1', '%2')")
                              .arg(i)
                              .arg(i == 0 ? "N" : "S"));
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, A_ATIVO) "
                                         "VALUES (0, (SELECT MAX(PACOTE) FROM PACOTE1), %1, %2)")
                              .arg(n)
                              .arg(i == 1 ? "'N'" : "NULL"));
    }
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(n));
    t.Acoes.executa(A::Alterar);
    // The refusal comes when the field is set, not at the save, and the field goes back to "S".
    EXPECT_THROW(t.Produtos.fieldByName("ATIVO").setAsString("N"), SilentAbort);
    EXPECT_EQ(t.Produtos.fieldByName("ATIVO").asString(), "S");
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    const QString texto = a.prompter.shown[0].text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Atenção item já incluso em pacote. Favor Modificar\r")));
    // The kits follow the last carriage return, separated by commas, so counting the pieces counts
    // the kits.
    const QStringList kits = texto.section(u'\r', -1).split(u',');
    EXPECT_EQ(kits.size(), 10) << texto.toStdString();
}

TEST_F(TCad_ProdutosTest, DeactivatingAProductWithABalanceIsRefused)
{
    executa(a.dbs.zelva(), "UPDATE ESTOQUE SET SALDONEGATIVO = 'S'");
    const qint64 n = criaProduto("COMPRESSA DE GAZE");
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(n));
    t.Acoes.executa(A::Alterar);
    // w_AtivoClick answers whether the change may go ahead. Here it may, since the product has no
    // stock rows at all.
    EXPECT_TRUE(t.w_AtivoClick("N")) << "no rows, no balance";
    t.Produtos.cancel();
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, SALDOANTERIOR, ENTRADA, SAIDA, DEVOLUCAO) "
                                    "VALUES (0, %1, 1, 5, 0, 0, 0)")
                         .arg(n));
    // Stock 1 holds 5 and stock 2 holds -5. The check adds up the stocks, so these cancel out and
    // deactivation is allowed.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, SALDOANTERIOR, ENTRADA, SAIDA, DEVOLUCAO) "
                                    "VALUES (0, %1, 2, -5, 0, 0, 0)")
                         .arg(n));
    t.Acoes.executa(A::Alterar);
    EXPECT_TRUE(t.w_AtivoClick("N")) << "balances that add up to 0";
    t.Produtos.cancel();
    // Stock 1 becomes 5 + 2 = 7 and the sum 7 - 5 = 2, which is no longer zero.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET ENTRADA = 2 WHERE PRODUTO = %1 AND STOK = 1").arg(n));
    t.Acoes.executa(A::Alterar);
    EXPECT_FALSE(t.w_AtivoClick("N"));
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Não é possivel desativar produto com Saldo"));
    // Switching back to active is accepted despite the same balance.
    EXPECT_TRUE(t.w_AtivoClick("S"));
}

// The pair holds the company parameter's value and the A_ATIVO expected in the mirror after the
// save.
class DesativacaoConjunta : public ProdutosAmbiente, public ::testing::WithParamInterface<std::pair<const char *, const char *>> {};

TEST_P(DesativacaoConjunta, SavingADeactivatedProductDeactivatesTheMirrorOnlyWhenAsked)
{
    // Set before the register is opened, so the value is there however early the register reads
    // it.
    parametroEmpresa("DesativacaoConjunta", GetParam().first);
    const qint64 n = criaProduto("TOUCA DESCARTÁVEL", 5);
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(n));
    t.Acoes.executa(A::Alterar);
    t.Produtos.fieldByName("ATIVO").setAsString("N");
    t.Produtos.fieldByName("FRACIONADO").setAsString("S"); // keeps the save's own copy of ATIVO out
    t.Acoes.executa(A::Salvar);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT ATIVO FROM PRODUTOS WHERE NUMERO = %1").arg(n)).toString(), "N");
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT A_ATIVO FROM MATMED WHERE CODIGOMM = %1").arg(n)).toString(),
              GetParam().second);
}

// An empty parameter behaves as "N" and leaves the mirror active. The lambda names that case
// "vazio", since an empty value would say nothing in the test's name.
INSTANTIATE_TEST_SUITE_P(Produtos, DesativacaoConjunta,
                         ::testing::Values(std::pair{"S", "N"}, std::pair{"N", "S"}, std::pair{"", "S"}),
                         [](const auto &info) { return std::string("Parametro_") + (*info.param.first ? info.param.first : "vazio"); });

TEST_F(TCad_ProdutosTest, EditingCopiesActiveToTheMirrorOnlyForBillableUnfractionedProducts)
{
    // The product is deactivated in every case; esperado is what the mirror's A_ATIVO must then
    // read.
    struct Caso {
        int classe;
        const char *fracionado;
        const char *esperado;
    };
    // Class 1 groups as "72140011"; a class of another grouping keeps the mirror as it is.
    executa(a.dbs.zelva(), "INSERT INTO CLASSES (CLASSE, NOME, AGRUPAMENTO) VALUES (0, 'OUTROS', '55555555')");
    // The class was inserted with key 0 and numbered by the database, so its real key is read back
    // as the highest.
    const int outra = le(a.dbs.zelva(), "SELECT MAX(CLASSE) FROM CLASSES").toInt();
    TCad_Produtos &t = abre();
    // Class 1 unfractioned passes the "N" on. Marking the product fractioned stops the copy, and
    // so does the other grouping, so in both cases the mirror stays "S".
    for (const Caso &c : {Caso{1, "N", "N"}, Caso{1, "S", "S"}, Caso{outra, "N", "S"}}) {
        SCOPED_TRACE(c.classe);
        const qint64 n = criaProduto(QStringLiteral("ITEM %1 %2").arg(c.classe).arg(c.fracionado), c.classe);
        ASSERT_TRUE(t.AbreProduto(n));
        t.Acoes.executa(A::Alterar);
        t.Produtos.fieldByName("FRACIONADO").setAsString(c.fracionado);
        t.Produtos.fieldByName("ATIVO").setAsString("N");
        t.Acoes.executa(A::Salvar);
        EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT A_ATIVO FROM MATMED WHERE CODIGOMM = %1").arg(n)).toString(), c.esperado);
    }
}

TEST_F(TCad_ProdutosTest, RenumberingIsRefusedWithMovementOrAUsedNumberAndOtherwiseMovesEverything)
{
    const qint64 n = criaProduto("CATETER INTRAVENOSO 22G");
    const qint64 usado = criaProduto("OUTRO PRODUTO");
    // Rows in three tables that carry the product's number. None of them counts as movement, so
    // renumbering is allowed and has to take them along.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, SALDOANTERIOR) VALUES (0, %1, 1, 0)").arg(n));
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO POSICAOESTOQUE (CODIGOMM, STOK, DATA, SALDO) VALUES (%1, 1, '2024-01-31', 3)").arg(n));
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (0, %1, CURRENT_DATE, 4.5)").arg(n));
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(n));

    // The typed number belongs to another product. Accepting it would merge two products' rows
    // under one code.
    a.prompter.inputs = {QString::number(usado)};
    t.BotaoAlteraCodigoClick();
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Produto já cadastrado. Impossível alteração para esse código"));
    // Text that is not a whole number gets a warning, and the product keeps its code.
    a.prompter.inputs = {QStringLiteral("12a")};
    t.BotaoAlteraCodigoClick();
    EXPECT_EQ(a.prompter.shown.back().kind, Prompter::Kind::Warning);
    EXPECT_EQ(t.NumeroAtual(), n);

    // 500 above the generator, so the number is free, and the generators must be seen to catch up
    // with it.
    const qint64 novo = generator("zelva", "GEN_PRODUTO") + 500;
    a.prompter.inputs = {QString::number(novo)};
    t.BotaoAlteraCodigoClick();
    EXPECT_EQ(t.NumeroAtual(), novo);
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM MATMED WHERE CODIGOMM = %1").arg(novo)).toInt(), 1);
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM MATMEDP WHERE CODIGOMM = %1").arg(novo)).toInt(), 1);
    // Both counts matter: 1 under the new number and 0 under the old one show that the row moved
    // and was not copied.
    for (const char *sql : {"SELECT COUNT(*) FROM PRODSTOK WHERE PRODUTO = %1", "SELECT COUNT(*) FROM POSICAOESTOQUE WHERE CODIGOMM = %1"}) {
        EXPECT_EQ(le(a.dbs.zelva(), QString::fromLatin1(sql).arg(novo)).toInt(), 1) << sql;
        EXPECT_EQ(le(a.dbs.zelva(), QString::fromLatin1(sql).arg(n)).toInt(), 0) << sql;
    }
    EXPECT_GE(generator("zelva", "GEN_PRODUTO"), novo) << "a later product cannot take the moved number";
    EXPECT_GE(generator("fatura", "GEN_MATMED"), novo);

    // A product with movement keeps its number.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, FATOR, MOVSTOK, CODIGO, USER1) "
                                    "SELECT FIRST 1 0, CODSAIDA, %1, 0, 0, 1, '1', 1, 1 FROM SAIDA1")
                         .arg(novo));
    // The new number is free, so the movement just added is the sole reason for the refusal.
    a.prompter.inputs = {QString::number(novo + 1)};
    t.BotaoAlteraCodigoClick();
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Impossível alterar o código de Produto c/ Movimentação"));
    EXPECT_EQ(t.NumeroAtual(), novo);
}

// ---------------------------------------------------------------- names

TEST_F(TCad_ProdutosTest, NamesAreCutToFortyOnLeavingTheBoxAndOnSavingAnEdit)
{
    // The limit is 40, so even the shorter text is one character over it. With the suffix the name
    // has 45.
    const QString longo = QStringLiteral("SERINGA DESCARTÁVEL 10 ML SEM AGULHA LUER"); // 41
    const QString nome45 = longo + QStringLiteral(" SLI");
    ASSERT_EQ(nome45.size(), 45);
    TCad_Produtos &t = abre();
    t.Acoes.executa(A::Incluir);
    t.Produtos.fieldByName("A_NOME").setAsString(nome45);
    t.w_NomeExit();
    EXPECT_EQ(t.Produtos.fieldByName("A_NOME").asString(), nome45.left(40));
    // The billing name is taken after the cut, so it has the same 40 characters.
    EXPECT_EQ(t.NomeFaturamento, nome45.left(40)) << "an empty billing name takes the product's";
    t.Produtos.cancel();

    const qint64 n = criaProduto("SERINGA");
    ASSERT_TRUE(t.AbreProduto(n));
    t.Acoes.executa(A::Alterar);
    // Two leading blanks make 47 characters. The expected result shows that blanks go first and
    // the cut comes second; cutting first would leave just 38 characters of the name.
    t.Produtos.fieldByName("A_NOME").setAsString(QStringLiteral("  ") + nome45);
    // The name has changed, so the save asks about the billing name. No answers that question
    // without stopping the save.
    a.prompter.answers = {Prompter::mrNo};
    t.Acoes.executa(A::Salvar);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = %1").arg(n)).toString(), nome45.left(40));
    EXPECT_EQ(a.prompter.texts(), QStringList{"Gostaria de alterar também o nome para Faturamento?"});
}

TEST_F(TCad_ProdutosTest, TypingAnExistingNameOffersToGoThereAndYesWritesNothing)
{
    TCad_Produtos &t = abre();
    const QVariant produtos = le(a.dbs.zelva(), "SELECT COUNT(*) FROM PRODUTOS");
    t.Acoes.executa(A::Incluir);
    // Typed in lower case, accents included, while the demo's name is in capitals: the search must
    // ignore case.
    t.Produtos.fieldByName("A_NOME").setAsString(QStringLiteral("dipirona sódica 500 mg comprimido"));
    a.prompter.answers = {Prompter::mrYes};
    t.w_NomeExit();
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_TRUE(a.prompter.shown[0].text.startsWith(QStringLiteral("Produto já Cadastrado\rProduto nº: 1\rDescrição.: DIPIRONA SÓDICA 500 MG COMPRIMIDO")));
    EXPECT_TRUE(a.prompter.shown[0].text.endsWith(QStringLiteral("\rDeseja ir para o Produto já Cadastrado?")));
    // Yes gives up the insert and opens product 1. The row count below confirms that the
    // half-typed product was not stored on the way.
    EXPECT_EQ(t.Produtos.state(), Dataset::State::Browse);
    EXPECT_EQ(t.NumeroAtual(), 1);
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM PRODUTOS"), produtos);
}

TEST_F(TCad_ProdutosTest, ChangingTheNameAsksToRenameTheBillingItemToo)
{
    const qint64 n = criaProduto("AGULHA 25X7");
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(n));
    t.Acoes.executa(A::Alterar);
    t.Produtos.fieldByName("A_NOME").setAsString(QStringLiteral("AGULHA HIPODÉRMICA 25X7"));
    // Yes carries the new name to the mirror.
    a.prompter.answers = {Prompter::mrYes};
    t.Acoes.executa(A::Salvar);
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT A_NOME FROM MATMED WHERE CODIGOMM = %1").arg(n)).toString(),
              QStringLiteral("AGULHA HIPODÉRMICA 25X7"));
}

TEST_F(TCad_ProdutosTest, AChangedRegistrationReachesTheMirror)
{
    const qint64 n = criaProduto("ATADURA DE CREPOM");
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(n));
    t.Acoes.executa(A::Alterar);
    // A field other than the name reaches the mirror without a question; no answer is queued here.
    t.Produtos.fieldByName("ANVISA").setAsString("1.2345.6789.001-1");
    t.Acoes.executa(A::Salvar);
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT ANVISA FROM MATMED WHERE CODIGOMM = %1").arg(n)).toString(), "1.2345.6789.001-1");
    // The mark is back at 0 once the change has been passed on.
    EXPECT_EQ(t.MarcaAnvisa, 0);
}

TEST_F(TCad_ProdutosTest, AnEmptyCatalogueOpensWithoutProductAndIncludeWorks)
{
    // Emptied before the register opens, so opening has no product to show. The number then reads
    // 0, and no message appears.
    executa(a.dbs.zelva(), "DELETE FROM PRODUTOS");
    TCad_Produtos &t = abre();
    EXPECT_EQ(t.NumeroAtual(), 0);
    EXPECT_TRUE(a.prompter.shown.empty());
    const qint64 n = incluiProduto(t, "PRIMEIRO PRODUTO");
    EXPECT_GT(n, 0);
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT A_NOME FROM MATMED WHERE CODIGOMM = %1").arg(n)).toString(), "PRIMEIRO PRODUTO");
}

TEST_F(TCad_ProdutosTest, NavigationWarnsAtBothEndsAndStaysOnTheProduct)
{
    parametroEmpresa("espacoregistrocodigo", "50");
    TCad_Produtos &t = abre();
    // The company parameter, kept as text, arrives as a number in the navigation's settings.
    EXPECT_EQ(t.Navegacao.faixaAnterior, 50);
    t.Acoes.executa(A::Primeiro);
    const qint64 primeiro = t.NumeroAtual();
    // A step beyond the end shows a message and keeps the product. Going to the first or last
    // product shows none, so two messages are expected in all.
    t.Acoes.executa(A::Anterior);
    EXPECT_EQ(t.NumeroAtual(), primeiro);
    t.Acoes.executa(A::Ultimo);
    const qint64 ultimo = t.NumeroAtual();
    EXPECT_GT(ultimo, primeiro);
    t.Acoes.executa(A::Proximo);
    EXPECT_EQ(t.NumeroAtual(), ultimo);
    EXPECT_EQ(a.prompter.texts(), (QStringList{QStringLiteral("Atenção vc Já esta no Inicio do Arquivo"),
                                               QStringLiteral("Atenção vc Já esta no Final do Arquivo")}));
}

TEST_F(TCad_ProdutosTest, CancellingANewProductAsksAndReturnsToTheNewest)
{
    TCad_Produtos &t = abre();
    t.Acoes.executa(A::Incluir);
    t.Produtos.fieldByName("A_NOME").setAsString("DESISTÊNCIA");
    // No goes back to typing with the insert intact; the second cancel, answered Yes, drops it.
    a.prompter.answers = {Prompter::mrNo};
    t.Acoes.executa(A::Cancelar);
    EXPECT_EQ(t.Produtos.state(), Dataset::State::Insert);
    a.prompter.answers = {Prompter::mrYes};
    t.Acoes.executa(A::Cancelar);
    EXPECT_EQ(a.prompter.texts(), (QStringList{QStringLiteral("Cancela Atualizações no Registro?"),
                                               QStringLiteral("Cancela Atualizações no Registro?")}));
    EXPECT_EQ(t.Produtos.state(), Dataset::State::Browse);
    // The abandoned insert used no number, so the generator still equals the highest product, and
    // that is the one shown.
    EXPECT_EQ(t.NumeroAtual(), generator("zelva", "GEN_PRODUTO"));
}

TEST_F(TCad_ProdutosTest, LinkingToTheHeadquartersCatalogueStoresItsCodeAndOffersItsName)
{
    const qint64 n = criaProduto("GAZE 7,5 X 7,5");
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(n));
    a.prompter.answers = {Prompter::mrYes};
    // Works from a product that is just being viewed: the call puts the record into Edit itself.
    // Code and name are then set but not stored until the user saves.
    t.VinculaProdutoSede("4711", QStringLiteral("COMPRESSA DE GAZE 7,5 X 7,5 CM"));
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Gostaria de atualizar a descrição do produto?\rDe: GAZE 7,5 X 7,5\r"
                                                             "Para: COMPRESSA DE GAZE 7,5 X 7,5 CM")});
    EXPECT_EQ(t.Produtos.state(), Dataset::State::Edit);
    EXPECT_EQ(t.Produtos.fieldByName("CODPUBLICO").asString(), "4711");
    EXPECT_EQ(t.Produtos.fieldByName("A_NOME").asString(), "COMPRESSA DE GAZE 7,5 X 7,5 CM");
}

TEST_F(TCad_ProdutosTest, TheHeadquartersSyncLeavesTheShownProductWithTheNameItTookOver)
{
    const qint64 n = criaProduto("GAZE ANTIGA");
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(n));
    // The sync renames in the table itself, committed at once, and may stop half-way after a
    // rename (an unreachable headquarters, a bad code).
    bool falha = false;
    // Stands in for the real sync. It reads falha when called, so changing the flag later gives
    // both the second name and the failure.
    t.SincronizaProdutosMatriz = [&] {
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET A_NOME = '%1' WHERE NUMERO = %2")
                             .arg(falha ? QStringLiteral("GAZE DA SEDE 2") : QStringLiteral("GAZE DA SEDE"))
                             .arg(n));
        if (falha)
            throw SilentAbort();
    };
    t.BotaoMatrizClick();
    // The sync wrote past the register's dataset. Without a fresh read the screen would keep "GAZE
    // ANTIGA", and the next save could write it back over the new name.
    EXPECT_EQ(t.Produtos.fieldByName("A_NOME").asString().trimmed(), "GAZE DA SEDE");
    // An edit saved right after keeps the headquarters' name.
    t.Acoes.executa(A::Alterar);
    t.Produtos.fieldByName("MARCA").setAsString("CREMER");
    t.Acoes.executa(A::Salvar);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT TRIM(A_NOME) || '|' || TRIM(MARCA) FROM PRODUTOS WHERE NUMERO = %1").arg(n)).toString(),
              "GAZE DA SEDE|CREMER");

    falha = true;
    // The product is read again even when the sync fails, since its rename is already committed.
    // The exception still reaches the caller.
    EXPECT_THROW(t.BotaoMatrizClick(), SilentAbort);
    EXPECT_EQ(t.Produtos.fieldByName("A_NOME").asString().trimmed(), "GAZE DA SEDE 2");
}

// ---------------------------------------------------------------- searches, margin, audit

TEST_F(TCad_ProdutosTest, SearchByCodeAndByPublicCodeBindTheTypedText)
{
    // The doubled quote is SQL's way of writing one, so the stored code is X'1.
    executa(a.dbs.zelva(), "UPDATE PRODUTOS SET CODPUBLICO = 'X''1' WHERE NUMERO = 7");
    TCad_Produtos &t = abre();
    // Leading zeros are accepted, and "0005" opens product 5.
    a.prompter.inputs = {QStringLiteral("0005")};
    t.BuscaCodigo();
    EXPECT_EQ(t.NumeroAtual(), 5);
    // One answer for each of the two calls: a negative number, then a blank. Both are ignored
    // without a message, and product 5 stays open.
    a.prompter.inputs = {QStringLiteral("-3"), QStringLiteral(" ")};
    t.BuscaCodigo();
    t.BuscaCodigo();
    EXPECT_EQ(t.NumeroAtual(), 5) << "nothing happens";
    EXPECT_TRUE(a.prompter.shown.empty());
    a.prompter.inputs = {QStringLiteral("X'1")};
    t.BuscaCodigoPublico();
    EXPECT_EQ(t.NumeroAtual(), 7);
    // Joined into the SQL text, this would turn into a condition true for every row. Bound as a
    // value it is just a code that no product has, hence the "not found" message.
    a.prompter.inputs = {QStringLiteral("' or 1=1 or '")};
    t.BuscaCodigoPublico();
    EXPECT_EQ(a.prompter.texts(), QStringList{"Registro não Encontrado! Tente Novamente."});
    // After a public code that is not found the register shows the newest product and does not
    // stay on product 7.
    EXPECT_EQ(t.NumeroAtual(), generator("zelva", "GEN_PRODUTO"));
}

TEST_F(TCad_ProdutosTest, FieldRulesWhileTyping)
{
    // Gives product 3 the public code typed later, so the notice has a known product to name.
    executa(a.dbs.zelva(), "UPDATE PRODUTOS SET CODPUBLICO = '000777' WHERE NUMERO = 3");
    const QString nome3 = le(a.dbs.zelva(), "SELECT A_NOME FROM PRODUTOS WHERE NUMERO = 3").toString();
    const qint64 n = criaProduto("EQUIPO MACROGOTAS");
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(n));
    t.Acoes.executa(A::Alterar);
    // The value is refused as it is set, and the field keeps its former null.
    EXPECT_THROW(t.Produtos.fieldByName("MAV").setAsString("X"), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), "Valores possiveis S ou N");
    EXPECT_TRUE(t.Produtos.fieldByName("MAV").isNull());
    t.Produtos.fieldByName("MAV").setAsString("S");
    // A public code of another product is accepted with a notice naming it.
    t.Produtos.fieldByName("CODPUBLICO").setAsString("000777");
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Já Existe produto amarrado com este codigo\r3-") + nome3);
    // Unlike the S/N rule this is a notice: the code is shared with product 3 and is stored all
    // the same.
    EXPECT_EQ(a.prompter.shown.back().kind, Prompter::Kind::Information);
    EXPECT_EQ(t.Produtos.fieldByName("CODPUBLICO").asString(), "000777");
    const size_t mostradas = a.prompter.shown.size();
    // A new product starts with "." as its public code, so many products share it, and it must not
    // raise the notice.
    t.Produtos.fieldByName("CODPUBLICO").setAsString(".");
    EXPECT_EQ(a.prompter.shown.size(), mostradas);
}

TEST(MargemDoProduto, BillingPriceOverLastPurchase)
{
    // (12 - 10) / 10 is 20%. The last case, (9 - 10) / 10, shows that a loss keeps its sign and
    // reads -10.
    EXPECT_DOUBLE_EQ(TCad_Produtos::Margem(12.0, 10.0), 20.0);
    EXPECT_DOUBLE_EQ(TCad_Produtos::Margem(std::nullopt, 10.0), 0.0);
    // 0.004 rounds to 0.00 at two decimals. Without that rounding the division would give a margin
    // of about 299900%.
    EXPECT_DOUBLE_EQ(TCad_Produtos::Margem(12.0, 0.004), 0.0) << "a purchase price rounding to 0";
    // A negative billing price is treated like a missing one and gives 0.
    EXPECT_DOUBLE_EQ(TCad_Produtos::Margem(-1.0, 10.0), 0.0);
    EXPECT_DOUBLE_EQ(TCad_Produtos::Margem(9.0, 10.0), -10.0);
}

TEST_F(TCad_ProdutosTest, TheBillingPriceLabelShowsTheLatestPriceOrInvalid)
{
    parametroEmpresa("PrecoFaturamento", "S");
    const qint64 n = criaProduto("LÂMINA DE BISTURI 24");
    // The purchase price the margin is worked out from.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET PRECOULTCOMPRA = 10 WHERE NUMERO = %1").arg(n));
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(n));
    // The product has no price row in MATMEDP yet, so the label says so and the margin stays 0.
    EXPECT_EQ(t.PrecoFaturamentoTexto, "Preço Inválido!");
    EXPECT_EQ(t.margemlucro, 0.0);
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (0, %1, '2020-01-01', 11)").arg(n));
    // The later of the two dates wins, so the label reads 12,00 and the margin is (12 - 10) / 10 =
    // 20%. Using the price of 11 would give 10%.
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (0, %1, '2021-01-01', 12)").arg(n));
    // Label and margin are worked out when a product is opened, so it is opened again after the
    // prices are added.
    ASSERT_TRUE(t.AbreProduto(n));
    EXPECT_EQ(t.PrecoFaturamentoTexto, "12,00");
    EXPECT_DOUBLE_EQ(t.margemlucro, 20.0);
}

TEST_F(TCad_ProdutosTest, TheAuditTextNamesTheCreatorAndTheLastEditor)
{
    const qint64 n = criaProduto("CLOREXIDINA 2%");
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET USER1 = 1, DATA1 = '2024-02-03 10:11:12', USER2 = 2, "
                                    "DATA2 = '2024-03-04 13:14:15' WHERE NUMERO = %1")
                         .arg(n));
    // The product stores user numbers only. The names are in the billing database, so the text
    // brings both databases together.
    const QString nome1 = le(a.dbs.fatura(), "SELECT A_NOME FROM USUARIOS WHERE CODIGO = 1").toString();
    const QString nome2 = le(a.dbs.fatura(), "SELECT A_NOME FROM USUARIOS WHERE CODIGO = 2").toString();
    // An empty second name would let the comparison pass without showing that the editor is named
    // at all.
    ASSERT_FALSE(nome2.isEmpty());
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(n));
    t.Acoes.executa(A::Auditoria);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown[0].text,
              QStringLiteral("Responsável pela inclusão:%1.\rData da Inclusão:03/02/2024 10:11:12.\r"
                             "Responsável pela Ultima Alteração:%2.\rData da Alteração:04/03/2024 13:14:15")
                  .arg(nome1, nome2));
}

TEST_F(TCad_ProdutosTest, StockBoxesAreMappedByKeyNotByPosition)
{
    // Leaves a gap in the keys: the stock inserted with key 0 becomes number 10, yet it is fourth
    // in the list. Position and key then differ, which is what the test needs.
    executa(a.dbs.zelva(), "SET GENERATOR GEN_ESTOQUE TO 9");
    executa(a.dbs.zelva(), "INSERT INTO ESTOQUE (ESTOQUE, A_NOME, ATIVO) VALUES (0, ' POSTO DE ENFERMAGEM ', 'S')");
    TCad_Produtos &t = abre();
    ASSERT_EQ(t.Estoques.size(), 4u);
    EXPECT_EQ(t.Estoques[3].estoque, 10);
    // The name was stored with a blank at each end and is listed without them.
    EXPECT_EQ(t.Estoques[3].nome, "POSTO DE ENFERMAGEM");
    EXPECT_EQ(t.PosicaoDoEstoque(10), 3);
    EXPECT_EQ(t.EstoqueDaPosicao(3), 10);
    // An unknown stock gives position -1, since 0 is a real position. An unknown position gives
    // stock 0.
    EXPECT_EQ(t.PosicaoDoEstoque(4), -1);
    EXPECT_EQ(t.EstoqueDaPosicao(9), 0);
}

} // namespace
