/*
 * Presses the three- and four-column print buttons of the label screen and compares the bytes that
 * reach the port, which is a file here. The layouts table drives two tests, one with labels
 * against the golden jobs and one without labels against the bare framing. In both,
 * preparaLayout() sets the parameters and user.ini and opens a new screen, and the grid is filled
 * after that. The other tests cover the pharmacist line, the width line and input that must stop a
 * job before the port is opened.
 */
#include "EtiquetaAmbiente.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"

#include <QDir>
#include <QFile>

namespace {

// The settings that choose each layout of the three-column button.
struct Layout {
    const char *nome;
    // A flat list that preparaLayout() reads in pairs, so a name without a value after it would be
    // skipped.
    QStringList parametros; // name, value, ...
    QString etiqueta;       // user.ini [etiqueta] lines
    bool tresColunas;
    QByteArray vazio;       // the job when no row asks for labels
    // The hint expected on the button after printing; null means the general USER.INI hint, of
    // which the test checks the beginning.
    const char *dica;
};

// The last entry sets ZebraGT420 as "gt420" does but turns the three columns off: the job then
// gains a "P1" and the hint stays the general one.
const Layout layouts[] = {
    {"zd230-s", {}, QStringLiteral("modeloZD230=S"), true, "N\r\n", nullptr},
    {"zd230-t", {}, QStringLiteral("modeloZD230=T"), true, "N\r\n", nullptr},
    {"gt420", {"ZebraGT420", "S"}, {}, true, "N\r\n", "Parametro: ZebraGT420 ativo"},
    {"gt800", {"Etiqueta3colunasGT800", "S"}, QStringLiteral("primeiralinha=5"), true, "P1\r\n",
     "Parametro: Etiqueta3colunasGT800 ativo"},
    {"11cm", {"Etiqueta3colunas11cm", "S"}, {}, true, "P1\r\n", "Parametro: Etiqueta3colunas11cm ativo"},
    {"10.3cm-zpl", {"Etiqueta3colunas10.3cm", "S"}, {}, true, "^XZ\r\n", "Parametro: Etiqueta3colunas10.3cm ativo"},
    {"padrao2", {"EtiquetaPadrao2", "S", "LarguraZebra", "S", "LarguraEtiqZebra", "800"}, QStringLiteral("primeiralinha=5"),
     true, "P1\r\n", nullptr},
    {"continua", {}, {}, true, "N\r\nP1\r\n", nullptr},
    {"2-colunas", {"ZebraGT420", "S"}, {}, false, "N\r\nP1\r\n", nullptr},
};

} // namespace

class ProgramasEPL2Test : public EtiquetaAmbiente {
protected:
    // A fresh screen with the layout's settings and no port file yet.
    void preparaLayout(const Layout &l)
    {
        // Both lists are emptied together because parametroEmpresa() adds to them in parallel. A
        // switch left from the previous layout could otherwise select the wrong program.
        a.ctx.VetorConfig.clear();
        a.ctx.VetorConfigVal.clear();
        // Without this, a layout that wrote nothing would be compared with the job of the one
        // before it.
        apagaPorta();
        for (qsizetype i = 0; i + 1 < l.parametros.size(); i += 2)
            parametroEmpresa(l.parametros[i], l.parametros[i + 1]);
        parametroEmpresa(QStringLiteral("CRFNOMEFARMACEUTICO"), QStringLiteral("CRF 12345 DRA. JULIANA PEREIRA LIMA"));
        userIni(l.etiqueta);
        // abre() replaces the screen, so the column choice, the margin and the grid rows have to
        // be set after it or they are lost.
        abre();
        tela->TresColunas = l.tresColunas;
        tela->MargemTopo = QStringLiteral("25");
    }
    // Four labels: two traceable ones of entry line 7, a row with a negative quantity between,
    // and two of a product; quotes and accents go out as typed.
    void gradePadrao()
    {
        // Row 1 prints as R007 twice and row 3 as 00007 twice, since type "1" ignores its key 9.
        // Four labels fill one row of three and leave a single label in the second, which
        // exercises the partly filled row too.
        linha(1, {"12", "DIPIRONA SODICA 500MG COMPRIMIDO", "L\"01", "31/05/27", "2", "2", "7"});
        linha(2, {"345", "SORO \"FISIO\" 0,9%", "AB", "01/01/28", "-1", "", ""});
        linha(3, {"7", "GAZE ESTÉRIL", "X9", "", "2", "1", "9"});
    }
};

