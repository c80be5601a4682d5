/*
 * Exercises the account audit screen, from the text of its SQL conditions to the rows, messages
 * and notes it shows. Most tests seed a fresh AmbienteAuditoria, load an attendance through Edit1
 * and Edit1Exit, set the period and then run w_ProcessaClick or change page, reading the results
 * from the screen's datasets. The condition builder and the highlight rule are called as static
 * functions, with no database. Tests that depend on the state at construction, such as the user in
 * use, build their own TAuditConta instead of using the fixture's.
 */
#include "AmbienteAuditoria.h"

#include "patientcare/TAuditConta.h"
#include "rtf/TextoRtf.h"

#include <gtest/gtest.h>


namespace {

using Consulta = TAuditConta::Consulta;
using Grade = TAuditConta::Grade;

class TAuditContaTest : public ::testing::Test {
protected:
    TAuditContaTest() : tela(a.ambiente.sgbd->TransZelva(), a.ambiente.sgbd->TransFatura(), a.ambiente.dados.get()) {}

    // Loads `cps` with the period 1 to 2 March 2026.
    void carrega(int cps)
    {
        tela.Edit1 = QString::number(cps);
        ASSERT_TRUE(tela.Edit1Exit());
        tela.w_Inicio = QDate(2026, 3, 1);
        tela.w_Fim = QDate(2026, 3, 2);
    }

    // Values come in the dataset's current order, so the callers check sorting as well as content.
    // The walk leaves the cursor at the end of the dataset.
    QList<qint64> coluna(Dataset &ds, const char *campo)
    {
        QList<qint64> v;
        for (ds.first(); !ds.eof(); ds.next())
            v << ds.fieldByName(QString::fromLatin1(campo)).asLargeInt();
        return v;
    }

