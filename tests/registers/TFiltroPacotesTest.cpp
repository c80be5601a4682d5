/*
 * Seeds a small billing database for each test, sets the kit filter's public fields and checks the
 * reports it prepares for w_Tipo "1" and "2"; the last test builds TListaKits4 directly instead. A
 * test goes from filtro to gera, which answers the barcode question and lays the report out, and
 * then reads the result as PDF text, as layout items or as spreadsheet cells. SetUp inserts plans,
 * services and materials before the kit lines, because those lines are bound to the keys the
 * earlier inserts returned. The expected amounts are worked out from the seeded prices, so
 * changing one seed value shifts figures in several tests.
 */
#include "AmbienteRegistros.h"

#include "data/DbError.h"
#include "registers/TFiltroPacotes.h"
#include "registers/TFiltroPacotesDialog.h"
#include "registers/TListaKits.h"
#include "registers/TListaKits4.h"
#include "registers/TRelPacoteGeral.h"
#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "report/ReportTestHelpers.h"
#include "support/PlanilhaDoRelatorio.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>

namespace {

// Renders to a real PDF and reads it back with pdftotext, so the tests compare what is drawn on
// the page. The temporary directory goes away on return. A failed render gives a marker text,
// which then shows up in the messages that print the page text.
QString textoPdf(const ReportDocument &doc)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("r.pdf"));
    if (!PdfRenderer::render(doc, arquivo).ok)
        return QStringLiteral("<pdf falhou>");
    // One blank between words, so a test reads a line without counting the layout's spaces.
    QString t = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // The class takes blanks and tabs but no line breaks, so the lines survive for linhasCom to
    // split.
    t.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    return t;
}

// The lines of the text that hold `trecho`, each trimmed.
QStringList linhasCom(const QString &texto, const QString &trecho)
{
    QStringList r;
    for (const QString &l : texto.split(u'\n'))
        if (l.contains(trecho))
            r << l.trimmed();
    return r;
}

// Gives the first match in page order; an empty texto accepts whatever the item says. The pointer
// leads into doc itself, so it holds only until that document is destroyed or assigned anew.
const ReportItem *item(const ReportDocument &doc, const QString &elemento, const QString &texto = {})
{
    for (const ReportPage &p : doc.pages)
        for (const ReportItem &i : p.items)
            if (i.element == elemento && (texto.isEmpty() || i.text == texto))
                return &i;
    return nullptr;
}

} // namespace

