#include "estoque/ConversaoTransferencia.h"

#include "data/FieldType.h"
#include "data/Query.h"

#include <QRegularExpression>

std::optional<qint64> ConversaoTransferencia::NumeroSaida(const QString &texto)
{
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
    q.setSql(QStringLiteral("SELECT Saida2.CODIGOMM, Produtos.A_NOME, SUM( Saida2.QUANTIDADE ) AS QUANTIDADE, "
                            "SUM( Saida2.CUSTO ) AS CUSTO, Saida2.LOTE, Saida2.VALIDADE "
                            "FROM SAIDA2 INNER JOIN PRODUTOS ON (PRODUTOS.NUMERO=Saida2.CODIGOMM ) "
                            "WHERE Saida2.CODSAIDA=:CODSAIDA AND QUANTIDADE>0 "
                            "GROUP BY SAIDA2.CODIGOMM, Produtos.A_NOME, SAIDA2.LOTE, SAIDA2.VALIDADE "
                            "ORDER BY SAIDA2.CODIGOMM ASC"));
    q.setParam(QStringLiteral("CODSAIDA"), codsaida);
    QList<Linha> linhas;
    const auto dec = [](const QVariant &v) { return v.isNull() ? Decimal() : Convert::toDecimal(v); };
    for (q.open(); !q.eof(); q.next())
        linhas.append({q.value(0).toLongLong(), q.value(1).toString().trimmed(), dec(q.value(2)), dec(q.value(3)),
                       q.value(4).toString(), q.value(5).toDate()});
    return linhas;
}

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
    Query saida(origem);
    saida.setSql(QStringLiteral("UPDATE SAIDA1 SET IMPRESSO = NULL WHERE CODSAIDA = :C"));
    saida.setParam(QStringLiteral("C"), codsaida);
    saida.exec();
}
