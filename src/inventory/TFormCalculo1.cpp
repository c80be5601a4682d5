/*
 * Works out reorder figures for the products of a class and group range and stores them in
 * PRODSTOK for the running stock. FormActivate() and MarcaTodos() preset the ranges from the
 * ordered lists of Classes() and Grupos(). Calcular() checks the typed parameters, reads the
 * selected products with their movements into memory, then runs Calcula() on each and updates or
 * inserts its row. Reading and writing share one transaction, committed in batches. Rows the
 * database refuses are collected, shown at the end and returned.
 */
#include "inventory/TFormCalculo1.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/Mensagem.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QElapsedTimer>

#include <cmath>
#include <vector>

namespace {

using Kind = Prompter::Kind;

// One selected product with what its figures are made of, read in a single pass.
struct ProdutoLido {
    qint64 numero = 0;
    QString nome;
    // Null when the product has no PRODSTOK row for this stock, which makes Calcular() insert one.
    QVariant indice;
    Decimal saidas, devolucoes;
    // Empty when the product never entered this stock. An entry with a null price counts as 0
    // instead, and Calcula() treats the two cases differently.
    std::optional<Decimal> ultimoPreco;
};

long double decimalDigitado(const QString &texto, const char *rotulo)
{
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        recusa(Kind::Error, QStringLiteral("'%1' não é um número válido\r(%2)").arg(texto, QString::fromUtf8(rotulo)));
    return v;
}

// Whole numbers only: "30,5", blank text and values beyond 64 bits are refused.
qint64 inteiroDigitado(const QString &texto, const char *rotulo)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    if (!ok)
        recusa(Kind::Error,
               QStringLiteral("'%1' não é um valor inteiro válido\r(%2)").arg(texto, QString::fromUtf8(rotulo)));
    return v;
}

} // namespace

TFormCalculo1::TFormCalculo1(TDados &dados, QObject *parent) : QObject(parent), m_dados(dados) {}

// The query must give the code first and the name second. Its ORDER BY matters too, since callers
// take the first and last items as the ends of a range.
QList<TFormCalculo1::Opcao> TFormCalculo1::opcoes(const QString &sql) const
{
    QList<Opcao> lista;
    Query q(m_dados.sgbd().TransZelva());
    q.setSql(sql);
    for (q.open(); !q.eof(); q.next())
        lista.append({q.field(0).asInteger(), q.field(1).asString().trimmed()});
    return lista;
}

QList<TFormCalculo1::Opcao> TFormCalculo1::Classes() const
{
    return opcoes(QStringLiteral("SELECT CLASSE, NOME FROM CLASSES ORDER BY CLASSE"));
}

QList<TFormCalculo1::Opcao> TFormCalculo1::Grupos() const
{
    return opcoes(QStringLiteral("SELECT A_GRUPO, A_NOME FROM GRUPO1 ORDER BY A_GRUPO"));
}

void TFormCalculo1::FormShow()
{
    Dataset &programas = m_dados.Programa();
    if (!programas.active())
        programas.open();
    // Moves the data module's shared dataset, so other users of Programa() see the new row as
    // well.
    programas.locate(QStringLiteral("PROGRAMA"), NomeProgramaArmazenado(Programa));
}

void TFormCalculo1::FormActivate()
{
    // Sorted by code, the first and last classes span them all: codes 1, 3 and 8 give the range 1
    // to 8. An empty table leaves the range as it was.
    const QList<Opcao> classes = Classes();
    if (!classes.isEmpty()) {
        ClasseInicial = classes.first().codigo;
        ClasseFinal = classes.last().codigo;
    }
    MarcaTodos(TodosGrupos);
}

void TFormCalculo1::MarcaTodos(bool todos)
{
    TodosGrupos = todos;
    // Unticking keeps the current group range as the starting point for narrowing it.
    if (!todos)
        return;
    const QList<Opcao> grupos = Grupos();
    if (!grupos.isEmpty()) {
        GrupoInicial = grupos.first().codigo;
        GrupoFinal = grupos.last().codigo;
    }
}

