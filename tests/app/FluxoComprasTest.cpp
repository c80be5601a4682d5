// The purchasing flow walked through the running program over fresh copies of the demo
// databases, by the administrator (user 1) in the central stockroom (stock 1): a quotation of
// three products and a service, three suppliers' quotes for each, the automatic choice, the
// orders generated from it, signed by value, printed to PDF and mailed to the supplier, the
// entry taken from the order, and, where the hospital commits its purchases against the budget,
// one order's commitment generated, signed and printed. After each step the states and balances are printed and checked with
// SQL. scripts/fluxos.sh runs these walks.

#include "FluxosDiarios.h"

#include "base/ControleDeErro.h"
#include "data/FieldType.h"
#include "purchasing/TCad_PC.h"
#include "purchasing/TCad_PCWindow.h"
#include "purchasing/TCad_Pedido.h"
#include "purchasing/TCad_PedidoWindow.h"
#include "purchasing/TEmpenho.h"
#include "purchasing/TEmpenhoWindow.h"
#include "receiving/TCad_Entrada.h"
#include "receiving/TCad_EntradaWindow.h"
#include "support/SmtpSink.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <map>

namespace {

// Walks one purchase from quotation to signed commitment note through the real windows, each stage
// working on the numbers the previous one left in the databases. The fixture starts the program
// and turns product and supplier names into record numbers, and its helpers answer the signature
// dialog and read balances. The test drives menus, buttons and datasets, then checks the result
// with SQL instead of trusting what the screen shows. The steps cannot be reordered: the quotation
// number finds the orders, the orders feed the signatures, the mail and the entry, and the small
// order feeds the commitment. ASSERT guards what later steps need, while EXPECT lets the walk go
// on.
class FluxoCompras : public ::testing::Test {
protected:
    // A member of the fixture, so GoogleTest builds a new running program for each test and
    // destroys it afterwards.
    ProgramaCompleto p{QStringLiteral("1"), 1, ConfigDemo};
    // Holds the PDFs written while their text is read back; the directory and its contents go away
    // with the fixture.
    QTemporaryDir pasta;

    // The products quoted, by name, and their quantities.
    struct Item {
        const char *nome;
        int quantidade;
        // Stays 0 until SetUp looks the product up, so 0 means not found. The entries below give
        // just the name and the quantity and leave this default in place.
        qint64 numero = 0;
    };
    // The order matters: position i here is row i of the price table and row i of the quotation's
    // lines when they are read back by NUMERO. The 6000 of the second product is also what takes
    // its order over the signature limit, so changing a quantity can change which signatures step
    // 6 needs.
    std::vector<Item> itens = {{"DIPIRONA SÓDICA 500 MG COMPRIMIDO", 200},
                               {"DIPIRONA SÓDICA 500 MG/ML SOLUÇÃO INJETÁVEL 2 ML", 6000},
                               {"DIPIRONA SÓDICA 500 MG/ML SOLUÇÃO ORAL GOTAS 20 ML", 30}};
    // Three suppliers of the demo (with e-mail).
    std::vector<qint64> fornecedores;

    // A failed ASSERT in here also keeps the test body from running, so the walk can count on
    // every product and supplier number being above zero.
    void SetUp() override
    {
        ASSERT_TRUE(p.pronto);
        p.janela->resize(1400, 900);
        for (Item &i : itens) {
            i.numero = produtoDemo(p, QString::fromUtf8(i.nome));
            ASSERT_GT(i.numero, 0) << i.nome;
        }
        // The order fixes the indexes used all through the test: 0 is DHMG, 1 is MEDSUL and 2 is
        // FARMAVIDA. They are the columns of the price table and decide who must win each line.
        for (const char *f : {"DHMG", "MEDSUL", "FARMAVIDA"}) {
            fornecedores.push_back(
                le(p.dbs.zelva(), QStringLiteral("SELECT FORNECEDOR FROM CADASTRO WHERE FANTASIA = '%1'").arg(QLatin1String(f)))
                    .toLongLong());
            ASSERT_GT(fornecedores.back(), 0) << f;
        }
    }

    // The signature dialog answered with the administrator's password; false for any other box.
    static bool confirmaSenha(QWidget *w)
    {
        // Returning false tells the caller that this box was not answered, so it can be used as a
        // dialog handler that meets other boxes too.
        if (w->objectName() != QStringLiteral("SenhaPapel"))
            return false;
        auto *senha = w->findChild<QLineEdit *>(QStringLiteral("Password"));
        // A field that is missing or not yet shown leaves the box unanswered, and nothing is typed
        // or clicked.
        if (!senha || !senha->isVisible())
            return false;
        senha->setText(QStringLiteral("admin"));
        // QLineEdit::setText emits textChanged but not textEdited, so the signal is sent by hand
        // for code that reacts to typing.
        emit senha->textEdited(senha->text());
        w->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        return true;
    }

