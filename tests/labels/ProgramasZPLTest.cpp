#include "EtiquetaAmbiente.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"

#include <functional>

class ProgramasZPLTest : public EtiquetaAmbiente {
protected:
    void SetUp() override
    {
        EtiquetaAmbiente::SetUp();
        parametroEmpresa(QStringLiteral("CRFNOMEFARMACEUTICO"), QStringLiteral("CRF 12345 DRA. JULIANA PEREIRA LIMA"));
        abre();
    }
    // Two traceable labels of entry line 7, a row with a negative quantity between, two labels
    // of product 7 whose name runs past 25 characters; quotes, carets and accents go out as typed.
    void gradePadrao()
    {
        linha(1, {"12", "DIPIRONA SODICA 500MG COMPRIMIDO", "L^01", "31/05/27", "2", "2", "7"});
        linha(2, {"345", "SORO \"FISIO\" 0,9%", "AB", "01/01/28", "-1", "", ""});
        linha(3, {" 7 ", "GAZE ESTÉRIL 7,5 X 7,5 CM 13 FIOS PACOTE", "X9", "", "2", "1", "9"});
    }
    void confere(const QString &nome)
    {
        regrava(nome, porta());
        EXPECT_EQ(porta(), golden(nome));
    }
    // An entry line in stock 1 of a product the database numbers; its sequence and the product.
    std::pair<int, int> linhaDeEntrada()
    {
        Database &z = a.dbs.zelva();
        EXPECT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO) VALUES (0, 'SORO', 1)"));
        const int produto = le(a.dbs.zelva(), QStringLiteral("SELECT MAX(NUMERO) FROM PRODUTOS")).toInt();
        EXPECT_DB(z.executeImmediate("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                                     "VALUES (0, '2026-12-01', '2026-12-01', 1, 7, '1', 1, 1)"));
        EXPECT_DB(z.executeImmediate(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO) "
                                                    "SELECT 0, MAX(NUMERO), %1, 1, 2 FROM ENTRA1")
                                         .arg(produto)));
        return {le(a.dbs.zelva(), QStringLiteral("SELECT MAX(SEQUENCIA) FROM ENTRA2")).toInt(), produto};
    }
};

