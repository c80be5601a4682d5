/*
 * Tests the finance side of the partner register: titles and instalments, bank movements, stock
 * entries, receivable totals, and the collection notices sent by e-mail and WhatsApp. The base
 * fixture writes partners, titles and settlements straight into the databases, then a test opens
 * the partner, switches to the page under test and reads the datasets that page loads. Notices go
 * to a local SMTP sink or HTTP stub, and the prompter records the messages shown to the user. The
 * account number in conta is shared state: titles settled after criaConta() carry it.
 */
#include "CliForAmbiente.h"

#include "core/WhatsApp.h"
#include "registers/TCadastro_CliForWindow.h"
#include "support/HttpStub.h"
#include "support/SmtpSink.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QUrl>
#include <QUrlQuery>

namespace {

// The finance side of a partner: titles with one instalment each, written as the finance
// system would.
class CliForFinanceiroTest : public CliForAmbiente {
protected:
    // Writes a CPR1 title and one CPR2 instalment, and returns the title's generated number. A
    // valid baixa makes the instalment settled; omitted optional values are stored as null, except
    // the document, which defaults to NF-1.
    qint64 titulo(qint64 clifor, const QString &tipo, const QDate &emissao, const QString &valor,
                  const QString &parcela, const QDate &vencimento, const QDate &baixa = {}, const QString &tipoParcela = {},
                  const QString &ok = {}, const QString &documento = QStringLiteral("NF-1"))
    {
        Transaction tr(a.dbs.financeiro());
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO CPR1 (TIPO, CLIFOR, TIPODOC, DOCUMENTO, EMISSAO, HISTORICO, VALOR, OK) "
                                "VALUES (:T, :C, 'NF', :D, :E, 'SERVICOS PRESTADOS', :V, :OK) RETURNING NUMEROCPR"));
        q.setParam(QStringLiteral("T"), tipo);
        q.setParam(QStringLiteral("C"), clifor);
        q.setParam(QStringLiteral("D"), documento);
        q.setParam(QStringLiteral("E"), emissao);
        q.setParam(QStringLiteral("V"), valor);
        q.setParam(QStringLiteral("OK"), ok.isEmpty() ? QVariant() : QVariant(ok));
        // Reading the RETURNING value also runs the insert; the number is needed as the
        // instalment's link to its title.
        const qint64 n = q.singleValue().toLongLong();
        // The instalment uses the same transaction, so the title and its instalment become visible
        // together at the commit.
        Query p(tr);
        p.setSql(QStringLiteral("INSERT INTO CPR2 (NUMEROCPR, PARCELA, VENCIMENTO, DATABAIXA, TIPODOC, CONTABAIXA) "
                                "VALUES (:N, :P, :V, :B, :TD, :CB)"));
        p.setParam(QStringLiteral("N"), n);
        p.setParam(QStringLiteral("P"), parcela);
        p.setParam(QStringLiteral("V"), vencimento);
        p.setParam(QStringLiteral("B"), baixa.isValid() ? QVariant(baixa) : QVariant());
        p.setParam(QStringLiteral("TD"), tipoParcela.isEmpty() ? QVariant() : QVariant(tipoParcela));
        // An account is written only for a settled instalment and only once criaConta() has set
        // conta; with conta still 0 the column is null.
        p.setParam(QStringLiteral("CB"), baixa.isValid() && conta ? QVariant(conta) : QVariant());
        p.exec();
        tr.commit();
        return n;
    }

    // The e-mail and the NUM0800 number set here are the destinations the notice tests expect. The
    // name goes into the SQL text unescaped, so it must not contain an apostrophe.
    qint64 cliente(const QString &nome, const QString &tipo = QStringLiteral("Cliente"))
    {
        const qint64 c = criaParceiro(nome);
        executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET TIPO = '%1', EMAIL = 'contas@cliente.com.br', "
                                        "NUM0800 = '31977776666' WHERE FORNECEDOR = %2")
                             .arg(tipo)
                             .arg(c));
        // Its copy in the finance database, as the register's save writes it.
        executa(a.dbs.financeiro(), QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, TIPO, CODIGO, A_CODIGO1) "
                                             "VALUES (%1, '%2', '%3', 1, 1)")
                                  .arg(c)
                                  .arg(nome, tipo));
        return c;
    }

    // The bank account of the settlements written from now on.
    qint64 conta = 0;
    // Call it before titulo() when a settlement must show its bank account. The number is read
    // back through RETURNING, because the row is inserted with 0.
    void criaConta()
    {
        conta = le(a.dbs.financeiro(), "INSERT INTO CONTAS (CONTA, A_NOME) VALUES (0, 'BANCO DO BRASIL CC 1234') RETURNING CONTA")
                    .toLongLong();
    }

    // Collects one column over the whole dataset and goes back to the first row, so field checks
    // made right after it read that row.
    QStringList coluna(Dataset &ds, const char *campo)
    {
        QStringList v;
        // A dataset that is not open gives the same empty list as one without rows.
        if (!ds.active())
            return v;
        for (ds.first(); !ds.eof(); ds.next())
            v << ds.fieldByName(QLatin1String(campo)).asString().trimmed();
        ds.first();
        return v;
    }
};

