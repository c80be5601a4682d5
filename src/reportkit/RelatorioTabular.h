#pragma once

#include "reportkit/Milimetros.h"
#include "reportkit/MobiliaRelatorio.h"

#include "report/ReportElement.h"

#include <QColor>
#include <QLineF>
#include <QString>

#include <functional>
#include <optional>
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
    // A fixed text each row prints, for a column with neither `campo` nor `funcao` (the boxes
    // of a count sheet).
    QString texto{};
    // The text breaks into lines at the column's width and the row grows to hold them.
    bool quebra = false;
    // The title's alignment where it is not the column's (none: the column's), as a code
    // titled on the left over numbers on the right.
    Qt::Alignment alinhamentoTitulo{};
    // The title element's name (none when empty), for a title a run hides with its column.
    QString nomeTitulo{};
    // The row's text in bold.
    bool negrito = false;
    // Rows for which `destaque` holds print the value in `corDestaque` (a negative difference in
    // red), the others in black.
    std::function<bool(const PrintContext &)> destaque{};
    QColor corDestaque = Qt::red;
    // A title computed as its band prints (the months of the run), in place of `titulo`.
    ValueFunction funcaoTitulo{};
    // The title's height where it is more than one line (0: one line): it breaks into lines at
    // its width within that height, as a long title over a narrow column.
    double alturaTitulo = 0;
    // The title's top where it is not the band's (negative: the band's), as titles under a
    // caption over several columns sit lower than the others.
    double yTitulo = -1;
    // The name of its sums in the bands that total it (none when empty).
    QString nomeTotal{};
    // The height of the row's box (0: one line, 4 mm); a text that breaks into lines grows the
    // row by what it needs beyond it.
    double altura = 0;
    // The row's top where it is not the table's (negative: the table's), as a name level with
    // the middle of a barcode taller than it.
    double y = -1;
    // The value printed as a barcode of this type in the row's box (none: as text);
    // `textoBarras` prints its digits under the bars.
    std::optional<BarcodeType> barras{};
    bool textoBarras = false;
    // In a spreadsheet: the kind of cell the value makes (Auto: as the value is), and the key
    // of the column (empty: `campo`, else `nome`, else the title), which the title and the sums
    // share.
    CellKind tipo = CellKind::Auto;
    QString coluna{};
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
    // The sum of `campo` (or `funcao`) over the band's rows instead of the row's value, for a
    // total of a value no column prints.
    bool soma = false;
    // In a spreadsheet: the key of the column it goes under (empty: the column of `campo`, else
    // the first its row leaves free) and the kind of cell it makes.
    QString coluna{};
    CellKind tipo = CellKind::Auto;
};

// A band described by data: its rules first, then its cells in order, then (from `yTotais` on,
// when not negative) the sums of the columns marked `total`, each under its column.
struct FaixaTabular {
    double altura = 0;
    QString nome{};
    std::vector<QLineF> linhas{};
    std::vector<CelulaTabular> celulas{};
    double yTotais = -1;
    // The rules' width (mm).
    double espessuraLinhas = 0.2;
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

// The usual group header: a bold caption at `x` and after it the group's value in bold, 4.5 mm
// high at `y`; `valor` shows another column than the one grouped on (a name for a code).
//   t.grupos = {GrupoRotulado(QStringLiteral("NOMECLASSE"), QStringLiteral("Classe:"), 0, 16, 160)};
GrupoTabular GrupoRotulado(const QString &campo, const QString &rotulo, double x, double larguraRotulo,
                           double larguraValor, const QString &valor = {}, double altura = 6, double y = 1);

// A table of the rows that belong to each detail row (its sub-detail, as an entry's items):
// its titles in a header band that opens each stretch (none when `faixaTitulos` has no
// height), in bold or, with `titulosItalico`, in italics, its columns, and a footer band that
// closes each stretch (none when `rodape` has no height).
struct SubTabela {
    std::vector<ColunaTabular> colunas{};
    RowSource *fonte = nullptr;
    double alturaLinha = 4.5;
    double yLinha = 0;
    QString nomeLinha{};
    FaixaTabular faixaTitulos{};
    double yTitulos = 0;
    bool titulosItalico = false;
    FaixaTabular rodape{};
};

// A further line of each row, printed right after it in a band of its own (a product's months
// under its name): its columns, titled with the table's (each at its `yTitulo` when the line's
// titles sit under the others) and totalled with them.
struct LinhaTabular {
    std::vector<ColunaTabular> colunas{};
    double altura = 5;
    double y = 0;
    QString nome{};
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
// Beyond its value, a column may print a fixed text (`texto`, the box of a count sheet), break
// into lines (`quebra`) from a box of its own height (`altura`), print in bold (`negrito`) or
// in a colour for the rows `destaque` picks, sit at a height of its own in the row (`y`) or
// print as a barcode (`barras`); its title may be aligned apart from it, named, computed as it
// prints (`funcaoTitulo`), broken into lines (`alturaTitulo`) and placed at a height of its
// own (`yTitulo`); its sums may be named (`nomeTotal`). A band's rules may be thicker than the
// usual 0.2 mm (`espessuraLinhas`); its cell may sum a value no column prints (`soma`). A row
// may go on over further lines (`linhasSeguintes`, each a child band of the row). `subTabelas`
// are the rows of each row (an entry's items) with their own titles and footer; `titulosEm`
// puts the titles, or a sub-table's, into a band of the report's own. GrupoRotulado() is the
// usual "Caption: value" group header.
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
    // The lines that continue each row, in order.
    std::vector<LinhaTabular> linhasSeguintes;

    std::vector<GrupoTabular> grupos;
    // No summary band when its height is 0.
    FaixaTabular sumario;
    // The sub-details of each row, in order.
    std::vector<SubTabela> subTabelas;

    // The shared page footer with this identifier (none when empty).
    QString rodape;
    MobiliaRelatorio::CorRodape corRodape = MobiliaRelatorio::CorRodape::Prata;

    struct Bandas {
        ReportBand *titulos = nullptr;
        DataBand *dados = nullptr;
        std::vector<ReportGroup *> grupos;
        ReportBand *sumario = nullptr;
        std::vector<DataBand *> subTabelas;
        std::vector<ReportBand *> linhasSeguintes;
    };
    // Builds the table into `relatorio`; `mobilia` (may be null) gives the report colour and
    // the page footer.
    Bandas monta(Report &relatorio, MobiliaRelatorio *mobilia) const;
    // With Titulos::Nenhum, puts the titles (after the cells of `faixaTitulos`) into a band of
    // the report's own, as a child of the title band that heads only the first page.
    void titulosEm(ReportBand &banda) const;
    // Puts the titles of `sub` (after the cells of its `faixaTitulos`) at its `yTitulos` into a
    // band of the report's own, for a sub-table titled apart from its rows: on each row it
    // belongs to, whether rows of its own follow or not, or once in the column header. Give it
    // no `faixaTitulos` height, so its rows carry no header of their own.
    static void titulosEm(ReportBand &banda, const SubTabela &sub);

private:
    void preenche(ReportBand &banda, const FaixaTabular &faixa) const;
    void poeTitulos(ReportBand &banda) const;
};
