#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>
#include <QHash>
#include <QTime>

#include <memory>

class Query;
class TDados;
class Transaction;

// The exit's delivery note: under the company's header, the exit's main data (cost centre, type,
// the patient's attendance with bed at the exit's time, or the supplier), one line per product
// with its requested and issued quantities (either each line as stored, `Saida2`, or one line
// per product, lot and validity, `SaidaResumo`), the kits, the request's items the exit did not
// serve, the observation and the signature lines. Installations with the exit receipt also value
// the lines and print a receipt paragraph with the total in words. Made once by the exit screen
// and kept; each print names the exit again. Only reads.
//
//   TRelSaida rel(dados.sgbd().TransZelva(), &dados);
//   rel.Abre(codsaida, /*condensado*/ false);
//   ReportDocument doc = rel.prepare();
class TRelSaida : public Report {
public:
    explicit TRelSaida(Transaction &tr, TDados *dados = nullptr);
    ~TRelSaida() override;

    Dataset Saida1;
    Dataset Saida2;
    Dataset SaidaResumo;
    Dataset Saida3;

    // The running value of the valued lines and the receipt's item text of the last run.
    double wValor = 0;
    QString wMemoProdVenda;
    // The exit receipt: the lines are valued and the receipt paragraph closes the note.
    bool Recibo = false;

    // Restricts the header to `codsaida` and binds the line band to the stored or the
    // condensed lines, with the caption of `w_TipoImpressao` to match.
    void Abre(qint64 codsaida, bool condensado);
    // Detail band height (the exit receipt keeps only the title and the cost-centre row).
    void AlturaDetalhe(double mm);
    // Whether the installation's profile carries the exit receipt: the company parameter
    // `PerfilReciboSaida` names the profile (`PerfilEmpresa`) that does.
    static bool TemRecibo(const TDados &dados);

    // The caption of an exit type; empty for an unknown one.
    static QString NomeTipoSaida(const QString &tipo);
    // The receipt paragraph with its placeholders filled.
    static QString TextoRecibo(const QString &itens, double total, const QString &centroCusto, const QDate &data);
    // A number in the general currency format (the workstation's decimal separator, up to four
    // decimals, no trailing zeros).
    static QString FormatoGeral(double valor);

private:
    // Per-run texts read before the layout.
    void leCabecalho();
    void lePendentes();
    QString leitoNaSaida(qint64 atendimento, const QDate &data, const QTime &hora);
    // The current product row's texts.
    void preparaLinha();
    QString quantidadePedida(qint64 produto);
    // The ward request the exit served; 0 for none or for an exit made from a prescription.
    qint64 pedidoDaSaida() const;
    bool temFatura() const;
    Transaction *fatura() const;
    QVariant s1(const char *campo) const;
    const Dataset &linhasEmUso() const { return m_condensado ? SaidaResumo : Saida2; }

    Transaction &m_zelva;
    TDados *m_dados;
    DatasetRowSource m_linhas;
    DatasetRowSource m_resumo;
    DatasetRowSource m_kits;
    DataBand *m_produtos = nullptr;
    ReportBand *m_pendentesBanda = nullptr;
    MobiliaRelatorio m_mobilia;
    qint64 m_codsaida = 0;
    bool m_condensado = false;

    int m_numero = 0;
    QString m_nomeEstoque, m_solicitante, m_tipoSaida, m_rotuloPedido, m_rotuloLeito, m_leito;
    QString m_paciente, m_convenio, m_medico, m_principal, m_admissao, m_horaAdmissao, m_alta, m_horaAlta;
    QString m_tratamento, m_observacao, m_obs;
    QStringList m_pendentes;
    bool m_rastroManual = false, m_codPublico = false;
    // The product row being printed.
    QString m_pedidoLinha, m_descricao, m_saidaLinha;
    bool m_itemKit = false;
    // The requested quantity of each line, prepared once per run.
    // The request's quantity of each product, read with the request's pending items.
    QHash<qint64, QString> m_quantidadesPedidas;
};
