// The internment selection dialog and the inpatient lists it launches, on a small hospital
// whose patients were admitted on known days, with authorised days, kinds of care and a
// patient admitted today after the reference time.

#include "AmbienteInternados.h"

#include "base/SilentAbort.h"
#include "patientcare/TFiltroInterDep.h"
#include "patientcare/TListaPacDepIntSUS.h"
#include "patientcare/TListaPacInt.h"
#include "patientcare/TListaPacIntQtde.h"
#include "report/PdfRenderer.h"

#include <QDir>

#include <map>

#include <gtest/gtest.h>

namespace {

// Six patients are placed so that each sits on one side of a rule: authorised days, reference
// time, kind of care, birth date, infection or emergency bed. The tests then change options of one
// dialog and read what its launch recorded in saida.
class ListasInternados : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 5 + 2 = 7 days are authorised. ANA has been in for 8 and BRUNO, with the same
        // authorisation, for exactly 7, so the pair marks the border between expired and on time.
        ana = h.interna(QStringLiteral("ANA VENCIDA"), h.c1, 8, [](AmbienteInternados::Paciente &p) { p.diaria = 5; p.prorroga = 2; });
        bruno = h.interna(QStringLiteral("BRUNO NO PRAZO"), h.c2, 7, [](AmbienteInternados::Paciente &p) { p.tipo = QStringLiteral("7"); p.diaria = 5; p.prorroga = 2; });
        // Born ten years ago today, so besides being a child she has her birthday on the day of
        // the test, which the picture test relies on.
        carla = h.interna(QStringLiteral("CARLA CRIANÇA"), h.p1, 3, [](AmbienteInternados::Paciente &p) { p.convenio = 2; p.tipo = QStringLiteral("9"); p.nascimento = QDate::currentDate().addYears(-10); });
        // Admitted today at 10:30, half an hour after the clock fixed below, so he stays out of
        // the census until a test moves the reference time.
        diego = h.interna(QStringLiteral("DIEGO DE HOJE"), h.s1, 0, [](AmbienteInternados::Paciente &p) { p.convenio = 2; p.tipo = QStringLiteral("8"); p.hora = QStringLiteral("10:30"); p.sexo = QStringLiteral("M"); });
        // The patient with gaps: no kind of care and no birth date. She must still be listed and
        // counted, without a birthday mark.
        eva = h.interna(QStringLiteral("EVA SEM NASCIMENTO"), h.uti, 1, [](AmbienteInternados::Paciente &p) { p.tipo = QString(); p.nascimento = std::nullopt; p.coronavirus = QStringLiteral("C"); });
        // The account number is not kept, because the tests look for him by name. He occupies the
        // emergency bed, which counts when the installation says so.
        h.interna(QStringLiteral("FABIO NA EMERGÊNCIA"), h.e1, 2);
        // A roster entry three days old names doctor 2 for ANA, who is then expected on her row in
        // place of the account's own physician.
        h.a.sql(QStringLiteral("INSERT INTO ESCALAMEDICA (INDICE, CODIGOCPS, A_MEDICOS, DATA) VALUES (0, :C, 2, :D)"),
                {{QStringLiteral("C"), ana}, {QStringLiteral("D"), QDate::currentDate().addDays(-3)}});
        // A roster entry after the reference date does not count yet.
        h.a.sql(QStringLiteral("INSERT INTO ESCALAMEDICA (INDICE, CODIGOCPS, A_MEDICOS, DATA) VALUES (0, :C, 2, :D)"),
                {{QStringLiteral("C"), bruno}, {QStringLiteral("D"), QDate::currentDate().addDays(1)}});
        h.cria();
        // The dialog works on the data object and the tab of h, so it is created after h.cria().
        filtro = std::make_unique<TFiltroInterDep>(*h.a.ambiente.dados, h.tab.get());
        filtro->setSaida(&saida);
        // The clock is replaced before FormActivate(), so that the dialog starts with 10:00
        // whatever the real time is.
        filtro->Agora = [] { return QTime(10, 0); };
        filtro->FormActivate();
    }

    // Returns the texts recorded by the launch. Several tests launch twice and check that a name
    // is gone, so they rely on these being the texts of the latest launch alone.
    QStringList lanca(int Tag = FiltroRelatorio::TagTela)
    {
        filtro->LancaClick(Tag);
        return saida.textos;
    }

    AmbienteInternados h;
    SaidaRelatorioGravada saida;
    // Declared after h and saida and therefore destroyed before them. The dialog holds pointers to
    // both.
    std::unique_ptr<TFiltroInterDep> filtro;
    int ana = 0, bruno = 0, carla = 0, diego = 0, eva = 0;
};

} // namespace