    // Must stay declared before tela, which is built from the database and data held here.
    AmbienteAuditoria a;
    TAuditConta tela;
};

TEST(TAuditContaWhere, ConditionsFollowTheFilterState)
{
    // The other three filters are copies of this one with a single choice changed, so a difference
    // in the expected text comes from that choice. The hours stay set in all four, which shows
    // when they are ignored.
    TAuditConta::Filtro umaConta;
    umaConta.atendimento = 77;
    umaConta.inicio = QDate(2026, 3, 1);
    umaConta.fim = QDate(2026, 3, 2);
    umaConta.hora1 = QTime(8, 0);
    umaConta.hora2 = QTime(18, 0);
    umaConta.custo1 = 10;
    umaConta.custo2 = 20;
    TAuditConta::Filtro todas = umaConta;
    todas.todasContas = true;
    TAuditConta::Filtro produto = umaConta;
    produto.todosProdutos = false;
    produto.produto = 101;
    TAuditConta::Filtro nota = umaConta;
    nota.todasNotas = false;
    nota.notaSaida = 5;

    // %1 takes the table name, Saida1 or Dev1. The expected strings are compared as text, so their
    // mix of upper and lower case matters here even though SQL ignores it in unquoted names.
    const QString cc = QStringLiteral(" AND %1.CCUSTO >= :w_Custo1 AND %1.CCUSTO <= :w_Custo2");
    // With hours, both ends are included. By days, the end is exclusive and DATA2 is the day after
    // the last one, so the whole last day counts whatever time is stored in DATA.
    const QString horas = QStringLiteral("CAST( SAIDA1.DATA AS DATE ) + CAST( SAIDA1.HORA AS TIME ) BETWEEN :INICIO AND :FIM");
    const QString diasS = QStringLiteral("SAIDA1.DATA >= :DATA1 AND SAIDA1.DATA < :DATA2");
    const QString diasD = QStringLiteral("DEV1.DATA >= :DATA1 AND DEV1.DATA < :DATA2");
    struct Caso {
        const char *nome;
        TAuditConta::Filtro filtro;
        Consulta consulta;
        QString where;
    };
    // Hours apply to the exit query alone, and just while every product and every exit number is
    // wanted; choosing one product or one exit falls back to whole days. Returns and the lists go
    // by days in all their cases. A chosen product narrows the exit and return queries but not the
    // list of returns, and a chosen exit number leaves returns untouched.
    const Caso casos[] = {
        {"saídas de uma conta, tudo", umaConta, Consulta::Saida,
         "WHERE SAIDA1.CODIGOINT = :codigoint AND " + horas + cc.arg("Saida1") + " AND Saida2.CODIGOMM is not null"},
        {"devoluções só por data", umaConta, Consulta::Devolucao,
         "WHERE DEV1.CODIGOINT = :codigoint AND " + diasD + cc.arg("Dev1") + " AND Dev2.NUMERO is not null"},
        {"lista de saídas só por data", umaConta, Consulta::RelacaoSaidas,
         "WHERE SAIDA1.CODIGOINT = :codigoint AND " + diasS + cc.arg("Saida1") + " AND Saida2.CODIGOMM is not null"},
        {"todas as contas", todas, Consulta::Saida,
         "WHERE SAIDA1.CODIGOINT>0 AND " + horas + cc.arg("Saida1") + " AND Saida2.CODIGOMM is not null"},
        {"um produto: só datas", produto, Consulta::Saida,
         "WHERE SAIDA1.CODIGOINT = :codigoint AND " + diasS + cc.arg("Saida1")
             + " AND Saida2.CODIGOMM is not null AND Saida2.CODIGOMM = :PRODUTO"},
        {"um produto nas devoluções", produto, Consulta::Devolucao,
         "WHERE DEV1.CODIGOINT = :codigoint AND " + diasD + cc.arg("Dev1")
             + " AND Dev2.NUMERO is not null AND Dev2.NUMERO = :PRODUTO"},
        {"um produto não limita a lista", produto, Consulta::RelacaoDevolucoes,
         "WHERE DEV1.CODIGOINT = :codigoint AND " + diasD + cc.arg("Dev1") + " AND Dev2.NUMERO is not null"},
        {"uma nota de saída", nota, Consulta::Saida,
         "WHERE SAIDA1.CODIGOINT = :codigoint AND " + diasS + cc.arg("Saida1")
             + " AND Saida2.CODIGOMM is not null AND Saida1.CODSAIDA = :CODSAIDA"},
        {"a nota de saída não escolhe devolução", nota, Consulta::Devolucao,
         "WHERE DEV1.CODIGOINT = :codigoint AND " + diasD + cc.arg("Dev1") + " AND Dev2.NUMERO is not null"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const TAuditConta::Condicao r = TAuditConta::MontaWhere(c.filtro, c.consulta);
        EXPECT_EQ(r.where, c.where);
        // With all accounts the condition becomes CODIGOINT>0 and has no placeholder, so the
        // parameter must be absent too.
        EXPECT_EQ(r.parametros.contains(QStringLiteral("codigoint")), !c.filtro.todasContas);
        EXPECT_EQ(r.parametros.value(QStringLiteral("w_Custo1")).toInt(), 10);
    }
    const auto horasNota = TAuditConta::MontaWhere(umaConta, Consulta::Saida).parametros;
    EXPECT_EQ(horasNota.value(QStringLiteral("INICIO")).toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    EXPECT_EQ(horasNota.value(QStringLiteral("FIM")).toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(18, 0)));
    const auto dias = TAuditConta::MontaWhere(produto, Consulta::Saida).parametros;
    // The last day is 2 March, so the exclusive limit is 3 March at midnight.
    EXPECT_EQ(dias.value(QStringLiteral("DATA2")).toDateTime(), QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
}

// Each exit carries its own quantity, 1 to 6, so the quantities read back tell which exits passed.
// The first four surround the limits of 08:00 on the first day and 18:00 on the last, the fifth
// falls on the midnight just after the period and the sixth belongs to the other attendance.
TEST_F(TAuditContaTest, TimesCountOnlyWhenEveryProductAndExitAreListed)
{
    a.saida(a.cps1, a.uti, {{2026, 3, 1}, {7, 59}}, {{AmbienteAuditoria::Dipirona, 1, "L1", {}}});
    a.saida(a.cps1, a.uti, {{2026, 3, 1}, {8, 0}}, {{AmbienteAuditoria::Dipirona, 2, "L1", {}}});
    a.saida(a.cps1, a.uti, {{2026, 3, 2}, {18, 0}}, {{AmbienteAuditoria::Dipirona, 3, "L1", {}}});
    a.saida(a.cps1, a.uti, {{2026, 3, 2}, {18, 1}}, {{AmbienteAuditoria::Dipirona, 4, "L1", {}}});
    a.saida(a.cps1, a.uti, {{2026, 3, 3}, {0, 0}}, {{AmbienteAuditoria::Dipirona, 5, "L1", {}}});
    a.saida(a.cps2, a.uti, {{2026, 3, 1}, {9, 0}}, {{AmbienteAuditoria::Dipirona, 6, "L1", {}}});
    carrega(a.cps1);
    tela.w_Hora1 = QStringLiteral("08:00");
    tela.w_Hora2 = QStringLiteral("18:00");
    tela.w_ProcessaClick();
    // 08:00 and 18:00 are themselves inside, while 07:59 and 18:01 are out. The list of exits
    // ignores the hours and so keeps all four of the period.
    EXPECT_EQ(coluna(tela.ConsultaSaida, "QUANTIDADE"), (QList<qint64>{2, 3}));
    EXPECT_EQ(tela.RelacaoSaidas.recordCount(), 4);

    // One chosen product switches the query to whole days: quantities 1 and 4 come back, and 5
    // stays out because midnight of 3 March is the exclusive limit. Sorting by quantity makes the
    // expected order certain.
    tela.CheckBox3 = false;
    tela.w_Prod = QString::number(AmbienteAuditoria::Dipirona);
    tela.OrdenaColuna(Grade::Saida, QStringLiteral("QUANTIDADE"));
    tela.w_ProcessaClick();
    EXPECT_EQ(coluna(tela.ConsultaSaida, "QUANTIDADE"), (QList<qint64>{1, 2, 3, 4}));

    // The product is still chosen, so the hours remain ignored; the one row gained is the other
    // attendance's, with quantity 6.
    tela.w_TodasContas = true;
    tela.w_ProcessaClick();
    EXPECT_EQ(coluna(tela.ConsultaSaida, "QUANTIDADE"), (QList<qint64>{1, 2, 3, 4, 6}));
}

TEST_F(TAuditContaTest, AnExitNumberLeavesTheAttendancesReturnsListed)
{
    const int s1 = a.saida(a.cps1, a.uti, {{2026, 3, 1}, {9, 0}}, {{AmbienteAuditoria::Dipirona, 2, "L1", {}}});
    a.saida(a.cps1, a.uti, {{2026, 3, 1}, {10, 0}}, {{AmbienteAuditoria::Morfina, 1, "M1", {}}});
    const int d1 = a.devolucao(a.cps1, a.uti, {{2026, 3, 1}, {12, 0}}, {{AmbienteAuditoria::Dipirona, 1, "L1", {}}});
    const int d2 = a.devolucao(a.cps1, a.uti, {{2026, 3, 2}, {12, 0}}, {{AmbienteAuditoria::Morfina, 1, "M1", {}}});
    // If this stopped holding the test would lose its point: were the exit number wrongly applied
    // to returns, the equal number would let d1 through and drop d2.
    ASSERT_EQ(s1, d1); // the same number names two unrelated documents
    carrega(a.cps1);
    tela.CheckBox2 = false;
    tela.w_NotaSaida = QString::number(s1);
    tela.w_ProcessaClick();
    EXPECT_EQ(coluna(tela.ConsultaSaida, "CODSAIDA"), (QList<qint64>{s1}));
    EXPECT_EQ(coluna(tela.ConsultaDevolucao, "NUMERO"), (QList<qint64>{d1, d2}));
}

// Each case gets a new screen with a valid attendance and then one bad value, so the single
// message must name that field. The refusal has to come before either dataset is opened, and
// SilentAbort ends the run after the message has been shown.
TEST_F(TAuditContaTest, TypedNumbersThatAreNotWholeAreRefusedBeforeAnyQuery)
{
    struct Caso {
        const char *campo;
        std::function<void(TAuditConta &)> digita;
    };
    const Caso casos[] = {
        {"atendimento", [](TAuditConta &t) { t.Edit1 = QStringLiteral("12a"); }},
        {"nota de saída", [](TAuditConta &t) { t.CheckBox2 = false; t.w_NotaSaida = QStringLiteral("1 OR 1=1"); }},
        {"produto", [](TAuditConta &t) { t.CheckBox3 = false; t.w_Prod = QStringLiteral("12a"); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo);
        TAuditConta t(a.ambiente.sgbd->TransZelva(), a.ambiente.sgbd->TransFatura(), a.ambiente.dados.get());
        t.Edit1 = QString::number(a.cps1);
        c.digita(t);
        a.ambiente.prompter.shown.clear();
        EXPECT_THROW(t.w_ProcessaClick(), SilentAbort);
        ASSERT_EQ(a.ambiente.prompter.shown.size(), 1u);
        EXPECT_TRUE(a.ambiente.prompter.shown.at(0).text.contains(QString::fromUtf8(c.campo)));
        EXPECT_FALSE(t.ConsultaSaida.active());
        EXPECT_FALSE(t.ConsultaDevolucao.active());
    }
    // The product field is also checked on leaving it, without waiting for the query to be run.
    tela.w_Prod = QStringLiteral("x9");
    EXPECT_THROW(tela.w_ProdExit(), SilentAbort);
}

TEST_F(TAuditContaTest, LoadingAnAttendance)
{
    // The key is sent as 0 and read back with RETURNING, since the database assigns the real
    // number.
    const int cps3 = a.fatura(QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, A_DATAFAT) "
                                             "VALUES (0, :P, 1, '2026-02-10') RETURNING CODIGOCPS"),
                              {{QStringLiteral("P"), a.paciente2}})
                         .toInt();
    // Nothing is loaded yet, so the query is disabled; asking for all accounts enables it because
    // no attendance is needed then.
    EXPECT_FALSE(tela.ProcessaHabilitado());
    tela.w_TodasContas = true;
    EXPECT_TRUE(tela.ProcessaHabilitado());
    tela.w_TodasContas = false;

    tela.Edit1 = QString::number(a.cps1);
    ASSERT_TRUE(tela.Edit1Exit());
    EXPECT_TRUE(tela.ProcessaHabilitado());
    EXPECT_EQ(tela.w_Inicio, QDate(2026, 3, 1));
    EXPECT_EQ(tela.Paciente1.fieldByName("A_NOME").asString(), QStringLiteral("MARIA DA SILVA"));
    // Loading also positions the shared CPS1 dataset, not just the screen's own, and the two must
    // stay on the same attendance.
    EXPECT_EQ(a.ambiente.dados->CPS1().fieldByName("CODIGOCPS").asInteger(), a.cps1);
    EXPECT_TRUE(tela.ImprimeConsumoHabilitado);
    EXPECT_TRUE(tela.DrenarHabilitado);

    tela.Edit1 = QString::number(cps3);
    ASSERT_TRUE(tela.Edit1Exit());
    EXPECT_FALSE(tela.DrenarHabilitado);
    // The start of the period follows the attendance's A_DATAFAT, replacing the date left by the
    // previous one.
    EXPECT_EQ(tela.w_Inicio, QDate(2026, 2, 10));

    // An unknown number says so and keeps what the screen showed.
    a.ambiente.prompter.shown.clear();
    tela.Edit1 = QStringLiteral("999999");
    EXPECT_FALSE(tela.Edit1Exit());
    ASSERT_EQ(a.ambiente.prompter.texts(), QStringList{QStringLiteral("Prontuário não Encontrado")});
    EXPECT_EQ(a.ambiente.prompter.shown.at(0).kind, Prompter::Kind::Warning);
    // After the failed lookup both the screen and the shared dataset still hold the third
    // attendance, although Edit1 has the unknown number.
    EXPECT_EQ(tela.Paciente.fieldByName("CODIGOCPS").asInteger(), cps3);
    EXPECT_EQ(a.ambiente.dados->CPS1().fieldByName("CODIGOCPS").asInteger(), cps3);
}

// The first click on a column sorts it upwards and each further click on it reverses the
// direction. Running the query again keeps both column and direction, and moving to another column
// starts upwards again.
TEST_F(TAuditContaTest, SortToggleIsKeptAcrossQueries)
{
    a.saida(a.cps1, a.uti, {{2026, 3, 1}, {9, 0}},
            {{AmbienteAuditoria::Dipirona, 2, "L1", {}}, {AmbienteAuditoria::Seringa, 5, "S1", {}},
             {AmbienteAuditoria::Morfina, 1, "M1", {}}});
    carrega(a.cps1);
    tela.w_ProcessaClick();
    // As designed: by class, then name.
    EXPECT_EQ(coluna(tela.ConsultaSaida, "QUANTIDADE"), (QList<qint64>{2, 1, 5}));
    tela.OrdenaColuna(Grade::Saida, QStringLiteral("QUANTIDADE"));
    EXPECT_EQ(coluna(tela.ConsultaSaida, "QUANTIDADE"), (QList<qint64>{1, 2, 5}));
    tela.OrdenaColuna(Grade::Saida, QStringLiteral("QUANTIDADE"));
    EXPECT_TRUE(tela.Descendente(Grade::Saida));
    // The dataset is reopened here, so the descending order has to be applied to the new rows: 5,
    // 2, 1.
    tela.w_ProcessaClick();
    EXPECT_EQ(coluna(tela.ConsultaSaida, "QUANTIDADE"), (QList<qint64>{5, 2, 1}));
    tela.OrdenaColuna(Grade::Saida, QStringLiteral("QUANTIDADE"));
    tela.w_ProcessaClick();
    EXPECT_EQ(coluna(tela.ConsultaSaida, "QUANTIDADE"), (QList<qint64>{1, 2, 5}));
    // This click leaves QUANTIDADE descending, so the change to NUMERO shows that the direction is
    // reset and not carried over.
    tela.OrdenaColuna(Grade::Saida, QStringLiteral("QUANTIDADE"));
    tela.OrdenaColuna(Grade::Saida, QStringLiteral("NUMERO"));
    EXPECT_FALSE(tela.Descendente(Grade::Saida));
    EXPECT_EQ(coluna(tela.ConsultaSaida, "NUMERO"),
              (QList<qint64>{AmbienteAuditoria::Dipirona, AmbienteAuditoria::Morfina, AmbienteAuditoria::Seringa}));
    // The return grid keeps its own.
    EXPECT_EQ(tela.ColunaOrdenada(Grade::Devolucao), QString());
}

TEST(TAuditContaCores, OnlyTheMedicineBillingGroupIsHighlighted)
{
    // A trailing blank does not matter, but the code must be complete: its first seven digits
    // alone are refused, and so is a null string.
    EXPECT_TRUE(TAuditConta::AgrupamentoDestacado(QStringLiteral("72140011 ")));
    EXPECT_TRUE(TAuditConta::AgrupamentoDestacado(QStringLiteral("72140011")));
    EXPECT_FALSE(TAuditConta::AgrupamentoDestacado(QStringLiteral("7214001")));
    EXPECT_FALSE(TAuditConta::AgrupamentoDestacado(QStringLiteral("72000002 ")));
    EXPECT_FALSE(TAuditConta::AgrupamentoDestacado(QString()));
}

TEST_F(TAuditContaTest, ResponsibilityBoxNamesUsersRequestAndTraceability)
{
    // The rows are created in the order of their links: supplier, stock entry, entry item,
    // request, and then the exit that refers to the last two. Every key is generated by the
    // database, so each insert returns the number the later ones need.
    const int fornecedor = a.zelva(QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, CGC, CODIGO, A_CODIGO1) VALUES (0, "
                                                  "'DISTRIBUIDORA SUL', '12345678000190', 1, 0) RETURNING FORNECEDOR"))
                               .toInt();
    const int entrada = a.zelva(QStringLiteral("INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATAENTR, CCUSTO, STOK) VALUES "
                                               "(0, '4455', :F, '2026-02-20', :CC, '1') RETURNING NUMERO"),
                                {{QStringLiteral("F"), fornecedor}, {QStringLiteral("CC"), a.uti}})
                            .toInt();
    const int sequencia = a.zelva(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, LOTE, MOVSTOK) "
                                                 "VALUES (0, :E, :P, 10, 'L9', '1') RETURNING SEQUENCIA"),
                                  {{QStringLiteral("E"), entrada}, {QStringLiteral("P"), AmbienteAuditoria::Dipirona}})
                              .toInt();
    const int pedido = a.zelva(QStringLiteral("INSERT INTO PV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1, DATA1) VALUES "
                                              "(0, :CC, '2026-03-01', :U, 0, '2026-03-01 08:30') RETURNING NUMERO"),
                               {{QStringLiteral("U"), a.bruno}, {QStringLiteral("CC"), a.uti}})
                           .toInt();
    a.saida(a.cps1, a.uti, {{2026, 3, 1}, {9, 0}},
            {{AmbienteAuditoria::Dipirona, 2, "L9", {2027, 5, 31}, QStringLiteral("R") + QString::number(sequencia)}},
            a.ana, pedido);
    carrega(a.cps1);
    // The query has to run first, because the box describes a row of the exit grid; here there is
    // one.
    tela.w_ProcessaClick();
    const QString texto = tela.Responsabilidade(Grade::Saida);
    // Ana entered the exit and Bruno the request, so swapped users would show. Their times, 09:00
    // and 08:30, differ for the same reason. The traceability part joins the entry, its invoice
    // number, the supplier, the lot and the expiry date.
    EXPECT_EQ(texto, QStringLiteral("Responsável pela inclusão da Nota de Saida: ANA\n"
                                    "Data da Inclusão nota de Saida:01/03/2026 09:00:00\n")
                         + QString(40, u'-') + u'x' + QString(40, u'-')
                         + QStringLiteral("\nResponsável pela inclusão do Pedido: BRUNO\n"
                                          "Data da Inclusão Pedido:01/03/2026 08:30:00\n\n"
                                          " * * *RASTREABILIDADE * * * \n"
                                          "Entrada:")
                         + QString::number(entrada)
                         + QStringLiteral(", Data:20/02/2026, NF:4455\n12345678000190 - DISTRIBUIDORA SUL\n"
                                          "Lote:L9\nValidade:31/05/2027"));
}

