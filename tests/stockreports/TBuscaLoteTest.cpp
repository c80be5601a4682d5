#include "LivroMovimentos.h"

#include "support/QtPrinters.h"

#include "stockreports/TBuscaLote.h"

#include "core/TSGBD.h"

#include <QDir>
#include <QFile>

namespace {

QString n(const char *t) { return QString::fromUtf8(t); }

// Morfina bought into stock 1 (FARMACIA, supplier LAB CRISTALIA) on 2 March, its label's code
// issued to the patient, to an exit without attendance and transferred (20) to stock 3 (UTI
// SATELITE), which received the same lot and validity by a type-3 entry without supplier and
// issued 5 of it to the patient with the same code. Stock 2 holds another lot of the product,
// entered without a time. Exits at 10:00.
struct Rastro : LivroMovimentos {
    int fornecedor = 0, morfina = 0, compra = 0, sequencia = 0;
    QString codigo;
    std::unique_ptr<TBuscaLote> busca;

    int saidaCom(const QDate &data, const char *qtde, int stok, int atendimento, const char *tipo)
    {
        const int s = saida(morfina, data, qtde, stok, atendimento, 0, tipo);
        zelva(n("UPDATE SAIDA2 SET CODIGOBARRA = :R, VALIDADE = '2030-01-31' WHERE CODSAIDA = :C"),
              {{n("R"), codigo}, {n("C"), s}});
        return s;
    }

    Rastro()
    {
        zelva(n("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, ATIVO) VALUES (3, 'UTI SATELITE', 'S')"));
        fornecedor = zelva(n("INSERT INTO CADASTRO (FORNECEDOR, NOME, CODIGO, A_CODIGO1) VALUES (0, 'LAB CRISTALIA', 1, 1) RETURNING FORNECEDOR")).toInt();
        morfina = produto("MORFINA 10 MG ", 1);
        compra = entrada(morfina, {2026, 3, 2}, "100", "1", "1", 1, "NF123");
        zelva(n("UPDATE ENTRA1 SET CLIFOR = :F, DATAENTR = DATA WHERE NUMERO = :E"), {{n("F"), fornecedor}, {n("E"), compra}});
        sequencia = zelva(n("SELECT SEQUENCIA FROM ENTRA2 WHERE ENTRADA = :E"), {{n("E"), compra}}).toInt();
        codigo = n("R") + QString::number(sequencia);

        saidaCom({2026, 3, 5}, "10", 1, cps, "1");
        saidaCom({2026, 3, 6}, "3", 1, 0, "1");
        saidaCom({2026, 3, 9}, "20", 1, 0, "4");
        const int recebida = entrada(morfina, {2026, 3, 9}, "20", "1", "3", 3);
        zelva(n("UPDATE ENTRA1 SET DATAENTR = DATA WHERE NUMERO = :E"), {{n("E"), recebida}});
        saidaCom({2026, 3, 12}, "5", 3, cps, "1");

        const int outroLote = entrada(morfina, {2026, 3, 3}, "8", "1", "1", 2, "NF200");
        zelva(n("UPDATE ENTRA1 SET CLIFOR = :F, DATAENTR = DATA, HORA = NULL WHERE NUMERO = :E"),
              {{n("F"), fornecedor}, {n("E"), outroLote}});
        zelva(n("UPDATE ENTRA2 SET LOTE = 'L2' WHERE ENTRADA = :E"), {{n("E"), outroLote}});
        const int s2 = saida(morfina, {2026, 3, 4}, "2", 2, cps);
        zelva(n("UPDATE SAIDA2 SET LOTE = 'L2' WHERE CODSAIDA = :C"), {{n("C"), s2}});

        busca = std::make_unique<TBuscaLote>(ambiente.sgbd->TransZelva(), ambiente.sgbd->TransFatura());
    }

