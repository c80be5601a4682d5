#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TCad_Pedido;
class TDados;
class Transaction;

// How the quotation screen asks suppliers for prices, five independent commands on the
// quotation a TCad_Pedido shows:
// - the e-mail of the quotation ("Enviar Cotação por e-mail"): in web mode one invitation per
//   chosen supplier with the link and credentials of the web quotation page, elsewhere one
//   message to the supplier of the selected quote with the blank price form attached as PDF;
// - price-taking documents ("Orçamento via Tomada de Preço"): one order of type "O-Orçamento"
//   per supplier with active quotes for the quotation's products, priced by those quotes;
// - the request sheet ("Orçamento via Excel"): the quotation's lines in a workbook the supplier
//   fills in, optionally mailed to the supplier of the selected quote;
// - the hand-off of an answered sheet to the supplier register's import ("Importar Cotação por
//   Excel");
// - the copy of quotes another installation holds for the same products ("Sincronizar
//   Processos"), matched through the products' public codes and the suppliers' tax numbers.
//
// The screen plugs in the supplier choice and the register's import, and mirrors the map box
// "Sem fornecedor", which the e-mails tick.
//
//   SolicitacaoPrecos sp(cotacao, dados);
//   sp.escolheFornecedores = [this, &dados] { return TPacote_SelecionaDialog::escolhe(dados, this, 1); };
//   sp.EnviarCotacaoEmail(semEstoques);
class SolicitacaoPrecos {
public:
    SolicitacaoPrecos(TCad_Pedido &cotacao, TDados &dados);

    // The check-list selector on suppliers: their codes in list order; nothing when closed.
    std::function<std::optional<QStringList>()> escolheFornecedores;
    // Opens the supplier register's import of an answered sheet for quotation `numero`; unset
    // while this installation has no such import.
    std::function<void(qint64 numero)> importaCotacaoNoCadastro;
    // The box "Sem fornecedor" (the map's blank form); the e-mails tick it, the price-taking
    // documents begin with a blank one while it is ticked and clear it; the screen is told.
    bool SemFornecedorMapa = false;
    std::function<void()> semFornecedorMudou;
    // The program's folder (the request sheet goes to its "excel" folder); the running
    // program's when empty.
    QString PastaPrograma;
    // The moment the deadline is compared with; now when not set.
    QDateTime Agora;

    void EnviarCotacaoEmail(bool semEstoques);
    // The number of documents written.
    int OrcamentoViaTomadaDePreco();
    // Writes the sheet and offers to mail it; the file (the screen names it), empty when none.
    QString OrcamentoViaExcel();
    // The request sheet of the quotation shown: "excel/pedido<n>.xlsx" in the program's folder,
    // replacing an older one. The file, empty (the user told why) when it could not be written.
    QString GravaPlanilha();
    void EnviaPlanilhaEmail(const QString &arquivo);
    void ImportarCotacaoExcel();
    // Quotes of the other installation (its stock database's transaction); the number copied.
    int SincronizarProcessos(Transaction &externo);
    int SincronizarProcessos();

    // The body of the web-mode invitation and of the attachment e-mail, line by line.
    struct Fornecedor {
        QString nome, fantasia, email, cgc, senha;
    };
    static QStringList CorpoConvite(const Fornecedor &f, const QString &razaoSocial, const QString &link, bool loginPorEmail,
                                    qint64 numero, const QDateTime &validade);
    static QStringList CorpoAnexo(const QString &remetente, bool planilha);
    // The web page's link: the company's address, followed by the quotation number in Base64
    // where the login is the supplier's e-mail.
    static QString Link(const QString &endereco, qint64 numero, bool loginPorEmail);

private:
    struct Remetente {
        QString nome, host, login, senha, email, autentica, ssl;
        int porta = 0;
    };
    Remetente remetente() const;
    std::optional<Fornecedor> fornecedor(qint64 codigo) const;
    qint64 fornecedorDaCotacaoSelecionada() const;
    QString razaoSocial() const;
    QDateTime validade() const;
    // False, after the warning, when the quotation's deadline has passed or is missing.
    bool noPrazo() const;
    void marcaSemFornecedor();
    // Asks whether to mail `f`; false for No.
    bool confirmaEnvio(const Fornecedor &f) const;
    // Sends one message; false when it did not go (the user was told).
    bool envia(const Remetente &r, const QString &para, const QStringList &corpo, const QString &anexo);
    QString pasta() const;
    QString arquivoFormulario(qint64 numero) const;

    TCad_Pedido &m_cot;
    TDados &m_dados;
};
