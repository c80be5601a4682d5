// The mail window's rules on copies of the demo databases (users 1 admin, 2 of the pharmacy
// department, 3 of nursing): a message sent and stamped, the freeze once the recipient read
// it, the group sending, the personal data tab and the printouts.

#include "SessaoUsuario.h"

#include "data/DbError.h"
#include "report/ReportDocument.h"
#include "shell/TImprimeEmail.h"
#include "shell/TLista_enviados.h"
#include "shell/TLista_recebidos.h"
#include "shell/TMostraMensagemCarta.h"
#include "shell/TMudarDados.h"

#include <QDir>
#include <QFile>

namespace {

using A = AcoesCadastro;

// Users of the pharmacy department (2) beside the demo's MARIA (2): code 4 ANA, 5 BRUNO
// (blocked: still a recipient), 6 CARLA (cancelled: not a recipient).
void criaFarmacia(Sessao &s)
{
    // The columns are name, ATIVO and CPF, while the insert wants CPF, name, ATIVO; hence the
    // order l[2], l[0], l[1] in arg(). CODIGO is not given, so the codes 4, 5 and 6 the tests use
    // follow from the order of these lines after the three demo users. Reordering them would
    // change who is blocked and who is cancelled.
    const char *const linhas[][3] = {{"ANA AUXILIAR", "S", "11144477735"},
                                     {"BRUNO BLOQUEADO", "B", "22255588846"},
                                     {"CARLA CANCELADA", "N", "33366699957"}};
    for (const auto &l : linhas)
        executa(s.dbs.fatura(), QStringLiteral("INSERT INTO USUARIOS (A_CPF, A_NOME, APELIDO, SENHA, ATIVO, DEPTO) "
                                         "VALUES ('%1', '%2', 'X', 'x', '%3', 2)")
                              .arg(QLatin1String(l[2]), QString::fromUtf8(l[0]), QLatin1String(l[1])));
}

// Session plus the mail window's logic, without a visible window. Tests prepare the database
// before calling abreCorreio, so that what is read on opening already includes their rows.
struct Correio : Sessao {
    void abreCorreio(int usuario)
    {
        abre(usuario);
        // The address and version are set before the window object is built, and come back in the
        // IP and VERSAO columns of a saved message.
        ctx.IPMaquina = QStringLiteral("10.1.2.3");
        ctx.VersaoSistema = QStringLiteral("Estoque-2.3.4");
        correio = std::make_unique<TMudarDados>(ctx);
        correio->FormCreate();
        correio->FormActivate();
    }

    // Sends a message to `para` through the one-recipient tab.
    void envia(int para, const QString &assunto)
    {
        // Incluir has to come first, since fields accept values only while the dataset is in an
        // insert or edit state. After Salvar the new message is the current row. For the subject
        // "Primeira" the body is "Texto de Primeira".
        Dataset &m = correio->Mensagens;
        correio->Acoes.executa(A::Incluir);
        m.fieldByName("PARA").setValue(para);
        m.fieldByName("ASSUNTO").setValue(assunto);
        m.fieldByName("MENSAGEM").setValue(QStringLiteral("Texto de ") + assunto);
        correio->Acoes.executa(A::Salvar);
    }

    int indice(const QString &assunto)
    {
        return le(dbs.fatura(), QStringLiteral("SELECT INDICE FROM CARTA WHERE ASSUNTO = '%1'").arg(assunto)).toInt();
    }

