// A supplier with 5,000 product links: its quotation sheet exported, answered (every price
// changed) and imported through the clients and suppliers register, against writing the same
// cells with the spreadsheet writer and running the same updates raw, in the same run. Prints
// the median of 3 runs of each and their ratio.
//
//   quotation_sheet [links]

#include "BancadaDemo.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "registers/TCadastro_CliFor.h"
#include "report/XlsxReader.h"
#include "report/XlsxRenderer.h"

#include <QDate>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

// Shared by the fixture, the register and the raw statements, so both sides work on the same
// links.
constexpr int Fornecedor = 1;

// Gives the supplier one link to each of `vinculos` new products. The starting prices are whole
// numbers from 1 to 97, so the answer's prices, which end in ,25, differ from all of them.
void criaVinculos(Database &zelva, int vinculos)
{
    zelva.executeImmediate(QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, TIPO, CODIGO, A_CODIGO1) "
                                          "VALUES (%1, 'FORNECEDOR DE BANCADA', 'Fornecedor', 1, 1)")
                               .arg(Fornecedor));
    zelva.executeImmediate(QStringLiteral("INSERT INTO MEDIDAS (UNIDADE, NOME, FATOR) VALUES (1, 'CAIXA', 1)"));
    // LPAD gives the names a fixed width, so ordering by A_NOME follows the order of creation up
    // to 1,000,000 products: 000010 comes after 000009.
    zelva.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; BEGIN WHILE (I < %1) DO BEGIN "
        "INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, COD_EMBALAGEM, ATIVO, CODPUBLICO) "
        "VALUES (0, 'PRODUTO ' || LPAD(:I, 6, '0'), 1, 1, 1, 'S', '.') RETURNING NUMERO INTO :P; "
        "INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, REFERENCIA, APR, PRECO, DATA, ATIVO) "
        "VALUES (0, :P, %2, 'REF', 'CX', 1 + MOD(:I, 97), DATE '2024-01-01', 'S'); I = I + 1; END END")
                               .arg(vinculos)
                               .arg(Fornecedor));
}

// The supplier's answer: the exported sheet with a new price in every row.
QString responde(const QString &exportada, const QString &destino)
{
    const XlsxReader::Sheet s = XlsxReader::readFirstSheet(exportada);
    QList<QVariantList> linhas;
    for (int r = 0; r < s.rows.size(); ++r) {
        QVariantList l;
        for (const QString &c : s.rows.at(r))
            l << c;
        // The first three rows (title, blank and header) are copied as they are, and so is a later
        // row whose first cell is empty.
        if (r >= 3 && !l.isEmpty() && !l.first().toString().isEmpty()) {
            // A row can come back with fewer than eight cells, and writing l[7] past the end of
            // the list is not allowed.
            while (l.size() < 8)
                l << QString();
            // Index 7 is the eighth column, the price. The row number makes it different in each
            // row, with a decimal comma: the first data row, r = 3, gets 3,25.
            l[7] = QStringLiteral("%1,25").arg(r);
        }
        linhas << l;
    }
    XlsxRenderer::renderRows(linhas, destino);
    return destino;
}

