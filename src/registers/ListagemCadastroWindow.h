#pragma once

#include "registers/ListagemCadastro.h"

#include <QWidget>

#include <functional>
#include <memory>

// A listing that the main menu opens by itself: kept for the run (the menu keeps the widget),
// it chooses its rows (`seleciona`, which may ask) and opens its preview at every click.
class ListagemCadastroWindow : public QWidget {
    Q_OBJECT
public:
    ListagemCadastroWindow(std::unique_ptr<ListagemCadastro> listagem,
                           std::function<void(ListagemCadastro &)> seleciona, QWidget *parent = nullptr);
    ~ListagemCadastroWindow() override;

    ListagemCadastro &listagem() const { return *m_listagem; }
    void mostra();

private:
    std::unique_ptr<ListagemCadastro> m_listagem;
    std::function<void(ListagemCadastro &)> m_seleciona;
};
