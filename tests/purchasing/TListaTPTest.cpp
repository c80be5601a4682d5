// The quotation's price map over copies of the demo databases: how many page sets a quotation
// produces and which suppliers head them, the prices and totals of the items, the blank form,
// the descriptions, the consumption column and the archive mode that stores each page set as a
// PDF document of the quotation.

#include "AmbienteImpressos.h"

#include "data/DbError.h"
#include "imagens/ImageStore.h"
#include "purchasing/ImpressaoMapaCotacao.h"
#include "purchasing/TListaTP.h"
#include "support/ScriptedPrompter.h"

#include <QTemporaryDir>

namespace {

using Conjunto = MapaCotacao::Conjunto;

// The tests insert a quotation, its lines and its supplier quotes by SQL, then check the result at
// one of three levels: the computed MapaCotacao, the ReportDocument that TListaTP prepares, or a
// whole run of ImpressaoMapaCotacao over the page sets. The helpers depend on order: fornecedores
// and servico return the keys that cota stores, and the quotes must be in place before prepara or
// Imprime reads them. Suppliers are located by code through slot, and the expected figures are
// worked out by hand from the inserted quantities and prices. Whole runs put their documents into
// a Saidas, which has to outlive the map that fills it.
class TListaTPTest : public AmbienteImpressos {
protected:
    // A supplier quote of `produto` (a service line's key for kind "S") in quotation `cotacao`.
    void cota(qint64 cotacao, qint64 produto, int forn, const QString &preco, const QDate &data = QDate::currentDate(),
              const QString &tipo = QStringLiteral("P"))
    {
        // PRODUTO holds either a product code or a service line's key, and TIPO alone tells them
        // apart. Calling this twice for one supplier and product adds a second quote rather than
        // replacing the first, which the newest-quote test relies on.
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, TIPO, PEDIDO, PRECO, DATA) "
                               "VALUES (0, :P, :F, :T, :C, :V, :D)"),
                {{QStringLiteral("P"), produto},
                 {QStringLiteral("F"), forn},
                 {QStringLiteral("T"), tipo},
                 {QStringLiteral("C"), cotacao},
                 {QStringLiteral("V"), preco},
                 {QStringLiteral("D"), data}});
    }
    // `n` new suppliers named "FORNECEDOR <prefix><i>", in ascending code order.
    std::vector<int> fornecedores(int n, const QString &prefixo = QStringLiteral("P"))
    {
        std::vector<int> f;
        // The number is padded to two digits, so the third name with prefix "P" is "FORNECEDOR
        // P03" and alphabetical order matches code order up to 99 suppliers.
        for (int i = 1; i <= n; ++i)
            f.push_back(cadastro(QStringLiteral("FORNECEDOR %1%2").arg(prefixo).arg(i, 2, 10, QLatin1Char('0'))));
        return f;
    }
    // Returns the generated SEQUENCIA, which a later cota call of kind "S" must pass as its
    // `produto`. With `forn` left out, FORNECEDOR is stored as null and the line has no chosen
    // supplier.
    qint64 servico(qint64 cotacao, const QString &descricao, const QString &quantidade, const QVariant &forn = {})
    {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO SERVICOS_AF (SEQUENCIA, AF, DESCRICAO, QUANTIDADE, FORNECEDOR) "
                                 "VALUES (0, :C, :D, :Q, :F) RETURNING SEQUENCIA"),
                  {{QStringLiteral("C"), cotacao},
                   {QStringLiteral("D"), descricao},
                   {QStringLiteral("Q"), quantidade},
                   {QStringLiteral("F"), forn}})
            .toLongLong();
    }
    // Computes one page set without printing it. The current date goes in as the reference day;
    // the consumption test counts its ninety days back from the same day.
    MapaCotacao prepara(Conjunto c, qint64 cotacao, bool nomeCompleto = false)
    {
        MapaCotacao m(c, a.sgbd->TransZelva());
        m.prepara(cotacao, nomeCompleto, QDate::currentDate());
        return m;
    }
    static QStringList titulos(const MapaCotacao &m)
    {
        QStringList t;
        for (const auto &s : m.Slots)
            t << s.titulo;
        return t;
    }
    // Finds the column a supplier heads, counted from 0, or -1 when it heads none. An empty slot
    // reads as code 0, so `forn` must be a real supplier code. Check the result before indexing
    // with it, since -1 converted to size_t lies far outside the array.
    static int slot(const MapaCotacao &m, int forn)
    {
        for (int k = 0; k < MapaCotacao::Colunas; ++k)
            if (m.Slots[size_t(k)].fornecedor.toInt() == forn)
                return k;
        return -1;
    }
    // Matches the whole text of an element, not a part of it. The pointer leads into `doc`, so the
    // document has to be a named variable that lives as long as the result is used.
    static const ReportItem *item(const ReportDocument &doc, const QString &elemento, const QString &texto)
    {
        for (const ReportPage &p : doc.pages)
            for (const ReportItem &i : p.items)
                if (i.element == elemento && i.text == texto)
                    return &i;
        return nullptr;
    }
    // Runs the whole map; the documents handed out for preview or print, with their footers'
    // identifiers.
    struct Saidas {
        std::vector<ReportDocument> docs;
        std::vector<bool> impressos;
        QStringList identificadores() const
        {
            QStringList ids;
            for (const ReportDocument &d : docs)
                for (const QString &t : textos(d))
                    if (t.startsWith(QStringLiteral("ListaTP")))
                        ids << t;
            // An identifier that stands on several pages would be listed once per page. Removing
            // duplicates keeps the first occurrence of each, so the list still shows the order in
            // which the page sets came out.
            ids.removeDuplicates();
            return ids;
        }
    };
    ImpressaoMapaCotacao impressao(Saidas &s, Transaction *imagens = nullptr)
    {
        ImpressaoMapaCotacao m(a.sgbd->TransZelva(), imagens, a.dados.get());
        // The callback holds `s` by reference and is called during Imprime, so the Saidas must be
        // declared before the map. `imprimir` records whether a document was meant for the printer
        // (true) or for preview (false).
        m.saida = [&s](ReportDocument d, bool imprimir) {
            s.docs.push_back(std::move(d));
            s.impressos.push_back(imprimir);
        };
        return m;
    }
};

