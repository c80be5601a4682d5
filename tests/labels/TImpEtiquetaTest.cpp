/*
 * Drives the label screen's logic without widgets. Each test takes an object from abre(), calls
 * the handlers a user would trigger, and reads the outcome from public state such as Caption,
 * StringGrid1 and Mostra, or from the messages and the database. Caption also works as the mode,
 * since the click rule depends on it. Ini files and company parameters are written before the
 * abre() that should see them, which is why some tests open a second or third object.
 */
#include "EtiquetaAmbiente.h"

#include <QDir>
#include <QFile>

class TImpEtiquetaTest : public EtiquetaAmbiente {
protected:
    // Returns n + 1 rows, because the titles travel as row 0 of the entry's list. Item i gets code
    // 100 + i, so with n = 2 the last row holds "102" and "ITEM 2".
    QList<QStringList> linhasDaEntrada(int n)
    {
        QList<QStringList> l{{QString(), "Codigo", "Descrição", "Lote", "Validade", "Quantidade", "Tipo", "Chave"}};
        for (int i = 1; i <= n; ++i)
            l.append({QString::number(i), QString::number(100 + i), QStringLiteral("ITEM %1").arg(i), "L", "31/05/27", "1",
                      "2", QString::number(i)});
        return l;
    }
    // Appends instead of rewriting, so a later call continues the section an earlier call left
    // open. A failed open ends this helper alone; the test goes on.
    void configIni(const QString &texto)
    {
        QFile f(QDir(a.dbs.folder()).filePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(texto.toUtf8());
    }
};

TEST_F(TImpEtiquetaTest, EachOpenerSetsTheCaptionTitlesAndRows)
{
    TImpEtiqueta &t = abre();
    t.AbrePelaEntrada(QStringLiteral("1"), linhasDaEntrada(2));
    EXPECT_EQ(t.Caption, "Impressão de Etiqueta");
    EXPECT_EQ(t.StringGrid1[0], (QStringList{"", "Codigo", "Descrição", "Lote", "Validade", "Quantidade", "Tipo", "Chave"}));
    EXPECT_EQ(t.StringGrid1[2], (QStringList{"2", "102", "ITEM 2", "L", "31/05/27", "1", "2", "2"}));
    // Two items fill rows 1 and 2, so row 3 is the first unused one. The entry leaves its number
    // column blank too, while the kit and menu openers number their empty rows.
    EXPECT_EQ(t.StringGrid1[3], (QStringList{"", "", "", "", "", "", "", ""}));

    // The kit after the entry: only row 1 keeps a quantity, without "Tipo" and "Chave", so the
    // label carries the kit number as a product code.
    t.AbrePeloPacote(77, QStringLiteral("KIT PARTO NORMAL"));
    EXPECT_EQ(t.Caption, "Impressão de Etiqueta - Pacote");
    EXPECT_EQ(t.StringGrid1[0], (QStringList{"", "Codigo", "Descrição", "Lote", "Validade", "Quantidade", "", ""}));
    EXPECT_EQ(t.StringGrid1[1], (QStringList{"1", "77", "KIT PARTO NORMAL", "", "", "1", "", ""}));
    // This row held item 102 from the entry, so the opener has to wipe old cells and not just
    // write row 1.
    EXPECT_EQ(t.StringGrid1[2], (QStringList{"2", "", "", "", "", "", "", ""}));
    // Code 77 is padded to five digits, and the rows without a quantity add no labels.
    EXPECT_EQ(ListaEtiquetas::monta(t.StringGrid1, true, CodigoProduto::CincoDigitosOuTexto).codigo, QStringList{"00077"});

    t.AbrePeloMenu();
    EXPECT_EQ(t.Caption, "Impressão de Etiqueta não Rastreável");
    EXPECT_EQ(t.StringGrid1[0], (QStringList{"", "Codigo", "Descrição", "Lote", "Validade", "Quantidade", "", ""}));
    EXPECT_EQ(t.StringGrid1[399], (QStringList{"399", "", "", "", "", "", "", ""}));
    t.FormClose();
    EXPECT_EQ(t.Caption, "Impressão de Etiqueta");
    // Closing resets the caption but leaves the row numbers in the grid.
    EXPECT_EQ(t.StringGrid1[399][0], "399");
}

TEST_F(TImpEtiquetaTest, AnEntryLongerThanTheGridIsToldSo)
{
    TImpEtiqueta &t = abre();
    // 399 items plus the title row fill the 400 grid rows exactly, so no message is due. With 401
    // items the message counts items without the titles, row 399 keeps code 100 + 399 = 499, and
    // the last two items are left out.
    t.AbrePelaEntrada(QStringLiteral("1"), linhasDaEntrada(399));
    EXPECT_TRUE(mensagens().isEmpty());
    t.AbrePelaEntrada(QStringLiteral("1"), linhasDaEntrada(401));
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].contains(QStringLiteral("401 itens"))) << mensagens()[0].toStdString();
    EXPECT_EQ(t.StringGrid1[399][1], "499");
    EXPECT_EQ(t.StringGrid1.size(), 400);
}

