/*
 * Checks the report that compares what an attendance consumed and returned with what is billed for
 * it, and the report that prints a plain list of texts. The fixture fills the stock and billing
 * databases with groups, entries, prices, issues and a return, then loads the attendance into the
 * audit screen. The report takes its attendance, period and title from that screen: Prepara reads
 * it and may ask about the dates, Calcula builds the rows, and Imprime hands a finished document
 * to a callback. The sums by group, class, type and whole report are then taken from those rows,
 * so they are read after the calculation.
 */
#include "AmbienteAuditoria.h"

#include "patientcare/TAuditConta.h"
#include "patientcare/TLista_Cobrado_Dev_CPS.h"
#include "patientcare/TRelAuditoria.h"
#include "report/ReportDocument.h"

#include <gtest/gtest.h>

namespace {

// MARIA's attendance with a syringe that never entered the stock (group DESCARTAVEIS), gloves
// (group LUVAS, both class MATERIAIS) and dipirona (class MEDICAMENTOS, group ANALGESICOS)
// issued on 1 March, and one dipirona back on 2 March. Dipirona has the insurer's own price;
// the others the hospital's latest list price.
class TLista_Cobrado_Dev_CPSTest : public ::testing::Test {
protected:
    // The screen and the report share the environment's two transactions and its data module. The
    // rows are written first and the attendance is loaded last.
    TLista_Cobrado_Dev_CPSTest()
        : tela(a.ambiente.sgbd->TransZelva(), a.ambiente.sgbd->TransFatura(), a.ambiente.dados.get()),
          relatorio(a.ambiente.sgbd->TransZelva(), a.ambiente.sgbd->TransFatura(), a.ambiente.dados.get())
    {
        // Creates a group and moves the given products into it. The key goes in as 0 and the one
        // really stored is read back with RETURNING, because the products need it.
        const auto grupo = [&](const char *nome, std::initializer_list<int> produtos) {
            const int g = a.zelva(QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME) VALUES (0, :N) RETURNING A_GRUPO"),
                                  {{QStringLiteral("N"), QString::fromLatin1(nome)}})
                              .toInt();
            for (int p : produtos)
                a.zelva(QStringLiteral("UPDATE PRODUTOS SET GRUPO = :G WHERE NUMERO = :P"),
                        {{QStringLiteral("G"), g}, {QStringLiteral("P"), p}});
        };
        grupo("DESCARTAVEIS", {AmbienteAuditoria::Seringa});
        grupo("LUVAS", {AmbienteAuditoria::Luva});
        grupo("ANALGESICOS", {AmbienteAuditoria::Dipirona});
        // Records a stock entry of 100 units at the given unit cost. The header comes first, since
        // the item row needs its number.
        const auto entrada = [&](int produto, const char *unitario) {
            const int e = a.zelva(QStringLiteral("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, "
                                                 "A_CODIGO1) VALUES (0, '2026-02-01', '2026-02-01', 1, :C, '1', 1, 1) "
                                                 "RETURNING NUMERO"),
                                  {{QStringLiteral("C"), a.uti}})
                              .toInt();
            a.zelva(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO) VALUES (0, :E, :P, 100, :U)"),
                    {{QStringLiteral("E"), e}, {QStringLiteral("P"), produto}, {QStringLiteral("U"), QString::fromLatin1(unitario)}});
        };
        // Both entries of dipirona carry the same date, so the date alone cannot tell which is the
        // latest. The one inserted second is expected to win, which is why the rows show a unit
        // cost of 1.50.
        entrada(AmbienteAuditoria::Dipirona, "1.00");
        entrada(AmbienteAuditoria::Dipirona, "1.50"); // the latest
        entrada(AmbienteAuditoria::Luva, "0.20");
        // Adds one dated list price. The product's own row is written with UPDATE OR INSERT
        // because gloves come through here twice and must keep a single row there, with one price
        // row for each date.
        const auto lista = [&](int produto, const char *data, const char *preco) {
            a.fatura(QStringLiteral("UPDATE OR INSERT INTO MATMED (CODIGOMM, A_NOME) VALUES (:P, 'ITEM') MATCHING (CODIGOMM)"),
                     {{QStringLiteral("P"), produto}});
            a.fatura(QStringLiteral("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (0, :P, :D, :V)"),
                     {{QStringLiteral("P"), produto}, {QStringLiteral("D"), QString::fromLatin1(data)},
                      {QStringLiteral("V"), QString::fromLatin1(preco)}});
        };
        lista(AmbienteAuditoria::Luva, "2025-01-01", "0.25");
        lista(AmbienteAuditoria::Luva, "2026-01-01", "0.30");
        lista(AmbienteAuditoria::Seringa, "2026-01-01", "1.10");
        // A list price that must not show up in the rows: the insurer's own price of 2.00,
        // inserted below, takes its place.
        lista(AmbienteAuditoria::Dipirona, "2026-01-01", "9.99");
        a.fatura(QStringLiteral("INSERT INTO MATMEDCONV (INDICE, CONVENIO, CODIGOMM, VALOR) VALUES (0, 1, :P, 2.00)"),
                 {{QStringLiteral("P"), AmbienteAuditoria::Dipirona}});
        a.saida(a.cps1, a.uti, {{2026, 3, 1}, {9, 0}},
                {{AmbienteAuditoria::Dipirona, 3, "L1", {}}, {AmbienteAuditoria::Luva, 10, "", {}},
                 {AmbienteAuditoria::Seringa, 4, "", {}}});
        // Fifty gloves issued to another attendance at the same moment. If they leaked into the
        // report, the gloves' row would show 60 and not 10.
        a.saida(a.cps2, a.uti, {{2026, 3, 1}, {9, 0}}, {{AmbienteAuditoria::Luva, 50, "", {}}});
        a.devolucao(a.cps1, a.uti, {{2026, 3, 2}, {9, 0}}, {{AmbienteAuditoria::Dipirona, 1, "L1", {}}});

