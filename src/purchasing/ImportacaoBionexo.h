#pragma once

#include "data/Decimal.h"
#include "purchasing/RespostaBionexo.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class TCad_Pedido;
class TDados;

// The marketplace's files read into the quotation shown: answers and orders become supplier
// quotes of its items (one per supplier and item: a file read again updates them) (written through the screen's quote list, so its rules and defaults
// apply), supplier files and lists register the suppliers not yet known, and an order file
// sets the winning supplier, authorised quantity and price of its items.
//
// Tax numbers are always bound, never pasted into a statement. A block of a file whose closing
// line is missing, or an answer whose price divisor is zero, is skipped with a message naming
// it instead of ending the import; a file of the "F" or "N" format that is not well-formed XML
// is refused before anything is written. Numbers are read in the program's format (decimal comma);
// one that is not a number ends the import with a message, the rows saved before staying.
//
//   ImportacaoBionexo imp(cotacao, dados);
//   imp.ImportarXMLBionexo(arquivo);              // the format of BIONEXOXTR
class ImportacaoBionexo {
public:
    ImportacaoBionexo(TCad_Pedido &cotacao, TDados &dados);

    // Company parameter BIONEXOXTR, upper case; tests may change it.
    QString BionexoXtr;

    // The commands: each asks for the file ("Arquivo XML|*.xml") and does nothing when the
    // choice is cancelled.
    void ImportarXMLBionexo();
    void ImportarXMLSintese();
    void ImportarXMLFornecedor();
    void ImportarFornecedorBionexo();

    // The same on a file already chosen.
    void ImportarXMLBionexo(const QString &arquivo);
    void ImportarXMLSintese(const QString &arquivo);
    void ImportarXMLFornecedor(const QString &arquivo);
    // The number of suppliers registered.
    int ImportarFornecedorBionexo(const QString &arquivo);

    // The rows of the last answer file read in the "N" format (the tab "Arquivo Bionexo").
    RespostaBionexo Resposta;

    // The text lines of a file: a byte-order mark selects UTF-8 or UTF-16, otherwise the bytes
    // are Windows-1252.
    static QStringList LeLinhas(const QString &arquivo);
    // The text between the line's first ">" and the next "<".
    static QString Valor(const QString &linha);
    // A number in the program's format: digits with an optional decimal comma and sign.
    static std::optional<Decimal> Numero(const QString &texto);

    // Registers a supplier found in a marketplace file with these columns (NOME, FANTASIA, CGC,
    // PEDIDOMIN, TIPOPESSOA) and returns its code. The program sets it to the partner register,
    // which also writes the finance copy; unset, the quotation screen's own supplier dataset
    // writes the stock row.
    static inline std::function<qint64(const QVariantMap &colunas)> CriaFornecedor;

private:
    void formatoOrdem(const QStringList &l);
    void formatoResposta(const QString &arquivo);
    void formatoFornecedoresItens(const QStringList &l);
    void arquivoFornecedores(const QStringList &l);
    void arquivoOrdem(const QStringList &l);
    // The supplier of a tax number of 14 digits, bound as a parameter; 0 when unknown.
    qint64 fornecedor(const QString &cnpj) const;
    // The quotation's item with this product code, made current; false when none.
    bool localizaItem(const char *campo, const QString &codigo);
    struct Cotacao {
        qint64 fornecedor = 0;
        std::optional<QString> referencia, apr;
        std::optional<Decimal> qtde;
        Decimal preco;
    };
    // The supplier's quote of the current item in this quotation, saved through the quote list:
    // updated when the supplier has one already, else a new one.
    void gravaCotacao(const Cotacao &c);
    qint64 criaFornecedor(const QVariantMap &colunas);
    Decimal numero(const QString &texto) const;
    QString escolheArquivo() const;

    TCad_Pedido &m_cot;
    TDados &m_dados;
};