TEST_F(ListasInternados, WardListHoldsTheActiveWardsAndItsTicksMakeTheFilter)
{
    QStringList nomes;
    for (const auto &a : filtro->clbTipo1)
        nomes << a.nome;
    // The position in this list is the index MarcaAla() takes, so 1 below is PEDIATRIA.
    EXPECT_EQ(nomes, QStringList({QStringLiteral("CLÍNICA MÉDICA"), QStringLiteral("PEDIATRIA"), QStringLiteral("CIRURGIA"),
                                  QStringLiteral("OBSERVAÇÃO")}));
    EXPECT_EQ(filtro->LinhaAlas(), QString()) << "\"Todos\" sends no ward condition";
    filtro->TodasAlasClick(false);
    EXPECT_TRUE(filtro->alasHabilitadas());
    filtro->MarcaAla(1, false);
    // The closing 0 keeps the in() list valid when nothing is ticked. It matches no ward, so an
    // empty choice lists nobody instead of everybody.
    EXPECT_EQ(filtro->LinhaAlas(),
              QStringLiteral(" AND ALAS.A_ALA in( %1,%2,%3,0) ").arg(h.clinica).arg(h.cirurgia).arg(h.emergencia));
    // The double click swaps the ticks: the three ticked wards go off and PEDIATRIA, the unticked
    // one, goes on.
    filtro->clbTipo1DblClick();
    EXPECT_EQ(filtro->LinhaAlas(), QStringLiteral(" AND ALAS.A_ALA in( %1,0) ").arg(h.pediatria));
    filtro->MarcaAla(1, false);
    EXPECT_EQ(filtro->LinhaAlas(), QStringLiteral(" AND ALAS.A_ALA in( 0) "));
    EXPECT_TRUE(lanca().filter(QStringLiteral("CRIANÇA")).isEmpty()) << "nothing ticked lists nobody";
}

