// The laundry control over real demo databases: the collection stamp of new and edited rows,
// the filter span, the price copied from the laundry, codes typed by hand, rights, navigation,
// totals and the audit text.

#include "core/TDadosAmbiente.h"

#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "patientcare/TRoupaSujas.h"

#include <gtest/gtest.h>

namespace {

// Drives the laundry control over demo databases and checks what it leaves both in its list and in
// the tables. The constructor sets user 1, an address and a version in the context, then finds a
// cost centre and the laundry priced 6.5, and adds a laundry with no price. A test usually writes
// its rows with linha first, gets an activated control from abre, sets entry date, time or span,
// and runs actions on it. The tables are then read with separate queries, so list and stored row
// are checked independently. Rows added after the list was read need Ativa or Filtra again.
struct AmbienteRouparia {
    AmbienteRouparia() : a(TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")})
    {
        a.cria();
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        a.ctx.IPMaquina = QStringLiteral("10.1.2.3");
        a.ctx.VersaoSistema = QStringLiteral("Estoque-2.3.4");
        a.dados->Acesso().open();
        ccusto = le(a.dbs.zelva(), QStringLiteral("select min(ccusto) from ccusto")).toInt();
        lavanderia = le(a.dbs.zelva(), QStringLiteral("select indice from lavanderia where valor = 6.5")).toInt();
        semPreco = insereLavanderia(QStringLiteral("LAVANDERIA SEM PREÇO"));
    }

    // Commits in a transaction of its own. The key sent is 0 and the stored one comes back through
    // returning, so callers must use the returned value. No valor is given, which leaves the
    // laundry without a price.
    int insereLavanderia(const QString &nome)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("insert into lavanderia (indice, lavanderia) values (0, :N) returning indice"));
        q.setParam(QStringLiteral("N"), nome);
        q.open();
        const int k = q.value(0).toInt();
        q.close();
        tr.commit();
        return k;
    }

    // A row written by another workstation: day, time, weight.
    void linha(const QDate &dia, const QString &hora, double kg)
    {
        // The day is stored twice: data holds it at midnight and horario holds it with the time,
        // so 2 May 10:00 becomes 2 May 00:00 and 2 May 10:00. The price is fixed at 6.5.
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("insert into roupasuja (indice, data, ccusto, horario, lavanderia, quantidade, unitario)"
                                " values (0, :D, :C, :H, :L, :Q, 6.5)"));
        q.setParam(QStringLiteral("D"), QDateTime(dia, QTime(0, 0)));
        q.setParam(QStringLiteral("C"), ccusto);
        q.setParam(QStringLiteral("H"), QDateTime(dia, QTime::fromString(hora, QStringLiteral("hh:mm"))));
        q.setParam(QStringLiteral("L"), lavanderia);
        q.setParam(QStringLiteral("Q"), kg);
        q.exec();
        tr.commit();
    }

    // The control works on the environment's shared TransZelva transaction and is activated at
    // once, so the user and the rows have to be in place before the call. Keep it declared after
    // the environment, so that it is destroyed first.
    std::unique_ptr<TRoupaSujas> abre()
    {
        auto r = std::make_unique<TRoupaSujas>(a.sgbd->TransZelva());
        r->Ativa();
        return r;
    }

    AmbienteDados a;
    int ccusto = 0;
    int lavanderia = 0;
    int semPreco = 0;
};

QDateTime stamp(const QDate &d, int h, int m = 0)
{
    return QDateTime(d, QTime(h, m));
}

