#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;
class TDados;

// "Avaliação de Produtos": products ranked by the value bought over a span of months in a
// range of stocks, optionally of one class (PRODUTOPRINCIPAL), and the four analyses of the
// current product: its consumption chart, its last purchases, its balance chart and its stock
// card, which the stock reports show through the hooks of RelatoriosProduto.
//
// The window keeps the boxes' texts in the members below; the ranking stays open until the
// next run.
class TAvaliaProdutos {
public:
    TAvaliaProdutos(Transaction &TransZelva, TDados *dados = nullptr);
    // On the running program's connections (the screen opened from the menu).
    TAvaliaProdutos();
    TDados *dados() const { return m_dados; }

    // CLASSE, NOME by name; CCUSTO, A_NOME by name.
    Dataset Classes, Custos;
    // NUMERO, NOME, VALOR, TIPO, QUANTIDADE; highest value first.
    Dataset Consulta;

    // " Intervalo de Tempo ": months "1" to "12", four-digit years.
    QString w_Mes1, w_Ano1, w_Mes2, w_Ano2;
    // "Unidades de Estoque ".
    QString w_Stok1 = QStringLiteral("99999"), w_Stok2 = QStringLiteral("99999");
    // "Tipos de Produtos ": every class, or w_Classe.
    bool TudoClasse = true;
    int w_Classe = 0;
    QString w_Qtd = QStringLiteral("99999");
    // " Centro de Custo ": kept for the screen; the ranking is not limited by it.
    bool TudoCCusto = true;
    int w_CCusto = 0;
    // "Total de Compras:" and the "SQL" page.
    QString w_Total = QStringLiteral("0");
    QStringList w_SQL;

    // The class and cost-centre lists opened.
    void Abre();
    // "Atualizar Relatório". Refuses boxes that are not numbers and months outside 1 to 12.
    void AtualizaRelatorio();
    // A title click on the column of `campo`: ascending unless it was ascending already, with
    // the parameters of the last run. Nothing happens before a ranking is run.
    void OrdenaPorCampo(const QString &campo);

    // The period of the analyses: the first day of the start month to the last day of the end
    // month.
    QDate DataInicial() const;
    QDate DataFinal() const;
    int lowerClasse() const { return m_tipo1; }
    int upperClasse() const { return m_tipo2; }

    // "Mostrar Grafico de Consumo", "Ultimas Compras", "Acompanhamento de Saldo" and "Ficha de
    // Custo Médio" on the current row; false, said, without one.
    bool GraficoConsumo(QWidget *pai = nullptr);
    bool UltimasCompras(QWidget *pai = nullptr);
    bool AcompanhamentoSaldo(QWidget *pai = nullptr);
    bool FichaCustoMedio(QWidget *pai = nullptr);

    // The printed list's filter box.
    QStringList LinhasFiltro() const;
    // "Média": value over quantity to 2 decimals; 0 without quantity.
    static Decimal Media(const Decimal &valor, const Decimal &quantidade);

    // The ranking as its pie shows it: (code, value) per row, in the grid's order.
    QList<QPair<QString, double>> Distribuicao();

private:
    struct Parametros {
        int qtd = 0, mes1 = 0, ano1 = 0, mes2 = 0, ano2 = 0, stok1 = 0, stok2 = 0;
    };
    Parametros leParametros() const;
    void abreRanking();
    bool temProduto();
    // The current row's product.
    QString codigo() const;
    QString nome() const;
    int estoqueCorrente() const;

    TDados *m_dados;
    Parametros m_ultimos;
    int m_tipo1 = 1, m_tipo2 = 99999;
    QString m_ordem = QStringLiteral("ORDER BY 3");
    QString m_direcao = QStringLiteral("DESC");
};
