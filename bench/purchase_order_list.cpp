// The purchase order list over 100,000 orders filtered by a period of one year, over the demo
// databases: the list tab's refresh (TCad_PC::AtualizaLista: the query, the total of every
// listed order and the clearing of the user's own ticks) with every column of every row read as
// the grid shows it, against the list's own select with the same parameters run raw through
// the data layer in the same run. Prints the median of 5 runs of each and the ratio. The first
// argument gives another number of orders.

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "purchasing/TCad_PC.h"


#include <cstdlib>

namespace {

constexpr int Rodadas = 5;

// Orders spread over two years back from today, a few of them ticked by another user.
void criaPedidos(Transaction &zelva, int pedidos)
{
    const qint64 fornecedor = valor(zelva, QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO"));
    constexpr int Bloco = 50000;
    for (int inicio = 0; inicio < pedidos; inicio += Bloco) {
        executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = %1; BEGIN WHILE (I < %2) DO BEGIN "
                                      "INSERT INTO PC1 (NUMERO, TIPO, CLIFOR, DATA, TOTAL, DESCONTO, IMPOSTO, "
                                      "ACRESCIMO, PARCELA, CODIGO, A_CODIGO1, COTACAO, CHECADO, CODIGOANTIGO, STATUS) "
                                      "VALUES (0, 'P-Pedido', %3, CURRENT_DATE - MOD(:I, 730), 100 + MOD(:I, 97), 0, "
                                      "0, 0, 0, 1, 1, :I / 10, IIF(MOD(:I, 50) = 0, 'S', 'N'), "
                                      "IIF(MOD(:I, 50) = 0, '2', NULL), IIF(MOD(:I, 3) = 0, 'Bionexo', 'E-mail')); "
                                      "I = I + 1; END END")
                           .arg(inicio)
                           .arg(std::min(inicio + Bloco, pedidos))
                           .arg(fornecedor));
        zelva.commit();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pedidos = argc > 1 ? std::atoi(argv[1]) : 100000;
    return rodaBancada([pedidos] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        criaPedidos(programa.sgbd().TransZelva(), pedidos);

        TCad_PC c(programa.dados());
        c.Cria();
        c.ListaDe = QDate::currentDate().addYears(-1);
        c.ListaAte = QDate::currentDate();
        const auto r = comparaListaComCru(Rodadas, c.Lista, [&c] { c.AtualizaLista(); });
        if (!r)
            return 1;
        std::printf("orders: %d, listed: %d, raw %.1f ms, screen %.1f ms\n", pedidos, r->linhas, r->cru, r->tela);
        std::printf("ratio: %.2f\n", r->razao());
        return 0;
    });
}
