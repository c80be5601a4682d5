/*
 * Drives the purchase quotation screen TCad_Pedido against database rows and checks three things:
 * the field values, the texts shown to the user and what ends up stored. Tests prepare rows
 * through criaCotacao, criaLinha or plain SQL, open the screen with abre, usually load a quotation
 * with MostraCotacao, and then work on its datasets. A ScriptedPrompter supplies answers and typed
 * input and keeps the shown texts, while a refused action surfaces as SilentAbort. Rows and
 * parameters have to be in place before the screen reads them, and cot.reset() separates one
 * screen from the next where a test needs a new one.
 */
#include "purchasing/AmbienteCotacao.h"

#include "base/SilentAbort.h"
#include "support/OutraEstacaoNoBanco.h"
#include "support/ScriptedPrompter.h"

#include <functional>

namespace {

using State = Dataset::State;

// Assigns through the field's own setValue, so a rule that refuses the value throws out of this
// call; that is why tests wrap poe itself in EXPECT_THROW. Names go through QLatin1String and so
// must stay plain Latin-1.
void poe(Dataset &d, const char *campo, const QVariant &v)
{
    d.fieldByName(QLatin1String(campo)).setValue(v);
}

} // namespace

// Follows one quotation from insertion to reopening. The first half checks the defaults filled in
// for header, line and service; the second reads everything back through a second screen, so the
// totals come from saved rows and not from values still held in memory.
TEST_F(AmbienteCotacao, CotacaoComProdutoEServicoGravadaReabertaETotalizada)
{
    ScriptedPrompter p;
    TCad_Pedido &c = abre();
    c.Incluir();
    // No number exists before the save; the test learns it from CotacaoMostrada after Gravar, and
    // the ASSERT stops the run if none was obtained, since later steps use it as a key.
    EXPECT_TRUE(c.Pedido.fieldByName("NUMERO").isNull());
    poe(c.Pedido, "MOTIVOCOMPRA", le(a.dbs.zelva(), QStringLiteral("SELECT MIN(INDICE) FROM MOTIVOCOMPRA")));
    c.Gravar();
    const qint64 numero = c.CotacaoMostrada();
    ASSERT_GT(numero, 0);
    EXPECT_EQ(c.Pedido.fieldByName("SITUACAO").asInteger(), 2);
    EXPECT_EQ(c.Pedido.fieldByName("PRIORIDADE").asString(), QStringLiteral("1"));
    EXPECT_EQ(c.Pedido.fieldByName("FECHADO").asString(), QStringLiteral("N"));
    EXPECT_EQ(c.Pedido.fieldByName("CODIGO").asInteger(), 1);

    c.PedidoItem.append();
    EXPECT_EQ(c.PedidoItem.fieldByName("QTDE").asInteger(), 1);
    EXPECT_EQ(c.PedidoItem.fieldByName("SOLICITADO").asInteger(), 1);
    EXPECT_TRUE(c.PedidoItem.fieldByName("QTDEAUTORIZ").isNull());
    EXPECT_EQ(c.PedidoItem.fieldByName("USER1").asInteger(), 1);
    poe(c.PedidoItem, "CODIGOMM", produto());
    // QTDE stays at its default of 1 while the authorised quantity becomes 2, so the two can be
    // told apart later: a line total of 20.00 comes from 2 x 10, whereas QTDE would give 1 x 10 =
    // 10.00.
    poe(c.PedidoItem, "QTDEAUTORIZ", 2);
    poe(c.PedidoItem, "VALOR", 10);
    c.PedidoItem.post();

    c.AbreServicos(true);
    c.Servicos.append();
    // A service is tied to its quotation by AF, which must already hold the quotation number when
    // the row is appended.
    EXPECT_EQ(c.Servicos.fieldByName("AF").asLargeInt(), numero);
    EXPECT_EQ(c.Servicos.fieldByName("QUANTIDADE").asInteger(), 1);
    EXPECT_EQ(c.Servicos.fieldByName("DESCONTO").asInteger(), 0);
    poe(c.Servicos, "DESCRICAO", QStringLiteral("MANUTENÇÃO DO AUTOCLAVE"));
    // Together with the unit price of 5 and the default discount of 0 this gives the net amount of
    // 15.00 checked after reopening.
    poe(c.Servicos, "QUANTIDADE", 3);
    poe(c.Servicos, "UNITARIO", 5);
    c.Servicos.post();

    // Reopened by another screen: the lines, the service and the total as saved.
    cot.reset();
    TCad_Pedido &d = abre();
    ASSERT_TRUE(d.MostraCotacao(numero));
    EXPECT_EQ(d.PedidoItem.recordCount(), 1);
    EXPECT_EQ(d.PedidoItem.fieldByName("Total").asDecimal().toString(2), QStringLiteral("20.00"));
    EXPECT_EQ(d.TotalCotacao().toString(2), QStringLiteral("35.00"));
    d.AbreServicos(true);
    EXPECT_EQ(d.Servicos.recordCount(), 1);
    EXPECT_EQ(d.Servicos.fieldByName("LIQUIDO").asDecimal().toString(2), QStringLiteral("15.00"));
}