// Follows one new row from the entry boxes to the table: 10 May with time 03:00 gives data 10 May
// 00:00 and horario 10 May 03:00, and 4 kg at 6.5 give a total of 26.
TEST(TRoupaSujas, NewRowTakesEntryDateChosenTimeAndTheLaundryPrice)
{
    AmbienteRouparia amb;
    auto r = amb.abre();
    const QDate dia(2026, 5, 10);
    r->DataEntrada = dia;
    r->De = dia;
    r->Ate = dia;
    // The night times belong to the entry date.
    r->HoraLancamento = QStringLiteral("03:00");
    r->Acoes().executa(AcoesCadastro::Incluir);
    r->DigitaCCusto(QString::number(amb.ccusto));
    r->DigitaLavanderia(QString::number(amb.lavanderia));
    r->Lista.fieldByName("QUANTIDADE").setValue(4.0);
    // The name is there while the row is still unsaved, so it comes with the typed code and not
    // from a reread.
    EXPECT_FALSE(r->Lista.fieldByName("A_NOME").asString().isEmpty());
    r->Acoes().executa(AcoesCadastro::Salvar);

    ASSERT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("select count(*) from roupasuja")).toInt(), 1);
    EXPECT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("select horario from roupasuja")).toDateTime(), stamp(dia, 3));
    EXPECT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("select data from roupasuja")).toDateTime(), stamp(dia, 0));
    // No line of the test sets the price; 6.5 has to come from the chosen laundry.
    EXPECT_DOUBLE_EQ(le(amb.a.dbs.zelva(), QStringLiteral("select unitario from roupasuja")).toDouble(), 6.5);
    EXPECT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("select user1 || '|' || ip1 || '|' || versao1 from roupasuja")).toString(),
              QStringLiteral("1|10.1.2.3|Estoque-2.3.4"));
    // The list stands on the saved row with its total.
    EXPECT_DOUBLE_EQ(r->Lista.fieldByName("total").asFloat(), 26.0);
    EXPECT_EQ(r->Lista.fieldByName("LAVANDERIA1").asString(),
              le(amb.a.dbs.zelva(), QStringLiteral("select lavanderia from lavanderia where valor = 6.5")).toString().trimmed());
}

// An old row edited while the entry box shows another day keeps its own day in the stamp.
TEST(TRoupaSujas, EditingAnOldRowStampsItsOwnDay)
{
    AmbienteRouparia amb;
    const QDate antigo(2026, 5, 1);
    amb.linha(antigo, QStringLiteral("15:00"), 3);
    auto r = amb.abre();
    r->De = antigo;
    r->Ate = QDate(2026, 5, 12);
    // abre already read the list with the opening span; the new dates take effect with this second
    // read.
    r->Ativa();
    r->DataEntrada = QDate(2026, 5, 12);
    // With no time chosen the row keeps its 15:00; with 18:00 only the clock changes, giving 1 May
    // 18:00 and not 12 May 18:00. The empty case must go first, since the other one overwrites the
    // 15:00.
    for (const QString &hora : {QString(), QStringLiteral("18:00")}) {
        r->HoraLancamento = hora;
        r->Acoes().executa(AcoesCadastro::Alterar);
        r->Lista.fieldByName("QUANTIDADE").setValue(5.0);
        r->Acoes().executa(AcoesCadastro::Salvar);
        const QDateTime esperado = stamp(antigo, hora.isEmpty() ? 15 : 18);
        EXPECT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("select horario from roupasuja")).toDateTime(), esperado)
            << hora.toStdString();
        EXPECT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("select data from roupasuja")).toDateTime(), stamp(antigo, 0));
    }
    EXPECT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("select user2 || '|' || ip2 from roupasuja")).toString(),
              QStringLiteral("1|10.1.2.3"));
}

// The times cut the first and the last day of the span only.
TEST(TRoupaSujas, FilterSpanAtItsEdges)
{
    // The span is 1 May 08:00 to 3 May 12:00 with both ends included, as the rows at exactly 08:00
    // and 12:00 show. 2 May 06:00 is listed although its clock is before 08:00, because the times
    // do not apply to the days in between.
    AmbienteRouparia amb;
    const struct {
        QDate dia;
        QString hora;
        bool listada;
    } casos[] = {
        {QDate(2026, 5, 1), QStringLiteral("06:00"), false},
        {QDate(2026, 5, 1), QStringLiteral("08:00"), true},
        {QDate(2026, 5, 2), QStringLiteral("06:00"), true},
        {QDate(2026, 5, 2), QStringLiteral("23:00"), true},
        {QDate(2026, 5, 3), QStringLiteral("12:00"), true},
        {QDate(2026, 5, 3), QStringLiteral("15:00"), false},
        {QDate(2026, 4, 30), QStringLiteral("10:00"), false},
        {QDate(2026, 5, 4), QStringLiteral("10:00"), false},
    };
    for (const auto &c : casos)
        amb.linha(c.dia, c.hora, 1);
    auto r = amb.abre();
    r->De = QDate(2026, 5, 1);
    r->HoraDe = QStringLiteral("08:00");
    r->Ate = QDate(2026, 5, 3);
    r->HoraAte = QStringLiteral("12:00");
    r->Filtra();
    QList<QDateTime> listadas;
    for (r->Lista.first(); !r->Lista.eof(); r->Lista.next())
        listadas << r->Lista.fieldByName("HORARIO").value().toDateTime();
    for (const auto &c : casos) {
        const QDateTime h(c.dia, QTime::fromString(c.hora, QStringLiteral("hh:mm")));
        EXPECT_EQ(listadas.contains(h), c.listada) << h.toString().toStdString();
    }
    // Ascending days, the latest time first within a day.
    EXPECT_EQ(listadas.value(1), stamp(QDate(2026, 5, 2), 23));
    // Position 0 is 1 May 08:00, so the two rows of 2 May follow at 1 and 2. A list that is too
    // short yields an invalid stamp here and fails the check without crashing.
    EXPECT_EQ(listadas.value(2), stamp(QDate(2026, 5, 2), 6));
}

