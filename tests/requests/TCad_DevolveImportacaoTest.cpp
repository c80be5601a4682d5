// Taking a return request into a new return note: the list of requests, the refusals, the
// header and lines the import writes, kits, the barcode prompts and the delivery stamp.

#include "AmbienteDevolucao.h"

#include "base/SilentAbort.h"
#include "data/ContagemDeComandos.h"

#include <vector>

// Runs the import of return requests from the typed number to the stored note. A test inserts a
// request straight into SOLDEV1, SOLDEV2 and SOLDEV3 with pedido, lets the TCad_Devolve screen
// held in `d` take it in, and then reads DEV1, DEV2 and SOLDEV1 back with queries of its own.
// importa reuses the screen when a test has opened one already, so hooks and counters set
// beforehand stay in force. SetUp puts three check parameters to N and empties the barcode one; a
// test about one of those rules sets its parameter again before importing.
class TCad_DevolveImportacaoTest : public AmbienteDevolucao {
protected:
    void SetUp() override
    {
        // The override replaces the base SetUp, so it has to be called by hand, and before the
        // parameters are written over what it prepared.
        AmbienteDevolucao::SetUp();
        for (const char *p : {"checasaida", "checasaidacc", "ChecarStokDevolucao"})
            a.parametroEmpresa(QLatin1String(p), QStringLiteral("N"));
        a.parametroEmpresa(QStringLiteral("codigodebarra"), QString());
    }

    // A request of another workstation with the given products (product, quantity) and kits
    // (kit, count); `estoque` empty: addressed to no stock.
    qint64 pedido(const QVariant &estoque, const std::vector<std::pair<qint64, double>> &produtos,
                  const std::vector<std::pair<qint64, int>> &kits = {}, qint64 ccusto = 8)
    {
        // NUMERO goes in as 0 and RETURNING brings back the number the row really got, so callers
        // must use the result. NOTADEVOLUCAO 0 stands for a request not yet taken into a note; the
        // import is expected to replace it with the note's number.
        const qint64 n = le(a.dbs.zelva(), QStringLiteral("INSERT INTO SOLDEV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, ESTOQUE, "
                                           "NOTADEVOLUCAO, TIPODEVPROD, IMPRESSO) VALUES (0, :CC, CURRENT_DATE, CURRENT_TIMESTAMP, "
                                           "2, 2, :E, 0, '1', 'S') RETURNING NUMERO"),
                            {{QStringLiteral("CC"), ccusto}, {QStringLiteral("E"), estoque}})
                             .toLongLong();
        // Lines are inserted in the order of the vector, and the tests on the note's lines and on
        // the prompts expect that same order back.
        for (const auto &[p, q] : produtos)
            executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SOLDEV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, LOTE) VALUES (0, :N, :P, :Q, 'L1')"),
                    {{QStringLiteral("N"), n}, {QStringLiteral("P"), p}, {QStringLiteral("Q"), q}});
        for (const auto &[k, q] : kits)
            executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SOLDEV3 (SEQUENCIA, NUMERO, KIT, QUANTIDADE) VALUES (0, :N, :K, :Q)"),
                    {{QStringLiteral("N"), n}, {QStringLiteral("K"), k}, {QStringLiteral("Q"), q}});
        return n;
    }

    // The note's lines as (product, quantity) in the order they were keyed. In DEV2 the product is
    // NUMERO and the note is CODDEV. The rows come through a transaction opened here, not from the
    // screen's dataset.
    std::vector<std::pair<qint64, double>> linhas(qint64 nota)
    {
        std::vector<std::pair<qint64, double>> v;
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT NUMERO, CAST(QUANTIDADE AS DOUBLE PRECISION) FROM DEV2 WHERE CODDEV = :N ORDER BY SEQUENCIA"));
        q.setParam(QStringLiteral("N"), nota);
        for (q.open(); !q.eof(); q.next())
            v.emplace_back(q.value(0).toLongLong(), q.value(1).toDouble());
        return v;
    }

    // Counts the notes with no filter, so it is useful only as a before and after comparison.
    qint64 notas() { return le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM DEV1")).toLongLong(); }

    // Runs the import of `texto` into a new note; the refusal's text, empty when it passed.
    QString importa(const QString &texto)
    {
        TCad_Devolve &n = d ? *d : abre();
        n.Incluir();
        // Remembering how many boxes were shown lets a refusal that opened no new box come back as
        // "(silent)" and not as the text of an earlier one.
        const size_t antes = a.prompter.shown.size();
        try {
            n.ImportaPedidoTexto(texto);
        } catch (const SilentAbort &) {
            // Drops the note that Incluir began, so that the next import on the same screen can
            // start with Incluir again.
            n.Cancelar();
            return a.prompter.shown.size() > antes ? a.prompter.shown.back().text : QStringLiteral("(silent)");
        }
        return {};
    }
};

