/*
 * Drives the purchase-order screen TCad_PC against test databases and checks what it shows and
 * what it stores. Rows are prepared through SQL helpers, the screen is opened with abre(), and
 * fields are then set and its methods called in the order a user would cause them. PC1 is the
 * order's header, tied to the product lines in PC2, the instalments in PC3 and the cost shares in
 * PC4 by the order's number. A refusal is seen as a SilentAbort reaching the caller, with its text
 * as the last entry of the scripted prompter's shown list. Stored results are read back by SQL,
 * apart from the screen's datasets, so that a value merely displayed does not pass for a saved
 * one.
 */
#include "purchasing/AmbientePC.h"

#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ServicosExternos.h"
#include "support/OutraEstacaoNoBanco.h"
#include "support/ScriptedPrompter.h"

namespace {

using State = Dataset::State;

// Goes through the field's setValue, so the rules attached to the field run and a refused value
// throws from here. Decimal amounts are passed as text where their exact digits matter, which
// keeps a binary double out of the way.
void poe(Dataset &d, const char *campo, const QVariant &v)
{
    d.fieldByName(QLatin1String(campo)).setValue(v);
}

// Trimming makes a blank-only value equal to an empty one. Checks in which a space matters, as
// with OBSERVACAO and TIPO, read asString directly instead.
QString texto(Dataset &d, const char *campo)
{
    return d.fieldByName(QLatin1String(campo)).asString().trimmed();
}

QString valor(Dataset &d, const char *campo, int casas = 4)
{
    return d.fieldByName(QLatin1String(campo)).asDecimal().toString(casas);
}

} // namespace

// Follows one new order from its defaults, through the supplier's terms, to the saved row shown
// again. The steps build on each other: the delivery date, for instance, can only be derived once
// the supplier is known.
TEST_F(AmbientePC, NovoPedidoTomaPadroesEOsTermosDoFornecedorEReabrePelaChaveGravada)
{
    ScriptedPrompter p;
    TCad_PC &c = abre();
    c.Incluir();
    EXPECT_EQ(c.PC1.fieldByName("DATA").asDateTime().date(), QDate::currentDate());
    EXPECT_EQ(c.PC1.fieldByName("CODIGO").asInteger(), 1);
    // The default is a single space, read without texto() because trimming would turn it into an
    // empty string.
    EXPECT_EQ(c.PC1.fieldByName("OBSERVACAO").asString(), QStringLiteral(" "));
    EXPECT_FALSE(texto(c.PC1, "LOCALENTREGA").isEmpty());
    for (const char *campo : {"TOTAL", "DESCONTO", "IMPOSTO", "PARCELA", "ACRESCIMO"})
        EXPECT_EQ(valor(c.PC1, campo, 2), QStringLiteral("0.00")) << campo;

    // An unknown supplier is refused while the field is being set, and the field goes back to
    // null. The order itself stays in insert, so the valid supplier below can be set on the same
    // row.
    EXPECT_THROW(poe(c.PC1, "CLIFOR", 987654), SilentAbort);
    ASSERT_FALSE(p.shown.empty());
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Fornecedor não Cadastrado!"));
    EXPECT_TRUE(c.PC1.fieldByName("CLIFOR").isNull());

    // Choosing the supplier brings in its payment condition, freight type and delivery time. The
    // delivery time is 10 days here, counted from the order's date, which is still today.
    poe(c.PC1, "CLIFOR", fornecedor());
    EXPECT_EQ(texto(c.PC1, "PAG"), QStringLiteral("30  BOLETO"));
    EXPECT_EQ(texto(c.PC1, "TIPOFRETE"), QStringLiteral("FOB"));
    EXPECT_EQ(c.PC1.fieldByName("DATAENTR").asDateTime().date(), QDate::currentDate().addDays(10));
    // A later date moves the delivery again while the order is new.
    const QDate primeiro(QDate::currentDate().year(), 3, 1);
    // 1 March plus the supplier's 10 days is 11 March in any year, so the expected date needs no
    // month rollover.
    poe(c.PC1, "DATA", QDateTime(primeiro, QTime(0, 0)));
    EXPECT_EQ(c.PC1.fieldByName("DATAENTR").asDateTime().date(), QDate(primeiro.year(), 3, 11));
    // TIPO keeps 12 characters: the 11 of "O-Orçamento" and the space after it. The remaining text
    // is cut without a refusal.
    poe(c.PC1, "TIPO", QStringLiteral("O-Orçamento e mais texto"));
    EXPECT_EQ(c.PC1.fieldByName("TIPO").asString(), QStringLiteral("O-Orçamento "));

    // Another workstation's order lands between this insert and its re-read.
    c.PC1.afterPost.addRule([this](Dataset &) { criaPedido(); });
    // The rule above creates another order during this save, so the highest number no longer
    // belongs to the order being saved. The screen has to find its row by the key it stored, not
    // by the latest one.
    c.Gravar();
    const qint64 numero = c.PedidoMostrado();
    ASSERT_GT(numero, 0);
    EXPECT_EQ(c.PC1.state(), State::Browse);
    // GEN_ID with a step of 0 reads the generator without advancing it. A value above this order's
    // number proves that the other order really took a later one.
    EXPECT_LT(numero, le(a.dbs.zelva(), QStringLiteral("SELECT GEN_ID(GEN_PC1, 0) FROM RDB$DATABASE")).toLongLong());
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT PAG FROM PC1 WHERE NUMERO = :N"), {{"N", numero}}).toString(),
              QStringLiteral("30  BOLETO"));
    EXPECT_FALSE(c.PC1.fieldByName("HORA").isNull());
    EXPECT_EQ(c.TiposDocumentos(), (QStringList{QStringLiteral("PC1") + QString::number(numero), QStringLiteral("CONTACAO0")}));
}

