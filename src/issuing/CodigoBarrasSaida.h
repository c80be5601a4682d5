#pragma once

#include "data/Decimal.h"
#include "documento/DestinoLinhasDocumento.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Dataset;
class Documento;
class ItensSaida;
class TDados;
class Transaction;

// Barcode readers on the exit shown: the capture dialog hands a reading over through the
// central data module's fields and the screen's timer turns it into lines (a product, or a kit
// package unit by unit); the header panel's buttons that open the item-by-item entry and the
// lot-filling dialogs; and the document those dialogs write into, through the same datasets and
// rules as typed lines and kits, a refusal thrown with the row cancelled.
//
// Owned by the exit screen's logic (TCad_Saida), which gives it its header, lines and kits, the
// lines' rules and the running stock, and whose save it runs before a dialog opens.
//
//   CodigoBarrasSaida leitores(dados, saida, saida1, saida2, saida3, itens, estoque);
//   TLeitorCodigoBarras2 leitor(leitores, dados);
//   leitores.IncluiLinhaLida({4711});     // a line of product 4711, under every line rule
class CodigoBarrasSaida : public DestinoLinhasDocumento {
public:
    CodigoBarrasSaida(TDados &dados, Documento &documento, Dataset &saida1, Dataset &saida2, Dataset &saida3,
                      ItensSaida &itens, const QString &estoque);

    // The running stock (the screen's, read at each use).
    const QString &Estoque;

    // ---- the hand-off of the item grid
    // The capture dialog as the hand-off sees it; a stand-in until the dialog exists.
    struct CapturaCodigoBarras {
        virtual ~CapturaCodigoBarras() = default;
        virtual QString prompt() const = 0;
        virtual void fecha() = 0;
    };
    CapturaCodigoBarras *Captura = nullptr;
    bool TimerCodigoBarraAtivo = false;
    // One tick of the hand-off timer.
    void CodigodeBarra();
    // Shows the capture dialog (whose prompt `Captura` reports) modally and returns when it
    // closes; nothing is shown while unset.
    std::function<void(const QString &prompt)> MostraCaptura;
    // Switches the screen's one-second hand-off timer, which calls CodigodeBarra().
    std::function<void(bool ligado)> LigaTimerCodigoBarra;
    // Opens the capture dialog with `prompt` ("Passe o Leitor": continuous reading): the
    // hand-off timer runs only while it is shown, and the hand-off fields are cleared after it.
    void LeitorCodigoBarras(const QString &prompt = QStringLiteral("Passe o Leitor"));
    // A kit package reading handed off (CodigoKit with the reading in CodigoBarra): one line
    // per unit of the package, with the unit's barcode; CodigoKit is cleared.
    void LancaPacoteCodigoBarra();

    // ---- the barcode dialogs of the header panel. Both save a header being written and set
    // the dialogs' mode: "S" when the items tab is active (readings become lines), "P" for kits.
    QString MeuTipoCodigoBarras;
    // The item-by-item entry dialog, opened beside the screen with its quantity box at "1".
    std::function<void()> MostraSelecaoCodigoBarras;
    // The lot-filling dialog, opened modally with quantity "1" and limit 1.
    std::function<void()> MostraPreencheLote;
    void SelecaoCodigoBarras(bool paginaItens);
    // Opens the lot-filling dialog only for a line with a quantity; otherwise tells why not.
    void PreencheLoteCodigoBarras(bool paginaItens);

    // ---- what the dialogs write
    // A reading of the item-by-item entry, or one the capture dialog handed off, as a line: a
    // traceability label ("R" and an entry line's sequence) with its lot and what is left of
    // it (`quantidade` at most), a product number with the product's only lot, or a product
    // barcode. A refusal (of a lookup or of the exit's rules) is thrown with nothing added.
    void IncluiLeitura(const QString &leitura, const QString &quantidade);
    void IncluiLinhaLida(const LinhaLida &linha) override;
    Transaction &TransacaoLinhas() const override;
    void IncluiKitLido(qint64 kit, const QString &codigoBarra);
    std::vector<LinhaDocumento> LinhasPorProduto() override;
    std::optional<LinhaDocumento> PrimeiraLinhaDoProduto(qint64 produto) override;
    void PreencheLinha(qint64 sequencia, const LinhaLida &lida, bool regrasDaLinha = true) override;
    void DivideLinha(qint64 sequencia, Decimal fica, const LinhaLida &lida) override;
    // Asked after a kit code was accepted; the screen moves on to a new kit line when the
    // direct-barcode box is checked.
    std::function<void()> AvancaKit;

private:
    void gravaCabecalho(bool paginaItens);
    void incluiProduto(qint64 codigo, const QString &leitura);
    // A line of the product with the running stock's only lot of it, when it has one.
    LinhaLida linhaDoProduto(qint64 produto);

    TDados &m_dados;
    Documento &m_documento;
    Dataset &m_saida1;
    Dataset &m_saida2;
    Dataset &m_saida3;
    ItensSaida &m_itens;
};
