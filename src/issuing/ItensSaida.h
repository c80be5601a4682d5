#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "documento/SessaoDocumento.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class Field;

// The lines of the exit shown (SAIDA2, the central data module's shared dataset): the rules
// every line passes whoever writes it (product, quantity, expiry, traceability, prescriber,
// insurer), what happens before and after a line is saved, the balance checks of a line, and
// what the item grid does with the lines (kits by the Insert key, public codes, ordering, the
// computed columns and how a line is drawn).
//
// It belongs to the exit screen (TCad_Saida), which installs its hooks at the point of its own
// set-up where they must run, gives it the header and the running stock, and hands it to the
// prescription conversion. The running stock is the screen's, read at each use.
//
//   ItensSaida itens(dados, saida1, saida2, estoque);
//   itens.Instala(configuracao);                   // the line hooks on saida2
//   saida2.append();
//   saida2.fieldByName("CODIGOMM").setValue(4711); // the product's rules
//   saida2.post();                                  // the balance check, the save, the guard after it
class ItensSaida : public QObject, private SessaoDocumento {
    Q_OBJECT
public:
    ItensSaida(TDados &dados, Dataset &cabecalho, Dataset &linhas, const QString &estoque, QObject *parent = nullptr);

    // The company parameters of the line rules, as read (an "S" turns a rule on).
    struct Configuracao {
        QString loteObrigControlado;    // Lote/ValidadeObrigControlado
        QString loteObrigConsig;        // Lote/ValidadeObrigConsig
        QString calculaSaldoEmprestimo; // CalculaSaldodeEmprestimo
        QString travaEntraSaida;        // TravaEntraSaida
        QString saldoCasaDecimal;       // SaldoCasaDecimal
    };
    // The settings, then the hooks of the lines.
    void Instala(const Configuracao &c);
    void AplicaConfiguracao(const Configuracao &c);

    // Settings of the line rules; tests and callers may set them.
    bool LoteObrigControlado = false;
    bool LoteObrigConsig = false;
    bool CalculaSaldoEmprestimo = false;
    bool TravaEntraSaida = false;
    QString SaldoCasaDecimal;

    // The product found through a barcode typed as product code; 0 when none.
    qint64 CodigoMMReal = 0;
    // The running stock's balance of the product last validated (0 for a fractioned product).
    Decimal wSaldo;
    // The quantity of a stored line when its edit began.
    Decimal qtde_antiga;
    // What the product validation copied for the current line.
    struct ProdutoLinha {
        qint64 numero = 0;
        QString nome, unidade, prodCodBarra;
        bool controlado = false, antibiotico = false, consignado = false;
        Decimal qtdeLiberada;
    };
    ProdutoLinha ProdutoAtual;
    // Lot and expiry are required of the current line.
    bool LoteObrigatorio = false;
    // Lot and expiry fields are read-only for the current line (traceability mode "2").
    bool LoteSomenteLeitura = false;
    // Set for one post of a line whose product and quantity are unchanged (a label filling its
    // lot): the line's before-post checks are not run again for it.
    bool SuspendeRegrasItem = false;
    // A product code typed in the grid: a product number, or a barcode of the product
    // register, which starts the line afresh with the product it names.
    void DigitaProduto(const QString &texto);
    // The product of this stock whose barcode 1 to 5 is `codigo`; 0 when none.
    qint64 ProdutoPorCodigoBarra(const QString &codigo);
    // Asked to move on to a new line after a product was accepted (direct-barcode mode).
    std::function<void()> AvancaLinha;
    // The direct-barcode box of the item grid is checked and the items tab shows.
    std::function<bool()> DispensaDireto;

    // Lot and expiry are not asked while a prescription or the schedule fills the exit; the
    // guard gives the earlier settings back (volta(), or when it goes).
    struct LotesSuspensos {
        ItensSaida *s;
        bool controlado, consig, lote;
        void volta();
        ~LotesSuspensos() { volta(); }
    };
    LotesSuspensos SuspendeLotes();

