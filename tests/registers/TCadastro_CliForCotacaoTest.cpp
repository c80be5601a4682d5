/*
 * Takes a supplier's price quotation out to a spreadsheet and back: the product links are
 * exported, and answered sheets are imported into the same links. SetUp creates the supplier with
 * three links of known old values and keeps a fourth product unlinked. A test usually writes an
 * answer with resposta, imports it through the register that tela opens, and reads the link back
 * as one text with vinculo. The import works row by row, so a failing row leaves the rows before
 * it saved and those after it untouched.
 */
#include "CliForAmbiente.h"

#include "data/Query.h"
#include "report/XlsxReader.h"
#include "report/XlsxRenderer.h"
#include "report/ZipAMao.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

namespace {

// A supplier with three priced product links, and the sheets that go to it and come back.
class CliForCotacaoTest : public CliForAmbiente {
protected:
    struct Item {
        qint64 produto;
        QString nome;
        QString unidade;
    };
    // The base SetUp must run first, since it prepares the databases used here. The three links
    // are inserted after the reading transaction has ended.
    void SetUp() override
    {
        CliForAmbiente::SetUp();
        fornecedor = criaParceiro(QStringLiteral("DISTRIBUIDORA BETA"));
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        // The products are taken in name order, the order in which the export test expects them in
        // the sheet, so an index in itens is also a row position.
        q.setSql(QStringLiteral("SELECT FIRST 4 P.NUMERO, P.A_NOME, M.NOME FROM PRODUTOS P "
                                "JOIN MEDIDAS M ON (M.UNIDADE = P.COD_EMBALAGEM) ORDER BY P.A_NOME"));
        for (q.open(); !q.eof(); q.next())
            itens.push_back({q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
        tr.commit();
        // The tests index up to itens[3], so a database with fewer products must stop here.
        ASSERT_EQ(itens.size(), 4u);
        // Item i gets REFi, CX and this price, with an old date, ATIVO 'N' and PEDIDO 5. An import
        // changes these columns, so an untouched link is recognised by its old values.
        const double precos[] = {10.0, 20.0, 30.0};
        for (int i = 0; i < 3; ++i)
            executa(a.dbs.zelva(), QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, REFERENCIA, APR, PRECO, "
                                            "DATA, ATIVO, PEDIDO) VALUES (0, %1, %2, 'REF%3', 'CX', %4, "
                                            "'2020-01-01', 'N', 5)")
                                 .arg(itens[i].produto)
                                 .arg(fornecedor)
                                 .arg(i)
                                 .arg(precos[i]));
    }
    QString arquivo(const QString &nome) const { return dir.filePath(nome); }
    // One answered row: order, code, name, brand, presentation, quantities, price.
    static QVariantList linha(int ordem, const QVariant &codigo, const QString &nome, const QVariant &preco,
                              const QString &marca = {}, const QString &apr = {})
    {
        // The price is the eighth cell. The two quantities are fixed because the tests do not
        // check them.
        return {QString::number(ordem), codigo, nome, marca, apr, QStringLiteral("10"), QStringLiteral("10"), preco};
    }
    // Writes an answer sheet and returns its path. The file name is fixed, so a second call
    // replaces the first sheet, which must have been imported by then.
    QString resposta(const QList<QVariantList> &itensRespondidos)
    {
        // Title, blank row and heading take rows 1 to 3, so the first product is on row 4 and the
        // second on row 5, the row number that an error message must name.
        QList<QVariantList> linhas{{QStringLiteral("****Solicitação de Cotação de Preço****")}, {}, {QStringLiteral("Ordem")}};
        linhas += itensRespondidos;
        const QString f = arquivo(QStringLiteral("resposta.xlsx"));
        EXPECT_TRUE(XlsxRenderer::renderRows(linhas, f).ok);
        return f;
    }
    // Returns the link as reference, presentation, price, active flag, quotation number and H for
    // today's date or A for another. A null reference or presentation would make the whole text
    // null, so a result such as ||7.00 means empty strings and not nulls.
    QString vinculo(qint64 produto)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT TRIM(REFERENCIA) || '|' || APR || '|' || CAST(PRECO AS NUMERIC(18,2)) "
                                          "|| '|' || ATIVO || '|' || COALESCE(PEDIDO, 0) || '|' || "
                                          "IIF(DATA = CURRENT_DATE, 'H', 'A') FROM VINCULO "
                                          "WHERE FORNECEDOR = %1 AND PRODUTO = %2")
                                   .arg(fornecedor)
                                   .arg(produto))
            .toString();
    }
    // Opens the register on the supplier with the products page showing, so its list is open
    // before an export or import.
    TCadastro_CliFor &tela()
    {
        TCadastro_CliFor &t = abre();
        EXPECT_TRUE(t.AbreFornecedor(fornecedor));
        t.PageControl1Change(TCadastro_CliFor::PaginaProdutos);
        return t;
    }

    QTemporaryDir dir;
    qint64 fornecedor = 0;
    std::vector<Item> itens;
};

