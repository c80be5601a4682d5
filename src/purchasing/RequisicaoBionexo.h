#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class TCad_Pedido;
class TDados;

// The quotation shown, written as the requisition file the marketplace's client collects: the
// requisition-list layout ("Requisicoes") when the company parameter BIONEXOXTR is "N" or "F",
// the purchase-request layout ("Pedido" WA) otherwise. One element per line, Windows-1252 bytes
// with CR LF ends. Element text is escaped for "&", "<" and ">", so a product named
// "Gaze & Cia" still makes a file the marketplace can parse. Nothing in the database changes.
//
//   RequisicaoBionexo req(cotacao, dados);
//   const QString arquivo = req.EnviarXML();      // the information box names the file
class RequisicaoBionexo {
public:
    RequisicaoBionexo(TCad_Pedido &cotacao, TDados &dados);

    // Settings read by the constructor; tests may change them before composing.
    QString BionexoXtr;          // company parameter BIONEXOXTR, upper case
    bool ProgramacaoEntrega = true;
    QString CnpjComprador;       // user.ini [main] cnpjcomprador
    QString UnidadeBionexo;      // config.ini [main] unidadebionexo
    // The clock of Dt_Gravacao and of the tomorrow that stands in for an empty offer deadline.
    QDateTime Agora = QDateTime::currentDateTime();

    bool ListaDeRequisicoes() const;
    // The lines of the file, in order; refuses an empty "Prod. para".
    QStringList Linhas() const;
    // The full name of the file the layout writes to.
    QString NomeArquivo() const;
    // Composes, writes and tells where; the file written. A folder that is missing or cannot
    // be written is told and nothing is written.
    QString EnviarXML();

    // "&", "<" and ">" of element text as entities.
    static QString Escapa(const QString &texto);
    // Writes `linhas` as Windows-1252 text with CR LF ends into `arquivo`, whose folder must
    // exist: a missing or read-only folder is refused with the system's reason, and nothing is
    // left behind.
    static void GravaTexto(const QString &arquivo, const QStringList &linhas);

private:
    QStringList linhasRequisicoes() const;
    QStringList linhasPedido() const;
    QString cnpjEmpresa() const;

    TCad_Pedido &m_cot;
    TDados &m_dados;
};
