/*
 * Interprets what a barcode reader or a user typed and looks it up in the database. Text is
 * cleaned or converted first, then matched as a product number, a barcode or a kit number, and the
 * hint functions build their captions from those same look-ups. An optional without a value means
 * nothing was found; only Numero() refuses its input with a message.
 */
#include "documento/LeiturasCodigoBarras.h"

#include "base/Recusa.h"
#include "data/Query.h"

#include <limits>

namespace leituras {

// Each of the two passes removes the first asterisk left and trims, so "* 123 *" becomes "123 *"
// and then "123". A third asterisk would stay in the text.
QString Normaliza(const QString &leitura)
{
    QString t = leitura.left(18);
    for (int i = 0; i < 2; ++i) {
        const qsizetype p = t.indexOf(u'*');
        if (p >= 0)
            t.remove(p, 1);
        t = t.trimmed();
    }
    return t;
}

qint64 Numero(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    // An empty text does not convert either, so it is refused too.
    if (!ok)
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um número válido").arg(texto.trimmed()));
    return n;
}

std::optional<qint64> ProdutoPorNumero(Transaction &tr, qint64 numero)
{
    // Product keys are integers: a longer number names none.
    if (numero <= 0 || numero > std::numeric_limits<qint32>::max())
        return std::nullopt;
    Query q(tr);
    q.setSql(QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE NUMERO = :NUMERO"));
    q.setParam(QStringLiteral("NUMERO"), numero);
    const QVariant v = q.singleValue();
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

std::optional<qint64> ProdutoPorCodigosBarras(Transaction &tr, const QString &codigo)
{
    // The columns are tried in order, so a match in CODIGOBARRA1 wins over one in CODIGOBARRA2. A
    // column name cannot be a bound parameter, so its number goes into the statement while the
    // code itself is bound.
    for (int coluna = 1; coluna <= 5; ++coluna) {
        Query q(tr);
        q.setSql(QStringLiteral("SELECT FIRST 1 NUMERO FROM PRODUTOS WHERE CODIGOBARRA%1 = :CODIGO").arg(coluna));
        q.setParam(QStringLiteral("CODIGO"), codigo);
        const QVariant v = q.singleValue();
        if (v.isValid() && !v.isNull())
            return v.toLongLong();
    }
    return std::nullopt;
}

QString DicaProduto(Transaction &tr, const QString &texto)
{
    // Readings shorter than this are product numbers; longer ones are barcodes.
    constexpr int tamanhoCodigoBarras = 10;
    const QString leitura = texto.left(18).trimmed();
    if (leitura.isEmpty())
        return {};
    auto dica = [&tr](qint64 produto) {
        return QStringLiteral("Produto:") + QString::number(produto) + u'-' + NomeProduto(tr, produto);
    };
    // "12345" is looked up as a product number and "7891234567", with ten characters, as a
    // barcode. An unknown number still shows "Produto:-", while an unknown barcode shows nothing.
    if (leitura.size() < tamanhoCodigoBarras) {
        bool ok = false;
        const qint64 numero = leitura.toLongLong(&ok);
        const std::optional<qint64> produto = ok ? ProdutoPorNumero(tr, numero) : std::nullopt;
        return produto ? dica(*produto) : QStringLiteral("Produto:-");
    }
    const std::optional<qint64> produto = ProdutoPorCodigosBarras(tr, leitura);
    return produto ? dica(*produto) : QString();
}

QString DicaKit(Transaction &fatura, const QString &texto)
{
    bool ok = false;
    const qint64 numero = texto.left(18).trimmed().toLongLong(&ok);
    const std::optional<QString> nome = ok ? NomeKit(fatura, numero) : std::nullopt;
    // A kit that exists without a name still gets its caption, such as "Pacote:12-"; only an
    // unknown or invalid number gives an empty text.
    return nome ? QStringLiteral("Pacote:") + QString::number(numero) + u'-' + *nome : QString();
}

std::optional<LinhaEntrada> LinhaDeEntrada(Transaction &tr, qint64 sequencia)
{
    Query q(tr);
    // The quantity is multiplied by the line's factor: 3 with factor 12 gives 36, and 3 with no
    // factor stays 3. The fields are read by position below, so the column order matters.
    q.setSql(QStringLiteral("SELECT NUMERO, LOTE, VALIDADE, COALESCE(QUANTIDADE, 0) * COALESCE(FATOR, 1) "
                            "FROM ENTRA2 WHERE SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.open();
    if (q.eof())
        return std::nullopt;
    LinhaEntrada l;
    l.produto = q.field(0).asLargeInt();
    l.lote = q.field(1).isNull() ? QString() : q.field(1).asString().trimmed();
    if (!q.field(2).isNull())
        l.validade = q.field(2).asDateTime().date();
    l.quantidade = q.field(3).asDecimal();
    return l;
}

QString NomeProduto(Transaction &tr, qint64 numero)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :NUMERO"));
    q.setParam(QStringLiteral("NUMERO"), numero);
    const QVariant v = q.singleValue();
    // An unknown product and a product without a name both give an empty text.
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

std::optional<QString> NomeKit(Transaction &fatura, qint64 kit)
{
    if (kit <= 0 || kit > std::numeric_limits<qint32>::max())
        return std::nullopt;
    Query q(fatura);
    q.setSql(QStringLiteral("SELECT NOME FROM PACOTE1 WHERE PACOTE = :PACOTE"));
    q.setParam(QStringLiteral("PACOTE"), kit);
    q.open();
    // No row means no such kit, which callers can tell apart from a kit whose name is null,
    // answered as an empty text.
    if (q.eof())
        return std::nullopt;
    return q.field(0).isNull() ? QString() : q.field(0).asString().trimmed();
}

std::optional<std::pair<QString, QDate>> LoteUnico(Transaction &tr, qint64 produto, int estoque)
{
    Query q(tr);
    // Lots whose balance is zero or less drop out, and the same lot with two expiry dates makes
    // two rows.
    q.setSql(QStringLiteral("SELECT LOTE, VALIDADE FROM LOTEVALIDADE(:P, :E) GROUP BY LOTE, VALIDADE "
                            "HAVING SUM(QTDE) > 0 ORDER BY VALIDADE, LOTE"));
    q.setParam(QStringLiteral("P"), produto);
    q.setParam(QStringLiteral("E"), estoque);
    std::optional<std::pair<QString, QDate>> unico;
    int n = 0;
    for (q.open(); !q.eof(); q.next()) {
        // A second row makes the choice ambiguous, so the answer is none, as when no lot has
        // stock. Balances of 5 and 0 give the first lot; 5 and 2 give none.
        if (++n > 1)
            return std::nullopt;
        unico = std::make_pair(q.field(0).isNull() ? QString() : q.field(0).asString().trimmed(),
                               q.field(1).isNull() ? QDate() : q.field(1).asDateTime().date());
    }
    return unico;
}

} // namespace leituras
