#pragma once

#include "labels/ListaEtiquetas.h"

#include <functional>

// The ZPL programs of the ZPL, second-port and ZD230 buttons (and the ZD230's EPL2 one), as
// the lines written to the port, each then followed by CR LF. Data goes into the fields as
// typed: nothing is escaped. Pure: the screen reads the settings and the port.

struct AjustesZPL {
    // The "Altura", "Margem Esquerda" and "Margem Topo" boxes, written as typed.
    QString altura = QStringLiteral("230");
    QString margemEsquerda = QStringLiteral("5");
    QString margemTopo = QStringLiteral("10");
    // CRFNOMEFARMACEUTICO, and whether the stock prints it (its BARRAS is not "N").
    QString farmaceutico;
    bool mostraFarmaceutico = true;
    // The installations that print the operator where others print the pharmacist.
    bool operadorNaEtiqueta = false;
    // The logged user's name, after "Imp:".
    QString usuario;
    // Etiq3ColunaUsa2Col: two labels per format, the third column left empty.
    bool duasPorFormato = false;
};

// "3 Colunas" ticked: one format per row of three (or two) labels; Code 128 for traceable
// codes, Code 39 for product codes. The list's names are column 1 and column 2 joined by "-".
// "Margem Esquerda" that is not a whole number stops it (DataError).
QStringList ProgramaZPL(const ListaEtiquetas &lista, const AjustesZPL &ajustes);

// "3 Colunas" cleared: the grid walked as it stands, two labels per format, a row's labels
// running on into the next row's. Every format is closed, the last one too. A quantity or a
// code that is not a whole number stops it (DataError).
QStringList ProgramaZPLDuasColunas(const GradeEtiqueta &grade, const AjustesZPL &ajustes);

// The second-port button: rows of three in Code 39, `margem` being the "Mg Esq." box.
QStringList ProgramaZPLSegundaPorta(const ListaEtiquetas &lista, const QString &margem, const AjustesZPL &ajustes);

// The ZD230 button in ZPL. A traceable label names the entry line's product before its name:
// `numeroDoProduto` is given the digits after the "R" and answers the product number, or an
// empty text when no entry line has that sequence.
QStringList ProgramaZD230(const ListaEtiquetas &lista, const AjustesZPL &ajustes,
                          const std::function<QString(const QString &sequencia)> &numeroDoProduto);

// The ZD230 button in EPL2 (company parameter modeloZD230 "S"): one print command per row.
QStringList ProgramaZD230EPL2(const ListaEtiquetas &lista, const AjustesZPL &ajustes);
