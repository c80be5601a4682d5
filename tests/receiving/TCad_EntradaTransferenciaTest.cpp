// The entry of a transfer exit against real databases: the own and the other installation's
// exits, the database procedure, the refusals that write nothing, the clean-up of an entry
// that did not take every line and the database's guard against a second entry of one exit.

#include "EntradaAmbiente.h"

#include "base/SilentAbort.h"
#include "data/ContagemDeComandos.h"
#include "data/DbError.h"
#include "estoque/ConversaoTransferencia.h"
#include "estoque/EmpenhoTransferencia.h"

#include <QFile>

namespace {

class TransferenciaEntrada : public EntradaAmbiente {
protected:
    void SetUp() override
    {
        EntradaAmbiente::SetUp();
        executa(a.dbs.zelva(), "INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (1, 'CAIXA')");
        executa(a.dbs.zelva(), "UPDATE PRODUTOS SET COD_EMBALAGEM = 1, ATIVO = 'S'");
        executa(a.dbs.zelva(), "UPDATE CCUSTO SET CCUSTO = 7 WHERE A_NOME = 'ALMOXARIFADO CENTRAL'");
        executa(a.dbs.zelva(), "UPDATE CCUSTO SET CCUSTO = 8 WHERE A_NOME = 'FARMÁCIA CENTRAL'");
        executa(a.dbs.zelva(), QString("UPDATE ESTOQUE SET SALDONEGATIVO = 'S', FORNECEDOR = %1 WHERE ESTOQUE = 2").arg(fornecedor));
        outro = produtoNovo(a.dbs.zelva(), "LUVA M");
    }

