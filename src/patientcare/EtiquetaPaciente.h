#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The inpatient's raw labels of the bed board: the two-column text label of the dot-matrix
// printer, the EPL2 program of the thermal printer and the ZPL II program. Lines come back
// without their CR LF (PortaImpressora::linha adds it and writes Windows-1252); values go in as
// they stand.
//
//   EtiquetaPaciente e{.nome = "ANA", .leito = "101", .tipo = "2", ...};
//   for (const QString &l : e.TextoDuasColunas(10, idade)) porta.linha(l);
struct EtiquetaPaciente {
    QString nome, leito, tipo, convenio, medico, atendimento;
    QDate admissao, nascimento;
    QString mae, cpf;

    // Two labels side by side per row, so an odd quantity prints one label less; every row is
    // five lines and a blank one, and the job ends with the character 26 even with no row.
    // `idade` is printed as given (in words or whole years, the caller's choice).
    QStringList TextoDuasColunas(int quantidade, const QString &idade) const;
    // One image with the copies stacked 330 dots apart, printed once ("P1"); 0 copies still
    // sends the empty image. Each command is followed by an empty line.
    QStringList ProgramaEPL2(int copias) const;
    // One format per copy; nothing for 0 copies or less.
    QStringList ProgramaZPL(int copias) const;

    // "ENF", "APTO", "UTI" for the census bed types "1", "2", "3"; empty otherwise.
    static QString SufixoTipo(const QString &tipo);
};
