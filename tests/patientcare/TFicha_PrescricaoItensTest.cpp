/*
 * Checks two parts of prescription printing: the sheet that adds up the individual items to
 * dispense, and the service that prints pending prescriptions by itself. The sheet tests write
 * kits and prescription lines, open a prescription by number, prepare it and read the computed
 * sections. The service tests pass a list of parts to Executa with a print callback, then read
 * NUMEROREF back from the medication lines. There a null mark means still to print, and a mark is
 * written only after the callback reports success.
 */
#include "AmbientePrescricao.h"

#include "documento/ImpressaoAutomaticaPrescricao.h"
#include "patientcare/TFicha_PrescricaoItens.h"
#include "report/ReportDocument.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QDateTime Dia10(QDate(2026, 3, 10), QTime(9, 15));

class FichaPrescricaoItensTest : public ::testing::Test {
protected:
    // The row goes in with key 0 and the key it really received is read back, so the tests assume
    // no numbers.
    int componente(const char *nome)
    {
        return a.fatura(QStringLiteral("INSERT INTO MATMED (CODIGOMM, A_NOME) VALUES (0, :N) RETURNING CODIGOMM"),
                        {{QStringLiteral("N"), QString::fromUtf8(nome)}})
            .toInt();
    }
    // Each component's text packs two columns: the first character goes to DISPENSAR, the second
    // to A_ATIVO. "S" has no second character and leaves A_ATIVO null, while "SN" means dispense S
    // and active N. The text must not be empty.
    int kit(const char *nome, const std::vector<std::pair<int, const char *>> &componentes)
    {
        const int k = a.kit(QString::fromUtf8(nome), false);
        for (const auto &[codigo, dispensar] : componentes)
            a.fatura(QStringLiteral("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, DISPENSAR, A_ATIVO) "
                                    "VALUES (0, :P, :C, :D, :A)"),
                     {{QStringLiteral("P"), k},
                      {QStringLiteral("C"), codigo},
                      {QStringLiteral("D"), QString::fromLatin1(dispensar).left(1)},
                      {QStringLiteral("A"), dispensar[1] ? QVariant(QString(QChar::fromLatin1(dispensar[1]))) : QVariant()}});
        return k;
    }
    QStringList itens() const
    {
        // Joins text and quantity so that one list comparison checks content, order and totals
        // together.
        QStringList t;
        for (const auto &i : ficha.ItensIndividuais())
            t << i.texto + QStringLiteral(" = ") + QString::number(i.quantidade);
        return t;
    }

    // Comes before ficha, which takes its transaction and data from it.
    AmbientePrescricao a;
    TFicha_PrescricaoItens ficha{a.ambiente.sgbd->TransFatura(), a.ambiente.dados.get()};
};

} // namespace

// Covers the four ways a component can be treated: summed, shown as not to be dispensed, dropped
// as inactive, or left out because its line is "if necessary" or does not say.
TEST_F(FichaPrescricaoItensTest, TheComponentsToDispenseForTheDay)
{
    const int seringa = componente("SERINGA 10ML");
    const int dipirona = componente("DIPIRONA 1G");
    const int agulha = componente("AGULHA 25X7");
    const int equipo = componente("EQUIPO MACRO");
    // The syringe is in both kits, so its total has to cross kits. The needle is marked not to
    // dispense and the infusion set is inactive.
    const int analgesia = kit("ANALGESIA", {{dipirona, "S"}, {seringa, "S"}, {agulha, "N"}, {equipo, "SN"}});
    const int antibiotico = kit("ANTIBIOTICO", {{seringa, "S"}});
    const int n = a.prescricao(a.cps1, a.medico, Dia10);
    const auto linha = [&](int k, const char *posologia, int quantidade, QVariant seNecessario) {
        a.medicacao(n, {{QStringLiteral("A_KITS"), k}, {QStringLiteral("MEDICAMENT"), QStringLiteral("X")},
                        {QStringLiteral("POSOLOGIA"), QString::fromUtf8(posologia)}, {QStringLiteral("QUANTIDADE"), quantidade},
                        {QStringLiteral("VIA"), QStringLiteral("EV")}, {QStringLiteral("SENECESSARIO"), seNecessario}});
    };
    // At 6/6 h a day has 24 / 6 = 4 doses. This line gives 1 x 4 = 4 of dipyrone and 4 syringes;
    // the next gives 2 x 4 = 8 more syringes.
    linha(analgesia, "6/6 h", 1, QStringLiteral("N"));
    linha(antibiotico, "6/6 h", 2, QStringLiteral("N"));
    linha(antibiotico, "8/8 h", 1, QVariant()) /* if-necessary unknown: not dispensed by the copy */;
    // An "if necessary" line is not counted, so no 12/12 h item may appear in the result.
    linha(analgesia, "12/12 h", 1, QStringLiteral("S"));

    ASSERT_TRUE(ficha.Abre(QString::number(n)));
    ASSERT_DB(ficha.prepare());
    // Items come in alphabetical order, not that of the kits. The needle keeps its row with
    // quantity 0 and a note, while the inactive infusion set has no row at all.
    EXPECT_EQ(itens(), (QStringList{QStringLiteral("AGULHA 25X7, 6/6 h(NÃO DISPENSAR) = 0"),
                                    QStringLiteral("DIPIRONA 1G, 6/6 h = 4"),
                                    QStringLiteral("SERINGA 10ML, 6/6 h = 12")}))
        << "the syringe of both kits at the same dosage: (1 + 2) lines x 4 doses";
}