    struct Linha {
        int produto;
        double quantidade, custo = 1;
        QString lote = "L1";
        QDate validade = QDate(2031, 1, 31);
    };
    // An exit of `estoque` to cost centre `ccusto` (7 feeds stock 1) with these lines.
    static qint64 saida(Database &db, const QString &tipo, const QList<Linha> &linhas, int ccusto = 7,
                        const QString &estoque = "2")
    {
        Transaction tr(db);
        Query h(tr);
        h.setSql("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA, IMPRESSO) "
                 "VALUES (0, :CC, :D, :D, 1, 1, :S, :T, 'S') RETURNING CODSAIDA");
        h.setParam("CC", ccusto);
        h.setParam("D", QDate::currentDate().addDays(-3));
        h.setParam("S", estoque);
        h.setParam("T", tipo);
        const qint64 c = h.singleValue().toLongLong();
        Query l(tr);
        l.setSql("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, LOTE, VALIDADE, MOVSTOK) "
                 "VALUES (0, :C, :P, :Q, :V, :L, :VAL, :S)");
        for (const Linha &x : linhas) {
            l.setParam("C", c);
            l.setParam("P", x.produto);
            l.setParam("Q", x.quantidade);
            l.setParam("V", x.custo);
            l.setParam("L", x.lote);
            l.setParam("VAL", x.validade);
            l.setParam("S", estoque);
            l.exec();
        }
        tr.commit();
        return c;
    }
    // "Processar Entrada" with this text in "Código da Saída", on the entry screen of stock 1.
    TCad_Entrada &processa(const QString &texto)
    {
        TCad_Entrada &t = abre();
        t.CodigoSaida = texto;
        try {
            t.Button5Click();
        } catch (const SilentAbort &) {
        }
        EXPECT_TRUE(t.ProcessarEntradaHabilitado);
        return t;
    }
    qint64 entradaCom(const QString &empenho)
    {
        return le(a.dbs.zelva(), QString("SELECT MAX(NUMERO) FROM ENTRA1 WHERE TRIM(EMPENHO) = '%1'").arg(empenho)).toLongLong();
    }
    QStringList linhasDa(qint64 entrada, const QString &expr = "NUMERO || '|' || CAST(QUANTIDADE AS INTEGER) || '|' || LOTE")
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("SELECT " + expr + " FROM ENTRA2 WHERE ENTRADA = :E ORDER BY NUMERO, SEQUENCIA");
        q.setParam("E", entrada);
        QStringList r;
        for (q.open(); !q.eof(); q.next())
            r << q.value(0).toString().trimmed();
        return r;
    }
    // Every balance that is not zero, product by product.
    QString saldos()
    {
        return le(a.dbs.zelva(), "SELECT LIST(PRODUTO || ':' || STOK || '=' || CAST(SALDO AS INTEGER), ' ') FROM "
                  "(SELECT PRODUTO, STOK, SALDO FROM PRODSTOK WHERE SALDO <> 0 ORDER BY PRODUTO, STOK)")
            .toString();
    }
    int entradas() { return le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1").toInt(); }

    int outro = 0;
};

TEST(ConversaoTransferencia, ExitNumberAndTypeMapping)
{
    const std::pair<const char *, std::optional<qint64>> numeros[] = {
        {"345", 345}, {"0345", 345}, {" 0345 ", 345}, {"", std::nullopt}, {"1 or 1=1", std::nullopt},
        {"-3", std::nullopt}, {"3.5", std::nullopt}, {"12a", std::nullopt},
    };
    for (const auto &[texto, esperado] : numeros)
        EXPECT_EQ(ConversaoTransferencia::NumeroSaida(QString::fromLatin1(texto)), esperado) << texto;
    const std::pair<const char *, const char *> tipos[] = {
        {"1", "1"}, {"2", "2"}, {"3", "2"}, {"4", "3"}, {"7", "6"}, {"9", "9"}, {"B", "7"}, {"C", "0"}, {"5", ""}, {"K", ""},
    };
    for (const auto &[saida, entrada] : tipos)
        EXPECT_EQ(ConversaoTransferencia::TipoEntrada(QString::fromLatin1(saida)), QString::fromLatin1(entrada)) << saida;
    EXPECT_EQ(EmpenhoTransferencia(345, true), "TRE345");
}

TEST_F(TransferenciaEntrada, OwnExitBecomesAnEntryOfTheStockItsCostCentreFeeds)
{
    const int vazio = produtoNovo(a.dbs.zelva(), "GAZE");
    const qint64 c = saida(a.dbs.zelva(), "4",
                           {{produto, 3}, {produto, 2}, {produto, 1, 1, "L2"}, {outro, 4}, {vazio, 0}});
    const QString antes = saldos();

    TCad_Entrada &t = processa("0" + QString::number(c));
    const qint64 e = entradaCom("TR" + QString::number(c));
    ASSERT_NE(e, 0) << mensagens().join("; ").toStdString();
    EXPECT_EQ(mensagens().last(), "Transferência Efetuada com Sucesso!");
    EXPECT_EQ(t.CodigoSaida, "0" + QString::number(c));
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT TRIM(STOK) || '|' || CCUSTO || '|' || CLIFOR || '|' || TIPOENTRADA || '|' || "
                         "IIF(CAST(DATA AS DATE) = CURRENT_DATE - 3 AND CAST(DATAENTR AS DATE) = CURRENT_DATE - 3, 'data da saída', 'outra') "
                         "FROM ENTRA1 WHERE NUMERO = %1").arg(e))
                  .toString(),
              QString("1|7|%1|3|data da saída").arg(fornecedor));
    // One line per product, batch and expiry, quantities summed; the line of nothing is not copied.
    EXPECT_EQ(linhasDa(e), (QStringList{QString("%1|5|L1").arg(produto), QString("%1|1|L2").arg(produto),
                                        QString("%1|4|L1").arg(outro)}));
    EXPECT_NE(saldos(), antes);

    processa(QString::number(c));
    EXPECT_EQ(mensagens().last(), QString("Transferência já registrada na Entrada nº:%1").arg(e));
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT COUNT(*) FROM ENTRA1 WHERE EMPENHO STARTING WITH 'TR'")).toInt(), 1);
}

