// The cost-centre balance and the consumption report over one year of a large stock: 1,000
// products, 40 cost centres and 200,000 exit and return lines (180,000 exits, 20,000 returns)
// after 10,000 entries (as many lines per product as a stock of 5,000 products with a million
// lines), over the demo databases, built once for every run. Times the balance's default layout,
// as its dialog sets and opens it, laid out to pages, against the same select of BALANCOCCUSTO read raw
// in the same run; then the consumption report (its per-product cost cache included) against
// its own select read raw. Prints the median of 3 runs of each and the two ratios (the first
// "ratio:" line is the balance's). A first argument below 1 scales products and movements down.

#include "BancadaDemo.h"
#include "BancadaMovimentos.h"

#include "core/TTabFiltroZelva.h"
#include "report/ReportDocument.h"
#include "stockreports/TBalancoEstoqueCC.h"
#include "stockreports/TBalancoEstoqueCCC.h"
#include "stockreports/TFiltroDataBalancoCC.h"
#include "stockreports/TFiltroDataBalancoCCC.h"

#include <QGuiApplication>

#include <vector>

namespace {

// The dialog's period: the year of the movements.
template <class F>
void periodo(F &f)
{
    f.w_Data1 = QDate(2025, 1, 1);
    f.w_Data2 = QDate(2025, 12, 31);
    f.FormShow();
    f.FormActivate();
}

} // namespace

int main(int argc, char **argv)
{
    // the layout measures text with the report fonts
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    VolumeBancada volume{1000, 10000, 180000, 20000, 40};
    volume.escala(argc, argv);
    return rodaBancada([&volume] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        Transaction &zelva = programa.sgbd().TransZelva();
        criaMovimentosMedindo(zelva, volume);
        TTabFiltroZelva tabela(programa.sgbd());

        TBalancoEstoqueCC balanco(zelva, &programa.dados());
        balanco.TipoEmpresa = [] { return QStringLiteral("1"); };
        TFiltroDataBalancoCC filtro(programa.dados(), &tabela);
        filtro.Parametro = [](const QString &) { return QString(); };
        filtro.ParametroUsuario = [](const QString &) { return QString(); };
        filtro.Acesso = [](const QString &, const QString &) { return true; };
        filtro.TipoEmpresa = [] { return QStringLiteral("1"); };
        filtro.ComInflacao = [] { return false; };
        filtro.Balanco = [&balanco]() -> TBalancoEstoqueCC & { return balanco; };
        periodo(filtro);

        std::vector<double> pagina, cru;
        int linhasCru = 0, paginas = 0;
        for (int i = 0; i < 3; ++i) {
            OpcoesSaida opcoes;
            filtro.PreparaRelatorio(FiltroRelatorio::TagTela, opcoes);
            cru.push_back(cruDoDataset(balanco.Produtos, linhasCru));
            zelva.commit();
            QElapsedTimer t;
            t.start();
            filtro.PreparaRelatorio(FiltroRelatorio::TagTela, opcoes);
            paginas = int(balanco.prepare().pages.size());
            pagina.push_back(t.nsecsElapsed() / 1e6);
            zelva.commit();
        }
        std::printf("balance: %d rows (raw %d), %d pages, %d cost look-ups, raw %.0f ms, layout %.0f ms\n",
                    balanco.linhas().rowCount(), linhasCru, paginas, balanco.Custos.consultas(), mediana(cru),
                    mediana(pagina));
        std::printf("ratio: %.2f\n", mediana(pagina) / mediana(cru));

        TFiltroDataBalancoCCC consumo(programa.dados(), &tabela);
        consumo.ParametroUsuario = [](const QString &) { return QString(); };
        consumo.Acesso = [](const QString &, const QString &) { return true; };
        consumo.TipoEmpresa = [] { return QStringLiteral("1"); };
        periodo(consumo);
        std::vector<double> paginaC, cruC;
        for (int i = 0; i < 3; ++i) {
            OpcoesSaida opcoes;
            consumo.PreparaRelatorio(FiltroRelatorio::TagTela, opcoes);
            cruC.push_back(cruDoDataset(consumo.Relatorio().Produtos, linhasCru));
            zelva.commit();
            QElapsedTimer t;
            t.start();
            consumo.PreparaRelatorio(FiltroRelatorio::TagTela, opcoes);
            paginas = int(consumo.Relatorio().prepare().pages.size());
            paginaC.push_back(t.nsecsElapsed() / 1e6);
            zelva.commit();
        }
        std::printf("consumption: %d rows (raw %d), %d pages, %d cost look-ups, raw %.0f ms, layout %.0f ms\n",
                    consumo.Relatorio().linhas().rowCount(), linhasCru, paginas, consumo.Relatorio().Custos.consultas(),
                    mediana(cruC), mediana(paginaC));
        std::printf("ratio: %.2f (consumption report)\n", mediana(paginaC) / mediana(cruC));
        return 0;
    });
}
