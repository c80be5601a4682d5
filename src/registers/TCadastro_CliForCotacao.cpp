// The price-quotation spreadsheet of a supplier's product links: written for the supplier to
// answer, and the answered sheet read back into the links.

#include "registers/TCadastro_CliFor.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "data/DbError.h"
#include "data/Field.h"
#include "data/Query.h"
#include "report/XlsxReader.h"
#include "report/XlsxRenderer.h"

#include <QDate>
#include <QDir>
#include <QLocale>

#include <cmath>

namespace {

// Sheet rows count from 1. BotaoExportarClick writes the title in row 1, a blank row 2 and the
// headings in row 3, so the products begin in row 4. Adding a heading row there means changing
// this number too.
const int PrimeiraLinha = 4;

// Writes two decimals, a comma and no grouping: 1234.5 becomes "1234,50", which lePreco reads back
// as 1234.5.
QString precoComVirgula(double preco)
{
    return QString::number(preco, 'f', 2).replace(u'.', u',');
}

// A price typed by the supplier: decimal comma, thousands dots allowed ("1.234,50").
std::optional<double> lePreco(const QString &texto)
{
    QString t = texto.trimmed();
    bool ok = false;
    // A cell typed as a number is stored with a decimal point and no grouping.
    double v = t.toDouble(&ok);
    if (ok && !t.contains(u','))
        return v;
    // Text with a comma arrives here. "1.234,50" fails the plain conversion above, and the
    // Brazilian locale takes the dot as grouping and the comma as decimal, giving 1234.5.
    v = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(t, &ok);
    if (ok)
        return v;
    return std::nullopt;
}

// A quoted price becomes a purchasing unit price (NUMERIC(18,6): twelve integer digits), so a
// value that cannot be one is refused here rather than saved as the supplier's price.
const double PrecoLimite = 1e12;

bool precoAceito(double preco)
{
    return std::isfinite(preco) && std::abs(preco) < PrecoLimite;
}

} // namespace

// Returns true once the sheet is written, and false when the user gives no file name or the
// writing fails. The product list is left open or closed as it was found.
bool TCadastro_CliFor::BotaoExportarClick(const QString &arquivo)
{
    QString nome = arquivo;
    if (nome.isEmpty())
        nome = Prompter::current().saveFileName(QString(), QStringLiteral("Planilha Excel (*.xlsx)"),
                                                QDir::home().filePath(QStringLiteral("orcamento.xlsx")));
    if (nome.isEmpty())
        return false;
    if (!nome.contains(u'.'))
        nome += QStringLiteral(".xlsx");

    // The import reads its columns by position: 1 order, 2 code, 3 product, 4 brand, 5
    // presentation and 8 price. A change in the order of these columns has to be made in
    // BotaoImportarClick as well.
    QList<QVariantList> linhas;
    linhas << QVariantList{QStringLiteral("****Solicitação de Cotação de Preço****")} << QVariantList{};
    linhas << QVariantList{QStringLiteral("Ordem"), QStringLiteral("Codigo"), QStringLiteral("Produto"),
                           QStringLiteral("Marca"), QStringLiteral("Apresentação"), QStringLiteral("Qtde Solicitada"),
                           QStringLiteral("Qtde Fornecida"), QStringLiteral("Valor")};
    const bool aberta = Produtos.active();
    if (!aberta) {
        Produtos.setParam(QStringLiteral("FORNECEDOR"), CodigoAtual());
        Produtos.open();
    }
    // The loop walks the same list the screen shows, so the controls are switched off and the
    // current row is remembered to be restored afterwards.
    Produtos.disableControls();
    const Dataset::Bookmark volta = Produtos.bookmark();
    int ordem = 0;
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        // The brand column is filled from REFERENCIA, the field the import writes it back to. With
        // ComPreco off the price cell goes out empty, and a row returned like that is skipped by
        // the import.
        const auto texto = [this](const char *c) { return Produtos.fieldByName(QLatin1String(c)).asString().trimmed(); };
        // Every cell is text, as the supplier's copy of the list is read back as text.
        linhas << QVariantList{QString::number(++ordem), texto("PRODUTO"), texto("A_NOME"), texto("REFERENCIA"),
                               texto("NOME"), QStringLiteral("xXx"), QStringLiteral("xXx"),
                               ComPreco ? precoComVirgula(Produtos.fieldByName("PRECO").asFloat())
                                        : QString()};
    }
    if (Produtos.bookmarkValid(volta))
        Produtos.gotoBookmark(volta);
    Produtos.enableControls();
    if (!aberta)
        Produtos.close();
    linhas << QVariantList{};
    const ExportResult r = XlsxRenderer::renderRows(linhas, nome);
    if (!r) {
        Prompter::current().error(r.message);
        return false;
    }
    Prompter::current().message(Prompter::Kind::Information, QStringLiteral("Processo concluido com sucesso!"),
                                Prompter::Ok, QStringLiteral("Fim do Processo"));
    return true;
}

// Runs the same import as the button, but ties the saved prices to a quotation. The number has to
// be set before the call, whose guard sets it back to 0 at the end.
int TCadastro_CliFor::ImportaCotacao(int numero, const QString &arquivo)
{
    NumeroCotacao = numero;
    return BotaoImportarClick(arquivo);
}

