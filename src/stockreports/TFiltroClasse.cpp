/*
 * Prepares the product listings, the reorder-point report, the last-purchase report and the price
 * list from one set of choices. The caption is the switch: it decides what is visible in
 * AplicaVisibilidade and which report PreparaRelatorio fills, so it must be set before the form is
 * shown or activated. For most reports Linhas builds two SQL lines with their values and Aplica
 * writes them into the report's query; the reorder-point report sets its own parameters instead.
 * Reports are made once and reused, so each output overwrites the lines of the one before.
 */
#include "stockreports/TFiltroClasse.h"

#include "stockreports/TListaClasseExcel.h"
#include "stockreports/TListaClasseProd.h"
#include "stockreports/TListaClasseProdABC.h"
#include "stockreports/TListaClasseProdABC2.h"
#include "stockreports/TListaClasseProdSubst.h"
#include "stockreports/TListaEstoque3.h"
#include "stockreports/TListaPontoPedido.h"
#include "stockreports/TListaPrecoVenda.h"
#include "stockreports/TListaProdABC_Barra.h"
#include "stockreports/TListaUltCompra_Faturamento.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "report/ReportElement.h"
#include "reportkit/FuncoesRelatorio.h"

#include <QDateTime>

#include <stdexcept>

namespace {

// The menu constructor needs a reference to the data module, so a missing one stops here with an
// exception, before any part of the filter is built.
TDados &dadosDoSistema()
{
    TDados *d = ContextoSistema::atual().dados;
    if (!d)
        throw std::logic_error("TFiltroClasse: the central data module does not exist yet");
    return *d;
}

const QString kTodosEstoques = QStringLiteral("cbTodosEstoques");

// Makes the report on the first call and stores it in the member passed by reference; later calls
// return the same object. The page is configured only at creation, so page settings changed
// afterwards are not reset here.
template <typename T>
T &cria(std::unique_ptr<T> &r, TDados &dados)
{
    if (!r) {
        r = std::make_unique<T>(dados.sgbd().TransZelva(), &dados);
        ConfiguraPaginaRelatorio(*r, QString());
    }
    return *r;
}

} // namespace

// The position is the value of w_Ativo: 0 selects 'S', 1 selects 'N', and 2 adds no condition.
// ItensPadrao works the same way for w_Padrao.
const QStringList TFiltroClasse::ItensAtivo{QStringLiteral("Ativados"), QStringLiteral("Desativados"),
                                            QStringLiteral("Ambos")};
const QStringList TFiltroClasse::ItensPadrao{QStringLiteral("Padronizados"), QStringLiteral("Não Padronizados"),
                                             QStringLiteral("Ambos")};
// Keep this order in step with the enum Formato, since preparaClassificacao switches on the
// position: entry 3, the cost comparison, is ComparaCustos.
const QStringList TFiltroClasse::ItensTipo{
    QStringLiteral("Listagem de Produtos por Tipo/Grupo"),
    QStringLiteral("Listagem Geral de produtos por Ordem Alfabetica"),
    QStringLiteral("Listagem de medicações por Substância Ativa"),
    QStringLiteral("Listagem de Produtos Compativo de Custos/PV"),
    QStringLiteral("Listagem de produtos com código de barra por Ord.Alfabetica"),
    QStringLiteral("Listagem Geral de produtos com Outras Informações"),
    QStringLiteral("Listagem para Exportação em EXCEL")};

TFiltroClasse::TFiltroClasse(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    Caption = QStringLiteral("Relatório...");
    // None of the captions turns the period on again; the reorder-point report counts back from
    // today with w_Dias instead.
    w_DatasVisivel = false;
    FaixaFiltro &classe = adicionaFaixa(FaixaFiltro::Tipo::Classe);
    classe.semTodos();
    // "CheckBox1" is "Papel Zebrado" here
    classe.nomes.todos = QStringLiteral("TodosClasses");
    adicionaFaixa(FaixaFiltro::Tipo::Grupo);
    FaixaFiltro &sub = adicionaFaixa(FaixaFiltro::Tipo::SubGrupo);
    sub.Legenda = QStringLiteral(" Sub-Grupo de Produtos ");
    sub.nomes = {QStringLiteral("GroupBox1"), QStringLiteral("DBLookupComboBox1"), QStringLiteral("DBLookupComboBox2"),
                 QStringLiteral("Edit1"), QStringLiteral("Edit2"), QStringLiteral("CheckBox2")};
    // Stays hidden until the classification caption shows it. Linhas also tests this flag, so a
    // hidden range never narrows a listing.
    sub.visivel = false;
    w_OutrasVisivel = true;
    w_ZebraCaption = QStringLiteral("Papel Zebrado");
    w_ResumoVisivel = false;
    // The box goes into the group of the class range, by that group's name.
    adicionaCaixa(classe.nomes.grupo, kTodosEstoques, QStringLiteral("Estoque Geral"), false, false);
}

