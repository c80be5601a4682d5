#pragma once

#include "data/Decimal.h"

#include "data/Dataset.h"
#include "purchasing/TRelPCDados.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"

#include <QImage>
#include <QString>

class TDados;

// The purchase order printout: one PC1 order with its supplier, product lines, service lines,
// totals, notes (rich text), signature block or, for company type 4, the obligations block
// and the quoted suppliers, and its instalments. One layout serves the purchase order, the
// price-taking request (no prices), the service authorisation and a company-chosen title
// (TRelPCDados decides which).
//
// Owned by the screen that prints; every print reads the database again. A caller closes the
// queries (FechaConsultas), names the order (Pedido), optionally sets the title and the three
// signature pictures, and previews, prints or exports the prepared document.
//
//   TRelPC rel(dados);
//   rel.FechaConsultas();
//   rel.Pedido(numero);
//   rel.imgEmitente = QImage::fromData(ImageStore::assinatura(trImagens, comprador));
//   ExportaRelatorioPDF(rel, arquivo);
class TRelPC : public Report {
public:
    explicit TRelPC(TDados &dados);

    static inline const QString TituloJanela = QStringLiteral("Relatório do QUANDEL - Autorização de Fornecimento");

    // The order with its supplier; the product lines; the instalments; the service lines; the
    // suppliers quoted for the order's quotation.
    Dataset QPC1, QPC2, QPC3, QServicos, QCotados;

    // The running number of the printed product and service lines; 0 before every print.
    int Ordem = 0;
    // The caller's title, used for kinds other than "P-Pedido" and "O-Orçamento".
    QString w_Titulo;
    // Signature pictures: buyer (centre), controllership (left), direction (right); a null
    // picture prints nothing.
    QImage imgEmitente, imgControladoria, imgPresidente;
    // The two separators of the signature block's date column.
    QString Separador1 = QStringLiteral("/"), Separador2 = QStringLiteral("/");

    void FechaConsultas();
    // Restricts the order query to `numero`.
    void Pedido(qint64 numero);
    // Prints these gross and net values in place of the order's stored ones (an order whose
    // total has not been worked out yet), leaving the order as it is.
    void TotaisNoLugarDosGravados(const Decimal &bruto, const Decimal &liquido);

    // What the last preparation decided (tests and callers read it).
    const TRelPCDados::Titulos &Titulos() const { return m_titulos; }
    const TRelPCDados::BlocoAssinatura &Assinaturas() const { return m_assinaturas; }

private:
    void monta();
    void montaCabecalho();
    void montaPrincipal();
    void montaItens();
    void montaResumo();
    void montaAssinaturas(ReportBand &banda);
    void montaObrigacoes(ReportBand &banda);
    void montaParcelasECotados();
    void antesDeImprimir();
    void texto(const QString &nome, const QString &valor);

    TDados &m_dados;
    DatasetRowSource m_fontePC1, m_fontePC2, m_fontePC3, m_fonteServicos, m_fonteCotados;
    DataBand *m_produtos = nullptr;
    DataBand *m_servicos = nullptr;
    DataBand *m_parcelas = nullptr;
    DataBand *m_cotados = nullptr;
    ReportBand *m_assinatura = nullptr;
    ReportBand *m_obrigacoes = nullptr;
    TRelPCDados::Titulos m_titulos;
    TRelPCDados::Timbre m_timbre;
    TRelPCDados::BlocoAssinatura m_assinaturas;
    QString m_formato = QStringLiteral("#,##0.00");
    QString m_localEntregaEmpresa, m_mensagem, m_emiteNF, m_nomeLogado;
    bool m_tipo4 = false;
    bool m_precos = true;
    int m_numProdutos = 0;
};