TEST_F(CliForFinanceiroTest, TitlesFollowThePartnerTheUsersKindAndTheCurrentTitle)
{
    // Must come before the first title, whose settlement is later expected to show this account's
    // name.
    criaConta();
    const qint64 c = cliente(QStringLiteral("CLIENTE TITULOS"));
    const qint64 outro = cliente(QStringLiteral("SEM TITULOS"));
    // The three titles are issued in January, March and May, so a newest-first list has to reverse
    // the order of insertion.
    const qint64 antigo = titulo(c, QStringLiteral("R"), QDate(2024, 1, 5), QStringLiteral("100"), QStringLiteral("100"),
                                 QDate(2024, 2, 5), QDate(2024, 2, 6));
    const qint64 pagar = titulo(c, QStringLiteral("P"), QDate(2024, 3, 5), QStringLiteral("70"), QStringLiteral("70"),
                                QDate(2024, 4, 5));
    const qint64 recente = titulo(c, QStringLiteral("R"), QDate(2024, 5, 5), QStringLiteral("300"), QStringLiteral("150"),
                                  QDate(2024, 6, 5));
    // A second instalment of 150 completes the title's 300 and falls due a month later, which
    // makes the instalment order testable.
    executa(a.dbs.financeiro(), QStringLiteral("INSERT INTO CPR2 (NUMEROCPR, PARCELA, VENCIMENTO) VALUES (%1, 150, '2024-07-05')")
                              .arg(recente));
    // The markers are filled by number, not by position: the text of 60 letters goes to %2, at the
    // end, and the account to %3.
    executa(a.dbs.financeiro(), QStringLiteral("INSERT INTO MOVIMEN (NUMERO, CODPORTADOR, DATA1, VALOR, TIPO, CONTA, CHEQUE, "
                                         "OBSERVACAO) VALUES (0, %1, '2024-02-06', 100, 'E', %3, '000123', '%2')")
                              .arg(c)
                              .arg(QString(60, u'O'))
                              .arg(conta));
    executa(a.dbs.financeiro(), QStringLiteral("INSERT INTO MOVIMEN (NUMERO, CODPORTADOR, DATA1, VALOR, TIPO, CONTA) "
                                         "VALUES (0, %1, '2024-03-01', 20, 'S', %2)")
                              .arg(c)
                              .arg(conta));
    TCadastro_CliFor &t = abre();
    QStringList documentos;
    // Records the owner key sent out for the current title's documents.
    QObject::connect(&t, &TCadastro_CliFor::mostraDocumentosTitulo, &t, [&](const QString &k) { documentos << k; });
    ASSERT_TRUE(t.AbreFornecedor(c));
    t.PageControl1Change(TCadastro_CliFor::PaginaLancamentos);
    EXPECT_EQ(coluna(t.xCPR1, "NUMEROCPR"),
              (QStringList{QString::number(recente), QString::number(pagar), QString::number(antigo)}));
    // The instalments of the current title, latest due date first.
    EXPECT_EQ(coluna(t.xCPR2, "VENCIMENTO").size(), 2);
    // coluna() left the dataset on its first row, so this is the July instalment, ahead of the
    // June one.
    EXPECT_EQ(t.xCPR2.fieldByName("VENCIMENTO").asDate(), QDate(2024, 7, 5));

    // Entering the sub-page has to announce the current title, the newest one, exactly once.
    t.PageControl2Change(TCadastro_CliFor::SubDocumentos);
    EXPECT_EQ(documentos, QStringList{QStringLiteral("CPR%1").arg(recente)});
    // Moving the title cursor is enough to announce the other title and to reload the instalments
    // below it.
    t.xCPR1.last();
    EXPECT_EQ(documentos.last(), QStringLiteral("CPR%1").arg(antigo));
    // The January title was settled with the account in conta, and the instalment row shows that
    // account's name.
    EXPECT_EQ(t.xCPR2.fieldByName("A_NOME").asString(), QStringLiteral("BANCO DO BRASIL CC 1234"));

    t.PageControl2Change(TCadastro_CliFor::SubCheques);
    // The stored types E and S are shown as words, with the February receipt ahead of the March
    // payment.
    EXPECT_EQ(coluna(t.Movimen, "TIPO"), (QStringList{"RECEBIMENTO", "PAGAMENTO"}));
    // The stored note has 60 letters; the list shows the first 40.
    EXPECT_EQ(t.Movimen.fieldByName("OBS").asString(), QString(40, u'O'));
    EXPECT_EQ(t.Movimen.fieldByName("CONTA").asString(), QStringLiteral("BANCO DO BRASIL CC 1234"));

    const auto barras = t.GraficoMovimentacao();
    // One bar for each title, payable included, oldest issue first. The last value is the title's
    // 300, not the 150 of an instalment.
    ASSERT_EQ(barras.size(), 3);
    EXPECT_EQ(barras.front().emissao, QDate(2024, 1, 5));
    EXPECT_EQ(barras.back().valor, 300.0);

    // Moving to another partner on the page reloads its titles.
    ASSERT_TRUE(t.AbreFornecedor(outro));
    EXPECT_TRUE(coluna(t.xCPR1, "NUMEROCPR").isEmpty());
    EXPECT_TRUE(coluna(t.xCPR2, "NUMEROCPR").isEmpty());

    // The user's SomenteCPR keeps one kind of title.
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO USUARIOCONFIG (INDICE, USUARIO, SISTEMA, PARAMETRO, VALOR) "
                                     "VALUES (9001, 1, '%1', 'SomenteCPR', 'P')")
                          .arg(a.ctx.SistemaAtual));
    // The register was opened before the setting was written, so it takes effect only when
    // activation reads it.
    t.FormActivate();
    EXPECT_EQ(t.SomenteCPR, QStringLiteral("P"));
    ASSERT_TRUE(t.AbreFornecedor(c));
    t.PageControl1Change(TCadastro_CliFor::PaginaLancamentos);
    // Of the partner's three titles just the payable one remains, the two of kind R being filtered
    // out.
    EXPECT_EQ(coluna(t.xCPR1, "NUMEROCPR"), QStringList{QString::number(pagar)});
}

