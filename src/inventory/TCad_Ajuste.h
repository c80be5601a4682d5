#pragma once

#include "base/Recusa.h"
#include "data/Dataset.h"
#include "documento/GuardasDocumento.h"
#include "documento/Documento.h"
#include "documento/SessaoDocumento.h"
#include "inventory/ContagemAjuste.h"
#include "inventory/ItensAjuste.h"
#include "ui/AcoesCadastro.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ContextoSistema;
class Report;
class TAjusteEstoqueCmu;
class TListaAjuste;
class TListaAjuste1;
class TListaAjusteContagemManual;
class TDados;
class Transaction;
struct CabecalhoGuardado;

// The adjustment's stored header as the guards and the processing read it, with the refusals of
// a header deleted or held by another workstation.
const CabecalhoGuardado &AjusteGuardado();

// The stock adjustment screen's header controller: the AJUSTE row shown, what a new one gets
// (the running stock and its cost centre), its date rules, the save that finds a new
// adjustment again by the key the database gave it, navigation, go-to, delete and the audit
// box, the lock of a concluded adjustment on the header, items and lot lines, the counter rank
// of the logged user and the manager view, and the page "Filtro" of products to import. The
// items live in the item model `Itens`.
//
// Processing an adjustment into stock documents is another piece: it reads the header, the
// items (AjusteNecessario) and the lot lines from here, and after it the screen shows the
// adjustment again with MostraAjuste().
//
//   TCad_Ajuste ajuste(dados);
//   ajuste.Cria();                 // stock settings, rights, the newest adjustment
//   ajuste.Incluir();
//   ajuste.Gravar();               // Ajuste shows the saved adjustment, by its real key
//   ajuste.Itens.IncluiItem(4711, Decimal(1));
class TCad_Ajuste : public Documento, private SessaoDocumento {
    Q_OBJECT
public:
    explicit TCad_Ajuste(TDados &dados, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu).
    explicit TCad_Ajuste(QObject *parent = nullptr);
    ~TCad_Ajuste() override;

    Dataset Ajuste;
    ItensAjuste Itens;
    TDados &Dados() const { return m_dados; }
    // user.ini [main] ccusto is set: a new adjustment goes straight to its lines.
    bool ItensPrimeiro() const { return !iniMain(true, "ccusto").isEmpty(); }

    // ---- the running stock and the user (read by Cria())
    int Estoque = 0;
    QString NomeEstoque;
    qint64 CCustoDoEstoque = 0;
    QString RastroManual;
    QString CasaDecimal;
    // Per-user parameter GerenciarAjuste "S": the page "Configuração" and the comparison tools.
    bool Gerente = false;
    // Company parameter incluriTdoItensAjuste, read at activation: the hint of "Inclusão automática".
    QString DicaInclusaoAutomatica;
    // The drop-down "Centro de Custos" may be chosen (a new adjustment of a stock without one).
    bool CCustoHabilitado = false;

    // ---- the toolbar
    QString Programa = QStringLiteral("Ajuste de Estoque");
    AcoesCadastro *Acoes = nullptr;
    void Cria();
    // Activating the window: rights, the hint, the stock's settings again.
    void Ativa();
    bool ProcessarHabilitado() const;
    // A new adjustment takes the stock's cost centre; a workstation with a cost centre of its
    // own saves it at once.
    void Incluir() override;
    void Alterar() override;
    void Gravar() override;
    // The guards refuse before the question.
    void Excluir() override;

    qint64 NumeroEsperado() const { return UltimoGerado() + 1; }
    // The adjustment shown; 0 for none (or a new one not yet saved).
    qint64 AjusteMostrado() const { return NumeroMostrado(); }
    bool MostraAjuste(qint64 numero) { return Mostra(numero); }
    QString TextoAuditoria();
    void Auditoria();
    // The names shown beside the stock and the cost centre of the header.
    QString NomeEstoqueAjuste() const;
    QString NomeCCustoAjuste() const;
    // The cost centres of the drop-down, by name.
    struct Opcao {
        qint64 codigo = 0;
        QString nome;
    };
    QList<Opcao> CentrosDeCusto() const;
    // The users the counter boxes offer: active or without the flag, by name.
    QList<Opcao> Usuarios() const;
    // Picks counter `ordem` (1 to 3) on the header being written; 0 clears it.
    void DefineContador(int ordem, qint64 usuario);

