// The supplier and product evaluations over the demo databases with 1,000,000 entry lines over
// three years (ten lines an entry), 2,000 suppliers and 20,000 products: the supplier ranking
// of a year (every stock, every type but transfers) and the product ranking of twelve months
// (stocks 1 to 3) through the screens' logic, against the same statements run raw through the
// data layer in the same run, reading every column of every row. Prints the median of 5 runs
// of each, the two ratios and last the larger one.
//
//   evaluations [entry lines]      (default 1000000)

#include "BancadaDemo.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "registers/TAvaliaFornecedor.h"
#include "registers/TAvaliaProdutos.h"

#include "BancadaSql.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

// At the default 1,000,000 lines, ten lines an entry give 100,000 entries, which criaEntradas
// inserts in ten blocks. Rodadas is odd, so the median of each series is a run that was really
// measured.
constexpr int Fornecedores = 2000, Produtos = 20000, LinhasPorEntrada = 10, Rodadas = 5;
// Entries made by one statement (each its own transaction).
constexpr int EntradasPorBloco = 10000;

// Rows go in with key 0, and criaEntradas later finds them as the last Fornecedores and Produtos
// numbers of their tables. That works only while the database hands out consecutive keys and
// nothing else inserts in between.
void criaCadastros(Transaction &zelva)
{
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO CADASTRO (FORNECEDOR, NOME, GRUPOFORNEC, CODIGO, A_CODIGO1) "
                                  "VALUES (0, 'FORNECEDOR ' || :I, 1 + MOD(:I, 5), 1, 1); I = I + 1; END END")
                        .arg(Fornecedores));
    // TIPO cycles through 1 to 5 as GRUPOFORNEC does above: I = 7 gives 1 + 2 = 3.
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, COD_EMBALAGEM, ATIVO, CODPUBLICO) "
                                  "VALUES (0, 'PRODUTO ' || :I, 1 + MOD(:I, 5), 1, 1, 'S', '.'); I = I + 1; END END")
                        .arg(Produtos));
}

// The balances are not what is measured: the entry lines' balance triggers are switched off
// while the lines go in, so filling takes minutes instead of hours.
void trocaGatilhos(Transaction &zelva, bool ativos)
{
    // Type 2 is Firebird's code for AFTER INSERT, and the system flag test leaves the engine's own
    // triggers alone. PSQL takes no DDL directly, so each ALTER TRIGGER is built as text and run
    // by EXECUTE STATEMENT.
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN "
                                  "FOR SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = 'ENTRA2' "
                                  "AND RDB$TRIGGER_TYPE = 2 AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO "
                                  "EXECUTE STATEMENT 'ALTER TRIGGER ' || N || ' %1'; END")
                        .arg(ativos ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")));
}

void criaEntradas(Transaction &zelva, int linhas)
{
    // First key of the batch criaCadastros made: with a highest number of 2050 and 2000 suppliers,
    // it is 51. The offsets added in the block then stay within the batch.
    const qint64 fornecedor = valor(zelva, QStringLiteral("SELECT MAX(FORNECEDOR) - %1 + 1 FROM CADASTRO").arg(Fornecedores));
    const qint64 produto = valor(zelva, QStringLiteral("SELECT MAX(NUMERO) - %1 + 1 FROM PRODUTOS").arg(Produtos));
    // Integer division drops a partial entry, so 1005 lines make 100 entries.
    const int entradas = linhas / LinhasPorEntrada;
    for (int inicio = 0; inicio < entradas; inicio += EntradasPorBloco) {
        // The last block is cut to what remains: 25,000 entries run as 0 to 10,000, 10,000 to
        // 20,000 and 20,000 to 25,000.
        const int fim = std::min(entradas, inicio + EntradasPorBloco);
        executa(zelva,
                QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INTEGER = %1; DECLARE J INTEGER; DECLARE N INTEGER; BEGIN "
                    "WHILE (I < %2) DO BEGIN "
                    "INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, STOK, CCUSTO, TIPOENTRADA) VALUES (0, :I, "
                    "%3 + MOD(:I * 7, %4), DATEADD(MOD(:I, 1095) DAY TO TIMESTAMP '2023-01-01 00:00'), "
                    "1 + MOD(:I, 3), 1, IIF(MOD(:I, 10) = 0, '3', IIF(MOD(:I, 10) = 1, '6', '1'))) "
                    "RETURNING NUMERO INTO :N; "
                    "J = 0; WHILE (J < %5) DO BEGIN "
                    "INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, DESCONTO, IPI, "
                    "LOTE, MOVSTOK) VALUES (0, :N, %6 + MOD(:I * 13 + :J * 101, %7), 1 + MOD(:I + :J, 20), "
                    "1 + MOD(:J, 3), 1.25 + MOD(:I, 97), MOD(:J, 2) * 5, MOD(:I, 3) * 2.5, 'L', 1 + MOD(:I, 3)); "
                    "J = J + 1; END I = I + 1; END END")
                    .arg(inicio)
                    .arg(fim)
                    .arg(fornecedor)
                    .arg(Fornecedores)
                    .arg(LinhasPorEntrada)
                    .arg(produto)
                    .arg(Produtos));
    }
}

