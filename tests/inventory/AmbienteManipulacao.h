#pragma once

// The compounding screens over the adjustment tests' copies of the demo databases (user 1 on
// stock 1, products of a class and group of their own), with formulas written by "another
// workstation" and the exit data core of the issuing screen standing in for the exit window a
// finished batch is issued through.

#include "data/FieldType.h"
#include "inventory/AmbienteAjuste.h"
#include "inventory/TCad_CtrlProducao.h"
#include "issuing/TCad_Saida.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class AmbienteManipulacao : public AmbienteAjuste {
protected:
    void TearDown() override
    {
        TCad_CtrlProducao::EmiteSaida = {};
        saida.reset();
        AmbienteAjuste::TearDown();
    }

    // A product with `saldo` as its opening balance in stock 1.
    qint64 produto(const QString &nome, double saldo) { return AmbienteAjuste::produto({nome, 0, saldo}); }

    double saldo(qint64 prod)
    {
        return Convert::toDouble(le(a.dbs.zelva(), QStringLiteral("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = :P AND STOK = 1"),
                                    {{QStringLiteral("P"), prod}}));
    }

    // A formula with its ingredients (product, units per unit of the formula).
    qint64 formula(const QString &descricao, const std::vector<std::pair<qint64, int>> &ingredientes)
    {
        const qint64 indice = le(a.dbs.zelva(), QStringLiteral("INSERT INTO MANIPULADO (INDICE, DESCRICAO, VALOR, ATIVO) "
                                                "VALUES (0, :D, 10, 'S') RETURNING INDICE"),
                                 {{QStringLiteral("D"), descricao}})
                                  .toLongLong();
        for (const auto &[prod, qtde] : ingredientes)
            le(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODMANIPULADO (INDICE, MANIPULADO, PRODUTO, QTDE) VALUES (0, :M, :P, :Q) "
                              "RETURNING INDICE"),
               {{QStringLiteral("M"), indice}, {QStringLiteral("P"), prod}, {QStringLiteral("Q"), qtde}});
        return indice;
    }

    // The exit data core stands in for the exit window, as the program's hook uses it.
    void ligaSaida()
    {
        saida = std::make_unique<TCad_Saida>(*a.dados);
        TCad_CtrlProducao::EmiteSaida = [this](qint64 codsaida, qint64 ccusto, const TCad_CtrlProducao::LinhasSaida &linhas,
                                               const std::function<void(qint64)> &gravado) {
            return saida->EmiteLinhas(codsaida, ccusto, linhas, gravado);
        };
    }

    // A batch included and saved through the screen.
    qint64 novoLote(TCad_CtrlProducao &tela, qint64 formula, const QString &qtde, const QDate &data = {})
    {
        tela.Acoes.executa(AcoesCadastro::Incluir);
        Dataset &ds = tela.CtrlProducao;
        ds.fieldByName("MANIPULADO").setValue(formula);
        if (data.isValid())
            ds.fieldByName("DATA").setAsDateTime(data.startOfDay());
        ds.fieldByName("QTDE").setAsDecimal(*Decimal::parse(qtde));
        ds.fieldByName("PESO").setAsDecimal(Decimal(10));
        tela.Acoes.executa(AcoesCadastro::Salvar);
        return ds.fieldByName("INDICE").value().toLongLong();
    }

    void amostras(TCad_CtrlProducao &tela, std::initializer_list<int> valores)
    {
        tela.MostraQualidade();
        for (int v : valores) {
            tela.CtrlAmostra.append();
            tela.CtrlAmostra.fieldByName("VALOR").setAsDecimal(Decimal(v));
            tela.CtrlAmostra.post();
        }
    }

    ScriptedPrompter p;
    std::unique_ptr<TCad_Saida> saida;
};
