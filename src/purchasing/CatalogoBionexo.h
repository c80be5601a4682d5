#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TDados;

// The product catalogue for the marketplace, read from the stock database and never changing
// it: the catalogue document, kept on disk and posted to the marketplace's SOAP service
// (operation "post"), and the workbook of the active products with their consumption and last
// purchase, for an upload by hand.
//
// The service's address, namespace and account are installation settings of config.ini
// [bionexo] (`endereco`, `namespace`, `login`, `senha`); the program carries no account of
// its own, and without them the catalogue is only written to disk.
//
//   CatalogoBionexo cat(dados);
//   cat.ExportaXMLProdutosBioNexo();              // the reply, then where the copy is
class CatalogoBionexo {
public:
    explicit CatalogoBionexo(TDados &dados);

    QString Endereco, Namespace, Login, Senha;
    // The folder above the working folder, where the copy (under "zelvaro") and the workbook go.
    QString PastaBase;

    // The catalogue document, line by line, values escaped.
    QStringList Documento() const;
    QString ArquivoCatalogo() const;
    // The SOAP request of operation "post" carrying `xml`.
    QByteArray Envelope(const QString &xml) const;
    // The text of the service's reply (the operation's return), or its fault as a refusal.
    static QString TextoResposta(const QByteArray &corpo);

    void ExportaXMLProdutosBioNexo();

    // The workbook's header row and product rows.
    QList<QVariantList> Planilha() const;
    QString ArquivoPlanilha() const;
    void ExportaExcelProdutosBioNexo();

private:
    TDados &m_dados;
};