TFiltroClasse::TFiltroClasse(QObject *parent)
    : TFiltroClasse(dadosDoSistema(), ContextoSistema::atual().tabFiltroZelva, parent)
{
}

// Defined where all the report types are complete, as the unique_ptr members need them to delete
// the reports.
TFiltroClasse::~TFiltroClasse() = default;

bool TFiltroClasse::cbTodosEstoques() const
{
    const CaixaFiltro *c = caixa(kTodosEstoques);
    return c && c->marcado;
}

void TFiltroClasse::cbNumDiasClick(bool marcado)
{
    // w_DiasHabilitado reads this flag, so the signal must follow the assignment for listeners to
    // see the new state.
    cbNumDias = marcado;
    emit alterado();
}

void TFiltroClasse::FormShow()
{
    // Only the classification listing goes through VerificaAcesso; the other captions just get
    // their visibility.
    if (Caption == TituloClassificacao) {
        VerificaAcesso(TituloClassificacao, 2, 7, 4, QStringLiteral("T"));
        faixa(FaixaFiltro::Tipo::SubGrupo)->visivel = true;
    }
    AplicaVisibilidade();
    emit alterado();
}

void TFiltroClasse::FormActivate()
{
    // Visibility is set before the base class presets the ranges, so the base works on the state
    // that belongs to the current caption.
    AplicaVisibilidade();
    FiltroRelatorio::FormActivate();
}

void TFiltroClasse::AplicaVisibilidade()
{
    const bool ultCompra = Caption == TituloUltCompra;
    const bool pontoPedido = Caption == TituloPontoPedido;
    const bool classificacao = Caption == TituloClassificacao;
    const bool precos = Caption == TituloPrecos;
    // With an unknown caption everything stays as it was, and PreparaRelatorio returns null for
    // it.
    if (!ultCompra && !pontoPedido && !classificacao && !precos)
        return;
    w_NumDiasVisivel = pontoPedido;
    // The day count goes back to "0" whenever this runs for the reorder point, on show and on
    // activation, so a typed number does not survive a new activation.
    if (pontoPedido)
        w_Dias = QStringLiteral("0");
    w_OutrasVisivel = pontoPedido;
    w_TipoVisivel = classificacao;
    caixa(kTodosEstoques)->visivel = ultCompra || pontoPedido;
    faixa(FaixaFiltro::Tipo::SubGrupo)->visivel = classificacao;
}

// ---------------------------------------------------------------- filter lines