// Two plans ("ALFA SAUDE" with fee table 10 of standard AMB99 and rate table 20; "BETA PLANO"
// with no fee table) and three active kits: "ARTROSCOPIA" (group Ortopedia) with a procedure by
// fee-table relation, two plan procedures of ALFA, gauze and an item removed for BETA;
// "CURATIVO SIMPLES" with dipyrone and gauze added for ALFA; "VAZIO" with nothing.
class FiltroPacotesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        alfa = insere("INSERT INTO CONVENIO (CONVENIO, A_NOME, TABHON, TABTAXA, TABCBHPM) "
                      "VALUES (1, 'ALFA SAUDE', 10, 20, 0) RETURNING CONVENIO");
        beta = insere("INSERT INTO CONVENIO (CONVENIO, A_NOME, TABHON, TABTAXA, TABCBHPM) "
                      "VALUES (2, 'BETA PLANO', 0, 0, 0) RETURNING CONVENIO");
        // The fee table's key comes from its generator; the plan names it as 10.
        executa(a.dbs.fatura(), "INSERT INTO TABELAHON (NUMERO, DESCRICAO, PADRAO) VALUES (0, 'AMB 99', '4')");
        // There is no WHERE, so this relies on the table holding just the row inserted above.
        executa(a.dbs.fatura(), "UPDATE TABELAHON SET NUMERO = 10");
        // The relation ties one procedure to its code in several standards. Its AMB99 code is that
        // of a service in fee table 10, so a plan using that table prints the service's name,
        // CONSULTA EM CONSULTORIO, while a plan without a fee table prints CONSULTA ELETIVA from
        // this row.
        const qint64 relacao = insere("INSERT INTO TABHONREL (CODIGO, PROCEDIMENTO, AMB99, CBHPM04) "
                                      "VALUES (0, 'CONSULTA ELETIVA', '10101012', '10101039') RETURNING CODIGO");
        servico(10, "10101012", "CONSULTA EM CONSULTORIO", "1234.56", "0", "NULL", "NULL", "NULL");
        // Carries the same code as the kit's own fee-table line, so it is the service found when
        // the plan's standard has no column in the relation.
        servico(10, "99999999", "PROCEDIMENTO PROPRIO", "10", "0", "NULL", "NULL", "NULL");
        // 100 plus film 20 is the 120,00 of the general report; the kit list adds the assistants'
        // and the anaesthesia shares on top of that.
        const qint64 cirurgia = servico(10, "31000001", "CIRURGIA X", "100", "20", "'C'", "2", "'4'");
        // Assistants and size are filled in here too, so an expected price of plain 50,00 proves
        // that a rate takes no share of them.
        const qint64 sala = servico(20, "60000001", "TAXA DE SALA", "50", "0", "'T'", "1", "'5'");

        // DIVISOR 10 matters to the kit list, which prices one gauze at 25 / 10 = 2,50; the
        // general report starts from the undivided 25,00. The SIMPRO code makes the Simpro
        // percentage apply to it.
        gaze = insere("INSERT INTO MATMED (CODIGOMM, A_NOME, A_ATIVO, A_CODAMB, DIVISOR, A_LABO, SIMPRO) "
                      "VALUES (0, 'GAZE ESTERIL', 'S', '72140046', 10, 'CREMER', 1234) RETURNING CODIGOMM");
        // With no SIMPRO code, this material takes the Brasíndice percentage; with no DIVISOR, its
        // price is used whole.
        dipirona = insere("INSERT INTO MATMED (CODIGOMM, A_NOME, A_ATIVO, A_CODAMB) "
                          "VALUES (0, 'DIPIRONA 500MG', 'S', '72140011') RETURNING CODIGOMM");
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (0, %1, '2020-01-01', 25)").arg(gaze));
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (0, %1, '2020-01-01', 3)").arg(dipirona));
        // ALFA's own price of 4 stands against the catalogue's 3, so the printed amount tells
        // which of the two was used. BETA has no such row and falls back to the catalogue.
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO MATMEDCONV (INDICE, CONVENIO, CODIGOMM, VALOR) VALUES (0, %1, %2, 4)")
                    .arg(alfa)
                    .arg(dipirona));

        artroscopia = kit("ARTROSCOPIA", "Ortopedia");
        curativo = kit("CURATIVO SIMPLES", "Eletivo");
        vazio = kit("VAZIO", "Eletivo");
        // The line keeps both a code of its own and the relation's key, so the tests can tell
        // which of the two the report followed.
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE5 (INDICE, PACOTE, A_CODAMB, CODIGOAMB, QUANTIDADE) "
                               "VALUES (0, %1, '99999999', %2, 2)")
                    .arg(artroscopia)
                    .arg(relacao));
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE3 (INDICE, PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV, QUANTIDADE) "
                               "VALUES (0, %1, %2, '31000001', %3, 1)")
                    .arg(artroscopia)
                    .arg(alfa)
                    .arg(cirurgia));
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE3 (INDICE, PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV, QUANTIDADE) "
                               "VALUES (0, %1, %2, '60000001', %3, 2)")
                    .arg(artroscopia)
                    .arg(alfa)
                    .arg(sala));
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE) VALUES (0, %1, %2, 3)")
                    .arg(artroscopia)
                    .arg(gaze));
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE) VALUES (0, %1, %2, 2)")
                    .arg(curativo)
                    .arg(dipirona));
        // "-" takes the material out of the kit for that plan and "+" adds it. Both rows have
        // quantity 1, which no other material line has.
        extra(artroscopia, beta, dipirona, "-");
        extra(curativo, alfa, gaze, "+");
    }

    // The statement must end in RETURNING, since the key is read as its single value. The commit
    // makes the row visible to the transactions the filter works in.
    qint64 insere(const QString &sql)
    {
        Transaction tr(a.dbs.fatura());
        Query q(tr);
        q.setSql(sql);
        const qint64 chave = q.singleValue().toLongLong();
        tr.commit();
        return chave;
    }
    qint64 insere(const char *sql) { return insere(QString::fromUtf8(sql)); }

    // Only the code and the name are quoted by the template. The price, film, type, assistants and
    // size go in as raw SQL, so a caller writes "NULL" for none and "'C'", with its own quotes,
    // for text. The key is the highest one plus 1, which gives 1 for the first service.
    qint64 servico(int tabela, const char *codAmb, const char *nome, const char *ch, const char *filme, const char *tipo,
                   const char *auxilio, const char *porte)
    {
        return insere(QStringLiteral("INSERT INTO SERVICOS (CODIGOSERV, TABELA, A_CODAMB, A_NOME, CH, A_FILME, A_TIPO, "
                                     "A_AUXILIO, A_PORTE) VALUES ((SELECT COALESCE(MAX(CODIGOSERV), 0) + 1 FROM SERVICOS), "
                                     "%1, '%2', '%3', %4, %5, %6, %7, %8) RETURNING CODIGOSERV")
                          .arg(tabela)
                          .arg(QString::fromUtf8(codAmb), QString::fromUtf8(nome), QString::fromUtf8(ch),
                               QString::fromUtf8(filme), QString::fromUtf8(tipo), QString::fromUtf8(auxilio),
                               QString::fromUtf8(porte)));
    }
    // The key is passed as 0 and the real number comes back through RETURNING, so kit lines must
    // use the returned value.
    qint64 kit(const char *nome, const char *grupo)
    {
        return insere(QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO, GRUPO) VALUES (0, '%1', 'S', '%2') "
                                     "RETURNING PACOTE")
                          .arg(QString::fromUtf8(nome), QString::fromUtf8(grupo)));
    }
    void extra(qint64 pacote, qint64 convenio, qint64 codigo, const char *tipo)
    {
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTEEXTRA (INDICE, PACOTE, CONVENIO, CODIGOMM, QUANTIDADE, TIPO, USER1, DATA1) "
                               "VALUES (0, %1, %2, %3, 1, '%4', 1, CURRENT_TIMESTAMP)")
                    .arg(pacote)
                    .arg(convenio)
                    .arg(codigo)
                    .arg(QString::fromUtf8(tipo)));
    }

    // The fixture owns the filter, which therefore outlives the report prepared from it. A second
    // call destroys the first filter and leaves earlier references dangling. Type "1" is the
    // general report and "2" the kit list.
    TFiltroPacotes &filtro(const QString &tipo)
    {
        m_filtro = std::make_unique<TFiltroPacotes>(*a.dados);
        m_filtro->w_Tipo = tipo;
        return *m_filtro;
    }
    // The report the filter prepares, laid out.
    ReportDocument gera(TFiltroPacotes &f, bool codigoBarras = false)
    {
        // Assigning replaces whatever an earlier call left queued, so a test can call this
        // repeatedly with a different answer each time.
        prompter.answers = {codigoBarras ? Prompter::mrYes : Prompter::mrNo};
        OpcoesSaida opcoes;
        Report *r = f.PreparaRelatorio(FiltroRelatorio::TagTela, opcoes);
        // Throwing ends the test as failed here instead of calling prepare on a null pointer.
        if (!r)
            throw std::runtime_error("no report");
        return r->prepare();
    }

    // The order of declaration matters: a and prompter refer into registros, and the filter is
    // built on its data, so registros has to be constructed first and destroyed last.
    AmbienteRegistros registros{TestDatabases::Content::Empty};
    AmbienteDados &a = registros.a;
    ScriptedPrompter &prompter = registros.prompter;
    std::unique_ptr<TFiltroPacotes> m_filtro;
    qint64 alfa = 0, beta = 0, gaze = 0, dipirona = 0, artroscopia = 0, curativo = 0, vazio = 0;
};

