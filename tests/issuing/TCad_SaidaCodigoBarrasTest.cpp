// Barcode readers on the exit: kit package readings handed off by the capture dialog, the
// capture dialog's opening (timer and hand-off fields), the barcode dialog buttons, a kit code
// accepted in direct mode, and the line rules' switches read with the screen's settings.

#include "AmbienteItensSaida.h"

#include "core/TDados.h"
#include "support/ScriptedPrompter.h"

namespace {

struct CapturaDeTeste : CodigoBarrasSaida::CapturaCodigoBarras {
    QString texto;
    int fechamentos = 0;
    QString prompt() const override { return texto; }
    void fecha() override { ++fechamentos; }
};

} // namespace

class CodigoBarrasSaidaTest : public ItensSaidaTest {
protected:
    // A kit package of the main database whose units are (product, barcode).
    qint64 pacote(const std::vector<std::pair<int, QString>> &unidades)
    {
        const qint64 kit = le(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, 'KIT EMBALADO', 'S') "
                                             "RETURNING PACOTE"))
                               .toLongLong();
        const qint64 numero = le(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTEBARRA (INDICE, PACOTE) VALUES (0, :K) RETURNING INDICE"),
                                 {{QStringLiteral("K"), kit}})
                                  .toLongLong();
        for (const auto &[produto, barra] : unidades)
            le(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTEBARRAITEM (INDICE, PACOTEBARRA, CODIGOMM, CODIGOBARRA) "
                              "VALUES (0, :N, :P, :B) RETURNING INDICE"),
               {{QStringLiteral("N"), numero}, {QStringLiteral("P"), produto}, {QStringLiteral("B"), barra}});
        return numero;
    }

    // What the capture dialog hands off for a package reading: "4", a digit, the package number.
    void entregaPacote(qint64 numero)
    {
        a.dados->CodigoKit = 1;
        a.dados->CodigoBarra = (QStringLiteral("40") + QString::number(numero)).toDouble();
    }

    std::vector<std::pair<qint64, QString>> linhas(TCad_Saida &s)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT CODIGOMM, TRIM(CODIGOBARRA), QUANTIDADE FROM SAIDA2 WHERE CODSAIDA = :C "
                                "ORDER BY SEQUENCIA"));
        q.setParam(QStringLiteral("C"), s.SaidaMostrada());
        q.open();
        std::vector<std::pair<qint64, QString>> r;
        for (; !q.eof(); q.next()) {
            EXPECT_EQ(q.field(2).asFloat(), 1.0);
            r.emplace_back(q.field(0).asLargeInt(), q.field(1).asString());
        }
        tr.commit();
        return r;
    }
};

TEST_F(CodigoBarrasSaidaTest, PacoteLidoViraUmaLinhaPorUnidadeComSeuCodigo)
{
    const qint64 numero = pacote({{138, QStringLiteral("7890000000011")},
                                  {141, QStringLiteral("7890000000028")},
                                  {138, QStringLiteral("7890000000035")}});
    pacote({{131, QStringLiteral("7890000000042")}});
    TCad_Saida &s = saidaVazia();

    entregaPacote(numero);
    s.CodigoBarras.CodigodeBarra();

    EXPECT_EQ(a.dados->CodigoKit, 0);
    EXPECT_TRUE(s.CodigoBarras.TimerCodigoBarraAtivo);
    const std::vector<std::pair<qint64, QString>> esperado{{138, QStringLiteral("7890000000011")},
                                                           {141, QStringLiteral("7890000000028")},
                                                           {138, QStringLiteral("7890000000035")}};
    EXPECT_EQ(linhas(s), esperado);
}

TEST_F(CodigoBarrasSaidaTest, PacoteSemUnidadesNaoLancaNadaELimpaOKit)
{
    pacote({{138, QStringLiteral("7890000000011")}});
    TCad_Saida &s = saidaVazia();
    // A package number no package has, and a reading too short to carry any number.
    for (double leitura : {40999999.0, 4.0}) {
        a.dados->CodigoKit = 7;
        a.dados->CodigoBarra = leitura;
        s.CodigoBarras.CodigodeBarra();
        EXPECT_EQ(a.dados->CodigoKit, 0) << leitura;
        EXPECT_TRUE(s.CodigoBarras.TimerCodigoBarraAtivo);
    }
    EXPECT_TRUE(linhas(s).empty());
}

