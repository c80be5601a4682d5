#pragma once

// The clients and suppliers register over the test's copies of the demo stock, main, finance
// and accounting databases, logged in as user 1; the public services are loopback stand-ins.

#include "core/TDadosAmbiente.h"
#include "registers/TCadastro_CliFor.h"
#include "support/ComandosSql.h"

#include <gtest/gtest.h>

#include <memory>

class CliForAmbiente : public ::testing::Test {
protected:
    // `outros`: databases besides the stock, main, finance and accounting ones.
    explicit CliForAmbiente(const QStringList &outros = {})
        : a{TestDatabases::Content::Demo,
            QStringList{QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro"),
                        QStringLiteral("contabil")}
                + outros}
    {
    }

    void SetUp() override
    {
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        a.ctx.IPMaquina = QStringLiteral("10.1.2.3");
        a.ctx.VersaoSistema = QStringLiteral("Estoque-2.3.4");
    }
    void TearDown() override { tela.reset(); }

    // `cnpj` and `cep`: base addresses of the stand-ins (empty: an address nothing answers on).
    TCadastro_CliFor &abre(const QString &cnpj = {}, const QString &cep = {})
    {
        tela = std::make_unique<TCadastro_CliFor>(a.sgbd->TransZelva(), a.sgbd->Financeiro(), a.sgbd->Contabil());
        tela->Servicos.urlCnpj = cnpj.isEmpty() ? QStringLiteral("http://127.0.0.1:9") : cnpj;
        tela->Servicos.urlCep = cep.isEmpty() ? QStringLiteral("http://127.0.0.1:9") : cep;
        tela->Http.tempoConexaoMs = 2000;
        tela->Http.tempoTotalMs = 2000;
        tela->espera = [this](int ms) { esperas.push_back(ms); };
        tela->FormCreate();
        tela->FormActivate();
        return *tela;
    }

    void parametroEmpresa(const QString &nome, const QString &valor)
    {
        a.ctx.VetorConfig.prepend(nome);
        a.ctx.VetorConfigVal.prepend(valor);
    }

    // A partner written straight into the stock database as another workstation would, after
    // `salto` - 1 codes of the generator went unused.
    qint64 criaParceiro(const QString &nome, const QString &cgc = {}, int salto = 1)
    {
        Transaction tr(a.dbs.zelva());
        if (salto > 1) {
            Query g(tr);
            g.setSql(QStringLiteral("SELECT GEN_ID(GEN_FORNECEDOR, %1) FROM RDB$DATABASE").arg(salto - 1));
            g.singleValue();
        }
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, CGC, TIPO, CODIGO, A_CODIGO1) "
                                "VALUES (0, :N, :CGC, 'Fornecedor', 1, 1) RETURNING FORNECEDOR"));
        q.setParam(QStringLiteral("N"), nome);
        q.setParam(QStringLiteral("CGC"), cgc.isEmpty() ? QVariant() : QVariant(cgc));
        const qint64 c = q.singleValue().toLongLong();
        tr.commit();
        return c;
    }

    Field &campo(const char *nome) { return tela->Fornec.fieldByName(QString::fromLatin1(nome)); }

    AmbienteDados a;
    std::unique_ptr<TCadastro_CliFor> tela;
    std::vector<int> esperas;
};
