// The requisition form: one form per purchase order of the quotation (one empty form without
// orders), its boxes ticked from the order, the requester from the main database and the
// collection form by the suppliers that quoted the products.

#include "AmbienteImpressos.h"

#include "purchasing/TRel_RequerimentoCompraServico.h"

namespace {

// Prints the requisition from rows the tests insert by SQL: a quotation, its purchase orders with
// their products, services and instalments, and the suppliers' quotes for each product. The set-up
// first gives user 1 a function and a registration number in the fatura database and makes a cost
// centre in Zelva. imprime then builds a new report for each run, sets its options and prepares
// it. Pages are examined by element name, through texto for the contents and marcadas for the
// ticked boxes, so the names and the order of the elements matter to the tests.
class TRel_RequerimentoCompraServicoTest : public AmbienteImpressos {
protected:
    void SetUp() override
    {
        AmbienteImpressos::SetUp();
        // The user table is in the fatura database, so this write needs a transaction on it, apart
        // from the Zelva connection used for the other rows.
        Transaction tr(a.dbs.fatura());
        executa(tr, QStringLiteral("UPDATE USUARIOS SET FUNCAO = 'COMPRADOR', MATRICULA = 555 WHERE CODIGO = 1"));
        // The row goes in with key 0 and RETURNING gives the key it was stored under, so the tests
        // depend on no fixed cost centre number.
        cc = le(a.dbs.zelva(), QStringLiteral("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'CENTRO CIRURGICO') RETURNING CCUSTO")).toInt();
    }
    qint64 cotacao()
    {
        const qint64 c = criaCotacao();
        // The fixed date and number make the heading predictable: number 12 and the year of
        // 2024-03-05 print as 12/2024.
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET DATA = '2024-03-05', NUMERO_REQUERIMENTO = '12', CCUSTO = :CC "
                               "WHERE NUMERO = :C"),
                {{QStringLiteral("CC"), cc}, {QStringLiteral("C"), c}});
        return c;
    }
    // Inserts an order for one supplier and returns its number. The delivery date is fixed at
    // 2024-03-20, which the form shows as its deadline.
    qint64 ordem(qint64 cotacao, int clifor, const QString &total, const QString &pag, int parcelas)
    {
        const qint64 pc = le(a.dbs.zelva(), QStringLiteral("INSERT INTO PC1 (NUMERO, COTACAO, CLIFOR, DATA, DATAENTR, TOTAL, PAG) VALUES "
                                            "(0, :C, :F, '2024-03-06', '2024-03-20', :T, :P) RETURNING NUMERO"),
                             {{QStringLiteral("C"), cotacao},
                              {QStringLiteral("F"), clifor},
                              {QStringLiteral("T"), total},
                              {QStringLiteral("P"), pag}})
                              .toLongLong();
        // Each instalment is worth 1 whatever the total, because the tests look at how many there
        // are: two tick Parcelado, one ticks Imediato.
        for (int i = 0; i < parcelas; ++i)
            executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PC3 (SEQUENCIA, NUMERO, VALOR) VALUES (0, :N, 1)"), {{QStringLiteral("N"), pc}});
        return pc;
    }
    void produtoNaOrdem(qint64 pc, qint64 produto)
    {
        // In PC2 the order is PEDIDOPC and NUMERO is the product, whereas in PC3 above NUMERO is
        // the order itself.
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE, UNITARIO) VALUES (0, :N, :P, 1, 1)"),
                {{QStringLiteral("N"), pc}, {QStringLiteral("P"), produto}});
    }
    void servicoNaOrdem(qint64 pc, const QString &descricao)
    {
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PC_SERVICOS (SEQUENCIA, PEDIDOPC, DESCRICAO, QUANTIDADE) VALUES (0, :N, :D, 1)"),
                {{QStringLiteral("N"), pc}, {QStringLiteral("D"), descricao}});
    }
    // A quote ties a supplier to a product and carries no quotation number, so it counts for any
    // quotation that holds the product.
    void cota(qint64 produto, int clifor)
    {
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, TIPO, PRECO) VALUES (0, :P, :F, 'P', 1)"),
                {{QStringLiteral("P"), produto}, {QStringLiteral("F"), clifor}});
    }
    ReportDocument imprime(qint64 cotacao, bool comContrato = false)
    {
        TRel_RequerimentoCompraServico rel(a.sgbd->TransZelva(), a.sgbd->TransFatura(), a.dados.get());
        // The two contract boxes are separate flags on the report, so they are set as opposites
        // here to keep exactly one of them on.
        rel.CheckBox_ComContrato = comContrato;
        rel.CheckBox_SemContrato = !comContrato;
        rel.NumPedido = cotacao;
        ReportDocument doc;
        EXPECT_DB(doc = rel.prepare());
        return doc;
    }
    // The boxes ticked on a page, by name.
    static QStringList marcadas(const ReportPage &p)
    {
        // An element "X_RC" becomes "RC". The names come in the order of the page's items, and the
        // expected lists have to follow that order.
        QStringList m;
        for (const ReportItem &i : p.items)
            if (i.element.startsWith(QStringLiteral("X_")))
                m << i.element.mid(2);
        return m;
    }
    // Returns the first item with that name; an element that is not on the page gives the same
    // empty text as a blank one.
    static QString texto(const ReportPage &p, const QString &elemento)
    {
        for (const ReportItem &i : p.items)
            if (i.element == elemento)
                return i.text;
        return {};
    }

    int cc = 0;
};

