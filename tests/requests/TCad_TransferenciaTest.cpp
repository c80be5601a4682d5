// The transfer register against real databases: an exit of another stock taken in whole, the
// refusals that write nothing, the cost of each line, a transfer that cannot take every line
// leaving no trace but the exit unprinted, and what another workstation holding a balance row
// or taking the same exit in at the same moment leaves this one to tell.

#include "core/TDadosAmbiente.h"
#include "estoque/ConversaoTransferencia.h"
#include "requests/TCad_Transferencia.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "core/TraduzErroBanco.h"

#include <gtest/gtest.h>

namespace {

class Transferencia : public ::testing::Test {
protected:
    Transferencia() : a{TestDatabases::Content::Empty, {QStringLiteral("fatura"), QStringLiteral("zelva")}} {}

    void SetUp() override
    {
        executa(a.dbs.zelva(), "INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (7, 'ALMOXARIFADO CENTRAL')");
        executa(a.dbs.zelva(), "INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (8, 'FARMÁCIA CENTRAL')");
        executa(a.dbs.zelva(), "INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, CODIGO, A_CODIGO1) VALUES (0, 'FARMÁCIA', 'S', 1, 1)");
        fornecedor = le(a.dbs.zelva(), "SELECT MIN(FORNECEDOR) FROM CADASTRO").toInt();
        executa(a.dbs.zelva(), "INSERT INTO ESTOQUE (ESTOQUE, A_NOME, COMPRA, CCUSTO) VALUES (1, 'ALMOXARIFADO', 'S', 7)");
        executa(a.dbs.zelva(), "UPDATE ESTOQUE SET SALDONEGATIVO = 'S'");
        executa(a.dbs.zelva(), QString("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, COMPRA, CCUSTO, SALDONEGATIVO, FORNECEDOR) "
                        "VALUES (2, 'FARMÁCIA', 'N', 8, 'S', %1)").arg(fornecedor));
        for (const char *nome : {"DIPIRONA 500 MG", "LUVA M", "GAZE"})
            produtos << le(a.dbs.zelva(), QString("INSERT INTO PRODUTOS (NUMERO, A_NOME, ATIVO) VALUES (0, '%1', 'S') RETURNING NUMERO")
                               .arg(QString::fromUtf8(nome)))
                            .toInt();
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        t = std::make_unique<TCad_Transferencia>(a.sgbd->TransZelva());
    }
    void TearDown() override { t.reset(); }