// Each case stores the same two lines, changes the freight on the header, and checks the surcharge
// in the table and the gross total on the screen.
TEST_F(AmbientePC, TotalBrutoArredondaPorLinhaESomaOFreteSoQuandoFOB)
{
    // A null valorFrete clears the field rather than setting it to zero. acrescimoAntes is the
    // surcharge stored before the screen opens; acrescimo and total are what must be found at the
    // end.
    struct Caso {
        const char *nome;
        const char *frete;
        const char *valorFrete;
        const char *acrescimoAntes;
        const char *acrescimo;
        const char *total;
    };
    // The lines give 3 x 1.3333 = 3.9999 and 2 x 0.5 = 1.0000, together 4.9999. FOB freight of 20
    // raises that to 24.9999, while CIF freight adds nothing. In the last case a freight of zero
    // does not erase the surcharge of 20 already stored, so the total is again 24.9999.
    const Caso casos[] = {
        {"sem frete", "CIF", nullptr, "0", "0.0000", "4.9999"},
        {"FOB 20", "FOB", "20", "0", "20.0000", "24.9999"},
        {"CIF 20 nada soma", "CIF", "20", "0", "0.0000", "4.9999"},
        {"FOB zerado mantém o anterior", "FOB", "0", "20", "20.0000", "24.9999"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        ScriptedPrompter p;
        const qint64 n = criaPedido();
        criaLinha(n, produto(0), QStringLiteral("3"), QStringLiteral("1.3333"));
        criaLinha(n, produto(1), QStringLiteral("2"), QStringLiteral("0.5"));
        // Written before the screen is opened, so the surcharge is already part of the row that
        // MostraPedido loads.
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET ACRESCIMO = %1 WHERE NUMERO = :N").arg(QLatin1String(k.acrescimoAntes)),
                {{"N", n}});
        TCad_PC &c = abre();
        ASSERT_TRUE(c.MostraPedido(n));
        c.Alterar();
        poe(c.PC1, "TIPOFRETE", QLatin1String(k.frete));
        poe(c.PC1, "VALORFRETE", k.valorFrete ? QVariant(QLatin1String(k.valorFrete)) : QVariant());
        // The freight is applied while the header is still in edit, so Gravar stores its effect.
        // The gross total is recalculated only after that, and must leave the header in browse.
        c.AplicaFrete();
        c.Gravar();
        c.RecalculaTotalBruto();
        EXPECT_EQ(c.PC1.state(), State::Browse);
        EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(ACRESCIMO AS VARCHAR(20)) FROM PC1 WHERE NUMERO = :N"), {{"N", n}}).toString(),
                  QLatin1String(k.acrescimo));
        EXPECT_EQ(valor(c.PC1, "TOTAL"), QLatin1String(k.total));
        // The net total is the database's: gross - discounts + taxes.
        EXPECT_EQ(valor(c.PC1, "LIQUIDO"), QLatin1String(k.total));
    }
}

// The order starts at 100.00, so a discount of 10 and a tax of 2.5 give 100 - 10 + 2.5 = 92.50.
// The figure is read once before the save and once after it, which ties the screen's own
// calculation to the stored one.
TEST_F(AmbientePC, LiquidoNaTelaSegueDescontosEImpostosAntesDeGravar)
{
    ScriptedPrompter p;
    const qint64 n = criaPedido();
    TCad_PC &c = abre();
    ASSERT_TRUE(c.MostraPedido(n));
    c.Alterar();
    poe(c.PC1, "DESCONTO", QStringLiteral("10"));
    poe(c.PC1, "IMPOSTO", QStringLiteral("2.5"));
    EXPECT_EQ(c.LiquidoMostrado().toString(2), QStringLiteral("92.50"));
    c.Gravar();
    EXPECT_EQ(c.LiquidoMostrado().toString(2), QStringLiteral("92.50"));
}

// Covers both places where a line is judged: the field as it is set, and the whole row at the
// post. The second is needed because a later change to another field can make an accepted value
// wrong.
TEST_F(AmbientePC, LinhaRecusaQuantidadeAbaixoDeUmEDescontoAcimaDoValorSemGravarNada)
{
    ScriptedPrompter p;
    const qint64 n = criaPedido();
    TCad_PC &c = abre();
    ASSERT_TRUE(c.MostraPedido(n));
    c.PC2.append();
    EXPECT_EQ(c.PC2.fieldByName("PEDIDOPC").asLargeInt(), n);
    // Quantity and factor start at 1, so a new line already meets the minimum quantity before
    // anything is entered.
    EXPECT_EQ(valor(c.PC2, "QUANTIDADE", 0), QStringLiteral("1"));
    EXPECT_EQ(valor(c.PC2, "FATOR", 0), QStringLiteral("1"));
    poe(c.PC2, "NUMERO", produto());
    EXPECT_FALSE(texto(c.PC2, "DESCRICAO").isEmpty());

    struct Recusa {
        const char *campo;
        const char *valor;
        const char *mensagem;
    };
    // Quantity and price go in before the discount because the discount's limit is derived from
    // them: 3 x 5.00 = 15.00.
    poe(c.PC2, "QUANTIDADE", 3);
    poe(c.PC2, "UNITARIO", QStringLiteral("5.00"));
    // A quantity of 0.5 is refused just as 0 is, since the lower limit is one unit. The discount
    // of 15.01 exceeds the line's value by a single cent.
    for (const Recusa &r : {Recusa{"QUANTIDADE", "0.5", "Valores validos > 0"},
                            Recusa{"QUANTIDADE", "0", "Valores validos > 0"},
                            Recusa{"DESCONTO", "15.01", "Desconto não pode ser maior que valor do Produto"}}) {
        SCOPED_TRACE(r.valor);
        // Cleared on each round so that the message checked below comes from this refusal and not
        // from the one before.
        p.shown.clear();
        EXPECT_THROW(poe(c.PC2, r.campo, QLatin1String(r.valor)), SilentAbort);
        ASSERT_FALSE(p.shown.empty());
        EXPECT_EQ(p.shown.back().text, QString::fromUtf8(r.mensagem));
        EXPECT_EQ(c.PC2.state(), State::Insert);
    }
    // The refused quantities left the earlier 3 in place, and the next step depends on that value.
    EXPECT_EQ(valor(c.PC2, "QUANTIDADE", 0), QStringLiteral("3"));
    // A discount equal to the line's value is accepted, leaving a net of zero; only a greater one
    // is refused.
    poe(c.PC2, "DESCONTO", QStringLiteral("15.00"));
    // A price lowered after the discount would leave a negative line: the post refuses it.
    poe(c.PC2, "UNITARIO", QStringLiteral("4.00"));
    // The line is now worth 3 x 4.00 = 12.00 against a discount of 15.00. Setting the price did
    // not complain, so the post is what keeps this row out of the table.
    EXPECT_THROW(c.PC2.post(), SilentAbort);
    EXPECT_EQ(c.PC2.state(), State::Insert);
    // Counted before the cancel as well as after it: the first count shows that the refused post
    // wrote nothing, the second that the cancel did not either.
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC2 WHERE PEDIDOPC = :N"), {{"N", n}}), 0);
    c.PC2.cancel();
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC2 WHERE PEDIDOPC = :N"), {{"N", n}}), 0);
}

