// The shared datasets' own rules, as any screen meets them: values of a new row, the cost
// centre that may not be renumbered once used, codes checked as they are typed, the exit date
// warning and the restriction of materials per health plan.

#include "TDadosAmbiente.h"

#include "base/SilentAbort.h"
#include "core/RestricoesConvenioLote.h"
#include "data/ContagemDeComandos.h"

#include <optional>

namespace {

using C = TDados::Componente;

// Shared ground for the tests below: a company, a stock and a session with a known user,
// workstation and version, which the expected values then repeat. The parameterised fixtures
// derive from it too.
class TDadosRegras : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The city has trailing blanks on purpose: a new supplier must take it over as "BELO
        // HORIZONTE", without them.
        ASSERT_DB(a.dbs.fatura().executeImmediate(
            "INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL, UF, CIDADE) VALUES (1, 'HOSPITAL', 'MG', 'BELO HORIZONTE   ')"));
        // Stock 1 is the one named by the STOK column of the documents and balances that the tests
        // insert.
        ASSERT_DB(a.dbs.zelva().executeImmediate("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO) VALUES (1, 'ALMOXARIFADO', 'S')"));
        // User 7 differs from the 1 that the tests write into the user columns of their rows, so a
        // stamp can be told from the value that was there before.
        a.ctx.UsuarioEmUso = QStringLiteral("7");
        a.ctx.IPMaquina = QStringLiteral("10.0.0.9");
        a.ctx.VersaoSistema = QStringLiteral("Estoque-1.0");
        // The datasets are opened later, by each test after its own rows are in, so those rows are
        // seen although they are written after this call.
        ASSERT_DB(a.cria());
    }

    // gtest builds a new fixture object for each test, and the tests rely on that: they expect the
    // first row they insert to get the code 1.
    AmbienteDados a;
};

// The expected value is a QString because some defaults are calculated from today's date, while
// the field name is a plain literal.
struct ValorNovo {
    C componente;
    const char *campo;
    QString esperado;
};

// Every dataset with values of its own for a new row: each value lands in a column of the table.
TEST_F(TDadosRegras, ANewRowOfEveryDatasetGetsItsDefaults)
{
    // Dates are compared as the text that asString() gives, hence the day-first format here and in
    // the table.
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    // A dataset appears once for each default it sets. Two dates are relative to today: EXPIRA
    // lies 1000 days ahead, while VALIDADE lies two calendar months ahead, which is not a fixed
    // number of days.
    const ValorNovo casos[] = {
        {C::Custo, "ATIVO", "S"},
        {C::Custo, "CODKANDRO", "1"},
        {C::Custo, "MOVIMENTAESTOQUE", "S"},
        {C::Produtos, "CONTROLADO", "N"},
        {C::Produtos, "RESUPRIMENTO", "0"},
        {C::Produtos, "PADRAO", "S"},
        {C::Fornec, "TIPO", "Fornecedor"},
        {C::Fornec, "ATIVO", "S"},
        {C::Fornec, "CIDADE", "BELO HORIZONTE"},
        {C::Fornec, "UF", "MG"},
        {C::Fornec, "TABIR", "1"},
        {C::Fornec, "A_CODIGO1", "7"},
        {C::Vendedor, "EXPIRA", QDate::currentDate().addDays(1000).toString("dd/MM/yyyy")},
        {C::Vendedor, "MAQUINAS", "1"},
        {C::Acesso, "USER1", "7"},
        {C::MatMed, "MAXDIA", "999"},
        {C::MatMed, "A_ATIVO", "S"},
        {C::PC1, "DATA", hoje},
        {C::PC1, "PARCELA", "0"},
        {C::PC1, "A_CODIGO1", "7"},
        {C::Saida2, "QUANTIDADE", "1"},
        {C::Saida2, "CODIGO", "7"},
        {C::GrupoFornec, "IP", "10.0.0.9"},
        {C::GrupoFornec, "VERSAO", "Estoque-1.0"},
        {C::Manipulado, "ATIVO", "S"},
        {C::ProdManipulado, "QTDE", "1"},
        {C::CtrlProducao, "VALIDADE", QDate::currentDate().addMonths(2).toString("dd/MM/yyyy")},
        {C::CtrlAmostra, "DATA", hoje},
        {C::rCPS2, "VIA", "0"},
        {C::rCPS2, "GLOSA", "0"},
        {C::Inter2, "PARCELA", "1"},
        {C::Inter2, "FATURA", "1"},
        {C::Inter32, "COBRAR", "S"},
        {C::CPR1, "EMISSAO", hoje},
        {C::CPR1, "INSS", "0"},
        {C::CPR1, "USER1", "7"},
        {C::CPR3, "USER2", "7"},
        {C::Lanca, "CRUZADO", "N"},
        {C::Lanca, "DATA1", hoje},
    };
    for (const ValorNovo &c : casos) {
        SCOPED_TRACE(TDados::nome(c.componente).toStdString() + "." + c.campo);
        Dataset &ds = a.dados->dataset(c.componente);
        // Several cases share a dataset, such as the three of Custo, so it is opened for the first
        // and reused by the others.
        if (!ds.active())
            ASSERT_DB(ds.open());
        // The append itself fills in the defaults; they are read from the new row before anything
        // is typed or posted.
        ASSERT_DB(ds.append());
        EXPECT_EQ(ds.fieldByName(c.campo).asString(), c.esperado);
        // Drops the new row, so the next case on the same dataset starts from another append and
        // nothing reaches the table.
        ds.cancel();
    }
}

