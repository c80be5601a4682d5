#pragma once

// The finance export over the test's own databases: this installation's main, stock, finance
// and images databases, and, for the tests of another installation's invoices, a second stock
// and images database standing for that installation.
//
// Stock 1 (finance department 7) and a supplier "DISTRIBUIDORA SUL LTDA" (tax number
// 11222333000181); products of nature 31 and 45; in the finance database natures 31
// "MEDICAMENTOS" and 45 "MATERIAL", departments 7 "ALMOXARIFADO" and 8 "FARMACIA". Entries are
// dated in 2031 so that the period 01/01/2031-31/12/2031 lists only the test's own.

#include "core/TDadosAmbiente.h"
#include "data/Decimal.h"
#include "integrations/TImportaNotasEstoque.h"
#include "support/ComandosSql.h"

#include <QDate>

#include <memory>

class ImportaNotasAmbiente : public ::testing::Test {
protected:
    ImportaNotasAmbiente()
        : a(TestDatabases::Content::Empty, {QStringLiteral("fatura"), QStringLiteral("zelva"),
                                            QStringLiteral("financeiro"), QStringLiteral("imagens")})
    {
    }

    void SetUp() override
    {
        cadastros(a.dbs.zelva(), 1);
        financeiro();
    }

    // The supplier register, stock, products and finance codes of one installation; `fornecedor`
    // is the supplier's code there.
    void cadastros(Database &z, int fornecedor)
    {
        ASSERT_DB(z.executeImmediate("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, CENTROCUSTOFIN) VALUES (1, 'ALMOXARIFADO', 7)"));
        ASSERT_DB(z.executeImmediate(QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, CGC, ATIVO, CODIGO, A_CODIGO1) "
                                                    "VALUES (%1, 'DISTRIBUIDORA SUL LTDA', '11222333000181', 'S', 1, 1)")
                                         .arg(fornecedor)));
        // The insert trigger numbers suppliers: give it the installation's code.
        ASSERT_DB(z.executeImmediate(QStringLiteral("UPDATE CADASTRO SET FORNECEDOR = %1").arg(fornecedor)));
        ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME, CONTAS) VALUES (9001, 'DIPIRONA', '31')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME, CONTAS) VALUES (9002, 'GAZE', '45')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (9003, 'SEM NATUREZA')"));
    }

    void financeiro()
    {
        Database &f = a.dbs.financeiro();
        for (const auto &[codigo, nome] : {std::pair{31, "MEDICAMENTOS"}, std::pair{45, "MATERIAL"}})
            ASSERT_DB(f.executeImmediate(
                QStringLiteral("INSERT INTO CUSTOS (CUSTOS, A_NOME, DEPARA) VALUES (%1, '%2', %1)").arg(codigo).arg(nome)));
        for (const auto &[codigo, nome] : {std::pair{7, "ALMOXARIFADO"}, std::pair{8, "FARMACIA"}})
            ASSERT_DB(f.executeImmediate(
                QStringLiteral("INSERT INTO DEPARTAMENTO (DEPTO, A_NOME, DEPARA) VALUES (%1, '%2', %1)").arg(codigo).arg(nome)));
        // The keys come from the generators: put back the codes the tests use.
        ASSERT_DB(f.executeImmediate("UPDATE CUSTOS SET CUSTOS = DEPARA"));
        ASSERT_DB(f.executeImmediate("UPDATE DEPARTAMENTO SET DEPTO = DEPARA"));
    }

    struct Linha {
        int produto;
        double liquido;
    };
    struct Entrada {
        int numero;
        QString nf;
        double total;
        std::vector<double> parcelas;
        std::vector<std::tuple<int, int, double>> rateio; // nature, department, value
        std::vector<Linha> linhas;
        QString empenho;
        QString tipo = QStringLiteral("1");
        QDateTime dataEntr = QDateTime(QDate(2031, 3, 10), QTime(0, 0));
        int fornecedor = 1;
    };

    static void grava(Database &z, const Entrada &e)
    {
        Transaction tr(z);
        Query q(tr);
        q.setSql("INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, DATAENTR, STOK, CCUSTO, TIPOENTRADA, TOTAL, EMPENHO) "
                 "VALUES (:NUMERO, :NF, :CLIFOR, :DATA, :DATAENTR, 1, 1, :TIPO, :TOTAL, :EMPENHO)");
        q.setParam("NUMERO", e.numero);
        q.setParam("NF", e.nf);
        q.setParam("CLIFOR", e.fornecedor);
        q.setParam("DATA", e.dataEntr.date());
        q.setParam("DATAENTR", e.dataEntr);
        q.setParam("TIPO", e.tipo);
        q.setParam("TOTAL", QVariant::fromValue(*Decimal::parse(QString::number(e.total, 'f', 4))));
        q.setParam("EMPENHO", e.empenho.isEmpty() ? QVariant() : QVariant(e.empenho));
        q.setSql(q.sqlText() + " RETURNING NUMERO");
        const QVariant dado = q.singleValue();
        // The insert trigger numbers entries: give it the test's number.
        Query n(tr);
        n.setSql("UPDATE ENTRA1 SET NUMERO = :NUMERO WHERE NUMERO = :DADO");
        n.setParam("NUMERO", e.numero);
        n.setParam("DADO", dado);
        n.exec();
        int dia = 0;
        for (double v : e.parcelas) {
            Query p(tr);
            p.setSql("INSERT INTO ENTRA3 (SEQUENCIA, NUMERO, VENCIMENTO, PREVISAO, VALOR) VALUES (0, :N, :V, :V, :VALOR)");
            p.setParam("N", e.numero);
            p.setParam("V", QDateTime(QDate(2031, 4, 10).addDays(30 * dia++), QTime(0, 0)));
            p.setParam("VALOR", v);
            p.exec();
        }
        for (const auto &[custos, depto, valor] : e.rateio) {
            Query r(tr);
            r.setSql("INSERT INTO ENTRA4 (SEQUENCIA, NUMEROCPR, CUSTOS, DEPTO, VALOR) VALUES (0, :N, :C, :D, :V)");
            r.setParam("N", e.numero);
            r.setParam("C", custos);
            r.setParam("D", depto);
            r.setParam("V", valor);
            r.exec();
        }
        int seq = 0;
        for (const Linha &l : e.linhas) {
            Query r(tr);
            r.setSql("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LIQUIDO) "
                     "VALUES (:S, :N, :P, 1, :V, :V)");
            r.setParam("S", e.numero * 100 + ++seq);
            r.setParam("N", e.numero);
            r.setParam("P", l.produto);
            r.setParam("V", l.liquido);
            r.exec();
        }
        tr.commit();
    }
    void grava(const Entrada &e) { grava(a.dbs.zelva(), e); }

    // The screen as the window opens it, on 2031.
    TImportaNotasEstoque &abre()
    {
        if (!a.dados)
            a.cria();
        for (const auto &[nome, valor] : parametros)
            a.parametroEmpresa(nome, valor);
        tela = std::make_unique<TImportaNotasEstoque>(*a.dados);
        tela->De = QDate(2031, 1, 1);
        tela->Ate = QDate(2031, 12, 31);
        tela->FormActivate();
        return *tela;
    }


    AmbienteDados a;
    // Company parameters set once the data module has read the installation's.
    std::vector<std::pair<QString, QString>> parametros;
    std::unique_ptr<TImportaNotasEstoque> tela;
};
