// The product register's supplier links, active substances and pending purchase orders, over
// the demo databases.

#include "ProdutosAmbiente.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"

#include <tuple>

namespace {

// Covers the lists that hang from the product shown: suppliers in Vinculo, substances in
// ProdutoSub and open orders in PedidosPendentes. Each is opened and closed by its own Visivel
// call and, while shown, is read again when AbreProduto moves to another product. Field checks run
// as a value is set and refuse it with a message and a SilentAbort, while a row lacking its
// supplier fails only at the post. Stored results are read back with separate SQL, so a test sees
// what another workstation would.
class TCad_ProdutosListasTest : public ProdutosAmbiente {
protected:
    // Inserts an active supplier and returns the key the database gave it, taken from RETURNING,
    // for use as a code in links and orders.
    qint64 fornecedor(const QString &nome)
    {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, TIPO, ATIVO, CODIGO, A_CODIGO1) "
                                          "VALUES (0, '%1', 'Fornecedor', 'S', 1, 1) RETURNING FORNECEDOR")
                               .arg(nome))
            .toLongLong();
    }

    // A new link typed into the supplier grid of the shown product, not yet posted.
    void novoVinculo(TCad_Produtos &t, qint64 codigo, const char *preco = "12.5")
    {
        // The append fills the product and the date, and setting the supplier checks the code. The
        // row is left in insert state, for the caller to post or cancel.
        t.Vinculo.append();
        t.Vinculo.fieldByName("FORNECEDOR").setValue(codigo);
        t.Vinculo.fieldByName("PRECO").setAsString(QString::fromLatin1(preco));
    }
};

// Quotes for a quotation's service line keep the line's number in the product column: the
// product whose number it happens to be never lists them among its suppliers.
TEST_F(TCad_ProdutosListasTest, ServiceQuotesAreNeverAProductsSuppliers)
{
    const qint64 produto = criaProduto("GAZE ESTÉRIL 7,5 X 7,5");
    const qint64 forn = fornecedor("FORNECEDORA DE TESTE LTDA");
    const qint64 outro = fornecedor("MANUTENCAO HOSPITALAR LTDA");
    // The same two suppliers appear with and without type S, so only TIPO can tell the rows apart.
    // NULLIF turns the empty type into null, and a null type must still count as a product's link:
    // a bare TIPO <> 'S' would lose it, since comparing with null is not true.
    for (const auto &[quem, tipo, preco] : {std::tuple{forn, "P", "12.5"}, std::tuple{outro, "", "13"}, std::tuple{forn, "S", "950"},
                                            std::tuple{outro, "S", "900"}})
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, TIPO, PRECO, DATA, ATIVO) "
                                              "VALUES (0, %1, %2, NULLIF('%3', ''), %4, CURRENT_TIMESTAMP, 'S')")
                                   .arg(produto).arg(quem).arg(QLatin1String(tipo), QLatin1String(preco)));
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(produto));
    t.FornecedoresVisivel(true);
    ASSERT_TRUE(t.Vinculo.active());
    QStringList precos;
    for (t.Vinculo.first(); !t.Vinculo.eof(); t.Vinculo.next())
        precos << t.Vinculo.fieldByName("PRECO").asString();
    precos.sort();
    // Two rows, with neither 950 nor 900 among them, leave just the prices 12.5 and 13.
    EXPECT_EQ(precos.size(), 2) << precos.join(u' ').toStdString();
    EXPECT_FALSE(precos.join(u' ').contains(QStringLiteral("950")));
    EXPECT_FALSE(precos.join(u' ').contains(QStringLiteral("900")));
}

