// "Gerar Pedidos (A.F.)" on a quotation of 2,000 lines over 40 suppliers, over the demo
// databases: the quotation screen's generation (GeracaoAF::GerarPedidos: the walk, one order
// per supplier with its lines, the quotation closed, the line list reopened) against the same
// PC1 and PC2 inserts run raw with prepared statements, in the same run. The demo installation
// of the benchmark has no finance database, so neither side writes a cost split or an instalment.
// Prints the median of 5 runs of each and the ratio. The first argument gives another number of
// lines.

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "purchasing/GeracaoAF.h"
#include "purchasing/TCad_Pedido.h"

#include <QElapsedTimer>

#include <cstdlib>
#include <vector>

namespace {

constexpr int Rodadas = 5;
// Used both to create the suppliers and to spread the lines over them, so each line points to a
// supplier that exists.
constexpr int Fornecedores = 40;

// New products, one line each, spread over 40 suppliers (new ones, so the demo's stay apart).
qint64 criaCotacao(Transaction &zelva, int linhas, qint64 &primeiroFornecedor)
{
    const qint64 medida = valor(zelva, QStringLiteral("SELECT MIN(UNIDADE) FROM MEDIDAS"));
    // Products are inserted with explicit numbers, from one past the highest in use up to that
    // plus linhas - 1. COALESCE makes the first number 1 when the table is empty.
    const qint64 primeiro = valor(zelva, QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM PRODUTOS"));
    primeiroFornecedor = valor(zelva, QStringLiteral("SELECT COALESCE(MAX(FORNECEDOR), 0) + 1 FROM CADASTRO"));
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, TIPO, CODIGO, A_CODIGO1) VALUES (%2 + :I, "
                                  "'FORNECEDOR DE BANCADA ' || LPAD(:I, 3, '0'), 'S', 'Fornecedor', 1, 1); I = I + 1; END END")
                       .arg(Fornecedores)
                       .arg(primeiroFornecedor));
    // FECHADO 'N' and SITUACAO 2 are the open state that limpa restores before each run; keep the
    // two in step.
    const qint64 numero = valor(zelva, QStringLiteral("INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, FECHADO, SITUACAO, "
                                                      "ESTOQUE, MOTIVOCOMPRA) VALUES (0, CURRENT_DATE, 1, 'N', 2, 1, "
                                                      "(SELECT MIN(INDICE) FROM MOTIVOCOMPRA)) RETURNING NUMERO"));
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; BEGIN "
                                  "WHILE (I < %1) DO BEGIN P = %2 + :I; "
                                  "INSERT INTO PRODUTOS (NUMERO, A_NOME, MARCA, ATIVO, COD_EMBALAGEM, TIPO) VALUES "
                                  "(:P, 'PRODUTO DE BANCADA ' || :I, 'MARCA', 'S', %3, 1); "
                                  "INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, SOLICITADO, QTDEAUTORIZ, "
                                  "FORNECEDOR, VALOR, MARCA, USER1) VALUES (0, %4, :P, 3, 3, 2 + MOD(:I, 5), "
                                  "%5 + MOD(:I, %6), 1.2345 + MOD(:I, 11), 'MARCA', 1); "
                                  "I = I + 1; END END")
                       .arg(linhas)
                       .arg(primeiro)
                       .arg(medida)
                       .arg(numero)
                       .arg(primeiroFornecedor)
                       .arg(Fornecedores));
    zelva.commit();
    return numero;
}

// Takes the quotation back to its state before generation by deleting its orders and reopening it.
// Both sides call it before starting their clock, so each run does the same work and the clearing
// is not measured.
void limpa(Transaction &zelva, qint64 numero)
{
    executa(zelva, QStringLiteral("DELETE FROM PC1 WHERE COTACAO = %1").arg(numero));
    executa(zelva, QStringLiteral("UPDATE PEDIDO SET FECHADO = 'N', SITUACAO = 2 WHERE NUMERO = %1").arg(numero));
    zelva.commit();
}

// Reaches the lines through their order header, so it counts only those whose PC1 row exists and
// belongs to this quotation.
int linhasGeradas(Transaction &zelva, qint64 numero)
{
    return int(valor(zelva, QStringLiteral("SELECT COUNT(*) FROM PC2 JOIN PC1 ON PC1.NUMERO = PC2.PEDIDOPC "
                                           "WHERE PC1.COTACAO = %1")
                                .arg(numero)));
}

double tela(TCad_Pedido &c, GeracaoAF &g, Transaction &zelva, qint64 numero)
{
    limpa(zelva, numero);
    // The quotation is shown again after limpa, because the rows were changed directly in the
    // database, behind the screen model. This loading is not timed.
    c.MostraCotacao(numero);
    QElapsedTimer t;
    t.start();
    g.GerarPedidos();
    return t.nsecsElapsed() / 1e6;
}