    // ---- the lock
    struct EstadoAjuste {
        qint64 numero = 0;
        bool concluido = false;
        int stok = 0;
    };
    EstadoAjuste Estado() const;
    const GuardasDocumento<EstadoAjuste> &Guardas() const { return m_guardas; }

    // ---- counters
    // The logged user's counter rank on the adjustment shown (0: none).
    int OrdemDoUsuario() const;
    // The columns the item grid shows for the item list open and the boxes "2ª" and "3ª". They
    // follow the counter rank the list was read for, not the header's counters being edited: a
    // counter's list holds no quantity, balance or other count, so the manager's columns over it
    // would be blank until the header is saved and the list read again for the new rank.
    ContagemAjuste::Colunas Colunas() const;
    bool Marca2 = false;
    bool Marca3 = false;

    // ---- "Inclusão automática" (the dialog TFormAjusteEscolha chooses class and group)
    // False, after the error box, when the adjustment shown belongs to another stock.
    bool PodeIncluirAutomatico();
    // Adds the class's and group's products (or only the negative ones) and tells how many.
    int InclusaoAutomatica(int classe, int grupo, bool negativos);

    // ---- page "Filtro"
    enum class Escolha { Todos, Sim, Nao };
    // The check list: each entry "code - name", ticked or not.
    QStringList ClassesFiltro;
    QList<bool> ClassesMarcadas;
    Escolha FiltroAtivo = Escolha::Sim;
    Escolha FiltroConsignado = Escolha::Todos;
    Dataset ProdutosFiltro;
    // The class codes of the ticked entries, read as whole numbers; an entry whose code is not
    // one is refused with a message and nothing is listed.
    static QList<qint64> CodigosDasClasses(const QStringList &entradas, const QList<bool> &marcadas);
    // The product list's condition and its bound values (the codes and the stock).
    struct CondicaoFiltro {
        QString texto;
        QVariantMap valores;
    };
    CondicaoFiltro MontaCondicaoFiltro() const;
    // Every change of the page: rebuilds the condition and reopens the list.
    void SelecionaFiltro();
    void MarcaTodas(bool marca);
    // "Importar": each listed product the item list does not show, as an item of quantity 0.
    int ImportaFiltro();
    // "Imprimir": the count sheet of the listed products, set by the program where that
    // report is available.
    std::function<void(qint64 numero, const CondicaoFiltro &condicao, int estoque)> ImprimeContagemManual;

    // ---- printouts (each report is made once and kept)
    // False, after the warning, when the adjustment has no items; a line being added that has
    // a product is saved first.
    bool PodeImprimir();
    // The condition the item grid is filtered by now (none for a counter, who sees every item).
    QString CondicaoDaGrade() const;
    // Print (Ctrl+I): every item, quantity, balance and adjustment. Null when refused.
    Report *Imprimir();
    // "Filtro": as Imprimir, restricted to the grid's items.
    Report *ImprimirFiltro();
    // "Rel. p/ Contagem": the grid's items to count into, in typing order or, after asking
    // whether only the divergent ones are wanted, by class and group. A counter gets every item
    // of the adjustment and no question.
    Report *RelContagem(bool ordemDigitacao);
    // "Impressão Final": the grid's items valued at the average cost of the adjustment's date.
    Report *ImpressaoFinal();
    // The page "Filtro"'s products to count, for the adjustment shown.
    Report *ContagemManual(qint64 numero, const CondicaoFiltro &condicao, int estoque);

private:
    void instalaCabecalho();
    void instalaGuardas();
    void leEstoque();
    void validaData(Field &f);
    void abre(qint64 numero) override;
    NavegacaoDocumento navegacao() override;
    // The cost centre is locked again; an adjustment left shows its items again.
    void depoisDeCancelarCabecalho(bool novo) override;

    GuardasDocumento<EstadoAjuste> m_guardas;
    qint64 m_numeroEditado = 0;
    std::shared_ptr<TListaAjuste> m_lista;
    std::shared_ptr<TListaAjuste1> m_lista1;
    std::shared_ptr<TAjusteEstoqueCmu> m_cmu;
    std::shared_ptr<TListaAjusteContagemManual> m_manual;
};
