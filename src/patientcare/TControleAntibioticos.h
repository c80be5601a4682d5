#pragma once

#include "data/Dataset.h"

#include <functional>
#include <memory>

struct ReportDocument;
class TDados;
class TFicha_Antibiotico2;
class Transaction;

// "Controle de Antibióticos": the requests for restricted-use antibiotics that the hospital
// system keeps in the main database, newest first, read only, and the print of the current one
// on the request form. The list is read again each time the screen becomes active.
//
//   TControleAntibioticos tela(sgbd.TransFatura(), &sgbd.TransImagens(), &dados);
//   tela.Saida = [](ReportDocument doc, bool direto) { ... };
//   tela.FormActivate();
//   tela.Ultimo();
//   tela.ImprimeClick();
class TControleAntibioticos {
public:
    // `imagens` null: the installation has no images database (the form prints unsigned).
    TControleAntibioticos(Transaction &fatura, Transaction *imagens, TDados *dados = nullptr);
    // On the running program's connections (the screen opened from the menu).
    TControleAntibioticos();
    ~TControleAntibioticos();

    Dataset Solicitacoes;
    // "Direto p/ Impressora".
    bool DiretoImpressora = false;
    // Where the laid-out form goes: the printer when `direto`, else the preview. The window
    // sets it.
    std::function<void(const ReportDocument &documento, bool direto)> Saida;

    void FormActivate();
    void Primeiro();
    void Anterior();
    void Proximo();
    void Ultimo();
    // The current request on the form; nothing when the list is empty.
    void ImprimeClick();

    TFicha_Antibiotico2 &Ficha();

private:
    Transaction &m_fatura;
    Transaction *m_imagens;
    TDados *m_dados;
    std::unique_ptr<TFicha_Antibiotico2> m_ficha;
};
