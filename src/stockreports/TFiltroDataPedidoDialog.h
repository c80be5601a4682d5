#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TFiltroDataPedido;

// The window of the request listing's filter: the stock (for users with the right), the
// period, the cost-centre range and " Usuário que Fez o Pedido " (code, pick, "Todos");
// "&Tela", "&Impressora", "&Fechar".
class TFiltroDataPedidoDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroDataPedidoDialog(TFiltroDataPedido &logica, QWidget *parent);

    TFiltroDataPedido &filtro() const { return m_filtro; }

protected:
    void atualizaProprios() override;

private:
    TFiltroDataPedido &m_filtro;
    QLineEdit *m_codigo = nullptr;
    QComboBox *m_usuario = nullptr;
    QCheckBox *m_todos = nullptr;
    std::vector<ItemLookup> m_itens;
};
