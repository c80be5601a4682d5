// Closes an inpatient exit of 300 lines through the exit screen's logic (checks, one bill line
// per exit line committed in the main database then the stock database, the printed mark) and
// runs the same statements raw, bound, on separate attachments, in the same run on the same demo
// databases; prints both times and their ratio.
//
// The databases are made by the project's tool: zelvaro-db create DIR --demo (found beside this
// program's build folder, or named by ZELVARO_DB_TOOL).

#include "BancadaDemo.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "issuing/TCad_Saida.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int Linhas = 300;

// An exit of stock 1 for the attendance with `linhas` lines over the products, committed.
int criaSaida(Transaction &tr, qint64 atendimento, const QList<int> &produtos, int linhas)
{
    Query q(tr);
    q.setSql(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA, "
                            "CODIGOINT, TRATAMENTO) VALUES (0, 4, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, '1', '1', :A, 1) "
                            "RETURNING CODSAIDA"));
    q.setParam(QStringLiteral("A"), atendimento);
    q.exec();
    const int cod = q.fieldByName("CODSAIDA").asInteger();
    Query l(tr);
    l.setSql(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CODIGO, MOVSTOK) "
                            "VALUES (0, :C, :P, :Q, 1, '1')"));
    for (int i = 0; i < linhas; ++i) {
        l.setParam(QStringLiteral("C"), cod);
        l.setParam(QStringLiteral("P"), produtos.at(i % produtos.size()));
        l.setParam(QStringLiteral("Q"), 1 + i % 3);
        l.exec();
    }
    tr.commit();
    return cod;
}

qint64 criaAtendimento(Transaction &tr, int convenio)
{
    Query q(tr);
    q.setSql(QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, CONVENIO, A_DATAFAT) "
                            "VALUES (0, 1, 3, :C, CURRENT_DATE) RETURNING CODIGOCPS"));
    q.setParam(QStringLiteral("C"), convenio);
    q.exec();
    const qint64 at = q.fieldByName("CODIGOCPS").value().toLongLong();
    Query t(tr);
    t.setSql(QStringLiteral("INSERT INTO INTER2 (INTER2NO, CODIGOINT, TRATAMENTO) VALUES (0, :A, 1)"));
    t.setParam(QStringLiteral("A"), at);
    t.exec();
    tr.commit();
    return at;
}

double pelaTela(TCad_Saida &saida, int cod)
{
    QElapsedTimer t;
    t.start();
    saida.AbreSaida(cod);
    saida.ActImprimirExecute();
    return double(t.nsecsElapsed()) / 1e6;
}

