/*
 * Drives two lookup dialogs without a window, over a stock database created for each test. For the
 * first, the display step is replaced by a callback that activates the form, lets the test act as
 * the user and closes it, so one Show call runs a whole visit and the chosen value is read with le
 * afterwards. The second dialog is activated directly. In both, a typed search takes two steps,
 * the text change and then enough timer ticks to run it. The seeded rows include quotes, inactive
 * records and neighbouring groups or stocks, so a lost condition changes the expected list.
 */
#include "AmbienteEstoque.h"

#include "lookups/TConsultaFor.h"
#include "lookups/TConsultaZelva.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ConsultaZelvaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria();
        a.zelva("INSERT INTO GRUPO2 (A_GRUPO, A_VINCULO, CODIGOANT, A_NOME) VALUES (1, 1, 11, 'ANALGESICOS')");
        a.zelva("INSERT INTO GRUPO2 (A_GRUPO, A_VINCULO, CODIGOANT, A_NOME) VALUES (2, 1, 12, 'ANTIBIOTICOS')");
        a.zelva("INSERT INTO GRUPO2 (A_GRUPO, A_VINCULO, CODIGOANT, A_NOME) VALUES (3, 2, 21, 'AGULHAS')");
        a.zelva("INSERT INTO LOCALIZAPROD (SEQUENCIA, STOK, RESUMO, DESCRICAO) VALUES (1, 1, 'A1', 'ARMARIO 1')");
        a.zelva("INSERT INTO LOCALIZAPROD (SEQUENCIA, STOK, RESUMO, DESCRICAO) VALUES (2, 2, 'A2', 'ARMARIO 2')");
        a.zelva("INSERT INTO LOCALIZAPROD (SEQUENCIA, STOK, RESUMO, DESCRICAO) VALUES (3, 2, 'B1', 'BALCAO')");
        a.zelva("INSERT INTO CCUSTO (CCUSTO, A_NOME, ATIVO) VALUES (1, 'UTI', 'S')");
        // The doubled quote is SQL escaping for D'AVILA. A NULL in ATIVO has to count as active:
        // the cost centre test expects this row and leaves out the one marked 'N'.
        a.zelva("INSERT INTO CCUSTO (CCUSTO, A_NOME, ATIVO) VALUES (2, 'D''AVILA CLINICA', NULL)");
        a.zelva("INSERT INTO CCUSTO (CCUSTO, A_NOME, ATIVO) VALUES (3, 'DESATIVADO', 'N')");
        a.zelva("INSERT INTO MEDIDAS (UNIDADE, NOME, FATOR) VALUES (1, 'UN', 1)");
        a.zelva("INSERT INTO MEDIDAS (UNIDADE, NOME, FATOR) VALUES (2, 'CX', 10)");
        z = std::make_unique<TConsultaZelva>(a.ambiente.sgbd->TransZelva(), a.ambiente.dados.get());
        // Show calls this in place of a modal loop. The lambda reads usuario at call time, so a
        // test can set it after SetUp and swap it between two Show calls; with none set, the visit
        // ends at once with 1.
        z->exibeModal = [this] {
            z->FormActivate();
            const int r = usuario ? usuario() : 1;
            z->FormClose();
            return r;
        };
    }

    void busca(const QString &texto)
    {
        z->w_BuscaChange(texto);
        // The bound is inclusive, so the handler runs TicksAteBuscar + 1 times, one more than the
        // countdown itself.
        for (int i = 0; i <= TConsultaZelva::TicksAteBuscar; ++i)
            z->Timer1Timer();
    }

    QStringList coluna(const char *campo) { return AmbienteEstoque::coluna(z->Query1, QString::fromUtf8(campo)); }

    AmbienteEstoque a;
    // Built from the transaction and data owned by a, so it is declared after it: members are
    // destroyed in reverse order and the dialog goes first.
    std::unique_ptr<TConsultaZelva> z;
    // What the user does while the dialog is open; its return value becomes the modal result. It
    // stays in place for later Show calls until it is replaced.
    std::function<int()> usuario;
};

