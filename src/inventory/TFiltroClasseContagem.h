#pragma once

#include "inventory/TListaProdutosContagem.h"

#include "reportkit/FiltroRelatorio.h"

#include <memory>

class TListaProdutosContagem1;
class TListaProdutosContagem2;

// "Filtro de Produtos para Contagem": which count sheet, the class range, the group range
// (with "Todos"), activity, standardisation, the unit (with "Todos") and the sheets' options
// "Sub-Grupo?" (sheet 0), "Saldo" and "Lote" (sheet 1). Each activation resets the ranges and
// reloads the units. Each sheet's report is made on its first output and kept for the run.
class TFiltroClasseContagem : public FiltroRelatorio {
    Q_OBJECT
public:
    TFiltroClasseContagem(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroClasseContagem(QObject *parent = nullptr);
    ~TFiltroClasseContagem() override;

    static inline const QStringList ItensTipo{QStringLiteral("Listagem de Produtos para Contagem de Estoque"),
                                              QStringLiteral("Listagem de Produtos p/ Contagem II"),
                                              QStringLiteral("Etiqueta para Contagem")};
    static inline const QStringList ItensAtivo{QStringLiteral("Ativados"), QStringLiteral("Desativados"),
                                               QStringLiteral("Ambos")};
    static inline const QStringList ItensPadrao{QStringLiteral("Padronizados"), QStringLiteral("Não Padronizados"),
                                                QStringLiteral("Ambos")};

    // The sheet picked; -1 while none is.
    int w_Tipo = -1;
    int w_Ativo = 0;
    int w_Padrao = 2;
    // "Medidas" with its "Todos" box (CheckBox3).
    bool CheckBox3 = true;
    QVariant MEDIDASX;
    const std::vector<ItemLookup> &itensMedida() const { return m_medidas; }

    void w_TipoChange(int indice);
    void CheckBox3Click(bool marcado);
    void MEDIDASXClick(int indice);
    void FormActivate() override;

    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

    TListaProdutosContagem *lista0() const { return m_lista0.get(); }
    TListaProdutosContagem1 *lista1() const { return m_lista1.get(); }
    TListaProdutosContagem2 *lista2() const { return m_lista2.get(); }

private:
    void leMedidas();

    std::vector<ItemLookup> m_medidas;
    std::unique_ptr<TListaProdutosContagem> m_lista0;
    std::unique_ptr<TListaProdutosContagem1> m_lista1;
    std::unique_ptr<TListaProdutosContagem2> m_lista2;
};