TEST_F(ListasInternados, OptionsUntickAndHideEachOther)
{
    // Gives the ticked boxes in the dialog's own order, not in the order of the clicks, and the
    // expected lists below follow it.
    const auto marcadas = [this] {
        QStringList m;
        for (const auto &c : filtro->caixas())
            if (c->marcado)
                m << c->nome;
        return m;
    };
    EXPECT_EQ(marcadas(), QStringList({"CheckBox5", "cbDiagnostico", "CheckBox1"}));
    filtro->CaixaClick(QStringLiteral("Qtde"), true);
    // cbDiagnostico stays ticked although the next check finds it hidden: being invisible does not
    // clear a box.
    EXPECT_EQ(marcadas(), QStringList({"Qtde", "CheckBox5", "cbDiagnostico"}));
    EXPECT_FALSE(filtro->permanenciaHabilitada());
    for (const char *n : {"cbDiagnostico", "CheckBox6", "CheckBox2", "CheckBox1"})
        EXPECT_FALSE(filtro->caixa(QLatin1String(n))->visivel) << n;
    filtro->CaixaClick(QStringLiteral("Qtde"), false);
    EXPECT_TRUE(filtro->permanenciaHabilitada());
    EXPECT_TRUE(filtro->caixa(QStringLiteral("CheckBox6"))->visivel);
    EXPECT_EQ(marcadas(), QStringList({"CheckBox5", "cbDiagnostico"})) << "every click unticks \"Imprimir Linhas\"";

    filtro->CaixaClick(QStringLiteral("CheckBox1"), true);
    filtro->CaixaClick(QStringLiteral("CheckBox6"), true);
    // After the two clicks both CheckBox1 and cbDiagnostico are off, while CheckBox5 is untouched.
    EXPECT_EQ(marcadas(), QStringList({"CheckBox5", "CheckBox6"}));

    filtro->CaixaClick(QStringLiteral("Qtde"), true);
    filtro->CaixaClick(QStringLiteral("CheckBox2"), true);
    filtro->CaixaClick(QStringLiteral("ListagemResumidaSUS"), true);
    // Choosing the condensed list takes off Qtde and CheckBox2 but leaves CheckBox6, and with Qtde
    // gone the stay range is enabled again.
    EXPECT_EQ(marcadas(), QStringList({"CheckBox5", "CheckBox6", "ListagemResumidaSUS"}));
    EXPECT_TRUE(filtro->permanenciaHabilitada());
    filtro->CaixaClick(QStringLiteral("cbDiagnostico"), true);
    filtro->CaixaClick(QStringLiteral("CheckBox3"), true);
    EXPECT_FALSE(filtro->caixa(QStringLiteral("cbDiagnostico"))->marcado)
        << "a click on the treatments unticks the diagnosis while the condensed list is chosen";
}

TEST_F(ListasInternados, EachOptionSetLaunchesItsReport)
{
    // The condensed list goes to the screen even from the printer button, and it wins over the
    // quantitative one when both are set, as the last two rows show.
    const struct {
        bool qtde, resumida;
        int tag;
        const char *relatorio;
        QString saida;
    } casos[] = {
        {false, false, FiltroRelatorio::TagTela, "lista", QStringLiteral("tela")},
        {false, false, FiltroRelatorio::TagImpressora, "lista", QStringLiteral("impressora")},
        {true, false, FiltroRelatorio::TagImpressora, "quantitativo", QStringLiteral("impressora")},
        {false, true, FiltroRelatorio::TagImpressora, "resumida", QStringLiteral("tela")},
        {true, true, FiltroRelatorio::TagTela, "resumida", QStringLiteral("tela")},
    };
    for (const auto &c : casos) {
        // The ticks are written directly, without CaixaClick(), because a click would untick the
        // other option and the row with both set could not be reached.
        filtro->caixa(QStringLiteral("Qtde"))->marcado = c.qtde;
        filtro->caixa(QStringLiteral("ListagemResumidaSUS"))->marcado = c.resumida;
        saida.chamadas.clear();
        lanca(c.tag);
        // The dialog reports its last launch through the base class, so the concrete type has to
        // be found by casting.
        const Report *r = filtro->ultimoRelatorio();
        const char *feito = dynamic_cast<const TListaPacInt *>(r)         ? "lista"
                            : dynamic_cast<const TListaPacIntQtde *>(r)   ? "quantitativo"
                            : dynamic_cast<const TListaPacDepIntSUS *>(r) ? "resumida"
                                                                          : "nenhum";
        EXPECT_STREQ(feito, c.relatorio);
        EXPECT_EQ(saida.chamadas, QStringList{c.saida}) << c.relatorio;
        // The button is disabled at most while the report runs and must be usable again for the
        // next row.
        EXPECT_TRUE(filtro->botaoHabilitado(c.tag));
    }
}

