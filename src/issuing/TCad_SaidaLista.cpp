// The exit list tab: the running stock's exits of a date range, filtered by type, attendance and
// cost centre, ordered by a clicked column, with the patient's name of each attended exit.

#include "issuing/TCad_Saida.h"

#include "core/FuncoesData.h"
#include "core/TDados.h"
#include "data/Query.h"

#include <QSet>

// Only fills the two dates of the filter; the rows are not read until AbreLista runs.
void TCad_Saida::IntervaloLista(int posicao, const QDate &hoje)
{
    Filtro.de = DataInicialIntervalo(posicao, hoje);
    Filtro.ate = DataFinalIntervalo(posicao, hoje);
}

// Builds the statement piece by piece, adding a condition and its parameter together so that each
// placeholder has a value, then reopens the list and returns its row count.
int TCad_Saida::AbreLista()
{
    QStringList sql{QStringLiteral("SELECT Saida1.CODSAIDA, Saida1.PEDIDO, Saida1.DATA, Saida1.HORA, Saida1.DATA3, "
                                   "Saida1.ASSINATURA1, Saida1.CODIGOINT, Saida1.IMPRESSO, Saida1.CCUSTO, CCusto.A_NOME, "
                                   "Saida1.CODIGO, Saida1.TIPOSAIDA, Saida1.PRESCRICAO FROM SAIDA1 Saida1"),
                    QStringLiteral("LEFT JOIN CCUSTO CCusto ON (CCusto.CCUSTO = Saida1.CCUSTO)"),
                    QStringLiteral("WHERE (Saida1.DATA>=:w_Data AND Saida1.DATA<=:Data1) AND Saida1.STOK=:w_Stok")};
    // Both bounds are midnight and inclusive, so a range from one day to the same day matches rows
    // whose DATA is exactly that midnight.
    QVariantMap params{{QStringLiteral("w_Data"), QDateTime(Filtro.de, QTime(0, 0))},
                       {QStringLiteral("Data1"), QDateTime(Filtro.ate, QTime(0, 0))},
                       {QStringLiteral("w_Stok"), Estoque}};
    const QString tipo = Filtro.tipo.trimmed();
    if (tipo == u"Todos Consumos")
        sql << QStringLiteral("AND (Saida1.TIPOSAIDA<>'9') AND (Saida1.TIPOSAIDA IN ('2','4','5','8','A','B','C','D','E'))");
    else if (!tipo.isEmpty() && tipo != u"Todos") {
        sql << QStringLiteral("AND Saida1.TIPOSAIDA=:w_Tipo");
        params.insert(QStringLiteral("w_Tipo"), tipo.left(1));
    }
    if (!Filtro.atendimento.trimmed().isEmpty()) {
        sql << QStringLiteral("AND Saida1.CODIGOINT=:w_Atendimento");
        params.insert(QStringLiteral("w_Atendimento"), Filtro.atendimento.trimmed());
    }
    if (!Filtro.ccustoNome.trimmed().isEmpty()) {
        // The name is tested on the joined table, so this condition also drops exits without a
        // matching cost centre, which the LEFT JOIN otherwise keeps.
        sql << QStringLiteral("AND CCusto.A_NOME=:w_NomeCC");
        params.insert(QStringLiteral("w_NomeCC"), Filtro.ccustoNome.trimmed());
    }
    // Only columns of the list may name the order; the patient's name is computed per row and
    // orders by the attendance, which groups each patient's exits.
    static const QSet<QString> colunas{QStringLiteral("CODSAIDA"), QStringLiteral("PEDIDO"), QStringLiteral("DATA"),
                                       QStringLiteral("HORA"), QStringLiteral("DATA3"), QStringLiteral("ASSINATURA1"),
                                       QStringLiteral("CODIGOINT"), QStringLiteral("IMPRESSO"), QStringLiteral("CCUSTO"),
                                       QStringLiteral("CODIGO"), QStringLiteral("TIPOSAIDA"), QStringLiteral("PRESCRICAO")};
    const QString ordem = Filtro.ordem.trimmed().toUpper();
    // This name belongs to the joined table, so it cannot take the Saida1 prefix used for the
    // columns in the set. An empty or unknown name falls back to the exit number.
    if (ordem == u"A_NOME")
        sql << QStringLiteral("ORDER BY CCUSTO.A_NOME");
    else if (ordem == u"NOME")
        sql << QStringLiteral("ORDER BY Saida1.CODIGOINT");
    else if (colunas.contains(ordem))
        sql << QStringLiteral("ORDER BY Saida1.") + ordem;
    else
        sql << QStringLiteral("ORDER BY Saida1.CODSAIDA");
    // Closed before the statement changes, so a failed open does not leave the former filter's
    // rows on show.
    Lista.close();
    Lista.selectSql() = sql;
    for (auto it = params.begin(); it != params.end(); ++it)
        Lista.setParam(it.key(), it.value());
    Lista.open();
    return Lista.recordCount();
}

int TCad_Saida::OrdenaLista(const QString &campo)
{
    // The order stays in the filter, so later calls of AbreLista keep it until another column is
    // chosen.
    Filtro.ordem = campo;
    return AbreLista();
}

QString TCad_Saida::NomePaciente(qint64 atendimento)
{
    // Zero stands for an exit without attendance and spares the query.
    if (atendimento == 0)
        return {};
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT P.A_NOME FROM CPS1 C1\n"
                            "INNER JOIN PACIENTE P ON (P.CODIGOPAC=C1.CODIGOPAC)\n"
                            "WHERE C1.CODIGOCPS = :CODIGOCPS"));
    q.setParam(QStringLiteral("CODIGOCPS"), atendimento);
    return q.singleValue().toString();
}

int TCad_Saida::IconeImpresso(const QString &impresso)
{
    // Whatever is not S, an empty value included, gives 5.
    return impresso.trimmed() == u"S" ? 0 : 5;
}

void TCad_Saida::MostraDaLista()
{
    if (!Lista.active() || Lista.isEmpty())
        return;
    MostraSaida(Lista.fieldByName("CODSAIDA").asLargeInt());
}
