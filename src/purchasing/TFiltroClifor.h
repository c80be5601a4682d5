#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <memory>
#include <vector>

class TListaFornecedor2;

// "Filtro de Fornecedor": the supplier list narrowed to some supplier groups (" Grupo de
// Fornecedores ", "Todos" and one ticked item per group, "0003-MEDICAMENTOS") and to one partner
// type ("Tipo": "Cliente" or "Fornecedor"). "&Tela" previews, "&Impressora" prints; the dialog
// stays open. The report is made on the first output and kept for the run.
class TFiltroClifor : public FiltroRelatorio {
    Q_OBJECT
public:
    static const QStringList Tipos;

    explicit TFiltroClifor(TDados &dados, QObject *parent = nullptr);
    explicit TFiltroClifor(QObject *parent = nullptr);
    ~TFiltroClifor() override;

    struct Grupo {
        QString item;
        bool marcado = true;
    };
    // The groups of the central supplier-group list, in its order, all ticked when the dialog is
    // made.
    std::vector<Grupo> CheckListBox2;
    bool CheckBox1 = true;
    bool CheckBox3 = false;
    // The text of `cbTipo`; empty when nothing is chosen.
    QString cbTipo;

    bool gruposHabilitados() const { return !CheckBox1; }
    bool tipoHabilitado() const { return CheckBox3; }
    // "Todos": ticked ticks every group.
    void CheckBox1Click(bool marcado);
    // A double click on the list inverts every tick.
    void CheckListBox2DblClick();
    void CheckBox3Click(bool marcado) { CheckBox3 = marcado; }

    // Reopens the central supplier-group list when closed (on show).
    void FormShow();
    // The filter line the choices give; empty when "Todos" is unticked and no group is (the
    // output is then refused).
    QString LinhaFiltro() const;

    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

    TListaFornecedor2 *relatorio() const { return m_relatorio.get(); }

private:
    void leGrupos();

    std::unique_ptr<TListaFornecedor2> m_relatorio;
};
