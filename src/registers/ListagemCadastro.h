#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QString>
#include <QStringList>

#include <vector>

class TDados;
struct ReportDocument;

// The listing of a small register in the company's frame: title band with the company's data
// and logo, column headings in the company's report colour, one line per row alternating
// white and the company's second colour, the footer with date, time, page, user and the
// listing's name. Its statement is "select * from TABLE", a condition line the screen sets
// before each print, and the order line; the query is closed after each run.
class ListagemCadastro {
public:
    struct Coluna {
        QString titulo;
        QString campo;
        double largura;
        // what the value is in the spreadsheet (ReportElement::cellKind)
        CellKind tipo = CellKind::Auto;
    };

    ListagemCadastro(Transaction &tr, const QString &titulo, const QString &nome, const QString &tabela,
                     const QString &ordem, const std::vector<Coluna> &colunas, TDados *dados = nullptr);
    virtual ~ListagemCadastro();

    // The second line of the statement.
    void defineCondicao(const QString &condicao);
    // Active rows only, or every row the listing shows.
    virtual void Seleciona(bool somenteAtivos) = 0;
    QStringList sql() const { return Consulta.selectSql(); }
    ReportDocument prepara();

    Dataset Consulta;
    Report Relatorio;

private:
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
};
