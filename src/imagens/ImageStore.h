#pragma once

#include "data/Dataset.h"
#include "imagens/Scanner.h"
#include "ui/AcoesCadastro.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Transaction;

// The documents of the images database (table IMAGENS): every row is one document owned by
// the record its TIPO names (a kind prefix and the owner's key, "EST1" + entry number). This
// is the one store the program keeps documents in: the image bank frame shows and edits
// `Imag` through it, and screens that only need a list, an attached file or a user's
// signature use it without a frame.
//
// `Imag` selects by one to three owner keys given by position; new rows belong to the first
// key, the others only bring in the documents of related records. Every post and delete is
// committed at once (commit retaining) and the list is read again, standing on the same row.
// A refused name or delete changes nothing. Include, delete, the author columns (USER1/DATA1
// on insert, USER2/DATA2 on edit) and the status text are the register kit's (`Acoes`);
// only the logged user 1 may delete.
//
//   ImageStore store(*sgbd.TransImagens());
//   store.abre({"EST1" + entrada, "PC1" + pedido}, ImageStore::linhaDasChaves(2));
//   store.Imag.append();
//   store.Imag.fieldByName("NOME").setAsString("nota fiscal");
//   store.ArquivoClick("/tmp/nota.pdf");   // reads the file, sets EXTENSAO, posts
class ImageStore : public QObject {
    Q_OBJECT
public:
    explicit ImageStore(Transaction &TransImagens, QObject *parent = nullptr);

    Dataset Imag;
    AcoesCadastro Acoes;

    // The selection line of `n` owner keys (parameters tipo, tipo1, tipo2).
    static QString linhaDasChaves(int n);
    // Closes `Imag`, sets its "where" line (the designed one when empty) and its parameters,
    // in order, to `chaves`, and opens it.
    void abre(const QStringList &chaves, const QString &linhaWhere = {});
    // Points `Imag` at another installation's images database (closed until abre()).
    void setTransaction(Transaction &tr);
    // The value of the first selection parameter: the owner key new rows take.
    QString primeiraChave() const;

    // The running program's images connection; throws when the installation has none.
    static Transaction &transacaoDoPrograma();
    // The logged user's code.
    static int usuario();
    // The patient (CODIGOPAC) of the account the patient-care screens stand on (the central
    // data module's CPS1); empty when none is open.
    static QString codigoPacienteAtual();
    // Only user 1 deletes; read again at each abre(), so a frame kept across logins follows.
    void atualizaDireitos();

    // ---- name check
    // Plain letters for the accented ones of Portuguese and Spanish (others unchanged) and
    // outer blanks removed.
    static QString normalizaNome(const QString &nome);
    // The warning that refuses a (normalised) name, or empty when it is accepted.
    static QString recusaNome(const QString &nome);

