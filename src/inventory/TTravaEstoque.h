#pragma once

#include "data/Dataset.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class TDados;

// "Travar Estoques": closes a stock up to a date and reopens its newest closing. A closing
// stamps the date into PRODSTOK.TRAVADOEM of the stock's rows not locked later already and
// stores in POSICAOESTOQUE the balance and average unit cost at that date of the stock's
// most-issued products of the last 30 days (rows already there are never rewritten). The
// general stock (0) moves the company's three lock dates instead of the product rows.
// Reopening removes the newest closing and puts the lock dates back to the one before it.
//
// One instance per dialog for the run; the pause and the closing date keep the user's last
// choice. Every row and statement is committed as it is written (commit-retaining), so a run
// stopped by an error keeps what it wrote; the next closing at the same date completes it.
//
//   TTravaEstoque trava(dados);
//   trava.FormActivate();
//   trava.dbComboEstoqueClick(2);
//   trava.w_Data1 = QDate(2026, 2, 28);
//   trava.bbFecharClick();
class TTravaEstoque : public QObject {
    Q_OBJECT
public:
    explicit TTravaEstoque(TDados &dados, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu).
    explicit TTravaEstoque(QObject *parent = nullptr);
    ~TTravaEstoque() override;

    static inline const QString Caption = QStringLiteral("Travar Estoques");
    static inline const QString FecharNaData = QStringLiteral("Fechar na Data");
    static inline const QStringList ItensProcesso{QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"),
                                                  QStringLiteral("25%")};
    // At most this many products are snapshot by a closing without a product.
    static constexpr int MaisSaidos = 250;
    // Rows written between two pauses.
    static constexpr int LinhasPorPausa = 20;

    // The closings of the stock shown: STOK and DATA, newest first.
    Dataset PosicaoEstoque;

    // ---- controls
    QVariant dbComboEstoque;
    bool w_Todos = false;
    bool w_Geral = false;
    // The item picked in "Limite de uso do Processador"; -1 while none is.
    int w_Processo = -1;
    QString w_Produto;
    QDate w_Data1;
    QString bbFecharCaption = FecharNaData;
    bool bbFecharEnabled = true;
    bool bbAbrirEnabled = false;
    QString gbProcessoCaption;
    int ProgressBarMax = 0;
    int ProgressBarPosition = 0;
    // The pause in milliseconds after every LinhasPorPausa rows written.
    int tempo = 0;

    // The workstation's date, the pause itself and the hand-back to the window between
    // products; tests fix the date and record the pauses.
    std::function<QDate()> Hoje;
    std::function<void(int ms)> Espera;
    std::function<void()> EntreProdutos;

    // The stocks the chooser lists (all of them, by number).
    struct ItemEstoque {
        int numero;
        QString nome;
    };
    const std::vector<ItemEstoque> &itensEstoque() const { return m_estoques; }
    // The closing dates of the list shown, newest first.
    QList<QDate> Fechamentos() const;

    void FormActivate();
    // Choosing a stock, or ticking or unticking "Estoque Geral", lists that stock's closings
    // and enables "Abrir ultima data" exactly when one is listed.
    void dbComboEstoqueClick(const QVariant &estoque);
    void w_GeralClick(bool marcado);
    void w_ProcessoChange(int indice);
    // "Fechar na Data".
    void bbFecharClick();
    // "Abrir ultima data".
    void bbAbrirClick();
    // "Travar pela Lista de Produtos": asks for the file, then FechaPorLista().
    void SpeedButton1Click();
    // One closing per line of `arquivo`, each as "Fechar na Data" with that line as the product.
    void FechaPorLista(const QString &arquivo);

signals:
    void alterado();

private:
    void leEstoques();
    void carregaFechamentos(int estoque);
    int estoqueMostrado() const;
    // The closing for stock S at D; false when a database error stopped it.
    bool fechaEstoque(int estoque, const QDate &data, bool avisa);
    void fechaGeral(const QDate &data);
    void gravaDatasEmpresa(const QDate &data);
    bool produtoValido();

    TDados &m_dados;
    std::vector<ItemEstoque> m_estoques;
};