struct CasoConjuntos {
    const char *nome;
    int produto, soServico; // suppliers with product quotes; further ones that quoted services only
    int conjuntos;
    // Positions count product and service-only suppliers together in code order, so they can
    // differ from a supplier's rank among those with product quotes.
    std::vector<int> segundo; // positions (from 1, among all suppliers) heading the second set
};

TEST_F(TListaTPTest, PageSetsFollowTheNumberOfDistinctSuppliers)
{
    // A page set has seven supplier columns, so the cases sit around multiples of seven: 7
    // suppliers fill one set, 8 open a second, 16 need a third (7 + 7 + 2) and 22 a fourth (21 +
    // 1). With 29 the count stays at four sets, although their 28 columns cannot head all the
    // suppliers.
    const CasoConjuntos casos[] = {
        {"sete", 7, 0, 1, {}},
        {"oito", 8, 0, 2, {8}},
        {"nove", 9, 0, 2, {8, 9}},
        {"cinco mais quatro de servicos", 5, 4, 2, {8, 9}},
        {"dezesseis", 16, 0, 3, {8, 9, 10, 11, 12, 13, 14}},
        {"vinte e dois", 22, 0, 4, {8, 9, 10, 11, 12, 13, 14}},
        {"vinte e nove", 29, 0, 4, {8, 9, 10, 11, 12, 13, 14}},
    };
    const qint64 p = produto(0);
    for (const CasoConjuntos &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const qint64 c = criaCotacao();
        linha(c, p, QStringLiteral("2"));
        const qint64 s = servico(c, QStringLiteral("CALIBRAÇÃO"), QStringLiteral("1"));
        // The quotation number goes into the prefix because the suppliers of earlier cases stay in
        // the register. Without it two cases would share names, and a heading taken from the wrong
        // quotation would go unnoticed.
        const std::vector<int> todos = fornecedores(caso.produto + caso.soServico, QString::number(c) + u'-');
        for (int i = 0; i < int(todos.size()); ++i) {
            // Service-only suppliers interleave with the others by code.
            const bool soServico = i % 2 == 1 && i / 2 < caso.soServico;
            // With five product and four service-only suppliers, the indexes 1, 3, 5 and 7 quote
            // the service and 0, 2, 4, 6 and 8 the product. A rule that ranked the product
            // suppliers first would therefore give other headings than one that ranks by code.
            if (soServico)
                cota(c, s, todos[size_t(i)], QStringLiteral("50"), QDate::currentDate(), QStringLiteral("S"));
            else
                cota(c, p, todos[size_t(i)], QStringLiteral("10"));
        }
        const MapaCotacao primeiro = prepara(Conjunto::ListaTP, c);
        int comPreco = 0;
        for (const auto &s : primeiro.Slots)
            comPreco += s.fornecedor.isNull() ? 0 : 1;
        // In the mixed case nine suppliers quoted but five quoted products, so five columns are
        // headed and two stay empty, even though the service-only suppliers come between them by
        // code.
        EXPECT_EQ(comPreco, std::min(caso.produto, 7)) << "the first set heads product suppliers only";

        const MapaCotacao segundo = prepara(Conjunto::ListaTP1, c);
        // The second set ranks both kinds of supplier together, so in the mixed case it is headed
        // by position 8, a service-only supplier, and position 9, a product supplier.
        QStringList esperados;
        for (int pos : caso.segundo)
            esperados << QStringLiteral("FORNECEDOR %1-%2").arg(c).arg(pos, 2, 10, QLatin1Char('0'));
        // titulos gives one entry per slot, with an empty text for an unused one, so the expected
        // list is filled up to seven before the comparison.
        while (esperados.size() < 7)
            esperados << QString();
        EXPECT_EQ(titulos(segundo), esperados);

        Saidas saidas;
        ImpressaoMapaCotacao mapa = impressao(saidas);
        // The service map is not part of the returned count: the case of eight returns 2 but hands
        // out three documents, which is why the flags below are counted with one more.
        EXPECT_EQ(mapa.Imprime(c, {}), caso.conjuntos);
        QStringList ids{QStringLiteral("ListaTP"), QStringLiteral("ListaTP1"), QStringLiteral("ListaTP2"),
                        QStringLiteral("ListaTP3")};
        ids = ids.mid(0, caso.conjuntos);
        ids << QStringLiteral("ListaTPServ");
        EXPECT_EQ(saidas.identificadores(), ids);
        EXPECT_EQ(saidas.impressos, std::vector<bool>(size_t(caso.conjuntos + 1), false));
    }
}