TEST_F(CliForFinanceiroTest, StockEntriesOfThePartnerNewestFirst)
{
    // Uses entries already in the test data and picks the partner with the largest number of them,
    // to have a list long enough to check.
    const qint64 fornecedor = le(a.dbs.zelva(), "SELECT FIRST 1 CLIFOR FROM ENTRA1 GROUP BY CLIFOR ORDER BY COUNT(*) DESC")
                                  .toLongLong();
    // The expected order comes from a separate query: by date, newest first, with the higher
    // number first on equal dates.
    const QStringList esperadas = [&] {
        QStringList n;
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT NUMERO FROM ENTRA1 WHERE CLIFOR = :C ORDER BY DATA DESC, NUMERO DESC"));
        q.setParam(QStringLiteral("C"), fornecedor);
        for (q.open(); !q.eof(); q.next())
            n << q.value(0).toString();
        return n;
    }();
    // With fewer than two entries the order would not be tested at all.
    ASSERT_GE(esperadas.size(), 2);
    TCadastro_CliFor &t = abre();
    ASSERT_TRUE(t.AbreFornecedor(fornecedor));
    t.PageControl1Change(TCadastro_CliFor::PaginaEntradasNF);
    EXPECT_EQ(coluna(t.Entradas, "NUMERO"), esperadas);
    // Read on the first row, where coluna() leaves the dataset.
    EXPECT_FALSE(t.Entradas.fieldByName("NOMECCUSTO").asString().isEmpty());
    EXPECT_FALSE(t.Entradas.fieldByName("NOMEESTOQUE").asString().isEmpty());
    const qint64 novo = criaParceiro(QStringLiteral("SEM ENTRADAS"));
    ASSERT_TRUE(t.AbreFornecedor(novo));
    EXPECT_TRUE(coluna(t.Entradas, "NUMERO").isEmpty());
}

