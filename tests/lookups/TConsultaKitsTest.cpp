/*
 * Two lookup dialogs are driven without a window against rows inserted for each test: the kit list
 * over PACOTE1, and the patient search that lists a patient's attendances from CPS1. The fixtures
 * create the environment and its rows in SetUp, and the tests then call the event handlers
 * directly. Typing is imitated by setting the search text and firing the timer handler until the
 * wait is over. For the kits, checks on the open dialog go into the usuario callback, which the
 * replaced exibeModal runs between FormActivate and FormClose.
 */
#include "AmbienteEstoque.h"

#include "lookups/TConsultaAPac.h"
#include "lookups/TConsultaKits.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ConsultaKitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria();
        // The kits cover the cases the filters tell apart: active with a group (1 and 4), inactive
        // with a group (2), neither group nor flag (3) and inactive without a group (5). Kit 3 is
        // expected in the active lists below, so a null ATIVO counts as active.
        a.fatura("INSERT INTO PACOTE1 (PACOTE, NOME, GRUPO, ATIVO) VALUES (1, 'CURATIVO SIMPLES', 'Cirurgia', 'S')");
        a.fatura("INSERT INTO PACOTE1 (PACOTE, NOME, GRUPO, ATIVO) VALUES (2, 'CURATIVO ANTIGO', 'Cirurgia', 'N')");
        a.fatura("INSERT INTO PACOTE1 (PACOTE, NOME, GRUPO, ATIVO) VALUES (3, 'CURATIVO GERAL', NULL, NULL)");
        a.fatura("INSERT INTO PACOTE1 (PACOTE, NOME, GRUPO, ATIVO) VALUES (4, 'PUNCAO VENOSA', 'Emergência', 'S')");
        a.fatura("INSERT INTO PACOTE1 (PACOTE, NOME, GRUPO, ATIVO) VALUES (5, 'INATIVO SEM GRUPO', NULL, 'N')");
        c = std::make_unique<TConsultaKits>(a.ambiente.sgbd->TransFatura(), a.ambiente.ctx);
        c->Label3 = QStringLiteral("Kits");
        // Stands in for the modal loop, and the value returned is the modal result. usuario is
        // read when the lambda runs, so a test may set it after SetUp; without one the dialog is
        // accepted at once with 1.
        c->exibeModal = [this] {
            c->FormActivate();
            const int r = usuario ? usuario() : 1;
            c->FormClose();
            return r;
        };
    }

    void busca(const QString &texto)
    {
        // Setting the text does not give the result by itself; the ticks do. The loop includes its
        // upper bound and so fires TicksAteBuscar + 1 ticks.
        c->w_BuscaChange(texto);
        for (int i = 0; i <= TConsultaKits::TicksAteBuscar; ++i)
            c->Timer1Timer();
    }

    QStringList pacotes() { return AmbienteEstoque::coluna(c->Query1, QStringLiteral("PACOTE")); }

    AmbienteEstoque a;
    std::unique_ptr<TConsultaKits> c;
    std::function<int()> usuario;
};

TEST_F(ConsultaKitsTest, GroupClickListsTheGroupAndKitsWithoutOneNeverInactiveKits)
{
    usuario = [&] {
        // The order is by name, not by key: CURATIVO GERAL (3), CURATIVO SIMPLES (1), PUNCAO
        // VENOSA (4).
        EXPECT_EQ(pacotes(), (QStringList{"3", "1", "4"}));
        c->w_FiltroClick(QStringLiteral("Cirurgia"));
        EXPECT_EQ(pacotes(), (QStringList{"3", "1", "4"})) << "the first click only arms the group";
        c->w_FiltroClick(QStringLiteral("Cirurgia"));
        EXPECT_EQ(pacotes(), (QStringList{"3", "1"}));
        // A search with a group chosen leaves out the kits without one.
        busca(QStringLiteral("CURATIVO"));
        EXPECT_EQ(pacotes(), (QStringList{"1"}));
        // One click is enough here, and the search text stays in force: kit 3 comes back, while
        // PUNCAO VENOSA is still left out.
        c->w_FiltroClick(QStringLiteral("Todos"));
        EXPECT_EQ(pacotes(), (QStringList{"3", "1"}));
        return 1;
    };
    ASSERT_EQ(c->ShowModalParts(), 1);
    EXPECT_EQ(c->Pacote(), 3);
}

TEST_F(ConsultaKitsTest, GroupChosenBeforeTypingRestrictsTheSearch)
{
    c->PRIMEIRAVEZ = false;
    usuario = [&] {
        // The group is set as a field, without the click handler, so the search that follows has
        // to pick it up.
        c->w_Filtro = QStringLiteral("Cirurgia");
        // No kit name contains the quote, so the list must come back empty and the query must not
        // fail on it.
        busca(QStringLiteral("CUR'"));
        EXPECT_TRUE(pacotes().isEmpty());
        // Kit 2 fits both the text and the group; its ATIVO of 'N' is what keeps it out.
        busca(QStringLiteral("ANTIGO"));
        EXPECT_TRUE(pacotes().isEmpty()) << "inactive kits stay out";
        return 1;
    };
    c->ShowModalParts();
    EXPECT_EQ(c->Pacote(), std::nullopt) << "an empty list keeps the caller's value";
}