    // The memo with the fixture's generated keys replaced by names, so it compares with a file.
    QString texto(const QStringList &memo) const
    {
        QString t = memo.join(u'\n') + u'\n';
        t.replace(n("PRODUTO:") + QString::number(morfina) + u' ', n("PRODUTO:<morfina> "));
        return t;
    }
};

QString golden(const char *nome)
{
    QFile f(QDir(QString::fromUtf8(ZELVARO_INVENTARIO_GOLDEN)).filePath(QString::fromUtf8(nome)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(TBuscaLote, CodigoDaEtiquetaPelosEstoques)
{
    Rastro r;
    r.busca->w_Rastreabilidade = r.codigo;
    r.busca->BuscarEtiquetaClick();
    EXPECT_EQ(r.texto(r.busca->Memo1), golden("busca-lote-etiqueta.txt"));
    EXPECT_EQ(r.busca->Painel1,
              n("PRODUTO:") + QString::number(r.morfina) + n(" - MORFINA 10 MG  Lote:L1   Validade:31/01/2030"));
    EXPECT_TRUE(r.busca->Memo2.isEmpty());
    // a code nobody printed: nothing
    r.busca->w_Rastreabilidade = n("R999999");
    r.busca->BuscarEtiquetaClick();
    EXPECT_TRUE(r.busca->Memo1.isEmpty());
}

TEST(TBuscaLote, ProdutoELoteDigitados)
{
    Rastro r;
    r.busca->w_Produto = QString::number(r.morfina);
    r.busca->w_Lote = n("  L2 ");
    r.busca->BuscarLoteClick();
    EXPECT_EQ(r.texto(r.busca->Memo2), golden("busca-lote-produto.txt"));
    // the other page and its panel keep what they had
    EXPECT_TRUE(r.busca->Memo1.isEmpty());
    EXPECT_EQ(r.busca->Painel1, n("PRODUTO"));

    r.busca->w_Lote = n("NAOEXISTE");
    r.busca->BuscarLoteClick();
    EXPECT_EQ(r.busca->Memo2, (QStringList{n(" "), n(" "), n(" "), TBuscaLote::LinhaFinal}));
    EXPECT_TRUE(r.busca->Painel2.contains(n("Lote:L2")));
}

TEST(TBuscaLote, TextoDigitadoRecusadoSemConsulta)
{
    Rastro r;
    for (const char *codigo : {"1234", "R", "R12A", "R1' OR '1'='1", "X12", "R99999999999"}) {
        r.ambiente.prompter.shown.clear();
        r.busca->Memo1 = QStringList{n("anterior")};
        r.busca->w_Rastreabilidade = n(codigo);
        r.busca->BuscarEtiquetaClick();
        EXPECT_EQ(r.busca->Memo1, QStringList{TBuscaLote::NadaPesquisado}) << codigo;
        ASSERT_EQ(r.ambiente.prompter.texts().size(), 1) << codigo;
        EXPECT_TRUE(r.ambiente.prompter.texts().at(0).startsWith(QStringLiteral("Código de rastreabilidade inválido")));
    }
    for (const char *produto : {"", "12abc", "1 OR 1=1"}) {
        r.ambiente.prompter.shown.clear();
        r.busca->w_Produto = n(produto);
        r.busca->w_Lote = n("L1");
        r.busca->BuscarLoteClick();
        EXPECT_EQ(r.busca->Memo2, QStringList{TBuscaLote::NadaPesquisado}) << produto;
        EXPECT_EQ(r.ambiente.prompter.texts().size(), 1) << produto;
    }
    // a lot with a quote is only a lot that does not exist
    r.busca->w_Produto = QString::number(r.morfina);
    r.busca->w_Lote = n("L1' OR ''='");
    r.busca->BuscarLoteClick();
    EXPECT_EQ(r.busca->Memo2.size(), 4);
}

TEST(TBuscaLote, ErroDoBancoParaABuscaEFechaOTexto)
{
    Rastro r;
    r.busca->w_Produto = QString::number(r.morfina);
    // Longer than any lot the database keeps: the database refuses the search's parameter.
    r.busca->w_Lote = QString(40, u'L');
    EXPECT_ANY_THROW(r.busca->BuscarLoteClick());
    ASSERT_FALSE(r.busca->Memo2.isEmpty());
    EXPECT_EQ(r.busca->Memo2.last(), TBuscaLote::LinhaFinal);
    EXPECT_EQ(r.busca->Memo2.count(TBuscaLote::LinhaFinal), 1);
}
