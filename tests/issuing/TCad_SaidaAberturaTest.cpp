// The exit screen's set-up without its window: the settings read by the worker thread and
// applied on the screen's thread once per creation, the stock's patient and lot rules, the
// rights, the patient group's ini switches and the pending-transfer reminder.

#include "AmbienteSaida.h"

#include "core/IniFile.h"
#include "estoque/EmpenhoTransferencia.h"

#include <QDir>
#include <QFile>

// Each test seeds parameters, ini files, rights or exits, opens the screen object through abre()
// and reads its public state back without a window. Whatever a test seeds has to be in place
// before the call that reads it: Cria() for the worker's settings, the ini switches and the
// reminder, Ativa() for the stock rules and the rights. Parameters and ini files live in the
// shared context a.ctx, so a later screen in the same test sees what an earlier step left there.
class TCad_SaidaAberturaTest : public AmbienteSaida {
protected:
    void parametro(const QString &chave, const QString &valor)
    {
        // Name and value are matched by position, so both lists must grow together. The first call
        // of a test fills index 0, which the activation test relies on when it overwrites a value
        // in place.
        a.ctx.VetorConfig << chave;
        a.ctx.VetorConfigVal << valor;
    }

    void ini(const QString &arquivo, const QString &texto)
    {
        const QString caminho = QDir(a.dbs.folder()).filePath(arquivo);
        QFile f(caminho);
        // Opening with WriteOnly empties the file, so the text passed in becomes its whole
        // content. A fatal assertion leaves this helper but not the test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
        f.close();
        if (arquivo == QLatin1String("user.ini"))
            a.ctx.setIniUsuario(std::make_unique<IniFile>(caminho));
        else
            a.ctx.setIniConfig(std::make_unique<IniFile>(caminho));
    }
};

TEST_F(TCad_SaidaAberturaTest, ConfiguracaoLidaNaThreadAplicadaUmaVezPorCriacao)
{
    parametro(QStringLiteral("UnidNegALA"), QStringLiteral("S"));
    parametro(QStringLiteral("diaslimitesaida"), QStringLiteral("12"));
    parametro(QStringLiteral("Lote/ValidadeObrigConsig"), QStringLiteral("S"));
    parametro(QStringLiteral("inicioprescricao"), QStringLiteral("8"));
    TCad_Saida &s = abre();
    s.Cria();
    // The settings come from a worker thread, so Config may be read only after this wait has
    // succeeded.
    ASSERT_TRUE(s.EsperaConfiguracao());
    EXPECT_EQ(s.Config.UnidNegALA, QStringLiteral("S"));
    EXPECT_EQ(s.Config.diaslimitesaida, 12);
    EXPECT_EQ(s.DiasLimiteSaida, 12);
    EXPECT_EQ(s.Config.LoteValidadeObrigConsig, QStringLiteral("S"));
    EXPECT_EQ(s.Config.inicioprescricao, QStringLiteral("8"));
    EXPECT_TRUE(s.Config.CCustoPelaAla.isEmpty()); // absent: empty
    EXPECT_EQ(s.Config.rotuloEstoque, QStringLiteral("Estoque nº 1"));

    // Closing and opening the screen again activates it; the settings stay as read.
    a.ctx.VetorConfigVal[0] = QStringLiteral("N");
    // Index 0 holds UnidNegALA, now "N" in the context. Reading the parameters again on activation
    // would bring that "N" into Config, so the "S" below shows that neither activation did.
    s.Ativa();
    s.Ativa();
    EXPECT_EQ(s.Config.UnidNegALA, QStringLiteral("S"));
    EXPECT_TRUE(s.ListaUnidadeVisivel);
}

TEST_F(TCad_SaidaAberturaTest, LimiteDeDiasNaoNumericoValeZero)
{
    parametro(QStringLiteral("diaslimitesaida"), QStringLiteral("dez"));
    // The reader is called directly, without a screen or a thread. "dez" does not convert to a
    // number and gives 0 rather than an error.
    EXPECT_EQ(TCad_Saida::LeConfiguracaoSaida(a.ctx).diaslimitesaida, 0);
}

TEST_F(TCad_SaidaAberturaTest, EstoqueDecideGrupoDoPacienteELoteObrigatorio)
{
    // Stock 1 does not dispense to patients and has no manual traceability; stock 2 does both.
    struct Caso {
        QString estoque;
        bool paciente;
        bool lote;
    };
    for (const Caso &c : {Caso{QStringLiteral("1"), false, false}, Caso{QStringLiteral("2"), true, true}}) {
        SCOPED_TRACE(c.estoque.toStdString());
        TCad_Saida &s = abre();
        // The stock has to be set before Ativa(), which derives the patient group, its hint and
        // the required fields from it.
        s.Estoque = c.estoque;
        s.Ativa();
        EXPECT_EQ(s.GrupoPacienteHabilitado, c.paciente);
        EXPECT_EQ(s.DicaGrupoPaciente,
                  c.paciente ? QString()
                             : QStringLiteral("Esta unidade de estoque não dispensa diretamente para paciente"));
        EXPECT_EQ(s.Saida2.fieldByName("LOTE").required(), c.lote);
        EXPECT_EQ(s.Saida2.fieldByName("VALIDADE").required(), c.lote);
    }
}