TEST_F(ConsultaZelvaTest, SubGroupsOfTheCallersGroupBeforeAndAfterASearch)
{
    z->Label3 = QStringLiteral("Grupo1");
    // Rows 1 and 2 have A_VINCULO 1 and AGULHAS has 2. AGULHAS also starts with A, so its absence
    // from the search for "A" shows that the group condition survives a search.
    z->Grupo = 1;
    usuario = [&] {
        EXPECT_EQ(coluna("A_NOME"), (QStringList{"ANALGESICOS", "ANTIBIOTICOS"}));
        busca(QStringLiteral("ANT"));
        EXPECT_EQ(coluna("A_NOME"), (QStringList{"ANTIBIOTICOS"}));
        busca(QStringLiteral("A"));
        EXPECT_EQ(coluna("A_NOME"), (QStringList{"ANALGESICOS", "ANTIBIOTICOS"}));
        return 1;
    };
    ASSERT_EQ(z->Show(QStringLiteral("ShowGrupo1")), 1);
    EXPECT_EQ(z->titulo(), QStringLiteral("Selecione uma Sub-Grupo"));
    // The value handed back is CODIGOANT of the first row, 11 for ANALGESICOS, and not its
    // A_GRUPO, which is 1.
    EXPECT_EQ(z->le(QStringLiteral("Grupo1")), 11);
}

TEST_F(ConsultaZelvaTest, StartTextIsSearchedOnceAndForgotten)
{
    z->Label3 = QStringLiteral("MEDIDAS");
    z->texto = QStringLiteral("UN");
    usuario = [&] {
        EXPECT_EQ(z->textoBusca(), QStringLiteral("UN"));
        // The box is not touched here: the ticks alone must run the search, so the start text has
        // to leave one pending when the form is activated.
        for (int i = 0; i <= TConsultaZelva::TicksAteBuscar; ++i)
            z->Timer1Timer();
        EXPECT_EQ(coluna("NOME"), (QStringList{"UN"}));
        return 1;
    };
    z->Show(QStringLiteral("ShowModalParts"));
    usuario = [&] {
        // The second visit sets no texto. An empty box and both units, in name order, prove that
        // the first visit used the start text up.
        EXPECT_TRUE(z->textoBusca().isEmpty());
        EXPECT_EQ(coluna("NOME"), (QStringList{"CX", "UN"}));
        return 1;
    };
    z->Show(QStringLiteral("ShowModalParts"));
}

TEST_F(ConsultaZelvaTest, LocationsStayInTheCallersStock)
{
    z->Label3 = QStringLiteral("LocalizaProd");
    z->NumEstoque = QStringLiteral("2");
    usuario = [&] {
        EXPECT_EQ(coluna("RESUMO"), (QStringList{"A2", "B1"}));
        // A1 belongs to stock 1 and would also answer to "A", so the stock condition must still
        // hold. B1 stays because a search lists from the typed text onward instead of matching a
        // prefix.
        busca(QStringLiteral("A"));
        EXPECT_EQ(coluna("RESUMO"), (QStringList{"A2", "B1"}));
        return 1;
    };
    z->Show(QStringLiteral("ShowLocalizaProd"));
    EXPECT_EQ(z->le(QStringLiteral("LocalizaProd")), 2);
}

TEST_F(ConsultaZelvaTest, CostCentreSearchIsBoundAndSkipsInactiveOnes)
{
    z->Label3 = QStringLiteral("CCUSTO");
    usuario = [&] {
        busca(QStringLiteral("D'A"));
        // UTI is listed because it sorts after D'A. DESATIVADO sorts after it too, so what keeps
        // it out is its ATIVO 'N'.
        EXPECT_EQ(coluna("A_NOME"), (QStringList{"D'AVILA CLINICA", "UTI"}));
        busca(QStringLiteral("ZZ"));
        return 1;
    };
    z->Show(QStringLiteral("ShowModalParts"));
    EXPECT_EQ(z->le(QStringLiteral("CCUSTO")), std::nullopt) << "an empty list keeps the caller's value";
}

TEST_F(ConsultaZelvaTest, KindsBuiltByEachShowMethod)
{
    // Each row pairs a label with a show method and says whether the two build a grid. Labels are
    // compared with case, so "ccusto" builds nothing where "CCUSTO" does.
    struct Caso {
        const char *rotulo;
        const char *metodo;
        bool monta;
    } casos[] = {{"MEDIDAS", "ShowModalParts", true},     {"ProdutoPadrao", "ShowModalParts", false},
                 {"SUBSTANCIAS", "ShowSUBSTANCIAS", true}, {"CCUSTO", "ShowCCusto", true},
                 {"Grupo", "ShowGrupo1", false},           {"ccusto", "ShowModalParts", false}};
    for (const Caso &k : casos) {
        z->Label3 = QString::fromUtf8(k.rotulo);
        z->Show(QString::fromUtf8(k.metodo));
        // One dialog serves the whole table, so a pair that builds nothing must also clear the
        // columns of the pair before: ProdutoPadrao comes right after MEDIDAS and has to end with
        // none.
        EXPECT_EQ(!z->colunas().isEmpty(), k.monta) << k.rotulo << " " << k.metodo;
    }
}