TEST_F(TCad_ProdutosListasTest, ASupplierCodeMustExistAndFillsTheSuppliersName)
{
    const qint64 produto = criaProduto("GAZE ESTÉRIL 7,5 X 7,5");
    const qint64 forn = fornecedor("FORNECEDORA DE TESTE LTDA");
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(produto));
    t.FornecedoresVisivel(true);
    ASSERT_TRUE(t.Vinculo.active());
    EXPECT_TRUE(t.Vinculo.isEmpty());

    t.Vinculo.append();
    EXPECT_EQ(t.Vinculo.fieldByName("PRODUTO").asLargeInt(), produto);
    EXPECT_EQ(t.Vinculo.fieldByName("DATA").asDate(), QDate::currentDate());
    // The warning is shown first and the abort then stops the assignment, so the field goes back
    // to empty and the row stays open.
    EXPECT_THROW(t.Vinculo.fieldByName("FORNECEDOR").setValue(999999), SilentAbort);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown[0].text, "Fornecedor não Cadastrado!");
    EXPECT_EQ(a.prompter.shown[0].kind, Prompter::Kind::Warning);
    EXPECT_TRUE(t.Vinculo.fieldByName("FORNECEDOR").isNull()) << "the refused code is not kept";
    t.Vinculo.fieldByName("PRECO").setAsString("3");
    // The missing supplier gives a DataError here, not a SilentAbort. The row stays in insert
    // state and nothing is stored, so the same row can be completed below.
    EXPECT_THROW(t.Vinculo.post(), DataError) << "a link without a supplier is not posted";
    EXPECT_EQ(t.Vinculo.state(), Dataset::State::Insert);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM VINCULO WHERE PRODUTO = %1").arg(produto)), 0);

    t.Vinculo.fieldByName("FORNECEDOR").setValue(forn);
    EXPECT_EQ(t.Vinculo.fieldByName("NOME").asString(), "FORNECEDORA DE TESTE LTDA");
    // The apostrophe shows that typed text reaches the database whole and does not end an SQL
    // literal.
    t.Vinculo.fieldByName("MARCA").setAsString("D'ÁGUA");
    t.Vinculo.post();
    // Committed at once: another workstation sees it, with the key the database gave.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT MARCA FROM VINCULO WHERE PRODUTO = %1").arg(produto)).toString(), "D'ÁGUA");
    // The key is read back into the row after the post; it equals the generator's current value
    // because nothing else has drawn from it since.
    EXPECT_EQ(t.Vinculo.fieldByName("NUMERO").asLargeInt(), generator("zelva", "GEN_VINCULO"));
    EXPECT_EQ(t.Vinculo.fieldByName("NOME").asString(), "FORNECEDORA DE TESTE LTDA");
}

TEST_F(TCad_ProdutosListasTest, PadraoTakesOnlySOrN)
{
    TCad_Produtos &t = abre();
    // No product is opened by the test: the register already stands on one when it starts, and the
    // list follows that one.
    t.FornecedoresVisivel(true);
    ASSERT_FALSE(t.Vinculo.isEmpty()) << "the demo's first product has suppliers";
    struct Caso {
        const char *digitado;
        bool aceito;
        const char *gravado;
    };
    // The order of the cases counts, since a refused value leaves the earlier one: after "n" is
    // stored as "N", both "X" and "1" must still read "N".
    for (const Caso &c : {Caso{"S", true, "S"}, Caso{"N", true, "N"}, Caso{"n", true, "N"}, Caso{"X", false, "N"},
                          Caso{"1", false, "N"}}) {
        SCOPED_TRACE(c.digitado);
        a.prompter.shown.clear();
        t.Vinculo.edit();
        if (c.aceito) {
            t.Vinculo.fieldByName("PADRAO").setAsString(QString::fromLatin1(c.digitado));
            EXPECT_TRUE(a.prompter.shown.empty());
        } else {
            EXPECT_THROW(t.Vinculo.fieldByName("PADRAO").setAsString(QString::fromLatin1(c.digitado)), SilentAbort);
            ASSERT_EQ(a.prompter.shown.size(), 1u);
            EXPECT_EQ(a.prompter.shown[0].text, "Somente S ou N para preenchimento deste campo");
            EXPECT_EQ(a.prompter.shown[0].kind, Prompter::Kind::Error);
        }
        // Posted after a refusal too: the refused value must not stop the row from being saved
        // with its old content.
        t.Vinculo.post();
        EXPECT_EQ(t.Vinculo.fieldByName("PADRAO").asString(), c.gravado);
    }
}

