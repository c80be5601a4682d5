/*
 * Turns the choices of the yearly exit statistics filter into conditions, parameters and fields of
 * one TEstatProduto1. The first activation loads the stock and group lists, and FormShow sets the
 * year back. The click handlers turn a list index into a key and emit alterado so that a listener
 * can redraw. PreparaRelatorio reads the resulting fields, refuses a year that is not a number,
 * and fills the report that Relatorio keeps between outputs.
 */
#include "stockreports/TFiltroClasse2.h"

#include "stockreports/TEstatProduto1.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "reportkit/LinhaFiltro.h"

#include <stdexcept>

namespace {

TDados &dadosDoSistema()
{
    TDados *d = ContextoSistema::atual().dados;
    if (!d)
        throw std::logic_error("TFiltroClasse2: the central data module does not exist yet");
    return *d;
}

// Both ends are included, which makes 30 entries. They are only suggestions: PreparaRelatorio
// accepts any whole number as the year.
QStringList anos()
{
    QStringList a;
    for (int ano = 2000; ano <= 2029; ++ano)
        a << QString::number(ano);
    return a;
}

} // namespace

const QStringList TFiltroClasse2::ItensAno = anos();
const QStringList TFiltroClasse2::ItensTipoPro{QStringLiteral("Todos os Produtos"), QStringLiteral("Somente os Ativos"),
                                               QStringLiteral("Somente os Desativados")};
// The first character is the code handed to the report, so "4-Transferência" gives "4" and
// "A-Particular Venda" gives "A". A new entry needs its code in front.
const QStringList TFiltroClasse2::ItensTipoSaida{
    QStringLiteral("0-Todos"),          QStringLiteral("1-Saida"),
    QStringLiteral("2-Emprestimo"),     QStringLiteral("3-Pag. de Emprestimo"),
    QStringLiteral("4-Transferência"),  QStringLiteral("5-Fracionado"),
    QStringLiteral("6-Por Perda"),      QStringLiteral("7-Por Doação"),
    QStringLiteral("8-Por Manipulação"), QStringLiteral("9-Ajuste de Estoque"),
    QStringLiteral("0-Por perda de Validade"), QStringLiteral("A-Particular Venda"),
    QStringLiteral("B-Consignado")};

TFiltroClasse2::TFiltroClasse2(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    Caption = QStringLiteral("Relatório...");
    w_DatasVisivel = false;
    FaixaFiltro &classe = adicionaFaixa(FaixaFiltro::Tipo::Classe);
    classe.semTodos();
    // "CheckBox1" is the group's box here
    classe.nomes.todos = QStringLiteral("TodosClasses");
    w_Ano = QString::number(Hoje().year());
}

// The data module is fetched before the other constructor starts, so its absence throws with
// nothing built.
TFiltroClasse2::TFiltroClasse2(QObject *parent)
    : TFiltroClasse2(dadosDoSistema(), ContextoSistema::atual().tabFiltroZelva, parent)
{
}

// Defined here because the unique_ptr needs the complete TEstatProduto1 to delete it, and the
// header only declares the class.
TFiltroClasse2::~TFiltroClasse2() = default;

void TFiltroClasse2::FormCreate()
{
    m_criado = true;
    // Closed and reopened for a fresh read of the stocks; the group dataset below is opened only
    // when it is not active yet.
    Dataset &e = Estoques();
    e.close();
    e.open();
    m_itensEstoque.clear();
    for (e.first(); !e.eof(); e.next())
        m_itensEstoque.push_back({e.fieldByName("ESTOQUE").value(),
                                  e.fieldByName("A_NOME").asString()});
    // The range follows the order of the dataset, not a comparison of keys: rows 1, 3, 7 give 1 to
    // 7. Without rows both keys stay unset, and PreparaRelatorio reads them as 0.
    if (!e.isEmpty()) {
        e.first();
        w_Estoque1 = e.fieldByName("ESTOQUE").value();
        e.last();
        w_Estoque2 = e.fieldByName("ESTOQUE").value();
        e.first();
    }
    m_itensGrupo.clear();
    Dataset &g = dados().Grupo1();
    if (!g.active())
        g.open();
    for (g.first(); !g.eof(); g.next())
        m_itensGrupo.push_back({g.fieldByName("A_GRUPO").value(),
                                g.fieldByName("A_NOME").asString()});
    // Back to the first row, which is the group CheckBox1Click takes if nothing moves the cursor
    // in between.
    g.first();
}

void TFiltroClasse2::FormShow()
{
    w_Ano = QString::number(Hoje().year());
    // Only the exact value "S" shows the box. Hiding it does not clear cbCodProduto, so
    // PreparaRelatorio tests both fields.
    cbCodProdutoVisivel = LeParametroEmpresa(QStringLiteral("CodigoPublicoEstat")) == u"S";
    emit alterado();
}

void TFiltroClasse2::FormActivate()
{
    // Loading once lets a stock range chosen by the user survive later activations.
    if (!m_criado)
        FormCreate();
    // the stock boxes are the dialog's own: the common stock group stays hidden
    FiltroRelatorio::FormActivate();
}

// Keys are compared as 64-bit integers, so the number 5 matches the text "5". The validity test
// keeps an unset key from converting to 0 and matching an item with key 0. The result -1 makes a
// combo box show no selection.
int TFiltroClasse2::indiceDe(const std::vector<ItemLookup> &itens, const QVariant &chave)
{
    for (size_t i = 0; i < itens.size(); ++i)
        if (chave.isValid() && itens[i].chave.toLongLong() == chave.toLongLong())
            return int(i);
    return -1;
}

