// The marketplace's answer, order and supplier files read into the quotation shown: each
// format on a small file, with the blocks that lack their closing line, zero prices and
// divisors, unknown suppliers and products, and the same answer read twice.

#include "purchasing/AmbienteBionexo.h"

#include "base/SilentAbort.h"
#include "data/ContagemDeComandos.h"
#include "purchasing/ImportacaoBionexo.h"

namespace {

using Importacao = AmbienteBionexo;

// Feeds small marketplace files to ImportacaoBionexo and checks the quotes, order quantities and
// suppliers that reach the database, together with the boxes shown. The import tests store a
// sample quotation, show it on the form, write a file and import it. ImportarXMLBionexo takes its
// format from BionexoXtr, which is set before the call to "F", "N" or empty, while
// ImportarXMLFornecedor goes by the file's name. How a file is split into lines matters, since
// several formats are read line by line. ponto punctuates a bare 14-digit CNPJ, 99888777000166
// becoming 99.888.777/0001-66, because files may carry either spelling.
QString ponto(const QString &cnpj)
{
    return cnpj.left(2) + u'.' + cnpj.mid(2, 3) + u'.' + cnpj.mid(5, 3) + u'/' + cnpj.mid(8, 4) + u'-' + cnpj.mid(12, 2);
}

// Valor takes the text after the tag up to the next tag or the end of the line, and gives an empty
// string when there is no tag. Numero accepts the comma as decimal separator and surrounding
// blanks; a dot makes the text no number, whether as in 2.5 or as a thousands separator in
// 1.234,5.
TEST(LeituraBionexo, ValorENumeroNoFormatoDoPrograma)
{
    EXPECT_EQ(ImportacaoBionexo::Valor(QStringLiteral("  <Cd_Produto>4711</Cd_Produto>")), QStringLiteral("4711"));
    EXPECT_EQ(ImportacaoBionexo::Valor(QStringLiteral("<A>x")), QStringLiteral("x"));
    EXPECT_EQ(ImportacaoBionexo::Valor(QStringLiteral("sem marca")), QString());
    struct Caso {
        const char *texto;
        const char *esperado; // nullptr: not a number
    };
    for (const Caso &c : {Caso{"12,5", "12.5"}, Caso{" 3 ", "3"}, Caso{"-0,25", "-0.25"}, Caso{"2.5", nullptr},
                          Caso{"1.234,5", nullptr}, Caso{"", nullptr}, Caso{"abc", nullptr}}) {
        const auto n = ImportacaoBionexo::Numero(QString::fromLatin1(c.texto));
        // The "-" stands in for a missing number, so a wrong refusal shows as a mismatch instead
        // of reading an empty optional.
        if (c.esperado)
            EXPECT_EQ(n ? n->toString() : QStringLiteral("-"), QString::fromLatin1(c.esperado)) << c.texto;
        else
            EXPECT_FALSE(n.has_value()) << c.texto;
    }
}

// Order format "F": a product takes the supplier of the block it stands in, and a block whose
// closing tag has no line of its own is passed over with a notice while the others are imported.
TEST_F(Importacao, OrdemFCadaProdutoComOFornecedorDoSeuBlocoEBlocoSemFechamentoIgnorado)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    const QString f = arquivo(QStringLiteral("ordem.xml"), {
        QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<Ordens>"),
        QStringLiteral("  <Ordem_Compra>"),
        QStringLiteral("    <Cd_Fornecedor>") + CnpjA + QStringLiteral("</Cd_Fornecedor>"),
        QStringLiteral("    <Cd_Produto>4711</Cd_Produto>"), QStringLiteral("    <Ds_Produto>Gaze</Ds_Produto>"),
        QStringLiteral("    <Ds_Marca>X</Ds_Marca>"), QStringLiteral("    <Cd_Unidade_Compra>CX</Cd_Unidade_Compra>"),
        QStringLiteral("    <Ds_Unidade_Compra>CAIXA COM 100 UNIDADES</Ds_Unidade_Compra>"),
        QStringLiteral("    <Qt_Embalagem>1</Qt_Embalagem>"), QStringLiteral("    <Qt_Produto>10</Qt_Produto>"),
        QStringLiteral("    <Ds_Obs></Ds_Obs>"), QStringLiteral("    <Vl_Preco_Produto>12.50</Vl_Preco_Produto>"),
        QStringLiteral("  </Ordem_Compra>"),
        QStringLiteral("  <Ordem_Compra>"),
        QStringLiteral("    <Cd_Fornecedor>") + CnpjB + QStringLiteral("</Cd_Fornecedor>"),
        QStringLiteral("    <Cd_Produto>0815</Cd_Produto>"), QStringLiteral("    <a/>"), QStringLiteral("    <b/>"),
        QStringLiteral("    <c/>"), QStringLiteral("    <Ds_Unidade_Compra>UN</Ds_Unidade_Compra>"), QStringLiteral("    <d/>"),
        QStringLiteral("    <Qt_Produto>3</Qt_Produto>"), QStringLiteral("    <e/>"),
        QStringLiteral("    <Vl_Preco_Produto>0</Vl_Preco_Produto>"),
        QStringLiteral("    <Cd_Produto>9999</Cd_Produto>"),
        QStringLiteral("  </Ordem_Compra>"),
        QStringLiteral("  <Ordem_Compra>"),
        QStringLiteral("    <Cd_Fornecedor>") + CnpjA + QStringLiteral("</Cd_Fornecedor>"),
        QStringLiteral("    <Cd_Produto>0815</Cd_Produto></Ordem_Compra>"),
        QStringLiteral("</Ordens>")});
    ImportacaoBionexo imp(t, *a.dados);
    imp.BionexoXtr = QStringLiteral("F");

    imp.ImportarXMLBionexo(f);

