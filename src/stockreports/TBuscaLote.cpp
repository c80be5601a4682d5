/*
 * Traces the movements of a product lot and writes them as fixed-width text lines, for a search by
 * label code into Memo1 and for a search by product and lot into Memo2. Both searches go through
 * the stocks one by one, list the entries first and the exits after them, and carry a running
 * balance that starts at zero in each stock. Stocks, entries and exits are read through m_zelva,
 * while patient names come from m_fatura. Each search clears its memo first and emits alterado
 * when the text is ready to be shown. Input that cannot be used leaves a short notice in the memo
 * and tells the user.
 */
#include "stockreports/TBuscaLote.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

// Gives the constructor without transactions its databases from the current system context.
// Without them it throws, so that constructor fails at once and not at the first search.
Transaction &transacao(bool zelva)
{
    TSGBD *s = ContextoSistema::atual().sgbd;
    if (!s)
        throw std::logic_error("TBuscaLote: no databases");
    return zelva ? s->TransZelva() : s->TransFatura();
}

const QString Igual100 = QString(100, u'=');
const QString Entradas =
    QStringLiteral("============================= E N T R A D A S ======================================================");
const QString CabecalhoEntradas =
    QStringLiteral("Entrada  - Data de Saida - Hora  - Fornecedor                               - Quantidade -    Saldo");
const QString SaidasCodigo =
    QStringLiteral("=========================================== S A I D A S ===========================================");
const QString CabecalhoSaidasCodigo =
    QStringLiteral("Saida    - Data de Saida - Hora  - Atendimento/Paciente                     - Quantidade -    Saldo");
const QString SaidasLote = QStringLiteral("===================================================== S A I D A S "
                             "============================================================");
const QString CabecalhoSaidasLote = QStringLiteral("Saida    - Data de Saida - Hora  - Atendimento/Paciente                      "
                                      "        - Centro de Custo - Quantidade -    Saldo");
const QString Transferido = QStringLiteral("Transferido para outro estoque");

// Ends without a where clause: each search appends its own, and all of them bind the stock. The
// quantity is converted by the item's factor, so 3 packs with a factor of 10 are listed as 30.
const QString SelectEntradas =
    QStringLiteral("SELECT E2.ENTRADA, E2.NUMERO, (E2.QUANTIDADE*E2.FATOR) AS QUANTIDADE, E1.HORA, E1.DATAENTR, "
                   "E1.NUMERONF, P.A_NOME, COALESCE(C.NOME,'Transferência') AS NOMEFORNECEDOR, E.A_NOME AS "
                   "NOMEESTOQUE, E2.LOTE, E2.VALIDADE FROM ENTRA2 E2 "
                   "INNER JOIN ENTRA1 E1 ON (E1.NUMERO=E2.ENTRADA) "
                   "INNER JOIN PRODUTOS P ON (P.NUMERO=E2.NUMERO) "
                   // a transfer entry has no supplier and must still be listed
                   "LEFT JOIN CADASTRO C ON (C.FORNECEDOR=E1.CLIFOR) "
                   "INNER JOIN ESTOQUE E ON (E.ESTOQUE=E1.STOK) ");

// A null date comes out as empty text.
QString data(const QVariant &v) { return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")); }
QString hora(const QVariant &v) { return v.toDateTime().time().toString(QStringLiteral("hh:mm")); }
// Cuts the fraction instead of rounding, so 2.7 prints as 2. The running balances cut each
// quantity in the same way, which keeps them equal to the sum of the printed figures.
QString inteiro(const QVariant &v) { return QString::number(qint64(Convert::toDouble(v))); }
QString pad(const QString &t, int n) { return CompletaDireita(t, n); }

// The start of an exit row up to its quantity: number, date, time and either the attendance
// and its patient or the transfer note.
QString inicioSaida(Query &s, const QString &nomePaciente)
{
    const QVariant atendimento = s.value(QStringLiteral("CODIGOINT"));
    // Both forms take the same width, so the quantity column stays aligned: the attendance uses 8,
    // the separator 3 and the name 40, which makes the 51 given to the transfer note. Exit type 4
    // takes the note even if it has an attendance number.
    const QString meio = s.value(QStringLiteral("TIPOSAIDA")).toString().trimmed() == u"4"
                             ? pad(Transferido, 51)
                             : pad(atendimento.isNull() ? QString() : atendimento.toString(), 8) + QStringLiteral(" - ") +
                                   pad(nomePaciente, 40);
    return pad(s.value(QStringLiteral("CODSAIDA")).toString(), 10) + u' ' + data(s.value(QStringLiteral("DATA"))) + QStringLiteral("      ") +
           hora(s.value(QStringLiteral("HORA"))) + QStringLiteral("   ") + meio;
}

// The heading of a stock's entries.
void cabecalhoEntradas(QStringList &memo, Query &e)
{
    memo << QStringLiteral("ESTOQUE: *** ") + e.value(QStringLiteral("NOMEESTOQUE")).toString() + QStringLiteral("***") << Entradas << CabecalhoEntradas;
}

} // namespace