// Checks the same figures twice, first as values in the map and then as printed text, so a fault
// in the calculation can be told from one in the layout.
TEST_F(TListaTPTest, ChosenSupplierPriceIsBoldAndTotalsCountTheNewestQuoteOnce)
{
    const std::vector<int> f = fornecedores(3, QStringLiteral("T"));
    const qint64 c = criaCotacao();
    const qint64 p1 = produto(0), p2 = produto(1);
    // The authorised line: 4 units at 10.50 with f[0] as the chosen supplier. Its product of 42 is
    // the one amount that counts as won in this quotation.
    linha(c, p1, QStringLiteral("4"), QStringLiteral("10.50"), {}, f[0]);
    // No authorised quantity: its prices show, its totals are 0.
    le(a.dbs.zelva(), QStringLiteral("INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, SOLICITADO, FORNECEDOR, USER1) "
                      "VALUES (0, :C, :P, 3, 1, :F, 1) RETURNING NUMERO"),
       {{QStringLiteral("C"), c}, {QStringLiteral("P"), p2}, {QStringLiteral("F"), f[1]}});
    // Two quotes of one supplier for one product. The newer one counts, so the quoted total is 4 x
    // 10.50 = 42; counting the older one as well would give 36 + 42 = 78.
    cota(c, p1, f[0], QStringLiteral("9.00"), QDate::currentDate().addDays(-10));
    cota(c, p1, f[0], QStringLiteral("10.50"), QDate::currentDate());
    cota(c, p1, f[1], QStringLiteral("11.00"));
    cota(c, p2, f[1], QStringLiteral("7.25"));
    cota(c, p2, f[2], QStringLiteral("8.00"));
    // A service quote whose line key equals a product code is no price of that product.
    cota(c, p1, f[2], QStringLiteral("99.00"), QDate::currentDate(), QStringLiteral("S"));

    const MapaCotacao m = prepara(Conjunto::ListaTP, c);
    ASSERT_EQ(m.Itens.size(), 2u);
    // The columns are looked up rather than assumed, and the three checks that follow stop the
    // test before a missing supplier's -1 is used as an index.
    const int k0 = slot(m, f[0]), k1 = slot(m, f[1]), k2 = slot(m, f[2]);
    ASSERT_GE(k0, 0);
    ASSERT_GE(k1, 0);
    ASSERT_GE(k2, 0);
    const MapaCotacao::Item &i1 = m.Itens[0];
    EXPECT_EQ(i1.precos[size_t(k0)].value<Decimal>(), Decimal::parse(u"10.5").value());
    EXPECT_TRUE(i1.ganhou[size_t(k0)]);
    EXPECT_EQ(i1.precos[size_t(k1)].value<Decimal>(), Decimal(11));
    EXPECT_FALSE(i1.ganhou[size_t(k1)]);
    // f[2] quoted this key as a service, so the product's cell stays an invalid QVariant instead
    // of a zero. Had the 99.00 been taken as a price, the supplier's quoted total would be 396
    // instead of 0.
    EXPECT_FALSE(i1.precos[size_t(k2)].isValid());
    EXPECT_EQ(m.Itens[1].precos[size_t(k1)].value<Decimal>(), Decimal::parse(u"7.25").value());
    EXPECT_TRUE(m.Itens[1].ganhou[size_t(k1)]);

    EXPECT_EQ(m.Slots[size_t(k0)].cotado, Decimal(42));
    EXPECT_EQ(m.Slots[size_t(k0)].ganho, Decimal(42));
    // 4 x 11.00 gives 44. The 7.25 quoted for the second product adds nothing, because that line
    // has no authorised quantity, and for the same reason the supplier has won 0 although it is
    // the chosen one there.
    EXPECT_EQ(m.Slots[size_t(k1)].cotado, Decimal(44));
    EXPECT_EQ(m.Slots[size_t(k1)].ganho, Decimal(0));
    EXPECT_EQ(m.Slots[size_t(k2)].cotado, Decimal(0));
    EXPECT_EQ(m.TotalGeral, Decimal(42));

    TListaTP rel(Conjunto::ListaTP, a.sgbd->TransZelva(), a.dados.get());
    rel.NumeroPedido = c;
    const ReportDocument doc = rel.prepare();
    // The report's elements number the columns from 1 while the slots count from 0, hence the
    // added one. The chosen supplier's price stands out in bold italic, and a losing price has
    // neither style.
    const ReportItem *ganho = item(doc, QStringLiteral("Preco%1").arg(k0 + 1), QStringLiteral("10,50"));
    ASSERT_NE(ganho, nullptr);
    EXPECT_TRUE(ganho->font.bold && ganho->font.italic);
    const ReportItem *outro = item(doc, QStringLiteral("Preco%1").arg(k1 + 1), QStringLiteral("11,00"));
    ASSERT_NE(outro, nullptr);
    EXPECT_FALSE(outro->font.bold || outro->font.italic);
    EXPECT_NE(item(doc, QStringLiteral("TotalCotado%1").arg(k0 + 1), QStringLiteral("42,00")), nullptr);
    EXPECT_NE(item(doc, QStringLiteral("TotalCotado%1").arg(k1 + 1), QStringLiteral("44,00")), nullptr);
    EXPECT_NE(item(doc, QStringLiteral("CompraTotal"), QStringLiteral("42,00")), nullptr);
    EXPECT_TRUE(textos(doc).contains(QStringLiteral("Observação: Os preços estão listados por valores unitários")));
}

