#pragma once

#include "report/ExportResult.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class IniFile;

// The text file some stock reports write besides their output, one line per printed row, for
// a spreadsheet or another system: fields separated by "¬", numbers as plain text with a
// decimal comma, Windows-1252 bytes, CR LF after every line. A report owns one and, for each
// run, calls Inicia() in its before-print event, AdicionaLinha() for the header and each
// printed row, and Grava() once its summary band printed (FiltroRelatorio::Saida does it for
// the report it is given through OpcoesSaida).
//
// The switch is user.ini [main] exportatxt, read afresh at every use and on only when it is
// exactly "1". Every write replaces the whole file (MobiliaRelatorio::ArquivoTxt()); a run
// that collected no line leaves the last written file as it is.
//
//   texto.Inicia();
//   if (texto.Ativo())
//       texto.AdicionaLinha(ExportaRelatorioTxt::Linha({"Código", "Produto"}));
//   ...
//   texto.Grava();
class ExportaRelatorioTxt {
public:
    static constexpr QChar Separador = QChar(0x00AC);

    // `usuario`: the user.ini to read; the running program's when null.
    explicit ExportaRelatorioTxt(const IniFile *usuario = nullptr) : m_usuario(usuario) {}

    void Inicia();
    void AdicionaLinha(const QString &linha);
    // Writes the lines when the switch is on and there are lines; a file that cannot be
    // written gives the reason.
    ExportResult Grava() const;
    bool Ativo() const;

    const QStringList &linhas() const { return m_linhas; }
    QString arquivo() const;

    // A value as plain text: a number in its shortest form with at most 15 significant
    // digits, decimal comma, no thousands separator; an integer as its digits; a text as
    // stored; null as empty.
    static QString Campo(const QVariant &valor);
    // The fields joined by the separator (`separadorFinal`: one more after the last).
    static QString Linha(const QVariantList &campos, bool separadorFinal = false);

private:
    const IniFile *m_usuario;
    QStringList m_linhas;
};
