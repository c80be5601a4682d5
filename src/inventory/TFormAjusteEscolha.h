#pragma once

#include "data/Dataset.h"

#include <QObject>

class TCad_Ajuste;
class TDados;

// "Escolha de Grupos e Sub-Grupos": the classes and, under them, the groups of the current
// class, from which "Inclusão automática" adds the products of the running stock to the
// adjustment shown. Its buttons leave it open; the user closes it.
//
//   TFormAjusteEscolha escolha(dados, ajuste);
//   escolha.Ativa();                  // both lists read again
//   escolha.Classes.locate("CLASSE", 3);
//   escolha.Selecionar();             // or SomenteNegativos()
class TFormAjusteEscolha : public QObject {
    Q_OBJECT
public:
    TFormAjusteEscolha(TDados &dados, TCad_Ajuste &ajuste, QObject *parent = nullptr);
    // Over the adjustment's own central data module.
    explicit TFormAjusteEscolha(TCad_Ajuste &ajuste, QObject *parent = nullptr);

    Dataset Classes;
    Dataset Grupos;

    void Ativa();
    // "Selecionar ": the class's and group's products with entries and a purchase price.
    int Selecionar();
    // "Somente Negativos": those whose balance is below zero.
    int SomenteNegativos();

private:
    int inclui(bool negativos);
    TCad_Ajuste &m_ajuste;
};