// The statements of the same closing, bound and run one after another on their own attachments:
// the closed-account check, the lines with their product and class, and per line the billing
// item, its reference price, the existing-bill-line check, the bill line committed in the main
// database then the stock database, and at the end the printed mark.
double direto(Transaction &fat, Transaction &zel, int cod, qint64 atendimento, int convenio)
{
    QElapsedTimer t;
    t.start();
    Query conta(fat);
    conta.setSql(QStringLiteral("SELECT COUNT(*) FROM INTER2 WHERE CODIGOINT = :A AND TRATAMENTO = 1 AND "
                                "(A_DATADIA IS NOT NULL OR A_ENVIO IS NOT NULL OR TRIM(COALESCE(TRAVADIA, '')) <> '')"));
    conta.setParam(QStringLiteral("A"), atendimento);
    conta.singleValue();
    struct Linha {
        qint64 seq;
        int produto;
        int qtd;
    };
    QList<Linha> linhas;
    Query l(zel);
    l.setSql(QStringLiteral("SELECT S2.SEQUENCIA, S2.CODIGOMM, S2.QUANTIDADE, P.A_NOME, C.OBRIGATORIOBARRAS FROM SAIDA2 S2 "
                            "LEFT JOIN PRODUTOS P ON P.NUMERO = S2.CODIGOMM LEFT JOIN CLASSES C ON C.CLASSE = P.TIPO "
                            "WHERE S2.CODSAIDA = :C ORDER BY S2.SEQUENCIA"));
    l.setParam(QStringLiteral("C"), cod);
    for (l.open(); !l.eof(); l.next())
        linhas.append({l.value(0).toLongLong(), l.value(1).toInt(), l.value(2).toInt()});
    l.close();
    Query mm(fat);
    mm.setSql(QStringLiteral("SELECT A_CODAMB, UN FROM MATMED WHERE CODIGOMM = :P"));
    Query preco(fat);
    preco.setSql(QStringLiteral("SELECT FIRST 1 PRECO FROM MATMEDP WHERE CODIGOMM = :P AND DATA <= CURRENT_DATE "
                                "ORDER BY DATA DESC"));
    Query ja(fat);
    ja.setSql(QStringLiteral("SELECT COUNT(*) FROM INTER32 WHERE CODIGOINT = :A AND SAIDA = :S"));
    Query rest(fat);
    rest.setSql(QStringLiteral("SELECT FIRST 1 INTER FROM MATMEDCONVREST WHERE CODIGOMM = :P AND CONVENIO = :C"));
    Query ins(fat);
    ins.setSql(QStringLiteral("INSERT INTO INTER32 (INTER3NO, CODIGOINT, TRATAMENTO, CODIGOMM, QUANTIDADE, SAIDA, A_DATA, "
                              "A_HORA, VALOR, CODIGO, COBRAR, USER1, DATA1) VALUES (0, :A, 1, :P, :Q, :S, CURRENT_DATE, "
                              "CURRENT_TIMESTAMP, :V, 1, 'S', 1, CURRENT_TIMESTAMP)"));
    for (const Linha &x : linhas) {
        mm.setParam(QStringLiteral("P"), x.produto);
        mm.open();
        mm.close();
        preco.setParam(QStringLiteral("P"), x.produto);
        const double v = Convert::toDouble(preco.singleValue());
        ja.setParam(QStringLiteral("A"), atendimento);
        ja.setParam(QStringLiteral("S"), x.seq);
        if (ja.singleValue().toInt() > 0)
            continue;
        rest.setParam(QStringLiteral("P"), x.produto);
        rest.setParam(QStringLiteral("C"), convenio);
        rest.singleValue();
        ins.setParam(QStringLiteral("A"), atendimento);
        ins.setParam(QStringLiteral("P"), x.produto);
        ins.setParam(QStringLiteral("Q"), x.qtd);
        ins.setParam(QStringLiteral("S"), x.seq);
        ins.setParam(QStringLiteral("V"), v);
        ins.exec();
        fat.commitRetaining();
        zel.commitRetaining();
    }
    Query marca(zel);
    marca.setSql(QStringLiteral("UPDATE SAIDA1 SET IMPRESSO = 'S' WHERE CODSAIDA = :C"));
    marca.setParam(QStringLiteral("C"), cod);
    marca.exec();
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

    // Separate attachments for the raw statements, as another workstation would have.
    Database zelva(QStringLiteral("bruto_zelva"));
    zelva.setPath(sgbd.Zelva().path());
    Database fatura(QStringLiteral("bruto_fatura"));
    fatura.setPath(sgbd.Fatura().path());
    Transaction trZelva(zelva);
    Transaction trFatura(fatura);

    // Every product of the demo billed by the insurer at a reference price.
    QList<int> produtos;
    {
        Query q(trZelva);
        q.setSql(QStringLiteral("SELECT NUMERO FROM PRODUTOS ORDER BY NUMERO"));
        for (q.open(); !q.eof(); q.next())
            produtos << q.field(0).asInteger();
        q.close();
        trZelva.commit();
    }
    int convenio = 0;
    {
        Query c(trFatura);
        c.setSql(QStringLiteral("INSERT INTO CONVENIO (CONVENIO, A_NOME, FROMCONVENIO) VALUES (0, 'BANCADA', 1) "
                                "RETURNING CONVENIO"));
        c.exec();
        convenio = c.fieldByName("CONVENIO").asInteger();
        Query m(trFatura);
        m.setSql(QStringLiteral("UPDATE OR INSERT INTO MATMED (CODIGOMM, A_NOME, A_CODAMB, A_ATIVO) "
                                "VALUES (:P, 'ITEM', '70000001', 'S') MATCHING (CODIGOMM)"));
        Query p(trFatura);
        p.setSql(QStringLiteral("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES "
                                "((SELECT COALESCE(MAX(INDICE), 0) + 1 FROM MATMEDP), :P, '2000-01-01', 7.5)"));
        for (int prod : produtos) {
            m.setParam(QStringLiteral("P"), prod);
            m.exec();
            p.setParam(QStringLiteral("P"), prod);
            p.exec();
        }
        trFatura.commit();
    }

    TCad_Saida saida(dados);
    // Warm both paths before measuring.
    {
        const qint64 a1 = criaAtendimento(trFatura, convenio);
        const qint64 a2 = criaAtendimento(trFatura, convenio);
        pelaTela(saida, criaSaida(trZelva, a1, produtos, 30));
        direto(trFatura, trZelva, criaSaida(trZelva, a2, produtos, 30), a2, convenio);
    }
    const qint64 atTela = criaAtendimento(trFatura, convenio);
    const qint64 atDireto = criaAtendimento(trFatura, convenio);
    const int codTela = criaSaida(trZelva, atTela, produtos, Linhas);
    const int codDireto = criaSaida(trZelva, atDireto, produtos, Linhas);

    const double tela = pelaTela(saida, codTela);
    const double raw = direto(trFatura, trZelva, codDireto, atDireto, convenio);

    Query conta(trFatura);
    conta.setSql(QStringLiteral("SELECT COUNT(*) FROM INTER32 WHERE CODIGOINT = :A"));
    conta.setParam(QStringLiteral("A"), atTela);
    const int lancadas = conta.singleValue().toInt();
    trFatura.commit();
    if (lancadas != Linhas) {
        std::fprintf(stderr, "the closing billed %d of %d lines\n", lancadas, Linhas);
        return 1;
    }

    std::printf("inpatient exit of %d lines closed, each bill line committed\n", Linhas);
    std::printf("TCad_Saida closing: %.1f ms\n", tela);
    std::printf("raw statements: %.1f ms\n", raw);
    std::printf("ratio: %.2f\n", tela / raw);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return rodaBancada(executa, "the closing was refused");
}
