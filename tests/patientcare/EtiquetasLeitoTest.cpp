// The bed board's labels of the current inpatient, written through file ports and compared
// byte for byte with the label files the printers take, and its two identification sheets.

#include "AmbienteOcupacao.h"

#include "base/SilentAbort.h"
#include "core/FuncoesData.h"
#include "impressora/Cp1252.h"
#include "patientcare/EtiquetaPaciente.h"
#include "patientcare/TEtiqueta3.h"
#include "patientcare/TEtiquetaLeito.h"
#include "patientcare/TEtiquetaUTI.h"
#include "patientcare/TMapaDesocupacao.h"
#include "patientcare/TOcupLeito.h"
#include "report/ReportDocument.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// A file that cannot be opened yields the marker text instead of an empty array, so a missing
// golden file fails the comparison with a readable value and cannot pass against empty output. The
// folder macro must expand to a string literal, because QStringLiteral accepts nothing else.
QByteArray golden(const char *nome)
{
    QFile f(QDir(QStringLiteral(ZELVARO_ETIQUETAS_LEITO_GOLDEN)).filePath(QString::fromLatin1(nome)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// A fixed inpatient, so the label files do not depend on today's date.
EtiquetaPaciente paciente()
{
    EtiquetaPaciente e;
    e.nome = QStringLiteral("JOSÉ DA SILVA");
    e.leito = QStringLiteral("101-A");
    e.tipo = QStringLiteral("3");
    e.convenio = QStringLiteral("UNIMED");
    e.medico = QStringLiteral("DR. PAULO ROCHA");
    e.atendimento = QStringLiteral("4512");
    e.admissao = QDate(2026, 3, 10);
    e.nascimento = QDate(1950, 7, 2);
    e.mae = QStringLiteral("MARIA DA SILVA");
    e.cpf = QStringLiteral("12345678909");
    return e;
}

} // namespace

// Compares the three text generators directly, without a board or a port. Cp1252::linhas turns the
// list of lines into the bytes a printer would get, so encoding and line ends are compared along
// with the layout. A changed layout needs its .prn file changed too.
TEST(EtiquetaPaciente, ProgramasIgualAosArquivosDaImpressora)
{
    // The quantity of 7 is odd on purpose: the text label prints in pairs, so the halved quantity
    // has a remainder. The age is passed in as text, which keeps the bytes the same whatever the
    // day of the run.
    const EtiquetaPaciente e = paciente();
    EXPECT_EQ(Cp1252::linhas(e.TextoDuasColunas(7, QStringLiteral("75"))), golden("texto-7.prn"));
    EXPECT_EQ(Cp1252::linhas(e.ProgramaEPL2(2)), golden("epl2-2.prn"));
    EXPECT_EQ(Cp1252::linhas(e.ProgramaZPL(2)), golden("zpl-2.prn"));
}

TEST(EtiquetaPaciente, QuantidadesSemEtiqueta)
{
    const EtiquetaPaciente e = paciente();
    // One label cannot fill a row of two: only the end byte goes.
    EXPECT_EQ(e.TextoDuasColunas(1, {}), QStringList{QString(QChar(0x1A))});
    // Ten labels make five rows of two. Each row takes six lines, and one end byte closes the
    // list: 5 * 6 + 1 = 31 entries.
    EXPECT_EQ(e.TextoDuasColunas(10, {}).size(), 5 * 6 + 1);
    // The EPL2 printer still gets the empty image and its one print command.
    EXPECT_EQ(Cp1252::linhas(e.ProgramaEPL2(0)), QByteArray("N\r\nP1\r\n"));
    // Unlike the EPL2 program, the ZPL one is empty for zero or a negative quantity, so there is
    // nothing to send to the port.
    EXPECT_TRUE(e.ProgramaZPL(0).isEmpty());
    EXPECT_TRUE(e.ProgramaZPL(-1).isEmpty());
}

TEST(EtiquetaPaciente, CamposCortadosECompletadosPorMetade)
{
    EtiquetaPaciente e = paciente();
    // Both names are longer than their columns, so the cases below see the cut; the short insurer
    // and bed values show the padding.
    e.nome = QStringLiteral("MARIA APARECIDA DOS SANTOS NASCIMENTO FILHA");
    e.medico = QStringLiteral("DR. FRANCISCO DE ASSIS MONTEIRO LOBATO");
    // The attendance type chooses the suffix after the bed name. Type 4 has no suffix of its own,
    // yet the hyphen stays.
    const struct {
        const char *tipo, *leito;
    } casos[] = {{"1", "Leito:101-A-ENF"}, {"2", "Leito:101-A-APTO"}, {"3", "Leito:101-A-UTI"}, {"4", "Leito:101-A-"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        e.tipo = QString::fromLatin1(c.tipo);
        const QStringList l = e.TextoDuasColunas(2, QStringLiteral("40"));
        // Two labels give one row: six lines plus the end byte. The ASSERT stops the test here,
        // since the indexing below would run past a shorter list.
        ASSERT_EQ(l.size(), 7);
        // Every line is two halves of fixed width, whatever the values' length.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(l[i].size(), i == 1 ? 6 + 29 + 8 + 29 : 6 + 30 + 7 + 30) << l[i].toStdString();
        // The name is cut to exactly 30 characters, ending in "NAS", with one blank before the
        // second half: 6 + 30 + 7 + 30 = 73 characters in the line.
        EXPECT_EQ(l[0], QStringLiteral("Nome.:MARIA APARECIDA DOS SANTOS NAS Nome.:MARIA APARECIDA DOS SANTOS NAS"));
        EXPECT_TRUE(l[1].startsWith(QString::fromLatin1(c.leito) + u' '));
        // The second half of the bed line is parted from the first by two blanks. Its caption
        // therefore takes 8 characters and each value 29, for a line of 72.
        EXPECT_TRUE(l[1].contains(QStringLiteral("  ") + QString::fromLatin1(c.leito)));
        // "UNIMED Idate:40" is 15 characters long, so 15 blanks bring the shared insurer and age
        // field to its width of 30.
        const QString brancos(15, u' ');
        EXPECT_EQ(l[3], QStringLiteral("Conv.:UNIMED Idate:40") + brancos + QStringLiteral(" Conv.:UNIMED Idade:40") + brancos);
        // The doctor is cut shorter than the name: 27 characters, then three blanks to fill the
        // same 30 columns.
        EXPECT_EQ(l[4].mid(6, 30), QStringLiteral("DR. FRANCISCO DE ASSIS MONT   "));
        EXPECT_EQ(l[5], QStringLiteral(" "));
    }
}

namespace {

// Admits one inpatient in a test database and points both printer ports at files in its folder.
// Tests queue answers in the prompter, call the board's click handlers and then read the files,
// the messages and the reports handed to MostraRelatorio.
class EtiquetasLeito : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.basicos();
        // Must come before any call to arquivo() or usuario(), which build their paths from this
        // folder.
        pasta = a.ambiente.dbs.folder();
        const int ala = a.ala(QStringLiteral("CLÍNICA"));
        // The attendance number returned here is what the labels carry as CPS and barcode, so the
        // tests build their expected bytes from it.
        cps = a.interna(a.paciente(QStringLiteral("JOSÉ DA SILVA"), QDate(1950, 7, 2)), a.leito(ala, QStringLiteral("101-A")));
        a.sql(QStringLiteral("UPDATE PACIENTE SET A_CPF = '12345678909'"));
        // Fills in CID codes A01 to A09. Nine rows are one more than the eight labels of the
        // identification sheet, so that test can tell a fixed count of labels from one label per
        // row.
        for (int i = 1; i <= 9; ++i)
            a.sql(QStringLiteral("INSERT INTO CID (CID10, DESCR) VALUES ('A0%1', 'CID %1')").arg(i));
        usuario(QStringLiteral("portprint=%1\nportprint2=%2\n").arg(arquivo("termica.prn"), arquivo("texto.prn")));
    }

    QString arquivo(const char *nome) const { return QDir(pasta).filePath(QString::fromLatin1(nome)); }

    // The marker keeps a port that was never written apart from one that received zero bytes.
    QByteArray escrito(const char *nome) const
    {
        QFile f(arquivo(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }

    // Opening for writing truncates the file, so each call replaces the whole [impressao] section
    // and a key left out is really absent. The method returns void because ASSERT_TRUE needs it; a
    // failed ASSERT leaves this method, not the calling test.
    void usuario(const QString &impressao) const
    {
        QFile f(arquivo("user.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[impressao]\n").toUtf8() + impressao.toUtf8());
    }

    // Starts the board on the inpatient page, with config.ini [etiqueta] and company parameters.
    TOcupLeito &abre(const QString &modelo, const QVariantMap &parametros = {})
    {
        // The settings text goes in before cria(), and the company parameters follow once the
        // environment stands. The board comes last because it is given the transaction and data
        // module of that environment.
        a.ambiente.principal = QStringLiteral("\n[etiqueta]\nmodelo=") + modelo;
        a.cria();
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            a.ambiente.parametroEmpresa(it.key(), it.value().toString());
        board = std::make_unique<TOcupLeito>(a.ambiente.sgbd->TransFatura(), nullptr, a.ambiente.dados.get());
        // The callbacks stand in for the window: closing is counted, and a report is prepared and
        // remembered by address instead of being shown. The list does not own the reports.
        board->Fechar = [this] { ++fechamentos; };
        board->MostraRelatorio = [this](Report &r) { mostrados.push_back(&r); paginas = r.prepare().pages.size(); };
        // No window system raises these events here, so they are called by hand, activation first,
        // before any button is used.
        board->FormActivate();
        board->FormShow();
        return *board;
    }

    QStringList mensagens() const { return a.ambiente.prompter.texts(); }

    AmbienteOcupacao a;
    QString pasta;
    int cps = 0, fechamentos = 0;
    size_t paginas = 0;
    std::vector<Report *> mostrados;
    // Declared after the environment, so it is destroyed before it; the board holds pointers to
    // that environment's transaction and data.
    std::unique_ptr<TOcupLeito> board;
};

} // namespace

TEST_F(EtiquetasLeito, EtiquetaDeTextoPelaQuantidadeInformada)
{
    TOcupLeito &b = abre(QStringLiteral("1"));
    const QDate hoje = QDate::currentDate();
    // The inpatient's date lies two days before the day of the run, so the expected text and the
    // age are worked out from today and not written as constants.
    const QString dia = hoje.addDays(-2).toString(QStringLiteral("dd/MM/yyyy"));
    const QString idade = QString::number(CalculaIdade(QDate(1950, 7, 2), hoje));
    const struct {
        std::optional<QString> resposta;
        int linhas; // -1: nothing written
    } casos[] = {{QStringLiteral("10"), 5}, {QStringLiteral("7"), 3}, {QStringLiteral("1"), 0},
                 {std::nullopt, 5},  // cancelled: the default ten labels
                 {QStringLiteral("0"), -1}, {QStringLiteral(""), -1}, {QStringLiteral("-3"), -1}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.resposta.value_or(QStringLiteral("<cancelado>")).toStdString());
        // Without this, the file of the previous case would still be there and the cases that must
        // write nothing would read it.
        QFile::remove(arquivo("texto.prn"));
        a.ambiente.prompter.inputs = {c.resposta};
        fechamentos = 0;
        b.EtiquetaClick();
        // The board asks to be closed once whether or not a label was written, so this check
        // stands before the split on the row count.
        EXPECT_EQ(fechamentos, 1);
        EXPECT_EQ(a.ambiente.prompter.asked.back().caption, QStringLiteral("ETIQUETA PARA PACIENTE INTERNADO"));
        const QByteArray bytes = escrito("texto.prn");
        if (c.linhas < 0) {
            EXPECT_EQ(bytes, "<ausente>");
            continue;
        }
        // Each row carries the name twice: quantity 7 gives 3 rows, so 6 names and 6 * 3 + 1 = 19
        // line ends. Quantity 1 gives no names and a single line end, the one after the end byte.
        EXPECT_EQ(bytes.count("Nome.:JOS\xC9 DA SILVA"), 2 * c.linhas);
        EXPECT_EQ(bytes.count("\r\n"), 6 * c.linhas + 1);
        EXPECT_TRUE(bytes.endsWith("\x1A\r\n"));
        if (c.linhas) {
            EXPECT_TRUE(bytes.contains(("Data.:" + dia + "  CPS.:" + QString::number(cps)).toLatin1()));
            EXPECT_TRUE(bytes.contains(("Conv.:UNIMED Idate:" + idade).toLatin1()));
        }
    }
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();
}

TEST_F(EtiquetasLeito, QuantidadeQueNaoENumeroAvisaENadaImprime)
{
    TOcupLeito &b = abre(QStringLiteral("1"));
    // Pointers to member functions let one loop press all three buttons, since each must refuse
    // the same input in the same words.
    const std::pair<const char *, void (TOcupLeito::*)()> botoes[] = {
        {"Etiqueta", &TOcupLeito::EtiquetaClick}, {"TLP 2844", &TOcupLeito::TLP2844Click},
        {"Bematech", &TOcupLeito::BematechClick}};
    // refused in the words of every number box
    const std::pair<const char *, const char *> respostas[] = {
        {"dez", "'dez' não é um valor numérico válido"},
        {"1,5", "'1,5' não é um valor inteiro válido"},
    };
    for (const auto &[nome, botao] : botoes)
        for (const auto &[digitado, recusa] : respostas) {
            SCOPED_TRACE(std::string(nome) + " " + digitado);
            // Messages pile up in the prompter, so they are cleared for each of the six
            // combinations to compare exactly one.
            a.ambiente.prompter.shown.clear();
            a.ambiente.prompter.inputs = {QString::fromUtf8(digitado)};
            EXPECT_NO_THROW((b.*botao)());
            EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(recusa)});
        }
    EXPECT_EQ(escrito("texto.prn"), "<ausente>");
    EXPECT_EQ(escrito("termica.prn"), "<ausente>");
}