TEST_F(ListasInternados, AStayThatIsNoNumberIsRefusedAndTheButtonComesBack)
{
    // Letters, a decimal comma and an empty text are all refused: the upper limit has to be a
    // whole number.
    for (const QString &texto : {QStringLiteral("abc"), QStringLiteral("1,5"), QString()}) {
        filtro->w_permanencia2 = texto;
        // The refusal leaves LancaClick() by an exception, so the button has to be enabled again
        // on that way out too, and nothing may have reached the output.
        EXPECT_THROW(filtro->LancaClick(FiltroRelatorio::TagImpressora), SilentAbort) << texto.toStdString();
        EXPECT_TRUE(filtro->botaoHabilitado(FiltroRelatorio::TagImpressora));
        EXPECT_TRUE(saida.chamadas.isEmpty());
    }
    EXPECT_TRUE(h.a.ambiente.prompter.texts().last().startsWith(QStringLiteral("Permanência inválida")));
    filtro->w_permanencia2 = QStringLiteral("9999");
    lanca();
    // Exactly one entry: the three refused launches recorded none, and the dialog works normally
    // once the value is valid.
    EXPECT_EQ(saida.chamadas, QStringList{QStringLiteral("tela")});
}

TEST_F(ListasInternados, ListCountsWhoWasInBedAtTheReferenceTime)
{
    // At 10:00 there are ANA, BRUNO, CARLA and EVA, and EVA's empty kind counts as clinical beside
    // ANA. At 10:30 DIEGO joins as obstetric: an admission at the very minute of the reference
    // time is already in.
    const struct {
        QTime hora;
        bool diego;
        int total, clinicos, cirurgicos, obstetricos, pediatricos;
    } casos[] = {
        {QTime(10, 0), false, 4, 2, 1, 0, 1},
        {QTime(10, 30), true, 5, 2, 1, 1, 1},
    };
    for (const auto &c : casos) {
        filtro->w_Hora1 = c.hora;
        const QStringList t = lanca();
        const TListaPacInt &l = filtro->ListaPacInt();
        EXPECT_EQ(t.contains(QStringLiteral("DIEGO DE HOJE")), c.diego);
        EXPECT_TRUE(t.contains(QStringLiteral("ANA VENCIDA")));
        EXPECT_FALSE(t.contains(QStringLiteral("FABIO NA EMERGÊNCIA"))) << "emergency beds stay out of this census";
        EXPECT_EQ(l.x_Total, c.total);
        EXPECT_EQ(l.x_Clinico, c.clinicos);
        EXPECT_EQ(l.x_Cirurgico, c.cirurgicos);
        EXPECT_EQ(l.x_Obstetrico, c.obstetricos);
        EXPECT_EQ(l.x_Pediatrico, c.pediatricos);
        EXPECT_TRUE(t.contains(c.hora.toString(QStringLiteral("HH:mm"))));
    }
}

TEST_F(ListasInternados, SummaryPrintsThePatientsByKindOfCareThenTheBedsPerWard)
{
    lanca();
    ASSERT_GT(saida.doc.pageCount(), 0);
    const QStringList soma = saida.doc.pages.back().texts(BandType::Summary);
    // Five captions, each followed by its value. A kind without patients still prints its "0".
    EXPECT_EQ(soma.mid(0, 10), QStringList({QStringLiteral("Totais de Pacientes Internados:"), QStringLiteral("4"),
                                            QStringLiteral("Clinicos:"), QStringLiteral("2"), QStringLiteral("Cirurgicos:"),
                                            QStringLiteral("1"), QStringLiteral("Obstetricos:"), QStringLiteral("0"),
                                            QStringLiteral("Pediatrico:"), QStringLiteral("1")}));
    // The eleventh and last text is the whole bed count per ward, printed as one item with line
    // breaks.
    ASSERT_EQ(soma.size(), 11);
    EXPECT_TRUE(soma.last().contains(QStringLiteral("CLÍNICA MÉDICA")));
}