// A long exit costs the same per line as a short one: the header's totals are summed, the lines
// read again and the grid placed once for the whole batch, and the sending stock's cost is asked
// once per product, whatever the number of lines (lots) the exit has.
TEST_F(TransferenciaEntrada, ALongExitSumsItsTotalsOnceAndAsksEachProductsCostOnce)
{
    // The sending stock bought both products at 2 before the exits.
    const qint64 compra = entrada("2", QDate::currentDate().addDays(-10));
    for (const int p : {produto, outro})
        executa(a.dbs.zelva(), QString("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, VALIDADE, "
                                       "MOVSTOK) VALUES (0, %1, %2, 500, 2, 'C', '2031-01-31', '2')").arg(compra).arg(p));
    const QStringList comandos = {"FROM ENTRA2 WHERE ENTRADA = :E ORDER BY SEQUENCIA", "update entra1 set TOTAL",
                                  "WHERE E2.ENTRADA = :NUMERO", "PRODUTOCMU("};
    QList<QList<int>> vezes;
    for (const int linhas : {4, 24}) {
        QList<Linha> ls;
        for (int i = 0; i < linhas; ++i)
            ls << Linha{i % 2 ? outro : produto, double(1 + i % 3), 1, QString("L%1").arg(i)};
        const qint64 c = saida(a.dbs.zelva(), "4", ls);
        a.prompter.shown.clear();

        TCad_Entrada &t = abre();
        ContagemDeComandos contagem;
        t.CodigoSaida = QString::number(c);
        t.Button5Click();
        const qint64 e = entradaCom("TR" + QString::number(c));
        ASSERT_NE(e, 0) << mensagens().join("; ").toStdString();
        ASSERT_EQ(linhasDa(e).size(), linhas);
        SCOPED_TRACE(linhas);
        vezes << QList<int>{};
        for (const QString &cmd : comandos)
            vezes.last() << contagem.vezes(cmd);
        // The totals are those of every line, and the grid is on the last line saved.
        EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT IIF(E.TOTAL = (SELECT SUM(LIQUIDO) FROM ENTRA2 WHERE ENTRADA = E.NUMERO) "
                                            "AND E.TOTAL > 0, 'somado', E.TOTAL) FROM ENTRA1 E WHERE NUMERO = %1").arg(e))
                      .toString(),
                  "somado");
        EXPECT_EQ(t.Entra1.fieldByName("TOTAL").asDecimal(),
                  Convert::toDecimal(le(a.dbs.zelva(), QString("SELECT TOTAL FROM ENTRA1 WHERE NUMERO = %1").arg(e))));
        EXPECT_EQ(t.Entra2.fieldByName("SEQUENCIA").asLargeInt(),
                  le(a.dbs.zelva(), QString("SELECT MAX(SEQUENCIA) FROM ENTRA2 WHERE ENTRADA = %1").arg(e)).toLongLong());
    }
    // Six times the lines, the same number of sums and readings, and the cost asked once per
    // product by the import and once by the recalculation after it.
    EXPECT_EQ(vezes.at(1), vezes.at(0)) << comandos.join(" / ").toStdString();
    for (const int v : vezes.at(1))
        EXPECT_LE(v, 4);
}

// Taken in on stock 1's screen, a transfer addressed to another stock becomes that stock's entry,
// and its lines go into the header just saved, which this screen's navigation does not show.
TEST_F(TransferenciaEntrada, TransferToAnotherStockTakenInHereKeepsItsLinesOnItsEntry)
{
    executa(a.dbs.zelva(), QString("UPDATE ESTOQUE SET SALDONEGATIVO = 'S', FORNECEDOR = %1 WHERE ESTOQUE = 1").arg(fornecedor));
    const qint64 c = saida(a.dbs.zelva(), "4", {{produto, 3}, {outro, 2}}, 8, "1");
    const int antes = entradas();
    processa(QString::number(c));
    const qint64 e = entradaCom("TR" + QString::number(c));
    ASSERT_NE(e, 0) << mensagens().join("; ").toStdString();
    EXPECT_EQ(mensagens().last(), "Transferência Efetuada com Sucesso!");
    EXPECT_EQ(entradas(), antes + 1);
    EXPECT_NE(le(a.dbs.zelva(), QString("SELECT TRIM(STOK) FROM ENTRA1 WHERE NUMERO = %1").arg(e)).toString(), "1");
    EXPECT_EQ(linhasDa(e), (QStringList{QString("%1|3|L1").arg(produto), QString("%1|2|L1").arg(outro)}));
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2 WHERE ENTRADA = 0").toInt(), 0);
}

