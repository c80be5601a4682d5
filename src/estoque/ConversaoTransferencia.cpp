/*
 * Turns a stock exit into the entry of the stock that receives it, one SQL statement per step. A
 * caller first reads the exit number and its grouped lines, prices each product, writes the
 * header, then writes the lines under the number the header returned, and finally totals the
 * header. The header starts with a total of 0, so totalling has to come after the last line. The
 * class keeps no state: what links the steps is the transaction passed in and the entry number. If
 * the entry turns out incomplete, the undo step deletes it and frees the exit again.
 */
#include "estoque/ConversaoTransferencia.h"

#include "data/FieldType.h"
#include "estoque/EmpenhoTransferencia.h"
#include "data/Query.h"

#include <QRegularExpression>

std::optional<qint64> ConversaoTransferencia::NumeroSaida(const QString &texto)
{
    // The limit of 18 digits keeps each accepted number inside qint64, whose maximum has 19
    // digits. The pattern also shuts out signs, decimal points and inner blanks, which is why "-5"
    // and "3 45" give nothing.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,18}$"));
    const QString t = texto.trimmed();
    if (!digitos.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString ConversaoTransferencia::TipoEntrada(const QString &tipoSaida)
{
    // Several exit types may share one entry type: "2" and "3" both give "2". A type not listed,
    // such as "5", falls through to the empty string, which InsereCabecalho binds as NULL.
    static const QList<std::pair<QString, QString>> mapa = {
        {QStringLiteral("1"), QStringLiteral("1")}, {QStringLiteral("2"), QStringLiteral("2")},
        {QStringLiteral("3"), QStringLiteral("2")}, {QStringLiteral("4"), QStringLiteral("3")},
        {QStringLiteral("7"), QStringLiteral("6")}, {QStringLiteral("9"), QStringLiteral("9")},
        {QStringLiteral("B"), QStringLiteral("7")}, {QStringLiteral("C"), QStringLiteral("0")},
    };
    const QString t = tipoSaida.trimmed();
    for (const auto &[saida, entrada] : mapa)
        if (saida == t)
            return entrada;
    return {};
}

QList<ConversaoTransferencia::Linha> ConversaoTransferencia::Linhas(Transaction &origem, qint64 codsaida)
{
    Query q(origem);
    // The test on QUANTIDADE runs before the grouping, so rows at or below zero do not reduce a
    // sum: 5, 3 and -2 of one batch and expiry come out as 8. The same product in two batches
    // stays as two lines.
    q.setSql(QStringLiteral("SELECT Saida2.CODIGOMM, Produtos.A_NOME, SUM( Saida2.QUANTIDADE ) AS QUANTIDADE, "
                            "SUM( Saida2.CUSTO ) AS CUSTO, Saida2.LOTE, Saida2.VALIDADE "
                            "FROM SAIDA2 INNER JOIN PRODUTOS ON (PRODUTOS.NUMERO=Saida2.CODIGOMM ) "
                            "WHERE Saida2.CODSAIDA=:CODSAIDA AND QUANTIDADE>0 "
                            "GROUP BY SAIDA2.CODIGOMM, Produtos.A_NOME, SAIDA2.LOTE, SAIDA2.VALIDADE "
                            "ORDER BY SAIDA2.CODIGOMM ASC"));
    q.setParam(QStringLiteral("CODSAIDA"), codsaida);
    QList<Linha> linhas;
    // A NULL sum becomes a zero Decimal, so the conversion is not asked to handle NULL.
    const auto dec = [](const QVariant &v) { return v.isNull() ? Decimal() : Convert::toDecimal(v); };
    for (q.open(); !q.eof(); q.next())
        linhas.append({q.value(0).toLongLong(), q.value(1).toString().trimmed(), dec(q.value(2)), dec(q.value(3)),
                       q.value(4).toString(), q.value(5).toDate()});
    return linhas;
}

// The exit's cost centre is matched against the stock table. Nothing is returned when no stock has
// that cost centre, which the caller must tell apart from a real stock number.
std::optional<int> ConversaoTransferencia::EstoqueDestino(Transaction &tr, qint64 codsaida)
{
    Query q(tr);
    q.setSql(QStringLiteral("select first 1 estoque.estoque stokDestino from estoque "
                            "inner join saida1 on (saida1.ccusto = estoque.ccusto) "
                            "where saida1.codsaida = :codsaida"));
    q.setParam(QStringLiteral("codsaida"), codsaida);
    const QVariant v = q.singleValue();
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

void ConversaoTransferencia::Desfaz(Transaction &entrada, qint64 numeroEntrada, Transaction &origem, qint64 codsaida)
{
    // The lines go first and by name: their delete triggers take the quantities back out of
    // the receiving stock before the header disappears.
    Query linhas(entrada);
    linhas.setSql(QStringLiteral("DELETE FROM ENTRA2 WHERE ENTRADA = :E"));
    linhas.setParam(QStringLiteral("E"), numeroEntrada);
    linhas.exec();
    Query cabecalho(entrada);
    cabecalho.setSql(QStringLiteral("DELETE FROM ENTRA1 WHERE NUMERO = :E"));
    cabecalho.setParam(QStringLiteral("E"), numeroEntrada);
    cabecalho.exec();
    // The exit is updated on its own transaction, which may differ from the entry's. The undo is
    // complete only once both have been committed.
    Query saida(origem);
    saida.setSql(QStringLiteral("UPDATE SAIDA1 SET IMPRESSO = NULL WHERE CODSAIDA = :C"));
    saida.setParam(QStringLiteral("C"), codsaida);
    saida.exec();
}

Decimal ConversaoTransferencia::CustoMedio(Transaction &tr, qint64 produto, const QDate &dia, int estoque)
{
    // The day goes to the procedure as dd/MM/yyyy text and serves as both ends of the period, so
    // the average covers that single day.
    const QString texto = dia.toString(QStringLiteral("dd/MM/yyyy"));
    Query medio(tr);
    medio.setSql(QStringLiteral("SELECT CUSTO2 FROM PRODUTOCMU(:PRODUTO, :DATA1, :DATA2, :STOK)"));
    medio.setParam(QStringLiteral("PRODUTO"), produto);
    medio.setParam(QStringLiteral("DATA1"), texto);
    medio.setParam(QStringLiteral("DATA2"), texto);
    medio.setParam(QStringLiteral("STOK"), estoque);
    const QVariant v = medio.singleValue();
    // No row and a NULL cost both become 0, which Custo reads as "no average" and answers with the
    // purchase price.
    return !v.isValid() || v.isNull() ? Decimal() : Convert::toDecimal(v);
}

Decimal ConversaoTransferencia::Custo(Transaction &tr, qint64 produto, const QDate &dataSaida, int estoqueOrigem)
{
    // The comparison is strict, so a zero or negative average also leads to the purchase search.
    // An average above zero is returned as it came, without rounding.
    if (const Decimal custo = CustoMedio(tr, produto, dataSaida, estoqueOrigem); custo > Decimal())
        return custo;
    // Today's receipts are left out: the day's own movements may be the transfer being made.
    Query compra(tr);
    // Lines with no positive price are skipped, so a free receipt does not hide an older paid one.
    // Within one day the highest SEQUENCIA wins.
    compra.setSql(QStringLiteral("SELECT FIRST 1 L.UNITARIO FROM ENTRA2 L INNER JOIN ENTRA1 E ON E.NUMERO = L.ENTRADA "
                                 "WHERE L.NUMERO = :PRODUTO AND L.UNITARIO > 0 AND E.DATA < CURRENT_DATE "
                                 "ORDER BY E.DATA DESC, L.SEQUENCIA DESC"));
    compra.setParam(QStringLiteral("PRODUTO"), produto);
    const QVariant v = compra.singleValue();
    if (!v.isValid() || v.isNull())
        return Decimal();
    // A price of 2.345 enters as 2.35, since halves move away from zero.
    return Convert::toDecimal(v).rounded(2, Decimal::Rounding::HalfAwayFromZero);
}

qint64 ConversaoTransferencia::InsereCabecalho(Transaction &tr, const Cabecalho &c)
{
    Query q(tr);
    // NUMERO is sent as 0 and read back through RETURNING, so the lines can be attached without a
    // second search. The amounts start at 0 and TotalizaCabecalho later fills TOTAL.
    q.setSql(QStringLiteral(
        "INSERT INTO ENTRA1 (NUMERO, STOK, DATA, DATAENTR, CODIGO, A_CODIGO1, TIPO2, TOTAL, DESCONTO, IMPOSTO, PARCELA, "
        "VALORFRETE, NUMERONF, DATASINC, CCUSTO, CLIFOR, EMPENHO, TIPOENTRADA) "
        "VALUES (0, :STOK, :DATA, :DATA, :USUARIO, :USUARIO, '2', 0, 0, 0, 0, 0, '0', CURRENT_DATE, :CCUSTO, :CLIFOR, "
        ":EMPENHO, :TIPOENTRADA) RETURNING NUMERO"));
    q.setParam(QStringLiteral("STOK"), QString::number(c.estoque));
    q.setParam(QStringLiteral("DATA"), c.data);
    q.setParam(QStringLiteral("USUARIO"), c.usuario);
    // A missing cost centre or supplier is stored as NULL, not as 0.
    q.setParam(QStringLiteral("CCUSTO"), c.ccusto ? QVariant(*c.ccusto) : QVariant());
    q.setParam(QStringLiteral("CLIFOR"), c.fornecedor ? QVariant(*c.fornecedor) : QVariant());
    // The link is built in its default form, so exit 345 is stored as "TR345", the same text
    // SaidaTransferida looks for.
    q.setParam(QStringLiteral("EMPENHO"), EmpenhoTransferencia(c.codsaida));
    const QString tipo = TipoEntrada(c.tipoSaida);
    q.setParam(QStringLiteral("TIPOENTRADA"), tipo.isEmpty() ? QVariant() : QVariant(tipo));
    return q.singleValue().toLongLong();
}

ConversaoTransferencia::LinhaGravada ConversaoTransferencia::InsereLinha(Transaction &tr, qint64 entrada, const Linha &l,
                                                                         const Decimal &custo, int estoque, qint64 usuario)
{
    // The unit cost is the argument `custo`; `l.custo` is a sum over the grouped exit rows and is
    // not written here.
    Query q(tr);
    q.setSql(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, LOTE, VALIDADE, UNITARIO, "
                            "MOVSTOK, PRECOCOMPRA, DESCONTO, IPI, USER1, DATA1) "
                            "VALUES (0, :ENTRADA, :PRODUTO, :QUANTIDADE, 1, :LOTE, :VALIDADE, :UNITARIO, :MOVSTOK, 0, 0, 0, "
                            ":USUARIO, CURRENT_TIMESTAMP) RETURNING SEQUENCIA, LOCALIZACAO"));
    q.setParam(QStringLiteral("ENTRADA"), entrada);
    q.setParam(QStringLiteral("PRODUTO"), l.produto);
    q.setParam(QStringLiteral("QUANTIDADE"), QVariant::fromValue(l.quantidade));
    q.setParam(QStringLiteral("LOTE"), l.lote);
    q.setParam(QStringLiteral("VALIDADE"), l.validade.isValid() ? QVariant(l.validade) : QVariant());
    q.setParam(QStringLiteral("UNITARIO"), QVariant::fromValue(custo));
    q.setParam(QStringLiteral("MOVSTOK"), QString::number(estoque));
    q.setParam(QStringLiteral("USUARIO"), usuario);
    // The insert is opened like a select because its RETURNING clause yields one row, holding the
    // assigned sequence and location.
    q.open();
    return {q.value(0).toLongLong(), q.value(1)};
}

int ConversaoTransferencia::ContaLinhas(Transaction &tr, qint64 entrada)
{
    // The count runs on the caller's transaction, so it includes lines inserted there and not yet
    // committed.
    Query q(tr);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM ENTRA2 WHERE ENTRADA = :E"));
    q.setParam(QStringLiteral("E"), entrada);
    return q.singleValue().toInt();
}

void ConversaoTransferencia::TotalizaCabecalho(Transaction &tr, qint64 entrada)
{
    Query q(tr);
    // Each line is rounded before the sum: two lines of 0.335 give 0.34 + 0.34 = 0.68, not 0.67.
    // COALESCE gives an entry without lines a total of 0 instead of NULL.
    q.setSql(QStringLiteral("UPDATE ENTRA1 SET TOTAL = (SELECT COALESCE(SUM(ROUND(LIQUIDO, 2)), 0) FROM ENTRA2 "
                            "WHERE ENTRADA = :E) WHERE NUMERO = :E"));
    q.setParam(QStringLiteral("E"), entrada);
    q.exec();
}