    // The unit is cut to 15 characters, "CAIXA COM 100 UNIDADES" leaving "CAIXA COM 100 U", and
    // the price's trailing zero is gone.
    EXPECT_EQ(cotacoesDe(c, p0), QStringList{QStringLiteral("%1/12.5/10/CAIXA COM 100 U/null").arg(fa)});
    // A price of zero is stored as a quote in this format, not skipped.
    EXPECT_EQ(cotacoesDe(c, p1), QStringList{QStringLiteral("%1/0/3/UN/null").arg(fb)});
    // One box in total: product 9999, which matches no line of the quotation, is passed over
    // without a message.
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown.at(0).text,
              QStringLiteral("O bloco <Ordem_Compra> da linha 28 não tem a linha de fechamento e foi ignorado."));
}

// In format "F" an unknown supplier ends the import with one message and no exception; the product
// that follows it gets no quote.
TEST_F(Importacao, OrdemFComFornecedorDesconhecidoParaComAMensagem)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    const QString f = arquivo(QStringLiteral("ordem.xml"), {
        QStringLiteral("<x>"), QStringLiteral("<Ordem_Compra>"), QStringLiteral("<Cd_Fornecedor>99000000000191</Cd_Fornecedor>"),
        QStringLiteral("<Cd_Produto>4711</Cd_Produto>"), QStringLiteral("</Ordem_Compra>"), QStringLiteral("</x>")});
    ImportacaoBionexo imp(t, *a.dados);
    imp.BionexoXtr = QStringLiteral("F");
    imp.ImportarXMLBionexo(f);
    EXPECT_TRUE(cotacoesDe(c, p0).isEmpty());
    EXPECT_EQ(a.prompter.texts(),
              QStringList{QStringLiteral("O fornecedor não existe, por favor verificar no cadastro CNPJ:99000000000191")});
}

// Builds an answer in format "N". Item 4711 has three replies: 12.50 with divisor 10, 7.00 with
// divisor 0, and one from an unregistered supplier. Item 0815 wraps its reply in an extra
// Respostas level and has no divisor. Item 1234 is not in the quotation and has no reply.
QStringList resposta(const QString &cnpjA, const QString &cnpjB)
{
    return {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
            QStringLiteral("<Itens_Requisicao>"),
            QStringLiteral("<Item><Id_Artigo>1</Id_Artigo><Cod_Produto>4711</Cod_Produto><Quantidade>10</Quantidade>"),
            QStringLiteral("<Resposta><CNPJ>") + cnpjA
                + QStringLiteral("</CNPJ><PRECO_UNITARIO>12.50</PRECO_UNITARIO><Campo_Extra><Nome>FATOR</Nome><Valor>10</Valor>"
                                 "</Campo_Extra></Resposta>"),
            QStringLiteral("<Resposta><CNPJ>") + cnpjB
                + QStringLiteral("</CNPJ><Preco_Unitario>7.00</Preco_Unitario><Campo_Extra><Nome>FATOR</Nome><Valor>0</Valor>"
                                 "</Campo_Extra></Resposta>"),
            QStringLiteral("<Resposta><CNPJ>99.000.000/0001-91</CNPJ><PRECO_UNITARIO>1</PRECO_UNITARIO></Resposta>"),
            QStringLiteral("</Item>"),
            QStringLiteral("<Item><Id_Artigo>2</Id_Artigo><Cod_Produto>0815</Cod_Produto><Quantidade>2</Quantidade>"),
            QStringLiteral("<Respostas><Resposta><CNPJ>") + cnpjB
                + QStringLiteral("</CNPJ><PRECO_UNITARIO>3.25</PRECO_UNITARIO></Resposta></Respostas>"),
            QStringLiteral("</Item>"),
            QStringLiteral("<Item><Id_Artigo>3</Id_Artigo><Cod_Produto>1234</Cod_Produto></Item>"),
            QStringLiteral("</Itens_Requisicao>")};
}

// Covers the ways a reply in format "N" can go: divided price, zero divisor, unknown supplier,
// unknown product, and a second reading of the same file.
TEST_F(Importacao, RespostaNDivideDivisorIgnoraZeroPerguntaDesconhecidoENaoRepete)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    // With this on, Cod_Produto is compared with the public code, which is why 4711 and 0815 find
    // their lines.
    t.PadraoSede = true;
    // Supplier A's CNPJ goes in punctuated and B's bare, so both spellings have to find their
    // supplier.
    const QString f = arquivo(QStringLiteral("resposta.xml"), resposta(ponto(CnpjA), CnpjB));
    ImportacaoBionexo imp(t, *a.dados);
    imp.BionexoXtr = QStringLiteral("N");
    // The first box is the zero divisor's notice, the second the question on the unknown supplier.
    a.prompter.answers = {Prompter::mrOk, Prompter::mrNo};

    imp.ImportarXMLBionexo(f);

    // 12.50 divided by the FATOR of 10 gives 1.25. B's reply to the same item left no quote
    // because its divisor is zero.
    EXPECT_EQ(cotacoesDe(c, p0), QStringList{QStringLiteral("%1/1.25/null/null/null").arg(fa)});
    // Without a FATOR field the price is taken as it stands.
    EXPECT_EQ(cotacoesDe(c, p1), QStringList{QStringLiteral("%1/3.25/null/null/null").arg(fb)});
    EXPECT_EQ(a.prompter.texts(),
              (QStringList{QStringLiteral("Produto Codigo: 4711, fornecedor CNPJ: %1: o divisor do preço é zero; a resposta "
                                          "foi ignorada.")
                               .arg(CnpjB),
                           QStringLiteral("Fornecedor CNPJ: 99.000.000/0001-91\rnão está cadastrado. Deseja cancelar a "
                                          "importação para cadastraar"),
                           QStringLiteral("Produto Codigo: 1234 não encontrado no pedido")}));
    // Resposta keeps what the file says, not what was stored: the item that was not found counts,
    // and so do the ignored and the unknown supplier's replies.
    ASSERT_EQ(imp.Resposta.Artigos.size(), 3);
    EXPECT_EQ(imp.Resposta.Artigos.at(0).respostas.size(), 3);
    EXPECT_EQ(imp.Resposta.Artigos.at(1).quantidade, QStringLiteral("2"));

    // The same answer again adds nothing; Yes to the unknown supplier ends the import there.
    a.prompter.shown.clear();
    // The question is whether to cancel, so Yes stops the import. It stops within the first item,
    // after supplier A's reply was read again, and the box about product 1234 does not appear: two
    // boxes instead of three.
    a.prompter.answers = {Prompter::mrOk, Prompter::mrYes};
    imp.ImportarXMLBionexo(f);
    EXPECT_EQ(cotacoesDe(c, p0).size(), 1);
    EXPECT_EQ(cotacoesDe(c, p1).size(), 1);
    EXPECT_EQ(a.prompter.texts().size(), 2) << a.prompter.texts().join(u'\n').toStdString();
}

