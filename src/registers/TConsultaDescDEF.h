#pragma once

#include "data/Transaction.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

// The name lookup of the D.E.F. view: at most 15 entries from the first description at or
// after the typed text, searched once the typing has rested for eleven timer ticks (Enter
// searches at the next tick). The grid keeps the number of rows of its first search; a later
// search writes from the top and leaves older rows below its own.
class TConsultaDescDEF : public QObject {
    Q_OBJECT
public:
    struct Linha {
        QString descricao, codigo, fabricante;
    };
    static constexpr int Maximo = 15;
    static constexpr int IntervaloTimer = 75;

    explicit TConsultaDescDEF(Transaction &tr, QObject *parent = nullptr);

    // The first search (descriptions from "A"), which fixes the number of rows.
    void FormCreate();
    void FormActivate();
    void w_BuscaChange();
    // A key pressed in the search box; Enter makes the next tick search.
    void w_BuscaKeyPress(bool enter);
    // One tick of the search timer with the box's text; true when it searched.
    bool Timer1Timer(const QString &texto);
    // Down and up arrows: the next or previous entry of the last search, whose description
    // goes into the box (empty when there is none).
    QString Desce();
    QString Sobe();
    // The code of grid row `linha`; an empty cell shows the conversion error and gives none.
    std::optional<int> Codigo(int linha) const;

    void Busca(const QString &texto);

    std::vector<Linha> Linhas;

private:
    void consulta(const QString &condicao, const QString &texto);

    Transaction *m_tr;
    std::vector<Linha> m_resultado;
    int m_posicao = 0;
    int m_tiques = 0;
    bool m_mudou = false;
};