TEST_F(FiltroPacotesTest, GeneralReportListsEachPlanOfEveryKitWithPlanPricesAndPercentages)
{
    TFiltroPacotes &f = filtro(QStringLiteral("1"));
    f.ListarTodosPacotes = true;
    f.Simpro = QStringLiteral("10");
    f.Brasindice = QStringLiteral("50");
    const QString t = textoPdf(gera(f));

    EXPECT_TRUE(t.contains(QStringLiteral("Lista Pacote por Convênio")));
    EXPECT_TRUE(t.contains(QStringLiteral("Listar Procedimentos? S Listar Mat/Med? S Relatório c/ Valor? S Convênio: Todos os Convênios")));
    // Three kits give two headings, because VAZIO has no lines and is left out. The anchor at the
    // line start keeps the "Total Pacote: " lines out of the count.
    EXPECT_EQ(t.count(QRegularExpression(QStringLiteral("^Pacote: "), QRegularExpression::MultilineOption)), 2)
        << qPrintable(t);
    EXPECT_TRUE(linhasCom(t, QStringLiteral("VAZIO")).isEmpty());
    // Gauze is a Simpro material: its catalogue 25,00 plus 10 %. Dipyrone for ALFA takes the
    // plan's own 4,00 plus the Brasíndice 50 %; for BETA its catalogue 3,00 plus 50 %.
    EXPECT_EQ(linhasCom(t, QStringLiteral("GAZE ESTERIL")).value(0),
              QStringLiteral("%1 GAZE ESTERIL Mat/Med 3 27,50 0,00 0,00").arg(gaze));
    // BETA has no plan procedures in this kit, so gauze is its first item and carries the plan's
    // name; for ALFA it follows two procedures and has none.
    EXPECT_EQ(linhasCom(t, QStringLiteral("GAZE ESTERIL")).value(1),
              QStringLiteral("2 BETA PLANO %1 GAZE ESTERIL Mat/Med 3 27,50 0,00 0,00").arg(gaze));
    EXPECT_EQ(linhasCom(t, QStringLiteral("DIPIRONA")).value(0),
              QStringLiteral("1 ALFA SAUDE %1 DIPIRONA 500MG Mat/Med 2 6,00 0,00 0,00").arg(dipirona));
    EXPECT_EQ(linhasCom(t, QStringLiteral("DIPIRONA")).value(1),
              QStringLiteral("2 BETA PLANO %1 DIPIRONA 500MG Mat/Med 2 4,50 0,00 0,00").arg(dipirona));
    // The plan is named on its first item only; procedures come before materials.
    const QStringList artro = linhasCom(t, QStringLiteral("CIRURGIA X")) + linhasCom(t, QStringLiteral("TAXA DE SALA"));
    // The checks below index the list directly, so the test has to stop if a line is missing or
    // repeated.
    ASSERT_EQ(artro.size(), 2) << qPrintable(t);
    EXPECT_EQ(artro[0], QStringLiteral("1 ALFA SAUDE 31000001 CIRURGIA X Procedimento 1 120,00 0,00 0,00"));
    EXPECT_EQ(artro[1], QStringLiteral("60000001 TAXA DE SALA Procedimento 2 50,00 0,00 0,00"));
    // ARTROSCOPIA for ALFA: 120 + 50 + 27,50.
    EXPECT_TRUE(t.contains(QStringLiteral("Total Pacote: R$ 197,50"))) << qPrintable(t);
}

