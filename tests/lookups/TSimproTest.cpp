/*
 * Exercises the SIMPRO price guide dialog on demo data plus one row whose name holds a quote.
 * Typing is followed by timer ticks that run the search, while the code search goes through a
 * scripted prompter that supplies answers and records messages. The tests then compare the grid's
 * rows, and for the page number also what a separate query reads back from the database.
 */
#include "lookups/TSimpro.h"
#include "lookups/AmbienteConsultasDedicadas.h"
#include "support/ComandosSql.h"
#include "support/ScriptedPrompter.h"

namespace {

class Simpro : public ::testing::Test {
protected:
    AmbienteConsultasDedicadas a;
    ScriptedPrompter prompter;
    TSimpro s{a.sgbd().TransFatura()};

    void SetUp() override
    {
        // Inserted before FormActivate, so the row is already there when the first list is opened.
        executa(a.sgbd().TransFatura(), "INSERT INTO SIMPRO (CD_SIMPRO, DESCRICAO, PAGINA, TUSS) "
                  "VALUES ('97001', 'FIO DE SUTURA D''ALVA 3-0', 12, '70097001')");
        s.FormActivate();
    }

    void digita(const QString &texto)
    {
        s.w_NomeChange(texto);
        // One call more than TicksAteBuscar, because the search runs on the tick after the
        // countdown.
        for (int i = 0; i <= TSimpro::TicksAteBuscar; ++i)
            s.Timer1Timer();
    }
    QStringList descricoes() { return AmbienteConsultasDedicadas::coluna(s.Simpro(), "DESCRICAO"); }
};

TEST_F(Simpro, ListaInicialDeixaDeForaOsCodigosComZeroEMostraDezDigitos)
{
    const QStringList nomes = descricoes();
    EXPECT_FALSE(nomes.contains("AGULHA HIPODÉRMICA 25X7"));
    EXPECT_EQ(nomes.value(0), QStringLiteral("CATETER INTRAVENOSO 20G"));
    EXPECT_EQ(s.Simpro().fieldByName("codigoSimpro").asString(), QStringLiteral("0000087001"));
    // Numeric codes are padded with zeros to ten digits, so 123456 gains four. A code with letters
    // is left as it is.
    EXPECT_EQ(TSimpro::codigoSimpro("123456"), QStringLiteral("0000123456"));
    EXPECT_EQ(TSimpro::codigoSimpro("AB12"), QStringLiteral("AB12"));
}

TEST_F(Simpro, BuscaPorTextoComecaNoNomeOuProcuraOPadrao)
{
    // Plain text lists from that name onward: "luva" is matched without regard to case and also
    // brings SERINGA and SONDA, which sort later. Trailing blanks are ignored. A leading % looks
    // inside the name instead, so %GOTAS finds MACROGOTAS. A quote works in both forms, and %AG
    // reaches the AGULHA row that the opening list leaves out.
    const struct {
        const char *texto;
        QStringList esperado;
    } casos[] = {
        {"luva", {"LUVA CIRÚRGICA ESTÉRIL 7,5", "SERINGA DESCARTÁVEL 10 ML", "SONDA URETRAL Nº 12"}},
        {"SERINGA  ", {"SERINGA DESCARTÁVEL 10 ML", "SONDA URETRAL Nº 12"}},
        {"%GOTAS", {"EQUIPO MACROGOTAS COM INJETOR LATERAL"}},
        {"%d'alva", {"FIO DE SUTURA D'ALVA 3-0"}},
        {"FIO DE SUTURA D'", {"FIO DE SUTURA D'ALVA 3-0", "LUVA CIRÚRGICA ESTÉRIL 7,5", "SERINGA DESCARTÁVEL 10 ML",
                               "SONDA URETRAL Nº 12"}},
        {"%AG", {"AGULHA HIPODÉRMICA 25X7"}},
    };
    for (const auto &c : casos) {
        digita(QString::fromUtf8(c.texto));
        EXPECT_EQ(descricoes(), c.esperado) << c.texto;
    }
}

TEST_F(Simpro, BuscaEsperaDezTicksDeDescanso)
{
    s.w_NomeChange("SONDA");
    for (int i = 0; i < TSimpro::TicksAteBuscar; ++i)
        s.Timer1Timer();
    // After exactly TicksAteBuscar ticks the opening list is still shown; the next tick replaces
    // it.
    EXPECT_EQ(descricoes().value(0), QStringLiteral("CATETER INTRAVENOSO 20G"));
    s.Timer1Timer();
    EXPECT_EQ(descricoes(), QStringList{"SONDA URETRAL Nº 12"});
}

TEST_F(Simpro, PorCodigoAchaPeloNumeroPeloTussOuAvisa)
{
    // The same item is found with or without its zero padding. 70093310 is a TUSS number, tried in
    // addition to the code.
    const struct {
        const char *resposta;
        const char *primeiro;
        int linhas;
    } casos[] = {
        {"87001", "CATETER INTRAVENOSO 20G", 1},
        {"0000087001", "CATETER INTRAVENOSO 20G", 1},
        {"123456", "AGULHA HIPODÉRMICA 25X7", 1},
        {"70093310", "LUVA CIRÚRGICA ESTÉRIL 7,5", 1},
    };
    for (const auto &c : casos) {
        // Queues the reply that bbPesqCodigoClick gets when it asks for the code.
        prompter.inputs = {QString::fromLatin1(c.resposta)};
        s.bbPesqCodigoClick();
        EXPECT_EQ(descricoes().value(0), QString::fromUtf8(c.primeiro)) << c.resposta;
        EXPECT_EQ(s.Simpro().recordCount(), c.linhas) << c.resposta;
    }
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(prompter.asked.at(0).caption, QStringLiteral("Informe o Código"));
    EXPECT_EQ(prompter.asked.at(0).prompt, QStringLiteral("Código"));

    // Nothing by code nor by TUSS: the warning, then the whole guide, zeros included.
    s.PesquisaCodigo("99");
    ASSERT_EQ(prompter.texts(), QStringList{"Código não encontrado."});
    // The eight rows include the one inserted in SetUp.
    EXPECT_EQ(s.Simpro().recordCount(), 8);
    EXPECT_TRUE(descricoes().contains("AGULHA HIPODÉRMICA 25X7"));
}

TEST_F(Simpro, CodigoQueNaoENumeroERecusadoEAListaFica)
{
    digita("SONDA");
    // Refused replies must leave the earlier search open and unchanged, with one error message for
    // each, hence three in total.
    for (const char *resposta : {"12A", "1'2", "' or 1=1 --"}) {
        s.PesquisaCodigo(QString::fromLatin1(resposta));
        EXPECT_TRUE(s.Simpro().active()) << resposta;
        EXPECT_EQ(descricoes(), QStringList{"SONDA URETRAL Nº 12"}) << resposta;
    }
    ASSERT_EQ(prompter.shown.size(), 3u);
    EXPECT_EQ(prompter.shown.at(0).kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.shown.at(0).text.contains("12A"));
    // Cancelled or empty: nothing happens.
    prompter.inputs = {std::nullopt};
    s.bbPesqCodigoClick();
    s.PesquisaCodigo("");
    EXPECT_EQ(descricoes(), QStringList{"SONDA URETRAL Nº 12"});
}

TEST_F(Simpro, PaginaDigitadaFicaGravadaParaOutraConexao)
{
    digita("LUVA");
    Dataset &ds = s.Simpro();
    ds.edit();
    ds.fieldByName("PAGINA").setValue(777);
    ds.post();
    // Reads outside the dialog's own dataset, so 777 must have reached the database and not just
    // the grid.
    Query outra(a.ambiente.dbs.fatura());
    outra.setSql("SELECT PAGINA FROM SIMPRO WHERE CD_SIMPRO = '93310'");
    EXPECT_EQ(outra.singleValue().toInt(), 777);

    // A page typed and left when another window becomes active is kept too.
    ds.edit();
    ds.fieldByName("PAGINA").setValue(778);
    // There is no post before this call: FormDeactivate has to store the pending edit before it
    // closes the dataset, or 778 would be lost. It also stops the timer.
    s.FormDeactivate();
    EXPECT_FALSE(ds.active());
    EXPECT_FALSE(s.Timer1.isActive());
    EXPECT_EQ(outra.singleValue().toInt(), 778);
    // Reactivation reopens the last search.
    s.FormActivate();
    // LUVA comes first, where the opening list would start with CATETER. DESCRICAO must be
    // read-only again after reopening, while PAGINA is the column users edit.
    EXPECT_EQ(descricoes().value(0), QStringLiteral("LUVA CIRÚRGICA ESTÉRIL 7,5"));
    EXPECT_TRUE(ds.fieldByName("DESCRICAO").readOnly());
}

} // namespace
