// Price requests to suppliers from a quotation, over copies of the demo databases: the e-mails
// (web invitations and the blank form attached) to a loopback SMTP server, the price-taking
// documents, the request sheet read back from the workbook, the hand-off of an answered sheet
// to the supplier register, and the copy of quotes from a second installation's database.

#include "purchasing/AmbienteCotacoes.h"

#include "base/SilentAbort.h"
#include "core/TExterno.h"
#include "purchasing/SolicitacaoPrecos.h"
#include "report/XlsxReader.h"
#include "support/ScriptedPrompter.h"
#include "support/SmtpSink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test gets the quotation environment plus a local mail sink, three suppliers with known
// contact data and a temporary folder for generated workbooks. The usual path is cotacaoCom to
// write a quotation, mostra to show it, vaiParaLinha to choose the line whose quote matters, and
// solicitacao to build the object under test around the shown TCad_Pedido. Results are then read
// from the sink, from the prompts recorded, from the workbook or from the database.
class SolicitacaoPrecosTest : public AmbienteCotacoes {
protected:
    // The base environment has to exist first, because everything after that call writes into its
    // databases.
    void SetUp() override
    {
        AmbienteCotacoes::SetUp();
        Transaction f(a.dbs.fatura());
        // User 1 becomes the sender. The sink's port is known at run time only, so it is formatted
        // into the statement; authentication and SSL are off because the session with the sink is
        // a plain one.
        executa(f, QStringLiteral("UPDATE USUARIOS SET A_NOME = 'ANA COMPRADORA', SMTP = '127.0.0.1', "
                                             "PORTAEMAIL = %1, EMAILAUTENTIC = 'N', EMAILSSL = 'N', "
                                             "EMAIL = 'compras@hsl.test', SMTPUSERID = NULL, SMTPSENHA = NULL "
                                             "WHERE CODIGO = 1")
                                  .arg(sink.porta()));
        // There is no WHERE on purpose of the checks: whichever company row is read, the mails and
        // the sheet carry the name the tests compare with.
        executa(f, QStringLiteral("UPDATE EMPRESAS SET RAZAOSOCIAL = 'HOSPITAL SAO LUCAS'"));
        // Closed so that the next opening reads the new company name and not rows fetched before
        // the update.
        a.dados->Empresas().close();
        // Supplier 1 gets an e-mail made of blanks, which the code must treat as no e-mail at all.
        // The other two carry trailing blanks, so the tests also show that the address is trimmed.
        // The index ends up in each value: supplier 0 has CGC 11222333000180 and password s3nha0.
        for (int i = 0; i < 3; ++i)
            executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET NOME = :N, FANTASIA = :FA, EMAIL = :E, CGC = :C, SENHA = :S, "
                                   "ATIVO = 'S' WHERE FORNECEDOR = :F"),
                    {{QStringLiteral("N"), QStringLiteral("FORNECEDOR %1 LTDA").arg(i)},
                     {QStringLiteral("FA"), QStringLiteral("FORN%1").arg(i)},
                     {QStringLiteral("E"), i == 1 ? QVariant(QStringLiteral("   ")) : QVariant(QStringLiteral("f%1@forn.test  ").arg(i))},
                     {QStringLiteral("C"), QStringLiteral("1122233300018%1").arg(i)},
                     {QStringLiteral("S"), QStringLiteral("s3nha%1").arg(i)},
                     {QStringLiteral("F"), fornecedor(i)}});
        // Created anew for each test, so no workbook of an earlier test is found; the directory
        // goes away with the object.
        pasta = std::make_unique<QTemporaryDir>();
    }
    // A quotation with `n` lines of products 0.., due at `validade`.
    qint64 cotacaoCom(int n, const QDateTime &validade)
    {
        const qint64 c = criaCotacao();
        // An invalid QDateTime is written as NULL, which is how a test asks for a quotation
        // without a deadline.
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET VALIDADE = :V WHERE NUMERO = :N"),
                {{QStringLiteral("V"), validade.isValid() ? QVariant(validade) : QVariant()}, {QStringLiteral("N"), c}});
        // The ids kept belong to the latest quotation alone. A test that creates a second one must
        // be done with the lines of the first, since linhas[0] changes its meaning here.
        linhas.clear();
        for (int i = 0; i < n; ++i)
            linhas.push_back(criaLinha(c, 1, produto(i)));
        return c;
    }
    // Builds a new object on every call and destroys the one before, so a reference kept from an
    // earlier call is dead afterwards and flags such as SemFornecedorMapa start over.
    SolicitacaoPrecos &solicitacao(TCad_Pedido &t)
    {
        sp = std::make_unique<SolicitacaoPrecos>(t, *a.dados);
        // Generated files go below the temporary folder; the sheet tests expect them in its excel
        // subfolder.
        sp->PastaPrograma = pasta->path();
        // The clock is fixed at 18:00 today. A deadline of 08:00 today is then ten hours past,
        // which is what lets the deadline test tell a comparison by day from one by time.
        sp->Agora = QDateTime(QDate::currentDate(), QTime(18, 0));
        return *sp;
    }
    // Parses the raw data of message i, counted from the start of the test, since the sink keeps
    // adding to the same list.
    MimeLido mensagem(size_t i) const { return LeMime(sink.mensagens().at(i).dados); }
    // Mail text ends its lines with CR LF. Turning that into LF first leaves no stray CR at the
    // end of an entry: "a\r\nb" gives the two entries "a" and "b".
    static QStringList linhasDoTexto(const QString &t)
    {
        QString s = t;
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return s.split(u'\n');
    }

    // A member and not a local of SetUp, because it must be listening when the port is written to
    // the user row and still be there when the test sends.
    SmtpSink sink;
    std::unique_ptr<QTemporaryDir> pasta;
    // Declared after the folder and therefore destroyed before it, so the object does not outlive
    // the directory it writes to.
    std::unique_ptr<SolicitacaoPrecos> sp;
    // Line ids in product order: linhas[i] is the line of produto(i).
    std::vector<qint64> linhas;
};