// Ticked with the other laundry the filter lists nothing, ticked with the row's own it lists the
// row, and unticked the code is ignored. Ticked with code 0 it still lists the row, so an empty
// choice does not restrict.
TEST(TRoupaSujas, LaundryFilterListsOneLaundryUntilUnticked)
{
    AmbienteRouparia amb;
    const QDate dia(2026, 5, 2);
    amb.linha(dia, QStringLiteral("10:00"), 1);
    auto r = amb.abre();
    r->De = r->Ate = dia;
    const int outra = le(amb.a.dbs.zelva(), QStringLiteral("select indice from lavanderia where valor = 5.9")).toInt();
    const struct {
        bool marcada;
        int lavanderia;
        int linhas;
    } casos[] = {{true, outra, 0}, {true, amb.lavanderia, 1}, {false, outra, 1}, {true, 0, 1}};
    for (const auto &c : casos) {
        r->FiltraLavanderia = c.marcada;
        r->LavanderiaFiltro = c.lavanderia;
        r->Filtra();
        EXPECT_EQ(r->Lista.recordCount(), c.linhas) << c.marcada << ' ' << c.lavanderia;
    }
}

TEST(TRoupaSujas, LaundryWithoutPriceOrUnknownIsRefusedAndNothingSaved)
{
    AmbienteRouparia amb;
    auto r = amb.abre();
    for (int codigo : {amb.semPreco, 999}) {
        r->Acoes().executa(AcoesCadastro::Incluir);
        r->DigitaCCusto(QString::number(amb.ccusto));
        r->Lista.fieldByName("QUANTIDADE").setValue(2.0);
        EXPECT_THROW(r->DigitaLavanderia(QString::number(codigo)), SilentAbort) << codigo;
        // The refused code must not stay in the row, where a later save would take it.
        EXPECT_TRUE(r->Lista.fieldByName("LAVANDERIA").isNull());
        r->Acoes().executa(AcoesCadastro::Cancelar);
    }
    // A laundry whose price was removed after it was chosen is refused at the save.
    const int k = amb.insereLavanderia(QStringLiteral("LAVANDERIA TEMPORÁRIA"));
    {
        Transaction tr(amb.a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("update lavanderia set valor = 7 where indice = ") + QString::number(k));
        q.exec();
        tr.commit();
    }
    r->Acoes().executa(AcoesCadastro::Incluir);
    r->DigitaCCusto(QString::number(amb.ccusto));
    r->DigitaLavanderia(QString::number(k));
    r->Lista.fieldByName("QUANTIDADE").setValue(2.0);
    {
        Transaction tr(amb.a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("update lavanderia set valor = null where indice = ") + QString::number(k));
        q.exec();
        tr.commit();
    }
    // Commits the control's transaction but keeps it open, after the price was cleared in another
    // transaction and before the save that has to notice it.
    amb.a.sgbd->TransZelva().commitRetaining();
    EXPECT_ANY_THROW(r->Lista.post());
    EXPECT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("select count(*) from roupasuja")).toInt(), 0);
}

