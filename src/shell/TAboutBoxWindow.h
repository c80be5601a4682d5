#pragma once

#include "shell/TAboutBox.h"

#include <QDialog>

class QLabel;
class QTabWidget;
class QTableWidget;
class QTimer;
class TPrincipal;

// The About box: a borderless, centred window with rounded corners showing the program's
// identity, the maker's data and, on the page "Banco de Dados...", the state of the database
// connections read each time it is shown. "Fechar" rolls the window up before closing it.
// Created once by the main window, which keeps it and shows it modally.
class TAboutBoxWindow : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBoxWindow(const TPrincipal &principal, QWidget *parent = nullptr);

    static constexpr int Largura = 548;
    static constexpr int Altura = 491;

    // "Fechar": shrinks the window 10 pixels at a time, then closes it.
    void Panel5Click();

    QTableWidget *Grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();
    void recolhe();

    TAboutBox m_logica;
    QTabWidget *m_paginas = nullptr;
    QTableWidget *m_grid = nullptr;
    QLabel *m_webSite = nullptr;
    QLabel *m_email = nullptr;
    QTimer *m_recolhe = nullptr;
};