// Checks that the screen shows its own new quotation after saving even when another user's insert
// has taken a higher number in the meantime. Picking the newest row on the re-read would show user
// 2's quotation and fail here.
TEST_F(AmbienteCotacao, DuasEstacoesIncluindoAoMesmoTempoReabremCadaUmaASua)
{
    ScriptedPrompter p;
    TCad_Pedido &c = abre();
    c.Incluir();
    poe(c.Pedido, "MOTIVOCOMPRA", le(a.dbs.zelva(), QStringLiteral("SELECT MIN(INDICE) FROM MOTIVOCOMPRA")));
    // The other workstation's insert lands between this one's insert and its re-read.
    c.Pedido.afterPost.addRule([this](Dataset &) { criaCotacao(2); });
    // The post inside this call fires the rule above, so the second quotation already exists by
    // the time the screen settles on the number to show.
    c.Gravar();
    const qint64 minha = c.CotacaoMostrada();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CODIGO FROM PEDIDO WHERE NUMERO = :N"), {{QStringLiteral("N"), minha}}).toInt(), 1);
    // GEN_ID with a step of 0 reads the generator without advancing it. A strictly smaller number
    // proves that the competing insert really took a later one; without this check the test could
    // pass with no race at all.
    EXPECT_LT(minha, le(a.dbs.zelva(), QStringLiteral("SELECT GEN_ID(GEN_PEDIDO, 0) FROM RDB$DATABASE")).toLongLong());
}

// Closes a quotation through the screen and then tries the three line operations on it. Each must
// be refused with its own text, leave the dataset idle and keep the stored line.
TEST_F(AmbienteCotacao, EncerradaPassaAConcluidaEFicaComLinhasCongeladas)
{
    ScriptedPrompter p;
    const qint64 n = criaCotacao();
    criaLinha(n, 1, produto());
    TCad_Pedido &c = abre();
    ASSERT_TRUE(c.MostraCotacao(n));
    c.Alterar();
    // The header is given 5 together with FECHADO = 'S', yet the stored row is expected to hold 8:
    // closing replaces the situation that was entered.
    poe(c.Pedido, "SITUACAO", 5);
    poe(c.Pedido, "FECHADO", QStringLiteral("S"));
    c.Gravar();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT SITUACAO FROM PEDIDO WHERE NUMERO = :N"), {{"N", n}}).toInt(), 8);

    struct Caso {
        const char *acao;
        const char *mensagem;
    };
    for (const Caso &k : {Caso{"incluir", "impossível Incluir. Cotação encerrada.\rDuvidas, Consulte o C.P.D."},
                          Caso{"alterar", "impossível Alterar. Cotação encerrada.\rDuvidas, Consulte o C.P.D."},
                          Caso{"excluir", "impossível Excluir. Cotação encerrada.\rDuvidas, Consulte o C.P.D."}}) {
        SCOPED_TRACE(k.acao);
        // Without clearing, a text left over from the previous action could satisfy the check on
        // the last message.
        p.shown.clear();
        const QString acao = QLatin1String(k.acao);
        // The conditional chain keeps the three calls in one statement, as EXPECT_THROW needs;
        // exactly one of them runs per case.
        EXPECT_THROW(acao == u"incluir" ? c.PedidoItem.append()
                     : acao == u"alterar" ? c.PedidoItem.edit()
                                          : c.PedidoItem.remove(),
                     SilentAbort);
        // A refused append or edit must not leave the line half open, otherwise the next case
        // would start from an editing state and test something else.
        EXPECT_EQ(c.PedidoItem.state(), State::Browse);
        ASSERT_FALSE(p.shown.empty());
        // The expected texts are narrow literals with accents, hence fromUtf8; decoding them as
        // Latin-1 would garble the accented letters.
        EXPECT_EQ(p.shown.back().text, QString::fromUtf8(k.mensagem));
    }
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PEDIDOITEM WHERE PEDIDO = :N"), {{"N", n}}), 1);
}

// Outra estação encerra ou exclui a cotação depois que esta tela a leu; a linha começada na cópia
// velha é julgada na cotação gravada, com o texto da cotação, e nada é gravado.
TEST_F(AmbienteCotacao, LinhaDaCopiaVelhaJulgadaNaCotacaoGravada)
{
    ScriptedPrompter p;
    using Passo = std::function<void(TCad_Pedido &)>;
    // Splits a line operation in two so that the other workstation's change can fall between the
    // halves. The first half works on the copy already read; the refusal is expected in the
    // second.
    struct Acao {
        const char *nome;
        Passo comeca, termina;
    };
    // Differs from the product on the existing line, so the warning about a repeated product does
    // not mix with the refusal under test.
    const qint64 prod = produto(1);
    const Acao nova{"linha nova",
                    [prod](TCad_Pedido &c) {
                        c.PedidoItem.append();
                        poe(c.PedidoItem, "CODIGOMM", prod);
                        poe(c.PedidoItem, "QTDE", 2);
                    },
                    [](TCad_Pedido &c) { c.PedidoItem.post(); }};
    const Acao alterada{"linha alterada",
                        [](TCad_Pedido &c) {
                            c.PedidoItem.edit();
                            poe(c.PedidoItem, "QTDE", 7);
                        },
                        [](TCad_Pedido &c) { c.PedidoItem.post(); }};
    // Removal is a single step, so there is nothing to begin before the other workstation acts.
    const Acao excluida{"linha excluída", [](TCad_Pedido &) {}, [](TCad_Pedido &c) { c.PedidoItem.remove(); }};
    const QStringList encerra{QStringLiteral("UPDATE PEDIDO SET FECHADO = 'S' WHERE NUMERO = %1")};
    // The lines go before their header so that no line is left pointing at a deleted quotation.
    const QStringList exclui{QStringLiteral("DELETE FROM PEDIDOITEM WHERE PEDIDO = %1"),
                             QStringLiteral("DELETE FROM PEDIDO WHERE NUMERO = %1")};
    // The %1 stays in the text until the comparison, because the quotation number is only known
    // once each case has created its own.
    const QString apagada = QStringLiteral("Cotação nº %1 foi excluída em outra estação.\rImpossível alterar.");
    struct Caso {
        const char *mudanca;
        QStringList sql;
        Acao acao;
        QString texto;
    };
    // Two changes by three actions. A closed quotation is refused with a text naming the action
    // attempted, while a deleted one gives the same text for all three.
    const std::vector<Caso> casos{
        {"encerrada", encerra, nova, QStringLiteral("impossível Incluir. Cotação encerrada.\rDuvidas, Consulte o C.P.D.")},
        {"encerrada", encerra, alterada, QStringLiteral("impossível Alterar. Cotação encerrada.\rDuvidas, Consulte o C.P.D.")},
        {"encerrada", encerra, excluida, QStringLiteral("impossível Excluir. Cotação encerrada.\rDuvidas, Consulte o C.P.D.")},
        {"excluída", exclui, nova, apagada},
        {"excluída", exclui, alterada, apagada},
        {"excluída", exclui, excluida, apagada},
    };
    for (const Caso &k : casos) {
        const std::string nome = std::string(k.mudanca) + " / " + k.acao.nome;
        // A new quotation is needed for each case, since the previous one has been closed or
        // deleted by then.
        const qint64 n = criaCotacao();
        criaLinha(n, 1, produto());
        TCad_Pedido &c = abre();
        ASSERT_TRUE(c.MostraCotacao(n)) << nome;
        k.acao.comeca(c);
        OutraEstacaoNoBanco b(a.dbs);
        // replaceInStrings edits the list in place, so it works on a copy and leaves the case's
        // statements intact. For n = 41 the closing statement ends in "WHERE NUMERO = 41".
        b.executa(QStringLiteral("zelva"), QStringList(k.sql).replaceInStrings(QStringLiteral("%1"), QString::number(n)));
        // Names the rows the refused step must leave as the other workstation left them: the
        // header and its lines, the latter ordered so that a comparison does not depend on
        // retrieval order.
        const Retrato retrato{{&a.dbs.zelva(), QStringLiteral("SELECT * FROM PEDIDO WHERE NUMERO = %1").arg(n)},
                              {&a.dbs.zelva(), QStringLiteral("SELECT * FROM PEDIDOITEM WHERE PEDIDO = %1 ORDER BY 1").arg(n)}};
        // Only the text for a deleted quotation has a place marker; calling arg on the others
        // would make Qt print a warning about a missing argument.
        EXPECT_TRUE(Recusada(p, [&] { k.acao.termina(c); }, k.texto.contains(u"%1") ? k.texto.arg(n) : k.texto, retrato))
            << nome;
        // A refused post leaves the started line open, so it is discarded before the next case.
        // After a removal nothing is being edited, hence the condition.
        if (c.PedidoItem.isEditing())
            c.PedidoItem.cancel();
    }
}

