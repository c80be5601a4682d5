// The exit header's field rules and save check, tried through the header dataset of a new exit
// as a user types: each value is either taken or refused with its exact message.

#include "AmbienteSaida.h"

#include "base/SilentAbort.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// Assigns values to the fields of the Saida1 dataset and posts it, so that the rules tied to each
// field and to the save run without a window. digita() and grava() turn a refusal, raised as
// SilentAbort, into the kind and text of the last box, and return an empty string when the value
// or the record is taken. Most cases seed attendances and treatments in the fatura database first,
// start an insert with nova() and then type in a chosen order, the attendance before its
// treatment. The texts below are compared character by character, including their \r breaks.
const QString ALTA_DIAS = QStringLiteral("Paciente se Encontra de Alta a mais de %1 dias");
const QString ALTA = QStringLiteral("Paciente se Encontra de Alta!");
const QString ANTIGO = QStringLiteral("Data de Atendimento do paciente de Eletivo/Emergência muito antiga\r"
                                      "para a dispensação do estoque. impossível Continuar");
const QString TIPO = QStringLiteral("Tipo não Permitido para esse campo\rSomente possivel preencher (0-9) ou "
                                   "(A-B-C-D-E-Q-R-S-T-U)");
const QString PROPRIO = QStringLiteral("Transferência não pode ser feita para o estoque de origem, selecione outro "
                                       "centro de custo.");
const QString AUDITADO = QStringLiteral("Atenção não é possivel utilizar esse tratamento\rcom a data especificada da "
                                        "saida. Tratamento Auditado para essa data");