const QString TBuscaLote::LinhaFinal = QStringLiteral("=========================================== P R O C E S S O F I N A L I Z A "
                                         "D O ===========================================");
const QString TBuscaLote::NadaPesquisado = QStringLiteral("Nenhuma pesquisa foi feita.");

TBuscaLote::TBuscaLote(Transaction &TransZelva, Transaction &TransFatura, QObject *parent)
    : QObject(parent), m_zelva(TransZelva), m_fatura(TransFatura)
{
}

// Takes both transactions from the system context and then goes through the main constructor.
TBuscaLote::TBuscaLote(QObject *parent) : TBuscaLote(transacao(true), transacao(false), parent) {}

// A null or zero attendance gives an empty name without touching the database, and so does an
// attendance with no patient found. Otherwise it runs one query per call, which means one for each
// such exit row listed.
QString TBuscaLote::paciente(const QVariant &atendimento)
{
    if (atendimento.isNull() || atendimento.toLongLong() == 0)
        return {};
    Query q(m_fatura);
    q.setSql(QStringLiteral("SELECT P.A_NOME FROM CPS1 C1 INNER JOIN PACIENTE P ON (P.CODIGOPAC=C1.CODIGOPAC) "
               "WHERE C1.CODIGOCPS = :CODIGOCPS"));
    q.setParam(QStringLiteral("CODIGOCPS"), atendimento);
    q.open();
    return q.eof() ? QString() : q.value(QStringLiteral("A_NOME")).toString();
}

// Reads the current row, so the caller must have checked that the query is not at its end.
QString TBuscaLote::cabecalhoProduto(Query &e) const
{
    return QStringLiteral("PRODUTO:") + e.value(QStringLiteral("NUMERO")).toString() + QStringLiteral(" - ") + e.value(QStringLiteral("A_NOME")).toString().trimmed() +
           QStringLiteral("  Lote:") + e.value(QStringLiteral("LOTE")).toString() + QStringLiteral("   Validade:") + data(e.value(QStringLiteral("VALIDADE")));
}

