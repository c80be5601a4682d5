/*
 * Supplies known data for the printout tests and turns finished reports back into text that can be
 * compared. SetUp adds classes, groups, a unit and a supplier on top of the base fixture, and
 * their keys stay in members for the helpers and tests. A test creates products, puts them on
 * quotation lines or into purchases and exits, and then produces a report. The static readers need
 * only the finished document: one gives its texts in a flat list, one gives them band by band, and
 * one goes through a real PDF.
 */
#pragma once

// The quotation printouts over copies of the demo databases: products of known classes, groups
// and units, a supplier, purchases and exits written as another workstation would, and the
// helpers that read a laid-out report back.

#include "AmbienteCotacao.h"

#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "support/QtPrinters.h"

#include <QProcess>
#include <QTemporaryDir>

class AmbienteImpressos : public AmbienteCotacao {
protected:
    void SetUp() override
    {
        // The base creates the databases, so it has to run before the inserts below.
        AmbienteCotacao::SetUp();
        classeA = le(a.dbs.zelva(), QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME) VALUES (0, 'CLASSE ANALGESICOS') RETURNING CLASSE")).toInt();
        classeB = le(a.dbs.zelva(), QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME) VALUES (0, 'CLASSE CURATIVOS') RETURNING CLASSE")).toInt();
        // Class A gets two groups and class B one, so a report can be checked both for a change of
        // group inside a class and for a change of class.
        grupo1 = grupo(QStringLiteral("GRUPO COMPRIMIDOS"), classeA);
        grupo2 = grupo(QStringLiteral("GRUPO INJETAVEIS"), classeA);
        grupo3 = grupo(QStringLiteral("GRUPO GAZES"), classeB);
        unidade = le(a.dbs.zelva(), QStringLiteral("INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (0, 'CAIXA') RETURNING UNIDADE")).toInt();
        fornecedor = cadastro(QStringLiteral("DISTRIBUIDORA SUL LTDA"));
    }

