// The product register's classification list on a large catalogue: opening it, filtering it by
// class and sorting it by name through the register's logic against the same statements read
// raw, and "Todas p/ Maiusculos" over the rows of one class against the same updates written
// raw (one commit a row, as the list commits each change). Medians of 3 runs of each; prints
// both ratios and last the larger one.
//
//   product_lists [products (200000)] [rows put in capitals (20000)]

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "core/FuncoesTexto.h"
#include "registers/TCad_Produtos.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Rodadas = 3;
constexpr int ClasseMaiusculas = 99;
constexpr int ClasseFiltro = 7;

void criaCatalogo(Transaction &tr, int produtos, int maiusculas)
{
    executa(tr, QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'CLASSE DAS MAIUSCULAS', 'S')"));
    executa(tr, QStringLiteral("UPDATE CLASSES SET CLASSE = %1 WHERE NOME = 'CLASSE DAS MAIUSCULAS'").arg(ClasseMaiusculas));
    executa(tr, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                               "WHILE (I < %1) DO BEGIN "
                               "INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, COD_EMBALAGEM, ATIVO, CODPUBLICO) "
                               "VALUES (0, 'PRODUTO ' || (%1 - :I), IIF(:I < %2, %3, MOD(:I, 10) + 1), 1, 1, 'S', '.'); "
                               "I = I + 1; END END")
                    .arg(produtos)
                    .arg(maiusculas)
                    .arg(ClasseMaiusculas));
}

void nomesMinusculos(Transaction &tr)
{
    executa(tr, QStringLiteral("UPDATE PRODUTOS SET A_NOME = 'solução de glicose ' || NUMERO WHERE TIPO = %1").arg(ClasseMaiusculas));
}

// The filtered list read through the register: open, filter by class, sort by name, every row.
// The list keeps the statement it ran, which the raw run then reads.
double pelaLogica(TCad_Produtos &t, int &linhas)
{
    QElapsedTimer c;
    c.start();
    t.ClassificacaoVisivel(true);
    t.BitBtn5Click(ClasseFiltro, false);
    t.DBGrid5TitleClick(QStringLiteral("A_NOME"));
    linhas = 0;
    for (t.ListaProdutos.first(); !t.ListaProdutos.eof(); t.ListaProdutos.next()) {
        for (const Field *f : t.ListaProdutos.fields())
            f->value();
        ++linhas;
    }
    const double ms = c.nsecsElapsed() / 1e6;
    t.ListaProdutos.close();
    return ms;
}

double maiusculasPelaLogica(TCad_Produtos &t)
{
    t.ClassificacaoVisivel(true);
    t.BitBtn5Click(ClasseMaiusculas, false);
    t.ListaProdutos.first();
    QElapsedTimer c;
    c.start();
    t.BitBtn10Click();
    const double ms = c.nsecsElapsed() / 1e6;
    t.ListaProdutos.close();
    return ms;
}

double maiusculasCru(Transaction &tr)
{
    QElapsedTimer c;
    c.start();
    Query lista(tr);
    lista.setSql(QStringLiteral("SELECT NUMERO, A_NOME FROM PRODUTOS WHERE TIPO = :TIPO ORDER BY NUMERO"));
    lista.setParam(QStringLiteral("TIPO"), ClasseMaiusculas);
    std::vector<std::pair<qint64, QString>> linhas;
    for (lista.open(); !lista.eof(); lista.next())
        linhas.emplace_back(lista.value(0).toLongLong(), lista.value(1).toString());
    lista.close();
    Query u(tr);
    u.setSql(QStringLiteral("UPDATE PRODUTOS SET A_NOME = :A_NOME WHERE NUMERO = :NUMERO"));
    for (const auto &[numero, nome] : linhas) {
        const QString novo = TiraAcentos(nome.trimmed()).toUpper().left(40);
        if (novo == nome.trimmed())
            continue;
        u.setParam(QStringLiteral("A_NOME"), novo);
        u.setParam(QStringLiteral("NUMERO"), numero);
        u.exec();
        tr.commitRetaining();
    }
    tr.commit();
    return c.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int produtos = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int maiusculas = argc > 2 ? std::atoi(argv[2]) : 20000;
    return rodaBancada([produtos, maiusculas] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        TSGBD &sgbd = programa.sgbd();
        criaCatalogo(sgbd.TransZelva(), produtos, maiusculas);
        TCad_Produtos tela(sgbd.TransZelva(), sgbd.Fatura());

        std::vector<double> logica, bruto, maiLogica, maiBruto;
        int linhasLogica = 0, linhasCru = 0;
        for (int i = 0; i < Rodadas; ++i) {
            logica.push_back(pelaLogica(tela, linhasLogica));
            bruto.push_back(cruDoDataset(tela.ListaProdutos, linhasCru));
            tela.BitBtn6Click();
            tela.ListaProdutos.close();
            nomesMinusculos(sgbd.TransZelva());
            maiBruto.push_back(maiusculasCru(sgbd.TransZelva()));
            nomesMinusculos(sgbd.TransZelva());
            maiLogica.push_back(maiusculasPelaLogica(tela));
        }
        if (linhasLogica != linhasCru) {
            std::fprintf(stderr, "row counts differ: %d/%d\n", linhasLogica, linhasCru);
            return 1;
        }
        const double r1 = mediana(logica) / mediana(bruto);
        const double r2 = mediana(maiLogica) / mediana(maiBruto);
        std::printf("classification list: %d products, %d rows of the class, raw %.1f ms, register %.1f ms, ratio %.2f\n",
                    produtos, linhasCru, mediana(bruto), mediana(logica), r1);
        std::printf("capitals: %d rows, raw %.1f ms, register %.1f ms, ratio %.2f\n", maiusculas, mediana(maiBruto),
                    mediana(maiLogica), r2);
        std::printf("ratio: %.2f\n", std::max(r1, r2));
        return 0;
    });
}
