#pragma once

#include "data/Dataset.h"
#include "ui/ConsultaIncremental.h"
#include "data/Query.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class Transaction;

// The product lookup by cost centre: a grid of products (name, number) with the product's
// balance at every cost centre that moves stock, one call of PRODUTOCENTRODECUSTO per cell.
// The cost-centre columns are read once, when the lookup is created, and kept for the run.
// A start-at search over active products on a 75 ms timer; the typed text is bound.
//
//   TConsultaMatMedCC c(sgbd.TransZelva());
//   if (c.exibeModal() == 1)
//       numero = c.Numero();
class TConsultaMatMedCC : public ConsultaIncremental {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer = 75;

    explicit TConsultaMatMedCC(Transaction &TransZelva, QObject *parent = nullptr);

    QString TeclaInicial;
    std::function<int()> exibeModal;
    int ShowModal();

    // The grid: row 0 the titles, then one row per product found.
    const QList<QStringList> &Grid() const { return m_grid; }
    int linhaSelecionada = 1;
    // The product of the selected row; nothing when the row holds no number.
    std::optional<qlonglong> Numero() const;

    void FormActivate();
    void w_BuscaChange(const QString &texto);
    bool w_BuscaKeyPress(QChar tecla);
    void w_BuscaKeyDown(bool paraCima);
    void Timer1Timer() override;
    void FormClose();

    Dataset Query2;
    Query Saldos;

signals:
    void gradeMudou();
    void textoBuscaDefinido(const QString &texto);

private:
    void preencheGrade();

    QString m_texto;
    QList<qlonglong> m_ccustos;
    QStringList m_titulos;
    QList<QStringList> m_grid;
};
