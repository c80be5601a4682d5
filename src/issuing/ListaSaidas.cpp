// The exit list tab: the running stock's exits of a date range, filtered by type, attendance and
// cost centre, ordered by a clicked column, with the patient's name of each attended exit.

#include "issuing/ListaSaidas.h"

#include "core/FuncoesData.h"
#include "core/TDados.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/Documento.h"

#include <QSet>

// Keeps the filter for a grid of SAIDA1 rows, turns it into one SQL statement and opens the grid
// with it. The constructor lays out the columns once; after that Filtro is the only state that
// shapes the result, and a change to it shows only when AbreLista runs again. OrdenaLista is that
// same reopening with another order. The patient's name is not in the statement: it is worked out
// row by row on the transFatura transaction. MostraDaLista hands the current row's exit number to
// the document. The stock is held by reference, so its owner must outlive this object.
ListaSaidas::ListaSaidas(TDados &dados, Documento &documento, const QString &estoque, QObject *parent)
    : QObject(parent), SessaoDocumento(dados), m_documento(documento), m_estoque(estoque)
{
    Lista.setObjectName(QStringLiteral("ListaSaidas"));
    struct Coluna {
        const char *campo;
        const char *titulo;
        const char *formato;
    };
    // In the grid's order; the patient's name comes after the attendance.
    const Coluna colunas[] = {
        {"IMPRESSO", "Ok", nullptr},          {"CODSAIDA", "Saida", nullptr},
        {"PEDIDO", "Pedido", nullptr},        {"PRESCRICAO", "Prescrição", nullptr},
        {"DATA", "Data", "dd/mm/yyyy"},       {"HORA", "Hora", "hh:nn"},
        {"CODIGOINT", "Prontuário", nullptr}, {"NOME", "Nome do Paciente", nullptr},
        {"CCUSTO", "CC", nullptr},            {"A_NOME", "Descrição do C.C.", nullptr},
        {"ASSINATURA1", "Usuário que Recebeu", nullptr}, {"DATA3", "Data", "dd/mm/yyyy hh:nn:ss"},
        {"CODIGO", "Quem Fez", nullptr},      {"TIPOSAIDA", "Tp Saida", nullptr},
    };
    for (const Coluna &c : colunas) {
        // NOME has to be a calculated field because the statement in AbreLista does not select it;
        // a plain field of that name would find no column to read.
        Field &f = qstrcmp(c.campo, "NOME") == 0
                       ? Lista.addCalculatedField(QStringLiteral("NOME"), FieldType::String, 60)
                       : Lista.addField(QLatin1String(c.campo));
        // The titles hold accented letters, as in "Prontuário", so they are read as UTF-8; the
        // field names are plain ASCII and Latin-1 is enough for them.
        f.setDisplayLabel(QString::fromUtf8(c.titulo));
        if (c.formato)
            f.setDisplayFormat(QLatin1String(c.formato));
    }
    Lista.fieldByName("A_NOME").setDisplayWidth(42);
    // Wide enough for the patient's whole name and the receiver's title; the printed mark is a
    // picture.
    Lista.fieldByName("NOME").setDisplayWidth(40);
    Lista.fieldByName("ASSINATURA1").setDisplayWidth(20);
    Lista.fieldByName("IMPRESSO").setDisplayWidth(3);
    Lista.onCalcFields.add(this, [this](Dataset &d) {
        const Field &atendimento = d.fieldByName("CODIGOINT");
        d.fieldByName("NOME")
            .setValue(atendimento.isNull() ? QString() : NomePaciente(atendimento.asLargeInt()));
    });
}

void ListaSaidas::IntervaloLista(int posicao, const QDate &hoje)
{
    Filtro.de = DataInicialIntervalo(posicao, hoje);
    Filtro.ate = DataFinalIntervalo(posicao, hoje);
}

