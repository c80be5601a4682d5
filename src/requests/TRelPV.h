#pragma once

#include "data/Dataset.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QString>
#include <QStringList>

class TDados;
class Transaction;

// The printed product request: under the company's header, the request number (also as a Code
// 128 barcode) and its stock, the request's data and attendance, its items and kits with one
// running number, the observation, optionally the contents of its kits, and the signature
// block. Made once by each screen that prints requests and kept; each print names the request.
//
//   TRelPV rel(zelva, fatura, &dados);
//   rel.Opcoes.tipoEmpresa = QStringLiteral("4");
//   rel.Abre(57, /*condensado*/ true);
//   ReportDocument doc = rel.prepare();
class TRelPV : public Report {
public:
    TRelPV(Transaction &zelva, Transaction &fatura, TDados *dados = nullptr);

    Dataset PV1;
    Dataset PV2;
    Dataset PV3;

    struct Opcoes {
        bool naoExibirSaldo = false;   // NaoExibirSaldoSolicitacao "S"
        bool mostrarItensKit = false;  // MostrarItensKitnaSolict "S"
        QString tipoEmpresa;           // EMPRESAS.TIPOEMPRESA
        QString semprontuario = QStringLiteral("0");
    };
    Opcoes Opcoes;
    // Reads the options from the company parameters, the company row and config.ini.
    void LeOpcoes(TDados &dados);

    // Names the request, with its items summed per product and its kits per kit when
    // `condensado`, or each line as stored.
    void Abre(qint64 numero, bool condensado);

    // The running numbers, codes, names, units, balances and quantities of the printed lines
    // and the kit-contents text, as the last prepare() laid them out.
    QStringList LinhasKits() const { return m_textoKits; }
    // Height of the request header band in the report's units (96 per inch): 130 with an
    // attendance, 43 without.
    double AlturaCabecalhoPedido() const;
    // The product name as printed: the public code and a blank before it for company type 4.
    static QString NomeImpresso(const QString &tipoEmpresa, const QString &codPublico, const QString &nome);
    // The column heads of the quantities.
    static QString TituloColunas(bool naoExibirSaldo);

private:
    void carrega();
    struct Cabecalho {
        QString atendimento, paciente, medico, admissao, hora, convenio, principal, tratamento, alaLeito,
            nomeEstoque, usuario;
        bool comAtendimento = false;
        bool comTratamento = false;
    };
    Transaction &m_zelva;
    Transaction &m_fatura;
    TDados *m_dados;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
    qint64 m_numero = 0;
    bool m_condensado = true;
    Cabecalho m_cab;
    QStringList m_textoKits;
    QString m_observacao;
    ReportBand *m_bandaPedido = nullptr;
};