TEST_F(ProgramasZPLTest, TheZplButtonWritesItsGoldenJobs)
{
    gradePadrao();
    tela->BitBtn3Click();
    confere(QStringLiteral("zpl-3-colunas"));

    // Two labels per format: the first format holds labels 1 and 2, the second 3 and 4.
    parametroEmpresa(QStringLiteral("Etiq3ColunaUsa2Col"), QStringLiteral("S"));
    tela->BitBtn3Click();
    confere(QStringLiteral("zpl-2-por-formato"));
    EXPECT_EQ(porta().count("^XA"), 2);
    EXPECT_FALSE(porta().contains("^FO596"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();
}

TEST_F(ProgramasZPLTest, TheOperatorOnLabelReplacesThePharmacistWhereTheInstallationAsksForIt)
{
    QFile config(QDir(a.dbs.folder()).filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(config.open(QIODevice::Append));
    config.write("[etiqueta]\ncnpjoperadornaetiqueta=11222333000181\n");
    config.close();
    a.ctx.setIniConfig(std::make_unique<IniFile>(config.fileName()));
    linha(1, {"12", "DIPIRONA", "L1", "31/05/27", "3"});
    struct Caso {
        const char *estoque;
        QList<QByteArray> linha118; // per column
    };
    const Caso casos[] = {
        {"1", {"^FO20,118^AB^FDImp:ANA MARIA DOS SANTOS^FS", "^FO322,118^AB^FDImp:ANA MARIA DOS SANTOS^FS",
               "^FO596,118^AB^FDImp:ANA MARIA DOS SANTOS^FS"}},
        // A stock without the pharmacist line keeps the operator on columns 1 and 2 only.
        {"2", {"^FO20,118^AB^FDImp:ANA MARIA DOS SANTOS^FS", "^FO322,118^AB^FDImp:ANA MARIA DOS SANTOS^FS"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.estoque);
        a.dados->Estoque().locate(QStringLiteral("ESTOQUE"), QString::fromLatin1(c.estoque));
        tela->BitBtn3Click();
        QList<QByteArray> linhas118;
        for (const QByteArray &l : porta().split('\n'))
            if (l.contains(",118^"))
                linhas118 << l.trimmed();
        EXPECT_EQ(linhas118, c.linha118);
        EXPECT_FALSE(porta().contains("CRF"));
    }
}

TEST_F(ProgramasZPLTest, TheTwoColumnWalkRunsRowsIntoEachOtherAndClosesEveryFormat)
{
    tela->TresColunas = false;
    tela->Altura = QStringLiteral("155");
    // Three labels of row 1, the third beside row 2's first; row 3 ("0") prints nothing; row 4's
    // single label is the last one of the grid and still gets its format closed.
    linha(1, {"12", "DIPIRONA SODICA 500MG COMPRIMIDO", " L1 ", "31/05/27", "3"});
    linha(2, {"345", "SORO", "AB", "01/01/28", "2"});
    linha(3, {"346", "LUVA", "CD", "01/01/29", "0"});
    linha(4, {"400", "GAZE", "EF", "01/01/30", "1"});
    tela->BitBtn3Click();
    confere(QStringLiteral("zpl-2-colunas"));
    EXPECT_EQ(porta().count("^XA"), porta().count("^XZ"));
    EXPECT_TRUE(porta().endsWith("^LL155\r\n^XZ\r\n"));

    // A row that the walk runs into with a code but no quantity stops it, and nothing is sent.
    apagaPorta();
    tela->StringGrid1[2][ColunaEtiqueta::Quantidade].clear();
    try {
        tela->BitBtn3Click();
        FAIL() << "printed through a row without quantity";
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(), "'' não é um valor inteiro válido");
    }
    EXPECT_EQ(porta(), "<ausente>");
}

TEST_F(ProgramasZPLTest, TheSecondPortButtonWritesItsGoldenJob)
{
    tela->MgEsq4Via = QStringLiteral("8");
    linha(1, {"#12", "DIPIRONA SODICA 500MG COMPRIMIDO", "L1", "31/05/27", "1"});
    linha(2, {"12", "GAZE ESTÉRIL 7,5 X 7,5 CM 13 FIOS PACOTE", "L2", "01/01/28", "2"});
    linha(3, {"#x", "LUVA", "L3", "01/01/28", "1", "2", "45"});
    a.dados->Estoque().locate(QStringLiteral("ESTOQUE"), 1);
    tela->BitBtn4Click();
    confere(QStringLiteral("zpl-segunda-porta"));
    EXPECT_TRUE(porta().contains("^FD#00012^FS"));
    EXPECT_TRUE(porta().contains("^FD000012^FS"));
    EXPECT_TRUE(porta().contains("^FDR045^FS"));

    // A code that is neither a number nor "#" and a number stops it.
    apagaPorta();
    tela->StringGrid1[3][ColunaEtiqueta::Tipo].clear();
    EXPECT_THROW(tela->BitBtn4Click(), DataError);
    EXPECT_EQ(porta(), "<ausente>");
}

TEST_F(ProgramasZPLTest, TheZd230ButtonNamesTheEntryLinesProductOrSendsEpl2)
{
    const auto [sequencia, produto] = linhaDeEntrada();
    // Entry line found (product 345), entry line missing, and a product code.
    linha(1, {"12", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1", "L1", "31/05/27", "1", "2", QString::number(sequencia)});
    linha(2, {"13", "SORO FISIOLOGICO", "L2", "01/01/28", "1", "2", "99999"});
    linha(3, {"123", "AMOXICILINA 500MG", "L3", "01/01/29", "1"});
    tela->BitBtn6Click();
    confere(QStringLiteral("zd230-zpl"));
    EXPECT_TRUE(porta().contains(("^FO10,85^AB^FD" + TextoFixo(QString::number(produto) + QStringLiteral("-ABCDEFGHIJKLMNOPQRST"), 25)
                                  + "^FS")
                                     .toLatin1()));
    EXPECT_TRUE(porta().contains("^FO270,85^AB^FD-SORO FISIOLOGICO      ^FS"));
    // The pharmacist is printed at 100 and again at 148.
    EXPECT_EQ(porta().count("CRF 12345 DRA. JULIANA PE"), 6);

    parametroEmpresa(QStringLiteral("modeloZD230"), QStringLiteral("S"));
    tela->BitBtn6Click();
    confere(QStringLiteral("zd230-epl2"));
    EXPECT_TRUE(porta().startsWith("N\r\nB40,1,0,1,2,6,35,N,\"R"));
    EXPECT_TRUE(porta().endsWith("P1\r\n"));
}

TEST_F(ProgramasZPLTest, WithNoLabelsEachButtonWritesOnlyItsFraming)
{
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        void (TImpEtiqueta::*botao)();
        QByteArray vazio;
    };
    const Caso casos[] = {
        {"ZPL", [] {}, &TImpEtiqueta::BitBtn3Click, ""},
        {"ZPL duas colunas", [this] { tela->TresColunas = false; }, &TImpEtiqueta::BitBtn3Click, ""},
        {"segunda porta", [] {}, &TImpEtiqueta::BitBtn4Click, ""},
        {"ZD230", [] {}, &TImpEtiqueta::BitBtn6Click, ""},
        {"ZD230 EPL2", [this] { parametroEmpresa(QStringLiteral("modeloZD230"), QStringLiteral("S")); },
         &TImpEtiqueta::BitBtn6Click, "N\r\n"},
        // One job per row: no row, no job.
        {"Quirsel", [] {}, &TImpEtiqueta::BotaoQuirselClick, "<ausente>"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        abre();
        apagaPorta();
        linha(1, {"12", "DIPIRONA", "L1", "31/05/27", "0"});
        linha(2, {"14", "LUVA", "L3", "31/05/27", "-4"});
        c.prepara();
        (tela.get()->*c.botao)();
        EXPECT_EQ(porta(), c.vazio);
    }
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();
}

TEST_F(ProgramasZPLTest, ABadQuantityOrAWindowsPortSendsNothing)
{
    using Botao = void (TImpEtiqueta::*)();
    const std::pair<const char *, Botao> botoes[] = {{"ZPL", &TImpEtiqueta::BitBtn3Click},
                                                     {"segunda porta", &TImpEtiqueta::BitBtn4Click},
                                                     {"ZD230", &TImpEtiqueta::BitBtn6Click},
                                                     {"Quirsel", &TImpEtiqueta::BotaoQuirselClick},
                                                     {"ARGOX", &TImpEtiqueta::BitBtn5Click}};
    linha(1, {"12", "DIPIRONA", "L1", "31/05/27", "2"});
    linha(2, {"13", "GAZE", "L2", "31/05/27", "dois"});
    for (const auto &[nome, botao] : botoes) {
        SCOPED_TRACE(nome);
        EXPECT_THROW((tela.get()->*botao)(), DataError);
        EXPECT_EQ(porta(), "<ausente>");
    }
    tela->TresColunas = false;
    EXPECT_THROW(tela->BitBtn3Click(), DataError);
    EXPECT_EQ(porta(), "<ausente>");

    // Without a port the ZPL programs fall back on "LPT2", which names nothing here: the user is
    // told which key to set.
    tela->StringGrid1[2][ColunaEtiqueta::Quantidade] = QStringLiteral("1");
    QFile::remove(QDir(a.dbs.folder()).filePath(QStringLiteral("user.ini")));
    for (const auto &[nome, botao] : botoes) {
        if (QByteArray(nome) == "ARGOX")
            continue;
        SCOPED_TRACE(nome);
        a.prompter.shown.clear();
        EXPECT_THROW((tela.get()->*botao)(), SilentAbort);
        ASSERT_EQ(mensagens().size(), 1);
        EXPECT_TRUE(mensagens()[0].contains(QStringLiteral("\"LPT2\" do parametro portprint"))) << mensagens()[0].toStdString();
    }
}
