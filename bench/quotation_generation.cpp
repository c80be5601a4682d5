// "&Gerar Pedido" of the quotation's minimum-stock filter: every product of a class below its
// reorder point, ticked on the "P. Pedido" tab, appended to an open quotation through the
// quotation's own line dataset (TGeraPedido: the repeat check, the line's defaults and save
// checks, each line committed, the lines shown again), against the same check, the bound
// INSERT and the commit per line and one reading of the lines at the end, run raw on its own
// attachment in the same run on the same demo databases. A class of N products and one of 2N
// are generated, and the growth of each side from one to the other is printed: a cost per line
// that does not depend on the quotation's length grows by 2.
//
// Size: quotation_generation [N] (default 300). The databases are made by the project's tool:
// zelvaro-db create DIR --demo (found beside this program's build folder, or named by
// ZELVARO_DB_TOOL).

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "purchasing/TCad_Pedido.h"
#include "purchasing/TGeraPedido.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// A class of `produtos` products, each below its reorder point in stock 1 with a suggestion.
int criaClasse(Transaction &zelva, int produtos)
{
    executa(zelva, QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'CLASSE DE BANCADA', 'S')"));
    zelva.commit();
    const int classe = int(valor(zelva, QStringLiteral("SELECT MAX(CLASSE) FROM CLASSES")));
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; BEGIN "
                                  "WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO PRODUTOS (NUMERO, A_NOME, ATIVO, COD_EMBALAGEM, TIPO) "
                                  "VALUES (0, 'PRODUTO DE BANCADA %2 ' || :I, 'S', (SELECT MIN(UNIDADE) FROM MEDIDAS), %2) "
                                  "RETURNING NUMERO INTO :P; "
                                  "INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDOANTERIOR, RESUPRIMENTO, "
                                  "QUANTOCOMPRAR) VALUES (0, :P, 1, 'S', 1, 5, 3 + MOD(:I, 4)); "
                                  "I = I + 1; END END")
                       .arg(produtos)
                       .arg(classe));
    zelva.commit();
    return classe;
}

qint64 criaCotacao(Transaction &zelva)
{
    Query q(zelva);
    q.setSql(QStringLiteral("INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, FECHADO, PRIORIDADE, SITUACAO, ESTOQUE, MOTIVOCOMPRA) "
                            "VALUES (0, CURRENT_DATE, 1, 'N', '1', 2, 1, (SELECT MIN(INDICE) FROM MOTIVOCOMPRA)) "
                            "RETURNING NUMERO"));
    const qint64 n = Convert::toInt64(q.singleValue());
    zelva.commit();
    return n;
}

int linhasDaCotacao(Transaction &zelva, qint64 cotacao)
{
    return int(valor(zelva, QStringLiteral("SELECT COUNT(*) FROM PEDIDOITEM WHERE PEDIDO = %1").arg(cotacao)));
}

// The filter on the class, every row ticked, generated into the quotation shown.
double pelaTela(TCad_Pedido &cot, TDados &dados, int classe, qint64 cotacao)
{
    if (!cot.MostraCotacao(cotacao))
        throw DataError(QStringLiteral("quotation %1 not found").arg(cotacao));
    TGeraPedido g(dados, cot);
    g.Abre();
    if (!g.Classes.locate(QStringLiteral("CLASSE"), classe))
        throw DataError(QStringLiteral("class %1 not in the filter's list").arg(classe));
    g.MudaClasse();
    g.MarcarTodos();
    QElapsedTimer t;
    t.start();
    g.GerarPedido();
    return t.nsecsElapsed() / 1e6;
}

