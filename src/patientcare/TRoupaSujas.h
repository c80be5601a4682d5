#pragma once

#include "data/Dataset.h"
#include "ui/AcoesCadastro.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class TDados;

// The laundry control: the soiled linen each cost centre sends to a laundry, one row per cost
// centre, laundry and collection stamp, with the weight and the laundry's price per kilogram
// (copied from the laundry at every save), over the stock database. The list shows a span of
// dates whose times cut its first and last day, optionally one laundry only.
class TRoupaSujas : public QObject {
    Q_OBJECT
public:
    explicit TRoupaSujas(Transaction &tr, QObject *parent = nullptr);
    // On the running program's connections (the screen opened from the menu).
    explicit TRoupaSujas(QObject *parent = nullptr);
    // The central data module of that session (its cost-centre list); null on a bare transaction.
    TDados *dados() const { return m_dados; }
    ~TRoupaSujas() override;

    // The collection times, in the order the screen offers them.
    static const QStringList &Horarios();

    // The entry date new rows take and saves stamp; the collection time chosen for every
    // later insertion and save (empty: none chosen, the row keeps its own time).
    QDate DataEntrada = QDate::currentDate();
    QString HoraLancamento;

    // The filter: "De..." and "Ate..." dates and times, and the one laundry when ticked.
    QDate De = QDate::currentDate().addDays(-1);
    QString HoraDe = QStringLiteral("00:00");
    QDate Ate = QDate::currentDate();
    QString HoraAte = QStringLiteral("23:59");
    bool FiltraLavanderia = false;
    int LavanderiaFiltro = 0;

    // Activation: the rows again under the last filter, the shared laundry and cost-centre
    // lists, and the rights as the last access check left them.
    void Ativa();
    // The filter button: the laundry condition from the tick box, then the rows again.
    void Filtra();

    // A code typed into the cost-centre or laundry box: a whole number or refused.
    void DigitaCCusto(const QString &texto);
    void DigitaLavanderia(const QString &texto);
    // A time chosen in the " Horários " group while a row is edited: that time on the row's day.
    void EscolheHorario(const QString &hhmm);
    // The current row's collection time as "hh:mm", empty without one.
    QString HorarioAtual() const;

    // The information box of the current row's creator and last changer.
    QString TextoAuditoria() const;

    Dataset Lista;
    // The current row's laundry: its price is "Custo por Kg" and the price a save takes.
    Dataset Lavanderia;
    AcoesCadastro &Acoes() { return *m_acoes; }

private:
    void carrega();
    void aoValidarLavanderia(Field &f);
    void aoMudarCCusto(Field &f);
    void releLavanderia();
    void antesDeGravar(Dataset &ds);
    void antesDeExcluir(Dataset &ds);
    void novoRegistro(Dataset &ds);
    void aoEditar(Dataset &ds);
    QString m_condicaoLavanderia;
    std::unique_ptr<AcoesCadastro> m_acoes;
    TDados *m_dados = nullptr;
};