// Quotes a thousandth apart print apart, with the decimals they hold; every price of the map
// with as many decimals as the most precise one, and the last purchase's column likewise.
// Every page set, the first one included, prints the quotation's date after "Data:".
TEST_F(TListaTPTest, EveryPageSetHeadsItsPagesWithTheQuotationsDate)
{
    const qint64 c = criaCotacao();
    // A fixed day stored in PEDIDO.DATA. The map is prepared with the current date as its
    // argument, so finding this day in the heading shows that it comes from the quotation.
    const QDate dia(2026, 12, 17);
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET DATA = :D WHERE NUMERO = :C"),
            {{QStringLiteral("D"), dia}, {QStringLiteral("C"), c}});
    const qint64 p = produto(0);
    linha(c, p, QStringLiteral("2"));
    const std::vector<int> f = fornecedores(8, QStringLiteral("D"));
    for (int forn : f)
        cota(c, p, forn, QStringLiteral("10"));
    Saidas saidas;
    ImpressaoMapaCotacao mapa = impressao(saidas);
    // Eight suppliers make two page sets, and a quotation without service lines adds no service
    // map, so the count of sets and the count of documents agree here.
    ASSERT_EQ(mapa.Imprime(c, {}), 2);
    ASSERT_EQ(saidas.docs.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ReportPage &pagina = saidas.docs[i].pages.front();
        EXPECT_TRUE(pagina.texts(BandType::PageHeader).contains(QStringLiteral("Data:")));
        EXPECT_TRUE(pagina.texts(BandType::PageHeader).contains(dia.toString(QStringLiteral("dd/MM/yyyy"))))
            << pagina.texts(BandType::PageHeader).join(u'|').toStdString();
        EXPECT_EQ(prepara(i == 0 ? Conjunto::ListaTP : Conjunto::ListaTP1, c).Data, dia);
    }
}