TEST_F(CliForCotacaoTest, ExportaPlanilhaComESemPreco)
{
    TCadastro_CliFor &t = tela();
    ASSERT_EQ(t.Produtos.recordCount(), 3);
    // The links have no discount, so the net value equals the first link's price.
    EXPECT_DOUBLE_EQ(t.Produtos.fieldByName("LIQUIDO").asFloat(), 10.0);

    ASSERT_TRUE(t.BotaoExportarClick(arquivo(QStringLiteral("sem.xlsx"))));
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Processo concluido com sucesso!")});
    const XlsxReader::Sheet s = XlsxReader::readFirstSheet(arquivo(QStringLiteral("sem.xlsx")));
    ASSERT_TRUE(s.ok) << s.message.toStdString();
    // The rows list counts from 0 while cell() counts from 1: rows.value(3) and cell(4, 1) lie on
    // the same row.
    EXPECT_EQ(s.rows.value(0), QStringList{QStringLiteral("****Solicitação de Cotação de Preço****")});
    EXPECT_EQ(s.rows.value(2), (QStringList{"Ordem", "Codigo", "Produto", "Marca", "Apresentação", "Qtde Solicitada",
                                            "Qtde Fornecida", "Valor"}));
    // Without prices a product row ends after seven cells: the quantities hold the filler xXx and
    // the Valor column has no cell at all.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.rows.value(3 + i), (QStringList{QString::number(i + 1), QString::number(itens[i].produto),
                                                    itens[i].nome, QStringLiteral("REF%1").arg(i), itens[i].unidade,
                                                    "xXx", "xXx"}))
            << i;
    // The fourth product has no link to this supplier, so the sheet ends after three rows of
    // heading and three of products.
    EXPECT_TRUE(s.cell(7, 1).isEmpty());
    EXPECT_EQ(s.rows.size(), 6);

    t.ComPreco = true;
    ASSERT_TRUE(t.BotaoExportarClick(arquivo(QStringLiteral("com.xlsx"))));
    const XlsxReader::Sheet c = XlsxReader::readFirstSheet(arquivo(QStringLiteral("com.xlsx")));
    EXPECT_EQ(c.cell(4, 8), u"10,00");
    EXPECT_EQ(c.cell(6, 8), u"30,00");

    // Cancelling the file choice stops silently.
    a.prompter.shown.clear();
    // An empty path is what a cancelled dialog returns. The call without a path is the one that
    // asks for it.
    a.prompter.files = {QString()};
    EXPECT_FALSE(t.BotaoExportarClick());
    EXPECT_TRUE(a.prompter.texts().isEmpty());
}

TEST_F(CliForCotacaoTest, ImportaPrecosRespondidos)
{
    // The rows cover a price as text with a decimal comma, as a number, empty, and as text with a
    // thousands point. The code comes once as text and otherwise as a number.
    const QString f = resposta({
        linha(1, QString::number(itens[0].produto), itens[0].nome, QStringLiteral("12,50"), QStringLiteral("MARCA X"),
              QStringLiteral("FR 10ML")),
        linha(2, itens[1].produto, itens[1].nome, 7.0),
        linha(3, itens[2].produto, itens[2].nome, QString()),
        // Not linked to this supplier: asked, and added with the default brand and presentation.
        linha(4, itens[3].produto, itens[3].nome, QStringLiteral("1.234,56")),
    });
    TCadastro_CliFor &t = tela();
    a.prompter.answers = {Prompter::mrYes};
    // Rows 1, 2 and 4 count; the one without a price is passed over.
    EXPECT_EQ(t.ImportaCotacao(88, f), 3);
    EXPECT_EQ(a.prompter.texts(), (QStringList{QStringLiteral("Produto não encontrado para esse fornecedor\rProduto: ")
                                                   + itens[3].nome + QStringLiteral("\rDeseja incluí-lo?"),
                                               QStringLiteral("Importação concluida com sucesso!")}));
    EXPECT_EQ(vinculo(itens[0].produto), u"MARCA X|FR 10ML|12.50|S|88|H");
    // The answer's empty brand and presentation replace the old REF1 and CX; they are not kept.
    EXPECT_EQ(vinculo(itens[1].produto), u"||7.00|S|88|H");
    // With no price in the sheet, the link keeps its old values, including its date and quotation
    // number.
    EXPECT_EQ(vinculo(itens[2].produto), u"REF2|CX|30.00|N|5|A");
    EXPECT_EQ(vinculo(itens[3].produto), u"Marca|Unidade|1234.56|S|88|H");
    // The quotation number serves one import and is cleared afterwards.
    EXPECT_EQ(t.NumeroCotacao, 0);

    // From the register's own button the quotation number stays as it was; a No skips the row.
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM VINCULO WHERE PRODUTO = %1").arg(itens[3].produto));
    a.prompter.shown.clear();
    a.prompter.answers = {Prompter::mrNo};
    // With no quotation number set, the links keep the 88 of the earlier import. The refused row
    // is not counted.
    EXPECT_EQ(t.BotaoImportarClick(f), 2);
    EXPECT_EQ(vinculo(itens[1].produto), u"||7.00|S|88|H");
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM VINCULO WHERE PRODUTO = %1").arg(itens[3].produto)), 0);
}