// The deadline is compared by day. With the clock at 18:00, 08:00 of the same day still sends,
// while 23:59 of the day before does not, and neither does a missing deadline.
TEST_F(SolicitacaoPrecosTest, DeadlineDayStaysOpenUntilItEndsAndAMissingOneSendsNothing)
{
    const QDate hoje = QDate::currentDate();
    const struct {
        const char *nome;
        QDateTime validade;
        bool envia;
    } casos[] = {
        {"hoje as 8h", QDateTime(hoje, QTime(8, 0)), true},
        {"ontem", QDateTime(hoje.addDays(-1), QTime(23, 59)), false},
        {"sem validade", QDateTime(), false},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nome);
        ScriptedPrompter p;
        // The one answer accepts the question about sending. In the two refused cases the question
        // is not reached, as the list of texts shows: it holds the refusal and nothing else.
        p.answers = {Prompter::mrYes};
        const qint64 c = cotacaoCom(1, k.validade);
        cotacao(c, produto(0), fornecedor(0), QStringLiteral("10"));
        TCad_Pedido &t = mostra(c);
        vaiParaLinha(t, linhas[0]);
        // The sink is shared by the three cases, so each one is measured against the count before
        // it.
        const size_t antes = sink.mensagens().size();
        solicitacao(t).EnviarCotacaoEmail(false);
        EXPECT_EQ(sink.mensagens().size(), antes + (k.envia ? 1 : 0));
        if (!k.envia) {
            EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Pedido vencido ou sem data de validade!\rEmail não enviado!")});
        }
        // The box is ticked after a mail that went out and stays clear when the deadline barred
        // it. It is read through sp because the reference returned by solicitacao was not kept.
        EXPECT_EQ(sp->SemFornecedorMapa, k.envia);
    }
}

