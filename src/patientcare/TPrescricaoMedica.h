#pragma once

#include "data/Dataset.h"
#include "documento/Documento.h"

#include <QDate>
#include <QString>

class Transaction;

// "Relação de Prescrições Medicas": the clinical prescriptions of a period by kind of
// attendance, the pharmacy's validation of one of them (the screen's only write: FARMACIA_OK
// and FARMACIAUSER_OK of NOTAMED) and its print on the prescription sheet, with the
// prescriber's scanned signature when the user wants it.
//
// On the document base with the list as its header: the prescription shown is the list's
// current row (A_NOTAMED), opened by the number box; nothing is numbered, added or navigated
// by key here.
//
// The window binds the grid to `NotaMed` and calls the handlers; the user is asked and told
// through Prompter. `Imagens` is the images database's transaction, or null when the
// installation has none (no signature question then).
//
//   TPrescricaoMedica tela(sgbd.TransFatura(), sgbd.TransImagens());
//   tela.Internamento = true;
//   tela.w_ProcessaClick();
class TPrescricaoMedica : public Documento {
    Q_OBJECT
public:
    TPrescricaoMedica(Transaction &fatura, Transaction *imagens, QObject *parent = nullptr);
    // On the running program's connections (the screen opened from the menu).
    explicit TPrescricaoMedica(QObject *parent = nullptr);

    Dataset NotaMed;

    QDate w_Data1, w_Data2;
    bool Eletivo = true;
    bool Emergencia = true;
    bool Internamento = false;
    // "Direto p/ Impressora".
    bool DiretoImpressora = false;

    // The attendance types of the ticked boxes ("1,2", "3,7", ...); empty when none is ticked.
    QString ListaTipos() const;
    // "&Processar Consulta": lists the period's prescriptions of the ticked types; with no box
    // ticked it says so and queries nothing.
    void w_ProcessaClick();
    // Leaving "N° Prescrição": moves to that prescription; a text that is not one of the list's
    // numbers leaves the position.
    void w_PrescricaoExit(const QString &texto);
    // Double-click on the grid: the pharmacy's validation of the current prescription, after
    // the user confirms.
    void DBGrid1DblClick();
    // "&Imprimir Prescrição": the current prescription on the prescription sheet, with the
    // prescriber's "ASSINATURA" or else "RUBRICA" when the user asks for it.
    void w_ImprimeClick();
    // The owner key of the current prescriber's pictures in the image bank ("medicos" + code);
    // empty when the list shows no prescription.
    QString ChaveImagens() const;

protected:
    // Stands on prescription `numero` when the list holds it; otherwise the list stays.
    void abre(qint64 numero) override;

private:
    QByteArray assinaturaDoPrescritor();

    Transaction &m_fatura;
    Transaction *m_imagens;
};