    // The balance in stock 1 as a Decimal, so that the sums checked at the end are exact and not
    // subject to binary rounding.
    Decimal saldo(qint64 produto)
    {
        return Convert::toDecimal(
            le(p.dbs.zelva(), QStringLiteral("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = %1 AND STOK = 1").arg(produto)));
    }
    QString listaProdutos() const
    {
        // Builds the inside of an SQL IN list, the numbers separated by commas. It counts on itens
        // having entries, as an empty IN () is not valid SQL.
        QStringList l;
        for (const Item &i : itens)
            l << QString::number(i.numero);
        return l.join(u',');
    }
    // The rows come back ordered by product, which lets two calls made at different moments be
    // compared as whole tables.
    Linhas saldos(const QString &titulo)
    {
        return mostra(p, titulo + QStringLiteral(" - PRODSTOK do estoque 1"), QStringLiteral("zelva"),
                      QStringLiteral("SELECT PRODUTO, SALDO FROM PRODSTOK WHERE STOK = 1 AND PRODUTO IN (%1) ORDER BY PRODUTO")
                          .arg(listaProdutos()));
    }
};

TEST_F(FluxoCompras, CotacaoEscolhaAutomaticaPedidosAssinadosEnviadosERecebidos)
{
    passo(QStringLiteral("Compras: antes"));
    // Two records of the same starting point: the whole table, compared after the orders are
    // generated, and a balance per product, used for the arithmetic after the entry.
    const Linhas saldosAntes = saldos(QStringLiteral("Antes"));
    std::map<qint64, Decimal> antes;
    for (const Item &i : itens)
        antes[i.numero] = saldo(i.numero);

    // 1. The quotation: header, three product lines and a service line.
    passo(QStringLiteral("Cotação com três produtos e um serviço (usuário 1, estoque 1)"));
    auto *tela = abreDoMenu<TCad_PedidoWindow>(p, "&Autoriza");
    ASSERT_NE(tela, nullptr);
    TCad_Pedido &c = *tela->logica();
    BarraCadastro *barra = tela->findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    avisos(p);
    barra->acao(AcoesCadastro::Incluir)->trigger();
    ASSERT_EQ(c.Pedido.state(), Dataset::State::Insert) << avisos(p).join(u'|').toStdString();
    escolhe(tela, QStringLiteral("ListaMOTIVOCOMPRA"));
    // The stock list is picked just when the form offers it; the rest of the walk reads stock 1
    // either way.
    if (c.EstoqueVisivel)
        escolhe(tela, QStringLiteral("ListaESTOQUE"), 1);
    barra->acao(AcoesCadastro::Salvar)->trigger();
    ASSERT_EQ(c.Pedido.state(), Dataset::State::Browse) << avisos(p).join(u'|').toStdString() << p.erros.join(u'|').toStdString();
    // Read after the save has brought the dataset back to Browse. This number is the key for the
    // quotes, the chosen lines and the generated orders in all the queries that follow.
    const qint64 cotacao = c.CotacaoMostrada();
    ASSERT_GT(cotacao, 0);
    auto *novoItem = tela->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"));
    ASSERT_NE(novoItem, nullptr);
    for (const Item &i : itens) {
        novoItem->click();
        ASSERT_EQ(c.PedidoItem.state(), Dataset::State::Insert) << avisos(p).join(u'|').toStdString();
        // A post that fails leaves the dataset out of Browse, so the state check after this block
        // is what tells whether the line was saved.
        protege([&] {
            c.PedidoItem.fieldByName("CODIGOMM").setValue(i.numero);
            c.PedidoItem.fieldByName("SOLICITADO").setValue(i.quantidade);
            // The requested and the quoted quantity are set alike and QTDEAUTORIZ is left alone,
            // because step 3 checks that the automatic choice brings it to the same quantity.
            c.PedidoItem.fieldByName("QTDE").setValue(i.quantidade);
            c.PedidoItem.post();
        });
        ASSERT_EQ(c.PedidoItem.state(), Dataset::State::Browse)
            << i.nome << avisos(p).join(u'|').toStdString() << p.erros.join(u'|').toStdString();
    }
    auto *lados = tela->findChild<QPushButton *>(QStringLiteral("BotaoNovoServico"));
    ASSERT_NE(lados, nullptr);
    QTabWidget *abaProdutos = nullptr;
    // The page control is recognised by its two titles, since the window may hold other tab
    // widgets. The count is tested first, so the titles are read just where there are two pages.
    for (QTabWidget *t : tela->findChildren<QTabWidget *>())
        if (t->count() == 2 && t->tabText(0) == QStringLiteral("Produtos") && t->tabText(1) == QStringLiteral("Serviços"))
            abaProdutos = t;
    ASSERT_NE(abaProdutos, nullptr);
    abaProdutos->setCurrentIndex(1);
    // The condition is never true, so the wait runs its full time and lets the events of the page
    // change be handled before the button is clicked. The same idiom follows many clicks below.
    espera([] { return false; }, 30);
    lados->click();
    ASSERT_EQ(c.Servicos.state(), Dataset::State::Insert) << avisos(p).join(u'|').toStdString();
    protege([&] {
        c.Servicos.fieldByName("DESCRICAO").setValue(QStringLiteral("MANUTENÇÃO PREVENTIVA DE BOMBAS DE INFUSÃO"));
        c.Servicos.fieldByName("QUANTIDADE").setValue(1);
        c.Servicos.post();
    });
    ASSERT_EQ(c.Servicos.state(), Dataset::State::Browse) << avisos(p).join(u'|').toStdString() << p.erros.join(u'|').toStdString();
    const qint64 servico = c.Servicos.fieldByName("SEQUENCIA").asLargeInt();
    ASSERT_GT(servico, 0);
    mostra(p, QStringLiteral("Cotação"), QStringLiteral("zelva"),
           QStringLiteral("SELECT P.NUMERO, P.ESTOQUE, P.MOTIVOCOMPRA, I.CODIGOMM, I.SOLICITADO, I.QTDE, I.QTDEAUTORIZ, "
                          "I.FORNECEDOR, I.VALOR FROM PEDIDO P JOIN PEDIDOITEM I ON I.PEDIDO = P.NUMERO WHERE P.NUMERO = %1 "
                          "ORDER BY I.NUMERO")
               .arg(cotacao));

    // 2. The suppliers' quotes: each supplier prices each line; the cheapest differ per line.
    passo(QStringLiteral("Cotações de três fornecedores"));
    // price[line][supplier]
    const double precos[4][3] = {{0.13, 0.12, 0.15}, {0.90, 0.95, 0.85}, {2.40, 2.60, 2.55}, {350, 420, 390}};
    // Adds the three quotes of one line to whichever line has its quotes open, so the caller must
    // select the line and call AbreCotacoes first. The lowest prices are 0.12 from supplier 1,
    // 0.85 from supplier 2, 2.40 from supplier 0 and, for the service, 350 from supplier 0. An
    // ASSERT in here leaves the lambda, not the test.
    auto cota = [&](int linha) {
        for (int f = 0; f < 3; ++f) {
            protege([&] {
                c.Vinculo.append();
                c.Vinculo.fieldByName("FORNECEDOR").setValue(fornecedores[f]);
                c.Vinculo.fieldByName("PRECO").setValue(precos[linha][f]);
                c.Vinculo.post();
            });
            ASSERT_EQ(c.Vinculo.state(), Dataset::State::Browse)
                << linha << " " << f << avisos(p).join(u'|').toStdString() << p.erros.join(u'|').toStdString();
        }
    };
    abaProdutos->setCurrentIndex(0);
    espera([] { return false; }, 30);
    auto *grade = tela->findChild<DBGrid *>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grade, nullptr);
    for (int linha = 0; linha < 3; ++linha) {
        // The order is select, open, fill: the quotes opened next belong to the product the
        // dataset stands on, and without this each pass would price the same line.
        ASSERT_TRUE(c.PedidoItem.locate(QStringLiteral("CODIGOMM"), itens[linha].numero));
        c.AbreCotacoes();
        cota(linha);
    }
    // Row 3 of the price table is the service. Its page is shown before the quotes are opened, and
    // no line has to be located because the quotation has a single service.
    abaProdutos->setCurrentIndex(1);
    espera([] { return false; }, 30);
    c.AbreCotacoes();
    cota(3);
    EXPECT_EQ(p.erros, QStringList());
    mostra(p, QStringLiteral("Cotações dos fornecedores"), QStringLiteral("zelva"),
           QStringLiteral("SELECT TIPO, PRODUTO, FORNECEDOR, PRECO, ATIVO FROM VINCULO WHERE PEDIDO = %1 ORDER BY TIPO, PRODUTO, "
                          "FORNECEDOR")
               .arg(cotacao));

