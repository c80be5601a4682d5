// The dose schedule on copies of the demo databases: the windows of a day, the exit and the
// ward request made from selected doses, their refusals and marks, two workstations on one dose,
// the request made from a prescription part, and doses served by a part's exit or request.

#include "AmbientePrescricaoSaida.h"

#include "core/FuncoesPrescricao.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "documento/AprazamentoPrescricao.h"
#include "requests/TCad_PV.h"

namespace {

// Read once when the program starts, so the doses, stays and ticked windows of a run agree on one
// day. Doses fall on this day although their prescriptions are dated Dia.
const QDate Hoje = QDate::currentDate();

// Adds dose rows and a request core to the prescription fixture. The exit screen and the request
// screen each own an AprazamentoPrescricao, so janelas() and seleciona() work on either. The order
// in a case is fixed: write the doses, tick the windows, consult, select, and only then issue with
// BitBtn10Click.
class Aprazamento : public PrescricaoSaida {
protected:
    // An inpatient's prescription names the treatment its documents are charged to.
    qint64 prescricaoComTratamento(qint64 cps)
    {
        const qint64 n = prescricao(cps);
        // The first treatment of the demo serves both the attendance and the header; the two rows
        // must name the same one.
        const int t = executa(a.dbs.fatura(), QStringLiteral("SELECT FIRST 1 TRATAMENTO FROM TRATAMENTO ORDER BY TRATAMENTO"), {}).toInt();
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO INTER2 (INTER2NO, CODIGOINT, TRATAMENTO, A_DATA, FATURANO) VALUES (0, :C, :T, :D, 0)"),
               {{QStringLiteral("C"), cps}, {QStringLiteral("T"), t}, {QStringLiteral("D"), Hoje.addDays(-2).startOfDay()}});
        executa(a.dbs.fatura(), QStringLiteral("UPDATE NOTAMED SET TRATAMENTO = :T WHERE A_NOTAMED = :N"), {{QStringLiteral("T"), t}, {QStringLiteral("N"), n}});
        return n;
    }

    void SetUp() override
    {
        PrescricaoSaida::SetUp();
        // The demo's own schedule is left out: every dose listed is one the test wrote.
        executa(a.dbs.fatura(), QStringLiteral("DELETE FROM NOTAMED2APRAZA"), {});
    }
    void TearDown() override
    {
        // The request core was built on a.dados, so it is let go before the base's own TearDown
        // runs.
        pv.reset();
        PrescricaoSaida::TearDown();
    }

    // Returns the key of the dose row itself. The cases do not use it: they select by the line's
    // number, the one linha() returned. A null `ok1` writes a dose that the schedule does not
    // list.
    qint64 dose(qint64 sequencia, const QDateTime &quando, const QVariant &ok1 = QStringLiteral("S"))
    {
        return executa(a.dbs.fatura(), QStringLiteral("INSERT INTO NOTAMED2APRAZA (INDICE, SEQUENCIA, DATAHORA, OK1) VALUES (0, :S, :D, :OK) "
                                     "RETURNING INDICE"),
                      {{QStringLiteral("S"), sequencia}, {QStringLiteral("D"), quando}, {QStringLiteral("OK"), ok1}})
            .toLongLong();
    }
    // An inpatient in a bed of cost centre `ccusto` (none: a bed without one).
    qint64 internado(QVariant ccusto)
    {
        const qint64 cps = AmbienteSaida::atendimento(3);
        // One past the highest bed number, or 1 in an empty table, so the bed is the case's own
        // and its cost centre is exactly the one passed.
        const int leito = executa(a.dbs.fatura(), QStringLiteral("SELECT COALESCE(MAX(LEITO), 0) + 1 FROM LEITOS"), {}).toInt();
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO LEITOS (LEITO, A_NOME, CCUSTO) VALUES (:L, 'LEITO T', :C)"),
               {{QStringLiteral("L"), leito}, {QStringLiteral("C"), ccusto}});
        // The stay began two days ago and has no end, so the patient is in this bed at the time of
        // every dose of today.
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO INTER4 (INTER4NO, CODIGOINT, A_ALA, LEITO, DATA, HORA) VALUES (0, :C, 1, :L, :D, :D)"),
               {{QStringLiteral("C"), cps}, {QStringLiteral("L"), leito}, {QStringLiteral("D"), Hoje.addDays(-2).startOfDay()}});
        return cps;
    }
    // Ticks exactly the windows named by their starting hour. Earlier ticks are cleared first, so
    // a schedule can be used again for another case.
    static void janelas(AprazamentoPrescricao &a, std::initializer_list<int> horas, const QDate &dia = Hoje)
    {
        a.Dia = dia;
        a.Janelas.fill(false);
        // A window lasts two hours, so the hour is halved: 10 gives index 5 and 22 gives index 11.
        // An odd hour falls in the window it belongs to, 11 also giving 5.
        for (int h : horas)
            a.Janelas[size_t(h / 2)] = true;
    }
    // Focuses the dose of line `foco` and selects the doses of `linhas`.
    static void seleciona(AprazamentoPrescricao &a, qint64 foco, std::initializer_list<qint64> linhas)
    {
        // Selecionadas holds row numbers of the list, not keys. The selection is therefore made
        // after the consult, and again after anything that may reorder the rows.
        a.Selecionadas.clear();
        // Rows are counted from 1 up to and including rowCount().
        for (int r = 1; r <= a.IPD.rowCount(); ++r) {
            const auto d = a.DoseDaLinha(r);
            for (qint64 l : linhas)
                if (d.indice == l)
                    a.Selecionadas.push_back(r);
        }
        // Focus comes last, so it holds whatever row the loop left current. A failed assertion
        // here returns from this helper only; the case itself goes on.
        ASSERT_TRUE(a.IPD.locate(QStringLiteral("INDICE"), foco));
    }
    // Replaces the request core, so references from an earlier call, its schedule's included, are
    // dead afterwards. Cria() runs before the core is handed out.
    TCad_PV &pedido()
    {
        pv = std::make_unique<TCad_PV>(*a.dados);
        pv->Cria();
        return *pv;
    }
    std::unique_ptr<TCad_PV> pv;
};