TEST_F(TListaTPTest, PricesPrintWithTheDecimalsTheyHoldTheSameInEveryRow)
{
    const std::vector<int> f = fornecedores(3, QStringLiteral("D"));
    const qint64 c = criaCotacao();
    const qint64 p1 = produto(0), p2 = produto(1);
    linha(c, p1, QStringLiteral("1000"), QStringLiteral("0.08"), {}, f[1]);
    // The second line is priced with one decimal and the first with three, so a format chosen row
    // by row would print the prices with different widths.
    linha(c, p2, QStringLiteral("2"), QStringLiteral("12.5"), {}, f[0]);
    cota(c, p1, f[0], QStringLiteral("0.085"));
    cota(c, p1, f[1], QStringLiteral("0.080"));
    cota(c, p1, f[2], QStringLiteral("0.072"));
    cota(c, p2, f[0], QStringLiteral("12.5"));
    cota(c, p2, f[1], QStringLiteral("78"));
    // The last purchase column finds its precision apart from the quotes: 0.0855 needs four
    // decimals, so 78 prints there as "78,0000", while the same value among the quotes prints as
    // "78,000".
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET PRECOULTCOMPRA = 0.0855 WHERE NUMERO = :P"), {{QStringLiteral("P"), p1}});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET PRECOULTCOMPRA = 78 WHERE NUMERO = :P"), {{QStringLiteral("P"), p2}});

    TListaTP rel(Conjunto::ListaTP, a.sgbd->TransZelva(), a.dados.get());
    rel.NumeroPedido = c;
    const ReportDocument doc = rel.prepare();
    const MapaCotacao m = prepara(Conjunto::ListaTP, c);
    // A supplier without a column gives slot -1 and so the element name "Preco0", which none of
    // the numbered columns has. The lookup then ends in a null pointer and a failed expectation
    // rather than a crash.
    auto preco = [&](int forn, const char *texto) {
        return item(doc, QStringLiteral("Preco%1").arg(slot(m, forn) + 1), QString::fromUtf8(texto));
    };
    for (const auto &[forn, texto] : std::vector<std::pair<int, const char *>>{
             {f[0], "0,085"}, {f[1], "0,080"}, {f[2], "0,072"}, {f[0], "12,500"}, {f[1], "78,000"}})
        EXPECT_NE(preco(forn, texto), nullptr) << texto << " | " << textos(doc).join(u'|').toStdString();
    const QStringList todos = textos(doc);
    EXPECT_TRUE(todos.contains(QStringLiteral("0,0855"))) << todos.join(u'|').toStdString();
    EXPECT_TRUE(todos.contains(QStringLiteral("78,0000"))) << todos.join(u'|').toStdString();
    // The list is searched for a whole text, so "0,080" does not count as a match for "0,08".
    EXPECT_FALSE(todos.contains(QStringLiteral("0,08"))) << "0,085 and 0,080 never print alike";
}

TEST_F(TListaTPTest, UnnamedSupplierKeepsItsSlotHeadedByItsCode)
{
    const std::vector<int> f = fornecedores(2, QStringLiteral("N"));
    const int semNome = f[1] + 1000000; // not in the register: ranks last
    // Two ways to lack a name: f[0] is registered with an empty one, and `semNome` has no register
    // row at all. Both must keep their column, because dropping one would also lose its prices
    // from the map.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET NOME = '' WHERE FORNECEDOR = :F"), {{QStringLiteral("F"), f[0]}});
    const qint64 c = criaCotacao();
    const qint64 p = produto(0);
    linha(c, p, QStringLiteral("2"), {}, {}, semNome);
    cota(c, p, f[0], QStringLiteral("3"));
    cota(c, p, f[1], QStringLiteral("4"));
    cota(c, p, semNome, QStringLiteral("5"));

    const MapaCotacao m = prepara(Conjunto::ListaTP, c);
    EXPECT_EQ(titulos(m), (QStringList{QString::number(f[0]), QStringLiteral("FORNECEDOR N02"), QString::number(semNome),
                                       {}, {}, {}, {}}));
    // `semNome` has the highest of the three codes and so takes index 2. As the chosen supplier at
    // 5 for 2 units it has won 10, which is also the quotation's total.
    EXPECT_EQ(m.Itens[0].precos[2].value<Decimal>(), Decimal(5));
    EXPECT_TRUE(m.Itens[0].ganhou[2]);
    EXPECT_EQ(m.Slots[2].ganho, Decimal(10));
    EXPECT_EQ(m.TotalGeral, Decimal(10));
}