// Rounds to a whole number with halves going to the even neighbour: 12.5 gives 12 and 13.5 gives
// 14.
Decimal TFormCalculo1::ArredondaInteiro(long double valor)
{
    // The binary noise of the divisions is dropped first, so that a figure that is a half on
    // paper (12.5) rounds as a half.
    const long double limpo = std::round(valor * 1e9L) / 1e9L;
    const long double inteiro = std::floor(limpo);
    const long double resto = limpo - inteiro;
    long double r = inteiro;
    // An exact half goes up only from an odd floor. The test is against 0 because fmod() gives -1
    // for negative odd numbers.
    if (resto > 0.5L || (resto == 0.5L && std::fmod(inteiro, 2.0L) != 0))
        r = inteiro + 1;
    return Decimal(std::int64_t(r));
}

// With 90 consumed in 30 days, 10 days of stock, 5 days of delivery and a 20% margin, the daily
// use is 3. quantoComprar is 3 * 10 = 30, without the margin, and resuprimento is 1.2 * (15 + 30)
// = 54. p.dias must not be 0; validaParametros() sees to that.
TFormCalculo1::Figuras TFormCalculo1::Calcula(const Parametros &p, Decimal consumo, std::optional<Decimal> ultimoPreco)
{
    const long double c = consumo.toDouble();
    const long double porDia = c / p.dias;
    const long double v = (1 + p.margem / 100.0L) * (porDia * p.tempo + porDia * p.reposicao);
    const long double b = porDia * p.reposicao;
    Figuras f;
    f.precoUltCompra = ultimoPreco.value_or(Decimal()).rounded(2, Decimal::Rounding::HalfEven);
    // Happens, for example, when returns exceed exits. Nothing is to be bought, and the reorder
    // point becomes 0 only if a last price exists; otherwise it stays unset, and Calcular() then
    // leaves the stored one alone.
    if (v < 0) {
        f.quantoComprar = Decimal();
        if (ultimoPreco)
            f.resuprimento = Decimal();
        return f;
    }
    f.quantoComprar = ArredondaInteiro(b);
    f.resuprimento = ArredondaInteiro(v);
    return f;
}

TFormCalculo1::Parametros TFormCalculo1::validaParametros() const
{
    Parametros p;
    p.reposicao = decimalDigitado(Reposicao, "Reposição p/ (n) dias");
    p.tempo = decimalDigitado(TempoReposicao, "Tempo de Reposição p/ (n) dias");
    const qint64 dias = inteiroDigitado(DiasConsumo, "Quant. em dias de consumo p/ Calculo");
    // Calcula() divides by this number.
    if (dias <= 0)
        recusa(Kind::Error, QStringLiteral("A quantidade de dias de consumo para o cálculo deve ser maior que zero"));
    p.dias = dias;
    p.margem = int(inteiroDigitado(Margem, "Margem de Segurança %"));
    return p;
}

std::optional<qint64> TFormCalculo1::validaProduto() const
{
    // A blank field means no product filter, not an error.
    if (Produto.trimmed().isEmpty())
        return std::nullopt;
    return inteiroDigitado(Produto, "Filtrar por Produto");
}