// With PadraoSede off, Cod_Produto is the internal product number: p1 finds its line, and the
// public code 4711 is reported as not found.
TEST_F(Importacao, RespostaNSemPadraoSedeComparaONumeroInternoEArquivoInvalidoRecusado)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    t.PadraoSede = false;
    const QString f = arquivo(QStringLiteral("resposta.xml"), {
        QStringLiteral("<Itens>"),
        QStringLiteral("<Item><Cod_Produto>%1</Cod_Produto><Resposta><CNPJ>%2</CNPJ><PRECO_UNITARIO>2</PRECO_UNITARIO>"
                       "</Resposta></Item>").arg(p1).arg(CnpjA),
        QStringLiteral("<Item><Cod_Produto>4711</Cod_Produto></Item>"), QStringLiteral("</Itens>")});
    ImportacaoBionexo imp(t, *a.dados);
    imp.BionexoXtr = QStringLiteral("N");
    imp.ImportarXMLBionexo(f);
    EXPECT_EQ(cotacoesDe(c, p1), QStringList{QStringLiteral("%1/2/null/null/null").arg(fa)});
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Produto Codigo: 4711 não encontrado no pedido")});

    // Neither element is closed. The refusal must come as a box plus SilentAbort, on the same
    // importer that has just read a valid file.
    const QString quebrado = arquivo(QStringLiteral("quebrado.xml"), {QStringLiteral("<Itens>"), QStringLiteral("<Item>")});
    EXPECT_THROW(imp.ImportarXMLBionexo(quebrado), SilentAbort);
    EXPECT_TRUE(a.prompter.shown.back().text.startsWith(QStringLiteral("Arquivo XML inválido")));
}

// A file that is not well-formed XML gets the same refusal in the order ("F") and answer ("N")
// formats, and nothing of it is written: not even the complete order block of a truncated file.
TEST_F(Importacao, ArquivoXmlInvalidoRecusadoIgualNosFormatosFEN)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    // A block that would be imported on its own, so that an empty result shows the file was
    // refused before its blocks were used.
    const QStringList bloco{QStringLiteral("  <Ordem_Compra>"),
                            QStringLiteral("    <Cd_Fornecedor>") + CnpjA + QStringLiteral("</Cd_Fornecedor>"),
                            QStringLiteral("    <Cd_Produto>4711</Cd_Produto>"), QStringLiteral("    <a/>"),
                            QStringLiteral("    <b/>"), QStringLiteral("    <c/>"),
                            QStringLiteral("    <Ds_Unidade_Compra>CX</Ds_Unidade_Compra>"), QStringLiteral("    <d/>"),
                            QStringLiteral("    <Qt_Produto>2</Qt_Produto>"), QStringLiteral("    <e/>"),
                            QStringLiteral("    <Vl_Preco_Produto>1.50</Vl_Preco_Produto>"), QStringLiteral("  </Ordem_Compra>")};
    // The first two files contain the complete block and break after it, one by ending early and
    // the other by closing Ordens as Ordem. The last two have no XML element at all.
    const struct {
        const char *caso;
        QStringList linhas;
    } casos[] = {
        {"truncated after a complete block", QStringList{QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<Ordens>")}
                                                 + bloco + QStringList{QStringLiteral("  <Ordem_Compra>")}},
        {"tags that do not match", QStringList{QStringLiteral("<Ordens>")} + bloco + QStringList{QStringLiteral("</Ordem>")}},
        {"not XML", {QStringLiteral("Cd_Fornecedor;Cd_Produto;Qt_Produto"), CnpjA + QStringLiteral(";4711;2")}},
        {"empty", {}},
    };
    ImportacaoBionexo imp(t, *a.dados);
    for (const auto &caso : casos) {
        const QString f = arquivo(QStringLiteral("ordem.xml"), caso.linhas);
        QStringList textos;
        // Both formats read the same file, and their messages are collected in this order so that
        // the two texts can be compared with each other, line number included.
        for (const char *formato : {"N", "F"}) {
            imp.BionexoXtr = QString::fromLatin1(formato);
            a.prompter.shown.clear();
            EXPECT_THROW(imp.ImportarXMLBionexo(f), SilentAbort) << caso.caso << ", " << formato;
            ASSERT_EQ(a.prompter.shown.size(), 1u) << caso.caso << ", " << formato;
            // Malformed XML is reported as an error, whereas an unusable supplier list further
            // down is a warning.
            EXPECT_EQ(a.prompter.shown.at(0).kind, Prompter::Kind::Error) << caso.caso << ", " << formato;
            textos << a.prompter.shown.at(0).text;
        }
        EXPECT_TRUE(textos.at(0).startsWith(QStringLiteral("Arquivo XML inválido (linha "))) << caso.caso;
        EXPECT_EQ(textos.at(1), textos.at(0)) << caso.caso;
        EXPECT_TRUE(cotacoesDe(c, p0).isEmpty()) << caso.caso;
    }
}

