/*
 * Works out ages and the limits of preset periods by calendar arithmetic on plain dates, without
 * touching the database. Both age functions share the tests for an empty date and for a birthday
 * still to come. The period functions answer by list index, so the captions and the two switches
 * must keep the same order.
 */
#include "core/FuncoesData.h"

namespace {

// Records written by older programs of the main database hold an empty date as 30/12/1899.
bool dataVazia(QDate d)
{
    return !d.isValid() || d <= QDate(1899, 12, 30);
}

// True while the birthday is still ahead in the reference year, false on the day itself. For a
// birth on 29 February in a common year it turns false on 1 March.
bool antesDoAniversario(QDate nascimento, QDate dataBase)
{
    return dataBase.month() < nascimento.month()
        || (dataBase.month() == nascimento.month() && dataBase.day() < nascimento.day());
}

QString parte(int n, const char16_t *singular, const char16_t *plural)
{
    // Empty text for 0 is what makes a part vanish from the age.
    if (n < 1)
        return {};
    QString texto = QString::number(n);
    texto += QStringView(n == 1 ? singular : plural);
    return texto;
}

} // namespace

int CalculaIdade(QDate nascimento, QDate dataBase)
{
    if (dataVazia(nascimento))
        return 0;
    int anos = dataBase.year() - nascimento.year();
    if (antesDoAniversario(nascimento, dataBase))
        --anos;
    return anos;
}

QString IdadePorExtenso(QDate nascimento, QDate dataBase)
{
    if (dataVazia(nascimento))
        return QStringLiteral("Não Informada");

    int anos = dataBase.year() - nascimento.year();
    if (anos > 0 && antesDoAniversario(nascimento, dataBase))
        --anos;

    // Counts the complete months since the last birthday; a month whose day has not come yet is
    // taken off. From 20/11/2023 to 10/02/2024: 2 - 11 + 12 - 1 = 2 months, then 21 days from
    // 20/01 to 10/02, giving "2 Meses 21 Dias ".
    const bool diaAntes = dataBase.day() < nascimento.day();
    int meses;
    if (dataBase.month() < nascimento.month())
        meses = dataBase.month() - nascimento.month() + 12 - (diaAntes ? 1 : 0);
    else if (dataBase.month() == nascimento.month())
        meses = diaAntes ? 11 : 0;
    else
        meses = dataBase.month() - nascimento.month() - (diaAntes ? 1 : 0);

    int dias = 0;
    if (dataBase.day() > nascimento.day()) {
        dias = dataBase.day() - nascimento.day();
    } else if (diaAntes) {
        // Counted from the birth day in the month before; a birth day that month lacks (31
        // before a 30-day month, 29 to 31 before February) counts from its last day, so the
        // days never come out negative.
        const QDate mesAnterior = dataBase.addMonths(-1);
        const QDate aniversarioDoMes(mesAnterior.year(), mesAnterior.month(),
                                     qMin(nascimento.day(), mesAnterior.daysInMonth()));
        dias = int(aniversarioDoMes.daysTo(dataBase));
    }

    QString texto = parte(anos, u" Ano ", u" Anos ");
    if (anos <= 5)
        texto += parte(meses, u" Mês ", u" Meses ");
    if (anos < 1)
        texto += parte(dias, u" Dia ", u" Dias ");
    return texto;
}

const QStringList &TextosIntervalo()
{
    static const QStringList textos = {QStringLiteral("Hoje"),      QStringLiteral("Ontem"),
                                       QStringLiteral("Ultimos 7 dias"), QStringLiteral("Mês atual"),
                                       QStringLiteral("Ultimo Mês"), QStringLiteral("Ultimos 30 dias")};
    return textos;
}

QDate DataInicialIntervalo(int indice, QDate hoje)
{
    switch (indice) {
    case 0: return hoje;
    case 1: return hoje.addDays(-1);
    case 2: return hoje.addDays(-7);
    case 3: return QDate(hoje.year(), hoje.month(), 1);
    // Steps back from the first of the month, so any day in January gives 1 December of the year
    // before.
    case 4: return QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    case 5: return hoje.addDays(-30);
    default: return {};
    }
}

QDate DataFinalIntervalo(int indice, QDate hoje)
{
    switch (indice) {
    case 0: case 2: case 3: case 5: return hoje;
    case 1: return hoje.addDays(-1);
    // The day before the first of this month is the last of the previous one, whatever its length:
    // 15/03/2024 gives 29/02/2024.
    case 4: return QDate(hoje.year(), hoje.month(), 1).addDays(-1);
    default: return {};
    }
}

QString NomeDoMes(int mes)
{
    static const QStringList nomes = {QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                                      QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                                      QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                                      QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return mes >= 1 && mes <= 12 ? nomes[mes - 1] : QString();
}