TEST_F(TCad_DevolveImportacaoTest, ARequestBecomesANoteWithItsProductsAndKitsAndIsMarkedDelivered)
{
    const qint64 k = kit(3);
    // Two kits holding 3 of each product: the import writes one line per kit product with 3 x 2 =
    // 6, after the request's own line.
    const qint64 n = pedido(1, {{produto, 2}}, {{k, 2}});
    EXPECT_EQ(importa(QString::number(n)), QString());
    const qint64 nota = d->NotaMostrada();
    ASSERT_GT(nota, 0);
    // `produto` appears twice, 2 from the request's line and 6 from the kit: the quantities are
    // not merged into one line of 8.
    const std::vector<std::pair<qint64, double>> esperado{{produto, 2}, {produto, 6}, {outroProduto, 6}};
    EXPECT_EQ(linhas(nota), esperado);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT PEDIDO FROM DEV1 WHERE NUMERO = :N"), {{QStringLiteral("N"), nota}})
                  .toLongLong(),
              n);
    // The link is kept on both sides: DEV1.PEDIDO names the request and SOLDEV1.NOTADEVOLUCAO
    // names the note.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT NOTADEVOLUCAO FROM SOLDEV1 WHERE NUMERO = :N"),
                 {{QStringLiteral("N"), n}})
                  .toLongLong(),
              nota);
    EXPECT_FALSE(le(a.dbs.zelva(), QStringLiteral("SELECT DATAENTREGA FROM SOLDEV1 WHERE NUMERO = :N"),
                    {{QStringLiteral("N"), n}})
                     .isNull());
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT LOTE FROM DEV2 WHERE CODDEV = :N ORDER BY SEQUENCIA"),
                 {{QStringLiteral("N"), nota}})
                  .toString()
                  .trimmed(),
              u"L1");
}