TEST_F(TCad_SaidaAberturaTest, DireitosDaPropriaLinhaOuDoItemDoMenuUsuario1Todos)
{
    // User 7 has a row under the screen's own name and one under its menu item: his own wins.
    // User 9 has only the item's row, as the rights tree grants it: that one holds.
    gravaDireito(a.dbs.fatura(), 7, QStringLiteral("Lançamento de Saida de Produtos"), QStringLiteral("SNSN"));
    // The two rows of user 7 are exact opposites, so a mix-up shows. Each letter sets one right by
    // position: "SNSN" gives true, false, true, false; reading the menu item's row would invert
    // all four, and merging both rows would grant everything.
    gravaDireito(a.dbs.fatura(), 7, QStringLiteral("Saidas de Produtos"), QStringLiteral("NSNS"));
    gravaDireito(a.dbs.fatura(), 9, QStringLiteral("Saidas de Produtos"), QStringLiteral("SSNN"));
    struct Caso {
        QString usuario;
        AcoesCadastro::Direitos esperado;
    };
    const Caso casos[] = {
        {QStringLiteral("1"), AcoesCadastro::Direitos::todos()},
        {QStringLiteral("7"), {true, false, true, false}},
        {QStringLiteral("9"), {true, true, false, false}},
        {QStringLiteral("8"), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.usuario.toStdString());
        a.ctx.UsuarioEmUso = c.usuario;
        TCad_Saida &s = abre();
        s.Ativa();
        EXPECT_EQ(s.Direitos, c.esperado);
    }
}

TEST_F(TCad_SaidaAberturaTest, SemProntuarioEscondeOGrupoDoPaciente)
{
    struct Caso {
        QString config, usuario;
        bool visivel;
    };
    // A "1" in either file hides the group, whatever the other says. With "0" in both, or no key
    // at all, it stays visible.
    const Caso casos[] = {
        {QStringLiteral("0"), QStringLiteral("1"), false},
        {QStringLiteral("1"), QStringLiteral("0"), false},
        {QStringLiteral("0"), QStringLiteral("0"), true},
        {QString(), QString(), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.config + u'/' + c.usuario).toStdString());
        // A null QString writes an empty file, so the key is really absent. Both files are
        // rewritten for each case, which keeps the previous case's switch from leaking into this
        // one.
        ini(QStringLiteral("config.ini"), c.config.isNull() ? QString() : QStringLiteral("[main]\nsemprontuario=") + c.config);
        ini(QStringLiteral("user.ini"), c.usuario.isNull() ? QString() : QStringLiteral("[main]\nsemprontuario=") + c.usuario);
        TCad_Saida &s = abre();
        s.Cria();
        EXPECT_EQ(s.GrupoPacienteVisivel, c.visivel);
    }
}

TEST_F(TCad_SaidaAberturaTest, TransferenciaPendenteDe50DiasLembradaEAbertaA61DiasNao)
{
    parametro(QStringLiteral("TransfPendenteConcluir"), QStringLiteral("S"));
    NovaSaida antiga;
    antiga.tipo = QStringLiteral("4");
    antiga.diasAtras = 61;
    criaSaida(antiga);
    NovaSaida levada = antiga;
    levada.diasAtras = 10;
    const qint64 recebida = criaSaida(levada);
    // An entry whose EMPENHO refers to the transfer marks it as received. At 10 days old it is
    // recent enough to be reminded of, so only this row keeps it out.
    le(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA1 (NUMERO, CCUSTO, EMPENHO) VALUES (0, 1, :E) RETURNING NUMERO"),
       {{QStringLiteral("E"), EmpenhoTransferencia(recebida)}});
    {
        TCad_Saida &s = abre();
        // Zero means nothing is pending: one transfer is 61 days old and the other has been
        // received.
        EXPECT_EQ(s.TransferenciaPendente(), 0);
    }
    NovaSaida pendente = antiga;
    pendente.diasAtras = 50;
    const qint64 cod = criaSaida(pendente);
    criaSaida({}); // a later exit of another type
    TCad_Saida &s = abre();
    // Boxes shown before Cria() are dropped so that the count below covers the reminder alone.
    a.prompter.shown.clear();
    s.Cria();
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown[0].text,
              QStringLiteral("Há uma transferência pendente que é necessário sua regularização. Cód: ") + QString::number(cod));
    EXPECT_EQ(s.Saida1.fieldByName("CODSAIDA").asLargeInt(), cod);
}

TEST_F(TCad_SaidaAberturaTest, CorDoCabecalhoDaTransferencia)
{
    TCad_Saida &s = abre();
    s.AbreSaida(criaSaida({}));
    EXPECT_TRUE(s.CorCabecalho().isEmpty());
    parametro(QStringLiteral("MudaCorTelaSaida"), QStringLiteral("S"));
    // The parameter was added after the exit was opened, yet the colour changes, so it is looked
    // up at each call and not kept from the set-up.
    EXPECT_EQ(s.CorCabecalho(), QStringLiteral("80000000"));
    NovaSaida t;
    t.tipo = QStringLiteral("4");
    s.AbreSaida(criaSaida(t));
    EXPECT_EQ(s.CorCabecalho(), QStringLiteral("FF00FF"));
}
