#pragma once

#include "data/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class Transaction;

// A line a barcode dialog wants on the open document: the product, and what the reading gave
// besides (a lot and expiry from a traceability label, the reading kept for traceability, a
// quantity). What is left empty takes the document's own defaults.
struct LinhaLida {
    qint64 produto = 0;
    QString lote;
    QDate validade;
    QString codigoBarra;
    std::optional<Decimal> quantidade;
};

// A line already on the document, as the dialogs that complete lines see it.
struct LinhaDocumento {
    qint64 sequencia = 0;
    qint64 produto = 0;
    QString lote;
    QString codigoBarra;
    Decimal quantidade;
    bool operator==(const LinhaDocumento &) const = default;
};

// The document a barcode dialog writes into. The dialogs only read codes; the document appends,
// finds and changes its lines through its own line dataset, so every rule a typed line passes
// runs for a read one too, and a refusal reaches the dialog as the exception the rule threw.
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

    // The lines in product order (then in the order they were entered); the document's line
    // list is left so ordered.
    virtual std::vector<LinhaDocumento> LinhasPorProduto() = 0;
    // The first line of `produto` in the line list as it stands.
    virtual std::optional<LinhaDocumento> PrimeiraLinhaDoProduto(qint64 produto) = 0;
    // Line `sequencia` takes the lot and expiry of `lida` (each when given), its barcode and,
    // when given, its quantity, and is posted under the document's rules; with `regrasDaLinha`
    // false the checks of its product and quantity are not run again (they stand as they were
    // checked). A refusal is thrown with the line as it was; the line stays under the cursor.
    virtual void PreencheLinha(qint64 sequencia, const LinhaLida &lida, bool regrasDaLinha = true) = 0;
    // Line `sequencia` keeps `fica` of its units and takes what `lida` gives; a new line of its
    // product takes the rest. Both are posted under the document's rules as one unit of work:
    // a refusal of either leaves the document as it was.
    virtual void DivideLinha(qint64 sequencia, Decimal fica, const LinhaLida &lida) = 0;
};