// The same with the screen showing one of its own entries, locked: the new entry's lines are
// judged on the entry they go into, which no one locked, not on the one the screen shows. The
// transfer is taken in whole, and takes one entry number.
TEST_F(TransferenciaEntrada, TransferToAnotherStockIsTakenInWhicheverEntryTheScreenShows)
{
    const qint64 trancada = entrada("1");
    executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET TRAVA = 'S' WHERE NUMERO = %1").arg(trancada));
    // A third stock, fed by a cost centre of its own.
    const int ccusto = le(a.dbs.zelva(), "INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'UTI') RETURNING CCUSTO").toInt();
    const int terceiro =
        le(a.dbs.zelva(), QString("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO, CCUSTO) VALUES (0, 'SATÉLITE UTI', "
                                  "'S', %1) RETURNING ESTOQUE").arg(ccusto))
            .toInt();
    ASSERT_GT(terceiro, 2);
    const qint64 c = saida(a.dbs.zelva(), "4", {{produto, 3}, {outro, 2}}, ccusto, "2");
    const qint64 gerador = le(a.dbs.zelva(), "SELECT GEN_ID(GEN_ENTRA1, 0) FROM RDB$DATABASE").toLongLong();

    TCad_Entrada &t = abre();
    ASSERT_EQ(t.NumeroMostrado(), trancada);
    a.prompter.shown.clear();
    t.CodigoSaida = QString::number(c);
    ASSERT_NO_THROW(t.Button5Click()) << mensagens().join("; ").toStdString();
    const qint64 e = entradaCom("TR" + QString::number(c));
    ASSERT_NE(e, 0) << mensagens().join("; ").toStdString();
    EXPECT_EQ(mensagens().last(), "Transferência Efetuada com Sucesso!");
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT TRIM(STOK) || '|' || COALESCE(TRAVA, 'N') FROM ENTRA1 WHERE NUMERO = %1").arg(e))
                  .toString(),
              QString("%1|N").arg(terceiro));
    EXPECT_EQ(linhasDa(e), (QStringList{QString("%1|3|L1").arg(produto), QString("%1|2|L1").arg(outro)}));
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT GEN_ID(GEN_ENTRA1, 0) FROM RDB$DATABASE").toLongLong(), gerador + 1);
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT COUNT(*) FROM ENTRA2 WHERE ENTRADA = %1").arg(trancada)).toInt(), 0);
}

