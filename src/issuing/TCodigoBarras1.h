#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <optional>

class TCad_Saida;
class TCodigoBarras;
class TDados;

// The lot filling of the exit's lines from traceability labels ("Seleção de Produtos",
// "Alterar"): a label ("R" and an entry line's sequence) gives its lot, expiry and code to the
// first line of its product that has no lot yet; a label that covers fewer units than the line
// splits it, the rest going to a new line of the same product. Lines are written through the
// exit's own datasets and rules.
//
//   TCodigoBarras1 c(saida, dados);
//   c.meutipo = "S";
//   c.Alterar("R120", 2);          // a 5-unit line becomes 2 units with the lot, plus 3 units
class TCodigoBarras1 : public QObject {
    Q_OBJECT
public:
    TCodigoBarras1(TCad_Saida &saida, TDados &dados, QObject *parent = nullptr);
    ~TCodigoBarras1() override;

    // "S": the exit's lines; anything else ("P", the kit tab) makes "Alterar" do nothing.
    QString meutipo;

    // "Alterar" with the box's reading and the units the label covers; a refusal is thrown.
    void Alterar(const QString &leitura, int quantidade);

    struct Dica {
        QString texto;
        // A label's line was found: its quantity, for the quantity box and its maximum.
        std::optional<int> quantidadeLinha;
    };
    Dica DicaDaLeitura(const QString &leitura);

private:
    TCad_Saida &m_saida;
    TCodigoBarras *m_produtos = nullptr;
    struct Etiqueta {
        QString lote;
        QDate validade;
        QString codigo;
    };
    // Steps shared by "Alterar" and the hint: the label's entry line, and the exit's line it
    // fills left under Saida2's cursor.
    Etiqueta localiza(const QString &leitura);
};