TEST_F(TAuditContaTest, ClinicalNoteStoredAsRtfShowsItsText)
{
    // The note is stored as RTF with an accent and a line break, the two things a conversion back
    // to plain text could lose.
    a.fatura(QStringLiteral("INSERT INTO EVOLUCAOENF (EVOLUCAO, CODIGOCPS, DATAHORA, CONTEUDO, TIPO) "
                            "VALUES (1, :C, '2026-03-01 10:00', :T, '1')"),
             {{QStringLiteral("C"), a.cps1},
              {QStringLiteral("T"), TextoRtf::deTexto(QStringLiteral("Paciente estável.\nSem febre."))}});
    carrega(a.cps1);
    // Changing to this page loads the notes, starting with type 1. Type 2 has no note for this
    // attendance, so its text is empty, and leaving the page closes the dataset.
    tela.MudaAba(TAuditConta::Aba::Evolucao);
    EXPECT_EQ(tela.TextoEvolucao(), QStringLiteral("Paciente estável.\nSem febre."));
    EXPECT_TRUE(tela.HtmlEvolucao().contains(QStringLiteral("Paciente estável.")));
    tela.MudaEvolucao(2);
    EXPECT_EQ(tela.TextoEvolucao(), QString());
    tela.MudaAba(TAuditConta::Aba::Itens);
    EXPECT_FALSE(tela.Evolucao.active());
}

