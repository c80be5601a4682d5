// The occupancy summary: rates, restricted beds, covid and children per ward, and the
// hospital's totals, age bands and insurer shares.

#include "AmbienteInternados.h"

#include "core/FuncoesData.h"
#include "patientcare/TFiltroInterDep.h"
#include "patientcare/TListaPacIntQtde.h"

#include <gtest/gtest.h>

// Checks the static helpers by themselves, without a database. Both rates return a fixed text when
// the number of beds is zero instead of dividing: the ward's is \"0\" and the hospital's \"0%\". A
// rate above 100 is not capped: 1200 patients over 1000 beds print as 120,00%.
TEST(TListaPacIntQtde, RatesAndAgeBands)
{
    EXPECT_EQ(TListaPacIntQtde::TaxaAla(17, 20), QStringLiteral(" 85,00%"));
    EXPECT_EQ(TListaPacIntQtde::TaxaAla(3, 0), QStringLiteral("0"));
    EXPECT_EQ(TListaPacIntQtde::TaxaAla(1, 3), QStringLiteral(" 33,33%"));
    EXPECT_EQ(TListaPacIntQtde::TaxaHospital(5, 0), QStringLiteral("0%"));
    EXPECT_EQ(TListaPacIntQtde::TaxaHospital(1200, 1000), QStringLiteral(" 120,00%"));
    // The ages sit on both sides of band edges: 14 closes band 0 and 15 opens band 1, 18 and 19
    // part bands 1 and 2, 58 and 59 part bands 9 and 10. The last band has no upper limit, so 90
    // falls in it too.
    const std::pair<int, int> faixas[] = {{0, 0},  {14, 0}, {15, 1}, {18, 1}, {19, 2},  {23, 2},
                                          {24, 3}, {53, 8}, {54, 9}, {58, 9}, {59, 10}, {90, 10}};
    for (const auto &[idade, faixa] : faixas)
        EXPECT_EQ(TListaPacIntQtde::FaixaEtaria(idade), faixa) << idade;
}

namespace {

// Five inpatients whose wards, sexes, ages, insurers and covid codes are spread so that the totals
// can be worked out by hand. The tests drive the report through its filter screen, as a user
// would, and read both the recorded texts and the report's own counters.
class Quantitativo : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.interna(QStringLiteral("ANA"), h.c1, 8);
        h.interna(QStringLiteral("BRUNO"), h.c2, 7, [](AmbienteInternados::Paciente &p) { p.sexo = QStringLiteral("M"); });
        h.interna(QStringLiteral("EVA"), h.uti, 1, [](AmbienteInternados::Paciente &p) { p.nascimento = std::nullopt; p.coronavirus = QStringLiteral("C"); });
        // Birth dates relative to today keep CARLA at 10 and DIEGO at 59 whatever day the test
        // runs. DIEGO is exactly at the first age of the last band.
        h.interna(QStringLiteral("CARLA"), h.p1, 3, [](AmbienteInternados::Paciente &p) { p.convenio = 2; p.nascimento = QDate::currentDate().addYears(-10); p.coronavirus = QStringLiteral("S"); });
        h.interna(QStringLiteral("DIEGO"), h.s1, 0, [](AmbienteInternados::Paciente &p) { p.convenio = 2; p.nascimento = QDate::currentDate().addYears(-59); p.sexo = QStringLiteral("M"); });
        h.cria();
        filtro = std::make_unique<TFiltroInterDep>(*h.a.ambiente.dados, h.tab.get());
        // The output is replaced by a recorder before any run, so that the texts land in `saida`
        // for the tests to search.
        filtro->setSaida(&saida);
        filtro->CaixaClick(QStringLiteral("Qtde"), true);
    }

    QStringList lanca()
    {
        filtro->LancaClick(FiltroRelatorio::TagTela);
        return saida.textos;
    }

    // The filter keeps a pointer to the recorder and uses the environment's data, so it is
    // declared last and destroyed first.
    AmbienteInternados h;
    SaidaRelatorioGravada saida;
    std::unique_ptr<TFiltroInterDep> filtro;
};

} // namespace