// One filter object makes two reports in turn, first without values and then with values but no
// procedures, so the second also shows that changed fields take effect on the next preparation.
TEST_F(FiltroPacotesTest, GeneralReportOfOneKitForOnePlanWithoutValuesOrProcedures)
{
    TFiltroPacotes &f = filtro(QStringLiteral("1"));
    f.w_Pacote = QString::number(artroscopia);
    f.TodosConvenios = false;
    f.w_ConvenioExit(QString::number(alfa));
    f.ComValor = false;
    const QString t = textoPdf(gera(f));
    EXPECT_TRUE(t.contains(QStringLiteral("Relatório c/ Valor? N Convênio: 1")));
    // Comparing the whole list proves there is one kit heading only. The search text would also
    // match "Total Pacote: " lines, which is why this runs while values are switched off.
    EXPECT_EQ(linhasCom(t, QStringLiteral("Pacote: ")), QStringList{QStringLiteral("Pacote: %1 ARTROSCOPIA").arg(artroscopia)});
    EXPECT_TRUE(linhasCom(t, QStringLiteral("BETA")).isEmpty());
    EXPECT_FALSE(t.contains(QStringLiteral("Total Pacote")));
    EXPECT_FALSE(t.contains(QStringLiteral("120,00")));

    // With the procedures gone only the gauze is left, and with no Simpro percentage set the total
    // is its bare catalogue price of 25,00.
    f.ComValor = true;
    f.ListarProcedimentos = false;
    const QString semProc = textoPdf(gera(f));
    // The trailing blank matters: the heading that echoes the filter says "Procedimentos?", which
    // must not count as a procedure line.
    EXPECT_FALSE(semProc.contains(QStringLiteral("Procedimento ")));
    EXPECT_TRUE(semProc.contains(QStringLiteral("Total Pacote: R$ 25,00"))) << qPrintable(semProc);
}

