// The D.E.F. view and its name lookup: the read-only generic register, the lookup's rested
// search of at most 15 entries with the text bound as a value, and the rows an older search
// leaves below a shorter one.

#include "AmbienteRegistros.h"

#include "registers/TConsultaDef.h"
#include "registers/TConsultaDescDEF.h"

namespace {

// Fills DEF with exactly 22 entries: B01 to B20, D'AVILA and TYLENOL. The tests count on distinct
// codes that rise in the order of insertion, although each row passes 0 as its code.
struct AmbienteDef : AmbienteRegistros {
    AmbienteDef()
    {
        QStringList sqls{"DELETE FROM DEF"};
        // The number is padded to two digits so that text order equals number order, B02 coming
        // before B10. The blanks around the maker are there to be trimmed by the lookup.
        for (int i = 1; i <= 20; ++i)
            sqls << QStringLiteral(
                        "INSERT INTO DEF (CODIGO, DESCRICAO, FABRICANTE) VALUES (0, 'B%1 PRODUTO', ' LAB %1 ')")
                        .arg(i, 2, 10, QChar(u'0'));
        sqls << "INSERT INTO DEF (CODIGO, DESCRICAO, FABRICANTE) VALUES (0, 'D''AVILA XAROPE', 'EMS')"
             << "INSERT INTO DEF (CODIGO, DESCRICAO, FABRICANTE) VALUES (0, 'TYLENOL', 'JANSSEN')";
        executa(a.dbs.zelva(), sqls);
    }
    // The description goes into the SQL literal as it is, so a caller must double its apostrophes,
    // as in D''AVILA XAROPE.
    int codigo(const QString &descricao)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT CODIGO FROM DEF WHERE DESCRICAO = '%1'").arg(descricao)).toInt();
    }
};

TEST(ConsultaDescDEF, SearchShowsUpToFifteenFromTheTextAndKeepsOlderRowsBelow)
{
    AmbienteDef amb;
    TConsultaDescDEF c(amb.a.sgbd->TransZelva());
    c.FormCreate();
    // The table has 22 entries, so the first fill stops at B15.
    ASSERT_EQ(c.Linhas.size(), 15u);
    EXPECT_EQ(c.Linhas[0].descricao, "B01 PRODUTO");
    EXPECT_EQ(c.Linhas[0].fabricante, "LAB 01") << "trimmed";

    // From B18 on there are five entries: B18, B19, B20, D'AVILA and TYLENOL. They take rows 0 to
    // 4, and row 5 still holds B06 from the first fill.
    c.Busca(QStringLiteral("b18 "));
    EXPECT_EQ(c.Linhas[0].descricao, "B18 PRODUTO") << "compared in upper case, trailing blanks dropped";
    EXPECT_EQ(c.Linhas[4].descricao, "TYLENOL");
    EXPECT_EQ(c.Linhas[5].descricao, "B06 PRODUTO") << "rows below the last written keep the older search";

    c.Busca(QStringLiteral("d'a"));
    EXPECT_EQ(c.Linhas[0].descricao, "D'AVILA XAROPE");
    EXPECT_EQ(c.Codigo(0), amb.codigo("D''AVILA XAROPE"));
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM DEF").toInt(), 22);

    // ZZZ sorts after TYLENOL, so the search returns no row and overwrites none.
    c.Busca(QStringLiteral("ZZZ"));
    EXPECT_EQ(c.Linhas[0].descricao, "D'AVILA XAROPE") << "nothing found: the grid stays";
}