// Lets work that was queued for the event loop run before a test looks at its effect. Several
// rounds are made because one event may post another; there is no sleep, so a delayed timer is not
// waited for.
void esperaEventos()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TCad_SaidaCabecalhoTest : public AmbienteSaida {
protected:
    // An attendance of kind `plano`, admitted `admitidoHa` days ago, discharged `altaHa` days
    // ago (-1: not discharged), with bill `fatura`.
    qint64 atende(int plano, int admitidoHa = 0, int altaHa = -1, int fatura = 0)
    {
        // The row is inserted with number 0 and the real number is the one returned. atende(3, 5,
        // 3) gives an attendance of kind 3 admitted five days ago and discharged three days ago; a
        // negative altaHa leaves DATASAIDA null.
        return le(a.dbs.fatura(), QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, A_DATAFAT, DATASAIDA, FATURA) "
                                 "VALUES (0, 1, :PLANO, :ADM, :ALTA, :FATURA) RETURNING CODIGOCPS"),
                  {{QStringLiteral("PLANO"), plano},
                   {QStringLiteral("ADM"), QDate::currentDate().addDays(-admitidoHa)},
                   {QStringLiteral("ALTA"), altaHa < 0 ? QVariant() : QVariant(QDate::currentDate().addDays(-altaHa))},
                   {QStringLiteral("FATURA"), fatura}})
            .toLongLong();
    }

    void trata(qint64 atendimento, int tratamento, int faturano, const QVariant &auditado)
    {
        // A null `auditado` means that no day has been audited, and a `faturano` of 0 that the
        // treatment is not billed. A_DATAFIM is left out, so a test that needs a finished
        // treatment has to update the row.
        le(a.dbs.fatura(), QStringLiteral("INSERT INTO INTER2 (INTER2NO, CODIGOINT, TRATAMENTO, FATURANO, TRAVADIA, A_DATA) "
                          "VALUES (0, :A, :T, :F, :D, CURRENT_DATE) RETURNING INTER2NO"),
           {{QStringLiteral("A"), atendimento},
            {QStringLiteral("T"), tratamento},
            {QStringLiteral("F"), faturano},
            {QStringLiteral("D"), auditado}});
    }

    void parametro(const QString &chave, const QString &valor)
    {
        // The two lists are matched by position, so a name must never be added without its value.
        a.ctx.VetorConfig << chave;
        a.ctx.VetorConfigVal << valor;
    }

    // Lines of config.ini's [main] beside the connections.
    void configIni(const QString &linhas)
    {
        const QString caminho = QDir(a.dbs.folder()).filePath(QStringLiteral("config.ini"));
        // The file is read once, before the first change, and each later call starts from that
        // copy. Lines therefore replace one another and do not pile up: after "aceitasaidadias=2"
        // and then "aceitasaidadias=5", only the 5 is in the file.
        if (m_configOriginal.isEmpty()) {
            QFile o(caminho);
            ASSERT_TRUE(o.open(QIODevice::ReadOnly));
            m_configOriginal = QString::fromUtf8(o.readAll());
        }
        QString texto = m_configOriginal;
        // The new lines go directly under the section header, ahead of the keys already there. The
        // header must appear exactly as "[main]" followed by a newline; otherwise nothing is
        // inserted and no error is raised.
        texto.replace(QStringLiteral("[main]\n"), QStringLiteral("[main]\n") + linhas + u'\n');
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
        f.close();
        // The new reader is created after the file is closed, when all of the text has been
        // written out.
        a.ctx.setIniConfig(std::make_unique<IniFile>(caminho));
    }
    // Empty until the first configIni() call of the test, which is how that call knows that it
    // must read the file.
    QString m_configOriginal;

    TCad_Saida &nova()
    {
        TCad_Saida &s = abre();
        s.Saida1.open();
        // Leaves the dataset in insert state. Neither Cria() nor Ativa() is called here, so a test
        // that depends on the set-up assigns the screen's fields itself.
        s.Saida1.append();
        a.prompter.shown.clear();
        return s;
    }

    // Types `valor` into the header's field: "" when taken, else the kind letter and the text
    // of the last box shown.
    QString digita(TCad_Saida &s, const char *campo, const QVariant &valor)
    {
        // Clearing first makes the boxes belong to this value alone, both for resposta() and for
        // tests that look at the list afterwards.
        a.prompter.shown.clear();
        try {
            // The field's rules run inside this assignment. Only SilentAbort counts as a refusal;
            // any other exception passes through and fails the test.
            s.Saida1.fieldByName(QLatin1String(campo)).setValue(valor);
        } catch (const SilentAbort &) {
            return resposta();
        }
        // Empty means that nothing was aborted, not that nothing was shown. A value may be taken
        // with a warning, which the test must then look for in the prompter.
        return QString();
    }

    QString grava(TCad_Saida &s)
    {
        a.prompter.shown.clear();
        try {
            // Runs the save check. When it refuses, the dataset stays in insert state, so the
            // caller can fill in what is missing and save again, or must cancel.
            s.Saida1.post();
        } catch (const SilentAbort &) {
            return resposta();
        }
        return QString();
    }

    QString resposta() const
    {
        // An abort without a box gives "?", which matches no expected text and so fails the
        // comparison visibly.
        if (a.prompter.shown.empty())
            return QStringLiteral("?");
        const auto &b = a.prompter.shown.back();
        // Any kind other than Error is marked "W:", so the prefix separates errors from the rest
        // but does not prove that the box was a warning.
        return (b.kind == Prompter::Kind::Error ? QStringLiteral("E:") : QStringLiteral("W:")) + b.text;
    }
};

