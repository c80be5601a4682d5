// The price map of a quotation of 300 lines quoted by 28 suppliers (four page sets): each page
// set's contents prepared for the page (MapaCotacao), against fetching the same supplier, item,
// quote and consumption queries raw for each set, in the same run. Prints the median of 5 runs
// of each and their ratio.
//
//   quotation_map [lines] [suppliers]

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "purchasing/MapaCotacao.h"

#include <QDate>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

// Builds quotation 1 in empty databases, with each supplier quoting each item, so VINCULO gets
// linhas times fornecedores rows: 300 lines and 28 suppliers make 8,400. Later calls and selects
// use the literal order number 1, so the PEDIDO row must keep that number.
void criaCotacao(Database &zelva, int linhas, int fornecedores)
{
    // The products below carry COD_EMBALAGEM 1, so this row gives the raw item query's join to
    // MEDIDAS a unit to find.
    zelva.executeImmediate(QStringLiteral("INSERT INTO MEDIDAS (UNIDADE, NOME, FATOR) VALUES (1, 'CAIXA', 1)"));
    zelva.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
        "INSERT INTO CADASTRO (FORNECEDOR, NOME, TIPO, CODIGO, A_CODIGO1) "
        "VALUES (:I, 'FORNECEDOR ' || LPAD(:I, 3, '0'), 'Fornecedor', 1, 1); I = I + 1; END END")
                               .arg(fornecedores));
    zelva.executeImmediate(QStringLiteral("INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, FECHADO, SITUACAO, ESTOQUE, MOTIVOCOMPRA) "
                                          "VALUES (1, CURRENT_DATE, 1, 'N', 2, 1, 1)"));
    // Products and items are inserted with 0, and the product's real number is taken from
    // RETURNING, so the items and quotes can refer to it. Prices run from 1 to 25: item 10 quoted
    // by supplier 28 gives MOD(280, 97) = 86, and 1 + 86 / 4.0 = 22.5. MOD(:I, %2) needs at least
    // one supplier, which the clamp in main guarantees.
    zelva.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; DECLARE F INTEGER; BEGIN "
        "WHILE (I < %1) DO BEGIN "
        "INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, COD_EMBALAGEM, ATIVO, CODPUBLICO, PRECOULTCOMPRA) "
        "VALUES (0, 'PRODUTO ' || LPAD(:I, 6, '0'), 1, 1, 1, 'S', '.', 2.5) RETURNING NUMERO INTO :P; "
        "INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, SOLICITADO, QTDEAUTORIZ, FORNECEDOR, USER1) "
        "VALUES (0, 1, :P, 10, 1, 8, 1 + MOD(:I, %2), 1); "
        "F = 1; WHILE (F <= %2) DO BEGIN "
        "INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, TIPO, PEDIDO, PRECO, DATA) "
        "VALUES (0, :P, :F, 'P', 1, 1 + MOD(:I * :F, 97) / 4.0, CURRENT_DATE - MOD(:F, 5)); F = F + 1; END "
        "I = I + 1; END END")
                               .arg(linhas)
                               .arg(fornecedores));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int linhas = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    // An argument that is not a number becomes 0 in atoi and is raised to 1; the default of 28
    // applies just when the argument is absent.
    const int fornecedores = argc > 2 ? std::clamp(atoi(argv[2]), 1, 28) : 28;
    return rodaBancada([&] {
        BancosVazios bancos;
        if (!bancos.cria())
            return 1;
        criaCotacao(bancos.zelva, linhas, fornecedores);
        Transaction tr(bancos.zelva);
        const int conjuntos = MapaCotacao::conjuntosNecessarios(MapaCotacao::fornecedoresDaCotacao(tr, 1));
        const QDate hoje = QDate::currentDate();

        std::vector<double> mapa, cru;
        for (int rodada = 0; rodada < 5; ++rodada) {
            QElapsedTimer relogio;
            relogio.start();
            std::size_t itens = 0;
            for (int k = 0; k < conjuntos; ++k) {
                // A new map is built for each page set, so its construction and destruction are
                // part of the measured time.
                MapaCotacao m(MapaCotacao::Conjunto(k), tr);
                m.prepara(1, false, hoje);
                itens += m.Itens.size();
            }
            mapa.push_back(double(relogio.nsecsElapsed()) / 1e6);
            // Each page set is expected to repeat all the lines, so 300 lines in four sets must
            // add up to 1,200. A difference is reported on stderr and the timing is still used.
            if (itens != std::size_t(linhas * conjuntos))
                std::fprintf(stderr, "map prepared %zu lines\n", itens);

            relogio.restart();
            for (int k = 0; k < conjuntos; ++k) {
                Query f(tr);
                // Takes seven suppliers for each set: k = 0 reads rows 1 to 7, and k = 3 reads
                // rows 22 to 28.
                f.setSql(QStringLiteral("SELECT V.FORNECEDOR, MAX(C.NOME) FROM VINCULO V LEFT JOIN CADASTRO C "
                                        "ON (C.FORNECEDOR = V.FORNECEDOR) WHERE V.PEDIDO = 1 GROUP BY V.FORNECEDOR "
                                        "ORDER BY V.FORNECEDOR ROWS %1 TO %2")
                             .arg(k * 7 + 1)
                             .arg(k * 7 + 7));
                leTodas(f);
                Query i(tr);
                i.setSql(QStringLiteral(
                    "SELECT PD.NUMERO, PD.CODIGOMM, PD.QTDE, PD.QTDEAUTORIZ, PD.FORNECEDOR, PR.PRECOULTCOMPRA, "
                    "COALESCE(PR.A_NOME, PR.NOMECOMPLETO), COALESCE(PR.NOMECOMPLETO, PR.A_NOME), M.UNIDADE, M.NOME, "
                    "(SELECT S.SALDO FROM PRODSALDO(PD.CODIGOMM, 0, 9999) S) FROM PEDIDOITEM PD "
                    "LEFT JOIN PRODUTOS PR ON (PR.NUMERO = PD.CODIGOMM) LEFT JOIN MEDIDAS M "
                    "ON (M.UNIDADE = PR.COD_EMBALAGEM) WHERE PD.PEDIDO = 1 ORDER BY PD.NUMERO"));
                leTodas(i);
                Query v(tr);
                // Not limited to the set's seven suppliers, so each set reads the whole
                // quotation's quotes again. Within a product and supplier the newest comes first,
                // and the higher NUMERO breaks a tie.
                v.setSql(QStringLiteral("SELECT V.PRODUTO, V.FORNECEDOR, V.PRECO FROM VINCULO V WHERE V.PEDIDO = 1 "
                                        "AND COALESCE(V.TIPO, 'P') = 'P' ORDER BY V.PRODUTO, V.FORNECEDOR, "
                                        "V.DATA DESC NULLS LAST, V.NUMERO DESC"));
                leTodas(v);
                // The second set does without the consumption query, so four sets run it three
                // times and a single set runs it once.
                if (k != 1) {
                    Query c(tr);
                    c.setSql(QStringLiteral("SELECT CODIGOMM, QTDECONS FROM RELENTRACONSUMO(:I, :F, 1, 9999, '1')"));
                    // The period is the 90 days up to hoje, which is fixed before the rounds so
                    // that they all use the same dates.
                    c.setParam(QStringLiteral("I"), hoje.addDays(-90));
                    c.setParam(QStringLiteral("F"), hoje);
                    leTodas(c);
                }
            }
            cru.push_back(double(relogio.nsecsElapsed()) / 1e6);
        }
        const double a = mediana(mapa), b = mediana(cru);
        std::printf("lines: %d\nsuppliers: %d\npage sets: %d\nmap: %.1f ms\nraw: %.1f ms\nratio: %.2f\n", linhas,
                    fornecedores, conjuntos, a, b, a / b);
        return 0;
    });
}
