#pragma once

#include "data/Dataset.h"
#include "ui/ConsultaIncremental.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class Transaction;

// The attendance lookup: patients by name (start-at search, nine at a time) and, below, the
// current patient's attendances newest first. A double click on an attendance reports the
// choice through Resultado ("1"); the caller sets it to "0" before showing and reads
// CodigoCPSno only when it changed. The typed text is bound.
//
//   TConsultaAPac c(sgbd.TransFatura());
//   c.Resultado = "0";
//   c.ShowModal();
//   if (c.Resultado != "0")
//       atendimento = c.CodigoCPSno();
class TConsultaAPac : public ConsultaIncremental {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer = 100;

    explicit TConsultaAPac(Transaction &TransFatura, QObject *parent = nullptr);
    // The row of the billing account (CPS1) with its patient's name whose code the user typed;
    // nothing when there is none.
    static std::optional<QVariantMap> Descreve(Transaction &tr, const QVariant &chave);

    QString Resultado = QStringLiteral("0");
    std::function<int()> exibeModal;
    int ShowModal();

    // CODIGOCPS of the current attendance; 0 when there is none.
    qint64 CodigoCPSno() const;

    const QString &textoBusca() const { return m_texto; }

    void FormActivate();
    void w_BuscaChange(const QString &texto);
    bool w_BuscaKeyPress(QChar tecla);
    void teclaEnter() { ContaTicks = TicksAteBuscar; }
    void w_BuscaKeyDown(bool paraCima);
    void Timer1Timer() override;
    // A double click on the attendance grid: true when it closes the window.
    bool DBGrid2DblClick();
    void FormClose();

    Dataset Consulta;

signals:
    void textoBuscaDefinido(const QString &texto);

private:
    QString m_texto;
};
