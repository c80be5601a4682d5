// A kit made from a product, and the product's batches and kits, over the demo databases.

#include "ProdutosAmbiente.h"

namespace {

// Checks what the product register does across two databases: the product and its batch
// adjustments live in zelva, while the kit made from it goes to fatura as a PACOTE1 header with a
// PACOTE2 item. Products are prepared by SQL before AbreProduto, so the opened row already carries
// the values the kit copies. BotaoKitClick then writes the kit and its number back to the product,
// and LotesVisivel opens or closes the batch and kit lists together.
class TCad_ProdutosKitTest : public ProdutosAmbiente {};

TEST_F(TCad_ProdutosKitTest, KitWithAndWithoutRoute)
{
    struct Caso {
        const char *via;
        const char *nome;
        QVariant gravada;
        QStringList mensagens;
    };
    // VADM '3' must reach the kit as the text "Oral", not as the code. With no VADM the user gets
    // a warning first, the kit is made all the same, and VIA stays null.
    const Caso casos[] = {
        {"3", "KCL ORAL", QStringLiteral("Oral"), {QStringLiteral("Kit Gerado com Sucesso")}},
        {nullptr, "KCL SEM VIA", QVariant(),
         {QStringLiteral("Não foi informado o campo Via de Administração.\rMesmo assim sera criado o KIT"),
          QStringLiteral("Kit Gerado com Sucesso")}},
    };
    TCad_Produtos &t = abre();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.via ? c.via : "sem via");
        a.prompter.shown.clear();
        // The spaces around the name are there so that the later comparison with the bare name
        // shows they do not reach the kit.
        const qint64 produto = criaProduto(QStringLiteral("  %1  ").arg(QString::fromLatin1(c.nome)));
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET POSOLOGIA = '8/8 h', VADM = %1 WHERE NUMERO = %2")
                             .arg(c.via ? QStringLiteral("'%1'").arg(QString::fromLatin1(c.via)) : QStringLiteral("NULL"))
                             .arg(produto));
        ASSERT_TRUE(t.AbreProduto(produto));
        ASSERT_TRUE(t.PodeGerarKit());
        t.BotaoKitClick();
        EXPECT_EQ(a.prompter.texts(), c.mensagens);
        const qint64 kit = le(a.dbs.zelva(), QStringLiteral("SELECT KIT FROM PRODUTOS WHERE NUMERO = %1").arg(produto)).toLongLong();
        ASSERT_GT(kit, 0);
        // Joining with || gives null as soon as one part is null, so VIA, which may be null, is
        // read by a query of its own.
        EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT NOME || '|' || POSOLOGIA || '|' || GRUPO FROM PACOTE1 WHERE PACOTE = %1").arg(kit))
                      .toString(),
                  QString::fromLatin1(c.nome) + QStringLiteral("|8/8 h|Medicação"));
        EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT VIA FROM PACOTE1 WHERE PACOTE = %1").arg(kit)), c.gravada);
        EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT CODIGO || '|' || QUANTIDADE || '|' || COBRAR FROM PACOTE2 WHERE PACOTE = %1").arg(kit))
                      .toString(),
                  QStringLiteral("%1|1|S").arg(produto));
        EXPECT_FALSE(t.PodeGerarKit()) << "a product with a kit cannot start another";
    }
}

TEST_F(TCad_ProdutosKitTest, BatchesListedByTheirTotalAndKitsOfTheProduct)
{
    const qint64 produto = criaProduto("INSULINA NPH 100 UI/ML");
    auto ajuste = [&](const char *lote, const char *validade, int quantidade) {
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO AJUSTELOTEVAL (INDICE, CODIGOMM, STOK, DATA, LOTE, VALIDADE, QUANTIDADE) "
                                        "VALUES (0, %1, 1, CURRENT_TIMESTAMP, '%2', '%3', %4)")
                             .arg(produto)
                             .arg(QString::fromLatin1(lote), QString::fromLatin1(validade))
                             .arg(quantidade));
    };
    // Totals by batch: A1 is 10, B2 is 5 - 5 = 0, C3 is -3 and D4 is 2.
    ajuste("A1", "2027-05-31", 10);
    ajuste("B2", "2027-08-31", 5);
    ajuste("B2", "2027-08-31", -5);
    ajuste("C3", "2026-12-31", -3);
    ajuste("D4", "2028-01-31", 2);
    // Same product but stock 2: this batch must stay out of a list made for stock 1, though its
    // balance is positive.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO AJUSTELOTEVAL (INDICE, CODIGOMM, STOK, DATA, LOTE, VALIDADE, QUANTIDADE) "
                                    "VALUES (0, %1, 2, CURRENT_TIMESTAMP, 'OUTRO', '2027-01-01', 7)")
                         .arg(produto));
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(produto));
    // Walks the dataset from its first row and leaves it at the end, giving texts such as "D4=2".
    auto lotes = [&t] {
        QStringList l;
        for (t.Lotes.first(); !t.Lotes.eof(); t.Lotes.next())
            l << t.Lotes.fieldByName("LOTE").asString() + u'=' + t.Lotes.fieldByName("QTDE").asDecimal().toString();
        return l;
    };
    t.LotesVisivel(true);
    EXPECT_TRUE(t.SomenteLotesComSaldo);
    EXPECT_EQ(lotes(), (QStringList{"D4=2", "A1=10"})) << "latest expiry first; the running stock's only";
    t.LotePositivoClick(false);
    // By expiry the order is D4 in 2028, A1 in May 2027, C3 in 2026; B2 would stand between D4 and
    // A1 if a zero total were listed.
    EXPECT_EQ(lotes(), (QStringList{"D4=2", "A1=10", "C3=-3"})) << "a zero total never";
    EXPECT_TRUE(t.PacotesDoProduto.isEmpty());

    t.BotaoKitClick();
    // Called again while already visible, to make the kit list read the new kit.
    t.LotesVisivel(true);
    ASSERT_EQ(t.PacotesDoProduto.recordCount(), 1);
    // The open product row has to know its new KIT without being opened again.
    EXPECT_EQ(t.PacotesDoProduto.fieldByName("PACOTE").asLargeInt(), t.Produtos.fieldByName("KIT").asLargeInt());
    t.LotesVisivel(false);
    EXPECT_FALSE(t.Lotes.active());
    EXPECT_FALSE(t.PacotesDoProduto.active());
}

} // namespace
