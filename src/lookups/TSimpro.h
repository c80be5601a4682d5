#pragma once

#include "ui/ConsultaIncremental.h"

#include <QString>
#include <QVariantMap>

class Transaction;

// The SIMPRO materials guide ("Itens do Simpro"): the guide's items from a description on, or
// those whose description matches a "%" pattern, or the item of a code. The list is open only
// while the window is active. The item's guide page is the one value the user may change; it
// is written and committed as soon as the row is posted, so no other screen's commit decides
// whether it stays.
//
// Typed texts and codes are bound as parameters; a code that is not a number is refused
// before the list is touched.
//
//   TSimpro simpro(sgbd.TransFatura());
//   simpro.FormActivate();
//   simpro.w_NomeChange("LUVA");   // ten ticks of rest later, the list starts at LUVA
class TSimpro : public ConsultaIncremental {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer = 100;

    explicit TSimpro(Transaction &TransFatura, QObject *parent = nullptr);

    // The guide's list (Query1 under its own name).
    Dataset &Simpro() { return Query1; }

    void FormCreate();
    void FormActivate();
    void FormDeactivate();
    void Timer1Timer() override;
    void w_NomeChange(const QString &texto);
    // "Por Código": asks for the code (Prompter) and shows its item.
    void bbPesqCodigoClick();
    // The code search with the answer already given.
    void PesquisaCodigo(const QString &resposta);
    void SimproCalcFields(Dataset &ds);

    // "0000123456" for the code "123456"; the text as stored when it is not a number.
    static QString codigoSimpro(const QString &cdSimpro);

private:
    void abreCom(const QString &condicao, const QVariantMap &valores);

    QString m_texto;
    QVariantMap m_valores;
};