TEST_F(EtiquetasLeito, EPL2EZPLDoPacienteInternado)
{
    TOcupLeito &b = abre(QStringLiteral("1"));
    a.ambiente.prompter.inputs = {QStringLiteral("2")};
    b.TLP2844Click();
    const QByteArray epl = escrito("termica.prn");
    EXPECT_EQ(a.ambiente.prompter.asked.back().caption, QStringLiteral("Quant. de Etiqueta p/ Paciente "));
    EXPECT_TRUE(epl.startsWith("N\r\nB200,0,0,1,2,8,80,N,\"" + QByteArray::number(cps) + "\"\r\n\r\n"));
    EXPECT_TRUE(epl.contains("\r\nB200,330,0,1,2,8,80,N,"));
    EXPECT_TRUE(epl.contains("\r\nA38,595,0,1,3,3,N,\"*** INTERNACAO ***\"\r\n\r\nP1\r\n"));
    // Two labels share one image: a barcode at 0 and another at 330, then one print command. A
    // second P1 would mean the labels were sent as separate images.
    EXPECT_EQ(epl.count("P1"), 1);
    EXPECT_TRUE(epl.contains("\"Paciente..:JOS\xC9 DA SILVA\""));

    // Zero copies: the thermal printer gets the empty image; the ZPL port is not touched.
    a.ambiente.prompter.inputs = {QStringLiteral("0")};
    b.TLP2844Click();
    // Equality with the whole file also shows that a new job replaces the earlier bytes in the
    // port file and is not appended to them.
    EXPECT_EQ(escrito("termica.prn"), "N\r\nP1\r\n");
    QFile::remove(arquivo("termica.prn"));
    a.ambiente.prompter.inputs = {QStringLiteral("0")};
    b.BematechClick();
    EXPECT_EQ(escrito("termica.prn"), "<ausente>");

    // Cancelled: one ZPL label, the mother and tax number from the patient's record.
    a.ambiente.prompter.inputs = {std::nullopt};
    // Cancelling means one label here, while the text label falls back on ten.
    b.BematechClick();
    const QByteArray zpl = escrito("termica.prn");
    EXPECT_EQ(zpl.count("^XA"), 1);
    EXPECT_TRUE(zpl.contains("^FO40,14^BCN,50,Y,N,N^PQ^FD" + QByteArray::number(cps) + "^FS\r\n"));
    EXPECT_TRUE(zpl.contains("^FO40,130^AD^FDInternado:" + QDate::currentDate().addDays(-2).toString(QStringLiteral("dd/MM/yy")).toLatin1()
                             + " Nasc: 02/07/50^FS\r\n"));
    EXPECT_TRUE(zpl.contains("^FO40,150^AD^FDMae:MARIA^FS\r\n^FO40,170^AD^FDCPF:12345678909^FS\r\n"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();
}

TEST_F(EtiquetasLeito, BematechNaPaginaDasUnidadesLevaOLeitoDaGrade)
{
    TOcupLeito &b = abre(QStringLiteral("1"));
    // On this page the patient comes from the bed grid, so the grid must be open and on a row
    // before the button is pressed; the two ASSERTs check that first.
    b.PageControl1Change(TOcupLeito::BuscaUnidades);
    ASSERT_TRUE(b.listaLeitos().active());
    ASSERT_FALSE(b.listaLeitos().eof());
    a.ambiente.prompter.inputs = {QStringLiteral("1")};
    b.BematechClick();
    EXPECT_TRUE(escrito("termica.prn").contains("^FO40,94^AD^FDJOS\xC9 DA SILVA^FS"));
    // The other pages print nothing.
    QFile::remove(arquivo("termica.prn"));
    b.PageControl1Change(TOcupLeito::Distribuicao);
    a.ambiente.prompter.inputs = {QStringLiteral("1")};
    b.BematechClick();
    b.TLP2844Click();
    EXPECT_EQ(escrito("termica.prn"), "<ausente>");
    // The single question belongs to the first click. On the distribution page both buttons return
    // before asking, and the queued answer stays unused.
    EXPECT_TRUE(a.ambiente.prompter.asked.size() == 1);
}

TEST_F(EtiquetasLeito, PortaDoWindowsOuAusenteNaoRecebeNada)
{
    TOcupLeito &b = abre(QStringLiteral("1"));
    const struct {
        const char *linhas, *chave;
        void (TOcupLeito::*botao)();
    } casos[] = {
        {"portprint=LPT1\n", "portprint", &TOcupLeito::TLP2844Click},
        {"", "portprint", &TOcupLeito::BematechClick},
        {"portprint=COM2\n", "portprint", &TOcupLeito::BematechClick},
        {"", "portprint2", &TOcupLeito::EtiquetaClick}, // falls back on "LPT2"
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linhas);
        // The file is rewritten while the board is already running, so the port has to be looked
        // up at the click and not once at start.
        usuario(QString::fromLatin1(c.linhas));
        a.ambiente.prompter.shown.clear();
        a.ambiente.prompter.inputs = {QStringLiteral("2")};
        // A refused port shows its message and then ends the action with SilentAbort, unlike a bad
        // number, which returns normally. The message must name the key the user has to set.
        EXPECT_THROW((b.*c.botao)(), SilentAbort);
        ASSERT_EQ(mensagens().size(), 1);
        EXPECT_TRUE(mensagens()[0].contains(QStringLiteral("parametro ") + QString::fromLatin1(c.chave)))
            << mensagens()[0].toStdString();
    }
    EXPECT_EQ(escrito("termica.prn"), "<ausente>");
    EXPECT_EQ(escrito("texto.prn"), "<ausente>");
}

TEST_F(EtiquetasLeito, ErroDaPortaNaEtiquetaDeTexto)
{
    TOcupLeito &b = abre(QStringLiteral("1"));
    // A path in a folder that does not exist passes as a file port but cannot be opened. The
    // failure ends in a warning, and the click returns without an exception.
    usuario(QStringLiteral("portprint2=%1\n").arg(arquivo("sem-pasta/texto.prn")));
    a.ambiente.prompter.inputs = {QStringLiteral("4")};
    b.EtiquetaClick();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Erro ao imprimir etiqueta")});
    EXPECT_EQ(a.ambiente.prompter.shown.at(0).kind, Prompter::Kind::Warning);
}

TEST_F(EtiquetasLeito, SeisBlocosComEtiquetamodelo5)
{
    // The company parameter wins over modelo=1: the button shows the six-block report, and no
    // quantity is asked.
    TOcupLeito &b = abre(QStringLiteral("1"), {{QStringLiteral("etiquetamodelo5"), QStringLiteral("S")}});
    b.EtiquetaClick();
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_EQ(mostrados[0], b.Etiqueta3());
    EXPECT_EQ(fechamentos, 1);
    EXPECT_TRUE(a.ambiente.prompter.asked.empty());
    const ReportDocument doc = b.Etiqueta3()->prepare();
    ASSERT_EQ(doc.pages.size(), 1u);
    const QStringList textos = doc.pages[0].texts();
    EXPECT_EQ(textos.count(QStringLiteral("JOSÉ DA SILVA")), 6);
    EXPECT_EQ(textos.count(QStringLiteral("Nascimento:")), 6);
    EXPECT_EQ(textos.count(QStringLiteral("02/07/1950")), 6);
    EXPECT_EQ(textos.count(QStringLiteral("DR. PAULO ROCHA")), 6);
}

TEST_F(EtiquetasLeito, OitoEtiquetasDaFolhaDeIdentificacao)
{
    TOcupLeito &b = abre(QStringLiteral("2"));
    // Gathers the texts of all pages, so the counts hold however the labels are spread over the
    // sheets.
    const auto textos = [&b] {
        QStringList t;
        for (const ReportPage &p : b.EtiquetaUTI()->prepare().pages)
            t << p.texts();
        return t;
    };
    b.EtiquetaClick();
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_EQ(mostrados[0], b.EtiquetaUTI());
    EXPECT_EQ(fechamentos, 1);
    // Eight labels (nine CID rows), each with its captions twice; again on the same board.
    for (int vez = 0; vez < 2; ++vez) {
        const QStringList t = textos();
        EXPECT_EQ(t.count(QStringLiteral("JOSÉ DA SILVA")), 16);
        EXPECT_EQ(t.count(QStringLiteral("Convênio:")), 16);
        EXPECT_EQ(t.count(QString::number(cps)), 16);
        // Prints again before the next pass. Were labels left over from the first run, the second
        // pass would count 32 and not 16.
        b.EtiquetaClick();
    }
}


TEST_F(EtiquetasLeito, FichaDeBeiraLeito)
{
    a.sql(QStringLiteral("UPDATE INTER4 SET A_ALA = (SELECT A_GRUPO FROM LEITOS WHERE LEITOS.LEITO = INTER4.LEITO)"));
    a.sql(QStringLiteral("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL, APELIDO) VALUES (1, 'HOSPITAL SANTA CLARA LTDA', 'SANTA CLARA')"));
    a.sql(QStringLiteral("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL, APELIDO) VALUES (2, 'UNIMED COOPERATIVA', 'UNIMED SAÚDE')"));
    TOcupLeito &b = abre(QStringLiteral("1"));
    b.FichaBeiraLeito(cps);
    ASSERT_EQ(mostrados.size(), 1u);
    TEtiquetaLeito &f = *b.EtiquetaLeito();
    // Type 5 is the one whose wording depends on the company parameter; type 9 stays the same with
    // N and S, and type 3 has no wording.
    const struct {
        const char *tipo, *neonatal, *palavra;
    } casos[] = {{"9", "N", "9-Pediátrico"}, {"9", "S", "9-Pediátrico"}, {"5", "N", "5-Psiquiatria"},
                 {"5", "S", "5-NeoNatal"},   {"8", "N", "8-Obstetrico"}, {"3", "S", ""}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + c.neonatal);
        a.sql(QStringLiteral("UPDATE CPS1 SET TIPOATEND1 = :T"), {{QStringLiteral("T"), QString::fromLatin1(c.tipo)}});
        a.ambiente.parametroEmpresa(QStringLiteral("PEDIATRIAPARANEONATAL"), QString::fromLatin1(c.neonatal));
        // The report runs again for each case without a new FichaBeiraLeito call, so it must read
        // the type and the parameter at each run. The value below is read after that run, which
        // sets it.
        const QStringList t = textosDoRelatorio(f);
        EXPECT_EQ(f.valor(QStringLiteral("w_TipoIntercao")), QString::fromUtf8(c.palavra));
        EXPECT_TRUE(t.contains(QStringLiteral("JOSÉ DA SILVA")));
        EXPECT_TRUE(t.contains(QStringLiteral("101-A")));
        EXPECT_TRUE(t.contains(QStringLiteral("MARIA")));
        EXPECT_TRUE(t.contains(QStringLiteral("RISCO DE TVP")));
        EXPECT_TRUE(t.contains(QStringLiteral("SANTA CLARA")));
    }
    // The insurer's company heads the sheet; the program's company comes back after it.
    a.sql(QStringLiteral("UPDATE CONVENIO SET EMPRESA = '2'"));
    // Closing the insurer's dataset makes the next run load the row again, with the company code
    // just written.
    a.ambiente.dados->Convenio().close();
    QStringList t = textosDoRelatorio(f);
    EXPECT_TRUE(t.contains(QStringLiteral("UNIMED SAÚDE")));
    EXPECT_FALSE(t.contains(QStringLiteral("SANTA CLARA")));
    EXPECT_EQ(a.ambiente.dados->Empresas().fieldByName("CODIGO").asInteger(), 1);
    // A company field that is not a code is left alone, not put into the query.
    a.sql(QStringLiteral("UPDATE CONVENIO SET EMPRESA = '2 OR 1=1'"));
    a.ambiente.dados->Convenio().close();
    t = textosDoRelatorio(f);
    EXPECT_TRUE(t.contains(QStringLiteral("SANTA CLARA")));

    // An attendance without bed movements: an empty sector, and nothing of the previous patient.
    const int outro = a.atendimento(a.paciente(QStringLiteral("RITA")));
    // Reuses the same report object, which is how values left from the earlier patient would show
    // up.
    b.FichaBeiraLeito(outro);
    t = textosDoRelatorio(f);
    EXPECT_TRUE(t.contains(QStringLiteral("RITA")));
    EXPECT_FALSE(t.contains(QStringLiteral("101-A")));
    EXPECT_FALSE(t.contains(QStringLiteral("JOSÉ DA SILVA")));
    EXPECT_EQ(f.valor(QStringLiteral("w_Leito")), QString());
}

