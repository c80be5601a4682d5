#pragma once

#include "core/TDadosAmbiente.h"
#include "data/Dataset.h"

#include <QStringList>

// The running program's databases in miniature for the professional, health-plan, finance and
// accounting lookups: the test's copies of the demo main, stock, finance, accounting, images
// and assets databases behind the connection module, installed as the running system.
//
//   AmbienteConsultasDedicadas a;
//   TConsultaFin fin(a.sgbd().TransFinanceiro(), a.sgbd().TransFatura());
struct AmbienteConsultasDedicadas {
    AmbienteConsultasDedicadas()
        : ambiente(TestDatabases::Content::Demo,
                   {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro"),
                    QStringLiteral("contabil"), QStringLiteral("imagens"), QStringLiteral("patrim")})
    {
        ambiente.cria();
    }

    TSGBD &sgbd() { return *ambiente.sgbd; }

    // The values of a column of every row of a dataset.
    static QStringList coluna(Dataset &ds, const QString &campo)
    {
        QStringList valores;
        Field &f = ds.fieldByName(campo);
        for (int i = 0; i < ds.recordCount(); ++i)
            valores << ds.valueAt(i, f).toString();
        return valores;
    }

    AmbienteDados ambiente;
};
