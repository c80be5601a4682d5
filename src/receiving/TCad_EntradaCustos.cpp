/*
 * Prices entry lines from the ProdutoCMU procedure and keeps totals, stock and discounts in step
 * with them. CalcCMUClick works on the entry on screen, while BitBtn11Click opens the entries of
 * the current stock one after another, so both change lines through the shared Entra1 and Entra2
 * datasets. For a transfer, both take the exit number out of EMPENHO and look up in SAIDA1 the
 * stock that sent the goods, since the cost is asked for that stock. Lines are posted one by one,
 * so a failure half way leaves the earlier ones changed.
 */
#include "receiving/TCad_Entrada.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "estoque/RecalculoEstoque.h"

#include <QHash>

// Money tools over the lines of an entry: the transfer's average cost, the bulk re-pricing of
// non-purchase entries, the totals and stock rebuild and the header discount spread.

namespace {

// Ties go to the even neighbour: at four places 1.23445 becomes 1.2344 and 1.23455 becomes 1.2346.
constexpr auto Par = Decimal::Rounding::HalfEven;

// The exit number of a "TR" link value: ten characters from the third on.
std::optional<qint64> saidaDoEmpenho(const QString &empenho)
{
    // "TR0000000457" gives "0000000457" and so 457. Text that is empty or not a number in those
    // ten places gives nullopt. The two leading characters are skipped without being checked.
    bool ok = false;
    const qint64 n = empenho.mid(2, 10).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

// Writes the sending stock's cost, as of the entry's own date, into UNITARIO of the lines on
// screen. Any missing link on the way (no EMPENHO, no exit number, no stock for that exit) ends
// the method before a line is touched.
void TCad_Entrada::CalcCMUClick()
{
    const QString empenho = Entra1.fieldByName("EMPENHO").asString().trimmed();
    if (empenho.isEmpty())
        return;
    // Only an exit of this database can name the sending stock; any other link value leaves
    // the lines as they are.
    const auto saida = saidaDoEmpenho(empenho);
    if (!empenho.startsWith(QStringLiteral("TR")) || !saida)
        return;
    Query s(m_trZelva);
    s.setSql(QStringLiteral("SELECT STOK FROM SAIDA1 WHERE CODSAIDA = :C"));
    s.setParam(QStringLiteral("C"), *saida);
    const QVariant stok = s.singleValue();
    if (stok.isNull())
        return;
    const QString data = Entra1.fieldByName("DATA").asDate().toString(QStringLiteral("dd/MM/yyyy"));
    Query c(m_trZelva);
    c.setSql(QStringLiteral("SELECT CUSTO1, CUSTOE, CUSTOS, CUSTOD, CUSTO2 FROM ProdutoCMU(:P, :D1, :D2, :S)"));
    // One cost per product (its lots share it); the totals once, after the last line.
    QHash<qint64, std::optional<Decimal>> custos;
    TotaisAdiados adiados(*this);
    try {
        for (Entra2.first(); !Entra2.eof(); Entra2.next()) {
            const qint64 produto = Entra2.fieldByName("NUMERO").asLargeInt();
            auto it = custos.constFind(produto);
            // The cache also stores a nullopt for a product without a cost row, so a second lot of
            // that product does not run the procedure again.
            if (it == custos.cend()) {
                c.setParam(QStringLiteral("P"), produto);
                c.setParam(QStringLiteral("D1"), data);
                c.setParam(QStringLiteral("D2"), data);
                c.setParam(QStringLiteral("S"), stok.toString().trimmed().toInt());
                c.open();
                std::optional<Decimal> custo;
                if (!c.eof())
                    custo = Convert::toDecimal(c.value(0)).rounded(4, Par);
                c.close();
                it = custos.insert(produto, custo);
            }
            // This tests whether a cost row was found, not its amount: a cost of zero is still
            // written, while a product without a row keeps its price.
            if (!*it)
                continue;
            Entra2.edit();
            Entra2.fieldByName("UNITARIO").setAsDecimal(**it);
            Entra2.post();
        }
    } catch (...) {
        // A refused line stays as the user sees it; the lines before it are already saved.
        if (!Entra2.isEditing())
            adiados.conclui();
        throw;
    }
    adiados.conclui();
}

// Re-prices the entries of this stock, skipping type 1. They are taken oldest first, so the new
// prices of an earlier entry are already posted when the cost for a later one is asked. Entries
// and products that cannot be priced are noted in LogRecalculo and the run goes on.
void TCad_Entrada::BitBtn11Click()
{
    LogRecalculo.clear();
    // The flag is on just for this run, and both the normal end and the catch below turn it off; a
    // new way out of the method must do the same.
    DeixaPassarAlteracao = true;
    try {
        Query lista(m_trZelva);
        lista.setSql(QStringLiteral("SELECT NUMERO, TIPOENTRADA, EMPENHO, DATA FROM ENTRA1 "
                                    "WHERE STOK = :S AND NUMERO > 0 ORDER BY DATA, HORA ASC"));
        lista.setParam(QStringLiteral("S"), NumEstoque);
        struct Entrada {
            qint64 numero;
            QString tipo, empenho;
            QDate data;
        };
        // The list is read in full and its query closed before the first entry is opened, so the
        // loop below does not depend on an open cursor while lines are being posted.
        QList<Entrada> entradas;
        for (lista.open(); !lista.eof(); lista.next())
            entradas.append({lista.value(0).toLongLong(), lista.value(1).toString().trimmed(),
                             lista.value(2).toString().trimmed(), lista.value(3).toDate()});
        lista.close();

        for (const Entrada &e : entradas) {
            if (e.tipo == u"1")
                continue;
            if (!AbreEntrada(e.numero))
                continue;
            // The cost comes from the entry's own stock, except for type 3, where it comes from
            // the stock of the exit named in EMPENHO.
            int stok = NumEstoque.toInt();
            if (e.tipo == u"3") {
                const auto saida = saidaDoEmpenho(e.empenho);
                QVariant origem;
                if (saida) {
                    Query s(m_trZelva);
                    s.setSql(QStringLiteral("SELECT STOK FROM SAIDA1 WHERE CODSAIDA = :C"));
                    s.setParam(QStringLiteral("C"), *saida);
                    origem = s.singleValue();
                }
                if (origem.isNull()) {
                    LogRecalculo.append(QStringLiteral("Náo foi possivel achar o estoque resposavel pela transferencia "
                                                       "Entrada ")
                                        + QString::number(e.numero) + QStringLiteral(" vindo da saida nº ")
                                        + e.empenho.mid(2, 10).trimmed());
                    continue;
                }
                stok = origem.toString().trimmed().toInt();
            }
            // The cost is asked as of the day before the entry, so the entry's own movement stays
            // out of the date range: an entry of 01/03/2024 asks for 29/02/2024.
            const QString vespera = e.data.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
            for (Entra2.first(); !Entra2.eof(); Entra2.next()) {
                try {
                    const qint64 produto = Entra2.fieldByName("NUMERO").asLargeInt();
                    Query c(m_trZelva);
                    c.setSql(QStringLiteral("Select custo2 from ProdutoCMU(:produto, :data1, :data2,:stok)"));
                    c.setParam(QStringLiteral("produto"), produto);
                    c.setParam(QStringLiteral("data1"), vespera);
                    c.setParam(QStringLiteral("data2"), vespera);
                    c.setParam(QStringLiteral("stok"), stok);
                    const Decimal custo = Convert::toDecimal(c.singleValue());
                    // Unlike CalcCMUClick, a zero or negative cost is not written here; the
                    // product goes to the log and its line keeps its price.
                    if (custo <= Decimal()) {
                        LogRecalculo.append(QStringLiteral("Produto sem custo, Codigo:") + QString::number(produto));
                        continue;
                    }
                    // Both sides are compared at four places, so a stored 2.5000 against a new
                    // 2.50003 counts as equal and the line is not posted again.
                    if (custo.rounded(4, Par) == Entra2.fieldByName("PRECOCOMPRA").asDecimal().rounded(4, Par))
                        continue;
                    Entra2.edit();
                    Entra2.fieldByName("PRECOCOMPRA").setAsDecimal(custo);
                    Entra2.fieldByName("UNITARIO").setAsDecimal(custo);
                    Entra2.post();
                } catch (...) {
                    // A line left in edit state would block the move to the next one, so its
                    // change is dropped first. The error costs just this line; the loop continues
                    // with the following one.
                    if (Entra2.isEditing())
                        Entra2.cancel();
                    Prompter::current().message(Prompter::Kind::Error, QStringLiteral("Erro"));
                }
            }
        }
    } catch (...) {
        DeixaPassarAlteracao = false;
        throw;
    }
    DeixaPassarAlteracao = false;
    Prompter::current().message(Prompter::Kind::Information, QStringLiteral("Fim do Processo de recalculo"));
}

void TCad_Entrada::DBEdit6DblClick()
{
    if (!Entra1.active() || Entra1.isEmpty())
        return;
    // The totals and every product's balance are recalculated together, or none of them.
    UnidadeDeTrabalho unidade(m_trZelva);
    CalculaTotaisEntrada();
    const int stok = Entra1.fieldByName("STOK").asString().trimmed().toInt();
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT DISTINCT NUMERO FROM ENTRA2 WHERE ENTRADA = :E"));
    q.setParam(QStringLiteral("E"), NumeroAtual());
    QList<qint64> produtos;
    for (q.open(); !q.eof(); q.next())
        produtos.append(q.value(0).toLongLong());
    // The product numbers are collected before any balance is rebuilt, and DISTINCT keeps a
    // product with several lots from being recalculated once per lot.
    q.close();
    for (qint64 p : produtos)
        RecalculoEstoque::RecalculaProdStok(m_trZelva, p, stok, true);
    // Reached when the totals and each product went through. An exception earlier skips it, and
    // the closing message with it.
    unidade.confirma();
    Prompter::current().message(Prompter::Kind::Information, QStringLiteral("Final de Calculo"));
}

// Turns the header's discount amount into one percentage and writes it to each line, replacing the
// discount the line had, then saves the entry.
void TCad_Entrada::MenuItem1Click()
{
    const Decimal desconto = Entra1.fieldByName("DESCONTO").asDecimal().rounded(2, Par);
    if (desconto == Decimal())
        return;
    const Decimal total = Entra1.fieldByName("TOTAL").asDecimal().rounded(2, Par);
    // A discount over nothing cannot become a percentage of the lines.
    if (total == Decimal())
        recusa(Prompter::Kind::Warning, QStringLiteral("Não é possível distribuir o desconto: o total da entrada é zero."));
    // A discount of 10.00 on a total of 300.00 gives 3.3333 percent. The rounding to four places
    // means the line discounts may add up to slightly less or more than the amount typed.
    const Decimal percentual = (desconto / total * Decimal(100)).rounded(4, Par);
    for (Entra2.first(); !Entra2.eof(); Entra2.next()) {
        Entra2.edit();
        Entra2.fieldByName("DESCONTO").setAsDecimal(percentual);
        Entra2.post();
    }
    if (!Entra1.isEditing())
        Entra1.edit();
    // The amount now lives in the lines. With zero in the header, a second click stops at the
    // first test instead of spreading the discount again.
    Entra1.fieldByName("DESCONTO").setValue(0);
    ActGravarExecute();
}
