// The exit note of dot-matrix workstations, compared byte for byte with golden files, and the
// closing that writes it to the printer port: a port that cannot take it stops the closing
// before the exit is posted to the bill or marked printed.

#include "AmbienteDispositivosSaida.h"

#include "base/SilentAbort.h"
#include "impressora/PortaImpressora.h"

#include <functional>

namespace {

class NotaTexto : public AmbienteDispositivosSaida {
protected:
    // The note's lines without their CR LF, for messages that name the line that differs.
    static QList<QByteArray> linhas(const QByteArray &nota) { return nota.split('\n'); }

    void confere(const QByteArray &nota, const char *arquivo)
    {
        const QByteArray esperado = golden(arquivo);
        EXPECT_EQ(linhas(nota), linhas(esperado)) << arquivo;
        EXPECT_EQ(nota, esperado) << arquivo;
    }
};

TEST_F(NotaTexto, NotesMatchTheirGoldenFilesByteForByte)
{
    struct Caso {
        const char *golden;
        std::function<qint64()> saida;
    };
    const Caso casos[] = {
        // No attendance: nothing between the cost centre and the dashes; a name longer than
        // its column is cut at 50; a fractional quantity keeps its comma.
        {"nota-sem-atendimento.prn",
         [this] {
             proximoNumero("zelva", "GEN_SAIDA1", 5001);
             const qint64 cod = novaSaida();
             linha(cod, novoProduto(QStringLiteral("ÁGUA PARA INJEÇÃO 10 ML"), 94410), QStringLiteral("2"));
             linha(cod, novoProduto(QStringLiteral("CATETER INTRAVENOSO PERIFÉRICO COM DISPOSITIVO DE SEGURANÇA 22G"), 90077),
                   QStringLiteral("1.5"));
             return cod;
         }},
        // An inpatient moved to another bed, with a treatment and a ward request: the open stay
        // gives the bed; a product code of seven digits lengthens its line; a dispensed product
        // that was not requested shows 0 requested, and a requested one that was not
        // dispensed follows the exit's lines with 0 dispensed.
        {"nota-codigo-longo.prn",
         [this] {
             const qint64 at = internado(4321, QStringLiteral("MARIA DAS DORES"));
             const int tratamento =
                 sql("fatura", "INSERT INTO TRATAMENTO (TRATAMENTO, NOME) VALUES (0, 'CLINICA MEDICA') RETURNING TRATAMENTO")
                     .toInt();
             estadia(at, QStringLiteral("POSTO 1"), QStringLiteral("101"), "2026-03-01", "2026-03-03");
             estadia(at, QStringLiteral("UTI ADULTO"), QStringLiteral("U-04"), "2026-03-03");
             const qint64 longo = novoProduto(QStringLiteral("FIO DE SUTURA NYLON 3-0"), 1234567);
             const qint64 pedido = novoProduto(QStringLiteral("SORO FISIOLÓGICO 0,9% 500 ML"), 90315);
             const qint64 avulso = novoProduto(QStringLiteral("LUVA DE PROCEDIMENTO M"), 90052);
             proximoNumero("zelva", "GEN_PV1", 880);
             const qint64 pv = sql("zelva", "INSERT INTO PV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1, CODIGOINT) "
                                            "VALUES (0, 8, '2026-03-05', 1, 1, 4321) RETURNING NUMERO")
                                   .toLongLong();
             for (const auto &[produto, qtde] : {std::pair{longo, "3"}, std::pair{pedido, "2.5"}})
                 sql("zelva", "INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE) VALUES (0, :N, :P, :Q)",
                     {{QStringLiteral("N"), pv}, {QStringLiteral("P"), produto}, {QStringLiteral("Q"), QString::fromLatin1(qtde)}});
             proximoNumero("zelva", "GEN_SAIDA1", 5002);
             const qint64 cod = novaSaida(at, tratamento, pv);
             linha(cod, longo, QStringLiteral("3"));
             linha(cod, avulso, QStringLiteral("10"));
             return cod;
         }},
        // A medicine (class 1) with its substance is described by both, cut at 59 characters;
        // without a substance it keeps the 50 columns of any product.
        {"nota-substancia.prn",
         [this] {
             const qint64 comSubstancia = novoProduto(
                 QStringLiteral("NORADRENALINA 4 MG/4 ML AMPOLA"), 92001, 1,
                 QStringLiteral("HEMITARTARATO DE NOREPINEFRINA MONOIDRATADO"));
             const qint64 semSubstancia = novoProduto(QStringLiteral("DIPIRONA 1 G/2 ML AMPOLA"), 92002, 1);
             proximoNumero("zelva", "GEN_SAIDA1", 5003);
             const qint64 cod = novaSaida();
             linha(cod, comSubstancia, QStringLiteral("6"));
             linha(cod, semSubstancia, QStringLiteral("120"));
             return cod;
         }},
    };
    TCad_Saida &s = abre();
    for (const Caso &c : casos) {
        qint64 cod = 0;
        ASSERT_DB(cod = c.saida());
        ASSERT_GT(cod, 0) << c.golden;
        QByteArray nota;
        ASSERT_DB(nota = s.Impressos.NotaTexto(cod, Emissao));
        confere(nota, c.golden);
    }
}

TEST_F(NotaTexto, AnExitMadeFromAPrescriptionListsNoRequestItems)
{
    // PEDIDO holds the prescription's part there, which may be any request's number.
    const qint64 pv = sql("zelva", "INSERT INTO PV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1) "
                                   "VALUES (0, 8, '2026-03-05', 1, 1) RETURNING NUMERO")
                          .toLongLong();
    sql("zelva", "INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE) VALUES (0, :N, :P, 4)",
        {{QStringLiteral("N"), pv}, {QStringLiteral("P"), produto()}});
    const qint64 cod = novaSaida(0, 0, pv);
    sql("zelva", "UPDATE SAIDA1 SET PRESCRICAO = 77 WHERE CODSAIDA = :C", {{QStringLiteral("C"), cod}});
    linha(cod, novoProduto(QStringLiteral("GAZE ESTÉRIL"), 93001), QStringLiteral("1"));
    const QList<QByteArray> l = linhas(abre().Impressos.NotaTexto(cod, Emissao));
    const auto item = std::find_if(l.begin(), l.end(), [](const QByteArray &x) { return x.startsWith("001 "); });
    ASSERT_NE(item, l.end());
    EXPECT_TRUE(item->endsWith("    0     1\r"));
    EXPECT_TRUE((item + 1)->startsWith("=====")) << "a request item was listed";
}

class FechamentoTexto : public NotaTexto {
protected:
    qint64 saidaDePaciente()
    {
        const qint64 at = internado(4321, QStringLiteral("MARIA DAS DORES"));
        sql("zelva", "UPDATE PRODUTOS SET CODIGOBARRA = '0', OBRIGATORIOBARRAS = 'N' WHERE NUMERO = :P",
            {{QStringLiteral("P"), produto()}});
        sql("fatura", "UPDATE EMPRESAS SET IMPORTAFAR = 'S', TIPOEMPRESA = '1'");
        // Priced for the attendance's insurer, so the closing has a bill line to post.
        const QVariant convenio = sql("fatura", "INSERT INTO CONVENIO (CONVENIO, A_NOME, FROMCONVENIO, FAIXAOPME) "
                                                "VALUES (0, 'PLANO', 1, 'S') RETURNING CONVENIO");
        sql("fatura", "UPDATE CPS1 SET CONVENIO = :C WHERE CODIGOCPS = :A",
            {{QStringLiteral("C"), convenio}, {QStringLiteral("A"), at}});
        sql("fatura", "UPDATE OR INSERT INTO MATMED (CODIGOMM, A_NOME, A_CODAMB, A_ATIVO) "
                      "VALUES (:P, 'ITEM', '70000001', 'S') MATCHING (CODIGOMM)",
            {{QStringLiteral("P"), produto()}});
        sql("fatura", "INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) "
                      "VALUES ((SELECT COALESCE(MAX(INDICE), 0) + 1 FROM MATMEDP), :P, '2000-01-01', 5)",
            {{QStringLiteral("P"), produto()}});
        sql("fatura", "INSERT INTO INTER2 (INTER2NO, CODIGOINT, TRATAMENTO) VALUES (0, :A, 1)", {{QStringLiteral("A"), at}});
        const qint64 cod = novaSaida(at, 1);
        linha(cod, produto(), QStringLiteral("2"));
        m_atendimento = at;
        return cod;
    }
    int linhasNaConta()
    {
        return le(a.dbs.fatura(), QStringLiteral("SELECT (SELECT COUNT(*) FROM INTER32 WHERE CODIGOINT = :A) + "
                                                           "(SELECT COUNT(*) FROM CPS3 WHERE CODIGOCPS = :A) FROM RDB$DATABASE"),
                  {{QStringLiteral("A"), m_atendimento}})
            .toInt();
    }
    QString impresso(qint64 cod)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT COALESCE(IMPRESSO, '') FROM SAIDA1 WHERE CODSAIDA = :C"),
                  {{QStringLiteral("C"), cod}})
            .toString()
            .trimmed();
    }
    qint64 m_atendimento = 0;
};

