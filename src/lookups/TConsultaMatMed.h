#pragma once

#include "data/Dataset.h"
#include "lookups/IndiceNomes.h"
#include "ui/ConsultaIncremental.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class ContextoSistema;
class TDados;
class Transaction;

// The product lookup of the stock system: products by name with their balance in every
// active stock (the running stock first), products by active substance, the drug dictionary
// with its leaflet, and the open lots of the chosen product where the running stock traces
// lots by hand. Picks a product number (CodigoMM) and, in such a stock, the lot double-clicked.
//
// The search runs on a 100 ms timer: eleven ticks after the last change, or every 1000 ticks
// whatever was typed (an untouched open dialog follows new balances). A start-at search unless
// "Busca Parcial" is on or the text begins with "%". Typed text is always bound; the product
// types of user.ini [main] `tipo` restrict the lists (not on the request screens, whose caption
// LabelTopo carries).
//
// Works on the stock database's transaction; reads the current company and the parameters of
// the running program (TDados, ContextoSistema), which must outlive it.
//
//   TConsultaMatMed c(sgbd.TransZelva(), &dados, ctx);
//   c.TeclaInicial = "D";
//   if (c.ShowModalParts() == 1)
//       numero = c.CodigoMM();
class TConsultaMatMed : public ConsultaIncremental {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer = 100;
    static constexpr int TicksAteRefrescar = 1000;
    static constexpr int LinhasPorBusca = 50;

    enum Aba { NomeCadastrado = 0, PrincipioAtivo = 1, MiniDef = 2 };

    struct Coluna {
        QString campo;
        QString titulo;
        int largura = 0;
        QString formato{}; // display format of a balance column ("0.##"); empty: the field's own
    };

    TConsultaMatMed(Transaction &TransZelva, TDados *dados, ContextoSistema &ctx, QObject *parent = nullptr);
    // The row of the product whose code the user typed; nothing when there is none.
    static std::optional<QVariantMap> Descreve(Transaction &tr, const QVariant &chave);
    ~TConsultaMatMed() override;

    // --- calling contract
    QString TeclaInicial;
    // The caption of the screen that opens the list ("Solicitação de Produtos", ...).
    QString LabelTopo;
    bool BuscaParcial = true;
    bool SomenteAtivos = true;
    QDate w_Data1;
    QDate w_Data2;

    std::function<int()> exibeModal;
    int ShowModalParts();

    // The chosen product: NUMERO of the current row of the products tab (the substance tab's
    // when that one is shown); nothing when the list is empty.
    std::optional<qlonglong> CodigoMM();
    // The lot double-clicked, in a stock that traces lots by hand: empty / null without one.
    QString LoteValidadeLOTE();
    QVariant LoteValidadeVALIDADE();

    // --- what the window shows
    int aba() const { return m_aba; }
    bool okHabilitado() const { return m_aba != MiniDef; }
    bool gradeLotesVisivel() const { return m_rastroManual; }
    const QList<Coluna> &colunasNome() const { return m_colunas1; }
    const QList<Coluna> &colunasSubstancia() const { return m_colunas2; }
    QList<Coluna> colunasMiniDef() const;
    Dataset *grade(int aba);
    const QString &w_TextoBusca() const { return m_textoBuscaPor; }
    const QString &textoBusca() const { return m_texto; }
    const QString &xSaldoCasaDecimal() const { return m_saldoCasaDecimal; }
    // The restriction of user.ini [main] `tipo`: the product types, empty for none.
    const QList<qlonglong> &tiposProduto() const { return m_tipos; }
    QString bula() const;
    int estoqueAtual() const { return m_estoque; }

    // --- events of the window
    void FormActivate();
    void w_BuscaChange(const QString &texto);
    // A character typed in the search box; true when it was Esc (the window closes).
    bool w_BuscaKeyPress(QChar tecla);
    // Enter in the search box: true when it confirms (OK enabled); on "Mini Def" it searches.
    bool teclaEnter();
    void w_BuscaKeyDown(bool paraCima);
    void Timer1Timer() override;
    void BuscaParcialClick(bool marcado);
    void SomenteAtivosClick(bool marcado);
    void TitleClick(int aba, const QString &campo, const QString &titulo);
    void PageControl1Change(int aba);
    // Double clicks: true when the window closes with 1.
    bool DBGrid1DblClick() const { return m_aba != MiniDef && !m_rastroManual; }
    bool GridProdutosDblClick() const { return m_rastroManual && LoteValidade.active() && !LoteValidade.isEmpty(); }
    // The current product row changed: its lots are read again.
    void Query1AfterScroll();
    void FormClose();

    // What the ledger of the current product of the first tab is asked for: the period of the
    // two dates in the running stock (the report itself is reached through RelatoriosProduto).
    struct Razao {
        qlonglong produto = 0;
        QString nome;
        QString filtro;
        QString data1;
        QString data2;
        int estoque = 0;
        QString titulo;
    };
    std::optional<Razao> parametrosRazao();

    Dataset Query2;
    Dataset Query3;
    Dataset LoteValidade;

signals:
    void montando();
    void montado();
    void textoBuscaDefinido(const QString &texto);
    void lotesMudaram();

private:
    struct EstoqueAtivo {
        int numero = 0;
        QString nome;
        QString casaDecimal;
    };
    void leEstoques();
    void leTipos();
    QString colunasSaldo1() const;
    QString colunasSaldo2() const;
    QString restricaoTipo() const;
    bool restringeNaAtivacao() const;
    bool restringeNaBusca() const;
    void montaQuery1();
    void montaQuery2(const QString &where);
    void montaColunas1();
    void montaColunas2();
    void Busca();
    bool buscaPeloIndice(const QString &valor);
    void abre(Dataset &ds, const QVariant &busca);
    QString tipoEmpresa() const;

    Transaction &m_tr;
    TDados *m_dados;
    ContextoSistema &m_ctx;
    int m_aba = NomeCadastrado;
    int m_estoque = 1;
    int m_numTotal = 1;
    bool m_rastroManual = false;
    QString m_saldoCasaDecimal;
    QString m_texto;
    QString m_textoBuscaPor = QStringLiteral("Buscar por Nome...");
    QList<qlonglong> m_tipos;
    bool m_tiposInvalidos = false;
    QList<EstoqueAtivo> m_ativos;
    QHash<int, QString> m_nomesEstoque;
    QList<Coluna> m_colunas1;
    QList<Coluna> m_colunas2;
    // The name line of the last search, as the SQL alone would run it.
    QString m_linhaBusca;
    UsoIndiceNomes m_indice;
};

// The display format of a stock's balances for its CASADECIMAL ("1" to "5" decimals); empty
// for any other value.
QString FormatoCasaDecimal(const QString &casaDecimal);
