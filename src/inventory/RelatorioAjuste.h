#pragma once

#include <QString>

#include <functional>
#include <vector>

struct ColunaTabular;
class Report;
class ReportBand;
class ReportGroup;
class Transaction;

// What the adjustment printouts share: the query of an adjustment's items with their product,
// class, group and unit names (missing ones print blank), and the adjustment's header block
// with its reason, printed as the header of a group on the adjustment's number.
class RelatorioAjuste {
public:
    // The columns every adjustment printout selects from AJUSTE (with its cost centre, which
    // must exist, and its stock's name) and AJUSTEITEM; the item condition of the screen's grid
    // names the tables as the grid does (AjusteItem, PRODUTOS, MEDIDAS).
    static QString Select(const QString &condicao, const QString &ordem, bool distintos = false);
    // "Nº :", "Data:", "Centro de Custo: ", "Estoque:" and, with `contagem`, "Contagem:  ___________",
    // then the reason: the header of `grupo` on NUMERO.
    // `motivo` gives the reason's plain text.
    static void Cabecalho(ReportGroup &grupo, std::function<QString()> motivo, bool contagem = false);
    // The reason of adjustment `numero` as plain text.
    static QString Motivo(Transaction &tr, qint64 numero);
    // The count sheet's columns after the code: the box to write the count in, the product and
    // its unit under `tituloUnidade`, named t_/d_Contagem, t_/d_Descricao2 and t_/d_Unidade2.
    static std::vector<ColunaTabular> ColunasContagem(const QString &tituloUnidade);
    // The counting box of each line.
    static inline const QString Caixa = QStringLiteral("(                )");
};