TEST_F(TListaTPTest, BlankFormAndHiddenStockHeadingsPrintItemsWithoutPricesOrTotals)
{
    const std::vector<int> f = fornecedores(2, QStringLiteral("B"));
    const qint64 c = criaCotacao();
    const qint64 p = produto(0);
    // The line has a quantity, a chosen supplier and quotes, so the empty columns below come from
    // the two switches and not from missing data.
    linha(c, p, QStringLiteral("6"), {}, {}, f[0]);
    cota(c, p, f[0], QStringLiteral("12.34"));
    cota(c, p, f[1], QStringLiteral("13.00"));

    TListaTP rel(Conjunto::ListaTP, a.sgbd->TransZelva(), a.dados.get());
    rel.NumeroPedido = c;
    rel.SemFornecedor(true);
    rel.ImprimirSemEstoques(true);
    const QStringList t = textos(rel.prepare());
    const QString nome = le(a.dbs.zelva(), QStringLiteral("SELECT TRIM(A_NOME) FROM PRODUTOS WHERE NUMERO = :P"), {{QStringLiteral("P"), p}}).toString();
    // The name is compared as a prefix because the printed description may go on with the packing
    // unit after it.
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [&](const QString &s) { return s.startsWith(nome); })) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QString::number(p)));
    // Texts are compared whole, so the absence of "Total" says nothing about "Total Cotado", and
    // each heading has to be listed by itself.
    for (const QString &fora : {QStringLiteral("FORNECEDOR B01"), QStringLiteral("12,34"), QStringLiteral("13,00"),
                                QStringLiteral("Total Cotado"), QStringLiteral("Total Ganho"), QStringLiteral("Compra Total"),
                                QStringLiteral("Estoques"), QStringLiteral("Total")})
        EXPECT_FALSE(t.contains(fora)) << fora.toStdString();
}

TEST_F(TListaTPTest, DescriptionCarriesThePackingUnitOrTheSetsDefaultName)
{
    executa(a.dbs.zelva(), QStringLiteral("UPDATE MEDIDAS SET NOME = 'CAIXA' WHERE UNIDADE = :U"), {{QStringLiteral("U"), unidade}});
    const qint64 comUnidade = novoProduto(QStringLiteral("DIPIRONA 1G"), classeA, grupo1);
    const qint64 semUnidade = novoProduto(QStringLiteral("GAZE ESTERIL"), classeB, grupo3, false);
    // The full name differs from the short one by a suffix, which makes visible which of the two
    // columns a description was taken from.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET NOMECOMPLETO = A_NOME || ' COMPLETO' WHERE NUMERO IN (:A, :B)"),
            {{QStringLiteral("A"), comUnidade}, {QStringLiteral("B"), semUnidade}});
    const qint64 c = criaCotacao();
    linha(c, comUnidade, QStringLiteral("1"));
    linha(c, semUnidade, QStringLiteral("1"));

    // With a packing unit, `nomeCompleto` picks the name and the unit follows after a comma.
    // Without one the page set decides: ListaTP prints the short name even when the full one is
    // asked for, and ListaTP2 the full name even when it is not.
    struct Caso {
        Conjunto conjunto;
        bool nomeCompleto;
        QString comUnidade, semUnidade;
    } casos[] = {
        {Conjunto::ListaTP, true, "DIPIRONA 1G COMPLETO, CAIXA", "GAZE ESTERIL"},
        {Conjunto::ListaTP, false, "DIPIRONA 1G, CAIXA", "GAZE ESTERIL"},
        {Conjunto::ListaTP1, false, "DIPIRONA 1G, CAIXA", "GAZE ESTERIL"},
        {Conjunto::ListaTP2, false, "DIPIRONA 1G, CAIXA", "GAZE ESTERIL COMPLETO"},
        {Conjunto::ListaTP3, true, "DIPIRONA 1G COMPLETO, CAIXA", "GAZE ESTERIL COMPLETO"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(int(caso.conjunto));
        const MapaCotacao m = prepara(caso.conjunto, c, caso.nomeCompleto);
        ASSERT_EQ(m.Itens.size(), 2u);
        EXPECT_EQ(m.Itens[0].descricao, caso.comUnidade);
        EXPECT_EQ(m.Itens[1].descricao, caso.semUnidade);
    }
}

