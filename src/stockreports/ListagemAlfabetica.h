#pragma once

#include "data/Dataset.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// The alphabetical catalogue listings share one query of the products of a class range, by
// name, with class, group, sub-group and substance: the filter writes its base line (5) and
// second line (6) before each output. The rows are read when the report is laid out, into
// `linhas()`: NUMERO, A_NOME (the product's own name), SUBSTANCIA, FABRICANTE, NOMEGRUPO,
// NOMESUBGRUPO and, with the product flags, ATIVO, CONTROLADO, CCIH, VADM, PADRAO,
// ANTIBIOTICO; each member adds its own columns in linhaLida(). Kept for the run by the filter.
class ListagemAlfabetica : public Report {
public:
    static constexpr int LinhaBase = 5;

    ~ListagemAlfabetica() override;

    Dataset IBQuery1;

    // Reads the rows as the listing prints them (run before each layout).
    void Calcula();
    const MemoryRowSource &linhas() const { return m_linhas; }

protected:
    // `sinalizadores`: the query also selects the sub-group name and the product flags.
    ListagemAlfabetica(Transaction &trZelva, TDados *dados, bool sinalizadores, const QStringList &colunasProprias = {});
    // A member's own columns of the row being read, after the common ones.
    virtual void linhaLida(QVariantList &valores);
    // The title band with the class range line.
    ReportBand &TituloComClasses(const QString &titulo);

    TDados *m_dados;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;

private:
    bool m_sinalizadores;
};
