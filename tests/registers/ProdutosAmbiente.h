#pragma once

// The product register over the test's copies of the demo stock and main databases, logged in
// as user 1 on stock 1.

#include "core/TDadosAmbiente.h"
#include "registers/TCad_Produtos.h"
#include "support/ComandosSql.h"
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

    qint64 generator(const QString &banco, const QString &nome)
    {
        return le(a.dbs.database(banco), QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(nome)).toLongLong();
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
        t.Produtos.fieldByName("A_NOME").setAsString(nome);
        t.w_NomeExit();
        t.Produtos.fieldByName("TIPO").setValue(classe);
        t.Produtos.fieldByName("GRUPO").setValue(1);
        t.Produtos.fieldByName("COD_EMBALAGEM").setValue(1);
        t.Acoes.executa(AcoesCadastro::Salvar);
        return t.NumeroAtual();
    }

    // A class of the test's own, so the product lists can be filtered down to the test's products.
    int classeDeTeste()
    {
        if (m_classeDeTeste == 0)
            m_classeDeTeste =
                le(a.dbs.zelva(), "INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'CLASSE DE TESTE', 'S') RETURNING CLASSE").toInt();
        return m_classeDeTeste;
    }

    // An entry of `quantidade` units of the product at `unitario` into the stock on the day,
    // of entry type `tipo` ("1" a purchase).
    void entradaDe(qint64 produto, int estoque, const QString &quantidade, const QString &unitario = QStringLiteral("1"),
                   const QString &dia = QStringLiteral("2024-03-01"), const QString &tipo = QStringLiteral("1"))
    {
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, HORA, DATAENTR, STOK, CCUSTO, "
                                        "TIPOENTRADA, CODIGO, A_CODIGO1) VALUES (0, '1', 1, '%1', '1899-12-30 10:00:00', '%1', "
                                        "'%2', 1, '%3', 1, 1)")
                             .arg(dia)
                             .arg(estoque)
                             .arg(tipo));
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, MOVSTOK, USER1) "
                                        "VALUES (0, (SELECT MAX(NUMERO) FROM ENTRA1), %1, %2, 1, %3, '%4', 1)")
                             .arg(produto)
                             .arg(quantidade, unitario)
                             .arg(estoque));
    }

    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    Database *externo = nullptr;
    std::unique_ptr<TCad_Produtos> tela;

private:
    int m_classeDeTeste = 0;
};
