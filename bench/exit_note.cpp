// Prepares the printed note of an inpatient exit of 300 lines (some of them kit items, three
// kits) served from a request of 300 items, to the page model, and runs its line, request and
// bed queries raw and bound in the same run on the same demo databases; prints both times and
// their ratio (medians of five runs).
//
// The databases are made by the project's tool: zelvaro-db create DIR --demo (found beside this
// program's build folder, or named by ZELVARO_DB_TOOL).

#include "BancadaDemo.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "issuing/TRelSaida.h"
#include "report/ReportDocument.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Measures what the page model adds to the cost of reading its data. executa starts the demo
// program, gathers product numbers and has criaSaida write and commit fresh exits; pelaNota then
// times one of them through a TRelSaida kept for the whole program, and direto times plain queries
// on another. Writing the rows stays outside both timers. One uncounted round comes first, so
// start-up costs do not fall on the measured ones.
constexpr int Linhas = 300;

struct Saida {
    // codsaida and pedido are numbers given in the TransZelva transaction, atendimento one given
    // in TransFatura, so each must be looked up on its own side.
    qint64 codsaida = 0, pedido = 0, atendimento = 0;
};

// Writes parents before children, because each number read back from a RETURNING clause goes into
// the rows that follow: the attendance, then the request, then the exit that names both. produtos
// must not be empty, as it is indexed modulo its size.
Saida criaSaida(Transaction &zel, Transaction &fat, const QList<int> &produtos)
{
    Saida s;
    Query a(fat);
    a.setSql(QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, A_DATAFAT) VALUES (0, 1, 3, CURRENT_DATE) "
                            "RETURNING CODIGOCPS"));
    s.atendimento = a.singleValue().toLongLong();
    Query m(fat);
    m.setSql(QStringLiteral("INSERT INTO INTER4 (INTER4NO, CODIGOINT, A_ALA, LEITO, DATA, HORA) "
                            "VALUES (0, :A, 1, 1, :D, :H)"));
    // Gives eleven movements, from ten days ago (d = 10) to today (d = 0), all for the same bed.
    // DATA is set to midnight, so today's row still meets the DATA <= CURRENT_DATE test in direto.
    for (int d = 10; d >= 0; --d) {
        m.setParam(QStringLiteral("A"), s.atendimento);
        const QDate dia = QDate::currentDate().addDays(-d);
        m.setParam(QStringLiteral("D"), QDateTime(dia, QTime(0, 0)));
        m.setParam(QStringLiteral("H"), QDateTime(dia, QTime(8, 0)));
        m.exec();
    }
    // The two transactions commit separately. With the attendance stored first, a failure further
    // down cannot leave a stored exit that names an attendance which was rolled back.
    fat.commit();
    Query p(zel);
    p.setSql(QStringLiteral("INSERT INTO PV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1) VALUES (0, 4, CURRENT_TIMESTAMP, 1, 1) "
                            "RETURNING NUMERO"));
    s.pedido = p.singleValue().toLongLong();
    Query p2(zel);
    p2.setSql(QStringLiteral("INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE) VALUES (0, :N, :P, :Q)"));
    for (int i = 0; i < Linhas; ++i) {
        p2.setParam(QStringLiteral("N"), s.pedido);
        // Starts again from the first product when there are fewer products than lines: with 100
        // products, i = 100 takes the product of i = 0. The exit lines below use the same index,
        // so every issued product is also in the request.
        p2.setParam(QStringLiteral("P"), produtos.at(i % produtos.size()));
        p2.setParam(QStringLiteral("Q"), 1 + i % 4);
        p2.exec();
    }
    Query q(zel);
    q.setSql(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, PEDIDO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA, "
                            "CODIGOINT) VALUES (0, :P, 4, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, '1', '1', :A) RETURNING CODSAIDA"));
    q.setParam(QStringLiteral("P"), s.pedido);
    q.setParam(QStringLiteral("A"), s.atendimento);
    s.codsaida = q.singleValue().toLongLong();
    Query l(zel);
    l.setSql(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CODIGO, MOVSTOK, LOTE, CODIGOBARRA) "
                            "VALUES (0, :C, :P, :Q, 1, '1', :L, :B)"));
    for (int i = 0; i < Linhas; ++i) {
        l.setParam(QStringLiteral("C"), s.codsaida);
        l.setParam(QStringLiteral("P"), produtos.at(i % produtos.size()));
        // Uses a cycle of three against the request's cycle of four, so issued and requested
        // quantities often differ: i = 3 requests 4 and issues 1, while i = 4 requests 1 and
        // issues 2.
        l.setParam(QStringLiteral("Q"), 1 + i % 3);
        l.setParam(QStringLiteral("L"), QStringLiteral("L%1").arg(i % 7));
        // Marks one line in ten, 30 of the 300, with the kit's barcode; the others bind NULL.
        l.setParam(QStringLiteral("B"), i % 10 == 0 ? QVariant(QStringLiteral("KIT1")) : QVariant());
        l.exec();
    }
    Query k(zel);
    k.setSql(QStringLiteral("INSERT INTO SAIDA3 (SEQUENCIA, CODSAIDA, KIT, QUANTIDADE) VALUES (0, :C, 1, 1)"));
    for (int i = 0; i < 3; ++i) {
        k.setParam(QStringLiteral("C"), s.codsaida);
        k.exec();
    }
    zel.commit();
    return s;
}