// User 2 opens a quotation and line created for user 3, under three combinations of rights.
// Editing, adding, deleting and pricing are judged separately, because one right may open some of
// them and not others.
TEST_F(AmbienteCotacao, LinhaDeOutroUsuarioSegueATabelaDeDireitos)
{
    const qint64 n = criaCotacao(3);
    const qint64 linha = criaLinha(n, 3, produto());
    Q_UNUSED(linha);
    const QString direito = QStringLiteral("\"Gerar Pedidos de Compras\"");
    // The first two flags are set on the screen; the last two say what is then expected. Adding a
    // line has no flag of its own because it follows podeGerar.
    struct Caso {
        const char *nome;
        bool podeGerar;
        bool modQtde;
        bool editaPassa;
        bool excluiRecusaDireito;
    };
    // ModQuantQtdePedido opens only the edit of an existing line: adding, deleting and pricing
    // stay refused. In the case with the full right deletion is not attempted, so the line
    // survives for the count at the end.
    for (const Caso &k : {Caso{"sem direito", false, false, false, true},
                          Caso{"ModQuantQtdePedido", false, true, true, true},
                          Caso{"com direito", true, false, true, false}}) {
        SCOPED_TRACE(k.nome);
        ScriptedPrompter p;
        TCad_Pedido &c = abre(2);
        c.PodeGerarPedidos = k.podeGerar;
        c.ModQuantQtdePedido = k.modQtde;
        ASSERT_TRUE(c.MostraCotacao(n));
        if (k.editaPassa) {
            c.PedidoItem.edit();
            EXPECT_EQ(c.PedidoItem.state(), State::Edit);
            c.PedidoItem.cancel();
        } else {
            EXPECT_THROW(c.PedidoItem.edit(), SilentAbort);
            ASSERT_FALSE(p.shown.empty());
            EXPECT_EQ(p.shown.back().text, QStringLiteral("Atenção\rNão se pode alterar itens incluidos por outros "
                                                          "usuários\rPara ter acesso é necessário acesso a ")
                                               + direito);
        }
        // Adding a line to another user's quotation.
        p.shown.clear();
        // An accepted append is cancelled at once, since only permission is being tested and a
        // stored line would upset the final count.
        if (k.podeGerar) {
            c.PedidoItem.append();
            c.PedidoItem.cancel();
        } else {
            EXPECT_THROW(c.PedidoItem.append(), SilentAbort);
            ASSERT_FALSE(p.shown.empty());
            // The text ends its second part with the owner's code, 3, glued to the word before it;
            // the expected string has to keep that spacing exactly.
            EXPECT_EQ(p.shown.back().text,
                      QStringLiteral("Atenção\rNão se pode alterar itens num processo de compra\raberto por outro "
                                     "usuário. Codigo do Usuario3\r Para ter acesso é necessário acesso a ")
                          + direito);
        }
        if (k.excluiRecusaDireito) {
            p.shown.clear();
            EXPECT_THROW(c.PedidoItem.remove(), SilentAbort);
            // This wording differs from the edit refusal by a full stop and by a space after the
            // line break, so the two literals cannot be shared.
            EXPECT_EQ(p.shown.back().text, QStringLiteral("Atenção\rNão se pode alterar itens incluidos por outros "
                                                          "usuários.\r Para ter acesso é necessário acesso a ")
                                               + direito);
        }
        // A price typed without the right is refused and the old value stays.
        if (!k.podeGerar && k.editaPassa) {
            // Only the ModQuantQtdePedido case gets here: the line may be edited but its price may
            // not be set.
            c.PedidoItem.edit();
            p.shown.clear();
            EXPECT_THROW(poe(c.PedidoItem, "VALOR", 3), SilentAbort);
            EXPECT_EQ(p.shown.back().text, QStringLiteral("Atenção\rSem acesso a Colocar Valor"));
            // The line had no price before, so keeping the old value means the field is still null
            // and not 3.
            EXPECT_TRUE(c.PedidoItem.fieldByName("VALOR").isNull());
            c.PedidoItem.cancel();
        }
        cot.reset();
    }
    // The appends were refused or cancelled and the removals refused, so the one original line
    // must remain.
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PEDIDOITEM WHERE PEDIDO = :N"), {{"N", n}}), 1);
}

