#pragma once

#include "ui/TFormPadrao.h"

#include <QWidget>

class BarraCadastro;
class DBGrid;
class FieldBinder;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

// The window of a generic register (TFormPadrao): the top panel with "Código" and the
// read-only code box `DBCodigo`, go-to-code, search-by-name, audit and shortcut-keys buttons;
// the pages `PC_Principal` ("Cadastro" for the descendant's controls, "Listagem" with the list
// grid, "Imagens", "Mapa"); the register toolbar at the bottom. The descendant window builds
// its controls on tsCadastro(), binds them with binder() and calls CarregaForm(). Takes
// ownership of the logic. Closing frees it; a refused access closes it at once.
//
//   auto *w = new TFormPadraoWindow(new TConsultaDef(tr), dono);
//   w->binder().bind(descricao, "DESCRICAO");
//   w->CarregaForm();
class TFormPadraoWindow : public QWidget {
    Q_OBJECT
public:
    explicit TFormPadraoWindow(TFormPadrao *logica, QWidget *parent = nullptr);
    ~TFormPadraoWindow() override;

    TFormPadrao &logica() const { return *m_logica; }
    FieldBinder &binder() const { return *m_binder; }
    QWidget *tsCadastro() const { return m_tsCadastro; }
    BarraCadastro *barra() const { return m_barra; }
    DBGrid *DBGridListagem() const { return m_lista; }
    QLineEdit *DBCodigo() const { return m_codigo; }
    QTabWidget *PC_Principal() const { return m_paginas; }

    // The logic's CarregaForm, then the pages and buttons its settings show.
    void CarregaForm();

    // What the image and map pages show until their frames exist: they receive the image key
    // and the address (street, number, district, city, state, postal code) of the record.
    static inline std::function<void(QWidget *pagina, const QString &chave)> mostraImagens;
    static inline std::function<void(QWidget *pagina, const QStringList &endereco)> mostraMapa;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fecha();
    void paginaMudou(int indice);

    TFormPadrao *m_logica;
    FieldBinder *m_binder;
    BarraCadastro *m_barra;
    QLineEdit *m_codigo;
    QToolButton *m_ajuda;
    QTabWidget *m_paginas;
    QWidget *m_tsCadastro, *m_tsListagem, *m_tsImagens, *m_tsMapa;
    DBGrid *m_lista;
    bool m_carregando = false;
    bool m_carregado = false;
};