TEST_F(ProgramasEPL2Test, EachThreeColumnLayoutWritesItsGoldenJob)
{
    for (const Layout &l : layouts) {
        SCOPED_TRACE(l.nome);
        preparaLayout(l);
        gradePadrao();
        ASSERT_NO_THROW(tela->BitBtn2Click());
        // When regrava() rewrites the file, golden() returns nothing and the comparison below
        // reports a difference; a run without the variable does the real check.
        regrava(QString::fromLatin1(l.nome), porta());
        EXPECT_EQ(porta(), golden(QString::fromLatin1(l.nome)));
        if (l.dica)
            EXPECT_EQ(tela->HintBitBtn2, QString::fromUtf8(l.dica));
        else
            EXPECT_TRUE(tela->HintBitBtn2.startsWith(QStringLiteral("USER.INI\n[impressao]\nportprint=LPT1\nPara 3 Colunas")));
    }
    // Messages are not cleared between layouts, so this one check covers the whole table.
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();
}

TEST_F(ProgramasEPL2Test, TheFourColumnButtonWritesOneJobPerRowOfFourInOneOpening)
{
    abre();
    tela->MgEsq4Via = QStringLiteral("10");
    gradePadrao();
    tela->BitBtn1Click();
    regrava(QStringLiteral("4-colunas"), porta());
    EXPECT_EQ(porta(), golden(QStringLiteral("4-colunas")));

    // A fifth label makes a second row, after the first on the same port: a file keeps both.
    linha(4, {"8", "LUVA", "L2", "02/02/29", "1"});
    tela->BitBtn1Click();
    // The second press replaces the file, as the first job would otherwise appear twice. Labels 1
    // to 4 repeat the golden job, and label 5 (00008) gets a job of its own with its own width
    // line and "P1".
    EXPECT_EQ(porta(), golden(QStringLiteral("4-colunas")) + QByteArray("q712\r\nN\r\nB30,0,0,1,1,6,30,N,\"00008\"\r\n\r\nA11,33,0,1,1,1,N,\"LUVA           \"\r\n\r\n"
                                  "A11,45,0,1,1,1,N,\"Lt:L2\"\r\n\r\nA11,57,0,1,1,1,N,\"Vc:02/02/29\"\r\n\r\nP1\r\n"));
}