// The percentage boxes take what a percentage is made of and nothing else, as it is typed.
TEST_F(FiltroPacotesTest, PercentageBoxesTakeOnlyANumber)
{
    TFiltroPacotes &f = filtro(QStringLiteral("1"));
    TFiltroPacotesDialog d(f, nullptr);
    d.show();
    QApplication::processEvents();
    // Each row pairs the keys typed with the text that must remain. A refused key is dropped and
    // typing goes on: "1a5" leaves 15, and "3,,1" loses only the second comma.
    const struct {
        const char *digitado;
        const char *fica;
    } casos[] = {{"abc", ""}, {"1a5", "15"}, {"-2,5", "-2,5"}, {"10,25x", "10,25"}, {"3,,1", "3,1"}};
    for (const char *caixa : {"w_Simpro", "w_Brasindice"})
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(caixa) + " " + c.digitado);
            auto *e = d.findChild<QLineEdit *>(caixa);
            ASSERT_NE(e, nullptr);
            // Emptying the box through the mouse and keyboard keeps the text of the previous case
            // from running into this one.
            QTest::mouseClick(e, Qt::LeftButton);
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClicks(e, QString::fromUtf8(c.digitado));
            EXPECT_EQ(e->text(), QString::fromUtf8(c.fica));
        }
    // The dialog hands what is typed on to the filter's fields. The value is that of the last
    // case, so a case added at the end of the table changes it.
    EXPECT_EQ(f.Simpro, QStringLiteral("3,1"));
    EXPECT_EQ(f.Brasindice, QStringLiteral("3,1"));
}

TEST_F(FiltroPacotesTest, PercentageThatIsNoNumberIsRefusedWithoutReport)
{
    TFiltroPacotes &f = filtro(QStringLiteral("1"));
    f.ListarTodosPacotes = true;
    f.Brasindice = QStringLiteral("dez");
    OpcoesSaida opcoes;
    // The exception is caught by hand because its message is compared as well. FAIL is reached
    // only when the filter accepted the value.
    try {
        f.PreparaRelatorio(FiltroRelatorio::TagTela, opcoes);
        FAIL() << "accepted";
    } catch (const DataError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'dez' não é um valor numérico válido"));
    }
    // The refusal comes before a general report is created, so none is left behind half prepared.
    EXPECT_EQ(f.relPacoteGeral(), nullptr);
    // A plan code pasted with SQL is refused as well, never run.
    f.Brasindice = QStringLiteral("0");
    // With the percentage a number again, the refusal below can only come from the plan code.
    f.TodosConvenios = false;
    f.w_ConvenioExit(QStringLiteral("1 or 1=1"));
    EXPECT_THROW(f.PreparaRelatorio(FiltroRelatorio::TagTela, opcoes), DataError);
}

TEST_F(FiltroPacotesTest, KitListNumbersLinesAndValuesEachGroup)
{
    TFiltroPacotes &f = filtro(QStringLiteral("2"));
    f.TodosConvenios = false;
    f.w_ConvenioExit(QString::number(alfa));
    // CURATIVO SIMPLES belongs to the group Eletivo, so this alone keeps it off the list.
    f.Grupo = QStringLiteral("Ortopedia");
    const QString t = textoPdf(gera(f));
    EXPECT_TRUE(t.contains(QStringLiteral("Listagem de Pacotes")));
    EXPECT_TRUE(t.contains(QStringLiteral("Convenio: 1 ALFA SAUDE")));
    EXPECT_TRUE(linhasCom(t, QStringLiteral("CURATIVO")).isEmpty());
    // Fee-table relation: standard 4 takes the AMB99 code, named by the plan's fee table;
    // 1.234,56 times 2. Plan procedures: CIRURGIA X 100 + film 20, assistants 50 % and
    // anaesthesia 10 % of 120 (size 4); the rate takes no share. Gauze 25,00 / 10.
    const QStringList esperadas{
        QStringLiteral("1 10101012 CONSULTA EM CONSULTORIO 2 1.234,56 2.469,12"),
        QStringLiteral("2 31000001 CIRURGIA X ALFA SAUDE 1 192,00 192,00"),
        QStringLiteral("3 60000001 TAXA DE SALA ALFA SAUDE 2 50,00 100,00"),
        QStringLiteral("4 %1 GAZE ESTERIL 3 2,50 7,50").arg(gaze),
    };
    for (const QString &l : esperadas)
        EXPECT_EQ(linhasCom(t, l.section(u' ', 2, 3)).value(0), l) << qPrintable(t);
    // 2.469,12 + 192,00 + 100,00 + 7,50 = 2.768,62, where the 192,00 is 120 + 60 for the
    // assistants + 12 for the anaesthesia.
    EXPECT_TRUE(t.contains(QStringLiteral("Total: 2.768,62"))) << qPrintable(t);

    // Without procedures the materials are numbered from 1.
    f.ListarProcedimentos = false;
    const QString semProc = textoPdf(gera(f));
    EXPECT_EQ(linhasCom(semProc, QStringLiteral("GAZE")).value(0), QStringLiteral("1 %1 GAZE ESTERIL 3 2,50 7,50").arg(gaze));
    EXPECT_TRUE(linhasCom(semProc, QStringLiteral("CIRURGIA")).isEmpty());
}

