#pragma once

#include "documento/DocumentoWindow.h"

#include <functional>
#include <optional>
#include <utility>

class BarraCadastro;
class FieldBinder;
class GradeDocumentoWindow;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TCad_PV;

// The request screen: one product request (its data, the attendance it is for, its items,
// kits and observation) over the register toolbar, and the tab of earlier requests. Rules live
// in TCad_PV. The menu sets the property "Tag" (1: the other installation's requests) before
// it calls prepara(), which binds the screen to the right stock database.
class TCad_PVWindow : public DocumentoWindow {
    Q_OBJECT
public:
    explicit TCad_PVWindow(QWidget *parent = nullptr);
    TCad_PV *logica() const { return m_logica; }

    // Set by the program: the kit lookup with its count box (kit, count), and the window of a
    // product's generic equivalents.
    static inline std::function<std::optional<std::pair<qint64, int>>(QWidget *dono)> escolheKit;
    static inline std::function<void(QWidget *dono, qint64 produto)> mostraGenericos;

    // Builds (or rebuilds, when the menu switched its Tag) the screen on its stock database.
    void prepara();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void monta();
    QWidget *montaPedido(QWidget *pai);
    // The tab of earlier requests (TCad_PVListaWindow.cpp).
    QWidget *montaLista(QWidget *pai);
    void mostraEstado() override;
    void mostraDados() override;
    void aoIncluir() override;
    // The active cost centres by name, read again each time the screen is activated.
    void carregaCentrosCusto();
    bool pedidoGravado();
    void escolhe(const QString &tipo, const QString &campo);
    // Item and kit lines beyond the shared grid keys (TCad_PVItensWindow.cpp).
    void instalaLinhas();
    bool teclaItens(QKeyEvent *e);
    bool teclaKits(QKeyEvent *e);
    // The product lookup; true when a product was given to the line.
    bool escolheProduto(const QString &inicio);
    void escolheKitDaLinha(const QString &inicio);
    void incluiKit();
    void mostraColunasSaldo();
    // The tabs "Prescrição Médica" and "Aprazamento" (TCad_PVPrescricaoWindow.cpp).
    void instalaPrescricao();

    TCad_PV *m_logica = nullptr;
    QWidget *m_conteudo = nullptr;
    int m_tag = -1;
    FieldBinder *m_binder = nullptr;
    BarraCadastro *m_barra = nullptr;
    QTabWidget *m_paginas = nullptr;
    QTabWidget *m_itens = nullptr;
    GradeDocumentoWindow *m_gradeItens = nullptr;
    GradeDocumentoWindow *m_gradeKits = nullptr;
    QGroupBox *m_atendimento = nullptr;
    QLineEdit *m_codigoInt = nullptr;
    QLineEdit *m_ccusto = nullptr;
    QDateEdit *m_data = nullptr;
    QComboBox *m_nomesCCusto = nullptr;
    QComboBox *m_estoques = nullptr;
    QLineEdit *m_estoque = nullptr;
    QComboBox *m_tipo = nullptr;
    QComboBox *m_tratamentos = nullptr;
    QCheckBox *m_dispensado = nullptr;
    QPushButton *m_buscaPaciente = nullptr;
    QPushButton *m_buscaMapa = nullptr;
    QPushButton *m_irPara = nullptr;
    QPushButton *m_auditoria = nullptr;
    QLabel *m_dadosAtendimento = nullptr;
    QPushButton *m_reposicao = nullptr;
    bool m_mostrando = false;
};
