#pragma once

#include "report/ReportElement.h"

#include <QDate>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class MobiliaRelatorio;
class Report;
class ReportBand;

// What the printed return note and return request share: the head with the company block,
// the title, the number (also as a barcode `w_Barra`) and the stock; the block of the
// document's main data, one "label: value" line each; and the notes with the three signature
// lines at the end.
namespace ImpressoDevolucao {

// "dd/MM/yyyy" (or `formato`); empty for no date.
QString Data(const QDate &d, const char *formato = "dd/MM/yyyy");

// Lays the head on `topo` and sets its height.
void Cabecalho(MobiliaRelatorio &mobilia, ReportBand &topo, const QString &titulo, ValueFunction numero,
               ValueFunction estoque);
// The barcode of the head shows `numero`.
void NumeroNoCodigoDeBarras(Report &relatorio, qint64 numero);

// "Dados Principais do Pedido" and the lines below it, `passo` mm apart, the values running to
// `largura`.
void DadosPrincipais(ReportBand &banda, double largura, const std::vector<std::pair<QString, ValueFunction>> &linhas,
                     double passo);

// The summary: "Observação:" (with `observacao` beside it when given) and the signature lines
// for the date, `solicitante` and the pharmacy.
void Assinaturas(Report &relatorio, const QString &solicitante, ValueFunction observacao = {});

} // namespace ImpressoDevolucao
