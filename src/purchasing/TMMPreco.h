#pragma once

#include "data/Dataset.h"

#include <QObject>
#include <QString>

class TDados;

// "Consulta MatMed": one billing item of the main database (MATMED, whose CODIGOMM is the stock
// product's number) with its billing type, its links to the drug price guide, and its standard
// and generic price histories, newest first. It only reads.
//
//   TMMPreco mm(dados);
//   mm.Load(12);
//   mm.Tipo();                    // "72140011 Medicamento"
//   mm.MatMedP.fieldByName("PRECO");
class TMMPreco : public QObject {
    Q_OBJECT
public:
    explicit TMMPreco(TDados &dados, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu).
    explicit TMMPreco(QObject *parent = nullptr);

    Dataset MatMed;
    Dataset MatMedP;       // standard price history
    Dataset MatMedPG;      // generic price history
    Dataset Medicamentos;  // BRASINDICE1, by description
    Dataset Apresentacoes; // the presentations and prices of the item's drug
    Dataset Laboratorios;  // LABORA, by name

    // Shows billing item `codigomm`: the item, its two histories and the three guide lists.
    void Load(qint64 codigomm);
    // "Busca por Codigo - F6": asks for another number and loads it.
    void BuscaPorCodigo();

    // "Tipo": the billing class of A_CODAMB with its name, empty for any other code.
    static QString TipoDoCodigo(const QString &codamb);
    QString Tipo() const;
    // The descriptions beside the standard links' codes; empty when the guide lacks them.
    QString DescricaoMedicamento();
    QString DescricaoApresentacao();
    QString NomeLaboratorio();

private:
    QString item(const char *campo) const;
};
