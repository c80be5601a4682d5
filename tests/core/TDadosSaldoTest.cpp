// The balance checks against a ledger the test posts: entries and exits of one product in
// stock 1, each document committed as the screens commit them.

#include "TDadosAmbiente.h"

namespace {

const QDate D1(2024, 3, 1);
const QDate D2(2024, 3, 2);
const QDate D3(2024, 3, 3);
const QDate D4(2024, 3, 4);

QString texto(const QDate &d)
{
    return d.toString("dd/MM/yyyy");
}

class TDadosSaldo : public ::testing::Test {
protected:
    void SetUp() override
    {
        Database &z = a.dbs.zelva();
        ASSERT_DB(z.executeImmediate("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO) VALUES (1, 'ALMOXARIFADO', 'S')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (7, 'UTI ADULTO')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, 'DIPIRONA 500 MG')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, 'GAZE')"));
        ASSERT_DB(a.cria());
    }

    // The entry's number; `hora` orders documents of one day.
    qint64 entrada(const QDate &data, int quantidade, QTime hora = QTime(0, 0))
    {
        Transaction tr(a.dbs.zelva());
        Query h(tr);
        h.setSql("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                 "VALUES (0, :D, :H, 1, 7, '1', 1, 1) RETURNING NUMERO");
        h.setParam("D", data);
        h.setParam("H", QDateTime(data, hora));
        h.exec();
        const qint64 numero = h.fieldByName("NUMERO").asLargeInt();
        Query l(tr);
        l.setSql("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, VALIDADE) "
                 "VALUES (0, :E, 1, :Q, 2, 'L1', :V)");
        l.setParam("E", numero);
        l.setParam("Q", quantidade);
        l.setParam("V", QDate(2030, 1, 31));
        l.exec();
        tr.commit();
        return numero;
    }

    void saida(const QDate &data, int quantidade, QTime hora = QTime(0, 0))
    {
        Transaction tr(a.dbs.zelva());
        Query h(tr);
        h.setSql("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                 "VALUES (0, 7, :D, :H, 1, 1, 1, '1') RETURNING CODSAIDA");
        h.setParam("D", data);
        h.setParam("H", QDateTime(data, hora));
        h.exec();
        Query l(tr);
        l.setSql("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE) VALUES (0, :C, 1, :Q, 'L1')");
        l.setParam("C", h.fieldByName("CODSAIDA").value());
        l.setParam("Q", quantidade);
        l.exec();
        tr.commit();
    }

    AmbienteDados a;
};

TEST_F(TDadosSaldo, MovingAnEntryChecksTheBalanceUpToTheNewDate)
{
    entrada(D1, 10);
    entrada(D2, 5);
    saida(D3, 8);
    // The entry of D1 moved to D2 is added back on that day: the exit of D3 is still covered.
    EXPECT_TRUE(a.dados->CalcSaldoIntegro(1, texto(D1), D2, "1"));
    EXPECT_TRUE(a.prompter.texts().isEmpty());
    // Moved to D4 it arrives after the exit, which then leaves the balance at -3.
    EXPECT_FALSE(a.dados->CalcSaldoIntegro(1, texto(D1), D4, "1"));
    EXPECT_EQ(a.prompter.texts(), QStringList{"Produto: 1 - Saldo: -3"});
    EXPECT_EQ(a.prompter.shown.at(0).kind, Prompter::Kind::Error);
}

TEST_F(TDadosSaldo, DeletingAnEntryReplaysEverythingAfterIt)
{
    const qint64 n = entrada(D1, 10);
    saida(D2, 4);
    saida(D3, 4);
    EXPECT_FALSE(a.dados->DCalcSaldoIntegro(1, texto(D1), D4, "1", Decimal(10), n));
    EXPECT_EQ(a.prompter.texts(), (QStringList{"Produto: 1 - Saldo: -4", "Produto: 1 - Saldo: -8"}))
        << "one box per negative point";
    a.prompter.shown.clear();
    entrada(D1, 20);
    EXPECT_TRUE(a.dados->DCalcSaldoIntegro(1, texto(D1), D4, "1", Decimal(10), n));
    EXPECT_TRUE(a.prompter.texts().isEmpty());
}

// The entry being deleted is not the first movement of its day: what came before it that day
// stays in the balance, and only its own quantity leaves.
struct MesmoDia {
    const char *nome;
    int antes;      // a movement earlier that day: > 0 an entry, < 0 an exit
    int excluida;   // the entry being deleted, at 10:00
    int saidaDepois; // an exit the next day
    bool aceita;
    const char *mensagem;
};

class SaldoMesmoDia : public TDadosSaldo, public ::testing::WithParamInterface<MesmoDia> {};

TEST_P(SaldoMesmoDia, OnlyTheDeletedEntryLeavesTheBalance)
{
    const MesmoDia &c = GetParam();
    entrada(D1, 20);
    if (c.antes > 0)
        entrada(D2, c.antes, QTime(8, 0));
    else
        saida(D2, -c.antes, QTime(8, 0));
    const qint64 n = entrada(D2, c.excluida, QTime(10, 0));
    saida(D3, c.saidaDepois);
    EXPECT_EQ(a.dados->DCalcSaldoIntegro(1, texto(D2), D4, "1", Decimal(c.excluida), n), c.aceita);
    EXPECT_EQ(a.prompter.texts(), *c.mensagem ? QStringList{c.mensagem} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SaldoMesmoDia,
    ::testing::Values(
        // 20 - 15 = 5 cannot cover the exit of 8, although the entry of 10 would have.
        MesmoDia{"EarlierExitStays", -15, 10, 8, false, "Produto: 1 - Saldo: -3"},
        // 20 + 5 = 25 cannot cover 28.
        MesmoDia{"SmallerEarlierEntryStays", 5, 10, 28, false, "Produto: 1 - Saldo: -3"},
        // 20 + 10 = 30 covers 28: only the 5 of the deleted entry goes.
        MesmoDia{"LargerEarlierEntryStays", 10, 5, 28, true, ""}),
    [](const ::testing::TestParamInfo<MesmoDia> &i) { return std::string(i.param.nome); });

struct Quantidade {
    int antiga, nova;
    bool aceita;
    const char *mensagem;
};

class SaldoQuantidade : public TDadosSaldo, public ::testing::WithParamInterface<Quantidade> {};

TEST_P(SaldoQuantidade, ChangingAnEntrysQuantityReportsTheFinalBalanceOnce)
{
    entrada(D1, 10);
    saida(D2, 8);
    saida(D3, 1);
    const Quantidade &q = GetParam();
    EXPECT_EQ(a.dados->SCalcSaldoIntegro(1, texto(D1), D4, "1", Decimal(q.antiga), Decimal(q.nova), "DIPIRONA 500 MG"),
              q.aceita);
    EXPECT_EQ(a.prompter.texts(), *q.mensagem ? QStringList{q.mensagem} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SaldoQuantidade,
    ::testing::Values(Quantidade{10, 9, true, ""},
                      Quantidade{10, 5, false, "Produto: 1-DIPIRONA 500 MG, não pode ficar com Saldo de -4"},
                      Quantidade{10, 12, true, ""}));

TEST_F(TDadosSaldo, AProductWithoutMovementsHasNothingToRefuse)
{
    EXPECT_TRUE(a.dados->CalcSaldoIntegro(2, texto(D1), D4, "1"));
    EXPECT_TRUE(a.dados->DCalcSaldoIntegro(2, texto(D1), D4, "1", Decimal(3), 1));
    EXPECT_TRUE(a.dados->SCalcSaldoIntegro(2, texto(D1), D4, "1", Decimal(0), Decimal(0), "GAZE"));
    EXPECT_TRUE(a.dados->SCalcSaldoIntegro(99, texto(D1), D4, "2", Decimal(0), Decimal(0), "NENHUM"))
        << "a product the ledger does not know starts from 0";
    EXPECT_TRUE(a.prompter.texts().isEmpty());
}

TEST_F(TDadosSaldo, AnExitsNewDateIsCheckedFromTheNewDateToTheOldOne)
{
    entrada(D2, 5);
    saida(D3, 5);
    saida(D3, 1);
    // Exits of D3 moved back to D1: the window runs from D1 to D3, and its first movement (the
    // entry of D2) is held back for a row of the new date that never comes.
    EXPECT_FALSE(a.dados->CalcSaldoIntegro(1, texto(D3), D1, "2"));
    EXPECT_EQ(a.prompter.texts(), (QStringList{"Produto: 1 - Saldo: -5", "Produto: 1 - Saldo: -6"}));
}

TEST_F(TDadosSaldo, ABalanceAlreadyNegativeAtTheStartRefusesAMoveWithoutABox)
{
    saida(D1, 5);
    entrada(D2, 10);
    EXPECT_FALSE(a.dados->CalcSaldoIntegro(1, texto(D2), D3, "1"));
    EXPECT_TRUE(a.prompter.texts().isEmpty());
}

} // namespace
