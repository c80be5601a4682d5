/*
 * Tests the report of medicines prescribed per professional, from the filter form down to the
 * printed rows. A fixture on top of LivroMovimentos inserts professionals, prescriptions and their
 * items, then drives a TFiltroMedPrescritor whose output goes to a recorder instead of a screen or
 * printer. The tests set the filter, call BotaoSaidaClick and compare the recorded fields with the
 * expected rows. The recorder keeps its list of calls between clicks, so within one test the order
 * of the clicks matters.
 */
#include "LivroMovimentos.h"

#include "stockreports/TFiltroMedPrescritor.h"
#include "stockreports/TListaMedPrescristor.h"

#include "support/SaidaGravada.h"
#include "support/ScriptedPrompter.h"

#include "base/SilentAbort.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/TTabFiltro.h"

#include <memory>

namespace {

// The literals hold accented letters, so they are decoded explicitly as UTF-8.
QString n(const char *t) { return QString::fromUtf8(t); }

// Prescriptions of March 2026 by two professionals: DRA. ANA prescribes dipirona at each of
// the five fixed intervals and at "6/6 hs", "8/8hs" and "8/8 HS" (none of the five as written);
// DR. BRUNO prescribes amoxicilina "8/8 hs" on the 31st at 23:50 and on 1 April.
struct Prescricoes : LivroMovimentos {
    int ana = 0, bruno = 0;
    // Declared before f, which receives a raw pointer to it: members are destroyed in reverse
    // order, so tab outlives the form.
    std::unique_ptr<TTabFiltro> tab;
    std::unique_ptr<TFiltroMedPrescritor> f;
    SaidaRelatorioGravada saida;
    ScriptedPrompter prompter;

    Prescricoes()
    {
        const auto medico = [&](const char *nome) {
            return fatura(n("INSERT INTO MEDICOS (A_MEDICOS, A_NOME) VALUES (0, :N) RETURNING A_MEDICOS"),
                          {{n("N"), n(nome)}})
                .toInt();
        };
        ana = medico("DRA. ANA");
        bruno = medico("DR. BRUNO");
        // The code is kept because all eight items below belong to this one prescription.
        const int n1 = nota(ana, QDateTime({2026, 3, 2}, {9, 0}));
        const struct {
            const char *posologia;
            int quantidade;
        } itens[] = {{"2/2 hs", 1}, {"3/3 hs", 1}, {"4/4 hs", 1}, {"8/8 hs", 2}, {"12/12 hs", 3},
                     {"6/6 hs", 5}, {"8/8hs", 7}, {"8/8 HS", 9}};
        for (const auto &i : itens)
            item(n1, "DIPIRONA 1 G", i.posologia, i.quantidade);
        // a second prescription of the same item adds to its sum
        item(nota(ana, QDateTime({2026, 3, 10}, {9, 0})), "DIPIRONA 1 G", "8/8 hs", 1);
        // Ten minutes before midnight on the last day of the period: it counts only if the filter
        // compares the date without the time. The next one, twenty minutes later, must stay out;
        // its 50 would add 150 to the sum.
        item(nota(bruno, QDateTime({2026, 3, 31}, {23, 50})), "AMOXICILINA 500 MG", "8/8 hs", 2);
        item(nota(bruno, QDateTime({2026, 4, 1}, {0, 10})), "AMOXICILINA 500 MG", "8/8 hs", 50);

        tab = std::make_unique<TTabFiltro>(*ambiente.sgbd);
        f = std::make_unique<TFiltroMedPrescritor>(*ambiente.dados, tab.get());
        f->setSaida(&saida);
        f->FormActivate();
        // Set after FormActivate, so that this fixed period is the one in force when a test
        // clicks.
        f->w_Data1 = QDate(2026, 3, 1);
        f->w_Data2 = QDate(2026, 3, 31);
    }
    int nota(int medico, const QDateTime &quando)
    {
        return fatura(n("INSERT INTO NOTAMED (A_NOTAMED, CODIGOCPS, A_MEDICOS, DATAHORA) VALUES (0, :C, :M, :D) "
                        "RETURNING A_NOTAMED"),
                      {{n("C"), cps}, {n("M"), medico}, {n("D"), quando}})
            .toInt();
    }
    void item(int notamed, const char *medicamento, const char *posologia, int quantidade)
    {
        fatura(n("INSERT INTO NOTAMED2 (SEQUENCIA, A_NOTAMED, MEDICAMENT, POSOLOGIA, QUANTIDADE) "
                 "VALUES (0, :N, :M, :P, :Q)"),
               {{n("N"), notamed}, {n("M"), n(medicamento)}, {n("P"), n(posologia)}, {n("Q"), quantidade}});
    }
    // "professional | medicine | posology | quantity" of each printed row.
    QStringList linhas() const
    {
        // Professionals come first, as a block, followed by the item rows. The three item columns
        // are joined by index, so each must have been recorded once per row.
        QStringList l;
        const QStringList prof = saida.de("w_Profissional");
        const QStringList med = saida.de("MEDICAMENT"), pos = saida.de("POSOLOGIA"), qtd = saida.de("QUANTIDADE");
        for (int i = 0; i < med.size(); ++i)
            l << med.at(i) + n(" | ") + pos.at(i) + n(" | ") + qtd.at(i);
        return prof + l;
    }
};

} // namespace