// The recipient comes from the quote selected under the current line. The quotation has two lines
// and one quote, so the cursor must be on linhas[0] for a supplier to be found.
TEST_F(SolicitacaoPrecosTest, AttachmentModeMailsTheBlankFormToTheSelectedQuotesSupplier)
{
    ScriptedPrompter p;
    const qint64 c = cotacaoCom(2, QDateTime(QDate::currentDate().addDays(3), QTime(0, 0)));
    cotacao(c, produto(0), fornecedor(0), QStringLiteral("10"));
    TCad_Pedido &t = mostra(c);
    vaiParaLinha(t, linhas[0]);
    SolicitacaoPrecos &s = solicitacao(t);
    bool avisada = false;
    // Records that the callback ran; it is expected to run even when the user declines the mail.
    s.semFornecedorMudou = [&] { avisada = true; };

    // "No" sends nothing.
    p.answers = {Prompter::mrNo};
    s.EnviarCotacaoEmail(true);
    EXPECT_TRUE(sink.mensagens().empty());
    // The address is stored with two trailing blanks and is shown without them.
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Deseja Enviar e-mail da cotação para o fornecedor FORNECEDOR 0 LTDA\r"
                                                    "Para o e-mail:f0@forn.test")});
    EXPECT_TRUE(avisada);

    // Forgets the prompts of the declined run, so that what is read next belongs to the second
    // one.
    p.shown.clear();
    p.answers = {Prompter::mrYes};
    s.EnviarCotacaoEmail(true);
    // Must be a fatal check, since the lines below index message 0.
    ASSERT_EQ(sink.mensagens().size(), 1u);
    EXPECT_EQ(sink.mensagens()[0].destinatarios, QList<QByteArray>{"f0@forn.test"});
    EXPECT_EQ(sink.mensagens()[0].remetente, "compras@hsl.test");
    const MimeLido m = mensagem(0);
    EXPECT_EQ(m.assunto, QStringLiteral("COTAÇÃO DE PREÇO - HOSPITAL SAO LUCAS"));
    const QStringList corpo = linhasDoTexto(m.texto);
    // The first ten lines are the standard text signed with the user name set in SetUp; what
    // follows them is not compared.
    EXPECT_EQ(corpo.mid(0, 10), SolicitacaoPrecos::CorpoAnexo(QStringLiteral("ANA COMPRADORA"), false));
    ASSERT_EQ(m.anexos.size(), 1);
    EXPECT_EQ(m.anexos[0].nome, QStringLiteral("cotacao_%1.pdf").arg(c));
    // A PDF file begins with this signature, so the check tells a real document from an empty or
    // misnamed attachment.
    EXPECT_TRUE(m.anexos[0].conteudo.startsWith("%PDF"));
    EXPECT_EQ(p.texts().last(), QStringLiteral("Email enviado com sucesso!"));

    // A supplier without e-mail ends the command before anything is asked.
    const qint64 c2 = cotacaoCom(1, QDateTime(QDate::currentDate(), QTime(0, 0)));
    cotacao(c2, produto(0), fornecedor(1), QStringLiteral("10"));
    TCad_Pedido &t2 = mostra(c2);
    // linhas was refilled by the second cotacaoCom, so this is the line of c2.
    vaiParaLinha(t2, linhas[0]);
    p.shown.clear();
    // The deadline is today and still open, so it is the blank address that stops the command. The
    // message is shown first and the exception then ends the command quietly. From here on s is no
    // longer valid, as solicitacao has replaced the object behind it.
    EXPECT_THROW(solicitacao(t2).EnviarCotacaoEmail(false), SilentAbort);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Fornecedor não possui email cadastrado. Favor Atualizar dados.")});
    // Still the one mail of the accepted run above.
    EXPECT_EQ(sink.mensagens().size(), 1u);
}

TEST_F(SolicitacaoPrecosTest, WebModeInvitesEachChosenSupplierWithTheLinkAndCredentials)
{
    // This company parameter switches the same command from the attached form to the invitation by
    // web link.
    a.parametroEmpresa(QStringLiteral("OrcamentoViaSite"), QStringLiteral("S"));
    const QDateTime validade(QDate::currentDate().addDays(2), QTime(17, 30));
    const qint64 c = cotacaoCom(1, validade);
    // Both kinds of portal login run over the same quotation; they differ in the link and in the
    // user name.
    for (const bool loginPorEmail : {false, true}) {
        SCOPED_TRACE(loginPorEmail);
        ScriptedPrompter p;
        TCad_Pedido &t = mostra(c);
        // Set again on each pass, so that the check at the end of the pass compares with a known
        // address.
        t.EndCotacao = QStringLiteral("https://cotacao.hsl.test/?c=");
        t.PortalLoginPorEmail = loginPorEmail;
        SolicitacaoPrecos &s = solicitacao(t);
        // The second supplier has no e-mail: told, and the next one follows.
        s.escolheFornecedores = [this] {
            return std::optional<QStringList>(
                {QString::number(fornecedor(1)), QString::number(fornecedor(0)), QString::number(fornecedor(2))});
        };
        // The answers follow the order of the chosen suppliers: Ok for the message about the
        // missing address, Yes for supplier 0, Ok for the message after sending, No for supplier
        // 2. That is why exactly one mail is expected from three suppliers.
        p.answers = {Prompter::mrOk, Prompter::mrYes, Prompter::mrOk, Prompter::mrNo};
        sink.mensagens();
        const size_t antes = sink.mensagens().size();
        s.EnviarCotacaoEmail(false);
        ASSERT_EQ(sink.mensagens().size(), antes + 1);
        EXPECT_EQ(p.texts().first(), QStringLiteral("Fornecedor não possui email cadastrado. Favor Atualizar dados."));
        const MimeLido m = mensagem(antes);
        EXPECT_EQ(m.para.trimmed(), QStringLiteral("f0@forn.test"));
        EXPECT_EQ(m.anexos.size(), 0);
        // With login by e-mail the quotation number is appended in Base64 of its decimal digits,
        // so number 12 would add "MTI=". With login by CGC the address goes out as it is.
        const QString link = loginPorEmail ? QStringLiteral("https://cotacao.hsl.test/?c=")
                                                 + QString::fromLatin1(QByteArray::number(c).toBase64())
                                           : QStringLiteral("https://cotacao.hsl.test/?c=");
        // The time is spelled out with seconds because the mail prints them; it has to match the
        // 17:30 given to validade above.
        const QString prazo = validade.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 17:30:00");
        // The empty entries are blank lines of the mail and count in the comparison. The user name
        // is the trimmed e-mail or the CGC, according to the kind of login.
        const QStringList esperado{
            QStringLiteral("Olá FORN0"),
            QString(),
            QString(),
            QStringLiteral("Você foi selecionado para participar de uma cotação do HOSPITAL SAO LUCAS"),
            QStringLiteral("Acesse ao endereço: ") + link,
            QString(),
            QString(),
            QStringLiteral("Suas credenciais são:"),
            loginPorEmail ? QStringLiteral("Usuário: f0@forn.test") : QStringLiteral("Usuário: 11222333000180"),
            QStringLiteral("Senha: s3nha0"),
            QString(),
            QStringLiteral("Esta cotação %1 vence no dia %2").arg(c).arg(prazo),
        };
        // Compares as many lines as are listed, so text after them does not matter.
        EXPECT_EQ(linhasDoTexto(m.texto).mid(0, esperado.size()), esperado);
        EXPECT_EQ(t.EndCotacao, QStringLiteral("https://cotacao.hsl.test/?c=")) << "a second run must not add it again";
    }

    // Closing the selector sends nothing.
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    SolicitacaoPrecos &s = solicitacao(t);
    // An empty optional means the selector was closed, which is a different answer from a list
    // with nothing in it.
    s.escolheFornecedores = [] { return std::optional<QStringList>(); };
    const size_t antes = sink.mensagens().size();
    s.EnviarCotacaoEmail(false);
    EXPECT_EQ(sink.mensagens().size(), antes);
}

