#include "data/Dominio.h"

#include "data/DbError.h"
#include "data/Field.h"

#include <QHash>

#include <limits>

namespace {

using T = Dominio::Tipo;

// Goods on a line: the bound the entries, exits and returns give their lines.
const Decimal MaiorQuantidade(999999);
// A unit's price or cost, and an amount of money: up to a value no hospital line reaches,
// kept well inside the NUMERIC(18,4) columns and the totals computed from them.
const Decimal MaiorPreco = Decimal::fromScaled(999999999, 2);  // 9.999.999,99
const Decimal MaiorValor = Decimal::fromScaled(99999999999, 2); // 999.999.999,99
const Decimal Cem(100);

Dominio quantidade(Decimal minimo = Decimal(), Decimal maximo = MaiorQuantidade)
{
    return {T::Quantidade, minimo, maximo, -1};
}
Dominio preco() { return {T::Preco, Decimal(), MaiorPreco, -1}; }
Dominio valor() { return {T::Valor, Decimal(), MaiorValor, -1}; }
Dominio desconto() { return {T::Percentual, Decimal(), Cem, -1}; }
// A tax rate: not negative, and not a thousand times the price.
Dominio imposto() { return {T::Percentual, Decimal(), Decimal(999), -1}; }
Dominio inteiro(std::int64_t minimo, std::int64_t maximo) { return {T::Inteiro, Decimal(minimo), Decimal(maximo), 0}; }

// clang-format off
const QHash<QString, Dominio> &tabela()
{
    static const QHash<QString, Dominio> t{
        // Counts of a stock adjustment: a quantity found on a shelf, zero or more.
        {QStringLiteral("AJUSTEITEM.QUANTIDADE"), quantidade()},
        {QStringLiteral("AJUSTEITEM.CONT01"), quantidade()},
        {QStringLiteral("AJUSTEITEM.CONT02"), quantidade()},
        {QStringLiteral("AJUSTEITEM.CONT03"), quantidade()},
        // Entry lines and header (the line's quantity is limited by the entry itself, with the
        // bound it lifts while goods are counted at the dock).
        {QStringLiteral("ENTRA2.CONFERIDO"), quantidade()},
        {QStringLiteral("ENTRA2.PRECOCOMPRA"), preco()},
        {QStringLiteral("ENTRA2.UNITARIO"), preco()},
        {QStringLiteral("ENTRA2.DESCONTO"), desconto()},
        {QStringLiteral("ENTRA2.IPI"), imposto()},
        {QStringLiteral("ENTRA2.ICMS"), imposto()},
        {QStringLiteral("ENTRA1.DESCONTO"), valor()},
        {QStringLiteral("ENTRA1.DESCONTOCOM"), valor()},
        {QStringLiteral("ENTRA1.FRETE"), valor()},
        {QStringLiteral("ENTRA1.VALORFRETE"), valor()},
        {QStringLiteral("ENTRA1.IMPOSTO"), valor()},
        {QStringLiteral("ENTRA3.VALOR"), valor()},
        {QStringLiteral("ENTRA4.VALOR"), valor()},
        // Purchase orders and quotations.
        {QStringLiteral("PC1.DESCONTO"), valor()},
        {QStringLiteral("PC1.ACRESCIMO"), valor()},
        {QStringLiteral("PC1.VALORFRETE"), valor()},
        {QStringLiteral("PC2.UNITARIO"), preco()},
        {QStringLiteral("PC2.DESCONTO"), desconto()},
        {QStringLiteral("PC2.IPI"), imposto()},
        {QStringLiteral("PC2.ICMS"), imposto()},
        {QStringLiteral("PC3.VALOR"), valor()},
        // A purchase request asks for up to the bound its own lines give.
        {QStringLiteral("PEDIDOITEM.QTDE"), quantidade(Decimal(), Decimal(999999999))},
        {QStringLiteral("PEDIDOITEM.QTDEAUTORIZ"), quantidade(Decimal(), Decimal(999999999))},
        {QStringLiteral("PEDIDOITEM.VALOR"), preco()},
        // Return requests: the bound of the return note they become.
        {QStringLiteral("SOLDEV2.QUANTIDADE"), quantidade(Decimal::fromRaw(1))},
        // A production batch and the items it takes.
        {QStringLiteral("CTRLPRODUCAO.QTDE"), quantidade()},
        {QStringLiteral("CTRLPRODUCAOITEM.QTDE"), quantidade()},
        // A kit's lines: the columns' CHECK constraints.
        {QStringLiteral("PACOTE2.QUANTIDADE"), {T::Quantidade, Decimal(1), Decimal(32000), 0}},
        {QStringLiteral("PACOTE3.QUANTIDADE"), {T::Quantidade, Decimal(1), Decimal(20), 0}},
        // The product register and a product's stock.
        {QStringLiteral("PRODUTOS.QTDELIBERADA"), quantidade()},
        {QStringLiteral("PRODUTOS.PRECOVENDA"), preco()},
        {QStringLiteral("PRODUTOS.PRECOULTCOMPRA"), preco()},
        {QStringLiteral("PRODSTOK.RESUPRIMENTO"), quantidade()},
        {QStringLiteral("PRODSTOK.QUANTOCOMPRAR"), quantidade()},
        {QStringLiteral("PRODSTOK.QTDSOLMAX"), quantidade()},
        {QStringLiteral("PRODSTOK.MAXSALDO"), quantidade()},
        {QStringLiteral("PRODSTOK.PSALDOANT"), preco()},
        {QStringLiteral("PRODSTOK.PRECOULTCOMPRA"), preco()},
        {QStringLiteral("PRODSTOK.ULTPRECO"), preco()},
        // A stock's decimals for its quantities (a one-character text column): those a
        // quantity column keeps.
        {QStringLiteral("ESTOQUE.CASADECIMAL"), {T::Inteiro, Decimal(), Decimal(4), 0}},
        // A supplier's terms, in days.
        {QStringLiteral("CADASTRO.PRAZO"), inteiro(0, 9999)},
        {QStringLiteral("CADASTRO.PRAZOENTREGA"), inteiro(0, 9999)},
        {QStringLiteral("CADASTRO.PEDIDOMIN"), valor()},
    };
    return t;
}
// clang-format on

// Bounds as the screens have always written them: "0,0001", "999999", no grouping.
QString numero(const Decimal &d)
{
    return d.toBrString(-1).remove(u'.');
}

struct Palavras {
    const char *negativo;
    const char *faixa;
};

Palavras palavras(T tipo)
{
    switch (tipo) {
    case T::Quantidade: return {"A quantidade não pode ser negativa.", "A quantidade deve estar entre %1 e %2"};
    case T::Preco: return {"O preço não pode ser negativo.", "O preço deve estar entre %1 e %2"};
    case T::Valor: return {"O valor não pode ser negativo.", "O valor deve estar entre %1 e %2"};
    case T::Percentual: return {"O percentual não pode ser negativo.", "O percentual deve estar entre %1 e %2"};
    case T::Inteiro: return {"O valor não pode ser negativo.", "O valor deve estar entre %1 e %2"};
    }
    return {"", ""};
}

std::optional<Decimal> comoDecimal(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    try {
        return Convert::toDecimal(v);
    } catch (const std::exception &) {
        // Beyond what a Decimal holds: past every bound.
        return Decimal::fromRaw(v.toDouble() < 0 ? std::numeric_limits<std::int64_t>::min()
                                                 : std::numeric_limits<std::int64_t>::max());
    }
}

} // namespace