TEST_F(ProgramasEPL2Test, WithNoLabelsEachProgramWritesOnlyItsFraming)
{
    for (const Layout &l : layouts) {
        SCOPED_TRACE(l.nome);
        preparaLayout(l);
        linha(1, {"12", "DIPIRONA", "L1", "31/05/27", "0"});
        linha(2, {"13", "GAZE", "L2", "31/05/27", ""});
        linha(3, {"14", "LUVA", "L3", "31/05/27", "-4"});
        tela->BitBtn2Click();
        EXPECT_EQ(porta(), l.vazio);
    }
    // The four-column button never opens the port: not even a missing key is asked about.
    apagaPorta();
    // The screen of the last layout is still open with its rows of no labels, so pressing the
    // button with an unusable port shows that the port is not touched.
    userIni({}, QStringLiteral("LPT1"));
    tela->BitBtn1Click();
    EXPECT_EQ(porta(), "<ausente>");
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(ProgramasEPL2Test, TheStockWithoutBarcodesLeavesThePharmacistOut)
{
    parametroEmpresa(QStringLiteral("CRFNOMEFARMACEUTICO"), QStringLiteral("CRF 1 DR. JOSE"));
    userIni(QStringLiteral("modeloZD230=S"));
    abre();
    linha(1, {"12", "DIPIRONA", "L1", "31/05/27", "1"});
    tela->BitBtn2Click();
    EXPECT_TRUE(porta().contains("A30,77,0,1,1,1,N,\"CRF 1 DR. JOSE\""));
    // Moves the same screen to stock 2, whose BARRAS is "N". Unlike linha(), the rows given here
    // carry their own row number and a blank row 0.
    tela->AbrePelaEntrada(QStringLiteral("2"), {{}, {"1", "12", "DIPIRONA", "L1", "31/05/27", "1", "1", "3"}});
    tela->BitBtn2Click();
    EXPECT_FALSE(porta().contains("CRF"));
    EXPECT_TRUE(porta().contains("A30,95,0,1,1,1,N,\"Lt:L1 Vc:31/05/27\""));
    // The user's full name is cut to 15 characters, which ends it in the middle of "SANTOS".
    EXPECT_TRUE(porta().contains("A30,113,0,1,1,1,N,\"Imp:ANA MARIA DOS S\""));
}

TEST_F(ProgramasEPL2Test, ThePadrao2WidthLineFollowsItsParameters)
{
    struct Caso {
        const char *largura;
        const char *etiqZebra;
        QByteArray inicio; // the first row's width line and "N"
        int mensagens;
    };
    // A blank LarguraZebra keeps 696 even though LarguraEtiqZebra says 800, and "S" takes the 800.
    // In the last two cases the width line goes out empty but its line break stays.
    const Caso casos[] = {
        {"", "800", "q696\r\nN\r\n", 0},
        {"S", "800", "q800\r\nN\r\n", 0},
        {"x", "0", "\r\nN\r\n", 0},
        {"S", "oito", "\r\nN\r\n", 2}, // told once per row, the job goes on
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.etiqZebra);
        a.ctx.VetorConfig.clear();
        a.ctx.VetorConfigVal.clear();
        // The prompter keeps its messages from case to case, and the count below is per case.
        a.prompter.shown.clear();
        parametroEmpresa(QStringLiteral("EtiquetaPadrao2"), QStringLiteral("S"));
        parametroEmpresa(QStringLiteral("LarguraZebra"), QString::fromLatin1(c.largura));
        parametroEmpresa(QStringLiteral("LarguraEtiqZebra"), QString::fromLatin1(c.etiqZebra));
        abre();
        // Four labels make two rows of three columns, so the width line must appear twice and a
        // bad width is reported twice.
        linha(1, {"12", "DIPIRONA", "L1", "31/05/27", "4"});
        tela->BitBtn2Click();
        EXPECT_TRUE(porta().startsWith(c.inicio)) << porta().left(20).toStdString();
        EXPECT_EQ(porta().count(c.inicio), 2);
        // Stops here on a wrong count, because the checks below read the first message.
        ASSERT_EQ(a.prompter.shown.size(), size_t(c.mensagens));
        if (c.mensagens) {
            EXPECT_EQ(a.prompter.shown[0].text, "Erro na configuração do parametro Largurazebra");
            EXPECT_EQ(a.prompter.shown[0].caption, "Erro em parametro");
            EXPECT_EQ(a.prompter.shown[0].kind, Prompter::Kind::Error);
        }
    }
}

TEST_F(ProgramasEPL2Test, ABadQuantityOrPortSendsNothing)
{
    abre();
    linha(1, {"12", "DIPIRONA", "L1", "31/05/27", "2"});
    // Row 1 is valid, yet it must not be printed either: the quantities are converted before the
    // port is opened.
    linha(2, {"13", "GAZE", "L2", "31/05/27", "x"});
    try {
        tela->BitBtn2Click();
        FAIL() << "printed a quantity \"x\"";
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(), "'x' não é um valor inteiro válido");
    }
    EXPECT_THROW(tela->BitBtn1Click(), DataError);
    EXPECT_EQ(porta(), "<ausente>");

    // With the quantity repaired, the port is the one remaining reason to stop. The screen is not
    // reopened, so the new port name has to be picked up by the press itself.
    tela->StringGrid1[2][ColunaEtiqueta::Quantidade] = QStringLiteral("1");
    userIni({}, QStringLiteral("LPT1"));
    EXPECT_THROW(tela->BitBtn2Click(), SilentAbort);
    // A single message also shows that the two quantity errors above were thrown without being
    // shown to the user.
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].contains(QStringLiteral("\"LPT1\" do parametro portprint")));
    EXPECT_EQ(porta(), "<ausente>");
}
