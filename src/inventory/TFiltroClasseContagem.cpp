/*
 * Offers the choices for the stock count listing and turns them into one of three reports.
 * FormActivate loads the units of measure, the change handlers record what the user picks and emit
 * alterado, and PreparaRelatorio gathers it all into an EscolhaContagem handed to the report of
 * the chosen type.
 */
#include "inventory/TFiltroClasseContagem.h"

#include "inventory/TListaProdutosContagem1.h"
#include "inventory/TListaProdutosContagem2.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"

TFiltroClasseContagem::TFiltroClasseContagem(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    Caption = QStringLiteral("Listagem para Contagem de Estoque");
    w_DatasVisivel = false;
    adicionaFaixa(FaixaFiltro::Tipo::Classe).semTodos();
    adicionaFaixa(FaixaFiltro::Tipo::Grupo);
    w_OutrasVisivel = true;
    w_ZebraVisivel = false;
    w_ResumoVisivel = false;
    adicionaCaixa(QStringLiteral("w_Outras"), QStringLiteral("CheckBox1"), QStringLiteral("Sub-Grupo?"), false, false);
    adicionaCaixa(QStringLiteral("w_Outras"), QStringLiteral("CheckBox2"), QStringLiteral("Saldo"), true, false);
    adicionaCaixa(QStringLiteral("w_Outras"), QStringLiteral("w_lote"), QStringLiteral("Lote"), false, false);
}

TFiltroClasseContagem::TFiltroClasseContagem(QObject *parent)
    : TFiltroClasseContagem(*ContextoSistema::atual().dados, ContextoSistema::atual().tabFiltroZelva, parent)
{
}

TFiltroClasseContagem::~TFiltroClasseContagem() = default;

// Cleared first, so a second activation does not duplicate the units. The order matters:
// MEDIDASXClick receives a position in this list.
void TFiltroClasseContagem::leMedidas()
{
    m_medidas.clear();
    Query q(dados().sgbd().TransZelva());
    q.setSql(QStringLiteral("SELECT UNIDADE, NOME FROM MEDIDAS ORDER BY NOME"));
    for (q.open(); !q.eof(); q.next())
        m_medidas.push_back({q.value(0), q.value(1).toString().trimmed()});
    q.close();
}

void TFiltroClasseContagem::FormActivate()
{
    leMedidas();
    FiltroRelatorio::FormActivate();
}

// Type 0 shows the sub-group box, type 1 the balance and lot boxes, and type 2 none of them.
// Hiding does not clear a tick, and PreparaRelatorio still copies it.
void TFiltroClasseContagem::w_TipoChange(int indice)
{
    w_Tipo = indice;
    caixa(QStringLiteral("CheckBox1"))->visivel = indice == 0;
    caixa(QStringLiteral("CheckBox2"))->visivel = indice == 1;
    caixa(QStringLiteral("w_lote"))->visivel = indice == 1;
    emit alterado();
}

// The chosen unit is forgotten on ticking and on clearing alike, so after clearing there is no
// unit filter until one is picked.
void TFiltroClasseContagem::CheckBox3Click(bool marcado)
{
    CheckBox3 = marcado;
    MEDIDASX = QVariant();
    emit alterado();
}

void TFiltroClasseContagem::MEDIDASXClick(int indice)
{
    // An index outside the list keeps the earlier choice. The sign is tested before the cast,
    // which would turn -1 into a huge position.
    if (indice >= 0 && indice < int(m_medidas.size()))
        MEDIDASX = m_medidas[size_t(indice)].chave;
    emit alterado();
}

// The returned report belongs to this object and is reused by the next call for the same type, so
// the caller must not delete it. Without a valid type the user is told, the focus is requested and
// nullptr comes back.
Report *TFiltroClasseContagem::PreparaRelatorio(int, OpcoesSaida &)
{
    if (w_Tipo < 0 || w_Tipo > 2) {
        Prompter::current().information(QStringLiteral("Selecione por favor um tipo de relatório para contagem"));
        emit focoPedido(QStringLiteral("w_Tipo"));
        return nullptr;
    }
    const FaixaFiltro &classe = *faixa(FaixaFiltro::Tipo::Classe);
    const FaixaFiltro &grupo = *faixa(FaixaFiltro::Tipo::Grupo);
    EscolhaContagem e;
    e.classe1 = InteiroFaixa(classe, true);
    e.classe2 = InteiroFaixa(classe, false);
    if (!grupo.Todos)
        e.grupos = std::make_pair(InteiroFaixa(grupo, true),
                                  InteiroFaixa(grupo, false));
    // The index is held within 0 to 2 before the cast: -1 becomes 0 and 5 becomes 2.
    e.ativo = EscolhaContagem::Situacao(qBound(0, w_Ativo, 2));
    e.padrao = EscolhaContagem::Situacao(qBound(0, w_Padrao, 2));
    if (!CheckBox3 && MEDIDASX.isValid())
        e.medida = MEDIDASX.toInt();
    e.estoque = dados().w_NumFarmacia;
    // This list is shared through the data module, and locate moves its current row. When the
    // stock is not found, nomeEstoque keeps its initial value.
    Dataset &estoque = dados().Estoque();
    if (!estoque.active())
        estoque.open();
    if (estoque.locate(QStringLiteral("ESTOQUE"), e.estoque))
        e.nomeEstoque = estoque.fieldByName("A_NOME").asString().trimmed();
    e.subGrupo = caixa(QStringLiteral("CheckBox1"))->marcado;
    e.saldo = caixa(QStringLiteral("CheckBox2"))->marcado;
    e.lote = caixa(QStringLiteral("w_lote"))->marcado;

    Transaction &tr = dados().sgbd().TransZelva();
    // Each report is created on first use. The default branch can only be type 2, since other
    // values were turned away at the top.
    switch (w_Tipo) {
    case 0:
        if (!m_lista0)
            m_lista0 = std::make_unique<TListaProdutosContagem>(tr, &dados());
        m_lista0->Prepara(e);
        return m_lista0.get();
    case 1:
        if (!m_lista1)
            m_lista1 = std::make_unique<TListaProdutosContagem1>(tr, &dados());
        m_lista1->Prepara(e);
        return m_lista1.get();
    default:
        if (!m_lista2)
            m_lista2 = std::make_unique<TListaProdutosContagem2>(tr, &dados());
        m_lista2->Prepara(e);
        return m_lista2.get();
    }
}
