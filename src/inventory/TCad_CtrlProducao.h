#pragma once

#include "data/Decimal.h"
#include "documento/DestinoLinhasDocumento.h"
#include "inventory/CadastroManipulacao.h"
#include "inventory/OpcoesLista.h"

#include <QDate>
#include <QList>
#include <QPair>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// "Controle de Produção / Qualidade": production batches of a formula (CTRLPRODUCAO) with
// their ingredient lines (CTRLPRODUCAOITEM), quality samples (CTRLAMOSTRA) and the stock exit
// that issues the ingredients. The first save of a batch writes, in the same unit, one
// ingredient line per ingredient of the formula (its quantity times the batch's). The
// database's evaluation (avalproducao) judges the samples; only an approved batch is finished,
// once, into an exit of cost centre 1 written through the exit screen's own rules.
//
//   TCad_CtrlProducao producao(dados);
//   producao.Abre();                       // on the last batch
//   producao.MostraQualidade();            // samples and evaluation
//   producao.Finalizar();                  // the exit, header and lines, or nothing
class TListaCtrlProducao;

class TCad_CtrlProducao : public CadastroManipulacao {
    Q_OBJECT
public:
    explicit TCad_CtrlProducao(TDados &dados, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu).
    explicit TCad_CtrlProducao(QObject *parent = nullptr);
    ~TCad_CtrlProducao() override;

    Dataset &CtrlProducao;
    Dataset &CtrlProducaoItem;
    Dataset &CtrlAmostra;
    // The lines of the batch's exit (tab "Saída"), read only.
    Dataset SaidaItens;

    // The status that lets a batch be finished.
    static QString StatusAprovado() { return QStringLiteral("Amostra Aprovada"); }
    // Expiry of a batch made on `data`: two calendar months on, the month's last day when
    // that month is shorter.
    static QDate ValidadePara(const QDate &data) { return data.addMonths(2); }
    // The exit quantity of an ingredient line: whole units, halves to the even neighbour.
    static Decimal QuantidadeSaida(Decimal qtde) { return qtde.rounded(0, Decimal::Rounding::HalfEven); }

    // The formula list, the batch list on its last batch and that batch's ingredient lines.
    void Abre();
    // Tab "Qualidade": the samples, the evaluation and the users.
    void MostraQualidade();
    // Saving reopens the batch list, which closes its samples: samples shown before the save
    // are shown again after it, so the next one typed does not meet a closed list.
    void Gravar() override;
    // Tab "Saída": the lines of the batch's exit.
    void MostraSaida();

    // The evaluation of the current batch, read again as the samples change.
    struct Avaliacao {
        bool lida = false;
        qint64 indice = 0; // the batch it was read for
        Decimal media;
        QString status;
    };
    const Avaliacao &AvaliacaoAtual() const { return m_avaliacao; }
    void LeAvaliacao();

    // Drop-downs: formulas by description and users by name, each as (code, name).
    using Opcoes = OpcoesLista;
    Opcoes Formulas() const;
    Opcoes Usuarios() const;

    // "Finalizar": refused (a warning) unless the evaluation approves the batch, refused for a
    // batch whose exit already has lines, and in a stock whose lots are chosen by hand refused
    // for an ingredient line without a lot; otherwise the exit is written, header, link
    // and every line, as one unit: a line the exit refuses leaves no exit and the batch
    // unfinished.
    void Finalizar();

    // What writes the exit: `codsaida` 0 makes a new header of cost centre `ccusto` (then
    // `cabecalhoGravado` gets its code), an existing code receives the lines; each line
    // (product, quantity, and in a stock whose lots are chosen by hand the ingredient's lot
    // and its expiry) goes through the exit's line rules. Returns the exit's code; throws
    // what the exit's rules throw. The program sets it to the exit screen at start-up.
    using LinhasSaida = std::vector<LinhaLida>;
    using Emissor = std::function<qint64(qint64 codsaida, qint64 ccusto, const LinhasSaida &linhas,
                                         const std::function<void(qint64)> &cabecalhoGravado)>;
    static Emissor EmiteSaida;

    void CtrlProducaoBeforePost(Dataset &ds);
    void CtrlProducaoDATAChange(Field &f);

signals:
    void avaliacaoMudou();

protected:
    QString SelectLista() const override;
    void DepoisDeIncluir() override;
    void AbreDetalhes() override;
    ReportDocument Listagem() override;

private:
    std::unique_ptr<TListaCtrlProducao> m_listagem;
    int ingredientesDaFormula(const QVariant &formula) const;
    bool saidaTemLinhas(qint64 codsaida) const;
    bool estoqueDeLoteManual() const;
    QDate validadeDoLote(qint64 produto, const QString &lote) const;
    Avaliacao m_avaliacao;
    // What the shared samples dataset did on a post before the screen had it commit each one.
    bool m_amostraConfirmava = false;
};
