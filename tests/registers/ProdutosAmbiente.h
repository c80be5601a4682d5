#pragma once

// The product register over the test's copies of the demo stock and main databases, logged in
// as user 1 on stock 1.

#include "core/TDadosAmbiente.h"
#include "registers/TCad_Produtos.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

class ProdutosAmbiente : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
    }
    void TearDown() override { tela.reset(); }

    TCad_Produtos &abre()
    {
        tela = std::make_unique<TCad_Produtos>(a.sgbd->TransZelva(), a.sgbd->Fatura(), externo);
        tela->FormCreate();
        tela->FormActivate();
        return *tela;
    }

    void parametroEmpresa(const QString &nome, const QString &valor)
    {
        a.ctx.VetorConfig.prepend(nome);
        a.ctx.VetorConfigVal.prepend(valor);
    }

    // Statements and readings as another workstation makes them, committed at once.
    void executa(const QString &banco, const QString &sql) { a.dbs.database(banco).executeImmediate(sql); }
    QVariant le(const QString &banco, const QString &sql)
    {
        Transaction tr(a.dbs.database(banco));
        Query q(tr);
        q.setSql(sql);
        QVariant v = q.singleValue();
        tr.commit();
        return v;
    }
    qint64 generator(const QString &banco, const QString &nome)
    {
        return le(banco, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(nome)).toLongLong();
    }

    // A product written straight into the stock database, with its mirror unless told not to.
    qint64 criaProduto(const QString &nome, int classe = 1, bool espelho = true)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, COD_EMBALAGEM, ATIVO, CODPUBLICO) "
                                "VALUES (0, :NOME, :TIPO, 1, 1, 'S', '.') RETURNING NUMERO"));
        q.setParam(QStringLiteral("NOME"), nome);
        q.setParam(QStringLiteral("TIPO"), classe);
        const qint64 numero = q.singleValue().toLongLong();
        tr.commit();
        if (espelho) {
            Transaction tf(a.dbs.fatura());
            Query m(tf);
            m.setSql(QStringLiteral("INSERT INTO MATMED (CODIGOMM, A_NOME, A_ATIVO, MAXDIA) VALUES (:C, :N, 'S', 999)"));
            m.setParam(QStringLiteral("C"), numero);
            m.setParam(QStringLiteral("N"), nome.left(50));
            m.exec();
            tf.commit();
        }
        return numero;
    }

    // Fills the fields a new product needs and saves it through the screen.
    qint64 incluiProduto(TCad_Produtos &t, const QString &nome, int classe = 1)
    {
        t.Acoes.executa(AcoesCadastro::Incluir);
        t.Produtos.fieldByName(QStringLiteral("A_NOME")).setAsString(nome);
        t.w_NomeExit();
        t.Produtos.fieldByName(QStringLiteral("TIPO")).setValue(classe);
        t.Produtos.fieldByName(QStringLiteral("GRUPO")).setValue(1);
        t.Produtos.fieldByName(QStringLiteral("COD_EMBALAGEM")).setValue(1);
        t.Acoes.executa(AcoesCadastro::Salvar);
        return t.NumeroAtual();
    }

    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    Database *externo = nullptr;
    std::unique_ptr<TCad_Produtos> tela;
};
