#pragma once

#include <QObject>
#include <QString>

#include <optional>

class DestinoLinhasDocumento;

// The return entry by barcode ("Seleção de Produtos"): each reading becomes one line of the open
// return note, appended through the note's own line rules. A reading is a traceability label
// ("R" and an entry line's sequence: its product, lot and expiry), a product number, or a product
// barcode (CODIGOBARRA1 to CODIGOBARRA5 in that order); the line keeps the reading as its
// barcode. Codes are bound as parameters, never pasted into a statement.
//
//   TCodigoBarrasDev leitor(nota);
//   leitor.meutipo = "S";
//   leitor.Incluir("7891234567895");
class TCodigoBarrasDev : public QObject {
    Q_OBJECT
public:
    explicit TCodigoBarrasDev(DestinoLinhasDocumento &destino, QObject *parent = nullptr);

    // "S": readings become lines; any other value adds nothing.
    QString meutipo;

    // The input box changed: the text it shows (trimmed), and whether "Incluir" runs at once (a
    // reading of exactly 13 characters, as a reader types it).
    struct Mudanca {
        QString texto;
        bool inclui = false;
    };
    static Mudanca TextoMudou(const QString &texto);

    // "Incluir" with the box's reading; a refusal of the note's rules is thrown.
    void Incluir(const QString &leitura);

    // The product a reading names (number first, then the barcode columns); none when unknown.
    std::optional<qint64> ProdutoDaLeitura(const QString &leitura);

private:
    DestinoLinhasDocumento &m_destino;
};