// An order in PC1 linked to the quotation by COTACAO and bearing a signature must block editing of
// the quotation's lines, even though the quotation itself is still open.
TEST_F(AmbienteCotacao, AssinaturaDaAFCongelaAsLinhas)
{
    ScriptedPrompter p;
    const qint64 n = criaCotacao();
    criaLinha(n, 1, produto());
    // The row is inserted with NUMERO 0 and the number is read back through RETURNING, because the
    // message must quote the real one. The 7 stored in ASSINATURA3 is the value expected after
    // "Assinado:".
    const qint64 af = le(a.dbs.zelva(), QStringLiteral("INSERT INTO PC1 (NUMERO, TIPO, COTACAO, ASSINATURA3) VALUES (0, 'P-Pedido', :C, 7) "
                                        "RETURNING NUMERO"),
                         {{"C", n}})
                          .toLongLong();
    TCad_Pedido &c = abre();
    ASSERT_TRUE(c.MostraCotacao(n));
    EXPECT_THROW(c.PedidoItem.edit(), SilentAbort);
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Não é possivel modificar esta A.F. já assinada\rA.F:")
                                       + QString::number(af) + QStringLiteral("\rAssinado:7"));
}

// Contrasts a warning with refusals when a product is typed: a repeated product is reported but
// accepted, whereas an inactive or unknown one throws and leaves the field empty.
TEST_F(AmbienteCotacao, ProdutoDigitadoValidado)
{
    const qint64 n = criaCotacao();
    const qint64 inativo = produto(1);
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ATIVO = 'N' WHERE NUMERO = :P"), {{"P", inativo}});
    criaLinha(n, 1, produto());
    ScriptedPrompter p;
    TCad_Pedido &c = abre();
    ASSERT_TRUE(c.MostraCotacao(n));

    // The same product twice: a warning, and both lines stay.
    c.PedidoItem.append();
    // No exception is expected here; the warning appears and the line can still be posted, which
    // takes the count from 1 to 2.
    poe(c.PedidoItem, "CODIGOMM", produto());
    EXPECT_EQ(p.texts().last(), QStringLiteral("Produto já lançado no pedido"));
    c.PedidoItem.post();
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PEDIDOITEM WHERE PEDIDO = :N"), {{"N", n}}), 2);

    struct Caso {
        qint64 produto;
        const char *mensagem;
    };
    for (const Caso &k : {Caso{inativo, "Produto encontra-se desativado.\rDúvidas, entre em contato com o setor\rdo Estoque"},
                          Caso{99999999, "Produto não Cadastrado!"}}) {
        c.PedidoItem.append();
        EXPECT_THROW(poe(c.PedidoItem, "CODIGOMM", k.produto), SilentAbort);
        EXPECT_EQ(p.texts().last(), QString::fromUtf8(k.mensagem));
        // The refused code must not linger in the field, or a later post could store it.
        EXPECT_TRUE(c.PedidoItem.fieldByName("CODIGOMM").isNull());
        c.PedidoItem.cancel();
    }
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PEDIDOITEM WHERE PEDIDO = :N"), {{"N", n}}), 2);
}

// The department is checked against the financeiro database although the line itself is stored in
// zelva, so a foreign key on the line's own table is not what refuses it.
TEST_F(AmbienteCotacao, DepartamentoDesconhecidoDoFinanceiroRecusadoSemGravar)
{
    ScriptedPrompter p;
    const qint64 n = criaCotacao();
    TCad_Pedido &c = abre();
    ASSERT_TRUE(c.MostraCotacao(n));
    c.PedidoItem.append();
    poe(c.PedidoItem, "CODIGOMM", produto());
    EXPECT_THROW(poe(c.PedidoItem, "DEPTO", 9999), SilentAbort);
    EXPECT_EQ(p.texts().last(), QStringLiteral("Departamento não Cadastrado"));
    const int existente = le(a.dbs.financeiro(), QStringLiteral("SELECT MIN(DEPTO) FROM DEPARTAMENTO")).toInt();
    // A department that exists is accepted on the same open line, showing that the earlier refusal
    // concerned the value and did not leave the line unusable.
    poe(c.PedidoItem, "DEPTO", existente);
    // Cancelling drops the line, so the count of 0 confirms that neither the refused nor the
    // accepted assignment wrote anything by itself.
    c.PedidoItem.cancel();
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PEDIDOITEM WHERE PEDIDO = :N"), {{"N", n}}), 0);
}