    // 3. The automatic choice, on each tab: the cheapest active quote of each line.
    passo(QStringLiteral("Escolha automática"));
    for (int aba : {0, 1}) {
        abaProdutos->setCurrentIndex(aba);
        espera([] { return false; }, 30);
        // The list of answers is set again on each pass, so the question asked on the second tab
        // has its own yes and does not depend on what the first one used up.
        p.prompter.answers = {Prompter::mrYes};
        tela->findChild<QPushButton *>(QStringLiteral("BotaoCompraAutomatica"))->click();
        espera([] { return false; }, 30);
        EXPECT_EQ(p.erros, QStringList());
    }
    avisos(p);
    const Linhas escolhidas =
        mostra(p, QStringLiteral("Linhas com o fornecedor escolhido"), QStringLiteral("zelva"),
               QStringLiteral("SELECT CODIGOMM, QTDE, QTDEAUTORIZ, FORNECEDOR, VALOR FROM PEDIDOITEM WHERE PEDIDO = %1 ORDER BY NUMERO")
                   .arg(cotacao));
    // The size is checked before the rows are indexed. Columns count from 0 in the order of the
    // SELECT: 1 is the quantity, 2 the authorised quantity, 3 the supplier and 4 the price.
    ASSERT_EQ(escolhidas.size(), 3);
    EXPECT_EQ(escolhidas[0].value(3), QString::number(fornecedores[1]));
    EXPECT_EQ(escolhidas[0].value(4), QStringLiteral("0.12"));
    EXPECT_EQ(escolhidas[1].value(3), QString::number(fornecedores[2]));
    EXPECT_EQ(escolhidas[2].value(3), QString::number(fornecedores[0]));
    for (const QStringList &l : escolhidas)
        EXPECT_EQ(l.value(2), l.value(1)) << "the authorised quantity is the quantity asked";
    const Linhas servicoEscolhido =
        mostra(p, QStringLiteral("Serviço com o fornecedor escolhido"), QStringLiteral("zelva"),
               QStringLiteral("SELECT SEQUENCIA, QUANTIDADE, UNITARIO, FORNECEDOR FROM SERVICOS_AF WHERE AF = %1").arg(cotacao));
    ASSERT_EQ(servicoEscolhido.size(), 1);
    // The service was quoted at 350, 420 and 390, so it goes to supplier 0, who also won the third
    // product. That is why four lines end in three orders.
    EXPECT_EQ(servicoEscolhido[0].value(3), QString::number(fornecedores[0]));

