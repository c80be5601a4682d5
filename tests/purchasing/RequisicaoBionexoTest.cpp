// The requisition file for the marketplace in both layouts, byte for byte against golden files,
// its quantity fallbacks, optional lines, file names and the refusals that write nothing.

#include "purchasing/AmbienteBionexo.h"

#include "base/SilentAbort.h"
#include "purchasing/RequisicaoBionexo.h"

#include <QTemporaryDir>

namespace {

using Requisicao = AmbienteBionexo;

// Fills the quotation screen and a RequisicaoBionexo, then looks at either the file that EnviarXML
// writes or the lines that Linhas returns. BionexoXtr selects the layout: "N" writes the list
// under "xml" in the general folder, an empty value writes the order into the user folder. Golden
// files hold placeholders for values that differ between databases, and the tests fill them in
// before comparing. Quotation rows are changed before mostra loads them, and the screen's folders
// and options are set before the file or lines are asked for.
QByteArray golden(const char *nome)
{
    QFile f(QStringLiteral(ZELVARO_COMPRAS_GOLDEN "/") + QLatin1String(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

// Opened without text translation, so line ends and encoding count in the comparison. A file that
// cannot be opened fails the test and reads as empty.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return f.readAll();
}

// Moves the screen's item dataset to the given line and leaves it there, so it is called only
// after the file has been written.
QString saldo(TCad_Pedido &t, qint64 linha)
{
    EXPECT_TRUE(t.PedidoItem.locate(QStringLiteral("NUMERO"), linha));
    return t.PedidoItem.fieldByName("SALDOCCUSTO").asString();
}

// The clock the composed files of these tests are stamped with.
const QDateTime kAgora(QDate(2026, 3, 5), QTime(14, 7, 9));

TEST_F(Requisicao, ListaDeRequisicoesIgualAoArquivoDeReferencia)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    QTemporaryDir pasta;
    // The list layout expects "xml" to exist already and does not create it; a later test relies
    // on that for its refusal.
    ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("xml")));
    // The folder ends in a slash because the rest of the path is appended to it directly.
    t.PastaBioNexoGeral = pasta.path() + u'/';
    // A folder that must not be used by this layout: a mix-up of the two settings would show in
    // the returned path.
    t.PastaBioNexoUsuario = QStringLiteral("/nao/usada/");
    RequisicaoBionexo r(t, *a.dados);
    r.BionexoXtr = QStringLiteral("N");
    r.CnpjComprador = CnpjA;
    r.UnidadeBionexo = QStringLiteral("77");
    r.Agora = kAgora;

    const QString arquivo = r.EnviarXML();

    const QString cnpj = a.dados->Empresas().fieldByName("CNPJ").asString().trimmed();
    // The date part reads 02/03/2026, not the 5 March of kAgora, so the name is not stamped from
    // the clock.
    EXPECT_EQ(arquivo, pasta.path() + QStringLiteral("/xml/REQ_") + cnpj + u'_' + QString::number(c) + QStringLiteral("02032026.xml"));
    QByteArray esperado = golden("requisicao_lista.xml");
    esperado.replace("{NUMERO}", QByteArray::number(c));
    // The balances are read from the screen, since they depend on the database and cannot stand in
    // the golden file.
    esperado.replace("{SALDO1}", saldo(t, l0).toLatin1());
    esperado.replace("{SALDO2}", saldo(t, l1).toLatin1());
    EXPECT_EQ(conteudo(arquivo), esperado);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown.at(0).text, QStringLiteral("XML criado com sucesso em ") + arquivo);
}

TEST_F(Requisicao, PedidoWAIgualAoArquivoDeReferencia)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    QTemporaryDir pasta;
    t.PastaBioNexoUsuario = pasta.path() + u'/';
    t.CampoExtraBioNexo = QStringLiteral("S");
    t.PadraoSede = false;
    RequisicaoBionexo r(t, *a.dados);
    r.BionexoXtr = QString();
    r.ProgramacaoEntrega = true;
    r.Agora = kAgora;

    const QString arquivo = r.EnviarXML();

    EXPECT_EQ(arquivo, pasta.path() + QStringLiteral("/PDA_WA_") + QString::number(c) + QStringLiteral(".xml"));
    QByteArray esperado = golden("requisicao_pedido_wa.xml");
    esperado.replace("{NUMERO}", QByteArray::number(c));
    esperado.replace("{P1}", QByteArray::number(p0));
    esperado.replace("{P2}", QByteArray::number(p1));
    esperado.replace("{ANS}", a.dados->Empresas().fieldByName("ANS").asString().trimmed().toLatin1());
    // The stock is 1 when EstoqueVisivel is on, otherwise the number of the current pharmacy.
    esperado.replace("{ESTOQUE}", t.EstoqueVisivel ? QByteArray("1") : QByteArray::number(a.dados->w_NumFarmacia));
    EXPECT_EQ(conteudo(arquivo), esperado);
}

