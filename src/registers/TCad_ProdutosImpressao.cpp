// The product register's prints: the ledger and the stock card of the print group, the
// product's charts and last purchases, the negative-balance repair run and the entries report.
// The report windows live above the registers and are reached through RelatoriosProduto.

#include "registers/TCad_Produtos.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "registers/TRelentradaProd.h"
#include "reportkit/RelatoriosProduto.h"

#include <QDir>
#include <QSaveFile>

// Gathers the current product's number, name, period and stock into requests for the report
// windows, and runs the repair of products with negative balances. The print handlers do nothing
// when no product is current, that is when NumeroAtual() is 0. The repair run goes further: it
// lists the products through the inventory procedure, writes their numbers to a file, then opens
// them one by one in the register and starts the correction for each. CaptionDe, CaptionAte and
// the mudou signal carry its progress to the screen.
bool TCad_Produtos::MostraEstoqueGeral() const
{
    return EstoqueDaCopia() == 1;
}

bool TCad_Produtos::MostraCorrigirSaldo() const
{
    return usuarioMestre();
}

void TCad_Produtos::ActImprimirExecute(QWidget *pai)
{
    const qint64 numero = NumeroAtual();
    if (numero == 0)
        return;
    RelatoriosProduto::Razao({QString::number(numero), ImpDe, ImpAte, EstoqueDaCopia(), ImprimeRazaoDireto}, pai);
}

void TCad_Produtos::SpeedButton2Click(QWidget *pai)
{
    const qint64 numero = NumeroAtual();
    if (numero == 0)
        return;
    // The whole && condition decides between the two values. With copy stock 1 and EstoqueGeral
    // set, 0 is passed; with copy stock 2, the flag is ignored even if still set, and 2 is passed.
    const int estoque = MostraEstoqueGeral() && EstoqueGeral ? 0 : EstoqueDaCopia();
    // The correction flag counts only for the master user, so a value left in
    // CorrigirSaldoNegativo has no effect for anyone else.
    RelatoriosProduto::Cardex({QString::number(numero), Produtos.fieldByName("A_NOME").asString(), ImpDe, ImpAte,
                               estoque, MostraCorrigirSaldo() && CorrigirSaldoNegativo, ImprimeCardexDireto},
                              pai);
}

void TCad_Produtos::SpeedButton6Click(QWidget *pai)
{
    if (NumeroAtual() != 0)
        RelatoriosProduto::GraficoConsumo(QString::number(NumeroAtual()), Produtos.fieldByName("A_NOME").asString(),
                                          pai);
}

void TCad_Produtos::SpeedButton8Click(QWidget *pai)
{
    if (NumeroAtual() != 0)
        RelatoriosProduto::UltimasCompras(QString::number(NumeroAtual()), Produtos.fieldByName("A_NOME").asString(),
                                          pai);
}

void TCad_Produtos::SpeedButton7Click(QWidget *pai)
{
    if (NumeroAtual() == 0)
        return;
    const QDate hoje = QDate::currentDate();
    RelatoriosProduto::PedidoGraficoSaldos p;
    p.produto = QString::number(NumeroAtual());
    p.nome = Produtos.fieldByName("A_NOME").asString();
    // This is 365 days and not a calendar year: when a 29 February lies between, the chart starts
    // one day later in the month than today.
    p.data1 = hoje.addDays(-365);
    p.data2 = hoje;
    p.estoque = EstoqueDaCopia();
    RelatoriosProduto::GraficoSaldos(p, pai);
}

// Picks the folder in three steps: the configured one, then the program's folder, then the current
// directory. It also works without a system context, and a setting of only blanks counts as empty.
QString TCad_Produtos::ArquivoProdutosNegativos() const
{
    const ContextoSistema *ctx = ContextoSistema::existe() ? &ContextoSistema::atual() : nullptr;
    QString pasta = ctx && ctx->IniConfig()
                        ? ctx->IniConfig()->readString(QStringLiteral("main"), QStringLiteral("pastaprodutostxt")).trimmed()
                        : QString();
    if (pasta.isEmpty())
        pasta = ctx && !ctx->pastaPrograma.isEmpty() ? ctx->pastaPrograma : QDir::currentPath();
    return QDir(pasta).filePath(QStringLiteral("produtos.txt"));
}

// Runs only for the master user with the correction flag on and direct card printing off. The
// order matters: the list is read completely, the file is written, and only then are products
// corrected, so a file that cannot be written stops the run before the first correction.
void TCad_Produtos::x_matmedpClick(QWidget *pai)
{
    if (!usuarioMestre() || !CorrigirSaldoNegativo || ImprimeCardexDireto)
        return;
    // Read once, so that the list and every correction use the same stock even though the loop
    // changes the current product.
    const int estoque = EstoqueDaCopia();
    Prompter &p = Prompter::current();
    const bool decrescente = p.confirm(QStringLiteral("Desesa ordenar decrescente"));

    // The inventory procedure reads a slashed date day first: the period goes as ISO dates.
    Query q(m_trZelva);
    // The sort direction cannot be a parameter, so one of two fixed endings is added. A product is
    // listed if either of the procedure's two negative flags is set.
    q.setSql(QStringLiteral("select codigomm from inventario(:INICIO, :FIM, :ESTOQUE, '') "
                            "where negativo = 'S' or negativoant = 'S' order by codigomm")
             + (decrescente ? QStringLiteral(" desc") : QString()));
    q.setParam(QStringLiteral("INICIO"), ImpDe.toString(Qt::ISODate));
    q.setParam(QStringLiteral("FIM"), ImpAte.toString(Qt::ISODate));
    q.setParam(QStringLiteral("ESTOQUE"), estoque);
    QList<qint64> produtos;
    for (q.open(); !q.eof(); q.next())
        produtos << q.value(0).toLongLong();
    q.close();

    QSaveFile arquivo(ArquivoProdutosNegativos());
    QByteArray linhas;
    for (qint64 n : produtos)
        linhas += QByteArray::number(n) + "\r\n";
    // QSaveFile replaces the target only on commit(), so a failure leaves an earlier file as it
    // was. An empty list writes 0 bytes, which is no error, and gives an empty file.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(linhas) < 0 || !arquivo.commit())
        throw DataError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                            .arg(QDir::toNativeSeparators(arquivo.fileName()), arquivo.errorString()));
    CaptionDe = QString::number(produtos.size());
    emit mudou();

    int posicao = 0;
    for (qint64 n : produtos) {
        // The position advances before the product is opened, so skipped ones count too: with 3
        // products CaptionDe is "3" and CaptionAte goes through "1", "2" and "3".
        CaptionAte = QString::number(++posicao);
        emit mudou();
        if (!AbreProduto(n))
            continue;
        RelatoriosProduto::CorrecaoProduto(
            {QString::number(n), Produtos.fieldByName("A_NOME").asString(), ImpDe, ImpAte, estoque, true, false}, pai);
    }
}

// The report object is created at the first call and then kept, but it is opened again for the
// current product at each call. The register owns it; the caller only gets a reference.
TRelentradaProd &TCad_Produtos::RelEntradaProd()
{
    if (!m_relEntradaProd)
        m_relEntradaProd = std::make_unique<TRelentradaProd>(
            m_trZelva, ContextoSistema::existe() ? ContextoSistema::atual().dados : nullptr);
    m_relEntradaProd->Abre(NumeroAtual(), Produtos.fieldByName("A_NOME").asString());
    return *m_relEntradaProd;
}