int ListaSaidas::AbreLista()
{
    QStringList sql{QStringLiteral("SELECT Saida1.CODSAIDA, Saida1.PEDIDO, Saida1.DATA, Saida1.HORA, Saida1.DATA3, "
                                   "Saida1.ASSINATURA1, Saida1.CODIGOINT, Saida1.IMPRESSO, Saida1.CCUSTO, CCusto.A_NOME, "
                                   "Saida1.CODIGO, Saida1.TIPOSAIDA, Saida1.PRESCRICAO FROM SAIDA1 Saida1"),
                    QStringLiteral("LEFT JOIN CCUSTO CCusto ON (CCusto.CCUSTO = Saida1.CCUSTO)"),
                    QStringLiteral("WHERE (Saida1.DATA>=:w_Data AND Saida1.DATA<=:Data1) AND Saida1.STOK=:w_Stok")};
    // Both bounds are midnight and inclusive, so a one-day list has the same value in w_Data and
    // Data1.
    QVariantMap params{{QStringLiteral("w_Data"), QDateTime(Filtro.de, QTime(0, 0))},
                       {QStringLiteral("Data1"), QDateTime(Filtro.ate, QTime(0, 0))},
                       {QStringLiteral("w_Stok"), m_estoque}};
    const QString tipo = Filtro.tipo.trimmed();
    if (tipo == u"Todos Consumos")
        sql << QStringLiteral("AND (Saida1.TIPOSAIDA<>'9') AND (Saida1.TIPOSAIDA IN ('2','4','5','8','A','B','C','D','E'))");
    else if (!tipo.isEmpty() && tipo != u"Todos") {
        sql << QStringLiteral("AND Saida1.TIPOSAIDA=:w_Tipo");
        // The code is the first character of the entry, so an entry that begins with "4" filters
        // by '4'.
        params.insert(QStringLiteral("w_Tipo"), tipo.left(1));
    }
    if (!Filtro.atendimento.trimmed().isEmpty()) {
        sql << QStringLiteral("AND Saida1.CODIGOINT=:w_Atendimento");
        params.insert(QStringLiteral("w_Atendimento"), Filtro.atendimento.trimmed());
    }
    if (!Filtro.ccustoNome.trimmed().isEmpty()) {
        // This tests the joined table, so an exit whose cost centre has no CCUSTO row drops out
        // despite the LEFT JOIN.
        sql << QStringLiteral("AND CCusto.A_NOME=:w_NomeCC");
        params.insert(QStringLiteral("w_NomeCC"), Filtro.ccustoNome.trimmed());
    }
    // Only columns of the list may name the order; the patient's name is computed per row and
    // orders by the attendance, which groups each patient's exits.
    static const QSet<QString> colunas{QStringLiteral("CODSAIDA"), QStringLiteral("PEDIDO"), QStringLiteral("DATA"),
                                       QStringLiteral("HORA"), QStringLiteral("DATA3"), QStringLiteral("ASSINATURA1"),
                                       QStringLiteral("CODIGOINT"), QStringLiteral("IMPRESSO"), QStringLiteral("CCUSTO"),
                                       QStringLiteral("CODIGO"), QStringLiteral("TIPOSAIDA"), QStringLiteral("PRESCRICAO")};
    // A column name cannot be a bound parameter and is joined to the text, so it must match the
    // set first; anything else falls back to the exit number.
    const QString ordem = Filtro.ordem.trimmed().toUpper();
    if (ordem == u"A_NOME")
        sql << QStringLiteral("ORDER BY CCUSTO.A_NOME");
    else if (ordem == u"NOME")
        sql << QStringLiteral("ORDER BY Saida1.CODIGOINT");
    else if (colunas.contains(ordem))
        sql << QStringLiteral("ORDER BY Saida1.") + ordem;
    else
        sql << QStringLiteral("ORDER BY Saida1.CODSAIDA");
    Lista.close();
    Lista.selectSql() = sql;
    // Each optional condition above adds its text and its value together, so only parameters
    // present in the statement are set.
    for (auto it = params.begin(); it != params.end(); ++it)
        Lista.setParam(it.key(), it.value());
    Lista.open();
    return Lista.recordCount();
}

int ListaSaidas::OrdenaLista(const QString &campo)
{
    // The order stays in Filtro, so later openings with other dates or types keep it.
    Filtro.ordem = campo;
    return AbreLista();
}

QString ListaSaidas::NomePaciente(qint64 atendimento)
{
    // Zero means no attendance and is answered without a query, which matters because this runs
    // for each calculated row.
    if (atendimento == 0)
        return {};
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT P.A_NOME FROM CPS1 C1\n"
                            "INNER JOIN PACIENTE P ON (P.CODIGOPAC=C1.CODIGOPAC)\n"
                            "WHERE C1.CODIGOCPS = :CODIGOCPS"));
    q.setParam(QStringLiteral("CODIGOCPS"), atendimento);
    return q.singleValue().toString();
}

int ListaSaidas::IconeImpresso(const QString &impresso)
{
    return impresso.trimmed() == u"S" ? 0 : 5;
}

void ListaSaidas::MostraDaLista()
{
    // With the list closed or empty there is no current row to read CODSAIDA from.
    if (!Lista.active() || Lista.isEmpty())
        return;
    m_documento.Mostra(Lista.fieldByName("CODSAIDA").asLargeInt());
}