    struct Linha {
        int produto;
        double quantidade;
        QString lote = "L1";
    };
    // An exit of stock `estoque`, of type `tipo`, dated `data`, marked printed.
    qint64 saida(const QList<Linha> &linhas, const QString &tipo = "4", const QString &estoque = "2",
                 const QDate &data = QDate::currentDate().addDays(-1))
    {
        Transaction tr(a.dbs.zelva());
        Query h(tr);
        h.setSql("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA, IMPRESSO) "
                 "VALUES (0, 7, :D, :D, 1, 1, :S, :T, 'S') RETURNING CODSAIDA");
        h.setParam("D", data);
        h.setParam("S", estoque);
        h.setParam("T", tipo);
        const qint64 c = h.singleValue().toLongLong();
        Query l(tr);
        l.setSql("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, LOTE, VALIDADE, MOVSTOK) "
                 "VALUES (0, :C, :P, :Q, 1, :L, '2031-01-31', :S)");
        for (const Linha &x : linhas) {
            l.setParam("C", c);
            l.setParam("P", x.produto);
            l.setParam("Q", x.quantidade);
            l.setParam("L", x.lote);
            l.setParam("S", estoque);
            l.exec();
        }
        tr.commit();
        return c;
    }
    // A receipt of `produto` into `estoque` on `data` at `unitario`, as a past purchase.
    void compra(int produto, const QString &estoque, const QDate &data, const QString &unitario)
    {
        const qint64 e = le(a.dbs.zelva(), QString("INSERT INTO ENTRA1 (NUMERO, NUMERONF, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, TIPO2, "
                                    "CODIGO, A_CODIGO1) VALUES (0, '1', '%1', '%1', '%2', 7, '1', '2', 1, 1) RETURNING NUMERO")
                                .arg(data.toString(Qt::ISODate), estoque))
                             .toLongLong();
        executa(a.dbs.zelva(), QString("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, MOVSTOK) "
                        "VALUES (0, %1, %2, 10, %3, 'C1', '%4')")
                    .arg(e)
                    .arg(produto)
                    .arg(unitario, estoque));
    }
    void processa(const QString &codigo)
    {
        t->CodigoSaida = codigo;
        try {
            t->ProcessarTransferenciaClick();
        } catch (const SilentAbort &) {
        }
        EXPECT_TRUE(t->ProcessarHabilitado);
    }
    // "Processar Transferência" as the window runs it: whatever escapes goes through the
    // program's one error path, which translates database errors.
    void processaComoATela(const QString &codigo)
    {
        InstalaTraducaoErroBanco();
        t->CodigoSaida = codigo;
        protege([this] { t->ProcessarTransferenciaClick(); });
        DefineTradutorDeErros(nullptr);
        EXPECT_TRUE(t->ProcessarHabilitado);
    }
    QString impresso(qint64 codsaida)
    {
        return le(a.dbs.zelva(), QString("SELECT COALESCE(IMPRESSO, 'nulo') FROM SAIDA1 WHERE CODSAIDA = %1").arg(codsaida))
            .toString();
    }
    int entradas() { return le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1").toInt(); }
    QString saldos()
    {
        return le(a.dbs.zelva(), "SELECT LIST(PRODUTO || ':' || STOK || '=' || CAST(SALDO AS INTEGER), ' ') FROM "
                  "(SELECT PRODUTO, STOK, SALDO FROM PRODSTOK WHERE SALDO <> 0 ORDER BY PRODUTO, STOK)")
            .toString();
    }
    QStringList linhasDa(qint64 entrada)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("SELECT NUMERO || '|' || QUANTIDADE || '|' || LOTE || '|' || UNITARIO || '|' || MOVSTOK "
                 "FROM ENTRA2 WHERE ENTRADA = :E ORDER BY NUMERO, LOTE");
        q.setParam("E", entrada);
        QStringList r;
        for (q.open(); !q.eof(); q.next())
            r << q.value(0).toString();
        return r;
    }

    AmbienteDados a;
    std::unique_ptr<TCad_Transferencia> t;
    QList<int> produtos;
    int fornecedor = 0;
};

TEST_F(Transferencia, ExitOfAnotherStockBecomesOneLinkedEntryWithGroupedLines)
{
    const int p = produtos.at(0), q = produtos.at(1);
    const QDate dia = QDate::currentDate().addDays(-1);
    const qint64 c = saida({{q, 4}, {p, 3}, {p, 2}, {p, 1, "L2"}, {q, 0, "L9"}}, "4", "2", dia);
    t->CodigoSaida = QString::number(c);
    t->CodigoSaidaExit();
    ASSERT_EQ(t->Linhas.size(), 3);
    EXPECT_EQ(t->Linhas.at(0).quantidade, Decimal(5));
    EXPECT_EQ(t->EstoqueSaida, "2");

    processa(" " + QString::number(c) + " ");
    EXPECT_EQ(a.prompter.texts(), QStringList{"Transferência Efetuada com Sucesso!"});
    const qint64 e = t->UltimaEntrada;
    ASSERT_GT(e, 0);
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT TRIM(EMPENHO) || '|' || STOK || '|' || TIPOENTRADA || '|' || TIPO2 || '|' || NUMERONF "
                         "|| '|' || CCUSTO || '|' || CLIFOR || '|' || CODIGO || '|' || A_CODIGO1 || '|' || TOTAL "
                         "FROM ENTRA1 WHERE NUMERO = %1").arg(e))
                  .toString(),
              QString("TR%1|1|3|2|0|7|%2|1|1|0.0000").arg(c).arg(fornecedor));
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CAST(DATA AS DATE) FROM ENTRA1 WHERE NUMERO = %1").arg(e)).toDate(), dia);
    // Three lines: the two of product p and lot L1 summed, the zero line left out.
    EXPECT_EQ(linhasDa(e).size(), 3);
    EXPECT_TRUE(linhasDa(e).contains(QString("%1|5.0000|L1|0.0000|1").arg(p))) << linhasDa(e).join(' ').toStdString();
    EXPECT_EQ(saldos(), QString("%1:1=6 %1:2=-6 %2:1=4 %2:2=-4").arg(p).arg(q));

    // The same exit again, from another screen: refused with the first entry's number.
    a.prompter.shown.clear();
    t = std::make_unique<TCad_Transferencia>(a.sgbd->TransZelva());
    processa(QString::number(c));
    EXPECT_EQ(a.prompter.texts(), QStringList{QString("Transferência já registrada na Entrada nº:%1").arg(e)});
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1").toInt(), 1);
}

