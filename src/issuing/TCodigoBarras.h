#pragma once

#include <QObject>
#include <QString>

class CodigoBarrasSaida;
class TDados;

// The exit's entry by barcode ("Seleção de Produtos"): each reading becomes a line (items mode,
// "S") or a kit (any other mode) of the open exit, appended through the exit's own datasets, so
// every rule a typed line passes runs for a read one. A reading is a traceability label ("R"
// and an entry line's sequence), a product number (under 10 characters) or a product barcode.
//
//   TCodigoBarras leitor(saida, dados);
//   leitor.meutipo = "S";
//   leitor.Incluir("*7891234567895*", "1");
class TCodigoBarras : public QObject {
    Q_OBJECT
public:
    TCodigoBarras(CodigoBarrasSaida &saida, TDados &dados, QObject *parent = nullptr);

    // "S": readings become lines; anything else makes them kits.
    QString meutipo;

    // "Incluir" with the box's reading and the quantity box; a refusal (of a lookup or of the
    // exit's rules) is thrown with nothing added.
    void Incluir(const QString &leitura, const QString &quantidade);
    // What the reading denotes, for the box's hint.
    QString Dica(const QString &leitura);

private:
    CodigoBarrasSaida &m_saida;
    TDados &m_dados;
    void incluiKit(const QString &leitura);
};