TFiltroClasse::LinhasProduto TFiltroClasse::Linhas(Membro membro)
{
    // The base line takes the class range and the standardisation; the second line takes the rest,
    // and each value travels as a named parameter. For Alfabetica with classes 1 to 5, groups 3 to
    // 4 and w_Ativo 0, base is "WHERE PRODUTOS.TIPO >= :TIPO1 AND PRODUTOS.TIPO <= :TIPO2" and
    // segunda is " and produtos.grupo between :GRUPO1 and :GRUPO2 AND PRODUTOS.ATIVO = 'S'". With
    // no further choice made, segunda is empty.
    const FaixaFiltro &classe = *faixa(FaixaFiltro::Tipo::Classe);
    const FaixaFiltro &grupo = *faixa(FaixaFiltro::Tipo::Grupo);
    const FaixaFiltro &sub = *faixa(FaixaFiltro::Tipo::SubGrupo);
    LinhasProduto l;
    l.valores.insert(QStringLiteral("TIPO1"), InteiroFaixa(classe, true));
    l.valores.insert(QStringLiteral("TIPO2"), InteiroFaixa(classe, false));

    // The two forms differ only in spacing; the condition is the same.
    const bool compacto = membro == Membro::PorClasse || membro == Membro::PrecoVenda || membro == Membro::UltCompra;
    l.base = compacto ? QStringLiteral("WHERE PRODUTOS.TIPO>=:TIPO1 AND PRODUTOS.TIPO<=:TIPO2")
                      : QStringLiteral("WHERE PRODUTOS.TIPO >= :TIPO1 AND PRODUTOS.TIPO <= :TIPO2");
    // Replaces the whole line, so it has to come before the standardisation is appended or that
    // condition would be lost.
    if (membro == Membro::UltCompra)
        l.base = QStringLiteral("WHERE saida1.codigoint>0 and PRODUTOS.TIPO>=:TIPO1 AND PRODUTOS.TIPO<=:TIPO2");
    if (w_Padrao == 0 || w_Padrao == 1) {
        const QString s = w_Padrao == 0 ? QStringLiteral("S") : QStringLiteral("N");
        // The variants differ in spaces only. Each starts with a space, because it is appended
        // straight after :TIPO2.
        switch (membro) {
        case Membro::PorClasse:
            l.base += w_Padrao == 0 ? QStringLiteral(" AND PADRAO='S'") : QStringLiteral(" AND PADRAO = 'N'");
            break;
        case Membro::PrecoVenda:
        case Membro::UltCompra:
            l.base += QStringLiteral(" AND PADRAO='%1' ").arg(s);
            break;
        default:
            l.base += QStringLiteral(" AND PADRAO = '%1'").arg(s);
            break;
        }
    }

    // The parameters are added only together with the condition that names them, so the values
    // always match the text.
    if (!grupo.Todos) {
        l.segunda += membro == Membro::PorClasse ? QStringLiteral(" and produtos.grupo between :GRUPO1 AND :GRUPO2")
                                                 : QStringLiteral(" and produtos.grupo between :GRUPO1 and :GRUPO2");
        l.valores.insert(QStringLiteral("GRUPO1"), InteiroFaixa(grupo, true));
        l.valores.insert(QStringLiteral("GRUPO2"), InteiroFaixa(grupo, false));
    }
    // Products keep the sub-group's code, not its key: the range is taken on the joined row.
    if (membro == Membro::PorClasse && sub.visivel && !sub.Todos) {
        // Only the PorClasse query gets this condition, which needs the Grupo2 row in its joins.
        l.segunda += QStringLiteral(" and Grupo2.A_GRUPO between :SUBGRUPO1 AND :SUBGRUPO2");
        l.valores.insert(QStringLiteral("SUBGRUPO1"), InteiroFaixa(sub, true));
        l.valores.insert(QStringLiteral("SUBGRUPO2"), InteiroFaixa(sub, false));
    }
    // "Ambos" adds no condition: a product whose flag is blank stays in the list.
    if (w_Ativo == 0 || w_Ativo == 1) {
        const QString s = w_Ativo == 0 ? QStringLiteral("S") : QStringLiteral("N");
        switch (membro) {
        case Membro::PorClasse:
        case Membro::ComparaCustos:
        case Membro::UltCompra:
            l.segunda += QStringLiteral(" AND PRODUTOS.ATIVO='%1'").arg(s);
            break;
        case Membro::PrecoVenda:
            l.segunda += QStringLiteral(" AND PRODUTOS.ATIVO='%1' ").arg(s);
            break;
        default:
            l.segunda += QStringLiteral(" AND PRODUTOS.ATIVO = '%1'").arg(s);
            break;
        }
    }
    // Without "Estoque Geral" the last-purchase report counts only movements of the current stock,
    // w_NumFarmacia. The other members get no stock condition here.
    if (membro == Membro::UltCompra && !cbTodosEstoques()) {
        l.segunda += QStringLiteral(" AND Saida2.MOVSTOK=:MOVSTOK");
        l.valores.insert(QStringLiteral("MOVSTOK"), dados().w_NumFarmacia);
    }
    return l;
}

