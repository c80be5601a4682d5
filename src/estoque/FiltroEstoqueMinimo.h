#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class TDados;

// "Filtro de Estoque Minimo": the running stock's products that need replenishing, by reorder
// point (of a class, optionally of a group, or of all classes) or by recent consumption
// (COMPRAPRODUTOS), with the quantity to buy and a mark kept in the stock's product rows
// (PRODSTOK.QUANTOCOMPRAR, MARCAPED) and shared by every user of the stock. What the marked rows
// become is the target's business: item lines of a request (requests) or of a quotation
// (purchasing), each through its own screen's line rules, in GerarPedido().
//
//   TGeraPedido g(dados, cotacao);       // a FiltroEstoqueMinimo for a quotation
//   g.Abre();                            // classes, groups, the first class's reorder list
//   g.PoeMarca(g.PontoPedido, true);     // the current row, written and committed at once
//   g.GerarPedido();
class FiltroEstoqueMinimo : public QObject {
    Q_OBJECT
public:
    // Where the marked rows go; the two screens differ in a few details (see the members).
    enum class Destino { Requisicao, Cotacao };
    FiltroEstoqueMinimo(TDados &dados, Destino destino, QObject *parent = nullptr);

    Destino destino() const { return m_destino; }

    enum class Aba { PontoPedido, Consumo, TodasClasses };
    Aba AbaAtual = Aba::PontoPedido;

    Dataset Classes;
    Dataset Grupos;
    Dataset PontoPedido;  // "P. Pedido"
    Dataset Consumo;      // "Consumo"
    Dataset TodasClasses; // "PP de Todas as Classes"

    // The consumption period and margin as typed; the period starts on the three whole months
    // before the current one.
    QString Inicio, Final;
    QString Margem = QStringLiteral("30");
    static void PeriodoInicial(const QDate &hoje, QDate &inicio, QDate &fim);

    // Activation: the class and group lists, and the first tab's list for the current class.
    void Abre();
    // Closing lets go of the lists; the quotation's filter also starts again at the first class.
    void Fecha();
    // The current class changed (a click in the class list): the first tab follows, and on the
    // "Consumo" tab the filter runs again.
    void MudaClasse();
    // The group chosen by double click stays in force across class changes until cleared.
    void EscolheGrupo();
    void LimpaGrupo();
    std::optional<int> GrupoEscolhido() const { return m_grupo; }
    // "&Filtrar": COMPRAPRODUTOS over the period for the current class; its suggestions, rounded
    // to whole units, become the rows' "Comprar".
    void Filtrar();
    // The tab shown; the all-classes list is reloaded each time it is shown.
    void MostraAba(Aba aba);

    // Changes of the current row of `lista`, written back and committed at once.
    void PoeComprar(Dataset &lista, const QString &texto);
    void PoeMarca(Dataset &lista, bool marcado);
    void MarcarTodos();
    void DesmarcarTodos();

    // "&Gerar Pedido": the marked rows of the current tab become lines of the target.
    virtual void GerarPedido() = 0;
    // The quotation's filter closes after generating; the request's stays open.
    bool FechaAoGerar() const { return m_destino == Destino::Cotacao; }

    // "Estoque Dia" of a consumption row.
    static qint64 EstoqueDia(Decimal saldo, Decimal consumoDia);

protected:
    // A marked row of the current tab, in list order: the product and its "Comprar" (null when
    // never set).
    struct LinhaMarcada {
        qint64 produto = 0;
        QVariant comprar;
    };
    QList<LinhaMarcada> Marcados();
    Dataset &listaAtual();
    TDados &m_dados;

private:
    int classe() const;
    int estoque() const;
    void abrePontoPedido();
    void abreTodas();
    Decimal arredonda(Decimal valor) const;
    void grava(qint64 indice, const QVariant &quantidade, const QString &marca);
    void emLote(const std::function<void()> &comando);
    void marcaTodas(Dataset &lista, const QString &marca);
    void reabre(Dataset &lista);
    static const char *campoProduto(const Dataset &lista);

    Destino m_destino;
    std::optional<int> m_grupo;
    class Query *m_gravacao = nullptr;
};