TEST_F(TListaTPTest, ConsumptionIsTheMonthlyAverageOfTheLastNinetyDays)
{
    const qint64 c = criaCotacao();
    const qint64 p = novoProduto(QStringLiteral("SORO FISIOLOGICO"), classeA, grupo2);
    linha(c, p, QStringLiteral("1"));
    const QDate hoje = QDate::currentDate();
    // The two issues inside the window add up to 30, and 30 over three months gives 10. Counting
    // the one 120 days back would give 70 / 3, and counting the adjustment 80 / 3, so either
    // mistake shows.
    saida(p, QStringLiteral("20"), QStringLiteral("1"), hoje.addDays(-5));
    saida(p, QStringLiteral("10"), QStringLiteral("1"), hoje.addDays(-80));
    saida(p, QStringLiteral("40"), QStringLiteral("1"), hoje.addDays(-120)); // outside the 90 days
    saida(p, QStringLiteral("50"), QStringLiteral("9"), hoje.addDays(-3)); // stock adjustment

    for (Conjunto k : {Conjunto::ListaTP, Conjunto::ListaTP2, Conjunto::ListaTP3})
        EXPECT_EQ(prepara(k, c).Itens[0].consumo.value<Decimal>(), Decimal(10)) << int(k);
    EXPECT_FALSE(prepara(Conjunto::ListaTP1, c).Itens[0].consumo.isValid()) << "the second set has no consumption column";
}

TEST_F(TListaTPTest, OnlyTheFirstSetToleratesAFailingConsumptionQuery)
{
    // The division by zero lets the procedure compile and fail when it runs, so the error arises
    // while the consumption is being read.
    executa(a.dbs.zelva(), QStringLiteral("ALTER PROCEDURE RELENTRACONSUMO (INICIO DATE, FINAL DATE, TIPO1 INTEGER, TIPO2 INTEGER, "
                           "STOK VARCHAR(10)) RETURNS (CODIGOMM INTEGER, QTDECONS NUMERIC(18,4)) AS "
                           "BEGIN CODIGOMM = 1 / 0; SUSPEND; END"), {});
    const qint64 c = criaCotacao();
    linha(c, produto(0), QStringLiteral("1"));
    // The first set keeps its item and leaves the consumption invalid, so the map can still be
    // printed. ListaTP2 passes the same failure on to its caller as a DbError.
    const MapaCotacao primeiro = prepara(Conjunto::ListaTP, c);
    ASSERT_EQ(primeiro.Itens.size(), 1u);
    EXPECT_FALSE(primeiro.Itens[0].consumo.isValid());
    MapaCotacao terceiro(Conjunto::ListaTP2, a.sgbd->TransZelva());
    EXPECT_THROW(terceiro.prepara(c, false, QDate::currentDate()), DbError);
}

TEST_F(TListaTPTest, ServiceMapPricesServiceLinesByTheirQuantity)
{
    // Eight product suppliers with lower codes would leave a service supplier no column.
    const std::vector<int> f = fornecedores(8, QStringLiteral("S"));
    const int prestador = cadastro(QStringLiteral("CLINICA DE ENGENHARIA"));
    const qint64 c = criaCotacao();
    const qint64 p = produto(0);
    linha(c, p, QStringLiteral("1"));
    for (int forn : f)
        cota(c, p, forn, QStringLiteral("1"));
    const qint64 s = servico(c, QStringLiteral("MANUTENÇÃO DA AUTOCLAVE"), QStringLiteral("3"), prestador);
    cota(c, s, prestador, QStringLiteral("200"), QDate::currentDate(), QStringLiteral("S"));

    // The service map ranks the service suppliers by themselves: the clinic heads the first column
    // despite the eight lower codes, and the product line is not among the items.
    const MapaCotacao m = prepara(Conjunto::ListaTPServ, c);
    EXPECT_EQ(titulos(m).value(0), QStringLiteral("CLINICA DE ENGENHARIA"));
    ASSERT_EQ(m.Itens.size(), 1u);
    EXPECT_EQ(m.Itens[0].descricao, QStringLiteral("MANUTENÇÃO DA AUTOCLAVE"));
    EXPECT_EQ(m.Itens[0].precos[0].value<Decimal>(), Decimal(200));
    EXPECT_TRUE(m.Itens[0].ganhou[0]);
    EXPECT_FALSE(m.Itens[0].qtde.isValid());
    // The total is 3 x 200 = 600. The line's own quantity enters it although the item's `qtde`
    // stays invalid, so a change must not take the factor from that field.
    EXPECT_EQ(m.Slots[0].ganho, Decimal(600));
    EXPECT_EQ(m.TotalGeral, Decimal(600));
}

TEST_F(TListaTPTest, QuotationWithoutLinesProducesNothing)
{
    const qint64 c = criaCotacao();
    Saidas saidas;
    ImpressaoMapaCotacao mapa = impressao(saidas);
    EXPECT_EQ(mapa.Imprime(c, {.direto = true}), 0);
    EXPECT_TRUE(saidas.docs.empty());

    // Service lines only: the service map alone, previewed even with "Direto p/ Impressora".
    servico(c, QStringLiteral("LAVANDERIA"), QStringLiteral("1"));
    // The return value counts product page sets, so it is 0 here even though one document is
    // handed out. A caller cannot read 0 as "nothing was produced".
    EXPECT_EQ(mapa.Imprime(c, {.direto = true}), 0);
    EXPECT_EQ(saidas.identificadores(), QStringList{QStringLiteral("ListaTPServ")});
    EXPECT_EQ(saidas.impressos, std::vector<bool>{false});
}