double pelaNota(TRelSaida &rel, const Saida &s, int &paginas)
{
    QElapsedTimer t;
    t.start();
    rel.Abre(s.codsaida, false);
    paginas = rel.prepare().pageCount();
    return double(t.nsecsElapsed()) / 1e6;
}

// The note's own queries, bound and read to the end: the exit's lines, each line's requested
// quantity, the request's lines and the bed movements of the attendance.
double direto(Transaction &zel, Transaction &fat, const Saida &s)
{
    // The clock starts before any statement is built, so preparing the queries counts as part of
    // the raw time.
    QElapsedTimer t;
    t.start();
    Query l(zel);
    l.setSql(QStringLiteral("SELECT S2.SEQUENCIA, S2.CODIGOMM, P.A_NOME, S2.QUANTIDADE, S2.LOTE FROM SAIDA2 S2 "
                            "INNER JOIN PRODUTOS P ON (P.NUMERO = S2.CODIGOMM) WHERE S2.CODSAIDA = :C ORDER BY S2.SEQUENCIA"));
    l.setParam(QStringLiteral("C"), s.codsaida);
    QList<qint64> codigos;
    for (l.open(); !l.eof(); l.next())
        codigos << l.value(1).toLongLong();
    Query pv(zel);
    pv.setSql(QStringLiteral("SELECT FIRST 1 QUANTIDADE FROM PV2 WHERE NUMERO = :N AND CODIGO = :C ORDER BY SEQUENCIA"));
    for (qint64 c : codigos) {
        pv.setParam(QStringLiteral("N"), s.pedido);
        pv.setParam(QStringLiteral("C"), c);
        // The result is dropped, since only the cost of the lookup matters here. FIRST 1 keeps it
        // to one row when the request holds the product more than once.
        pv.singleValue();
    }
    Query r(zel);
    r.setSql(QStringLiteral("SELECT PV2.CODIGO, P.A_NOME, PV2.QUANTIDADE FROM PV2 INNER JOIN PRODUTOS P ON (P.NUMERO = PV2.CODIGO) "
                            "WHERE PV2.NUMERO = :N ORDER BY PV2.SEQUENCIA"));
    r.setParam(QStringLiteral("N"), s.pedido);
    for (r.open(); !r.eof(); r.next())
        r.value(0);
    Query b(fat);
    b.setSql(QStringLiteral("SELECT I.DATA, I.HORA, I.LEITO FROM INTER4 I WHERE I.CODIGOINT = :A AND I.DATA <= CURRENT_DATE "
                            "ORDER BY I.DATA DESC, I.HORA DESC"));
    b.setParam(QStringLiteral("A"), s.atendimento);
    for (b.open(); !b.eof(); b.next())
        b.value(0);
    return double(t.nsecsElapsed()) / 1e6;
}

int executa()
{
    ProgramaDeBancada programa;
    if (!programa.inicia())
        return 1;
    TDados &dados = programa.dados();
    Transaction &zel = programa.sgbd().TransZelva();
    Transaction &fat = programa.sgbd().TransFatura();
    QList<int> produtos;
    {
        // The inner block ends this query before criaSaida commits the transaction it reads
        // through.
        Query q(zel);
        q.setSql(QStringLiteral("SELECT FIRST 300 NUMERO FROM PRODUTOS ORDER BY NUMERO"));
        for (q.open(); !q.eof(); q.next())
            produtos << q.value(0).toInt();
    }
    // An empty list would make the modulo in criaSaida divide by zero.
    if (produtos.isEmpty())
        return 1;
    TRelSaida rel(zel, &dados);
    int paginas = 0;
    // Warm both paths before measuring.
    {
        const Saida s = criaSaida(zel, fat, produtos);
        pelaNota(rel, s, paginas);
        direto(zel, fat, s);
    }
    // The median of five runs of each path, on exits of their own, alternating.
    std::vector<double> notas, brutos;
    for (int i = 0; i < 5; ++i) {
        // Both exits are written before either is timed, and each path gets one it has not read
        // before, so neither gains from the other's reads.
        const Saida s1 = criaSaida(zel, fat, produtos);
        const Saida s2 = criaSaida(zel, fat, produtos);
        notas.push_back(pelaNota(rel, s1, paginas));
        brutos.push_back(direto(zel, fat, s2));
    }
    std::sort(notas.begin(), notas.end());
    std::sort(brutos.begin(), brutos.end());
    // Index 2 is the middle of five sorted values; another number of runs needs another index
    // here.
    const double nota = notas[2];
    const double raw = brutos[2];
    std::printf("inpatient exit of %d lines from a request of %d items, %d pages\n", Linhas, Linhas, paginas);
    std::printf("TRelSaida to the page model: %.1f ms\n", nota);
    std::printf("raw queries: %.1f ms\n", raw);
    std::printf("ratio: %.2f\n", nota / raw);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // This has to come before the application object, whose constructor picks the platform plugin.
    // A value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return rodaBancada(executa, "the note was refused");
}
