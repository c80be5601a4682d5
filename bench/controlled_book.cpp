// One year's controlled-drugs book of 100 controlled products over 200,000 movements
// (40,000 entries, 140,000 exits over 20 cost centres, 20,000 returns in 2025; as many movements
// per product as 500 products over a million), over the demo databases, built once for every
// run: the book's data pass (products, previous balances, every movement line with its
// document, name, column and running balance) against the same union select run raw per
// product through the data layer in the same run, reading every column of every row. Prints
// the median of 3 runs of each and the ratio. A first argument below 1 scales the products and
// movements down (0.05 for a quick run).

#include "BancadaDemo.h"
#include "BancadaMovimentos.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "stockreports/TLivroControlados.h"

#include <QElapsedTimer>

#include <vector>

namespace {

constexpr int Rodadas = 3;

double cru(TLivroControlados &livro, const std::vector<int> &produtos, int &linhas)
{
    Transaction &tr = livro.Produtos.transaction();
    QElapsedTimer t;
    t.start();
    linhas = 0;
    Query p(tr);
    p.sql() = livro.Produtos.selectSql();
    leTodas(p);
    Query q(tr);
    q.sql() = livro.CCMU_AGORA;
    for (int produto : produtos) {
        q.close();
        q.setParam(QStringLiteral("NUMERO"), produto);
        q.open();
        linhas += leTodas(q);
    }
    tr.commit();
    return t.nsecsElapsed() / 1e6;
}

double relatorio(TLivroControlados &livro)
{
    QElapsedTimer t;
    t.start();
    livro.beforePrint(livro);
    livro.afterPrint(livro);
    livro.Produtos.transaction().commit();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return rodaBancada([argc, argv] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        TSGBD &sgbd = programa.sgbd();
        VolumeBancada v{100, 40000, 140000, 20000, 20};
        v.escala(argc, argv);
        criaMovimentosMedindo(sgbd.TransZelva(), v);
        const qint64 p0 = valor(sgbd.TransZelva(), QStringLiteral("SELECT MAX(NUMERO) - %1 + 1 FROM PRODUTOS").arg(v.produtos));
        executa(sgbd.TransZelva(), QStringLiteral("UPDATE PRODUTOS SET CONTROLADO = IIF(NUMERO >= %1, 'S', 'N'), "
                                                  "TIPOMC = 'A1'").arg(p0));
        sgbd.TransZelva().commit();

        TLivroControlados livro(sgbd.TransZelva(), sgbd.TransFatura(), &programa.dados());
        livro.w_DataInicial = QStringLiteral("01/01/2025");
        livro.w_DataFinal = QStringLiteral("31/12/2025");
        livro.x_Estoque = QStringLiteral("0");
        std::vector<int> produtos;
        for (int i = 0; i < v.produtos; ++i)
            produtos.push_back(int(p0) + i);

        std::vector<double> tempoCru, tempoRelatorio;
        int linhasCru = 0;
        relatorio(livro); // sets the filter lines the raw run uses
        for (int i = 0; i < Rodadas; ++i) {
            tempoCru.push_back(cru(livro, produtos, linhasCru));
            tempoRelatorio.push_back(relatorio(livro));
        }
        if (livro.linhas().rowCount() != linhasCru) {
            std::fprintf(stderr, "row counts differ: book %d, raw %d\n", livro.linhas().rowCount(), linhasCru);
            return 1;
        }
        const double r = mediana(tempoRelatorio) / mediana(tempoCru);
        std::printf("book: %d products, %d rows, raw %.1f ms, report %.1f ms\n", v.produtos, linhasCru,
                    mediana(tempoCru), mediana(tempoRelatorio));
        std::printf("ratio: %.2f\n", r);
        return 0;
    });
}