void TFiltroClasse2::x_GrupoClick(int indice)
{
    // An index outside the list, such as -1, keeps the earlier group; alterado still goes out.
    if (indice >= 0 && indice < int(m_itensGrupo.size()))
        x_Grupo = m_itensGrupo[size_t(indice)].chave;
    emit alterado();
}

void TFiltroClasse2::CheckBox1Click()
{
    // Only an unset group is filled in, from the row the dataset stands on, so an earlier choice
    // is not overwritten.
    if (!x_Grupo.isValid()) {
        Dataset &g = dados().Grupo1();
        if (!g.active())
            g.open();
        if (!g.isEmpty())
            x_Grupo = g.fieldByName("A_GRUPO").value();
    }
    emit alterado();
}

void TFiltroClasse2::w_Estoque1Click(int indice)
{
    if (indice >= 0 && indice < int(m_itensEstoque.size()))
        w_Estoque1 = m_itensEstoque[size_t(indice)].chave;
    emit alterado();
}

void TFiltroClasse2::w_Estoque2Click(int indice)
{
    if (indice >= 0 && indice < int(m_itensEstoque.size()))
        w_Estoque2 = m_itensEstoque[size_t(indice)].chave;
    emit alterado();
}

TEstatProduto1 &TFiltroClasse2::Relatorio()
{
    // Made at the first request and reused, so settings of one output remain until
    // PreparaRelatorio writes them again.
    if (!m_relatorio)
        m_relatorio = std::make_unique<TEstatProduto1>(dados().sgbd().TransZelva(), &dados());
    return *m_relatorio;
}

Report *TFiltroClasse2::PreparaRelatorio(int, OpcoesSaida &)
{
    const FaixaFiltro &classe = *faixa(FaixaFiltro::Tipo::Classe);
    LinhaFiltro linha;
    linha.faixa(*this, classe, QStringLiteral("Produtos.TIPO"), QStringLiteral("TIPO1"), QStringLiteral("TIPO2"));
    if (CheckBox1)
        linha.adiciona(QStringLiteral("Produtos.GRUPO = :GRUPO"), {{QStringLiteral("GRUPO"), x_Grupo}});
    // "Todos os Produtos" takes every product, also one whose flag is blank
    if (w_TipoPro == 1)
        linha.adiciona(QStringLiteral("Produtos.ATIVO='S'"));
    else if (w_TipoPro == 2)
        linha.adiciona(QStringLiteral("Produtos.ATIVO='N'"));
    // Checked before the report is touched, so a refused year leaves its last setup intact. " 2024
    // " passes after trimming; an empty text or "20x4" fails. The focus request is emitted first,
    // because the code below relies on recusa not returning: ano would be 0 there.
    bool anoOk = false;
    const int ano = w_Ano.trimmed().toInt(&anoOk);
    if (!anoOk) {
        emit focoPedido(QStringLiteral("w_Ano"));
        recusa(Prompter::Kind::Warning, QStringLiteral("Ano inválido: '%1'").arg(w_Ano));
    }

    TEstatProduto1 &r = Relatorio();
    // The query is closed before its text changes. Blanking index 3, the fourth line, drops what
    // an earlier preparation left there, and the statement must have at least four lines.
    r.Produtos.close();
    QStringList &sql = r.Produtos.selectSql();
    sql[3].clear();
    linha.aplica(r.Produtos, 2);
    r.x_Classe1 = classe.chaveInicial().toString();
    r.x_Classe2 = classe.chaveFinal().toString();
    const int estoque1 = w_Estoque1.toInt(), estoque2 = w_Estoque2.toInt();
    // Index 0 and any index outside the list, such as -1, mean "0"; index 11 gives "A".
    const QString tipo = w_TipoSaida <= 0 || w_TipoSaida >= ItensTipoSaida.size()
                             ? QStringLiteral("0")
                             : ItensTipoSaida.at(w_TipoSaida).left(1);
    // Both queries must cover the same year and stocks. They are closed first so that the next
    // opening runs with the new values.
    for (Query *q : {&r.Consumo, &r.Consumo1}) {
        q->close();
        q->setParam(QStringLiteral("W_ANO"), ano);
        q->setParam(QStringLiteral("W_STOK1"), estoque1);
        q->setParam(QStringLiteral("W_STOK2"), estoque2);
    }
    r.Consumo.setParam(QStringLiteral("TIPO"), tipo);
    r.Consumo1.setParam(QStringLiteral("W_TIPODEVOLUCAO"), QStringLiteral("1"));
    // every cost centre: the whole range of the key
    r.Consumo1.setParam(QStringLiteral("W_CCUSTO1"), -2147483647 - 1);
    // The lower bound above is written as a subtraction because 2147483648 does not fit an int
    // before the minus sign is applied.
    r.Consumo1.setParam(QStringLiteral("W_CCUSTO2"), 2147483647);
    r.Estoque1 = estoque1;
    r.Estoque2 = estoque2;
    r.x_Ano = w_Ano.trimmed();
    r.EmValor = CheckBox2;
    r.SoComMovimento = CheckBox3;
    r.CodigoPublico = cbCodProdutoVisivel && cbCodProduto;
    // Hands over the source of the date rather than a date, so the report and the filter agree on
    // today.
    r.Hoje = Hoje;
    return &r;
}
