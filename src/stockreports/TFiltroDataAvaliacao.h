#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <QStringList>

#include <functional>
#include <memory>

class TRelInventarioProcedureA;

// The filter of the stock revaluation at last purchase price (caption "Relatório..."): period,
// one stock or all, the class range (always applied), the product-group range and a
// sub-group (each with "Todos"), "Só Ativos", "Controlado", "Antibióticos", "CCIH", "Resumo",
// "Itens Sem Movimentação" and "Agrupar?"; the page "SQL" shows the last run's query and its
// four parameters. One instance for the run, owning its report once made.
//
//   TFiltroDataAvaliacao f(dados, tab);
//   f.FormActivate();
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroDataAvaliacao : public FiltroRelatorio {
    Q_OBJECT
public:
    TFiltroDataAvaliacao(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroDataAvaliacao(QObject *parent = nullptr);
    ~TFiltroDataAvaliacao() override;

    // The product filter the inventory procedure runs, in its fixed order: class range, group
    // range, only active, controlled, antibiotics, CCIH, sub-group. Ranges are whole numbers;
    // the sub-group code is written as a literal with its apostrophes doubled.
    struct Escolha {
        int classe1 = 0, classe2 = 0;
        bool porGrupo = false;
        int grupo1 = 0, grupo2 = 0;
        bool soAtivos = false, controlado = false, antibiotico = false, ccih = false;
        // empty: every sub-group
        QString subGrupo;
    };
    static QString Consulta(const Escolha &e);

    // " Sub-Grupo de Produtos ": "Todos", the code and its pick, which lists by name, keyed by
    // their codes, the sub-groups of the group range's first group once that range is
    // narrowed, else every sub-group (read at each activation and each click on "Todos").
    bool TodosSubGrupo = true;
    QString w_SubGrupo;
    const std::vector<ItemLookup> &itensSubGrupo() const { return m_itensSubGrupo; }
    void w_SubGrupoClick(int indice);
    // Ticking "Todos" preselects the first sub-group of that group.
    void TodosSubGrupoClick(bool marcado);
    void FormActivate() override;

    // The installation's option of the all-stocks inventory by INVENTARIO2 (config.ini
    // [Inventario] Inventario2TodosEstoques=S); tests replace it.
    std::function<bool()> Inventario2TodosEstoques;
    // The access check (VerificaAcesso's arguments); tests replace it.
    std::function<bool(const QString &programa, int horizontal, int vertical, int submenu, const QString &tipo)> Acesso;

    // ---- tab "SQL"
    QStringList Memo1;

    bool marcada(const QString &caixa) const;
    TRelInventarioProcedureA &Relatorio();
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

private:
    void FormCreate();

    void leSubGrupos();
    std::vector<ItemLookup> subGrupos(bool doGrupoInicial);

    std::vector<ItemLookup> m_itensSubGrupo;
    std::unique_ptr<TRelInventarioProcedureA> m_relatorio;
};
