#pragma once

#include <QWidget>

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
};