TEST_F(Requisicao, QuantidadeDoPedidoCaiParaQtdeESolicitadoEPublicoComPadraoSede)
{
    const qint64 c = criaCotacao();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET PRAZO = '2026-03-20', VALIDADE = '2026-04-01 09:00:00', "
                           "TITULO = 'Compra de abril' WHERE NUMERO = :C"),
            {{QStringLiteral("C"), c}});
    const qint64 a0 = criaLinha(c, 1, p0), a1 = criaLinha(c, 1, p1), a2 = criaLinha(c, 1, p2);
    // The three lines walk through the fallback QTDEAUTORIZ, then QTDE, then SOLICITADO: the first
    // has only SOLICITADO and gives 3, the second takes the authorised 2 over 7 and 3, the third
    // stops at QTDE 0 and never reaches 9.
    poeNaLinha(a0, QStringLiteral("QTDE = NULL, SOLICITADO = 3, QTDEAUTORIZ = NULL"));
    poeNaLinha(a1, QStringLiteral("QTDE = 7, SOLICITADO = 3, QTDEAUTORIZ = 2"));
    poeNaLinha(a2, QStringLiteral("QTDE = 0, SOLICITADO = 9, QTDEAUTORIZ = NULL"));
    TCad_Pedido &t = mostra(c);
    t.PadraoSede = true;
    t.CampoExtraBioNexo = QStringLiteral("N");
    RequisicaoBionexo r(t, *a.dados);
    r.BionexoXtr = QStringLiteral("X");
    r.ProgramacaoEntrega = false;

    const QStringList l = r.Linhas();

    EXPECT_TRUE(l.contains(QStringLiteral("<Titulo_Pdc>Compra de abril</Titulo_Pdc>")));
    // VALIDADE was stored with 09:00, but only its date is printed.
    EXPECT_TRUE(l.contains(QStringLiteral("<Data_Vencimento>01/04/2026</Data_Vencimento>")));
    EXPECT_FALSE(l.contains(QStringLiteral("<Programacao_Entrega>")));
    EXPECT_FALSE(l.contains(QStringLiteral("<Campo_Extra>")));
    // Pairs each product code with the quantity two lines below it, so the check depends on
    // exactly one line standing between them.
    QStringList itens;
    for (int i = 0; i < l.size(); ++i)
        if (l.at(i).startsWith(u"<Codigo_Produto>"))
            itens << l.at(i) + l.at(i + 2);
    // The third product's public code is "." and goes as it is; a QTDE of 0 is a value.
    EXPECT_EQ(itens, (QStringList{QStringLiteral("<Codigo_Produto>4711</Codigo_Produto><Quantidade>3</Quantidade>"),
                                  QStringLiteral("<Codigo_Produto>0815</Codigo_Produto><Quantidade>2</Quantidade>"),
                                  QStringLiteral("<Codigo_Produto>.</Codigo_Produto><Quantidade>0</Quantidade>")}));
}

TEST_F(Requisicao, TodosComAutorizadoZeroDaoCabecalhoSemItensESemUnidade)
{
    const qint64 c = cotacaoDeExemplo();
    // An authorised quantity of 0 drops the line from the file, unlike the QTDE of 0 in the test
    // above, which is sent as 0.
    poeNaLinha(l0, QStringLiteral("QTDEAUTORIZ = 0"));
    poeNaLinha(l1, QStringLiteral("QTDEAUTORIZ = 0"));
    TCad_Pedido &t = mostra(c);
    RequisicaoBionexo r(t, *a.dados);
    r.BionexoXtr = QStringLiteral("F");
    // Without a unit its element is left out altogether; without a buyer's CNPJ the company's own
    // is written instead.
    r.UnidadeBionexo.clear();
    r.CnpjComprador.clear();

    const QStringList l = r.Linhas();

    const QString cnpj = a.dados->Empresas().fieldByName("CNPJ").asString().trimmed();
    EXPECT_TRUE(l.contains(QStringLiteral("<Cd_Comprador>") + cnpj + QStringLiteral("</Cd_Comprador>")));
    EXPECT_FALSE(l.join(QString()).contains(u"Cd_Unidade"));
    const int abre = int(l.indexOf(QStringLiteral("<Produtos_Requisicao>")));
    // A missing tag would give -1, which is no position to cut the list from.
    ASSERT_GE(abre, 0);
    EXPECT_EQ(l.mid(abre), (QStringList{QStringLiteral("<Produtos_Requisicao>"), QStringLiteral("</Produtos_Requisicao>"),
                                        QStringLiteral("</Requisicao>"), QStringLiteral("</Requisicoes>")}));
}