// Returns -1 when no file is chosen, 0 when the sheet cannot be read, and otherwise the number of
// rows saved, which after an error counts those saved before it.
int TCadastro_CliFor::BotaoImportarClick(const QString &arquivo)
{
    // Whatever happens, the next import from the register's own button prices no quotation.
    struct Zera {
        TCadastro_CliFor &t;
        ~Zera()
        {
            t.NumeroCotacao = 0;
            // The flag is up just when the import got as far as its rows, so a cancelled dialog or
            // an unreadable sheet leaves the list alone. It is lowered before the refresh.
            if (t.m_importandoCotacao) {
                t.m_importandoCotacao = false;
                // Only the list on screen is behind; what was saved is committed already.
                try {
                    if (t.Produtos.active())
                        t.Produtos.refresh();
                } catch (const DbError &) {
                    // An exception leaving a destructor would end the program, so a failed refresh
                    // closes the list instead.
                    t.Produtos.close();
                }
            }
        }
    } zera{*this};

    QString nome = arquivo;
    if (nome.isEmpty())
        nome = Prompter::current().openFileName(QString(), QStringLiteral("Planilha Excel (*.xlsx *.XLSX *.xls *.XLS)"),
                                                QDir::homePath());
    if (nome.isEmpty())
        return -1;
    const XlsxReader::Sheet planilha = XlsxReader::readFirstSheet(nome);
    if (!planilha.ok) {
        Prompter::current().error(planilha.message);
        return 0;
    }
    const qint64 fornecedor = CodigoAtual();
    // The list is reopened for the partner on screen, because the search for each product below
    // runs over its rows.
    Produtos.close();
    Produtos.setParam(QStringLiteral("FORNECEDOR"), fornecedor);
    Produtos.open();
    m_importandoCotacao = true;

    int salvos = 0;
    QString produtoEmErro;
    // The rows before the failing one stay saved; the failing one is dropped.
    const auto falha = [&](const QString &erro) {
        // Drops the half-filled row, so the list is not left in edit mode with values that were
        // refused.
        if (Produtos.isEditing())
            Produtos.cancel();
        Prompter::current().warning(
            QStringLiteral("Erro ao importar arquivo Excel, favor verificar a estrutura do arquivo.\r") + erro
            + QStringLiteral("\rProduto com erro: ") + produtoEmErro);
        return salvos;
    };
    try {
        // The first row with an empty order cell ends the import, so rows below a gap are not
        // read.
        for (int linha = PrimeiraLinha; !planilha.cell(linha, 1).trimmed().isEmpty(); ++linha) {
            const QString codigo = planilha.cell(linha, 2).trimmed();
            const QString descricao = planilha.cell(linha, 3);
            const QString marca = planilha.cell(linha, 4).trimmed();
            const QString apresentacao = planilha.cell(linha, 5).trimmed();
            const QString precoTexto = planilha.cell(linha, 8).trimmed();
            // Set before anything in the row can throw, so the warning names the product that
            // failed.
            produtoEmErro = descricao;
            // An empty price means the supplier did not quote the product; its link stays as it
            // is.
            if (precoTexto.isEmpty())
                continue;
            // The price is checked before the link is edited or appended, so a bad cell leaves no
            // row open.
            const std::optional<double> preco = lePreco(precoTexto);
            if (!preco)
                throw DataError(QStringLiteral("'%1' não é um valor válido").arg(precoTexto));
            if (!precoAceito(*preco))
                throw DataError(QStringLiteral("Linha %1: '%2' não é um preço aceito (o valor deve ser um número "
                                               "entre -999.999.999.999,99 e 999.999.999.999,99)")
                                    .arg(linha)
                                    .arg(precoTexto));
            bool okCodigo = false;
            const qint64 produto = codigo.toLongLong(&okCodigo);
            // A code that is not a whole number is not searched for and counts as not found.
            const bool achou = okCodigo && Produtos.locate(QStringLiteral("PRODUTO"), produto);
            if (achou) {
                Produtos.edit();
            } else {
                if (!Prompter::current().confirm(QStringLiteral("Produto não encontrado para esse fornecedor\r")
                                                 + QStringLiteral("Produto: ") + descricao + QStringLiteral("\r")
                                                 + QStringLiteral("Deseja incluí-lo?")))
                    continue;
                Produtos.append();
                if (!okCodigo)
                    throw DataError(QStringLiteral("'%1' não é um código de produto válido").arg(codigo));
                Produtos.fieldByName("PRODUTO").setValue(produto);
            }
            Produtos.fieldByName("DATA").setAsDate(QDate::currentDate());
            // A link that exists takes the cell as it is, even empty; a new one with an empty cell
            // gets the word "Marca". Longer text is cut to 15 characters.
            Produtos.fieldByName("REFERENCIA")
                .setValue(achou || !marca.isEmpty() ? marca.left(15) : QStringLiteral("Marca"));
            // Same rule as the brand, with "Unidade" for a new link and a cut at 12 characters.
            Produtos.fieldByName("APR")
                .setValue(achou || !apresentacao.isEmpty() ? apresentacao.left(12) : QStringLiteral("Unidade"));
            Produtos.fieldByName("PRECO").setValue(*preco);
            // A quoted product becomes active again even if its link had been switched off.
            Produtos.fieldByName("ATIVO").setValue(QStringLiteral("S"));
            // Left alone in an import from the button, so the link keeps the PEDIDO it had.
            if (NumeroCotacao > 0)
                Produtos.fieldByName("PEDIDO").setValue(NumeroCotacao);
            // Each row is saved by itself and counted after its post succeeds, so a later failure
            // does not undo it.
            Produtos.post();
            ++salvos;
        }
    } catch (const SilentAbort &) {
        // The link rule has shown its own message already.
        return falha(QString());
    } catch (const DbError &e) {
        return falha(e.message());
    } catch (const DataError &e) {
        return falha(e.message());
    }
    Prompter::current().message(Prompter::Kind::Information, QStringLiteral("Importação concluida com sucesso!"),
                                Prompter::Ok, QStringLiteral("Fim do Processo"));
    return salvos;
}