// Takes a copy, so sorting leaves the caller's list in its order. Three values give index 1, the
// middle one; an even count gives the upper of the two middle values. The list must not be empty.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int vinculos = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    return rodaBancada([&] {
        BancosVazios bancos;
        if (!bancos.cria())
            return 1;
        criaVinculos(bancos.zelva, vinculos);
        Transaction trZelva(bancos.zelva);
        TCadastro_CliFor tela(trZelva, &bancos.financeiro, nullptr);
        // The register is brought to the supplier's products, with prices switched on, before the
        // first export, because the answer is made from that file. None of this is timed.
        tela.AbreFornecedor(Fornecedor);
        tela.PageControl1Change(TCadastro_CliFor::PaginaProdutos);
        tela.ComPreco = true;
        const QString exportada = bancos.arquivo(QStringLiteral("cotacao.xlsx"));
        tela.BotaoExportarClick(exportada);
        const QString resposta = responde(exportada, bancos.arquivo(QStringLiteral("resposta.xlsx")));
        const XlsxReader::Sheet lida = XlsxReader::readFirstSheet(resposta);

        std::vector<double> pelaTela, direto;
        for (int rodada = 0; rodada < 3; ++rodada) {
            QElapsedTimer relogio;
            relogio.start();
            // Goes to a file of its own, so the sheet the answer was made from is not overwritten.
            // Each round imports the same answer.
            tela.BotaoExportarClick(bancos.arquivo(QStringLiteral("tela.xlsx")));
            // The round number, starting at 1, is also what the raw update stores in PEDIDO.
            const int salvos = tela.ImportaCotacao(rodada + 1, resposta);
            pelaTela.push_back(double(relogio.nsecsElapsed()) / 1e6);
            // One saved row is expected for each link; a difference is printed and the run goes
            // on.
            if (salvos != vinculos)
                std::fprintf(stderr, "register saved %d of %d rows\n", salvos, vinculos);

            relogio.restart();
            {
                // The same cells written and the same rows updated, without the register.
                Transaction tr(bancos.zelva);
                Query q(tr);
                q.setSql(QStringLiteral("SELECT V.PRODUTO, P.A_NOME, V.REFERENCIA, M.NOME, V.PRECO FROM VINCULO V "
                                        "JOIN PRODUTOS P ON (P.NUMERO = V.PRODUTO) JOIN MEDIDAS M "
                                        "ON (M.UNIDADE = P.COD_EMBALAGEM) WHERE V.FORNECEDOR = :F ORDER BY P.A_NOME"));
                q.setParam(QStringLiteral("F"), Fornecedor);
                // Three leading rows put the first product on the fourth row, as in the exported
                // sheet.
                QList<QVariantList> linhas{{QStringLiteral("titulo")}, {}, {QStringLiteral("Ordem")}};
                int ordem = 0;
                for (q.open(); !q.eof(); q.next())
                    linhas << QVariantList{QString::number(++ordem), q.value(0).toString(), q.value(1).toString(),
                                           q.value(2).toString(), q.value(3).toString(), QStringLiteral("xXx"),
                                           QStringLiteral("xXx"), q.value(4).toString()};
                q.close();
                XlsxRenderer::renderRows(linhas, bancos.arquivo(QStringLiteral("cru.xlsx")));
                // Reads the supplier's answer and not the file just written, so this side also
                // pays for reading the sheet that the register imports.
                const XlsxReader::Sheet s = XlsxReader::readFirstSheet(resposta);
                Query u(tr);
                u.setSql(QStringLiteral("UPDATE VINCULO SET DATA = :D, REFERENCIA = :R, APR = :A, PRECO = :P, "
                                        "ATIVO = 'S', PEDIDO = :N WHERE FORNECEDOR = :F AND PRODUTO = :C"));
                // cell counts from 1, so row 4 here is index 3 in responde. The loop ends at the
                // first row with an empty first column.
                for (int r = 4; !s.cell(r, 1).isEmpty(); ++r) {
                    u.setParam(QStringLiteral("D"), QDate::currentDate());
                    u.setParam(QStringLiteral("R"), s.cell(r, 4).left(15));
                    u.setParam(QStringLiteral("A"), s.cell(r, 5).left(12));
                    u.setParam(QStringLiteral("P"), s.cell(r, 8).replace(u',', u'.').toDouble());
                    u.setParam(QStringLiteral("N"), rodada + 1);
                    u.setParam(QStringLiteral("F"), Fornecedor);
                    u.setParam(QStringLiteral("C"), s.cell(r, 2).toLongLong());
                    u.exec();
                    // Commits row by row, 5,000 times a round by default, while the retained
                    // transaction lets the same prepared update go on.
                    tr.commitRetaining();
                }
                tr.commit();
            }
            direto.push_back(double(relogio.nsecsElapsed()) / 1e6);
        }
        (void)lida;
        const double a = mediana(pelaTela), b = mediana(direto);
        std::printf("links: %d\nregister: %.1f ms\nraw: %.1f ms\nratio: %.2f\n", vinculos, a, b, a / b);
        return 0;
    });
}
