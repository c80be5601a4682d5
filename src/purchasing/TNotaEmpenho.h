#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>
#include <QString>

class TDados;

// The commitment note (A4 portrait): the commitment's header, supplier, history, cost centre,
// one row per expense account with the sums of its lines, the place-and-date line and the
// three signers. Titled "PRÉ - EMPENHO" until the commitment carries a signature, "NOTA DE
// EMPENHO" from then on. The caller creates it, sets the commitment, previews and frees it.
//
//   TNotaEmpenho nota(dados);
//   nota.setEmpenho(id);
//   ReportPreviewWindow::preview(nota.prepare(), this);
class TNotaEmpenho : public Report {
public:
    explicit TNotaEmpenho(TDados &dados);

    // One row per expense account of the commitment (parameter EMPENHO_ID).
    Dataset Nota;
    void setEmpenho(qint64 id);

    struct Assinante {
        QString Nome, Funcao, Registro, CPF;
    };
    // The title, supplier, type and signers of the last run.
    QString Titulo() const { return m_titulo; }
    const Assinante &Signatario(int papel) const { return m_assinantes[papel]; }

    // "Recife - PE,5 de Março de 2024."
    static QString LocalEData(const QString &cidade, const QString &uf, const QDate &data);

private:
    void leDados();
    void monta();

    TDados &m_dados;
    qint64 m_id = 0;
    QString m_titulo = QStringLiteral("PRÉ - EMPENHO");
    QVariantMap m_cab;
    QStringList m_fornecedor; // nome, cnpj, endereço, bairro, cidade, cep, uf, telefone
    QString m_tipo, m_depto;
    Assinante m_assinantes[3];
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
};