TEST_F(TransferenciaEntrada, PendingTransfersListCancelAndReceive)
{
    const qint64 recebida = saida(a.dbs.zelva(), "4", {{produto, 1}});
    processa(QString::number(recebida));
    ASSERT_NE(entradaCom("TR" + QString::number(recebida)), 0);
    const qint64 cancelar = saida(a.dbs.zelva(), "4", {{produto, 1}});
    const qint64 receber = saida(a.dbs.zelva(), "4", {{outro, 2}});
    saida(a.dbs.zelva(), "4", {{produto, 1}}, 8); // to the other stock's cost centre
    saida(a.dbs.zelva(), "1", {{produto, 1}});    // not a transfer

    TCad_Entrada &t = abre();
    auto pendentes = [&t] {
        t.PageControl1Change("Lista Pedidos");
        QList<qint64> r;
        for (t.TransferenciasPendentes.first(); !t.TransferenciasPendentes.eof(); t.TransferenciasPendentes.next())
            r << t.TransferenciasPendentes.fieldByName("CODSAIDA").asLargeInt();
        return r;
    };
    ASSERT_EQ(pendentes(), (QList<qint64>{cancelar, receber}));
    EXPECT_EQ(t.TransferenciasPendentes.fieldByName("A_NOME").asString().trimmed(), "FARMÁCIA");

    // Answered Cancel, nothing changes; answered OK, the exit becomes a cancelled transfer.
    t.TransferenciasPendentes.first();
    a.prompter.shown.clear();
    a.prompter.answers = {Prompter::mrCancel};
    t.CancelarTransferenciaClick();
    EXPECT_EQ(mensagens(), QStringList{QString("Deseja cancelar transferência %1\rdo estoque 2 ?").arg(cancelar)});
    EXPECT_EQ(pendentes().size(), 2);
    t.TransferenciasPendentes.first();
    a.prompter.answers = {Prompter::mrOk};
    t.CancelarTransferenciaClick();
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT TIPOSAIDA || '|' || A_CODIGO1 FROM SAIDA1 WHERE CODSAIDA = %1").arg(cancelar)).toString(),
              "E|1");
    ASSERT_EQ(pendentes(), QList<qint64>{receber});

    // A double-click takes the exit in through the entry screen's own import.
    t.TransferenciasPendentesDblClick();
    EXPECT_EQ(mensagens().last(), "Transferência Efetuada com Sucesso!");
    EXPECT_NE(entradaCom("TR" + QString::number(receber)), 0);
    EXPECT_TRUE(pendentes().isEmpty());
}

TEST_F(TransferenciaEntrada, RefusalsWriteNothing)
{
    const int inativo = produtoNovo(a.dbs.zelva(), "PRODUTO ANTIGO", "N");
    const qint64 compra = saida(a.dbs.zelva(), "1", {{produto, 1}});
    const qint64 comInativo = saida(a.dbs.zelva(), "4", {{produto, 1}, {inativo, 2}});
    executa(a.dbs.zelva(), "INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'SEM ESTOQUE')");
    executa(a.dbs.zelva(), "UPDATE CCUSTO SET CCUSTO = 99 WHERE A_NOME = 'SEM ESTOQUE'");
    const qint64 semDestino = saida(a.dbs.zelva(), "4", {{produto, 1}}, 99);
    const struct Caso {
        QString texto;
        QStringList log;
        QString mensagem;
    } casos[] = {
        {QString::number(compra), {},
         QString("Favor checar Saída nº %1 pois não está definida como Transferência.").arg(compra)},
        {"1 or 1=1", {}, "'1 or 1=1' não é um valor inteiro válido"},
        {QString::number(comInativo), {QString("Produto: %1 - PRODUTO ANTIGO encontra-se desativado.").arg(inativo)},
         "Existem inconsistências na entrada de Produtos\rconf. mostrado no log. Favor corrigir as inconsistências\r"
         "para depois importar as entradas."},
        {QString::number(semDestino), {},
         "Não foi realizada a Tranferência porque não está informado qual o Estoque de destino."},
    };
    const int antes = entradas();
    const QString saldosAntes = saldos();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        a.prompter.shown.clear();
        TCad_Entrada &t = processa(c.texto);
        EXPECT_EQ(mensagens(), QStringList{c.mensagem});
        EXPECT_EQ(t.LogTransferencia, c.log);
        EXPECT_EQ(entradas(), antes);
        EXPECT_EQ(saldos(), saldosAntes);
    }
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT COUNT(*) FROM SAIDA1 WHERE IMPRESSO = 'S'")).toInt(), 3);
}