// Writes both lines in place, so a repeated output replaces the previous filter instead of adding
// to it. An empty second line matters too: it clears what the last output left there.
void TFiltroClasse::Aplica(const LinhasProduto &linhas, Dataset &consulta, int linhaBase)
{
    consulta.close();
    QStringList &sql = consulta.selectSql();
    // Pads the text until both positions exist. With linhaBase 6 and five lines, three empty ones
    // are added, and indexes 6 and 7 can be written.
    while (sql.size() <= linhaBase + 1)
        sql << QString();
    sql[linhaBase] = linhas.base;
    sql[linhaBase + 1] = linhas.segunda;
    // The values go in after the lines that name their parameters.
    for (auto it = linhas.valores.begin(); it != linhas.valores.end(); ++it)
        consulta.setParam(it.key(), it.value());
}

// Prints the class keys in the report's heading. A report without one of these elements is simply
// skipped for it.
void TFiltroClasse::escreveClasses(Report &relatorio)
{
    const FaixaFiltro &classe = *faixa(FaixaFiltro::Tipo::Classe);
    if (ReportElement *e = relatorio.element(QStringLiteral("x_Classe1")))
        e->text = classe.chaveInicial().toString();
    if (ReportElement *e = relatorio.element(QStringLiteral("x_Classe2")))
        e->text = classe.chaveFinal().toString();
}

// ---------------------------------------------------------------- dispatch

Report *TFiltroClasse::PreparaRelatorio(int, OpcoesSaida &)
{
    Report *r = nullptr;
    // The caption chooses the report, and every branch leaves its query filled but not opened
    // here. The class labels are written in one place at the end, for whichever report was chosen.
    if (Caption == TituloClassificacao) {
        r = preparaClassificacao();
    } else if (Caption == TituloPontoPedido) {
        r = preparaPontoPedido();
    } else if (Caption == TituloUltCompra) {
        TListaUltCompra_Faturamento &u = ListaUltCompra();
        Aplica(Linhas(Membro::UltCompra), u.IBQuery1, TListaUltCompra_Faturamento::LinhaBase);
        r = &u;
    } else if (Caption == TituloPrecos) {
        TListaPrecoVenda &p = ListaPrecoVenda();
        Aplica(Linhas(Membro::PrecoVenda), p.Produtos, TListaPrecoVenda::LinhaBase);
        r = &p;
    }
    if (r)
        escreveClasses(*r);
    return r;
}

Report *TFiltroClasse::preparaClassificacao()
{
    // Each format pairs a report with the member whose lines suit its query and with that report's
    // own base position. These must be changed together: a wrong position would overwrite another
    // line of the SQL.
    switch (w_Tipo) {
    case PorClasse: {
        TListaClasseProd &r = ListaClasseProd();
        Aplica(Linhas(Membro::PorClasse), r.Produtos, TListaClasseProd::LinhaBase);
        return &r;
    }
    case Alfabetica: {
        TListaClasseProdABC &r = ListaClasseProdABC();
        Aplica(Linhas(Membro::Alfabetica), r.IBQuery1, ListagemAlfabetica::LinhaBase);
        return &r;
    }
    case Substancia: {
        TListaClasseProdSubst &r = ListaClasseProdSubst();
        Aplica(Linhas(Membro::Substancia), r.IBQuery1, TListaClasseProdSubst::LinhaBase);
        return &r;
    }
    case ComparaCustos: {
        TListaEstoque3 &r = ListaEstoque3();
        Aplica(Linhas(Membro::ComparaCustos), r.Produtos, TListaEstoque3::LinhaBase);
        return &r;
    }
    // This format and the two after it use the lines and the position of the alphabetical listing;
    // only the report differs.
    case CodigoBarra: {
        TListaProdABC_Barra &r = ListaProdABC_Barra();
        Aplica(Linhas(Membro::Alfabetica), r.IBQuery1, ListagemAlfabetica::LinhaBase);
        return &r;
    }
    case OutrasInformacoes: {
        TListaClasseProdABC2 &r = ListaClasseProdABC2();
        Aplica(Linhas(Membro::Alfabetica), r.IBQuery1, ListagemAlfabetica::LinhaBase);
        return &r;
    }
    case Excel: {
        TListaClasseExcel &r = ListaClasseExcel();
        Aplica(Linhas(Membro::Alfabetica), r.IBQuery1, ListagemAlfabetica::LinhaBase);
        return &r;
    }
    // A value outside Formato gives no report, and the caller then skips the class labels.
    default:
        return nullptr;
    }
}

