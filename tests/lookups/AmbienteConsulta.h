#pragma once

#include "core/TDadosAmbiente.h"
#include "lookups/TConsulta.h"

#include <memory>

// The generic lookup over the test's copies of the demo main and assets databases, with the
// central data module for the shared lists. Its window is stood in by `usuario`: the showing
// runs the activation, then this function (which plays the user) and returns its result.
//
//   AmbienteConsulta a;
//   a.usuario = [&] { a.consulta->w_BuscaChange("dipi"); a.ticks(11); return 1; };
//   a.consulta->Label3 = "MatMed";
//   a.consulta->Show("ShowMatMed");
struct AmbienteConsulta {
    static Transaction &transacao(Transaction &tr) { return tr; }
    static Transaction &transacao(Transaction *tr) { return *tr; }
    static Transaction *opcional(Transaction &tr) { return &tr; }
    static Transaction *opcional(Transaction *tr) { return tr; }

    AmbienteConsulta()
        : ambiente(TestDatabases::Content::Demo,
                   {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("patrim")})
    {
        ambiente.cria();
        consulta = std::make_unique<TConsulta>(transacao(ambiente.sgbd->TransFatura()),
                                               opcional(ambiente.sgbd->TransPatrim()), ambiente.dados.get());
        consulta->exibeModal = [this] {
            consulta->FormActivate();
            const int r = usuario ? usuario() : 2;
            if (r == 1)
                consulta->BitBtn1Click();
            else if (r == 6)
                consulta->btnIncluirClick();
            consulta->FormClose();
            return r;
        };
    }

    ~AmbienteConsulta() { consulta.reset(); }

    // Drives the search timer directly.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            consulta->Timer1Timer();
    }

    // Types a text and waits until the search runs.
    void busca(const QString &texto, bool parcial = false)
    {
        consulta->BuscaParcial = parcial;
        consulta->w_BuscaChange(texto);
        ticks(TConsulta::TicksAteBuscar + 1);
    }

    // The values of a column of every row of the grid's dataset.
    QStringList coluna(const QString &campo)
    {
        QStringList valores;
        Dataset &ds = *consulta->grade();
        Field &f = ds.fieldByName(campo);
        for (int i = 0; i < ds.recordCount(); ++i)
            valores << ds.valueAt(i, f).toString();
        return valores;
    }

    AmbienteDados ambiente;
    std::unique_ptr<TConsulta> consulta;
    std::function<int()> usuario;
};