TEST_F(TImpEtiquetaTest, EntryLinesOnlyTakeQuantityAndKind)
{
    TImpEtiqueta &t = abre();
    struct Caso {
        QString caption;
        int coluna, destino;
    };
    // In entry mode the clicked columns lead to the quantity (5), except 6, which stays where it
    // is. The other two captions leave the clicked column alone.
    const Caso casos[] = {
        {TImpEtiqueta::CaptionEntrada, 2, 5}, {TImpEtiqueta::CaptionEntrada, 0, 5}, {TImpEtiqueta::CaptionEntrada, 7, 5},
        {TImpEtiqueta::CaptionEntrada, 6, 6}, {TImpEtiqueta::CaptionEntrada, 5, 5}, {TImpEtiqueta::CaptionMenu, 2, 2},
        {TImpEtiqueta::CaptionPacote, 1, 1},
    };
    for (const Caso &c : casos) {
        // The caption is the one thing changed between cases, so the click rule must read the mode
        // from it.
        t.Caption = c.caption;
        EXPECT_EQ(t.ColunaDoClique(c.coluna), c.destino) << c.caption.toStdString() << ' ' << c.coluna;
    }
}

TEST_F(TImpEtiquetaTest, TheLookupFillsTheRowAndACancelLeavesIt)
{
    TImpEtiqueta &t = abre();
    t.AbrePeloMenu();
    EXPECT_EQ(t.TipoConsulta(), "MatMed");
    // A null value is how a cancelled lookup arrives.
    t.ConsultaEscolhida(3, QVariant());
    EXPECT_EQ(t.StringGrid1[3], (QStringList{"3", "", "", "", "", "", "", ""}));
    // A code that yields no product must not be written either, or the row would show a number
    // without a description.
    t.ConsultaEscolhida(3, 999);
    EXPECT_EQ(t.StringGrid1[3][1], "");
    t.ConsultaEscolhida(3, 123);
    // A product fills code and description and leaves the quantity to the user; a kit, further
    // down, also gets quantity 1.
    EXPECT_EQ(t.StringGrid1[3], (QStringList{"3", "123", "AMOXICILINA 500MG", "", "", "", "", ""}));

    t.AbrePeloPacote(1, QStringLiteral("OUTRO"));
    EXPECT_EQ(t.TipoConsulta(), "Kits");
    t.ConsultaEscolhida(2, pacote);
    EXPECT_EQ(t.StringGrid1[2], (QStringList{"2", QString::number(pacote), "KIT PARTO NORMAL", "", "", "1", "", ""}));
}