// A supplier gets a document when it has an active quote for a product of the quotation, even if
// that quote belongs to another quotation. The lines of the document then depend on the filter of
// the quote list. The test runs the command four times over the same quotation, so the later
// counts build on the earlier documents.
TEST_F(SolicitacaoPrecosTest, PriceTakingDocumentsOnePerSupplierWithQuotesPricedByTheQuoteList)
{
    ScriptedPrompter p;
    // No deadline is set, and the documents are still generated: the deadline does not hold back
    // price taking.
    const qint64 c = cotacaoCom(2, QDateTime());
    // The second figure is the quantity asked for when it is given, so this line asks for 3 and
    // not 5. The next line has none and falls back to 7.
    linha(linhas[0], QStringLiteral("5"), QStringLiteral("3"));
    linha(linhas[1], QStringLiteral("7"), QVariant());
    poeNaLinha(linhas[0], QStringLiteral("MARCA = 'MARCA X'"));
    cotacao(c, produto(0), fornecedor(0), QStringLiteral("1.25"));
    cotacao(c, produto(1), fornecedor(0), QStringLiteral("2.5"));
    // Supplier 1 quoted product 1 in another quotation only; supplier 2 quoted inactive.
    cotacao(c + 1000, produto(1), fornecedor(1), QStringLiteral("2.2"));
    // One quote marked inactive and one with no mark at all; neither may make supplier 2
    // applicable.
    cotacao(c, produto(0), fornecedor(2), QStringLiteral("1.1"), QStringLiteral("N"));
    cotacao(c, produto(1), fornecedor(2), QStringLiteral("1.1"), QVariant());

    TCad_Pedido &t = mostra(c);
    // The first two runs rely on the filter being on from the start.
    ASSERT_TRUE(t.SomenteDessaCotacao);
    p.answers = {Prompter::mrYes};
    EXPECT_EQ(solicitacao(t).OrcamentoViaTomadaDePreco(), 2);
    EXPECT_EQ(p.texts().last(), QStringLiteral("Geração de Solicitação de Preços efetuada com Sucesso!"));
    // Gives the number of the supplier's document. With no row the value is null and converts to
    // 0, which the checks below read as "no document".
    auto doc = [&](qint64 f) {
        return le(a.dbs.zelva(), QStringLiteral("SELECT NUMERO FROM PC1 WHERE COTACAO = :C AND CLIFOR = :F AND TIPO = 'O-Orçamento'"),
                  {{QStringLiteral("C"), c}, {QStringLiteral("F"), f}})
            .toLongLong();
    };
    const qint64 d0 = doc(fornecedor(0));
    ASSERT_GT(d0, 0);
    // Each entry reads product:quantity:price:brand:factor. COALESCE is needed because joining a
    // NULL brand would make the whole entry NULL, and LIST would leave it out.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT LIST(NUMERO || ':' || CAST(QUANTIDADE AS INTEGER) || ':' || UNITARIO || ':' || "
                                "COALESCE(TRIM(MARCA), '-') || ':' || FATOR, ' ') FROM (SELECT * FROM PC2 WHERE "
                                "PEDIDOPC = :D ORDER BY NUMERO)"),
                 {{QStringLiteral("D"), d0}})
                  .toString(),
              QStringLiteral("%1:3:1.250000:MARCA X:1 %2:7:2.500000:-:1").arg(produto(0)).arg(produto(1)));
    // Applicable through its quote elsewhere, but "Somente dessa cotação" shows it no quote here.
    const qint64 d1 = doc(fornecedor(1));
    ASSERT_GT(d1, 0);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC2 WHERE PEDIDOPC = :D"), {{QStringLiteral("D"), d1}}), 0);
    EXPECT_EQ(doc(fornecedor(2)), 0) << "inactive or unmarked quotes do not make a supplier applicable";
    // User and company are both 1, so the joined text is "11" followed by today's date.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CODIGO || A_CODIGO1 || CAST(DATA AS DATE) FROM PC1 WHERE NUMERO = :D"),
                 {{QStringLiteral("D"), d0}})
                  .toString(),
              QStringLiteral("11") + QDate::currentDate().toString(Qt::ISODate));

    // Again: each existing supplier is asked; "No" keeps its one document.
    p.shown.clear();
    // Yes starts the run, No keeps the document of supplier 0, Yes makes another for supplier 1.
    // One new document on top of the two gives the three counted below.
    p.answers = {Prompter::mrYes, Prompter::mrNo, Prompter::mrYes};
    EXPECT_EQ(solicitacao(t).OrcamentoViaTomadaDePreco(), 1);
    // Prompt 0 is the question that starts the run; the first supplier's question is prompt 1.
    EXPECT_EQ(p.shown.at(1).text, QStringLiteral("Tomada de Preços já encontrada para o fornecedor %1\rFORNECEDOR 0 LTDA\r"
                                                 "Deseja gerar Tomadade Preços novamente?")
                                      .arg(fornecedor(0)));
    EXPECT_EQ(p.shown.at(1).kind, Prompter::Kind::Warning);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC1 WHERE COTACAO = :C AND TIPO = 'O-Orçamento'"),
                    {{QStringLiteral("C"), c}}),
              3);

    // Without the filter, supplier 1's quote from the other quotation prices its document.
    t.MudaSomenteDessaCotacao(false);
    p.shown.clear();
    p.answers = {Prompter::mrYes, Prompter::mrNo, Prompter::mrYes};
    EXPECT_EQ(solicitacao(t).OrcamentoViaTomadaDePreco(), 1);
    // (the demo data's own quotes of that supplier for these products come along).
    EXPECT_TRUE(le(a.dbs.zelva(), QStringLiteral("SELECT LIST(UNITARIO) FROM PC2 JOIN PC1 ON PC1.NUMERO = PC2.PEDIDOPC WHERE PC1.COTACAO = :C "
                                  "AND PC1.CLIFOR = :F AND PC1.NUMERO > :D AND PC1.TIPO = 'O-Orçamento'"),
                   {{QStringLiteral("C"), c}, {QStringLiteral("F"), fornecedor(1)}, {QStringLiteral("D"), d1}})
                    .toString()
                    .split(u',')
                    .contains(QStringLiteral("2.200000")));

    // "Sem fornecedor" ticked: a blank document first, every line unpriced, and the box cleared.
    SolicitacaoPrecos &s = solicitacao(t);
    s.SemFornecedorMapa = true;
    p.shown.clear();
    // Yes starts the run and both suppliers are declined, so the one document counted is the blank
    // one.
    p.answers = {Prompter::mrYes, Prompter::mrNo, Prompter::mrNo};
    EXPECT_EQ(s.OrcamentoViaTomadaDePreco(), 1);
    EXPECT_FALSE(s.SemFornecedorMapa);
    // The blank document is stored with supplier 0. Two entries mean that both lines of the
    // quotation are on it.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT LIST(PC2.NUMERO || ':' || PC2.UNITARIO, ' ') FROM PC1 JOIN PC2 ON PC2.PEDIDOPC = "
                                "PC1.NUMERO WHERE PC1.COTACAO = :C AND PC1.CLIFOR = 0 AND PC1.TIPO = 'O-Orçamento'"),
                 {{QStringLiteral("C"), c}})
                  .toString()
                  .split(u' ')
                  .size(),
              2);
}