TEST(TRoupaSujas, CodesTypedByHandMustBeWholeNumbers)
{
    AmbienteRouparia amb;
    auto r = amb.abre();
    r->Acoes().executa(AcoesCadastro::Incluir);
    for (const char *texto : {"12a", "1,5", "x"}) {
        amb.a.prompter.shown.clear();
        EXPECT_THROW(r->DigitaCCusto(QString::fromLatin1(texto)), SilentAbort) << texto;
        EXPECT_THROW(r->DigitaLavanderia(QString::fromLatin1(texto)), SilentAbort) << texto;
        // Each refused call shows one message, so two per text; clearing them every round keeps
        // the count from building up.
        ASSERT_EQ(amb.a.prompter.shown.size(), 2u);
        EXPECT_TRUE(amb.a.prompter.shown[0].text.startsWith(QStringLiteral("Código inválido"))) << texto;
    }
    // A cost centre without a row is accepted with an empty name.
    r->DigitaCCusto(QStringLiteral(" 9999 "));
    // The blanks around 9999 do not count against the whole number rule.
    EXPECT_EQ(r->Lista.fieldByName("CCUSTO").asInteger(), 9999);
    EXPECT_TRUE(r->Lista.fieldByName("A_NOME").isNull());
}

// Rights decide both which actions are enabled and whether the list itself lets a row go. User 1
// may do everything with no rights row written here, user 3 has what the row below grants, user 2
// may do nothing.
TEST(TRoupaSujas, RightsPerUserAndTheDeleteWarning)
{
    AmbienteRouparia amb;
    amb.linha(QDate::currentDate(), QStringLiteral("10:00"), 1);
    // The letters are include, edit, delete and print in that order, so SSNN lets user 3 include
    // and edit but not delete.
    gravaDireito(amb.a.dbs.fatura(), 3, QStringLiteral("Controle de Rouparia"), QStringLiteral("SSNN"));
    amb.a.dados->Acesso().close();
    amb.a.dados->Acesso().open();
    const struct {
        const char *usuario;
        bool inclui, altera, exclui;
    } casos[] = {{"1", true, true, true}, {"3", true, true, false}, {"2", false, false, false}};
    for (const auto &c : casos) {
        amb.a.ctx.UsuarioEmUso = QString::fromLatin1(c.usuario);
        auto r = amb.abre();
        EXPECT_EQ(r->Acoes().habilitada(AcoesCadastro::Incluir), c.inclui) << c.usuario;
        EXPECT_EQ(r->Acoes().habilitada(AcoesCadastro::Alterar), c.altera) << c.usuario;
        EXPECT_EQ(r->Acoes().habilitada(AcoesCadastro::Excluir), c.exclui) << c.usuario;
        EXPECT_EQ(r->Acoes().estado(), QStringLiteral("Navegando..."));
        if (!c.exclui) {
            amb.a.prompter.shown.clear();
            // Called on the list directly, past the disabled action, to show that the list guards
            // the deletion too.
            EXPECT_THROW(r->Lista.remove(), SilentAbort);
            EXPECT_EQ(amb.a.prompter.texts(), QStringList{QStringLiteral("Você não esta autorizado a Excluir")});
            EXPECT_EQ(amb.a.prompter.shown[0].kind, Prompter::Kind::Warning);
        }
    }
    EXPECT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("select count(*) from roupasuja")).toInt(), 1);
    amb.a.ctx.UsuarioEmUso = QStringLiteral("1");
    auto r = amb.abre();
    amb.a.prompter.shown.clear();
    amb.a.prompter.answers = {Prompter::mrYes};
    r->Acoes().executa(AcoesCadastro::Excluir);
    EXPECT_EQ(amb.a.prompter.texts().value(0), QStringLiteral("Excluir Registro?"));
    EXPECT_EQ(le(amb.a.dbs.zelva(), QStringLiteral("select count(*) from roupasuja")).toInt(), 0);
}

// The list runs latest time first: 18:00, 10:00, 06:00. So the last row is 06:00, the one before
// it 10:00, the first 18:00 and the next 10:00. Each step starts where the previous one ended, so
// their order matters.
TEST(TRoupaSujas, NavigationMovesAsTheButtonsSayAndStatesFollowTheList)
{
    AmbienteRouparia amb;
    // Today, because the test leaves the span as the control opens it.
    const QDate dia = QDate::currentDate();
    for (const char *h : {"06:00", "10:00", "18:00"})
        amb.linha(dia, QString::fromLatin1(h), 1);
    auto r = amb.abre();
    const auto hora = [&] { return r->Lista.fieldByName("HORARIO").value().toDateTime().time().hour(); };
    const struct {
        AcoesCadastro::Acao acao;
        int hora;
    } passos[] = {{AcoesCadastro::Ultimo, 6},
                  {AcoesCadastro::Anterior, 10},
                  {AcoesCadastro::Primeiro, 18},
                  {AcoesCadastro::Proximo, 10}};
    for (const auto &p : passos) {
        r->Acoes().executa(p.acao);
        EXPECT_EQ(hora(), p.hora) << AcoesCadastro::nome(p.acao).toStdString();
    }
    r->Acoes().executa(AcoesCadastro::Alterar);
    EXPECT_EQ(r->Acoes().estado(), QStringLiteral("Editando..."));
    for (AcoesCadastro::Acao a : {AcoesCadastro::Primeiro, AcoesCadastro::Auditoria, AcoesCadastro::Incluir})
        EXPECT_FALSE(r->Acoes().habilitada(a)) << AcoesCadastro::nome(a).toStdString();
    EXPECT_TRUE(r->Acoes().habilitada(AcoesCadastro::Salvar));
    r->Acoes().executa(AcoesCadastro::Cancelar);
    r->Acoes().executa(AcoesCadastro::Incluir);
    EXPECT_EQ(r->Acoes().estado(), QStringLiteral("Incluindo..."));
}

