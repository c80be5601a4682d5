#pragma once

#include "data/Decimal.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <optional>

class DestinoLinhasDocumento;
class TDados;

// The lot filling of a document's lines from traceability labels ("Seleção de Produtos",
// "Alterar"): a label ("R" and an entry line's sequence) gives its lot, expiry and code to the
// first line of its product that has no lot yet. On an exit ("S") a label that covers fewer
// units than the line splits it, the rest going to a new line of the same product; on a return
// note ("D") the line only takes the label. Lines are found and written through the document's
// own sink, so its rules apply.
//
//   TCodigoBarras1 c(saida, dados);
//   c.meutipo = "S";
//   c.Alterar("R120", 2);          // a 5-unit line becomes 2 units with the lot, plus 3 units
class TCodigoBarras1 : public QObject {
    Q_OBJECT
public:
    TCodigoBarras1(DestinoLinhasDocumento &destino, TDados &dados, QObject *parent = nullptr);
    ~TCodigoBarras1() override;

    // "S": an exit's lines; "D": a return note's; anything else ("P", the exit's kit tab)
    // makes "Alterar" do nothing.
    QString meutipo;

    // "Alterar" with the box's reading and the units the label covers; a refusal is thrown.
    void Alterar(const QString &leitura, int quantidade);

    struct Dica {
        QString texto;
        // A label's line was found: its quantity, for the quantity box and its maximum.
        std::optional<int> quantidadeLinha;
    };
    Dica DicaDaLeitura(const QString &leitura);

private:
    DestinoLinhasDocumento &m_destino;
    TDados &m_dados;
    struct Alvo {
        qint64 sequencia = 0;
        Decimal quantidade;
        QString codigoBarra;
        QString lote;
        QDate validade;
        QString etiqueta;
    };
    // The label's entry line, and the document's line it fills.
    Alvo localiza(const QString &leitura);
};
