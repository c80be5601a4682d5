// The full inventory valuation of one year over a large stock: 20,000 products and 1,000,000
// movements in stock 1 (200,000 entries, 700,000 exits, 100,000 returns), over the demo
// databases. Times the report's whole run (its select over INVENTARIO, the closing valuation
// of each product by a second INVENTARIO call for the day after the year, the values, the
// reconciliation and the totals, laid out into pages) against the same two procedure selects
// run raw in the same run: the main select read through, then the closing select prepared once
// and run for each product it returned. Prints the median of the runs of each and the ratio.

#include "BancadaDemo.h"
#include "BancadaMovimentos.h"

#include "report/ReportDocument.h"
#include "stockreports/TRelInventarioProcedure.h"

#include <QGuiApplication>

#include <vector>

namespace {

constexpr int Rodadas = 3;

const QString Inicio = QStringLiteral("01/01/2025");
const QString Final = QStringLiteral("31/12/2025");
const QString Consulta = QStringLiteral("where (tipo between 0 and 99) ");

// The main select as the filter leaves it for one stock, products ordered within their class.
QStringList linhas()
{
    QStringList sql = TRelInventarioProcedure::LinhasPadrao;
    sql[6] = QStringLiteral("order by 1, 5");
    return sql;
}

double relatorio(TRelInventarioProcedure &rel, int &produtos, int &paginas)
{
    QElapsedTimer t;
    t.start();
    rel.Produtos.close();
    rel.Produtos.selectSql() = linhas();
    rel.Produtos.setParam(QStringLiteral("inicio"), Inicio);
    rel.Produtos.setParam(QStringLiteral("final"), Final);
    rel.Produtos.setParam(QStringLiteral("stok"), 1);
    rel.Produtos.setParam(QStringLiteral("CONSULTA"), Consulta);
    rel.w_DataInicial = Inicio;
    rel.w_DataFinal = Final;
    const ReportDocument doc = rel.prepare();
    produtos = rel.linhas().rowCount();
    paginas = int(doc.pages.size());
    return double(t.nsecsElapsed()) / 1e6;
}

double cru(Transaction &zelva, int &produtos)
{
    QElapsedTimer t;
    t.start();
    Query q(zelva);
    q.setSql(linhas().join(u'\n'));
    q.setParam(QStringLiteral("inicio"), Inicio);
    q.setParam(QStringLiteral("final"), Final);
    q.setParam(QStringLiteral("stok"), 1);
    q.setParam(QStringLiteral("CONSULTA"), Consulta);
    std::vector<int> numeros;
    for (q.open(); !q.eof(); q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i)
            q.value(i);
        numeros.push_back(q.value(QStringLiteral("CODIGOMM")).toInt());
    }
    Query sf(zelva);
    sf.setSql(QStringLiteral("Select saldoanterior, custoa FROM inventario(:inicio, :final, :stok, :CONSULTA)"));
    for (int n : numeros) {
        sf.close();
        sf.setParam(QStringLiteral("inicio"), QStringLiteral("01/01/2026"));
        sf.setParam(QStringLiteral("final"), QStringLiteral("01/01/2026"));
        sf.setParam(QStringLiteral("stok"), 1);
        sf.setParam(QStringLiteral("CONSULTA"), QStringLiteral("WHERE Produtos.numero=") + QString::number(n));
        for (sf.open(); !sf.eof(); sf.next())
            sf.value(0), sf.value(1);
    }
    produtos = int(numeros.size());
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // the report's layout measures text with its fonts: a GUI application, on no display
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // a first argument below 1 scales the products and movements down
    VolumeBancada volume{20000, 200000, 700000, 100000, 20};
    volume.escala(argc, argv);
    return rodaBancada([&volume] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        Transaction &zelva = programa.sgbd().TransZelva();
        criaMovimentosMedindo(zelva, volume);
        // the report lists products with a unit of measure and a class
        executa(zelva, QStringLiteral("INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (0, 'BANCADA')"));
        executa(zelva, QStringLiteral("UPDATE PRODUTOS SET COD_EMBALAGEM = (SELECT MAX(UNIDADE) FROM MEDIDAS) "
                                      "WHERE COD_EMBALAGEM IS NULL"));
        zelva.commit();

        TRelInventarioProcedure rel(zelva, &programa.dados());
        rel.Parametro = [](const QString &) { return QString(); };
        std::vector<double> r, c;
        int produtos = 0, produtosCru = 0, paginas = 0;
        for (int i = 0; i < Rodadas; ++i) {
            c.push_back(cru(zelva, produtosCru));
            r.push_back(relatorio(rel, produtos, paginas));
        }
        const double razao = mediana(r) / mediana(c);
        std::printf("inventory valuation: %d products (raw %d), %d pages, raw %.0f ms, report %.0f ms\n", produtos,
                    produtosCru, paginas, mediana(c), mediana(r));
        std::printf("ratio: %.2f\n", razao);
        return 0;
    });
}