TEST_F(SolicitacaoPrecosTest, RequestSheetListsTheLinesAndIsHandedToTheRegistersImport)
{
    ScriptedPrompter p;
    const qint64 c = cotacaoCom(3, QDateTime(QDate::currentDate(), QTime(0, 0)));
    // The three lines cover the choice of quantity: 3 is taken over 5, a missing figure falls back
    // to 7, and a zero falls back to 2.
    linha(linhas[0], QStringLiteral("5"), QStringLiteral("3"));
    linha(linhas[1], QStringLiteral("7"), QVariant());
    linha(linhas[2], QStringLiteral("2"), QStringLiteral("0"));
    poeNaLinha(linhas[1], QStringLiteral("MARCA = 'MARCA Y'"));
    cotacao(c, produto(0), fornecedor(0), QStringLiteral("10"));
    TCad_Pedido &t = mostra(c);
    vaiParaLinha(t, linhas[0]);
    SolicitacaoPrecos &s = solicitacao(t);
    // Ok accepts the question about mailing and Yes confirms the supplier of the selected quote.
    p.answers = {Prompter::mrOk, Prompter::mrYes};
    const QString arquivo = s.OrcamentoViaExcel();
    EXPECT_EQ(arquivo, QDir(pasta->path()).filePath(QStringLiteral("excel/pedido%1.xlsx").arg(c)));
    ASSERT_EQ(p.shown.size(), 4u) << p.texts().join(u'|').toStdString();
    EXPECT_EQ(p.shown[0].text, QStringLiteral("Deseja Enviar Email?"));
    EXPECT_EQ(p.shown[3].caption, QStringLiteral("Fim do Processo"));
    EXPECT_EQ(p.shown[3].text, QStringLiteral("Processo concluido com sucesso!"));

    // The file is read back from disk, so the checks see what a supplier would open and not the
    // writer's own state.
    const XlsxReader::Sheet sheet = XlsxReader::readFirstSheet(arquivo);
    ASSERT_TRUE(sheet.ok) << sheet.message.toStdString();
    EXPECT_EQ(sheet.cell(1, 1), QStringLiteral("****Solicitação de Cotação de Preço****"));
    EXPECT_EQ(sheet.cell(3, 5), QStringLiteral("Apresentação"));
    EXPECT_EQ(sheet.cell(3, 9), QString()) << "no headquarters column without the standard catalogue";
    // The unit is looked up in the demo data rather than written here, since it depends on the
    // product picked.
    const QString unidade = le(a.dbs.zelva(), QStringLiteral("SELECT TRIM(M.NOME) FROM PRODUTOS P JOIN MEDIDAS M ON M.UNIDADE = "
                                              "P.COD_EMBALAGEM WHERE P.NUMERO = :P"),
                               {{QStringLiteral("P"), produto(0)}})
                                .toString();
    // The entries are sequence, product, brand, unit and quantity. They do not match the column
    // numbers: the unit is in column 5 and the quantity in column 6, because column 3 is checked
    // only for not being empty.
    const QStringList esperado[] = {
        {QStringLiteral("1"), QString::number(produto(0)), QString(), unidade, QStringLiteral("3")},
        {QStringLiteral("2"), QString::number(produto(1)), QStringLiteral("MARCA Y"), QString(), QStringLiteral("7")},
        {QStringLiteral("3"), QString::number(produto(2)), QString(), QString(), QStringLiteral("2")},
    };
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(sheet.cell(4 + r, 1), esperado[r][0]);
        EXPECT_EQ(sheet.cell(4 + r, 2), esperado[r][1]);
        EXPECT_FALSE(sheet.cell(4 + r, 3).isEmpty());
        EXPECT_EQ(sheet.cell(4 + r, 4), esperado[r][2]);
        // The unit was looked up for the first product alone, so the other rows are not compared.
        if (r == 0) {
            EXPECT_EQ(sheet.cell(4 + r, 5), esperado[r][3]);
        }
        EXPECT_EQ(sheet.cell(4 + r, 6), esperado[r][4]);
        // Both columns must be blank for the joined text to be empty; they are left for the
        // supplier to fill in.
        EXPECT_EQ(sheet.cell(4 + r, 7) + sheet.cell(4 + r, 8), QString());
    }
    // Three lines take rows 4 to 6. Two blank rows follow, and the company name comes in row 9.
    EXPECT_EQ(sheet.cell(7, 1) + sheet.cell(8, 1), QString());
    EXPECT_EQ(sheet.cell(9, 1), QStringLiteral("HOSPITAL SAO LUCAS"));

    // It was mailed to the selected quote's supplier, the workbook attached.
    ASSERT_EQ(sink.mensagens().size(), 1u);
    const MimeLido m = mensagem(0);
    EXPECT_TRUE(m.texto.contains(QStringLiteral("Segue anexo solicitação de Cotação de Preços, em excel")));
    ASSERT_EQ(m.anexos.size(), 1);
    EXPECT_EQ(m.anexos[0].nome, QStringLiteral("pedido%1.xlsx").arg(c));
    EXPECT_TRUE(s.SemFornecedorMapa);

    // The answered sheet goes to the register's import with this quotation's number.
    std::vector<qint64> entregues;
    // Collects each number handed over, so the comparison also shows that the hand-off happens
    // once.
    s.importaCotacaoNoCadastro = [&](qint64 n) { entregues.push_back(n); };
    s.ImportarCotacaoExcel();
    EXPECT_EQ(entregues, std::vector<qint64>{c});
}