TEST_F(TListaTPTest, ArchiveModeStoresOnePdfDocumentPerPageSetAndPrintsNothing)
{
    const std::vector<int> f = fornecedores(16, QStringLiteral("A"));
    const qint64 c = criaCotacao();
    const qint64 p = produto(0);
    linha(c, p, QStringLiteral("2"), {}, {}, f[0]);
    for (int forn : f)
        cota(c, p, forn, QStringLiteral("5"));

    // The map receives a pointer to this transaction, so it is declared first and outlives the
    // map.
    Transaction imagens(a.dbs.imagens());
    QTemporaryDir pasta;
    Saidas saidas;
    ImpressaoMapaCotacao mapa = impressao(saidas, &imagens);
    mapa.pasta = pasta.path();
    mapa.wSalvaNoGED = true;
    // Sixteen suppliers give three parts. `direto` asks for the printer, but archiving takes
    // precedence and no document reaches `saida`.
    EXPECT_EQ(mapa.Imprime(c, {.direto = true}), 3);
    EXPECT_FALSE(mapa.wSalvaNoGED) << "the request covers one run";
    EXPECT_TRUE(saidas.docs.empty());

    const QString tipo = QStringLiteral("CONTACAO") + QString::number(c);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const QString arquivo = QStringLiteral("MAPA DE COTAÇÃO%1(parte%2).pdf").arg(c).arg(k);
        EXPECT_TRUE(QFile::exists(QDir(pasta.path()).filePath(arquivo)));
        // Stored under the image store's rules for names.
        const QString nome = ImageStore::normalizaNome(ImpressaoMapaCotacao::NomeDocumento(c, k)).toUpper();
        const QByteArray pdf = le(a.dbs.imagens(), QStringLiteral("SELECT IMAGEM FROM IMAGENS WHERE TIPO = :T AND NOME = :N AND EXTENSAO = 'PDF'"),
                                  {{QStringLiteral("T"), tipo}, {QStringLiteral("N"), nome}})
                                   .toByteArray();
        EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(20).toStdString();
    }
    // The loop shows that the three expected parts exist; the count adds that the quotation got no
    // further document, such as a service map.
    EXPECT_EQ(le(a.dbs.imagens(), QStringLiteral("SELECT COUNT(*) FROM IMAGENS WHERE TIPO = :T"), {{QStringLiteral("T"), tipo}})
                  .toInt(),
              3);
}

TEST_F(TListaTPTest, ArchivedPartThatCannotBeWrittenIsToldAndNotStored)
{
    const std::vector<int> f = fornecedores(8, QStringLiteral("E"));
    const qint64 c = criaCotacao();
    const qint64 p = produto(0);
    linha(c, p, QStringLiteral("1"));
    for (int forn : f)
        cota(c, p, forn, QStringLiteral("5"));

    Transaction imagens(a.dbs.imagens());
    QTemporaryDir pasta;
    // The prompter is not handed to the map. It has to exist before Imprime runs so that the error
    // message lands in `shown`.
    ScriptedPrompter prompter;
    Saidas saidas;
    ImpressaoMapaCotacao mapa = impressao(saidas, &imagens);
    mapa.pasta = pasta.path();
    // A folder standing where the first part's file should go: that part cannot be written.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("MAPA DE COTAÇÃO%1(parte1).pdf").arg(c)));
    mapa.wSalvaNoGED = true;
    // The failed part still counts as a page set and does not stop the run: 2 is returned and the
    // second part is archived.
    EXPECT_EQ(mapa.Imprime(c, {}), 2);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("(parte1).pdf"))) << prompter.shown[0].text.toStdString();
    const QString tipo = QStringLiteral("CONTACAO") + QString::number(c);
    // LIST joins the names of the matching rows into one text, so equality with the second part's
    // name also proves that the first part left no row.
    EXPECT_EQ(le(a.dbs.imagens(), QStringLiteral("SELECT LIST(NOME) FROM IMAGENS WHERE TIPO = :T"), {{QStringLiteral("T"), tipo}})
                  .toString(),
              ImageStore::normalizaNome(ImpressaoMapaCotacao::NomeDocumento(c, 2)).toUpper());
}

} // namespace