TEST_F(TCad_ProdutosListasTest, AUnitPickedPostsTheLinkAtOnceAndTheListStaysOnIt)
{
    const qint64 produto = criaProduto("SERINGA 10 ML");
    const qint64 um = fornecedor("PRIMEIRO FORNECEDOR"), dois = fornecedor("SEGUNDO FORNECEDOR");
    const QVariant caixa = le(a.dbs.zelva(), "SELECT UNIDADE FROM MEDIDAS WHERE NOME = 'CX'");
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(produto));
    t.FornecedoresVisivel(true);
    novoVinculo(t, um);
    t.Vinculo.post();
    // Picking a supplier changes the current link and only puts it in edit state. The cancel gives
    // the row back its first supplier, so the next link is the only one for the second.
    t.FornecedorEscolhido(dois);
    EXPECT_EQ(t.Vinculo.state(), Dataset::State::Edit) << "a supplier picked waits for the row's post";
    t.Vinculo.cancel();
    novoVinculo(t, dois, "7");
    // This choice posts the row by itself, so the supplier has to be in place already; a link
    // without one is refused at the post.
    t.MedidaEscolhida(caixa);
    EXPECT_EQ(t.Vinculo.state(), Dataset::State::Browse);
    // The list is read again to get the unit's name, and must return to the row just posted rather
    // than to the first of the two.
    EXPECT_EQ(t.Vinculo.fieldByName("FORNECEDOR").asLargeInt(), dois);
    EXPECT_EQ(t.Vinculo.fieldByName("NOMEMEDIDA").asString(), "CX") << "the unit's name read back";
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CODMEDIDA FROM VINCULO WHERE PRODUTO = %1 AND FORNECEDOR = %2")
                              .arg(produto)
                              .arg(dois))
                  .toInt(),
              caixa.toInt());
    EXPECT_EQ(t.Vinculo.recordCount(), 2);

    // A deleted link is gone for everyone and the list stands on a remaining row.
    t.Vinculo.remove();
    // One of the two links is left, both in the table and in the list, with no further post
    // needed.
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM VINCULO WHERE PRODUTO = %1").arg(produto)), 1);
    EXPECT_EQ(t.Vinculo.recordCount(), 1);
}

TEST_F(TCad_ProdutosListasTest, ALinkOfADeletedSupplierIsHiddenButKept)
{
    const qint64 produto = criaProduto("ESPARADRAPO 10 CM X 4,5 M");
    const qint64 fica = fornecedor("FICA LTDA"), sai = fornecedor("SAI LTDA");
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(produto));
    t.FornecedoresVisivel(true);
    novoVinculo(t, fica);
    t.Vinculo.post();
    novoVinculo(t, sai);
    t.Vinculo.post();
    EXPECT_EQ(t.Vinculo.recordCount(), 2);
    // Deleted behind the open list's back; hiding and showing the suppliers makes the list read
    // the tables again.
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM CADASTRO WHERE FORNECEDOR = %1").arg(sai));
    t.FornecedoresVisivel(false);
    EXPECT_FALSE(t.Vinculo.active()) << "closed with its tab";
    t.FornecedoresVisivel(true);
    EXPECT_EQ(t.Vinculo.recordCount(), 1);
    EXPECT_EQ(t.Vinculo.fieldByName("FORNECEDOR").asLargeInt(), fica);
    // The table still holds both links, so the missing row is left out when reading and was not
    // deleted.
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM VINCULO WHERE PRODUTO = %1").arg(produto)), 2);
}

TEST_F(TCad_ProdutosListasTest, ListsFollowTheProductOnlyWhileTheirPageShows)
{
    const qint64 outro = criaProduto("ATADURA DE CREPOM 10 CM");
    TCad_Produtos &t = abre();
    // Opening the register alone opens none of the lists; each waits for its own page.
    EXPECT_FALSE(t.Vinculo.active());
    EXPECT_FALSE(t.ProdutoSub.active());
    EXPECT_FALSE(t.PedidosPendentes.active());
    t.FornecedoresVisivel(true);
    t.SubstanciasVisivel(true);
    EXPECT_EQ(t.Vinculo.recordCount(), 2);
    EXPECT_EQ(t.ProdutoSub.recordCount(), 1);
    // Both lists are visible, so both must be read again for the new product, which has no
    // suppliers or substances.
    ASSERT_TRUE(t.AbreProduto(outro));
    EXPECT_TRUE(t.Vinculo.active()) << "reopened for the product moved to";
    EXPECT_TRUE(t.Vinculo.isEmpty());
    EXPECT_TRUE(t.ProdutoSub.isEmpty());
    // With the substances hidden, the move back to product 1 must reopen the suppliers alone. The
    // count of 2 is the one seen at the start, on the register's first product.
    t.SubstanciasVisivel(false);
    ASSERT_TRUE(t.AbreProduto(1));
    EXPECT_FALSE(t.ProdutoSub.active());
    EXPECT_EQ(t.Vinculo.recordCount(), 2);
}

TEST_F(TCad_ProdutosListasTest, TheApresentacaoColumnFollowsTheCompanyParameter)
{
    TCad_Produtos &t = abre();
    t.FornecedoresVisivel(true);
    EXPECT_FALSE(t.MostraApresentacao);
    // The parameter is read each time the suppliers are shown, so the second call picks up the
    // change without closing the list.
    parametroEmpresa("ExibirMedidaNoFornec", "S");
    t.FornecedoresVisivel(true);
    EXPECT_TRUE(t.MostraApresentacao);
}