TEST_F(ListasInternados, OnlyExpiredHidesTheOthersButCountsThem)
{
    filtro->CaixaClick(QStringLiteral("CheckBox6"), true);
    const QStringList t = lanca();
    EXPECT_TRUE(t.contains(QStringLiteral("ANA VENCIDA"))) << "5 + 2 authorised, 8 days in";
    EXPECT_FALSE(t.contains(QStringLiteral("BRUNO NO PRAZO"))) << "5 + 2 authorised, 7 days in";
    EXPECT_TRUE(t.contains(QStringLiteral("CARLA CRIANÇA"))) << "nothing authorised, 3 days in";
    // The hidden patient still counts: three of the four print, but the total describes the census
    // and not the rows shown.
    EXPECT_EQ(filtro->ListaPacInt().x_Total, 4);

    // The authorised days are unchanged and ANA is still 8 days in, so the flag alone takes her
    // off the expired list.
    h.a.sql(QStringLiteral("UPDATE CPS1 SET DAYHOSPITAL = '1' WHERE CODIGOCPS = :C"), {{QStringLiteral("C"), ana}});
    EXPECT_FALSE(lanca().contains(QStringLiteral("ANA VENCIDA"))) << "a day-hospital stay does not expire";
}

TEST_F(ListasInternados, RowsShowTheRosterPhysicianTheDaysAndTheWardSummary)
{
    filtro->CaixaClick(QStringLiteral("CheckBox2"), true);
    const QStringList t = lanca();
    const int linhaAna = t.indexOf(QStringLiteral("ANA VENCIDA"));
    const int linhaBruno = t.indexOf(QStringLiteral("BRUNO NO PRAZO"));
    ASSERT_GE(linhaAna, 0);
    ASSERT_GE(linhaBruno, 0);
    // Twelve texts from the name onwards stand for the row. Without this limit an "8" or a "7"
    // from another part of the list would satisfy the checks.
    const QStringList rowAna = t.mid(linhaAna, 12);
    EXPECT_TRUE(rowAna.contains(QStringLiteral("DRA. LUCIA MATOS")));
    EXPECT_TRUE(rowAna.contains(QStringLiteral("8"))) << "days in hospital";
    EXPECT_TRUE(rowAna.contains(QStringLiteral("7"))) << "authorised total";
    // BRUNO's roster entry is dated tomorrow, so the physician of his account prints instead.
    EXPECT_TRUE(t.mid(linhaBruno, 12).contains(QStringLiteral("DR. PAULO ROCHA")))
        << "a roster entry after the reference date does not count";
    EXPECT_TRUE(t.contains(QStringLiteral("Entrada:"))) << "the bed transfers print";

    // Name padded to 60 and quantity aligned right in 10, which gives the 70 characters of the "="
    // rule.
    const auto linha = [](const QString &nome, const QString &qtde) {
        return nome.leftJustified(60) + qtde.rightJustified(10);
    };
    // The whole table is compared as one text, including its two empty first lines. It adds up to
    // 5, DIEGO's bed included, where the list's own total at 10:00 is 4: the beds per ward do not
    // follow the reference time.
    EXPECT_TRUE(t.contains(QStringList({QString(), QString(), linha(QStringLiteral("Ala"), QStringLiteral("Quantidade")),
                           QString(70, u'='), linha(QStringLiteral("CIRURGIA"), QStringLiteral("1,00")),
                           linha(QStringLiteral("CLÍNICA MÉDICA"), QStringLiteral("3,00")),
                           linha(QStringLiteral("PEDIATRIA"), QStringLiteral("1,00")), QString(70, u'='),
                           QStringLiteral("Total:").rightJustified(60) + QStringLiteral("5,00").rightJustified(10)})
                               .join(u'\n')))
        << "the per-ward bed count of the summary";
}

TEST_F(ListasInternados, AnotherDayReadsThatDaysCensus)
{
    filtro->w_data1 = QDate::currentDate().addDays(-1);
    filtro->w_Hora1 = QTime(12, 0);
    const QStringList t = lanca();
    // For a day other than today the procedure receives the date itself, month first. The
    // condensed list shows the other form, the word 'today'.
    EXPECT_EQ(filtro->ListaPacInt().PacIntDepend.selectSql().at(TListaPacInt::LinhaProcedimento),
              QStringLiteral("FROM OcupLeito2021('%1', 'N') OcupLeito2021")
                  .arg(QDate::currentDate().addDays(-1).toString(QStringLiteral("MM/dd/yyyy"))));
    EXPECT_FALSE(t.contains(QStringLiteral("DIEGO DE HOJE"))) << "admitted today";
    EXPECT_TRUE(t.contains(QStringLiteral("EVA SEM NASCIMENTO"))) << "admitted yesterday";
}

