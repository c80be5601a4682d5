#pragma once

#include <QString>
#include <QStringList>

// The regional settings the program runs with, whatever the workstation's own are: dates
// "dd/mm/yyyy", decimal comma, thousands point, Portuguese day and month names, and the
// two-digit-year window of 90 years. Aplica() makes Brazilian Portuguese the default locale of
// the process, which Qt's widgets and number and date formatting follow; the names below are
// the program's own spelling, which the locale's tables write differently ("dom." for "Dom").
struct ConfiguracaoRegional {
    QString FormatoDataCurta = QStringLiteral("dd/mm/yyyy");
    QChar SeparadorDecimal = u',';
    QChar SeparadorMilhar = u'.';
    QStringList NomesCurtosDias;  // Sunday first
    QStringList NomesLongosDias;
    QStringList NomesCurtosMeses; // January first
    QStringList NomesLongosMeses;
    // A two-digit year falls in the hundred years that begin this many years before the current one.
    int JanelaSeculo = 90;

    // The year that the two digits `ano` (0-99) stand for in `anoAtual`.
    int anoCompleto(int ano, int anoAtual) const;

    static const ConfiguracaoRegional &padrao();
    // Installs the settings for the whole process.
    static void Aplica();
};