TEST(TRoupaSujas, TotalIsEmptyWithoutWeightOrPrice)
{
    AmbienteRouparia amb;
    const QDate dia = QDate::currentDate();
    amb.linha(dia, QStringLiteral("10:00"), 0);
    amb.linha(dia, QStringLiteral("15:00"), 2.5);
    auto r = amb.abre();
    // Latest first puts the 15:00 row ahead of the 10:00 one: 2.5 kg at 6.5 is 16.25. The
    // following row weighs 0 and has a null total, not a total of 0.
    r->Lista.first();
    EXPECT_DOUBLE_EQ(r->Lista.fieldByName("total").asFloat(), 16.25);
    r->Lista.next();
    EXPECT_TRUE(r->Lista.fieldByName("total").isNull());
}

TEST(TRoupaSujas, AuditTextNamesCreatorAndChanger)
{
    AmbienteRouparia amb;
    auto r = amb.abre();
    r->HoraLancamento = QStringLiteral("10:00");
    r->Acoes().executa(AcoesCadastro::Incluir);
    r->DigitaCCusto(QString::number(amb.ccusto));
    // No laundry is typed: a row with a cost centre and a weight can be saved without one.
    r->Lista.fieldByName("QUANTIDADE").setValue(1.0);
    r->Acoes().executa(AcoesCadastro::Salvar);
    const QString nome1 = le(amb.a.dbs.fatura(), QStringLiteral("select a_nome from usuarios where codigo = 1"))
                              .toString()
                              .trimmed();
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(r->TextoAuditoria(), QStringLiteral("Responsável pela inclusão:") + nome1 + QStringLiteral(".\rData da Inclusão:")
                                       + hoje + QStringLiteral(".\rResponsável pela Ultima Alteração:.\rData da Alteração:"));
}

} // namespace

// The two ways of saving leave the list in different places, which matters to code that reads the
// current row afterwards. Salvar ends on the first row, here the 2 kg of 9 May; a plain post stays
// on the row just posted, here the 7 kg.
TEST(TRoupaSujas, ConfirmStandsOnTheFirstRowLeavingTheRowKeepsIt)
{
    AmbienteRouparia amb;
    const QDate dia(2026, 5, 10);
    amb.linha(dia.addDays(-1), QStringLiteral("10:00"), 2);
    auto r = amb.abre();
    r->DataEntrada = dia;
    r->De = dia.addDays(-1);
    r->Ate = dia;
    r->HoraLancamento = QStringLiteral("15:00");
    r->Filtra();
    const auto nova = [&](double kg) {
        r->Acoes().executa(AcoesCadastro::Incluir);
        r->DigitaCCusto(QString::number(amb.ccusto));
        r->DigitaLavanderia(QString::number(amb.lavanderia));
        r->Lista.fieldByName("QUANTIDADE").setValue(kg);
    };
    const auto peso = [&] { return r->Lista.fieldByName("QUANTIDADE").asFloat(); };
    // the confirm button: the list read once more, on its first row (the day before)
    nova(4.0);
    r->Acoes().executa(AcoesCadastro::Salvar);
    EXPECT_EQ(r->Lista.recordCount(), 2);
    EXPECT_DOUBLE_EQ(peso(), 2.0);
    // a row posted by leaving it in the grid: the list stands on that row
    nova(7.0);
    r->Lista.post();
    EXPECT_EQ(r->Lista.recordCount(), 3);
    EXPECT_DOUBLE_EQ(peso(), 7.0);
}
