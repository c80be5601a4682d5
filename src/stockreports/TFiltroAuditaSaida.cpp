/*
 * Turns the user's choices into the SQL conditions and parameters of a report, with Caption
 * deciding which one. PreparaRelatorio runs Valida first, then either loteValidade, which hands a
 * filled report back to the caller, or auditoria, which sends its report out itself and hands back
 * null. Each report object is made at its first use and kept, so its dataset is closed before new
 * conditions are set. The supplier and group lists come from datasets of the filter's own, reread
 * at each activation.
 */
#include "stockreports/TFiltroAuditaSaida.h"

#include "stockreports/TRelAuditSaida.h"
#include "stockreports/TRelCtrlLoteValidade.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"

#include <stdexcept>

TFiltroAuditaSaida::TFiltroAuditaSaida(TDados &dados, QObject *parent)
    : FiltroRelatorio(dados, nullptr, nullptr, parent)
{
    FormCreate();
}

TFiltroAuditaSaida::TFiltroAuditaSaida(QObject *parent) : FiltroRelatorio(parent)
{
    FormCreate();
}

TFiltroAuditaSaida::~TFiltroAuditaSaida() = default;

void TFiltroAuditaSaida::FormCreate()
{
    Caption = Auditoria;
    GrupoUnidadeEstoqueVisivel = true;
    w_TodosEstoquesVisivel = false;
    GrupoVisivel = true;
    // Hoje, when set, replaces the system date.
    const QDate hoje = Hoje ? Hoje() : QDate::currentDate();
    w_Data1 = hoje;
    w_Data2 = hoje;
    // the opening period is today's, and the list says so
    w_Intervalo = 0;
    w_DatasCaption = QStringLiteral(" Intervalo de Data de Vencimento");
    // its own read of the suppliers: the central list may sit on a register's row or be stale
    m_fornecedores = std::make_unique<Dataset>(dados().sgbd().TransZelva());
    m_fornecedores->setSelectSql(QStringLiteral("SELECT FORNECEDOR, NOME FROM CADASTRO ORDER BY NOME"));
    m_fornecedores->setReadOnly(true);
    m_grupos = std::make_unique<Dataset>(dados().sgbd().TransZelva());
    m_grupos->setObjectName(QStringLiteral("GrupoProduto"));
    // The blank second line is a slot: w_GrupoExit writes its where clause there, between the
    // table and the order, so the layout of this text must not change on its own.
    m_grupos->setSelectSql(QStringLiteral("select * from GRUPO1\n\norder by A_NOME"));
    m_grupos->setReadOnly(true);
}

void TFiltroAuditaSaida::FormActivate()
{
    // The base activation resets the stock pick, so the user's choice is saved before it and put
    // back after.
    const QVariant escolhido = w_Estoque;
    FiltroRelatorio::FormActivate();
    w_Estoque = escolhido;
    m_itensFornecedor = LeItens(*m_fornecedores, QStringLiteral("FORNECEDOR"), QStringLiteral("NOME"));
    leGrupos();
    emit alterado();
}

void TFiltroAuditaSaida::leGrupos()
{
    m_itensGrupo = LeItens(*m_grupos, QStringLiteral("A_GRUPO"), QStringLiteral("A_NOME"));
}

// The index is a position in m_itensFornecedor, so the pick list must show the items in that same
// order. An index outside the list leaves the code as it was.
void TFiltroAuditaSaida::w_FornecedorClick(int indice)
{
    if (indice >= 0 && indice < int(m_itensFornecedor.size()))
        w_Fornecedor = m_itensFornecedor[size_t(indice)].chave.toString();
    emit alterado();
}

void TFiltroAuditaSaida::w_GrupoClick(int indice)
{
    if (indice >= 0 && indice < int(m_itensGrupo.size()))
        w_Grupo = m_itensGrupo[size_t(indice)].chave.toString();
    emit alterado();
}

void TFiltroAuditaSaida::w_GrupoExit(const QString &texto)
{
    w_Grupo = texto;
    const QString codigo = texto.trimmed();
    // A blank text skips the reread and leaves the list as last narrowed. The 0 before the code is
    // a harmless leading digit: group 12 gives "where a_grupo = 012", which SQL reads as 12.
    if (!codigo.isEmpty()) {
        // the code reaches the statement only as a whole number
        m_grupos->selectSql()[1] = QStringLiteral("where a_grupo = 0") + QString::number(FaixaFiltro::inteiro(codigo));
        leGrupos();
    }
    emit alterado();
}

// Made on the first call because it needs the running program's databases, which the filter's
// constructor doesn't ask the context for; without them it throws instead of returning a
// half-built report.
TRelAuditSaida &TFiltroAuditaSaida::RelAuditSaida()
{
    if (!m_auditoria) {
        ContextoSistema &ctx = ContextoSistema::atual();
        if (!ctx.sgbd)
            throw std::logic_error("TFiltroAuditaSaida: no databases");
        m_auditoria = std::make_unique<TRelAuditSaida>(ctx.sgbd->TransZelva(), ctx.sgbd->TransFatura(), &dados());
    }
    return *m_auditoria;
}

TRelCtrlLoteValidade &TFiltroAuditaSaida::RelCtrlLoteValidade()
{
    if (!m_lote) {
        ContextoSistema &ctx = ContextoSistema::atual();
        if (!ctx.sgbd)
            throw std::logic_error("TFiltroAuditaSaida: no databases");
        m_lote = std::make_unique<TRelCtrlLoteValidade>(ctx.sgbd->TransZelva(), &dados());
    }
    return *m_lote;
}

