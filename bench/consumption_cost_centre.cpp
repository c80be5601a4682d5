// The consumption by cost centre over one year of a large stock: 20,000 products and 1,000,000
// movements in stock 1 (200,000 entries, 700,000 exits over 200 cost centres and 100,000
// returns), over the demo databases. Times the listing's logic (its query, the cost of each
// product once, the computed columns, totals and lists, without the page layout) against the
// same query of BALANCOCCUSTO grouped by cost centre and product, read raw in the same run.
// Prints the median of 3 runs of each and the ratio. A first argument below 1 scales the
// products and movements down.

#include "BancadaDemo.h"
#include "BancadaMovimentos.h"

#include "stockreports/TBalancoEstoqueCC.h"

#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    VolumeBancada volume{20000, 200000, 700000, 100000, 200};
    volume.escala(argc, argv);
    return rodaBancada([&volume] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        Transaction &zelva = programa.sgbd().TransZelva();
        criaMovimentosMedindo(zelva, volume);

        TBalancoEstoqueCC rel(zelva, &programa.dados());
        rel.Parametro = [](const QString &) { return QString(); };
        rel.TipoEmpresa = [] { return QStringLiteral("1"); };
        const auto prepara = [&] {
            rel.Produtos.close();
            rel.Produtos.setParam(QStringLiteral("data1"), QStringLiteral("01/01/2025"));
            rel.Produtos.setParam(QStringLiteral("data2"), QStringLiteral("31/12/2025"));
            rel.Produtos.setParam(QStringLiteral("custo1"), 0);
            rel.Produtos.setParam(QStringLiteral("custo2"), 999999);
            rel.Produtos.setParam(QStringLiteral("tipo1"), 0);
            rel.Produtos.setParam(QStringLiteral("tipo2"), 99);
            rel.Produtos.setParam(QStringLiteral("stok"), 1);
            rel.w_DataInicial = QStringLiteral("01/01/2025");
            rel.w_DataFinal = QStringLiteral("31/12/2025");
        };
        std::vector<double> logica, raw;
        int linhasCru = 0;
        for (int i = 0; i < 3; ++i) {
            prepara();
            raw.push_back(cruDoDataset(rel.Produtos, linhasCru));
            zelva.commit();
            QElapsedTimer t;
            t.start();
            rel.Calcula();
            logica.push_back(t.nsecsElapsed() / 1e6);
            zelva.commit();
        }
        const double r = mediana(logica) / mediana(raw);
        std::printf("listing: %d rows (raw %d), %d cost look-ups, raw %.0f ms, logic %.0f ms\n", rel.linhas().rowCount(),
                    linhasCru, rel.Custos.consultas(), mediana(raw), mediana(logica));
        std::printf("ratio: %.2f\n", r);
        return 0;
    });
}
