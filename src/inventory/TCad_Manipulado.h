#pragma once

#include "inventory/CadastroManipulacao.h"

#include <memory>

class TListaManipulado;

// "Cadastro de Produtos Manipulados": the formulas (MANIPULADO) and their ingredients
// (PRODMANIPULADO), both the central data module's datasets. A formula is written from the
// screen's save; its ingredients one by one from the grid, each committed as it is posted.
// An ingredient must name a product of the catalogue and a whole quantity above zero.
class TCad_Manipulado : public CadastroManipulacao {
    Q_OBJECT
public:
    explicit TCad_Manipulado(TDados &dados, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu).
    explicit TCad_Manipulado(QObject *parent = nullptr);
    ~TCad_Manipulado() override;

    Dataset &Manipulado;
    Dataset &ProdManipulado;

    // The formula list and the ingredients of its current formula.
    void Abre();
    // The product lookup of the ingredient grid chose `produto`: the line takes its code,
    // name and unit (only while the line is being edited).
    void EscolheProduto(const QVariant &produto);
    // The text the "Ativo" box shows for a stored flag, and the flag a choice stores.
    static QString TextoAtivo(const QString &ativo);
    static QString AtivoDoTexto(const QString &texto);

    void ProdManipuladoBeforePost(Dataset &ds);
    void ProdManipuladoPRODUTOChange(Field &f);

protected:
    QString SelectLista() const override;
    void AbreDetalhes() override;
    // All the formulas: the screen does not offer the "active only" choice.
    ReportDocument Listagem() override;

private:
    std::unique_ptr<TListaManipulado> m_listagem;
};
