#pragma once

#include <QString>

#include <functional>

class Dataset;
class Transaction;

// The files of an entry for the system that reads the hospital's purchases: the supplier's
// electronic invoice ("XML NF") and the municipal service-invoice batch ("XML NFS"). It reads
// the header shown and the entry's rows and writes the file; it changes nothing in the
// database: the screen saves its pending line before and marks the entry exported after.
// Lives for one export.
//
//   XmlEntrada xml(tr, entrada.Entra1);
//   xml.checaRateio(numero, mostraPagina);
//   XmlEntrada::grava(xml.NotaFiscal(numero));
class XmlEntrada {
public:
    XmlEntrada(Transaction &tr, const Dataset &cabecalho);

    struct Arquivo {
        QString nome;
        QString conteudo;
    };

    // The folder the files go to: config.ini [entrada] xml_compras when set (the installation's
    // shared folder), else pastaxml, else zelvaro/xml beside the working folder.
    static QString Pasta();
    // A purchase whose company requires the apportionment (its first row's cost centre, and
    // nature of operation) is refused without it; `mostraPagina` shows its page first.
    void checaRateio(qint64 numero, const std::function<void(const QString &pagina)> &mostraPagina) const;
    // Refused when the entry has no products, or no services.
    Arquivo NotaFiscal(qint64 numero) const;
    Arquivo NotaServico(qint64 numero) const;
    // Into Pasta(); refused when the folder is missing or the file cannot be written whole.
    static void grava(const Arquivo &arquivo);

private:
    Transaction &m_tr;
    const Dataset &m_cabecalho;
};
