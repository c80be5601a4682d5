#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"
#include "reportkit/NomesFinanceiro.h"

#include <QString>

class TDados;
class Transaction;

// The printed document of one stock entry. An entry with a net value prints as its mirror
// ("Espelho de Entrada": supplier, priced lines grouped by finance department, class and
// group, services, totals, instalments and signatures); an entry whose net value is 0 as the
// check note of goods received before the invoice is valued ("Nota de Conferência de
// Entrada"), whose lines without quantity print the counted one. A stock that does not buy
// prints neither supplier nor totals nor signatures. The report only reads.
//
// The caller sets the running stock and the entry number; each run reads the entry again.
// Kept by the entry screen for the run.
//
//   TRelEntrada rel(sgbd.TransZelva(), &dados);
//   rel.NumEstoque = QStringLiteral("1");
//   rel.NumeroEntrada = 42;
//   ReportPreviewWindow::preview(rel.prepare(), this);
class TRelEntrada : public Report {
public:
    explicit TRelEntrada(Transaction &tr, TDados *dados = nullptr);

    QString NumEstoque;
    qint64 NumeroEntrada = 0;

    // The company parameters of the same names, read before each run.
    QString CodigoPublicoEntrada, localizaProduto, LocalizacaoIMPEntrada;

    // Sums of the run: line discounts, line IPI, and the group totals of the lines.
    Decimal x_DescontoItens, x_IPI, x_TSubGrupo1, x_TGrupo1, x_TCCustos1;

    // The closing band's heights (mm) for a stock that buys and one that does not.
    static constexpr double AlturaFechamentoCompra = 24.0;
    static constexpr double AlturaFechamentoSemCompra = 5.3;

    // The figures one line prints and adds: the quantity shown, the sub-total added to the
    // group totals, and the gross value with its discount and IPI.
    struct ValoresLinha {
        Decimal quantidade, subTotal, bruto, desconto, ipi;
    };
    // A line with a quantity is valued at its purchase price; one received by count only
    // (quantity 0) at its counted quantity.
    static ValoresLinha CalculaLinha(Decimal quantidade, Decimal conferido, Decimal fator, Decimal unitario,
                                     Decimal precoCompra, Decimal descontoPct, Decimal ipiPct);
    // The line's description: public code first for companies of type "4", else the name with
    // the public code in brackets when there is one.
    static QString Descricao(const QString &nome, const QString &codPublico, bool codigoPrimeiro);

    Dataset Entra1, Entra2, Entra3, Servicos;

private:
    void montaCabecalho();
    void montaFornecedor();
    void montaLinhas();
    void montaServicos();
    void montaTotais();
    void montaFechamento();
    void antesDeImprimir();
    void depoisDeImprimir();
    void linhaAntesDeImprimir(ReportBand &banda);
    void complemento();
    QString valor(Dataset &ds, const char *coluna) const;
    QString texto(Dataset &ds, const char *coluna) const;
    QString nomeUsuario(qint64 codigo) const;
    QString localReal(qint64 produto) const;
    QString resumoLocal(const QVariant &sequencia) const;

    Transaction &m_tr;
    TDados *m_dados;
    DatasetRowSource m_fonteEntra1, m_fonteEntra2, m_fonteEntra3, m_fonteServicos;
    NomesFinanceiro m_nomes;
    MobiliaRelatorio m_mobilia;

    bool m_compra = true;
    bool m_codigoPrimeiro = false;
    bool m_deptoEncontrado = false;
    int m_linhasProduto = 0;
    int m_linhasServico = 0;
    int m_parcela = 0;
    QString m_tituloEstoque;
    QString m_banco;
    QString m_usuario;
    ValoresLinha m_linha;
    QString m_textoDepto;

    ReportBand *m_fornecedor = nullptr;
    ReportBand *m_totais = nullptr;
    ReportBand *m_fechamento = nullptr;
    ReportBand *m_complemento = nullptr;
    DataBand *m_parcelas = nullptr;
};
