/*
 * Checks the printed list of the notes shown on the export screen, both as laid-out pages and as a
 * spreadsheet. Each test writes entries or none, opens the screen, builds the report over it and
 * calls prepare. The report follows the screen's current filter, so a changed status needs
 * AplicaFiltroClick before the next prepare.
 */
#include "ImportaNotasAmbiente.h"

#include "integrations/TListaNotasEstoque.h"
#include "report/ReportDocument.h"
#include "support/PlanilhaDoRelatorio.h"

namespace {

class ListaNotasTest : public ImportaNotasAmbiente {
protected:
    // Joins the texts of all pages into one list, so a check need not know on which page a line
    // falls.
    QStringList textos(const ReportDocument &d)
    {
        QStringList t;
        for (const ReportPage &p : d.pages)
            t << p.texts();
        return t;
    }
};

TEST_F(ListaNotasTest, CentoEVinteNotasEmTresPaginasSomamTudo)
{
    double soma = 0;
    for (int i = 0; i < 120; ++i) {
        // Totals run from 10.25 to 129.25 and add up to 120 x 10.25 + 7140 = 8370. Quarters are
        // exact in binary, so the sum in double carries no error into the comparison.
        const double total = 10.25 + i;
        soma += total;
        grava({2000 + i, QString::number(3000 + i), total, {}, {}, {}, {}});
    }
    TImportaNotasEstoque &t = abre();
    TListaNotasEstoque rel(t, a.dados.get());
    const ReportDocument d = rel.prepare();
    EXPECT_GE(d.pageCount(), 3);
    EXPECT_EQ(rel.quantidade(), 120);
    EXPECT_EQ(rel.soma(), Decimal::fromDouble(soma));
    EXPECT_TRUE(textos(d).contains("TOTAL GERAL - QUANT.: 120 - 8.370,00")) << textos(d).join('|').toStdString();
    EXPECT_TRUE(d.pages.front().texts().contains("Listagem de Notas"));
    EXPECT_TRUE(d.pages.front().texts().contains("Importada"));
    // The headings print on the first page only.
    EXPECT_FALSE(d.pages.back().texts().contains("Fornecedor"));
}

// The spreadsheet of the list starts with its header row, and each note's cells stand under
// their headings: its dates as dates, its number and total as numbers, its document number as
// the text it is (an empty one keeping its column).
TEST_F(ListaNotasTest, PlanilhaComLinhaDeTitulosECadaCelulaSobSeuTitulo)
{
    grava({2301, "4711", 1234.5, {}, {}, {}, {}});
    // The second note has no document number and its own date, 12 March, to tell it from the
    // first, which keeps the default of 10 March.
    grava({2302, "", 80.25, {}, {}, {}, {}, QStringLiteral("1"), QDateTime(QDate(2031, 3, 12), QTime(0, 0))});
    TImportaNotasEstoque &t = abre();
    TListaNotasEstoque rel(t, a.dados.get());
    const XlsxReader::Sheet s = PlanilhaDoRelatorio(rel.prepare());
    ASSERT_TRUE(s.ok) << s.message.toStdString();
    EXPECT_EQ(s.rows.value(0), (QStringList{"Data", "Lanc.", "Documento", "Data Entrada", "Fornecedor", "Importada", "Total"}))
        << TextoDaPlanilha(s);
    using T = CelulaDaPlanilha::Tipo;
    const struct {
        int numero;
        QDate data;
        CelulaDaPlanilha documento;
        double total;
    } casos[] = {{2301, {2031, 3, 10}, {"Documento", T::Texto, QStringLiteral("4711")}, 1234.5}, {2302, {2031, 3, 12}, {"Documento", T::Vazia}, 80.25}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        // Finds the note by its number in column 2, "Lanc.". Row 1 holds the headings, so a valid
        // result is greater than 1.
        const int linha = LinhaDaPlanilha(s, 2, QString::number(c.numero));
        ASSERT_GT(linha, 1) << TextoDaPlanilha(s);
        // The 1 is the heading row, by which each expected cell finds its column; an empty
        // document must not shift the cells after it.
        ConfereLinhaDaPlanilha(s, 1, linha,
                               {{"Data", T::Data, c.data}, {"Lanc.", T::Numero, c.numero}, c.documento,
                                {"Data Entrada", T::Data, c.data}, {"Total", T::Numero, c.total}});
    }
}

TEST_F(ListaNotasTest, ListaVaziaImprimeCabecalhoETotalZero)
{
    TImportaNotasEstoque &t = abre();
    TListaNotasEstoque rel(t, a.dados.get());
    // With no notes the report still gives one page, with headings and a zero total.
    const ReportDocument d = rel.prepare();
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_TRUE(d.pages.front().texts().contains("Data Entrada"));
    EXPECT_TRUE(textos(d).contains("TOTAL GERAL - QUANT.: 0 - 0,00"));
}

TEST_F(ListaNotasTest, PersonalizadaSemColunaImportadaQuandoSoUmTipo)
{
    parametros.push_back({"ListaNotasPersonalizado", "S"});
    grava({2201, "55", 1234.5, {}, {}, {}, {}});
    TImportaNotasEstoque &t = abre();
    // With a single status chosen the column would repeat one value, so both its heading and its
    // "NÃO" disappear.
    t.status = TImportaNotasEstoque::Status::NaoImportados;
    t.AplicaFiltroClick();
    TListaNotasEstoque rel(t, a.dados.get());
    ReportDocument d = rel.prepare();
    EXPECT_FALSE(textos(d).contains("Importada"));
    EXPECT_FALSE(textos(d).contains("NÃO"));
    EXPECT_TRUE(textos(d).contains("TOTAL - 1.234,50"));

    t.status = TImportaNotasEstoque::Status::Todos;
    t.AplicaFiltroClick();
    // The same report object is prepared again and must pick up the new status, bringing the
    // column back.
    d = rel.prepare();
    EXPECT_TRUE(textos(d).contains("Importada"));
    EXPECT_TRUE(textos(d).contains("NÃO"));
}

} // namespace
