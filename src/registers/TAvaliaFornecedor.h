#pragma once

#include "data/Dataset.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TDados;

// "Avaliação de Fornecedor": suppliers ranked by the value received from them in a period, a
// stock (or stocks 0 to 9) and an entry type; the month by month value of the current
// supplier in a year; the year's purchases by supplier and by supplier group; the ranking as
// a spreadsheet. The window holds the choices in the members below and shows the datasets.
//
// A line's value is quantity x factor x unit price less its discount (%) plus its IPI (%).
class TAvaliaFornecedor {
public:
    TAvaliaFornecedor(Transaction &TransZelva, TDados *dados = nullptr);
    // On the running program's connections (the screen opened from the menu).
    TAvaliaFornecedor();
    TDados *dados() const { return m_dados; }

    // The " Tipo" choices; the last ranks every type but transfers ("3").
    static const QStringList &Tipos();
    static constexpr int TodosExcetoTransf = 10;

    // Active stocks: ESTOQUE, A_NOME.
    Dataset Estoques;
    // The ranking: FORNECEDOR, NOME, VALOR, highest value first.
    Dataset Consulta;
    // ENTRADA_ANO_FORN: MES, VALOR.
    Dataset Grafico;
    // COMPRAMESFORNEC and COMPRAMESFORNECGRUPO: FORNECEDOR or GRUPO, NOME, TOTAL, the months.
    Dataset Compras, ComprasGrupo;

    int w_Estoque = 0;
    bool TodosEstoques = false;
    QDate w_Data1, w_Data2;
    int w_Tipo = 0;
    QString w_Qtd = QStringLiteral("99999");
    QString w_Ano = QStringLiteral("2020");
    // "Total de Compras:".
    QString w_Total = QStringLiteral("0");

    // The stock list opened and the stock box on the running stock (each activation).
    void Ativa();
    // "Atualizar Relatório". Refuses a " Quant. de Registros" that is not a whole number.
    void AtualizaRelatorio();
    // A title click: column 2 the name, 3 the value; descending unless it was descending.
    // Nothing happens before a ranking is run.
    void OrdenaPorColuna(int coluna);
    // "Mês a Mês": the current supplier's months in the year of "Ate...". False without a
    // ranking row.
    bool MesAMes();
    // "Por Fornecedor" and leaving " Ano ": both year tables of w_Ano; a blank year leaves
    // them as they are.
    void PorFornecedor();

    // The ranking as its pie shows it: one (name, value) per row, in the grid's order.
    QList<QPair<QString, double>> Distribuicao();
    // The open month chart: (month, value).
    QList<QPair<QString, double>> Meses();

    // "&Arquivo": asks where to save and writes the ranking as a spreadsheet. False when no
    // ranking was run, the dialog was cancelled or the file could not be written (said).
    bool ExportaPlanilha();
    // The rows of that spreadsheet: the heading, one row per supplier, two empty rows, the
    // two credit lines.
    QList<QVariantList> LinhasPlanilha();

    // The three lines of the printed list's filter box.
    QStringList LinhasFiltro();
    // The chosen stock's name in the list.
    QString NomeEstoque();

    bool rankingAberto() const { return Consulta.active(); }

private:
    void abreRanking();
    static int quantidade(const QString &texto);

    TDados *m_dados;
    int m_estoque1 = 0, m_estoque2 = 0, m_qtd = 0;
    QString m_tipo;
    QString m_ordem = QStringLiteral("order by 3");
    QString m_direcao = QStringLiteral("DESC");
};