// Stops at the first missing choice, so the user gets one message at a time and the focus goes to
// the field it speaks of.
bool TFiltroAuditaSaida::Valida()
{
    // The batch report's stock box opens empty; run on no stock it searched every batch for
    // stock 0 and showed nothing, which reads as a report that never came.
    if (Caption == LoteValidade && (!w_Estoque.isValid() || w_Estoque.isNull() || w_Estoque.toInt() <= 0)) {
        Prompter::current().information(QStringLiteral("Favor selecionar uma unidade de estoque"));
        emit focoPedido(QStringLiteral("w_Estoque"));
        return false;
    }
    if (!ValidaProduto())
        return false;
    if (!TodosFornecedor && w_Fornecedor.trimmed().isEmpty()) {
        Prompter::current().information(QStringLiteral("Favor selecionar um fornecedor"));
        emit focoPedido(QStringLiteral("w_Fornecedor"));
        return false;
    }
    if (!TodosGrupo && w_Grupo.trimmed().isEmpty()) {
        Prompter::current().information(QStringLiteral("Favor selecionar um grupo de produto"));
        emit focoPedido(QStringLiteral("w_Grupo"));
        return false;
    }
    return true;
}

// A null result means the caller has nothing left to send out: either Valida refused the choices
// or auditoria has already shown its report.
Report *TFiltroAuditaSaida::PreparaRelatorio(int Tag, OpcoesSaida &opcoes)
{
    Q_UNUSED(Tag);
    if (!Valida())
        return nullptr;
    if (Caption == LoteValidade)
        return loteValidade(opcoes);
    return auditoria();
}

Report *TFiltroAuditaSaida::loteValidade(OpcoesSaida &opcoes)
{
    TRelCtrlLoteValidade &rel = RelCtrlLoteValidade();
    rel.Sintetico = Sintetico ? QStringLiteral("S") : QStringLiteral("N");
    rel.Produtos.close();
    // Valida has already refused an empty or non-positive stock on the way here, so 0 is only a
    // fallback.
    const int estoque = w_Estoque.isValid() && !w_Estoque.isNull() ? FaixaFiltro::inteiro(w_Estoque) : 0;
    // codes go into the statement only as whole numbers (a typed text is refused here)
    QString condicoes = QStringLiteral(" AND (entra1.STOK=") + QString::number(estoque) + QStringLiteral(") ");
    // Only a positive code adds a condition. Supplier 25 gives "entra1.clifor=025", read as 25,
    // while 0 adds nothing and leaves the suppliers unrestricted. Group and product below work the
    // same way.
    if (!TodosFornecedor) {
        const int fornecedor = FaixaFiltro::inteiro(w_Fornecedor.trimmed());
        if (fornecedor > 0)
            condicoes += QStringLiteral(" AND (entra1.clifor=0") + QString::number(fornecedor) + QStringLiteral(") ");
    }
    // In SQL a comparison with null is not true, so products whose ATIVO is null drop out along
    // with those marked 'N'.
    if (Ativos)
        condicoes += QStringLiteral(" and (produtos.ATIVO<>'N') ");
    if (!TodosGrupo) {
        const int grupo = FaixaFiltro::inteiro(w_Grupo.trimmed());
        if (grupo > 0)
            condicoes += QStringLiteral(" and (produtos.grupo=0") + QString::number(grupo) + QStringLiteral(")");
    }
    if (!CheckBox4) {
        const int produto = FaixaFiltro::inteiro(w_Codigo.trimmed());
        if (produto > 0)
            condicoes += QStringLiteral(" AND (entra2.numero=0") + QString::number(produto) + QStringLiteral(")");
    }
    // The whole line at index 3 of the report's statement is replaced, not appended to, so
    // conditions from an earlier run don't pile up. It relies on TRelCtrlLoteValidade keeping its
    // filter at that index.
    rel.Produtos.selectSql()[3] = TRelCtrlLoteValidade::FiltroProdutos(w_Data1, w_Data2, condicoes);
    rel.Estoque = estoque;
    rel.Inicio = w_Data1;
    rel.Fim = w_Data2;
    rel.w_DataInicial = DataCurta(w_Data1);
    rel.w_DataFinal = DataCurta(w_Data2);
    rel.SomenteComSaldo = SomenteComSaldo;
    opcoes.arquivoPdf = QStringLiteral("CtrlLoteValidade");
    return &rel;
}

Report *TFiltroAuditaSaida::auditoria()
{
    TRelAuditSaida &rel = RelAuditSaida();
    rel.AuditaSaida.close();
    rel.AuditaSaida.setParam(QStringLiteral("DATAINICIO"), w_Data1);
    rel.AuditaSaida.setParam(QStringLiteral("DATAFIM"), w_Data2);
    // The stock is the one in TDados, not the w_Estoque pick, which the audit doesn't read.
    rel.AuditaSaida.setParam(QStringLiteral("STOK"), QString::number(dados().w_NumFarmacia));
    rel.w_DataInicial = DataCurta(w_Data1);
    rel.w_DataFinal = DataCurta(w_Data2);
    // the audit always goes to the preview, whichever button was pressed
    Saida(rel, TagTela);
    return nullptr;
}