TEST(TFiltroMedPrescritor, QuantidadesPorPosologia)
{
    // The match is exact: a missing space, capitals, a leading space or an empty text all fall
    // back to 1, which leaves the quantity as it was entered.
    const struct {
        const char *posologia;
        int vezes;
    } casos[] = {{"2/2 hs", 12}, {"3/3 hs", 8}, {"4/4 hs", 6}, {"8/8 hs", 3}, {"12/12 hs", 2},
                 {"6/6 hs", 1}, {"8/8hs", 1},   {"8/8 HS", 1}, {"", 1},       {" 8/8 hs", 1}};
    for (const auto &c : casos)
        EXPECT_EQ(TListaMedPrescristor::Multiplicador(n(c.posologia)), c.vezes) << c.posologia;

    Prescricoes p;
    EXPECT_EQ(p.f->Caption, n("Profissional x Medicamento Prescrito"));
    p.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(p.saida.chamadas, QStringList{n("tela")});
    // Each quantity is multiplied by the daily doses and summed per posology: for "8/8 hs", 2 x 3
    // from the first prescription plus 1 x 3 from the second gives 9. Spellings that differ stay
    // on separate rows. Posologies sort as text, hence "12/12 hs" before "2/2 hs".
    EXPECT_EQ(p.linhas(), (QStringList{n("DR. BRUNO"), n("DRA. ANA"),
                                       n("AMOXICILINA 500 MG | 8/8 hs | 6"),
                                       n("DIPIRONA 1 G | 12/12 hs | 6"), n("DIPIRONA 1 G | 2/2 hs | 12"),
                                       n("DIPIRONA 1 G | 3/3 hs | 8"), n("DIPIRONA 1 G | 4/4 hs | 6"),
                                       n("DIPIRONA 1 G | 6/6 hs | 5"), n("DIPIRONA 1 G | 8/8 hs | 9"),
                                       n("DIPIRONA 1 G | 8/8 HS | 9"), n("DIPIRONA 1 G | 8/8hs | 7")}));
    EXPECT_TRUE(p.saida.textos.contains(n("Medicações Prescritas")));
    EXPECT_EQ(p.saida.de("w_DataInicial"), QStringList{n("01/03/2026")});
    EXPECT_EQ(p.saida.de("w_DataFinal"), QStringList{n("31/03/2026")});
    EXPECT_EQ(p.saida.doc.title, n("Relatório do QUANDEL"));
}

// The range of professionals, inclusive at both ends; codes that are no whole number are refused.
TEST(TFiltroMedPrescritor, FaixaDeProfissionais)
{
    // The dates go into the SQL as month/day/year.
    EXPECT_EQ(TFiltroMedPrescritor::LinhaFiltro({2026, 3, 1}, {2026, 3, 31}, std::make_pair(4, 9)),
              n("WHERE CAST(N.DATAHORA AS DATE)>='03/01/2026' and CAST(N.DATAHORA AS DATE)<='03/31/2026' "
                "AND (N.A_MEDICOS>=4 AND N.A_MEDICOS<=9)"));

    Prescricoes p;
    FaixaFiltro &m = p.f->Medicos();
    EXPECT_TRUE(m.Todos);
    // With all professionals selected, the ends are the lowest and highest codes; DRA. ANA was
    // inserted first.
    EXPECT_EQ(m.chave1.toInt(), p.ana);
    EXPECT_EQ(m.chave2.toInt(), p.bruno);
    m.TodosClick(false);
    EXPECT_TRUE(m.habilitada());
    // The same code at both ends narrows the range to one professional.
    m.SaiCodigo1(QString::number(p.bruno));
    m.SaiCodigo2(QString::number(p.bruno));
    p.f->BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    ASSERT_EQ(p.saida.chamadas, QStringList{n("impressora")});
    EXPECT_EQ(p.linhas(), (QStringList{n("DR. BRUNO"), n("AMOXICILINA 500 MG | 8/8 hs | 6")}));

    // The field takes the bad text without complaint; the refusal comes at the click, before any
    // output, so the count of calls stays at 1.
    m.SaiCodigo2(n("9 OR 1=1"));
    EXPECT_THROW(p.f->BotaoSaidaClick(FiltroRelatorio::TagTela), SilentAbort);
    EXPECT_EQ(p.saida.chamadas.size(), 1);

    // ticking "Todos" again brings the whole range back
    m.TodosClick(true);
    EXPECT_EQ(m.chave1.toInt(), p.ana);
    EXPECT_EQ(m.chave2.toInt(), p.bruno);
}