TEST_F(TransferenciaEntrada, EntryShortOfALineIsRemovedWholeAndTheExitEditableAgain)
{
    // A line the database drops stands for any line that did not reach the entry.
    executa(a.dbs.zelva(), QString("CREATE TRIGGER PERDE_LINHA FOR ENTRA2 ACTIVE AFTER INSERT POSITION 99 AS BEGIN "
                    "IF (NEW.NUMERO = %1) THEN DELETE FROM ENTRA2 WHERE SEQUENCIA = NEW.SEQUENCIA; END").arg(outro));
    const qint64 c = saida(a.dbs.zelva(), "4", {{produto, 3}, {outro, 4}});
    const QString antes = saldos();
    const int entradasAntes = entradas();

    processa(QString::number(c));
    EXPECT_EQ(mensagens().last(), "Problemas na realização da transferência. Quantidade de itens baixados diferente dos "
                                  "estocados. Impossível transferir");
    EXPECT_EQ(entradas(), entradasAntes);
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2 E2 WHERE NOT EXISTS (SELECT 1 FROM ENTRA1 E1 WHERE E1.NUMERO = E2.ENTRADA)")
                  .toInt(),
              0);
    EXPECT_EQ(saldos(), antes);
    EXPECT_TRUE(le(a.dbs.zelva(), QString("SELECT IMPRESSO FROM SAIDA1 WHERE CODSAIDA = %1").arg(c)).isNull());
}

// A line the database refuses halfway through the import: the header and the lines already
// written go with it, so no entry holds the exit's link and the exit can be taken in once the
// cause is gone.
TEST_F(TransferenciaEntrada, ALineRefusedHalfwayLeavesNoEntryAndTheExitCanBeTakenInAgain)
{
    executa(a.dbs.zelva(), "CREATE EXCEPTION E_LINHA_RECUSADA 'linha recusada'");
    executa(a.dbs.zelva(), QString("CREATE TRIGGER RECUSA_LINHA FOR ENTRA2 ACTIVE BEFORE INSERT POSITION 99 AS BEGIN "
                                   "IF (NEW.NUMERO = %1) THEN EXCEPTION E_LINHA_RECUSADA; END").arg(outro));
    const qint64 c = saida(a.dbs.zelva(), "4", {{produto, 3}, {outro, 4}});
    const QString antes = saldos();
    const int entradasAntes = entradas();

    TCad_Entrada &t = abre();
    t.CodigoSaida = QString::number(c);
    EXPECT_THROW(t.Button5Click(), DbError);
    EXPECT_EQ(entradas(), entradasAntes);
    EXPECT_EQ(entradaCom("TR" + QString::number(c)), 0);
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2 E2 WHERE NOT EXISTS (SELECT 1 FROM ENTRA1 E1 WHERE E1.NUMERO = E2.ENTRADA)")
                  .toInt(),
              0);
    EXPECT_EQ(saldos(), antes);

    executa(a.dbs.zelva(), "DROP TRIGGER RECUSA_LINHA");
    a.prompter.shown.clear();
    processa(QString::number(c));
    const qint64 e = entradaCom("TR" + QString::number(c));
    ASSERT_NE(e, 0) << mensagens().join("; ").toStdString();
    EXPECT_EQ(linhasDa(e), (QStringList{QString("%1|3|L1").arg(produto), QString("%1|4|L1").arg(outro)}));
}

TEST_F(TransferenciaEntrada, DatabaseRefusesASecondEntryWithTheSameLinkFromAnyWorkstation)
{
    const qint64 primeira = entrada("1");
    executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET EMPENHO = 'TR77' WHERE NUMERO = %1").arg(primeira));
    const qint64 segunda = entrada("1");
    try {
        a.dbs.zelva().executeImmediate(QString("UPDATE ENTRA1 SET EMPENHO = 'TR77  ' WHERE NUMERO = %1").arg(segunda));
        ADD_FAILURE() << "a second entry took the link TR77";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QString("Transferência já registrada na Entrada nº:%1").arg(primeira)))
            << e.message().toStdString();
    }
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1 WHERE TRIM(EMPENHO) = 'TR77'").toInt(), 1);

    // Two workstations between their check and their commit.
    Transaction um(a.dbs.zelva()), dois(a.dbs.zelva());
    Query q1(um), q2(dois);
    for (Query *q : {&q1, &q2})
        q->setSql(QString("UPDATE ENTRA1 SET EMPENHO = 'TRE9' WHERE NUMERO = :N"));
    q1.setParam("N", primeira);
    q1.exec();
    q2.setParam("N", segunda);
    EXPECT_THROW(q2.exec(), DbError);
    dois.rollback();
    um.rollback();

    // Commitments that are not transfer links repeat freely.
    executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET EMPENHO = 'EMP-1' WHERE NUMERO IN (%1, %2)").arg(primeira).arg(segunda));
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1 WHERE EMPENHO = 'EMP-1'").toInt(), 2);
}