TEST_F(TRel_RequerimentoCompraServicoTest, TwoOrdersGiveTwoFormsEachWithItsSupplierTotalAndBoxes)
{
    const qint64 consumo = novoProduto(QStringLiteral("GAZE 7,5 CM"), classeB, grupo3);
    // Made with one more argument than the gauze, the product stands for the permanent material
    // that the forms below tick.
    const qint64 permanente = novoProduto(QStringLiteral("MONITOR MULTIPARAMETRO"), classeB, grupo3, true, {}, QStringLiteral("S"));
    const int norte = cadastro(QStringLiteral("FARMA NORTE"));
    const int terceiro = cadastro(QStringLiteral("TERCEIRO FORNECEDOR"));
    const qint64 c = cotacao();
    linha(c, consumo, QStringLiteral("10"));
    linha(c, permanente, QStringLiteral("1"));
    // Quotes of any quotation count: three suppliers make the collection "Composta".
    cota(consumo, fornecedor);
    cota(consumo, norte);
    cota(permanente, norte);
    cota(permanente, terceiro);

    const qint64 produtos = ordem(c, fornecedor, QStringLiteral("300"), QStringLiteral("30 DIAS"), 2);
    produtoNaOrdem(produtos, consumo);
    // The second order differs from the first in each thing the form shows: another supplier, no
    // payment text, a single instalment and services beside its product.
    const qint64 ambos = ordem(c, norte, QStringLiteral("80.5"), {}, 1);
    produtoNaOrdem(ambos, permanente);
    servicoNaOrdem(ambos, QStringLiteral("INSTALAÇÃO DO MONITOR"));
    servicoNaOrdem(ambos, QStringLiteral("TREINAMENTO DA EQUIPE"));

    const ReportDocument doc = imprime(c, true);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.title, QStringLiteral("REQUERIMENTO DE COMPRA/CONTRATAÇÃO DE SERVIÇOS RC/RS "));
    const ReportPage &p1 = doc.pages[0];
    EXPECT_EQ(texto(p1, QStringLiteral("Fornecedor")), QStringLiteral("DISTRIBUIDORA SUL LTDA"));
    EXPECT_EQ(texto(p1, QStringLiteral("Total")), QStringLiteral("300,00"));
    // The sender and the description depend on the services: an order without them comes from
    // COMPRAS and refers to the annex, one with them comes from SERVIÇOS and lists them.
    EXPECT_EQ(texto(p1, QStringLiteral("De")), QStringLiteral("DE: COMPRAS"));
    EXPECT_EQ(texto(p1, QStringLiteral("Descricao")), QStringLiteral("Descrito ANEXO."));
    EXPECT_EQ(texto(p1, QStringLiteral("Requerimento")), QStringLiteral("REQUERIMENTO Nº 12/2024"));
    // The expected name is read from the user table, so the check does not depend on who user 1 is
    // in the test data.
    EXPECT_EQ(texto(p1, QStringLiteral("Funcionario")), le(a.dbs.fatura(), QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = 1")).toString().trimmed());
    EXPECT_EQ(texto(p1, QStringLiteral("FuncaoMatricula")), QStringLiteral("COMPRADOR - 555"));
    EXPECT_EQ(texto(p1, QStringLiteral("Para")), QStringLiteral("CENTRO CIRURGICO"));
    EXPECT_EQ(texto(p1, QStringLiteral("Prazo")), QStringLiteral("20/03/2024"));
    EXPECT_EQ(texto(p1, QStringLiteral("Pagamento")), QStringLiteral("30 DIAS"));
    // This order holds only the gauze and Permanente is ticked all the same: the material boxes
    // follow the products of the quotation, where the monitor also is.
    EXPECT_EQ(marcadas(p1), (QStringList{QStringLiteral("RC"), QStringLiteral("Consumo"), QStringLiteral("Permanente"),
                                         QStringLiteral("Parcelado"), QStringLiteral("ComContrato"),
                                         QStringLiteral("ComRegistro"), QStringLiteral("Composta")}));

    const ReportPage &p2 = doc.pages[1];
    EXPECT_EQ(texto(p2, QStringLiteral("Fornecedor")), QStringLiteral("FARMA NORTE"));
    EXPECT_EQ(texto(p2, QStringLiteral("Total")), QStringLiteral("80,50"));
    EXPECT_EQ(texto(p2, QStringLiteral("De")), QStringLiteral("DE: SERVIÇOS"));
    // The two service descriptions are joined by a line break, in the order in which they were
    // inserted.
    EXPECT_EQ(texto(p2, QStringLiteral("Descricao")), QStringLiteral("INSTALAÇÃO DO MONITOR\nTREINAMENTO DA EQUIPE"));
    // RC and RS go together because the order has a product as well as services.
    EXPECT_EQ(marcadas(p2), (QStringList{QStringLiteral("RC"), QStringLiteral("RS"), QStringLiteral("Servicos"),
                                         QStringLiteral("Permanente"), QStringLiteral("Imediato"),
                                         QStringLiteral("ComContrato"), QStringLiteral("ComRegistro"),
                                         QStringLiteral("Composta")}))
        << "an order with services leaves consumption material unticked";

    const QString t = pdf(doc);
    for (const char *esperado : {"REQUERIMENTO Nº 12/2024", "9. Assinatura e data:", "Coordenador financeiro",
                                 "TREINAMENTO DA EQUIPE", "8.1. Forma de coleta"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
}

// One quotation is printed three times while suppliers are added to its product, so only the
// collection box may change between the runs.
TEST_F(TRel_RequerimentoCompraServicoTest, WithoutOrdersOneEmptyFormAndTheCollectionFormFollowsTheQuotingSuppliers)
{
    const qint64 gaze = novoProduto(QStringLiteral("GAZE 7,5 CM"), classeB, grupo3);
    const qint64 c = cotacao();
    linha(c, gaze, QStringLiteral("10"));
    struct Caso {
        int fornecedores;
        const char *coleta;
    };
    // Kept outside the loop because the quotes add up: the three passes add none, one and one
    // more, for totals of 0, 1 and 2 suppliers.
    int cotados = 0;
    for (const Caso caso : {Caso{0, "SemColeta"}, Caso{1, "Simples"}, Caso{2, "Composta"}}) {
        SCOPED_TRACE(caso.fornecedores);
        for (; cotados < caso.fornecedores; ++cotados)
            cota(gaze, cadastro(QStringLiteral("FORNECEDOR %1").arg(cotados)));
        const ReportDocument doc = imprime(c);
        ASSERT_EQ(doc.pageCount(), 1);
        const ReportPage &p = doc.pages[0];
        // Without an order neither RC nor RS is ticked. Consumo still comes from the quotation's
        // gauze, and with no instalments the payment counts as immediate.
        EXPECT_EQ(marcadas(p), (QStringList{QStringLiteral("Consumo"), QStringLiteral("Imediato"),
                                            QStringLiteral("SemContrato"), QStringLiteral("ComRegistro"),
                                            QLatin1String(caso.coleta)}));
        EXPECT_EQ(texto(p, QStringLiteral("Descricao")), QStringLiteral("Descrito ANEXO."));
        // Supplier and total belong to an order, so they stay blank on the form printed without
        // one.
        EXPECT_TRUE(texto(p, QStringLiteral("Fornecedor")).isEmpty());
        EXPECT_TRUE(texto(p, QStringLiteral("Total")).isEmpty());
    }
}

} // namespace
