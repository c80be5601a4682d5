#pragma once

#include "data/Decimal.h"
#include "data/Query.h"
#include "ui/ConsultaIncremental.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class TDados;
class Transaction;

// The billing-item picker of the kit lines ("Consulta Produtos"): active items of the main
// database's billing catalogue (MATMED) by name, 18 at a time, from a name on or containing a
// text ("Busca Parcial" or a text beginning with "%"), optionally generics only, with the
// item's price for the central data module's current health plan ("Mostrar Valores"). One
// instance for the run; the boxes keep their state between showings.
//
// Prices: the plan's own price of the item, else the latest dated price up to the moment,
// raised by the plan's SIMPRO percentage for items billed as SIMPRO materials (the listed
// item's own billing code decides it); a latest price of 0 shows as 99.999.999,00 so that it
// stands out. Typed text is bound as a parameter.
//
//   c.TeclaInicial = "DIP";
//   if (c.ShowModalParts() == 1)
//       codigo = c.CodigoMM();
class TConsultaMatMed2 : public ConsultaIncremental {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer = 75;
    static inline const QString CodigoAmbExcluido = QStringLiteral("99999999");
    static inline const QString CodigoAmbSimpro = QStringLiteral("72140046");
    static constexpr int PrecoZeroMarcado = 99999999;

    TConsultaMatMed2(Transaction &TransFatura, TDados &dados, QObject *parent = nullptr);

    QString TeclaInicial;
    bool BuscaParcial = false;
    bool SomenteGenericos = false;
    bool MostrarValores = false;
    std::function<int()> exibeModal;

    int ShowMatMed() { return ShowModalParts(); }
    int ShowModalParts();
    // The current row's CODIGOMM; 0 when the list is empty.
    int CodigoMM() const;

    // The item's price for the current plan at `momento`.
    Decimal CalcMatMed(int codigo, const QDateTime &momento);
    // The same, with the item's billing code already at hand.
    Decimal CalcMatMed(int codigo, const QDateTime &momento, const QString &codigoAmb);

    const QString &textoBusca() const { return m_texto; }

    void FormActivate();
    void w_BuscaChange(const QString &texto);
    bool w_BuscaKeyPress(QChar tecla);
    void Timer1Timer() override;
    // Up (`paraCima`) or Down in the search box.
    void w_BuscaSeta(bool paraCima);
    void w_BuscaDblClick();
    void DBGrid1TitleClick(const QString &campo);
    void MostrarValoresClick(bool marcado);
    void SomenteGenericosClick(bool marcado);
    void FormClose();

signals:
    void textoBuscaDefinido(const QString &texto);
    void valoresMostrados(bool visiveis);

private:
    void abre();
    void QueryCalcFields(Dataset &ds);

    TDados &m_dados;
    QString m_texto;
    QString m_valorBusca;
    Query m_precoConvenio;
    Query m_precoData;
    Query m_codigoAmb;
};
