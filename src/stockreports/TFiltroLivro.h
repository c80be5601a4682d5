#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <map>
#include <memory>

class TLivroControlados;

// The filter of the controlled-drugs book (menu "Livro de Controlados", caption "Emissão de
// Relatórios de Controlados"): stock, product, control lists, period, page break and
// products without movement, and the register printed instead of the book (antineoplastic,
// antibiotic, high-vigilance drugs, each with an optional cost centre). Outputs
// TLivroControlados to the screen or the printer. One instance for the run, which owns the
// report once it has made it and keeps its choices between showings.
//
//   TFiltroLivro f(dados, tab);
//   f.FormActivate();
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroLivro : public FiltroRelatorio {
    Q_OBJECT
public:
    TFiltroLivro(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroLivro(QObject *parent = nullptr);
    ~TFiltroLivro() override;

    // The control lists in the order of their boxes.
    static const QStringList TiposMC;
    // "Todos" of " Tipo de Produtos "; the lists' boxes while it is unticked.
    bool CheckBox3 = true;
    std::map<QString, bool> Tipos;
    bool tiposHabilitados() const { return !CheckBox3; }

    // The cost centre of a register; shown while one of the three register boxes is ticked.
    bool w_Custo1Visivel = false;
    QVariant w_Custo1;
    const std::vector<ItemLookup> &itensCusto() const { return m_itensCusto; }
    int indiceCusto() const;
    void w_Custo1Click(int indice);

    bool marcada(const QString &caixa) const;
    void CaixaClick(const QString &nome, bool marcado) override;
    void FormActivate() override;

    // Line 2 of the book's product query and its title; none (after a message) when the
    // choices cannot make a query.
    struct Registro {
        QString filtro, titulo;
    };
    std::optional<Registro> EscolheRegistro(const QString &nomeCusto);

    TLivroControlados &Relatorio();
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

private:
    TTabFiltroZelva *m_tab;
    std::vector<ItemLookup> m_itensCusto;
    std::unique_ptr<TLivroControlados> m_relatorio;
};