// With BionexoXtr empty the file brings its suppliers first and its items after. Suppliers not yet
// registered are created, registered ones are left alone, and among several replies to one item
// the last one becomes the quote.
TEST_F(Importacao, FornecedoresEItensCriaFornecedorNovoEFicaComAUltimaResposta)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    const QString novo = QStringLiteral("99888777000166");
    const QString f = arquivo(QStringLiteral("respostas.xml"), {
        QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<Cotacao>"),
        QStringLiteral("<Fornecedores>"),
        QStringLiteral("<Fornecedor>"), QStringLiteral("<CNPJ>%1</CNPJ>").arg(ponto(novo)),
        QStringLiteral("<Faturamento_Minimo>350.75</Faturamento_Minimo>"),
        QStringLiteral("<Razao_Social>Distribuidora Hospitalar Nova Esperança de Produtos Médicos e Farmacêuticos Ltda</Razao_Social>"),
        QStringLiteral("</Fornecedor>"),
        QStringLiteral("<Fornecedor>"), QStringLiteral("<CNPJ>%1</CNPJ>").arg(ponto(CnpjA)),
        QStringLiteral("<Razao_Social>Outro nome</Razao_Social>"), QStringLiteral("</Fornecedor>"),
        QStringLiteral("</Fornecedores>"),
        QStringLiteral("<Item>"), QStringLiteral("<Id_Artigo>1</Id_Artigo>"), QStringLiteral("<Cod_Produto>4711</Cod_Produto>"),
        QStringLiteral("<Quantidade>10</Quantidade>"),
        QStringLiteral("<Resposta>"), QStringLiteral("<CNPJ>%1</CNPJ>").arg(ponto(CnpjA)),
        QStringLiteral("<Embalagem>CX</Embalagem>"), QStringLiteral("<Preco_Unitario>9.90</Preco_Unitario>"),
        QStringLiteral("</Resposta>"),
        QStringLiteral("<Resposta>"), QStringLiteral("<CNPJ>%1</CNPJ>").arg(ponto(CnpjB)),
        QStringLiteral("<Embalagem>PCT</Embalagem>"), QStringLiteral("<Preco_Unitario>8.80</Preco_Unitario>"),
        QStringLiteral("<Quantidade>4</Quantidade>"), QStringLiteral("</Resposta>"),
        QStringLiteral("<Resposta>"), QStringLiteral("<CNPJ>%1</CNPJ>").arg(ponto(novo)),
        QStringLiteral("<Embalagem>FRASCO COM 500 ML DE VOLUME</Embalagem>"),
        QStringLiteral("<Preco_Unitario>0</Preco_Unitario>"), QStringLiteral("</Resposta>"),
        QStringLiteral("</Item>"),
        QStringLiteral("<Item>"), QStringLiteral("<Cod_Produto>0815</Cod_Produto>"),
        QStringLiteral("<Resposta>"), QStringLiteral("<CNPJ>55.000.000/0001-00</CNPJ>"),
        QStringLiteral("<Preco_Unitario>1.00</Preco_Unitario>"), QStringLiteral("</Resposta>"), QStringLiteral("</Item>"),
        QStringLiteral("<Item>"), QStringLiteral("<Cod_Produto>0815</Cod_Produto>"),
        QStringLiteral("</Cotacao>")});
    ImportacaoBionexo imp(t, *a.dados);
    imp.BionexoXtr.clear();
    // Taken after the sample data is stored, so the difference is what the import itself adds.
    const int antes = conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO"));

    imp.ImportarXMLBionexo(f);

    // Two suppliers are listed and one is new, hence one more row. The CNPJ 55.000.000/0001-00
    // appears in a reply alone and is not registered.
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO")), antes + 1);
    // The file has the CNPJ punctuated, while the register is searched by its bare digits.
    const qint64 criado = le(a.dbs.zelva(), QStringLiteral("SELECT FORNECEDOR FROM CADASTRO WHERE CGC = :C"), {{QStringLiteral("C"), novo}}).toLongLong();
    ASSERT_GT(criado, 0);
    // NOME keeps 56 characters and FANTASIA the first 40 of the same name, the 40th being the
    // blank that remains at the end.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT NOME || '|' || FANTASIA || '|' || TIPOPESSOA FROM CADASTRO WHERE FORNECEDOR = :F"),
                 {{QStringLiteral("F"), criado}})
                  .toString(),
              QStringLiteral("Distribuidora Hospitalar Nova Esperança de Produtos Médi|Distribuidora Hospitalar Nova Esperança "
                             "|J"));
    // The cents of the minimum are dropped, not rounded: 350.75 becomes 350.
    EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), QStringLiteral("SELECT PEDIDOMIN FROM CADASTRO WHERE FORNECEDOR = :F"),
                                    {{QStringLiteral("F"), criado}}))
                  .toString(),
              QStringLiteral("350"));
    // A supplier already registered keeps its name; the file's "Outro nome" must not replace it.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT NOME FROM CADASTRO WHERE FORNECEDOR = :F"), {{QStringLiteral("F"), fa}}).toString()
                  == QStringLiteral("Outro nome"),
              false);
    // The last reply gives supplier, price zero and unit, the unit cut to 15 characters with the
    // final blank removed. It has no Quantidade, and the 4 is the one from the reply before it.
    EXPECT_EQ(cotacoesDe(c, p0), QStringList{QStringLiteral("%1/0/4/FRASCO COM 500/null").arg(criado)});
    // The reply to 0815 comes from a supplier that is neither registered nor listed in the file,
    // so it leaves no quote, and no box mentions it.
    EXPECT_TRUE(cotacoesDe(c, p1).isEmpty());
    EXPECT_EQ(a.prompter.texts(),
              QStringList{QStringLiteral("O bloco <Item> da linha 42 não tem a linha de fechamento e foi ignorado.")});
}