TEST_F(FechamentoTexto, ClosingWithTheDosNoteWritesItToThePortAndThenPostsAndMarks)
{
    qint64 cod = 0;
    ASSERT_DB(cod = saidaDePaciente());
    userIni("[impressao]\ntipoprint=dos\nportprint=" + porta("nota.prn").toUtf8() + "\n");
    TCad_Saida &s = abre();
    EXPECT_EQ(s.TipoImpressao, "dos");
    bool relatorio = false;
    s.ImprimeNota = [&](qint64, bool, bool) { relatorio = true; };
    s.AbreSaida(cod);
    s.ImprimeDireto = true;
    ASSERT_DB(s.ActImprimirExecute());
    EXPECT_FALSE(relatorio);
    const QByteArray escrito = leArquivo(porta("nota.prn"));
    EXPECT_TRUE(escrito.startsWith("\x1B\x12\r\n=====")) << escrito.left(40).toStdString();
    EXPECT_TRUE(escrito.contains("Prontuario........:4321 MARIA DAS DORES\r\n"));
    EXPECT_TRUE(escrito.endsWith("\x1B\x12\r\n\r\n"));
    EXPECT_EQ(impresso(cod), "S");
    EXPECT_GT(linhasNaConta(), 0);
}

// A port that is missing, a Windows name or a file that cannot be made: the user is told, and
// the exit is neither billed nor marked printed, so it can be closed again once the port works.
TEST_F(FechamentoTexto, APortThatCannotTakeTheNoteEndsTheClosingBeforeAnythingIsPosted)
{
    struct Caso {
        QByteArray ini;
        QString mensagem; // empty: the port's own error is thrown
    };
    const Caso casos[] = {
        {"[impressao]\ntipoprint=dos\n", QStringLiteral("parametro portprint")},
        {"[impressao]\ntipoprint=dos\nportprint=LPT1\n", QStringLiteral("\"LPT1\" do parametro portprint")},
        {"[impressao]\ntipoprint=dos\nportprint=" + porta("falta/nota.prn").toUtf8() + "\n", QString()},
    };
    qint64 cod = 0;
    ASSERT_DB(cod = saidaDePaciente());
    for (const Caso &c : casos) {
        userIni(c.ini);
        saida.reset();
        TCad_Saida &s = abre();
        s.AbreSaida(cod);
        s.ImprimeDireto = true;
        a.prompter.shown.clear();
        if (c.mensagem.isEmpty()) {
            EXPECT_THROW(s.ActImprimirExecute(), ErroPorta) << c.ini.toStdString();
        } else {
            EXPECT_THROW(s.ActImprimirExecute(), SilentAbort) << c.ini.toStdString();
            ASSERT_FALSE(a.prompter.texts().isEmpty());
            EXPECT_TRUE(a.prompter.texts().last().contains(c.mensagem)) << a.prompter.texts().last().toStdString();
        }
        EXPECT_TRUE(s.ImprimirHabilitado);
        EXPECT_EQ(impresso(cod), "");
        EXPECT_EQ(linhasNaConta(), 0);
    }
    EXPECT_FALSE(QFile::exists(porta("falta/nota.prn")));
}

} // namespace
