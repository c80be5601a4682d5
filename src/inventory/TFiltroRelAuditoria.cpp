/*
 * Sets up the filter of the stock audit listing and fills the options of its
 * TRelInventarioAuditoria. The constructor adds the class and group ranges and hides the stock
 * frame; FormShow() reveals that frame if Acesso grants the right. PreparaRelatorio() then reads
 * the ranges, stock, order and stripes, and passes them to the one report it keeps.
 */
#include "inventory/TFiltroRelAuditoria.h"

#include "inventory/TRelInventarioAuditoria.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "data/Query.h"

TFiltroRelAuditoria::TFiltroRelAuditoria(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    Caption = QStringLiteral("Inventário do Estoque");
    // PreparaRelatorio() dereferences both ranges without a check, so neither of these two calls
    // can be dropped.
    adicionaFaixa(FaixaFiltro::Tipo::Classe);
    adicionaFaixa(FaixaFiltro::Tipo::Grupo);
    GrupoUnidadeEstoqueVisivel = false;
    w_TodosEstoquesVisivel = true;
    w_OutrasVisivel = true;
    w_ZebraCaption = QStringLiteral("Papel Zebrado");
    w_ResumoVisivel = false;
    w_Zebra = true;
    Acesso = [](const QString &direito) { return VerificaAcesso(direito, 0, 0, 0, QStringLiteral("P")); };
}

TFiltroRelAuditoria::TFiltroRelAuditoria(QObject *parent)
    : TFiltroRelAuditoria(*ContextoSistema::atual().dados, ContextoSistema::atual().tabFiltroZelva, parent)
{
}

TFiltroRelAuditoria::~TFiltroRelAuditoria() = default;

void TFiltroRelAuditoria::FormShow()
{
    // The right is asked again at each showing, and an empty Acesso counts as refused.
    GrupoUnidadeEstoqueVisivel = Acesso && Acesso(QStringLiteral("Imprimir todos os Inventários"));
    emit alterado();
}

Report *TFiltroRelAuditoria::PreparaRelatorio(int, OpcoesSaida &)
{
    const FaixaFiltro &classe = *faixa(FaixaFiltro::Tipo::Classe);
    const FaixaFiltro &grupo = *faixa(FaixaFiltro::Tipo::Grupo);
    TRelInventarioAuditoria::Opcoes o;
    o.data1 = w_Data1;
    o.data2 = w_Data2;
    // The flag picks the end of the range: true for the first code, false for the last.
    o.classe1 = InteiroFaixa(classe, true);
    o.classe2 = InteiroFaixa(classe, false);
    if (!grupo.Todos)
        o.grupos = std::make_pair(InteiroFaixa(grupo, true),
                                  InteiroFaixa(grupo, false));
    o.estoque = EstoqueEscolhido();
    // Stock 0 has no name looked up, and nomeEstoque keeps its default.
    if (o.estoque != 0) {
        Query q(dados().sgbd().TransZelva());
        q.setSql(QStringLiteral("SELECT A_NOME FROM ESTOQUE WHERE ESTOQUE = :E"));
        q.setParam(QStringLiteral("E"), o.estoque);
        o.nomeEstoque = q.singleValue().toString().trimmed();
    }
    o.textoClasse1 = classe.codigo1;
    o.textoClasse2 = classe.codigo2;
    // Clamped before the cast, so -1 becomes 0 and 5 becomes 2. The cast relies on the values of
    // Ordem following the order of ItensOrdem.
    o.ordem = TRelInventarioAuditoria::Ordem(qBound(0, w_Ordem, 2));
    o.zebra = w_Zebra;
    if (!m_relatorio)
        m_relatorio = std::make_unique<TRelInventarioAuditoria>(dados().sgbd().TransZelva(), &dados());
    m_relatorio->Prepara(o);
    return m_relatorio.get();
}
