// Closes an inpatient return note of 200 lines against a bill of 2,000 rows through the return
// screen's logic (the bill rows of each line read newest first, reduced or deleted, committed
// in the main database, the line recorded as reversed in the stock database, the note marked)
// and runs the same statements raw, bound, on separate attachments, in the same run on the same
// demo databases; prints both times and their ratio.
//
// The databases are made by the project's tool: zelvaro-db create DIR --demo (found beside this
// program's build folder, or named by ZELVARO_DB_TOOL).

#include "BancadaDemo.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "requests/TCad_Devolve.h"

#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

// Builds pairs of identical bills and return notes, closes one of each pair through the screen and
// the other with plain statements, and compares the two. The fixture functions commit what they
// insert, because the screen and the raw side work through separate attachments and could not see
// it otherwise. A first pair warms both paths untimed, and a second pair is measured. Closing uses
// up a note and changes its bill, so a path needs a fresh pair for every run. The times are
// printed only if both bills end with the same number of units and the screen's bill has shrunk.
constexpr int LinhasNota = 200;
constexpr int LinhasConta = 2000;

// Makes one attendance with its bill and returns the key the database gave it. The product list
// must not be empty, since its size is the divisor that picks a product. With 2 units a row the
// bill holds 4000 units, the figure executa checks against.
qint64 criaAtendimento(Transaction &fat, const QList<int> &produtos)
{
    Query q(fat);
    q.setSql(QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, A_DATAFAT) "
                            "VALUES (0, 1, 3, CURRENT_DATE - 30) RETURNING CODIGOCPS"));
    const qint64 at = q.singleValue().toLongLong();
    Query i(fat);
    i.setSql(QStringLiteral("INSERT INTO INTER32 (INTER3NO, CODIGOINT, TRATAMENTO, A_DATA, A_HORA, CODIGOMM, QUANTIDADE, "
                            "VALOR) VALUES (0, :A, 1, :D, CURRENT_TIMESTAMP, :P, 2, 7.5)"));
    for (int n = 0; n < LinhasConta; ++n) {
        i.setParam(QStringLiteral("A"), at);
        // Dates run from today back 29 days and then repeat, so row 31 is dated yesterday and a
        // product's rows can differ in age.
        i.setParam(QStringLiteral("D"), QDate::currentDate().addDays(-(n % 30)));
        i.setParam(QStringLiteral("P"), produtos.at(n % produtos.size()));
        i.exec();
    }
    fat.commit();
    return at;
}

// Makes a note for the attendance, going through the products in the same order as the bill. A
// line returns 3 units while a bill row holds 2, so closing a line has to span rows and exercises
// both the delete and the update.
qint64 criaNota(Transaction &zel, qint64 at, const QList<int> &produtos)
{
    Query q(zel);
    q.setSql(QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, TRATAMENTO, "
                            "TIPODEV, STOK) VALUES (0, 4, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, :A, 1, '1', '1') "
                            "RETURNING NUMERO"));
    q.setParam(QStringLiteral("A"), at);
    const qint64 n = q.singleValue().toLongLong();
    Query l(zel);
    l.setSql(QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, MOVSTOK, FATOR, USER1) "
                            "VALUES (0, :N, :P, 3, '1', 1, 1)"));
    for (int i = 0; i < LinhasNota; ++i) {
        l.setParam(QStringLiteral("N"), n);
        l.setParam(QStringLiteral("P"), produtos.at(i % produtos.size()));
        l.exec();
    }
    zel.commit();
    return n;
}

double pelaTela(TCad_Devolve &nota, qint64 n)
{
    QElapsedTimer t;
    t.start();
    nota.MostraNota(n);
    nota.Fechar();
    return double(t.nsecsElapsed()) / 1e6;
}