// A reply whose product codes are no line's of the quotation (here the internal numbers the
// request may send) says so, naming the quotation, and writes nothing: no quote and not its
// unknown supplier either.
TEST_F(Importacao, RespostaSemNenhumItemDaCotacaoAvisaENadaGrava)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    const QString novo = QStringLiteral("99888777000166");
    QStringList linhas{QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<Cotacao>"), QStringLiteral("<Fornecedores>"),
                       QStringLiteral("<Fornecedor>"), QStringLiteral("<CNPJ>%1</CNPJ>").arg(ponto(novo)),
                       QStringLiteral("<Razao_Social>MEDSUL</Razao_Social>"), QStringLiteral("</Fornecedor>"),
                       QStringLiteral("</Fornecedores>")};
    // The sequence p1, p0, p2 is kept in the message, which lists the codes as the file brings
    // them.
    for (const qint64 codigo : {p1, p0, p2})
        linhas << QStringLiteral("<Item>") << QStringLiteral("<Cod_Produto>%1</Cod_Produto>").arg(codigo)
               << QStringLiteral("<Resposta>") << QStringLiteral("<CNPJ>%1</CNPJ>").arg(ponto(CnpjA))
               << QStringLiteral("<Preco_Unitario>1.50</Preco_Unitario>") << QStringLiteral("</Resposta>")
               << QStringLiteral("</Item>");
    linhas << QStringLiteral("</Cotacao>");
    const QString f = arquivo(QStringLiteral("internos.xml"), linhas);
    ImportacaoBionexo imp(t, *a.dados);
    imp.BionexoXtr.clear();
    // Suppliers and quotes are counted over the whole tables, so a row written under another
    // quotation would be noticed too.
    const int cadastros = conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO"));
    const int cotacoes = conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM VINCULO"));

    imp.ImportarXMLBionexo(f);

    EXPECT_EQ(a.prompter.texts(),
              QStringList{QStringLiteral("Nenhum produto do arquivo corresponde a um item da Cotação nº %1 (códigos do arquivo: "
                                         "%2, %3, %4).\rNada foi importado.")
                              .arg(c).arg(p1).arg(p0).arg(p2)});
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO")), cadastros);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM VINCULO")), cotacoes);
}

// The same reply read twice leaves one quote per supplier and item; a newer reply of the same
// supplier updates its quote, and a supplier new to the item still adds one.
TEST_F(Importacao, RespostaLidaDuasVezesAtualizaACotacaoDoFornecedor)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    // Builds a two-item answer: supplier A quotes 4711 at precoA, and 0815 goes at 2.00 to B or to
    // A depending on comB. Inside this test the name hides the function resposta above.
    const auto resposta = [&](const char *nome, const char *precoA, bool comB) {
        QStringList l{QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<Cotacao>"), QStringLiteral("<Item>"),
                      QStringLiteral("<Cod_Produto>4711</Cod_Produto>"), QStringLiteral("<Resposta>"),
                      QStringLiteral("<CNPJ>%1</CNPJ>").arg(ponto(CnpjA)), QStringLiteral("<Embalagem>CX</Embalagem>"),
                      QStringLiteral("<Preco_Unitario>%1</Preco_Unitario>").arg(QLatin1String(precoA)),
                      QStringLiteral("</Resposta>"), QStringLiteral("</Item>"), QStringLiteral("<Item>"),
                      QStringLiteral("<Cod_Produto>0815</Cod_Produto>"), QStringLiteral("<Resposta>"),
                      QStringLiteral("<CNPJ>%1</CNPJ>").arg(ponto(comB ? CnpjB : CnpjA)),
                      QStringLiteral("<Preco_Unitario>2.00</Preco_Unitario>"), QStringLiteral("</Resposta>"),
                      QStringLiteral("</Item>"), QStringLiteral("</Cotacao>")};
        return arquivo(QLatin1String(nome), l);
    };
    ImportacaoBionexo imp(t, *a.dados);
    imp.BionexoXtr.clear();
    const QString primeira = resposta("resposta1.xml", "9.90", false);
    imp.ImportarXMLBionexo(primeira);
    imp.ImportarXMLBionexo(primeira);
    EXPECT_EQ(cotacoesDe(c, p0), QStringList{QStringLiteral("%1/9.9/null/CX/null").arg(fa)});
    // The item without an Embalagem line stores an empty unit, which prints as nothing between the
    // slashes, while fields that were not set print as null.
    EXPECT_EQ(cotacoesDe(c, p1), QStringList{QStringLiteral("%1/2/null//null").arg(fa)});

    // A's price for 4711 changes from 9.90 to 8.50, and 0815 now comes from B.
    imp.ImportarXMLBionexo(resposta("resposta2.xml", "8.50", true));
    EXPECT_EQ(cotacoesDe(c, p0), QStringList{QStringLiteral("%1/8.5/null/CX/null").arg(fa)});
    // A's quote for 0815 stays although the newer file no longer has it: the import updates and
    // adds, and does not remove.
    EXPECT_EQ(cotacoesDe(c, p1), (QStringList{QStringLiteral("%1/2/null//null").arg(fa),
                                              QStringLiteral("%1/2/null//null").arg(fb)}));
    EXPECT_EQ(a.prompter.texts(), QStringList());
}

