#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

class TDados;

// What the purchase order printout (TRelPC) decides before it lays anything out: the document
// title and headings by the order's kind and contents, the letterhead with the installation's
// overrides, the texts of a product line, the phone and tax-number formats, and the captions
// of the signature block by the company's signature model. QtCore only, so each rule is
// tested as a table without a page.
//
// The signers are read by their own statement (SignatarioDe); the logged user's record of the
// central data module is never moved to a signer and back.
namespace TRelPCDados {

inline const QString PedidoDeCompras = QStringLiteral("Pedido de Compras");

struct Titulos {
    QString titulo;
    // The delivery heading and the main data's heading.
    QString entrega = QStringLiteral("Local de Entrega");
    QString principal = QStringLiteral("Dados Principais do Pedido");
};
// `labelTituloPC`: the company parameter LabelTituloPC; `tituloChamador`: the title the caller
// set (the designed "Pedido/Orcamento de Compras" when empty).
Titulos TitulosDoDocumento(const QString &tipo, bool temProdutos, const QString &labelTituloPC,
                           const QString &tituloChamador);
// Prices and totals print only on a "P-Pedido".
bool ImprimePrecos(const QString &tipo);

// 14 digits as 2.3.3/4-2; a shorter text keeps what it has of each group.
QString FormataCNPJ(const QString &cnpj);
// "(" characters 2-3 ") " 4-7 "-" 8-11, the form the letterhead and the signature block use
// for phones stored with a leading zero.
QString FormataTelefone(const QString &telefone);
// The product's trimmed name, ", Lt. " and the lot when there is one, ", Val. " and the
// validity as dd/mm/yy when there is one.
QString TextoProduto(const QString &nome, const QString &lote, const QDate &validade);

struct Timbre {
    QString razao, cnpj, endereco, bairro, cep, cidade, email, telefone;
    QByteArray logo;
};
// The current company's letterhead: each *PedidoCompras company parameter that is set replaces
// the company's own value; the e-mail is EMAILPedidoCompras, else config.ini [main]
// emailcompras, else the company's EMAIL.
Timbre LeTimbre(TDados &dados);

struct Signatario {
    QString nome, email, telefone2, funcao;
    bool existe = false;
};
// A user of the main database by code (nothing for 0 or an unknown code).
Signatario SignatarioDe(TDados &dados, qint64 codigo);

// The signature block as it prints.
struct BlocoAssinatura {
    QString legendaEsquerda = QStringLiteral("Gerência");
    bool esquerdaVisivel = false;
    QString legendaData = QStringLiteral("Data");
    bool separador1Visivel = true, separador2Visivel = true;
    QString nomeComprador, emailComprador, telefoneComprador;
    bool nomeVisivel = true, emailVisivel = true, telefoneVisivel = true;
    QString funcaoComprador = QStringLiteral("Comprador");
    bool funcaoVisivel = false;
    bool linhaComprador = true;
    // The buyer's signature picture goes to the date column (model "C").
    bool figuraCompradorNaData = false;
    QString legendaDireita = QStringLiteral("Diretoria");
};
struct EntradaAssinatura {
    QString modelo;  // ModAssPedCompra
    QString titulo;  // the document's title
    bool gerencia = false; // config.ini gerenciapc other than "0"
    QString telefoneEmpresa;
    Signatario comprador, controladoria, superintendente; // ASSINATURA1, 2, 3
    Signatario logado;
    Signatario presidente; // the user of the company parameter PRESIDENTE
};
BlocoAssinatura MontaAssinaturas(const EntradaAssinatura &e);

} // namespace TRelPCDados
