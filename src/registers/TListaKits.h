#pragma once

#include "registers/OpcoesPacotes.h"

#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QHash>

#include <memory>

class Query;
class TDados;

// "Listagem de Pacotes": each active kit of the chosen group with its number, name and, when
// asked, its number as a Code 128 barcode; the plan chosen; then its lines in four groups,
// numbered 1, 2, 3 ... in print order: procedures by fee-table relation, procedures and fees
// per plan, materials and the plan's extra items (a removed item in red); with values, each
// line's unit and total and the kit's "Total:". The rows are read when the report is laid out,
// with the options of the last Prepara(); the filter dialog keeps one for the run.
class TListaKits : public Report {
public:
    explicit TListaKits(TDados &dados);
    ~TListaKits();

    void Prepara(const OpcoesPacotes &opcoes);

    // The fee-table column a fee table's standard takes the procedure code from; empty for a
    // standard that has none (the line's own code is used).
    static QString ColunaPadrao(const QString &padrao);

    // The workstation's date for prices; tests fix it.
    std::function<QDate()> Hoje;

private:
    struct Plano {
        QVariant convenio;
        QString nome;
        int tabhon = 0;
    };
    struct Kit;
    struct Consultas;

    void leKits();
    void preparaConsultas(const Plano &plano);
    Plano lePlano(const QVariant &convenio);
    void procedimentosTabela(Kit &kit, const Plano &plano);
    void procedimentosConvenio(Kit &kit);
    void materiais(Kit &kit);
    void extras(Kit &kit);
    Decimal precoMaterial(int codigo, const QVariant &divisor);
    void linha(Kit &kit, const QVariant &codigo, const QString &descricao, const QString &convenio,
               const QVariant &quantidade, const QVariant &unitario, const QVariant &total, bool vermelho = false);

    TDados &m_dados;
    OpcoesPacotes m_opcoes;
    MemoryRowSource m_linhas;
    QHash<int, Decimal> m_precos;
    std::unique_ptr<Consultas> m_consultas;
    MobiliaRelatorio m_mobilia;
};