TEST_F(FichaPrescricaoItensTest, SectionsShareOneCounterAndSuspendedLinesAreJustified)
{
    // The council of the prescriber decides the title: CRO gives the dental one expected below.
    a.fatura(QStringLiteral("UPDATE MEDICOS SET TIPOCONSELHO = 'CRO' WHERE A_MEDICOS = :M"), {{QStringLiteral("M"), a.medico}});
    const int n = a.prescricao(a.cps1, a.medico, Dia10, {{QStringLiteral("DATAHORAVALIDADE"), Dia10.addDays(1)}});
    a.linha(QStringLiteral("NOTAMEDDIETA"), n, {{QStringLiteral("DIETA"), QStringLiteral("Líquida")}});
    a.linha(QStringLiteral("NOTAMED12"), n,
            {{QStringLiteral("SEQUENCIA"), 1}, {QStringLiteral("SOLUCAO"), QStringLiteral("SF 0,9%")},
             {QStringLiteral("APRESENTACAO"), QStringLiteral("500ml")}});
    // Suspended, with user, date, reason and a route. The reason is expected to reach the
    // justification block under the row number 3 that the line gets from the shared counter.
    a.medicacao(n, {{QStringLiteral("MEDICAMENT"), QStringLiteral("DIPIRONA")}, {QStringLiteral("VIA"), QStringLiteral("EV")},
                    {QStringLiteral("QUANTIDADE"), 1}, {QStringLiteral("POSOLOGIA"), QStringLiteral("6/6h")},
                    {QStringLiteral("SUSPENSO"), QStringLiteral("S")}, {QStringLiteral("SUSPENSO_USER"), a.bruno},
                    {QStringLiteral("SUSPENSO_DATA"), QDateTime({2026, 3, 10}, {8, 0})},
                    {QStringLiteral("SUSPENSO_JUSTIF"), QStringLiteral("vômitos")}});
    ASSERT_TRUE(ficha.Abre(QString::number(n)));
    ReportDocument doc;
    ASSERT_DB(doc = ficha.prepare());
    ASSERT_EQ(ficha.Dieta().size(), 1u);
    // The number runs on across sections: diet 1, solution 2, medication 3.
    EXPECT_EQ(ficha.Dieta()[0].texto, QStringLiteral("1 - Líquida"));
    EXPECT_EQ(ficha.Solucoes()[0].texto, QStringLiteral("2 - Solução SF 0,9%, 500ml"));
    EXPECT_EQ(ficha.Medicacoes()[0].texto, QStringLiteral("3 - DIPIRONA, 6/6h, via EV (N.P.)"));
    EXPECT_TRUE(ficha.Medicacoes()[0].suspenso);
    EXPECT_EQ(ficha.Justificativas(), QStringLiteral("Número 3, Suspensa por: BRUNO 10/03/2026 08:00 : vômitos\n"));
    EXPECT_EQ(ficha.Titulo(), QStringLiteral("Prescrição Odontologica"));
    QStringList t;
    for (const ReportPage &p : doc.pages)
        t += p.texts();
    for (const char *esperado : {"Prescrição Odontologica", "Validade:", "Justificativas Medicações Suspensas:",
                                 "Ficha_PrescricaoItens", "MARIA DA SILVA", "Leito de Observação"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(t.contains(QStringLiteral("Itens individuais a serem dispensados"))) << "no kit, no components";
}

namespace {

class ImpressaoAutomaticaTest : public ::testing::Test {
protected:
    ImpressaoAutomaticaTest()
    {
        // Three prescriptions a minute apart, with five medication lines between them: three on
        // the first in parts 1, 2 and 2, one on the second without a part, one on the third in
        // part 1.
        for (int i = 0; i < 3; ++i)
            prescricoes.push_back(a.prescricao(a.cps1, a.medico, Dia10.addSecs(60 * i)));
        for (const auto &[p, parcela] : std::vector<std::pair<int, QVariant>>{
                 {prescricoes[0], 1}, {prescricoes[0], 2}, {prescricoes[0], 2}, {prescricoes[1], QVariant()}, {prescricoes[2], 1}})
            a.medicacao(p, {{QStringLiteral("MEDICAMENT"), QStringLiteral("X")}, {QStringLiteral("PARCELA"), parcela}});
    }
    // NUMEROREF of each line, in key order: "-" for null.
    QString marcas()
    {
        QStringList m;
        // Opens a transaction of its own at each call, apart from the one given to the service, so
        // it reads what is in the table at that moment.
        Transaction tr(a.ambiente.dbs.fatura());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT NUMEROREF FROM NOTAMED2 ORDER BY SEQUENCIA"));
        for (q.open(); !q.eof(); q.next())
            m << (q.field(0).isNull() ? QStringLiteral("-") : q.field(0).asString());
        tr.commit();
        return m.join(u' ');
    }
    // The pending list as the service gets it, one entry per prescription and part, so the five
    // lines make four entries. The third field tells whether the prescription is finalised, and
    // the last, left empty, is the mark.
    std::vector<ImpressaoAutomaticaPrescricao::Parte> lista()
    {
        const qint64 p0 = prescricoes[0], p1 = prescricoes[1], p2 = prescricoes[2];
        return {{p0, 1, QStringLiteral("S"), {}}, {p0, 2, QStringLiteral("S"), {}},
                {p1, std::nullopt, QStringLiteral("S"), {}}, {p2, 1, QStringLiteral("N"), {}}};
    }

    AmbientePrescricao a;
    std::vector<int> prescricoes;
};

} // namespace

TEST_F(ImpressaoAutomaticaTest, EachPendingPrescriptionPrintsOnceAndAllItsPartsAreMarked)
{
    std::vector<qint64> impressas;
    ImpressaoAutomaticaPrescricao servico(a.ambiente.sgbd->TransFatura(), [&](qint64 n) {
        impressas.push_back(n);
        return true;
    });
    // The first prescription has two parts in the list but is printed once, and the third is
    // skipped because its entries carry "N".
    EXPECT_EQ(servico.Executa(lista()), (std::vector<qint64>{prescricoes[0], prescricoes[1]}));
    EXPECT_EQ(impressas, (std::vector<qint64>{prescricoes[0], prescricoes[1]}))
        << "two parts of one prescription, one print; a prescription not finalised is left";
    // In key order, the three lines of the first prescription and the one of the second are
    // marked. The null part has to be matched as well, which a plain equality in SQL would miss.
    EXPECT_EQ(marcas(), QStringLiteral("0 0 0 0 -"));

    // The next tick's list shows the parts marked: nothing prints again.
    impressas.clear();
    // The list is built by hand, not read from the table, so the marks are copied into it here.
    // Zero is a real mark; only an empty value means pending.
    auto marcadas = lista();
    for (auto &p : marcadas)
        p.numeroref = 0;
    EXPECT_TRUE(servico.Executa(marcadas).empty());
    EXPECT_TRUE(impressas.empty());
}

TEST_F(ImpressaoAutomaticaTest, AFailedPrintMarksNothingAndTheNextTickPrintsIt)
{
    // Captured by reference, so clearing it later lets the same service object print.
    bool falha = true;
    std::vector<qint64> impressas;
    ImpressaoAutomaticaPrescricao servico(a.ambiente.sgbd->TransFatura(), [&](qint64 n) {
        if (falha) {
            Prompter::current().warning(QStringLiteral("Impressora desligada"));
            return false;
        }
        impressas.push_back(n);
        return true;
    });
    EXPECT_TRUE(servico.Executa(lista()).empty());
    EXPECT_EQ(marcas(), QStringLiteral("- - - - -"));
    // The callback warns each time it fails and two prescriptions were ready, so a single message
    // shows that the pass stopped at the first failure.
    EXPECT_EQ(a.ambiente.prompter.texts(), QStringList{QStringLiteral("Impressora desligada")}) << "told once";

    falha = false;
    // Nothing was marked by the failed pass, so the unchanged list yields both prescriptions.
    EXPECT_EQ(servico.Executa(lista()).size(), 2u);
    EXPECT_EQ(marcas(), QStringLiteral("0 0 0 0 -"));
}