TEST_F(CliForFinanceiroTest, ReceivablesTotalsAndTheRedRows)
{
    // The three partners differ in type: Cliente and Ambos must show the receivables, Fornecedor
    // must not.
    const qint64 c = cliente(QStringLiteral("CLIENTE RECEBER"));
    const qint64 vazio = cliente(QStringLiteral("CLIENTE SEM TITULOS"), QStringLiteral("Ambos"));
    const qint64 fornecedor = cliente(QStringLiteral("SO FORNECEDOR"), QStringLiteral("Fornecedor"));
    // Listed newest issue first: rows 0 to 3; a loss on row 1, titles not OK on rows 2 and 3 (only
    // the odd row shows it).
    titulo(c, QStringLiteral("R"), QDate(2024, 4, 1), QStringLiteral("100"), QStringLiteral("100"), QDate(2024, 5, 1));
    // Settled as a loss, so it counts in the total of titles but not in the open amount.
    titulo(c, QStringLiteral("R"), QDate(2024, 3, 1), QStringLiteral("200"), QStringLiteral("200"), QDate(2024, 4, 1),
           QDate(2024, 4, 2), QStringLiteral("Perda"));
    titulo(c, QStringLiteral("R"), QDate(2024, 2, 1), QStringLiteral("50.50"), QStringLiteral("50.50"), QDate(2024, 3, 1),
           {}, {}, QStringLiteral("N"));
    titulo(c, QStringLiteral("R"), QDate(2024, 1, 1), QStringLiteral("1000"), QStringLiteral("1000"), QDate(2024, 2, 1),
           QDate(2024, 2, 1), {}, QStringLiteral("N"));
    // A payable of 999 that must stay out of both totals, since the page deals with receivables.
    titulo(c, QStringLiteral("P"), QDate(2024, 1, 1), QStringLiteral("999"), QStringLiteral("999"), QDate(2024, 2, 1));
    TCadastro_CliFor &t = abre();

    ASSERT_TRUE(t.AbreFornecedor(c));
    EXPECT_TRUE(t.MostraReceber());
    t.PageControl1Change(TCadastro_CliFor::PaginaAReceber);
    EXPECT_EQ(t.CnpjCliente(), QString());
    EXPECT_EQ(t.xCliente.fieldByName("NOME").asString(), QStringLiteral("CLIENTE RECEBER"));
    // 100 + 200 + 50.50 + 1000 = 1350.50, settled titles included.
    EXPECT_EQ(t.TotalTitulos, QStringLiteral("1.350,50"));
    // Only the unsettled instalments count: 100 + 50.50 = 150.50.
    EXPECT_EQ(t.TotalAberto, QStringLiteral("150,50"));
    EXPECT_EQ(t.CPRLista.recNo(), 1) << "back on the first row";
    EXPECT_EQ(t.HistoricoAtual(), QStringLiteral("SERVICOS PRESTADOS"));
    EXPECT_EQ(t.ValorTituloAtual(), QStringLiteral("100,00"));
    // The date is displayed with its weekday: 1 April 2024 was a Monday, and 1 May 2024 a
    // Wednesday.
    EXPECT_EQ(t.CPRLista.fieldByName("EMISSAO").displayText(), QStringLiteral("01/04/2024 seg."));
    EXPECT_EQ(t.CPRLista.fieldByName("VENCIMENTO").displayText(), QStringLiteral("01/05/2024 qua."));
    EXPECT_EQ(t.CPRLista.fieldByName("DATABAIXA").displayText(), QString()) << "an open instalment shows no date";
    // Odd rows are striped. Row 1 is red for the loss and row 3 for its N, while row 2 stays plain
    // despite having the same N.
    const struct {
        int linha;
        bool listrada, vermelha;
    } casos[] = {{0, false, false}, {1, true, true}, {2, false, false}, {3, true, true}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.linha);
        // The row number is zero-based, unlike recNo(), and the loop does not move the dataset
        // itself.
        const TCadastro_CliFor::CorLinha cor = t.DBGrid7DrawColumnCell(k.linha);
        EXPECT_EQ(cor.listrada, k.listrada);
        EXPECT_EQ(cor.vermelha, k.vermelha);
    }

    ASSERT_TRUE(t.AbreFornecedor(vazio));
    // The page is still showing, so opening the partner alone must bring the totals back to zero.
    EXPECT_TRUE(t.MostraReceber());
    EXPECT_EQ(t.TotalTitulos, QStringLiteral("0,00"));
    EXPECT_EQ(t.TotalAberto, QStringLiteral("0,00"));
    EXPECT_TRUE(t.CPRLista.isEmpty());
    ASSERT_TRUE(t.AbreFornecedor(fornecedor));
    EXPECT_FALSE(t.MostraReceber());
}