// The lower-case letter of the key that opened the list finds the kits as its capital does.
TEST_F(ConsultaKitsTest, KeyThatOpenedTheListSearchesInCapitals)
{
    c->TeclaInicial = QStringLiteral("c");
    usuario = [&] {
        for (int i = 0; i <= TConsultaKits::TicksAteBuscar; ++i)
            c->Timer1Timer();
        EXPECT_EQ(pacotes(), (QStringList{"3", "1", "4"}));
        return 1;
    };
    ASSERT_EQ(c->ShowModalParts(), 1);
}

TEST_F(ConsultaKitsTest, RequestListShowsTheValueForThePlanWhenTheCompanyAsks)
{
    c->ShowKits();
    EXPECT_EQ(c->colunas().size(), 2);
    EXPECT_EQ(c->Query1.findField("VALOR"), nullptr);
    // The parameter and the plan change between two calls on the same object, so ShowKits has to
    // read them at each call and rebuild the columns, from two without VALOR to three with it.
    a.parametro(QStringLiteral("ExibirValorPacoteKit"), QStringLiteral("S"));
    c->CodConvenio = 7;
    c->ShowKits();
    ASSERT_EQ(c->colunas().size(), 3);
    EXPECT_EQ(c->colunas().at(2).second, QStringLiteral("Valor"));
    ASSERT_NE(c->Query1.findField("VALOR"), nullptr);
    EXPECT_EQ(c->edKit, QStringLiteral("1"));
}

class ConsultaAPacTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria();
        a.fatura("INSERT INTO CONVENIO (CONVENIO, A_NOME) VALUES (1, 'PARTICULAR')");
        a.fatura("INSERT INTO TIPO (TIPO, DESCRICAO) VALUES (1, 'AMBULATORIO')");
        a.fatura("INSERT INTO PACIENTE (CODIGOPAC, A_NOME, CONVENIO) VALUES (1, 'ANA SILVA', 1)");
        a.fatura("INSERT INTO PACIENTE (CODIGOPAC, A_NOME, CONVENIO) VALUES (2, 'BRUNO D''AVILA', 1)");
        // Two of the three attendances share a date, so only the hour can order them. The rows are
        // found below as 1, 2 and 3, in the order of insertion, and not under the 10, 11 and 12
        // written here.
        a.fatura("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CONVENIO, CODIGOPLA, A_DATAFAT, A_HORA) "
                 "VALUES (10, 1, 1, 1, '2026-01-05', '2026-01-05 08:00')");
        a.fatura("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CONVENIO, CODIGOPLA, A_DATAFAT, A_HORA) "
                 "VALUES (11, 1, 1, 1, '2026-02-01', '2026-02-01 07:00')");
        a.fatura("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CONVENIO, CODIGOPLA, A_DATAFAT, A_HORA) "
                 "VALUES (12, 1, 1, 1, '2026-02-01', '2026-02-01 09:30')");
    }

    void busca(TConsultaAPac &c, const QString &texto)
    {
        c.w_BuscaChange(texto);
        for (int i = 0; i <= TConsultaAPac::TicksAteBuscar; ++i)
            c.Timer1Timer();
    }

    AmbienteEstoque a;
};

TEST_F(ConsultaAPacTest, AttendancesNewestFirstAndChosenByDoubleClick)
{
    TConsultaAPac c(a.ambiente.sgbd->TransFatura());
    c.Resultado = QStringLiteral("0");
    c.FormActivate();
    busca(c, QStringLiteral("ana"));
    EXPECT_EQ(AmbienteEstoque::coluna(c.Consulta, QStringLiteral("CODIGOCPS")), (QStringList{"3", "2", "1"}));
    // The list starts at attendance 3, so one step reaches 2, the one the double click then picks.
    c.Consulta.next();
    EXPECT_TRUE(c.DBGrid2DblClick());
    EXPECT_EQ(c.Resultado, QStringLiteral("1"));
    EXPECT_EQ(c.CodigoCPSno(), 2);
}

TEST_F(ConsultaAPacTest, APatientWithoutAttendancesOffersNothing)
{
    TConsultaAPac c(a.ambiente.sgbd->TransFatura());
    c.Resultado = QStringLiteral("0");
    c.FormActivate();
    busca(c, QStringLiteral("BRUNO D'"));
    EXPECT_EQ(c.Query1.fieldByName("CODIGOPAC").asInteger(), 2);
    EXPECT_TRUE(c.Consulta.isEmpty());
    EXPECT_EQ(c.CodigoCPSno(), 0);
    // Without an attendance row the double click is refused, and Resultado keeps the "0" it was
    // given before opening.
    EXPECT_FALSE(c.DBGrid2DblClick());
    EXPECT_EQ(c.Resultado, QStringLiteral("0"));
}

} // namespace
