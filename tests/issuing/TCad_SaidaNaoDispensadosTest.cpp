// The prescribed items a conversion does not issue (no kit, a kit product outside the stock
// catalogue) are each named to the pharmacist and noted in the exit; a suspended line is not.

#include "AmbientePrescricaoSaida.h"

namespace {

// Converts one prescription whose four lines each meet a different fate, and checks the exit's
// lines, the marks on the prescription, the message and the observation. One line has a kit that
// can be issued, one has only a name, one has a kit whose product is missing from the stock
// catalogue, and one is suspended. The conversion must still make an exit for the first line and
// report the second and third.
class NaoDispensadosPrescricao : public PrescricaoSaida {};

TEST_F(NaoDispensadosPrescricao, EveryPrescribedItemNotIssuedIsNamedAndNoted)
{
    // The product is inserted only into the billing database's MATMED, so a kit can refer to it
    // while the stock has no product with that number.
    const qint64 fora = executa(a.dbs.fatura(), QStringLiteral("INSERT INTO MATMED (CODIGOMM, A_NOME) VALUES (0, 'SO NO FATURAMENTO') "
                                                               "RETURNING CODIGOMM"), {})
                            .toLongLong();
    const int k = kit({{p1, 1}});
    const int semProduto = kit({{fora, 1}});
    const qint64 n = prescricao(atendimento(1));
    const qint64 comKit = linha(n, {.kit = k});
    // Prescribed by name, without a kit.
    const qint64 semKit = executa(a.dbs.fatura(), QStringLiteral("INSERT INTO NOTAMED2 (SEQUENCIA, A_NOTAMED, PARCELA, A_KITS, MEDICAMENT, "
                                                                 "QUANTIDADE, POSOLOGIA) VALUES (0, :N, 1, NULL, 'PARACETAMOL 750MG', 2, "
                                                                 "'8/8 h') RETURNING SEQUENCIA"),
                                  {{QStringLiteral("N"), n}})
                              .toLongLong();
    linha(n, {.kit = semProduto});
    // The suspended line uses the kit that can be issued. If the suspension were ignored, the exit
    // would have two lines of p1 instead of the single one expected below.
    linha(n, {.kit = k, .suspenso = QStringLiteral("S")});
    TCad_Saida &s = tela();
    a.prompter.shown.clear();
    const qint64 cod = converte(s, n);
    ASSERT_NE(cod, 0);
    EXPECT_EQ(linhas(cod), (std::vector<std::pair<qint64, double>>{{p1, 1}}));
    // An issued prescription line is marked with the number of the exit, while the line without a
    // kit keeps NULL.
    EXPECT_EQ(marca(comKit), QVariant(cod));
    EXPECT_TRUE(marca(semKit).isNull()) << "left open, to be dispensed";

    const QString aviso = a.prompter.texts().join(u'|');
    EXPECT_TRUE(aviso.contains(QStringLiteral("Itens prescritos que não foram dispensados nesta saída:"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("2 x PARACETAMOL 750MG"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("SO NO FATURAMENTO"))) << aviso.toStdString();
    // The search is case-sensitive, so the heading's "Itens" does not count as a match.
    EXPECT_EQ(aviso.count(QStringLiteral("ITEM")), 0) << "the suspended line is not named: " << aviso.toStdString();
    const QString obs = le(a.dbs.zelva(), QStringLiteral("SELECT OBSERVACAO FROM SAIDA1 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod}})
                            .toString();
    // The observation has its own wording, with one phrase for each item, so it is checked
    // separately from the message.
    EXPECT_TRUE(obs.contains(QStringLiteral("2 x PARACETAMOL 750MG não foi dispensado"))) << obs.toStdString();
    EXPECT_TRUE(obs.contains(QStringLiteral("SO NO FATURAMENTO não foi dispensado"))) << obs.toStdString();
}

} // namespace