TEST_F(ConsultaZelvaTest, EveryKindOpensSearchesAndDescribesOnTheSchema)
{
    for (const TipoConsultaZelva &t : TConsultaZelva::tipos()) {
        z->Label3 = t.rotulo;
        z->Grupo = 1;
        usuario = [&] {
            busca(QStringLiteral("A"));
            return 1;
        };
        // A kind that names no method of its own is opened through ShowModalParts.
        z->Show(t.metodo.isEmpty() ? QStringLiteral("ShowModalParts") : t.metodo);
        EXPECT_EQ(z->titulo(), t.titulo) << qPrintable(t.rotulo);
        // FormClose has already run by now, yet the query must still be open, since le reads the
        // chosen row after the visit.
        EXPECT_TRUE(z->Query1.active()) << qPrintable(t.rotulo);
        // The results of le and descreve are not compared; an exception from either one fails the
        // test.
        z->le(t.propriedade);
        z->descreve(t.rotulo, 1);
    }
}

TEST_F(ConsultaZelvaTest, TitleClickSortsOnlyTheKindsThatSort)
{
    z->Label3 = QStringLiteral("MEDIDAS");
    usuario = [&] {
        // Sorted by FATOR the list would be UN (1), CX (10). It stays CX, UN, so the click had no
        // effect on this kind.
        z->DBGrid1TitleClick(QStringLiteral("FATOR"));
        EXPECT_EQ(coluna("NOME"), (QStringList{"CX", "UN"}));
        return 1;
    };
    z->Show(QStringLiteral("ShowModalParts"));
    z->Label3 = QStringLiteral("CCUSTO");
    usuario = [&] {
        busca(QStringLiteral("A"));
        z->DBGrid1TitleClick(QStringLiteral("CCUSTO"));
        // By name the order would be 2 (D'AVILA CLINICA), 1 (UTI), so 1, 2 can only come from the
        // click.
        EXPECT_EQ(coluna("CCUSTO"), (QStringList{"1", "2"}));
        return 1;
    };
    z->Show(QStringLiteral("ShowModalParts"));
}

TEST_F(ConsultaZelvaTest, DescribesACode)
{
    EXPECT_EQ(z->descreve(QStringLiteral("MEDIDAS"), 2)->value(QStringLiteral("NOME")).toString(), QStringLiteral("CX"));
    EXPECT_EQ(z->descreve(QStringLiteral("MEDIDAS"), 9), std::nullopt);
    // Text that is not a plain code finds nothing; were it pasted into the SQL, the OR would match
    // rows.
    EXPECT_EQ(z->descreve(QStringLiteral("MEDIDAS"), QStringLiteral("1 OR 1=1")), std::nullopt);
}

TEST(FormataCNPJCPF, TaxNumbersAsTheListShowsThem)
{
    // Both numbers are joined by a bar, and the bar appears just when both are present.
    // Surrounding blanks are dropped first, so a number made of spaces counts as missing.
    struct Caso {
        const char *cgc, *cpf, *esperado;
    } casos[] = {{"12345678000195", "12345678909", "12.345.678/0001-95|123.456.789-09"},
                 {"12345678000195 ", "", "12.345.678/0001-95"},
                 {"", "12345678909", "123.456.789-09"},
                 {" ", "  ", ""}};
    for (const Caso &k : casos)
        EXPECT_EQ(FormataCNPJCPF(QString::fromUtf8(k.cgc), QString::fromUtf8(k.cpf)), QString::fromUtf8(k.esperado));
}

class ConsultaForTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria();
        f = std::make_unique<TConsultaFor>(a.ambiente.sgbd->TransZelva());
        // The numbers overlap by design of the table: rows 1 and 4 share the CGC start
        // 12345678000, rows 2 and 3 share a CPF, and row 4 is inactive, so one search text
        // separates the filters.
        cadastro(1, "DISTRIBUIDORA ALFA LTDA", "ALFA", "Fornecedor", "12345678000195", "", "S");
        cadastro(2, "CLINICA BETA", "BETA", "Cliente", "", "12345678909", "S");
        cadastro(3, "D'AVILA COMERCIO", "DAVILA", "Ambos", "98765432000110", "12345678909", "S");
        cadastro(4, "ALFA INATIVA", "ALFA VELHA", "Fornecedor", "12345678000276", "", "N");
    }

    void cadastro(int codigo, const char *nome, const char *fantasia, const char *tipo, const char *cgc,
                  const char *cpf, const char *ativo)
    {
        auto q = [](const char *s) { return QStringLiteral("'") + QString::fromUtf8(s).replace(u'\'', QStringLiteral("''")) + u'\''; };
        // The first arg puts the code in all three places marked %1. The six texts then go in
        // through a single call, so a percent sign inside a value is not taken for a placeholder.
        // Empty tax numbers are stored as NULL.
        a.zelva(QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, FANTASIA, TIPO, CGC, CPF, ATIVO, CODIGO, A_CODIGO1) "
                               "VALUES (%1, %2, %3, %4, %5, %6, %7, %1, %1)")
                    .arg(codigo)
                    .arg(q(nome), q(fantasia), q(tipo), *cgc ? q(cgc) : QStringLiteral("NULL"),
                         *cpf ? q(cpf) : QStringLiteral("NULL"), q(ativo)));
    }

    void busca(const QString &texto)
    {
        f->w_BuscaChange(texto);
        for (int i = 0; i <= TConsultaFor::TicksAteBuscar; ++i)
            f->Timer1Timer();
    }

    QStringList codigos() { return AmbienteEstoque::coluna(f->Query1, QStringLiteral("FORNECEDOR")); }

    AmbienteEstoque a;
    std::unique_ptr<TConsultaFor> f;
};

TEST_F(ConsultaForTest, NameAndTaxNumberSearchesUnderTheFilters)
{
    f->FormActivate();
    EXPECT_EQ(codigos(), (QStringList{"2", "3", "1"})) << "the first list, active rows by name";
    busca(QStringLiteral("ALFA"));
    // Row 1 has ALFA in the middle of its name. Row 4 begins with it but is inactive and stays
    // out.
    EXPECT_EQ(codigos(), (QStringList{"1"}));
    busca(QStringLiteral("D'AV"));
    EXPECT_EQ(codigos(), (QStringList{"3"}));
    EXPECT_EQ(f->Query1.fieldByName("CNPJCPF").asString(),
              QStringLiteral("98.765.432/0001-10|123.456.789-09"));

    // A tax number typed with its separators is looked for without them, in both numbers.
    busca(QStringLiteral("123.456.789-09"));
    EXPECT_EQ(codigos(), (QStringList{"2", "3"}));
    busca(QStringLiteral("12.345.678/00"));
    EXPECT_EQ(codigos(), (QStringList{"1"}));
    // Without separators the text is 1234567800, which starts the CGC of rows 1 and 4. Lifting the
    // filter adds row 4, first by name.
    f->SomenteAtivosClick(false);
    busca(QStringLiteral("12.345.678/00"));
    EXPECT_EQ(codigos(), (QStringList{"4", "1"}));

    // The type filter lets rows typed "Ambos" through, for tax numbers too.
    f->SomenteAtivosClick(true);
    f->w_filtroClick(QStringLiteral("Fornecedor"));
    busca(QStringLiteral("12345678909"));
    EXPECT_EQ(codigos(), (QStringList{"3"}));
    f->w_filtroClick(QStringLiteral("Cliente"));
    busca(QStringLiteral("A"));
    EXPECT_EQ(codigos(), (QStringList{"2", "3"}));
}

TEST_F(ConsultaForTest, FiltersWithAnEmptyBoxLeaveTheListAlone)
{
    f->FormActivate();
    const QStringList antes = codigos();
    // Either filter would change the list, adding row 4 or dropping row 1. With nothing typed, the
    // clicks must not start a countdown, even after three times the usual ticks.
    f->SomenteAtivosClick(false);
    f->w_filtroClick(QStringLiteral("Cliente"));
    for (int i = 0; i <= TConsultaFor::TicksAteBuscar * 3; ++i)
        f->Timer1Timer();
    EXPECT_EQ(codigos(), antes);
}

TEST_F(ConsultaForTest, TradeNameTabSearchesAtOnceWithTheTextAsTyped)
{
    f->FormActivate();
    busca(QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(codigos(), (QStringList{"1"}));
    // No ticks follow: the tab change itself runs the search, and no trade name contains the
    // dotted number.
    f->PageControl1Change(TConsultaFor::Fantasia);
    EXPECT_TRUE(codigos().isEmpty()) << "the dots stay on a tab change";
    busca(QStringLiteral("ALFA"));
    EXPECT_EQ(codigos(), (QStringList{"1"}));
    busca(QStringLiteral("ZZZ"));
    EXPECT_EQ(f->CodigoForNo(), std::nullopt);
    busca(QStringLiteral("BETA"));
    EXPECT_EQ(f->CodigoForNo(), 2);
    EXPECT_FALSE(f->Query1.active()) << "reading the code closes the list";
}

} // namespace
