// The billing mirror MATMED of a product in the main database: its creation with a new product,
// its update on save and its repair when a product is shown without one.

#include "registers/TCad_Produtos.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "ui/ValorDigitado.h"

#include <QDateTime>

#include <limits>

namespace {

// Shared by AgrupamentoFaturavel and CodAmbInclusao, so a change here affects both the active flag
// on update and the code given to new mirrors.
const QStringList CodigosFaturaveis = {
    QStringLiteral("72140011"), QStringLiteral("72140046"), QStringLiteral("72000000"), QStringLiteral("72000001"),
    QStringLiteral("72000002"), QStringLiteral("72000008"), QStringLiteral("72000009"),
};

} // namespace

// Turns the typed text into a whole 32-bit number. Blank text gives a null value, not an error. A
// fraction is refused because cutting it changes the number: 12.5 becomes 12, which differs.
// 2147483648 is refused as one above the limit. Both throw DataError, as does text that isn't a
// number.
QVariant TCad_Produtos::SimproDaCaixa(const QString &caixa)
{
    if (caixa.trimmed().isEmpty())
        return {};
    const std::optional<Decimal> v = ValorDigitado::numero(caixa, Decimal::Scale);
    if (!v || v->rounded(0, Decimal::Rounding::TowardZero) != *v || *v > Decimal(std::numeric_limits<std::int32_t>::max())
        || *v < Decimal(std::numeric_limits<std::int32_t>::min()))
        throw DataError(QStringLiteral("'%1' não é um valor numérico válido").arg(caixa.trimmed()));
    return int(v->toInt64());
}

void TCad_Produtos::SimproExit()
{
    try {
        // Only the check matters here; the converted value is dropped, and the save methods
        // convert the text again.
        SimproDaCaixa(Simpro);
    } catch (const DataError &e) {
        recusa(Prompter::Kind::Error, e.message());
    }
}

bool TCad_Produtos::AgrupamentoFaturavel(const QString &agrupamento)
{
    return CodigosFaturaveis.contains(agrupamento.trimmed());
}

// Groups outside the list, and an empty one, get "99999999".
QString TCad_Produtos::CodAmbInclusao(const QString &agrupamento)
{
    const QString a = agrupamento.trimmed();
    return CodigosFaturaveis.contains(a) ? a : QStringLiteral("99999999");
}

// The class decides first and the group only for what remains: 5, 9 to 18, and 21 upwards. Class 7
// gives "72140046" whatever its group; class 5 with group "123456789" gives "12345678", and with a
// blank group eight zeros.
QString TCad_Produtos::CodAmbPorClasse(int classe, const QString &agrupamento)
{
    if (classe <= 4)
        return QStringLiteral("72140011");
    if (classe >= 6 && classe <= 8)
        return QStringLiteral("72140046");
    if (classe == 19 || classe == 20)
        return QStringLiteral("72000000");
    const QString a = agrupamento.trimmed().left(8);
    return a.isEmpty() ? QStringLiteral("00000000") : a;
}

// Looks the group up through m_trZelva, not the billing transaction that CriaEspelhoAusente writes
// with. A null class returns empty text without a query.
QString TCad_Produtos::AgrupamentoDaClasse(const QVariant &classe)
{
    if (classe.isNull())
        return {};
    Query q(m_trZelva);
    q.setSql(QStringLiteral("select agrupamento from classes where classe = :CLASSE"));
    q.setParam(QStringLiteral("CLASSE"), classe);
    return q.singleValue().toString().trimmed();
}

QString TCad_Produtos::NomeDaEmbalagem(const QVariant &unidade)
{
    if (unidade.isNull())
        return {};
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT NOME FROM MEDIDAS WHERE UNIDADE = :UNIDADE"));
    q.setParam(QStringLiteral("UNIDADE"), unidade);
    return q.singleValue().toString().trimmed();
}

// Inserts the missing mirror row from the product on screen in its own unit of work. On failure it
// reports the error and returns, leaving NomeFaturamento as it was and skipping AjustaGenerator.
void TCad_Produtos::CriaEspelhoAusente()
{
    const qint64 numero = NumeroAtual();
    const QString nome = Produtos.fieldByName("A_NOME").asString();
    const QVariant classe = Produtos.fieldByName("TIPO").value();
    try {
        UnidadeDeTrabalho unidade(*m_trFatura);
        Query q(*m_trFatura);
        q.setSql(QStringLiteral("INSERT INTO MATMED (CODIGOMM, A_NOME, A_CODAMB, A_RESUMO, APRESENTA, SIMPRO, MAXDIA, "
                                "A_ATIVO, CODIGO) VALUES (:CODIGOMM, :A_NOME, :A_CODAMB, :A_RESUMO, :APRESENTA, :SIMPRO, "
                                "999, 'S', :CODIGO)"));
        q.setParam(QStringLiteral("CODIGOMM"), numero);
        q.setParam(QStringLiteral("A_NOME"), nome.left(50));
        // A null class is passed as -1, which falls in the "up to 4" range and gives "72140011".
        q.setParam(QStringLiteral("A_CODAMB"), CodAmbPorClasse(classe.isNull() ? -1 : classe.toInt(), AgrupamentoDaClasse(classe)));
        // Trimmed before the cut, so leading spaces don't use up the 30 characters.
        q.setParam(QStringLiteral("A_RESUMO"), nome.trimmed().left(30));
        q.setParam(QStringLiteral("APRESENTA"),
                   NomeDaEmbalagem(Produtos.fieldByName("COD_EMBALAGEM").value()).left(20));
        // Text that is not a valid number throws DataError here, before the insert runs, and ends
        // in the first handler below.
        q.setParam(QStringLiteral("SIMPRO"), Simpro.trimmed().isEmpty() ? QVariant() : SimproDaCaixa(Simpro));
        q.setParam(QStringLiteral("CODIGO"), usuario().isEmpty() ? QVariant() : QVariant(usuario().toInt()));
        q.exec();
        // Reached only if the insert succeeded; an exception before this point leaves the unit
        // unconfirmed.
        unidade.confirma();
    } catch (const DataError &) {
        Prompter::current().error(QStringLiteral("Erro na atualização do mat/med no Tarnisco - Faturamento"));
        return;
    } catch (const DbError &) {
        Prompter::current().error(QStringLiteral("Erro na atualização do mat/med no Tarnisco - Faturamento"));
        return;
    }
    AjustaGenerator();
    NomeFaturamento = nome;
}