// A refused unit ends the step with its message; the reader goes on, so the next reading is not
// swallowed while the capture dialog stays open.
TEST_F(CodigoBarrasSaidaTest, UnidadeRecusadaEncerraOPassoEOLeitorSegue)
{
    const qint64 numero = pacote({{138, QStringLiteral("7890000000011")}, {141, QStringLiteral("7890000000028")}});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ATIVO = 'N' WHERE NUMERO = 141"), {});
    TCad_Saida &s = saidaVazia();
    ScriptedPrompter p;
    entregaPacote(numero);
    EXPECT_THROW(s.CodigoBarras.CodigodeBarra(), SilentAbort);
    EXPECT_TRUE(s.CodigoBarras.TimerCodigoBarraAtivo);
    EXPECT_EQ(a.dados->CodigoKit, 0);
    EXPECT_EQ(s.Saida2.state(), Dataset::State::Browse);
    EXPECT_EQ(linhas(s), (std::vector<std::pair<qint64, QString>>{{138, QStringLiteral("7890000000011")}}));
    EXPECT_FALSE(p.shown.empty());
}

// The capture dialog's opening: the timer runs while it is shown; whatever it left pending is
// dropped when it closes, also when a tick refused a line.
TEST_F(CodigoBarrasSaidaTest, LeitorLigaOTimerSoEnquantoAberto)
{
    const qint64 prod = produto();
    TCad_Saida &s = saidaVazia();
    CapturaDeTeste captura;
    s.CodigoBarras.Captura = &captura;
    std::vector<bool> timer;
    s.CodigoBarras.LigaTimerCodigoBarra = [&](bool ligado) { timer.push_back(ligado); };

    // Without a capture dialog nothing is switched on.
    s.CodigoBarras.LeitorCodigoBarras();
    EXPECT_TRUE(timer.empty());

    QString mostrado;
    s.CodigoBarras.MostraCaptura = [&](const QString &prompt) {
        mostrado = prompt;
        captura.texto = prompt;
        EXPECT_TRUE(s.CodigoBarras.TimerCodigoBarraAtivo);
        a.dados->CodigoMM = int(prod);
        a.dados->CodigoBarra = 7891234;
        s.CodigoBarras.CodigodeBarra();
        // A reading left pending when the dialog closes.
        a.dados->CodigoMM = int(prod);
        a.dados->CodigoKit = 3;
        a.dados->CodigoBarra = 55;
    };
    s.CodigoBarras.LeitorCodigoBarras();
    EXPECT_EQ(mostrado, QStringLiteral("Passe o Leitor"));
    EXPECT_EQ(captura.fechamentos, 0);
    EXPECT_EQ(timer, (std::vector<bool>{true, false}));
    EXPECT_FALSE(s.CodigoBarras.TimerCodigoBarraAtivo);
    EXPECT_EQ(a.dados->CodigoMM, 0);
    EXPECT_EQ(a.dados->CodigoKit, 0);
    EXPECT_EQ(a.dados->CodigoBarra, 0.0);
    EXPECT_EQ(linhas(s).size(), 1u);
}

