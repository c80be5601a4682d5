#pragma once

#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "report/ReportElement.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class ReportBand;
class TDados;
class Transaction;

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

// What both printed documents hold: the two databases they read, their lines by `colunas`,
// the furniture and the number the next print names (Abre).
class Relatorio : public Report {
public:
    void Abre(qint64 numero) { m_numero = numero; }

protected:
    Relatorio(Transaction &zelva, Transaction &fatura, TDados *dados, const QStringList &colunas)
        : m_zelva(zelva), m_fatura(fatura), m_linhas(colunas), m_mobilia(*this, dados)
    {
    }

    Transaction &m_zelva;
    Transaction &m_fatura;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
    qint64 m_numero = 0;
};

} // namespace ImpressoDevolucao