// A product that does not exist and one that is deactivated are refused with different messages.
// Both attempts use the same new line, and the product field must still be null after them.
TEST_F(AmbientePC, ProdutoInexistenteOuDesativadoRecusado)
{
    const qint64 n = criaPedido();
    const qint64 inativo = produto(2);
    // Deactivated before the screen is opened, so the product exists and only its ATIVO flag can
    // cause the refusal.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ATIVO = 'N' WHERE NUMERO = :N"), {{"N", inativo}});
    ScriptedPrompter p;
    TCad_PC &c = abre();
    ASSERT_TRUE(c.MostraPedido(n));
    c.PC2.append();
    EXPECT_THROW(poe(c.PC2, "NUMERO", 99999999), SilentAbort);
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Produto não Cadastrado!"));
    EXPECT_THROW(poe(c.PC2, "NUMERO", inativo), SilentAbort);
    EXPECT_EQ(p.shown.back().text,
              QStringLiteral("Produto encontra-se desativado.\rDúvidas, entre em contato com o setor\rdo Estoque"));
    EXPECT_TRUE(c.PC2.fieldByName("NUMERO").isNull());
}

// The 10 is entered in the discount field as a percentage and then converted to an amount. With a
// factor of 1, the base is 1 x 3 x 5.00 = 15.00, so the discount becomes 1.5000 and the line's net
// 13.5000.
TEST_F(AmbientePC, PercentualViraValorDoDescontoSobreFatorQuantidadeEPreco)
{
    ScriptedPrompter p;
    const qint64 n = criaPedido();
    TCad_PC &c = abre();
    ASSERT_TRUE(c.MostraPedido(n));
    c.PC2.append();
    poe(c.PC2, "NUMERO", produto());
    poe(c.PC2, "QUANTIDADE", 3);
    poe(c.PC2, "UNITARIO", QStringLiteral("5.00"));
    poe(c.PC2, "DESCONTO", 10);
    // The conversion also posts the line, which is why the row is in browse next and its discount
    // can be read by SQL.
    c.ConverteDescontoPercentual();
    EXPECT_EQ(c.PC2.state(), State::Browse);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(DESCONTO AS VARCHAR(20)) FROM PC2 WHERE PEDIDOPC = :N"), {{"N", n}}).toString(),
              QStringLiteral("1.5000"));
    EXPECT_EQ(valor(c.PC2, "LIQUIDO"), QStringLiteral("13.5000"));
}

// Outra estação assina ou exclui a A.F. depois que esta tela a leu: a linha começada na cópia velha
// é julgada na A.F. gravada, com o seu texto, e o total não muda.
TEST_F(AmbientePC, LinhaDaCopiaVelhaJulgadaNaAFGravada)
{
    ScriptedPrompter p;
    struct Caso {
        const char *nome;
        QStringList sql; // "%1": a A.F.
        bool nova;       // uma linha nova; senão a linha gravada alterada
        QString texto;   // "%1": a A.F.
    };
    const QStringList assina{QStringLiteral("UPDATE PC1 SET ASSINATURA3 = 44 WHERE NUMERO = %1")};
    // The product lines are deleted before the header, so at no point does a line refer to an
    // order that is gone.
    const QStringList exclui{QStringLiteral("DELETE FROM PC2 WHERE PEDIDOPC = %1"), QStringLiteral("DELETE FROM PC1 WHERE NUMERO = %1")};
    // The placeholder stays open here because the order's number is known only inside the loop.
    const QString apagada = QStringLiteral("Pedido de Compra nº %1 foi excluído em outra estação.\rImpossível alterar.");
    // There is no case of a signed order with an altered line because that is allowed: the next
    // test changes the quantity of an existing line on a signed order.
    const Caso casos[] = {
        {"assinada / linha nova", assina, true, QStringLiteral("A.F. já assinatura. Impossivel incluir Item")},
        {"excluída / linha nova", exclui, true, apagada},
        {"excluída / linha alterada", exclui, false, apagada},
    };
    for (const Caso &k : casos) {
        const qint64 n = criaPedido();
        criaLinha(n, produto(), QStringLiteral("1"), QStringLiteral("2"));
        TCad_PC &c = abre();
        ASSERT_TRUE(c.MostraPedido(n)) << k.nome;
        // The line is begun before the other station writes, so it rests on a copy of the order
        // that is about to become outdated.
        if (k.nova) {
            c.PC2.append();
            poe(c.PC2, "NUMERO", produto());
            poe(c.PC2, "QUANTIDADE", 3);
            poe(c.PC2, "UNITARIO", QStringLiteral("5.00"));
        } else {
            c.PC2.edit();
            poe(c.PC2, "QUANTIDADE", 4);
        }
        OutraEstacaoNoBanco b(a.dbs);
        // replaceInStrings changes the list it is called on, so it works on a copy and the shared
        // SQL keeps its placeholder for the other cases.
        b.executa(QStringLiteral("zelva"), QStringList(k.sql).replaceInStrings(QStringLiteral("%1"), QString::number(n)));
        // Taken after the other station's write, so it describes the state that the refused post
        // has to leave untouched.
        const Retrato retrato{{&a.dbs.zelva(), QStringLiteral("SELECT * FROM PC1 WHERE NUMERO = %1").arg(n)},
                              {&a.dbs.zelva(), QStringLiteral("SELECT * FROM PC2 WHERE PEDIDOPC = %1 ORDER BY 1").arg(n)}};
        // The signature message has no placeholder, and calling arg() on such a string makes Qt
        // log a warning, so only the deletion text receives the number.
        EXPECT_TRUE(Recusada(p, [&] { c.PC2.post(); }, k.texto.contains(u"%1") ? k.texto.arg(n) : k.texto, retrato))
            << k.nome;
        // A refused post can leave the line in insert or edit; cancelling it ends the pending
        // change before the next case opens its screen.
        if (c.PC2.isEditing())
            c.PC2.cancel();
    }
}