// In this format the supplier is a running value: a Cd_Fornecedor line holds for the products
// after it until the next one. An unknown product is reported and passed over, an unknown supplier
// ends the import.
TEST_F(Importacao, SinteseMarcaVaziaMantemReferenciaEFornecedorDesconhecidoNadaGrava)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    auto produto = [](const char *codigo, const char *marca, const char *preco) {
        return QStringList{QStringLiteral("<Produto_Ordem_Compra>"),
                           QStringLiteral("<Cd_Produto>%1</Cd_Produto>").arg(QLatin1String(codigo)),
                           QStringLiteral("<Qt_Produto>6</Qt_Produto>"),
                           QStringLiteral("<Cd_Unidade_Compra>CAIXA DE PAPELAO</Cd_Unidade_Compra>"),
                           QStringLiteral("<Vl_Preco_Produto>%1</Vl_Preco_Produto>").arg(QLatin1String(preco)),
                           QStringLiteral("<Cd_Marca>%1</Cd_Marca>").arg(QLatin1String(marca)),
                           QStringLiteral("</Produto_Ordem_Compra>")};
    };
    QStringList l{QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<Ordem>"),
                  QStringLiteral("<Cd_Fornecedor>") + CnpjA + QStringLiteral("</Cd_Fornecedor>")};
    // Product 4711 falls to A, and 0815 and 5555 to B. The empty brand and the filled one show
    // both outcomes for that field.
    l << produto("4711", "", "4.5") << QStringLiteral("<Cd_Fornecedor>") + CnpjB + QStringLiteral("</Cd_Fornecedor>")
      << produto("0815", "MARCA BOA", "1.25") << produto("5555", "", "1") << QStringLiteral("</Ordem>");
    ImportacaoBionexo imp(t, *a.dados);

    imp.ImportarXMLSintese(arquivo(QStringLiteral("sintese.xml"), l));

    // Brand and unit have fields of their own here: an empty brand leaves null, and the unit is
    // cut to 12 characters, "CAIXA DE PAPELAO" leaving "CAIXA DE PAP".
    EXPECT_EQ(cotacoesDe(c, p0), QStringList{QStringLiteral("%1/4.5/6/null/CAIXA DE PAP").arg(fa)});
    EXPECT_EQ(cotacoesDe(c, p1), QStringList{QStringLiteral("%1/1.25/6/MARCA BOA/CAIXA DE PAP").arg(fb)});
    EXPECT_EQ(a.prompter.texts(), (QStringList{QStringLiteral("Produto 5555 não encontrado no cadastro"),
                                               QStringLiteral("Final de Importação arquivo Simpro")}));

    a.prompter.shown.clear();
    // Placed ahead of A's line, so the import stops before it reaches a product. The quote found
    // afterwards is the one from the first file, and the closing message is missing.
    l.insert(2, QStringLiteral("<Cd_Fornecedor>99000000000191</Cd_Fornecedor>"));
    imp.ImportarXMLSintese(arquivo(QStringLiteral("sintese2.xml"), l));
    EXPECT_EQ(cotacoesDe(c, p0).size(), 1);
    EXPECT_EQ(a.prompter.texts(),
              QStringList{QStringLiteral("impossível prosseguir não encontrei o Fornecedor com CNPJ 99000000000191")});
}

// A file named FOR_ and so on registers the suppliers it does not know. A known one stays as it
// is, even in fields that were empty.
TEST_F(Importacao, ArquivoFornecedorCadastraONovoComTelefonesEMantemOConhecido)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    // Known phone values, one filled and one NULL, so that both overwriting and filling in would
    // be noticed.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET TELEFONE = '1130000000', TELEFONE2 = NULL WHERE FORNECEDOR = :F"),
            {{QStringLiteral("F"), fa}});
    const QString novo = QStringLiteral("12345678000195");
    // Three phone lines for two columns, and an address in three parts, to show how each is
    // brought together.
    const QStringList bloco{QStringLiteral("  <Fornecedor>"),
                            QStringLiteral("    <Nr_CNPJ_Fornecedor>%1</Nr_CNPJ_Fornecedor>"),
                            QStringLiteral("    <Nm_Razao_Social>Casa Cirúrgica Ltda</Nm_Razao_Social>"),
                            QStringLiteral("    <Nm_Fantasia>Casa Cirúrgica</Nm_Fantasia>"),
                            QStringLiteral("    <Ds_Email>vendas@casa.com.br</Ds_Email>"),
                            QStringLiteral("    <Tp_Logradouro>Rua</Tp_Logradouro>"),
                            QStringLiteral("    <Nm_Logradouro>das Flores, 10</Nm_Logradouro>"),
                            QStringLiteral("    <Ds_Complemento_Logradouro>Sala 2</Ds_Complemento_Logradouro>"),
                            QStringLiteral("    <Nm_Bairro>Centro</Nm_Bairro>"), QStringLiteral("    <Nm_Cidade>Recife</Nm_Cidade>"),
                            QStringLiteral("    <Id_Unidade_Federativa>PE</Id_Unidade_Federativa>"),
                            QStringLiteral("    <Nr_Cep>50000000</Nr_Cep>"),
                            QStringLiteral("    <Tp_Telefone>8131110001</Tp_Telefone>"),
                            QStringLiteral("    <Tp_Telefone>8131110002</Tp_Telefone>"),
                            QStringLiteral("    <Tp_Telefone>8131110003</Tp_Telefone>"), QStringLiteral("  </Fornecedor>")};
    QStringList l{QStringLiteral("<Fornecedores>")};
    // The same block serves a known and a new supplier. arg is applied just to the line with a
    // placeholder, since the others have nothing to replace.
    for (const QString &cnpj : {CnpjA, novo})
        for (const QString &linha : bloco)
            l << (linha.contains(u"%1") ? linha.arg(cnpj) : linha);
    l << QStringLiteral("</Fornecedores>");
    const int antes = conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO"));
    ImportacaoBionexo imp(t, *a.dados);

    imp.ImportarXMLFornecedor(arquivo(QStringLiteral("FOR_20260305.xml"), l));

    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO")), antes + 1);
    // The first phone goes to TELEFONE and the last to TELEFONE2, the second being replaced by the
    // third. Street type, street and complement are joined with blanks. A NULL in one column would
    // make the whole text NULL, so this also proves that the listed columns are filled.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT NOME || '|' || FANTASIA || '|' || EMAIL || '|' || ENDERECO || '|' || BAIRRO || '|' || "
                                "CIDADE || '|' || UF || '|' || CEP || '|' || TELEFONE || '|' || TELEFONE2 || '|' || TIPO FROM "
                                "CADASTRO WHERE CGC = :C"),
                 {{QStringLiteral("C"), novo}})
                  .toString(),
              QStringLiteral("Casa Cirúrgica Ltda|Casa Cirúrgica|vendas@casa.com.br|Rua das Flores, 10 Sala 2|Centro|Recife|PE|"
                             "50000000|8131110001|8131110003|Fornecedor"));
    // COALESCE is needed because joining with NULL would hide the first phone as well.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT TELEFONE || '|' || COALESCE(TELEFONE2, '-') FROM CADASTRO WHERE FORNECEDOR = :F"),
                 {{QStringLiteral("F"), fa}})
                  .toString(),
              QStringLiteral("1130000000|-"));
    EXPECT_TRUE(a.prompter.texts().isEmpty());

    // The content is the same and only the name differs: with neither the FOR_ nor the OC_
    // beginning used in these tests, the file is refused with a message and no exception.
    imp.ImportarXMLFornecedor(arquivo(QStringLiteral("lista.xml"), l));
    EXPECT_EQ(a.prompter.texts(),
              QStringList{QStringLiteral("Nomenclatura do arquivo inconsistente. Favor selecionar outro arquivo")});
}