// Another workstation takes the exit in after this screen opened. Whether this screen's check
// still misses it and the database refuses the save (the link's trigger, or its unique index
// when the two saves overlap), the user reads only which entry took the exit, and nothing of
// this entry is kept.
TEST_F(TransferenciaEntrada, ALinkTakenByAnotherWorkstationIsToldByTheEntryThatTookIt)
{
    const struct {
        const char *nome;
        bool processa; // "Processar Entrada"; else the link typed into a new entry and saved
    } casos[] = {{"transfer processed", true}, {"link typed by hand", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 s = saida(a.dbs.zelva(), "4", {{produto, 3}});
        const QString link = "TR" + QString::number(s);
        TCad_Entrada &t = abre();
        const qint64 outra = entrada("1");
        executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET EMPENHO = '%1' WHERE NUMERO = %2").arg(link).arg(outra));
        const int antes = entradas();
        a.prompter.shown.clear();
        try {
            if (c.processa) {
                t.CodigoSaida = QString::number(s);
                t.Button5Click();
            } else {
                t.ActIncluirExecute();
                t.Entra1.fieldByName("CLIFOR").setValue(fornecedor);
                t.Entra1.fieldByName("EMPENHO").setValue(link);
                t.ActGravarExecute();
            }
            ADD_FAILURE() << "a second entry took " << link.toStdString();
        } catch (const SilentAbort &) {
        }
        EXPECT_EQ(mensagens(), QStringList{QString("Transferência já registrada na Entrada nº:%1").arg(outra)});
        EXPECT_EQ(entradas(), antes);
        EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT COUNT(*) FROM ENTRA1 WHERE TRIM(EMPENHO) = '%1'").arg(link)).toInt(), 1);
        if (t.Entra1.isEditing())
            t.Entra1.cancel();
    }
}

// Another workstation is taking the same exit in: its entry carries the link and is not yet
// committed, so this screen's check cannot see it and the database refuses this entry's save.
// The user reads that the exit is being taken in elsewhere; nothing of this entry is kept.
TEST_F(TransferenciaEntrada, ALinkBeingTakenInByAnotherWorkstationIsToldSoAndNothingIsKept)
{
    const qint64 s = saida(a.dbs.zelva(), "4", {{produto, 3}});
    Transaction outra(a.dbs.zelva());
    Query h(outra);
    h.setSql("INSERT INTO ENTRA1 (NUMERO, NUMERONF, DATA, STOK, CCUSTO, TIPOENTRADA, TIPO2, EMPENHO) "
             "VALUES (0, '0', CURRENT_DATE, '1', 7, '3', '2', :L)");
    h.setParam("L", "TR" + QString::number(s));
    h.exec();
    const int antes = entradas();
    const QString saldosAntes = saldos();
    a.prompter.shown.clear();
    TCad_Entrada &t = processa(QString::number(s));
    EXPECT_EQ(mensagens(),
              QStringList{QString("A transferência da Saída nº %1 está sendo registrada neste momento em outra estação.")
                              .arg(s)});
    EXPECT_FALSE(t.Entra1.isEditing());
    EXPECT_EQ(entradas(), antes);
    EXPECT_EQ(saldos(), saldosAntes);
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT IMPRESSO FROM SAIDA1 WHERE CODSAIDA = %1").arg(s)).toString(), "S");
}

TEST_F(TransferenciaEntrada, ProcedurePathAnswersItsStatus)
{
    parametroEmpresa("TransfPeloBancoDados", "S");
    parametroEmpresa("TransferenciacomValor", "S");
    const qint64 comValor = saida(a.dbs.zelva(), "4", {{produto, 2, 1.5}});
    const qint64 semValor = saida(a.dbs.zelva(), "4", {{produto, 2, 0}});

    processa(QString::number(comValor));
    EXPECT_EQ(mensagens().last(), "Transferência via Procedure Efetuada com Sucesso!");
    EXPECT_NE(entradaCom("TR" + QString::number(comValor)), 0);

    processa(QString::number(semValor));
    EXPECT_EQ(mensagens().last(), "Transferência Não realizada, item sem valor, necessário contactar o cpd");
    EXPECT_EQ(entradaCom("TR" + QString::number(semValor)), 0);
}

TEST_F(TransferenciaEntrada, ExitOfAnotherInstallationIsReadThereAndLinkedAsExternal)
{
    const QString caminho = a.dbs.folder() + "/outra.fdb";
    ASSERT_TRUE(QFile::copy(TestDatabases::templateFolder(TestDatabases::Content::Empty) + "/zelva.fdb", caminho));
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Database outra(QStringLiteral("outra"));
    outra.setPath(caminho);
    outra.setForcedWrites(false);
    ASSERT_DB(outra.executeImmediate("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, COMPRA, CCUSTO, SALDONEGATIVO) "
                                     "VALUES (0, 'FILIAL', 'S', 3, 'S')"));
    ASSERT_DB(outra.executeImmediate("UPDATE ESTOQUE SET ESTOQUE = 5"));
    ASSERT_DB(outra.executeImmediate("INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (1, 'CAIXA')"));
    // Its product numbers are not ours: the public code ties them.
    for (int i = 0; i < 5; ++i)
        produtoNovo(outra, "RESERVA");
    const int la = produtoNovo(outra, "DIPIRONA DA FILIAL");
    executa(a.dbs.zelva(), QString("UPDATE PRODUTOS SET CODPUBLICO = '%1' WHERE NUMERO = %2").arg(la).arg(produto));
    executa(a.dbs.zelva(), QString("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, FORNECEDOR) VALUES (0, 'FILIAL', %1)").arg(fornecedor));
    executa(a.dbs.zelva(), "UPDATE ESTOQUE SET ESTOQUE = 5 WHERE A_NOME = 'FILIAL'");
    const qint64 c = saida(outra, "4", {{la, 3, 2.5}, {la, 1, 0.75}}, 3, "5");
    parametroEmpresa("bdpedido", caminho);
    parametroEmpresa("TransferenciacomValor", "N");

    a.prompter.answers = {Prompter::mrYes};
    processa(QString::number(c));
    const qint64 e = entradaCom("TRE" + QString::number(c));
    ASSERT_NE(e, 0) << mensagens().join("; ").toStdString();
    EXPECT_EQ(linhasDa(e, "NUMERO || '|' || CAST(QUANTIDADE AS INTEGER) || '|' || UNITARIO"),
              QStringList{QString("%1|4|3.2500").arg(produto)});
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT TRIM(STOK) FROM ENTRA1 WHERE NUMERO = %1").arg(e)).toString(), "1");

    a.prompter.answers = {Prompter::mrYes};
    processa(QString::number(c));
    EXPECT_EQ(mensagens().last(), QString("Transferência já registrada na Entrada nº:%1").arg(e));

    // The same number answered as an own exit is looked for here, where there is none.
    a.prompter.answers = {Prompter::mrNo};
    processa(QString::number(c));
    EXPECT_EQ(mensagens().last(),
              QString("Favor checar Saída nº %1 pois não está definida como Transferência.").arg(c));
}

} // namespace