    // ---- balances (ItensSaidaSaldos.cpp)
    bool EstoqueRecusaNegativo() const;
    // True when the current line must be refused.
    bool ChecaSaldoItem();
    Decimal ChecaQuantSaldoMax(qint64 ccusto, qint64 produto, Decimal quantidade);
    bool TemSaldo(const QString &produto, const QString &estoque, Decimal quantidade);
    // A line of the product the company parameter `parametro` names; false when none went in
    // (no product named, or a balance it would leave negative, told to the user).
    bool IncluiSolucao(const QString &parametro, int quantidade);
    // Display format of a balance in a stock by its CASADECIMAL.
    static QString FormatoSaldoEstoque(const QVariant &casaDecimal);

    // ---- the item grid (ItensSaidaGrade.cpp)
    // A kit count typed with the Insert key: 1 to 255 or refused with a message.
    static bool KitQuantidadeValida(int quantidade);
    // One item of a kit as the Insert key adds it.
    struct ItemKit {
        qint64 produto = 0;
        Decimal quantidade;
        bool dispensar = true;
    };
    // Adds the kit's items `vezes` times as plain lines; a count outside 1-255 adds nothing.
    void IncluiItensKit(const std::vector<ItemKit> &itens, int vezes);
    // The items of a kit (PACOTE2), in the kit's order.
    std::vector<ItemKit> ItensDoKit(qint64 kit);
    // F4 public code: the product number, 0 when none.
    qint64 ProdutoPorCodPublico(const QString &codigo);
    // F4 answered with a public code: the line takes its product; false when none matches.
    bool ProdutoDoCodPublico(const QString &codigo);
    // Title click: flips the direction and orders by the column; returns the ORDER BY line.
    QString OrdenaPorColuna(const QString &campo);
    bool OrdemDescendente = false;
    // Sum of the last purchase price times the quantity of every line.
    Decimal CustoTotal();
    // What a key or the ellipsis button of an item grid column opens.
    enum class AcaoGrade { Nenhuma, ConsultaProduto, ConsultaMedico, EscolhaLote };
    // F1 (`f1`) or a letter typed in column `campo` of a line with or without a product.
    static AcaoGrade AcaoDaTecla(const QString &campo, bool f1, bool temProduto);
    static AcaoGrade AcaoDoBotao(const QString &campo, bool temProduto);
    // Leaving the grid saves a line being written that has a product and a quantity.
    void SaiDaGrade();
    // "Prencher Lote/validade": empty when the lot-filling dialog may open, else the message.
    QString MensagemPreencherLote();
    // config.ini [main] tipof1estoque is "CCUSTO": products are looked up per cost centre.
    bool ConsultaProdutoPorCCusto() const;
    // The "Fatura" column shows: PVFATURA is computed only then.
    bool PVFaturaVisivel = false;
    // Computed fields of a line: MOSTRASALDO, PONTOPEDIDO, LOCALREAL, NOME (unit), the product's
    // flags CONTROLADO, ANTIBIOTICO, CONSIGNADO, ALTOCUSTO, ALTAVIGILANCIA, and CONTA.
    void calculaItem(Dataset &d);
    // How a line is drawn: its text colour by balance and reorder point, and the "CT" icon.
    enum class CorItem { Normal, Negativo, AbaixoDoPonto };
    static CorItem CorDoItem(Decimal saldo, Decimal pontoPedido);
    static int IconeCT(bool altoCusto, bool controlado, bool antibiotico, bool consignado);

private:
    void instalaCampos();
    struct ConvenioAtendimento {
        qint64 convenio = 0;
        int plano = 0;
        QString fromConvenio, mmAviso;
    };
    ConvenioAtendimento convenioDoAtendimento(qint64 atendimento);
    void validaConvenio(qint64 produto, qint64 atendimento);
    bool restricaoConvenio(qint64 produto, qint64 atendimento);
    void validaProduto(Field &f);
    void validaQuantidade(Field &f);
    void validaValidade(Field &f);
    void validaRastreabilidade(Field &f);
    void validaPrescritor(Field &f);
    void antesGravarItem(Dataset &d);
    void depoisGravarItem(Dataset &d);
    void travaEntradas(qint64 produto);
    void recusaSaldoNegativo(Dataset &d, bool eraNovo);

    Dataset &Saida1;
    Dataset &Saida2;
    const QString &Estoque;
    bool m_itemNovo = false;
};
