#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// How the screens that print a clinical prescription (the exit's and the product request's
// prescription tabs, the prescription list, the patient-account audit) reach the prescription
// sheets, which live in the patient-care subsystem above them: the program sets a hook per
// sheet at start-up, so every caller shares the one instance of each sheet. A hook that is not
// set prints nothing and answers false (a screen's own tests).
//
//   RelatoriosPrescricao::PedidoPrescricao p;
//   p.prescricao = numero;
//   p.imprime = diretoImpressora;
//   RelatoriosPrescricao::Imprime(p, this);
namespace RelatoriosPrescricao {

enum class Ficha {
    Prescricao, // the whole sheet with its sections and hour grid
    Itens,      // the pharmacy's copy of the medication lines
};

struct PedidoPrescricao {
    // The prescription's number as the screen holds it; a text that is not a whole number is
    // refused with a message and nothing is printed.
    QString prescricao;
    // The part (NOTAMED2.PARCELA) of a prescription dispensed in parts; none: every part.
    std::optional<int> parcela;
    // Straight to the printer instead of the preview.
    bool imprime = false;
    Ficha ficha = Ficha::Prescricao;
    // The prescriber's scanned signature for this print only (a picture file's bytes); the
    // sheet prints none when empty.
    QByteArray assinatura;
};

// True when the sheet went to the printer or the preview; false when it was refused or
// failed (the user has been told).
using GanchoFicha = std::function<bool(const PedidoPrescricao &, QWidget *pai)>;

void DefineFicha(Ficha ficha, GanchoFicha gancho);
bool Imprime(const PedidoPrescricao &pedido, QWidget *pai);

// The chemotherapy patients and their compounding labels, opened modally from the exit screen.
void DefineQuimioterapia(std::function<void(QWidget *pai)> gancho);
void Quimioterapia(QWidget *pai);

} // namespace RelatoriosPrescricao