// Compares two orders that differ in their quotation number. With a quotation, the signed order
// can be neither changed nor deleted; without one, its header can still be edited. New lines are
// refused on both.
TEST_F(AmbientePC, PedidoAssinadoDaCotacaoNaoMudaNemSaiEPedidoDigitadoSoNaoGanhaLinhas)
{
    ScriptedPrompter p;
    // The second value is the quotation and the third the signature: 44 and 1 here, 0 and 1 in the
    // order below.
    const qint64 assinado = criaPedido({QStringLiteral("P-Pedido"), 44, 1});
    const qint64 digitado = criaPedido({QStringLiteral("P-Pedido"), 0, 1});
    const qint64 linha = criaLinha(assinado, produto(), QStringLiteral("1"), QStringLiteral("2"));
    TCad_PC &c = abre();
    ASSERT_TRUE(c.MostraPedido(assinado));
    EXPECT_FALSE(c.FornecedorEditavel());
    EXPECT_THROW(c.Alterar(), SilentAbort);
    EXPECT_EQ(p.shown.back().text, QStringLiteral("A.F. já assinatura. Impossivel alterar/excluir"));
    EXPECT_EQ(c.PC1.state(), State::Browse);
    // The question is answered with OK, so the abort comes from the rule about signatures and not
    // from a declined confirmation.
    p.answers = {Prompter::mrOk};
    EXPECT_THROW(c.Excluir(), SilentAbort);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC1 WHERE NUMERO = :N"), {{"N", assinado}}), 1);
    EXPECT_THROW(c.PC2.append(), SilentAbort);
    EXPECT_EQ(p.shown.back().text, QStringLiteral("A.F. já assinatura. Impossivel incluir Item"));
    // The service lines are opened first so that the append reaches them. They follow the same
    // rule as the product lines and accept no new row.
    c.AbreServicos(true);
    EXPECT_THROW(c.PC_SERVICOS.append(), SilentAbort);
    // Its existing product lines stay editable.
    ASSERT_TRUE(c.PC2.locate(QStringLiteral("SEQUENCIA"), linha));
    c.PC2.edit();
    poe(c.PC2, "QUANTIDADE", 2);
    c.PC2.post();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(QUANTIDADE AS VARCHAR(20)) FROM PC2 WHERE SEQUENCIA = :S"), {{"S", linha}}).toString(),
              QStringLiteral("2.0000"));

    ASSERT_TRUE(c.MostraPedido(digitado));
    c.Alterar();
    EXPECT_EQ(c.PC1.state(), State::Edit);
    // Alterar was allowed and left the header in edit; this returns it to browse, so the append
    // below is judged on its own.
    c.Cancelar();
    EXPECT_THROW(c.PC2.append(), SilentAbort);
}

// Without a quotation, a user under this restriction may save a budget but not an order. Apart
// from the type, the two cases take the same steps.
TEST_F(AmbientePC, SemCotacaoSoOrcamentoGravaParaQuemTemORestricao)
{
    struct Caso {
        const char *tipo;
        bool grava;
    };
    for (const Caso &k : {Caso{"P-Pedido", false}, Caso{"O-Orçamento", true}}) {
        SCOPED_TRACE(k.tipo);
        ScriptedPrompter p;
        TCad_PC &c = abre();
        // Set on the opened screen. The restriction takes effect in Gravar and not in Incluir, so
        // the order can be filled in and remains in insert when the save is refused.
        c.NaoGravaSemCotacao = true;
        // The table may already hold orders, so the checks compare with this count instead of a
        // fixed number.
        const int antes = conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC1"));
        c.Incluir();
        poe(c.PC1, "CLIFOR", fornecedor());
        poe(c.PC1, "TIPO", QString::fromUtf8(k.tipo));
        if (k.grava) {
            c.Gravar();
            EXPECT_EQ(c.PC1.state(), State::Browse);
            EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC1")), antes + 1);
        } else {
            EXPECT_THROW(c.Gravar(), SilentAbort);
            EXPECT_EQ(p.shown.back().text,
                      QStringLiteral("Você não esta autorizado a Gerar A.F. sem\rque haja a respectiva Cotação."));
            EXPECT_EQ(c.PC1.state(), State::Insert);
            EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC1")), antes);
        }
    }
}

// The same past date is tried by user 2, who is refused, and by user 1, who is not, with the
// restriction switched on for both.
TEST_F(AmbientePC, DataRetroativaRecusadaParaQuemTemODireitoNuncaParaOUsuario1)
{
    const QDateTime ontem(QDate::currentDate().addDays(-1), QTime(0, 0));
    {
        ScriptedPrompter p;
        TCad_PC &c = abre(2);
        c.NaoCriaRetroativo = true;
        c.Incluir();
        EXPECT_THROW(poe(c.PC1, "DATA", ontem), SilentAbort);
        EXPECT_EQ(p.shown.back().text, QStringLiteral("Você não esta autorizado a Gerar A.F.\rc/ data retroativa."));
        // The refused date does not stay in the field: it still shows today. The date two days
        // ahead is then accepted, so the restriction concerns the past alone.
        EXPECT_EQ(c.PC1.fieldByName("DATA").asDateTime().date(), QDate::currentDate());
        poe(c.PC1, "DATA", QDateTime(QDate::currentDate().addDays(2), QTime(0, 0)));
        c.Cancelar();
    }
    ScriptedPrompter p;
    TCad_PC &c = abre(1);
    EXPECT_FALSE(c.NaoCriaRetroativo);
    // Opening as user 1 leaves the flag off. Forcing it on shows that the date rule itself exempts
    // this user, whatever the flag says.
    c.NaoCriaRetroativo = true;
    c.Incluir();
    poe(c.PC1, "DATA", ontem);
    EXPECT_EQ(c.PC1.fieldByName("DATA").asDateTime().date(), ontem.date());
}

TEST_F(AmbientePC, NavegacaoAvisaNasPontasEDesisteAposAsTentativas)
{
    // Only the two orders created next may exist, otherwise the first and last positions would be
    // unknown.
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM PC1"), {});
    const qint64 primeiro = criaPedido();
    const qint64 segundo = criaPedido();
    ScriptedPrompter p;
    TCad_PC &c = abre();
    EXPECT_EQ(c.PedidoMostrado(), segundo);
    // Navega(3) moves forward and Navega(2) back. At either end a message is shown and the same
    // order stays on the screen.
    c.Navega(3);
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Você já está no Ultimo Registro"));
    EXPECT_EQ(c.PedidoMostrado(), segundo);
    c.Navega(2);
    EXPECT_EQ(c.PedidoMostrado(), primeiro);
    // The earlier message is dropped so that an empty list would reveal a missing warning at the
    // first order.
    p.shown.clear();
    c.Navega(2);
    ASSERT_FALSE(p.shown.empty());
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Você já está no Primeiro Registro"));
    EXPECT_EQ(p.shown.back().kind, Prompter::Kind::Information);
    EXPECT_EQ(c.PedidoMostrado(), primeiro);

    // A gap wider than the tries: the screen shows no order.
    executa(a.dbs.zelva(), QStringLiteral("ALTER SEQUENCE GEN_PC1 RESTART WITH %1").arg(segundo + 150), {});
    // Its number lies some 150 above segundo because the sequence was restarted. Going back from
    // it runs out of tries inside the gap, and PedidoMostrado then answers 0.
    const qint64 longe = criaPedido();
    ASSERT_TRUE(c.MostraPedido(longe));
    c.Navega(2);
    EXPECT_EQ(c.PedidoMostrado(), 0);
    ASSERT_TRUE(c.MostraPedido(segundo));
    // Going forward over the same gap does reach the distant order, unlike the way back.
    c.Navega(3);
    EXPECT_EQ(c.PedidoMostrado(), longe);

    // One answer for each IrParaCodigo call. The first number matches no order and leaves the
    // current one shown; the second is wrapped in quotes, which are accepted around the number.
    p.inputs = {QStringLiteral("99999"), QStringLiteral("'%1'").arg(primeiro)};
    c.IrParaCodigo();
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Registro não Encontrado!"));
    EXPECT_EQ(c.PedidoMostrado(), longe);
    c.IrParaCodigo();
    EXPECT_EQ(c.PedidoMostrado(), primeiro);
}