// Runs the action once and returns wall time in milliseconds; dividing by 1e6 as a double keeps
// the fraction of the nanosecond count.
template <class Acao>
double tempo(Acao &&acao)
{
    QElapsedTimer t;
    t.start();
    acao();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0, which the maximum raises to 10, so at least one
    // whole entry is made.
    const int linhas = argc > 1 ? std::max(LinhasPorEntrada, QString::fromLocal8Bit(argv[1]).toInt()) : 1000000;
    return rodaBancada([linhas] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        Transaction &zelva = programa.sgbd().TransZelva();
        QElapsedTimer enchendo;
        enchendo.start();
        criaCadastros(zelva);
        // The order matters: the triggers must be off before the first line goes in, and on again
        // before anything is measured.
        trocaGatilhos(zelva, false);
        criaEntradas(zelva, linhas);
        trocaGatilhos(zelva, true);
        std::printf("filled %d entry lines in %.1f s\n", linhas, enchendo.nsecsElapsed() / 1e9);

        TAvaliaFornecedor fornecedores(zelva, &programa.dados());
        fornecedores.w_Data1 = QDate(2024, 1, 1);
        fornecedores.w_Data2 = QDate(2024, 12, 31);
        fornecedores.TodosEstoques = true;
        fornecedores.w_Tipo = TAvaliaFornecedor::TodosExcetoTransf;
        TAvaliaProdutos produtos(zelva, &programa.dados());
        // July 2024 to June 2025 makes the twelve months and crosses a year end; it lies inside
        // the filled dates, which run from January 2023 to late December 2025.
        produtos.w_Mes1 = QStringLiteral("7");
        produtos.w_Ano1 = QStringLiteral("2024");
        produtos.w_Mes2 = QStringLiteral("6");
        produtos.w_Ano2 = QStringLiteral("2025");
        produtos.w_Stok1 = QStringLiteral("1");
        produtos.w_Stok2 = QStringLiteral("3");

        std::vector<double> cruF, telaF, cruP, telaP;
        int linhasF = 0, linhasP = 0;
        // Screen and raw passes alternate within a round, so cache warming and machine load fall
        // on both series. The screen goes first because the raw pass works from the Consulta it
        // has just refreshed.
        for (int i = 0; i < Rodadas; ++i) {
            telaF.push_back(tempo([&] { fornecedores.AtualizaRelatorio(); }));
            cruF.push_back(cruDoDataset(fornecedores.Consulta, linhasF));
            telaP.push_back(tempo([&] { produtos.AtualizaRelatorio(); }));
            cruP.push_back(cruDoDataset(produtos.Consulta, linhasP));
        }
        // The times compare only if both sides handled the same number of rows, so a difference
        // ends the run before a ratio is printed.
        if (fornecedores.Consulta.recordCount() != linhasF || produtos.Consulta.recordCount() != linhasP) {
            std::fprintf(stderr, "row counts differ: suppliers %d/%d, products %d/%d\n",
                         fornecedores.Consulta.recordCount(), linhasF, produtos.Consulta.recordCount(), linhasP);
            return 1;
        }
        // Screen time over raw time: 120 ms against 100 ms gives 1.20, the screen's logic adding a
        // fifth.
        const double r1 = mediana(telaF) / mediana(cruF);
        const double r2 = mediana(telaP) / mediana(cruP);
        std::printf("supplier ranking: %d rows, raw %.1f ms, screen %.1f ms, ratio %.2f\n", linhasF, mediana(cruF),
                    mediana(telaF), r1);
        std::printf("product ranking: %d rows, raw %.1f ms, screen %.1f ms, ratio %.2f\n", linhasP, mediana(cruP),
                    mediana(telaP), r2);
        std::printf("ratio: %.2f\n", std::max(r1, r2));
        return 0;
    });
}
