#pragma once

#include "data/Dataset.h"
#include "ui/AcoesCadastro.h"

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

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

    // The logged user's code.
    static int usuario();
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
    // Imports a file into the current row, which must have a name: `fileName`, or the one the
    // user picks when empty. Its extension becomes EXTENSAO and a name of digits CODIGO;
    // pictures and PDF documents are posted, other files wait for confirmation. False when
    // nothing was imported.
    bool ArquivoClick(const QString &fileName = {});
    static const QString FiltroArquivo;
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
    // Writes the current row's data to `arquivo` in the work folder and returns its path.
    QString gravaArquivoTrabalho(const QString &arquivo) const;

    // ---- for screens without a frame
    // The stored picture named "ASSINATURA" of a user; empty when there is none.
    static QByteArray assinatura(Transaction &TransImagens, int usuario);
    // Appends a document under `tipo` for the logged user and commits; returns its NUMERO.
    static int anexa(Transaction &TransImagens, const QString &tipo, const QString &nome, const QString &extensao,
                     const QByteArray &dados);

    // The first `tamanho` characters of `texto`, padded with blanks.
    static QString LeftClip(const QString &texto, int tamanho);
    // A menu caption without its "&".
    static QString semAtalho(const QString &legenda);

signals:
    void estadoMudou();

private:
    void novaLinha();
    void antesDeGravar();
    void releEm(const QVariant &numero);
    void validaNome(Field &f);

    bool m_normalizando = false;
    QVariant m_numeroAposExcluir;
};
