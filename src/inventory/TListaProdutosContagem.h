#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QVariant>

#include <optional>
#include <utility>

class TDados;
class Transaction;

// The choices the three count sheets share, as the count-sheet filter collects them. Ranges
// and the unit are whole numbers, bound as parameters.
struct EscolhaContagem {
    enum class Situacao { Sim, Nao, Ambos };
    int classe1 = 0, classe2 = 0;
    std::optional<std::pair<int, int>> grupos;
    // "Ativados"/"Desativados"/"Ambos" and "Padronizados"/"Não Padronizados"/"Ambos".
    Situacao ativo = Situacao::Sim;
    Situacao padrao = Situacao::Ambos;
    std::optional<int> medida;
    // The running stock, its name, and the sheets' own options.
    int estoque = 0;
    QString nomeEstoque;
    bool subGrupo = false;
    bool saldo = true;
    bool lote = false;

    // " AND ..." over PRODUTOS for the choices above, with :CLASSE1, :CLASSE2 and, as chosen,
    // :GRUPO1, :GRUPO2, :MEDIDA; Parametros() binds them.
    QString Condicoes() const;
    void Parametros(Dataset &ds) const;
};

// "Listagem de Produtos Para Contagem": every product of the chosen classes (of all stocks)
// under its class, group and, on request, sub-group, with three boxes for the counts. Kept for
// the run by the count-sheet filter; Prepara() rewrites the query in full.
class TListaProdutosContagem : public Report {
public:
    explicit TListaProdutosContagem(Transaction &trZelva, TDados *dados = nullptr);

    static inline const QString Caixa = QStringLiteral("[                     ]");

    void Prepara(const EscolhaContagem &escolha);

    Dataset Query1;

private:
    DatasetRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
    ReportGroup *m_subGrupo = nullptr;
};
