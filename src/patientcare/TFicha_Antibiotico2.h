#pragma once

#include "patientcare/FichaInternacao.h"

class QImage;
class Transaction;

// "SOLICITAÇÃO DE ANTIBIÓTICO DE USO RESTRITO": one restricted-use antibiotic request of the
// main database printed for the pharmacy and infection-control committee, with the patient's
// data of its prescription, the bed, up to five antimicrobials, the justification, the
// therapeutic plan and the requesting professional with the signature kept in the image bank.
// Printed even when the request is not found (the slots stay empty).
//
//   TFicha_Antibiotico2 ficha(dados, sgbd.TransFatura(), &sgbd.TransImagens());
//   ficha.INDICE = 12;
//   ficha.varcps = QStringLiteral("4711");
//   ReportPreviewWindow::previewOrPrint(ficha.prepare(), false, janela);
class TFicha_Antibiotico2 : public FichaInternacao {
public:
    // `imagens` null: no signature is printed.
    TFicha_Antibiotico2(TDados *dados, Transaction &fatura, Transaction *imagens);

    // The request printed.
    qint64 INDICE = 0;
    // The attendance printed after "REGISTRO:".
    QString varcps;

    // The committee line that the company parameter TituloCCIH may replace.
    static inline const QString LinhaComissao = QStringLiteral("COMISSÃO DE FARMÁCIA E TERAPÊUTICA - CCIH");

    // Whether the last print carried the professional's signature picture.
    bool AssinaturaVisivel() const;

private:
    void leSolicitacao();
    void lePaciente(qint64 prescricao);
    void leLeito(qint64 atendimento);
    void leProfissional(qint64 codigo);
    void leAssinatura(qint64 medico);
    void mostraAssinatura(const QImage &imagem);

    Transaction &m_fatura;
    Transaction *m_imagens;
};
