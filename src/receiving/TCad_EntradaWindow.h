#pragma once

#include "documento/DocumentoWindow.h"

#include <QList>
#include <QStringList>

#include <functional>

class CabecalhoDocumentoWindow;
class FieldBinder;
class QComboBox;
class QLabel;
class QTabWidget;
class QLineEdit;
class QKeyEvent;
class TCad_Entrada;
class BarraCadastro;
class DBGrid;

// The stock-entry screen "Registro de Entrada de Produtos": the header fields of the entry,
// its lines below and the register toolbar. Widgets only; the rules are TCad_Entrada's.
class TCad_EntradaWindow : public DocumentoWindow {
    Q_OBJECT
public:
    explicit TCad_EntradaWindow(QWidget *parent = nullptr);
    ~TCad_EntradaWindow() override;

    TCad_Entrada *logica() const { return m_logica; }

    // Opens the label screen on the entry's lines (titles first) and stock; the program sets it
    // at start-up, so this folder does not include the labels screen.
    static inline std::function<void(QWidget *dono, const QString &estoque, const QList<QStringList> &linhas)>
        AbreEtiquetas;
    // Set by the program at start-up: prints the purchase order of the orders list.
    static inline std::function<void(QWidget *dono, qint64 pedido)> imprimePedidoCompra;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mostraDados() override;
    // A new entry is typed from its purchase order.
    void aoIncluir() override { foca(QStringLiteral("PEDIDO")); }

private:
    void foca(const QString &campo);
    // Closing, printing and unlocking (TCad_EntradaWindow.cpp, bottom).
    QWidget *criaFechamento();
    void criaParcelas(QTabWidget *internas);

    TCad_Entrada *m_logica = nullptr;
    FieldBinder *m_binder = nullptr;
    CabecalhoDocumentoWindow *m_cabecalho = nullptr;
    BarraCadastro *m_barra = nullptr;
    QComboBox *m_tipo = nullptr;
    QComboBox *m_destinacao = nullptr;
    QComboBox *m_motivoCompra = nullptr;
    QLabel *m_estoque = nullptr;
    QLabel *m_tipoTexto = nullptr;
    QLabel *m_nfExportada = nullptr;
    QLabel *m_expArquivo = nullptr;
    QLineEdit *m_pedido = nullptr;
    QLineEdit *m_pedido1 = nullptr;
    QLineEdit *m_fornecedor = nullptr;
    QTabWidget *m_paginas = nullptr;
    DBGrid *m_linhas = nullptr;
    bool m_ajustando = false;

    // Lines grid and the line tools (TCad_EntradaWindow.cpp, "lines grid" block).
    QWidget *criaGradeLinhas();
    bool teclaGrade(QKeyEvent *event);
    void botaoGrade(const QString &campo);
    QString colunaAtual() const;
};