TEST_F(Transferencia, RefusedExitsAndCodesWriteNothing)
{
    const int p = produtos.at(0);
    const qint64 consumo = saida({{p, 1}}, "1");
    const qint64 propria = saida({{p, 1}}, "4", "1");
    const struct {
        QString codigo;
        QString mensagem;
    } casos[] = {
        {QString::number(consumo), "Registro de Saida não Encontrado de Transferência!"},
        {QString::number(propria), "Saída do mesmo Estoque, Impossível efetuar a Transferência"},
        {"999999", "Registro de Saida não Encontrado de Transferência!"},
        {"0", "'0' não é um código de saída válido: informe um número inteiro positivo."},
        {"-3", "'-3' não é um código de saída válido: informe um número inteiro positivo."},
        {"1' OR '1'='1", "'1' OR '1'='1' não é um código de saída válido: informe um número inteiro positivo."},
        {"99999999999", "'99999999999' não é um código de saída válido: informe um número inteiro positivo."},
        {"   ", ""},
    };
    for (const auto &caso : casos) {
        a.prompter.shown.clear();
        processa(caso.codigo);
        EXPECT_EQ(a.prompter.texts().join('|'), caso.mensagem) << caso.codigo.toStdString();
    }
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1").toInt(), 0);
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM SAIDA1 WHERE IMPRESSO = 'S'").toInt(), 2);
}

TEST_F(Transferencia, LineCostIsSendingStockAverageThenEarlierPurchaseRoundedThenZero)
{
    const int medio = produtos.at(0), comprado = produtos.at(1), nunca = produtos.at(2);
    const QDate anteontem = QDate::currentDate().addDays(-2);
    // The sending stock's own ledger gives the first its average cost.
    compra(medio, "2", anteontem.addDays(-5), "4.0000");
    compra(medio, "2", anteontem.addDays(-4), "6.0000");
    // The second was bought only by the receiving stock; today's receipt does not count.
    compra(comprado, "1", anteontem.addDays(-10), "9.9900");
    compra(comprado, "1", anteontem.addDays(-1), "3.4567");
    compra(comprado, "1", QDate::currentDate(), "50.0000");
    const QString antes = saldos();
    const qint64 c = saida({{medio, 1}, {comprado, 1}, {nunca, 1}}, "4", "2", anteontem);
    processa(QString::number(c));
    ASSERT_EQ(a.prompter.texts(), QStringList{"Transferência Efetuada com Sucesso!"});
    EXPECT_EQ(linhasDa(t->UltimaEntrada),
              (QStringList{QString("%1|1.0000|L1|5.0000|1").arg(medio), QString("%1|1.0000|L1|3.4600|1").arg(comprado),
                           QString("%1|1.0000|L1|0.0000|1").arg(nunca)}));
    EXPECT_NE(saldos(), antes);
    // The header totals its lines, as an entry typed on the entry screen does.
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT TOTAL || '|' || LIQUIDO || '|' || (SELECT SUM(LIQUIDO) FROM ENTRA2 WHERE ENTRADA = %1) "
                                        "FROM ENTRA1 WHERE NUMERO = %1").arg(t->UltimaEntrada))
                  .toString(),
              QString("8.4600|8.4600|8.4600"));
}

