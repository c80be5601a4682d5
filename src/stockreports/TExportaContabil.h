#pragma once

#include "data/Dataset.h"
#include "stockreports/CustosProdutoCC.h"
#include "stockreports/TFiltroData.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <functional>
#include <vector>

class TDados;
class Transaction;

// The accounting export (window "Inventário"): the consumption of a period by cost centre and
// product, valued at the period's average exit and return costs, written as a fixed-width file
// of 136-character records, a pair per cost centre and product with a positive value, for the
// outside accounting system. It reads the stock database only.
//
// One instance for the run, shared by the two filter dialogs that open it. Each of them calls
// Prepara() with its filter line and parameters; "Gerar Lançamentos" fills the grid, "&Gerar
// Arquivo" writes the lines and the file. Fields that would not fit their width are refused,
// never shifted: a shifted record would post wrong figures.
//
//   TExportaContabil e(TransZelva, dados);
//   e.Prepara(parametros);  e.GerarLancamentosClick();
//   e.w_Arquivo = "/tmp/contabil.txt";  e.GerarArquivoClick();
class TExportaContabil {
public:
    static const QStringList LinhasPadrao;
    // The width of every record.
    static constexpr int TamanhoRegistro = 136;

    TExportaContabil(Transaction &TransZelva, TDados *dados = nullptr);
    // On the running program's connections (the screen opened from the menu).
    TExportaContabil();

    Dataset Produtos;

    // One row of the grid with its calculated columns (the unit costs shown as 0 where
    // there is no quantity) and its class's reduced codes.
    struct Linha {
        int ccusto = 0;
        int codigomm = 0;
        QString ccustoNome, classeNome, grupo, subgrupo, produto;
        Decimal unitario, saida, devolucao;
        Decimal cmu, cmudev, totalSaida, totalDev, consQtde, totalCons, cmuTotal;
        QString codReduzido, codReduzidoDesp;
    };
    const std::vector<Linha> &grade() const { return m_grade; }

    // The running program's settings, which tests replace: the current company's legal name
    // and the workstation's date.
    std::function<QString()> RazaoSocial;
    std::function<QDate()> Hoje;

    QString w_Arquivo;
    QStringList MemoArquivo;

    // What a caller does before showing the window: Produtos closed, its filter line and
    // parameters set, the grid emptied.
    void Prepara(const TFiltroData::ParametrosExportaContabil &p);
    // "Gerar Lançamentos".
    void GerarLancamentosClick();
    // "...": the save dialog.
    void SelecionaArquivoClick();
    // "&Gerar Arquivo": the lines into MemoArquivo and the file; false when nothing was
    // written (nothing to export, a refused value or a file that could not be written, each
    // told to the user).
    bool GerarArquivoClick();

    // The two records of a pair; throws DataError when a number does not fit its field.
    static QStringList Par(int contador, const QDate &data, const QString &codReduzido,
                           const QString &codReduzidoDesp, Decimal valor, int ccusto, const QString &historico);
    // The statements PRODUTOCMU ran since the grid was last filled.
    int consultasCusto() const { return m_custos.consultas(); }

private:
    Transaction &m_zelva;
    TDados *m_dados;
    CustosProdutoCC m_custos;
    std::vector<Linha> m_grade;
    QHash<int, std::pair<QString, QString>> m_codigosClasse;
};