// Uses two quotations: one with an order in PC1, which may not be deleted, and one without, whose
// deletion has to deal with its lines, services and supplier quotes. All rows are created before
// the screen opens.
TEST_F(AmbienteCotacao, ExclusaoDoProcesso)
{
    const qint64 comAF = criaCotacao();
    const qint64 af = le(a.dbs.zelva(), QStringLiteral("INSERT INTO PC1 (NUMERO, TIPO, COTACAO) VALUES (0, 'P-Pedido', :C) RETURNING NUMERO"),
                         {{"C", comAF}})
                          .toLongLong();
    const qint64 semAF = criaCotacao();
    criaLinha(semAF, 1, produto());
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SERVICOS_AF (SEQUENCIA, AF, DESCRICAO, QUANTIDADE) VALUES (0, :C, 'FRETE', 1)"),
            {{"C", semAF}});
    // Picks up the service just inserted as the highest sequence, so no other service may be
    // inserted between the two statements.
    const qint64 servico = le(a.dbs.zelva(), QStringLiteral("SELECT MAX(SEQUENCIA) FROM SERVICOS_AF")).toLongLong();
    const qint64 cotacaoProduto =
        le(a.dbs.zelva(), QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, TIPO, FORNECEDOR, PEDIDO, PRECO) VALUES "
                          "(0, :P, 'P', (SELECT MIN(FORNECEDOR) FROM CADASTRO), :C, 4) RETURNING NUMERO"),
           {{"P", produto()}, {"C", semAF}})
            .toLongLong();
    // With TIPO 'S' the PRODUTO column carries the service's sequence and not a product number;
    // the row above uses 'P' with a product. Deletion has to treat the two kinds differently.
    const qint64 cotacaoServico =
        le(a.dbs.zelva(), QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, TIPO, FORNECEDOR, PEDIDO, PRECO) VALUES "
                          "(0, :S, 'S', (SELECT MIN(FORNECEDOR) FROM CADASTRO), :C, 9) RETURNING NUMERO"),
           {{"S", servico}, {"C", semAF}})
            .toLongLong();

    ScriptedPrompter p;
    TCad_Pedido &c = abre();
    ASSERT_TRUE(c.MostraCotacao(comAF));
    EXPECT_THROW(c.Excluir(), SilentAbort);
    EXPECT_EQ(p.texts().last(), QStringLiteral("Já existe Pedido para o A.F.: ") + QString::number(af)
                                    + QStringLiteral("\rimpossível Excluir"));
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PEDIDO WHERE NUMERO = :N"), {{"N", comAF}}), 1);

    ASSERT_TRUE(c.MostraCotacao(semAF));
    // One answer is scripted, for the first Excluir, which must then leave the quotation in place.
    // The second call gets no new answer and is expected to go through.
    p.answers = {Prompter::mrCancel};
    c.Excluir();
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PEDIDO WHERE NUMERO = :N"), {{"N", semAF}}), 1);
    c.Excluir();
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PEDIDO WHERE NUMERO = :N"), {{"N", semAF}}), 0);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PEDIDOITEM WHERE PEDIDO = :N"), {{"N", semAF}}), 0);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SERVICOS_AF WHERE AF = :N"), {{"N", semAF}}), 0);
    // The product's quote stays as the supplier list, no longer tied to the quotation; the
    // service's quote goes with its service.
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM VINCULO WHERE NUMERO = :V AND PEDIDO IS NULL"),
                    {{"V", cotacaoProduto}}),
              1);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM VINCULO WHERE NUMERO = :V"), {{"V", cotacaoServico}}), 0);
}

// Places two quotations 300 numbers apart to check the limit on stepping back, the two ends of the
// file and the jump to a typed number.
TEST_F(AmbienteCotacao, NavegacaoEIrPara)
{
    ScriptedPrompter p;
    const qint64 primeira = criaCotacao();
    const qint64 longe = primeira + 300;
    // The generator is set one short of the target: with primeira = 10, longe is 310 and the
    // restart value 309. The assertion that follows stops the test if the next quotation takes any
    // other number.
    executa(a.dbs.zelva(), QStringLiteral("ALTER SEQUENCE GEN_PEDIDO RESTART WITH %1").arg(longe - 1), {});
    ASSERT_EQ(criaCotacao(), longe);
    TCad_Pedido &c = abre();
    // No quotation was asked for, so opening the screen is expected to land on the highest number.
    EXPECT_EQ(c.CotacaoMostrada(), longe);
    // The predecessor lies more than 200 numbers below.
    c.Navega(2);
    // Navega(2) steps back, but the gap of 300 exceeds the 200 numbers mentioned above, so the
    // screen stays put and reports the start although primeira exists.
    EXPECT_EQ(c.CotacaoMostrada(), longe);
    EXPECT_EQ(p.texts().last(), QStringLiteral("Atenção vc Já esta no Inicio do Arquivo"));
    c.Navega(3);
    EXPECT_EQ(p.texts().last(), QStringLiteral("Atenção vc Já esta no Final do Arquivo"));
    c.Navega(1);
    // Navega(1) goes to the first quotation without that limit. The comparison is "at most"
    // because the database may already hold older quotations.
    EXPECT_LE(c.CotacaoMostrada(), primeira);

    p.inputs = {QStringLiteral("%1").arg(primeira)};
    c.IrParaCodigo();
    EXPECT_EQ(c.CotacaoMostrada(), primeira);
    p.inputs = {QStringLiteral("987654")};
    c.IrParaCodigo();
    EXPECT_EQ(p.texts().last(), QStringLiteral("Registro não Encontrado! Favor tentar novamente."));
    // After a number that is not found the screen shows the last quotation, not primeira, which
    // was displayed before the attempt.
    EXPECT_EQ(c.CotacaoMostrada(), longe);
    p.inputs = {QStringLiteral("abc")};
    // Input that is not a number aborts, unlike a well-formed number that matches no quotation,
    // which only gives a message.
    EXPECT_THROW(c.IrParaCodigo(), SilentAbort);
}