TEST_F(Quantitativo, WardFootersAndHospitalTotals)
{
    const QStringList t = lanca();
    const TListaPacIntQtde &r = filtro->ListaPacIntQtde();
    // Clinical ward: 3 of 4 beds; paediatrics 1 of 2; surgery 1 of 3, two of them restricted.
    EXPECT_TRUE(t.contains(QStringLiteral(" 75,00%")));
    EXPECT_TRUE(t.contains(QStringLiteral(" 50,00%")));
    EXPECT_TRUE(t.contains(QStringLiteral(" 33,33%")));
    EXPECT_EQ(t.count(QStringLiteral("c/ Restrições:")), 1) << "only the ward with restricted beds says so";
    // Restricted beds, covid and symptomatic patients are counted apart. EVA and CARLA have
    // different covid codes, so each of the two covid totals gets one patient.
    EXPECT_EQ(r.totalRestricoes, 2);
    EXPECT_EQ(r.totalOcupados, 5);
    EXPECT_EQ(r.totalCovid, 1);
    EXPECT_EQ(r.totalSintomaticos, 1);
    EXPECT_EQ(t.count(QStringLiteral("Crianças Internadas: ")), 2) << "the clinical ward (EVA, age 0) and paediatrics";
    // The divisor is the sum of the wards' beds, 4 + 2 + 3 = 9, and 5 / 9 gives 55,56%.
    EXPECT_TRUE(t.contains(QStringLiteral(" 55,56%"))) << "5 of the hospital's 9 internment beds";
    EXPECT_EQ(r.feminino, 3);
    // BRUNO and DIEGO. ANA, EVA and CARLA make up the three women.
    EXPECT_EQ(r.outroSexo, 2);
    // An empty birth date is age 0: EVA joins CARLA in the first band, not the last.
    EXPECT_EQ(r.faixas[0], 2);
    EXPECT_EQ(r.faixas[10], 1) << "DIEGO, 59";
    EXPECT_EQ(r.faixas[size_t(TListaPacIntQtde::FaixaEtaria(CalculaIdade(QDate(1970, 5, 20), QDate::currentDate())))], 2)
        << "ANA and BRUNO, born 1970";
    // Each name is padded to 35 columns to keep the figures aligned. The shares are of the five
    // inpatients: ANA, BRUNO and EVA are 3 / 5 = 60%, CARLA and DIEGO 2 / 5 = 40%.
    EXPECT_EQ(r.linhasConvenios,
              QStringList({QStringLiteral("UNIMED").leftJustified(35) + QStringLiteral("   3   60%"),
                           QStringLiteral("SUS").leftJustified(35) + QStringLiteral("   2   40%")}));
}

TEST_F(Quantitativo, KindOfWardDecidesWhichBedsAreActive)
{
    // The kind changes which beds are counted in the divisor, but not which patients are counted
    // above it. The hospital's rate therefore becomes 5 / 1 = 500%, while wards with no bed of
    // that kind fall back to the zero text.
    filtro->w_TipoLeito = 2;
    const QStringList t = lanca();
    EXPECT_FALSE(t.contains(QStringLiteral(" 75,00%"))) << "internment wards have no emergency bed: rate 0";
    EXPECT_FALSE(t.contains(QStringLiteral(" 33,33%")));
    EXPECT_TRUE(t.contains(QStringLiteral(" 500,00%"))) << "5 patients over the one emergency bed";
}

TEST_F(Quantitativo, SummaryBandFollowsItsBoxAndRunsStartFromZero)
{
    filtro->CaixaClick(QStringLiteral("CheckBox5"), false);
    QStringList t = lanca();
    EXPECT_FALSE(t.contains(QStringLiteral("Distribuição de Pacientes por Faixa Etária")));
    filtro->CaixaClick(QStringLiteral("CheckBox5"), true);
    t = lanca();
    EXPECT_TRUE(t.contains(QStringLiteral("Distribuição de Pacientes por Faixa Etária")));
    // The filter hands out the same report object's counters after both runs. If the second run
    // added to the first, the total here would be 10 and the insurers' lines would be doubled.
    EXPECT_EQ(filtro->ListaPacIntQtde().totalOcupados, 5) << "a second run counts again from zero";
    EXPECT_EQ(filtro->ListaPacIntQtde().linhasConvenios.size(), 2);
}
