/*
 * Extends the request fixture so that tests can put exits, attendances, kits and return notes into
 * the databases and then drive TCad_Devolve over them. The writing helpers return generated keys
 * that tests pass on to later calls, for example an attendance key into a note. Rows for stock
 * movements go to the zelva database and those for attendances and kits to fatura. SetUp picks the
 * two products that the helpers share, and abre() builds the object under test, which lives in d
 * until it is replaced or the test ends.
 */
#pragma once

// The return note's logic over the test's copies of the demo stock and main databases, logged in
// as user 1 on stock 1, with the exits, attendances, cost centres and notes of "another
// workstation" written straight into the databases.

#include "AmbientePedido.h"
#include "requests/TCad_Devolve.h"

class AmbienteDevolucao : public AmbientePedido {
protected:
    // The base SetUp goes first because it creates the environment and logs the user in; the
    // parameters and product queries below work on that environment.
    void SetUp() override
    {
        AmbientePedido::SetUp();
        for (const char *p : {"checasaida", "checasaidacc", "doisitemdev"})
            a.parametroEmpresa(QLatin1String(p), QStringLiteral("S"));
        // These parameters are set to an empty value so that a value in the demo data cannot
        // change the outcome; a test that needs one sets it itself.
        for (const char *p : {"ERDC", "ERDC2", "Lote/ValidadeObrigControlado", "SaidaComTratamento",
                              "ChecaTravaTudoCPS", "diaslimitedevolucao"})
            a.parametroEmpresa(QLatin1String(p), QString());
        // MIN over no rows is null and would become 0 here, so the demo data must hold at least
        // two active products.
        produto = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS WHERE ATIVO = 'S'"))
                      .toLongLong();
        // The search goes above `produto`, so the two products always differ and `produto` has the
        // lower number.
        outroProduto = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS WHERE ATIVO = 'S' AND NUMERO > :P"),
                          {{QStringLiteral("P"), produto}})
                           .toLongLong();
    }
    void TearDown() override
    {
        // The note's logic was built over a.dados, so it is released before the base fixture takes
        // its turn.
        d.reset();
        AmbientePedido::TearDown();
    }

    // The [main] lines of the workstation's config.ini.
    void configIni(const QString &main)
    {
        // Opening with WriteOnly empties the file, so each call replaces all the lines of the call
        // before. The file is closed before IniFile is built on it, so that the text is already on
        // disk.
        const QString caminho = QDir(a.dbs.folder()).filePath(QStringLiteral("config-dev.ini"));
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly)) {
            f.write((QStringLiteral("[main]\n") + main + u'\n').toUtf8());
            f.close();
        }
        a.ctx.setIniConfig(std::make_unique<IniFile>(caminho));
    }

    // A kit of the main database holding `quantidade` of `produto` and of `outroProduto`.
    qint64 kit(int quantidade)
    {
        // The row is inserted with key 0 and RETURNING reads back the key it was really stored
        // under, which the kit's lines below need.
        const qint64 k = le(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES "
                                                                     "(0, 'KIT TESTE', 'S') RETURNING PACOTE"))
                             .toLongLong();
        for (qint64 p : {produto, outroProduto})
            executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE) VALUES (0, :K, :P, :Q)"),
                    {{QStringLiteral("K"), k}, {QStringLiteral("P"), p}, {QStringLiteral("Q"), quantidade}});
        return k;
    }

    // A second call replaces the object, so a reference kept from an earlier abre() is no longer
    // valid. Callbacks set on the old object are lost with it.
    TCad_Devolve &abre()
    {
        d = std::make_unique<TCad_Devolve>(*a.dados);
        d->Cria();
        return *d;
    }

    // A cost centre of the test's own, so that no demo exit counts in its consumption.
    qint64 centroDeCusto()
    {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO CCUSTO (CCUSTO, A_NOME, ATIVO) VALUES (0, 'ALA TESTE', 'S') RETURNING CCUSTO"))
            .toLongLong();
    }

    // An attendance of plan type `plano`, admitted `admitidoHa` days ago, discharged `altaHa` days
    // ago (negative: not discharged).
    qint64 novoAtendimento(int plano = 3, int admitidoHa = 5, int altaHa = -1)
    {
        // With the defaults the patient was admitted five days ago and DATASAIDA is null. An
        // `altaHa` of 0 means discharged today, which is why the test is >= 0 and not > 0.
        return le(a.dbs.fatura(), QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, A_DATAFAT, DATASAIDA) "
                                 "VALUES (0, 1, :PLANO, :ADM, :ALTA) RETURNING CODIGOCPS"),
                  {{QStringLiteral("PLANO"), plano},
                   {QStringLiteral("ADM"), QDate::currentDate().addDays(-admitidoHa)},
                   {QStringLiteral("ALTA"), altaHa >= 0 ? QVariant(QDate::currentDate().addDays(-altaHa)) : QVariant()}})
            .toLongLong();
    }

    // An exit of `quantidade` units of `produto` from stock 1, to an attendance or a cost centre.
    void saida(qint64 produtoSaida, double quantidade, qint64 atend, qint64 ccusto = 8, int diasAtras = 0)
    {
        // Header and line share one transaction and are committed together, so the logic under
        // test cannot see an exit without its product.
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, STOK) "
                                "VALUES (0, :CC, :DATA, :HORA, 1, 1, :ATEND, '1') RETURNING CODSAIDA"));
        q.setParam(QStringLiteral("CC"), ccusto);
        q.setParam(QStringLiteral("DATA"), QDateTime(QDate::currentDate().addDays(-diasAtras), QTime(0, 0)));
        // The moment of the exit is split in two: DATA holds the day at midnight and HORA holds
        // 08:00 on a fixed date. With diasAtras = 1, DATA is yesterday at 00:00 and HORA does not
        // change.
        q.setParam(QStringLiteral("HORA"), QDateTime(QDate(1899, 12, 30), QTime(8, 0)));
        q.setParam(QStringLiteral("ATEND"), atend);
        const qint64 codsaida = q.singleValue().toLongLong();
        Query i(tr);
        i.setSql(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK, CCUSTO) "
                                "VALUES (0, :S, :P, :Q, '1', :CC)"));
        i.setParam(QStringLiteral("S"), codsaida);
        i.setParam(QStringLiteral("P"), produtoSaida);
        i.setParam(QStringLiteral("Q"), quantidade);
        i.setParam(QStringLiteral("CC"), ccusto);
        i.exec();
        tr.commit();
    }

    // The defaults describe a note of today for cost centre 8 and stock 1, with no attendance and
    // no printed mark. A test changes just the fields its case depends on.
    struct NovaNota {
        qint64 ccusto = 8;
        qint64 atendimento = 0;
        int tratamento = 0;
        int diasAtras = 0;
        QString stok = QStringLiteral("1");
        QString impresso{};
        int assinatura = 0;
        qint64 pedido = 0;
    };

    // A note stored by another workstation, with one line per quantity in `linhas` of `produto`.
    qint64 criaNota(const NovaNota &n, const QList<double> &linhas = {})
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, TRATAMENTO, "
                                "PEDIDO, TIPODEV, STOK, IMPRESSO, ASSINATURA1, DATA1) VALUES (0, :CC, :DATA, :HORA, 1, 1, "
                                ":ATEND, :TRAT, :PEDIDO, '1', :STOK, :IMPRESSO, :ASS, CURRENT_TIMESTAMP) RETURNING NUMERO"));
        q.setParam(QStringLiteral("CC"), n.ccusto);
        q.setParam(QStringLiteral("DATA"), QDateTime(QDate::currentDate().addDays(-n.diasAtras), QTime(0, 0)));
        q.setParam(QStringLiteral("HORA"), QDateTime(QDate(1899, 12, 30), QTime(9, 30)));
        q.setParam(QStringLiteral("ATEND"), n.atendimento);
        q.setParam(QStringLiteral("TRAT"), n.tratamento);
        q.setParam(QStringLiteral("PEDIDO"), n.pedido);
        q.setParam(QStringLiteral("STOK"), n.stok);
        // An empty `impresso` is stored as NULL and not as an empty string, so the default note
        // has no mark at all.
        q.setParam(QStringLiteral("IMPRESSO"), n.impresso.isEmpty() ? QVariant() : QVariant(n.impresso));
        q.setParam(QStringLiteral("ASS"), n.assinatura);
        const qint64 numero = q.singleValue().toLongLong();
        // An empty list leaves a header without lines, which callers use to add lines of their own
        // or to test a note with none. {2, 3} would give two lines of the same product.
        for (double quantidade : linhas) {
            Query i(tr);
            i.setSql(QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, MOVSTOK, FATOR, USER1) "
                                    "VALUES (0, :N, :P, :Q, :STOK, 1, 1)"));
            i.setParam(QStringLiteral("N"), numero);
            i.setParam(QStringLiteral("P"), produto);
            i.setParam(QStringLiteral("Q"), quantidade);
            i.setParam(QStringLiteral("STOK"), n.stok);
            i.exec();
        }
        tr.commit();
        return numero;
    }

    // The product's balance in stock 1 as another workstation reads it.
    double saldo(qint64 p)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT CAST(COALESCE(SALDO, 0) AS DOUBLE PRECISION) FROM PRODSTOK WHERE PRODUTO = :P AND STOK = 1"),
                  {{QStringLiteral("P"), p}})
            .toDouble();
    }

    std::unique_ptr<TCad_Devolve> d;
    qint64 produto = 0;
    qint64 outroProduto = 0;
};
