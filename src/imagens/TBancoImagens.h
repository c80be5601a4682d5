#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>

class ImageStore;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QMenu;
class QPdfDocument;
class QPdfView;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;
class QToolButton;
class TCheckDBGrid;
class Transaction;
struct ReportDocument;

// The image bank frame: the documents of the host screen's current record (rows of IMAGENS
// chosen by one to three owner keys), with the list, the current document (a picture, a PDF
// page view or the file type's icon), the thumbnail page, the notes, and the buttons that
// include, delete, confirm, import a file and print. The rules live in ImageStore; the frame
// only shows its state. Owned by the host page; one frame per host page for the screen's life.
//
// Hosts choose the documents each time their page is shown:
//
//   TBancoImagens *f = TBancoImagens::naPagina(pagina);
//   f->abre({"EST1" + entrada, "PC1" + pedido}, ImageStore::linhaDasChaves(2));
class TBancoImagens : public QWidget {
    Q_OBJECT
public:
    // On this installation's images database unless a transaction is given.
    explicit TBancoImagens(QWidget *parent = nullptr, Transaction *TransImagens = nullptr);
    ~TBancoImagens() override;

    // The frame inside `pagina`, created there on first call (filling the page).
    static TBancoImagens *naPagina(QWidget *pagina);

    ImageStore &logica() const { return *m_logica; }

    // Host contract: closes the list, sets its "where" line and keys and opens it.
    void abre(const QStringList &chaves, const QString &linhaWhere = {});
    void fecha();
    // Another installation's images database (closes the list).
    void setTransaction(Transaction &tr);
    // The grid's columns (DATA, NOME, CODIGO by default; CODIGO is the "Selecionar" box).
    void setColunas(const QStringList &campos);

    // ---- handlers hosts and tests may call
    void FrameEnter();
    void IncluirClick();
    void ExcluirClick();
    void ConfirmarClick();
    void NaoConfirmarClick();
    void ArquivoClick(const QString &arquivo = {});
    void ImpressoraClick();
    // The print as ImpressoraClick sets it up, laid out without showing it.
    ReportDocument preparaImpressao();
    void TelaCheiaClick();
    void ExpandirClick();
    void CopiarClick();
    // One page of the workstation's scanner into the current row.
    void ScannerClick();
    // "Fotografar": the webcam window, shown again for the next photograph while its "Manter a
    // tela aberta" is ticked; the list then stands on the photograph.
    void BotaoCameraClick();
    // The webcam window the frame uses; the run's one when not set (tests give their own).
    class TFotografar *fotografar = nullptr;
    // "Copiar Mem." and "Colar": the clipboard's picture into the current row.
    void ColarClick();
    // "Importar Imagens": every TIFF and JPEG file of the user.ini folder as new rows.
    void ImportarImagensClick(const QString &pasta = {});
    // The picture menu's output items (only while browsing).
    void AbrirArquivoClick(bool imprimir = false);
    void EnviarEmailClick();
    void ExportarArquivoClick();
    void ExportarTudoClick();
    void LimparClick();
    // The picture menu as it stands for the current state (shown on the picture and the
    // column of small buttons).
    QMenu *menuFigura() const { return m_menuFigura; }
    // The grid's menu of document kinds; its identity and photograph items file the row under
    // the patient of the current account and are enabled only while there is one.
    QMenu *menuDocumentos() const { return m_menuDocumentos; }

    // ---- what the frame shows
    QImage figuraAtual() const { return m_figura; }
    bool mostrandoPdf() const;
    QPdfDocument *documentoPdf() const { return m_pdf; }
    QTabWidget *paginas() const { return m_paginas; }
    QWidget *PainelImagens() const { return m_painelImagens; }
    TCheckDBGrid *grade() const { return m_grade; }
    QAbstractButton *botao(const QString &nome) const;
    QString Estado() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void criaTela();
    QWidget *criaBarraConfirmacao();
    QWidget *criaBotoesPequenos();
    QWidget *criaBarraInferior();
    void criaMenuDocumentos();
    void criaMenuFigura();
    void menuDocumento(const QString &legenda, bool identidade, bool importa);
    void atualizaEstado();
    void mostraAtual();
    void mostraFotografia();
    // Runs `acao` with the display held: the list may pass many rows meanwhile.
    void semMostrar(const std::function<void()> &acao);
    void ObtemImagem();
    void mostraFigura();
    void abrePdf(const QString &caminho);
    void mudouPagina(int indice);
    void montaMiniaturas();
    void liberaMiniaturas();
    void mostraPaineis(bool visiveis);

    ImageStore *m_logica;
    TCheckDBGrid *m_grade = nullptr;
    QWidget *m_esquerda = nullptr;
    QWidget *m_barraConfirmacao = nullptr;
    QWidget *m_barraInferior = nullptr;
    QLabel *m_estado = nullptr;
    QTabWidget *m_paginas = nullptr;
    QScrollArea *m_rolagem = nullptr;
    QLabel *m_foto = nullptr;
    QPdfDocument *m_pdf = nullptr;
    QPdfView *m_panelPdf = nullptr;
    QScrollArea *m_rolagemMiniaturas = nullptr;
    QWidget *m_painelImagens = nullptr;
    QPlainTextEdit *m_observacoes = nullptr;
    QWidget *m_observacoesPagina = nullptr;
    QToolButton *m_impressora = nullptr;
    QMenu *m_menuFigura = nullptr;
    QMenu *m_menuDocumentos = nullptr;
    QCheckBox *m_paisagem = nullptr;
    QCheckBox *m_redimensiona = nullptr;
    QCheckBox *m_cabecalho = nullptr;
    class FieldBinder *m_binder = nullptr;
    QImage m_figura;
    QString m_pdfAberto;
    bool m_esticada = true;
    bool m_telaCheia = false;
    bool m_suspenso = false;
    bool m_escaneando = false;
    bool m_primeiraEntrada = true;
};
