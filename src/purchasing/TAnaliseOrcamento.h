#pragma once

#include "data/Decimal.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDados;
class TEmpenho;
class Transaction;

// The budget analysis ("Análise de Orçamento") of a purchase order before it is committed:
// per expense account of the order, the year's budget, its supplements, the balance before
// the order, the order's value and the balance after it. Confirming generates the order's
// commitment through the commitment screen's own datasets and shows its note.
//
// The purchase order screen creates it once, fills the public fields and the captions, and
// shows it; FormActivate() reads the rows each time.
//
//   TAnaliseOrcamento &a = pc.Analise();
//   a.wListaConta = {"6", "7"};  a.wListaValor = {"300,00", "50,00"};
//   a.wAno = 2026;  a.wData = ...;  a.wPedidoCompra = 15;
//   a.FormActivate();
//   a.Historico = "Compra de medicamentos";
//   if (a.ConfirmarEmpenho()) ...   // the commitment exists and its note was shown
//
// Every budget row of the order's accounts is a row, with its budget and supplements; the
// balance before and after the order is the account's, computed as the commitment line's
// (TEmpenho::SaldoDaConta), so the analysis and the note agree. The order's cost-split values
// on an account are summed, and the commitment takes each account once, whatever the split or
// the budget's breakdown.
class TAnaliseOrcamento : public QObject {
    Q_OBJECT
public:
    explicit TAnaliseOrcamento(TDados &dados, QObject *parent = nullptr);
    ~TAnaliseOrcamento() override;

    QStringList wListaConta;
    QStringList wListaValor;
    int wAno = 0;
    QDateTime wData;
    QDateTime wDataEntrega;
    qint64 wPedidoCompra = 0;
    QString w_Lista;
    bool wPodeEmpenhar = false;

    QString CaptionPedido = QStringLiteral("Pedido de Compra Nº: ");
    QString CaptionFornecedor = QStringLiteral("Fornecedor: ");
    QString CaptionValor = QStringLiteral("Valor: ");
    QString CaptionExercicio = QStringLiteral("Exercício: ");
    // "Histórico do Empenho".
    QString Historico;
    bool PodeConfirmar = false;

    struct Linha {
        qint64 custos = 0;
        QString contas, nome;
        Decimal orcamento, suplementacao, anterior, valor, saldo;
    };
    // The tab "Análise": the order's accounts; the tab "Orçamento": every account of the year.
    QList<Linha> Analise;
    QList<Linha> Orcamento;

    // Previews the commitment note; the window sets it.
    std::function<void(qint64 empenho)> mostraNota;
    // The commitment screen the generation writes through, shown while it works, and its
    // closing after the note; without them the generation keeps the screen's rules to itself.
    std::function<TEmpenho &()> abreTelaEmpenho;
    std::function<void()> fechaTelaEmpenho;
    // Brings the purchase order screen back to the front, maximised, after the note.
    std::function<void()> reapresentaPedido;

    void FormActivate();
    void LeOrcamentoDoAno();
    // "Confirmar Empenho": true when the commitment was generated or an existing one shown.
    bool ConfirmarEmpenho();

    // The commitment of order wPedidoCompra, written whole or not at all.
    bool GeraEmpenhoPedido();
    int DepartamentoPedido();
    void ImprimeNotaEmpenho(qint64 empenhoId);
    // The order's value on each account, in the order the accounts first appear.
    QList<std::pair<qint64, Decimal>> ValoresPorConta() const;

private:
    Transaction &financeiro() const;
    QList<Linha> leLinhas(bool soDoPedido);

    TEmpenho &telaEmpenho();
    void liberaTelaEmpenho();

    TDados &m_dados;
    TEmpenho *m_empenho = nullptr;
    std::unique_ptr<TEmpenho> m_empenhoProprio;
};