// A new guide takes its number from the guides already saved for the account, and its plan and
// type from the account's row.
TEST_F(TDadosRegras, GuidesOfOneAccountAreNumberedOneAfterTheOther)
{
    // CONVENIO 4 and A_TIPO '2' are the values expected back in each guide, where the type is
    // called TIPOGUIA.
    ASSERT_DB(a.dbs.fatura().executeImmediate(
        "INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CONVENIO, A_TIPO) VALUES (0, 1, 4, '2')"));
    Dataset &cps = a.dados->CPS1();
    ASSERT_DB(cps.open());
    ASSERT_FALSE(cps.isEmpty());
    Dataset &guias = a.dados->Inter2();
    // The query selects the guides of one account, so the parameter has to be set before the open.
    guias.setParam("CODIGOCPS", cps.fieldByName("CODIGOCPS").value());
    ASSERT_DB(guias.open());
    // The first guide must be posted before the second is appended; only then is there a number 1
    // for the second to follow with 2.
    for (int esperado : {1, 2}) {
        ASSERT_DB(guias.append());
        EXPECT_EQ(guias.fieldByName("PARCELA").asInteger(), esperado);
        EXPECT_EQ(guias.fieldByName("CONVENIO").asInteger(), 4);
        EXPECT_EQ(guias.fieldByName("TIPOGUIA").asString(), "2");
        guias.fieldByName("TRATAMENTO").setAsInteger(1);
        ASSERT_DB(guias.post());
    }
    // Read after the last post, with the dataset still on the saved guide.
    EXPECT_EQ(guias.fieldByName("IP1").asString(), "10.0.0.9");
}

// Same shape as ValorNovo, but the value is expected in an existing row after edit() and not in a
// new one after append().
struct Carimbo {
    C componente;
    const char *campo;
    QString esperado;
};

