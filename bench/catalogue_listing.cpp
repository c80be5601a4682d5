// The alphabetical catalogue listing and the reorder-point report over a large catalogue:
// 200,000 products of two classes over the demo databases, each with a balance row in stock 1
// at or below its reorder point, half of them without a last purchase price (costed by the
// average-cost procedure). Times each report laid out to its page model against the same
// selects run raw in the same run (the listing's select; the reorder select plus one
// PRODUTOCMU per row without a last price). Prints the median of 3 runs of each and the
// ratios. A first argument below 1 scales the products down.

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "report/ReportDocument.h"
#include "stockreports/TListaClasseProdABC.h"
#include "stockreports/TListaPontoPedido.h"

#include <QDate>
#include <QGuiApplication>

#include <cstdlib>

int main(int argc, char **argv)
{
    // the reports' layout measures text with its fonts: a GUI application, on no display
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int produtos = 200000;
    if (argc > 1) {
        const double f = std::atof(argv[1]);
        if (f > 0 && f < 1)
            produtos = std::max(10, int(produtos * f));
    }
    return rodaBancada([produtos] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        programa.dados().w_NumFarmacia = 1;
        Transaction &zelva = programa.sgbd().TransZelva();
        const qint64 antes = valor(zelva, QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) FROM PRODUTOS"));
        executa(zelva, QStringLiteral(
                           "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; BEGIN "
                           "WHILE (I < %1) DO BEGIN "
                           "P = %2 + I + 1; "
                           "INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, SUBGRUPO, ATIVO, PADRAO, FATOR_DE_ENTRADA, "
                           "SUB_CODI) VALUES (:P, 'PRODUTO DE BANCADA ' || LPAD(:I, 7, '0'), 1 + MOD(:I, 2), "
                           "(SELECT FIRST 1 A_GRUPO FROM GRUPO1), 1, 'S', 'S', (SELECT FIRST 1 UNIDADE FROM MEDIDAS), NULL); "
                           "UPDATE OR INSERT INTO PRODSTOK (PRODUTO, STOK, SALDOANTERIOR, RESUPRIMENTO, PRECOULTCOMPRA) "
                           "VALUES (:P, 1, MOD(:I, 7), 10, IIF(MOD(:I, 2) = 0, 2.5, NULL)) MATCHING (PRODUTO, STOK); "
                           "I = I + 1; END END")
                           .arg(produtos)
                           .arg(antes));
        zelva.commit();

        TListaClasseProdABC lista(zelva, &programa.dados());
        lista.IBQuery1.selectSql()[5] = QStringLiteral("WHERE PRODUTOS.TIPO >= :TIPO1 AND PRODUTOS.TIPO <= :TIPO2");
        lista.IBQuery1.setParam(QStringLiteral("TIPO1"), 1);
        lista.IBQuery1.setParam(QStringLiteral("TIPO2"), 2);

        TListaPontoPedido ponto(zelva, &programa.dados());
        Dataset &p = ponto.Produtos;
        p.setParam(QStringLiteral("Classe1"), 1);
        p.setParam(QStringLiteral("Classe2"), 2);
        p.setParam(QStringLiteral("Grupo1"), 1);
        p.setParam(QStringLiteral("Grupo2"), 99999);
        p.setParam(QStringLiteral("Stok"), 1);
        const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

        std::vector<double> tListagem, rListagem, tPonto, rPonto;
        int linhasListagem = 0, linhasPonto = 0, paginas = 0;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            paginas = int(lista.prepare().pages.size());
            tListagem.push_back(t.nsecsElapsed() / 1e6);
            zelva.commit();
            rListagem.push_back(cruDoDataset(lista.IBQuery1, linhasListagem));
            zelva.commit();

            t.restart();
            ponto.prepare();
            tPonto.push_back(t.nsecsElapsed() / 1e6);
            zelva.commit();
            t.restart();
            {
                Query q(zelva);
                q.setSql(p.selectSql().join(u'\n'));
                for (const Param &prm : p.params().list())
                    q.setParam(prm.name(), prm.value());
                Query cmu(zelva);
                cmu.setSql(QStringLiteral("select cast(custo1 as float) custo1, cast(saldo1 as float) saldo1, "
                                          "cast(custo2 as float) custo2, cast(saldo2 as float) saldo2 from "
                                          "produtocmu(:produto, :data1, :data2, :stok)"));
                linhasPonto = 0;
                for (q.open(); !q.eof(); q.next()) {
                    for (int c = 0; c < q.fieldCount(); ++c)
                        q.field(c).value();
                    ++linhasPonto;
                    if (q.fieldByName("PRECOULTCOMPRA").isNull()) {
                        cmu.setParam(QStringLiteral("produto"), q.fieldByName("PRODUTO").value());
                        cmu.setParam(QStringLiteral("data1"), hoje);
                        cmu.setParam(QStringLiteral("data2"), hoje);
                        cmu.setParam(QStringLiteral("stok"), 1);
                        leTodas(cmu);
                    }
                }
                q.close();
            }
            rPonto.push_back(t.nsecsElapsed() / 1e6);
            zelva.commit();
        }
        std::printf("catalogue listing: %d rows, %d pages: report %.0f ms, raw select %.0f ms\n", linhasListagem, paginas,
                    mediana(tListagem), mediana(rListagem));
        std::printf("ratio: %.2f (format 1 to the page model)\n", mediana(tListagem) / mediana(rListagem));
        std::printf("reorder report: %d rows (%d printed): report %.0f ms, raw %.0f ms\n", linhasPonto,
                    ponto.linhas().rowCount(), mediana(tPonto), mediana(rPonto));
        std::printf("ratio: %.2f (reorder report to the page model)\n", mediana(tPonto) / mediana(rPonto));
        return 0;
    });
}
