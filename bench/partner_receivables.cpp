// Opens the "a Receber" page of a client with 20,000 receivable instalments (finance database
// made from the project's schema) through the clients and suppliers register, which reads the
// client's header and every instalment and totals them, against the same statements read and
// the same sums made raw in the same run. Prints the median of 5 runs of each and their ratio.
//
//   partner_receivables [instalments]

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "data/Database.h"
#include "data/Decimal.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "registers/TCadastro_CliFor.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

// The same key is used in both databases, so that the instalments in the finance database belong
// to the client whose header is read from the other one.
constexpr int Cliente = 1;

void criaTitulos(Database &zelva, Database &financeiro, int parcelas)
{
    zelva.executeImmediate(QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, TIPO, CGC, CODIGO, A_CODIGO1) "
                                          "VALUES (%1, 'CLIENTE DE BANCADA', 'Cliente', '12345678000195', 1, 1)")
                               .arg(Cliente));
    financeiro.executeImmediate(QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, TIPO, CODIGO, A_CODIGO1) "
                                               "VALUES (%1, 'CLIENTE DE BANCADA', 'Cliente', 1, 1)")
                                    .arg(Cliente));
    // Titles of four instalments each, a third of them settled.
    financeiro.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER; BEGIN "
        "WHILE (I < %1) DO BEGIN "
        "IF (MOD(I, 4) = 0) THEN "
        "INSERT INTO CPR1 (TIPO, CLIFOR, TIPODOC, DOCUMENTO, EMISSAO, HISTORICO, VALOR, OK) VALUES ('R', %2, 'NF', "
        "'NF ' || :I, DATEADD(-MOD(:I, 900) DAY TO DATE '2025-12-31'), 'ATENDIMENTOS DO MES ' || :I, 400, 'S') "
        "RETURNING NUMEROCPR INTO :N; "
        "INSERT INTO CPR2 (NUMEROCPR, PARCELA, VENCIMENTO, DATABAIXA, TIPODOC) VALUES (:N, 100 + MOD(:I, 7), "
        "DATEADD(MOD(:I, 120) DAY TO DATE '2025-01-01'), IIF(MOD(:I, 3) = 0, DATE '2025-06-01', NULL), 'BOL'); "
        "I = I + 1; END END")
                                    .arg(parcelas)
                                    .arg(Cliente));
}

// Result of one raw read: the row count, the sum of all instalments and the part of it not yet
// settled.
struct Totais {
    int linhas = 0;
    Decimal todos, aberto;
};

// Does the register's work without the register: the header from one database, then the list from
// the other, summed row by row. sqlLista must have a CLIFOR parameter and keep the column order
// expected below.
Totais cru(Transaction &trZelva, Transaction &trFin, const QString &sqlLista)
{
    Query c(trZelva);
    c.setSql(QStringLiteral("select FORNECEDOR, NOME, CGC, FANTASIA, INSMUNICIPAL, ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, "
                            "UF, TELEFONE, TELEFONE2, NUM0800, EMAIL, CONTATOPRINCIPAL, HTML, LOGO\n"
                            "From CADASTRO\nWHERE FORNECEDOR = :F"));
    c.setParam(QStringLiteral("F"), Cliente);
    // The header is queried for its cost alone; none of its values goes into the totals.
    c.open();
    c.close();
    Totais t;
    Query q(trFin);
    q.setSql(sqlLista);
    q.setParam(QStringLiteral("CLIFOR"), Cliente);
    // Positions in the register's own select, counted from 0. They must be changed if its columns
    // are reordered.
    const int parcela = 6, baixa = 5;
    for (q.open(); !q.eof(); q.next()) {
        const Decimal p = q.field(parcela).asDecimal();
        t.todos += p;
        // A null settlement date means that the instalment is still open.
        if (q.field(baixa).isNull())
            t.aberto += p;
        ++t.linhas;
    }
    q.close();
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Zero, a negative number or text that is not a number becomes 1, so there is at least one
    // instalment.
    const int parcelas = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    return rodaBancada([&] {
        // Declared before the transactions and the register, so it is destroyed after them and the
        // databases outlive their users.
        BancosVazios bancos;
        if (!bancos.cria())
            return 1;
        Database &zelva = bancos.zelva;
        Database &financeiro = bancos.financeiro;
        criaTitulos(zelva, financeiro, parcelas);
        Transaction trZelva(zelva);
        TCadastro_CliFor tela(trZelva, &financeiro, nullptr);
        // The client has to be loaded before the timed page changes, because the page lists the
        // instalments of the current client.
        tela.AbreFornecedor(Cliente);
        Transaction trZelvaCru(zelva), trFinCru(financeiro);
        // The select is taken from the register itself, so a change to its query reaches the raw
        // side too.
        const QString sqlLista = tela.CPRLista.selectSql().join(u'\n');

        std::vector<double> pelaTela, direto;
        Totais t;
        // Six rounds, of which the first is dropped, leave five for the median.
        for (int rodada = 0; rodada < 6; ++rodada) {
            QElapsedTimer relogio;
            relogio.start();
            tela.PageControl1Change(TCadastro_CliFor::PaginaAReceber);
            const double ms1 = double(relogio.nsecsElapsed()) / 1e6;
            // Goes back to the general page so that the next round enters the receivables page
            // anew. The register's time is already taken and the clock restarts afterwards, so
            // this step is in neither figure.
            tela.PageControl1Change(TCadastro_CliFor::PaginaGeral);
            relogio.restart();
            t = cru(trZelvaCru, trFinCru, sqlLista);
            const double ms2 = double(relogio.nsecsElapsed()) / 1e6;
            // The first round warms the page cache.
            if (rodada > 0) {
                pelaTela.push_back(ms1);
                direto.push_back(ms2);
            }
        }
        // The loop ends on the general page, so the receivables page is opened once more to have
        // its totals current for the comparison.
        tela.PageControl1Change(TCadastro_CliFor::PaginaAReceber);
        // The register holds its totals as text, so the raw sums are given the same format and
        // compared as strings.
        const QString todos = Field::formatValue(QVariant::fromValue(t.todos), FieldType::Numeric, QStringLiteral("#,##0.00"));
        const QString aberto = Field::formatValue(QVariant::fromValue(t.aberto), FieldType::Numeric, QStringLiteral("#,##0.00"));
        // A mismatch is reported on the error stream; the times are still printed and the result
        // stays 0.
        if (t.linhas != parcelas || tela.TotalTitulos != todos || tela.TotalAberto != aberto)
            std::fprintf(stderr, "different results: %d rows, register %s / %s, raw %s / %s\n", t.linhas,
                         qPrintable(tela.TotalTitulos), qPrintable(tela.TotalAberto), qPrintable(todos),
                         qPrintable(aberto));
        const double mTela = mediana(pelaTela), mCru = mediana(direto);
        std::printf("a Receber, %d instalments (%s, open %s): register %.1f ms, raw %.1f ms\n", parcelas,
                    qPrintable(todos), qPrintable(aberto), mTela, mCru);
        std::printf("ratio: %.2f\n", mTela / mCru);
        return 0;
    });
}
