#pragma once

#include "reportkit/Milimetros.h"
#include "reportkit/MobiliaRelatorio.h"

#include "report/ReportElement.h"

#include <QLineF>
#include <QString>

#include <vector>

class DataBand;
class Report;
class ReportBand;
class ReportGroup;
class RowSource;

// One column of a tabular report: its title, what each row prints (a column of the row or a
// value computed for it), where, and whether the group footers and the summary sum it.
struct ColunaTabular {
    QString titulo{};
    QString campo{};
    ValueFunction funcao{};
    double x = 0;
    double largura = 0;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    QString formato{};
    bool total = false;
    // The row element's name (none when empty).
    QString nome{};
    // The title's width where it is not the column's (0: the column's).
    double larguraTitulo = 0;
    // The title's element name (none when empty), for a report that hides or renames the
    // title as it prints.
    QString nomeTitulo{};
    // The title's alignment where it is not the column's (none: the column's).
    Qt::Alignment alinhamentoTitulo{};
};

// One element of a band that is not a column: a fixed text, a column of the row or a value
// computed for it.
struct CelulaTabular {
    QString texto{};
    QString campo{};
    ValueFunction funcao{};
    QRectF rect{};
    Qt::Alignment alinhamento = Qt::AlignLeft;
    QString formato{};
    bool negrito = false;
    bool italico = false;
    QString nome{};
};

// A band described by data: its rules first, then its cells in order, then (from `yTotais` on,
// when not negative) the sums of the columns marked `total`, each under its column.
struct FaixaTabular {
    double altura = 0;
    QString nome{};
    std::vector<QLineF> linhas{};
    std::vector<CelulaTabular> celulas{};
    double yTotais = -1;
};

// A level of grouping over the rows: by a column (`campo`) or a computed key (`chave`), with
// its header and, when its height is not 0, its footer.
struct GrupoTabular {
    QString campo{};
    ValueFunction chave{};
    QString nome{};
    FaixaTabular cabecalho{};
    FaixaTabular rodape{};
};

// A report whose layout is a plain table, described by data and built into the engine's bands:
// the column titles, one detail row per row of `fonte` with the columns, the groups (the first
// outermost) with their headers and footers, the summary and the shared page footer of
// MobiliaRelatorio. What a report has of its own (a page header, a handler, a free band) it
// adds to the bands `monta` returns.
//
// The titles go where the report wants them: the column header (repeated on every page), the
// title band (first page only) or the header of the first group (each group opens with them).
// A column narrower than its text keeps the whole text in the document; the page clips it at
// the column's edge, as for any element of the engine.
//
//   RelatorioTabular t;
//   t.colunas = {{.titulo = "Produto", .campo = "A_NOME", .x = 0, .largura = 120},
//                {.titulo = "Quant.", .campo = "QUANTIDADE", .x = 150, .largura = 40,
//                 .alinhamento = Qt::AlignRight, .formato = "#,##0.00", .total = true}};
//   t.fonte = &linhas;
//   t.grupos = {{.campo = "NOMECLASSE", .cabecalho = {6.5, {}, {}, {{.campo = "NOMECLASSE", .rect = Milimetros::r(0, 1, 100)}}},
//                .rodape = {6, {}, {}, {}, 1}}};
//   t.rodape = "ListaProdutos";
//   t.monta(*this, &m_mobilia);
class RelatorioTabular {
public:
    // Nenhum: the report lays out its own headings.
    enum class Titulos { CabecalhoColunas, Titulo, PrimeiroGrupo, Nenhum };

    std::vector<ColunaTabular> colunas;

    Titulos titulos = Titulos::CabecalhoColunas;
    // The band of the titles (its cells print before the titles); with PrimeiroGrupo the first
    // group's header takes the titles and this is not used.
    FaixaTabular faixaTitulos{6};
    double yTitulos = 1;
    // The titles' band takes the company's report colour (needs the furniture).
    bool titulosCorRelatorio = true;

    RowSource *fonte = nullptr;
    double alturaLinha = 5;
    double yLinha = 0;
    QString nomeLinha;

    std::vector<GrupoTabular> grupos;
    // No summary band when its height is 0.
    FaixaTabular sumario;

    // The shared page footer with this identifier (none when empty).
    QString rodape;
    MobiliaRelatorio::CorRodape corRodape = MobiliaRelatorio::CorRodape::Prata;

    struct Bandas {
        ReportBand *titulos = nullptr;
        DataBand *dados = nullptr;
        std::vector<ReportGroup *> grupos;
        ReportBand *sumario = nullptr;
    };
    // Builds the table into `relatorio`; `mobilia` (may be null) gives the report colour and
    // the page footer.
    Bandas monta(Report &relatorio, MobiliaRelatorio *mobilia) const;

private:
    void preenche(ReportBand &banda, const FaixaTabular &faixa) const;
    void poeTitulos(ReportBand &banda) const;
};