// A file named OC_ and so on changes the quotation's lines themselves, setting supplier, quantity
// and price, instead of adding quotes. Products are matched by internal number, and numbers have a
// decimal comma.
TEST_F(Importacao, ArquivoOrdemPeloNumeroInternoComOFornecedorDoBlocoCorrente)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    auto produto = [](qint64 codigo, const char *qt, const char *preco) {
        return QStringList{QStringLiteral("<Produto_Ordem_Compra>"), QStringLiteral("<Cd_Produto>%1</Cd_Produto>").arg(codigo),
                           QStringLiteral("<Qt_Produto>%1</Qt_Produto>").arg(QLatin1String(qt)),
                           QStringLiteral("<Vl_Preco_Produto>%1</Vl_Preco_Produto>").arg(QLatin1String(preco)),
                           QStringLiteral("</Produto_Ordem_Compra>")};
    };
    // Product p2 comes before the first Cd_Fornecedor, when no supplier is in force yet.
    QStringList l{QStringLiteral("<Ordem_Compra>"), QStringLiteral("<Cd_Produto>%1</Cd_Produto>").arg(p2),
                  QStringLiteral("<Cd_Fornecedor>") + CnpjA + QStringLiteral("</Cd_Fornecedor>")};
    // 4711 is a public code, not an internal number, so it is reported and the reading goes on to
    // supplier B and p1.
    l << produto(p0, "8", "2,5") << produto(4711, "1", "1")
      << QStringLiteral("<Cd_Fornecedor>") + CnpjB + QStringLiteral("</Cd_Fornecedor>") << produto(p1, "3,5", "10")
      << QStringLiteral("</Ordem_Compra>");
    ImportacaoBionexo imp(t, *a.dados);

    // Created just before the import so that it does not count the reads made while the quotation
    // was being shown.
    ContagemDeComandos contagem;
    imp.ImportarXMLFornecedor(arquivo(QStringLiteral("OC_123.xml"), l));
    // the quotation's lines are read once after the file, not after each line it changed, and
    // the grid stands on the last line changed
    EXPECT_LE(contagem.vezes(QStringLiteral("SELECT PEDIDOITEM.*, TRIM(P.CODPUBLICO)")), 1);
    EXPECT_EQ(t.PedidoItem.fieldByName("NUMERO").asLargeInt(), l1);

    // The decimal comma is understood and the columns keep two decimals: 2,5 is stored as 2.50.
    EXPECT_EQ(QStringLiteral("%1/%2/%3").arg(daLinha(l0, "FORNECEDOR").toString(), decDaLinha(l0, "QTDEAUTORIZ"),
                                             decDaLinha(l0, "VALOR")),
              QStringLiteral("%1/8.00/2.50").arg(fa));
    EXPECT_EQ(QStringLiteral("%1/%2/%3").arg(daLinha(l1, "FORNECEDOR").toString(), decDaLinha(l1, "QTDEAUTORIZ"),
                                             decDaLinha(l1, "VALOR")),
              QStringLiteral("%1/3.50/10.00").arg(fb));
    // The line before any known supplier is left as it was.
    EXPECT_TRUE(daLinha(l2, "FORNECEDOR").isNull());
    // Only the unknown code produces a box; p2 is skipped without one.
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Código do Produto não Cadastrado 4711")});
}

// This list has no enclosing element per supplier: a record is found by its CNPJ line, with the
// name on the line before it and the other data after it.
TEST_F(Importacao, ListaDeFornecedoresPelasLinhasVizinhasEConhecidoInalterado)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    const QString novo = QStringLiteral("12345678000195");
    // The sequence of the lines is part of the format, with Razao_Social directly above CNPJ.
    // Lower case and punctuation are put in to show that they are normalised.
    auto registro = [](const QString &cnpj) {
        return QStringList{QStringLiteral("<Razao_Social>Farma Sul Comercio de Medicamentos</Razao_Social>"),
                           QStringLiteral("<CNPJ>%1</CNPJ>").arg(cnpj),
                           QStringLiteral("<Inscricao_Estadual>0123456789</Inscricao_Estadual>"),
                           QStringLiteral("<CEP>90.000-100</CEP>"), QStringLiteral("<Logradouro>Av. Brasil, 500</Logradouro>"),
                           QStringLiteral("<Cidade>Porto Alegre</Cidade>"), QStringLiteral("<Bairro>Centro</Bairro>"),
                           QStringLiteral("<Estado_Sigla>rs</Estado_Sigla>"), QStringLiteral("<Pais>Brasil</Pais>"),
                           QStringLiteral("<Contato>Ana</Contato>"), QStringLiteral("<Telefone>(51) 3333-4444</Telefone>"),
                           QStringLiteral("<Fax>(51) 3333-4445</Fax>")};
    };
    QStringList l{QStringLiteral("<Fornecedores>")};
    l << registro(ponto(CnpjA)) << registro(ponto(novo)) << QStringLiteral("</Fornecedores>");
    const QString nomeA = le(a.dbs.zelva(), QStringLiteral("SELECT NOME FROM CADASTRO WHERE FORNECEDOR = :F"), {{QStringLiteral("F"), fa}}).toString();
    ImportacaoBionexo imp(t, *a.dados);

    // The result counts suppliers created, so the one already registered does not add to it: two
    // records, result 1.
    EXPECT_EQ(imp.ImportarFornecedorBionexo(arquivo(QStringLiteral("fornecedores.xml"), l)), 1);

    // Texts are stored in capitals, and postal code and phones keep just their digits, 90.000-100
    // becoming 90000100. The fax number goes to TELEFONE2, and the company name also serves as
    // FANTASIA.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT NOME || '|' || FANTASIA || '|' || ESTADUAL || '|' || CEP || '|' || ENDERECO || '|' || "
                                "CIDADE || '|' || UF || '|' || TELEFONE || '|' || TELEFONE2 || '|' || GRUPOFORNEC FROM CADASTRO "
                                "WHERE CGC = :C"),
                 {{QStringLiteral("C"), novo}})
                  .toString(),
              QStringLiteral("FARMA SUL COMERCIO DE MEDICAMENTOS|FARMA SUL COMERCIO DE MEDICAMENTOS|0123456789|90000100|"
                             "AV. BRASIL, 500|PORTO ALEGRE|RS|5133334444|5133334445|27"));
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT NOME FROM CADASTRO WHERE FORNECEDOR = :F"), {{QStringLiteral("F"), fa}}).toString(), nomeA);
    EXPECT_EQ(a.prompter.texts(),
              QStringList{QStringLiteral("Final da Importação do Arquivo XML\rForam incluidos 1 Fornecedores")});
}