// Finds the entry item whose sequence number is on the label, then lists that item's stock
// movements. The number after the R looks up the entry, while the whole code, R included, is
// matched against the barcode of the exits.
void TBuscaLote::BuscarEtiquetaClick()
{
    Memo1.clear();
    const QString codigo = w_Rastreabilidade.trimmed();
    // A capital R and one to ten digits, with nothing else: "R123" passes, while "r123" and "R12A"
    // do not. Ten digits still fit the 64-bit conversion below.
    static const QRegularExpression formato(QStringLiteral("^R(\\d{1,10})$"));
    const QRegularExpressionMatch m = formato.match(codigo);
    bool ok = false;
    const qint64 sequencia = m.hasMatch() ? m.captured(1).toLongLong(&ok) : 0;
    // Ten digits can exceed the 32-bit limit, so the range is checked apart from the format:
    // R2147483647 is accepted and R2147483648 is refused before any query runs.
    if (!ok || sequencia > 2147483647) {
        Memo1 << NadaPesquisado;
        emit alterado();
        Prompter::current().information(
            QStringLiteral("Código de rastreabilidade inválido: digite a letra R seguida do número da etiqueta."));
        return;
    }
    // Declared outside the stock loop on purpose: the lot and expiry found with the label in one
    // stock are used to look for the same lot in the stocks visited after it.
    QString lote;
    QVariant validade;
    Query estoques(m_zelva), entradas(m_zelva), saidas(m_zelva);
    estoques.setSql(QStringLiteral("SELECT ESTOQUE, A_NOME FROM ESTOQUE WHERE ATIVO='S' ORDER BY ESTOQUE "));
    saidas.setSql(QStringLiteral("SELECT S1.CODSAIDA, S1.DATA, S1.HORA, S1.CODIGOINT, S2.QUANTIDADE, S1.TIPOSAIDA FROM SAIDA2 S2 "
                    "INNER JOIN SAIDA1 S1 ON (S1.CODSAIDA=S2.CODSAIDA) "
                    "WHERE S2.CODIGOBARRA=:CODIGO AND S1.STOK=:STOK"));
    const auto emite = [this](const QString &l) { Memo1 << l; };
    for (estoques.open(); !estoques.eof(); estoques.next()) {
        const QString stok = estoques.value(QStringLiteral("ESTOQUE")).toString();
        qint64 saldo = 0;
        entradas.close();
        // The statement is set again for every stock, because the branch below may have replaced
        // it with the search by lot.
        entradas.setSql(SelectEntradas + QStringLiteral("WHERE E2.SEQUENCIA=:SEQUENCIA AND E1.STOK=:STOK"));
        entradas.setParam(QStringLiteral("SEQUENCIA"), sequencia);
        entradas.setParam(QStringLiteral("STOK"), stok);
        entradas.open();
        // The label's own entry is in this stock, so the product heading is taken from it and its
        // lot and expiry are remembered.
        if (!entradas.eof()) {
            Painel1 = cabecalhoProduto(entradas);
            emite(Igual100);
            emite(Painel1);
            cabecalhoEntradas(Memo1, entradas);
            lote = entradas.value(QStringLiteral("LOTE")).toString();
            validade = entradas.value(QStringLiteral("VALIDADE"));
        } else if (!lote.isEmpty() && !validade.isNull()) {
            // This stock does not hold the label's entry, but the lot is already known, so other
            // entries of that lot and expiry are listed, for instance those made by a transfer.
            // Painel1 keeps the heading of the labelled item.
            entradas.close();
            entradas.setSql(SelectEntradas + QStringLiteral("WHERE E2.LOTE=:LOTE AND E2.VALIDADE=:VALIDADE AND E1.STOK=:STOK"));
            entradas.setParam(QStringLiteral("LOTE"), lote);
            entradas.setParam(QStringLiteral("VALIDADE"), validade);
            entradas.setParam(QStringLiteral("STOK"), stok);
            entradas.open();
            if (!entradas.eof()) {
                emite(QString());
                emite(QString());
                emite(Igual100);
                cabecalhoEntradas(Memo1, entradas);
            }
        } else {
            // With no lot known yet there is nothing to search by. The query stays closed, and the
            // active() test in the loop below then skips the entries.
            entradas.close();
        }
        // The balance after each entry: quantities 10 and 5 print 10 and 15. The exits below go on
        // from there, so an exit of 3 prints 12. Since entries come before exits, the balance does
        // not follow the dates.
        for (; entradas.active() && !entradas.eof(); entradas.next()) {
            saldo += qint64(Convert::toDouble(entradas.value(QStringLiteral("QUANTIDADE"))));
            emite(pad(entradas.value(QStringLiteral("ENTRADA")).toString(), 10) + u' ' + data(entradas.value(QStringLiteral("DATAENTR"))) +
                  QStringLiteral("                       - ") + pad(entradas.value(QStringLiteral("NOMEFORNECEDOR")).toString(), 40) + u' ' +
                  pad(inteiro(entradas.value(QStringLiteral("QUANTIDADE"))), 10) + u' ' + pad(QString::number(saldo), 10));
        }
        // The exits are looked up even when the stock showed no entries; the balance then starts
        // at zero and goes negative.
        saidas.close();
        saidas.setParam(QStringLiteral("CODIGO"), codigo);
        saidas.setParam(QStringLiteral("STOK"), stok);
        saidas.open();
        if (!saidas.eof()) {
            emite(QString());
            emite(SaidasCodigo);
            emite(CabecalhoSaidasCodigo);
        }
        for (; !saidas.eof(); saidas.next()) {
            const QString inicio = inicioSaida(saidas, paciente(saidas.value(QStringLiteral("CODIGOINT"))));
            saldo -= qint64(Convert::toDouble(saidas.value(QStringLiteral("QUANTIDADE"))));
            emite(inicio + u' ' + pad(inteiro(saidas.value(QStringLiteral("QUANTIDADE"))), 10) + u' ' +
                  pad(QString::number(saldo), 10));
        }
    }
    // Emitted once, after the last stock, so a listener sees the finished text.
    emit alterado();
}