// Two orders share quotation 77 and a third, created last, has none of its own given. That makes
// it possible to tell the result of a search from the fallback to the latest order.
TEST_F(AmbientePC, IrParaCotacaoMostraOsPedidosDelaEExcluirMostraOUltimo)
{
    const qint64 a1 = criaPedido({QStringLiteral("P-Pedido"), 77});
    const qint64 a2 = criaPedido({QStringLiteral("P-Pedido"), 77});
    const qint64 ultimo = criaPedido();
    ScriptedPrompter p;
    TCad_PC &c = abre();
    p.inputs = {QStringLiteral("77"), QStringLiteral("78")};
    c.IrParaCotacao();
    EXPECT_EQ(c.PC1.recordCount(), 2);
    EXPECT_EQ(c.PedidoMostrado(), a1);
    // Quotation 78 has no orders, so after the message the screen falls back to the latest order
    // instead of keeping the two found before.
    c.IrParaCotacao();
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Registro não Encontrado!"));
    EXPECT_EQ(c.PedidoMostrado(), ultimo);

    ASSERT_TRUE(c.MostraPedido(ultimo));
    p.answers = {Prompter::mrOk};
    // Once the latest order is deleted, a2 has the highest remaining number and takes its place on
    // the screen.
    c.Excluir();
    EXPECT_EQ(c.PedidoMostrado(), a2);
}

// The order is worth 100.00. The first instalment takes 40 of it, the next is offered the
// remaining 60 but cancelled, and the import then adds the cost shares twice.
TEST_F(AmbientePC, ParcelaNovaTomaOVencimentoEORestanteEImportarDuasVezesDobra)
{
    ScriptedPrompter p;
    const qint64 n = criaPedido();
    TCad_PC &c = abre();
    ASSERT_TRUE(c.MostraPedido(n));
    c.PC3.append();
    const QDateTime vencimento(QDate::currentDate().addDays(30), QTime(0, 0));
    poe(c.PC3, "VENCIMENTO", vencimento);
    // Called directly, as leaving the due-date field would do. It copies the due date to PREVISAO
    // and proposes the amount not yet covered, which is the whole 100.00 while no instalment
    // exists.
    c.SaiDoVencimento();
    EXPECT_EQ(c.PC3.fieldByName("PREVISAO").asDateTime(), vencimento);
    EXPECT_EQ(valor(c.PC3, "VALOR", 2), QStringLiteral("100.00"));
    poe(c.PC3, "VALOR", 40);
    c.PC3.post();
    EXPECT_EQ(valor(c.PC1, "DIFERENCA", 2), QStringLiteral("60.00"));
    c.PC3.append();
    poe(c.PC3, "VENCIMENTO", vencimento.addDays(30));
    c.SaiDoVencimento();
    EXPECT_EQ(valor(c.PC3, "VALOR", 2), QStringLiteral("60.00"));
    // Cancelled so that the 40.00 instalment is the only one stored when the import begins.
    c.PC3.cancel();

    // The cost split in two shares, imported twice as instalments.
    c.AbreRateio(true);
    c.PC4.append();
    // A new share is offered the order's whole value, so both amounts are set by hand to split it
    // into 70 and 30.
    EXPECT_EQ(valor(c.PC4, "VALOR", 2), QStringLiteral("100.00"));
    EXPECT_EQ(c.PC4.fieldByName("VENCIMENTO").asDateTime().date(), QDate::currentDate());
    EXPECT_EQ(c.PC4.fieldByName("USER1").asInteger(), 1);
    poe(c.PC4, "DEPTO", 1);
    poe(c.PC4, "CUSTOS", 1);
    poe(c.PC4, "VALOR", 70);
    c.PC4.post();
    c.PC4.append();
    poe(c.PC4, "DEPTO", 2);
    poe(c.PC4, "CUSTOS", 1);
    poe(c.PC4, "VALOR", 30);
    c.PC4.post();
    const int antes = conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC3 WHERE NUMERO = :N"), {{"N", n}});
    // An import does not look for instalments it created earlier. Two shares imported twice add
    // four rows, and PARCELA becomes 40 + 2 x (70 + 30) = 240.
    c.ImportaParcelas();
    c.ImportaParcelas();
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC3 WHERE NUMERO = :N"), {{"N", n}}), antes + 4);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(PARCELA AS VARCHAR(20)) FROM PC1 WHERE NUMERO = :N"), {{"N", n}}).toString(),
              QStringLiteral("240.0000"));
}

// The hook receives the share being posted together with the amount it had before, which allows a
// check to count only the difference.
TEST_F(AmbientePC, RateioPassaPelaVerificacaoDeOrcamentoComOValorAnterior)
{
    ScriptedPrompter p;
    const qint64 n = criaPedido();
    TCad_PC &c = abre();
    ASSERT_TRUE(c.MostraPedido(n));
    QList<QString> anteriores;
    // Records the previous amount of every post, in order, for the comparison further down.
    c.verificaOrcamento = [&](Dataset &, Decimal anterior) { anteriores << anterior.toString(2); };
    c.wOrcamento = true;
    c.AbreRateio(true);
    c.PC4.append();
    poe(c.PC4, "DEPTO", 1);
    poe(c.PC4, "CUSTOS", 1);
    // The amount was left at the proposed 100.00. This post reports 0.00 as previous, since the
    // share is new; the edit to 50 then reports 100.00.
    c.PC4.post();
    c.PC4.edit();
    EXPECT_EQ(c.PC4.fieldByName("USER2").asInteger(), 1);
    poe(c.PC4, "VALOR", 50);
    c.PC4.post();
    EXPECT_EQ(anteriores, (QList<QString>{QStringLiteral("0.00"), QStringLiteral("100.00")}));
    // A refusing check leaves nothing written.
    c.verificaOrcamento = [](Dataset &, Decimal) { recusa(Prompter::Kind::Error, QStringLiteral("Sem verba")); };
    c.PC4.append();
    poe(c.PC4, "DEPTO", 1);
    poe(c.PC4, "CUSTOS", 1);
    EXPECT_THROW(c.PC4.post(), SilentAbort);
    c.PC4.cancel();
    // The one row left is the share posted earlier; the one refused by the hook never reached the
    // table.
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC4 WHERE NUMEROCPR = :N"), {{"N", n}}), 1);
}

