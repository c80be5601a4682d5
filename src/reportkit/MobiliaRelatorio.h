#pragma once

#include "report/ExportResult.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class IniFile;
class Report;
class ReportBand;
class TDados;
struct ReportDocument;

// The furniture the banded reports share, declared on a report by its constructor: the title
// band with the current company's data and logo, the report's title and a period line; the
// page footer with time, date, page number, the logged user and the report's identifier;
// bands in the company's report colour; zebra rows; and the optional text export.
//
// Company data, the user's name and the colours are read from the central data module when
// the report is laid out (the company row of `Empresas`, the logged user's row of
// `Vendedor`), so a report kept for the run follows a change of company. Without a data
// module those texts stay empty and the colours take their designed values.
//
// Held by the report object (it refers to the report and its bands, and the bands' handlers
// refer to it): declare it as a member after the report's own data.
//
//   MobiliaRelatorio mobilia{*this};
//   mobilia.Titulo(QStringLiteral("Listagem de Produtos - Geral"), MobiliaRelatorio::LinhaData::Nenhuma);
//   mobilia.ColoreComCorRelatorio(columnHeader(6));
//   mobilia.Zebrado(detail().band(), MobiliaRelatorio::CorZebrado::CorRelatorio1);
//   mobilia.Rodape(QStringLiteral("ListaClasseProdABC"), MobiliaRelatorio::CorRodape::CorRelatorio);
class MobiliaRelatorio {
public:
    // The designed colours: the zebra rows' light blue and the footer's silver.
    static constexpr qint64 CorZebraPadrao = 16767927;
    static QColor CorZebra();
    static QColor Prata();
    static inline const QString TituloPadrao = QStringLiteral("Relatório do QUANDEL");

    // The company row as the title band prints it.
    struct Empresa {
        QString RazaoSocial, CNPJ, Endereco, Cidade, Telefone, EMAIL;
        // The rest of the address and the site, for the reports that print a full sender block.
        QString Numero, Bairro, CEP, UF, Site;
        QByteArray LOGO;
        // CORRELATORIO (silver when empty or not a colour) and CORRELATORIO1 (the zebra
        // colour when empty or not a colour).
        QColor CorRelatorio, CorRelatorio1;
    };

    // `dados` defaults to the running program's central data module (none in a bare test).
    explicit MobiliaRelatorio(Report &relatorio, TDados *dados = nullptr);
    MobiliaRelatorio(const MobiliaRelatorio &) = delete;
    MobiliaRelatorio &operator=(const MobiliaRelatorio &) = delete;

    Report &relatorio() const { return m_relatorio; }

    enum class LinhaData { Periodo, Nenhuma };
    // The title band across the page's width as it is set now: logo, legal name, address,
    // city, tax number, phone, e-mail, a rule, the title label `w_Titulo` and, with
    // LinhaData::Periodo, "Data:" "de" `w_DataInicial` "até" `w_DataFinal`. Gives the report
    // its job title when it has none. Each time it prints it reads the company again and
    // starts the zebra bands white.
    ReportBand &Titulo(const QString &titulo, LinhaData linha = LinhaData::Periodo);
    // The same company block and title label `w_Titulo` at the top of another band (a page
    // header that repeats them on every page), filled from the company row each time the band
    // prints; the zebra rows are left alone. Returns the height the block takes.
    double BlocoEmpresa(ReportBand &banda, const QString &titulo);
    // The report's job title and the title band's `w_Titulo`, `w_DataInicial` and
    // `w_DataFinal` for one output (dates "dd/mm/yyyy").
    void TituloPeriodo(const QString &titulo, const QDate &data1, const QDate &data2);
    // A line `legenda` "de" <nome1> "até" <nome2> at `y` of `banda`, the two named labels left
    // empty for the dialog to fill ("Tipo:" with `x_Classe1` and `x_Classe2`); a longer legend
    // takes a wider `larguraLegenda` and moves the rest to the right.
    void LinhaIntervalo(ReportBand &banda, double y, const QString &legenda, const QString &nome1,
                        const QString &nome2, double x = 0, double larguraLegenda = 13);

    enum class CorRodape { Prata, CorRelatorio };
    // The page footer: "Horário: ", "Data: ", the logged user's name, `identificador`,
    // "Página: " and the maker's name and site, on silver or on the company's report colour.
    ReportBand &Rodape(const QString &identificador, CorRodape cor = CorRodape::Prata);

    // `banda` takes the company's report colour each time it prints (column headers).
    void ColoreComCorRelatorio(ReportBand &banda);

    // Fixa: the designed light blue; CorRelatorio1: the company's second report colour; Clara:
    // the lighter blue (16772055) of the forms that start their rows coloured; Verde: the light
    // green (14548957) of the movement-by-stock listings.
    enum class CorZebrado { Fixa, CorRelatorio1, Clara, Verde };
    enum class PrimeiraLinha { Branca, Colorida };
    // Zebra rows: before each row the band turns the zebra colour when it is white (and `ativo`
    // says so) and white otherwise. Designed in the zebra colour, the rows start white; with
    // PrimeiraLinha::Colorida the band is designed white and the first row is coloured. Opaque
    // elements of the band follow it. A handler the band already has runs first. `ativo` is
    // the report's x_Zebra flag where it has one.
    void Zebrado(ReportBand &banda, CorZebrado cor = CorZebrado::Fixa, std::function<bool()> ativo = {},
                 PrimeiraLinha primeira = PrimeiraLinha::Branca);
    // Puts the zebra bands back to their designed colour, so the next row starts again; the
    // title band does it at the start of each run, reports without one call it themselves.
    void ReiniciaZebrado();

    // The company row now (re-read at each run).
    Empresa DadosEmpresa() const;
    QString NomeUsuario() const;

    // A colour stored as text in the company row; `padrao` when empty or not a colour.
    static QColor CorDaEmpresa(const QString &texto, const QColor &padrao);

    // ---- text export (ExportaRelatorioTxt writes it)
    // The text file: user.ini [main] arquivotxt, else "c:\Tarnisco\relatorio.txt"; away from
    // Windows a drive path maps under the home folder ("~/Tarnisco/relatorio.txt").
    static QString ArquivoTxt(const IniFile *usuario = nullptr);
    static QString CaminhoLocal(const QString &caminhoWindows);

private:
    struct Zebra {
        ReportBand *banda;
        CorZebrado cor;
        PrimeiraLinha primeira;
    };
    const Empresa &empresa() const;
    void leEmpresa() const;
    QColor corZebra(CorZebrado cor) const;

    Report &m_relatorio;
    TDados *m_dados;
    std::vector<Zebra> m_zebras;
    mutable Empresa m_empresa;
    mutable bool m_empresaLida = false;
};
