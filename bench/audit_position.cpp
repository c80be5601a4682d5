// The audit stock position over a large stock: 200,000 products and 1,000,000 movements in
// stock 1 (300,000 entries, 600,000 exits, 100,000 returns in 2025), over the demo databases.
// Times the report's whole run (its select over INVENTARIO with the quantity, value and mark
// of each product, the total and the legend, laid out into pages) against
// SELECT * FROM INVENTARIO(...) with the same arguments read through raw in the same run, and
// prints the median of the runs of each and the ratio. Then times one closing of stock 1 at
// the year's end with the pause set to 0.

#include "BancadaDemo.h"
#include "BancadaMovimentos.h"

#include "inventory/TRelInventarioAuditoria.h"
#include "inventory/TTravaEstoque.h"
#include "report/ReportDocument.h"

#include <vector>

namespace {

constexpr int Rodadas = 3;
const QDate Inicio(2025, 1, 1);
const QDate Final(2025, 12, 31);

// The closing asks before it runs; here every question is answered Yes.
class PrompterSim : public Prompter {
public:
    int message(Kind, const QString &text, Buttons botoes, const QString &, Button) override
    {
        std::fprintf(stderr, "box: %s\n", text.toUtf8().constData());
        return (botoes & Yes) ? mrYes : mrOk;
    }
    bool input(const QString &, const QString &, QString &, bool) override { return false; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
};

double relatorio(TRelInventarioAuditoria &rel, int &paginas)
{
    QElapsedTimer t;
    t.start();
    TRelInventarioAuditoria::Opcoes o;
    o.data1 = Inicio;
    o.data2 = Final;
    o.estoque = 1;
    o.nomeEstoque = QStringLiteral("BANCADA");
    o.classe1 = 0;
    o.classe2 = 99;
    rel.Prepara(o);
    const ReportDocument doc = rel.prepare();
    paginas = int(doc.pages.size());
    return double(t.nsecsElapsed()) / 1e6;
}

double cru(Transaction &zelva, int &produtos)
{
    QElapsedTimer t;
    t.start();
    Query q(zelva);
    q.setSql(QStringLiteral("SELECT * FROM INVENTARIO(:INICIO, :FINAL, :STOK, :CONSULTA)"));
    q.setParam(QStringLiteral("INICIO"), Inicio.toString(QStringLiteral("dd/MM/yyyy")));
    q.setParam(QStringLiteral("FINAL"), Final.toString(QStringLiteral("dd/MM/yyyy")));
    q.setParam(QStringLiteral("STOK"), 1);
    q.setParam(QStringLiteral("CONSULTA"), TRelInventarioAuditoria::Condicao(0, 99, std::nullopt));
    produtos = leTodas(q);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // a first argument below 1 scales the products and movements down
    VolumeBancada volume{200000, 300000, 600000, 100000, 20};
    volume.escala(argc, argv);
    return rodaBancada([&volume] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        PrompterSim sim;
        Prompter::setCurrent(&sim);
        Transaction &zelva = programa.sgbd().TransZelva();
        criaMovimentosMedindo(zelva, volume);
        // the report lists products with a unit of measure
        executa(zelva, QStringLiteral("INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (0, 'BANCADA')"));
        executa(zelva, QStringLiteral("UPDATE PRODUTOS SET COD_EMBALAGEM = (SELECT MAX(UNIDADE) FROM MEDIDAS) "
                                      "WHERE COD_EMBALAGEM IS NULL"));
        zelva.commit();

        TRelInventarioAuditoria rel(zelva, &programa.dados());
        std::vector<double> r, c;
        int produtos = 0, paginas = 0;
        for (int i = 0; i < Rodadas; ++i) {
            c.push_back(cru(zelva, produtos));
            zelva.commit();
            r.push_back(relatorio(rel, paginas));
            zelva.commit();
        }
        std::printf("audit position: %d products, %d pages, raw %.0f ms, report %.0f ms\n", produtos, paginas,
                    mediana(c), mediana(r));
        std::printf("ratio: %.2f\n", mediana(r) / mediana(c));

        TTravaEstoque trava(programa.dados());
        trava.FormActivate();
        trava.dbComboEstoqueClick(1);
        trava.w_ProcessoChange(0);
        trava.w_Data1 = Final;
        QElapsedTimer t;
        t.start();
        trava.bbFecharClick();
        std::printf("closing of stock 1 at %s, pause 0: %.0f ms, %d snapshot rows\n",
                    Final.toString(QStringLiteral("dd/MM/yyyy")).toUtf8().constData(), t.nsecsElapsed() / 1e6,
                    int(valor(zelva, QStringLiteral("SELECT COUNT(*) FROM POSICAOESTOQUE WHERE STOK = 1"))));
        return 0;
    });
}