TEST_F(Requisicao, SemProdParaOuPastaInexistenteNadaEGravado)
{
    const qint64 c = cotacaoDeExemplo();
    QTemporaryDir pasta;
    {
        // The deadline is checked before anything is written: one message, then SilentAbort, and
        // the folder stays empty.
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET PRAZO = NULL WHERE NUMERO = :C"), {{QStringLiteral("C"), c}});
        TCad_Pedido &t = mostra(c);
        t.PastaBioNexoUsuario = pasta.path() + u'/';
        RequisicaoBionexo r(t, *a.dados);
        r.BionexoXtr.clear();
        EXPECT_THROW(r.EnviarXML(), SilentAbort);
        ASSERT_EQ(a.prompter.shown.size(), 1u);
        EXPECT_EQ(a.prompter.shown.at(0).text,
                  QStringLiteral("Favor preencher o Campo \"Prod. para\", que se refere ao\rprazo (programação de entrega) "
                                 "dos produtos pelo fornecedor"));
        EXPECT_TRUE(QDir(pasta.path()).isEmpty());
    }
    // Emptied so that the message counts below start again from zero.
    a.prompter.shown.clear();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET PRAZO = '2026-03-20' WHERE NUMERO = :C"), {{QStringLiteral("C"), c}});
    TCad_Pedido &t = mostra(c);
    // The list layout writes under "xml", which this folder lacks.
    t.PastaBioNexoGeral = pasta.path() + u'/';
    RequisicaoBionexo lista(t, *a.dados);
    lista.BionexoXtr = QStringLiteral("N");
    EXPECT_THROW(lista.EnviarXML(), SilentAbort);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_TRUE(a.prompter.shown.at(0).text.startsWith(QStringLiteral("A pasta "))) << a.prompter.shown.at(0).text.toStdString();
    // A folder that exists but takes no files (even for the administrator).
    t.PastaBioNexoUsuario = QStringLiteral("/proc/");
    RequisicaoBionexo wa(t, *a.dados);
    wa.BionexoXtr.clear();
    EXPECT_THROW(wa.EnviarXML(), SilentAbort);
    // The list was not cleared after the previous refusal, so this message is the second, at index
    // 1.
    ASSERT_EQ(a.prompter.shown.size(), 2u);
    EXPECT_TRUE(a.prompter.shown.at(1).text.startsWith(QStringLiteral("Não foi possível gravar o arquivo")));
    // Covers the missing "xml" too: the refusal neither created it nor left a file.
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

TEST_F(Requisicao, SemPastasOArquivoVaiParaAPastaAcimaDaDeTrabalho)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    t.PastaBioNexoGeral.clear();
    t.PastaBioNexoUsuario.clear();
    QTemporaryDir raiz;
    ASSERT_TRUE(QDir(raiz.path()).mkdir(QStringLiteral("trabalho")));
    const QString antes = QDir::currentPath();
    // The working folder belongs to the whole process, so it is put back right after the call and
    // before the check.
    QDir::setCurrent(raiz.path() + QStringLiteral("/trabalho"));
    RequisicaoBionexo r(t, *a.dados);
    r.BionexoXtr.clear();
    const QString arquivo = r.EnviarXML();
    QDir::setCurrent(antes);
    // With both folders empty the file lands one level above "trabalho". Canonical paths are
    // compared so that a ".." or a symbolic link in the temporary path makes no difference.
    EXPECT_EQ(QFileInfo(arquivo).canonicalFilePath(),
              QFileInfo(raiz.path() + QStringLiteral("/PDA_WA_") + QString::number(c) + QStringLiteral(".xml")).canonicalFilePath());
}

TEST(EscapaBionexo, SoOsTresCaracteresDeMarcacao)
{
    // Quotes and apostrophes stay as they are. The ampersands of &lt; and &gt; must not be escaped
    // again, which would give &amp;lt;.
    EXPECT_EQ(RequisicaoBionexo::Escapa(QStringLiteral("A&B <C> \"D\" 'E'")), QStringLiteral("A&amp;B &lt;C&gt; \"D\" 'E'"));
}

} // namespace