        tela.Edit1 = QString::number(a.cps1);
        // A fatal ASSERT cannot be used in a constructor, because it returns from the function
        // with a value-less return that Google Test does not allow there. Hence EXPECT.
        EXPECT_TRUE(tela.Edit1Exit());
        // The period covers 1 March alone, so the return of 2 March shows whether the period was
        // applied.
        tela.w_Inicio = QDate(2026, 3, 1);
        tela.w_Fim = QDate(2026, 3, 1);
    }

    // Turns each row into one line of text, so that a whole report can be compared at once. Each
    // arg call fills the lowest markers still open: the first takes %1 to %3, the next two %4 and
    // %5, the last %6 to %10. The order of the arguments therefore matters.
    QStringList linhas()
    {
        QStringList r;
        for (const auto &l : relatorio.Linhas())
            r << QStringLiteral("%1 %2 %3 %4 q%5 u%6 t%7 p%8 f%9 m%10")
                     .arg(l.tipo, l.classe, l.grupo)
                     .arg(l.produto)
                     .arg(l.qtd)
                     .arg(l.unitario.toString(2), l.total.toString(2), l.preco.toString(2), l.totalFat.toString(2), l.margem);
        return r;
    }

    // Has to stay the first member, since the screen and the report are built from its
    // transactions.
    AmbienteAuditoria a;
    TAuditConta tela;
    TLista_Cobrado_Dev_CPS relatorio;
};

TEST_F(TLista_Cobrado_Dev_CPSTest, RowsPricesAndMarginsPerMovementType)
{
    a.ambiente.prompter.answers = {Prompter::mrNo}; // every day of the attendance
    relatorio.Prepara(tela);
    relatorio.Calcula();
    const QString seringa = QString::number(AmbienteAuditoria::Seringa);
    // Billed totals are quantity times price, and the margin is price over unit cost. For gloves,
    // 10 x 0.30 = 3.00 and 0.30 / 0.20 gives 50,00; for dipirona, 2.00 / 1.50 gives 33,33. The
    // syringe has no entry, so its cost is 0.00 and its margin prints as 0,00 without a division.
    EXPECT_EQ(linhas(), (QStringList{
                            "S MATERIAIS DESCARTAVEIS " + seringa + " q4 u0.00 t0.00 p1.10 f4.40 m0,00",
                            "S MATERIAIS LUVAS 105 q10 u0.20 t2.00 p0.30 f3.00 m50,00",
                            "S MEDICAMENTOS ANALGESICOS 101 q3 u1.50 t4.50 p2.00 f6.00 m33,33",
                            "D MEDICAMENTOS ANALGESICOS 101 q1 u1.50 t1.50 p2.00 f2.00 m33,33",
                        }));
    const auto &l = relatorio.Linhas();
    // The syringe's group has a price but no cost: no margin to tell.
    EXPECT_EQ(TLista_Cobrado_Dev_CPS::Margem(relatorio.SomaGrupo(l[0].nGrupo), true), QString());
    EXPECT_EQ(TLista_Cobrado_Dev_CPS::Margem(relatorio.SomaGrupo(l[1].nGrupo), true), QStringLiteral("50%"));
    // The class margin comes from the summed unit figures, not from the totals. Prices add up to
    // 1.10 + 0.30 = 1.40 and costs to 0.00 + 0.20, so the margin is 1.20 / 0.20 = 600%, while the
    // billed total is 4.40 + 3.00 = 7.40.
    const auto materiais = relatorio.SomaClasse(l[0].nClasse);
    EXPECT_EQ(materiais.preco.toString(2), QStringLiteral("1.40"));
    EXPECT_EQ(materiais.unitario.toString(2), QStringLiteral("0.20"));
    EXPECT_EQ(materiais.faturado.toString(2), QStringLiteral("7.40"));
    EXPECT_EQ(TLista_Cobrado_Dev_CPS::Margem(materiais, true), QStringLiteral("600%"));
    // Issued: dipirona's class under the issued type is a class of its own from the returned one.
    EXPECT_EQ(l[2].nTipo, l[0].nTipo);
    EXPECT_NE(l[3].nTipo, l[2].nTipo);
    EXPECT_NE(l[3].nClasse, l[2].nClasse);
    // For the issued type, prices add up to 1.10 + 0.30 + 2.00 = 3.40 and costs to 0.20 + 1.50 =
    // 1.70, which is twice the cost.
    EXPECT_EQ(TLista_Cobrado_Dev_CPS::Margem(relatorio.SomaTipo(l[0].nTipo), true), QStringLiteral("100%"));
    // The returned row is added to the grand total, not taken off: prices 3.40 + 2.00 = 5.40, cost
    // 2.00 + 4.50 + 1.50 = 8.00, billed 13.40 + 2.00 = 15.40. The margin is 5.40 / 3.20, or 68,75;
    // with the flag false it keeps two decimals and has no percent sign.
    const auto geral = relatorio.SomaGeral();
    EXPECT_EQ(geral.preco.toString(2), QStringLiteral("5.40"));
    EXPECT_EQ(geral.unitario.toString(2), QStringLiteral("3.20"));
    EXPECT_EQ(geral.custo.toString(2), QStringLiteral("8.00"));
    EXPECT_EQ(geral.faturado.toString(2), QStringLiteral("15.40"));
    EXPECT_EQ(TLista_Cobrado_Dev_CPS::Margem(geral, false), QStringLiteral("68,75"));
    // An empty sum has no cost to divide by and gives an empty text.
    EXPECT_EQ(TLista_Cobrado_Dev_CPS::Margem({}, false), QString());
}