    // Built on the session's ctx. As a member of the derived struct it is destroyed before the
    // members of Sessao, so the context outlives it.
    std::unique_ptr<TMudarDados> correio;
};

TEST(TMudarDados, AMessageIsSentStampedAndSeenByTheRecipient)
{
    Correio c;
    c.abreCorreio(2);
    Dataset &m = c.correio->Mensagens;
    EXPECT_EQ(c.correio->Acoes.estado(), "Navegando...");
    c.correio->Acoes.executa(A::Incluir);
    EXPECT_EQ(c.correio->Acoes.estado(), "Incluindo...");
    // While a record is being written, moving to another one is disabled and saving is enabled.
    EXPECT_FALSE(c.correio->Acoes.habilitada(A::Proximo));
    EXPECT_TRUE(c.correio->Acoes.habilitada(A::Salvar));
    m.fieldByName("ASSUNTO").setValue(QStringLiteral("Sem destinatário"));
    // The refused save must leave the dataset in Insert with the typed subject intact, because the
    // test then only adds PARA and saves the same record again.
    EXPECT_THROW(c.correio->Acoes.executa(A::Salvar), DataError) << "PARA is required";
    EXPECT_EQ(m.state(), Dataset::State::Insert);
    m.fieldByName("PARA").setValue(3);
    ASSERT_DB(c.correio->Acoes.executa(A::Salvar));
    EXPECT_TRUE(c.prompter.shown.empty()) << c.prompter.texts().join('\n').toStdString();
    EXPECT_EQ(c.correio->Acoes.estado(), "Navegando...");

    // A transaction of its own reads the table, so the row is found only if the save was really
    // committed. DE, USER1, IP, VERSAO and DATA1 were never set by the test: the window fills them
    // in from the session when saving.
    Transaction tr(c.dbs.fatura());
    Query q(tr);
    q.setSql(QStringLiteral("SELECT DE, PARA, USER1, IP, VERSAO, DATA1, LIDA FROM CARTA WHERE ASSUNTO = 'Sem destinatário'"));
    q.open();
    ASSERT_FALSE(q.eof()) << "committed: another workstation sees it";
    EXPECT_EQ(q.fieldByName("DE").asInteger(), 2);
    EXPECT_EQ(q.fieldByName("PARA").asInteger(), 3);
    EXPECT_EQ(q.fieldByName("USER1").asInteger(), 2);
    EXPECT_EQ(q.fieldByName("IP").asString(), "10.1.2.3");
    EXPECT_EQ(q.fieldByName("VERSAO").asString(), "Estoque-2.3.4");
    EXPECT_TRUE(q.fieldByName("DATA1").asDateTime().isValid());
    q.close();
    tr.commit();

    // The recipient's inbox has it, newest first.
    c.entra(3);
    // A second object is needed because c.correio was opened for user 2. This one is built after
    // entra(3), so its inbox is that of the recipient.
    TMudarDados destino(c.ctx);
    destino.FormCreate();
    destino.FormActivate();
    destino.MudaAba(TMudarDados::Aba::Entrada);
    EXPECT_TRUE(destino.ImprimirVisivel());
    ASSERT_FALSE(destino.Recebidas.isEmpty());
    EXPECT_EQ(destino.Recebidas.fieldByName("ASSUNTO").asString(), "Sem destinatário");
    EXPECT_EQ(destino.Recebidas.fieldByName("A_NOME").asString(), "MARIA FARMACÊUTICA");
    destino.MudaAba(TMudarDados::Aba::Acessos);
    EXPECT_FALSE(destino.ImprimirVisivel());
}

TEST(TMudarDados, AMessageReadByItsRecipientCanNoLongerBeChangedOrDeleted)
{
    Correio c;
    c.abreCorreio(2);
    c.envia(3, QStringLiteral("Primeira"));
    c.envia(3, QStringLiteral("Segunda"));
    c.envia(1, QStringLiteral("Terceira"));
    Dataset &m = c.correio->Mensagens;
    ASSERT_EQ(m.recordCount(), 3);
    EXPECT_EQ(m.fieldByName("ASSUNTO").asString(), "Terceira") << "the message just sent is shown";

    // The recipient marks "Primeira" read on his board, after the sender's list was read.
    c.entra(3);
    // The board changes the database while c.correio keeps the list it loaded earlier. That
    // produces the stale row the next checks need.
    TMostraMensagemCarta quadro(c.ctx);
    quadro.FormActivate();
    ASSERT_TRUE(quadro.Recebidas.locate(QStringLiteral("ASSUNTO"), QStringLiteral("Primeira")));
    quadro.MarcaLida(true);
    c.entra(2);

    ASSERT_TRUE(m.locate(QStringLiteral("ASSUNTO"), QStringLiteral("Primeira")));
    EXPECT_NE(m.fieldByName("LIDA").asString(), "S") << "the sender's row predates the reading";
    // Earlier messages are cleared before each refused action, so that texts() holds exactly what
    // that action showed.
    c.prompter.shown.clear();
    // The loaded row does not say 'S', so a check on the dataset alone would let the edit through.
    // The refusal shows that Alterar looks the flag up in the database, and deleting has to do the
    // same.
    EXPECT_THROW(c.correio->Acoes.executa(A::Alterar), SilentAbort);
    EXPECT_EQ(c.prompter.texts(), QStringList{TMudarDados::MensagemLida});
    EXPECT_EQ(c.prompter.shown[0].kind, Prompter::Kind::Error);
    EXPECT_EQ(m.state(), Dataset::State::Browse);
    c.prompter.shown.clear();
    EXPECT_THROW(c.correio->ExcluirMensagemClick(), SilentAbort);
    EXPECT_EQ(c.prompter.texts(), QStringList{TMudarDados::MensagemLida});
    EXPECT_EQ(conta(c.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM CARTA WHERE ASSUNTO = 'Primeira'")), 1);

    // Edited before the recipient read it: the save is refused too.
    ASSERT_TRUE(m.locate(QStringLiteral("ASSUNTO"), QStringLiteral("Segunda")));
    // Alterar succeeds because the message is still unread at this point. The flag is then set
    // directly in the table behind the open edit, so Salvar has to check again and cannot rely on
    // the check made when editing began.
    c.correio->Acoes.executa(A::Alterar);
    ASSERT_EQ(m.state(), Dataset::State::Edit);
    m.fieldByName("ASSUNTO").setValue(QStringLiteral("Segunda corrigida"));
    executa(c.dbs.fatura(), QStringLiteral("UPDATE CARTA SET LIDA = 'S' WHERE ASSUNTO = 'Segunda'"));
    c.prompter.shown.clear();
    EXPECT_THROW(c.correio->Acoes.executa(A::Salvar), SilentAbort);
    EXPECT_EQ(c.prompter.texts(), QStringList{TMudarDados::MensagemLida});
    // The refused edit is dropped before moving to another row, and the count confirms that the
    // corrected subject never reached the table.
    c.correio->Acoes.executa(A::Cancelar);
    EXPECT_EQ(conta(c.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM CARTA WHERE ASSUNTO = 'Segunda corrigida'")), 0);

    // An unread message is deleted at once, without a question.
    ASSERT_TRUE(m.locate(QStringLiteral("ASSUNTO"), QStringLiteral("Terceira")));
    c.prompter.shown.clear();
    ASSERT_DB(c.correio->ExcluirMensagemClick());
    EXPECT_TRUE(c.prompter.shown.empty());
    EXPECT_EQ(conta(c.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM CARTA WHERE ASSUNTO = 'Terceira'")), 0);
    // Three messages were sent and one deleted, so the two that were read remain.
    EXPECT_EQ(m.recordCount(), 2);
    EXPECT_EQ(m.state(), Dataset::State::Browse);
}

TEST(TMudarDados, GroupSendingGoesToTheWholeDepartmentUnlessTwoOrMoreAreSelected)
{
    // The selection counts only from two rows up, and the sender is left out after that count. {4}
    // is a single row, so the whole department gets the message: {4, 5}. {2, 4} is two rows, so it
    // is honoured, and dropping sender 2 leaves {4}.
    const struct {
        QList<int> selecionados;
        QList<int> destinatarios;
    } casos[] = {
        {{}, {4, 5}},
        {{4}, {4, 5}},
        {{5}, {4, 5}},
        {{4, 5}, {4, 5}},
        {{2, 4}, {4}},
        {{2, 5}, {5}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(::testing::PrintToString(caso.selecionados));
        // A fresh database per case, so the counts below cover a single sending.
        Correio c;
        criaFarmacia(c);
        c.abreCorreio(2);
        c.correio->MudaAba(TMudarDados::Aba::Grupo);
        c.correio->DeptoClick(2);
        ASSERT_EQ(c.correio->UsuariosDepto.recordCount(), 3) << "MARIA, ANA and BRUNO; CARLA is cancelled";
        c.correio->AssuntoGrupo = QStringLiteral("Inventário");
        c.correio->TextoGrupo = QStringLiteral("Contagem na sexta.");
        const TMudarDados::Envio envio = c.correio->EnviarClick(caso.selecionados);
        EXPECT_EQ(envio.enviadas, caso.destinatarios.size());
        EXPECT_TRUE(envio.falhas.isEmpty());
        EXPECT_EQ(c.prompter.texts(), QStringList{"Mensagens Enviadas com Sucesso!"});
        // Codes 2 and 6 are checked as well, to show that neither the sender nor the cancelled
        // user gets a copy. Expecting exactly 1 for the others also catches a message sent twice.
        for (int codigo : {2, 4, 5, 6})
            EXPECT_EQ(conta(c.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM CARTA WHERE ASSUNTO = 'Inventário' AND PARA = %1")
                                  .arg(codigo)),
                      caso.destinatarios.contains(codigo) ? 1 : 0)
                << codigo;
    }
}

TEST(TMudarDados, GroupMessageCarriesTheGroupMarkAndFailedRecipientsAreReported)
{
    Correio c;
    criaFarmacia(c);
    // A rule of the database that refuses one recipient's row.
    executa(c.dbs.fatura(), QStringLiteral("ALTER TABLE CARTA ADD CONSTRAINT CK_CARTA_TESTE CHECK (PARA <> 5)"));
    c.abreCorreio(2);
    c.correio->MudaAba(TMudarDados::Aba::Grupo);
    c.correio->DeptoClick(2);
    c.correio->AssuntoGrupo = QStringLiteral("Escala");
    c.correio->TextoGrupo = QStringLiteral("Nova escala.");
    // An empty selection addresses the department: codes 4 and 5. The constraint rejects the row
    // for 5, yet the one for 4 must stay, so one failure may not undo or stop the rest of the
    // sending.
    const TMudarDados::Envio envio = c.correio->EnviarClick({});
    EXPECT_EQ(envio.enviadas, 1);
    EXPECT_EQ(envio.falhas, QStringList{"BRUNO BLOQUEADO"});
    ASSERT_EQ(c.prompter.shown.size(), 1u);
    EXPECT_EQ(c.prompter.shown[0].kind, Prompter::Kind::Warning);
    EXPECT_TRUE(c.prompter.shown[0].text.startsWith(
        QStringLiteral("Mensagens Enviadas: 1\rNão Enviadas: 1 (BRUNO BLOQUEADO)")))
        << c.prompter.shown[0].text.toStdString();
    // The rejected insert must not leave the dataset in Insert, or the next sending would be
    // refused as if a message were being written.
    EXPECT_EQ(c.correio->Mensagens.state(), Dataset::State::Browse);
    // The stored text is the typed body, a line of 80 hyphens and the group mark, separated by
    // carriage returns alone.
    EXPECT_EQ(le(c.dbs.fatura(), QStringLiteral("SELECT MENSAGEM FROM CARTA WHERE ASSUNTO = 'Escala' AND PARA = 4")).toString(),
              QStringLiteral("Nova escala.\r") + QString(80, u'-') + QStringLiteral("\rMensagens para Grupo"));

    // A message being written on the one-recipient tab is neither posted nor lost by a group.
    c.correio->Acoes.executa(A::Incluir);
    c.correio->Mensagens.fieldByName("ASSUNTO").setValue(QStringLiteral("Rascunho"));
    c.prompter.shown.clear();
    // The group sending refuses to start while Mensagens is in Insert, before it writes anything.
    // The count of 1 further down is the row left by the first sending.
    EXPECT_THROW(c.correio->EnviarClick({}), SilentAbort);
    EXPECT_EQ(c.prompter.texts(), QStringList{TMudarDados::MensagemEmEdicao});
    EXPECT_EQ(c.correio->Mensagens.state(), Dataset::State::Insert);
    EXPECT_EQ(c.correio->Mensagens.fieldByName("ASSUNTO").asString(), "Rascunho");
    EXPECT_EQ(conta(c.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM CARTA WHERE ASSUNTO = 'Escala'")), 1);
    // Ends the draft; otherwise the sending below would be refused for the same reason.
    c.correio->Acoes.executa(A::Cancelar);

    // A department with nobody but the sender sends nothing and says so.
    c.prompter.shown.clear();
    executa(c.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET DEPTO = 3 WHERE CODIGO IN (4, 5)"));
    // The list was loaded before the update, so it is closed and reopened to read the users again.
    // User 6 is still in the department but cancelled, which leaves just the sender.
    c.correio->UsuariosDepto.close();
    c.correio->UsuariosDepto.open();
    EXPECT_EQ(c.correio->EnviarClick({}).enviadas, 0);
    ASSERT_EQ(c.prompter.shown.size(), 1u);
    EXPECT_NE(c.prompter.shown[0].text, "Mensagens Enviadas com Sucesso!");
}

TEST(TMudarDados, PersonalDataSkinsAndThePasswordRules)
{
    Correio c;
    // This skin has no file in the folder created below, so finding it unchanged later shows that
    // choosing "Normal" does not write to the column.
    executa(c.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET SKIN = 'antiga.skn' WHERE CODIGO = 2"));
    QDir(c.dbs.folder()).mkpath(QStringLiteral("skins"));
    for (const char *nome : {"verde.skn", "azul.skn", "leiame.txt"}) {
        QFile f(QDir(c.dbs.folder()).filePath(QStringLiteral("skins/") + QLatin1String(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    c.abreCorreio(2);
    // "Normal" comes first, then the .skn files in alphabetical order, although verde.skn was
    // created before azul.skn. The text file is ignored.
    EXPECT_EQ(c.correio->Peles(), (QStringList{"Normal", "azul.skn", "verde.skn"}));
    EXPECT_EQ(c.correio->NomeUsuario(), "MARIA FARMACÊUTICA");
    EXPECT_EQ(c.correio->NascimentoUsuario(), "21/08/1984");
    const QString skin = QStringLiteral("SELECT SKIN FROM USUARIOS WHERE CODIGO = 2");

    // "Normal" is an entry of the list, not a file, and leaves the stored skin as it was; choosing
    // a real file replaces it.
    ASSERT_DB(c.correio->PeleClick(QStringLiteral("Normal")));
    EXPECT_EQ(le(c.dbs.fatura(), skin).toString(), "antiga.skn");
    ASSERT_DB(c.correio->PeleClick(QStringLiteral("verde.skn")));
    EXPECT_EQ(le(c.dbs.fatura(), skin).toString(), "verde.skn");

    // A home page typed, then "Normal": posted, the skin untouched.
    Dataset &v = c.correio->Vendedor();
    v.edit();
    v.fieldByName("HTML").setValue(QStringLiteral("https://intranet.local"));
    // PeleClick also posts an edit already open on the user's row, so the address typed before it
    // must be saved even though this choice leaves SKIN alone.
    ASSERT_DB(c.correio->PeleClick(QStringLiteral("Normal")));
    EXPECT_EQ(le(c.dbs.fatura(), QStringLiteral("SELECT HTML FROM USUARIOS WHERE CODIGO = 2")).toString(), "https://intranet.local");
    EXPECT_EQ(le(c.dbs.fatura(), skin).toString(), "verde.skn");

    // A password typed on the tab keeps the rules.
    int fechou = 0;
    // Counts the requests to close: OkClick must emit the signal after a successful save and not
    // when the password is refused.
    QObject::connect(c.correio.get(), &TMudarDados::fechar, [&fechou] { ++fechou; });
    v.edit();
    // Six characters, below the minimum of eight. The refusal shows the message, keeps the tab
    // open and leaves the stored password as it was.
    v.fieldByName("SENHA").setValue(QStringLiteral("curta1"));
    EXPECT_THROW(c.correio->OkClick(), SilentAbort);
    EXPECT_EQ(c.prompter.texts(), QStringList{"Senha deve possuir no mínimo 8 digitos"});
    EXPECT_EQ(fechou, 0);
    EXPECT_EQ(c.senha(2), "farmacia");
    // No new edit() is called here: the refused OK has to leave the row in edit so that the user
    // can correct the password and try again.
    v.fieldByName("SENHA").setValue(QStringLiteral("farmacia2026"));
    ASSERT_DB(c.correio->OkClick());
    EXPECT_EQ(fechou, 1);
    EXPECT_EQ(c.senha(2), "farmacia2026");
    EXPECT_TRUE(c.loga(2, QStringLiteral("farmacia2026")));

    // "&Cancela" drops what was typed.
    v.edit();
    v.fieldByName("HTML").setValue(QStringLiteral("nada"));
    // Cancelling must undo only the open edit. The address posted earlier through PeleClick stays
    // in the table.
    c.correio->CancelaClick();
    EXPECT_EQ(v.state(), Dataset::State::Browse);
    EXPECT_EQ(le(c.dbs.fatura(), QStringLiteral("SELECT HTML FROM USUARIOS WHERE CODIGO = 2")).toString(), "https://intranet.local");
}

TEST(TMudarDados, RightsListAndMailingThemWithoutAnAddress)
{
    Correio c;
    // Cleared before the window is opened, so that the user's data is read without an address.
    executa(c.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET EMAIL = NULL WHERE CODIGO = 3"));
    c.abreCorreio(3);
    const int direitos = conta(c.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM ACESSOSC WHERE OPERADOR = 3"));
    // Without this check the comparison below would also pass with two empty lists, proving
    // nothing.
    ASSERT_GT(direitos, 0);
    EXPECT_EQ(c.correio->Acessos.recordCount(), direitos);
    EXPECT_EQ(c.correio->Acessos.fieldByName("PROGRAMA").displayLabel(), "Modulo");
    EXPECT_THROW(c.correio->EnviarAcessosClick(), SilentAbort);
    EXPECT_EQ(c.prompter.texts(), QStringList{"Usuário não possue email cadastrado"});
}

TEST(TMudarDados, PrintoutsOfOneMessageAndOfThePeriod)
{
    Correio c;
    // At 23:30 today the message lies after midnight of the current date, so a period whose end
    // were compared as a bare date would leave it out.
    executa(c.dbs.fatura(), QStringLiteral("INSERT INTO CARTA (DE, PARA, ASSUNTO, MENSAGEM, DATA1) "
                                     "VALUES (3, 2, 'Tarde', 'Enviada no fim do dia', CURRENT_DATE + TIME '23:30')"));
    executa(c.dbs.fatura(), QStringLiteral("INSERT INTO CARTA (DE, PARA, ASSUNTO, MENSAGEM, DATA1) "
                                     "VALUES (3, 2, 'Antiga', 'Fora do período', CURRENT_DATE - 40)"));
    // The body holds a bare carriage return before the group mark, to check how the printout
    // breaks the line.
    executa(c.dbs.fatura(), QStringLiteral("INSERT INTO CARTA (DE, PARA, ASSUNTO, MENSAGEM, DATA1) "
                                     "VALUES (1, 2, 'Grupo', 'Reunião' || ASCII_CHAR(13) || 'Mensagens para Grupo', "
                                     "CURRENT_TIMESTAMP - 1)"));
    c.abreCorreio(2);
    QString impresso;
    bool direto = false;
    int vezes = 0;
    // Takes the place of showing the report: it is prepared, and its texts are joined into one
    // string with a bar after each. A search for "|Tarde|" therefore matches a whole text and not
    // part of one. The first text of the first page has no bar before it and would not be found
    // this way.
    c.correio->MostraRelatorio = [&](Report &r, bool d) {
        const ReportDocument doc = r.prepare();
        impresso.clear();
        for (const ReportPage &p : doc.pages)
            impresso += p.texts().join(u'|') + u'|';
        direto = d;
        ++vezes;
    };

    c.correio->MudaAba(TMudarDados::Aba::Entrada);
    ASSERT_TRUE(c.correio->Recebidas.locate(QStringLiteral("ASSUNTO"), QStringLiteral("Tarde")));
    c.correio->ImprimeMensagemClick(true);
    EXPECT_TRUE(direto);
    for (const char *t : {"EMAIL INTERNO", "De........:", "JOÃO ENFERMAGEM", "Para.....:", "MARIA FARMACÊUTICA",
                          "Assunto:", "Tarde", "Mensagem", "Enviada no fim do dia"})
        EXPECT_TRUE(impresso.contains(u'|' + QString::fromUtf8(t) + u'|')) << t << "\n" << impresso.toStdString();

    // Today's late message is within the period; the one of 40 days ago is not.
    for (int vez = 0; vez < 2; ++vez) {
        // The list is printed twice on the same object. Three messages fall within the period: the
        // late one, the group one and the welcome message. A total carried over from the first
        // round would make the second print 6.
        c.correio->ImprimeListaClick();
        EXPECT_FALSE(direto);
        EXPECT_TRUE(impresso.contains(QStringLiteral("|Lista E-mails Recebidos|"))) << impresso.toStdString();
        EXPECT_TRUE(impresso.contains(QStringLiteral("|Enviada no fim do dia|")));
        EXPECT_TRUE(impresso.contains(QStringLiteral("|Bem-vinda ao sistema de estoque|")));
        EXPECT_FALSE(impresso.contains(QStringLiteral("Fora do período")));
        EXPECT_TRUE(impresso.contains(QStringLiteral("|Valor Total:|3|"))) << "counted afresh each time";
        EXPECT_TRUE(impresso.contains(QStringLiteral("Reunião\nMensagens para Grupo"))) << "the group mark on its own line";
        // The carriage return stored in the body must have become a newline, as the check above
        // expects, with none left in the output.
        EXPECT_FALSE(impresso.contains(u'\r'));
        EXPECT_TRUE(impresso.contains(u'|' + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + u'|'));
    }

    c.correio->MudaAba(TMudarDados::Aba::Enviados);
    // User 2 has only received messages in this test, so the sent list still prints, with a total
    // of 0.
    c.correio->ImprimeListaClick();
    EXPECT_TRUE(impresso.contains(QStringLiteral("|Lista E-mails Enviados|")));
    EXPECT_TRUE(impresso.contains(QStringLiteral("|Valor Total:|0|"))) << impresso.toStdString();

    // Outside the inbox and the sent tab there is nothing to print.
    vezes = 0;
    c.correio->MudaAba(TMudarDados::Aba::Redigir);
    // The counter was reset above, so a value of 0 at the end means that neither call reached
    // MostraRelatorio from the writing tab.
    c.correio->ImprimeMensagemClick(false);
    c.correio->ImprimeListaClick();
    EXPECT_EQ(vezes, 0);
}

} // namespace
