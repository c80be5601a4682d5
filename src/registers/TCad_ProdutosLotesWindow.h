#pragma once

#include <QWidget>

class DBGrid;
class QCheckBox;
class TCad_Produtos;

// The product register's page "Pacotes-Lote/Validade": the product's open batches in the
// running stock and the kits that contain it, read while the page shows (mostra()).
class TCad_ProdutosLotesWindow : public QWidget {
    Q_OBJECT
public:
    TCad_ProdutosLotesWindow(TCad_Produtos &logica, QWidget *parent);

    void mostra(bool visivel);
    DBGrid *lotes() const { return m_lotes; }
    DBGrid *pacotes() const { return m_pacotes; }
    QCheckBox *somenteComSaldo() const { return m_somenteComSaldo; }

private:
    TCad_Produtos &m_logica;
    QCheckBox *m_somenteComSaldo;
    DBGrid *m_lotes;
    DBGrid *m_pacotes;
};