TEST_F(TLista_Cobrado_Dev_CPSTest, DateFilterQuestionAndLabels)
{
    a.ambiente.prompter.answers = {Prompter::mrYes};
    tela.w_folhagasto = true;
    ReportDocument doc;
    ASSERT_TRUE(relatorio.Imprime(tela, [&](ReportDocument d) { doc = std::move(d); }));
    EXPECT_EQ(a.ambiente.prompter.texts(), QStringList{QStringLiteral("Deseja Filtrar por data?")});
    // The return of 2 March is outside the period.
    EXPECT_EQ(relatorio.Linhas().size(), 3);
    EXPECT_EQ(relatorio.w_Titulo, QStringLiteral("Folha de Gasto CPS:"));
    EXPECT_EQ(relatorio.w_cps, QString::number(a.cps1));
    EXPECT_EQ(relatorio.Nome, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(relatorio.w_Custo, QStringLiteral("Centro de Custos:%1-UTI até %2-POSTO 2").arg(a.uti).arg(a.posto));
    EXPECT_FALSE(doc.pages.empty());
    // The query is closed once the document is done, and the same report object is used again
    // below.
    EXPECT_FALSE(relatorio.IBQuery1.active());

    // Another attendance without movements prints nothing; the same object serves it.
    tela.Edit1 = QString::number(a.cps2);
    ASSERT_TRUE(tela.Edit1Exit());
    a.ambiente.prompter.answers = {Prompter::mrYes};
    tela.w_folhagasto = false;
    a.zelva(QStringLiteral("DELETE FROM SAIDA1 WHERE CODIGOINT = :C"), {{QStringLiteral("C"), a.cps2}});
    // `doc` still holds the pages of the first report, so finding it empty afterwards shows that
    // the callback was called with a new document even though there was nothing to list.
    ASSERT_TRUE(relatorio.Imprime(tela, [&](ReportDocument d) { doc = std::move(d); }));
    EXPECT_TRUE(doc.pages.empty());
    EXPECT_EQ(relatorio.w_Titulo, QStringLiteral("Consumo e Devolução CPS:"));
}

// 150 lines do not fit on one page, so the list has to flow on to another. The second prepare
// shows that the same object starts over with the new list and keeps no pages of the old one.
TEST(TRelAuditoriaTest, PrintsTheTextAreaLineByLine)
{
    TRelAuditoria r;
    QStringList texto;
    for (int i = 0; i < 150; ++i)
        texto << QStringLiteral("LINHA %1").arg(i);
    r.Lista = texto;
    const ReportDocument doc = r.prepare();
    EXPECT_GT(doc.pages.size(), 1u);
    r.Lista = {QStringLiteral("UMA")};
    EXPECT_EQ(r.prepare().pages.size(), 1u);
}

} // namespace