    // 4. The orders generated: one per supplier, the service with its supplier's.
    passo(QStringLiteral("Geração dos pedidos (A.F.)"));
    abaProdutos->setCurrentIndex(0);
    espera([] { return false; }, 30);
    // The default answer is changed for this click, so any number of confirmations gets a yes. It
    // is put back to mrOk right after, or later questions in the walk would be accepted as well.
    p.prompter.defaultAnswer = Prompter::mrYes;
    tela->findChild<QPushButton *>(QStringLiteral("BotaoGerarPedidos"))->click();
    espera([] { return false; }, 50);
    p.prompter.defaultAnswer = Prompter::mrOk;
    EXPECT_EQ(p.erros, QStringList());
    // The notices are kept in a variable so that the count check below can show them if the orders
    // were not generated.
    const QStringList geracao = avisos(p);
    const Linhas pedidos =
        mostra(p, QStringLiteral("Pedidos gerados"), QStringLiteral("zelva"),
               QStringLiteral("SELECT P.NUMERO, P.TIPO, P.CLIFOR, P.COTACAO, P.TOTAL, P.LIQUIDO, "
                              "(SELECT COUNT(*) FROM PC2 WHERE PEDIDOPC = P.NUMERO) AS PRODUTOS, "
                              "(SELECT COUNT(*) FROM PC_SERVICOS WHERE PEDIDOPC = P.NUMERO) AS SERVICOS "
                              "FROM PC1 P WHERE P.COTACAO = %1 ORDER BY P.NUMERO")
                   .arg(cotacao));
    ASSERT_EQ(pedidos.size(), 3) << geracao.join(u'|').toStdString();
    mostra(p, QStringLiteral("Linhas dos pedidos"), QStringLiteral("zelva"),
           QStringLiteral("SELECT L.PEDIDOPC, L.NUMERO AS PRODUTO, L.QUANTIDADE, L.UNITARIO FROM PC2 L JOIN PC1 P ON P.NUMERO = L.PEDIDOPC "
                          "WHERE P.COTACAO = %1 ORDER BY L.PEDIDOPC")
               .arg(cotacao));
    EXPECT_EQ(saldos(QStringLiteral("Depois dos pedidos")), saldosAntes) << "an order moves no stock";
    // Built from columns 2 (CLIFOR) and 0 (NUMERO) of the rows above, so that an order is found by
    // the supplier who won it and not by the sequence in which the orders were created.
    std::map<qint64, qint64> pedidoDe; // supplier -> order
    for (const QStringList &l : pedidos)
        pedidoDe[l.value(2).toLongLong()] = l.value(0).toLongLong();
    // 6000 x 0,85: above the limit of two signatures; the others below it.
    const qint64 grande = pedidoDe[fornecedores[2]], pequeno = pedidoDe[fornecedores[1]];
    // Indexing a std::map with an unknown key adds a zero, so a supplier left without an order
    // shows up here as 0.
    ASSERT_GT(grande, 0);
    ASSERT_GT(pequeno, 0);
    // Compared as text with its four decimals, which shows that 6000 x 0.85 was stored as exactly
    // 5100.
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT CAST(LIQUIDO AS VARCHAR(20)) FROM PC1 WHERE NUMERO = %1").arg(grande))
                  .toString(),
              QStringLiteral("5100.0000"));

    // 5. Signatures by value, where the installation requires signed orders: every order of the
    // quotation ticked in the order list and signed by the buyer and the controllership.
    passo(QStringLiteral("Assinaturas do comprador e da controladoria (usuário 1)"));
    // Name and value sit at the same position of two parallel lists, so both must grow together.
    // This is done before the order window is opened.
    p.ctx.VetorConfig << QStringLiteral("EXIGIRASSINATURA");
    p.ctx.VetorConfigVal << QStringLiteral("S");
    auto *pc = abreDoMenu<TCad_PCWindow>(p, "&Pedido/Tomada de Preços");
    ASSERT_NE(pc, nullptr);
    TCad_PC &o = *pc->logica();
    auto *abas = pc->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(abas, nullptr);
    abas->setCurrentIndex(1);
    // The filter takes two parts, this tick found by its label and the number typed below. The
    // refresh must then list exactly the three orders of this quotation.
    for (QCheckBox *b : pc->findChildren<QCheckBox *>())
        if (b->text() == QStringLiteral("Cotação"))
            b->setChecked(true);
    pc->findChild<QLineEdit *>(QStringLiteral("CotacoesFiltro"))->setText(QString::number(cotacao));
    pc->findChild<QPushButton *>(QStringLiteral("BtnAtualizar"))->click();
    ASSERT_EQ(o.Lista.recordCount(), 3) << avisos(p).join(u'|').toStdString();
    // A signature takes the ticks away.
    int assinaturas = 0;
    auto assina = [&](const char *botao, bool todos) {
        if (todos)
            pc->findChild<QPushButton *>(QStringLiteral("BtnMarcarTodos"))->click();
        // Installed before the click, because the signature dialog is modal and the click does not
        // return until it is answered. It lasts until the lambda ends.
        Modais m(p, [&](QWidget *w) {
            if (!confirmaSenha(w))
                return false;
            ++assinaturas;
            return true;
        });
        pc->findChild<QPushButton *>(QLatin1String(botao))->click();
        espera([] { return false; }, 50);
    };
    assina("BtnAssinaComprador", true);
    assina("BtnAssinaControladoria", true);
    EXPECT_EQ(p.erros, QStringList());
    // At least one password dialog for each of the two buttons; fewer would mean that a signature
    // went through without being asked for.
    EXPECT_GE(assinaturas, 2) << avisos(p).join(u'|').toStdString();
    auto estadoPedidos = [&](const QString &titulo) {
        return mostra(p, titulo, QStringLiteral("zelva"),
                      QStringLiteral("SELECT NUMERO, CLIFOR, CAST(LIQUIDO AS NUMERIC(18,2)) AS LIQUIDO, STATUS, ASSINATURA1, "
                                     "ASSINATURA2, ASSINATURA3 FROM PC1 WHERE COTACAO = %1 ORDER BY NUMERO")
                          .arg(cotacao));
    };
    for (const QStringList &l : estadoPedidos(QStringLiteral("Pedidos assinados pelo comprador e pela controladoria"))) {
        EXPECT_EQ(l.value(4), QStringLiteral("1")) << l.join(u' ').toStdString() << avisos(p).join(u'|').toStdString();
        EXPECT_EQ(l.value(5), QStringLiteral("1")) << l.join(u' ').toStdString();
    }
    avisos(p);

    // 6. The small order prints with two signatures; the large one is refused until the
    // superintendent signs it.
    passo(QStringLiteral("Impressão dos pedidos conforme o valor"));
    BarraCadastro *barraPC = pc->findChild<BarraCadastro *>();
    ASSERT_NE(barraPC, nullptr);
    // Coming back to the list the user refreshes it (leaving it closed it).
    auto voltaNaLista = [&] {
        abas->setCurrentIndex(1);
        pc->findChild<QPushButton *>(QStringLiteral("BtnAtualizar"))->click();
    };
    // Goes back to the list, opens the order from its row and checks that it is the one shown
    // before printing. The result holds the documents caught in the preview, so an empty list
    // means that the print was refused.
    auto imprimePedido = [&](qint64 numero) {
        voltaNaLista();
        EXPECT_TRUE(o.Lista.locate(QStringLiteral("NUMERO"), numero));
        o.AbreDaLista();
        abas->setCurrentIndex(0);
        EXPECT_EQ(o.PedidoMostrado(), numero);
        return imprimeComPrevia(p, [&] { barraPC->acao(AcoesCadastro::Imprimir)->trigger(); });
    };
    QList<ReportDocument> impresso = imprimePedido(pequeno);
    EXPECT_EQ(impresso.size(), 1) << avisos(p).join(u'|').toStdString();
    // Drops the notices so far, because the refusal below is compared with the complete list of
    // notices.
    avisos(p);
    impresso = imprimePedido(grande);
    // The order is worth 5,100.00, over the 5,000.00 limit, and has two of the three signatures,
    // so no document may come out.
    EXPECT_EQ(impresso.size(), 0);
    EXPECT_EQ(avisos(p), QStringList{QStringLiteral("impossível imprimir nota maior que R$ 5.000,00.\rnecessário 3 assinaturas")});
    voltaNaLista();
    // The ticks are cleared first because AlternaMarca toggles the current row: a row still ticked
    // would lose its mark, and the other orders would be signed too.
    pc->findChild<QPushButton *>(QStringLiteral("BtnDesmarcarTodos"))->click();
    ASSERT_TRUE(o.Lista.locate(QStringLiteral("NUMERO"), grande));
    o.AlternaMarca();
    assina("BtnAssinaSuperintendente", false);
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT ASSINATURA3 FROM PC1 WHERE NUMERO = %1").arg(grande)).toInt(), 1)
        << avisos(p).join(u'|').toStdString();
    avisos(p);
    impresso = imprimePedido(grande);
    ASSERT_EQ(impresso.size(), 1) << avisos(p).join(u'|').toStdString();
    // The text is read back from the PDF, so the numbers are looked for in Brazilian format: 6.000
    // is six thousand and 5.100,00 is the order's total.
    const QString textoPedido = textoDoPdf(impresso.first(), pasta.filePath(QStringLiteral("pedido-compra.pdf")));
    // The supplier, the product line (its name wraps in its column) and the total.
    for (const QString &t : {QStringLiteral("FARMAVIDA DISTRIBUIDORA DE MEDICAMENTOS EIRELI"),
                             QStringLiteral("DIPIRONA SÓDICA 500 MG/ML SOLUÇÃO INJETÁVEL"), QStringLiteral("6.000"),
                             QStringLiteral("5.100,00")})
        EXPECT_TRUE(textoPedido.contains(t)) << t.toStdString() << "\n" << textoPedido.toStdString();
    estadoPedidos(QStringLiteral("Pedidos depois das assinaturas"));
    avisos(p);

    // 7. The order mailed to its supplier through the buyer's mail server (the local stand-in).
    passo(QStringLiteral("Pedido enviado por e-mail ao fornecedor"));
    SmtpSink smtp;
    // The user's mail settings must point at the local server, with its port and without login or
    // SSL, before the e-mail button is clicked.
    executa(p.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET SMTP = '127.0.0.1', PORTAEMAIL = %1, EMAILAUTENTIC = 'N', "
                                           "EMAILSSL = 'N', EMAIL = 'compras@hsaolucas.com.br' WHERE CODIGO = 1")
                                .arg(smtp.porta()));
    const QString emailFornecedor =
        le(p.dbs.zelva(), QStringLiteral("SELECT EMAIL FROM CADASTRO WHERE FORNECEDOR = %1").arg(fornecedores[2])).toString().trimmed();
    // Queued before the click, as the answer to the prompt for the recipient. The order sent is
    // the one on the screen, the large one printed last, and the attachment's name checks that.
    p.prompter.inputs = {emailFornecedor};
    pc->findChild<QPushButton *>(QStringLiteral("BtnEmail"))->click();
    // Ends as soon as a message arrives. If none does, the size check below fails and shows the
    // program's notices.
    espera([&] { return !smtp.mensagens().empty(); }, 5000);
    EXPECT_EQ(p.erros, QStringList());
    const QStringList envio = avisos(p);
    ASSERT_EQ(smtp.mensagens().size(), 1u) << envio.join(u'|').toStdString();
    const SmtpSink::Mensagem m = smtp.mensagens().at(0);
    EXPECT_EQ(m.destinatarios, QList<QByteArray>{emailFornecedor.toUtf8()});
    EXPECT_TRUE(m.dados.contains(QByteArray("Pedido_de_Compra") + QByteArray::number(grande) + ".pdf"));
    EXPECT_EQ(envio, QStringList{QStringLiteral("Concluído envio de Autorização de Fornecimento !")});
    std::cout << "\n== E-mail enviado ==\n  para " << m.destinatarios.value(0).toStdString() << ", "
              << m.dados.size() << " bytes\n";

    // 8. The goods of the large order received into an entry taken from the order.
    passo(QStringLiteral("Entrada a partir do pedido de compra (usuário 1, estoque 1)"));
    auto *entrada = abreDoMenu<TCad_EntradaWindow>(p, "&Entrada de Produtos");
    ASSERT_NE(entrada, nullptr);
    TCad_Entrada &e = *entrada->logica();
    BarraCadastro *barraEntrada = entrada->findChild<BarraCadastro *>();
    avisos(p);
    barraEntrada->acao(AcoesCadastro::Incluir)->trigger();
    ASSERT_EQ(e.Entra1.state(), Dataset::State::Insert) << avisos(p).join(u'|').toStdString();
    {
        // The invoice number is asked, and the order has no cost centre: the user picks the
        // first one the lookup offers.
        p.prompter.inputs = {QStringLiteral("556677")};
        // Answers any dialog with a filled list, except the report preview, by taking its first
        // row. Each test guards the next: the list must exist before its model is read, and have
        // rows before one is selected. Other boxes are left alone.
        Modais m(p, [&](QWidget *w) {
            auto *d = qobject_cast<QDialog *>(w);
            const QList<QAbstractItemView *> listas = w->findChildren<QAbstractItemView *>();
            if (!d || qobject_cast<ReportPreviewWindow *>(w) || listas.isEmpty() || !listas.first()->model()
                || listas.first()->model()->rowCount() == 0)
                return false;
            listas.first()->setCurrentIndex(listas.first()->model()->index(0, 0));
            for (QPushButton *b : w->findChildren<QPushButton *>())
                if (b->isVisible() && (b->text() == QStringLiteral("&Ok") || b->text() == QStringLiteral("OK")
                                       || b->text() == QStringLiteral("&OK"))) {
                    b->click();
                    return true;
                }
            d->accept();
            return true;
        });
        // Typing the order number is what brings the order into the entry, so the invoice number
        // and the dialog handler have to be in place already.
        digita(entrada, QStringLiteral("w_Pedido"), QString::number(grande));
        espera([] { return false; }, 50);
    }
    EXPECT_EQ(p.erros, QStringList());
    std::cout << "\n== Avisos da entrada ==\n  " << avisos(p).join(u'|').toStdString() << std::endl;
    // The entry may have been saved while the order was being taken in. It is dated and saved here
    // just when it is still being edited, and both paths must end in Browse.
    if (e.Entra1.isEditing()) {
        e.Entra1.fieldByName("DATAENTR").setValue(QDate::currentDate());
        barraEntrada->acao(AcoesCadastro::Salvar)->trigger();
    }
    EXPECT_EQ(e.Entra1.state(), Dataset::State::Browse) << avisos(p).join(u'|').toStdString() << p.erros.join(u'|').toStdString();
    const qint64 numeroEntrada = e.NumeroAtual();
    mostra(p, QStringLiteral("Entrada do pedido"), QStringLiteral("zelva"),
           QStringLiteral("SELECT E.NUMERO, E.PEDIDO, E.CLIFOR, E.STOK, L.NUMERO AS PRODUTO, L.QUANTIDADE, L.PRECOCOMPRA "
                          "FROM ENTRA1 E LEFT JOIN ENTRA2 L ON L.ENTRADA = E.NUMERO WHERE E.NUMERO = %1")
               .arg(numeroEntrada));
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT PEDIDO FROM ENTRA1 WHERE NUMERO = %1").arg(numeroEntrada)).toLongLong(),
              grande);
    // A sum, so the check holds whether the order's line arrives as one entry line or is split
    // into several.
    EXPECT_EQ(Convert::toDecimal(le(p.dbs.zelva(), QStringLiteral("SELECT SUM(QUANTIDADE) FROM ENTRA2 WHERE ENTRADA = %1")
                                                       .arg(numeroEntrada))),
              Decimal(6000))
        << "the order's line is taken into the entry";
    saldos(QStringLiteral("Depois da entrada"));
    // The starting balance plus exactly 6000; a receipt posted twice would give 12000 more. The
    // other two products belong to orders not received, so their balances must not move.
    EXPECT_EQ(saldo(itens[1].numero), antes[itens[1].numero] + Decimal(6000)) << "received once";
    EXPECT_EQ(saldo(itens[0].numero), antes[itens[0].numero]);
    EXPECT_EQ(saldo(itens[2].numero), antes[itens[2].numero]);
    estadoPedidos(QStringLiteral("Situação dos pedidos no fim"));

    // 9. Where the hospital works with budget commitments (the public profile), the small order
    // is split over a nature and a department, committed against the year's budget from the
    // order screen, signed by the accountant and its commitment note printed.
    passo(QStringLiteral("Empenho do pedido no orçamento do ano (perfil público, usuário 1)"));
    // The company's profile and budget mode, as the program reads them when it starts; the order
    // screen, kept for the run, is made anew under them.
    for (const auto &[nome, valor] : {std::pair{"PerfilEmpresa", "PUBLICO"}, std::pair{"OrcamentoAnual", "S"}}) {
        // An existing setting is overwritten in place, whatever the case of its name, and a
        // missing one is added to both lists. The smaller of the two sizes bounds the loop, so a
        // name without a value is not read past the end.
        bool achou = false;
        for (qsizetype i = 0; i < std::min(p.ctx.VetorConfig.size(), p.ctx.VetorConfigVal.size()); ++i)
            if (p.ctx.VetorConfig[i].compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) {
                p.ctx.VetorConfigVal[i] = QLatin1String(valor);
                achou = true;
            }
        if (!achou) {
            p.ctx.VetorConfig << QLatin1String(nome);
            p.ctx.VetorConfigVal << QLatin1String(valor);
        }
    }
    // These two fields are held apart from the lists above, so they are changed as well to keep
    // both in agreement.
    p.dados->wPerfilEmpresa = QStringLiteral("PUBLICO");
    p.dados->wOrcamentoAnual = true;
    // The buyer also signs commitments there (the accountant's signature buttons).
    executa(p.dbs.fatura(), QStringLiteral("INSERT INTO USUARIOCONFIG (INDICE, USUARIO, SISTEMA, PARAMETRO, GRUPO, DESCRICAO, "
                                           "VALOR) VALUES (0, 1, 'ESTOQUE', 'AssinarEmpenho', 'Compras', 'Assina empenhos', 'S')"));
    p.janela->areaTelas()->closeAllSubWindows();
    // Deleting the sub-window also deletes the order screen inside it. From here on abas and
    // barraPC point to widgets that are gone and o belongs to the old screen, so voltaNaLista and
    // imprimePedido must not be called again; pc and oe take their place.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(pc->parentWidget()))
        delete sub;
    else
        delete pc;
    espera([] { return false; }, 50);
    pc = abreDoMenu<TCad_PCWindow>(p, "&Pedido/Tomada de Preços");
    ASSERT_NE(pc, nullptr);
    TCad_PC &oe = *pc->logica();
    // Shows that the new window opened under the changed settings; without this the commitment
    // steps below would not apply.
    ASSERT_TRUE(oe.PerfilDeEmpenho);
    pc->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(0);
    ASSERT_TRUE(oe.MostraPedido(pequeno));
    const qint64 natureza =
        le(p.dbs.financeiro(), QStringLiteral("SELECT CUSTOS FROM CUSTOS WHERE A_NOME = 'MEDICAMENTOS'")).toLongLong();
    const qint64 depto =
        le(p.dbs.financeiro(), QStringLiteral("SELECT DEPTO FROM DEPARTAMENTO WHERE A_NOME = 'FARMÁCIA'")).toLongLong();
    ASSERT_GT(natureza, 0);
    ASSERT_GT(depto, 0);
    // Just the nature and the department are filled in. The order number and the value are left to
    // the program, and the query below checks both.
    oe.PC4.append();
    oe.PC4.fieldByName("CUSTOS").setValue(natureza);
    oe.PC4.fieldByName("DEPTO").setValue(depto);
    oe.PC4.post();
    EXPECT_EQ(p.erros, QStringList());
    const Linhas rateio = mostra(p, QStringLiteral("Rateio do pedido"), QStringLiteral("zelva"),
                                 QStringLiteral("SELECT R.NUMEROCPR, R.CUSTOS, R.DEPTO, R.VALOR, P.LIQUIDO FROM PC4 R "
                                                "JOIN PC1 P ON P.NUMERO = R.NUMEROCPR WHERE R.NUMEROCPR = %1")
                                     .arg(pequeno));
    ASSERT_EQ(rateio.size(), 1) << avisos(p).join(u'|').toStdString();
    EXPECT_EQ(Convert::toDecimal(rateio[0].value(3)), Convert::toDecimal(rateio[0].value(4))) << "the share starts with the order's value";
    avisos(p);

    // "Gerar Empenho": the budget analysis asks for the history and confirms; the commitment is
    // written and its note shown.
    QList<ReportDocument> previas;
    {
        // The dialog is marked with a property once handled. It stays open while the note's
        // preview runs inside its click, so without the mark the handler could fill it in and
        // confirm it again.
        Modais m(p, [&](QWidget *w) {
            if (w->objectName() != QStringLiteral("TAnaliseOrcamento"))
                return false;
            auto *historico = w->findChild<QPlainTextEdit *>(QStringLiteral("Historico"));
            auto *confirmar = w->findChild<QPushButton *>(QStringLiteral("BtnConfirmar"));
            if (!historico || !confirmar || !historico->isVisible() || historico->property("walk").toBool())
                return false;
            historico->setProperty("walk", true);
            historico->setPlainText(QStringLiteral("Compra de dipirona para a farmácia"));
            // Clicked from the dialog's own loop: the note's preview opens inside the click.
            QTimer::singleShot(0, confirmar, &QPushButton::click);
            return true;
        });
        pc->findChild<QPushButton *>(QStringLiteral("BtnGerarEmpenho"))->click();
        espera([] { return false; }, 100);
        // Copied out before the handler's scope ends, as the previews belong to it and are read
        // further down.
        previas = m.previas;
    }
    EXPECT_EQ(p.erros, QStringList());
    const QStringList geracaoEmpenho = avisos(p);
    const qint64 empenho =
        le(p.dbs.financeiro(), QStringLiteral("SELECT EMPENHO_ID FROM EMPENHO WHERE PC1_ID = %1").arg(pequeno)).toLongLong();
    ASSERT_GT(empenho, 0) << geracaoEmpenho.join(u'|').toStdString();
    const Linhas cabecalhoEmpenho =
        mostra(p, QStringLiteral("Empenho gerado"), QStringLiteral("financeiro"),
               QStringLiteral("SELECT EMPENHO_ID, FORNECEDOR, DEPTO_ID, ORCAMENTO_ANO, STATUS, CAST(VALOR AS NUMERIC(18,2)) AS VALOR "
                              "FROM EMPENHO WHERE EMPENHO_ID = %1")
                   .arg(empenho));
    const Linhas linhasEmpenho =
        mostra(p, QStringLiteral("Linhas do empenho"), QStringLiteral("financeiro"),
               QStringLiteral("SELECT CUSTOS_ID, CAST(VALOR AS NUMERIC(18,2)) AS VALOR, CAST(SLD_ANTERIOR AS NUMERIC(18,2)) AS "
                              "SLD_ANTERIOR, CAST(SLD_ATUAL AS NUMERIC(18,2)) AS SLD_ATUAL FROM EMPENHO2 WHERE EMPENHO_ID = %1")
                   .arg(empenho));
    ASSERT_EQ(cabecalhoEmpenho.size(), 1);
    EXPECT_EQ(cabecalhoEmpenho[0].value(1), QString::number(fornecedores[1]));
    EXPECT_EQ(cabecalhoEmpenho[0].value(2), QString::number(depto));
    EXPECT_EQ(cabecalhoEmpenho[0].value(3), QString::number(QDate::currentDate().year()));
    // Cast to two decimals like the commitment's own values, so both sides are compared at the
    // same scale. The goods of this order are 200 x 0.12 = 24.00.
    const Decimal liquidoPequeno = Convert::toDecimal(
        le(p.dbs.zelva(), QStringLiteral("SELECT CAST(LIQUIDO AS NUMERIC(18,2)) FROM PC1 WHERE NUMERO = %1").arg(pequeno)));
    EXPECT_EQ(Convert::toDecimal(cabecalhoEmpenho[0].value(5)), liquidoPequeno);
    ASSERT_EQ(linhasEmpenho.size(), 1) << geracaoEmpenho.join(u'|').toStdString();
    EXPECT_EQ(linhasEmpenho[0].value(0), QString::number(natureza));
    EXPECT_EQ(Convert::toDecimal(linhasEmpenho[0].value(1)), liquidoPequeno);
    // The line keeps the nature's free budget before and after it.
    EXPECT_GT(Convert::toDecimal(linhasEmpenho[0].value(2)), liquidoPequeno) << geracaoEmpenho.join(u'|').toStdString();
    // The difference must be the order's value: with 1000.00 free before an order of 24.00, the
    // line has to show 976.00 after it.
    EXPECT_EQ(Convert::toDecimal(linhasEmpenho[0].value(2)) - Convert::toDecimal(linhasEmpenho[0].value(3)), liquidoPequeno);
    // The note before any signature is a pre-commitment; the order's printout is filed with it.
    int preEmpenhos = 0;
    for (int i = 0; i < previas.size(); ++i)
        preEmpenhos += textoDoPdf(previas[i], pasta.filePath(QStringLiteral("empenho-%1.pdf").arg(i))).contains(QStringLiteral("PRÉ - EMPENHO"));
    // Exactly one of the captured documents may carry the title, however many previews were shown.
    EXPECT_EQ(preEmpenhos, 1) << previas.size();

    // Asked again, the order takes its commitment's number.
    imprimeComPrevia(p, [&] { pc->findChild<QPushButton *>(QStringLiteral("BtnGerarEmpenho"))->click(); });
    // The link in the other direction: the commitment already pointed to the order through PC1_ID,
    // and now the order holds its number. TRIM removes any padding, which would upset the
    // comparison as text.
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT TRIM(EMPENHO) FROM PC1 WHERE NUMERO = %1").arg(pequeno)).toString(),
              QString::number(empenho));
    avisos(p);

    // The accountant signs it on the commitment list; the note printed afterwards is the
    // commitment's own.
    TEmpenhoWindow *telaEmpenho = nullptr;
    // The pointer is set inside the lambda, so both things are checked: that the call went through
    // and that it gave a window.
    ASSERT_TRUE(protege([&] { telaEmpenho = TEmpenhoWindow::abre(p.janela.get(), empenho); }));
    ASSERT_NE(telaEmpenho, nullptr);
    TEmpenho &emp = *telaEmpenho->logica();
    ASSERT_TRUE(emp.AssinaEmpenho) << "the demo's administrator signs commitments";
    auto *abasEmpenho = telaEmpenho->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(abasEmpenho, nullptr);
    abasEmpenho->setCurrentIndex(1);
    telaEmpenho->findChild<QPushButton *>(QStringLiteral("Atualizar"))->click();
    // The list is refreshed first so that it holds the new commitment. The row must be the current
    // one before AlternaSelecao, which acts without being told a number.
    ASSERT_TRUE(emp.Empenho.locate(QStringLiteral("EMPENHO_ID"), empenho)) << avisos(p).join(u'|').toStdString();
    emp.AlternaSelecao();
    {
        Modais m(p, confirmaSenha);
        telaEmpenho->findChild<QPushButton *>(QStringLiteral("Assina1"))->click();
        espera([] { return false; }, 50);
    }
    EXPECT_EQ(p.erros, QStringList());
    mostra(p, QStringLiteral("Empenho assinado"), QStringLiteral("financeiro"),
           QStringLiteral("SELECT EMPENHO_ID, ASS_CONTADOR, ASS_TESOUREIRO, ASS_PRESIDENTE, CHECADO, STATUSEMPENHO FROM EMPENHO "
                          "WHERE EMPENHO_ID = %1")
               .arg(empenho));
    EXPECT_EQ(le(p.dbs.financeiro(), QStringLiteral("SELECT ASS_CONTADOR FROM EMPENHO WHERE EMPENHO_ID = %1").arg(empenho)).toInt(), 1)
        << avisos(p).join(u'|').toStdString();
    // Signing was done on the list page, so the commitment is shown again on the first page before
    // printing, and the note is then made from the signed record.
    abasEmpenho->setCurrentIndex(0);
    ASSERT_TRUE(emp.MostraEmpenho(empenho));
    const QList<ReportDocument> nota =
        imprimeComPrevia(p, [&] { telaEmpenho->findChild<QPushButton *>(QStringLiteral("Imprimir"))->click(); });
    ASSERT_EQ(nota.size(), 1) << avisos(p).join(u'|').toStdString();
    const QString textoNota = textoDoPdf(nota.first(), pasta.filePath(QStringLiteral("nota-empenho.pdf")));
    // The value is written the way the note prints it, with a decimal comma, so an order of 24.00
    // is looked for as 24,00.
    for (const QString &t : {QStringLiteral("NOTA DE EMPENHO"), QStringLiteral("MEDICAMENTOS"), liquidoPequeno.toBrString(2)})
        EXPECT_TRUE(textoNota.contains(t)) << t.toStdString() << "\n" << textoNota.toStdString();
    avisos(p);
}

} // namespace
