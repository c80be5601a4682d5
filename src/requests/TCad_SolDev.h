#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "documento/ConteudoKit.h"
#include "documento/Documento.h"
#include "documento/ListasDocumento.h"
#include "documento/SessaoDocumento.h"
#include "ui/AcoesCadastro.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

struct CabecalhoGuardado;

class TDados;
class ContextoSistema;
class TSelecionaLoteValidade;
class Transaction;

// The return request: the header SOLDEV1, its products SOLDEV2 and its kits SOLDEV3 on the
// running stock's database. A ward, or a patient's attendance, asks the stock to take back what
// was issued and not used; every product is checked against what the attendance or the cost
// centre consumed (issued less returned, by CHECASAIDA2 / CHECASAIDA), controlled drugs go only
// to the stocks that may take them, and printing the request locks its products. A return note
// later takes the request in.
//
//   TCad_SolDev sol(dados);
//   sol.Cria();                                // settings, rights, the newest request
//   sol.Incluir();
//   sol.SOLDEV1.fieldByName("CCUSTO").setValue(8);
//   sol.Gravar();                              // the saved request, by its real key
//   sol.IncluiProduto(produto, 2);             // through every line rule
class TCad_SolDev : public Documento, private SessaoDocumento {
    Q_OBJECT
public:
    explicit TCad_SolDev(TDados &dados, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu).
    explicit TCad_SolDev(QObject *parent = nullptr);
    // The central data module the document works on, for the reports and tools beside it.
    TDados &Dados() const { return m_dados; }
    ~TCad_SolDev() override;

    Dataset SOLDEV1;
    Dataset SOLDEV2;
    Dataset SOLDEV3;
    // The items of the kit line shown (main database), open while the kit list shows.
    ::ConteudoKit ConteudoKit;

    QString Estoque;

    // ---- settings (LeConfiguracao at creation; checasaida again on each activation)
    QString xchecasaida, xchecasaidacc, xERDC, xERDC2, LoteVal, ChecarStokDevolucao, SaidaComTratamento, TipoEmpresa;
    bool AtendimentoVisivel = true;
    // The return reasons, by name.
    std::vector<ItemLista> MotivosDevolucao() const;
    void LeConfiguracao();
    void Ativa();

    // ---- the toolbar
    QString Programa = QStringLiteral("Solicitação de Devolução");
    AcoesCadastro *Acoes = nullptr;
    void Cria();
    qint64 NumeroEsperado() const { return UltimoGerado() + 1; }
    qint64 PedidoMostrado() const { return NumeroMostrado(); }
    bool MostraPedido(qint64 numero) { return Mostra(numero); }
    // F12: who created the request and who changed it last, and when.
    QString TextoAuditoria();
    void Auditoria();

    // ---- the attendance (main database)
    struct Atendimento {
        bool encontrado = false;
        QString paciente;
        QDate admissao, alta;
    };
    Atendimento LeAtendimento(qint64 atendimento);
    struct Tratamento {
        int codigo = 0;
        QString nome;
    };
    QList<Tratamento> Tratamentos;
    void AtualizaTratamentos();

    // ---- lines (TCad_SolDevItens.cpp)
    // Appends a product line and posts it through every line rule; a refusal is thrown with
    // the line cancelled.
    void IncluiProduto(qint64 produto, Decimal quantidade = Decimal(1), const QString &lote = {}, const QDate &validade = {});
    void IncluiKit(int kit, int quantidade = 1);
    // Insert in the product list: the kit's products `vezes` times (1 to 255, else refused with a
    // message and nothing added); the first refused line ends it.
    void IncluiItensKit(int kit, int vezes);
    // F4: the product whose public code is `codigo` into the current line; nothing for an empty
    // or unknown code.
    bool PoeCodPublico(const QString &codigo);
    // The lot chooser of the current line: the lots of the stock the request goes back to; for a
    // patient's request, those that stock issued to the attendance and that did not come back.
    void PreparaLotes(TSelecionaLoteValidade &seletor);
    // Leaving the product list: the line typed is saved when it has its product and quantity.
    void SaiDaGrade();
    // A column title clicked: the list ordered by that column, ascending and descending in
    // turn; the ORDER BY line used.
    QString OrdenaItens(const QString &campo);
    QString OrdenaKits(const QString &campo);

    // ---- printing: locks the products, then prints (direct) or previews the request sheet.
    std::function<void(qint64 pedido, bool direto)> ImprimePedido;
    bool ImprimeDireto = false;
    void Imprimir();

    // The request as stored, as its guards read it: whether a return note dispensed it, whether
    // it was printed, who changed it last.
    static const CabecalhoGuardado &SolicitacaoGuardada();

private:
    void abre(qint64 numero) override;
    NavegacaoDocumento navegacao() override;
    void instalaCabecalho();
    // The refusal of a request a return note (`nota`) dispensed.
    static QString textoDispensada(qint64 nota);
    void instalaItens();
    void validaCCusto(Field &f);
    void validaAtendimento(Field &f);
    void validaData(Field &f);
    void antesGravarCabecalho(Dataset &d);
    void depoisGravarCabecalho(Dataset &d);
    void guardaCabecalho();
    void validaProduto(Field &f);
    void validaQuantidade(Field &f);
    void validaValidade(Field &f);
    void antesGravarProduto(Dataset &d);
    void validaKit(Field &f);
    Decimal consumoPaciente(qint64 produto);
    Decimal consumoCentroCusto(qint64 produto);
    // The quantity requested of `produto` in this request, the line being edited left out.
    Decimal jaSolicitado(qint64 produto);
    void checaQuantidade(Decimal quantidade);

    bool m_gravandoNovo = false;
    bool m_semChecaQuantidade = false;
    bool m_itensDescendente = false;
    bool m_kitsDescendente = false;
};