// The purchase reason decides whether the header asks for a stock or a cost centre, and the field
// that no longer applies is emptied. The second part checks two date rules on the same unsaved
// header.
TEST_F(AmbienteCotacao, MotivoEscolheEntreEstoqueECentroDeCusto)
{
    ScriptedPrompter p;
    const int ressuprimento = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(INDICE) FROM MOTIVOCOMPRA WHERE RESSUPRIMENTO = 'S'")).toInt();
    const int outro = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(INDICE) FROM MOTIVOCOMPRA WHERE RESSUPRIMENTO = 'N'")).toInt();
    TCad_Pedido &c = abre();
    c.Incluir();
    // Filled before the reason is chosen, so that its being null afterwards shows it was cleared
    // and not merely never set.
    poe(c.Pedido, "CCUSTO", 4);
    poe(c.Pedido, "MOTIVOCOMPRA", ressuprimento);
    EXPECT_TRUE(c.EstoqueVisivel);
    EXPECT_FALSE(c.CCustoVisivel);
    EXPECT_TRUE(c.Pedido.fieldByName("CCUSTO").isNull());
    poe(c.Pedido, "MOTIVOCOMPRA", outro);
    EXPECT_TRUE(c.CCustoVisivel);
    EXPECT_TRUE(c.Pedido.fieldByName("ESTOQUE").isNull());

    // Deadlines before the quotation's date or before today are refused.
    poe(c.Pedido, "DATA", QDateTime(QDate::currentDate(), QTime(0, 0)));
    // Both dates below are yesterday, yet the texts differ: VALIDADE is measured against the
    // quotation's DATA, set to today just above, and PRAZO against the current day.
    EXPECT_THROW(poe(c.Pedido, "VALIDADE", QDateTime(QDate::currentDate().addDays(-1), QTime(10, 0))), SilentAbort);
    EXPECT_EQ(p.texts().last(), QStringLiteral("Erro!\rData não pode ser menor que a da data da Cotação"));
    EXPECT_THROW(poe(c.Pedido, "PRAZO", QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0))), SilentAbort);
    EXPECT_EQ(p.texts().last(), QStringLiteral("Erro!\rData não pode ser menor que hoje"));
}

// Clicking the same column title twice must sort one way and then the other.
TEST_F(AmbienteCotacao, OrdenacaoPeloTituloInverteACadaClique)
{
    ScriptedPrompter p;
    const qint64 n = criaCotacao();
    criaLinha(n, 1, produto(0));
    criaLinha(n, 1, produto(2));
    TCad_Pedido &c = abre();
    ASSERT_TRUE(c.MostraCotacao(n));
    // Collects the names in the dataset's current order by walking it from first to eof, which
    // leaves the cursor at the end.
    auto nomes = [&c] {
        QStringList r;
        for (c.PedidoItem.first(); !c.PedidoItem.eof(); c.PedidoItem.next())
            r << c.PedidoItem.fieldByName("A_NOME").asString();
        return r;
    };
    c.OrdenaPor(QStringLiteral("Descrição do Produto"));
    const QStringList asc = nomes();
    c.OrdenaPor(QStringLiteral("Descrição do Produto"));
    QStringList desc = nomes();
    std::reverse(desc.begin(), desc.end());
    EXPECT_EQ(asc, desc);
    // The mirror check alone would also pass if the first click sorted downwards; this pins the
    // first click to ascending. QString compares by code unit, so the sample names must sort the
    // same way under that rule.
    EXPECT_TRUE(std::is_sorted(asc.begin(), asc.end()));
}

// Tests both sides of a supplier's minimum order of 1000. With 8 x 100 = 800 the line is below it;
// with 10 x 100 = 1000 it is not, so reaching the minimum exactly is enough.
TEST_F(AmbienteCotacao, LinhaAbaixoDoPedidoMinimoDoFornecedor)
{
    ScriptedPrompter p;
    const qint64 n = criaCotacao();
    const int forn = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO")).toInt();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET PEDIDOMIN = 1000 WHERE FORNECEDOR = :F"), {{"F", forn}});
    const qint64 l = criaLinha(n, 1, produto());
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDOITEM SET FORNECEDOR = :F, QTDEAUTORIZ = 8, VALOR = 100 WHERE NUMERO = :L"),
            {{"F", forn}, {"L", l}});
    TCad_Pedido &c = abre();
    ASSERT_TRUE(c.MostraCotacao(n));
    EXPECT_TRUE(c.AbaixoDoMinimo(0));
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDOITEM SET QTDEAUTORIZ = 10 WHERE NUMERO = :L"), {{"L", l}});
    // The quantity was changed by SQL behind the screen, so the quotation is loaded again before
    // the second check.
    ASSERT_TRUE(c.MostraCotacao(n));
    EXPECT_FALSE(c.AbaixoDoMinimo(0));
}

// Checks the values filled in on new rows of the order, order service and supplier datasets. The
// order comes first because a service takes its parent number from it.
TEST_F(AmbienteCotacao, PadroesDosConjuntosDeCompra)
{
    ScriptedPrompter p;
    const int forn = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO")).toInt();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET PRAZOENTREGA = 7 WHERE FORNECEDOR = :F"), {{"F", forn}});
    TCad_Pedido &c = abre();
    c.PC1.open();
    c.PC1.append();
    poe(c.PC1, "CLIFOR", forn);
    // The delivery date follows from DATA and the supplier's term: 10 March 2026 plus 7 days is 17
    // March. Supplier and term are therefore in place before the date is entered.
    poe(c.PC1, "DATA", QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    EXPECT_EQ(c.PC1.fieldByName("DATAENTR").asDateTime().date(), QDate(2026, 3, 17));
    poe(c.PC1, "TIPO", QStringLiteral("P-Pedido"));
    c.PC1.post();
    const qint64 pc = c.PC1.fieldByName("NUMERO").asLargeInt();
    EXPECT_EQ(pc, le(a.dbs.zelva(), QStringLiteral("SELECT MAX(NUMERO) FROM PC1")).toLongLong()) << "shown again after its save";
    EXPECT_EQ(c.PC1.fieldByName("DATAENTR").asDateTime().date(), QDate(2026, 3, 17));
    c.PC_SERVICOS.open();
    c.PC_SERVICOS.append();
    // The new service picks up the number of the order shown in PC1, so that order must already
    // have been posted and numbered.
    EXPECT_EQ(c.PC_SERVICOS.fieldByName("PEDIDOPC").asLargeInt(), pc);
    EXPECT_EQ(c.PC_SERVICOS.fieldByName("QUANTIDADE").asInteger(), 1);
    c.PC_SERVICOS.cancel();

    c.CADASTRO.open();
    c.CADASTRO.append();
    EXPECT_EQ(c.CADASTRO.fieldByName("ATIVO").asString(), QStringLiteral("S"));
    // Trimmed so that trailing blanks in the stored type do not affect the comparison.
    EXPECT_EQ(c.CADASTRO.fieldByName("TIPO").asString().trimmed(), QStringLiteral("Fornecedor"));
    EXPECT_EQ(c.CADASTRO.fieldByName("TABIR").asInteger(), 2);
    c.CADASTRO.cancel();
}