TEST_F(CliForFinanceiroTest, CollectionEmailGoesFromTheUsersAccountWithTheNoticeText)
{
    // A local mail server whose port is written into the user's record below, so the register's
    // ordinary sending path reaches it.
    SmtpSink sink;
    executa(a.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET SMTP = '127.0.0.1', PORTAEMAIL = %1, EMAILAUTENTIC = 'N', "
                                     "EMAILSSL = 'N', EMAIL = 'financeiro@hsaolucas.com.br', TELEFONE2 = '03133334444', "
                                     "CELULAR = '31988887777' WHERE CODIGO = 1")
                          .arg(sink.porta()));
    executa(a.dbs.fatura(), "UPDATE EMPRESAS SET TELEFONE = '03132145000' WHERE CODIGO = 1");
    // Closing the dataset forces a fresh read, so a company row loaded earlier cannot put the old
    // telephone in the notice.
    a.dados->Empresas().close();
    const qint64 c = cliente(QStringLiteral("CLINICA DEVEDORA"));
    const qint64 semEmail = cliente(QStringLiteral("CLINICA SEM EMAIL"));
    executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET EMAIL = NULL WHERE FORNECEDOR = %1").arg(semEmail));
    const qint64 aVencer = cliente(QStringLiteral("CLINICA EM DIA"));
    const qint64 n = titulo(c, QStringLiteral("R"), QDate(2024, 3, 15), QStringLiteral("1234.5"), QStringLiteral("1234.5"),
                            QDate(2024, 4, 15), {}, {}, {}, QStringLiteral("NF 4455"));
    // Overdue, like the title that is accepted, so the missing address is the one reason for this
    // refusal.
    titulo(semEmail, QStringLiteral("R"), QDate(2024, 3, 15), QStringLiteral("10"), QStringLiteral("10"), QDate(2024, 4, 15));
    // The due date is counted from today, so the title is not yet due whenever the test runs.
    titulo(aVencer, QStringLiteral("R"), QDate(2024, 3, 15), QStringLiteral("10"), QStringLiteral("10"),
           QDate::currentDate().addDays(1));
    TCadastro_CliFor &t = abre();

    // Refusals: nothing is sent.
    const struct {
        qint64 cliente;
        const char *texto;
    } recusas[] = {{aVencer, "Titulo não Vencido, nao posso enviar cobrança"},
                   {semEmail, "Cliente não possui email cadastrado."}};
    for (const auto &r : recusas) {
        SCOPED_TRACE(r.texto);
        // The prompter gathers messages, so they are cleared to compare this case's text alone.
        a.prompter.shown.clear();
        ASSERT_TRUE(t.AbreFornecedor(r.cliente));
        t.PageControl1Change(TCadastro_CliFor::PaginaAReceber);
        t.BitBtn15Click();
        EXPECT_EQ(a.prompter.texts(), QStringList{QString::fromUtf8(r.texto)});
        // Holds for both cases because the accepted notice is sent after the loop.
        EXPECT_TRUE(sink.mensagens().empty());
    }

    a.prompter.shown.clear();
    ASSERT_TRUE(t.AbreFornecedor(c));
    t.PageControl1Change(TCadastro_CliFor::PaginaAReceber);
    t.BitBtn15Click();
    // An ASSERT, because the next line reads the first message and must not run without one.
    ASSERT_EQ(sink.mensagens().size(), 1u);
    const SmtpSink::Mensagem m = sink.mensagens().at(0);
    EXPECT_EQ(m.remetente, "financeiro@hsaolucas.com.br");
    EXPECT_EQ(m.destinatarios, QList<QByteArray>{"contas@cliente.com.br"});
    const MimeLido mime = LeMime(m.dados);
    EXPECT_EQ(mime.assunto, QStringLiteral("PENDENCIA HOSPITAL SÃO LUCAS LTDA X CLINICA DEVEDORA"));
    // The pair \r\n comes first in the pattern; otherwise it would count as two breaks and shift
    // the line positions checked below.
    QStringList linhas = mime.texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // Trailing blank lines are dropped, so the comparison of the closing lines does not depend on
    // how the body ends.
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    // The checks reach the eight closing lines from index 24 to 31, hence at least 32 lines.
    ASSERT_GE(linhas.size(), 32) << mime.texto.toStdString();
    SCOPED_TRACE(linhas.join(u'|').toStdString());
    // The value stored as 1234.5 is written with thousands separator and two decimals, 1.234,50,
    // and the issue date as day, month and year.
    EXPECT_EQ(linhas.mid(0, 9),
              (QStringList{"Bom dia!", "",
                           "Gostaríamos muito de negociar com vocês o debito que consta em aberto conosco, e retomar a "
                           "parceria novamente, gentileza nos responder para que possamos conversar melhor.",
                           "", "Titulo º NF 4455, Emisssão: 15/03/2024, no valor de R$ 1.234,50", "", "Aguardo!", "", ""}));
    EXPECT_TRUE(linhas[13].endsWith("para o email financeiro@hsaolucas.com.br e guardar o mesmo."));
    EXPECT_TRUE(linhas[16].contains("com \"HOSPITAL SÃO LUCAS LTDA\". Confirme"));
    // The title's number is quoted as the code to put in the subject of a reply, which ties the
    // answer to the title.
    EXPECT_TRUE(linhas[18].endsWith(QStringLiteral("informando no assunto o seguinte código: %1").arg(n)));
    // Stored telephones are reformatted: 03132145000 loses its leading zero and becomes (31)
    // 3214-5000, while the eleven digits of 31988887777 become (31) 98888-7777.
    EXPECT_EQ(linhas.mid(24),
              (QStringList{"ADMINISTRADOR", "Departamento Financeiro", "Telefone da Empresa: (31) 3214-5000",
                           "Telefone: (31) 3333-4444   Celular: (31) 98888-7777", "Email:financeiro@hsaolucas.com.br",
                           "Site:www.hsaolucas.com.br", "",
                           "\"Antes de imprimir lembre-se do seu compromisso com o meio ambiente e do custo que você "
                           "pode evitar.\""}));
    EXPECT_EQ(a.prompter.texts(), QStringList{"Concluído envio de Cobrança !\nDe:financeiro@hsaolucas.com.br\n"
                                              "Para:contas@cliente.com.br"});
}

