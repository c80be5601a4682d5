#pragma once

#include "documento/DocumentoWindow.h"

#include <QColor>

class BarraCadastro;
class CadastroManipulacao;
class DBGrid;
class QTabWidget;
class QVBoxLayout;

// The frame the compounding screens share: title, the toolbar's top buttons with the help
// button, the pages, and the bar of actions and status under them. Esc cancels the row of the
// grid that has the focus, or the main record; a click on a title of the main list sorts it.
class CadastroManipulacaoWindow : public DocumentoWindow {
    Q_OBJECT
public:
    // Takes `logica` as its child.
    CadastroManipulacaoWindow(CadastroManipulacao *logica, const QString &titulo, const QString &ajuda,
                              QWidget *parent);

protected:
    CadastroManipulacao &logicaBase() const { return m_logica; }
    QTabWidget *paginas() const { return m_paginas; }
    BarraCadastro *barra() const { return m_barra; }
    // The record's boxes, above the pages.
    void poeAcimaDasPaginas(QWidget *painel);
    // The compounded stock paints its grids' odd rows in its own colour and marks the sorted
    // column of its list; set before the grids are made.
    void pintaGradesCom(const QColor &cor)
    {
        m_corZebra = cor;
        m_marcaOrdem = true;
    }
    // Alternate rows in the screen's colours.
    void pinta(DBGrid *grade) const;
    // The main list, sortable by its titles and painted in alternate rows.
    DBGrid *listaPrincipal(QWidget *pai, const QStringList &colunas);
    // A grid of detail rows: Insert begins a row, Ctrl+Del deletes after asking, Enter saves.
    DBGrid *gradeDeLinhas(QWidget *pai, const QString &nome, const QStringList &colunas);
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CadastroManipulacao &m_logica;
    QVBoxLayout *m_layout = nullptr;
    QColor m_corZebra;
    bool m_marcaOrdem = false;
    QTabWidget *m_paginas = nullptr;
    BarraCadastro *m_barra = nullptr;
};