TEST_F(EtiquetasLeito, LeitosVagos)
{
    // SetUp created a single ward, so this unfiltered query gives its code.
    const int clinica = a.sql(QStringLiteral("SELECT A_ALA FROM ALAS")).toInt();
    const int uti = a.ala(QStringLiteral("UTI"));
    a.leito(clinica, QStringLiteral("102"));
    a.leito(clinica, QStringLiteral("103"), QStringLiteral("S"), QStringLiteral("N")); // inactive
    const int l201 = a.leito(uti, QStringLiteral("201"));
    TOcupLeito &b = abre(QStringLiteral("1"));
    b.MapaDesocupacao();
    ASSERT_EQ(mostrados.size(), 1u);
    TMapaDesocupacao &m = *b.MapaDesocupacaoRelatorio();
    QStringList t = textosDoRelatorio(m);
    EXPECT_TRUE(t.contains(QStringLiteral("Relatório de Leitos Vagos")));
    const QStringList esperado{QStringLiteral("CLÍNICA"), QStringLiteral("102"), QStringLiteral("UTI"), QStringLiteral("201")};
    QStringList achado;
    // Keeps the expected texts and also the occupied and the inactive bed, so either of those
    // would spoil the comparison if printed. The order counts too: each ward comes before its
    // beds.
    for (const QString &s : t)
        if (esperado.contains(s) || s == u"101-A" || s == u"103")
            achado << s;
    EXPECT_EQ(achado, esperado);
    // Every active bed taken: nothing to print.
    a.interna(a.paciente(QStringLiteral("RITA")), a.sql(QStringLiteral("SELECT LEITO FROM LEITOS WHERE A_NOME = '102'")).toInt());
    a.interna(a.paciente(QStringLiteral("LUIS")), l201);
    EXPECT_TRUE(m.prepare().pages.empty());
}
