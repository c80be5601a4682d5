// "Processar Ajuste" of an adjustment of 20,000 counted items (a third counted below the
// balance, a third above, a third with typed lots) through the processing logic (recalculation
// passes, lot pass, exit and return with their lines, conclusion, one unit of work), against
// the same exit and return inserts run raw in one transaction on their own attachment, in the
// same run on the same demo databases; prints both times and their ratio. The size is the first
// argument (default 20000).
//
// The databases are made by the project's tool: zelvaro-db create DIR --demo (found beside this
// program's build folder, or named by ZELVARO_DB_TOOL).

#include "BancadaDemo.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "inventory/ProcessaAjuste.h"
#include "inventory/TCad_Ajuste.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Answers yes to the question; the rest only goes to the error stream.
class PrompterSim : public PrompterDeBancada {
public:
    // Returns mrYes only when the Yes bit is among the buttons offered. A box without it, such as
    // a plain notice, gets mrOk, so the run never waits for a person.
    int message(Kind k, const QString &text, Buttons b, const QString &c, Button d) override
    {
        // Called for its output only; the answer the base class gives is dropped in favour of the
        // one below.
        PrompterDeBancada::message(k, text, b, c, d);
        return (b & Yes) ? mrYes : mrOk;
    }
};

// Inserts an open adjustment for stock 1 and returns the number that RETURNING gives back, not the
// 0 in the VALUES list. It does not commit, so the header stays in the caller's transaction
// together with the items added to it.
qint64 novoAjuste(Transaction &tr)
{
    Query q(tr);
    q.setSql(QStringLiteral("INSERT INTO AJUSTE (NUMERO, CCUSTO, DATA, HORA, USER1, CONCLUIDO, IMPRESSO, STOK) "
                            "VALUES (0, 1, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 'N', 'N', 1) RETURNING NUMERO"));
    return q.singleValue().toLongLong();
}

// What the raw side knows of one item. The sign of the difference picks the table, its absolute
// value is the quantity, and zero means that nothing is posted. The same list later gives the
// number of lines expected from the processing.
struct Linha {
    int produto;
    int diferenca; // counted minus balance
};

// Writes one exit header and one return header, then one line for each item whose difference is
// not zero, and returns the elapsed milliseconds. Both headers are written even when one of them
// ends up with no lines.
double direto(Transaction &tr, const QList<Linha> &linhas)
{
    QElapsedTimer t;
    t.start();
    Query s1(tr);
    s1.setSql(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, DATA1, CODIGO, A_CODIGO1, TRATAMENTO, "
                             "CODIGOINT, TIPOSAIDA, STOK) VALUES (0, 1, CURRENT_DATE, CURRENT_TIME, CURRENT_TIMESTAMP, "
                             "1, 1, 0, 0, '9', '1') RETURNING CODSAIDA"));
    // The header has to be inserted first, because every exit line carries its number in CODSAIDA.
    const qint64 codsaida = s1.singleValue().toLongLong();
    Query s2(tr);
    s2.setSql(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, CODIGO, MOVSTOK, "
                             "FATOR, CCUSTO, DATA, DATA1) VALUES (0, :C, :P, :Q, 0, 1, '1', 1, 1, CURRENT_DATE, "
                             "CURRENT_TIMESTAMP)"));
    Query d1(tr);
    d1.setSql(QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1, DATA1, TIPODEV) "
                             "VALUES (0, 1, CURRENT_DATE, CURRENT_TIME, '1', 1, 1, CURRENT_TIMESTAMP, '9') RETURNING NUMERO"));
    const qint64 coddev = d1.singleValue().toLongLong();
    Query d2(tr);
    d2.setSql(QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, MOVSTOK, FATOR) "
                             "VALUES (0, :C, :P, :Q, '1', 1)"));
    for (const Linha &l : linhas) {
        // Both line statements use the parameter names C, P and Q, so one loop body can fill
        // either. A zero difference selects d2 here but is skipped before anything runs.
        Query &q = l.diferenca < 0 ? s2 : d2;
        if (l.diferenca == 0)
            continue;
        // C must be the header of the table chosen above. A difference of -3 becomes a SAIDA2 line
        // of quantity 3 under codsaida; a difference of 2 becomes a DEV2 line of quantity 2 under
        // coddev.
        q.setParam(QStringLiteral("C"), l.diferenca < 0 ? codsaida : coddev);
        q.setParam(QStringLiteral("P"), l.produto);
        q.setParam(QStringLiteral("Q"), std::abs(l.diferenca));
        q.exec();
    }
    // The commit is inside the measured time, so the cost of making the rows permanent counts for
    // the raw side.
    tr.commit();
    return t.nsecsElapsed() / 1e6;
}

