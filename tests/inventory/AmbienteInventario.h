#pragma once

// The adjustment tests' databases and class with a stock and a cost centre of their own
// ("ESTOQUE DA AUDITORIA", "UTI DA AUDITORIA"), into which the tests put products and
// movements dated in 2024, away from the demo's movements, so closings and positions see only
// what the test wrote; and an output that keeps the reports a filter sends it.

#include "inventory/AmbienteAjuste.h"

#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "report/ReportTestHelpers.h"
#include "reportkit/FiltroRelatorio.h"
#include "support/SaidaGravada.h"

#include <QDate>
#include <QTemporaryDir>

#include <vector>

using SaidaGravada = SaidaRelatorioGravada;

class AmbienteInventario : public AmbienteAjuste {
protected:
    void SetUp() override
    {
        AmbienteAjuste::SetUp();
        Estoque = le(a.dbs.zelva(), QStringLiteral("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO, ATIVO) "
                                    "VALUES (0, 'ESTOQUE DA AUDITORIA', 'S', 'S') RETURNING ESTOQUE"))
                      .toInt();
        a.dados->w_NumFarmacia = Estoque;
        ccusto = le(a.dbs.zelva(), QStringLiteral("INSERT INTO CCUSTO (CCUSTO, A_NOME, ATIVO) VALUES (0, 'UTI DA AUDITORIA', 'S') "
                                   "RETURNING CCUSTO"))
                     .toInt();
    }

    // A product of the test's class and group (or those given), with the first unit.
    using AmbienteAjuste::produto;
    int produto(const QString &nome, int classeDoProduto = 0, int grupoDoProduto = 0)
    {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, COD_EMBALAGEM, ATIVO, CODPUBLICO) "
                                 "VALUES (0, :NOME, :CLASSE, :GRUPO, (SELECT MIN(UNIDADE) FROM MEDIDAS), 'S', "
                                 ":CP) RETURNING NUMERO"),
                  {{QStringLiteral("NOME"), nome},
                   {QStringLiteral("CP"), (QStringLiteral("INT-") + nome).left(14)},
                   {QStringLiteral("CLASSE"), classeDoProduto ? classeDoProduto : classe},
                   {QStringLiteral("GRUPO"), grupoDoProduto ? grupoDoProduto : grupo}})
            .toInt();
    }

    // Movements posted as the screens post them: a header, then its line.
    void entrada(int prod, const QDate &data, double qtde, double unitario, int stok = 0, const QString &lote = {},
                 const QDate &validade = {})
    {
        const int numero = le(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, "
                                             "A_CODIGO1) VALUES (0, :D, :D, :S, :C, '1', 1, 1) RETURNING NUMERO"),
                              {{QStringLiteral("D"), data.startOfDay()}, {QStringLiteral("S"), stok ? stok : Estoque},
                               {QStringLiteral("C"), ccusto}})
                               .toInt();
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, VALIDADE) "
                               "VALUES (0, :E, :P, :Q, :U, :L, :V)"),
                {{QStringLiteral("E"), numero}, {QStringLiteral("P"), prod}, {QStringLiteral("Q"), qtde},
                 {QStringLiteral("U"), unitario}, {QStringLiteral("L"), lote.isEmpty() ? QVariant() : QVariant(lote)},
                 {QStringLiteral("V"), validade.isValid() ? QVariant(validade.startOfDay()) : QVariant()}});
    }
    void saida(int prod, const QDate &data, double qtde, int stok = 0, const QString &lote = {},
               const QDate &validade = {})
    {
        const int cod = le(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, "
                                          "TIPOSAIDA) VALUES (0, :C, :D, :D, 1, 1, :S, '1') RETURNING CODSAIDA"),
                           {{QStringLiteral("D"), data.startOfDay()}, {QStringLiteral("S"), stok ? stok : Estoque},
                            {QStringLiteral("C"), ccusto}})
                            .toInt();
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE, VALIDADE) "
                               "VALUES (0, :C, :P, :Q, :L, :V)"),
                {{QStringLiteral("C"), cod}, {QStringLiteral("P"), prod}, {QStringLiteral("Q"), qtde},
                 {QStringLiteral("L"), lote.isEmpty() ? QVariant() : QVariant(lote)},
                 {QStringLiteral("V"), validade.isValid() ? QVariant(validade.startOfDay()) : QVariant()}});
    }
    void devolucao(int prod, const QDate &data, double qtde, int stok = 0)
    {
        const int numero = le(a.dbs.zelva(), QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1) "
                                             "VALUES (0, :C, :D, :D, :S, 1, 1) RETURNING NUMERO"),
                              {{QStringLiteral("D"), data.startOfDay()}, {QStringLiteral("S"), stok ? stok : Estoque},
                               {QStringLiteral("C"), ccusto}})
                               .toInt();
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE) VALUES (0, :C, :P, :Q)"),
                {{QStringLiteral("C"), numero}, {QStringLiteral("P"), prod}, {QStringLiteral("Q"), qtde}});
    }

    // This copy's stock, the one the tests' movements go to unless told otherwise.
    int Estoque = 0;
    int ccusto = 0;
};

// The text of a laid-out report as poppler reads it from its PDF. With ZELVARO_CAPTURA naming a
// folder the PDF is also kept there as `nome`.pdf, to look at.
inline QString textoDoPdf(const ReportDocument &doc, const QString &nome)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(nome + QStringLiteral(".pdf"));
    EXPECT_TRUE(PdfRenderer::render(doc, pdf).ok);
    if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
        QFile::copy(pdf, QDir(pasta).filePath(nome + QStringLiteral(".pdf")));
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}