// A supplier typed on a service line must exist in CADASTRO: an unknown code is refused and leaves
// the field null, while a known one also brings the supplier's name into NOME.
TEST_F(AmbienteCotacao, FornecedorDoServicoConferidoNoCadastro)
{
    ScriptedPrompter p;
    const qint64 n = criaCotacao();
    TCad_Pedido &c = abre();
    ASSERT_TRUE(c.MostraCotacao(n));
    c.AbreServicos(true);
    c.Servicos.append();
    poe(c.Servicos, "DESCRICAO", QStringLiteral("FRETE"));
    EXPECT_THROW(poe(c.Servicos, "FORNECEDOR", 987654), SilentAbort);
    EXPECT_EQ(p.texts().last(), QStringLiteral("Fornecedor não Cadastrado!"));
    EXPECT_TRUE(c.Servicos.fieldByName("FORNECEDOR").isNull());
    const int forn = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO")).toInt();
    poe(c.Servicos, "FORNECEDOR", forn);
    EXPECT_EQ(c.Servicos.fieldByName("NOME").asString(),
              le(a.dbs.zelva(), QStringLiteral("SELECT NOME FROM CADASTRO WHERE FORNECEDOR = :F"), {{"F", forn}}).toString());
    c.Servicos.post();
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SERVICOS_AF WHERE AF = :N AND FORNECEDOR = :F"),
                    {{"N", n}, {"F", forn}}),
              1);
}

// Checks where a new line's department comes from under each screen option, reusing one quotation
// and changing only its CCUSTO between cases.
TEST_F(AmbienteCotacao, DepartamentoDaNovaLinha)
{
    ScriptedPrompter p;
    const int ccEstoque = le(a.dbs.zelva(), QStringLiteral("SELECT CCUSTO FROM ESTOQUE WHERE ESTOQUE = 1")).toInt();
    // A missing cost centre would convert to 0 and make the last case meaningless, so the test
    // stops here if stock 1 has none.
    ASSERT_GE(ccEstoque, 1);
    const qint64 n = criaCotacao();
    struct Caso {
        const char *nome;
        bool deptoVisivel;
        bool depto1;
        QVariant ccusto;
        QVariant esperado;
    };
    // With no option the department stays null; Depto1NasLinhas gives 1; with DeptoVisivel the
    // quotation's own cost centre, 5, is used, and if that is null the stock's cost centre takes
    // its place.
    for (const Caso &k : {Caso{"sem opção", false, false, QVariant(), QVariant()},
                          Caso{"departamento 1 da instalação", false, true, QVariant(), 1},
                          Caso{"centro de custo da cotação", true, false, 5, 5},
                          Caso{"centro de custo do estoque", true, false, QVariant(), ccEstoque}}) {
        SCOPED_TRACE(k.nome);
        // An empty QVariant writes NULL, which also clears the 5 left by the third case before the
        // fourth one runs.
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET CCUSTO = :C WHERE NUMERO = :N"), {{"C", k.ccusto}, {"N", n}});
        TCad_Pedido &c = abre();
        c.DeptoVisivel = k.deptoVisivel;
        c.Depto1NasLinhas = k.depto1;
        ASSERT_TRUE(c.MostraCotacao(n));
        c.PedidoItem.append();
        EXPECT_EQ(c.PedidoItem.fieldByName("DEPTO").value().toInt(), k.esperado.toInt());
        // A null field converts to 0, so the integer comparison alone could not tell an empty
        // department from a stored 0.
        EXPECT_EQ(c.PedidoItem.fieldByName("DEPTO").isNull(), k.esperado.isNull());
        c.PedidoItem.cancel();
        cot.reset();
    }
}

// Covers marking a line, the filter for marked lines and the rule that some lines are not listed
// at all.
TEST_F(AmbienteCotacao, MarcarLinhaESomenteMarcados)
{
    ScriptedPrompter p;
    const qint64 n = criaCotacao();
    criaLinha(n, 1, produto(0));
    const qint64 naoMarcada = criaLinha(n, 1, produto(1));
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDOITEM SET MARCADO = 'N' WHERE NUMERO = :L"), {{"L", naoMarcada}});
    // A product without a unit of measure row is not listed.
    const qint64 semMedida = produto(2);
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET COD_EMBALAGEM = NULL WHERE NUMERO = :P"), {{"P", semMedida}});
    criaLinha(n, 1, semMedida);
    TCad_Pedido &c = abre();
    ASSERT_TRUE(c.MostraCotacao(n));
    // Three lines were inserted, but the one whose product lost its COD_EMBALAGEM is left out of
    // the list.
    EXPECT_EQ(c.PedidoItem.recordCount(), 2);

    ASSERT_TRUE(c.PedidoItem.locate(QStringLiteral("NUMERO"), naoMarcada));
    // On the line stored with MARCADO = 'N' nothing may be asked; the question is expected only on
    // the other line, handled next.
    c.MarcaLinha();
    EXPECT_TRUE(p.shown.empty());
    ASSERT_TRUE(c.PedidoItem.locate(QStringLiteral("CODIGOMM"), produto(0)));
    p.answers = {Prompter::mrYes};
    c.MarcaLinha();
    EXPECT_EQ(p.texts().last(), QStringLiteral("Deseja colocar o item como marcado?"));
    // Counts straight from the table, so the unlisted line is included as well: a result of 1
    // shows that it was not marked along the way.
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PEDIDOITEM WHERE PEDIDO = :N AND MARCADO = 'S'"), {{"N", n}}), 1);

    c.FiltraMarcados(true);
    EXPECT_EQ(c.PedidoItem.recordCount(), 1);
    c.FiltraMarcados(false);
    EXPECT_EQ(c.PedidoItem.recordCount(), 2);
    c.FiltraMarcados(true);
    // Loading a quotation must drop the filter for marked lines, so both lines are back although
    // the filter was switched on just before.
    ASSERT_TRUE(c.MostraCotacao(n));
    EXPECT_EQ(c.PedidoItem.recordCount(), 2);
}

