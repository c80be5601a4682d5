#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/LinhasDoMestre.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct ColunaTabular;
class IniFile;
class Query;
class TDados;
class Transaction;

// The stock exits of a period ("Relação de Saidas Estoque"): each exit's header (number,
// request, date, time, cost centre, patient account and patient) and below it its items with
// quantity, unit cost and value; grouped by date with subtotals, an optional total per exit
// and a grand total.
//
// The caller sets the exits' condition (line 3 of Saida1, over Saida1 and the period), the
// items' conditions (line 6 of Saida2, each opening with " and "), the captions and the band
// switches, then lays it out. The items of every exit are read in one query over the same
// condition, each product's cost once per run (PRODUTOCMU) and each attendance's patient once.
//
//   rel.Saida1.selectSql()[3] = "WHERE (Saida1.DATA>='03/01/2026' and Saida1.DATA<='03/31/2026 23:59')";
//   rel.Saida2.selectSql()[6] = " and (saida2.codigomm is not null)";
//   rel.w_DataInicial = "01/03/2026";  rel.w_DataFinal = "31/03/2026";
//   rel.Bandas(false, true);
//   ReportDocument doc = rel.prepare();
class TRelacaoSaidas : public Report {
public:
    // `TransFatura`: the main database, where the patients' names are read.
    TRelacaoSaidas(Transaction &TransZelva, Transaction &TransFatura, TDados *dados = nullptr);
    ~TRelacaoSaidas();

    Dataset Saida1;
    Dataset Saida2;

    QString w_Titulo = QStringLiteral("Relação de Saidas Estoque");
    QString w_DataInicial, w_DataFinal, w_Depto1, w_Depto2;
    bool wTotalPorSaida = false;
    QString matmedCpsSUS;

    // The running program's settings, which tests replace: a company parameter, the running
    // stock number and config.ini (the stock names).
    std::function<QString(const QString &parametro)> Parametro;
    std::function<int()> EstoqueAtual;
    std::function<const IniFile *()> Configuracao;

    // "Resumo": the exit lines alone (no items, subtotals or total). Totals per exit: the
    // exit lines with their total and no item lines.
    void Bandas(bool resumo, bool totalPorSaida);

    // The columns that open each exit's line: number, request, date and time.
    static std::vector<ColunaTabular> ColunasSaida();

    // The line "Departamento:" <depto1> "Até Departamento:" <depto2> under the column header,
    // filled from the two texts each time it prints (the caller keeps them).
    static void LinhaDepartamentos(ReportBand &cabecalho, const QString &depto1, const QString &depto2);

    // The product's name, trimmed, with " (" public code ")" after it unless the code is
    // empty or starts with "." or "XXXX".
    static QString Descricao(const QString &nome, const QString &codigoPublico);

    // What the last run read: exits and items as printed, and how many products' costs it
    // asked the database for.
    const MemoryRowSource &saidas() const { return m_saidas; }
    const MemoryRowSource &itens() const { return m_itens; }
    int ChamadasCusto = 0;
    // The title's stock: the running stock's number, "-" and its name from config.ini.
    QString Numero;

private:
    std::vector<QVariantList> leSaidas();
    // The items of every exit, each product costed once; returns each exit's total.
    QHash<qint64, Decimal> leItens();
    QHash<qint64, QString> lePacientes(const std::vector<QVariantList> &saidas);
    std::optional<Decimal> custo(qint64 produto);

    Transaction &m_fatura;
    MemoryRowSource m_saidas;
    MemoryRowSource m_itens;
    QHash<qint64, std::optional<Decimal>> m_custos;
    std::unique_ptr<Query> m_cmu;
    // Each exit's stretch of rows in m_itens (ordered by exit), for the items band.
    std::unique_ptr<LinhasDoMestre> m_fonteItens;
    int m_estoqueCusto = 0;
    QString m_periodoCusto1, m_periodoCusto2;
    MobiliaRelatorio m_mobilia;
};