// Fills and posts the mirror of a new product. The number comes as a parameter, and errors are not
// caught here, so the caller learns that the mirror failed.
void TCad_Produtos::GravaEspelhoInclusao(qint64 numero)
{
    // A record already being inserted is reused. Otherwise the dataset is opened with -1, a number
    // meant to match no product, just so that a record can be appended.
    if (!MatMed.active() || MatMed.state() != Dataset::State::Insert) {
        MatMed.close();
        MatMed.setParam(QStringLiteral("CODIGOMM"), -1);
        MatMed.open();
        MatMed.append();
    }
    // The billing name typed on screen wins; if it is blank, the product's own name is used.
    const QString nomeFat = NomeFaturamento.trimmed().isEmpty()
                                ? Produtos.fieldByName("A_NOME").asString().trimmed()
                                : NomeFaturamento.trimmed();
    const QVariant classe = Produtos.fieldByName("TIPO").value();
    auto campo = [this](const char *nome) -> Field & { return MatMed.fieldByName(QString::fromLatin1(nome)); };
    campo("CODIGOMM").setValue(numero);
    campo("A_NOME").setAsString(nomeFat.left(50));
    if (!Simpro.trimmed().isEmpty())
        campo("SIMPRO").setValue(SimproDaCaixa(Simpro));
    campo("A_RESUMO").setAsString(nomeFat.left(30));
    campo("APRESENTA").setAsString(NomeDaEmbalagem(Produtos.fieldByName("COD_EMBALAGEM").value()).left(20));
    campo("ANTIBIOTICO").setAsString(Produtos.fieldByName("ANTIBIOTICO").asString() == u"S" ? QStringLiteral("S")
                                                                                                           : QStringLiteral("N"));
    // New mirrors use the fixed list, unlike CriaEspelhoAusente, which goes by class ranges. Class
    // 5 with group "12345678" gets "99999999" here and "12345678" there.
    campo("A_CODAMB").setAsString(CodAmbInclusao(AgrupamentoDaClasse(classe)));
    // Anything other than "N", including a null, makes the mirror active.
    campo("A_ATIVO").setAsString(Produtos.fieldByName("ATIVO").asString() == u"N" ? QStringLiteral("N")
                                                                                                 : QStringLiteral("S"));
    campo("ANVISA").setValue(Produtos.fieldByName("ANVISA").value());
    campo("MAXDIA").setValue(999);
    campo("CODIGO").setValue(usuario().isEmpty() ? QVariant() : QVariant(usuario().toInt()));
    MatMed.post();
}

// Rewrites the mirror of a saved product. A_CODAMB, A_RESUMO and ANVISA are not touched, so they
// keep the values they had.
void TCad_Produtos::GravaEspelhoAlteracao()
{
    const qint64 numero = Produtos.fieldByName("NUMERO").asLargeInt();
    MatMed.close();
    MatMed.setParam(QStringLiteral("CODIGOMM"), numero);
    MatMed.open();
    // The update never creates a row; a missing mirror is an error for the caller, raised before
    // edit().
    if (MatMed.isEmpty())
        throw DataError(QStringLiteral("MATMED sem o produto ") + QString::number(numero));
    MatMed.edit();
    auto campo = [this](const char *nome) -> Field & { return MatMed.fieldByName(QString::fromLatin1(nome)); };
    const QString nomeFat = NomeFaturamento.trimmed().isEmpty()
                                ? Produtos.fieldByName("A_NOME").asString().trimmed()
                                : NomeFaturamento.trimmed();
    campo("A_NOME").setAsString(nomeFat.left(50));
    // The active flag follows the product only for a billable group that is not sold in fractions.
    // In other cases the mirror keeps its own flag.
    if (AgrupamentoFaturavel(AgrupamentoDaClasse(Produtos.fieldByName("TIPO").value()))
        && Produtos.fieldByName("FRACIONADO").asString() != u"S")
        campo("A_ATIVO").setValue(Produtos.fieldByName("ATIVO").value());
    campo("ANTIBIOTICO").setAsString(Produtos.fieldByName("ANTIBIOTICO").asString() == u"S" ? QStringLiteral("S")
                                                                                                           : QStringLiteral("N"));
    campo("APRESENTA").setAsString(NomeDaEmbalagem(Produtos.fieldByName("COD_EMBALAGEM").value()).left(20));
    campo("MAXDIA").setValue(999);
    // A blank box leaves the stored SIMPRO as it is.
    if (!Simpro.trimmed().isEmpty())
        campo("SIMPRO").setValue(SimproDaCaixa(Simpro));
    // One value serves both user columns, and it is null when no user is known.
    const QVariant codigo = usuario().isEmpty() ? QVariant() : QVariant(usuario().toInt());
    campo("CODIGO").setValue(codigo);
    campo("USER1").setValue(codigo);
    campo("DATA1").setAsDateTime(QDateTime::currentDateTime());
    MatMed.post();
}