QList<TFormCalculo1::Falha> TFormCalculo1::Calcular()
{
    // All typed values are checked before the first query, so a refusal leaves the database
    // untouched.
    const Parametros p = validaParametros();
    const std::optional<qint64> produto = validaProduto();
    const int stok = m_dados.w_NumFarmacia;
    const QDate fim = Hoje.isValid() ? Hoje : QDate::currentDate();
    const QDate inicio = fim.addDays(-qint64(p.dias));
    Transaction &tr = m_dados.sgbd().TransZelva();

    // Exits count by their own date, returns by their header's; the last price is the latest
    // entry into this stock of any entry type ("+ 0" keeps the engine from walking every entry
    // header in date order for each product).
    Query lista(tr);
    // The columns are read by position below, so their order matters. COALESCE makes the sums 0
    // for a product without movements, while ULTIMO stays null without an entry. The LEFT JOIN
    // keeps products that have no PRODSTOK row yet.
    QString sql = QStringLiteral(
        "SELECT P.NUMERO, P.A_NOME, PS.INDICE,\n"
        " (SELECT COALESCE(SUM(S2.QUANTIDADE), 0) FROM SAIDA2 S2\n"
        "   WHERE S2.CODIGOMM = P.NUMERO AND S2.MOVSTOK = :MOVSTOK AND S2.DATA + 0 BETWEEN :INICIO AND :FIM) AS SAIDAS,\n"
        " (SELECT COALESCE(SUM(D2.QUANTIDADE), 0) FROM DEV2 D2 JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV\n"
        "   WHERE D2.NUMERO = P.NUMERO AND D2.MOVSTOK = :MOVSTOK AND D1.DATA + 0 BETWEEN :INICIO AND :FIM) AS DEVOLUCOES,\n"
        " (SELECT FIRST 1 COALESCE(E2.UNITARIO, 0) FROM ENTRA2 E2 JOIN ENTRA1 E1 ON E1.NUMERO = E2.ENTRADA\n"
        "   WHERE E2.NUMERO = P.NUMERO AND E1.STOK = :MOVSTOK ORDER BY E1.DATA + 0 DESC) AS ULTIMO\n"
        "FROM PRODUTOS P\n"
        "LEFT JOIN PRODSTOK PS ON PS.PRODUTO = P.NUMERO AND PS.STOK = :STOK\n"
        "WHERE P.TIPO BETWEEN :CLASSE1 AND :CLASSE2");
    if (!TodosGrupos)
        sql += QStringLiteral(" AND P.GRUPO BETWEEN :GRUPO1 AND :GRUPO2");
    if (produto)
        sql += QStringLiteral(" AND P.NUMERO = :PRODUTO");
    lista.setSql(sql + QStringLiteral("\nORDER BY P.NUMERO"));
    // The same stock number is bound twice, as text for the movement tables and as a number for
    // PRODSTOK.
    lista.setParam(QStringLiteral("MOVSTOK"), QString::number(stok));
    lista.setParam(QStringLiteral("STOK"), stok);
    lista.setParam(QStringLiteral("INICIO"), inicio.startOfDay());
    lista.setParam(QStringLiteral("FIM"), fim.startOfDay());
    lista.setParam(QStringLiteral("CLASSE1"), ClasseInicial);
    lista.setParam(QStringLiteral("CLASSE2"), ClasseFinal);
    // Must follow the same condition as the clause added above, so that the parameters match the
    // text of the query.
    if (!TodosGrupos) {
        lista.setParam(QStringLiteral("GRUPO1"), GrupoInicial);
        lista.setParam(QStringLiteral("GRUPO2"), GrupoFinal);
    }
    if (produto)
        lista.setParam(QStringLiteral("PRODUTO"), *produto);
    // Everything is read and the query closed before the first write, so no open cursor depends on
    // the transaction when it is committed partway.
    std::vector<ProdutoLido> produtos;
    for (lista.open(); !lista.eof(); lista.next()) {
        ProdutoLido l;
        l.numero = lista.field(0).asLargeInt();
        l.nome = lista.field(1).asString().trimmed();
        l.indice = lista.field(2).value();
        l.saidas = lista.field(3).asDecimal();
        l.devolucoes = lista.field(4).asDecimal();
        if (!lista.field(5).isNull())
            l.ultimoPreco = lista.field(5).asDecimal();
        produtos.push_back(std::move(l));
    }
    lista.close();

    Query atualiza(tr), atualizaMantendo(tr), insere(tr);
    atualiza.setSql(QStringLiteral("UPDATE PRODSTOK SET RESUPRIMENTO = :RESUPRIMENTO, QUANTOCOMPRAR = :QUANTOCOMPRAR,\n"
                                   " PRECOULTCOMPRA = :PRECOULTCOMPRA WHERE INDICE = :INDICE"));
    atualizaMantendo.setSql(QStringLiteral("UPDATE PRODSTOK SET QUANTOCOMPRAR = :QUANTOCOMPRAR,\n"
                                           " PRECOULTCOMPRA = :PRECOULTCOMPRA WHERE INDICE = :INDICE"));
    insere.setSql(QStringLiteral(
        "INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, SALDOANTERIOR, ENTRADA, DEVOLUCAO, SAIDA, ATIVO, RESUPRIMENTO,\n"
        " QUANTOCOMPRAR, PRECOULTCOMPRA)\n"
        "VALUES (0, :PRODUTO, :STOK, 0, 0, 0, 0, 'S', :RESUPRIMENTO, :QUANTOCOMPRAR, :PRECOULTCOMPRA)"));

    // Rows are committed (confirmaAteAqui) a fraction of a second apart rather than one by one
    // or all at the end: with forced writes a commit per row costs a disk flush each, while
    // other workstations' exits still find the rows free between batches and a run that stops
    // keeps what was committed.
    UnidadeDeTrabalho unidade(tr);
    QElapsedTimer desdeCommit;
    desdeCommit.start();
    QList<Falha> falhas;
    for (const ProdutoLido &l : produtos) {
        const Decimal consumo = l.saidas - l.devolucoes;
        // Optional callback, called before the product's figures are calculated and written, so it
        // also reports products whose write is then refused.
        if (AoProcessar)
            AoProcessar({l.numero, l.nome, inicio, fim, consumo});
        const Figuras f = Calcula(p, consumo, l.ultimoPreco);
        const QVariant resuprimento = f.resuprimento ? QVariant::fromValue(*f.resuprimento) : QVariant();
        try {
            Query *q = &insere;
            if (l.indice.isNull()) {
                insere.setParam(QStringLiteral("PRODUTO"), l.numero);
                insere.setParam(QStringLiteral("STOK"), stok);
                insere.setParam(QStringLiteral("RESUPRIMENTO"), resuprimento);
            } else {
                // An unset reorder point selects the statement that does not mention RESUPRIMENTO.
                // A new row has no old value to keep and gets null there.
                q = f.resuprimento ? &atualiza : &atualizaMantendo;
                q->setParam(QStringLiteral("INDICE"), l.indice);
                if (f.resuprimento)
                    q->setParam(QStringLiteral("RESUPRIMENTO"), resuprimento);
            }
            q->setParam(QStringLiteral("QUANTOCOMPRAR"), QVariant::fromValue(f.quantoComprar));
            q->setParam(QStringLiteral("PRECOULTCOMPRA"), QVariant::fromValue(f.precoUltCompra));
            q->exec();
        } catch (const DbError &e) {
            // The refused statement left nothing behind; the others go on and this one is told
            // at the end.
            falhas.append({l.numero, e.message()});
        }
        // Looked at after each product, refused ones included; rows written since the last commit
        // wait for confirma() after the loop.
        if (desdeCommit.elapsed() >= 200) {
            unidade.confirmaAteAqui();
            desdeCommit.restart();
        }
    }
    // Comes before the warning, so the good rows are stored before the user is told of the refused
    // ones.
    unidade.confirma();
    if (!falhas.isEmpty()) {
        QString texto = QStringLiteral("Não foi possível gravar o ponto de pedido destes produtos:");
        for (const Falha &f : falhas)
            texto += u'\r' + QString::number(f.produto) + QStringLiteral(" - ") + f.motivo;
        Prompter::current().warning(texto);
    }
    Mensagem(QStringLiteral("Final de Processo"), 1);
    return falhas;
}

TFormCalculo1::TFormCalculo1(QObject *parent) : TFormCalculo1(*ContextoSistema::atual().dados, parent)
{
}
