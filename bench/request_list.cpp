// The list of earlier requests over 200,000 requests (1,000,000 items) of two years, from 18 cost
// centres, over the demo databases: the request screen's list (TCad_PV::AbreLista) filtered by a
// period of 90 days and ordered by the cost centre's name, every column of every row read as
// the grid shows it, against the same select with the same parameters run raw through the data
// layer in the same run. Prints the median of 5 runs of each and the ratio. The first argument
// gives another number of requests (5 items each).

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "requests/TCad_PV.h"


#include <cstdlib>

namespace {

constexpr int Rodadas = 5;
constexpr int ItensPorPedido = 5;

// Requests spread over 730 days from 2025-01-01, each with its items, in blocks so that no
// transaction grows too large.
void criaPedidos(Transaction &zelva, int pedidos)
{
    const qint64 produto = valor(zelva, QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS"));
    const qint64 cc = valor(zelva, QStringLiteral("SELECT MIN(CCUSTO) FROM CCUSTO"));
    const qint64 centros = valor(zelva, QStringLiteral("SELECT COUNT(*) FROM CCUSTO"));
    constexpr int Bloco = 20000;
    for (int inicio = 0; inicio < pedidos; inicio += Bloco) {
        executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = %1; DECLARE J INTEGER; DECLARE N INTEGER; "
                                      "BEGIN WHILE (I < %2) DO BEGIN "
                                      "INSERT INTO PV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, ESTOQUE, "
                                      "TIPOSOLPROD, URGENCIA, IMPRESSO, NOTASAIDA, CODIGOINT, ASS_GERENTE, DATA1) "
                                      "VALUES (0, %3 + MOD(:I, %4), DATEADD(MOD(:I, 730) DAY TO DATE '2025-01-01'), "
                                      "TIMESTAMP '1899-12-30 10:00', 1 + MOD(:I, 3), 1, 1, '1', 'N', "
                                      "IIF(MOD(:I, 2) = 0, 'S', 'N'), 0, MOD(:I, 50), IIF(MOD(:I, 4) = 0, 1, NULL), "
                                      "CURRENT_TIMESTAMP) RETURNING NUMERO INTO :N; J = 0; "
                                      "WHILE (J < %5) DO BEGIN "
                                      "INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, USER1) "
                                      "VALUES (0, :N, %6 + :J, 1 + :J, 1); J = J + 1; END "
                                      "I = I + 1; END END")
                           .arg(inicio)
                           .arg(std::min(inicio + Bloco, pedidos))
                           .arg(cc)
                           .arg(centros)
                           .arg(ItensPorPedido)
                           .arg(produto));
        zelva.commit();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pedidos = argc > 1 ? std::atoi(argv[1]) : 200000;
    return rodaBancada([pedidos] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        criaPedidos(programa.sgbd().TransZelva(), pedidos);

        TCad_PV pv(programa.dados());
        pv.Cria();
        pv.Filtro.de = QDate(2025, 10, 1);
        pv.Filtro.ate = pv.Filtro.de.addDays(89);
        pv.Filtro.ordem = QStringLiteral("A_NOME");
        pv.Filtro.descendente = false;

        const auto r = comparaListaComCru(Rodadas, pv.Lista, [&pv] { pv.AbreLista(); });
        if (!r)
            return 1;
        std::printf("requests: %d (%d items), listed: %d rows, raw %.1f ms, list %.1f ms\n", pedidos,
                    pedidos * ItensPorPedido, r->linhas, r->cru, r->tela);
        std::printf("ratio: %.2f\n", r->razao());
        return 0;
    });
}