// What an edit or a post writes by itself into the row of each dataset.
TEST_F(TDadosRegras, EditsAndPostsStampTheUserAndTheWorkstation)
{
    Database &f = a.dbs.fatura();
    Database &z = a.dbs.zelva();
    ASSERT_DB(f.executeImmediate("INSERT INTO ACESSOSC (ACESSO, OPERADOR, PROGRAMA) VALUES (0, 3, 10)"));
    // CODIGO is 1, the user who created the record. The check after the post below needs it to
    // stay 1 while A_CODIGO1 becomes 7.
    ASSERT_DB(f.executeImmediate("INSERT INTO PACIENTE (CODIGOPAC, A_NOME, CONVENIO, CODIGO) VALUES (5, 'ANA', 1, 1)"));
    // A_CODIGO1 starts as 1, here and in PC1, so finding 7 later proves that the edit replaced an
    // existing value.
    ASSERT_DB(z.executeImmediate("INSERT INTO CADASTRO (FORNECEDOR, NOME, CODIGO, A_CODIGO1) VALUES (0, 'LAB', 1, 1)"));
    ASSERT_DB(z.executeImmediate("INSERT INTO GRUPOFORNEC (INDICE, DESCRICAO) VALUES (0, 'MEDICAMENTOS')"));
    ASSERT_DB(z.executeImmediate("INSERT INTO PC1 (NUMERO, DATA, CODIGO, A_CODIGO1) VALUES (0, CURRENT_DATE, 1, 1)"));
    // These stamps are set by edit() itself, so they can be read without changing a field or
    // posting.
    const Carimbo casos[] = {
        {C::Acesso, "USER2", "7"},
        {C::Fornec, "USER2", "7"},
        {C::Fornec, "A_CODIGO1", "7"},
        {C::GrupoFornec, "USER2", "7"},
        {C::GrupoFornec, "IP1", "10.0.0.9"},
        {C::GrupoFornec, "VERSAO1", "Estoque-1.0"},
        {C::PC1, "A_CODIGO1", "7"},
    };
    for (const Carimbo &c : casos) {
        SCOPED_TRACE(TDados::nome(c.componente).toStdString() + "." + c.campo);
        Dataset &ds = a.dados->dataset(c.componente);
        if (!ds.active())
            ASSERT_DB(ds.open());
        // An edit needs a current row, which the statements above provide for each dataset in the
        // table.
        ASSERT_FALSE(ds.isEmpty());
        ds.edit();
        EXPECT_EQ(ds.fieldByName(c.campo).asString(), c.esperado);
        ds.cancel();
    }

    // This stamp is checked in the database after a post, unlike those above, which are read from
    // the row while it is in edit.
    Dataset &paciente = a.dados->Paciente();
    ASSERT_DB(paciente.open());
    paciente.edit();
    paciente.fieldByName("APELIDO").setAsString("ANINHA");
    ASSERT_DB(paciente.post());
    EXPECT_EQ(conta(f, "SELECT COUNT(*) FROM PACIENTE WHERE A_CODIGO1 = 7 AND CODIGO = 1"), 1)
        << "an edit stamps only who changed it last";

    // The description is stored in capitals, accented letters included: "sódica" must become
    // "SÓDICA", which an ASCII-only conversion would miss.
    Dataset &substancia = a.dados->Substancia();
    ASSERT_DB(substancia.open());
    substancia.append();
    substancia.fieldByName("SUB_DESC").setAsString("dipirona sódica");
    ASSERT_DB(substancia.post());
    EXPECT_EQ(conta(z, "SELECT COUNT(*) FROM SUBSTANCIAS WHERE SUB_DESC = 'DIPIRONA SÓDICA'"), 1);

    // A new contact belongs to the supplier on which Fornec() stands, so that dataset must be open
    // first; its code 1 is never typed here but must arrive in CLIFOR.
    Dataset &contatos = a.dados->Contatos();
    ASSERT_DB(a.dados->Fornec().open());
    ASSERT_DB(contatos.open());
    contatos.append();
    contatos.fieldByName("NOME").setAsString("VENDEDOR");
    ASSERT_DB(contatos.post());
    EXPECT_EQ(conta(z, "SELECT COUNT(*) FROM CONTATOS WHERE CLIFOR = 1"), 1);
}