    // ---- actions
    void IncluirClick();
    // Asks "Excluir Registro?" and deletes; only user 1 may, whatever the state was before.
    void ExcluirClick() { Acoes.executa(AcoesCadastro::Excluir); }
    void ConfirmarClick();
    void NaoConfirmarClick();
    // Loads a file into IMAGEM of the current row (editing a browsing row) and posts it.
    void CarregaFoto(const QString &fileName);
    // The bytes of a file being imported. A file above tamanhoMaximoArquivo() is refused (the
    // user told) before it is read; one that grows past it while being read, too.
    static QByteArray leArquivoImportado(const QString &fileName);
    // The largest file imported as a document: config.ini [imagens] tamanhomaximo, in MB
    // (TamanhoMaximoPadraoMB when missing or not above 0).
    static qint64 tamanhoMaximoArquivo();
    static constexpr int TamanhoMaximoPadraoMB = 100;
    // Imports a file into the current row, which must have a name: `fileName`, or the one the
    // user picks when empty. Its extension becomes EXTENSAO and a name of digits CODIGO;
    // pictures and PDF documents are posted, other files wait for confirmation. False when
    // nothing was imported.
    bool ArquivoClick(const QString &fileName = {});
    static const QString FiltroArquivo;
    // Puts a picture (the clipboard's, a scanned page) into the current row as JPEG data and
    // posts it; EXTENSAO is kept. False, changing nothing, for a null picture.
    bool ColaFigura(const QImage &figura);
    // Appends one row per TIFF and then per JPEG file of `pasta` ("PAGINA NÚMERO " and a
    // counter that goes on from the rows listed), each file removed once its row is committed.
    // An empty `pasta` takes user.ini [main] path, or the folder of a file the user picks.
    // Returns the number of files imported; shows the outcome.
    int ImportaPasta(const QString &pasta = {});
    // Scans one page into the current row, which must have a name, and posts it (EXTENSAO is
    // kept). The device is user.ini [SCANNER] Device when it answers, the only one, or the one
    // `escolhe` picks among several (nothing picked cancels). `ajusta` is the scanner's dialog:
    // it gets what the device offers, standing on the workstation's last settings, and gives
    // the settings of this scan (nothing: the scan is cancelled, silently); the settings given
    // are kept for the next scan. Without `ajusta` the last settings are used as they are.
    // False when nothing was scanned.
    using AjustaScanner = std::function<std::optional<AjustesScanner>(const QString &dispositivo, const OpcoesScanner &)>;
    bool ScannerClick(Scanner &scanner, const std::function<std::optional<QString>(const QStringList &)> &escolhe,
                      const AjustaScanner &ajusta = {});
    // The last settings of the workstation (user.ini [SCANNER]) that `opcoes` offers, over the
    // device's own.
    static AjustesScanner ajustesGuardados(const OpcoesScanner &opcoes);
    static void guardaAjustes(const AjustesScanner &ajustes);
    // True while ImportaPasta() walks its folder: the frame decodes nothing then.
    bool importando() const { return m_importando; }
    // Ticks (S) or clears (N) the selection mark of the row NUMERO and posts it.
    void marcaSelecao(int numero, bool marcado);

    // ---- state shown by the frame
    bool navegando() const { return Imag.state() == Dataset::State::Browse; }
    bool editando() const { return Imag.isEditing(); }
    bool podeExcluir() const { return Acoes.habilitada(AcoesCadastro::Excluir); }
    // "Incluindo...", "Editando..." or "Navegando...".
    QString Estado() const { return Acoes.estado(); }

    // ---- display rules by EXTENSAO
    static bool ehPdf(const QString &extensao);
    // The types the print button serves: empty, JPEG, JPG, BMP, image/jpeg.
    static bool ehFigura(const QString &extensao);
    // Office documents are shown as their icon at its own size.
    static bool semEsticar(const QString &extensao);
    // The file-type icon (0-9) of a type, -1 for none; thumbnails have no icon for RTF.
    static int indiceIcone(const QString &extensao, bool miniatura = false);
    // Where the n-th thumbnail (from 0) of the thumbnail page goes: four to a line.
    static QPoint posicaoMiniatura(int n);
    static constexpr int LarguraMiniatura = 300;
    static constexpr int AlturaMiniatura = 200;

    // ---- work files
    // The per-user folder that holds the files written to show or print documents (PDF pages,
    // TIFF pictures), created when missing. Never the program's folder, which a user may not
    // be allowed to write.
    static QString pastaTrabalho();
    // The current row's PDF file: written when missing, or always with `reescreve`.
    QString arquivoPdf(bool reescreve = false) const;
    // Writes the current row's data to `arquivo` in the work folder and returns its path. A
    // name that would lead out of the work folder is refused.
    QString gravaArquivoTrabalho(const QString &arquivo) const;
    // The current document written as `arquivo` into the folder "pdf" beside the program (made
    // when missing), where the outside mail sender takes the attachments of the mail queue.
    QString gravaAnexoEmail(const QString &arquivo) const;

