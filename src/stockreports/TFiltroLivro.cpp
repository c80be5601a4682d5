/*
 * Collects the choices for the controlled-drugs book and turns them into a product condition, a
 * title and the report's settings. FormActivate loads the cost centres, the click handlers record
 * choices and emit alterado, and PreparaRelatorio, once an output is asked for, has
 * EscolheRegistro check the choices before it writes them into the report. The report is made on
 * first use and reused, so its product query is rebuilt from the standard lines each time.
 */
#include "stockreports/TFiltroLivro.h"

#include "stockreports/TLivroControlados.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/TTabFiltroZelva.h"
#include "data/Dataset.h"
#include "data/Query.h"

#include <stdexcept>

namespace {

// Runs as an argument of the delegating constructor, so a missing data module throws before any
// part of the filter is built.
TDados &dadosDoSistema()
{
    TDados *d = ContextoSistema::atual().dados;
    if (!d)
        throw std::logic_error("TFiltroLivro: the central data module does not exist yet");
    return *d;
}

// Gives none for empty text, for text such as "12a" and for a number beyond int; " 007 " gives 7.
std::optional<int> inteiro(const QString &texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

// Each entry is at once a key of Tipos, the label of a box in the dialog and the value compared
// with Produtos.TIPOMC, so a change here reaches all three.
const QStringList TFiltroLivro::TiposMC = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("C1"), QStringLiteral("C2"),
                                           QStringLiteral("C3"), QStringLiteral("C4"), QStringLiteral("C5"), QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("E")};

TFiltroLivro::TFiltroLivro(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent), m_tab(tabFiltroZelva)
{
    Caption = QStringLiteral("Emissão de Relatórios de Controlados");
    for (const QString &t : TiposMC)
        Tipos[t] = false;
    GrupoVisivel = true;
    GrupoUnidadeEstoqueVisivel = true;
    w_TodosEstoques = true;
    w_TodosEstoquesCaption = QStringLiteral("Todos");
    w_OutrasVisivel = true;
    w_ZebraVisivel = false;
    w_ResumoVisivel = false;
    adicionaCaixa(QStringLiteral("w_Outras"), QStringLiteral("CheckBox2"), QStringLiteral("Pular Página"));
    adicionaCaixa(QStringLiteral("w_Outras"), QStringLiteral("CheckBox5"), QStringLiteral("Itens Sem Movimento"));
    adicionaCaixa(QStringLiteral("w_Outras"), QStringLiteral("CheckBox8"), QStringLiteral("Antineoplásicos"));
    adicionaCaixa(QStringLiteral("w_Outras"), QStringLiteral("CheckBox7"), QStringLiteral("Antibióticos"));
    adicionaCaixa(QStringLiteral("w_Outras"), QStringLiteral("CheckBox6"), QStringLiteral("Alta Vigilância"));
    DatasIniciais();
    // the period list reads "Hoje" from the start, as on the other stock report filters
    w_Intervalo = 0;
}

TFiltroLivro::TFiltroLivro(QObject *parent)
    : TFiltroLivro(dadosDoSistema(), ContextoSistema::atual().tabFiltroZelva, parent)
{
}

// Defined here, where TLivroControlados is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete the report.
TFiltroLivro::~TFiltroLivro() = default;

bool TFiltroLivro::marcada(const QString &nome) const
{
    const CaixaFiltro *c = caixa(nome);
    return c && c->marcado;
}

void TFiltroLivro::CaixaClick(const QString &nome, bool marcado)
{
    if (CaixaFiltro *c = caixa(nome))
        c->marcado = marcado;
    if (nome == u"CheckBox8" || nome == u"CheckBox7" || nome == u"CheckBox6")
        w_Custo1Visivel = marcado;
    emit alterado();
}

// Reloads the cost centres at each activation. Without a filter module, or when its table does not
// open, the list stays empty.
void TFiltroLivro::FormActivate()
{
    m_itensCusto.clear();
    if (m_tab && m_tab->AbreTabelaCustos() && m_tab->Custos1()) {
        Dataset &c = *m_tab->Custos1();
        for (c.first(); !c.eof(); c.next())
            m_itensCusto.push_back({c.fieldByName("CCUSTO").value(), c.fieldByName("A_NOME").value().toString()});
        c.first();
        // Only a filter with no centre yet takes the first one, so a choice made earlier survives
        // a new activation.
        if (!w_Custo1.isValid() && !m_itensCusto.empty())
            w_Custo1 = m_itensCusto.front().chave;
    }
    FiltroRelatorio::FormActivate();
}

// Gives -1 when the current centre is not in the loaded list, which a combo box shows as no
// selection.
int TFiltroLivro::indiceCusto() const
{
    for (size_t i = 0; i < m_itensCusto.size(); ++i)
        if (m_itensCusto[i].chave == w_Custo1)
            return int(i);
    return -1;
}

void TFiltroLivro::w_Custo1Click(int indice)
{
    if (indice >= 0 && indice < int(m_itensCusto.size()))
        w_Custo1 = m_itensCusto[size_t(indice)].chave;
    emit alterado();
}

// Picks one condition, first match wins: antineoplastic, antibiotic, high vigilance, then all
// controlled products (CheckBox4), and last the single product of w_Codigo. With both CheckBox8
// and CheckBox7 ticked, only the antineoplastic condition applies. The three registers ignore the
// product code, but the type lists below narrow every case. An empty result means the user was
// already told and the focus was requested, so the caller just stops.
std::optional<TFiltroLivro::Registro> TFiltroLivro::EscolheRegistro(const QString &nomeCusto)
{
    // With the centre "UTI" the title "Antibióticos" becomes "Antibióticos - ccusto: UTI -
    // Estoque:"; without a centre it stays as it is.
    const auto comCusto = [&nomeCusto](const QString &titulo) {
        return nomeCusto.isEmpty() ? titulo : titulo + QStringLiteral(" - ccusto: ") + nomeCusto + QStringLiteral(" - Estoque:");
    };
    Registro r;
    if (marcada(QStringLiteral("CheckBox8")))
        r = {QStringLiteral("WHERE Produtos.ANTINEOPLASICOS = 'S'"), comCusto(QStringLiteral("Antineoplásicos"))};
    else if (marcada(QStringLiteral("CheckBox7")))
        r = {QStringLiteral("WHERE Produtos.ANTIBIOTICO = 'S'"), comCusto(QStringLiteral("Antibióticos"))};
    else if (marcada(QStringLiteral("CheckBox6")))
        r = {QStringLiteral("WHERE Produtos.ALTAVIGILANCIA = 'S'"), comCusto(QStringLiteral("Alta Vigilânci"))};
    else if (CheckBox4)
        r = {QStringLiteral("WHERE Produtos.CONTROLADO = 'S'"), QStringLiteral("Controle de Controlados")};
    else {
        // the code reaches the query's text: only a whole number passes
        const std::optional<int> produto = inteiro(w_Codigo);
        if (!produto) {
            Prompter::current().information(QStringLiteral("Favor selecionar um produto"));
            emit focoPedido(QStringLiteral("w_Codigo"));
            return std::nullopt;
        }
        r = {QStringLiteral("WHERE Produtos.CONTROLADO = 'S' AND Produtos.NUMERO = ") + QString::number(*produto),
             QStringLiteral("Controle de Controlados")};
    }
    if (!CheckBox3) {
        QString lista;
        for (const QString &t : TiposMC)
            if (Tipos[t])
                lista += QStringLiteral("(Produtos.TIPOMC='") + t + QStringLiteral("') OR ");
        // no list ticked would leave an empty condition that the database refuses
        if (lista.isEmpty()) {
            Prompter::current().information(QStringLiteral("Selecione ao menos um Tipo de Produto."));
            emit focoPedido(QStringLiteral("CheckBox3"));
            return std::nullopt;
        }
        // Drops the last " OR ", four characters. With A1 and B1 ticked the added part reads " AND
        // ((Produtos.TIPOMC='A1') OR (Produtos.TIPOMC='B1'))"; the outer brackets keep the ORs
        // from escaping the register's condition.
        lista.chop(4);
        r.filtro += QStringLiteral(" AND (") + lista + u')';
    }
    return r;
}

// The databases are needed only at the first call; later calls return the same report, whose
// settings last until PreparaRelatorio overwrites them.
TLivroControlados &TFiltroLivro::Relatorio()
{
    if (!m_relatorio) {
        ContextoSistema &ctx = ContextoSistema::atual();
        if (!ctx.sgbd)
            throw std::logic_error("TFiltroLivro: no databases");
        m_relatorio = std::make_unique<TLivroControlados>(ctx.sgbd->TransZelva(), ctx.sgbd->TransFatura(), &dados());
    }
    return *m_relatorio;
}

// Returns a pointer to the report this filter still owns, or null when the choices were refused;
// in that case the report keeps its former settings.
Report *TFiltroLivro::PreparaRelatorio(int Tag, OpcoesSaida &opcoes)
{
    Q_UNUSED(Tag);
    TLivroControlados &rel = Relatorio();
    // A hidden cost centre counts as 0 even if one was chosen before, and 0 skips the name lookup
    // and leaves the title plain.
    const int custo = w_Custo1Visivel && w_Custo1.isValid() ? w_Custo1.toInt() : 0;
    QString nomeCusto;
    if (custo > 0) {
        Query q(rel.Produtos.transaction());
        q.setSql(QStringLiteral("SELECT A_NOME FROM CCUSTO where CCUSTO=:CCUSTO"));
        q.setParam(QStringLiteral("CCUSTO"), custo);
        q.open();
        if (!q.eof())
            nomeCusto = q.value(QStringLiteral("A_NOME")).toString().trimmed();
    }
    const std::optional<Registro> registro = EscolheRegistro(nomeCusto);
    if (!registro)
        return nullptr;

    rel.w_DataInicial = DataCurta(w_Data1);
    rel.w_DataFinal = DataCurta(w_Data2);
    rel.x_PulaPagina = marcada(QStringLiteral("CheckBox2"));
    rel.x_SemMovimento = marcada(QStringLiteral("CheckBox5"));
    rel.w_Titulo = registro->titulo;
    // The query is closed before its text changes. Restoring all the lines first and then
    // replacing the one at index 2 keeps a condition from an earlier output out of the new one.
    rel.Produtos.close();
    rel.Produtos.selectSql() = TLivroControlados::LinhasProdutos;
    rel.Produtos.selectSql()[2] = registro->filtro;
    rel.x_Estoque = QString::number(EstoqueEscolhido());
    rel.CentroCusto = custo;
    opcoes.arquivoPdf = QStringLiteral("LivroControlados");
    return &rel;
}
