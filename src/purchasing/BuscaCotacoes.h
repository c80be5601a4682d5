#pragma once

#include "data/Dataset.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TDados;
class TRel_Autoriza;

// The quotation screen's tabs "Busca Cotações" and "A.F. Geradas": the quotations of a period,
// narrowed by the ticked filters (cost centre, product, supplier, status; each a bound value),
// each listed once, with the lines of the selected one and the listing print; and the orders
// generated from the quotation shown, with their instalments. Nothing is written from here.
//
// Datasets stand on the stock database's transaction; the user names come from the main one.
//
//   BuscaCotacoes busca(dados);
//   busca.Produto = BuscaCotacoes::Codigo(caixa->text());
//   busca.Atualizar();
class BuscaCotacoes : public QObject {
    Q_OBJECT
public:
    explicit BuscaCotacoes(TDados &dados, QObject *parent = nullptr);
    ~BuscaCotacoes() override;

    // The search: one row per quotation, with the calculated "Usuário" (USUARIO) and
    // "Situação" (NOMESITUACAO).
    Dataset Busca;
    // "Lista de Produtos Solicitidados" of the selected quotation.
    Dataset Itens;
    // "A.F. Geradas": the orders of a quotation, and the instalments of the selected one.
    Dataset AFs;
    Dataset Parcelas;

    QDate DataInicial = QDate::currentDate().addDays(-14);
    QDate DataFinal = QDate::currentDate();
    // The ticked filters; an empty one is not ticked.
    std::optional<qint64> CCusto, Produto, Fornecedor;
    std::optional<int> Situacao;
    // "Imprimir Consulta."
    bool ImprimirConsulta = false;
    // Shows the listing when the search prints; the screen previews it.
    std::function<void(TRel_Autoriza &listagem)> mostraListagem;

    // A code typed in a filter box: refused with the conversion message unless it is a whole
    // number; empty for an empty box.
    static std::optional<qint64> Codigo(const QString &texto);

    // "Atualizar": the search reopened (and the listing shown when asked).
    void Atualizar();
    // A click on a column title: that column, the direction turned over from the last sort.
    void OrdenaPor(const QString &titulo);
    QString Ordem() const { return m_ordem; }
    // The line list follows the selected quotation only while the search tab is shown.
    void SegueBusca(bool segue);
    qint64 CotacaoSelecionada() const;

    void AbreAFs(qint64 cotacao);
    // The quotation the selected order came from; 0 without one.
    qint64 CotacaoDaAF() const;

    TRel_Autoriza &Listagem();

private:
    void reabre();
    QString usuario(qint64 codigo);

    TDados &m_dados;
    QString m_ordem;
    bool m_descendente = true;
    QHash<qint64, QString> m_usuarios;
    std::unique_ptr<TRel_Autoriza> m_listagem;
};
