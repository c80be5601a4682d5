#pragma once

#include <QDate>
#include <QString>

#include <optional>

class Transaction;

// A line a barcode dialog wants on the open document: the product, and what the reading gave
// besides (a lot and expiry from a traceability label, the reading kept for traceability, a
// quantity). What is left empty takes the document's own defaults.
struct LinhaLida {
    qint64 produto = 0;
    QString lote;
    QDate validade;
    QString codigoBarra;
    std::optional<double> quantidade;
};

// The document a barcode dialog writes into. The dialogs only read codes; the document appends
// each line through its own line dataset, so every rule a typed line passes runs for a read one
// too, and a refusal reaches the dialog as the exception the rule threw.
//
//   class TCad_Devolve : public QObject, public DestinoLinhasDocumento { ... };
//   TCodigoBarrasDev leitor(nota);
//   leitor.Incluir("7891234567895");     // nota.IncluiLinhaLida({produto, ..., "7891234567895"})
class DestinoLinhasDocumento {
public:
    virtual ~DestinoLinhasDocumento() = default;
    // Appends and posts one line; throws what the document's rules throw, the line cancelled.
    virtual void IncluiLinhaLida(const LinhaLida &linha) = 0;
    // The stock database's transaction the dialog reads products and labels on.
    virtual Transaction &TransacaoLinhas() const = 0;
};