TEST_F(TAuditContaTest, PrescriptionsOfThePeriodNewestFirst)
{
    const int p1 = a.prescricao(a.cps1, a.medico, {{2026, 3, 1}, {9, 0}});
    // At 23:00 on the last day it still counts, so the period must reach the end of that day. The
    // next two are left out, one for its date and one for its attendance.
    const int p2 = a.prescricao(a.cps1, a.medico, {{2026, 3, 2}, {23, 0}});
    a.prescricao(a.cps1, a.medico, {{2026, 3, 3}, {9, 0}});
    a.prescricao(a.cps2, a.medico, {{2026, 3, 1}, {9, 0}});
    carrega(a.cps1);
    tela.MudaAba(TAuditConta::Aba::Prescricoes);
    EXPECT_EQ(coluna(tela.NotaMed, "A_NOTAMED"), (QList<qint64>{p2, p1}));
}

TEST_F(TAuditContaTest, DrainTabHiddenByTheBlockingRightExceptForUserOne)
{
    // Carla gets no such row, which makes her the case of a user without the block. User 1 has the
    // same row as Bruno and must still see the page.
    for (int usuario : {a.bruno, 1})
        gravaDireito(a.ambiente.sgbd->Fatura(), usuario, QStringLiteral("Bloquear Drenagem para Conta"), QStringLiteral("SSSS"));
    a.ambiente.dados->Acesso().open();
    struct Caso {
        int usuario;
        bool visivel;
    };
    for (const Caso c : {Caso{a.bruno, false}, Caso{a.carla, true}, Caso{1, true}}) {
        SCOPED_TRACE(c.usuario);
        // The user has to be set before the screen is built, because the page's visibility is read
        // straight after construction; hence a new screen for each case.
        a.ambiente.ctx.UsuarioEmUso = QString::number(c.usuario);
        TAuditConta t(a.ambiente.sgbd->TransZelva(), a.ambiente.sgbd->TransFatura(), a.ambiente.dados.get());
        EXPECT_EQ(t.AbaDrenarVisivel, c.visivel);
    }
}

TEST_F(TAuditContaTest, DrainButtonCallsTheHookLeftForIt)
{
    TAuditConta *recebida = nullptr;
    TAuditConta::Drenagem = [&](TAuditConta &t) { recebida = &t; };
    tela.BitBtn1Click();
    // The hook is static and its lambda refers to a local variable, so it is emptied before the
    // test ends; otherwise a later click on any screen would write through a dead reference.
    TAuditConta::Drenagem = {};
    EXPECT_EQ(recebida, &tela);
}

} // namespace
