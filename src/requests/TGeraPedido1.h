#pragma once

#include "data/Dataset.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <optional>

class TCad_PV;
class TDados;

// "Filtro de Estoque Minimo": the running stock's products that need replenishing, by reorder
// point (of a class, optionally of a group, or of all classes) or by recent consumption, with
// the quantity to ask and a mark kept in the stock's product rows (PRODSTOK.QUANTOCOMPRAR,
// MARCAPED) and shared by every user of the stock; the marked rows become item lines of the
// request open on the request screen, through the request's own line rules.
//
//   TGeraPedido1 g(dados, pv);
//   g.Abre();                            // classes, groups, the first class's reorder list
//   g.PoeMarca(g.PontoPedido, true);     // the current row, written and committed at once
//   g.GerarPedido();
class TGeraPedido1 : public QObject {
    Q_OBJECT
public:
    TGeraPedido1(TDados &dados, TCad_PV &pedido, QObject *parent = nullptr);
    // The window lives for the run; the request screen it serves may be built again.
    void setPedido(TCad_PV &pedido) { m_pedido = &pedido; }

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
    // The current class changed (a click in the class list): the first tab follows, and on the
    // "Consumo" tab the filter runs again.
    void MudaClasse();
    // The group chosen by double click stays in force across class changes until cleared.
    void EscolheGrupo();
    void LimpaGrupo();
    std::optional<int> GrupoEscolhido() const { return m_grupo; }
    // "&Filtrar": COMPRAPRODUTOS over the period for the current class; its suggestions become
    // the rows' "Comprar".
    void Filtrar();
    // The tab shown; the all-classes list is reloaded each time it is shown.
    void MostraAba(Aba aba);

    // Changes of the current row of `lista`, written back and committed at once.
    void PoeComprar(Dataset &lista, const QString &texto);
    void PoeMarca(Dataset &lista, bool marcado);
    void MarcarTodos();
    void DesmarcarTodos();
    // "&Gerar Pedido": the marked rows of the current tab become item lines of the request.
    void GerarPedido();

    // "Estoque Dia" of a consumption row.
    static qint64 EstoqueDia(double saldo, double consumoDia);

private:
    int classe() const;
    int estoque() const;
    Dataset &listaAtual();
    void abrePontoPedido();
    void abreTodas();
    void grava(qint64 indice, const QVariant &quantidade, const QString &marca);
    void reabre(Dataset &lista);
    static const char *campoProduto(const Dataset &lista);

    TDados &m_dados;
    TCad_PV *m_pedido;
    std::optional<int> m_grupo;
};
