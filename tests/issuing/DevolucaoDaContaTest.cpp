// A return note taken off the bill lines a real exit closing posted: the inpatient account
// (INTER32) and the outpatient one (CPS3), each reduced once however often the note is closed.

#include "AmbienteSaida.h"

#include "requests/TCad_Devolve.h"

namespace {

// Fixture that builds the whole chain in the databases: a priced product, a patient account, a
// closed exit of 2 units and a return note against the same account. The helpers run in that
// order, since the return has to find the bill line that the exit's closing posted. SQL goes to
// "fatura" unless exec is told otherwise; the product and the return notes live in "zelva".
class DevolucaoDaConta : public AmbienteSaida {
protected:
    void SetUp() override
    {
        AmbienteSaida::SetUp();
        prod = produto();
        exec(QStringLiteral("UPDATE PRODUTOS SET CODIGOBARRA = '0', OBRIGATORIOBARRAS = 'N' WHERE NUMERO = %1").arg(prod),
             "zelva");
        convenio = le(a.dbs.fatura(), QStringLiteral("INSERT INTO CONVENIO (CONVENIO, A_NOME, FROMCONVENIO) "
                                                                "VALUES (0, 'PLANO', 1) RETURNING CONVENIO"))
                       .toLongLong();
        // The billing item takes the product's own number as CODIGOMM, which is what lets conta
        // find the posted lines by prod. MATCHING updates an item already there instead of
        // colliding with it.
        exec(QStringLiteral("UPDATE OR INSERT INTO MATMED (CODIGOMM, A_NOME, A_CODAMB, A_ATIVO) VALUES (%1, 'ITEM', "
                            "'70000001', 'S') MATCHING (CODIGOMM)")
                 .arg(prod));
        exec(QStringLiteral("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES ((SELECT COALESCE(MAX(INDICE), 0) + 1 "
                            "FROM MATMEDP), %1, '2000-01-01', 5)")
                 .arg(prod));
        // There is no WHERE, so every EMPRESAS row gets these settings, whichever one the closing
        // reads.
        exec(QStringLiteral("UPDATE EMPRESAS SET IMPORTAFAR = 'S', TIPOEMPRESA = '1'"));
    }

    void exec(const QString &sql, const char *banco = "fatura")
    {
        ASSERT_DB(a.dbs.database(QString::fromLatin1(banco)).executeImmediate(sql));
    }

    // Returns the attendance number used as the account key throughout. An INTER2 row is added
    // only for a treatment above 0, so paciente(1, 0) leaves the account without one.
    qint64 paciente(int plano, int tratamento)
    {
        const qint64 at = atendimento(plano);
        exec(QStringLiteral("UPDATE CPS1 SET CONVENIO = %1 WHERE CODIGOCPS = %2").arg(convenio).arg(at));
        if (tratamento > 0)
            exec(QStringLiteral("INSERT INTO INTER2 (INTER2NO, CODIGOINT, TRATAMENTO) VALUES (0, %1, %2)").arg(at).arg(tratamento));
        return at;
    }

    // The exit of 2 units, closed as the exit screen closes it.
    void saidaFechada(qint64 at, int tratamento)
    {
        const qint64 cod = criaSaida({.atendimento = at, .tratamento = tratamento});
        TCad_Saida &s = abre();
        // An empty callback stands in for printing the note, so closing the exit needs no printer.
        s.ImprimeNota = [](qint64, bool, bool) {};
        s.AbreSaida(cod);
        ASSERT_DB(s.ActImprimirExecute());
        saida.reset();
    }

    // Inserts an open return note and gives back its generated number. In DEV2 the note goes in
    // CODDEV, while NUMERO holds the product.
    qint64 nota(qint64 at, int tratamento, double quantidade)
    {
        const qint64 n = le(a.dbs.zelva(), QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, "
                                           "TRATAMENTO, TIPODEV, STOK) VALUES (0, 8, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, "
                                           ":A, :T, '1', '1') RETURNING NUMERO"),
                            {{QStringLiteral("A"), at}, {QStringLiteral("T"), tratamento}})
                             .toLongLong();
        exec(QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, MOVSTOK, FATOR, USER1) "
                            "VALUES (0, %1, %2, %3, '1', 1, 1)")
                 .arg(n)
                 .arg(prod)
                 .arg(quantidade),
             "zelva");
        return n;
    }

    // Each call builds a new TCad_Devolve, so a second closing of the same note knows only what
    // the databases hold. ASSERT_TRUE leaves this helper alone on failure; the calling test
    // carries on.
    void fecha(qint64 n)
    {
        TCad_Devolve d(*a.dados);
        d.Cria();
        ASSERT_TRUE(d.MostraNota(n));
        ASSERT_DB(d.Fechar());
    }

    // Sums the product's quantity over the account's lines, and gives 0 when there are none.
    double conta(const char *tabela, const char *coluna, qint64 at)
    {
        return Convert::toDouble(le(a.dbs.fatura(), QStringLiteral("SELECT CAST(COALESCE(SUM(QUANTIDADE), 0) AS DOUBLE PRECISION) FROM %1 "
                                                   "WHERE %2 = :A AND CODIGOMM = :P")
                                        .arg(QLatin1String(tabela), QLatin1String(coluna)),
                                    {{QStringLiteral("A"), at}, {QStringLiteral("P"), prod}}));
    }

    qint64 prod = 0;
    qint64 convenio = 0;
};

} // namespace

TEST_F(DevolucaoDaConta, AnInpatientReturnTakesTheUnitOffTheExitsBillLineOnce)
{
    const qint64 at = paciente(3, 1);
    saidaFechada(at, 1);
    // Confirms the starting 2 units, so that the 1 found later can only be read as a reduction.
    ASSERT_DOUBLE_EQ(conta("INTER32", "CODIGOINT", at), 2);
    const qint64 n = nota(at, 1, 1);
    fecha(n);
    EXPECT_DOUBLE_EQ(conta("INTER32", "CODIGOINT", at), 1);
    // Setting IMPRESSO back to 'N' presents the note as not yet closed. The second closing must
    // still leave 2 - 1 = 1, where a repeated reduction would give 0.
    exec(QStringLiteral("UPDATE DEV1 SET IMPRESSO = 'N' WHERE NUMERO = %1").arg(n), "zelva");
    fecha(n);
    EXPECT_DOUBLE_EQ(conta("INTER32", "CODIGOINT", at), 1);
}

TEST_F(DevolucaoDaConta, AnOutpatientReturnReducesTheExitsBillLineAndItsTotal)
{
    const qint64 at = paciente(1, 0);
    saidaFechada(at, 0);
    ASSERT_DOUBLE_EQ(conta("CPS3", "CODIGOCPS", at), 2);
    // The unit price is read before the return, so the expected total comes from what the exit
    // posted. With one unit left, TOTAL must equal 1 x UNITARIO.
    const double unitario = Convert::toDouble(le(a.dbs.fatura(), QStringLiteral("SELECT UNITARIO FROM CPS3 WHERE CODIGOCPS = :A AND CODIGOMM = :P"),
                                                 {{QStringLiteral("A"), at}, {QStringLiteral("P"), prod}}));
    fecha(nota(at, 0, 1));
    EXPECT_DOUBLE_EQ(conta("CPS3", "CODIGOCPS", at), 1);
    EXPECT_DOUBLE_EQ(Convert::toDouble(le(a.dbs.fatura(), QStringLiteral("SELECT TOTAL FROM CPS3 WHERE CODIGOCPS = :A AND CODIGOMM = :P"),
                                          {{QStringLiteral("A"), at}, {QStringLiteral("P"), prod}})),
                     unitario);
}