Report *TFiltroClasse::preparaPontoPedido()
{
    // This query does not use Linhas: its class, group and stock conditions are parameters that
    // are always bound, and only the activity and standardisation line is text.
    TListaPontoPedido &r = ListaPontoPedido();
    Dataset &p = r.Produtos;
    p.close();
    const FaixaFiltro &classe = *faixa(FaixaFiltro::Tipo::Classe);
    const FaixaFiltro &grupo = *faixa(FaixaFiltro::Tipo::Grupo);
    const int classe1 = InteiroFaixa(classe, true);
    const int classe2 = InteiroFaixa(classe, false);
    const int grupo1 = grupo.Todos ? 1 : InteiroFaixa(grupo, true);
    const int grupo2 = grupo.Todos ? 99999 : InteiroFaixa(grupo, false);
    bool numero = false;
    // Blank or non-numeric text leaves numero false. That is an error only when the box is ticked:
    // " 30 " gives 30, "abc" throws, and with the box clear the text is ignored.
    const int dias = w_Dias.trimmed().toInt(&numero);
    if (cbNumDias && !numero)
        throw DataError(QStringLiteral("'%1' não é um valor inteiro válido").arg(w_Dias));
    r.Linhas(cbTodosEstoques());
    p.setParam(QStringLiteral("Classe1"), classe1);
    p.setParam(QStringLiteral("Classe2"), classe2);
    p.setParam(QStringLiteral("Grupo1"), grupo1);
    p.setParam(QStringLiteral("Grupo2"), grupo2);
    p.setParam(QStringLiteral("Stok"), dados().w_NumFarmacia);
    QString situacao;
    // A null flag counts as active here, unlike in Linhas, where ATIVO='S' leaves such a product
    // out.
    if (w_Ativo == 0)
        situacao = QStringLiteral("AND (coalesce(P.Ativo,'S')='S')");
    else if (w_Ativo == 1)
        situacao = QStringLiteral("AND (P.Ativo='N')");
    // No space is needed before AND, since the previous condition ends in a parenthesis: both at 0
    // give "AND (coalesce(P.Ativo,'S')='S')AND (P.PADRAO='S' )".
    if (w_Padrao == 0)
        situacao += QStringLiteral("AND (P.PADRAO='S' )");
    else if (w_Padrao == 1)
        situacao += QStringLiteral("AND (P.PADRAO='N' )");
    // Replaces the line even when situacao is empty, so "Ambos" in both choices removes the
    // condition of an earlier output. The query text must have at least eight lines at this point.
    p.selectSql()[7] = situacao;
    // The day limit needs the box ticked and a number above zero; 0 or a negative number turns it
    // off without an error.
    r.NumDias = cbNumDias && numero && dias > 0;
    // With 30 days the start is this moment 30 days ago, time of day included. When the limit is
    // off DataInicial keeps its old value, so NumDias must be checked before it is read.
    if (r.NumDias)
        r.DataInicial = QDateTime::currentDateTime().addDays(-dias);
    r.Zebrado = w_Zebra;
    return &r;
}

// ---------------------------------------------------------------- the reports, made once

TListaClasseProd &TFiltroClasse::ListaClasseProd() { return cria(m_classeProd, dados()); }
// Each getter passes its own member to cria, so calling one makes the report if needed, and the
// object it returns is the same one a later output uses.
TListaClasseProdABC &TFiltroClasse::ListaClasseProdABC() { return cria(m_abc, dados()); }
TListaClasseProdSubst &TFiltroClasse::ListaClasseProdSubst() { return cria(m_subst, dados()); }
TListaEstoque3 &TFiltroClasse::ListaEstoque3() { return cria(m_estoque3, dados()); }
TListaProdABC_Barra &TFiltroClasse::ListaProdABC_Barra() { return cria(m_barra, dados()); }
TListaClasseProdABC2 &TFiltroClasse::ListaClasseProdABC2() { return cria(m_abc2, dados()); }
TListaClasseExcel &TFiltroClasse::ListaClasseExcel() { return cria(m_excel, dados()); }
TListaPontoPedido &TFiltroClasse::ListaPontoPedido() { return cria(m_pontoPedido, dados()); }
TListaUltCompra_Faturamento &TFiltroClasse::ListaUltCompra() { return cria(m_ultCompra, dados()); }
TListaPrecoVenda &TFiltroClasse::ListaPrecoVenda() { return cria(m_precoVenda, dados()); }
