// Writes the payers file for bank collection of 20,000 active client companies of a finance
// database made from the project's schema (plus as many rows the file leaves out: suppliers,
// inactive clients and clients without a tax number), through the clients and suppliers
// register, against the same statement read and the same lines written raw in the same run.
// Prints the median of 5 runs of each and their ratio.
//
//   payers_file [clients]

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "impressora/Cp1252.h"
#include "registers/TCadastro_CliFor.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

void criaClientes(Database &financeiro, int clientes)
{
    financeiro.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
        "WHILE (I < %1) DO BEGIN "
        "INSERT INTO CADASTRO (FORNECEDOR, NOME, CGC, ATIVO, TIPO, ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF, EMAIL, "
        "CODIGO, A_CODIGO1) VALUES (:I + 1, 'CLIENTE CONVENIADO DE SAUDE NUMERO ' || :I, "
        "IIF(MOD(:I, 4) = 3, IIF(MOD(:I, 8) = 3, NULL, ''), LPAD(:I, 14, '0')), IIF(MOD(:I, 4) = 1, 'N', 'S'), "
        "IIF(MOD(:I, 4) = 2, 'Fornecedor', 'Cliente'), 'AVENIDA DO CONTORNO', MOD(:I, 5000), 'FUNCIONÁRIOS', "
        "'30110000', 'BELO HORIZONTE', 'MG', 'faturamento' || :I || '@cliente.com.br', 1, 1); "
        "I = I + 1; END END")
                                    .arg(clientes));
}

// The same lines written without the register: the statement, the fields cut and padded, the
// Windows-1252 bytes.
int escreveCru(Database &financeiro, const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    Transaction tr(financeiro);
    Query q(tr);
    q.setSql(TCadastro_CliFor::SqlSacados);
    int linhas = 0;
    auto campo = [&q](int i, int largura) { return q.value(i).toString().leftJustified(largura, u' ', true); };
    for (q.open(); !q.eof(); q.next()) {
        const QString endereco = q.value(2).toString().trimmed() + u',' + q.value(3).toString().trimmed();
        f.write(Cp1252::linha(campo(0, 30) + QStringLiteral("PJ") + campo(1, 14)
                              + endereco.leftJustified(40, u' ', true) + campo(4, 12) + campo(5, 8) + campo(6, 15)
                              + campo(7, 2) + u' ' + q.value(8).toString().left(120).leftJustified(120, u' ', true)));
        ++linhas;
    }
    q.close();
    tr.commit();
    return linhas;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pedidos = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    // A quarter of the rows are each of: active clients, inactive clients, suppliers, clients
    // without a tax number.
    const int linhas = pedidos * 4;
    return rodaBancada([&] {
        BancosVazios bancos;
        if (!bancos.cria())
            return 1;
        Database &zelva = bancos.zelva;
        Database &financeiro = bancos.financeiro;
        criaClientes(financeiro, linhas);
        Transaction trZelva(zelva);
        TCadastro_CliFor tela(trZelva, &financeiro, nullptr);

        std::vector<double> pelaTela, cru;
        const QString arquivoTela = bancos.arquivo(QStringLiteral("EXPORTA_SACADO.TXT"));
        const QString arquivoCru = bancos.arquivo(QStringLiteral("cru.txt"));
        for (int rodada = 0; rodada < 6; ++rodada) {
            QElapsedTimer t;
            t.start();
            const int n1 = tela.BitBtn1Click(arquivoTela);
            const double ms1 = double(t.nsecsElapsed()) / 1e6;
            t.restart();
            const int n2 = escreveCru(financeiro, arquivoCru);
            const double ms2 = double(t.nsecsElapsed()) / 1e6;
            if (n1 != pedidos || n2 != pedidos)
                std::fprintf(stderr, "lines written: register %d, raw %d, expected %d\n", n1, n2, pedidos);
            // The first round warms the page cache.
            if (rodada > 0) {
                pelaTela.push_back(ms1);
                cru.push_back(ms2);
            }
        }
        QFile a(arquivoTela), b(arquivoCru);
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        if (a.readAll() != b.readAll())
            std::fprintf(stderr, "the register and the raw run wrote different files\n");
        const double mTela = mediana(pelaTela), mCru = mediana(cru);
        std::printf("payers file, %d lines of %d rows: register %.1f ms, raw %.1f ms\n", pedidos, linhas, mTela, mCru);
        std::printf("ratio: %.2f\n", mTela / mCru);
        return 0;
    });
}
