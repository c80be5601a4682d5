#pragma once

// The quotation over the demo databases with what the marketplace exchange needs: two products
// known to the marketplace by their public codes, two suppliers by their tax numbers, and small
// files written into the test's folder.

#include "impressora/Cp1252.h"
#include "purchasing/AmbienteCotacoes.h"

#include <QDir>
#include <QFile>

#include <ostream>

// Texts as text in the failures of these tests.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

class AmbienteBionexo : public AmbienteCotacoes {
protected:
    static inline const QString CnpjA = QStringLiteral("11222333000181");
    static inline const QString CnpjB = QStringLiteral("44555666000107");

    void SetUp() override
    {
        AmbienteCotacoes::SetUp();
        p0 = produto(0);
        p1 = produto(1);
        p2 = produto(2);
        fa = fornecedor(0);
        fb = fornecedor(1);
        const qint64 unidade = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(UNIDADE) FROM MEDIDAS")).toLongLong();
        executa(a.dbs.zelva(), QStringLiteral("UPDATE MEDIDAS SET NOME = 'PCT' WHERE UNIDADE = :U"), {{QStringLiteral("U"), unidade}});
        executa(a.dbs.zelva(), QStringLiteral("UPDATE GRUPO1 SET BIONEXO = 'M01'"), {});
        auto produtoComo = [&](qint64 numero, const QString &publico, const QString &nome) {
            executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = :C, A_NOME = :N, COD_EMBALAGEM = :U WHERE NUMERO = :P"),
                    {{QStringLiteral("C"), publico}, {QStringLiteral("N"), nome}, {QStringLiteral("U"), unidade},
                     {QStringLiteral("P"), numero}});
        };
        produtoComo(p0, QStringLiteral("4711"), QStringLiteral("Gaze & Compressa <Estéril> nº 7"));
        produtoComo(p1, QStringLiteral("0815"), QStringLiteral("Seringa D'Ávila 10ml"));
        produtoComo(p2, QStringLiteral("."), QStringLiteral("Luva de Procedimento"));
        executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET CGC = NULL WHERE CGC IN (:A, :B)"),
                {{QStringLiteral("A"), CnpjA}, {QStringLiteral("B"), CnpjB}});
        executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET CGC = :C WHERE FORNECEDOR = :F"),
                {{QStringLiteral("C"), CnpjA}, {QStringLiteral("F"), fa}});
        executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET CGC = :C WHERE FORNECEDOR = :F"),
                {{QStringLiteral("C"), CnpjB}, {QStringLiteral("F"), fb}});
    }

    // A quotation with the three products: 12,5 authorised of the first (delivery 15/03), the
    // second without an authorised quantity, the third with 0 authorised.
    qint64 cotacaoDeExemplo()
    {
        const qint64 c = criaCotacao();
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET DATA = '2026-03-02', PRAZO = '2026-03-20', VALIDADE = NULL, TITULO = NULL, "
                               "OBSERVACAOINTERNET = 'Entregar no almoxarifado & conferir' WHERE NUMERO = :C"),
                {{QStringLiteral("C"), c}});
        l0 = criaLinha(c, 1, p0);
        l1 = criaLinha(c, 1, p1);
        l2 = criaLinha(c, 1, p2);
        poeNaLinha(l0, QStringLiteral("QTDE = 20, QTDEAUTORIZ = 12.5, ENTREGA = '2026-03-15'"));
        poeNaLinha(l1, QStringLiteral("QTDE = 5, SOLICITADO = 3, QTDEAUTORIZ = NULL"));
        poeNaLinha(l2, QStringLiteral("QTDE = 4, QTDEAUTORIZ = 0"));
        return c;
    }

    // `linhas` as a Windows-1252 file with CR LF ends in the test's folder; its path.
    QString arquivo(const QString &nome, const QStringList &linhas)
    {
        const QString caminho = QDir(a.dbs.folder()).filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Cp1252::linhas(linhas));
        return caminho;
    }

    // The quotes of product `produto` in quotation `c`: "supplier/price/quantity/reference/apr".
    QStringList cotacoesDe(qint64 c, qint64 produto)
    {
        QStringList r;
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT FORNECEDOR, PRECO, QTDE, REFERENCIA, APR FROM VINCULO WHERE PEDIDO = :C AND "
                                "PRODUTO = :P ORDER BY FORNECEDOR, NUMERO"));
        q.setParam(QStringLiteral("C"), c);
        q.setParam(QStringLiteral("P"), produto);
        q.open();
        for (; !q.eof(); q.next()) {
            auto dec = [&q](int i) { return q.field(i).isNull() ? QStringLiteral("null") : q.field(i).asDecimal().toString(); };
            r << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(q.field(0).asString(), dec(1), dec(2),
                          q.field(3).isNull() ? QStringLiteral("null") : q.field(3).asString().trimmed(),
                          q.field(4).isNull() ? QStringLiteral("null") : q.field(4).asString().trimmed());
        }
        tr.commit();
        return r;
    }

    qint64 p0 = 0, p1 = 0, p2 = 0, fa = 0, fb = 0, l0 = 0, l1 = 0, l2 = 0;
};