    int grupo(const QString &nome, int classe)
    {
        // The class is stored in the group's TIPO column, the same column name that holds a
        // product's class in PRODUTOS.
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME, TIPO) VALUES (0, :N, :C) RETURNING A_GRUPO"),
                  {{QStringLiteral("N"), nome}, {QStringLiteral("C"), classe}})
            .toInt();
    }
    int cadastro(const QString &nome)
    {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, CODIGO, A_CODIGO1) VALUES (0, :N, 'S', 1, 1) "
                  "RETURNING FORNECEDOR"),
                  {{QStringLiteral("N"), nome}})
            .toInt();
    }
    // A product of class `classe` and group `grupo` bought in the test's unit (0: none of them).
    qint64 novoProduto(const QString &nome, int classe, int grupo, bool comUnidade = true,
                       const QString &codPublico = {}, const QString &imobilizado = {})
    {
        // One unit fills both FATOR_DE_ENTRADA and COD_EMBALAGEM. Class 0, group 0, comUnidade =
        // false and empty texts are stored as NULL, not as 0 or '', which gives products that lack
        // those links.
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, FATOR_DE_ENTRADA, COD_EMBALAGEM, "
                                 "CODPUBLICO, IMOBILIZADO) VALUES (0, :N, :C, :G, :U, :U, :P, :I) RETURNING NUMERO"),
                  {{QStringLiteral("N"), nome},
                   {QStringLiteral("C"), classe ? QVariant(classe) : QVariant()},
                   {QStringLiteral("G"), grupo ? QVariant(grupo) : QVariant()},
                   {QStringLiteral("U"), comUnidade ? QVariant(unidade) : QVariant()},
                   {QStringLiteral("P"), codPublico.isEmpty() ? QVariant() : QVariant(codPublico)},
                   {QStringLiteral("I"), imobilizado.isEmpty() ? QVariant() : QVariant(imobilizado)}})
            .toLongLong();
    }
    // A line of quotation `cotacao`; a null `valor` leaves the price empty.
    qint64 linha(qint64 cotacao, qint64 produto, const QString &autorizado, const QVariant &valor = {},
                 const QString &obs = {}, const QVariant &forn = {})
    {
        // The authorised quantity is written to QTDE as well, while SOLICITADO stays 1. With
        // "12.5", both quantities are 12.5 and the requested one is 1. An empty note becomes NULL.
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, SOLICITADO, QTDEAUTORIZ, VALOR, "
                                 "OBS, FORNECEDOR, USER1) VALUES (0, :C, :P, :A, 1, :A, :V, :O, :F, 1) RETURNING NUMERO"),
                  {{QStringLiteral("C"), cotacao},
                   {QStringLiteral("P"), produto},
                   {QStringLiteral("A"), autorizado},
                   {QStringLiteral("V"), valor},
                   {QStringLiteral("O"), obs.isEmpty() ? QVariant() : QVariant(obs)},
                   {QStringLiteral("F"), forn}})
            .toLongLong();
    }
    // A purchase (entry type "1", or `tipo`) of `produto` into stock `stok`.
    void compra(qint64 produto, const QString &unitario, const QDate &data, int clifor = 0, int stok = 1,
                const QString &quantidade = QStringLiteral("100"), const QString &tipo = QStringLiteral("1"))
    {
        // The header goes in first because its number links the item row below. All three date
        // columns get the given day at 10:00, and clifor 0 stands for the supplier made in SetUp.
        const qint64 entrada =
            le(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, DATAENTR, STOK, CCUSTO, TIPOENTRADA, CLIFOR, "
                              "CODIGO, A_CODIGO1) VALUES (0, :D, :D, :D, :S, (SELECT MIN(CCUSTO) FROM CCUSTO), :T, :F, "
                              "1, 1) RETURNING NUMERO"),
               {{QStringLiteral("D"), QDateTime(data, QTime(10, 0))},
                {QStringLiteral("S"), stok},
                {QStringLiteral("T"), tipo},
                {QStringLiteral("F"), clifor ? clifor : fornecedor}})
                .toLongLong();
        // In this table NUMERO holds the product and ENTRADA the purchase, although NUMERO is the
        // purchase's own key in ENTRA1.
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO) "
                               "VALUES (0, :E, :P, :Q, :U)"),
                {{QStringLiteral("E"), entrada},
                 {QStringLiteral("P"), produto},
                 {QStringLiteral("Q"), quantidade},
                 {QStringLiteral("U"), unitario}});
    }
    void saida(qint64 produto, const QString &quantidade, const QString &tipo, const QDate &data)
    {
        // Exits always leave stock 1, which is also the default stock of compra. They are stamped
        // 09:00, so an exit comes before a purchase made on the same day at 10:00.
        const qint64 codsaida =
            le(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                              "VALUES (0, (SELECT MIN(CCUSTO) FROM CCUSTO), :D, :D, 1, 1, '1', :T) RETURNING CODSAIDA"),
               {{QStringLiteral("D"), QDateTime(data, QTime(9, 0))}, {QStringLiteral("T"), tipo}})
                .toLongLong();
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE) VALUES (0, :C, :P, :Q)"),
                {{QStringLiteral("C"), codsaida}, {QStringLiteral("P"), produto}, {QStringLiteral("Q"), quantidade}});
    }

    static QStringList textos(const ReportDocument &doc)
    {
        // Page order is kept but the band boundaries are lost, so this suits checks that a text is
        // present. Use linhas to check which texts stand together.
        QStringList t;
        for (const ReportPage &p : doc.pages)
            t += p.texts();
        return t;
    }
    // The texts of the detail rows of the document, one list per row, left to right.
    static std::vector<QStringList> linhas(const ReportDocument &doc, BandType tipo = BandType::Detail)
    {
        std::vector<QStringList> l;
        for (const ReportPage &p : doc.pages)
            for (size_t b = 0; b < p.bands.size(); ++b) {
                // Bands of other types are skipped. Passing another tipo reads those instead, such
                // as headings.
                if (p.bands[b].type != tipo)
                    continue;
                QStringList row;
                // A band may hold texts at several heights. They are joined into one list, so a
                // band with rows of three and one texts gives a single list of four.
                for (const auto &r : p.textRows(int(b)))
                    for (const ReportItem *i : r)
                        row << i->text;
                // A band without texts still adds an empty list, so the size of the result is the
                // number of bands of that type.
                l.push_back(row);
            }
        return l;
    }
    // The text of a document written to PDF and read back by poppler.
    static QString pdf(const ReportDocument &doc)
    {
        // The folder and the PDF in it are deleted on return, so the text must be collected before
        // then.
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("relatorio.pdf"));
        const ExportResult r = PdfRenderer::render(doc, arquivo);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        QProcess p;
        // The option -layout keeps columns side by side as on the page, and the final "-" sends
        // the text to standard output. The pdftotext program must be installed where the process
        // can find it.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        // Waits up to 60 seconds. A program that cannot start also fails here, but the function
        // carries on and returns whatever was read, possibly an empty text.
        EXPECT_TRUE(p.waitForFinished(60000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // All are 0 until SetUp stores the generated keys. In novoProduto a class or group of 0 means
    // none.
    int classeA = 0, classeB = 0, grupo1 = 0, grupo2 = 0, grupo3 = 0, unidade = 0, fornecedor = 0;
};