// The spreadsheet of the kit list: the headings once, in the first row, and each line's number,
// quantity and prices as numbers under them, the code (a procedure's or a product's, an
// identifier) and the description as text.
TEST_F(FiltroPacotesTest, KitListSpreadsheetHasItsHeadingsAndNumbers)
{
    TFiltroPacotes &f = filtro(QStringLiteral("2"));
    f.TodosConvenios = false;
    f.w_ConvenioExit(QString::number(alfa));
    f.Grupo = QStringLiteral("Ortopedia");
    const XlsxReader::Sheet s = PlanilhaDoRelatorio(gera(f));
    ASSERT_TRUE(s.ok) << s.message.toStdString();
    const int titulos = 1;
    ASSERT_EQ(LinhaDaPlanilha(s, 1, QStringLiteral("Item")), titulos) << TextoDaPlanilha(s);
    // Rows count from 1 and the headings fill the first, so the search for a repeated heading
    // starts at 2.
    for (int r = 2; r <= s.rows.size(); ++r)
        EXPECT_NE(s.cell(r, 1), QStringLiteral("Item")) << TextoDaPlanilha(s);
    using T = CelulaDaPlanilha::Tipo;
    // The first and the last of the kit's four lines are taken: a procedure and a material. The
    // amounts are plain numbers here, 1234.56 and not the printed 1.234,56.
    const struct {
        int item;
        QString codigo;
        const char *descricao;
        double quantidade, unitario, total;
    } casos[] = {{1, QStringLiteral("10101012"), "CONSULTA EM CONSULTORIO", 2, 1234.56, 2469.12},
                   {4, QString::number(gaze), "GAZE ESTERIL", 3, 2.5, 7.5}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.descricao);
        // A row is found by its number in column 1, and it has to lie below the headings for the
        // comparison to mean anything.
        const int linha = LinhaDaPlanilha(s, 1, QString::number(c.item));
        ASSERT_GT(linha, titulos) << TextoDaPlanilha(s);
        ConfereLinhaDaPlanilha(s, titulos, linha,
                               {{QStringLiteral("Item"), T::Numero, c.item},
                                {QStringLiteral("Codigo"), T::Texto, c.codigo},
                                {QStringLiteral("Descrição"), T::Texto, QString::fromUtf8(c.descricao)},
                                {QStringLiteral("Quant."), T::Numero, c.quantidade},
                                {QStringLiteral("Unitário"), T::Numero, c.unitario},
                                {QStringLiteral("Total PCT"), T::Numero, c.total}});
    }
}

