#pragma once

#include <QString>

#include <functional>

class Dataset;
class ReportBand;

// What the purchase request and its mirror share: the quotation's header statement (parameter
// NUMERO) with the stock's and the cost centre's names, the texts their headers print, and the
// closing lines of the logged user and the three signatures.
namespace ImpressoCotacao {

extern const QString Select;

// Sets up the header (parameter NUMERO) and, as its read-only detail, the lines `selectItens`
// reads for the header's NUMERO.
void Prepara(Dataset &pedido, Dataset &itens, const QString &selectItens);
// Reads the header and its lines again for the number set; Fecha closes both.
void Abre(Dataset &pedido, Dataset &itens);
void Fecha(Dataset &pedido, Dataset &itens);

// "NUMERO"; "ESTOQUE" and "CCUSTO" as the code, " - " and the name; "DATA" as dd/MM/yyyy;
// "MOTIVO" as stored. Empty when the header has no row.
QString Texto(const Dataset &pedido, const char *campo);

// "Usuário:" with the name `usuario` gives at print time, at `y` of `banda`, and below it the
// signature lines "Data" (with its two "/" marks), "Solicitante" and "Zelvaro/Farmácia"
// across `largura`. Returns the height taken from `y`.
double Assinaturas(ReportBand &banda, double y, double largura, std::function<QString()> usuario);

} // namespace ImpressoCotacao
