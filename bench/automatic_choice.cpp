// "Compra Automatica" on a quotation of 2,000 lines with 10 supplier quotes each, over the demo
// databases: the quotation screen's automatic choice (TCad_Pedido::CompraAutomatica, every line
// posted through the line rules) against one raw UPDATE choosing each line's supplier with a
// correlated SELECT FIRST 1, in the same run. Prints the median of 5 runs of each and the ratio.
// The first argument gives another number of lines.

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "purchasing/TCad_Pedido.h"

#include <QElapsedTimer>

#include <cstdlib>
#include <vector>

namespace {

constexpr int Rodadas = 5;
// The price rule in criaCotacao gives quotes 0, 1, 3 and 4 special roles, so fewer than five
// quotes per line would lose the tie at the lowest price.
constexpr int CotacoesPorLinha = 10;

// New products, one line each; ten suppliers quote every line, one of them inactive, one at
// zero and two at the same lowest price.
qint64 criaCotacao(Transaction &zelva, int linhas)
{
    const qint64 medida = valor(zelva, QStringLiteral("SELECT MIN(UNIDADE) FROM MEDIDAS"));
    const qint64 primeiro = valor(zelva, QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM PRODUTOS"));
    // The quotes use this number and the next two, because the supplier is this one plus MOD(K,
    // 3). The ten quotes of a line are therefore shared among three supplier numbers.
    const qint64 fornecedor = valor(zelva, QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO"));
    const qint64 numero = valor(zelva, QStringLiteral("INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, FECHADO, SITUACAO, "
                                                      "ESTOQUE, MOTIVOCOMPRA) VALUES (0, CURRENT_DATE, 1, 'N', 2, 1, "
                                                      "(SELECT MIN(INDICE) FROM MOTIVOCOMPRA)) RETURNING NUMERO"));
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE K INTEGER; DECLARE P INTEGER; BEGIN "
                                  "WHILE (I < %1) DO BEGIN P = %2 + :I; "
                                  "INSERT INTO PRODUTOS (NUMERO, A_NOME, MARCA, ATIVO, COD_EMBALAGEM, TIPO) VALUES "
                                  "(:P, 'PRODUTO DE BANCADA ' || :I, 'MARCA', 'S', %3, 1); "
                                  "INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, SOLICITADO, USER1) VALUES "
                                  "(0, %4, :P, 2.5, 3, 1); "
                                  "K = 0; WHILE (K < %5) DO BEGIN "
                                  "INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, TIPO, PEDIDO, PRECO, ATIVO, DATA, "
                                  "REFERENCIA) VALUES (0, :P, %6 + MOD(:K, 3), 'P', %4, "
                                  "IIF(:K = 0, 0, IIF(:K IN (3, 4), 5, 10 + :K + MOD(:I, 7))), IIF(:K = 1, 'N', 'S'), "
                                  "CURRENT_DATE, 'REF' || :K); "
                                  "K = K + 1; END I = I + 1; END END")
                       .arg(linhas)
                       .arg(primeiro)
                       .arg(medida)
                       .arg(numero)
                       .arg(CotacoesPorLinha)
                       .arg(fornecedor));
    zelva.commit();
    return numero;
}

// Empties the supplier, value, brand and authorised quantity of every line, so each run starts
// with nothing chosen. Without it the raw UPDATE, which takes only lines with no supplier, would
// find nothing to do from the second run on.
void limpa(Transaction &zelva, qint64 numero)
{
    executa(zelva, QStringLiteral("UPDATE PEDIDOITEM SET FORNECEDOR = NULL, VALOR = NULL, MARCA = NULL, "
                                  "QTDEAUTORIZ = NULL WHERE PEDIDO = %1")
                       .arg(numero));
    zelva.commit();
}

// Counts the lines that have a supplier, whichever supplier that is.
int escolhidas(Transaction &zelva, qint64 numero)
{
    return int(valor(zelva, QStringLiteral("SELECT COUNT(*) FROM PEDIDOITEM WHERE PEDIDO = %1 AND FORNECEDOR IS NOT "
                                           "NULL")
                                .arg(numero)));
}

double tela(TCad_Pedido &c, Transaction &zelva, qint64 numero)
{
    limpa(zelva, numero);
    // Loads the cleared lines into the screen model before the clock starts, so that only the
    // choice itself is measured.
    c.MostraCotacao(numero);
    QElapsedTimer t;
    t.start();
    c.CompraAutomatica();
    return t.nsecsElapsed() / 1e6;
}

// Chooses all the suppliers in one statement and writes only FORNECEDOR; the value, brand and
// authorised quantity stay empty on this side. The commit is included in the time.
double cru(Transaction &zelva, qint64 numero)
{
    limpa(zelva, numero);
    QElapsedTimer t;
    t.start();
    Query q(zelva);
    // The subselect runs for each line and takes its cheapest active quote above 0 and below
    // 999999. V.NUMERO breaks ties in favour of the lower quote number, which keeps the result the
    // same from run to run. COALESCE lets quotes with no type or no active mark take part.
    q.setSql(QStringLiteral(
        "UPDATE PEDIDOITEM I SET FORNECEDOR = (SELECT FIRST 1 V.FORNECEDOR FROM VINCULO V\n"
        "  WHERE V.PRODUTO = I.CODIGOMM AND V.PEDIDO = I.PEDIDO AND COALESCE(V.TIPO, 'P') = 'P'\n"
        "  AND COALESCE(V.ATIVO, '') <> 'N' AND V.PRECO > 0 AND V.PRECO < 999999 ORDER BY V.PRECO, V.NUMERO)\n"
        "WHERE I.PEDIDO = :C AND I.FORNECEDOR IS NULL"));
    q.setParam(QStringLiteral("C"), numero);
    q.exec();
    zelva.commit();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 2000;
    return rodaBancada([linhas] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        PrompterQueConfirma confirma;
        Prompter::setCurrent(&confirma);
        Transaction &zelva = programa.sgbd().TransZelva();
        const qint64 numero = criaCotacao(zelva, linhas);

        TCad_Pedido c(programa.dados());
        c.Cria();
        c.PodeGerarPedidos = true;
        std::vector<double> dTela, dCru;
        // Screen and raw take turns on the same quotation, and each count is read before the next
        // side clears the choices.
        for (int i = 0; i < Rodadas; ++i) {
            dTela.push_back(tela(c, zelva, numero));
            const int pelaTela = escolhidas(zelva, numero);
            dCru.push_back(cru(zelva, numero));
            const int peloCru = escolhidas(zelva, numero);
            // Every line has at least one valid quote, so both sides must choose for all of them.
            // The check compares how many lines were chosen, not which supplier each one received.
            if (pelaTela != linhas || peloCru != linhas) {
                std::fprintf(stderr, "lines chosen differ: screen %d, raw %d of %d\n", pelaTela, peloCru, linhas);
                return 1;
            }
        }
        std::printf("lines: %d, quotes per line: %d, raw %.1f ms, screen %.1f ms\n", linhas, CotacoesPorLinha,
                    mediana(dCru), mediana(dTela));
        // Above 1, the screen's line by line posting took longer than the single UPDATE.
        std::printf("ratio: %.2f\n", mediana(dTela) / mediana(dCru));
        return 0;
    });
}
