// "Inclusão automática" of every product of a stock of 20,000 products with balances through the
// adjustment's item model (the selection read in order for the refusals and the first repeat, the
// rows written by one statement, the commit, the list read again), against the same
// INSERT ... SELECT run raw on its own attachment, in the same run on the same demo databases;
// prints both times and their ratio. A group of twice the products is included too, and the
// growth of each side from one to the other is printed: a cost per row that does not depend on
// the adjustment's length grows by 2. The size is the first argument (default 20000).
//
// The databases are made by the project's tool: zelvaro-db create DIR --demo (found beside this
// program's build folder, or named by ZELVARO_DB_TOOL).

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "inventory/TCad_Ajuste.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

qint64 novoAjuste(Transaction &tr)
{
    Query q(tr);
    q.setSql(QStringLiteral("INSERT INTO AJUSTE (NUMERO, CCUSTO, DATA, HORA, USER1, CONCLUIDO, IMPRESSO, STOK) "
                            "VALUES (0, 1, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 'N', 'N', 1) RETURNING NUMERO"));
    const qint64 n = q.singleValue().toLongLong();
    tr.commit();
    return n;
}

double direto(Transaction &tr, qint64 numero, int classe, int grupo)
{
    QElapsedTimer t;
    t.start();
    Query q(tr);
    q.setSql(QStringLiteral("INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO, USER1, DATA1)\n"
                            "SELECT 0, :NUMERO, PRODSTOK.PRODUTO, 0, PRODSTOK.SALDO, 1, CURRENT_TIMESTAMP\n"
                            "FROM PRODSTOK INNER JOIN PRODUTOS ON (PRODSTOK.PRODUTO = PRODUTOS.NUMERO)\n"
                            "WHERE PRODSTOK.STOK = 1 AND PRODSTOK.ATIVO = 'S' AND PRODUTOS.ATIVO = 'S'\n"
                            "AND PRODUTOS.TIPO = :CLASSE AND PRODUTOS.GRUPO = :GRUPO AND PRODSTOK.ENTRADA > 0"));
    q.setParam(QStringLiteral("NUMERO"), numero);
    q.setParam(QStringLiteral("CLASSE"), classe);
    q.setParam(QStringLiteral("GRUPO"), grupo);
    q.exec();
    tr.commit();
    return t.nsecsElapsed() / 1e6;
}

// A group of `tamanho` products of the class, each with a stock-1 row that has had entries.
int criaGrupo(Transaction &tr, int classe, int tamanho)
{
    Query g(tr);
    g.setSql(QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME, TIPO) VALUES (0, 'BANCADA', :T) RETURNING A_GRUPO"));
    g.setParam(QStringLiteral("T"), classe);
    const int grupo = g.singleValue().toInt();
    tr.commit();
    ::executa(tr, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; BEGIN WHILE (I < %1) DO BEGIN "
                               "INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, COD_EMBALAGEM, ATIVO, PRECOULTCOMPRA) "
                               "VALUES (0, 'PRODUTO DA BANCADA %2 ' || LPAD(:I, 6, '0'), %3, %2, "
                               "(SELECT MIN(UNIDADE) FROM MEDIDAS), 'S', 3.5) RETURNING NUMERO INTO :P; "
                               "INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDOANTERIOR, PSALDOANT, ENTRADA, "
                               "SAIDA, DEVOLUCAO) VALUES (0, :P, 1, 'S', MOD(:I, 7), 0, 1 + MOD(:I, 11), 0, 0); "
                               "I = I + 1; END END")
                    .arg(tamanho)
                    .arg(grupo)
                    .arg(classe));
    tr.commit();
    return grupo;
}

int executa(int tamanho)
{
    ProgramaDeBancada programa;
    if (!programa.inicia())
        return 1;
    Database zelva(QStringLiteral("bruto_zelva"));
    zelva.setPath(programa.sgbd().Zelva().path());
    Transaction tr(zelva);

    Query c(tr);
    c.setSql(QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'BANCADA', 'S') RETURNING CLASSE"));
    const int classe = c.singleValue().toInt();
    tr.commit();
    const int grupos[2] = {criaGrupo(tr, classe, tamanho), criaGrupo(tr, classe, 2 * tamanho)};

    TCad_Ajuste ajuste(programa.dados());
    ajuste.Cria();
    // Warm the raw path's caches before measuring; the model's statements are its own.
    direto(tr, novoAjuste(tr), classe, grupos[0]);
    MedidaDoLote medidas[2];
    for (int i = 0; i < 2; ++i) {
        const int esperados = tamanho << i;
        const qint64 pelaTela = novoAjuste(tr);
        const qint64 cru = novoAjuste(tr);
        if (!ajuste.MostraAjuste(pelaTela)) {
            std::fprintf(stderr, "adjustment %lld not found\n", pelaTela);
            return 1;
        }
        QElapsedTimer t;
        t.start();
        const int incluidos = ajuste.InclusaoAutomatica(classe, grupos[i], false);
        const double tela = t.nsecsElapsed() / 1e6;
        medidas[i].junta(tela, direto(tr, cru, classe, grupos[i]));

        Query conta(tr);
        conta.setSql(QStringLiteral("SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :N"));
        conta.setParam(QStringLiteral("N"), cru);
        const int brutos = conta.singleValue().toInt();
        tr.commit();
        if (incluidos != esperados || brutos != esperados || ajuste.Itens.AjusteItem.recordCount() != esperados) {
            std::fprintf(stderr, "included %d (list %d), raw %d of %d\n", incluidos,
                         ajuste.Itens.AjusteItem.recordCount(), brutos, esperados);
            return 1;
        }
    }
    imprimeCrescimento("automatic inclusion of %d products of stock 1", "item model", "raw INSERT ... SELECT", "products",
                       tamanho, medidas);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int tamanho = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    return rodaBancada([tamanho] { return executa(tamanho > 0 ? tamanho : 20000); });
}