// Builds the adjustment, processes it, runs the raw inserts and checks the posted lines before
// printing any time. Returns 0 on success and 1 when the start, the lookup of the adjustment or
// the check fails.
int executa(int tamanho)
{
    ProgramaDeBancada programa;
    if (!programa.inicia())
        return 1;
    PrompterSim sim;
    // Has to be in place before Processar, which asks its question through the current prompter.
    Prompter::setCurrent(&sim);
    // A second Database object on the same path gives the raw side an attachment and transactions
    // separate from the program's.
    Database zelva(QStringLiteral("bruto_zelva"));
    zelva.setPath(programa.sgbd().Zelva().path());
    Transaction tr(zelva);

    Query c(tr);
    c.setSql(QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'BANCADA', 'S') RETURNING CLASSE"));
    const int classe = c.singleValue().toInt();
    Query p(tr);
    p.setSql(QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, COD_EMBALAGEM, ATIVO) "
                            "VALUES (0, :NOME, :CLASSE, (SELECT MIN(UNIDADE) FROM MEDIDAS), 'S') RETURNING NUMERO"));
    Query s(tr);
    // An opening balance of 10 with no entries, exits or returns agrees with the SALDO of 10
    // written in each item and with the 10 subtracted when the difference is worked out. The three
    // must change together.
    s.setSql(QStringLiteral("INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDOANTERIOR, PSALDOANT, ENTRADA, "
                            "SAIDA, DEVOLUCAO) VALUES (0, :P, 1, 'S', 10, 0, 0, 0, 0)"));
    const qint64 numero = novoAjuste(tr);
    Query i(tr);
    i.setSql(QStringLiteral("INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO) "
                            "VALUES (0, :N, :P, :Q, 10) RETURNING SEQUENCIA"));
    Query l(tr);
    l.setSql(QStringLiteral("INSERT INTO AJUSTELOTEVAL (INDICE, AJUSTEITEM, CODIGOMM, STOK, DATA, LOTE, VALIDADE, "
                            "QUANTIDADE, QUANTIDADE2) VALUES (0, :I, :P, 1, CURRENT_DATE, 'L1', DATE '2030-01-01', :Q, :Q)"));
    QList<Linha> linhas;
    for (int k = 0; k < tamanho; ++k) {
        p.setParam(QStringLiteral("NOME"), QStringLiteral("PRODUTO DA BANCADA %1").arg(k, 6, 10, QLatin1Char('0')));
        p.setParam(QStringLiteral("CLASSE"), classe);
        const int produto = p.singleValue().toInt();
        s.setParam(QStringLiteral("P"), produto);
        s.exec();
        // The remainder of k by 3 gives the three kinds of item: k = 0 counts 7 (difference -3, an
        // exit), k = 1 counts 12 (difference 2, a return) and k = 2 counts 10 (no difference).
        const int contado = k % 3 == 0 ? 7 : k % 3 == 1 ? 12 : 10;
        i.setParam(QStringLiteral("N"), numero);
        i.setParam(QStringLiteral("P"), produto);
        i.setParam(QStringLiteral("Q"), contado);
        const qint64 item = i.singleValue().toLongLong();
        // The lots go to the items whose count equals the balance, and each lot holds the full
        // counted quantity of 10. These items give the lot pass work to do but add no exit or
        // return line.
        if (k % 3 == 2) {
            l.setParam(QStringLiteral("I"), item);
            l.setParam(QStringLiteral("P"), produto);
            l.setParam(QStringLiteral("Q"), contado);
            l.exec();
        }
        linhas << Linha{produto, contado - 10};
    }
    // Nothing created so far is visible to the program's own attachment until this commit, so it
    // must come before MostraAjuste.
    tr.commit();

    TCad_Ajuste ajuste(programa.dados());
    ajuste.Cria();
    if (!ajuste.MostraAjuste(numero)) {
        std::fprintf(stderr, "adjustment %lld not found\n", numero);
        return 1;
    }
    // Warm the raw path's statements before measuring.
    direto(tr, linhas.mid(0, 30));

    QElapsedTimer t;
    t.start();
    ProcessaAjuste processa(programa.dados(), ajuste);
    processa.Processar();
    const double logica = t.nsecsElapsed() / 1e6;
    const double raw = direto(tr, linhas);

    Query conta(tr);
    // Counts only the lines under the exit and the return that the processing recorded, so the
    // lines of the raw runs, which hang from other headers, stay out. RDB$DATABASE has a single
    // row, which makes the sum come back once.
    conta.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :S) + "
                                "(SELECT COUNT(*) FROM DEV2 WHERE CODDEV = :D) FROM RDB$DATABASE"));
    conta.setParam(QStringLiteral("S"), processa.CodSaida);
    conta.setParam(QStringLiteral("D"), processa.CodDevolucao);
    const int postadas = conta.singleValue().toInt();
    tr.commit();
    // With 20,000 items, 6,667 are below the balance and 6,667 above it, so 13,334 lines are
    // expected.
    const auto esperadas = std::count_if(linhas.begin(), linhas.end(), [](const Linha &l) { return l.diferenca != 0; });
    if (postadas != esperadas) {
        std::fprintf(stderr, "posted %d lines of %d\n", postadas, int(esperadas));
        return 1;
    }
    std::printf("processing an adjustment of %d items (%d lines posted)\n", tamanho, postadas);
    std::printf("processing logic: %.1f ms\n", logica);
    std::printf("raw exit and return inserts: %.1f ms\n", raw);
    std::printf("ratio: %.2f\n", logica / raw);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0, and the call below replaces zero or a negative size
    // with 20000.
    const int tamanho = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    return rodaBancada([tamanho] { return executa(tamanho > 0 ? tamanho : 20000); });
}