QString Dominio::descricao() const
{
    static const char *nomes[] = {"quantidade", "preço", "valor", "percentual", "inteiro"};
    QString t = QString::fromUtf8(nomes[int(tipo)]) + u' ' + numero(minimo) + QStringLiteral(" a ")
                + (maximo ? numero(*maximo) : QStringLiteral("capacidade da coluna"));
    if (casas == 0)
        t += QStringLiteral(", inteiro");
    return t;
}

const Dominio *dominioDaColuna(QStringView origem)
{
    const auto &t = tabela();
    const auto i = t.constFind(origem.toString().toUpper());
    return i == t.cend() ? nullptr : &*i;
}

const Dominio *dominioDoCampo(const Field &f)
{
    if (f.kind() != Field::Kind::Data || f.origin().isEmpty())
        return nullptr;
    return dominioDaColuna(f.origin());
}

std::optional<QString> recusaDoDominio(const Dominio &d, const Decimal &valor)
{
    const Palavras p = palavras(d.tipo);
    const bool foraDaFaixa = valor < d.minimo || (d.maximo && valor > *d.maximo);
    // Where zero is allowed a negative value is told as such; otherwise the range is.
    if (valor < Decimal() && d.minimo.isZero())
        return QString::fromUtf8(p.negativo);
    if (foraDaFaixa)
        return QString::fromUtf8(p.faixa).arg(numero(d.minimo), d.maximo ? numero(*d.maximo) : QString());
    if (d.casas == 0 && valor.rounded(0, Decimal::Rounding::TowardZero) != valor)
        return QStringLiteral("'%1' não é um valor inteiro válido").arg(valor.toBrString(-1));
    return std::nullopt;
}

std::optional<QString> recusaDoDominio(const Field &f, const QVariant &valor)
{
    const Dominio *d = dominioDoCampo(f);
    if (!d)
        return std::nullopt;
    // A text column holding a number (a stock's decimals): a blank is no value, and a text
    // that is no number is told as such.
    if (valor.typeId() == QMetaType::QString) {
        const QString texto = valor.toString().trimmed();
        if (texto.isEmpty())
            return std::nullopt;
        const std::optional<Decimal> lido = Decimal::parse(texto, Decimal::MaxScale);
        if (!lido)
            return QStringLiteral("'%1' não é um valor numérico válido").arg(texto);
        return recusaDoDominio(*d, *lido);
    }
    const std::optional<Decimal> v = comoDecimal(valor);
    if (!v)
        return std::nullopt;
    return recusaDoDominio(*d, *v);
}

void confereDominio(const Field &f, const QVariant &valor)
{
    if (const std::optional<QString> r = recusaDoDominio(f, valor))
        throw DataError(*r);
}

std::optional<QString> recusaDaRestricao(const QString &restricao)
{
    QString nome = restricao.trimmed().toUpper();
    if (!nome.startsWith(QLatin1String("CK_")))
        return std::nullopt;
    nome = nome.mid(3);
    // Table names may hold "_" too: each split is tried, the table first.
    for (qsizetype i = nome.indexOf(u'_'); i > 0; i = nome.indexOf(u'_', i + 1))
        if (const Dominio *d = dominioDaColuna(QString(nome.left(i) + u'.' + nome.mid(i + 1)))) {
            const Palavras p = palavras(d->tipo);
            return QString::fromUtf8(p.faixa).arg(numero(d->minimo), d->maximo ? numero(*d->maximo) : QString());
        }
    return std::nullopt;
}