// The deadline bars only the invitation by e-mail: a sheet asked for past it is still mailed.
TEST_F(SolicitacaoPrecosTest, RequestSheetReplacesAnOlderFileAndIsMailedPastTheDeadline)
{
    ScriptedPrompter p;
    const qint64 c = cotacaoCom(1, QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)));
    cotacao(c, produto(0), fornecedor(0), QStringLiteral("10"));
    TCad_Pedido &t = mostra(c);
    // This turns on the ninth column, which the other sheet test expects to be missing.
    t.PadraoSede = true;
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = '4711' WHERE NUMERO = :P"), {{QStringLiteral("P"), produto(0)}});
    // The quotation is shown again after the product has its public code, so that the lines carry
    // it when the sheet is written.
    t.MostraCotacao(c);
    SolicitacaoPrecos &s = solicitacao(t);
    // The test writes to the subfolder before the command has had a chance to create it.
    QDir(pasta->path()).mkpath(QStringLiteral("excel"));
    QFile velho(QDir(pasta->path()).filePath(QStringLiteral("excel/pedido%1.xlsx").arg(c)));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    // Plain text is not a workbook, so reading the sheet successfully further down proves that the
    // old file was replaced.
    velho.write("velho");
    velho.close();
    vaiParaLinha(t, linhas[0]);
    p.answers = {Prompter::mrOk, Prompter::mrYes};
    const QString arquivo = s.OrcamentoViaExcel();
    const XlsxReader::Sheet sheet = XlsxReader::readFirstSheet(arquivo);
    ASSERT_TRUE(sheet.ok) << sheet.message.toStdString();
    EXPECT_EQ(sheet.cell(3, 9), QStringLiteral("Codigo Sede"));
    EXPECT_EQ(sheet.cell(4, 9), QStringLiteral("4711"));
    EXPECT_FALSE(p.texts().contains(QStringLiteral("Pedido vencido ou sem data de validade!\rEmail não enviado!")));
    EXPECT_EQ(sink.mensagens().size(), 1u);
}