TEST_F(Transferencia, LineThatFailsUndoesTheWholeEntryAndUnprintsTheExit)
{
    const int p = produtos.at(0), q = produtos.at(1), r = produtos.at(2);
    // The last line (products come in number order) is refused by the database.
    executa(a.dbs.zelva(), QString("CREATE EXCEPTION E_TESTE 'linha recusada'"));
    executa(a.dbs.zelva(), QString("CREATE TRIGGER T_RECUSA FOR ENTRA2 BEFORE INSERT AS BEGIN IF (NEW.NUMERO = %1) THEN "
                    "EXCEPTION E_TESTE; END").arg(r));
    const qint64 anterior = saida({{p, 2}}, "4", "2");
    processa(QString::number(anterior));
    const qint64 c = saida({{p, 3}, {q, 2}, {r, 1}});
    const QString antes = saldos();
    const int entradas = le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1").toInt();
    const int linhas = le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2").toInt();
    a.prompter.shown.clear();
    processa(QString::number(c));
    EXPECT_EQ(a.prompter.texts(),
              (QStringList{QString("Erro ao Transfêrir produto:%1 comunique ao CPD. Produto sem Custo Medio e ultima Compra")
                               .arg(r),
                           "Problemas na realização da transferência. Quantidade de itens baixados diferente dos "
                           "estocados. Impossível transferir"}));
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1").toInt(), entradas);
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2").toInt(), linhas);
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT COUNT(*) FROM ENTRA1 WHERE TRIM(EMPENHO) = 'TR%1'").arg(c)).toInt(), 0);
    EXPECT_EQ(saldos(), antes);
    EXPECT_TRUE(le(a.dbs.zelva(), QString("SELECT IMPRESSO FROM SAIDA1 WHERE CODSAIDA = %1").arg(c)).isNull());
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT IMPRESSO FROM SAIDA1 WHERE CODSAIDA = %1").arg(anterior)).toString(), "S");

    // Once corrected, the same exit goes through.
    executa(a.dbs.zelva(), "DROP TRIGGER T_RECUSA");
    a.prompter.shown.clear();
    processa(QString::number(c));
    EXPECT_EQ(a.prompter.texts(), QStringList{"Transferência Efetuada com Sucesso!"});
    EXPECT_EQ(linhasDa(t->UltimaEntrada).size(), 3);
}

TEST_F(Transferencia, EntryIsTheOneItsInsertReturnedNotTheStocksHighest)
{
    // Another workstation's later entry of the same stock, numbered above by the generator.
    const qint64 c = saida({{produtos.at(0), 2}});
    executa(a.dbs.zelva(), "SET GENERATOR GEN_ENTRA1 TO 100");
    executa(a.dbs.zelva(), "INSERT INTO ENTRA1 (NUMERO, NUMERONF, DATA, STOK, CCUSTO, TIPOENTRADA, TIPO2) "
            "VALUES (500, '9', CURRENT_DATE, '1', 7, '1', '2')");
    processa(QString::number(c));
    ASSERT_EQ(a.prompter.texts(), QStringList{"Transferência Efetuada com Sucesso!"});
    EXPECT_NE(t->UltimaEntrada, 500);
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT TRIM(EMPENHO) FROM ENTRA1 WHERE NUMERO = %1").arg(t->UltimaEntrada)).toString(),
              QString("TR%1").arg(c));
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2 WHERE ENTRADA = 500").toInt(), 0);
}