TEST(ConsultaDescDEF, SearchWaitsForTheTypingToRestAndEnterSearchesAtTheNextTick)
{
    AmbienteDef amb;
    TConsultaDescDEF c(amb.a.sgbd->TransZelva());
    c.FormCreate();
    c.FormActivate();
    EXPECT_FALSE(c.Timer1Timer(QStringLiteral("TY"))) << "nothing typed yet";
    c.w_BuscaChange();
    c.w_BuscaKeyPress(false);
    // After a key other than Enter, ten ticks pass without a search and the eleventh runs it. That
    // search also ends the wait, so the following tick does nothing.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(c.Timer1Timer(QStringLiteral("TY"))) << i;
    EXPECT_TRUE(c.Timer1Timer(QStringLiteral("TY")));
    EXPECT_EQ(c.Linhas[0].descricao, "TYLENOL");
    EXPECT_FALSE(c.Timer1Timer(QStringLiteral("TY"))) << "searched once";

    c.w_BuscaChange();
    // With Enter the very next tick searches, without the ten idle ones.
    c.w_BuscaKeyPress(true);
    EXPECT_TRUE(c.Timer1Timer(QStringLiteral("B03")));
    EXPECT_EQ(c.Linhas[0].descricao, "B03 PRODUTO");
    // The search leaves B03 in the first row as the starting point; each step moves one row and
    // returns the description found there.
    EXPECT_EQ(c.Desce(), "B04 PRODUTO");
    EXPECT_EQ(c.Desce(), "B05 PRODUTO");
    EXPECT_EQ(c.Sobe(), "B04 PRODUTO");

    c.w_BuscaChange();
    c.w_BuscaKeyPress(true);
    EXPECT_FALSE(c.Timer1Timer(QString())) << "an empty box searches nothing";
}

TEST(ConsultaDescDEF, NoRowChosenGivesTheConversionErrorAndNoCode)
{
    AmbienteDef amb;
    TConsultaDescDEF c(amb.a.sgbd->TransZelva());
    c.FormCreate();
    // The index -1 stands for no chosen row: the user gets the message for an empty text and the
    // caller gets no value, not a code of 0.
    EXPECT_EQ(c.Codigo(-1), std::nullopt);
    EXPECT_EQ(amb.prompter.texts(), QStringList{"'' não é um valor inteiro válido"});
    EXPECT_EQ(c.Codigo(2), amb.codigo("B03 PRODUTO"));
}

TEST(ConsultaDef, ReadOnlyViewShowsTheChosenEntryAndRefusesAUserWithoutAccess)
{
    AmbienteDef amb;
    {
        TConsultaDef def(amb.a.sgbd->TransZelva());
        ASSERT_TRUE(def.CarregaForm());
        // TYLENOL was inserted last, so it has the highest code.
        EXPECT_EQ(def.Tabela.fieldByName("DESCRICAO").asString(), "TYLENOL") << "the highest code";
        for (AcoesCadastro::Acao a : {AcoesCadastro::Incluir, AcoesCadastro::Alterar, AcoesCadastro::Excluir,
                                      AcoesCadastro::Salvar, AcoesCadastro::Cancelar, AcoesCadastro::Imprimir}) {
            EXPECT_FALSE(def.Acoes.visivel(a)) << AcoesCadastro::nome(a).toStdString();
            EXPECT_FALSE(def.Acoes.habilitada(a)) << AcoesCadastro::nome(a).toStdString();
        }
        def.MostraCodigo(amb.codigo("B07 PRODUTO"));
        EXPECT_EQ(def.Tabela.fieldByName("DESCRICAO").asString(), "B07 PRODUTO");
        EXPECT_EQ(def.Tabela.selectSql().value(1).left(5).toLower(), "where");
        def.ListaDados.open();
        EXPECT_EQ(def.ListaDados.recordCount(), 22) << "the listing page still lists every entry";
        // Moving back works from the code on show, so B06 is reached even after MostraCodigo has
        // gone straight to B07.
        def.Acoes.executa(AcoesCadastro::Anterior);
        EXPECT_EQ(def.Tabela.fieldByName("DESCRICAO").asString(), "B06 PRODUTO");
    }
    // Set before CarregaForm, which makes the access check: it must return false, emit fechar once
    // and show a single message.
    amb.a.ctx.UsuarioEmUso = QStringLiteral("3");
    TConsultaDef def(amb.a.sgbd->TransZelva());
    int fechou = 0;
    QObject::connect(&def, &TFormPadrao::fechar, [&] { ++fechou; });
    EXPECT_FALSE(def.CarregaForm());
    EXPECT_EQ(fechou, 1);
    EXPECT_EQ(amb.prompter.texts(), QStringList{"Seu usuário nao tem acesso a esse módulo"});
}

} // namespace