// SALDOFINAL and ORDEM are not written by the inserts below: the datasets work them out for the
// rows they show.
TEST_F(TDadosRegras, ProductionBatchesShowTheBalanceLeftAndNumberTheirSamples)
{
    Database &z = a.dbs.zelva();
    ASSERT_DB(z.executeImmediate("INSERT INTO CTRLPRODUCAO (INDICE, DATA) VALUES (0, CURRENT_DATE)"));
    // The balance shown is the product's in the first stock.
    ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, 'BASE GALENICA')"));
    // With 10 in SALDOANTERIOR and all movements at 0, the product's balance in stock 1 is 10.
    ASSERT_DB(z.executeImmediate("INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDOANTERIOR, PSALDOANT, ENTRADA, "
                                 "SAIDA, DEVOLUCAO) VALUES (0, (SELECT MAX(NUMERO) FROM PRODUTOS), 1, 'S', 10, 0, 0, 0, 0)"));
    // The item's own SALDO of 99 is a decoy. The balance left is 10 - 2.5 = 7.5; calculated from
    // the 99 it would be 96.5.
    ASSERT_DB(z.executeImmediate("INSERT INTO CTRLPRODUCAOITEM (INDICE, CTRLPRODUCAO, PRODUTO, SALDO, QTDE) "
                                 "VALUES (0, 1, (SELECT MAX(NUMERO) FROM PRODUTOS), 99, 2.5)"));
    for (int i = 0; i < 3; ++i)
        ASSERT_DB(z.executeImmediate("INSERT INTO CTRLAMOSTRA (INDICE, CTRLPRODUCAO, VALOR) VALUES (0, 1, 1)"));
    // The batch is opened before its items and samples, which refer to it through their
    // CTRLPRODUCAO column.
    ASSERT_DB(a.dados->CtrlProducao().open());
    Dataset &itens = a.dados->CtrlProducaoItem();
    ASSERT_DB(itens.open());
    EXPECT_EQ(itens.fieldByName("SALDOFINAL").asDecimal().toString(), "7.5");
    Dataset &amostras = a.dados->CtrlAmostra();
    ASSERT_DB(amostras.open());
    QStringList ordem;
    // Walks the samples from first to last, since the number follows the position in the batch:
    // three rows must read 1, 2, 3.
    for (amostras.first(); !amostras.eof(); amostras.next())
        ordem << amostras.fieldByName("ORDEM").asString();
    EXPECT_EQ(ordem, (QStringList{"1", "2", "3"}));
}

