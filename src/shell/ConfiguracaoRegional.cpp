/*
 * Provides the Brazilian Portuguese day and month names, expands two-digit years and sets Qt's
 * default locale. padrao() and Aplica() are independent: the first returns one shared constant
 * object, the second changes the locale for the whole process.
 */
#include "shell/ConfiguracaoRegional.h"

#include "data/FieldType.h"

#include <QLocale>

int ConfiguracaoRegional::anoCompleto(int ano, int anoAtual) const
{
    // The current year comes from the caller; this method does not read the clock.
    return anoDeDoisDigitos(ano, anoAtual, JanelaSeculo);
}

const ConfiguracaoRegional &ConfiguracaoRegional::padrao()
{
    static const ConfiguracaoRegional c = [] {
        ConfiguracaoRegional r;
        // The week starts on Sunday at index 0, so QDate::dayOfWeek() (Monday 1, Sunday 7) maps to
        // an index with % 7.
        r.NomesCurtosDias = {QStringLiteral("Dom"), QStringLiteral("Seg"), QStringLiteral("Ter"),
                             QStringLiteral("Qua"), QStringLiteral("Qui"), QStringLiteral("Sex"),
                             QStringLiteral("Sab")};
        r.NomesLongosDias = {QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
                             QStringLiteral("Quarta"),  QStringLiteral("Quinta"),  QStringLiteral("Sexta"),
                             QStringLiteral("Sábado")};
        // January is index 0: QDate::month() minus 1.
        r.NomesCurtosMeses = {QStringLiteral("Jan"), QStringLiteral("Fev"), QStringLiteral("Mar"),
                              QStringLiteral("Abr"), QStringLiteral("Mai"), QStringLiteral("Jun"),
                              QStringLiteral("Jul"), QStringLiteral("Ago"), QStringLiteral("Set"),
                              QStringLiteral("Out"), QStringLiteral("Nov"), QStringLiteral("Dez")};
        r.NomesLongosMeses = {QStringLiteral("Janeiro"),  QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                              QStringLiteral("Abril"),    QStringLiteral("Maio"),      QStringLiteral("Junho"),
                              QStringLiteral("Julho"),    QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                              QStringLiteral("Outubro"),  QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
        return r;
    }();
    return c;
}

void ConfiguracaoRegional::Aplica()
{
    // Affects QLocale objects default-constructed from now on; existing ones keep their locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}
