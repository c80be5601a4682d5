// Signature for receipt, unlocking, the integrity check of the lines and saving the header.

#include "AmbienteSaida.h"

#include "base/SilentAbort.h"
#include "support/ScriptedPrompter.h"

// Each test stores an exit with criaSaida(), shows it with MostraSaida(), runs one action of the
// screen and then queries the database, so that what was stored is checked and not just what the
// datasets hold. A local ScriptedPrompter, created before the screen, records the boxes and
// supplies the answers. In the loops the screen is released with saida.reset() at the end of each
// pass, while that pass's prompter still exists.
class AssinaturaSaidaTest : public AmbienteSaida {
protected:
    QVariant coluna(const char *col, qint64 cod)
    {
        // A column name cannot be bound as a parameter, so it is pasted into the statement;
        // callers pass literal names only. The exit's number is bound as usual.
        return le(a.dbs.zelva(), QStringLiteral("SELECT %1 FROM SAIDA1 WHERE CODSAIDA = :C").arg(QLatin1String(col)),
                  {{QStringLiteral("C"), cod}});
    }
};

// Only a printed, unsigned exit with lines is signed, by the user the dialog confirms; the
// dialog starts on the request's author.
TEST_F(AssinaturaSaidaTest, AssinaSoSaidaImpressaNaoAssinadaComItens)
{
    struct Caso {
        const char *nome;
        QString impresso;
        int assinatura;
        bool semLinhas;
        QString mensagem;
    };
    const Caso casos[] = {
        {"sem produto", QStringLiteral("S"), 0, true, QStringLiteral("Saída sem produto. impossível assinatura")},
        {"nao impressa", QStringLiteral("N"), 0, false, QStringLiteral("Atenção antes de assinar é necessário imprimir")},
        {"ja assinada", QStringLiteral("S"), 3, false,
         QStringLiteral("Saida já foi assinada digitalmente. impossível modificar,\rTecle F12 e Veja quem assinou digitalmente")},
        {"assinada", QStringLiteral("S"), 0, false, {}},
    };
    for (const Caso &c : casos) {
        NovaSaida n;
        n.impresso = c.impresso;
        n.assinatura = c.assinatura;
        const qint64 cod = criaSaida(n);
        // criaSaida() stores the exit with a line, so the case without products has to delete it
        // afterwards. RETURNING gives le() a value to read.
        if (c.semLinhas)
            le(a.dbs.zelva(), QStringLiteral("DELETE FROM SAIDA2 WHERE CODSAIDA = :C RETURNING CODSAIDA"),
               {{QStringLiteral("C"), cod}});
        ScriptedPrompter p;
        TCad_Saida &s = abre();
        int dialogo = 0;
        // Takes the place of the signature dialog: it counts its openings and confirms user 2. No
        // case starts with signature 2, so finding 2 in ASSINATURA1 proves that it came from here.
        s.AssinaturaPapel = [&dialogo](int) -> std::optional<int> {
            ++dialogo;
            return 2;
        };
        ASSERT_TRUE(s.MostraSaida(cod)) << c.nome;
        s.Assina();
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(p.shown.empty()) << c.nome;
            EXPECT_EQ(coluna("ASSINATURA1", cod).toInt(), 2) << c.nome;
            EXPECT_FALSE(coluna("DATA3", cod).isNull()) << c.nome;
        } else {
            EXPECT_EQ(p.texts(), QStringList{c.mensagem}) << c.nome;
            // A refusal must come before the dialog opens, so the user is never asked to sign an
            // exit that cannot be signed. The stored signature also keeps its old value, 0 or 3.
            EXPECT_EQ(dialogo, 0) << c.nome;
            EXPECT_EQ(coluna("ASSINATURA1", cod).toInt(), c.assinatura) << c.nome;
        }
        saida.reset();
    }
}

