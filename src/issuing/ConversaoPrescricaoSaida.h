#pragma once

#include "data/Decimal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class ContextoSistema;
class Dataset;
class CodigoBarrasSaida;
class Documento;
class ItensSaida;
class PedidosSaida;
class PrescricoesSaida;
class TMostraPrescricao;
class Transaction;

// Converting the prescription part under the list's cursor into an exit of the running stock:
// the checks, the viewer, the header, the claim of the part (written down in the stock database
// so that a cut conversion can be given back), one or more lines per kit item, the intravenous
// solutions and the pass that aligns the lines with the header. It writes through the exit's
// header dataset and its lines (ItensSaida), so every rule of a typed line applies, and takes
// the exit's own steps (include, save, show, the newest) from the exit document.
//
// Owned by the prescriptions tab (PrescricoesSaida), whose list it converts and whose timers
// wait for it.
//
//   ConversaoPrescricaoSaida conversao(ctx, fatura, zelva, saida, lista);
//   conversao.DBGridPDblClick();   // the list's row becomes an exit
class ConversaoPrescricaoSaida {
public:
    // The exit the conversion writes and what it reads of it.
    struct Saida {
        Documento &documento;                   // include, save, show, the newest
        Dataset &cabecalho;                     // SAIDA1
        Dataset &linhas;                        // SAIDA2
        ItensSaida &itens;
        Dataset &paciente;                      // the patient query, by ATENDIMENTO
        const bool &dispensaParaPacientes;      // the stock dispenses to patients
        bool &mantemHoraAoGravar;               // a new header's save keeps the time it was given
        const QString &dispensaQuantidadeTotal; // company parameter DISPENSAQUANTTOTAL
        CodigoBarrasSaida &codigoBarras;        // the barcode reader's capture dialog
        PedidosSaida &pedidos;                  // the pending items
    };
    ConversaoPrescricaoSaida(ContextoSistema &ctx, Transaction &fatura, Transaction &zelva, const Saida &saida,
                             PrescricoesSaida &lista);

    // Installation options, by configuration (config.ini [prescricao]): the discharge-date
    // check skipped, every part at once, unfinished prescriptions dispensed.
    bool SemChecarAlta = false;
    bool TodasParcelas = false;
    bool NaoFinalizada = false;

    // The conversion of the list's row.
    void DBGridPDblClick();
    // The intravenous solutions of the header's prescription, as lines. Returns how the
    // prescription names each solution that went in as no line (unknown to the table of
    // solutions, no product set for it, no balance, or refused by the line's rules).
    QStringList IncluiSolucoesPrescricao();
    // Names to the pharmacist the prescribed items the conversion did not issue, and writes
    // them in exit `codsaida`'s observation.
    void AvisaNaoDispensados(qint64 codsaida, const QStringList &itens);
    // Every line takes the header's date and cost centre; a line left negative where the
    // stock forbids it is removed with a warning. An error is shown and ends the pass.
    void AlinhaItensPrescricao();
    // Prescription line `sequencia` is served by exit `codsaida`, unless another exit was first.
    void marcaLinhaPrescricao(qint64 sequencia, qint64 codsaida);
    // Who converted the part already: "\rSaída nº …, usuário …, estação …." (empty when no
    // line of it names an exit).
    QString quemDispensou(qint64 numero, const std::optional<int> &parte);
    // Gives back the part's lines marked by an exit or request that no longer exists (a
    // deletion cut between the stock database's commit and the main database's); true when
    // any went back.
    bool soltaMarcasSemDocumento(qint64 numero, const std::optional<int> &parte);

    // The steps of an exit made from elsewhere (a prescription part, scheduled doses). A new
    // exit on the exit page, an edit in progress dropped; false when the include step refused
    // (it said why).
    bool IniciaNovaSaida();
    // Opens the patient of `atendimento`; with `checa`, a patient discharged on another day is
    // told, and the new header is dropped for the newest exit: true then.
    bool RecusaAlta(qint64 atendimento, bool checa);
    // Saves the new header keeping the time it was given instead of stamping the save's.
    void GravaMantendoHora();

private:
    // Appends "<item> não foi dispensado" for each item to the observation of exit `codsaida`,
    // inside the caller's unit of work.
    void anotaNaoDispensados(qint64 codsaida, const QStringList &itens);
    void dispensaKitPrescricao(TMostraPrescricao &visualizador, qint64 codsaida, std::vector<qint64> &marcadas);
    // How the prescription names each of lines `sequencias` (claimed, never reached by an issued
    // item: no kit, or no item of it in the stock catalogue) that is not suspended.
    QStringList itensNaoAlcancados(const std::vector<qint64> &sequencias);
    // The kit items of the conversion that are not in the stock catalogue, as the kit names them,
    // and the prescription lines they belong to.
    QStringList m_foraDoCatalogo;
    std::vector<qint64> m_linhasForaDoCatalogo;
    QString parametro(const char *chave) const;

    ContextoSistema &m_ctx;
    Transaction &m_fatura;
    Transaction &m_zelva;
    Documento &m_documento;
    Dataset &Saida1;
    Dataset &Saida2;
    ItensSaida &m_itens;
    Dataset &Paciente;
    const bool &m_dispensaParaPacientes;
    bool &m_mantemHora;
    const QString &m_dispensaQuantidadeTotal;
    CodigoBarrasSaida &m_codigoBarras;
    PedidosSaida &m_pedidos;
    PrescricoesSaida &m_lista;
};
