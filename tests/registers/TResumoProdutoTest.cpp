// The product summary over the demo databases: which product it shows, the go-to with its
// fallbacks, and the average costs.

#include "ProdutosAmbiente.h"

#include "base/SilentAbort.h"
#include "registers/TResumoProduto.h"

namespace {

class TResumoProdutoTest : public ProdutosAmbiente {
protected:
    qint64 maior() { return le(a.dbs.zelva(), "SELECT MAX(NUMERO) FROM PRODUTOS").toLongLong(); }

    // A new call replaces the screen, so a reference from an earlier one is no longer valid.
    TResumoProduto &abreResumo()
    {
        resumo = std::make_unique<TResumoProduto>(a.sgbd->TransZelva(), 1);
        return *resumo;
    }
    // The screen works on the environment's transaction, so it has to go before the base class
    // takes that environment down.
    void TearDown() override
    {
        resumo.reset();
        ProdutosAmbiente::TearDown();
    }

    std::unique_ptr<TResumoProduto> resumo;
};

TEST_F(TResumoProdutoTest, OpensOnTheHighestProductThenKeepsTheLastViewed)
{
    TResumoProduto &r = abreResumo();
    r.FormShow();
    EXPECT_EQ(r.NumeroAtual(), maior());
    a.prompter.inputs = {QStringLiteral("2")};
    r.BotaoCodigoClick();
    EXPECT_EQ(r.NumeroAtual(), 2);
    EXPECT_EQ(r.Produtos.fieldByName("A_NOME").asString().toStdString(), "DIPIRONA SÓDICA 500 MG/ML SOLUÇÃO INJETÁVEL 2 ML");
    EXPECT_FALSE(r.NomeClasse.isEmpty());
    EXPECT_FALSE(r.NomeGrupo.isEmpty());
    EXPECT_FALSE(r.NomeEmbalagem.isEmpty());
    // This becomes the highest number, so a second showing that went by the maximum again would
    // leave product 2.
    criaProduto("PRODUTO CRIADO DEPOIS");
    r.FormShow();
    EXPECT_EQ(r.NumeroAtual(), 2) << "shown again on the product last viewed";
    EXPECT_TRUE(a.prompter.shown.empty());
}

TEST_F(TResumoProdutoTest, GoToFallsBackToTheNewestProduct)
{
    const qint64 apagado = criaProduto("PRODUTO APAGADO");
    const qint64 ultimo = criaProduto("ÚLTIMO PRODUTO");
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM PRODUTOS WHERE NUMERO = %1").arg(apagado));
    TResumoProduto &r = abreResumo();
    r.FormShow();
    // A null mensagem means the case must show no message at all.
    struct Caso {
        const char *digitado;
        qint64 mostrado;
        const char *mensagem;
    };
    // The case keeps only a pointer to the text, so the array has to outlive the loop.
    const QByteArray apagadoTexto = QByteArray::number(apagado);
    // The cases share one screen and their order counts: each starts from the product the one
    // before left. Empty, "0" and "-4" stay on 3 silently, the deleted number moves to the newest
    // product with a message, and the second "3" moves back so that "abc" can be seen to change
    // nothing.
    for (const Caso &c : {Caso{"3", 3, nullptr}, Caso{"", 3, nullptr}, Caso{"0", 3, nullptr}, Caso{"-4", 3, nullptr},
                          Caso{apagadoTexto.constData(), ultimo, "Registro não Encontrado! Tente Novamente."},
                          Caso{"3", 3, nullptr},
                          Caso{"abc", 3, "'abc' não é um número inteiro válido"}}) {
        SCOPED_TRACE(c.digitado);
        a.prompter.shown.clear();
        a.prompter.inputs = {QString::fromLatin1(c.digitado)};
        // A text that is no number shows its message first and then aborts, so both the exception
        // and the message are checked.
        if (QByteArray(c.digitado) == "abc")
            EXPECT_THROW(r.BotaoCodigoClick(), SilentAbort);
        else
            r.BotaoCodigoClick();
        EXPECT_EQ(r.NumeroAtual(), c.mostrado);
        EXPECT_EQ(a.prompter.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
    }
    EXPECT_EQ(a.prompter.asked.back().caption, "Ir Para");
    EXPECT_EQ(a.prompter.asked.back().prompt, "Codigo...");

    // With the generator's product gone too, the highest number is shown.
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM PRODUTOS WHERE NUMERO = %1").arg(ultimo));
    a.prompter.inputs = {QString::number(apagado)};
    r.BotaoCodigoClick();
    EXPECT_EQ(r.NumeroAtual(), maior());
}

// The costs are average unit costs: 10 units at 2,00 in stock 1 and 10 at 4,00 in stock 2 give
// 2,00 here and 3,00 over all stocks, whatever the balances.
TEST_F(TResumoProdutoTest, CostsWithAndWithoutPerStockRows)
{
    // The product without stock is created last on purpose: it has the highest number, so the
    // screen opens on it and the zero costs are checked first.
    const qint64 comEstoque = criaProduto("LUVA ESTÉRIL 7,5");
    const qint64 semEstoque = criaProduto("LUVA ESTÉRIL 8,0");
    entradaDe(comEstoque, 1, "10", "2");
    entradaDe(comEstoque, 2, "10", "4");
    TResumoProduto &r = abreResumo();
    r.FormShow();
    ASSERT_EQ(r.NumeroAtual(), semEstoque);
    EXPECT_TRUE(r.ProdStok.isEmpty());
    EXPECT_EQ(r.CMUEstoque.toString(), "0");
    EXPECT_EQ(r.CMUGeral.toString(), "0");

    a.prompter.inputs = {QString::number(comEstoque)};
    r.BotaoCodigoClick();
    ASSERT_EQ(r.NumeroAtual(), comEstoque);
    // The general cost is weighted by quantity: (10 x 2 + 10 x 4) / 20 = 3.
    EXPECT_EQ(r.CMUEstoque.toString(), "2");
    EXPECT_EQ(r.CMUGeral.toString(), "3");
    QList<int> estoques;
    for (r.ProdStok.first(); !r.ProdStok.eof(); r.ProdStok.next())
        estoques << r.ProdStok.fieldByName("STOK").asInteger();
    EXPECT_EQ(estoques, (QList<int>{1, 2}));
    // The loop above left the cursor past the last row, so it must go back before fields are read.
    r.ProdStok.first();
    EXPECT_FALSE(r.ProdStok.fieldByName("A_NOME").asString().isEmpty()) << "the stock's name";
    EXPECT_EQ(r.ProdStok.fieldByName("SALDO").asInteger(), 10);
}

} // namespace
