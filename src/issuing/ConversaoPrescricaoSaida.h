#pragma once

#include "data/Decimal.h"

#include <QString>

#include <functional>
#include <vector>

class ContextoSistema;
class Dataset;
class ItensSaida;
class QObject;
class TMostraPrescricao;
class Transaction;

// Converting the prescription part under the list's cursor into an exit of the running stock:
// the checks, the viewer, the header, the claim of the part (written down in the stock database
// so that a cut conversion can be given back), one or more lines per kit item, the intravenous
// solutions and the pass that aligns the lines with the header. It writes through the exit's
// header dataset and its lines (ItensSaida), so every rule of a typed line applies, and drives
// the exit screen (new exit, save, navigation, barcode reader) through the callbacks of Tela.
//
// Owned by the exit screen's logic, whose datasets, lines and callbacks it refers to.
//
//   ConversaoPrescricaoSaida conversao(ctx, fatura, zelva, saida1, saida2, itens, notaMed, paciente,
//                                      config.DISPENSAQUANTTOTAL, tela, dono);
//   conversao.DBGridPDblClick();   // the list's row becomes an exit
class ConversaoPrescricaoSaida {
public:
    // What the conversion asks of the exit screen.
    struct Tela {
        // The stock dispenses to patients.
        std::function<bool()> dispensaParaPacientes;
        // "&Processar Consulta" of the prescription list.
        std::function<void()> processaLista;
        // Stops the list's timers; the function returned starts again those that ran.
        std::function<std::function<void()>()> paraTimers;
        // Starts a new exit (false: refused, and told why); saves its header keeping its time.
        std::function<bool()> iniciaNovaSaida;
        std::function<void()> gravaMantendoHora;
        std::function<qint64()> saidaMostrada;
        std::function<void(qint64)> abreSaida;
        std::function<void()> vaiParaUltima;
        std::function<void(qint64 atendimento)> abrePaciente;
        // The capture dialog of the barcode reader, with its prompt.
        std::function<void(const QString &prompt)> leitorCodigoBarras;
        // A pending item of the exit (the pending items grid).
        std::function<void(qint64 produto, qint64 pedido, const Decimal &quantidade)> gravaPendente;
        // The conversion ended: the focus goes to the header's date.
        std::function<void()> focaData;
    };

    // `dispensaQuantidadeTotal`: the company parameter DISPENSAQUANTTOTAL as the screen holds it,
    // read at each conversion.
    ConversaoPrescricaoSaida(ContextoSistema &ctx, Transaction &fatura, Transaction &zelva, Dataset &cabecalho,
                             Dataset &linhas, ItensSaida &itens, Dataset &lista, Dataset &paciente,
                             const QString &dispensaQuantidadeTotal, Tela tela, QObject *dono);

    // Installation options, by configuration (config.ini [prescricao]): the discharge-date
    // check skipped, every part at once, unfinished prescriptions dispensed.
    bool SemChecarAlta = false;
    bool TodasParcelas = false;
    bool NaoFinalizada = false;

    // The conversion of the list's row.
    void DBGridPDblClick();
    // The intravenous solutions of the header's prescription, as lines.
    void IncluiSolucoesPrescricao();
    // Every line takes the header's date and cost centre; a line left negative where the
    // stock forbids it is removed with a warning. An error is shown and ends the pass.
    void AlinhaItensPrescricao();
    // Prescription line `sequencia` is served by exit `codsaida`, unless another exit was first.
    void marcaLinhaPrescricao(qint64 sequencia, qint64 codsaida);

private:
    void dispensaKitPrescricao(TMostraPrescricao &visualizador, qint64 codsaida, std::vector<qint64> &marcadas);
    QString parametro(const char *chave) const;

    ContextoSistema &m_ctx;
    Transaction &m_fatura;
    Transaction &m_zelva;
    Dataset &Saida1;
    Dataset &Saida2;
    ItensSaida &m_itens;
    Dataset &NotaMed;
    Dataset &Paciente;
    const QString &m_dispensaQuantidadeTotal;
    Tela m_tela;
    QObject *m_dono;
};