// An order file is not undone as a whole: each product is stored when its closing line is read,
// and a bad number ends the import with the earlier products kept.
TEST_F(Importacao, NumeroForaDoFormatoEncerraComAsLinhasJaGravadas)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    // The first product is complete before the second brings 2.5, whose dot is not accepted. The
    // closing tags have no opening ones, which this line-by-line reading does not mind.
    QStringList l{QStringLiteral("<Ordem_Compra>"), QStringLiteral("<Cd_Fornecedor>") + CnpjA + QStringLiteral("</Cd_Fornecedor>"),
                  QStringLiteral("<Cd_Produto>%1</Cd_Produto>").arg(p0), QStringLiteral("<Qt_Produto>2</Qt_Produto>"),
                  QStringLiteral("</Produto_Ordem_Compra>"), QStringLiteral("<Cd_Produto>%1</Cd_Produto>").arg(p1),
                  QStringLiteral("<Qt_Produto>2.5</Qt_Produto>"), QStringLiteral("</Produto_Ordem_Compra>")};
    ImportacaoBionexo imp(t, *a.dados);
    EXPECT_THROW(imp.ImportarXMLFornecedor(arquivo(QStringLiteral("OC_1.xml"), l)), SilentAbort);
    // p0 was stored before the error, while p1, the product with the bad quantity, keeps no value.
    EXPECT_EQ(decDaLinha(l0, "QTDEAUTORIZ"), QStringLiteral("2.00"));
    EXPECT_EQ(decDaLinha(l1, "QTDEAUTORIZ"), QStringLiteral("null"));
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("'2.5' não é um valor numérico válido.")});
    // The grid must not be left in the middle of an edit after the error, or the half-changed line
    // could still be stored later.
    EXPECT_FALSE(t.PedidoItem.isEditing());
}

} // namespace

// A file that is not the marketplace's supplier list, or whose supplier is cut short, is
// refused whole with the reason, never counted as "0 Fornecedores"; nothing is registered.
TEST_F(Importacao, ListaDeFornecedoresMalFormadaOuVaziaEhRecusada)
{
    const qint64 c = cotacaoDeExemplo();
    TCad_Pedido &t = mostra(c);
    // Counts the whole register, so a supplier created under whatever CNPJ would change it.
    const auto fornecedores = [this] {
        return le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO")).toInt();
    };
    const int antes = fornecedores();
    struct Caso {
        const char *nome;
        QStringList linhas;
        const char *motivo;
    };
    // The first two files have no CNPJ line at all. In the last two a CNPJ line exists, but the
    // name above it is missing or the CNPJ is empty; the message gives the position of the CNPJ
    // line, 2 in both.
    const Caso casos[] = {
        {"vazio", {}, "nenhuma linha <CNPJ>"},
        {"outro arquivo",
         {QStringLiteral("<Ordem_Compra>"), QStringLiteral("<Cd_Produto>4711</Cd_Produto>"),
          QStringLiteral("</Ordem_Compra>")},
         "nenhuma linha <CNPJ>"},
        {"sem razão social",
         {QStringLiteral("<Fornecedores>"), QStringLiteral("<CNPJ>12.345.678/0001-95</CNPJ>"),
          QStringLiteral("<Cidade>Porto Alegre</Cidade>"), QStringLiteral("</Fornecedores>")},
         "linha 2 não tem CNPJ ou Razão Social"},
        {"CNPJ vazio",
         {QStringLiteral("<Razao_Social>Farma Sul</Razao_Social>"), QStringLiteral("<CNPJ></CNPJ>")},
         "linha 2 não tem CNPJ ou Razão Social"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        a.prompter.shown.clear();
        ImportacaoBionexo imp(t, *a.dados);
        // The refusal comes back as 0 with a warning and no exception, so the caller is not
        // interrupted.
        EXPECT_EQ(imp.ImportarFornecedorBionexo(arquivo(QStringLiteral("fornecedores.xml"), k.linhas)), 0);
        ASSERT_EQ(a.prompter.shown.size(), 1u) << a.prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(a.prompter.shown.front().kind, Prompter::Kind::Warning);
        // The reasons contain accented letters in a plain char literal, so they are decoded as
        // UTF-8; Latin-1 would turn "razão" style text into something that does not match.
        EXPECT_TRUE(a.prompter.shown.front().text.contains(QString::fromUtf8(k.motivo)))
            << a.prompter.shown.front().text.toStdString();
        EXPECT_TRUE(a.prompter.shown.front().text.contains(QStringLiteral("Nenhum fornecedor foi importado")));
        EXPECT_EQ(fornecedores(), antes);
    }
}