TEST_F(ListasInternados, InsurerAndStayRangesNarrowTheList)
{
    FaixaFiltro &convenio = *filtro->faixa(FaixaFiltro::Tipo::Convenio);
    convenio.TodosClick(false);
    convenio.SaiCodigo1(QStringLiteral("2"));
    convenio.SaiCodigo2(QStringLiteral("2"));
    QStringList t = lanca();
    EXPECT_TRUE(t.contains(QStringLiteral("CARLA CRIANÇA")));
    EXPECT_FALSE(t.contains(QStringLiteral("ANA VENCIDA")));
    convenio.TodosClick(true);
    // The lower bound is inclusive: BRUNO with exactly 7 days stays beside ANA with 8, and CARLA
    // with 3 goes. The insurer range was set back first so that the stay alone decides.
    filtro->w_permanencia1 = QStringLiteral("7");
    t = lanca();
    EXPECT_TRUE(t.contains(QStringLiteral("ANA VENCIDA")));
    EXPECT_TRUE(t.contains(QStringLiteral("BRUNO NO PRAZO")));
    EXPECT_FALSE(t.contains(QStringLiteral("CARLA CRIANÇA")));
}

TEST_F(ListasInternados, CondensedListCountsPaediatricAsClinical)
{
    filtro->caixa(QStringLiteral("ListagemResumidaSUS"))->marcado = true;
    // This parameter belongs to the totals block, whose caption is checked below.
    h.a.ambiente.parametroEmpresa(QStringLiteral("ResumoNoMapaPortaria"), QStringLiteral("S"));
    const QStringList t = lanca(FiltroRelatorio::TagImpressora);
    // The reference is read again after the second launch, where it must show the new SQL, so the
    // dialog has to keep using the same report object.
    const TListaPacDepIntSUS &r = filtro->ListaPacDepIntSUS();
    // The same four patients as in the full list at 10:00, but grouped differently: ANA, EVA and
    // CARLA make 3 clinical and BRUNO 1 surgical.
    EXPECT_EQ(r.x_Total, 4);
    EXPECT_EQ(r.x_Clinico, 3) << "clinical, empty and paediatric kinds";
    EXPECT_EQ(r.x_Cirurgico, 1);
    EXPECT_TRUE(t.contains(QStringLiteral("CARLA CRIANÇA")));
    EXPECT_TRUE(t.contains(QStringLiteral("Totais de Pacientes Internados:")));
    EXPECT_FALSE(r.colunaConvenio());
    EXPECT_FALSE(t.contains(QStringLiteral("FABIO NA EMERGÊNCIA")));

    filtro->xleitoemergencia = QStringLiteral("S");
    EXPECT_TRUE(lanca().contains(QStringLiteral("FABIO NA EMERGÊNCIA"))) << "the installation counts emergency beds";
    // The second argument follows xleitoemergencia, and 'today' is a date word that Firebird
    // resolves itself.
    EXPECT_EQ(r.PacIntDepend.selectSql().at(TListaPacDepIntSUS::LinhaProcedimento),
              QStringLiteral("FROM OcupLeito4('today', 'S') OcupLeito2021"));
}