TEST_F(AssinaturaSaidaTest, DestravaSaidaImpressaConfirmada)
{
    struct Caso {
        const char *nome;
        QString impresso;
        int resposta;
        QString esperado;
        int caixas;
    };
    // Only "yes" on a printed exit changes IMPRESSO, from "S" to "N". The exit that is not printed
    // has a "yes" ready too, but no box may ask for it.
    const Caso casos[] = {
        {"impressa, sim", QStringLiteral("S"), Prompter::mrYes, QStringLiteral("N"), 1},
        {"impressa, nao", QStringLiteral("S"), Prompter::mrNo, QStringLiteral("S"), 1},
        {"nao impressa: nada", QStringLiteral("N"), Prompter::mrYes, QStringLiteral("N"), 0},
    };
    for (const Caso &c : casos) {
        NovaSaida n;
        n.impresso = c.impresso;
        const qint64 cod = criaSaida(n);
        ScriptedPrompter p;
        p.answers = {c.resposta};
        TCad_Saida &s = abre();
        ASSERT_TRUE(s.MostraSaida(cod));
        s.Destrava();
        EXPECT_EQ(int(p.shown.size()), c.caixas) << c.nome;
        // With no box expected, shown may be empty and must not be indexed.
        if (c.caixas) {
            EXPECT_EQ(p.shown[0].text, QStringLiteral("Deseja destravar Saída\rCódigo: ") + QString::number(cod)) << c.nome;
        }
        EXPECT_EQ(coluna("IMPRESSO", cod).toString(), c.esperado) << c.nome;
        saida.reset();
    }
}

// Lines moving another stock than the header's are set to the header's and the user told.
TEST_F(AssinaturaSaidaTest, VerificacaoDeIntegridade)
{
    const qint64 cod = criaSaida({});
    ScriptedPrompter p;
    TCad_Saida &s = abre();
    ASSERT_TRUE(s.MostraSaida(cod));
    // The result tells whether errors were found, so false is the good outcome here, with the line
    // still on the header's stock.
    EXPECT_FALSE(s.Transferencia.VerificaIntegridade());
    // The line is moved to stock 2 behind the screen's back, while the header stays on stock 1.
    // The next check has to read the lines again to notice it.
    le(a.dbs.zelva(), QStringLiteral("UPDATE SAIDA2 SET MOVSTOK = '2' WHERE CODSAIDA = :C RETURNING CODSAIDA"),
       {{QStringLiteral("C"), cod}});
    EXPECT_TRUE(s.Transferencia.VerificaIntegridade());
    // The prompter is not cleared between the two checks, so both messages are expected, in order.
    EXPECT_EQ(p.texts(), (QStringList{QStringLiteral("Verificação concluida sem erros"),
                                      QStringLiteral("Verificação concluida com erros")}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C AND MOVSTOK = '1'"), cod), 1);
}

// The header's audit box names creator, last changer and signer.
TEST_F(AssinaturaSaidaTest, AuditoriaDoCabecalho)
{
    NovaSaida n;
    n.impresso = QStringLiteral("S");
    n.assinatura = 1;
    const qint64 cod = criaSaida(n);
    TCad_Saida &s = abre();
    ASSERT_TRUE(s.MostraSaida(cod));
    // User names are stored in the fatura database, while the exit itself is in zelva.
    const QString nome = le(a.dbs.fatura(), QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = 1")).toString();
    const QString t = s.Auditoria.TextoAuditoriaCabecalho();
    EXPECT_TRUE(t.startsWith(QStringLiteral("Responsável pela inclusão:") + nome + QStringLiteral(".\rData da Inclusão.:"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Responsável por Receber o Pedido:") + nome + u'.')) << t.toStdString();
}

// Saving an edited header carries its cost centre onto the lines; no cost centre stops the save.
TEST_F(AssinaturaSaidaTest, GravarLevaOCentroDeCustoAsLinhas)
{
    const qint64 cod = criaSaida({});
    // The cost centre is taken from the data instead of being fixed; leaving out 8 and using MIN
    // gives the same choice on each run.
    const qint64 outro = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(CCUSTO) FROM CCUSTO WHERE CCUSTO <> 8")).toLongLong();
    ScriptedPrompter p;
    TCad_Saida &s = abre();
    ASSERT_TRUE(s.MostraSaida(cod));
    s.Alterar();
    s.Saida1.fieldByName("CCUSTO").setValue(QVariant());
    EXPECT_THROW(s.Gravar(), SilentAbort);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("É necessário indicar o centro de custo para continuar")});
    // The refused save leaves the header in edit mode, so the user can correct it. The second
    // Gravar() below goes on with this same edit and does not call Alterar() again.
    ASSERT_TRUE(s.Saida1.isEditing());
    p.shown.clear();
    s.Saida1.fieldByName("CCUSTO").setValue(outro);
    s.Gravar();
    EXPECT_EQ(s.SaidaMostrada(), cod);
    // The new cost centre was set on the header alone, so finding it on the line shows that
    // Gravar() copied it there.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C AND CCUSTO = ") + QString::number(outro), cod), 1)
        << p.texts().join(u'|').toStdString();
}