// The second installation is a copy of the zelva database file with one more supplier. Quotes
// written there by cotaLa are read through trOutra, while the results land in the local database.
class SincronizaTest : public SolicitacaoPrecosTest {
protected:
    void SetUp() override
    {
        SolicitacaoPrecosTest::SetUp();
        const QString caminho = QDir(a.dbs.folder()).filePath(QStringLiteral("outra.fdb"));
        // A fatal failure here leaves SetUp with trOutra still empty; TearDown runs all the same
        // and can reset an empty pointer.
        ASSERT_TRUE(QFile::copy(a.dbs.path(QStringLiteral("zelva")), caminho));
        outra.setPath(caminho);
        // The supplier is found again by its CGC on both sides, so no test has to know the number
        // it was given.
        ASSERT_DB(outra.executeImmediate(
            "INSERT INTO CADASTRO (FORNECEDOR, NOME, FANTASIA, CGC, CODIGO, A_CODIGO1, TIPO) VALUES "
            "(0, 'DISTRIBUIDORA DO OESTE', 'OESTE', '44555666000177', 1, 1, 'Fornecedor')"));
        trOutra = std::make_unique<Transaction>(outra);
    }
    void TearDown() override
    {
        // Ends the transaction before the base class takes down the environment that holds the
        // copied file.
        trOutra.reset();
        SolicitacaoPrecosTest::TearDown();
    }
    // A quote of the other installation for public code `publico`.
    void cotaLa(int publico, const QString &preco, const QString &data, const QVariant &ativo = QStringLiteral("S"))
    {
        // A transaction of its own, apart from trOutra. A quote written between two runs must be
        // visible to the next run although trOutra was opened earlier.
        Transaction tr(outra);
        // PRODUTO holds the public code here. It is matched with CODPUBLICO of the local products,
        // so code 901 stands for produto(0) in the test below.
        executa(tr,
                           QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, TIPO, PRECO, DATA, ATIVO, "
                                          "REFERENCIA, APR, QTDE, DESCONTO) VALUES (0, :P, (SELECT FORNECEDOR FROM "
                                          "CADASTRO WHERE CGC = '44555666000177'), 'P', :V, :D, :A, 'REF-OESTE', "
                                          "'CX 10', 4, 1)"),
                           {{QStringLiteral("P"), publico},
                            {QStringLiteral("V"), preco},
                            {QStringLiteral("D"), data},
                            {QStringLiteral("A"), ativo}});
    }
    // Declared before the transaction that uses it, so it is destroyed after it.
    Database outra;
    std::unique_ptr<Transaction> trOutra;
};