TEST_F(TCad_ProdutosListasTest, ASubstanceMustExist)
{
    const qint64 produto = criaProduto("AMOXICILINA 500 MG CÁPSULA");
    const QVariant substancia = le(a.dbs.zelva(), "SELECT SUB_CODIX FROM SUBSTANCIAS WHERE SUB_DESC = 'PARACETAMOL'");
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(produto));
    t.SubstanciasVisivel(true);
    // An invalid QVariant means no starting point. Once a row exists, the same call returns that
    // row's substance, as the last check shows.
    EXPECT_EQ(t.SubstanciaInicial(), QVariant()) << "an empty list starts the lookup nowhere";
    t.ProdutoSub.append();
    EXPECT_EQ(t.ProdutoSub.fieldByName("PRODUTO").asLargeInt(), produto);
    EXPECT_THROW(t.ProdutoSub.fieldByName("SUB_CODIX").setValue(999999), SilentAbort);
    ASSERT_EQ(a.prompter.texts(), QStringList{"Substancia não Cadastrada!"});
    EXPECT_EQ(a.prompter.shown[0].kind, Prompter::Kind::Warning);
    EXPECT_TRUE(t.ProdutoSub.fieldByName("SUB_CODIX").isNull());
    // Drops the pending row, so that the choice below meets an empty list and has to begin the row
    // itself.
    t.ProdutoSub.cancel();

    // Sets the code as if typed, which also fills SUB_DESC; the row is left unposted so that the
    // dosage can be added.
    t.SubstanciaEscolhida(substancia);
    EXPECT_EQ(t.ProdutoSub.state(), Dataset::State::Insert) << "a choice on an empty list begins a row";
    EXPECT_EQ(t.ProdutoSub.fieldByName("SUB_DESC").asString(), "PARACETAMOL");
    t.ProdutoSub.fieldByName("DOSAGEM").setAsString("500 MG");
    t.ProdutoSub.post();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT DOSAGEM FROM PRODUTOSUB WHERE PRODUTO = %1").arg(produto)).toString(), "500 MG");
    EXPECT_EQ(t.SubstanciaInicial(), substancia);
}

TEST_F(TCad_ProdutosListasTest, PendingOrdersLeaveOutTheOnesAnEntryReceived)
{
    const qint64 produto = criaProduto("CATETER INTRAVENOSO 22G");
    const qint64 forn = fornecedor("CATETERES DO BRASIL");
    // Writes an order header for the supplier with one line of 40 units of the product, and
    // returns the header's number, by which an entry can refer to it.
    auto pedido = [&](const char *data) {
        const qint64 n = le(a.dbs.zelva(), QStringLiteral("INSERT INTO PC1 (NUMERO, TIPO, CLIFOR, DATA) VALUES (0, 'P-Pedido', "
                                                    "%1, '%2') RETURNING NUMERO")
                                         .arg(forn)
                                         .arg(QString::fromLatin1(data)))
                             .toLongLong();
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE, FATOR, UNITARIO) "
                                        "VALUES (0, %1, %2, 40, 1, 2)")
                             .arg(n)
                             .arg(produto));
        return n;
    };
    const qint64 antigo = pedido("2024-05-02"), recebido = pedido("2024-06-10"), novo = pedido("2024-07-20");
    // An entry marks an order as received by carrying its number in PEDIDO; here that is the June
    // order, the middle one by date.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, HORA, DATAENTR, STOK, CCUSTO, "
                                    "TIPOENTRADA, PEDIDO, CODIGO, A_CODIGO1) VALUES (0, '77', %1, '2024-06-20', "
                                    "'1899-12-30 10:00:00', '2024-06-20', '1', 1, '1', %2, 1, 1)")
                         .arg(forn)
                         .arg(recebido));
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(produto));
    t.PedidosPendentesVisivel(true);
    QList<qint64> listados;
    for (t.PedidosPendentes.first(); !t.PedidosPendentes.eof(); t.PedidosPendentes.next())
        listados << t.PedidosPendentes.fieldByName("NUMERO").asLargeInt();
    // Of May, June and July, the June order drops out and July comes before May.
    EXPECT_EQ(listados, (QList<qint64>{novo, antigo})) << "newest first, the received one left out";
    // The loop above left the dataset past its last row, so it goes back to the newest order
    // before reading fields.
    t.PedidosPendentes.first();
    EXPECT_EQ(t.PedidosPendentes.fieldByName("NOME").asString(), "CATETERES DO BRASIL");
    EXPECT_EQ(t.PedidosPendentes.fieldByName("QUANTIDADE").asInteger(), 40);
    // A pending order has no entry to point to, so this column is null on the rows that are
    // listed.
    EXPECT_TRUE(t.PedidosPendentes.fieldByName("ENTRADA").isNull());
}

} // namespace