// Lists the movements of one product and lot in each stock. The lot is compared as typed, apart
// from spaces at the ends, and the expiry is not part of the search, so entries of the same lot
// with different expiry dates are added together under the heading of the first one.
void TBuscaLote::BuscarLoteClick()
{
    Memo2.clear();
    bool ok = false;
    // Fails for empty text, for anything that is not a whole number and for a number too large for
    // an int.
    const int produto = w_Produto.trimmed().toInt(&ok);
    if (!ok) {
        Memo2 << NadaPesquisado;
        emit alterado();
        Prompter::current().information(QStringLiteral("Código de produto inválido: digite o número do produto."));
        return;
    }
    const QString lote = w_Lote.trimmed();
    const auto emite = [this](const QString &l) { Memo2 << l; };
    // Covers all the database work, so that a failure halfway still closes the listing.
    try {
        Query estoques(m_zelva), entradas(m_zelva), saidas(m_zelva);
        // Stocks whose ATIVO is null are included as well as the active ones.
        estoques.setSql(QStringLiteral("SELECT ESTOQUE, A_NOME FROM ESTOQUE WHERE ((ATIVO='S') OR (ATIVO IS NULL)) ORDER BY ESTOQUE "));
        // The three statements are fixed for the whole search; the loop only closes them, binds
        // new values and opens them again.
        entradas.setSql(SelectEntradas + QStringLiteral("WHERE E2.NUMERO=:NUMERO AND E2.LOTE=:LOTE AND E1.STOK=:STOK"));
        saidas.setSql(QStringLiteral("SELECT S1.CODSAIDA, S1.DATA, S1.HORA, S1.CODIGOINT, S2.CODIGOMM, S2.QUANTIDADE, S1.TIPOSAIDA, "
                        "C.A_NOME FROM SAIDA2 S2 INNER JOIN SAIDA1 S1 ON (S1.CODSAIDA=S2.CODSAIDA) "
                        "INNER JOIN CCUSTO C ON (C.CCUSTO=S1.CCUSTO) "
                        "WHERE S2.CODIGOMM=:NUMERO AND S2.LOTE=:LOTE AND S2.MOVSTOK=:STOK"));
        for (estoques.open(); !estoques.eof(); estoques.next()) {
            const QString stok = estoques.value(QStringLiteral("ESTOQUE")).toString();
            qint64 saldo = 0;
            entradas.close();
            entradas.setParam(QStringLiteral("NUMERO"), produto);
            entradas.setParam(QStringLiteral("LOTE"), lote);
            entradas.setParam(QStringLiteral("STOK"), stok);
            entradas.open();
            if (!entradas.eof()) {
                Painel2 = cabecalhoProduto(entradas);
                emite(Igual100);
                emite(Painel2);
                cabecalhoEntradas(Memo2, entradas);
            }
            for (; !entradas.eof(); entradas.next()) {
                saldo += qint64(Convert::toDouble(entradas.value(QStringLiteral("QUANTIDADE"))));
                const QVariant h = entradas.value(QStringLiteral("HORA"));
                // Both forms are 12 characters long, so an entry without a time keeps its supplier
                // in the same column as the others.
                const QString horaTexto = h.isNull() ? QStringLiteral("      00:00 ") : QStringLiteral("      ") + hora(h) + u' ';
                emite(pad(entradas.value(QStringLiteral("ENTRADA")).toString(), 10) + u' ' + data(entradas.value(QStringLiteral("DATAENTR"))) +
                      horaTexto + pad(entradas.value(QStringLiteral("NOMEFORNECEDOR")).toString(), 40) + QStringLiteral("              ") +
                      pad(inteiro(entradas.value(QStringLiteral("QUANTIDADE"))), 10) + u' ' + pad(QString::number(saldo), 10));
            }
            saidas.close();
            saidas.setParam(QStringLiteral("NUMERO"), produto);
            saidas.setParam(QStringLiteral("LOTE"), lote);
            saidas.setParam(QStringLiteral("STOK"), stok);
            saidas.open();
            if (!saidas.eof()) {
                emite(QString());
                emite(SaidasLote);
                emite(CabecalhoSaidasLote);
            }
            // Goes on from the balance left by the entries of this stock and subtracts each exit,
            // adding the cost centre's name to the line.
            for (; !saidas.eof(); saidas.next()) {
                const QString inicio = inicioSaida(saidas, paciente(saidas.value(QStringLiteral("CODIGOINT"))));
                saldo -= qint64(Convert::toDouble(saidas.value(QStringLiteral("QUANTIDADE"))));
                emite(inicio + u' ' + pad(saidas.value(QStringLiteral("A_NOME")).toString(), 15) + QStringLiteral("   ") +
                      pad(inteiro(saidas.value(QStringLiteral("QUANTIDADE"))), 10) + QStringLiteral("       ") + pad(QString::number(saldo), 10));
            }
            // Sets the stocks apart; it is written for a stock without movements too.
            emite(QStringLiteral(" "));
        }
    } catch (...) {
        // What was listed before the failure stays in the memo, is closed with the final line and
        // is shown; the exception then goes on to the caller, so the error is not swallowed.
        emite(LinhaFinal);
        emit alterado();
        throw;
    }
    emite(LinhaFinal);
    emit alterado();
}