TEST_F(SincronizaTest, CopiesTheNewestActiveQuoteOfEachPublicCodeCreatingTheSupplierOnce)
{
    ScriptedPrompter p;
    const qint64 c = cotacaoCom(4, QDateTime());
    // Four lines give two copies: the third product has no public code, and the only quote for 904
    // is inactive.
    const char *publicos[] = {"901", "902", nullptr, "904"};
    for (int i = 0; i < 4; ++i)
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = :C WHERE NUMERO = :P"),
                {{QStringLiteral("C"), publicos[i] ? QVariant(QString::fromLatin1(publicos[i])) : QVariant()},
                 {QStringLiteral("P"), produto(i)}});
    // Two quotes for the same code: the later one, 3.1, must win and the earlier 3.5 must not be
    // copied.
    cotaLa(901, QStringLiteral("3.5"), QStringLiteral("2026-01-10"));
    cotaLa(901, QStringLiteral("3.1"), QStringLiteral("2026-02-10"));
    cotaLa(902, QStringLiteral("8"), QStringLiteral("2026-02-11"));
    cotaLa(904, QStringLiteral("9"), QStringLiteral("2026-02-12"), QStringLiteral("N"));

    TCad_Pedido &t = mostra(c);
    // Counted beforehand because the demo data has suppliers of its own; two copied quotes may add
    // just one.
    const int fornecedores = conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO"));
    SolicitacaoPrecos &s = solicitacao(t);
    EXPECT_EQ(s.SincronizarProcessos(*trOutra), 2);
    EXPECT_TRUE(p.shown.empty()) << p.texts().join(u'|').toStdString();
    EXPECT_TRUE(t.TimerFornecedores.isActive()) << "the quote list follows the line cursor again";
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO")), fornecedores + 1);
    const qint64 local = le(a.dbs.zelva(), QStringLiteral("SELECT FORNECEDOR FROM CADASTRO WHERE CGC = '44555666000177'")).toLongLong();
    // Each entry reads product:price:date:reference:presentation:quotation:type. The copies carry
    // the local product number and this quotation's number in place of the public code used on the
    // other side.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT LIST(PRODUTO || ':' || CAST(PRECO AS NUMERIC(9, 2)) || ':' || DATA || ':' || TRIM(REFERENCIA) || ':' || "
                                "APR || ':' || PEDIDO || ':' || TIPO, ' ') FROM (SELECT * FROM VINCULO WHERE FORNECEDOR "
                                "= :F ORDER BY PRODUTO)"),
                 {{QStringLiteral("F"), local}})
                  .toString(),
              QStringLiteral("%1:3.10:2026-02-10:REF-OESTE:CX 10:%3:P %2:8.00:2026-02-11:REF-OESTE:CX 10:%3:P")
                  .arg(produto(0))
                  .arg(produto(1))
                  .arg(c));

    // A second run finds both taken over already; a newer quote there is copied.
    EXPECT_EQ(s.SincronizarProcessos(*trOutra), 0);
    // Newer than the copy already taken for 902, so the next run copies this one alone and creates
    // no supplier.
    cotaLa(902, QStringLiteral("7.5"), QStringLiteral("2026-03-01"));
    EXPECT_EQ(s.SincronizarProcessos(*trOutra), 1);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO")), fornecedores + 1);
    EXPECT_TRUE(t.TimerFornecedores.isActive());
}

} // namespace