// A balance row of the receiving stock held by another workstation's open transaction: the
// user reads the lock conflict, and nothing of the transfer is kept, nor is the sending stock's
// exit touched, so that taking it in again once the row is free goes through.
TEST_F(Transferencia, ABalanceRowHeldElsewhereStopsTheWholeTransferAndLeavesTheExitPrinted)
{
    const int p = produtos.at(0), q = produtos.at(1);
    compra(q, "1", QDate::currentDate().addDays(-5), "2.0000");
    const qint64 c = saida({{p, 3}, {q, 2}});
    const QString antes = saldos();
    const int entradasAntes = entradas();
    {
        Transaction outra(a.dbs.zelva());
        Query h(outra);
        h.setSql("UPDATE PRODSTOK SET ATIVO = ATIVO WHERE STOK = 1 AND PRODUTO = :P");
        h.setParam("P", q);
        h.exec();
        ASSERT_EQ(h.rowsAffected(), 1);

        processaComoATela(QString::number(c));
        ASSERT_EQ(a.prompter.shown.size(), 1u) << a.prompter.texts().join('|').toStdString();
        EXPECT_TRUE(a.prompter.shown.at(0).text.startsWith(
            "A ação que você está tentando está travado por outro usuário.\rI.P. número: "))
            << a.prompter.shown.at(0).text.toStdString();
        EXPECT_EQ(impresso(c), "S");
        EXPECT_EQ(entradas(), entradasAntes);
        EXPECT_EQ(saldos(), antes) << "the line taken in before the held row is undone too";
    }

    a.prompter.shown.clear();
    processa(QString::number(c));
    EXPECT_EQ(a.prompter.texts(), QStringList{"Transferência Efetuada com Sucesso!"});
    EXPECT_EQ(linhasDa(t->UltimaEntrada).size(), 2);
    EXPECT_EQ(impresso(c), "S");
}

// Two workstations taking the same exit in: the other one's entry carries the exit's link
// between this one's check and its own entry, either still being written (its transaction
// open) or committed meanwhile. This one tells which, and writes nothing.
TEST_F(Transferencia, AnExitTakenInByAnotherWorkstationMeanwhileIsToldAndNothingIsWritten)
{
    const struct {
        const char *nome;
        bool confirma; // the other workstation commits its entry before this one's is written
    } casos[] = {{"other entry still open", false}, {"other entry committed meanwhile", true}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const qint64 c = saida({{produtos.at(0), 3}, {produtos.at(1), 1}});
        const QString antes = saldos();
        const int entradasAntes = entradas();
        Transaction outra(a.dbs.zelva());
        qint64 dela = 0;
        // Past the check, the register reads the exit again: the other workstation's entry
        // is written there.
        const auto ligacao = QObject::connect(t.get(), &TCad_Transferencia::mudou, [&] {
            if (t->ProcessarHabilitado || dela != 0)
                return;
            Query h(outra);
            h.setSql("INSERT INTO ENTRA1 (NUMERO, NUMERONF, DATA, STOK, CCUSTO, TIPOENTRADA, TIPO2, EMPENHO) "
                     "VALUES (0, '0', CURRENT_DATE, '1', 7, '3', '2', :L) RETURNING NUMERO");
            h.setParam("L", QString("TR%1").arg(c));
            dela = h.singleValue().toLongLong();
            if (caso.confirma)
                outra.commit();
        });
        a.prompter.shown.clear();
        processaComoATela(QString::number(c));
        QObject::disconnect(ligacao);
        ASSERT_NE(dela, 0);
        EXPECT_EQ(a.prompter.texts(),
                  QStringList{caso.confirma
                                  ? QString("Transferência já registrada na Entrada nº:%1").arg(dela)
                                  : QString("A transferência da Saída nº %1 está sendo registrada neste momento em "
                                            "outra estação.")
                                        .arg(c)});
        EXPECT_EQ(entradas(), entradasAntes + (caso.confirma ? 1 : 0));
        EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT COUNT(*) FROM ENTRA2 E JOIN ENTRA1 H ON H.NUMERO = E.ENTRADA "
                                            "WHERE TRIM(H.EMPENHO) = 'TR%1'").arg(c))
                      .toInt(),
                  0);
        EXPECT_EQ(saldos(), antes);
        EXPECT_EQ(impresso(c), "S");
    }
}

} // namespace
