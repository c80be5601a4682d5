// Opening a kit of 500 material rows in the kit register, over the demo databases grown to a
// catalogue of 200,000 items with two dated prices each: the header and its four standing
// lists read through TCad_Pacote, with the computed price and stock columns of every material
// row, against the same statements run raw through the data layer in the same run (header,
// lists, and per material row the newest price and the stock flag, each statement prepared
// once). Prints the median of 5 runs of each and their ratio. KIT_ITENS sets the catalogue size.

#include "BancadaDemo.h"

#include "registers/TCad_Pacote.h"

#include "BancadaSql.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <vector>

namespace {

constexpr int Materiais = 500;
constexpr int Rodadas = 5;

int itensDoCatalogo()
{
    bool ok = false;
    const int n = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KIT_ITENS")).toInt(&ok);
    return ok && n >= Materiais ? n : 200000;
}

// The catalogue, its prices (an older and a newer one) and the kit, spread over the catalogue.
qint64 criaKit(Transaction &fatura, int itens)
{
    const qint64 primeiro = valor(fatura, QStringLiteral("SELECT GEN_ID(GEN_MATMED, 0) + 1 FROM RDB$DATABASE"));
    executa(fatura, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE C INTEGER; BEGIN "
                                   "WHILE (I < %1) DO BEGIN "
                                   "INSERT INTO MATMED (CODIGOMM, A_NOME, A_ATIVO, MAXDIA) "
                                   "VALUES (0, 'ITEM DE CATALOGO ' || :I, 'S', 999) RETURNING CODIGOMM INTO :C; "
                                   "INSERT INTO MATMEDP (CODIGOMM, DATA, PRECO) VALUES (:C, DATE '2024-01-01', 1 + MOD(:I, 50)); "
                                   "INSERT INTO MATMEDP (CODIGOMM, DATA, PRECO) VALUES (:C, DATE '2025-06-01', 2 + MOD(:I, 50)); "
                                   "I = I + 1; END END")
                        .arg(itens));
    executa(fatura, QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, 'KIT DE BANCADA', 'S')"));
    const qint64 kit = valor(fatura, QStringLiteral("SELECT MAX(PACOTE) FROM PACOTE1"));
    executa(fatura, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                   "INSERT INTO PACOTE2 (PACOTE, CODIGO, QUANTIDADE, COBRAR, A_ATIVO) "
                                   "VALUES (%2, %3 + :I * %4, 1, 'S', 'S'); I = I + 1; END END")
                        .arg(Materiais)
                        .arg(kit)
                        .arg(primeiro)
                        .arg(itens / Materiais));
    return kit;
}

double tela(TCad_Pacote &t, qint64 kit, int &linhas)
{
    QElapsedTimer c;
    c.start();
    t.MostraPacote(kit);
    Dataset &ds = t.Materiais.ds;
    const Field &preco = ds.fieldByName("VALOR");
    const Field &ativo = ds.fieldByName("ATIVOESTOQUE");
    linhas = ds.recordCount();
    for (int r = 0; r < linhas; ++r) {
        ds.valueAt(r, preco);
        ds.valueAt(r, ativo);
    }
    return c.nsecsElapsed() / 1e6;
}

double cru(TCad_Pacote &t, Transaction &zelva, qint64 kit, int &linhas)
{
    QElapsedTimer c;
    c.start();
    Transaction &fatura = t.Pacotes1.transaction();
    Query cabecalho(fatura);
    cabecalho.setSql(QStringLiteral("SELECT * FROM PACOTE1 WHERE PACOTE = :PACOTE_MOSTRADO ORDER BY PACOTE DESC"));
    cabecalho.setParam(QStringLiteral("PACOTE_MOSTRADO"), kit);
    leTodas(cabecalho);
    Query preco(fatura), ativo(zelva);
    preco.setSql(QStringLiteral("SELECT FIRST 1 PRECO FROM MATMEDP WHERE CODIGOMM = :CODIGO ORDER BY DATA DESC"));
    ativo.setSql(QStringLiteral("SELECT ATIVO FROM PRODUTOS WHERE NUMERO = :CODIGO"));
    for (ListaDoPacote *l : {&t.Materiais, &t.Convenios, &t.PacoteProc, &t.Procedimentos}) {
        Query q(fatura);
        q.setSql(l->ds.selectSql().join(u'\n'));
        q.setParam(QStringLiteral("PACOTE"), kit);
        if (l != &t.Materiais) {
            leTodas(q);
            continue;
        }
        int n = 0;
        for (q.open(); !q.eof(); q.next(), ++n) {
            for (int i = 0; i < q.fieldCount(); ++i)
                q.field(i).value();
            const QVariant codigo = q.value(QStringLiteral("CODIGO"));
            preco.setParam(QStringLiteral("CODIGO"), codigo);
            preco.singleValue();
            ativo.setParam(QStringLiteral("CODIGO"), codigo);
            ativo.singleValue();
        }
        linhas = n;
    }
    return c.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return rodaBancada([] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        TSGBD &sgbd = programa.sgbd();
        const int itens = itensDoCatalogo();
        const qint64 kit = criaKit(sgbd.TransFatura(), itens);

        TCad_Pacote t(sgbd.TransFatura(), sgbd.TransZelva(), programa.dados());
        t.FormCreate();
        std::vector<double> tempoTela, tempoCru;
        int linhasTela = 0, linhasCru = 0;
        for (int i = 0; i < Rodadas; ++i) {
            tempoCru.push_back(cru(t, sgbd.TransZelva(), kit, linhasCru));
            tempoTela.push_back(tela(t, kit, linhasTela));
        }
        if (linhasTela != Materiais || linhasCru != Materiais) {
            std::fprintf(stderr, "material rows: screen %d, raw %d, expected %d\n", linhasTela, linhasCru, Materiais);
            return 1;
        }
        const double razao = mediana(tempoTela) / mediana(tempoCru);
        std::printf("kit of %d materials in a catalogue of %d items: raw %.1f ms, register %.1f ms\n", Materiais, itens,
                    mediana(tempoCru), mediana(tempoTela));
        std::printf("ratio: %.2f\n", razao);
        return 0;
    });
}
