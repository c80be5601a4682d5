#pragma once

#include "core/TDadosAmbiente.h"
#include "data/Dataset.h"
#include "lookups/AmbienteEstoque.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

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
    static QStringList coluna(Dataset &ds, const QString &campo) { return AmbienteEstoque::coluna(ds, campo); }

    AmbienteDados ambiente;
};

// A dedicated lookup's logic played without its window, over AmbienteConsultasDedicadas:
// showing it activates the logic, lets the test's `usuario` act and closes it with 1; what the
// logic writes into the search box is kept in `escrito` and searched for, as the box would.
//
//   class ConsultaFin : public ConsultaSemJanela<TConsultaFin> {
//       TConsultaFin c{a.sgbd().TransFinanceiro(), a.sgbd().TransFatura()};
//       void SetUp() override { tocaSemJanela(c); }
//   };
template <class Logica>
class ConsultaSemJanela : public ::testing::Test {
protected:
    AmbienteConsultasDedicadas a;
    std::function<void()> usuario;
    QString escrito;

    void tocaSemJanela(Logica &c)
    {
        c.exibeModal = [this, &c] {
            c.FormActivate();
            if (usuario)
                usuario();
            c.FormClose();
            return 1;
        };
        QObject::connect(&c, &Logica::textoBuscaDefinido, [this, &c](const QString &t) {
            escrito = t;
            c.w_BuscaChange(t);
        });
    }

    // The text typed into the search box, and the timer's ticks until the search has run.
    static void digitaEm(Logica &c, const QString &texto)
    {
        c.w_BuscaChange(texto);
        for (int i = 0; i <= Logica::TicksAteBuscar; ++i)
            c.Timer1Timer();
    }
};
