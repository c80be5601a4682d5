#pragma once

#include "data/Decimal.h"
#include "report/LinhasDoMestre.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/LinhaFiltro.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class IniFile;
class Query;
class TDados;
class Transaction;

// "Relação de Compras": the entries of a period grouped by entry day and by supplier, each
// with its product lines, service lines, instalments and its value per accounting code of
// its products' classes, with the products, services and freight of each day and of the
// report.
//
// The filter dialog writes the entries' filter line (`Filtro`, fifth line of `Entrada1`, its
// values bound), the ordering (sixth line) and the product conditions (sixth line of
// `Entrada2`, which choose the lines printed under each entry, never the entries), the
// captions and `Resumo`, then lays it out. Each run reads the entries and, in one query each,
// the lines, services, instalments and accounting codes of all of them (every query carries
// the entries' filter), so the report costs five queries whatever the number of entries.
// Kept by its dialog for the run.
//
//   TRelacaoEntrada rel(sgbd.TransZelva(), &dados);
//   rel.Filtro.adiciona("Entra1.DATA >= :DATA1", {{"DATA1", inicio}});
//   rel.Entrada1[5] = "ORDER BY Entra1.DATA";
//   ReportDocument doc = rel.prepare();
class TRelacaoEntrada : public Report {
public:
    explicit TRelacaoEntrada(Transaction &TransZelva, TDados *dados = nullptr);
    ~TRelacaoEntrada() override;

    // The entries' query: lines 0 to 3 fixed, [4] the filter (written from `Filtro` at each
    // run), [5] the ordering, [6] "ASC".
    QStringList Entrada1;
    // The product lines' query: lines 0 to 3 fixed, [4] the link to the entry, [5] the
    // product conditions, each opening with " AND ".
    QStringList Entrada2;
    LinhaFiltro Filtro;

    // The caption of the ordering, the period and the cost-centre names under the headings.
    QString QRLabel30, w_DataInicial, w_DataFinal, w_Depto1, w_Depto2;
    // Hides the product lines (their values still count in the totals).
    bool Resumo = false;

    // The running stock, config.ini (the stocks' names) and the company parameters; tests
    // replace them.
    std::function<int()> EstoqueAtual;
    std::function<const IniFile *()> Configuracao;
    std::function<QString(const QString &)> Parametro;
    // The label under the title: the stock number, "-" and its name from config.ini
    // [estoque] "estoque<n>". Set by each run.
    QString Numero;

    // The running figures of the day being printed and of the report.
    Decimal ProdutosDia, FreteDia, ServicosDia, TotalDia;
    Decimal ProdutosRelatorio, FreteRelatorio, ServicosRelatorio, TotalRelatorio;

    // The texts of the five queries of a run, with the filter line as it stands.
    QString SqlEntradas() const;
    QString SqlProdutos() const;
    QString SqlServicos() const;
    QString SqlParcelas() const;
    QString SqlContabil() const;

    // The product description: the name or, with the company parameter RelCodPublico "S",
    // " -", the public code in 9 characters, " - " and the name; at most 70 characters.
    static QString DescProduto(const QString &nome, const QString &codPublico, bool comCodigoPublico);
    // `codigo` written through an edit mask of the company parameter mascaracontabil
    // ("0\.9\.9\.99\.999;0;_"): each digit place takes the code's next digit, literals
    // stand as written. Without a mask, or a code that already has separators, as it is.
    static QString AplicaMascara(const QString &codigo, const QString &mascara);

    const MemoryRowSource &entradas() const { return m_entradas; }

private:
    void leTudo();
    void leEntradas();
    void leLinhas(const QString &sql, MemoryRowSource &destino, const std::function<QVariantList(Query &)> &linha);
    void zeraDia();

    Transaction &m_tr;
    TDados *m_dados;
    MemoryRowSource m_entradas, m_produtos, m_servicos, m_parcelas, m_contabil;
    LinhasDoMestre m_fonteProdutos, m_fonteServicos, m_fonteParcelas, m_fonteContabil;
    // The value of each entry's printed product lines and of its services.
    QHash<qint64, Decimal> m_produtosDaEntrada, m_servicosDaEntrada;
    bool m_codigoPorNumero = false;
    bool m_codPublico = false;
    QString m_mascara;
    MobiliaRelatorio m_mobilia;
};