// "Prencher Lote/validade" opens only for a line with a quantity; both buttons save a header
// being written first and give the dialogs the mode of the active tab.
TEST_F(CodigoBarrasSaidaTest, BotoesDosLeitoresGravamOCabecalhoEDizemOModo)
{
    TCad_Saida &s = saidaVazia();
    int selecoes = 0, lotes = 0;
    s.CodigoBarras.MostraSelecaoCodigoBarras = [&] { ++selecoes; };
    s.CodigoBarras.MostraPreencheLote = [&] { ++lotes; };
    ScriptedPrompter p;

    s.Saida1.edit();
    s.Saida1.fieldByName("OBSERVACAO").setValue(QStringLiteral("pelo leitor"));
    s.CodigoBarras.SelecaoCodigoBarras(false);
    EXPECT_EQ(s.Saida1.state(), Dataset::State::Browse);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT OBSERVACAO FROM SAIDA1 WHERE CODSAIDA = :C"),
                 {{QStringLiteral("C"), s.SaidaMostrada()}})
                  .toString(),
              QStringLiteral("pelo leitor"));
    EXPECT_EQ(s.CodigoBarras.MeuTipoCodigoBarras, QStringLiteral("P"));
    EXPECT_EQ(selecoes, 1);

    // No line yet.
    s.CodigoBarras.PreencheLoteCodigoBarras(true);
    EXPECT_EQ(s.CodigoBarras.MeuTipoCodigoBarras, QStringLiteral("S"));
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Primeiro insira um produto")});
    EXPECT_EQ(lotes, 0);

    ASSERT_TRUE(gravaLinha(s, produto(), 2));
    s.CodigoBarras.PreencheLoteCodigoBarras(true);
    EXPECT_EQ(lotes, 1);
    EXPECT_EQ(p.shown.size(), 1u);
}

TEST_F(CodigoBarrasSaidaTest, KitAceitoPedeAProximaLinhaSoQuandoValido)
{
    const qint64 ativo = le(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, 'KIT ATIVO', 'S') RETURNING PACOTE"))
                             .toLongLong();
    const qint64 inativo = le(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, 'KIT VELHO', 'N') RETURNING PACOTE"))
                               .toLongLong();
    TCad_Saida &s = saidaVazia();
    int avancos = 0;
    s.CodigoBarras.AvancaKit = [&] { ++avancos; };
    ScriptedPrompter p;
    s.Saida3.append();
    EXPECT_THROW(s.Saida3.fieldByName("KIT").setValue(inativo), SilentAbort);
    EXPECT_THROW(s.Saida3.fieldByName("KIT").setValue(999999), SilentAbort);
    EXPECT_EQ(avancos, 0);
    s.Saida3.fieldByName("KIT").setValue(ativo);
    EXPECT_EQ(avancos, 1);
    EXPECT_EQ(s.Saida3.fieldByName("NOMEKIT").asString(), QStringLiteral("KIT ATIVO"));
    EXPECT_EQ(p.texts(), (QStringList{QStringLiteral("Kit Inativo!"), QStringLiteral("Kit não Cadastrado")}));
    s.Saida3.cancel();
}

// The line rules take their switches from the reading that fills the screen's settings, with the
// same meaning as before: "S" in any case and with blanks turns a switch on.
TEST_F(CodigoBarrasSaidaTest, RegrasDasLinhasUsamALeituraDasConfiguracoes)
{
    parametro(QStringLiteral("Lote/ValidadeObrigControlado"), QStringLiteral(" s"));
    parametro(QStringLiteral("Lote/ValidadeObrigConsig"), QStringLiteral("N"));
    parametro(QStringLiteral("CalculaSaldodeEmprestimo"), QStringLiteral("S"));
    parametro(QStringLiteral("TravaEntraSaida"), QStringLiteral("x"));
    parametro(QStringLiteral("SaldoCasaDecimal"), QStringLiteral("2"));
    TCad_Saida &s = abre();
    auto confere = [&](const char *quando) {
        EXPECT_TRUE(s.Itens.LoteObrigControlado) << quando;
        EXPECT_FALSE(s.Itens.LoteObrigConsig) << quando;
        EXPECT_TRUE(s.Itens.CalculaSaldoEmprestimo) << quando;
        EXPECT_FALSE(s.Itens.TravaEntraSaida) << quando;
        EXPECT_EQ(s.Itens.SaldoCasaDecimal, QStringLiteral("2")) << quando;
    };
    confere("ao criar");

    // The screen's reading replaces what the line rules hold.
    s.Itens.LoteObrigControlado = false;
    s.Itens.TravaEntraSaida = true;
    s.Itens.SaldoCasaDecimal.clear();
    s.Cria();
    ASSERT_TRUE(s.EsperaConfiguracao());
    confere("depois da leitura da tela");
    EXPECT_EQ(s.Config.LoteValidadeObrigControlado, QStringLiteral(" s"));
}
