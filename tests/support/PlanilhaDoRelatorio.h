#pragma once

#include "report/ReportDocument.h"
#include "report/XlsxReader.h"
#include "report/XlsxRenderer.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTime>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A laid-out report as the "Planilha" output writes it, read back from the file: each cell's
// text and whether it went in as a number.
inline XlsxReader::Sheet PlanilhaDoRelatorio(const ReportDocument &doc)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("relatorio.xlsx"));
    const ExportResult r = XlsxRenderer::render(doc, arquivo);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    return XlsxReader::readFirstSheet(arquivo);
}

// The first row of the sheet whose cell in `coluna` reads `texto`; 0 when none does.
inline int LinhaDaPlanilha(const XlsxReader::Sheet &s, int coluna, const QString &texto)
{
    for (int r = 1; r <= s.rows.size(); ++r)
        if (s.cell(r, coluna) == texto)
            return r;
    return 0;
}

// A cell a sheet must hold under the heading `titulo` of its header row: a text, a number, a
// date (its serial day), a time of day (a fraction of a day), or nothing (the column kept).
struct CelulaDaPlanilha {
    enum class Tipo { Texto, Numero, Data, Hora, Vazia };
    QString titulo;
    Tipo tipo;
    QVariant valor = {};
};

// The sheet's rows as text, for a failure's message.
inline std::string TextoDaPlanilha(const XlsxReader::Sheet &s)
{
    QStringList linhas;
    for (const QStringList &r : s.rows)
        linhas << r.join(QStringLiteral(" | "));
    return linhas.join(u'\n').toStdString();
}

// Checks `linha` of `s`: each expected cell is in the column whose heading in row `cabecalho`
// reads its `titulo`, and holds what it should, of the kind it should.
inline void ConfereLinhaDaPlanilha(const XlsxReader::Sheet &s, int cabecalho, int linha,
                                   const std::vector<CelulaDaPlanilha> &esperadas)
{
    using Tipo = CelulaDaPlanilha::Tipo;
    const QStringList titulos = s.rows.value(cabecalho - 1);
    for (const CelulaDaPlanilha &e : esperadas) {
        SCOPED_TRACE(e.titulo.toStdString());
        int coluna = 0;
        for (int c = 0; c < titulos.size() && !coluna; ++c)
            if (titulos.at(c).trimmed() == e.titulo)
                coluna = c + 1;
        ASSERT_GT(coluna, 0) << "no heading; the sheet:\n" << TextoDaPlanilha(s);
        const QString celula = s.cell(linha, coluna);
        const bool numero = s.isNumber(linha, coluna);
        switch (e.tipo) {
        case Tipo::Vazia: EXPECT_EQ(celula, QString()) << TextoDaPlanilha(s); break;
        case Tipo::Texto:
            EXPECT_FALSE(numero) << celula.toStdString();
            EXPECT_EQ(celula, e.valor.toString()) << TextoDaPlanilha(s);
            break;
        case Tipo::Numero:
            EXPECT_TRUE(numero) << celula.toStdString();
            EXPECT_NEAR(celula.toDouble(), e.valor.toDouble(), 1e-6) << TextoDaPlanilha(s);
            break;
        case Tipo::Data:
            // the day; a date kept with its time of day carries it as the fraction
            EXPECT_TRUE(numero) << celula.toStdString();
            EXPECT_EQ(std::floor(celula.toDouble()), double(QDate(1899, 12, 30).daysTo(e.valor.toDate()))) << TextoDaPlanilha(s);
            break;
        case Tipo::Hora:
            EXPECT_TRUE(numero) << celula.toStdString();
            EXPECT_NEAR(celula.toDouble(), e.valor.toTime().msecsSinceStartOfDay() / 86400000.0, 1e-6) << TextoDaPlanilha(s);
            break;
        }
    }
}
