/*
 * Checks how infusion volumes are worked out for chemotherapy drugs, and how a screen lists a
 * day's drugs, prints their label and opens a web page for them. The first test calls the
 * calculation directly with a table of cases. The fixture then stores one protocol with three
 * drugs, and its tests set the screen's fields, run the query and act on the listed lines. The
 * last test builds its own environment because the fixture configures a web host. Messages, typed
 * answers and opened addresses are read back from the test environment.
 */
#include "AmbientePrescricao.h"

#include "core/ServicosExternos.h"
#include "patientcare/Tprescricaoquimio.h"
#include "patientcare/VolumesQuimio.h"
#include "report/ReportDocument.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(VolumesQuimioTest, EachDrugsVolumeIsItsDoseTimesTheFactorWrittenAsItIs)
{
    // The table holds two rules. A chloride takes the factor itself as its volume, with two
    // decimals: 250 gives "250,00" whatever the dose. Other drugs multiply dose by factor and drop
    // trailing zeros: 5.25 x 2 gives "10,5". For 15 UN and 0.333 the expected 4.95 is 15 x 0.33,
    // so the factor counts with two decimals. A zero, negative or absent factor, or a dosage
    // without a number, gives a plain "0".
    const struct {
        const char *nome, *posologia;
        std::optional<double> fator;
        const char *volume, *soma;
    } casos[] = {
        {"CLORETO DE SODIO 0,9%", "250 ML", 250, "250,00", "250"},
        {"cloreto de potássio", "10 ML", 2.5, "2,50", "2.5"},
        {"CISPLATINA", "50MG", 2, "100", "100"},
        {"CISPLATINA", "0,25 mg", 2, "0,5", "0.5"},
        {"DOXORRUBICINA", "5.25 MG", 2, "10,5", "10.5"},
        {"BLEOMICINA", "15 UN", 0.333, "4,95", "4.95"},
        {"CISPLATINA", "50MG", 0, "0", "0"},
        {"CLORETO DE SODIO", "250 ML", 0, "0", "0"},
        {"CISPLATINA", "50MG", -1, "0", "0"},
        {"CISPLATINA", "50MG", std::nullopt, "0", "0"},
        {"CISPLATINA", "conforme protocolo", 2, "0", "0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.nome) + " " + c.posologia);
        const VolumesQuimio::Linha l = VolumesQuimio::Calcula(QString::fromUtf8(c.nome), QString::fromUtf8(c.posologia), c.fator);
        EXPECT_EQ(l.volume, QString::fromUtf8(c.volume));
        // The number kept for the total is compared apart from the printed text, because the text
        // has a decimal comma and may carry padding zeros: "250,00" against 250.
        EXPECT_EQ(l.soma.toString(), QString::fromUtf8(c.soma));
        // The dosage appears as it was typed, so "0,25 mg" and "5.25 MG" keep their own separator
        // and case. Only the name is limited, to 30 characters.
        EXPECT_EQ(l.texto, QString::fromUtf8(c.nome).left(30) + QStringLiteral(": ") + QString::fromUtf8(c.posologia) + u' '
                               + QString::fromUtf8(c.volume) + QStringLiteral("mL"));
    }
}

namespace {

const QDate Dia(2026, 3, 10);

class QuimioterapiaTest : public ::testing::Test {
protected:
    QuimioterapiaTest()
    {
        // DATA3 is the day the tests query, and DATA1 lies 14 days earlier. RETURNING hands back
        // the stored number, which the drug lines and the expected address need.
        protocolo = a.fatura(QStringLiteral("INSERT INTO NOTAMED_ONCOLOGIA1 (PROTOCOLO, CODIGOCPS, DATA1, DATA3) "
                                            "VALUES (0, :C, :D1, :D3) RETURNING PROTOCOLO"),
                             {{QStringLiteral("C"), a.cps1}, {QStringLiteral("D1"), Dia.addDays(-14)}, {QStringLiteral("D3"), Dia}})
                        .toInt();
        a.fatura(QStringLiteral("INSERT INTO PQT (INDICE, DESCRICAO) VALUES (1, 'CICLO 1')"));
        // Stores one drug as product, kit and protocol line. The dilution factor sits on the
        // product while the line names only the kit, so a volume can be found only by going from
        // line to kit to product.
        const auto droga = [&](const char *nome, const char *posologia, double fator) {
            const int p = a.produto(QString::fromUtf8(nome));
            a.zelva(QStringLiteral("UPDATE PRODUTOS SET FATORDILUICAO = :F WHERE NUMERO = :N"),
                    {{QStringLiteral("F"), fator}, {QStringLiteral("N"), p}});
            const int k = a.kit(QString::fromUtf8(nome), false, {p});
            a.fatura(QStringLiteral("INSERT INTO NOTAMED_ONCOLOGIA2 (INDICE, PROTOCOLO, PACOTE, PQT, POSOLOGIA, VIA, TEMPO_INFUSAO) "
                                    "VALUES (0, :P, :K, 1, :POS, 'EV', '2 h')"),
                     {{QStringLiteral("P"), protocolo}, {QStringLiteral("K"), k}, {QStringLiteral("POS"), QString::fromUtf8(posologia)}});
        };
        // These give 0,25 x 2 = 0,5, then 5,25 x 2 = 10,5, then 250 for the chloride: 261 mL in
        // total, the figure the label test expects.
        droga("CISPLATINA", "0,25MG", 2);
        droga("DOXORRUBICINA", "5,25 MG", 2);
        droga("CLORETO DE SODIO 0,9%", "250 ML", 250);
        // Links the user to a doctor, whose name and CRM the label shows when this user's code is
        // typed for the handler.
        a.fatura(QStringLiteral("UPDATE USUARIOS SET MEDICO = :M WHERE CODIGO = :U"),
                 {{QStringLiteral("M"), a.medico}, {QStringLiteral("U"), a.ana}});
        tela.Data = Dia;
    }

    // Must stay declared before the screen, whose initialiser takes its transactions and data from
    // here. Members are also destroyed in reverse order, so the screen goes first.
    AmbientePrescricao a{QStringLiteral("[main]\nipweb=10.0.0.5:8080")};
    Tprescricaoquimio tela{a.ambiente.sgbd->TransFatura(), a.ambiente.sgbd->TransZelva(), a.ambiente.dados.get()};
    int protocolo = 0;
};

} // namespace

TEST_F(QuimioterapiaTest, TheDaysLinesTheLabelAndItsResponsibles)
{
    tela.NomePaciente = QStringLiteral("Maria da Silva");
    tela.ProcessarConsultaClick();
    EXPECT_EQ(tela.TABELA.rowCount(), 3);
    EXPECT_EQ(tela.TABELA.fieldByName("NOMEPACIENTE").asString(), QStringLiteral("MARIA DA SILVA"));

    // The answers are used in order: the first is for the pharmacist, the second for the handler.
    // The bad first code gives one message and leaves the pharmacist's caption bare, yet printing
    // goes on and returns true.
    a.ambiente.prompter.inputs = {QStringLiteral("12a"), QString::number(a.ana)};
    ASSERT_TRUE(tela.ImprimirEtiquetaClick());
    EXPECT_EQ(tela.Etiqueta.Medicamentos,
              (QStringList{QStringLiteral("CISPLATINA: 0,25MG 0,5mL"), QStringLiteral("DOXORRUBICINA: 5,25 MG 10,5mL"),
                           QStringLiteral("CLORETO DE SODIO 0,9%: 250 ML 250,00mL")}));
    EXPECT_EQ(tela.Etiqueta.VT, QStringLiteral("VT: 261 mL"));
    EXPECT_EQ(tela.Etiqueta.FarmResp, QStringLiteral("Farm Resp.:")) << "a code that is not a number is refused";
    EXPECT_EQ(a.ambiente.prompter.texts(), QStringList{QStringLiteral("Código de usuário inválido: 12a")});
    EXPECT_EQ(tela.Etiqueta.RespManip, QStringLiteral("Resp Manip.:DR. PAULO ROCHA - CRM:12345:MG"));
    EXPECT_EQ(tela.Etiqueta.Via, QStringLiteral("EV"));
    ReportDocument doc;
    ASSERT_DB(doc = tela.Etiqueta.prepare());
    EXPECT_TRUE(doc.pages.front().texts().contains(QStringLiteral("VT: 261 mL")));

    // A day that is no administration day lists nothing.
    tela.Data = Dia.addDays(1);
    // The query has to run again after the date changes, since the printing below works on the
    // lines it loaded.
    tela.ProcessarConsultaClick();
    EXPECT_EQ(tela.TABELA.rowCount(), 0);
    EXPECT_FALSE(tela.ImprimirEtiquetaClick());
}

TEST_F(QuimioterapiaTest, TheOncologyPageOpensAtTheConfiguredHost)
{
    tela.Atendimento = QString::number(a.cps1);
    tela.ProcessarConsultaClick();
    // Counting from the current size keeps the check independent of addresses opened earlier in
    // the same run.
    const int antes = int(EnderecosAbertos().size());
    tela.DBGrid1DblClick();
    ASSERT_EQ(int(EnderecosAbertos().size()), antes + 1);
    EXPECT_EQ(EnderecosAbertos().last(),
              QStringLiteral("http://10.0.0.5:8080/calvori/fichas/presc_oncologia.asp?PROTOCOLO=%1&CODIGOCPS=%2&LOG=N")
                  .arg(protocolo)
                  .arg(a.cps1));
}

TEST(QuimioterapiaSemIpTest, WithoutTheHostNothingOpens)
{
    // Built without the ini text the fixture passes, so no web host is configured.
    AmbientePrescricao a;
    Tprescricaoquimio tela(a.ambiente.sgbd->TransFatura(), a.ambiente.sgbd->TransZelva(), a.ambiente.dados.get());
    const int antes = int(EnderecosAbertos().size());
    tela.DBGrid1DblClick();
    EXPECT_EQ(int(EnderecosAbertos().size()), antes);
    EXPECT_EQ(a.ambiente.prompter.texts(),
              QStringList{QStringLiteral("Por favor definir a configuração do IP WEB no config em MAIN, Parametro: classificacao=IP")});
}
