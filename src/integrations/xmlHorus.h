#pragma once

#include <QByteArray>
#include <QString>

class Dataset;
class Field;

// The movement document the pharmaceutical-assistance service takes: one element per line,
// CR LF after every line, the record elements of the kind (0 entries, 1 exits, 2 dispensations
// to patients) in the service's order. Values are escaped as XML needs and the document is
// UTF-8 without a declaration (the service reads it as UTF-8, XML's default).
struct CabecalhoHorus {
    // EMPRESAS.CIDADEIBGE of the current company.
    QString coMunicipioIbge;
    // The logged user's name.
    QString noUsuario;
};

// The document of every row of `dados`, from its first row; the cursor is put back where it was.
QByteArray DocumentoHorus(Dataset &dados, int tipo, const CabecalhoHorus &cabecalho);

// Writes DocumentoHorus to `arquivo`, replacing it; throws DataError when it cannot be written.
void GeraXMLHorus(Dataset &dados, const QString &arquivo, int tipo, const CabecalhoHorus &cabecalho);

// A value as the document writes it: numbers with a decimal comma in their shortest form,
// dates "dd/mm/yyyy" with " hh:mm:ss" when the time is not midnight, texts as stored.
QString ValorHorus(const Field &f);