// Windows are closed at their first second and open at the next window's: 11:59:59 still belongs
// to 10, while 12:00:00 does not. Only one dose exists at a time, so the number of rows listed
// answers each case by itself.
TEST_F(Aprazamento, EachWindowRunsFromItsHourToJustBeforeTheNext)
{
    const int k = kit({{p1, 1}});
    // The header is dated Dia, years away from the doses, so a listed row also shows that the
    // schedule goes by the dose's own time and not by the prescription's.
    const qint64 n = prescricao(atendimento(1));
    const qint64 l = linha(n, {.kit = k});
    struct Caso {
        QDateTime quando;
        QVariant ok1;
        std::initializer_list<int> horas;
        QDate dia;
        bool listada;
        const char *nome;
    };
    // The rows around midnight need both parts to match: tomorrow's 00:30 is refused for today's
    // 22 and found with window 0 once the day asked is tomorrow. Two days ahead gives nothing even
    // with the right window ticked.
    const Caso casos[] = {
        {QDateTime(Hoje, QTime(10, 0)), QStringLiteral("S"), {10}, Hoje, true, "the window's first minute"},
        {QDateTime(Hoje, QTime(10, 59, 30)), QStringLiteral("S"), {10}, Hoje, true, "10:59:30 is in window 10"},
        {QDateTime(Hoje, QTime(11, 59, 59)), QStringLiteral("S"), {10}, Hoje, true, "the window's last second"},
        {QDateTime(Hoje, QTime(1, 59, 30)), QStringLiteral("S"), {0}, Hoje, true, "01:59:30 is in window 00"},
        {QDateTime(Hoje, QTime(12, 0)), QStringLiteral("S"), {10}, Hoje, false, "12:00 belongs to window 12"},
        {QDateTime(Hoje, QTime(10, 30)), QStringLiteral("S"), {}, Hoje, false, "no window ticked"},
        {QDateTime(Hoje.addDays(1), QTime(0, 30)), QStringLiteral("S"), {22}, Hoje, false, "tomorrow's 00:30 is not today's 22"},
        {QDateTime(Hoje.addDays(1), QTime(0, 30)), QStringLiteral("S"), {0}, Hoje.addDays(1), true, "but tomorrow's 00"},
        {QDateTime(Hoje.addDays(2), QTime(8, 0)), QStringLiteral("S"), {8}, Hoje.addDays(2), false, "two days ahead is not asked"},
        {QDateTime(Hoje, QTime(8, 0)), QVariant(), {8}, Hoje, false, "a dose without OK1"},
    };
    TCad_Saida &s = tela();
    for (const Caso &c : casos) {
        // The dose of the case before is removed, or it could be counted in this one.
        executa(a.dbs.fatura(), QStringLiteral("DELETE FROM NOTAMED2APRAZA"), {});
        dose(l, c.quando, c.ok1);
        janelas(s.Aprazamento(), c.horas, c.dia);
        EXPECT_EQ(s.BotaoConsultaAprazaClick(), c.listada ? 1 : 0) << c.nome;
    }
    // "Todos" ticks every window, then clears them.
    executa(a.dbs.fatura(), QStringLiteral("DELETE FROM NOTAMED2APRAZA"), {});
    // 19:59:59 is the last second of window 18. The loop left only window 8 ticked, so finding
    // this dose shows that the first click ticks the others too.
    dose(l, QDateTime(Hoje, QTime(19, 59, 59)));
    s.Aprazamento().Dia = Hoje;
    EXPECT_EQ(s.HorarioTodosClick(), 1);
    EXPECT_EQ(s.HorarioTodosClick(), 0);
}

