// The consumption report and the yearly exit statistics over one year of a stock: 250 products
// and 50,000 exit and return lines in stock 1 (45,000 exits, 5,000 returns, 2,500 entries; as
// many lines per product as a stock of 5,000 products with a million lines), over the demo
// databases, built once for every run. A run grows faster than the stock (the raw queries as
// much as the report's): at 1,000 products and 200,000 lines the bench did not end in 15
// minutes. Times each report's rows as it computes them
// (its product query and the per-product queries, without the page layout) against the same
// per-product queries run raw in the same run. Prints the median of 3 runs of each and the
// ratios. A first argument below 1 scales the products and movements down.

#include "BancadaDemo.h"
#include "BancadaMovimentos.h"

#include "stockreports/TEstatProduto1.h"
#include "stockreports/TRelConsumo.h"

#include <vector>

namespace {

// Runs `consultas` (each with :NUMERO as the product) for every product, reading each row.
double cru(Transaction &tr, const std::vector<int> &produtos, const QStringList &consultas,
           const QVariantMap &parametros)
{
    QElapsedTimer t;
    t.start();
    std::vector<std::unique_ptr<Query>> qs;
    for (const QString &sql : consultas) {
        qs.push_back(std::make_unique<Query>(tr));
        qs.back()->setSql(sql);
        for (auto it = parametros.begin(); it != parametros.end(); ++it)
            if (qs.back()->params().find(it.key()))
                qs.back()->setParam(it.key(), it.value());
    }
    for (int p : produtos)
        for (auto &q : qs) {
            q->setParam(QStringLiteral("NUMERO"), p);
            leTodas(*q);
        }
    tr.commit();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    VolumeBancada volume{250, 2500, 45000, 5000, 50};
    volume.escala(argc, argv);
    return rodaBancada([&volume] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        Transaction &zelva = programa.sgbd().TransZelva();
        criaMovimentosMedindo(zelva, volume);
        std::vector<int> produtos;
        {
            Query q(zelva);
            q.setSql(QStringLiteral("SELECT P.NUMERO FROM PRODUTOS P INNER JOIN CLASSES C ON (C.CLASSE=P.TIPO) "
                                    "ORDER BY C.NOME"));
            for (q.open(); !q.eof(); q.next())
                produtos.push_back(q.value(0).toInt());
            zelva.commit();
        }

        TRelConsumo consumo(zelva, &programa.dados());
        consumo.Produtos.selectSql()[3] = QStringLiteral("WHERE P.TIPO>=:TIPO1 AND P.TIPO<=:TIPO2");
        consumo.Produtos.setParam(QStringLiteral("TIPO1"), 0);
        consumo.Produtos.setParam(QStringLiteral("TIPO2"), 99);
        consumo.x_Data1 = QDate(2025, 1, 1);
        consumo.x_Data2 = QDate(2025, 12, 31);
        consumo.estoque = 1;
        consumo.EstoqueLocal = 1;
        consumo.TipodeSaida = 0;
        const QVariantMap pc{{QStringLiteral("D1"), QDateTime(QDate(2025, 1, 1), QTime(0, 0))},
                             {QStringLiteral("D2"), QDateTime(QDate(2026, 1, 1), QTime(0, 0))},
                             {QStringLiteral("ESTOQUE"), QStringLiteral("1")}};
        const QStringList consultasConsumo{
            QStringLiteral("Select first 1 entra1.data from entra1 inner join entra2 on (entra1.numero = entra2.entrada) "
                           "where entra2.numero = :NUMERO and entra1.stok = :ESTOQUE order by entra1.data desc"),
            QStringLiteral("SELECT sum(saida2.quantidade) FROM saida2 INNER JOIN SAIDA1 S1 ON (S1.CODSAIDA=saida2.CODSAIDA) "
                           "WHERE saida2.CODIGOMM=:NUMERO AND saida2.DATA >= :D1 AND saida2.DATA < :D2 AND "
                           "saida2.MOVSTOK=:ESTOQUE AND S1.TIPOSAIDA<>'4' group by saida2.codigomm"),
            QStringLiteral("select sum(Dev2.quantidade) from Dev2 inner join Dev1 Dev1 on (dev1.numero=dev2.coddev) "
                           "WHERE dev2.NUMERO=:NUMERO AND DEV1.DATA >= :D1 AND DEV1.DATA < :D2 AND dev2.MOVSTOK=:ESTOQUE "
                           "AND Dev1.TIPODEV<>'4' group by Dev2.Numero")};

        TEstatProduto1 estat(zelva, &programa.dados());
        estat.Produtos.selectSql()[2] = QStringLiteral("WHERE Produtos.TIPO>=:TIPO1 AND Produtos.TIPO<=:TIPO2");
        estat.Produtos.setParam(QStringLiteral("TIPO1"), 0);
        estat.Produtos.setParam(QStringLiteral("TIPO2"), 99);
        for (Query *q : {&estat.Consumo, &estat.Consumo1}) {
            q->setParam(QStringLiteral("W_ANO"), 2025);
            q->setParam(QStringLiteral("W_STOK1"), 1);
            q->setParam(QStringLiteral("W_STOK2"), 1);
        }
        estat.Consumo.setParam(QStringLiteral("TIPO"), QStringLiteral("0"));
        estat.Consumo1.setParam(QStringLiteral("W_TIPODEVOLUCAO"), QStringLiteral("1"));
        estat.Consumo1.setParam(QStringLiteral("W_CCUSTO1"), -2147483647 - 1);
        estat.Consumo1.setParam(QStringLiteral("W_CCUSTO2"), 2147483647);
        estat.Estoque1 = estat.Estoque2 = 1;
        estat.x_Ano = QStringLiteral("2025");
        estat.SoComMovimento = true;
        const QVariantMap pe{{QStringLiteral("STOK"), 1}};
        const QStringList consultasEstat{
            QStringLiteral("select sum(saldo) saldo from prodstok where produto=:NUMERO and stok between :STOK and :STOK"),
            QStringLiteral("select * from SAIDASANO2(:NUMERO, 2025, :STOK, :STOK, '0')"),
            QStringLiteral("select * from DEVOLVEANO1(:NUMERO, 2025, :STOK, :STOK, '1', -2147483648, 2147483647)")};

        std::vector<double> logica, raw, logicaE, rawE;
        for (int i = 0; i < 3; ++i) {
            raw.push_back(cru(zelva, produtos, consultasConsumo, pc));
            QElapsedTimer t;
            t.start();
            consumo.Calcula();
            logica.push_back(t.nsecsElapsed() / 1e6);
            zelva.commit();
            rawE.push_back(cru(zelva, produtos, consultasEstat, pe));
            t.restart();
            estat.Calcula();
            logicaE.push_back(t.nsecsElapsed() / 1e6);
            zelva.commit();
        }
        std::printf("consumption: %d rows of %zu products, raw %.0f ms, logic %.0f ms, ratio %.2f\n",
                    consumo.linhas().rowCount(), produtos.size(), mediana(raw), mediana(logica),
                    mediana(logica) / mediana(raw));
        std::printf("yearly statistics: %d rows, raw %.0f ms, logic %.0f ms\n", estat.linhas().rowCount(), mediana(rawE),
                    mediana(logicaE));
        std::printf("ratio: %.2f\n", mediana(logica) / mediana(raw));
        std::printf("ratio: %.2f\n", mediana(logicaE) / mediana(rawE));
        return 0;
    });
}
