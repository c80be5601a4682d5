// Opening a quotation of 2,000 lines over a catalogue of 200,000 products, over the demo
// databases: the quotation screen's lines (TCad_Pedido::MostraCotacao) with their calculated
// columns (total, last purchase price, balance in the stock, total balance, supplier total),
// every column of every row read as the grid shows it, against the lines' own select with the
// same parameters run raw through the data layer in the same run. Prints the median of 5 runs
// of each and the ratio. The first two arguments give other numbers of products and lines.

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "purchasing/TCad_Pedido.h"


#include <cstdlib>

namespace {

constexpr int Rodadas = 5;

// Products of the demo's first unit; each line's product has balances in two stocks, and the
// lines share ten suppliers, one of them with a minimum order.
qint64 criaCotacao(Transaction &zelva, int produtos, int linhas)
{
    const qint64 medida = valor(zelva, QStringLiteral("SELECT MIN(UNIDADE) FROM MEDIDAS"));
    const qint64 grupo = valor(zelva, QStringLiteral("SELECT MIN(A_GRUPO) FROM GRUPO1"));
    const qint64 primeiro = valor(zelva, QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM PRODUTOS"));
    const qint64 fornecedor = valor(zelva, QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO"));
    executa(zelva, QStringLiteral("UPDATE CADASTRO SET PEDIDOMIN = 1000 WHERE FORNECEDOR = %1").arg(fornecedor));
    constexpr int Bloco = 50000;
    for (int inicio = 0; inicio < produtos; inicio += Bloco) {
        executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = %1; BEGIN WHILE (I < %2) DO BEGIN "
                                      "INSERT INTO PRODUTOS (NUMERO, A_NOME, MARCA, ATIVO, COD_EMBALAGEM, GRUPO, "
                                      "CLASSEABC, TIPO) VALUES (%3 + :I, 'PRODUTO DE BANCADA ' || :I, 'MARCA', 'S', "
                                      "%4, %5, 'A', 1); I = I + 1; END END")
                           .arg(inicio)
                           .arg(std::min(inicio + Bloco, produtos))
                           .arg(primeiro)
                           .arg(medida)
                           .arg(grupo));
        zelva.commit();
    }
    const qint64 numero = valor(zelva, QStringLiteral("INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, FECHADO, SITUACAO, "
                                                      "ESTOQUE, MOTIVOCOMPRA) VALUES (0, CURRENT_DATE, 1, 'N', 2, 1, "
                                                      "(SELECT MIN(INDICE) FROM MOTIVOCOMPRA)) RETURNING NUMERO"));
    const int passo = std::max(1, produtos / linhas);
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; BEGIN WHILE (I < %1) DO "
                                  "BEGIN P = %2 + :I * %3; "
                                  "INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, SOLICITADO, QTDEAUTORIZ, "
                                  "VALOR, FORNECEDOR, USER1) VALUES (0, %4, :P, 1, 1, 2, 3.5, %5 + MOD(:I, 10), 1); "
                                  "INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDO) VALUES (0, :P, 1, 'S', 10); "
                                  "INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDO) VALUES (0, :P, 2, 'S', 5); "
                                  "I = I + 1; END END")
                       .arg(linhas)
                       .arg(primeiro)
                       .arg(passo)
                       .arg(numero)
                       .arg(fornecedor));
    zelva.commit();
    return numero;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int produtos = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int linhas = argc > 2 ? std::atoi(argv[2]) : 2000;
    return rodaBancada([produtos, linhas] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        const qint64 numero = criaCotacao(programa.sgbd().TransZelva(), produtos, linhas);

        TCad_Pedido c(programa.dados());
        c.Cria();
        const auto r = comparaListaComCru(Rodadas, c.PedidoItem, [&c, numero] { c.MostraCotacao(numero); });
        if (!r)
            return 1;
        std::printf("products: %d, lines: %d, raw %.1f ms, screen %.1f ms\n", produtos, r->linhas, r->cru, r->tela);
        std::printf("ratio: %.2f\n", r->razao());
        return 0;
    });
}