// Two doses of one patient, in different windows and of different kits, go into a single exit.
// Each dose gives its own SAIDA3 row and its kit's product line, and both prescription lines are
// marked with the exit's number.
TEST_F(Aprazamento, TheExitHoldsOneKitRowPerDoseAndTheDosesShowIt)
{
    // The bed made below has no cost centre, so the exit takes this parameter's 8.
    parametro(QStringLiteral("CentroCustroSaidaApraz"), QStringLiteral("8"));
    const int k = kit({{p1, 1}});
    const int k2 = kit({{p2, 1}});
    const qint64 cps = internado(QVariant());
    const qint64 n = prescricaoComTratamento(cps);
    const qint64 l1 = linha(n, {.kit = k});
    const qint64 l2 = linha(n, {.kit = k2});
    dose(l1, QDateTime(Hoje, QTime(8, 15)));
    dose(l2, QDateTime(Hoje, QTime(10, 0)));
    TCad_Saida &s = tela();
    // This local hides the fixture's `a`, which is why the databases and the prompter are reached
    // through this->a from here on.
    AprazamentoPrescricao &a = s.Aprazamento();
    janelas(a, {8, 10});
    ASSERT_EQ(s.BotaoConsultaAprazaClick(), 2);
    seleciona(a, l1, {l1, l2});
    const qint64 cod = s.Prescricoes.BitBtn10Click();
    ASSERT_NE(cod, 0) << a.IPD.rowCount();
    EXPECT_EQ(le(this->a.dbs.zelva(), QStringLiteral("SELECT PEDIDO FROM SAIDA1 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod}}), QVariant(8));
    EXPECT_EQ(le(this->a.dbs.zelva(), QStringLiteral("SELECT CCUSTO FROM SAIDA1 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod}}).toInt(), 8);
    EXPECT_EQ(le(this->a.dbs.zelva(), QStringLiteral("SELECT PRESCRICAO FROM SAIDA1 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod}}).toLongLong(), n);
    EXPECT_EQ(::conta(this->a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod}}), 2);
    // Each kit holds one unit of one product, so two doses give one line of p1 and one of p2, in
    // the order selected.
    EXPECT_EQ(linhas(cod), (std::vector<std::pair<qint64, double>>{{p1, 1}, {p2, 1}}));
    EXPECT_EQ(marca(l1), QVariant(cod));
    EXPECT_EQ(marca(l2), QVariant(cod));

    // The 08:15 dose shows its exit and is not dispensed again.
    ASSERT_TRUE(a.IPD.locate(QStringLiteral("INDICE"), l1));
    // The schedule was not consulted again: issuing the exit has itself brought the number into
    // the list.
    EXPECT_EQ(a.IPD.fieldByName("SAIDA").asLargeInt(), cod);
    EXPECT_EQ(AprazamentoPrescricao::IconeImpresso(a.IPD.fieldByName("IMPRESSO").asString()), 1);
    seleciona(a, l1, {l1});
    // Earlier messages are dropped so that the comparison below sees only what this second attempt
    // says.
    this->a.prompter.shown.clear();
    EXPECT_EQ(s.Prescricoes.BitBtn10Click(), 0);
    EXPECT_EQ(this->a.prompter.texts(), QStringList{QStringLiteral("Item já dispensado. Impossível dispensar novamente")});
}

// The main database refuses one dose's mark: that dose gets no kit row and no lines, and is told
// like a refused row; the other dose's row and mark go in together.
TEST_F(Aprazamento, ARefusedMarkLeavesNoKitRowOfItsDoseBehind)
{
    const int k = kit({{p1, 1}});
    const int k2 = kit({{p2, 1}});
    // The bed carries cost centre 8 itself, so this case needs no parameter.
    const qint64 cps = internado(8);
    const qint64 n = prescricaoComTratamento(cps);
    const qint64 l1 = linha(n, {.kit = k});
    const qint64 l2 = linha(n, {.kit = k2});
    dose(l1, QDateTime(Hoje, QTime(18, 0)));
    dose(l2, QDateTime(Hoje, QTime(18, 30)));
    // The exception must exist before the trigger that names it is created.
    executa(a.dbs.fatura(), QStringLiteral("CREATE EXCEPTION E_TESTE_MARCA 'marca recusada'"), {});
    // Fails only when the mark of line l2 changes; its other columns and the other lines can still
    // be written. IS DISTINCT FROM is needed because the mark starts as NULL: a plain <> against
    // NULL is not true and the trigger would let the first mark through.
    executa(a.dbs.fatura(), QStringLiteral("CREATE TRIGGER TESTE_MARCA FOR NOTAMED2 ACTIVE BEFORE UPDATE POSITION 99 AS BEGIN "
                                           "IF (NEW.SEQUENCIA = %1 AND NEW.NUMEROREF IS DISTINCT FROM OLD.NUMEROREF) "
                                           "THEN EXCEPTION E_TESTE_MARCA; END")
                                .arg(l2),
            {});
    TCad_Saida &s = tela();
    AprazamentoPrescricao &ap = s.Aprazamento();
    janelas(ap, {18});
    ASSERT_EQ(s.BotaoConsultaAprazaClick(), 2);
    seleciona(ap, l1, {l1, l2});
    this->a.prompter.shown.clear();
    // One refused dose does not undo the exit: a number still comes back, for the dose that could
    // be marked.
    const qint64 cod = s.Prescricoes.BitBtn10Click();
    ASSERT_NE(cod, 0);
    const QStringList textos = this->a.prompter.texts();
    // The messages are joined because the database's text may be just a part of one of them.
    EXPECT_TRUE(textos.join(u'|').contains(QStringLiteral("marca recusada"))) << textos.join(u'|').toStdString();
    const auto kits = [&](int kit) {
        return ::conta(this->a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = :C AND KIT = :K"),
                       {{QStringLiteral("C"), cod}, {QStringLiteral("K"), kit}});
    };
    // Different kits make the two doses tell apart: the kit row of k belongs to l1 and that of k2
    // would belong to l2.
    EXPECT_EQ(kits(k), 1);
    EXPECT_EQ(kits(k2), 0);
    EXPECT_EQ(linhas(cod), (std::vector<std::pair<qint64, double>>{{p1, 1}}));
    EXPECT_EQ(marca(l1), QVariant(cod));
    EXPECT_TRUE(marca(l2).isNull());
    // The data set the screen holds open must agree with the database, without a row left over
    // from the refused dose.
    EXPECT_EQ(s.Saida3.recordCount(), 1);
}

// Three refusals are tried on both screens. Each must give its one message and 0, add no exit and
// no request, and leave every line without a mark and without its hour taken.
TEST_F(Aprazamento, EverySelectedDoseIsCheckedAndNothingIsWrittenOnARefusal)
{
    const int k = kit({{p1, 1}});
    const qint64 cpsA = internado(8), cpsB = internado(8);
    const qint64 nA = prescricaoComTratamento(cpsA), nB = prescricaoComTratamento(cpsB);
    const qint64 lA = linha(nA, {.kit = k});
    const qint64 lB = linha(nB, {.kit = k});
    // On the same prescription as lA, so the suspension is the only thing that can refuse the
    // pair.
    const qint64 suspensa = linha(nA, {.kit = k, .suspenso = QStringLiteral("S")});
    const qint64 cpsAlta = internado(8);
    const qint64 alta = linha(prescricaoComTratamento(cpsAlta), {.kit = k});
    // Discharged yesterday, hence before the dose of today.
    executa(a.dbs.fatura(), QStringLiteral("UPDATE CPS1 SET DATASAIDA = :D WHERE CODIGOCPS = :C"),
           {{QStringLiteral("D"), Hoje.addDays(-1)}, {QStringLiteral("C"), cpsAlta}});
    for (qint64 l : {lA, lB, suspensa, alta})
        dose(l, QDateTime(Hoje, QTime(14, 0)));
    struct Caso {
        qint64 foco;
        std::initializer_list<qint64> selecao;
        const char *mensagem;
    };
    // In the first two cases the focused dose lA is a good one, so the refusal can only come from
    // looking at the other selected dose. A check of the focused row alone would let both through.
    const Caso casos[] = {
        {lA, {lA, lB}, "As doses selecionadas são de mais de um atendimento. Selecione as doses de um paciente por vez."},
        {lA, {lA, suspensa}, "Item da prescrição SUSPENSO pelo profissional. impossível dispensar"},
        {alta, {alta}, "Paciente se encontra com data de Alta. Impossível dispensar"},
    };
    for (bool saida : {true, false}) {
        for (const Caso &c : casos) {
            AprazamentoPrescricao &a = saida ? tela().Aprazamento() : pedido().Aprazamento();
            janelas(a, {14});
            a.BotaoConsultaAprazaClick();
            seleciona(a, c.foco, c.selecao);
            const int exits = ::conta(this->a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1"));
            const int pedidos = ::conta(this->a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV1"));
            this->a.prompter.shown.clear();
            // The loop's flag hides the fixture's exit core of the same name, hence this->saida.
            EXPECT_EQ(saida ? this->saida->Prescricoes.BitBtn10Click() : pv->BitBtn10Click(), 0);
            EXPECT_EQ(this->a.prompter.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << saida;
            EXPECT_EQ(::conta(this->a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1")), exits);
            EXPECT_EQ(::conta(this->a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV1")), pedidos);
            // All four lines are looked at, not just the selected ones, and HD14 is the hour
            // column that a request of window 14 would fill.
            for (qint64 l : {lA, lB, suspensa, alta}) {
                EXPECT_TRUE(marca(l).isNull());
                EXPECT_TRUE(le(this->a.dbs.fatura(), QStringLiteral("SELECT HD14 FROM NOTAMED2 WHERE SEQUENCIA = :S"),
                               {{QStringLiteral("S"), l}}).isNull());
            }
        }
    }
}

// A prescription line dispensed whole (its part converted into an exit or a ward request) has
// no dose left: neither screen's schedule dispenses one of its doses again, and the dose shows
// the document that served it. An exit made from one dose serves that dose only: the line's
// later dose can still be dispensed, on either screen.
TEST_F(Aprazamento, ALineDispensedWholeHasNoDoseLeftButADosesExitServesThatDoseOnly)
{
    // These patients are outpatients without a bed, so the cost centre comes from the parameter.
    parametro(QStringLiteral("CentroCustroSaidaApraz"), QStringLiteral("8"));
    const int k = kit({{p1, 1}});
    const int k2 = kit({{p2, 1}});
    // How the prescription was served before the second screen tries: the whole part by an exit,
    // the whole part by a request, or one dose by an exit.
    enum class Feito { SaidaDaParte, PedidoDaParte, SaidaDaDose };
    struct Caso {
        Feito feito;
        bool saida; // the exit screen's schedule, else the request screen's
        bool servida;
        const char *nome;
    };
    const Caso casos[] = {
        {Feito::SaidaDaParte, true, true, "the part's exit, then the exit screen's schedule"},
        {Feito::SaidaDaParte, false, true, "the part's exit, then the request screen's schedule"},
        {Feito::PedidoDaParte, true, true, "the part's request, then the exit screen's schedule"},
        {Feito::PedidoDaParte, false, true, "the part's request, then the request screen's schedule"},
        {Feito::SaidaDaDose, true, false, "the 08:00 dose's exit, then the exit screen's schedule"},
        {Feito::SaidaDaDose, false, false, "the 08:00 dose's exit, then the request screen's schedule"},
    };
    // Each case writes its own prescription, so no mark is carried over from the one before.
    for (const Caso &c : casos) {
        // An outpatient: a request for an inpatient asks for a treatment the conversion does not give.
        const qint64 n = prescricaoComTratamento(atendimento(1));
        const qint64 l1 = linha(n, {.kit = k});
        const qint64 l2 = linha(n, {.kit = k2});
        // Line l1 has doses at 08:00 and 14:00 and l2 only at 14:00. The first document may take
        // the 08:00 dose alone; the second attempt is made on the two doses of 14:00.
        dose(l1, QDateTime(Hoje, QTime(8, 0)));
        for (qint64 l : {l1, l2})
            dose(l, QDateTime(Hoje, QTime(14, 0)));

        qint64 documento = 0;
        if (c.feito == Feito::SaidaDaParte) {
            documento = converte(tela(), n);
        } else if (c.feito == Feito::PedidoDaParte) {
            TCad_PV &p = pedido();
            // The request screen filters by the prescription's date, which is Dia, and not by the
            // day of its doses.
            p.FiltroPrescricao.de = Dia;
            p.FiltroPrescricao.ate = Dia;
            p.w_ProcessaClick();
            ASSERT_TRUE(p.NotaMed.locate(QStringLiteral("A_NOTAMED"), n)) << c.nome;
            documento = p.DbAltGrid2DblClick();
        } else {
            TCad_Saida &s = tela();
            janelas(s.Aprazamento(), {8});
            s.BotaoConsultaAprazaClick();
            seleciona(s.Aprazamento(), l1, {l1});
            documento = s.Prescricoes.BitBtn10Click();
        }
        ASSERT_NE(documento, 0) << c.nome;
        // The mark on l1 is the same in all three ways of serving it. What differs is whether the
        // document covers the whole line or one dose, and the second attempt has to tell them
        // apart.
        ASSERT_EQ(marca(l1), QVariant(documento)) << c.nome;

        // A new core is made for the second attempt, so what it knows about the first document
        // comes from the databases.
        AprazamentoPrescricao &ap = c.saida ? tela().Aprazamento() : pedido().Aprazamento();
        janelas(ap, {14});
        ap.BotaoConsultaAprazaClick();
        seleciona(ap, l1, {l1, l2});
        // After a dose's exit the 14:00 row shows 0 although its line is marked, because that exit
        // served 08:00.
        EXPECT_EQ(ap.IPD.fieldByName("SAIDA").asLargeInt(), c.servida ? documento : 0) << c.nome;
        const int saidas = ::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1"));
        const int pedidos = ::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV1"));
        a.prompter.shown.clear();
        const qint64 novo = c.saida ? saida->Prescricoes.BitBtn10Click() : pv->BitBtn10Click();
        if (c.servida) {
            EXPECT_EQ(novo, 0) << c.nome;
            EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Item já dispensado. Impossível dispensar novamente")}) << c.nome;
            EXPECT_EQ(::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1")), saidas) << c.nome;
            EXPECT_EQ(::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV1")), pedidos) << c.nome;
            // A refused attempt keeps the first document's mark on both lines and takes no hour,
            // on either screen.
            for (qint64 l : {l1, l2}) {
                EXPECT_EQ(marca(l), QVariant(documento)) << c.nome;
                EXPECT_TRUE(le(a.dbs.fatura(), QStringLiteral("SELECT HD14 FROM NOTAMED2 WHERE SEQUENCIA = :S"),
                               {{QStringLiteral("S"), l}}).isNull())
                    << c.nome;
            }
        } else {
            ASSERT_NE(novo, 0) << c.nome;
            // Exits keep their kits in SAIDA3 and requests in PV3. Both selected doses are free
            // here, so there are two kit rows.
            const QString kits = c.saida ? QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = :N")
                                         : QStringLiteral("SELECT COUNT(*) FROM PV3 WHERE NUMERO = :N");
            EXPECT_EQ(::conta(a.dbs.zelva(), kits, {{QStringLiteral("N"), novo}}), 2) << c.nome;
            // The later document does not take over the mark: l1 still names the exit of its first
            // dose.
            EXPECT_EQ(marca(l1), QVariant(documento)) << c.nome;
        }
        // A case that works only with the request screen makes no exit core, so this may be the
        // one of the case before, already closed.
        if (saida) {
            saida->Saida1.close();
            saida->Saida2.close();
        }
    }
}

// The part's list was read before one of its lines had a dose dispensed: converting the part
// then issues the other lines only, and the dose's exit keeps its line.
TEST_F(Aprazamento, APartConvertedAfterADoseOfOneLineWasDispensedLeavesThatLineOut)
{
    parametro(QStringLiteral("CentroCustroSaidaApraz"), QStringLiteral("8"));
    const int k = kit({{p1, 1}});
    const int k2 = kit({{p2, 1}});
    const qint64 n = prescricaoComTratamento(internado(8));
    const qint64 l1 = linha(n, {.kit = k});
    const qint64 l2 = linha(n, {.kit = k2});
    // Only l1 has a dose; l2 can leave the stock only through the conversion of the part.
    dose(l1, QDateTime(Hoje, QTime(8, 0)));
    TCad_Saida &s = tela();
    s.Prescricoes.w_ProcessaClick();
    ASSERT_TRUE(s.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{n, 1}));
    // The list was read while no line was marked, and it keeps showing the part as free after the
    // dose goes out.
    ASSERT_TRUE(s.Prescricoes.NotaMed.fieldByName("NUMEROREF").isNull());

    AprazamentoPrescricao &ap = s.Aprazamento();
    janelas(ap, {8});
    ASSERT_EQ(s.BotaoConsultaAprazaClick(), 1);
    seleciona(ap, l1, {l1});
    const qint64 daDose = s.Prescricoes.BitBtn10Click();
    ASSERT_NE(daDose, 0);

    // Only located, not listed again: w_ProcessaClick, and converte() which calls it, would read
    // the new mark and the case would no longer test an outdated list.
    ASSERT_TRUE(s.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{n, 1}));
    s.Prescricoes.DBGridPDblClick();
    const qint64 cod = s.SaidaMostrada();
    // A different number shows that the conversion made its own exit instead of adding to the
    // dose's.
    ASSERT_NE(cod, daDose);
    EXPECT_EQ(linhas(cod), (std::vector<std::pair<qint64, double>>{{p2, 1}}));
    EXPECT_EQ(linhas(daDose), (std::vector<std::pair<qint64, double>>{{p1, 1}}));
    // Each line is marked with the exit that holds its product: l1 with the dose's and l2 with the
    // part's.
    EXPECT_EQ(marca(l1), QVariant(daDose));
    EXPECT_EQ(marca(l2), QVariant(cod));
}

// The request screen listed the part before a dose of one of its lines was dispensed from the
// exit screen's schedule: the request made from the part then leaves that line out, and when
// every line was dispensed so, no request is made at all.
TEST_F(Aprazamento, ARequestFromAPartLeavesOutTheLinesADoseExitDispensed)
{
    parametro(QStringLiteral("CentroCustroSaidaApraz"), QStringLiteral("8"));
    const int k = kit({{p1, 1}});
    const int k2 = kit({{p2, 1}});
    // The first pass leaves one line for the request to take, the second none.
    for (const bool ambas : {false, true}) {
        const char *nome = ambas ? "both lines dispensed by doses" : "one line dispensed by a dose";
        const qint64 n = prescricaoComTratamento(atendimento(1));
        // "12/12 h" means two doses a day, so a line taken by the request gives two PV3 rows.
        const qint64 l1 = linha(n, {.kit = k, .posologia = QStringLiteral("12/12 h")});
        const qint64 l2 = linha(n, {.kit = k2, .posologia = QStringLiteral("12/12 h")});
        // 08:00 and 08:30 share window 8, so the second pass can put both doses into one exit.
        dose(l1, QDateTime(Hoje, QTime(8, 0)));
        if (ambas)
            dose(l2, QDateTime(Hoje, QTime(8, 30)));
        // Listed before the exit is made and not again, so the double-click further down works on
        // a list that still shows both lines free. pedido() must not be called in between, as it
        // would destroy this core.
        TCad_PV &p = pedido();
        p.FiltroPrescricao.de = Dia;
        p.FiltroPrescricao.ate = Dia;
        ASSERT_GE(p.w_ProcessaClick(), 1) << nome;
        ASSERT_TRUE(p.NotaMed.locate(QStringLiteral("A_NOTAMED"), n)) << nome;

        TCad_Saida &s = tela();
        janelas(s.Aprazamento(), {8});
        s.BotaoConsultaAprazaClick();
        seleciona(s.Aprazamento(), l1, ambas ? std::initializer_list<qint64>{l1, l2} : std::initializer_list<qint64>{l1});
        const qint64 daDose = s.Prescricoes.BitBtn10Click();
        ASSERT_NE(daDose, 0) << nome;
        ASSERT_EQ(marca(l1), QVariant(daDose)) << nome;

        const int pedidos = ::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV1"));
        a.prompter.shown.clear();
        const qint64 numero = p.DbAltGrid2DblClick();
        const auto kitsDe = [&](int kit) {
            return ::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV3 WHERE NUMERO = :N AND KIT = :K"),
                           {{QStringLiteral("N"), numero}, {QStringLiteral("K"), kit}});
        };
        // With no line left, the answer is the one for a dispensed part and the number of requests
        // stays as it was, so not even an empty header is written.
        if (ambas) {
            EXPECT_EQ(numero, 0) << nome;
            EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Já dispensado")}) << nome;
            EXPECT_EQ(::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV1")), pedidos) << nome;
            EXPECT_EQ(marca(l2), QVariant(daDose)) << nome;
        } else {
            ASSERT_NE(numero, 0) << nome;
            // The kit of the dispensed line is absent, while the other line gives both of its
            // daily doses.
            EXPECT_EQ(kitsDe(k), 0) << nome;
            EXPECT_EQ(kitsDe(k2), 2) << nome;
            EXPECT_EQ(marca(l2), QVariant(numero)) << nome;
        }
        // In both passes the line keeps the mark of the dose's exit; the request never replaces
        // it.
        EXPECT_EQ(marca(l1), QVariant(daDose)) << nome;
        saida->Saida1.close();
        saida->Saida2.close();
    }
}

// A request may include a dose whose line already has a mark. It fills the mark only where there
// is none, but takes the hour on every line it includes, and it is that hour, not the mark, which
// removes the line from the request screen's schedule.
TEST_F(Aprazamento, ARequestKeepsAnExitsMarkSetsTheHourAndHidesTheLine)
{
    parametro(QStringLiteral("CentroCustroSaidaApraz"), QStringLiteral("8"));
    const int k = kit({{p1, 1}});
    const qint64 cps = internado(QVariant());
    const qint64 n = prescricaoComTratamento(cps);
    // The mark is written by the case itself, so the line starts out looking as if an exit had
    // taken it.
    const qint64 marcada = linha(n, {.kit = k, .numeroref = 999});
    const qint64 livre = linha(n, {.kit = k});
    dose(marcada, QDateTime(Hoje, QTime(10, 0)));
    dose(livre, QDateTime(Hoje, QTime(10, 30)));
    TCad_PV &p = pedido();
    AprazamentoPrescricao &a = p.Aprazamento();
    janelas(a, {10});
    ASSERT_EQ(p.BotaoConsultaAprazaClick(), 2);
    seleciona(a, marcada, {marcada, livre});
    const qint64 numero = p.BitBtn10Click();
    ASSERT_NE(numero, 0);
    EXPECT_EQ(marca(marcada), QVariant(999));
    EXPECT_EQ(marca(livre), QVariant(numero));
    // HD10 is the column of window 10. It is set for the 10:30 dose too, since the hour taken is
    // the window's and not the dose's exact time.
    for (qint64 l : {marcada, livre})
        EXPECT_EQ(le(this->a.dbs.fatura(), QStringLiteral("SELECT HD10 FROM NOTAMED2 WHERE SEQUENCIA = :S"), {{QStringLiteral("S"), l}}).toInt(), 1);
    EXPECT_EQ(::conta(this->a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV3 WHERE NUMERO = :N"), {{QStringLiteral("N"), numero}}), 2);
    // The bed has no cost centre, so the request takes the parameter's 8, as an exit does.
    EXPECT_EQ(le(this->a.dbs.zelva(), QStringLiteral("SELECT CCUSTO FROM PV1 WHERE NUMERO = :N"), {{QStringLiteral("N"), numero}}).toInt(), 8);
    // The request's time is midnight, not the hour of any dose it holds.
    EXPECT_EQ(le(this->a.dbs.zelva(), QStringLiteral("SELECT CAST(HORA AS TIME) FROM PV1 WHERE NUMERO = :N"), {{QStringLiteral("N"), numero}}).toTime(), QTime(0, 0));
    EXPECT_EQ(p.BotaoConsultaAprazaClick(), 0) << "a requested hour hides the line";
    // The exit's schedule still offers them until an exit is made.
    TCad_Saida &s = tela();
    janelas(s.Aprazamento(), {10});
    EXPECT_EQ(s.BotaoConsultaAprazaClick(), 2);
}

// The program stops after the request is committed in the stock database and before the
// doses' hours are taken in the main database, as when the workstation is killed there. The
// doses still show on the schedule; requesting them again makes no second request, takes the
// hours for the one made and says the doses were dispensed.
TEST_F(Aprazamento, ARequestCutBetweenTheTwoDatabasesIsCompletedNotMadeAgain)
{
    const int k = kit({{p1, 1}});
    const qint64 cps = internado(8);
    const qint64 n = prescricaoComTratamento(cps);
    const qint64 l1 = linha(n, {.kit = k});
    const qint64 l2 = linha(n, {.kit = k});
    dose(l1, QDateTime(Hoje, QTime(12, 0)));
    dose(l2, QDateTime(Hoje, QTime(12, 30)));
    // The hour column of window 12, NULL until a request takes it.
    const auto hora = [this](qint64 l) {
        return le(a.dbs.fatura(), QStringLiteral("SELECT HD12 FROM NOTAMED2 WHERE SEQUENCIA = :S"), {{QStringLiteral("S"), l}});
    };
    // Counted by prescription, so requests that came with the demo do not matter.
    const auto pedidos = [this, n] {
        return ::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV1 WHERE PRESCRICAO = :N"), {{QStringLiteral("N"), n}});
    };
    // A type of its own, so EXPECT_THROW is met only by the cut made below and not by a database
    // error on the way.
    struct Corte {};
    qint64 cortado = 0;
    {
        TCad_PV &p = pedido();
        AprazamentoPrescricao &ap = p.Aprazamento();
        janelas(ap, {12});
        ASSERT_EQ(p.BotaoConsultaAprazaClick(), 2);
        seleciona(ap, l1, {l1, l2});
        // EntreBancos is called with the request's number after the stock database has it and
        // before the main database is written. The number is kept in `cortado` because the throw
        // leaves BitBtn10Click without a result.
        p.EntreBancos = [&](qint64 numero) {
            cortado = numero;
            throw Corte{};
        };
        EXPECT_THROW(p.BitBtn10Click(), Corte);
    }
    ASSERT_NE(cortado, 0);
    EXPECT_EQ(pedidos(), 1);
    EXPECT_EQ(::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV3 WHERE NUMERO = :N"), {{QStringLiteral("N"), cortado}}), 2);
    // This is the half-done state: the stock database holds a request with both kit rows, while
    // the lines show neither an hour nor a mark.
    for (qint64 l : {l1, l2}) {
        EXPECT_TRUE(hora(l).isNull());
        EXPECT_TRUE(marca(l).isNull());
    }

    // A new core without the hook, as after the program is started again. It replaces the one that
    // was cut.
    TCad_PV &p = pedido();
    AprazamentoPrescricao &ap = p.Aprazamento();
    janelas(ap, {12});
    ASSERT_EQ(p.BotaoConsultaAprazaClick(), 2);
    seleciona(ap, l1, {l1, l2});
    this->a.prompter.shown.clear();
    // The answer is 0 because this click makes no request, even though it finishes the earlier
    // one.
    EXPECT_EQ(p.BitBtn10Click(), 0);
    EXPECT_EQ(this->a.prompter.texts(), QStringList{QStringLiteral("Item já dispensado. Impossível dispensar novamente")});
    EXPECT_EQ(pedidos(), 1);
    // Both lines now carry the number of the request that was cut, which ties them to the document
    // already in the stock database.
    for (qint64 l : {l1, l2}) {
        EXPECT_EQ(hora(l).toInt(), 1);
        EXPECT_EQ(marca(l), QVariant(cortado));
    }
    EXPECT_EQ(p.BotaoConsultaAprazaClick(), 0) << "the hours taken hide the lines";
}

// Both workstations list and select the dose while it is free, and then issue one after the other.
// The second one's list is out of date, so its refusal has to come from a check made at the moment
// of issuing. This is tried with two exit screens and then with two request screens.
TEST_F(Aprazamento, TwoWorkstationsOnOneDoseMakeOneDocument)
{
    const int k = kit({{p1, 1}});
    const qint64 cps = internado(8);
    const qint64 n = prescricaoComTratamento(cps);
    const qint64 l = linha(n, {.kit = k});
    dose(l, QDateTime(Hoje, QTime(16, 0)));

    // A second set of connections to the same database files, with its own data modules, plays the
    // other workstation. The context object is shared by both.
    TSGBD sgbd2(a.dbs.folder());
    TDados dados2(sgbd2, a.ctx);
    // Makes the shared context name the first workstation's data, whatever making the second did
    // to it.
    a.ctx.dados = a.dados.get();
    for (bool saida : {true, false}) {
        std::unique_ptr<TCad_Saida> s2;
        std::unique_ptr<TCad_PV> p2;
        // These point into cores owned by the fixture and by s2 or p2, which all live until the
        // end of the pass.
        AprazamentoPrescricao *primeira, *segunda;
        if (saida) {
            primeira = &tela().Aprazamento();
            s2 = std::make_unique<TCad_Saida>(dados2);
            segunda = &s2->Aprazamento();
        } else {
            primeira = &pedido().Aprazamento();
            p2 = std::make_unique<TCad_PV>(dados2);
            // Made by hand, so it needs the Cria() that pedido() calls for the first one.
            p2->Cria();
            segunda = &p2->Aprazamento();
        }
        // Both selections are finished before either click. Were the second made after the first
        // document, its list would already show the dose as served.
        for (AprazamentoPrescricao *x : {primeira, segunda}) {
            janelas(*x, {16});
            ASSERT_EQ(x->BotaoConsultaAprazaClick(), 1);
            seleciona(*x, l, {l});
        }
        const QString tabela = saida ? QStringLiteral("SAIDA1") : QStringLiteral("PV1");
        // Taken anew in each pass, for the table that the pass writes.
        const int antes = ::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PRESCRICAO = :N").arg(tabela),
                                {{QStringLiteral("N"), n}});
        EXPECT_NE(saida ? this->saida->Prescricoes.BitBtn10Click() : pv->BitBtn10Click(), 0);
        this->a.prompter.shown.clear();
        EXPECT_EQ(saida ? s2->Prescricoes.BitBtn10Click() : p2->BitBtn10Click(), 0);
        EXPECT_EQ(this->a.prompter.texts(), QStringList{QStringLiteral("Item já dispensado. Impossível dispensar novamente")});
        // Exactly one document more: the first click's. The refused one leaves no header behind.
        EXPECT_EQ(::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PRESCRICAO = :N").arg(tabela),
                        {{QStringLiteral("N"), n}}),
                  antes + 1);
        if (s2) {
            s2->Saida1.close();
            s2->Saida2.close();
        }
    }
}

// The number of PV3 rows follows the dosage text: "8/8 h" gives 3 and "3/3 h" gives 8, so kit k8
// gets 11. Two lines give no kit rows, for different reasons: the multidose product was already
// received, and the other line is only to be taken if needed.
TEST_F(Aprazamento, APrescriptionPartBecomesARequestByTheRequestsDoseTable)
{
    const int k8 = kit({{p1, 1}});
    const int kMulti = kit({{p2, 1}});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET MULTIDOSE = 'S' WHERE NUMERO = :P"), {{QStringLiteral("P"), p2}});
    const qint64 cps = atendimento(1);
    // The patient received the multidose product on an earlier day.
    NovaSaida antiga;
    antiga.atendimento = cps;
    antiga.diasAtras = 1;
    const qint64 cod = criaSaida(antiga);
    // criaSaida() writes a line of the demo product, which is p1, so the line is turned into one
    // of p2 afterwards.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE SAIDA2 SET CODIGOMM = :P WHERE CODSAIDA = :C"), {{QStringLiteral("P"), p2}, {QStringLiteral("C"), cod}});
    const qint64 n = prescricao(cps);
    const qint64 oito = linha(n, {.kit = k8, .posologia = QStringLiteral("8/8 h")});
    const qint64 tres = linha(n, {.kit = k8, .posologia = QStringLiteral("3/3 h")});
    const qint64 multi = linha(n, {.kit = kMulti, .posologia = QStringLiteral("8/8 h")});
    // The dosage stays at its default, so only the if-needed flag keeps this line out.
    const qint64 seNec = linha(n, {.kit = k8, .seNecessario = QStringLiteral("S")});
    TCad_PV &p = pedido();
    p.FiltroPrescricao.de = Dia;
    p.FiltroPrescricao.ate = Dia;
    ASSERT_GE(p.w_ProcessaClick(), 1);
    ASSERT_TRUE(p.NotaMed.locate(QStringLiteral("A_NOTAMED"), n));
    const qint64 numero = p.DbAltGrid2DblClick();
    ASSERT_NE(numero, 0);
    EXPECT_EQ(::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV3 WHERE NUMERO = :N AND KIT = :K"),
                    {{QStringLiteral("N"), numero}, {QStringLiteral("K"), k8}}),
              3 + 8);
    // A multidose pack already given still serves, so "8/8 h" adds no kit here.
    EXPECT_EQ(::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV3 WHERE NUMERO = :N AND KIT = :K"),
                    {{QStringLiteral("N"), numero}, {QStringLiteral("K"), kMulti}}),
              0);
    // The multidose line is marked although it gave no kit row, as it counts as served; the
    // if-needed line stays unmarked.
    for (qint64 l : {oito, tres, multi})
        EXPECT_EQ(marca(l), QVariant(numero));
    EXPECT_TRUE(marca(seNec).isNull());
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT PRESCRICAO FROM PV1 WHERE NUMERO = :N"), {{QStringLiteral("N"), numero}}).toLongLong(), n);
    // Listed again, the part answers that it was dispensed.
    p.FiltroPrescricao.naoDispensadas = false;
    p.w_ProcessaClick();
    ASSERT_TRUE(p.NotaMed.locate(QStringLiteral("A_NOTAMED"), n));
    this->a.prompter.shown.clear();
    // One line of the part, seNec, is still unmarked, and the part is refused all the same.
    EXPECT_EQ(p.DbAltGrid2DblClick(), 0);
    EXPECT_EQ(this->a.prompter.texts(), QStringList{QStringLiteral("Já dispensado")});
}

// The main database refuses the second line's mark, after the first line was marked and both
// lines' kits were written: the request, its kit rows and the first mark all go, and the screen
// does not show the request that is gone.
TEST_F(Aprazamento, ARequestFromAPrescriptionWhoseMarkIsRefusedLeavesNothingHalfDone)
{
    const int k = kit({{p1, 1}});
    const qint64 cps = atendimento(1);
    const qint64 n = prescricao(cps);
    // Two doses a day here and one on the next line, so three kit rows have to disappear again.
    const qint64 l1 = linha(n, {.kit = k, .posologia = QStringLiteral("12/12 h")});
    const qint64 l2 = linha(n, {.kit = k, .posologia = QStringLiteral("24 h")});
    executa(a.dbs.fatura(), QStringLiteral("CREATE EXCEPTION E_TESTE_MARCA 'marca recusada'"), {});
    // Refuses only the mark of l2. The comparison is NULL-safe, so the change from no mark to the
    // request's number is caught.
    executa(a.dbs.fatura(), QStringLiteral("CREATE TRIGGER TESTE_MARCA FOR NOTAMED2 ACTIVE BEFORE UPDATE POSITION 99 AS BEGIN "
                                           "IF (NEW.SEQUENCIA = %1 AND NEW.NUMEROREF IS DISTINCT FROM OLD.NUMEROREF) "
                                           "THEN EXCEPTION E_TESTE_MARCA; END")
                                .arg(l2),
            {});
    // Whole tables are counted, because the failed click returns no number to look for.
    const int pedidos = ::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV1"));
    const int kits = ::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV3"));
    TCad_PV &p = pedido();
    p.FiltroPrescricao.de = Dia;
    p.FiltroPrescricao.ate = Dia;
    ASSERT_GE(p.w_ProcessaClick(), 1);
    ASSERT_TRUE(p.NotaMed.locate(QStringLiteral("A_NOTAMED"), n));
    // The error reaches the caller here, whereas an exit made from doses reports a refused mark as
    // a message and goes on.
    EXPECT_THROW(p.DbAltGrid2DblClick(), DbError);
    EXPECT_EQ(::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV1")), pedidos);
    EXPECT_EQ(::conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PV3")), kits);
    // The mark on l1 had been accepted, so finding it NULL shows that it was undone together with
    // the rest.
    EXPECT_TRUE(marca(l1).isNull());
    EXPECT_TRUE(marca(l2).isNull());
    // The request data set must neither be left in the middle of an edit nor stand on a row of
    // this prescription.
    EXPECT_FALSE(p.PV1.isEditing());
    EXPECT_NE(p.PV1.fieldByName("PRESCRICAO").asLargeInt(), n);
}

// An interval in hours is turned into doses a day by dividing 24 by it: 8 gives 3, 3 gives 8 and 6
// gives 4. Spaces around the text do not matter, and words such as "Em Jejum" stand for one dose.
TEST(DosesPorDiaPedido, WholeWordsAndIfNeededGivesNone)
{
    const std::pair<const char *, int> casos[] = {{"8/8 h", 3}, {"3/3 h", 8}, {"12/12 h", 2}, {"Se necessário", 0},
                                                  {"Diário", 1},  {"24 h", 1},  {"Em Jejum", 1}, {" 6/6 h ", 4}};
    for (const auto &[texto, doses] : casos)
        EXPECT_EQ(DosesPorDiaPedido(QString::fromUtf8(texto)), doses) << texto;
    // The glucose version takes the spelling "hs" and gives the same 2 for a twelve-hour interval.
    EXPECT_EQ(DosesPorDiaGlicemia(QStringLiteral("12/12 hs")), 2);
    // The same solution and volume name a parameter only when the last argument is true.
    EXPECT_EQ(ParametroSolucao(QStringLiteral("Fisiológico 0,9% (SF)"), QStringLiteral("1000ml"), true), QStringLiteral("Venoclise11"));
    EXPECT_EQ(ParametroSolucao(QStringLiteral("Fisiológico 0,9% (SF)"), QStringLiteral("1000ml"), false), QString());
}

} // namespace
