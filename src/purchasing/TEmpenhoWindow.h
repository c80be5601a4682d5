#pragma once

#include "documento/DocumentoWindow.h"

#include <QStringList>

#include <functional>
#include <memory>

class CabecalhoDocumentoWindow;
class DBGrid;
class GradeDocumentoWindow;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDados;
class TEmpenho;
class TListaEmpenho;

// The commitment screen ("Empenho"): the header with its lines, the list of commitments with
// its filters, status actions and signatures, and the documents page. Rules live in TEmpenho.
// No menu item opens it: the commitment generation of the budget analysis opens it through
// abre() while it writes a commitment, and frees it through libera() after the note.
class TEmpenhoWindow : public DocumentoWindow {
    Q_OBJECT
public:
    explicit TEmpenhoWindow(QWidget *parent = nullptr);
    ~TEmpenhoWindow() override;
    TEmpenho *logica() const { return m_logica; }

    // Opens the screen maximised on commitment `empenho` (the newest when 0 or not found): a
    // child window of the main window `dono` belongs to, freed with `dono`; a window of its own
    // where there is no main window.
    static TEmpenhoWindow *abre(QWidget *dono, qint64 empenho = 0);
    // Frees a screen abre() opened, with its child-window frame.
    static void libera(TEmpenhoWindow *tela);
    // The commitment note of `empenho` in the preview.
    static void imprimeNota(TDados &dados, QWidget *dono, qint64 empenho);

    // Set by the program at start-up: the image bank's frame on the "Documentos" page.
    static inline std::function<void(QWidget *pagina, const QStringList &tipos)> mostraDocumentos;
    static inline std::function<void(QWidget *pagina)> fechaDocumentos;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QWidget *montaEmpenho(QWidget *pai);
    QWidget *montaLista(QWidget *pai);
    void mostraEstado() override;
    void aoIncluir() override;
    void imprimeLista();

    TEmpenho *m_logica = nullptr;
    TDados &m_dados;
    std::unique_ptr<TListaEmpenho> m_relLista;
    QTabWidget *m_abas = nullptr;
    CabecalhoDocumentoWindow *m_cabecalho = nullptr;
    GradeDocumentoWindow *m_linhas = nullptr;
    DBGrid *m_lista = nullptr;
    QLabel *m_estado = nullptr;
    QDateEdit *m_de = nullptr, *m_ate = nullptr;
    QComboBox *m_status = nullptr;
    QLineEdit *m_contrato = nullptr;
    QCheckBox *m_filtraFornecedor = nullptr, *m_filtraDepto = nullptr;
    QLineEdit *m_fornecedor = nullptr, *m_depto = nullptr;
    QPushButton *m_assina[3] = {};
};