TEST_F(ListasInternados, EachReportWritesAPdf)
{
    // With ZELVARO_CAPTURA naming a folder, the files are written there to be looked at.
    const QString captura = qEnvironmentVariable("ZELVARO_CAPTURA");
    const QString pasta = captura.isEmpty() ? h.a.ambiente.dbs.folder() : captura;
    int n = 0;
    // The empty string matches neither option, so the first turn produces the plain list.
    for (auto opcao : {"", "Qtde", "ListagemResumidaSUS"}) {
        for (const auto &c : filtro->caixas())
            if (c->nome == u"Qtde" || c->nome == u"ListagemResumidaSUS")
                c->marcado = c->nome == QLatin1String(opcao);
        filtro->CaixaClick(QStringLiteral("CheckBox3"), true);
        OpcoesSaida opcoes;
        // Prepares the report without sending it anywhere. It is then available through
        // ultimoRelatorio(), and the returned pointer is not needed.
        filtro->PreparaRelatorio(FiltroRelatorio::TagTela, opcoes);
        const QString pdf = QDir(pasta).filePath(QStringLiteral("internados%1.pdf").arg(n++));
        ASSERT_TRUE(PdfRenderer::render(filtro->ultimoRelatorio()->prepare(), pdf).ok) << opcao;
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
    }
}

TEST_F(ListasInternados, RowsMarkBirthdaysAndInfectionsWithPicturesAndTheHoldersLineOfType4)
{
    // ANA gets 'S' where EVA already has 'C', because the two values print different pictures.
    h.a.sql(QStringLiteral("UPDATE CPS1 SET CORONAVIRUS = 'S' WHERE CODIGOCPS = :C"), {{QStringLiteral("C"), ana}});
    // The holder's data is filled in before the first launch, so that its absence there can come
    // from the company type and not from empty columns.
    h.a.sql(QStringLiteral("UPDATE PACIENTE SET POSTO = 'CB', PARENTESCO = 'FILHA', NIPTITULAR = '12345678', "
                           "SITUACAO = 'ATIVA' WHERE A_NOME = 'ANA VENCIDA'"));
    // Maps each patient to the pictures drawn in the same band. The name is recognised as the
    // first text in capitals that contains a blank, which the fixture's names fulfil. Bands
    // without a picture are left out, so comparing the whole map also shows that BRUNO has none.
    const auto figuras = [this] {
        std::map<QString, QStringList> porPaciente;
        for (const ReportPage &p : saida.doc.pages)
            for (size_t b = 0; b < p.bands.size(); ++b) {
                QString nome;
                QStringList marcas;
                for (const ReportItem *i : p.itemsOf(int(b))) {
                    if (i->kind == ReportItem::Kind::Text && i->text.contains(u' ') && i->text == i->text.toUpper()
                        && nome.isEmpty())
                        nome = i->text;
                    if (i->kind == ReportItem::Kind::Image && i->drawing)
                        marcas << i->element;
                }
                if (!nome.isEmpty() && !marcas.isEmpty())
                    porPaciente[nome] = marcas;
            }
        return porPaciente;
    };

    QStringList t = lanca();
    const std::map<QString, QStringList> esperado{{QStringLiteral("ANA VENCIDA"), {QStringLiteral("Pulmao")}},
                                                  {QStringLiteral("CARLA CRIANÇA"), {QStringLiteral("Aniversario")}},
                                                  {QStringLiteral("EVA SEM NASCIMENTO"), {QStringLiteral("Virus")}}};
    EXPECT_EQ(figuras(), esperado);
    for (const char *so4 : {"Parentesco:", "Nip Titular:", "Situação:", "12345678"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(so4))) << so4;

    // Sets the type on company 1 whether or not the row already exists.
    h.a.sql(QStringLiteral("UPDATE OR INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL, TIPOEMPRESA) "
                           "VALUES (1, 'HOSPITAL DA GUARNICAO', '4') MATCHING (CODIGO)"));
    // Closing the company dataset makes the next launch read the row again. Left open, it would
    // still hold the type from before the update.
    h.a.ambiente.dados->Empresas().close();
    t = lanca();
    for (const char *so4 : {"Parentesco:", "FILHA", "Nip Titular:", "12345678", "Situação:", "ATIVA", "Posto:", "CB"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(so4))) << so4;
}