TEST_F(CliForCotacaoTest, ErroDeImportacaoParaNaLinhaEMantemAsAnteriores)
{
    const QString f = resposta({
        linha(1, itens[0].produto, itens[0].nome, QStringLiteral("11,00")),
        linha(2, itens[1].produto, itens[1].nome, QStringLiteral("doze")),
        linha(3, itens[2].produto, itens[2].nome, QStringLiteral("13,00")),
    });
    TCadastro_CliFor &t = tela();
    // Set before the import, as it ends up in PEDIDO of the rows that are saved.
    t.NumeroCotacao = 7;
    EXPECT_EQ(t.BotaoImportarClick(f), 1);
    ASSERT_EQ(a.prompter.texts().size(), 1);
    EXPECT_EQ(a.prompter.texts().first(),
              QStringLiteral("Erro ao importar arquivo Excel, favor verificar a estrutura do arquivo.\r'doze' não é um "
                             "valor válido\rProduto com erro: ")
                  + itens[1].nome);
    EXPECT_EQ(vinculo(itens[0].produto), u"||11.00|S|7|H");
    // The third row has a good price but comes after the failing one, so it is not reached.
    EXPECT_EQ(vinculo(itens[2].produto), u"REF2|CX|30.00|N|5|A");
    // The number is cleared after a failed import as well, so it cannot pass to the next one.
    EXPECT_EQ(t.NumeroCotacao, 0);

    // An unknown product code is refused by the link rule and stops the import the same way.
    const QString g = resposta({linha(1, 999999, QStringLiteral("INEXISTENTE"), QStringLiteral("1,00"))});
    a.prompter.shown.clear();
    a.prompter.answers = {Prompter::mrYes};
    EXPECT_EQ(t.BotaoImportarClick(g), 0);
    // Text 0 is the question about adding the product, 1 the link rule's refusal and 2 the import
    // error that names the product.
    EXPECT_EQ(a.prompter.texts().value(1), QStringLiteral("Produto não Cadastrado!"));
    EXPECT_TRUE(a.prompter.texts().value(2).endsWith(QStringLiteral("Produto com erro: INEXISTENTE")));

    // A sheet without product rows imports nothing and reports success.
    const QString vazia = resposta({});
    a.prompter.shown.clear();
    EXPECT_EQ(t.BotaoImportarClick(vazia), 0);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Importação concluida com sucesso!")});
}