// The same lines written raw: per product the repeat check, the product read, the bound INSERT
// and its commit; then the quotation's lines read once with the screen's own select.
double direto(Transaction &zelva, Dataset &linhasDaTela, int classe, qint64 cotacao)
{
    QList<std::pair<qint64, double>> produtos;
    {
        Query q(zelva);
        q.setSql(QStringLiteral("SELECT PS.PRODUTO, PS.QUANTOCOMPRAR FROM PRODSTOK PS JOIN PRODUTOS P ON P.NUMERO = "
                                "PS.PRODUTO WHERE PS.STOK = 1 AND P.TIPO = :C ORDER BY P.A_NOME"));
        q.setParam(QStringLiteral("C"), classe);
        for (q.open(); !q.eof(); q.next())
            produtos.append({Convert::toInt64(q.value(0)), Convert::toDouble(q.value(1))});
        zelva.commit();
    }
    QElapsedTimer t;
    t.start();
    Query ja(zelva);
    ja.setSql(QStringLiteral("SELECT FIRST 1 NUMERO FROM PEDIDOITEM WHERE PEDIDO = :C AND CODIGOMM = :P"));
    Query prod(zelva);
    prod.setSql(QStringLiteral("SELECT A_NOME, ATIVO, COD_EMBALAGEM FROM PRODUTOS WHERE NUMERO = :P"));
    Query ins(zelva);
    ins.setSql(QStringLiteral("INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, SOLICITADO, USER1) "
                              "VALUES (0, :C, :P, :Q, :Q, 1)"));
    for (const auto &[produto, quantidade] : produtos) {
        ja.setParam(QStringLiteral("C"), cotacao);
        ja.setParam(QStringLiteral("P"), produto);
        ja.open();
        const bool repetido = !ja.eof();
        ja.close();
        if (repetido)
            continue;
        prod.setParam(QStringLiteral("P"), produto);
        prod.open();
        prod.close();
        ins.setParam(QStringLiteral("C"), cotacao);
        ins.setParam(QStringLiteral("P"), produto);
        ins.setParam(QStringLiteral("Q"), quantidade);
        ins.exec();
        zelva.commitRetaining();
    }
    Query linhas(zelva);
    linhas.setSql(linhasDaTela.selectSql().join(u'\n'));
    for (const Param &p : linhasDaTela.params().list())
        linhas.setParam(p.name(), p.name() == u"NUMERO" ? QVariant(cotacao) : p.value());
    leTodas(linhas);
    zelva.commit();
    return t.nsecsElapsed() / 1e6;
}

int executa(int n)
{
    ProgramaDeBancada programa;
    if (!programa.inicia())
        return 1;
    Database zelva(QStringLiteral("bruto_zelva"));
    zelva.setPath(programa.sgbd().Zelva().path());
    Transaction tr(zelva);

    const int aquecimento = criaClasse(tr, 20);
    const int classes[2] = {criaClasse(tr, n), criaClasse(tr, 2 * n)};

    TCad_Pedido cot(programa.dados());
    cot.Cria();
    // Warm both paths before measuring.
    pelaTela(cot, programa.dados(), aquecimento, criaCotacao(tr));
    direto(tr, cot.PedidoItem, aquecimento, criaCotacao(tr));

    MedidaDoLote medidas[2];
    for (int i = 0; i < 2; ++i) {
        const int esperadas = n << i;
        const qint64 cotTela = criaCotacao(tr);
        const qint64 cotCru = criaCotacao(tr);
        const double t = pelaTela(cot, programa.dados(), classes[i], cotTela);
        medidas[i].junta(t, direto(tr, cot.PedidoItem, classes[i], cotCru));
        const int feitas = linhasDaCotacao(tr, cotTela), brutas = linhasDaCotacao(tr, cotCru);
        if (feitas != esperadas || brutas != esperadas || cot.PedidoItem.recordCount() != esperadas) {
            std::fprintf(stderr, "%d products ticked: the filter made %d quotation lines (%d shown), the raw "
                         "statements %d\n", esperadas, feitas, cot.PedidoItem.recordCount(), brutas);
            return 1;
        }
    }
    imprimeCrescimento("%d ticked products into a quotation", "TGeraPedido", "raw statements", "lines", n, medidas);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 0;
    return rodaBancada([n] { return executa(n > 0 ? n : 300); }, "the generation was refused");
}