// Three quotation items are stored, of which one qualifies: an item needs an authorised quantity
// above zero and the order's own supplier.
TEST_F(AmbientePC, ImportaDaCotacaoOsItensAutorizadosDoFornecedor)
{
    // The order number is taken from RETURNING because the 0 in the insert is only a placeholder
    // that the database replaces.
    const qint64 cot = le(a.dbs.zelva(), QStringLiteral("INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, FECHADO, PRIORIDADE, SITUACAO, "
                                         "ESTOQUE, MOTIVOCOMPRA) VALUES (0, CURRENT_DATE, 1, 'N', '1', 2, 1, "
                                         "(SELECT MIN(INDICE) FROM MOTIVOCOMPRA)) RETURNING NUMERO"))
                           .toLongLong();
    struct Item {
        qint64 produto;
        const char *qtde;
        qint64 fornecedor;
    };
    // The first item qualifies, the second has nothing authorised, and the third belongs to
    // another supplier. QTDE and SOLICITADO are 1 in all of them, so the 4 found in the imported
    // line can come only from QTDEAUTORIZ.
    for (const Item &i : {Item{produto(0), "4", fornecedor()}, Item{produto(1), "0", fornecedor()},
                          Item{produto(2), "6", fornecedor(1)}})
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, SOLICITADO, QTDEAUTORIZ, "
                               "FORNECEDOR, VALOR, USER1) VALUES (0, :C, :P, 1, 1, %1, :F, 2.5, 1)")
                    .arg(QLatin1String(i.qtde)),
                {{"C", cot}, {"P", i.produto}, {"F", i.fornecedor}});
    const qint64 n = criaPedido();
    ScriptedPrompter p;
    TCad_PC &c = abre();
    ASSERT_TRUE(c.MostraPedido(n));
    // One answer for each ImportaCotacao call. The empty text and the zero import nothing; only
    // the third names a quotation.
    p.inputs = {QStringLiteral(""), QStringLiteral("0"), QString::number(cot)};
    c.ImportaCotacao();
    c.ImportaCotacao();
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC2 WHERE PEDIDOPC = :N"), {{"N", n}}), 0);
    c.ImportaCotacao();
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC2 WHERE PEDIDOPC = :N"), {{"N", n}}), 1);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT QUANTIDADE || '/' || UNITARIO FROM PC2 WHERE PEDIDOPC = :N"), {{"N", n}}).toString(),
              QStringLiteral("4.0000/2.500000"));
    // The import copies lines but does not tie the order to the quotation: its COTACAO stays null.
    EXPECT_TRUE(le(a.dbs.zelva(), QStringLiteral("SELECT COTACAO FROM PC1 WHERE NUMERO = :N"), {{"N", n}}).isNull());
}

