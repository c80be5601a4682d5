#pragma once

#include <functional>

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TBuscaLote;

// The window of the lot traceability search: the pages "Busca Por Etiqueta" and "Busca por
// Lote", each with its boxes, the button "Buscar", a header panel and the output memo
// (monospaced, so the listing's columns line up).
class TBuscaLoteWindow : public QWidget {
    Q_OBJECT
public:
    explicit TBuscaLoteWindow(QWidget *parent, TBuscaLote *logica = nullptr);

    TBuscaLote &logica() const { return *m_logica; }

private:
    void mostra();
    void executa(const std::function<void()> &acao);

    TBuscaLote *m_logica;
    QLineEdit *m_codigo, *m_lote, *m_produto;
    QLabel *m_painel1, *m_painel2;
    QPlainTextEdit *m_memo1, *m_memo2;
};

// Registers class "TBuscaLote" with the main menu.
void RegistraTelaBuscaLote();