// A price that is no number a purchase can carry (not finite, or past the twelve integer digits
// of a purchasing unit price), typed as text or stored as a number, stops the import at its row
// like any other bad price, naming the row; the rows before it stay saved.
TEST_F(CliForCotacaoTest, PrecoAbsurdoParaNaLinhaComONumeroDaLinha)
{
    // Each price comes with the text that the message quotes. Typed text is quoted as it stands,
    // while the stored number 1e30 appears as 1E+30. The last case has thirteen integer digits,
    // just past the limit.
    const struct {
        QVariant preco;
        const char *texto;
    } recusados[] = {
        {QStringLiteral("nan"), "nan"},
        {QStringLiteral("-inf"), "-inf"},
        {QStringLiteral("inf"), "inf"},
        {QStringLiteral("1e+30"), "1e+30"},
        {1e30, "1E+30"},
        {-1e30, "-1E+30"},
        {QStringLiteral("1.000.000.000.000,00"), "1.000.000.000.000,00"},
    };
    TCadastro_CliFor &t = tela();
    for (const auto &c : recusados) {
        SCOPED_TRACE(c.texto);
        const QString f = resposta({
            linha(1, itens[0].produto, itens[0].nome, QStringLiteral("11,00")),
            linha(2, itens[1].produto, itens[1].nome, c.preco),
        });
        a.prompter.shown.clear();
        // Set again in each round, because every import leaves it at 0.
        t.NumeroCotacao = 7;
        EXPECT_EQ(t.BotaoImportarClick(f), 1);
        EXPECT_EQ(a.prompter.texts(),
                  QStringList{QStringLiteral("Erro ao importar arquivo Excel, favor verificar a estrutura do arquivo.\r"
                                             "Linha 5: '%1' não é um preço aceito (o valor deve ser um número entre "
                                             "-999.999.999.999,99 e 999.999.999.999,99)\rProduto com erro: ")
                                  .arg(QString::fromLatin1(c.texto))
                              + itens[1].nome});
        // The first row is saved again in each round with the same values, while the second link
        // still has those of SetUp.
        EXPECT_EQ(vinculo(itens[0].produto), u"||11.00|S|7|H");
        EXPECT_EQ(vinculo(itens[1].produto), u"REF1|CX|20.00|N|5|A");
    }

    // The largest price of a purchase is still taken.
    const QString f = resposta({linha(1, itens[1].produto, itens[1].nome, QStringLiteral("999.999.999.999,99"))});
    a.prompter.shown.clear();
    EXPECT_EQ(t.BotaoImportarClick(f), 1);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Importação concluida com sucesso!")});
    // PEDIDO stays 5 because the last import of the loop cleared the quotation number and none was
    // set for this one.
    EXPECT_EQ(vinculo(itens[1].produto), u"||999999999999.99|S|5|H");
}

// A hostile sheet (a cell two billion rows down) is refused by the reader before the import
// touches a link, with the reader's message.
TEST_F(CliForCotacaoTest, PlanilhaHostilRecusadaSemImportar)
{
    const QString f = arquivo(QStringLiteral("hostil.xlsx"));
    // The row is given as raw XML, so that the sheet can hold a row number far beyond the
    // 1,048,576 rows of an xlsx sheet.
    ASSERT_TRUE(gravaPlanilhaAMao(f, "<row r=\"2000000000\"><c r=\"A2000000000\"><v>1</v></c></row>"));
    TCadastro_CliFor &t = tela();
    EXPECT_EQ(t.BotaoImportarClick(f), 0);
    ASSERT_EQ(a.prompter.texts().size(), 1);
    EXPECT_TRUE(a.prompter.texts().first().startsWith(QStringLiteral("A planilha tem uma célula fora dos limites do Excel")))
        << a.prompter.texts().first().toStdString();
    EXPECT_EQ(vinculo(itens[0].produto), u"REF0|CX|10.00|N|5|A");
}

// A supplier's answer saved by an older spreadsheet program as .xls (Excel 5) (products 1 and 2: a
// price typed as text with the decimal comma, and one typed as a number).
TEST_F(CliForCotacaoTest, ImportaPlanilhaXlsAntiga)
{
    const QString f = QDir(QStringLiteral(ZELVARO_CADASTROS_FIXTURES)).filePath(QStringLiteral("cotacao-respondida.xls"));
    // The reader takes the old format through the same call. Text keeps its comma, as in 4,75,
    // while a number is returned with a point, as in 9.5, so the import has to accept both.
    const XlsxReader::Sheet s = XlsxReader::readFirstSheet(f);
    ASSERT_TRUE(s.ok) << s.message.toStdString();
    EXPECT_EQ(s.cell(3, 4), u"Marca");
    EXPECT_EQ(s.cell(4, 8), u"4,75");
    EXPECT_EQ(s.cell(5, 8), u"9.5");

    // Both products are linked beforehand, so the import does not ask whether to add them. PEDIDO
    // is left out and no quotation number is set, which vinculo shows as 0.
    for (qint64 p : {1, 2})
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, REFERENCIA, APR, PRECO, "
                                        "DATA, ATIVO) VALUES (0, %1, %2, 'OLD', 'UN', 1, '2020-01-01', 'N')")
                             .arg(p)
                             .arg(fornecedor));
    TCadastro_CliFor &t = tela();
    EXPECT_EQ(t.BotaoImportarClick(f), 2);
    EXPECT_EQ(vinculo(1), u"MARCA XLS|FR|4.75|S|0|H");
    EXPECT_EQ(vinculo(2), u"||9.50|S|0|H");
}

} // namespace
