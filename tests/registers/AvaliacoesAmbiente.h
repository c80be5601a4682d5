#pragma once

#include "core/TDadosAmbiente.h"
#include "data/Decimal.h"

#include "report/PdfRenderer.h"
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "report/ReportTestHelpers.h"

#include <QDate>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

// The demo databases, logged in as user 1 on stock 1, with two years of entries from the demo
// suppliers (1 DISTRIBUIDORA..., 2 MEDSUL..., 3 CIRÚRGICA..., 4 FARMAVIDA..., 5 PROHOSPITAL...,
// 6 SOLUFARMA...; groups 1, 1, 2, 1, 2, 3) of three products of their own:
//
//   entry  supplier  date              stock  type  lines (product qty x factor x unit, disc, IPI)  value
//   1      1         10/03/2019        1      1     P1 2 x 1 x 100, 10%, 5%                          189,00
//   2      2         20/03/2019 23:30  1      1     P2 10 x 10 x 5                                   500,00
//   3      3         05/05/2019        1      6     P3 1 x 1 x 1000                                1.000,00
//   4      4         01/06/2019        1      3     P1 1 x 1 x 700                                   700,00
//   5      5         15/07/2019        2      1     P3 3 x 1 x 100                                   300,00
//   6      6         01/08/2019        10     1     P2 1 x 1 x 5000                                5.000,00
//   7      1         31/12/2018        1      1     P1 1 x 1 x 50                                     50,00
//   8      2         10/09/2019        1      1     P1 500 x 1 x 1234,5678                       617.283,90
//
// P1 and P2 are of class 1, P3 of class 2. The last line is big enough to overflow the exact
// numeric arithmetic of the value's formula.
struct AvaliacoesAmbiente {
    AvaliacoesAmbiente()
    {
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        a.dados->w_NumFarmacia = 1;
        p1 = produto(QStringLiteral("AVALIACAO PRODUTO UM"), 1);
        p2 = produto(QStringLiteral("AVALIACAO PRODUTO DOIS"), 1);
        p3 = produto(QStringLiteral("AVALIACAO PRODUTO TRES"), 2);
        entrada(1, QDateTime(QDate(2019, 3, 10), QTime(0, 0)), QStringLiteral("1"), QStringLiteral("1"),
                {{p1, 2, 1, 100, 10, 5}});
        entrada(2, QDateTime(QDate(2019, 3, 20), QTime(23, 30)), QStringLiteral("1"), QStringLiteral("1"),
                {{p2, 10, 10, 5, 0, 0}});
        entrada(3, QDateTime(QDate(2019, 5, 5), QTime(0, 0)), QStringLiteral("1"), QStringLiteral("6"),
                {{p3, 1, 1, 1000, 0, 0}});
        entrada(4, QDateTime(QDate(2019, 6, 1), QTime(0, 0)), QStringLiteral("1"), QStringLiteral("3"),
                {{p1, 1, 1, 700, 0, 0}});
        entrada(5, QDateTime(QDate(2019, 7, 15), QTime(0, 0)), QStringLiteral("2"), QStringLiteral("1"),
                {{p3, 3, 1, 100, 0, 0}});
        entrada(6, QDateTime(QDate(2019, 8, 1), QTime(0, 0)), QStringLiteral("10"), QStringLiteral("1"),
                {{p2, 1, 1, 5000, 0, 0}});
        entrada(1, QDateTime(QDate(2018, 12, 31), QTime(0, 0)), QStringLiteral("1"), QStringLiteral("1"),
                {{p1, 1, 1, 50, 0, 0}});
        entrada(2, QDateTime(QDate(2019, 9, 10), QTime(0, 0)), QStringLiteral("1"), QStringLiteral("1"),
                {{p1, 500, 1, 1234.5678, 0, 0}});
    }

    struct Linha {
        int produto;
        double quantidade;
        int fator;
        double unitario, desconto, ipi;
    };

    int produto(const QString &nome, int classe)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, COD_EMBALAGEM, ATIVO, CODPUBLICO) "
                                "VALUES (0, :NOME, :TIPO, 1, 1, 'S', '.') RETURNING NUMERO"));
        q.setParam(QStringLiteral("NOME"), nome);
        q.setParam(QStringLiteral("TIPO"), classe);
        q.exec();
        const int numero = q.fieldByName("NUMERO").asInteger();
        tr.commit();
        return numero;
    }

    // An entry and its lines, committed; the lines move stock 1 (the entry's stock is what
    // the rankings read).
    void entrada(int fornecedor, const QDateTime &data, const QString &estoque, const QString &tipo,
                 const std::vector<Linha> &linhas)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, DATAENTR, STOK, CCUSTO, "
                                "TIPOENTRADA) VALUES (0, '1', :CLIFOR, :DATA, :DATA, :STOK, 1, :TIPO) "
                                "RETURNING NUMERO"));
        q.setParam(QStringLiteral("CLIFOR"), fornecedor);
        q.setParam(QStringLiteral("DATA"), data);
        q.setParam(QStringLiteral("STOK"), estoque);
        q.setParam(QStringLiteral("TIPO"), tipo);
        q.exec();
        const int numero = q.fieldByName("NUMERO").asInteger();
        for (const Linha &l : linhas) {
            Query i(tr);
            i.setSql(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, "
                                    "DESCONTO, IPI, LOTE, VALIDADE, MOVSTOK) VALUES (0, :ENTRADA, :PRODUTO, "
                                    ":QUANTIDADE, :FATOR, :UNITARIO, :DESCONTO, :IPI, 'L1', '2030-01-01', '1')"));
            i.setParam(QStringLiteral("ENTRADA"), numero);
            i.setParam(QStringLiteral("PRODUTO"), l.produto);
            i.setParam(QStringLiteral("QUANTIDADE"), QVariant::fromValue(Decimal::fromDouble(l.quantidade)));
            i.setParam(QStringLiteral("FATOR"), l.fator);
            i.setParam(QStringLiteral("UNITARIO"), QVariant::fromValue(Decimal::fromDouble(l.unitario)));
            i.setParam(QStringLiteral("DESCONTO"), QVariant::fromValue(Decimal::fromDouble(l.desconto)));
            i.setParam(QStringLiteral("IPI"), QVariant::fromValue(Decimal::fromDouble(l.ipi)));
            i.exec();
        }
        tr.commit();
    }

    // A printed list as PDF, read back as text (blanks between columns squeezed to one).
    static QString textoPdf(Report &lista)
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
        if (!PdfRenderer::render(lista.prepare(), pdf).ok)
            return {};
        QString texto = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        texto.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
        return texto;
    }

    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    int p1 = 0, p2 = 0, p3 = 0;
};