// Covers three smaller actions on one supplier's orders: reusing the previous payment condition,
// opening the supplier's site and composing the audit text.
TEST_F(AmbientePC, CondicaoAnteriorSiteEAuditoria)
{
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM PC1"), {});
    const qint64 antigo = criaPedido();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET PAG = '28 DDL' WHERE NUMERO = :N"), {{"N", antigo}});
    const qint64 n = criaPedido();
    ScriptedPrompter p;
    TCad_PC &c = abre();
    // The oldest order has none before it, so the import of the last condition can only answer
    // with a message.
    ASSERT_TRUE(c.MostraPedido(antigo));
    c.Alterar();
    c.ImportaUltimaCondicao();
    ASSERT_FALSE(p.shown.empty());
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Condições anteriores inexistente"));
    c.Cancelar();
    ASSERT_TRUE(c.MostraPedido(n));
    // The condition is written into the header's PAG field, so the header is put in edit first and
    // saved afterwards.
    c.Alterar();
    c.ImportaUltimaCondicao();
    EXPECT_EQ(texto(c.PC1, "PAG"), QStringLiteral("28 DDL"));
    c.Gravar();

    c.SiteFornecedor();
    EXPECT_TRUE(EnderecosAbertos().contains(QStringLiteral("http://fornecedor.example")));
    // Read after the Gravar above, which is why the change date it contains is today's.
    const QString auditoria = c.TextoAuditoria();
    EXPECT_TRUE(auditoria.startsWith(QStringLiteral("Responsável pela inclusão:"))) << auditoria.toStdString();
    EXPECT_TRUE(auditoria.contains(QStringLiteral("Data da Alteração:")
                                   + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
}

// Tells two outcomes apart: an empty list, when the text is empty and there is nothing to filter
// by, and no value at all, when some part of the text is not a number.
TEST_F(AmbientePC, FiltroDeCotacoesAceitaSoNumerosSeparadosPorVirgula)
{
    struct Caso {
        const char *texto;
        std::optional<QList<qint64>> esperado;
    };
    // Spaces around a number are ignored. A trailing comma leaves an empty part and is refused, as
    // are other separators and SQL text, so what passes is made of numbers alone.
    const Caso casos[] = {
        {"12, 15", QList<qint64>{12, 15}}, {"", QList<qint64>{}}, {" 7 ", QList<qint64>{7}},
        {"12;x", std::nullopt},            {"12,", std::nullopt}, {"1) OR (1=1", std::nullopt},
    };
    for (const Caso &k : casos)
        EXPECT_EQ(TCad_PC::CotacoesDoTexto(QLatin1String(k.texto)), k.esperado) << k.texto;
}

// Five orders are stored so that each filter leaves out a known part of them. The order with a net
// of zero must not appear under any combination.
TEST_F(AmbientePC, ListaFiltraPorCotacoesStatusEPeriodoEIgnoraLiquidoZero)
{
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM PC1"), {});
    const qint64 c12 = criaPedido({QStringLiteral("P-Pedido"), 12, {}, QStringLiteral("10"), QStringLiteral("CURRENT_DATE"),
                                   QStringLiteral("Bionexo")});
    const qint64 c15 = criaPedido({QStringLiteral("P-Pedido"), 15, {}, QStringLiteral("20.5")});
    criaPedido({QStringLiteral("P-Pedido"), 16, {}, QStringLiteral("5")});
    criaPedido({QStringLiteral("P-Pedido"), 12, {}, QStringLiteral("0")});
    criaPedido({QStringLiteral("P-Pedido"), 12, {}, QStringLiteral("8"), QStringLiteral("CURRENT_DATE - 40")});
    ScriptedPrompter p;
    TCad_PC &c = abre();
    c.AbreLista(true);
    c.FiltraCotacao = true;
    c.CotacoesFiltro = QStringLiteral("12, 15");
    c.AtualizaLista();
    // Quotations 12 and 15 match four orders, but one has a net of zero and another is 40 days
    // old, outside the period shown at first. The remaining two add up to 10 + 20.5 = 30.50, with
    // the later order on top.
    ASSERT_EQ(c.Lista.recordCount(), 2);
    EXPECT_EQ(c.Lista.fieldByName("NUMERO").asLargeInt(), c15);
    EXPECT_EQ(c.TotalLista.toString(2), QStringLiteral("30.50"));

    c.StatusFiltro = TCad_PC::StatusLista::Bionexo;
    c.AtualizaLista();
    ASSERT_EQ(c.Lista.recordCount(), 1);
    EXPECT_EQ(c.Lista.fieldByName("NUMERO").asLargeInt(), c12);
    c.StatusFiltro = TCad_PC::StatusLista::Outros;
    c.AtualizaLista();
    EXPECT_EQ(c.Lista.recordCount(), 1);

    c.StatusFiltro = TCad_PC::StatusLista::Todos;
    // An empty filter text removes the restriction even though FiltraCotacao is still on, so the
    // order of quotation 16 joins the other two.
    c.CotacoesFiltro = QString();
    c.AtualizaLista();
    EXPECT_EQ(c.Lista.recordCount(), 3);
    // Moving the start back 45 days lets in the order from 40 days ago, which makes four. The one
    // with a net of zero is still left out.
    c.ListaDe = QDate::currentDate().addDays(-45);
    c.AtualizaLista();
    EXPECT_EQ(c.Lista.recordCount(), 4);

    c.CotacoesFiltro = QStringLiteral("12;x");
    // A malformed filter stops the refresh with a message instead of using the part that could be
    // read.
    EXPECT_THROW(c.AtualizaLista(), SilentAbort);
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Informe os números das cotações separados por vírgula."));
}

// A tick belongs to the user who made it. Refreshing the list removes that user's own ticks and
// leaves the others', while DesmarcaTodos removes them whoever the owner is.
TEST_F(AmbientePC, MarcasTemDonoEAAtualizacaoSoLimpaAsMinhas)
{
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM PC1"), {});
    const qint64 a1 = criaPedido();
    const qint64 a2 = criaPedido();
    const qint64 b1 = criaPedido();
    // Yields the flag and its owner, such as "S/2" for a tick by user 2. COALESCE is needed
    // because a null owner would make the whole concatenation null.
    auto marca = [this](qint64 n) {
        return le(a.dbs.zelva(), QStringLiteral("SELECT TRIM(CHECADO) || '/' || COALESCE(TRIM(CODIGOANTIGO), '') FROM PC1 WHERE NUMERO = :N"),
                  {{"N", n}})
            .toString();
    };
    ScriptedPrompter p;
    // User 2 ticks one order.
    {
        TCad_PC &outro = abre(2);
        outro.AtualizaLista();
        // AlternaMarca acts on the list's current row, so the order has to be located first.
        ASSERT_TRUE(outro.Lista.locate(QStringLiteral("NUMERO"), a2));
        outro.AlternaMarca();
        EXPECT_EQ(marca(a2), QStringLiteral("S/2"));
    }
    TCad_PC &c = abre(1);
    c.AtualizaLista();
    // User 1 has refreshed the list by now, and the tick made by user 2 is still there.
    EXPECT_EQ(marca(a2), QStringLiteral("S/2"));
    // Ticking and unticking again leaves no owner.
    ASSERT_TRUE(c.Lista.locate(QStringLiteral("NUMERO"), b1));
    c.AlternaMarca();
    EXPECT_EQ(marca(b1), QStringLiteral("S/1"));
    c.AlternaMarca();
    EXPECT_EQ(marca(b1), QStringLiteral("N/"));

    // Ticking everything takes the unticked orders for user 1 but does not take over the one that
    // user 2 had already ticked.
    c.MarcaTodos();
    EXPECT_EQ(marca(a1), QStringLiteral("S/1"));
    EXPECT_EQ(marca(a2), QStringLiteral("S/2"));
    c.AtualizaLista();
    EXPECT_EQ(marca(a1), QStringLiteral("N/"));
    EXPECT_EQ(marca(b1), QStringLiteral("N/"));
    EXPECT_EQ(marca(a2), QStringLiteral("S/2"));
    c.DesmarcaTodos();
    EXPECT_EQ(marca(a2), QStringLiteral("N/"));
}

// A second order is created so that the one to print is not the one the screen opens on.
TEST_F(AmbientePC, ImprimirDaListaCarregaOPedidoEChamaAImpressao)
{
    const qint64 n = criaPedido();
    criaPedido();
    ScriptedPrompter p;
    TCad_PC &c = abre();
    QList<qint64> impressos;
    // Replaces the printing and notes which order is loaded at the moment it is called, showing
    // that the load comes before the print.
    c.imprimir = [&] { impressos << c.PedidoMostrado(); };
    c.AtualizaLista();
    ASSERT_TRUE(c.Lista.locate(QStringLiteral("NUMERO"), n));
    c.ImprimeDaLista();
    EXPECT_EQ(impressos, QList<qint64>{n});
    // Loading and printing must not move the list away from the row the user had chosen.
    EXPECT_EQ(c.Lista.fieldByName("NUMERO").asLargeInt(), n);
}

// Fewer than two decimals still gives a format with two, as the case of 0 shows; 3 gives three.
TEST_F(AmbientePC, FormatoDosValoresSegueAsCasasDoEstoque)
{
    EXPECT_EQ(TCad_PC::FormatoDasCasas(0), QStringLiteral("#,##0.00"));
    EXPECT_EQ(TCad_PC::FormatoDasCasas(3), QStringLiteral("#,##0.000"));
    // Changed before the screen is opened, since the checks expect the fields to carry the format
    // right after opening.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET CASADECIMAL = '3' WHERE ESTOQUE = 1"), {});
    ScriptedPrompter p;
    TCad_PC &c = abre();
    EXPECT_EQ(c.PC1.fieldByName("TOTAL").displayFormat(), QStringLiteral("#,##0.000"));
    EXPECT_EQ(c.PC2.fieldByName("UNITARIO").displayFormat(), QStringLiteral("#,##0.000"));
}

// The two lines have quantities 1 and 2 and are stored in that order, so the product found on the
// first row tells the sort direction.
TEST_F(AmbientePC, CliqueNoTituloAlternaAOrdemDosItens)
{
    const qint64 n = criaPedido();
    const qint64 primeiro = produto(0), segundo = produto(1);
    criaLinha(n, segundo, QStringLiteral("1"), QStringLiteral("1"));
    criaLinha(n, primeiro, QStringLiteral("2"), QStringLiteral("1"));
    ScriptedPrompter p;
    TCad_PC &c = abre();
    ASSERT_TRUE(c.MostraPedido(n));
    // Moves to the first row on each call, because the cursor's position after a sort is not what
    // is being checked.
    auto primeiraLinha = [&c] {
        c.PC2.first();
        return c.PC2.fieldByName("NUMERO").asLargeInt();
    };
    EXPECT_EQ(primeiraLinha(), segundo);
    // The lines start ascending, so the first click turns the direction to descending.
    c.OrdenaItens(QStringLiteral("QUANTIDADE"));
    EXPECT_EQ(primeiraLinha(), primeiro);
    c.OrdenaItens(QStringLiteral("QUANTIDADE"));
    EXPECT_EQ(primeiraLinha(), segundo);
    // A name that is no column of the lines changes nothing.
    c.OrdenaItens(QStringLiteral("1; DELETE FROM PC2"));
    EXPECT_EQ(primeiraLinha(), segundo);
    // Both lines survive: the text given as a column name was not run as SQL.
    EXPECT_EQ(c.PC2.recordCount(), 2);
}

// Each change of the product lines carries the gross total with it, and an order paid in one
// instalment of its whole net total keeps that instalment whole; instalments the buyer split,
// or one that covered only part, stay as they were.
TEST_F(AmbientePC, TotalEParcelaUnicaDoTotalSeguemCadaMudancaDasLinhas)
{
    // parcelas is what is stored beforehand. alterada is expected after the quantity changes and
    // again once the extra line is removed; comOutra is expected while that line exists.
    struct Caso {
        const char *nome;
        std::vector<const char *> parcelas;
        std::vector<const char *> alterada, comOutra;
    };
    // The line goes from 1 to 100000 units at 0.07, which is 7000.00, and the extra line adds 2 x
    // 1.5 = 3.00. Only the single instalment equal to the old total follows. Two instalments of
    // 0.03 and 0.04 also add up to 0.07 but stay, and so does a single one of 0.05.
    const Caso casos[] = {
        {"parcela única do total", {"0.07"}, {"7000.00"}, {"7003.00"}},
        {"duas parcelas", {"0.03", "0.04"}, {"0.03", "0.04"}, {"0.03", "0.04"}},
        {"parcela de parte do total", {"0.05"}, {"0.05"}, {"0.05"}},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        ScriptedPrompter p;
        PedidoGravado g;
        // Has to match the line stored below, 1 x 0.07; otherwise the instalment of 0.07 would not
        // count as covering the whole order.
        g.total = QStringLiteral("0.07");
        const qint64 n = criaPedido(g);
        criaLinha(n, produto(0), QStringLiteral("1"), QStringLiteral("0.07"));
        for (const char *v : k.parcelas)
            executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PC3 (SEQUENCIA, NUMERO, VENCIMENTO, PREVISAO, VALOR) VALUES "
                                   "(0, :N, CURRENT_DATE, CURRENT_DATE, %1)").arg(QLatin1String(v)),
                    {{"N", n}});
        // Opens a new transaction on each call, so it sees what the screen has committed by then.
        // Sorting by amount makes the result independent of the order of insertion.
        const auto parcelas = [&] {
            std::vector<std::string> r;
            Transaction tr(a.dbs.zelva());
            Query q(tr);
            q.setSql(QStringLiteral("SELECT CAST(VALOR AS VARCHAR(20)) FROM PC3 WHERE NUMERO = :N ORDER BY VALOR"));
            q.setParam(QStringLiteral("N"), n);
            for (q.open(); !q.eof(); q.next())
                r.push_back(q.field(0).asString().toStdString());
            return r;
        };
        // Converted to std::string because comparing vectors of const char* would compare
        // addresses instead of text.
        const auto esperadas = [](const std::vector<const char *> &v) { return std::vector<std::string>(v.begin(), v.end()); };
        const auto totalGravado = [&] {
            return le(a.dbs.zelva(), QStringLiteral("SELECT CAST(TOTAL AS VARCHAR(20)) FROM PC1 WHERE NUMERO = :N"), {{"N", n}})
                .toString();
        };
        TCad_PC &c = abre();
        ASSERT_TRUE(c.MostraPedido(n));

        c.PC2.edit();
        poe(c.PC2, "QUANTIDADE", 100000);
        c.PC2.post();
        EXPECT_EQ(totalGravado(), QStringLiteral("7000.0000"));
        EXPECT_EQ(valor(c.PC1, "LIQUIDO"), QStringLiteral("7000.0000"));
        EXPECT_EQ(parcelas(), esperadas(k.alterada));

        c.PC2.append();
        poe(c.PC2, "NUMERO", produto(1));
        poe(c.PC2, "QUANTIDADE", 2);
        poe(c.PC2, "UNITARIO", QStringLiteral("1.5"));
        c.PC2.post();
        EXPECT_EQ(totalGravado(), QStringLiteral("7003.0000"));
        EXPECT_EQ(parcelas(), esperadas(k.comOutra));

        // remove() deletes the current line, so the added one is located first; deleting the other
        // would leave a total of 3.00.
        ASSERT_TRUE(c.PC2.locate(QStringLiteral("NUMERO"), produto(1)));
        c.PC2.remove();
        EXPECT_EQ(totalGravado(), QStringLiteral("7000.0000"));
        EXPECT_EQ(valor(c.PC1, "TOTAL"), QStringLiteral("7000.0000"));
        // The single instalment also follows the total downwards, from 7003.00 back to 7000.00.
        EXPECT_EQ(parcelas(), esperadas(k.alterada));
        // The adjustments happen without a message or question, in the cases where the instalments
        // are left alone too.
        EXPECT_TRUE(p.shown.empty()) << p.texts().join(u'|').toStdString();
    }
}
