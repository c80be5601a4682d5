/*
 * Lists the products with a balance below zero, read through a row source bound to the dataset.
 * Prepara stores the stock and sets the query with its parameter; the layout then opens the
 * dataset in beforePrint and closes it in afterPrint. Prepara has to run first, because the SQL
 * text is set there and not in the constructor.
 */
#include "stockreports/TRelProdNegativo.h"

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "core/TDados.h"
#include "stockreports/RelatorioAnalise.h"

#include "report/ReportElement.h"

TRelProdNegativo::TRelProdNegativo(Transaction &trZelva, TDados *dados)
    : ProdNegativo(trZelva), m_linhas(ProdNegativo), m_mobilia(*this, dados)
{
    ProdNegativo.setObjectName(QStringLiteral("ProdNegativo"));
    ProdNegativo.setReadOnly(true);

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Relação de Produtos com Saldo Negativo"),
                                          MobiliaRelatorio::LinhaData::Nenhuma);
    // The old height is kept as the top of the stock line, and the band grows by 6 to make room
    // for it.
    const double y = titulo.height;
    titulo.height = y + 6;
    titulo.label(QStringLiteral("Estoque"), {0, y, 18, 4.5}).bold();
    titulo.label(QString(), {19, y, 30, 4.5}).named(QStringLiteral("Numero"));

    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Código"), .campo = QStringLiteral("NUMERO"), .x = 0, .largura = 20},
                 {.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("A_NOME"), .x = 21, .largura = 130},
                 {.titulo = QStringLiteral("Saldo"), .campo = QStringLiteral("SALDO"), .x = 152, .largura = 38,
                  .alinhamento = Qt::AlignRight}};
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.25;
    const FaixaTabular classe{6, {}, {}, {RelatorioAnalise::Negrito(QStringLiteral("Classe:"), Milimetros::r(0, 1, 16, 4.5)),
                                          RelatorioAnalise::Negrito({}, Milimetros::r(17, 1, 160, 4.5), QStringLiteral("NOME"))}};
    // Breaks on the class code while the header prints its name, so two classes of the same name
    // stay apart. The query sorts by classe first; otherwise a class could open several groups.
    t.grupos = {{.campo = QStringLiteral("CLASSE"), .nome = QStringLiteral("QRGroup1"), .cabecalho = classe}};
    t.rodape = QStringLiteral("RelProdNegativo");
    t.monta(*this, &m_mobilia);

    beforePrint = [this](Report &) {
        if (ReportElement *e = element(QStringLiteral("Numero")))
            e->text = QString::number(m_estoque);
        // Closing first makes each layout run the query again, even if the dataset was left open.
        ProdNegativo.close();
        ProdNegativo.open();
    };
    afterPrint = [this](Report &) { ProdNegativo.close(); };
}

void TRelProdNegativo::Prepara(int estoque)
{
    m_estoque = estoque;
    ProdNegativo.close();
    // A balance of exactly 0 is left out. So is a product whose TIPO matches no class, since the
    // joins are inner, and one with a null ATIVO, which fails the <> test.
    ProdNegativo.setSelectSql(QStringLiteral(
        "select produtos.numero, produtos.a_nome, prodstok.saldo, classes.classe, classes.nome from produtos "
        "inner join prodstok on (produtos.Numero=prodstok.produto) inner join classes on "
        "(classes.CLASSE=PRODUTOS.TIPO) WHERE (prodstok.saldo<0) and (Produtos.ATIVO<>'N') and "
        "(prodstok.Stok=:STOK)\norder by classes.classe, produtos.a_nome"));
    ProdNegativo.setParam(QStringLiteral("STOK"), estoque);
}

// Needs the context's sgbd to be set already, as it is dereferenced here.
TRelProdNegativo::TRelProdNegativo()
    : TRelProdNegativo(ContextoSistema::atual().sgbd->TransZelva(), ContextoSistema::atual().dados)
{
}

int TRelProdNegativo::EstoqueDaSessao()
{
    const ContextoSistema &ctx = ContextoSistema::atual();
    return ctx.dados ? ctx.dados->w_NumFarmacia : ctx.EstoqueAtual.toInt();
}