// The same headers and lines, written straight from the quotation's lines in supplier order.
double cru(Transaction &zelva, qint64 numero)
{
    limpa(zelva, numero);
    QElapsedTimer t;
    t.start();
    Query linhas(zelva), pc1(zelva), pc2(zelva);
    // The order by supplier is what lets the loop open a header whenever the supplier changes.
    // Read in insertion order, the suppliers would alternate and nearly every line would open a
    // header of its own.
    linhas.setSql(QStringLiteral("SELECT I.FORNECEDOR, I.CODIGOMM, I.QTDEAUTORIZ, I.VALOR, I.MARCA, I.ENTREGA "
                                 "FROM PEDIDOITEM I WHERE I.PEDIDO = :C ORDER BY I.FORNECEDOR"));
    linhas.setParam(QStringLiteral("C"), numero);
    pc1.setSql(QStringLiteral("INSERT INTO PC1 (NUMERO, COTACAO, CODIGO, A_CODIGO1, TIPO, TOTAL, DESCONTO, IMPOSTO, "
                              "PARCELA, CLIFOR, DATA, DATAUSER1) VALUES (0, :C, 1, 1, 'P-Pedido', 0, 0, 0, 0, :F, "
                              "CURRENT_DATE, CURRENT_DATE) RETURNING NUMERO"));
    // Q appears twice, so the authorised quantity fills both QUANTIDADE and QUANTPEDIDO.
    pc2.setSql(QStringLiteral("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE, QUANTPEDIDO, MARCA, UNITARIO, "
                              "ENTREGA, DESCONTO, FATOR) VALUES (0, :N, :P, :Q, :Q, :M, :U, :E, 0, 1)"));
    // The -1 stands for no supplier yet, which makes the first line read open a header.
    qint64 atual = -1, cabecalho = 0;
    for (linhas.open(); !linhas.eof(); linhas.next()) {
        const qint64 f = linhas.field(0).asLargeInt();
        if (f != atual) {
            pc1.setParam(QStringLiteral("C"), numero);
            pc1.setParam(QStringLiteral("F"), f);
            pc1.exec();
            // The number returned by the insert is kept for all the lines that follow, until the
            // supplier changes again.
            cabecalho = pc1.field(0).asLargeInt();
            atual = f;
        }
        pc2.setParam(QStringLiteral("N"), cabecalho);
        pc2.setParam(QStringLiteral("P"), linhas.field(1).value());
        pc2.setParam(QStringLiteral("Q"), linhas.field(2).value());
        // The fields are read by position in the SELECT, and the brand (4) is set before the value
        // (3). A change to the column list must be matched here.
        pc2.setParam(QStringLiteral("M"), linhas.field(4).value());
        pc2.setParam(QStringLiteral("U"), linhas.field(3).value());
        pc2.setParam(QStringLiteral("E"), linhas.field(5).value());
        pc2.exec();
    }
    // One commit covers all headers and lines, and it is part of the measured time.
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
        // Set before the screen model is created, so that questions raised during the generation
        // find a prompter that needs no user.
        Prompter::setCurrent(&confirma);
        Transaction &zelva = programa.sgbd().TransZelva();
        qint64 fornecedor = 0;
        const qint64 numero = criaCotacao(zelva, linhas, fornecedor);

        TCad_Pedido c(programa.dados());
        c.Cria();
        c.PodeGerarPedidos = true;
        c.xGerarAFItensMarcados = QStringLiteral("N");
        auto *g = new GeracaoAF(c, programa.dados());
        std::vector<double> dTela, dCru;
        // The two sides alternate in each round, so a slow drift of the machine or a growing
        // database weighs on both. Each count has to be read before the other side runs, because
        // that side begins by deleting the orders just made.
        for (int i = 0; i < Rodadas; ++i) {
            dTela.push_back(tela(c, *g, zelva, numero));
            const int pelaTela = linhasGeradas(zelva, numero);
            dCru.push_back(cru(zelva, numero));
            const int peloCru = linhasGeradas(zelva, numero);
            // Every line must have become an order line on both sides. Otherwise the times would
            // compare different amounts of work, and the run ends without printing them.
            if (pelaTela != linhas || peloCru != linhas) {
                std::fprintf(stderr, "order lines differ: screen %d, raw %d of %d\n", pelaTela, peloCru, linhas);
                return 1;
            }
        }
        std::printf("lines: %d, suppliers: %d, raw %.1f ms, screen %.1f ms\n", linhas, Fornecedores, mediana(dCru),
                    mediana(dTela));
        // Screen time over raw time: 3.00 means that the screen took three times as long.
        std::printf("ratio: %.2f\n", mediana(dTela) / mediana(dCru));
        return 0;
    });
}