TEST_F(TImpEtiquetaTest, SizeBoxesComeFromUserIniAndTheToggle)
{
    userIni(QStringLiteral("altura=300\nmgsuperior=12"));
    TImpEtiqueta &t = abre();
    EXPECT_EQ(t.Altura, "300");
    // The left margin is absent from the ini text above, so 5 is what applies without a setting.
    EXPECT_EQ(t.MargemEsquerda, "5");
    EXPECT_EQ(t.MargemTopo, "12");
    EXPECT_TRUE(t.Mostra.tamanhos);
    // The toggle replaces what came from user.ini: height 300 becomes 155 and top margin 12
    // becomes 30. Switching back gives 230 and 25, not the ini values.
    t.CheckBox1Click(false);
    EXPECT_EQ(std::tuple(t.Altura, t.MargemTopo, t.TresColunas), std::tuple(QString("155"), QString("30"), false));
    t.CheckBox1Click(true);
    EXPECT_EQ(std::tuple(t.Altura, t.MargemTopo, t.TresColunas), std::tuple(QString("230"), QString("25"), true));

    // EtiquetaPadrao2 is read once, at creation.
    parametroEmpresa(QStringLiteral("EtiquetaPadrao2"), QStringLiteral("S"));
    t.FormActivate();
    EXPECT_TRUE(t.Mostra.tamanhos);
    EXPECT_EQ(t.LayoutEscolhido(), LayoutTresColunas::Continua);
    TImpEtiqueta &u = abre();
    EXPECT_FALSE(u.Mostra.tamanhos);
    EXPECT_EQ(u.LayoutEscolhido(), LayoutTresColunas::Padrao2);
}

TEST_F(TImpEtiquetaTest, InstallationOptionsFollowTheCompanysTaxNumber)
{
    TImpEtiqueta &t = abre();
    EXPECT_TRUE(t.Mostra.quatroColunas && t.Mostra.tresColunas && t.Mostra.grupoConfiguracao);
    EXPECT_FALSE(t.Mostra.margemQuatroColunas);

    // The number shared by both keys stands second in this list, so the whole list has to be
    // searched. The leading line break keeps the section header off an unfinished last line.
    configIni(QStringLiteral("\n[etiqueta]\ncnpjsomentemargem=99888777000166,11222333000181\n"));
    TImpEtiqueta &m = abre();
    EXPECT_FALSE(m.Mostra.quatroColunas || m.Mostra.caixaTresColunas || m.Mostra.grupoConfiguracao);
    EXPECT_TRUE(m.Mostra.margemQuatroColunas && m.Mostra.tresColunas && m.Mostra.zplSegundaPorta);

    // Lands in the section opened by the previous append, so both keys now apply and the reduced
    // set also removes the three-column buttons. The number is punctuated here, so matching must
    // ignore punctuation.
    configIni(QStringLiteral("cnpjbotoesreduzidos=11.222.333/0001-81\n"));
    TImpEtiqueta &r = abre();
    EXPECT_FALSE(r.Mostra.quatroColunas || r.Mostra.tresColunas || r.Mostra.zplSegundaPorta);
}

TEST_F(TImpEtiquetaTest, ZeroingKeepsEmptyQuantitiesEmpty)
{
    TImpEtiqueta &t = abre();
    // The values start at column 1, which puts the fifth one in the quantity column.
    linha(1, {"12", "A", "", "", "4"});
    linha(2, {"13", "B", "", "", ""});
    linha(3, {"14", "C", "", "", "-2"});
    t.ZerarQuantidadesClick();
    EXPECT_EQ(t.StringGrid1[1][5], "0");
    EXPECT_EQ(t.StringGrid1[2][5], "");
    // A negative quantity becomes zero like a positive one; a blank is the sole case kept.
    EXPECT_EQ(t.StringGrid1[3][5], "0");
}

TEST_F(TImpEtiquetaTest, APostedPrinterSettingIsCommitted)
{
    TImpEtiqueta &t = abre();
    t.PageControl1Change();
    Dataset &c = t.ConfigEtiqueta;
    c.append();
    c.fieldByName("INDICE").setValue(1);
    c.fieldByName("MODELO").setValue(QStringLiteral("ZEBRA GT 420"));
    c.fieldByName("GAP").setValue(3);
    ASSERT_DB(c.post());
    c.append();
    c.fieldByName("INDICE").setValue(2);
    c.fieldByName("MODELO").setValue(QStringLiteral("QUIRSEL"));
    ASSERT_DB(c.post());
    // Queried through the test's database handle and not the dataset, so a row still held only in
    // the dataset would not be found.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT MODELO || '/' || GAP FROM CONFIGETIQUETA WHERE INDICE = 1").toString(), "ZEBRA GT 420/3");
    // Reopened newest first.
    EXPECT_EQ(c.fieldByName("INDICE").asInteger(), 2);
    // Removes the current record, which is INDICE 2 after the reopening, and so leaves one row.
    ASSERT_DB(c.remove());
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM CONFIGETIQUETA").toInt(), 1);
}