TEST_F(TCad_DevolveImportacaoTest, RefusedRequestsSaveNoNote)
{
    // Imported first, while the stock check is still off, so that a second attempt meets the "já
    // Registrado" refusal.
    const qint64 feito = pedido(1, {{produto, 1}});
    ASSERT_EQ(importa(QString::number(feito)), QString());
    const qint64 notaFeita = d->NotaMostrada();
    // Switched on with the screen already open, so the import must see the new value. With N, the
    // request to no stock would be accepted, as a later test shows.
    a.parametroEmpresa(QStringLiteral("ChecarStokDevolucao"), QStringLiteral("S"));
    // A null stock leaves the number blank in the message, which is why the expected text reads
    // "estoque ." with a space before the full stop.
    const qint64 semEstoque = pedido(QVariant(), {{produto, 1}});
    const qint64 outroEstoque = pedido(2, {{produto, 1}});
    // Taken after the first import, so the note of `feito` is part of the baseline and a single
    // extra note would show.
    const qint64 antes = notas();
    struct Caso {
        QString texto;
        QString mensagem;
    };
    // Text that is not a whole number gets the same answer as an unknown number: "12a" must not be
    // read as request 12, and the quotes in the fourth case must not reach the search as SQL.
    const Caso casos[] = {
        {QString::number(feito), QStringLiteral("Pedido já Registrado conf. Nota de Devolução nº ") + QString::number(notaFeita)},
        {QStringLiteral("999999"), QStringLiteral("Pedido não Cadastrado")},
        {QStringLiteral("12a"), QStringLiteral("Pedido não Cadastrado")},
        {QStringLiteral("1' OR '1'='1"), QStringLiteral("Pedido não Cadastrado")},
        {QString::number(semEstoque),
         QStringLiteral("Atenção a Solicitação de Devolução foi feita pra o estoque . O sistema esta aberto para o estoque 1.")},
        {QString::number(outroEstoque),
         QStringLiteral("Atenção a Solicitação de Devolução foi feita pra o estoque 2. O sistema esta aberto para o estoque 1.")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(importa(c.texto), c.mensagem) << c.texto.toStdString();
    EXPECT_EQ(notas(), antes);
}

// A long request is taken in without reading the note's lines again after each line saved.
TEST_F(TCad_DevolveImportacaoTest, ALongRequestDoesNotReadTheNotesLinesOncePerLine)
{
    // Thirty lines against a ceiling of three reads: one reading per saved line would give at
    // least 30, while a few fixed ones around the import still pass.
    const int n = 30;
    const qint64 pedidoLongo = pedido(1, std::vector<std::pair<qint64, double>>(n, {produto, 1}));
    // Opened before the counter exists, so the readings made on opening are not counted; importa
    // then finds this screen in `d`.
    TCad_Devolve &nota = abre();
    ContagemDeComandos contagem;
    EXPECT_EQ(importa(QString::number(pedidoLongo)), QString());
    EXPECT_LE(contagem.vezes(QStringLiteral("SELECT DEV2.*, PRODUTOS.A_NOME")), 3);
    // The same product thirty times must give thirty lines, which shows that the low count was not
    // reached by skipping or joining lines.
    EXPECT_EQ(linhas(nota.NotaMostrada()).size(), size_t(n));
}

TEST_F(TCad_DevolveImportacaoTest, WithoutTheStockCheckARequestToNoStockComesIntoTheRunningOne)
{
    const qint64 n = pedido(QVariant(), {{produto, 1}});
    EXPECT_EQ(importa(QString::number(n)), QString());
    // The request carries no stock, so the 1 comes from the stock the system is running in.
    EXPECT_EQ(d->DEV1.fieldByName("STOK").asString().trimmed(), u"1");
}

TEST_F(TCad_DevolveImportacaoTest, BarcodeModePromptsOncePerUnitInOrder)
{
    // Set before abre, so the screen has barcode mode from the start.
    a.parametroEmpresa(QStringLiteral("codigodebarra"), QStringLiteral("1"));
    const qint64 n = pedido(1, {{produto, 3}, {outroProduto, 1}});
    TCad_Devolve &nota = abre();
    QStringList prompts;
    // The hook only records the text, so the import runs through without waiting for a reading.
    nota.MostraCaptura = [&](const QString &p) { prompts << p; };
    nota.Incluir();
    nota.ImportaPedido(n);
    const auto nome = [&](qint64 p) {
        return le(a.dbs.zelva(), QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :P"), {{QStringLiteral("P"), p}})
            .toString()
            .trimmed();
    };
    // The counter restarts for each line of the request: quantity 3 gives 1/3, 2/3 and 3/3, then
    // the other product gives 1/1.
    const QStringList esperado{nome(produto) + QStringLiteral(" 1/3"), nome(produto) + QStringLiteral(" 2/3"),
                               nome(produto) + QStringLiteral(" 3/3"), nome(outroProduto) + QStringLiteral(" 1/1")};
    EXPECT_EQ(prompts, esperado);
}

TEST_F(TCad_DevolveImportacaoTest, TheListShowsTheRequestsOfThisStockOrNoneWithTheirNoteState)
{
    const qint64 meu = pedido(1, {{produto, 1}});
    const qint64 nenhum = pedido(QVariant(), {{produto, 1}});
    const qint64 outro = pedido(2, {{produto, 1}});
    // A cost centre of its own, while the other requests use the default 8, so the filtered list
    // further down has exactly one possible answer.
    const qint64 ccusto = centroDeCusto();
    const qint64 doCentro = pedido(1, {{produto, 1}}, {}, ccusto);
    ASSERT_EQ(importa(QString::number(meu)), QString());
    // The list is opened on the application's own transaction, as the caller supplies the dataset
    // and AbreListaPedidos fills it.
    Dataset lista(a.dados->sgbd().TransZelva());
    d->AbreListaPedidos(lista, QDate::currentDate().addDays(-7), QDate::currentDate());
    QList<qint64> vistos;
    QString baixado;
    for (lista.first(); !lista.eof(); lista.next()) {
        const qint64 n = lista.fieldByName("NUMERO").asLargeInt();
        vistos << n;
        if (n == meu)
            baixado = lista.fieldByName("BAIXADO").asString().trimmed();
    }
    EXPECT_TRUE(vistos.contains(meu));
    EXPECT_TRUE(vistos.contains(nenhum));
    EXPECT_TRUE(vistos.contains(doCentro));
    EXPECT_FALSE(vistos.contains(outro));
    // `meu` already has a note at this point and still appears in the list: being imported is not
    // enough to make BAIXADO S.
    EXPECT_NE(baixado, u"S");
    // The fourth argument narrows the list to one cost centre; left out, requests of 8 and of the
    // new centre came together.
    d->AbreListaPedidos(lista, QDate::currentDate().addDays(-7), QDate::currentDate(), int(ccusto));
    vistos.clear();
    for (lista.first(); !lista.eof(); lista.next())
        vistos << lista.fieldByName("NUMERO").asLargeInt();
    EXPECT_EQ(vistos, QList<qint64>{doCentro});
}
