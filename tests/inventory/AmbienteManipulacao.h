#pragma once

// The compounding screens over copies of the demo databases, logged in as user 1 on stock 1,
// with products of a class and group of their own whose balances the tests set, formulas
// written by "another workstation", and the exit data core of the issuing screen standing in
// for the exit window a finished batch is issued through.

#include "core/TDadosAmbiente.h"
#include "data/FieldType.h"
#include "inventory/TCad_CtrlProducao.h"
#include "issuing/TCad_Saida.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class AmbienteManipulacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        a.ctx.IPMaquina = QStringLiteral("10.1.1.8");
        a.ctx.VersaoSistema = QStringLiteral("Estoque-9.1");
        classe = le(QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'CLASSE DA MANIPULACAO', 'S') "
                                   "RETURNING CLASSE"))
                     .toInt();
        grupo = le(QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME, TIPO) VALUES (0, 'GRUPO DA MANIPULACAO', :T) "
                                  "RETURNING A_GRUPO"),
                   {{QStringLiteral("T"), classe}})
                    .toInt();
    }
    void TearDown() override
    {
        TCad_CtrlProducao::EmiteSaida = {};
        saida.reset();
    }

    QVariant le(const QString &sql, const QVariantMap &params = {}, const QString &banco = QStringLiteral("zelva"))
    {
        Transaction tr(a.dbs.database(banco));
        Query q(tr);
        q.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        const QVariant v = q.singleValue();
        tr.commit();
        return v;
    }
    int conta(const QString &sql, const QVariantMap &params = {}) { return le(sql, params).toInt(); }

    // A product with `saldo` as its opening balance in stock 1.
    qint64 produto(const QString &nome, double saldo)
    {
        const qint64 numero =
            le(QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, COD_EMBALAGEM, ATIVO, PRECOULTCOMPRA) "
                              "VALUES (0, :NOME, :CLASSE, :GRUPO, (SELECT MIN(UNIDADE) FROM MEDIDAS), 'S', 1) "
                              "RETURNING NUMERO"),
               {{QStringLiteral("NOME"), nome}, {QStringLiteral("CLASSE"), classe}, {QStringLiteral("GRUPO"), grupo}})
                .toLongLong();
        le(QStringLiteral("INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDOANTERIOR, PSALDOANT, ENTRADA, SAIDA, "
                          "DEVOLUCAO) VALUES (0, :P, 1, 'S', :ANT, 0, 0, 0, 0) RETURNING INDICE"),
           {{QStringLiteral("P"), numero}, {QStringLiteral("ANT"), saldo}});
        return numero;
    }

    double saldo(qint64 prod)
    {
        return Convert::toDouble(le(QStringLiteral("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = :P AND STOK = 1"),
                                    {{QStringLiteral("P"), prod}}));
    }

    // A formula with its ingredients (product, units per unit of the formula).
    qint64 formula(const QString &descricao, const std::vector<std::pair<qint64, int>> &ingredientes)
    {
        const qint64 indice = le(QStringLiteral("INSERT INTO MANIPULADO (INDICE, DESCRICAO, VALOR, ATIVO) "
                                                "VALUES (0, :D, 10, 'S') RETURNING INDICE"),
                                 {{QStringLiteral("D"), descricao}})
                                  .toLongLong();
        for (const auto &[prod, qtde] : ingredientes)
            le(QStringLiteral("INSERT INTO PRODMANIPULADO (INDICE, MANIPULADO, PRODUTO, QTDE) VALUES (0, :M, :P, :Q) "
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
        ds.fieldByName(QStringLiteral("MANIPULADO")).setValue(formula);
        if (data.isValid())
            ds.fieldByName(QStringLiteral("DATA")).setAsDateTime(data.startOfDay());
        ds.fieldByName(QStringLiteral("QTDE")).setAsDecimal(*Decimal::parse(qtde));
        ds.fieldByName(QStringLiteral("PESO")).setAsDecimal(Decimal(10));
        tela.Acoes.executa(AcoesCadastro::Salvar);
        return ds.fieldByName(QStringLiteral("INDICE")).value().toLongLong();
    }

    void amostras(TCad_CtrlProducao &tela, std::initializer_list<int> valores)
    {
        tela.MostraQualidade();
        for (int v : valores) {
            tela.CtrlAmostra.append();
            tela.CtrlAmostra.fieldByName(QStringLiteral("VALOR")).setAsDecimal(Decimal(v));
            tela.CtrlAmostra.post();
        }
    }

    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    ScriptedPrompter p;
    std::unique_ptr<TCad_Saida> saida;
    int classe = 0;
    int grupo = 0;
};
