#pragma once

#include "receiving/LeitorNFe.h"

#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>

class Query;
class TCad_Entrada;
class Transaction;

// "Importador de NFe": a supplier's electronic invoice (NF-e XML) becomes a stock entry. The
// file is read into three record sets (LeitorNFe) that the window shows on its tabs; the
// import checks the recipient and the access key, registers the issuer and, when the user
// agrees, unknown products, and writes the entry through the entry screen's own datasets and
// rules (a TCad_Entrada the importer owns). QtCore only; TImportaNFeWindow shows it.
//
// The import takes the entry screen's right to include an entry. The entry (header, lines,
// instalments) is written all or nothing: a line the entry rules refuse, or no line at all (every
// unknown product declined), leaves no entry behind, so the same file can be imported again.
// The supplier and the products registered on the way are committed on their own. A file whose
// key an entry already holds is read only up to its first item.
//
//   TImportaNFe nfe(sgbd.TransZelva());
//   nfe.FormCreate();
//   nfe.AbreArquivo("/tmp/nota.xml");
//   nfe.ImportarNfeClick();
class TImportaNFe : public QObject {
    Q_OBJECT
public:
    explicit TImportaNFe(Transaction &trZelva, QObject *parent = nullptr);
    // On the running system's stock database.
    explicit TImportaNFe(QObject *parent);
    ~TImportaNFe() override;

    static constexpr const char *Titulo = "Importador de NFe";

    void FormCreate();

    // "Grupo ao Incluir Produtos" (the class, CLASSES.CLASSE, products registered by the
    // import get) and "Sub-Grupo ao Incluir Produtos" (GRUPO1.A_GRUPO; shown only), with the
    // lists the boxes offer (code, name).
    QVariant GrupoInclusao;
    QVariant SubGrupoInclusao;
    QList<QPair<QVariant, QString>> Classes;
    QList<QPair<QVariant, QString>> Grupos;

    // The file opened and what it holds; EXISTE ("S"/"N") per item: some product has the
    // item's barcode.
    QString Arquivo;
    LeitorNFe::Nota Nota;
    QStringList EXISTE;
    bool ImportarHabilitado = false;

    // "Abrir Arquivo NF-e XML": asks the file, then AbreArquivo.
    void AbrirArquivoClick();
    // Reads the file; a file that is not an importable invoice is told and nothing is kept.
    bool AbreArquivo(const QString &caminho);
    // "Importar Nf-e".
    void ImportarNfeClick();
    // Double-click on the ICMS base total: products found by the items' codes get the
    // invoice's EAN and NCM where they have none.
    void vBCDblClick();

    // The entry the last import wrote (0 when none).
    qint64 EntradaImportada = 0;
    // Where imported files are kept: config.ini [entrada] pastanfeimportada, or nfe/importada
    // in the program's folder.
    static QString PastaImportadas();

signals:
    void mudou();

private:
    QString valor(const char *campo) const;
    // The number of the entry that holds this invoice key; empty when none.
    QString entradaDaChave(const QString &chave);
    // The number of the entry that holds the supplier's invoice number `nNF` already, when the
    // company does not take one invoice in several entries; empty otherwise.
    QString entradaDoNumero(const QString &nNF, qint64 clifor);
    // EXISTE read again for every item of the file.
    void marcaExistentes();
    // The registered supplier with the issuer's tax number; 0 when none.
    qint64 fornecedorDoEmitente(const LeitorNFe::Registro &nota);
    // That supplier, registered now when there is none.
    qint64 fornecedor();
    // The product an item names: its number, the brand its line takes, and whether it is to be
    // reactivated (inactive, without EAN and NCM).
    struct ProdutoDoItem {
        qint64 numero = 0;
        QString marca;
        bool ativar = false;
    };
    std::optional<ProdutoDoItem> produtoPorCodigoBarras(const QString &ean);
    std::optional<ProdutoDoItem> produtoDoItem(const LeitorNFe::Registro &item);
    void ativaProduto(qint64 produto, const LeitorNFe::Registro &item);
    qint64 importaEntrada(TCad_Entrada &e, qint64 clifor);
    void linha(TCad_Entrada &e, qint64 entrada, const ProdutoDoItem &produto, const LeitorNFe::Registro &item);
    bool arquiva();
    TCad_Entrada &entrada();

    Transaction &m_trZelva;
    // The registrations (supplier, products) commit on their own, apart from the entry.
    std::unique_ptr<Transaction> m_trCadastros;
    std::unique_ptr<TCad_Entrada> m_entrada;
    std::unique_ptr<Query> m_porCodigoBarras;
};
