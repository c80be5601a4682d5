#pragma once

#include "ui/ConsultaIncremental.h"

#include <QString>

#include <optional>
#include <vector>

// The name lookup of the D.E.F. view: at most 15 entries from the first description at or
// after the typed text, searched once the typing has rested for eleven timer ticks (Enter
// searches at the next tick). The grid keeps the number of rows of its first search; a later
// search writes from the top and leaves older rows below its own. The timer, its ticks and the
// changed-text flag are the lookups' own (ConsultaIncremental); `buscou` tells the dialog a
// search filled the rows.
class TConsultaDescDEF : public ConsultaIncremental {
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
    // The search box's text changed (typed, or set by the arrows).
    void w_BuscaChange(const QString &texto = QString());
    // A key pressed in the search box; Enter makes the next tick search.
    void w_BuscaKeyPress(bool enter);
    // One tick of the search timer with the box's text; true when it searched.
    bool Timer1Timer(const QString &texto);
    void Timer1Timer() override { Timer1Timer(m_texto); }
    // Down and up arrows: the next or previous entry of the last search, whose description
    // goes into the box (empty when there is none).
    QString Desce();
    QString Sobe();
    // The code of grid row `linha`; an empty cell shows the conversion error and gives none.
    std::optional<int> Codigo(int linha) const;

    void Busca(const QString &texto);

    std::vector<Linha> Linhas;

signals:
    void buscou();

private:
    void consulta(const QString &condicao, const QString &texto);

    std::vector<Linha> m_resultado;
    int m_posicao = 0;
    QString m_texto;
};
