// The entries listing by stock ("Movimento Total de Estoques de Entrada ") over one year of a
// large catalogue: 200,000 products and 1,000,000 entry lines (100,000 entries of 10 lines)
// spread over the demo's stocks, over the demo databases. Times the listing from its query to
// its page model (MOVIMENTOGERAL2 read and every row laid out on the pages) against the same
// select fetched raw through the data layer in the same run. Prints the median of 3 runs of each
// and the ratio. A first argument below 1 scales the products and lines down.

#include "BancadaDemo.h"
#include "BancadaMovimentos.h"

#include "report/ReportDocument.h"
#include "stockreports/TListaMovimentoEstoques.h"

#include <vector>

namespace {

constexpr int LinhasPorEntrada = 10;

void criaEntradas(Transaction &zelva, int produtos, int linhas)
{
    QElapsedTimer fase;
    fase.start();
    // the balance rows are not what is measured: their triggers rest while the lines are written
    gatilhosDeSaldo(zelva, false);
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, ATIVO) VALUES (0, 'PRODUTO ' || :I, "
                                  "1 + MOD(:I, 5), 'S'); I = I + 1; END END")
                       .arg(produtos));
    zelva.commit();
    const qint64 p0 = valor(zelva, QStringLiteral("SELECT MAX(NUMERO) - %1 + 1 FROM PRODUTOS").arg(produtos));
    const qint64 estoques = valor(zelva, QStringLiteral("SELECT COUNT(*) FROM ESTOQUE"));
    const qint64 e0 = valor(zelva, QStringLiteral("SELECT MIN(ESTOQUE) FROM ESTOQUE"));
    const qint64 cc = valor(zelva, QStringLiteral("SELECT MIN(CCUSTO) FROM CCUSTO"));
    constexpr int Bloco = 20000;
    const int entradas = std::max(1, linhas / LinhasPorEntrada);
    for (int inicio = 0; inicio < entradas; inicio += Bloco) {
        executa(zelva,
                QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = %1; DECLARE J INTEGER; DECLARE N INTEGER; "
                               "DECLARE S INTEGER; BEGIN WHILE (I < %2) DO BEGIN S = %3 + MOD(:I, %4); "
                               "INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                               "VALUES (0, DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2025-01-01 07:00'), "
                               "TIMESTAMP '1899-12-30 07:00', :S, %8, '1', 1, 1) RETURNING NUMERO INTO :N; J = 0; "
                               "WHILE (J < %5) DO BEGIN "
                               "INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, MOVSTOK) "
                               "VALUES (0, :N, %6 + MOD(:I * %5 + :J, %7), 1 + :J, 2, 'L1', :S); J = J + 1; END "
                               "I = I + 1; END END")
                    .arg(inicio)
                    .arg(std::min(inicio + Bloco, entradas))
                    .arg(e0)
                    .arg(estoques)
                    .arg(LinhasPorEntrada)
                    .arg(p0)
                    .arg(produtos)
                    .arg(cc));
        zelva.commit();
    }
    gatilhosDeSaldo(zelva, true);
    std::printf("data: %.0f s\n", fase.elapsed() / 1000.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    VolumeBancada volume{200000, 1000000, 0, 0, 0};
    volume.escala(argc, argv);
    return rodaBancada([&volume] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        Transaction &zelva = programa.sgbd().TransZelva();
        criaEntradas(zelva, volume.produtos, volume.entradas);

        const QString sql = QStringLiteral("select * from MOVIMENTOGERAL2('01/01/2025','31/12/2025');");
        TListaMovimentoEstoques lista(zelva, &programa.dados(), TListaMovimentoEstoques::Tipo::Entradas);
        lista.Movimento.setParam(QStringLiteral("DATA1"), QStringLiteral("01/01/2025"));
        lista.Movimento.setParam(QStringLiteral("DATA2"), QStringLiteral("31/12/2025"));
        lista.w_DataInicial = QStringLiteral("01/01/2025");
        lista.w_DataFinal = QStringLiteral("31/12/2025");

        std::vector<double> cru, paginas;
        int linhas = 0;
        size_t folhas = 0;
        for (int i = 0; i < 3; ++i) {
            cru.push_back(le(zelva, sql, linhas));
            QElapsedTimer t;
            t.start();
            const ReportDocument doc = lista.prepare();
            paginas.push_back(t.nsecsElapsed() / 1e6);
            folhas = doc.pages.size();
            zelva.commit();
        }
        std::printf("products: %d, entry lines: %d, rows: %d, pages: %zu, raw %.0f ms, listing %.0f ms\n",
                    volume.produtos, volume.entradas, linhas, folhas, mediana(cru), mediana(paginas));
        std::printf("ratio: %.2f\n", mediana(paginas) / mediana(cru));
        return 0;
    });
}