TEST_F(CliForFinanceiroTest, ReceivablesPageShowsForClientsWithItsTotalsAndNoSmsButton)
{
    const qint64 c = cliente(QStringLiteral("CLIENTE JANELA"));
    const qint64 f = cliente(QStringLiteral("FORNECEDOR JANELA"), QStringLiteral("Fornecedor"));
    titulo(c, QStringLiteral("R"), QDate(2024, 4, 1), QStringLiteral("100"), QStringLiteral("100"), QDate(2024, 5, 1));
    // Settled on its due date, so its 25 counts in the total of titles but not in the open amount.
    titulo(c, QStringLiteral("R"), QDate(2024, 3, 1), QStringLiteral("25"), QStringLiteral("25"), QDate(2024, 4, 1),
           QDate(2024, 4, 1));
    TCadastro_CliForWindow w;
    w.show();
    QApplication::processEvents();
    const int receber = w.indiceDaPagina(TCadastro_CliFor::PaginaAReceber);
    ASSERT_GE(receber, 0);
    // The supplier is opened first, so the tab has to go from hidden to visible as the partner
    // changes.
    ASSERT_TRUE(w.logica().AbreFornecedor(f));
    QApplication::processEvents();
    EXPECT_FALSE(w.paginas()->isTabVisible(receber));
    ASSERT_TRUE(w.logica().AbreFornecedor(c));
    QApplication::processEvents();
    EXPECT_TRUE(w.paginas()->isTabVisible(receber));
    w.paginas()->setCurrentIndex(receber);
    QApplication::processEvents();
    // 100 + 25 = 125 in titles, of which the unsettled 100 is open.
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("TotalTitulos"))->text(), QStringLiteral("125,00"));
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("TotalAberto"))->text(), QStringLiteral("100,00"));
    for (QPushButton *b : w.findChildren<QPushButton *>())
        EXPECT_NE(b->toolTip(), QStringLiteral("Enviar SMS")) << "its click would only overwrite the logo";
    // Runs only when the variable is set: its value is the path prefix of two screenshots, one of
    // each finance page. Nothing is checked here.
    if (qEnvironmentVariableIsSet("ZELVARO_TELA_CLIFOR")) {
        w.resize(1300, 800);
        QApplication::processEvents();
        w.grab().save(qEnvironmentVariable("ZELVARO_TELA_CLIFOR") + "-receber.png");
        w.paginas()->setCurrentIndex(w.indiceDaPagina(TCadastro_CliFor::PaginaLancamentos));
        QApplication::processEvents();
        w.grab().save(qEnvironmentVariable("ZELVARO_TELA_CLIFOR") + "-lancamentos.png");
    }
}