TEST_F(FiltroPacotesTest, KitListFeeTableStandardsAndPlanWithoutFeeTable)
{
    // A standard with no column of its own takes the line's code.
    executa(a.dbs.fatura(), "UPDATE TABELAHON SET PADRAO = '8' WHERE NUMERO = 10");
    TFiltroPacotes &f = filtro(QStringLiteral("2"));
    f.TodosConvenios = false;
    f.w_ConvenioExit(QString::number(alfa));
    f.Grupo = QStringLiteral("Ortopedia");
    // ColunaPadrao gives no column for standard 8, so the line's own code 99999999 is looked up in
    // the fee table: 10,00 times 2 is 20,00.
    EXPECT_EQ(linhasCom(textoPdf(gera(f)), QStringLiteral("PROCEDIMENTO PROPRIO")).value(0),
              QStringLiteral("1 99999999 PROCEDIMENTO PROPRIO 2 10,00 20,00"));

    // BETA has no fee table to take a name or a price from, so the relation's own name is printed,
    // with "Não Vinculado" where the amounts would stand.
    f.w_ConvenioExit(QString::number(beta));
    const QString t = textoPdf(gera(f));
    EXPECT_EQ(linhasCom(t, QStringLiteral("CONSULTA ELETIVA")).value(0),
              QStringLiteral("1 99999999 CONSULTA ELETIVA 2 Não Vinculado"));

    EXPECT_EQ(TListaKits::ColunaPadrao(QStringLiteral("1")), QStringLiteral("AMB90"));
    EXPECT_EQ(TListaKits::ColunaPadrao(QStringLiteral("5")), QStringLiteral("CBHPM03"));
    EXPECT_EQ(TListaKits::ColunaPadrao(QStringLiteral("7")), QStringLiteral("SUS"));
    EXPECT_EQ(TListaKits::ColunaPadrao(QStringLiteral("8")), QString());
}

TEST_F(FiltroPacotesTest, KitListExtraItemsBarcodeAndAllPlansAfterOne)
{
    TFiltroPacotes &f = filtro(QStringLiteral("2"));
    f.TodosConvenios = false;
    f.w_ConvenioExit(QString::number(beta));
    ReportDocument doc = gera(f);
    // The item removed for BETA is red; no barcode unless asked.
    const ReportItem *removido = item(doc, QStringLiteral("w_Quant"), QStringLiteral("1"));
    // Quantity 1 is enough to find it: BETA's other lines have 2 or 3, and CIRURGIA X, also 1,
    // belongs to ALFA.
    ASSERT_NE(removido, nullptr);
    EXPECT_EQ(removido->color, QColor(Qt::red));
    EXPECT_EQ(item(doc, QStringLiteral("w_Barra")), nullptr);
    EXPECT_FALSE(textoPdf(doc).contains(QStringLiteral("Código de Barra")));

    f.TodosConvenios = true;
    // This assignment replaces the document that removido points into, so the pointer must not be
    // used from here on.
    doc = gera(f, true);
    const QString t = textoPdf(doc);
    EXPECT_NE(item(doc, QStringLiteral("w_Barra")), nullptr);
    EXPECT_TRUE(t.contains(QStringLiteral("Código de Barra")));
    // Every plan's lines again, the added gauze of CURATIVO in black.
    EXPECT_FALSE(linhasCom(t, QStringLiteral("BETA PLANO")).isEmpty());
    EXPECT_FALSE(linhasCom(t, QStringLiteral("ALFA SAUDE")).isEmpty());
    // Unlike the general report, the kit list also prints a kit that has no lines.
    EXPECT_TRUE(t.contains(QStringLiteral("VAZIO")));
}

TEST_F(FiltroPacotesTest, MaterialsInKitsListEachMaterialWithItsKits)
{
    // This list has no filter: it takes the plan from the current row of the shared plan dataset,
    // which must therefore be open and placed before the list is laid out. With ALFA current,
    // dipyrone shows the plan's 4,00 and not the catalogue's 3,00.
    a.dados->Convenio().open();
    a.dados->Convenio().locate(QStringLiteral("CONVENIO"), alfa);
    TListaKits4 lista(*a.dados);
    const QString t = textoPdf(lista.prepare());
    EXPECT_TRUE(t.contains(QStringLiteral("Lista Pacote por Mat/Med")));
    EXPECT_EQ(linhasCom(t, QStringLiteral("DIPIRONA")).value(0),
              QStringLiteral("%1 DIPIRONA 500MG Valor R$ 4,00").arg(dipirona));
    // The kit's line ends with its number and the quantity of the material it uses, here 2.
    EXPECT_EQ(linhasCom(t, QStringLiteral("CURATIVO")).value(0), QStringLiteral("CURATIVO SIMPLES %1 2").arg(curativo));
    EXPECT_EQ(linhasCom(t, QStringLiteral("CREMER")).value(0), QStringLiteral("Marca CREMER Simpro 1234"));
}