// The statements of the same closing, bound and run one after another: the company's posting
// flag, the plan type, the lines not yet reversed, per line its bill rows newest first with
// each change, the main database's commit, the reversal record and the stock database's commit,
// and the mark.
double direto(Transaction &fat, Transaction &zel, qint64 n, qint64 at)
{
    QElapsedTimer t;
    t.start();
    Query emp(fat);
    emp.setSql(QStringLiteral("SELECT FIRST 1 IMPORTAFAR FROM EMPRESAS"));
    emp.singleValue();
    Query pla(fat);
    pla.setSql(QStringLiteral("SELECT CODIGOPLA FROM CPS1 WHERE CODIGOCPS = :A"));
    pla.setParam(QStringLiteral("A"), at);
    pla.singleValue();
    struct Linha {
        qint64 seq, produto;
        double qtd;
    };
    std::vector<Linha> linhas;
    Query l(zel);
    // Lines that already have a DEVESTORNO record are left out, so they are not taken off the bill
    // twice. The list is read whole before the loop, which inserts into the very table this query
    // tests.
    l.setSql(QStringLiteral("SELECT D.SEQUENCIA, D.NUMERO, D.QUANTIDADE FROM DEV2 D WHERE D.CODDEV = :N AND NOT EXISTS "
                            "(SELECT 1 FROM DEVESTORNO E WHERE E.SEQUENCIA = D.SEQUENCIA) ORDER BY D.SEQUENCIA"));
    l.setParam(QStringLiteral("N"), n);
    for (l.open(); !l.eof(); l.next())
        linhas.push_back({Convert::toInt64(l.value(0)), Convert::toInt64(l.value(1)), Convert::toDouble(l.value(2))});
    l.close();
    Query conta(fat);
    // The key is the last sort column, so rows with equal date and time still come in a fixed
    // order.
    conta.setSql(QStringLiteral("SELECT INTER3NO, QUANTIDADE FROM INTER32 WHERE CODIGOINT = :A AND TRATAMENTO = 1 AND "
                                "CODIGOMM = :P ORDER BY A_DATA DESC, A_HORA DESC, INTER3NO DESC"));
    Query apaga(fat);
    apaga.setSql(QStringLiteral("DELETE FROM INTER32 WHERE INTER3NO = :K"));
    Query reduz(fat);
    reduz.setSql(QStringLiteral("UPDATE INTER32 SET QUANTIDADE = :Q WHERE INTER3NO = :K"));
    Query marca(zel);
    marca.setSql(QStringLiteral("INSERT INTO DEVESTORNO (SEQUENCIA, CODDEV, QUANTIDADE, USUARIO) VALUES (:S, :N, :Q, 1)"));
    for (const Linha &x : linhas) {
        conta.setParam(QStringLiteral("A"), at);
        conta.setParam(QStringLiteral("P"), x.produto);
        // The bill rows are copied and the cursor closed before the same table is changed below.
        std::vector<std::pair<qint64, double>> rows;
        for (conta.open(); !conta.eof(); conta.next())
            rows.emplace_back(Convert::toInt64(conta.value(0)), Convert::toDouble(conta.value(1)));
        conta.close();
        double resto = x.qtd;
        for (const auto &[k, q] : rows) {
            if (resto <= 0)
                break;
            // A row no larger than the remainder is deleted, a larger one is reduced. Returning 3
            // from rows of 2 and 2 deletes the first, leaves 1 to take and cuts the second to 1.
            if (q <= resto) {
                apaga.setParam(QStringLiteral("K"), k);
                apaga.exec();
                resto -= q;
            } else {
                reduz.setParam(QStringLiteral("Q"), q - resto);
                reduz.setParam(QStringLiteral("K"), k);
                reduz.exec();
                resto = 0;
            }
        }
        // The bill change is committed before the reversal is recorded, so a DEVESTORNO record
        // does not exist for a change that failed to commit. These commits per line are part of
        // the cost being measured.
        fat.commitRetaining();
        marca.setParam(QStringLiteral("S"), x.seq);
        marca.setParam(QStringLiteral("N"), n);
        // Records what was really taken: if the bill held only 2 of the 3 units, resto ends at 1
        // and 2 is written; with no matching row it is 0.
        marca.setParam(QStringLiteral("Q"), x.qtd - resto);
        marca.exec();
        zel.commitRetaining();
    }
    Query fecha(zel);
    fecha.setSql(QStringLiteral("UPDATE DEV1 SET IMPRESSO = 'S' WHERE NUMERO = :N"));
    fecha.setParam(QStringLiteral("N"), n);
    fecha.exec();
    zel.commit();
    fat.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

int executa()
{
    ProgramaDeBancada programa;
    if (!programa.inicia())
        return 1;
    TSGBD &sgbd = programa.sgbd();
    TDados &dados = programa.dados();
    Database zelva(QStringLiteral("bruto_zelva"));
    zelva.setPath(sgbd.Zelva().path());
    Database fatura(QStringLiteral("bruto_fatura"));
    fatura.setPath(sgbd.Fatura().path());
    Transaction trZelva(zelva);
    Transaction trFatura(fatura);
    {
        Query e(trFatura);
        // Set and committed before the screen object is created, so the flag is in place for both
        // sides.
        e.setSql(QStringLiteral("UPDATE EMPRESAS SET IMPORTAFAR = 'S'"));
        e.exec();
        trFatura.commit();
    }
    QList<int> produtos;
    {
        Query q(trZelva);
        // The fixed order gives both bills and both notes the same products in the same positions.
        q.setSql(QStringLiteral("SELECT NUMERO FROM PRODUTOS ORDER BY NUMERO"));
        for (q.open(); !q.eof(); q.next())
            produtos << q.field(0).asInteger();
        q.close();
        trZelva.commit();
    }

    TCad_Devolve nota(dados);
    nota.Cria();
    {
        // Warm-up on a pair of its own; the returned times are dropped.
        const qint64 a1 = criaAtendimento(trFatura, produtos);
        const qint64 a2 = criaAtendimento(trFatura, produtos);
        pelaTela(nota, criaNota(trZelva, a1, produtos));
        direto(trFatura, trZelva, criaNota(trZelva, a2, produtos), a2);
    }
    // Both measured pairs are made before either timing starts, so the inserts stay outside the
    // figures.
    const qint64 atTela = criaAtendimento(trFatura, produtos);
    const qint64 atDireto = criaAtendimento(trFatura, produtos);
    const qint64 nTela = criaNota(trZelva, atTela, produtos);
    const qint64 nDireto = criaNota(trZelva, atDireto, produtos);
    const double tela = pelaTela(nota, nTela);
    const double raw = direto(trFatura, trZelva, nDireto, atDireto);

    // direto ended its transaction with a commit, so this sum starts a new one and can see what
    // the screen committed.
    Query soma(trFatura);
    soma.setSql(QStringLiteral("SELECT COALESCE(SUM(QUANTIDADE), 0) FROM INTER32 WHERE CODIGOINT = :A"));
    soma.setParam(QStringLiteral("A"), atTela);
    const int telaFica = soma.singleValue().toInt();
    soma.setParam(QStringLiteral("A"), atDireto);
    const int diretoFica = soma.singleValue().toInt();
    trFatura.commit();
    // Equal sums alone would also pass if neither side had touched its bill, so a screen bill
    // still at 4000 units fails too. Where the bill covers the returned products, 200 lines of 3
    // leave 3400. The check compares units, not which rows were changed.
    if (telaFica != diretoFica || telaFica == LinhasConta * 2) {
        std::fprintf(stderr, "the closing left %d units on the bill, the raw run %d\n", telaFica, diretoFica);
        return 1;
    }
    std::printf("inpatient return note of %d lines against %d bill rows, each line committed\n", LinhasNota, LinhasConta);
    std::printf("TCad_Devolve closing: %.1f ms\n", tela);
    std::printf("raw statements: %.1f ms\n", raw);
    // Above 1 the screen is slower than the raw statements: 300 ms against 200 ms prints 1.50.
    std::printf("ratio: %.2f\n", tela / raw);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return rodaBancada(executa, "the closing was refused");
}
