// Posts 10,000 exit lines over 500 products through the central data module's exit-line dataset
// (Saida2: expected key, insert, balance triggers, commit of each line) and through bound
// INSERTs committed line by line the same way, in the same run on the same demo databases, and
// prints both times and their ratio. Then times the CARDEX ledger of one product with 20,000
// movements.
//
// The databases are made by the project's tool: zelvaro-db create DIR --demo (found beside this
// program's build folder, or named by ZELVARO_DB_TOOL).

#include "BancadaDemo.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "base/Prompter.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

constexpr int Produtos = 500;
constexpr int Linhas = 10000;
constexpr int LinhasPorSaida = 500;
constexpr int MovimentosCardex = 20000;

// Exit headers of stock 1 (which accepts negative balances), committed; returns their codes.
QList<int> criaSaidas(Transaction &tr, int quantas)
{
    QList<int> codigos;
    Query q(tr);
    q.setSql(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                            "VALUES (0, 4, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, '1', '1') RETURNING CODSAIDA"));
    for (int i = 0; i < quantas; ++i) {
        q.exec();
        codigos << q.fieldByName("CODSAIDA").asInteger();
    }
    tr.commit();
    return codigos;
}

double pelaBase(TDados &dados, const QList<int> &saidas, const QList<int> &produtos, int linhas)
{
    Dataset &s1 = dados.Saida1();
    Dataset &s2 = dados.Saida2();
    QElapsedTimer t;
    t.start();
    int feitas = 0;
    for (int saida : saidas) {
        s1.close();
        s1.selectSql()[1] = QStringLiteral("WHERE CODSAIDA = %1").arg(saida);
        s1.open();
        if (!s2.active())
            s2.open();
        for (int i = 0; i < LinhasPorSaida && feitas < linhas; ++i, ++feitas) {
            s2.append();
            s2.fieldByName("CODSAIDA").setAsInteger(saida);
            s2.fieldByName("CODIGOMM").setAsInteger(produtos.at(feitas % produtos.size()));
            s2.fieldByName("QUANTIDADE").setAsInteger(1 + feitas % 3);
            s2.fieldByName("CODIGO").setAsInteger(1);
            s2.post();
        }
    }
    return double(t.nsecsElapsed()) / 1e6;
}

double direto(Transaction &tr, const QList<int> &saidas, const QList<int> &produtos, int linhas)
{
    QElapsedTimer t;
    t.start();
    Query q(tr);
    q.setSql(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CODIGO) "
                            "VALUES (0, :CODSAIDA, :CODIGOMM, :QUANTIDADE, 1)"));
    int feitas = 0;
    for (int saida : saidas) {
        for (int i = 0; i < LinhasPorSaida && feitas < linhas; ++i, ++feitas) {
            q.setParam(QStringLiteral("CODSAIDA"), saida);
            q.setParam(QStringLiteral("CODIGOMM"), produtos.at(feitas % produtos.size()));
            q.setParam(QStringLiteral("QUANTIDADE"), 1 + feitas % 3);
            q.exec();
            tr.commitRetaining();
        }
    }
    tr.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

int executa()
{
    ProgramaDeBancada programa;
    if (!programa.inicia())
        return 1;
    TSGBD &sgbd = programa.sgbd();
    TDados &dados = programa.dados();

    // A separate attachment for the raw inserts, as another workstation would have.
    Database bruto(QStringLiteral("bruto"));
    bruto.setPath(sgbd.Zelva().path());
    Transaction trBruto(bruto);

    // Products: the demo's 200 and 300 more.
    {
        bruto.executeImmediate(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 300) DO BEGIN "
            "INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, COD_EMBALAGEM) VALUES (0, 'PRODUTO DE BANCADA ' || :I, 1, 1); "
            "I = I + 1; END END"));
    }
    QList<int> produtos;
    {
        Query q(trBruto);
        q.setSql(QStringLiteral("SELECT FIRST %1 NUMERO FROM PRODUTOS ORDER BY NUMERO").arg(Produtos));
        for (q.open(); !q.eof(); q.next())
            produtos << q.field(0).asInteger();
        q.close();
        trBruto.commit();
    }
    if (produtos.size() < Produtos) {
        std::fprintf(stderr, "only %lld products\n", qlonglong(produtos.size()));
        return 1;
    }

    const int saidasPorCaminho = Linhas / LinhasPorSaida;
    const QList<int> aquecimento = criaSaidas(trBruto, 2);
    const QList<int> saidasBase = criaSaidas(trBruto, saidasPorCaminho);
    const QList<int> saidasDiretas = criaSaidas(trBruto, saidasPorCaminho);

    // Warm both paths (statement caches, pages of the product rows) before measuring.
    direto(trBruto, {aquecimento.at(0)}, produtos, 300);
    pelaBase(dados, {aquecimento.at(1)}, produtos, 300);

    const double base = pelaBase(dados, saidasBase, produtos, Linhas);
    const double raw = direto(trBruto, saidasDiretas, produtos, Linhas);

    // One product with 20,000 movements in a year, then its ledger.
    const int produtoCardex = produtos.at(7);
    bruto.executeImmediate(
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE C INTEGER; BEGIN "
            "WHILE (I < %1) DO BEGIN "
            "IF (MOD(I, 200) = 0) THEN INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, "
            "STOK, TIPOSAIDA) VALUES (0, 4, DATEADD(-MOD(:I, 365) DAY TO CURRENT_DATE), CURRENT_TIMESTAMP, "
            "1, 1, '1', '1') RETURNING CODSAIDA INTO :C; "
            "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CODIGO) VALUES (0, :C, %2, 1, 1); "
            "I = I + 1; END END")
            .arg(MovimentosCardex)
            .arg(produtoCardex));
    Query cardex(trBruto);
    cardex.setSql(QStringLiteral("SELECT * FROM CARDEX(:FILTRO, :DATA1, :DATA2, 1)"));
    cardex.setParam(QStringLiteral("FILTRO"), QStringLiteral("WHERE NUMERO = %1").arg(produtoCardex));
    cardex.setParam(QStringLiteral("DATA1"), QDate::currentDate().addYears(-1).toString(QStringLiteral("dd/MM/yyyy")));
    cardex.setParam(QStringLiteral("DATA2"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QElapsedTimer t;
    t.start();
    int linhasCardex = 0;
    for (cardex.open(); !cardex.eof(); cardex.next())
        ++linhasCardex;
    const double tempoCardex = double(t.nsecsElapsed()) / 1e6;
    cardex.close();
    trBruto.commit();

    std::printf("exit lines: %d over %d products (%d per exit), each committed\n", Linhas, Produtos, LinhasPorSaida);
    std::printf("Saida2 dataset: %.1f ms\n", base);
    std::printf("raw INSERT: %.1f ms\n", raw);
    std::printf("ratio: %.2f\n", base / raw);
    std::printf("CARDEX, one product, %d rows: %.1f ms\n", linhasCardex, tempoCardex);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return rodaBancada(executa);
}