// A product with an order still to be delivered raises a warning when typed, but the line accepts
// it. The warning depends on both the company parameter and the state of the order.
TEST_F(AmbienteCotacao, PedidoPendenteDoProdutoAvisadoEAceito)
{
    const qint64 n = criaCotacao();
    const qint64 pendente = produto(0), entregue = produto(1);
    // Both products get the same kind of order; only the delivered one also gets an ENTRA1 row
    // naming that order in PEDIDO, which is what makes it no longer pending.
    for (qint64 p : {pendente, entregue}) {
        const qint64 pc = le(a.dbs.zelva(), QStringLiteral("INSERT INTO PC1 (NUMERO, TIPO) VALUES (0, 'P-Pedido') RETURNING NUMERO")).toLongLong();
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE) VALUES (0, :PC, :P, 1)"),
                {{"PC", pc}, {"P", p}});
        if (p == entregue)
            executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA1 (NUMERO, CCUSTO, PEDIDO, DATA, TIPOENTRADA) "
                                   "VALUES (0, (SELECT MIN(CCUSTO) FROM CCUSTO), :PC, CURRENT_DATE, '1')"),
                    {{"PC", pc}});
    }
    const QString aviso = QStringLiteral(
        "Existem pedidos de compras já realizados e pendentes. Verifique na Aba Autorização de Fornecimento do "
        "cadastro deste produto os pedidos de compras pendentes.");
    struct Caso {
        const char *parametro;
        qint64 produto;
        bool avisa;
    };
    // The warning needs the parameter at "S" and an undelivered order. The second case removes the
    // pending order and the third turns the parameter off, so each condition is tested alone.
    for (const Caso &k : {Caso{"S", pendente, true}, Caso{"S", entregue, false}, Caso{"N", pendente, false}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(k.parametro)).arg(k.produto).toStdString());
        a.parametroEmpresa(QStringLiteral("ChecarPedidoPendenteCompras"), QLatin1String(k.parametro));
        // A new prompter per case keeps a warning from an earlier case out of the texts searched
        // below.
        ScriptedPrompter p;
        TCad_Pedido &c = abre();
        ASSERT_TRUE(c.MostraCotacao(n));
        c.PedidoItem.append();
        poe(c.PedidoItem, "CODIGOMM", k.produto);
        EXPECT_EQ(p.texts().contains(aviso), k.avisa);
        EXPECT_EQ(c.PedidoItem.fieldByName("CODIGOMM").asLargeInt(), k.produto);
        c.PedidoItem.cancel();
        cot.reset();
    }
}

// The order's unit prices show the decimals they are stored with, and every row of the column
// as many as the most precise one: 78, 12,5 and 0,0855 line up as 78,0000, 12,5000 and 0,0855.
TEST_F(AmbienteCotacao, PrecosDaColunaComAsCasasGuardadasIguaisEmTodaLinha)
{
    // The two lists run in parallel: precos[i] is written to the database and mostrados[i] is the
    // text expected for that same line.
    struct Caso {
        std::vector<const char *> precos;
        std::vector<const char *> mostrados;
    };
    // The last row shows the lower limit: 12.5 needs one decimal, but the column still shows two.
    // In the third row the six decimals of 0.085123 make the 1 appear as 1,000000.
    const Caso casos[] = {
        {{"78", "12.5", "0.0855"}, {"78,0000", "12,5000", "0,0855"}},
        {{"0.085", "0.08", "0.072"}, {"0,085", "0,080", "0,072"}},
        {{"0.085123", "1"}, {"0,085123", "1,000000"}},
        {{"78", "12.5"}, {"78,00", "12,50"}},
    };
    for (const Caso &caso : casos) {
        const qint64 n = criaCotacao();
        std::vector<qint64> linhas;
        for (std::size_t i = 0; i < caso.precos.size(); ++i) {
            linhas.push_back(criaLinha(n, 1, produto(int(i))));
            // The price goes into the statement as a literal, so the database receives the decimal
            // exactly as written, without a detour through a binary floating-point value.
            executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDOITEM SET VALOR = %1 WHERE NUMERO = :L").arg(QLatin1String(caso.precos[i])),
                    {{"L", linhas.back()}});
        }
        TCad_Pedido &c = abre();
        ASSERT_TRUE(c.MostraCotacao(n));
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            // Lines are found by number, so the check does not depend on the order in which the
            // screen lists them.
            ASSERT_TRUE(c.PedidoItem.locate(QStringLiteral("NUMERO"), linhas[i])) << caso.precos[i];
            EXPECT_EQ(c.PedidoItem.fieldByName("VALOR").displayText(), QString::fromLatin1(caso.mostrados[i])) << caso.precos[i];
        }
    }
}
