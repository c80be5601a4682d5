// The kit's contents lists: each list's column checks, the insurer procedure code looked for in
// the fee and tax tables, the computed price and stock columns, the after-save step, the
// header posted before a grid is entered, the per-professional order and the insurer filter.

#include "PacoteAmbiente.h"

#include "base/SilentAbort.h"

namespace {

// Drives the kit form through its datasets and checks both what a row shows and what reaches the
// database. A test opens the form on a kit, often kit 1 through abreKit, takes a list (by table
// name through lista, or straight from the form), then appends, sets fields and posts or cancels.
// Results are read back by SQL with le and conta, and the messages shown are collected in
// a.prompter. Extra rows a test needs are inserted with executa before the form is opened, so that
// the lists find them when they load.
class TCad_PacoteListasTest : public PacoteAmbiente {
protected:
    // Kit 1 of the demo, with every list open.
    TCad_Pacote &abreKit()
    {
        TCad_Pacote &t = abre();
        // EXPECT rather than ASSERT, because ASSERT returns void and cannot be used in a function
        // that returns a value. A failure is recorded and the test still goes on with the form.
        EXPECT_TRUE(t.MostraPacote(1));
        return t;
    }
    // Finds a list by its table name and turns the form to that list's page before handing it
    // over.
    ListaDoPacote &lista(TCad_Pacote &t, const QString &tabela)
    {
        ListaDoPacote *todas[] = {&t.Materiais, &t.Convenios, &t.Procedimentos, &t.Profissionais, &t.Extras, &t.Diluentes};
        // Runs parallel to todas, so both must keep the same order and length: PACOTEEXTRA is
        // element 4 and gives page 2.
        const int paginas[] = {0, 0, 0, 1, 2, 3};
        for (int i = 0; i < 6; ++i)
            if (todas[i]->tabela() == tabela) {
                // The page has to be shown first: the per-professional list is open only while its
                // page is, so its dataset would otherwise be closed when the caller appends to it.
                t.PaginaConteudoChange(paginas[i]);
                return *todas[i];
            }
        // There is no list to return a reference to, so a mistyped table name ends the test with
        // an exception.
        throw std::logic_error("no such list");
    }
};

// One typed value and its expected outcome. Whether the value is kept and whether a message
// appears are separate answers: PACOTE5.A_CODAMB with 99999999 is stored and still warns.
struct CasoVerificacao {
    const char *tabela;
    const char *campo;
    const char *valor;
    // What the column holds afterwards; null when the value was refused.
    const char *guardado;
    // Empty when no message is expected; it must not be null, since the test dereferences it.
    const char *mensagem;
    // Compared only when mensagem is not empty; in the other cases it merely fills the member.
    Prompter::Kind tipo;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoVerificacao. A failing case is then printed as, for example, PACOTE2.CODIGO=999999 instead
// of raw bytes.
void PrintTo(const CasoVerificacao &c, std::ostream *os)
{
    *os << c.tabela << "." << c.campo << "=" << c.valor;
}

// Joins the list helpers of the fixture with the parameter interface, so TEST_P can use both lista
// and GetParam.
class VerificacaoDasListas : public TCad_PacoteListasTest, public ::testing::WithParamInterface<CasoVerificacao> {};

TEST_P(VerificacaoDasListas, EachColumnTakesOrRefusesTheValueWithItsOwnMessage)
{
    const CasoVerificacao c = GetParam();
    TCad_Pacote &t = abreKit();
    Dataset &ds = lista(t, QString::fromLatin1(c.tabela)).ds;
    ds.append();
    Field &f = ds.fieldByName(QString::fromLatin1(c.campo));
    // Taken after the append, so a default that the new row receives counts as the earlier value
    // and a refusal has to leave it in place.
    const QVariant antes = f.value();
    if (c.guardado) {
        EXPECT_NO_THROW(f.setAsString(QString::fromUtf8(c.valor)));
        // Compared as text after the column's own conversion, which may differ from what was
        // typed: "Sim" is held as "S".
        EXPECT_EQ(f.asString(), QString::fromUtf8(c.guardado));
    } else {
        // The exception only ends the edit; the wording the user sees is checked separately
        // through the prompter below.
        EXPECT_THROW(f.setAsString(QString::fromUtf8(c.valor)), SilentAbort);
        EXPECT_EQ(f.value(), antes) << "the value is not taken";
        EXPECT_EQ(ds.state(), Dataset::State::Insert) << "the row stays in edit";
    }
    if (*c.mensagem) {
        // ASSERT, because the next lines index shown[0], which does not exist when nothing was
        // shown.
        ASSERT_EQ(a.prompter.shown.size(), 1u);
        EXPECT_EQ(a.prompter.shown[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(a.prompter.shown[0].kind, c.tipo);
    } else {
        EXPECT_TRUE(a.prompter.shown.empty()) << a.prompter.texts().join(" | ").toStdString();
    }
}

using K = Prompter::Kind;
// Besides refusals, the table covers values that are changed on the way in: "n" becomes "N", "o"
// becomes "O" and "R-Retirar" is cut to "R". Business unit 0 is accepted although 999 is refused
// as unknown. COBRAR takes "P" in PACOTE5 but refuses "Z" in PACOTE3.
INSTANTIATE_TEST_SUITE_P(
    Pacote, VerificacaoDasListas,
    ::testing::Values(
        CasoVerificacao{"PACOTE2", "CODIGO", "999999", nullptr, "Item de Mat/Med. não Cadastrado!", K::Error},
        CasoVerificacao{"PACOTE2", "CODIGO", "1", "1", "", K::Error},
        CasoVerificacao{"PACOTE2", "DISPENSAR", "X", nullptr, "Valores possiveis, somente S(im) ou N(ão)", K::Information},
        CasoVerificacao{"PACOTE2", "UNITARIO", "Sim", "S", "", K::Error},
        CasoVerificacao{"PACOTE2", "A_ATIVO", "n", "N", "", K::Error},
        CasoVerificacao{"PACOTE2", "COBRAR", "X", nullptr, "Valor informado inválido", K::Error},
        CasoVerificacao{"PACOTE2", "COBRAR", "o", "O", "", K::Error},
        CasoVerificacao{"PACOTE3", "COBRAR", "Z", nullptr, "Valor informado inválido", K::Error},
        CasoVerificacao{"PACOTE5", "COBRAR", "P", "P", "", K::Error},
        CasoVerificacao{"PACOTE3", "CONVENIO", "999", nullptr, "Convênio número:999, não Cadastrado!", K::Error},
        CasoVerificacao{"PACOTE3", "CONVENIO", "1", "1", "", K::Error},
        CasoVerificacao{"PACOTE3", "CODIGOAMB", "17120020", nullptr, "Não é necessário indicar os Auxiliares", K::Error},
        CasoVerificacao{"PACOTE3", "MATERIAL", "999", nullptr, "Material não Cadastrado", K::Information},
        CasoVerificacao{"PACOTE3", "UNIDADENEGOCIO", "999", nullptr, "Unidade de Negócio não Cadastrada!:999", K::Warning},
        CasoVerificacao{"PACOTE3", "UNIDADENEGOCIO", "0", "0", "", K::Error},
        CasoVerificacao{"PACOTE5", "A_CODAMB", "99999999", "99999999", "Procedimento não cadastrado", K::Warning},
        CasoVerificacao{"PACOTE6", "TIPO", "R-Retirar", "R", "", K::Error},
        CasoVerificacao{"PACOTEEXTRA", "TIPO", "*", nullptr, "Somente + - são valores validos para o campo", K::Error},
        CasoVerificacao{"PACOTEEXTRA", "TIPO", "-", "-", "", K::Error},
        CasoVerificacao{"PACOTEEXTRA", "CODIGOMM", "999999", nullptr, "Item de Mat/Med. não Cadastrado!", K::Error},
        CasoVerificacao{"PACOTEEXTRA", "CONVENIO", "999", nullptr, "Convênio não Cadastrado!", K::Error},
        CasoVerificacao{"PACOTE_DILUENTE", "CODIGO", "999999", nullptr, "Produto não Cadastrado!", K::Error},
        CasoVerificacao{"PACOTE_DILUENTE", "CODIGO2", "999999", nullptr, "Produto não Cadastrado!", K::Error}));

TEST_F(TCad_PacoteListasTest, AcceptedCodesBringTheirNamesIntoTheRow)
{
    // CODIGO is given as 0, and the end of the test reads back the code the table actually holds
    // instead of assuming one.
    executa(a.dbs.fatura(), "INSERT INTO TABHONREL (CODIGO, PROCEDIMENTO, CBHPM04) VALUES (0, 'CURATIVO SIMPLES', '40101010')");
    TCad_Pacote &t = abreKit();
    // The materials list is expected to show just the first 50 characters of this name; the other
    // lists that use it show it whole.
    const QString item = le(a.dbs.fatura(), "SELECT A_NOME FROM MATMED WHERE CODIGOMM = 1").toString();
    struct {
        const char *tabela, *campo, *valor, *nome;
        QString esperado;
    } casos[] = {
        {"PACOTE2", "CODIGO", "1", "A_NOME", item.left(50)},
        {"PACOTE3", "CONVENIO", "1", "A_NOME_1", "PARTICULAR"},
        {"PACOTE3", "MATERIAL", "1", "NOMEMATERIAL", le(a.dbs.fatura(), "SELECT NOME FROM MATCOLETA WHERE INDICE = 1").toString()},
        {"PACOTE5", "A_CODAMB", "40101010", "PROCEDIMENTO", "CURATIVO SIMPLES"},
        {"PACOTE6", "A_MEDICOS", "1", "A_NOME", "CARLOS EDUARDO MENEZES"},
        {"PACOTE6", "CODIGOMM", "1", "A_NOME_1", item},
        {"PACOTEEXTRA", "CODIGOMM", "1", "A_NOME", item},
        {"PACOTEEXTRA", "CONVENIO", "1", "NOMECONVENIO", "PARTICULAR"},
        {"PACOTE_DILUENTE", "CODIGO2", "1", "A_NOME2", item},
    };
    // Setting the code column alone must fill the name column of the same row, before any post.
    for (const auto &c : casos) {
        Dataset &ds = lista(t, QString::fromLatin1(c.tabela)).ds;
        ds.append();
        ds.fieldByName(c.campo).setAsString(c.valor);
        EXPECT_EQ(ds.fieldByName(c.nome).asString().trimmed(), c.esperado) << c.tabela << "." << c.campo;
        // Returns the list to browsing, so the next case starts with a fresh append and nothing is
        // written.
        ds.cancel();
    }
    EXPECT_TRUE(a.prompter.shown.empty()) << a.prompter.texts().join(" | ").toStdString();
    Dataset &p5 = t.Procedimentos.ds;
    p5.append();
    // The typed procedure code also brings the relation's own key into CODIGOAMB, a different
    // column from the name checked above.
    p5.fieldByName("A_CODAMB").setAsString("40101010");
    EXPECT_EQ(p5.fieldByName("CODIGOAMB").value(), le(a.dbs.fatura(), "SELECT CODIGO FROM TABHONREL WHERE CBHPM04 = '40101010'"));
}

TEST_F(TCad_PacoteListasTest, AnInsurerCodeIsLookedForInTheFeeTableThenTheTaxTableElseTheRowIsCancelled)
{
    TCad_Pacote &t = abreKit();
    Dataset &ds = t.Convenios.ds;
    const int linhas = conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE3 WHERE PACOTE = 1");

    // Only in PARTICULAR's tax table (table 2).
    ds.append();
    // The insurer goes in before the code, because it decides which fee and tax tables the code is
    // looked for in.
    ds.fieldByName("CONVENIO").setValue(1);
    ds.fieldByName("CODIGOAMB").setAsString("60000775");
    EXPECT_EQ(ds.fieldByName("CODIGOSERV").value(),
              le(a.dbs.fatura(), "SELECT CODIGOSERV FROM SERVICOS WHERE TABELA = 2 AND A_CODAMB = '60000775'"));
    EXPECT_EQ(ds.fieldByName("A_NOME").asString(), QStringLiteral("TAXA DE PUNÇÃO VENOSA PERIFÉRICA"));
    // This is the one row of the test that is saved; the later two are cancelled or dropped, so
    // the final count is again linhas + 1.
    ds.post();
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE3 WHERE PACOTE = 1"), linhas + 1);

    // In the fee table (table 1).
    ds.append();
    ds.fieldByName("CONVENIO").setValue(1);
    ds.fieldByName("CODIGOAMB").setAsString("10101039");
    EXPECT_EQ(ds.fieldByName("A_NOME").asString(), "CONSULTA EM PRONTO SOCORRO");
    ds.cancel();

    // In neither: told with the insurer's name, and the pending row is dropped.
    ds.append();
    ds.fieldByName("CONVENIO").setValue(1);
    // Unlike the column refusals in the parameterised test, which leave the row in Insert, this
    // one ends with the list back in Browse.
    EXPECT_THROW(ds.fieldByName("CODIGOAMB").setAsString("31000000"), SilentAbort);
    EXPECT_EQ(a.prompter.texts(),
              QStringList{QStringLiteral("Procedimento/Taxa 31000000 não Cadastrado para o Convênio PARTICULAR!")});
    EXPECT_EQ(a.prompter.shown[0].kind, Prompter::Kind::Warning);
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE3 WHERE PACOTE = 1"), linhas + 1);
}

TEST_F(TCad_PacoteListasTest, MaterialsShowTheNewestPriceAndTheStockProductsActiveFlag)
{
    // A kit of its own, so the list holds exactly the three rows inserted below.
    const qint64 kit = criaPacote("KIT PRECOS");
    const qint64 semPreco = criaItem("ITEM SEM PRECO E SEM PRODUTO");
    executa(a.dbs.fatura(), "INSERT INTO MATMEDP (CODIGOMM, DATA, PRECO) VALUES (2, CURRENT_DATE - 1, 7.5)");
    // The older price is both higher and inserted last, so picking the largest or the latest
    // insertion would give 99 instead of 7.5.
    executa(a.dbs.fatura(), "INSERT INTO MATMEDP (CODIGOMM, DATA, PRECO) VALUES (2, CURRENT_DATE - 400, 99)");
    // The flag belongs to the stock database, while the kit rows and prices are in the other one;
    // product 2 answers for item 2.
    executa(a.dbs.zelva(), "UPDATE PRODUTOS SET ATIVO = 'N' WHERE NUMERO = 2");
    for (qint64 codigo : {qint64(1), qint64(2), semPreco})
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE2 (PACOTE, CODIGO, QUANTIDADE) VALUES (%1, %2, 1)").arg(kit).arg(codigo));
    TCad_Pacote &t = abre();
    ASSERT_TRUE(t.MostraPacote(kit));
    Dataset &ds = t.Materiais.ds;
    ASSERT_EQ(ds.recordCount(), 3);
    // Keyed by item code, so the check does not depend on the order of the list.
    QHash<qint64, std::pair<QString, QString>> vistos;
    for (ds.first(); !ds.eof(); ds.next())
        vistos.insert(ds.fieldByName("CODIGO").asLargeInt(),
                      {ds.fieldByName("VALOR").displayText(), ds.fieldByName("ATIVOESTOQUE").asString()});
    // Item 1 has its flag checked but not its price, which comes from the demo data.
    EXPECT_EQ(vistos.value(1).second, "S");
    EXPECT_EQ(vistos.value(2), (std::pair<QString, QString>{"7,50", "N"})) << "newest by date";
    // An item without a price row shows zero, and one without a stock product leaves the flag
    // empty rather than "N".
    EXPECT_EQ(vistos.value(semPreco), (std::pair<QString, QString>{"0,00", ""}));
}

TEST_F(TCad_PacoteListasTest, EveryPostIsLoggedCommittedAndReadAgainOnTheSameRow)
{
    // Set before the form is opened; the LOGTABELAS counts below rely on logging being on.
    parametroEmpresa("Logtabelas", "S");
    TCad_Pacote &t = abreKit();
    struct {
        const char *tabela;
        // Sets just what the user would type. PACOTE and INDICE are left out on purpose, since the
        // loop checks that the form and the database supply them.
        std::function<void(Dataset &)> preenche;
    } casos[] = {
        {"PACOTE2", [](Dataset &ds) { ds.fieldByName("CODIGO").setValue(3); }},
        {"PACOTE5", [](Dataset &ds) { ds.fieldByName("A_CODAMB").setAsString("10101039"); }},
        {"PACOTE6",
         [](Dataset &ds) {
             ds.fieldByName("TIPO").setAsString("A");
             ds.fieldByName("CODIGOMM").setValue(3);
             ds.fieldByName("A_MEDICOS").setValue(1);
         }},
        {"PACOTEEXTRA",
         [](Dataset &ds) {
             ds.fieldByName("CONVENIO").setValue(1);
             ds.fieldByName("CODIGOMM").setValue(3);
         }},
        {"PACOTE_DILUENTE", [](Dataset &ds) { ds.fieldByName("CODIGO").setValue(3); }},
    };
    for (const auto &c : casos) {
        ListaDoPacote &l = lista(t, QString::fromLatin1(c.tabela));
        l.ds.append();
        c.preenche(l.ds);
        l.ds.post();
        // Read after the post, so it has a value only if the list found the saved row again. It is
        // kept in a variable because the row is deleted further down.
        const QVariant indice = l.ds.fieldByName("INDICE").value();
        ASSERT_FALSE(indice.isNull()) << c.tabela;
        EXPECT_EQ(l.ds.fieldByName("PACOTE").asInteger(), 1);
        EXPECT_EQ(conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE INDICE = %2").arg(c.tabela, indice.toString())), 1)
            << c.tabela << ": committed";
        // Counted before the deletion, so it covers the log entry of the post alone.
        EXPECT_EQ(conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM LOGTABELAS WHERE NOMETABELA = '%1' AND CHAVETABELA = %2")
                                      .arg(c.tabela, indice.toString())),
                  1)
            << c.tabela;

        // Deleting commits at once too, and the list stands where the row was.
        l.ds.remove();
        EXPECT_EQ(conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE INDICE = %2").arg(c.tabela, indice.toString())), 0)
            << c.tabela;
    }
}

TEST_F(TCad_PacoteListasTest, EnteringAGridWhileIncludingPostsTheNewKitFirst)
{
    TCad_Pacote &t = abre();
    t.Acoes.executa(AcoesCadastro::Incluir);
    t.Pacotes1.fieldByName("NOME").setAsString("KIT NOVO");
    // The grid rows need a kit code to belong to, so entering the grid has to save the header that
    // is still being included.
    t.EntraNaGrade();
    EXPECT_EQ(t.Pacotes1.state(), Dataset::State::Browse);
    // Read after the header is posted, when the new kit has its code.
    const qint64 novo = t.PacoteAtual();
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT NOME FROM PACOTE1 WHERE PACOTE = %1").arg(novo)).toString(), "KIT NOVO");
    t.Materiais.ds.append();
    t.Materiais.ds.fieldByName("CODIGO").setValue(1);
    t.Materiais.ds.post();
    EXPECT_EQ(conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM PACOTE2 WHERE PACOTE = %1").arg(novo)), 1);
    // A_ATIVO was never set here, so "S" is the default of a new material row.
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT A_ATIVO FROM PACOTE2 WHERE PACOTE = %1").arg(novo)).toString(), "S");
}

TEST_F(TCad_PacoteListasTest, LeavingTheProcedureGridAsksWhetherToSaveThePendingRow)
{
    TCad_Pacote &t = abreKit();
    Dataset &ds = t.Procedimentos.ds;
    const int antes = conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE5 WHERE PACOTE = 1");
    ds.append();
    // The append supplies this value by itself, and the row is later saved with nothing typed into
    // it.
    EXPECT_EQ(ds.fieldByName("CODIGOAMB").asInteger(), 1);
    a.prompter.answers = {Prompter::mrNo};
    t.SaiDaGradeProcedimentos();
    EXPECT_EQ(a.prompter.texts(), QStringList{"Deseja Gravar Registro?"});
    EXPECT_EQ(ds.state(), Dataset::State::Insert) << "No leaves it pending";
    a.prompter.answers = {Prompter::mrYes};
    // The same row is still pending after the No, so leaving the grid again repeats the question.
    t.SaiDaGradeProcedimentos();
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE5 WHERE PACOTE = 1"), antes + 1);
    t.SaiDaGradeProcedimentos();
    // The list of messages was not cleared, so two is the total of the earlier questions.
    EXPECT_EQ(a.prompter.shown.size(), 2u) << "nothing pending, nothing asked";
}

TEST_F(TCad_PacoteListasTest, ThePerProfessionalListOrdersByAClickedTitleOneWayThenTheOther)
{
    // Item codes run against the professionals: professional 1 gets item 3, 2 gets item 2 and 3
    // gets item 1. Ordering by one column therefore cannot pass for ordering by the other.
    for (int medico : {1, 2, 3})
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE6 (PACOTE, TIPO, CODIGOMM, A_MEDICOS, QUANTIDADE) VALUES (1, 'A', %1, %2, 1)")
                              .arg(4 - medico)
                              .arg(medico));
    TCad_Pacote &t = abreKit();
    t.PaginaConteudoChange(1);
    Dataset &ds = t.Profissionais.ds;
    // Goes to the top before reading, as a reorder may leave the cursor on another row.
    auto primeiro = [&ds](const char *campo) {
        ds.first();
        return ds.fieldByName(campo).asInteger();
    };
    EXPECT_EQ(primeiro("CODIGOMM"), 1) << "opened by its second column";
    // The list is already ascending by this column, so the first click reverses it and item 3
    // comes to the top.
    t.OrdenaProfissionais("CODIGOMM");
    EXPECT_EQ(primeiro("CODIGOMM"), 3);
    // Changing to another column starts ascending again, although the previous one was descending.
    t.OrdenaProfissionais("A_MEDICOS");
    EXPECT_EQ(primeiro("A_MEDICOS"), 1);
    t.OrdenaProfissionais("A_MEDICOS");
    EXPECT_EQ(primeiro("A_MEDICOS"), 3);
    t.PaginaConteudoChange(0);
    EXPECT_FALSE(ds.active()) << "open only while its page is shown";
}

TEST_F(TCad_PacoteListasTest, TheInsurerFilterNarrowsBothListsAndNewExtraRowsTakeItsInsurer)
{
    // One insurer row and one extra row for each of insurers 1 and 5, so that the filter has
    // something to hide in both lists.
    for (int convenio : {1, 5}) {
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE3 (PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV, QUANTIDADE) "
                                         "SELECT FIRST 1 1, %1, A_CODAMB, CODIGOSERV, 1 FROM SERVICOS")
                              .arg(convenio));
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTEEXTRA (PACOTE, CONVENIO, CODIGOMM, USER1, DATA1) "
                                         "VALUES (1, %1, 2, 1, CURRENT_TIMESTAMP)")
                              .arg(convenio));
    }
    TCad_Pacote &t = abreKit();
    t.PaginaConteudoChange(2);
    // Collects the distinct insurers visible in a list. The walk leaves the cursor at the end, and
    // an empty list gives an empty set.
    auto convenios = [](Dataset &ds) {
        QSet<int> c;
        for (ds.first(); !ds.eof(); ds.next())
            c.insert(ds.fieldByName("CONVENIO").asInteger());
        return c;
    };
    // A subset test rather than equality, so rows of other insurers in the demo kit do no harm.
    EXPECT_TRUE(convenios(t.Convenios.ds).contains({1, 5}));
    t.Filtra(5);
    EXPECT_EQ(t.NomeConvenioFiltrado(), le(a.dbs.fatura(), "SELECT A_NOME FROM CONVENIO WHERE CONVENIO = 5").toString().trimmed());
    EXPECT_EQ(convenios(t.Convenios.ds), QSet<int>{5});
    EXPECT_EQ(convenios(t.Extras.ds), QSet<int>{5});
    t.Extras.ds.append();
    // With the filter on 5, a row for another insurer would vanish from the list once saved, so
    // the new row starts with the filtered one.
    EXPECT_EQ(t.Extras.ds.fieldByName("CONVENIO").asInteger(), 5);
    EXPECT_EQ(t.Extras.ds.fieldByName("TIPO").asString(), "+");
    EXPECT_EQ(t.Extras.ds.fieldByName("USER1").asInteger(), 1);
    t.Extras.ds.fieldByName("CODIGOMM").setValue(3);
    t.Extras.ds.post();
    EXPECT_EQ(convenios(t.Extras.ds), QSet<int>{5});
    // The row inserted at the start plus the one just posted.
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTEEXTRA WHERE PACOTE = 1 AND CONVENIO = 5"), 2);

    // The kit moves: the filter stays on.
    ASSERT_TRUE(t.MostraPacote(2));
    // Kit 2 may have no row for insurer 5, so an empty list passes too; any other insurer would
    // mean the filter was lost.
    EXPECT_TRUE(convenios(t.Convenios.ds).isEmpty() || convenios(t.Convenios.ds) == QSet<int>{5});
    ASSERT_TRUE(t.MostraPacote(1));
    t.CancelaFiltro();
    EXPECT_TRUE(convenios(t.Convenios.ds).contains({1, 5}));
    EXPECT_TRUE(convenios(t.Extras.ds).contains({1, 5}));
    t.Extras.ds.append();
    // Without a filter there is no insurer to take over, so the column starts null.
    EXPECT_TRUE(t.Extras.ds.fieldByName("CONVENIO").isNull());
}

} // namespace