// An empty insercao means that no document uses the cost centre, and an empty mensagem that the
// new code must be accepted.
struct DocumentoCusto {
    const char *insercao;
    QString mensagem;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one inherited from TDadosRegras.
class CustoRenumerado : public TDadosRegras, public ::testing::WithParamInterface<DocumentoCusto> {};

// Changes the code of cost centre 1 to 50. With a document that uses the centre, the post must
// show the message and abort; without one, it must save.
TEST_P(CustoRenumerado, ACostCentreUsedByADocumentKeepsItsCode)
{
    Database &z = a.dbs.zelva();
    ASSERT_DB(z.executeImmediate("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'UTI ADULTO')"));
    // Tests the first character of the literal, so the case with "" inserts no document.
    if (*GetParam().insercao)
        ASSERT_DB(z.executeImmediate(GetParam().insercao));
    Dataset &custo = a.dados->Custo();
    ASSERT_DB(custo.open());
    ASSERT_TRUE(custo.locate("CCUSTO", 1));
    custo.edit();
    custo.fieldByName("CCUSTO").setAsInteger(50);
    // The case without a document ends here: the row has its new code and no box was shown.
    if (GetParam().mensagem.isEmpty()) {
        ASSERT_DB(custo.post());
        EXPECT_EQ(conta(z, "SELECT COUNT(*) FROM CCUSTO WHERE CCUSTO = 50"), 1);
        EXPECT_TRUE(a.prompter.texts().isEmpty());
        return;
    }
    // The refusal comes out of post() before anything is written, so the table still holds code 1
    // and the user can correct the open row.
    EXPECT_THROW(custo.post(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{GetParam().mensagem});
    EXPECT_EQ(custo.state(), Dataset::State::Edit) << "the row stays in edit";
    EXPECT_EQ(conta(z, "SELECT COUNT(*) FROM CCUSTO WHERE CCUSTO = 1"), 1);
}

// The number at the end of each message is that of the document found; as the first of its table,
// it is 1. The last case, with empty values, is the one where renumbering succeeds.
INSTANTIATE_TEST_SUITE_P(
    Documentos, CustoRenumerado,
    ::testing::Values(
        DocumentoCusto{"INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                       "VALUES (0, 1, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, 1, '1')",
                       "Não foi possivel modificar Centro de Custo\rpois já foi utilizada na saída: 1"},
        DocumentoCusto{"INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                       "VALUES (0, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, '1', 1, 1)",
                       "Não foi possivel modificar Centro de Custo\rpois já foi utilizada na entrada: 1"},
        DocumentoCusto{"INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1) "
                       "VALUES (0, 1, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, 1)",
                       "Não foi possivel modificar Centro de Custo\rpois já foi utilizada na entrada: 1"},
        DocumentoCusto{"", {}}));

// Counterpart of the test above, with the same kind of document: what is refused is a changed
// code, not any change to a cost centre in use.
TEST_F(TDadosRegras, ACostCentreInUseKeepingItsCodeSavesOtherChanges)
{
    Database &z = a.dbs.zelva();
    ASSERT_DB(z.executeImmediate("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'UTI ADULTO')"));
    ASSERT_DB(z.executeImmediate("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                                 "VALUES (0, 1, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, 1, '1')"));
    Dataset &custo = a.dados->Custo();
    ASSERT_DB(custo.open());
    custo.edit();
    custo.fieldByName("A_NOME").setAsString("UTI ADULTO II");
    ASSERT_DB(custo.post());
    EXPECT_TRUE(a.prompter.texts().isEmpty());
    EXPECT_EQ(conta(z, "SELECT COUNT(*) FROM CCUSTO WHERE A_NOME = 'UTI ADULTO II'"), 1);
}

TEST_F(TDadosRegras, TypedCodesAreCheckedAndTextsCut)
{
    // The product exists in MATMED alone, and PRODUTOS gets no row here, so the code typed into
    // PC2 is checked against MATMED.
    ASSERT_DB(a.dbs.fatura().executeImmediate("INSERT INTO MATMED (CODIGOMM, A_NOME) VALUES (0, 'SORO FISIOLÓGICO')"));
    ASSERT_DB(a.dbs.zelva().executeImmediate("INSERT INTO CADASTRO (FORNECEDOR, NOME, CODIGO, A_CODIGO1) VALUES (0, 'DISTRIBUIDORA', 1, 1)"));

    Dataset &linha = a.dados->PC2();
    ASSERT_DB(linha.open());
    linha.append();
    // The check runs while the value is being set, not at the post, so the exception comes out of
    // the setter and the field stays empty.
    EXPECT_THROW(linha.fieldByName("NUMERO").setAsInteger(99), SilentAbort);
    EXPECT_TRUE(linha.fieldByName("NUMERO").isNull()) << "the unknown product is refused";
    // A valid code typed after a refused one is accepted in the same row, and it brings the
    // product's name along.
    linha.fieldByName("NUMERO").setAsInteger(1);
    EXPECT_EQ(linha.fieldByName("A_NOME").asString(), "SORO FISIOLÓGICO");
    linha.cancel();

    Dataset &custo = a.dados->Custo();
    ASSERT_DB(custo.open());
    custo.append();
    // Supplier 40 does not exist; the one inserted above has code 1 and fills NOME when it is
    // typed.
    EXPECT_THROW(custo.fieldByName("CLIFOR").setAsInteger(40), SilentAbort);
    custo.fieldByName("CLIFOR").setAsInteger(1);
    EXPECT_EQ(custo.fieldByName("NOME").asString(), "DISTRIBUIDORA");
    // The text is cut to one character as it is set, so "Sim" is held as "S"; BIONEXO_COD below
    // keeps three.
    custo.fieldByName("ATIVO").setAsString("Sim");
    EXPECT_EQ(custo.fieldByName("ATIVO").asString(), "S");
    custo.cancel();

    Dataset &medidas = a.dados->Medidas();
    ASSERT_DB(medidas.open());
    medidas.append();
    medidas.fieldByName("BIONEXO_COD").setAsString("ABCDE");
    EXPECT_EQ(medidas.fieldByName("BIONEXO_COD").asString(), "ABC");
    medidas.cancel();

    // Two boxes in all, in the order of the two refusals: accepted codes and cut texts show none.
    EXPECT_EQ(a.prompter.texts(), (QStringList{"Produto não Cadastrado!", "Fornecedor não Cadastrado!"}));
    EXPECT_EQ(a.prompter.shown.at(1).kind, Prompter::Kind::Error);
}

// The warning is a notice without a veto: whatever the distance, the typed date has to stay in the
// field.
TEST_F(TDadosRegras, AnExitDatedMoreThanFiveDaysFromTodayIsQuestionedAndKept)
{
    Dataset &saida = a.dados->Saida1();
    ASSERT_DB(saida.open());
    saida.append();
    // The limit is tested on both sides: 5 days before or after today is silent, 6 days either way
    // warns.
    const struct {
        int dias;
        bool aviso;
    } casos[] = {{-6, true}, {-5, false}, {0, false}, {5, false}, {6, true}, {40, true}};
    for (const auto &c : casos) {
        // The boxes add up in the prompter, so they are cleared to count those of this date alone.
        a.prompter.shown.clear();
        const QDate data = QDate::currentDate().addDays(c.dias);
        saida.fieldByName("DATA").setAsDate(data);
        EXPECT_EQ(saida.fieldByName("DATA").asDate(), data);
        EXPECT_EQ(a.prompter.shown.size(), c.aviso ? 1u : 0u) << c.dias << " days";
    }
    // These are the boxes of the last case, 40 days, as the list was cleared before it; value(0)
    // gives an empty text instead of failing if there is none.
    EXPECT_EQ(a.prompter.texts().value(0), "Atenção! Observe da Data digitada.\rData c/ diferença significante em\r"
                                           "relação a data atual");
    saida.cancel();
}

// One MATMEDCONVREST row together with the guide on which the material is typed, and what should
// come of it.
struct Restricao {
    // An empty string stands for NULL, a column that says nothing about the material.
    const char *inter, *ccirurg, *apart, *enfer, *uti;
    const char *tipoGuia;
    const char *fatura;
    const char *cobrar;  // COBRAR after the material is typed
    const char *aviso;   // middle line of the warning, or none
};

class RestricaoConvenio : public TDadosRegras, public ::testing::WithParamInterface<Restricao> {};

// Writes a restriction for product 12 and plan 4, opens account, guide and lines in that order,
// and types the product into a new line.
TEST_P(RestricaoConvenio, TheFirstApplicableColumnDecides)
{
    const Restricao &r = GetParam();
    Database &f = a.dbs.fatura();
    ASSERT_DB(f.executeImmediate("INSERT INTO MATMED (CODIGOMM, A_NOME) VALUES (12, 'CATETER')"));
    // Quotes a filled column and writes an empty one as NULL, so that an unset restriction is not
    // stored as an empty text.
    auto texto = [](const char *v) { return *v ? QStringLiteral("'%1'").arg(v) : QStringLiteral("NULL"); };
    ASSERT_DB(f.executeImmediate(
        QStringLiteral("INSERT INTO MATMEDCONVREST (INDICE, CODIGOMM, CONVENIO, INTER, CCIRURG, APART, ENFER, UTI, "
                       "OBSERVACAO) VALUES (1, 12, 4, %1, %2, %3, %4, %5, 'VER CONTRATO')")
            .arg(texto(r.inter), texto(r.ccirurg), texto(r.apart), texto(r.enfer), texto(r.uti))));
    // The account and the guide carry plan 4, the plan of the restriction; with another one the
    // row would not apply.
    ASSERT_DB(f.executeImmediate("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CONVENIO) VALUES (0, 1, 4)"));
    ASSERT_DB(f.executeImmediate(QStringLiteral("INSERT INTO INTER2 (INTER2NO, CODIGOINT, PARCELA, TIPOGUIA, TRATAMENTO, "
                                                "CONVENIO, FATURA) VALUES (0, 1, 1, '%1', 1, 4, '%2')")
                                     .arg(r.tipoGuia, r.fatura)));
    ASSERT_DB(a.dados->CPS1().open());
    Dataset &guia = a.dados->Inter2();
    // Selects account 1, the one just inserted, whose guide then supplies the type and FATURA to
    // the line's decision.
    guia.setParam("CODIGOCPS", 1);
    ASSERT_DB(guia.open());
    Dataset &linha = a.dados->Inter32();
    ASSERT_DB(linha.open());
    const QStringList aviso = *r.aviso ? QStringList{QStringLiteral("Produto:12\r%1\rVER CONTRATO").arg(r.aviso)}
                                       : QStringList{};
    // Read for the line, then taken from a batch's restrictions read beforehand: the same
    // decision, without a read of the line's own, but for a product the batch did not read.
    for (const bool lote : {false, true}) {
        SCOPED_TRACE(lote ? "lote" : "linha");
        a.prompter.shown.clear();
        // Nothing hands this object to the line: while it exists, the shared datasets take
        // restrictions from it. As an optional inside the loop, it is absent in the first round
        // and gone after the second.
        std::optional<RestricoesConvenioLote> restricoes;
        // Product 12 is read beforehand, while 13 is left out on purpose for the second check
        // below.
        if (lote)
            restricoes.emplace(*a.dados, QList<qint64>{11, 12});
        // Created after the batch has done its reading, so the count covers what the line itself
        // causes.
        ContagemDeComandos contagem;
        linha.append();
        linha.fieldByName("CODIGOMM").setAsInteger(12);
        // Even when the material is not to be charged, the typed code stays; the decision shows in
        // COBRAR and in the warning.
        EXPECT_EQ(linha.fieldByName("CODIGOMM").asInteger(), 12);
        EXPECT_EQ(linha.fieldByName("COBRAR").asString(), r.cobrar);
        EXPECT_EQ(a.prompter.texts(), aviso);
        EXPECT_EQ(contagem.vezes("FROM MatMedConvRest"), lote ? 0 : 1);
        // Product 13 is not in the batch, so the line has to read for itself: the count rises from
        // 0 to 1 with the batch, and from 1 to 2 without it.
        linha.fieldByName("CODIGOMM").setAsInteger(13);
        EXPECT_EQ(contagem.vezes("FROM MatMedConvRest"), lote ? 1 : 2);
        linha.cancel();
    }
}

// Goes with COBRAR set to "N"; the other text goes with "S" or "B", where the line may still be
// charged.
const char *NaoCobrar = "Item de Mat/Med. não deve ser cobrado para o Convênio!";
const char *ComRestricao = "Item de Mat/Med. com restrição para o Convênio!";

// The guide chooses which columns matter. "N" in APART refuses on a guide of type 2 but is ignored
// on type 1, and "S" in CCIRURG refuses with FATURA 5 but not with 1. In the third case INTER "M"
// comes before UTI "N", so the line warns and keeps "S" instead of being refused; the last case
// shows that UTI does count when INTER is empty.
INSTANTIATE_TEST_SUITE_P(
    Casos, RestricaoConvenio,
    ::testing::Values(Restricao{"", "", "N", "", "", "2", "1", "N", NaoCobrar},
                      Restricao{"", "", "N", "", "", "1", "1", "S", ""},
                      Restricao{"M", "", "", "", "N", "3", "1", "S", ComRestricao},
                      Restricao{"X", "", "", "", "", "1", "1", "B", ComRestricao},
                      Restricao{"", "S", "", "", "", "1", "5", "N", NaoCobrar},
                      Restricao{"", "S", "", "", "", "1", "1", "S", ""},
                      Restricao{"", "", "", "", "M", "3", "1", "S", ComRestricao}));

} // namespace