// Adds a local HTTP stub as the WhatsApp gateway to the finance fixture, so the notices can be
// read back as requests.
class CliForWhatsappTest : public CliForFinanceiroTest {
protected:
    // The gateway address and the extra settings are put in place before the base setup, so that
    // the environment it builds can already use them.
    void SetUp() override
    {
        setWhatsappGateway(stub.url());
        a.sgbd_extra = QStringLiteral("\n[whatsapp]\napikey=chave-de-teste\nremetente=5531999990000\n");
        CliForFinanceiroTest::SetUp();
    }
    // The base is taken down first; then the gateway address, which is set outside the fixture and
    // would outlast the test, is cleared.
    void TearDown() override
    {
        CliForFinanceiroTest::TearDown();
        setWhatsappGateway({});
    }
    // As a member it is constructed before SetUp() runs, so its address is already available
    // there.
    HttpStub stub;
};

TEST_F(CliForWhatsappTest, NoticeGoesToTheClientsNumberWithItsLineBreaks)
{
    const qint64 c = cliente(QStringLiteral("CLINICA DEVEDORA"));
    const qint64 semNumero = cliente(QStringLiteral("CLINICA SEM WHATSAPP"));
    executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET NUM0800 = NULL WHERE FORNECEDOR = %1").arg(semNumero));
    const qint64 semDocumento = cliente(QStringLiteral("TITULO SEM NUMERO"));
    titulo(c, QStringLiteral("R"), QDate(2024, 3, 15), QStringLiteral("80"), QStringLiteral("80"), QDate(2024, 4, 15), {},
           {}, {}, QStringLiteral("NF 77"));
    titulo(semNumero, QStringLiteral("R"), QDate(2024, 3, 15), QStringLiteral("80"), QStringLiteral("80"), QDate(2024, 4, 15));
    // A document number made of blanks has to be treated as missing.
    titulo(semDocumento, QStringLiteral("R"), QDate(2024, 3, 15), QStringLiteral("80"), QStringLiteral("80"),
           QDate(2024, 4, 15), {}, {}, {}, QStringLiteral("  "));
    TCadastro_CliFor &t = abre();
    EXPECT_EQ(TCadastro_CliFor::RemetenteWhatsapp(), QStringLiteral("5531999990000"));

    // Each partner fails on one point: the first has a number to write to but no document, the
    // second a document but no number.
    const struct {
        qint64 cliente;
        const char *texto;
    } recusas[] = {{semDocumento, "Titulo sem numeração. Impossivel enviar WhatsApp"},
                   {semNumero, "Numero WhatsApp no Cadastro de Cliente não está preenchido\rImpossivel enviar mensagem"}};
    for (const auto &r : recusas) {
        SCOPED_TRACE(r.texto);
        a.prompter.shown.clear();
        ASSERT_TRUE(t.AbreFornecedor(r.cliente));
        t.PageControl1Change(TCadastro_CliFor::PaginaAReceber);
        t.BitBtn18Click();
        EXPECT_EQ(a.prompter.texts(), QStringList{QString::fromUtf8(r.texto)});
        // A refusal must come before the gateway is contacted, not after a failed attempt.
        EXPECT_TRUE(stub.pedidos().empty());
    }

    ASSERT_TRUE(t.AbreFornecedor(c));
    t.PageControl1Change(TCadastro_CliFor::PaginaAReceber);
    t.BitBtn18Click();
    ASSERT_EQ(stub.pedidos().size(), 1u);
    // The stub keeps the request target, so the parameters are taken from its query part.
    const QUrlQuery pedido(QUrl(QString::fromLatin1(stub.pedidos().at(0).alvo)).query());
    EXPECT_EQ(pedido.queryItemValue("phone_number"), QStringLiteral("5531999990000"));
    // The client's number is stored as 31977776666; the country code 55 is put in front for the
    // gateway.
    EXPECT_EQ(pedido.queryItemValue("contact_phone_number"), QStringLiteral("5531977776666"));
    EXPECT_EQ(pedido.queryItemValue("message_custom_id"), QStringLiteral("jnenminpwgnn"));
    // Full decoding lets accents and the emoji compare as plain text. The line breaks travel as a
    // backslash followed by n, which is why the literal doubles the backslash.
    EXPECT_EQ(pedido.queryItemValue("message_body", QUrl::FullyDecoded),
              QStringLiteral("😨HSL\\nBom dia!\\nGostaríamos muito de negociar com vocês o debito que consta em aberto "
                             "conosco, da empresa *CLINICA DEVEDORA*. Gentileza nos responder para que possamos "
                             "conversar melhor. Titulo º NF 77, Emisssão: 15/03/2024, no valor de R$ 80,00 se encontra "
                             "sem a respectiva baixa até o momento!"));

    // A gateway that does not answer: the failure is told.
    a.prompter.shown.clear();
    // The address now points at a loopback port where no gateway is expected to answer. The
    // partner and title stay as they were, so the connection is the one thing that changed.
    setWhatsappGateway(QStringLiteral("http://127.0.0.1:9"));
    t.BitBtn18Click();
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Sem Comunicação com Whatsapp")});
}

} // namespace