    // ---- output (the row must be browsing; a row without a document is left alone)
    // `nome` with the characters no file name may hold made "_".
    static QString nomeDeArquivo(QString nome);
    // The file name a document is written under: NOME + "." + EXTENSAO ("PDF" for
    // "application/pdf", "jpg" for "image/jpeg", `semTipo` when EXTENSAO is empty). EXTENSAO
    // comes from whoever wrote the row: a type that is not letters and digits only is refused
    // (the user told), so that no stored type can lead the file into another folder.
    QString nomeArquivoDocumento(const QString &semTipo) const;
    // Writes the document to the work folder and hands it to the desktop to open (or print).
    bool AbrirArquivo(bool imprimir = false);
    // How documents reach the desktop; tests replace it. By default the system's opener, and
    // "lp" to print.
    static inline std::function<void(const QString &arquivo, bool imprimir)> abridorDocumentos;
    // Saves the document to `destino`, or to the file the user picks when empty.
    bool ExportarArquivo(const QString &destino = {});
    // Saves every document of the list into `pasta` (or the folder of a file the user picks),
    // each under its own file name; a later row of the same name replaces an earlier one.
    // Returns the number of files written.
    int ExportarTudo(const QString &pasta = {});
    // Empties the document of the current row and its type, and posts.
    void LimparConteudo();
    // Queues one message of the main database's outgoing-mail table (SERVIDOREMAIL) with the
    // current document attached, from the logged user's mail account. False when refused or
    // cancelled.
    bool EnviarPorEmail();
    // The HTML body of the queued message: the notes (escaped) and the company's notice.
    static QString corpoEmail(const QString &observacoes, const QString &razaoSocial);

    // ---- the general document frame: every document of the table, by group and owner key
    // Turns this store into the general frame's: its selection, no author stamp on edits,
    // new rows take the group and owner key of the search, names lose special characters.
    void modoGeral();
    bool geral() const { return m_geral; }
    // Lists the documents of group `tipo` (ARQUIVO) and owner key `subTipo` (TIPO, LIKE when it
    // holds "%"); either or both may be empty. Returns the owner key as the box shows it then
    // (without "%").
    QString BuscarGeral(const QString &tipo, const QString &subTipo);
    // The groups of the table, and the owner keys of one group.
    QStringList Tipos() const;
    QStringList Tipos1(const QString &tipo) const;
    // Sorts by a column of the list, the other way round on a second click; the search stays.
    void OrdenaPor(const QString &coluna);
    // The type a file gets in the general frame: its last three characters ("LSX" and "OCX"
    // made "XLSX" and "DOCX").
    static QString tipoGeral(const QString &fileName);
    // File import of the general frame: the type is always stored, CODIGO is left alone and
    // nothing but a picture is posted by itself.
    bool ArquivoGeral(const QString &fileName = {});
    // Sends the current row's print as PDF at once from the company's mail account; the PDF
    // is removed afterwards. `pdf` writes the print to the given file.
    void EnviaEmailGeral(const QString &destinatario, const QString &mensagem,
                         const std::function<void(const QString &pdf)> &pdf);
    // The general frame's audit text: who included the row and when, and who changed it last.
    QString auditoriaGeral() const;

    // ---- for screens without a frame
    // Encodes a webcam frame as JPEG of `qualidade` (1-100) in memory and appends it as the
    // photograph "FOTO" of owner `tipo` for the logged user, stamped with the moment, and
    // commits; returns its NUMERO. Safe on a worker thread while the owner of `TransImagens`
    // waits.
    static int gravaFotografia(Transaction &TransImagens, const QString &tipo, const QImage &quadro, int qualidade);
    // The stored picture named "ASSINATURA" of a user; empty when there is none.
    static QByteArray assinatura(Transaction &TransImagens, int usuario);
    // The first stored picture named `nome` of owner `tipo` ("medicos" + a professional's
    // code); empty when there is none.
    static QByteArray figura(Transaction &TransImagens, const QString &tipo, const QString &nome);
    // Appends a document under `tipo` for the logged user and commits; returns its NUMERO.
    static int anexa(Transaction &TransImagens, const QString &tipo, const QString &nome, const QString &extensao,
                     const QByteArray &dados);

    // The first `tamanho` characters of `texto`, padded with blanks.
    static QString LeftClip(const QString &texto, int tamanho);
    // A menu caption without its "&".
    static QString semAtalho(const QString &legenda);

signals:
    void estadoMudou();

protected:
    // The logged user's mail settings (USUARIOS of the main database), by column name.
    static QVariantMap contaDeEmail();

private:
    // `nome` inside `pasta`, cleaned; refused when it would lead out of it.
    static QString caminhoNaPasta(const QString &pasta, const QString &nome);
    void novaLinha();
    void antesDeGravar();
    void releEm(const QVariant &numero);
    void validaNome(Field &f);

    bool m_normalizando = false;
    bool m_importando = false;
    bool m_geral = false;
    QString m_tipoGeral;
    QString m_subTipoGeral;
    QVariant m_numeroAposExcluir;
};
