#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class AcoesCadastro;
class Dataset;
class QKeyEvent;

// What every header-and-lines window does the same way with its document: it shows the
// toolbar's state and the header's data again whenever either may have changed (the header's
// state, its current row, its contents; the toolbar's actions), and when a new document starts
// in a window on screen (or the one shown goes into edit) it moves to where that document is
// typed from. A window builds its header form, grids and pages, then calls ligaDocumento() and
// keeps only its own display. Its event filters on its own children go when it is destroyed,
// before QWidget deletes the children; a window whose Enter moves on as Tab does says so with
// enterComoTab.
//
//   class TCad_XWindow : public DocumentoWindow {
//       void mostraEstado() override;   // buttons enabled, state label
//       void mostraDados() override;    // what the header shows beyond its bound fields
//       void aoIncluir() override { m_ccusto->setFocus(); }
//   };
//   ...
//   ligaDocumento(logica.X1, logica.Acoes);
class DocumentoWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~DocumentoWindow() override;

    // What the user typed into the header or a line and has not saved (the header and the
    // datasets of the window's grids): the print action saves it before it prints, and closing
    // the window asks "Deseja Gravar Registro?" (Yes saves it, and a refusal keeps
    // the window open; No lets it go; Cancel keeps the window), so nothing typed is lost
    // without a word. True when the window may close.
    bool liberaDigitado();
    // Saves what was typed and not saved, the header first; a refusal ends the caller's action.
    void gravaDigitado();
    static const QString PerguntaDigitado;

protected:
    // `acoes` may be null: a window whose toolbar tells it nothing beyond the header's state.
    void ligaDocumento(Dataset &cabecalho, AcoesCadastro *acoes);

    virtual void mostraEstado() {}
    virtual void mostraDados() {}
    // A new document has started in the window on screen, after mostraEstado and mostraDados:
    // the page it shows, the control that takes the focus.
    virtual void aoIncluir() {}
    // The document shown went into edit in the window on screen, likewise.
    virtual void aoAlterar() {}

    // Enter (or Return) that no control took moves on to the next control, as Tab does.
    bool enterComoTab = false;
    void keyPressEvent(QKeyEvent *e) override;

private:
    friend class GuardaDigitado;
    // The datasets of the header and the grids holding a typed, unsaved record, header first.
    std::vector<Dataset *> pendentes() const;
    void embrulhaImpressao();
    Dataset *m_cabecalho = nullptr;
    AcoesCadastro *m_acoes = nullptr;
    bool m_impressaoEmbrulhada = false;
};
