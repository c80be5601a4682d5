#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <memory>

class TEstatProduto1;

// The filter of the yearly exit statistics (menu "&Resumo por Saidas", caption
// "Relatório..."): class range, one product group, year, value or quantity, products with
// movement only, situation, stock range, public code and exit type. Outputs TEstatProduto1
// to the screen or the printer. Each activation presets the class range; the year goes back
// to the current one on every show. One instance for the run, which keeps the report.
class TFiltroClasse2 : public FiltroRelatorio {
    Q_OBJECT
public:
    TFiltroClasse2(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroClasse2(QObject *parent = nullptr);
    ~TFiltroClasse2() override;

    static const QStringList ItensAno;
    static const QStringList ItensTipoPro;
    static const QStringList ItensTipoSaida;

    // " Grupo": one product group, chosen while CheckBox1 is ticked.
    bool CheckBox1 = false;
    QVariant x_Grupo;
    const std::vector<ItemLookup> &itensGrupo() const { return m_itensGrupo; }
    int indiceGrupo() const { return indiceDe(m_itensGrupo, x_Grupo); }
    void x_GrupoClick(int indice);
    // CheckBox1 and "Em Valor?" share it: the group box follows CheckBox1, and takes the
    // central group dataset's current group when it shows none.
    void CheckBox1Click();

    QString w_Ano;
    bool CheckBox2 = false;
    bool CheckBox3 = true;
    int w_TipoPro = 1;
    QVariant w_Estoque1, w_Estoque2;
    // The active stocks both stock boxes list.
    const std::vector<ItemLookup> &itensEstoques() const { return m_itensEstoque; }
    static int indiceDe(const std::vector<ItemLookup> &itens, const QVariant &chave);
    void w_Estoque1Click(int indice);
    void w_Estoque2Click(int indice);
    bool cbCodProduto = false;
    bool cbCodProdutoVisivel = false;
    int w_TipoSaida = 0;

    // The stock range: the first and the last active stock; once, at the first activation.
    void FormCreate();
    // The year goes back to the current one; "Código Público" shows by the company parameter
    // CodigoPublicoEstat.
    void FormShow();
    void FormActivate() override;

    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;
    TEstatProduto1 &Relatorio();

private:
    bool m_criado = false;
    std::vector<ItemLookup> m_itensGrupo;
    std::vector<ItemLookup> m_itensEstoque;
    std::unique_ptr<TEstatProduto1> m_relatorio;
};
