// What the product register hands to devices for the product and its selected entry batch (the
// unit-dose packager's file, the ZPL label), and the deletion of the listed products that never
// moved.

#include "registers/TCad_Produtos.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "impressora/ArquivoOpuspac.h"
#include "impressora/EtiquetaProdutoZPL.h"
#include "impressora/PortaImpressora.h"
#include "ui/ValorDigitado.h"

#include <QDir>

#include <limits>

namespace {

bool temLinha(const Dataset &ds)
{
    return ds.active() && !ds.isEmpty();
}

QDate data(const Dataset &ds, const char *campo)
{
    const Field &f = ds.fieldByName(QString::fromLatin1(campo));
    return f.isNull() ? QDate() : f.asDateTime().date();
}

} // namespace

void TCad_Produtos::BitBtn11Click()
{
    if (!temLinha(Entradas) || Entradas.fieldByName("LOTE").asString().isEmpty())
        return;
    ArquivoOpuspac::Lote lote;
    lote.nome = Produtos.fieldByName("A_NOME").asString();
    lote.lote = Entradas.fieldByName("LOTE").asString();
    lote.validade = data(Entradas, "VALIDADE");
    lote.produto = Entradas.fieldByName("NUMERO").asLargeInt();
    lote.entrada = Entradas.fieldByName("ENTRADA").asLargeInt();
    lote.sequencia = Entradas.fieldByName("SEQUENCIA").asLargeInt();
    // As the entry screen's files: the machine would print a meaningless date on every dose.
    if (!lote.validade.isValid()) {
        Prompter::current().warning(QStringLiteral("Itens sem validade não geraram arquivo:\r%1 - %2, lote %3")
                                        .arg(lote.produto)
                                        .arg(lote.nome.trimmed(), lote.lote));
        return;
    }
    const ContextoSistema *ctx = ContextoSistema::existe() ? &ContextoSistema::atual() : nullptr;
    const QString pasta = ArquivoOpuspac::Pasta(ctx ? ctx->IniConfig() : nullptr, ctx ? ctx->pastaPrograma : QString());
    if (ArquivoOpuspac::Grava(pasta, lote, 6))
        Prompter::current().information(QStringLiteral("Arquivo Gerado com sucesso em ") + QDir::toNativeSeparators(pasta));
}

void TCad_Produtos::BitBtn12Click()
{
    if (NumeroAtual() == 0)
        return;
    QString resposta = QStringLiteral("1");
    if (!Prompter::current().input(QStringLiteral("Impressão de Etiqueta"), QStringLiteral("Quantidade"), resposta))
        resposta = QStringLiteral("1");
    // typed as every box takes a whole number: "1.180" is a thousand one hundred and eighty
    const int quantidade =
        int(ValorDigitado::inteiroOuRecusa(resposta, 0, std::numeric_limits<int>::max(), QStringLiteral("Quantidade")));

    const bool comLinha = temLinha(Entradas);
    const EtiquetaProdutoZPL etiqueta = EtiquetaProdutoZPL::Monta(
        Produtos.fieldByName("CODIGOBARRA").asString(), NumeroAtual(),
        comLinha ? Entradas.fieldByName("SEQUENCIA").asLargeInt() : 0,
        Produtos.fieldByName("A_NOME").asString(),
        comLinha ? Entradas.fieldByName("LOTE").asString() : QString(),
        comLinha ? data(Entradas, "VALIDADE") : QDate(), parametro(QStringLiteral("FARMACEUTICO")), usuario());

    const QString nomePorta = PortaImpressora::daConfiguracao(QStringLiteral("portprint"));
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT NUMERO FROM ENTRA2 WHERE SEQUENCIA = :SEQUENCIA"));
    const QStringList programa = etiqueta.Programa(quantidade, parametro(QStringLiteral("Etiq3ColunaUsa2Col")) == u"S",
                                                   [&q](const QString &sequencia) {
                                                       bool numero = false;
                                                       const qint64 s = sequencia.toLongLong(&numero);
                                                       if (!numero)
                                                           return QString();
                                                       q.setParam(QStringLiteral("SEQUENCIA"), s);
                                                       const QVariant v = q.singleValue();
                                                       return v.isValid() && !v.isNull() ? v.toString() : QString();
                                                   });
    PortaImpressora porta(nomePorta);
    porta.abre();
    for (const QString &linha : programa)
        porta.linha(linha);
    porta.fecha();
}

void TCad_Produtos::BitBtn13Click()
{
    if (!temLinha(ListaProdutos))
        return;
    // The walk reloads the register's product for each listed one; the list itself stays as
    // it was read, from its current row to its end.
    QList<qint64> listados;
    const int inicio = ListaProdutos.recNo();
    for (; !ListaProdutos.eof(); ListaProdutos.next())
        listados << ListaProdutos.fieldByName("NUMERO").asLargeInt();
    ListaProdutos.setRecNo(inicio);
    for (qint64 numero : listados) {
        if (!AbreProduto(numero))
            continue;
        bool movimento = false;
        for (ProdStok.first(); !ProdStok.eof() && !movimento; ProdStok.next())
            for (const char *campo : {"SALDOANTERIOR", "ENTRADA", "SAIDA", "DEVOLUCAO"})
                movimento = movimento || ProdStok.fieldByName(QString::fromLatin1(campo)).asDecimal() != Decimal();
        if (movimento)
            continue;
        try {
            ExcluirClick();
        } catch (const SilentAbort &) {
            // A refusal of the delete action's own checks ends that product only.
        }
    }
}