TEST_F(TCad_SaidaCabecalhoTest, AtendimentoAceitoOuRecusadoPelaAdmissaoAltaEConta)
{
    struct Caso {
        const char *nome;
        int plano, admitidoHa, altaHa, fatura;
        QString aceitaDias; // config.ini aceitasaidadias; "-" absent
        QString esperado;
    };
    // Kinds 1 and 2 may be up to 90 days old: 91 is refused and 90 passes, while kind 3 has no
    // such limit. For a discharge 3 days ago, accepting 2 days refuses it and the text names the
    // 2, and accepting 5 lets it through. Without a number of days any discharge is refused with
    // the plain text, and "dois" is reported as an invalid number.
    const Caso casos[] = {
        {"eletivo de 91 dias", 1, 91, -1, 0, QStringLiteral("-"), QStringLiteral("W:") + ANTIGO},
        {"eletivo de 90 dias", 1, 90, -1, 0, QStringLiteral("-"), {}},
        {"emergência de 91 dias", 2, 91, -1, 0, QStringLiteral("-"), QStringLiteral("W:") + ANTIGO},
        {"internado há 91 dias", 3, 91, -1, 0, QStringLiteral("-"), {}},
        {"alta há 3 dias, aceita 2", 3, 5, 3, 0, QStringLiteral("2"), QStringLiteral("W:") + ALTA_DIAS.arg(2)},
        {"alta há 3 dias, aceita 5", 3, 5, 3, 0, QStringLiteral("5"), {}},
        {"alta há 3 dias, chave ausente", 3, 5, 3, 0, QStringLiteral("-"), QStringLiteral("W:") + ALTA},
        {"alta há 3 dias, chave não numérica", 3, 5, 3, 0, QStringLiteral("dois"),
         QStringLiteral("E:'dois' não é um valor inteiro válido")},
        {"conta enviada", 3, 1, -1, 7, QStringLiteral("-"), QStringLiteral("W:Conta Já Enviada")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Both branches write the file, so a case never inherits the previous case's number of
        // days. The "-" cases write the key with an empty value.
        if (c.aceitaDias != QLatin1String("-"))
            configIni(QStringLiteral("aceitasaidadias=") + c.aceitaDias);
        else
            configIni(QStringLiteral("aceitasaidadias="));
        const qint64 cps = atende(c.plano, c.admitidoHa, c.altaHa, c.fatura);
        TCad_Saida &s = nova();
        EXPECT_EQ(digita(s, "CODIGOINT", cps), c.esperado);
        // A refused number must not stay in the field: on a new header it reads as 0 again.
        EXPECT_EQ(s.Saida1.fieldByName("CODIGOINT").asLargeInt(), c.esperado.isEmpty() ? cps : 0);
        s.Saida1.cancel();
    }
    TCad_Saida &s = nova();
    // The number belongs to no attendance, so the lookup itself fails before any rule on dates or
    // bills can apply.
    EXPECT_EQ(digita(s, "CODIGOINT", 987654), QStringLiteral("W:Prontuário não Encontrado"));
}

TEST_F(TCad_SaidaCabecalhoTest, AltaRecusadaPeloParametroDoTipoDeAtendimento)
{
    parametro(QStringLiteral("SaidaAltaEletivo"), QStringLiteral("N"));
    parametro(QStringLiteral("SaidaAltaInternamento"), QStringLiteral("N"));
    // Thirty days are accepted and the patients left one day ago, so the days rule alone would let
    // all three through. The two refusals below can only come from the parameters, which take
    // precedence.
    configIni(QStringLiteral("aceitasaidadias=30"));
    TCad_Saida &s = nova();
    EXPECT_EQ(digita(s, "CODIGOINT", atende(1, 2, 1)),
              QStringLiteral("W:Paciente da Eletivo se Encontra de Alta!. Proibida saida"));
    EXPECT_EQ(digita(s, "CODIGOINT", atende(3, 2, 1)),
              QStringLiteral("W:Paciente do Internamento se Encontra de Alta!. Proibida saida"));
    // The emergency's own parameter is not "N": the days accepted after discharge decide.
    EXPECT_EQ(digita(s, "CODIGOINT", atende(2, 2, 1)), QString());
}

TEST_F(TCad_SaidaCabecalhoTest, PacienteRecusadoNumaSaidaComProdutoQueNaoVaiParaPaciente)
{
    const qint64 cod = criaSaida({});
    // The exit already has a line with this product, and the product is barred from patients only
    // afterwards. The rule thus has to look at the lines already stored when a patient is typed
    // into the header.
    le(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET PODEPACIENTE = 'N' WHERE NUMERO = :P RETURNING NUMERO"),
       {{QStringLiteral("P"), produto()}});
    TCad_Saida &s = abre();
    s.AbreSaida(cod);
    s.Saida1.edit();
    EXPECT_EQ(digita(s, "CODIGOINT", atende(3)),
              QStringLiteral("E:Não é possivel selecionar o Paciente.\rExistem itens na saida que não podem\r"
                             "ser dispensados para pacientes."));
    // The first box names the product and the second gives the reason for the refusal. digita()
    // returned only the second, so the first is checked here.
    ASSERT_EQ(a.prompter.shown.size(), 2u);
    EXPECT_TRUE(a.prompter.shown[0].text.endsWith(QStringLiteral("\r não pode ser dispensado para pacientes")));
    EXPECT_TRUE(a.prompter.shown[0].text.startsWith(QString::number(produto()) + QStringLiteral(" - DIPIRONA")));
}

TEST_F(TCad_SaidaCabecalhoTest, TiposAceitosERecusados)
{
    TCad_Saida &s = nova();
    // Exactly one character is taken and case matters: "A" passes below while "a" does not, and
    // "12" fails although both of its digits are valid types.
    for (const char *t : {"K", "F", "a", "Z", "12"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(digita(s, "TIPOSAIDA", QString::fromLatin1(t)), QStringLiteral("E:") + TIPO);
    }
    for (const char *t : {"P", "0", "9", "A", "E", "Q", "U", "1"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(digita(s, "TIPOSAIDA", QString::fromLatin1(t)), QString());
    }
}

TEST_F(TCad_SaidaCabecalhoTest, TransferenciaParaOProprioEstoqueRecusadaEmQualquerOrdem)
{
    // Stock 1 is cost centre 1; cost centre 2 is stock 2's; cost centre 4 is a ward.
    struct Caso {
        const char *nome;
        bool tipoPrimeiro;
        int ccusto;
        QString esperado;
    };
    // The rule needs both the type and the cost centre, so it has to run when either one changes.
    // Each pair is typed in both orders and must give the same answer.
    const Caso casos[] = {
        {"custo depois do tipo, próprio", true, 1, QStringLiteral("E:") + PROPRIO},
        {"tipo depois do custo, próprio", false, 1, QStringLiteral("E:") + PROPRIO},
        {"custo depois do tipo, outro estoque", true, 2, {}},
        {"tipo depois do custo, outro estoque", false, 2, {}},
        {"custo que não é estoque", true, 4, QStringLiteral("E:Centro de Custo não faz parte de nenhum estoque.")},
        {"tipo depois de custo que não é estoque", false, 4,
         QStringLiteral("E:Centro de Custo não faz parte de nenhum estoque.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TCad_Saida &s = nova();
        QString r;
        if (c.tipoPrimeiro) {
            ASSERT_EQ(digita(s, "TIPOSAIDA", QStringLiteral("4")), QString());
            r = digita(s, "CCUSTO", c.ccusto);
        } else {
            // Type 1 is no transfer, so the cost centre typed next is accepted whatever it is. The
            // transfer rule then has its first chance when the type changes to 4.
            s.Saida1.fieldByName("TIPOSAIDA").setValue(QStringLiteral("1"));
            ASSERT_EQ(digita(s, "CCUSTO", c.ccusto), QString());
            r = digita(s, "TIPOSAIDA", QStringLiteral("4"));
        }
        EXPECT_EQ(r, c.esperado);
        // The cost centre may be emptied by work queued during the refusal, so the event loop has
        // to run before the field is checked.
        esperaEventos();
        // Only the refusal for the exit's own stock is required to empty the cost centre; for a
        // ward nothing is asserted about what stays in the field.
        if (c.esperado == QStringLiteral("E:") + PROPRIO) {
            EXPECT_TRUE(s.Saida1.fieldByName("CCUSTO").isNull());
        }
        s.Saida1.cancel();
    }
}

TEST_F(TCad_SaidaCabecalhoTest, CentroDeCustoInexistenteOuDesativado)
{
    le(a.dbs.zelva(), QStringLiteral("UPDATE CCUSTO SET ATIVO = 'N' WHERE CCUSTO = 5 RETURNING CCUSTO"));
    TCad_Saida &s = nova();
    EXPECT_EQ(digita(s, "CCUSTO", 9999), QStringLiteral("E:Centro de Custo Inexistente"));
    // An inactive cost centre is refused just like a missing one, since digita() returns text only
    // after an abort; the two differ in the kind of box.
    EXPECT_EQ(digita(s, "CCUSTO", 5), QStringLiteral("W:Centro de custo desativado"));
    EXPECT_EQ(digita(s, "CCUSTO", 8), QString());
}

TEST_F(TCad_SaidaCabecalhoTest, DataDeTresDiasAvisaEAmanhaRecusa)
{
    TCad_Saida &s = nova();
    const QDate hoje = QDate::currentDate();
    // Three days back is the first distance that warns, and the date is still taken. Two days back
    // is silent, and one day ahead is refused.
    EXPECT_EQ(digita(s, "DATA", QDateTime(hoje.addDays(-3), QTime(0, 0))),
              QString()); // taken...
    ASSERT_EQ(a.prompter.shown.size(), 1u); // ...with the warning
    EXPECT_EQ(a.prompter.shown[0].text, QStringLiteral("Atenção observe da Data digitada.\rData c/ diferença "
                                                       "significante em\rrelação a data atual"));
    EXPECT_EQ(s.Saida1.fieldByName("DATA").asDate(), hoje.addDays(-3));
    EXPECT_EQ(digita(s, "DATA", QDateTime(hoje.addDays(-2), QTime(0, 0))), QString());
    EXPECT_TRUE(a.prompter.shown.empty());
    EXPECT_EQ(digita(s, "DATA", QDateTime(hoje.addDays(1), QTime(0, 0))),
              QStringLiteral("E:Atenção Data digitada > que hoje\rimpossível continuar"));
    // The refusal of tomorrow's date brings back the last date accepted, two days ago, and does
    // not leave the field empty.
    EXPECT_EQ(s.Saida1.fieldByName("DATA").asDate(), hoje.addDays(-2));
}

TEST_F(TCad_SaidaCabecalhoTest, TratamentoAuditadoFaturadoOuInexistente)
{
    const qint64 cps = atende(3);
    const QDate hoje = QDate::currentDate();
    // Treatment 1 is audited up to today and blocks an exit of today; treatment 2 is audited only
    // up to yesterday and does not. Treatment 3 is refused for its bill number 5, and treatment 4
    // has neither mark. Number 5 is never created.
    trata(cps, 1, 0, hoje);
    trata(cps, 2, 0, hoje.addDays(-1));
    trata(cps, 3, 5, QVariant());
    trata(cps, 4, 0, QVariant());
    TCad_Saida &s = nova();
    ASSERT_EQ(digita(s, "CODIGOINT", cps), QString());
    EXPECT_EQ(digita(s, "TRATAMENTO", 1), QStringLiteral("E:") + AUDITADO);
    EXPECT_EQ(digita(s, "TRATAMENTO", 2), QString());
    EXPECT_EQ(digita(s, "TRATAMENTO", 3),
              QStringLiteral("E:Atenção não é possivel utilizar esse tratamento\rtratamento já utilizado"));
    EXPECT_EQ(digita(s, "TRATAMENTO", 4), QString());
    EXPECT_EQ(digita(s, "TRATAMENTO", 5), QStringLiteral("E:Tratamento não Cadastrado"));
    // Treatment 4 was the last one accepted, and the refusal of 5 puts it back.
    EXPECT_EQ(s.Saida1.fieldByName("TRATAMENTO").asInteger(), 4);
}

TEST_F(TCad_SaidaCabecalhoTest, GravacaoExigeTratamentoDoInternadoEPedidoDaSaidaTipo1)
{
    parametro(QStringLiteral("SaidaComTratamento"), QStringLiteral("S"));
    parametro(QStringLiteral("SaidaComPedidoAutorizado"), QStringLiteral("S"));
    const QString semTratamento = QStringLiteral(
        "W:É obrigatório a escolha de um tratamento para paciente internado.\rde acordo com o parametro da empresa "
        "[SaidaComTratamento] ou com o config.ini\rparametro [main] chave[saidacomtratamento]=1");
    const QString semPedido = QStringLiteral("W:Impossível dá Saída sem Pedido, Será Necessário Cancelar a Operação");
    struct Caso {
        const char *nome;
        int plano; // 0: no attendance
        QString tipo;
        QString esperado;
    };
    // Each case isolates one rule. The attendances use type 6, which needs no request, so only the
    // treatment can stop them; the cases on the request have no attendance, so the treatment rule
    // does not apply.
    const Caso casos[] = {
        {"internado sem tratamento", 3, QStringLiteral("6"), semTratamento},
        {"ambulatorial sem tratamento", 1, QStringLiteral("6"), {}},
        {"tipo 1 sem pedido", 0, QStringLiteral("1"), semPedido},
        {"tipo 6 sem pedido", 0, QStringLiteral("6"), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TCad_Saida &s = nova();
        s.Saida1.fieldByName("CCUSTO").setValue(8);
        ASSERT_EQ(digita(s, "TIPOSAIDA", c.tipo), QString());
        if (c.plano) {
            ASSERT_EQ(digita(s, "CODIGOINT", atende(c.plano)), QString());
        }
        EXPECT_EQ(grava(s), c.esperado);
        // A successful save returns to browse state, and a refused one must keep the record open
        // in insert state. That is why only the refused cases are cancelled below.
        EXPECT_EQ(s.Saida1.state(), c.esperado.isEmpty() ? Dataset::State::Browse : Dataset::State::Insert);
        if (s.Saida1.isEditing())
            s.Saida1.cancel();
    }
}

TEST_F(TCad_SaidaCabecalhoTest, CabecalhoGravadoParaPacienteEParaCentroDeCusto)
{
    TCad_Saida &s = nova();
    ASSERT_EQ(digita(s, "CCUSTO", 8), QString());
    ASSERT_EQ(grava(s), QString());
    const qint64 doCusto = s.Saida1.fieldByName("CODSAIDA").asLargeInt();
    // The second exit is started on the same dataset right after the first was saved, without
    // opening the screen again. The first number was read before this, because the current record
    // is now another one.
    s.Saida1.append();
    const qint64 cps = atende(3);
    trata(cps, 1, 0, QVariant());
    ASSERT_EQ(digita(s, "CCUSTO", 4), QString());
    ASSERT_EQ(digita(s, "CODIGOINT", cps), QString());
    // The demo company requires a treatment for inpatients.
    EXPECT_FALSE(grava(s).isEmpty());
    ASSERT_EQ(digita(s, "TRATAMENTO", 1), QString());
    ASSERT_EQ(grava(s), QString());
    const qint64 doPaciente = s.Saida1.fieldByName("CODSAIDA").asLargeInt();
    EXPECT_EQ(conta(QStringLiteral("SELECT CODIGOINT FROM SAIDA1 WHERE CODSAIDA = :C"), doPaciente), cps);
    // conta() returns the first column of the row, here the cost centre itself and not a count.
    // The first exit still has 8 although the second was typed with 4.
    EXPECT_EQ(conta(QStringLiteral("SELECT CCUSTO FROM SAIDA1 WHERE CODSAIDA = :C"), doCusto), 8);
}

TEST_F(TCad_SaidaCabecalhoTest, UnidadeDeNegocioConferidaAoSairEExigidaNaGravacaoDoPaciente)
{
    const QString exigida = QStringLiteral(
        "W:É obrigatório a escolha da Unidade de Negócio.\rde acordo com o user.ini chave[main] "
        "parametro[mostraselecaounidnegocio]=1\rou o parametro geral SaidaComUnidadeNegocio=S");
    TCad_Saida &s = nova();
    // nova() does not run the set-up that decides what is visible, so the unit's label and list
    // are switched on by hand.
    s.RotuloUnidadeVisivel = true;
    s.ListaUnidadeVisivel = true;
    const std::pair<const char *, QString> desconhecidas[] = {
        {"99", QStringLiteral("Unidade de Negócio não existe")},
        {"x", QStringLiteral("'x' não é um valor inteiro válido")},
    };
    for (const auto &[codigo, mensagem] : desconhecidas) {
        a.prompter.shown.clear();
        // Leaving the unit box shows its message without raising SilentAbort, so the texts are
        // read from the prompter and not through digita(). Both an unknown number and a text that
        // is no number leave the unit empty.
        s.SaiUnidadeNegocio(QString::fromLatin1(codigo));
        EXPECT_EQ(a.prompter.texts(), QStringList{mensagem});
        EXPECT_TRUE(s.UnidadeNegocio.isEmpty());
    }
    // Kind 1 needs no treatment, so the missing unit is the only thing left to refuse this save.
    const qint64 cps = atende(1);
    ASSERT_EQ(digita(s, "CCUSTO", 8), QString());
    ASSERT_EQ(digita(s, "CODIGOINT", cps), QString());
    EXPECT_EQ(grava(s), exigida);
    a.prompter.shown.clear();
    s.SaiUnidadeNegocio(QStringLiteral("2"));
    EXPECT_TRUE(a.prompter.shown.empty());
    // The header refused above is still open with its values, so choosing a unit is enough to save
    // it.
    EXPECT_EQ(grava(s), QString());
    EXPECT_EQ(conta(QStringLiteral("SELECT UNDNEGOCIO FROM SAIDA1 WHERE CODSAIDA = :C"),
                    s.Saida1.fieldByName("CODSAIDA").asLargeInt()),
              2);
}

TEST_F(TCad_SaidaCabecalhoTest, UnidadeDeNegocioDaLinhaDaConta)
{
    // Cost centre 8 now leads to unit 3, which differs from the starting unit 1 and from the
    // chosen unit 2. The result therefore tells which rule decided.
    le(a.dbs.fatura(), QStringLiteral("UPDATE UNIDADENEGOCIO SET CCUSTO = 8 WHERE CODIGO = 3 RETURNING CODIGO"));
    struct Caso {
        const char *nome;
        QString pelaAla;
        bool lista; // the business-unit list shown (and user.ini asks for it)
        QString escolhida;
        int ccusto;
        int unMatMed;
        QVariant esperado;
    };
    // The call starts from unit 1. With "N" and no list, cost centre 8 gives 3 and the chosen 2 is
    // ignored, while cost centre 4 has no unit and 1 stays. With the list shown, the chosen 2 wins
    // over the 3. A billing item's unit of 5 overrides even that, and 0 means that the item has
    // none. With "S" neither the list nor the cost centre is used, and without a specialty 1
    // stays.
    const Caso casos[] = {
        {"pelo centro de custo da linha", QStringLiteral("N"), false, QStringLiteral("2"), 8, 0, 3},
        {"centro de custo sem unidade: fica", QStringLiteral("N"), false, QStringLiteral("2"), 4, 0, 1},
        {"a unidade escolhida na lista", QStringLiteral("N"), true, QStringLiteral("2"), 8, 0, 2},
        {"o item de faturamento decide por último", QStringLiteral("N"), true, QStringLiteral("2"), 8, 5, 5},
        {"pela ala sem especialidade: fica", QStringLiteral("S"), true, QStringLiteral("2"), 8, 0, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Drops the reader that an earlier case may have installed, so that only the cases with
        // the list have the user.ini switch.
        a.ctx.setIniUsuario(nullptr);
        if (c.lista) {
            const QString caminho = QDir(a.dbs.folder()).filePath(QStringLiteral("user.ini"));
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[main]\nmostraselecaounidnegocio=1\n");
            f.close();
            a.ctx.setIniUsuario(std::make_unique<IniFile>(caminho));
        }
        TCad_Saida &s = nova();
        // The settings are written straight into the screen after it is opened, because this test
        // does not run the set-up that would read them from the parameters.
        s.Config.UnidNegALA = c.pelaAla;
        s.ListaUnidadeVisivel = c.lista;
        s.UnidadeNegocio = c.escolhida;
        EXPECT_EQ(s.Faturamento.ColocaUnNegocio(1, c.ccusto, c.unMatMed).toLongLong(), c.esperado.toLongLong());
    }
}

TEST_F(TCad_SaidaCabecalhoTest, TratamentoFinalizadoCancelaOCabecalhoAoSairDaCaixa)
{
    const qint64 cps = atende(3);
    trata(cps, 1, 0, QVariant());
    trata(cps, 2, 0, QVariant());
    // Only treatment 2 gets an end date; treatment 1 stays open for comparison.
    le(a.dbs.fatura(), QStringLiteral("UPDATE INTER2 SET A_DATAFIM = CURRENT_DATE WHERE CODIGOINT = :A AND TRATAMENTO = 2 RETURNING INTER2NO"),
       {{QStringLiteral("A"), cps}});
    TCad_Saida &s = nova();
    ASSERT_EQ(digita(s, "CODIGOINT", cps), QString());
    ASSERT_EQ(digita(s, "TRATAMENTO", 1), QString());
    // The end date is checked on leaving the box and not while typing. An open treatment passes
    // silently and the insert goes on.
    s.SaiTratamentoCodigo();
    EXPECT_TRUE(a.prompter.shown.empty());
    EXPECT_EQ(s.Saida1.state(), Dataset::State::Insert);
    // The new exit already has its number during the insert. It is read now because the record is
    // gone once the header is cancelled, and the message must name it.
    const QString numero = s.Saida1.fieldByName("CODSAIDA").asString();
    // The field itself accepts the finished treatment; the refusal comes with the next call.
    ASSERT_EQ(digita(s, "TRATAMENTO", 2), QString());
    s.SaiTratamentoCodigo();
    EXPECT_EQ(a.prompter.texts(),
              QStringList{QStringLiteral("Tratamento já está finalizado\rImpossível lançar para esse tratamento.\rSaída nº")
                          + numero + QStringLiteral(" será cancelada.")});
    // Browse state shows that the whole new header was dropped, not just the treatment. The user
    // has to start another exit.
    EXPECT_EQ(s.Saida1.state(), Dataset::State::Browse);
}
