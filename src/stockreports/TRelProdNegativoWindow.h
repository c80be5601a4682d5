#pragma once

#include <QWidget>

#include <memory>

class TRelProdNegativo;

// Holds the negative-balance report for the main menu, which keeps this widget for the run;
// mostra() previews the report for this copy's stock at every click.
class TRelProdNegativoWindow : public QWidget {
    Q_OBJECT
public:
    explicit TRelProdNegativoWindow(QWidget *parent = nullptr);
    ~TRelProdNegativoWindow() override;

    TRelProdNegativo &relatorio() const { return *m_relatorio; }
    void mostra();

private:
    std::unique_ptr<TRelProdNegativo> m_relatorio;
};
