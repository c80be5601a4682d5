#pragma once

#include "labels/ListaEtiquetas.h"

#include <functional>

// The EPL2 label programs of the three-column and four-column buttons, as the lines written to
// the port (each then gets CR LF; the field lines carry a CR LF of their own too, which the
// printers expect). Pure: the screen reads the settings and the port.

// A field line: prefix, vertical position, the middle part, the data in double quotes and a
// CR LF of its own.
QString CampoEPL2(const QString &prefixo, int y, const QString &meio, const QString &dado);

// The three-column button's layouts, in the order the screen tests their settings.
enum class LayoutTresColunas {
    ZD230S = 1,   // user.ini [etiqueta] modeloZD230=S
    ZD230T,       // modeloZD230=T
    ZebraGT420,
    GT800,        // Etiqueta3colunasGT800
    Onze,         // Etiqueta3colunas11cm
    DezTres,      // Etiqueta3colunas10.3cm: ZPL
    Padrao2,      // EtiquetaPadrao2
    Continua,     // none of them: one continuous label
    DuasColunas,  // "3 Colunas" cleared
};

struct AjustesTresColunas {
    LayoutTresColunas layout = LayoutTresColunas::Continua;
    // user.ini [etiqueta] primeiralinha: first line of GT800, column 1's barcode of Padrao2.
    int primeiraLinha = 0;
    // "Margem Topo" of the 11 cm layout.
    int margemTopo = 0;
    // CRFNOMEFARMACEUTICO, printed when the stock's BARRAS is not "N".
    QString farmaceutico;
    bool mostraFarmaceutico = true;
    // The logged user's name, after "Imp:".
    QString usuario;
    // Padrao2's width line, asked again for every row with the previous row's line.
    std::function<QString(const QString &anterior)> linhaLargura;
};

QStringList ProgramaTresColunas(const ListaEtiquetas &lista, const AjustesTresColunas &ajustes);

// One job per row of four labels; `margem` is the "Mg Esq." box. No labels, no job.
QList<QStringList> ProgramaQuatroColunas(const ListaEtiquetas &lista, int margem);
