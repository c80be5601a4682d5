// The stock revaluation at last purchase price of one year over a large stock: 200,000
// products and 1,000,000 movements in stock 1 (200,000 entries, 700,000 exits, 100,000
// returns), over the demo databases. Times the report's whole run (its select over
// INVENTARIO, the last purchase price of each product, the values, marks and totals, laid out
// into pages) against the same INVENTARIO select read through raw in the same run. Prints the
// median of the runs of each and the ratio.

#include "BancadaDemo.h"
#include "BancadaMovimentos.h"

#include "report/ReportDocument.h"
#include "stockreports/TRelInventarioProcedureA.h"

#include <vector>

namespace {

constexpr int Rodadas = 3;

struct Periodo {
    QString inicio = QStringLiteral("01/01/2025"), final = QStringLiteral("31/12/2025");
    QString consulta = QStringLiteral("where (tipo between 0 and 99) ");
};

void parametros(Dataset &ds, const Periodo &p)
{
    ds.setParam(QStringLiteral("inicio"), p.inicio);
    ds.setParam(QStringLiteral("final"), p.final);
    ds.setParam(QStringLiteral("stok"), 1);
    ds.setParam(QStringLiteral("CONSULTA"), p.consulta);
}

double revaluation(TRelInventarioProcedureA &rel, const Periodo &p, int &linhas, int &paginas)
{
    QElapsedTimer t;
    t.start();
    rel.Produtos.close();
    rel.Produtos.selectSql() = TRelInventarioProcedureA::LinhasPadrao;
    parametros(rel.Produtos, p);
    const ReportDocument doc = rel.prepare();
    linhas = rel.linhas().rowCount();
    paginas = int(doc.pages.size());
    return double(t.nsecsElapsed()) / 1e6;
}

double selectCru(Transaction &zelva, const Periodo &p, int &linhas)
{
    QElapsedTimer t;
    t.start();
    Dataset q(zelva);
    q.setReadOnly(true);
    q.selectSql() = TRelInventarioProcedureA::LinhasPadrao;
    parametros(q, p);
    linhas = 0;
    for (q.open(); !q.eof(); q.next(), ++linhas)
        for (int i = 0; i < q.fieldCount(); ++i)
            q.field(i).value();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // a first argument below 1 scales the products and movements down
    VolumeBancada volume{200000, 200000, 700000, 100000, 20};
    volume.escala(argc, argv);
    return rodaBancada([&volume] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        Transaction &zelva = programa.sgbd().TransZelva();
        criaMovimentosMedindo(zelva, volume);
        executa(zelva, QStringLiteral("INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (0, 'BANCADA')"));
        executa(zelva, QStringLiteral("UPDATE PRODUTOS SET COD_EMBALAGEM = (SELECT MAX(UNIDADE) FROM MEDIDAS) "
                                      "WHERE COD_EMBALAGEM IS NULL"));
        zelva.commit();

        TRelInventarioProcedureA rel(zelva, &programa.dados());
        rel.Parametro = [](const QString &) { return QString(); };
        const Periodo p;
        std::vector<double> r, c;
        int linhas = 0, linhasCru = 0, paginas = 0;
        for (int i = 0; i < Rodadas; ++i) {
            c.push_back(selectCru(zelva, p, linhasCru));
            r.push_back(revaluation(rel, p, linhas, paginas));
        }
        std::printf("revaluation: %d products (raw %d), %d pages, raw %.0f ms, report %.0f ms\n", linhas, linhasCru,
                    paginas, mediana(c), mediana(r));
        std::printf("ratio: %.2f\n", mediana(r) / mediana(c));
        return 0;
    });
}
