#pragma once

#include "data/Dataset.h"
#include "documento/Documento.h"
#include "report/ReportDocument.h"
#include "ui/AcoesCadastro.h"

#include <QString>
#include <QVariant>

#include <vector>

class TDados;

// What the compounding screens (formulas, production batches, compounded stock) share over
// their main list, on the document base: the toolbar actions with the rights of the screen's
// program, include, edit and the delete question of the base, go to code (F6), the cancel
// that follows the focus, the save that reopens the list on the record just written, and the
// column-title sort. Unlike a document opened one by one, the whole list stays open: the
// navigation buttons walk its rows in the order its titles chose, and a delete leaves it on the
// row the delete left. The main dataset is one of the central data module's, so the screens see
// each other's rows; every receiver installed here goes with the screen.
class CadastroManipulacao : public Documento {
    Q_OBJECT
public:
    // `linhas`: the detail lists over the main record; `tabela`: the main table, keyed by INDICE
    // from GEN_<tabela>.
    CadastroManipulacao(TDados &dados, Dataset &principal, std::vector<Dataset *> linhas, const QString &tabela,
                        const QString &programa, const QString &rotuloCodigo, QObject *parent = nullptr);

    TDados &Dados() const { return m_dados; }
    Dataset &Principal() const { return m_principal; }
    const QString Programa;
    // The prompt of the go-to box ("Codigo do Produto Manipulado").
    const QString RotuloCodigo;
    AcoesCadastro Acoes;

    // The rights of the screen's program, read when the window is activated.
    void Ativa();

    // F6: asks for a code; a known one moves the list there, an unknown one leaves it, silently.
    void IrParaCodigo() override;
    bool IrParaCodigo(const QString &texto);

    // Esc: the row of `grade` when a grid has the focus, otherwise the main record.
    void Cancela(Dataset *grade = nullptr);

    // Ctrl+G: writes the main record, reopens the list and stands on the record written.
    void Gravar() override;

    // A click on a title of the main list: ascending first, the same title again reverses.
    void OrdenaPor(const QString &campo);
    QString ColunaOrdenada() const { return m_ordem; }
    bool OrdemDescendente() const { return m_descendente; }

    // Ctrl+I: the screen's listing, laid out for the window to preview. It registers
    // "Listagem de Produtos Manipulados" for the rights editor without acting on the answer.
    ReportDocument Imprime();
    static inline const QString ProgramaListagem = QStringLiteral("Listagem de Produtos Manipulados");

protected:
    // The list, opened when it is not, standing on `indice` when it holds it.
    void abre(qint64 indice) override;
    void depoisDeExcluir() override {}
    virtual ReportDocument Listagem() = 0;
    // The list's statement: select and filter, then the order line this class writes.
    virtual QString SelectLista() const = 0;
    void AbreLista();
    // The order the list opens in before any title is clicked.
    void OrdemInicial(const QString &campo)
    {
        m_ordem = campo;
        m_descendente = false;
    }
    // The detail lists a screen keeps open over the main list, opened again with it.
    virtual void AbreDetalhes() {}
    // Runs inside the save's unit of work, right after an insert was written and the list
    // stands on the new record.
    virtual void DepoisDeIncluir() {}

private:
    TDados &m_dados;
    Dataset &m_principal;
    QString m_ordem;
    bool m_descendente = false;
};
