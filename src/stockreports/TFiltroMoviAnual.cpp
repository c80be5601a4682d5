/*
 * Gathers the year, product, class range and two check boxes of the annual movement report, and
 * builds its product query from them. The base class's interval list is reused for years, with its
 * date boxes hidden. FormShow prepares the shared product dataset and the pick list;
 * PreparaRelatorio checks the choices, then writes the SQL, its parameters, the dates and the
 * titles into a report made once and kept by the filter.
 */
#include "stockreports/TFiltroMoviAnual.h"

#include "stockreports/TRelMovAnual.h"

#include "base/Prompter.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "data/Dataset.h"

TFiltroMoviAnual::TFiltroMoviAnual(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    configura();
}

TFiltroMoviAnual::TFiltroMoviAnual(QObject *parent) : FiltroRelatorio(parent)
{
    configura();
}

TFiltroMoviAnual::~TFiltroMoviAnual() = default;

// For a date in 2026 this gives "2010" to "2027", 18 entries, so a year's index is the year minus
// 2010.
QStringList TFiltroMoviAnual::Anos(const QDate &hoje)
{
    QStringList anos;
    for (int ano = 2010; ano <= hoje.year() + 1; ++ano)
        anos << QString::number(ano);
    return anos;
}

void TFiltroMoviAnual::configura()
{
    Caption = QStringLiteral("Relatório...");
    Acesso = [](const QString &programa, int h, int v, int s, const QString &tipo) {
        return VerificaAcesso(programa, h, v, s, tipo);
    };
    w_IntervaloItens = Anos(Hoje());
    // No year is chosen at first, and PreparaRelatorio refuses to go on until one is.
    w_Intervalo = -1;
    w_DatasEditVisiveis = false;
    GrupoVisivel = true;
    FaixaFiltro &classes = adicionaFaixa(FaixaFiltro::Tipo::Classe);
    classes.Legenda = QStringLiteral(" Classe de Produtos ");
    adicionaCaixa(QStringLiteral("w_Datas"), CaixaPadronizados, QStringLiteral("Padronizados"), true);
    adicionaCaixa(QStringLiteral("w_Datas"), CaixaSaldo, QStringLiteral("Saldo Maior que Zero"), false);
    // the product code the shared product dataset stands on
    Dataset &produtos = dados().Produtos();
    if (produtos.active() && !produtos.isEmpty())
        w_Codigo = produtos.fieldByName("NUMERO").asString();
}

// An index outside the list, such as -1, empties Ano.
void TFiltroMoviAnual::w_IntervaloChange(int indice)
{
    w_Intervalo = indice;
    Ano = indice >= 0 && indice < w_IntervaloItens.size() ? w_IntervaloItens[indice] : QString();
    emit alterado();
}

// The typed text is kept even if the list lacks it: " 2025 " becomes "2025" with index 15, while
// "1999" stays in Ano with index -1 and is refused at output.
void TFiltroMoviAnual::AnoDigitado(const QString &texto)
{
    Ano = texto.trimmed();
    w_Intervalo = int(w_IntervaloItens.indexOf(Ano));
    emit alterado();
}

void TFiltroMoviAnual::TodosProdutosClick(bool marcado)
{
    if (CaixaFiltro *padrao = caixa(CaixaPadronizados))
        padrao->marcado = marcado;
    // Ticking all products leaves the balance box as the user had it; only unticking clears it.
    if (!marcado)
        if (CaixaFiltro *saldo = caixa(CaixaSaldo))
            saldo->marcado = false;
    CheckBox4Click(marcado);
}

void TFiltroMoviAnual::FormShow()
{
    // Calling an empty std::function throws, hence the test.
    if (Acesso)
        Acesso(QStringLiteral("Movimentação Anual"), 2, 2, -1, QStringLiteral("T"));
    GrupoProdutoCaption = QStringLiteral("Produtos");
    // the product list shows every product, whatever an earlier code left in its query
    Dataset &produtos = dados().Produtos();
    QStringList &sql = produtos.selectSql();
    // The line at index 1 is emptied, not removed, so the lines after it keep their positions. The
    // dataset is closed before its text changes and reopened below.
    if (sql.size() > 1 && !sql[1].trimmed().isEmpty()) {
        produtos.close();
        sql[1].clear();
    }
    if (!produtos.active())
        produtos.open();
    AtualizaProdutos();
    // The starting code is the first product of the refreshed list; with an empty list
    // w_CodInicial keeps its value.
    if (!itensProduto().empty())
        w_CodInicial = itensProduto().front().chave;
    emit alterado();
}

TRelMovAnual &TFiltroMoviAnual::Relatorio()
{
    if (!m_relatorio)
        m_relatorio = std::make_unique<TRelMovAnual>(dados().sgbd().TransZelva(), &dados());
    return *m_relatorio;
}

// Every choice is checked or converted before the report is touched, so a refusal returns null and
// leaves the previous settings in place. The checks run in order: year, the base class's product
// rule, the product code as a number, then the class codes.
Report *TFiltroMoviAnual::PreparaRelatorio(int, OpcoesSaida &)
{
    // The second test catches a typed year that the list does not offer.
    if (Ano.isEmpty() || !w_IntervaloItens.contains(Ano)) {
        Prompter::current().information(MensagemAno);
        emit focoPedido(QStringLiteral("w_Intervalo"));
        return nullptr;
    }
    if (!ValidaProduto())
        return nullptr;
    // only a whole number reaches the statement as the product's code
    int produto = 0;
    if (!CheckBox4) {
        bool ok = false;
        produto = w_Codigo.trimmed().toInt(&ok);
        if (!ok) {
            emit focoPedido(QStringLiteral("w_Codigo"));
            Prompter::current().warning(QStringLiteral("'%1' não é um código de produto válido").arg(w_Codigo.trimmed()));
            return nullptr;
        }
    }
    const bool porClasse = !Classes().Todos;
    const int classe1 = porClasse ? InteiroFaixa(Classes(), true) : 0;
    const int classe2 = porClasse ? InteiroFaixa(Classes(), false) : 0;

    TRelMovAnual &rel = Relatorio();
    rel.Stok = dados().w_NumFarmacia;
    // The inner joins drop a product without a class, a packaging unit or a balance row in the
    // chosen stock; a null ATIVO also fails the <> test.
    QStringList sql{QStringLiteral("SELECT c.nome as classe, p.a_nome as nomeproduto, p.numero, m.nome as embalagem, prodstok.saldo"),
                    QStringLiteral("FROM produtos p"),
                    QStringLiteral("INNER JOIN classes c ON (c.classe=p.tipo)"),
                    QStringLiteral("INNER JOIN medidas m ON (m.unidade=p.cod_embalagem)"),
                    QStringLiteral("INNER JOIN prodstok ON (prodstok.produto=p.numero)"),
                    QStringLiteral("where P.ATIVO<>'N' and prodstok.Stok=:STOK")};
    // Each optional value is added together with the line that names it, so the parameters always
    // match the placeholders in the text.
    QVariantMap valores{{QStringLiteral("STOK"), rel.Stok}};
    if (!CheckBox4) {
        sql << QStringLiteral("and p.numero =:NUMERO");
        valores.insert(QStringLiteral("NUMERO"), produto);
    }
    const CaixaFiltro *padrao = caixa(CaixaPadronizados);
    if (padrao && padrao->marcado)
        sql << QStringLiteral("and p.padrao = 'S'");
    const CaixaFiltro *saldo = caixa(CaixaSaldo);
    if (saldo && saldo->marcado)
        sql << QStringLiteral("and p.saldo > 0 ");
    if (porClasse) {
        // BETWEEN includes both ends: classes 3 to 5 take in 3, 4 and 5.
        sql << QStringLiteral("and c.classe between :CLASSE1 and :CLASSE2");
        valores.insert(QStringLiteral("CLASSE1"), classe1);
        valores.insert(QStringLiteral("CLASSE2"), classe2);
    }
    // The numbers are column positions. Grouping by all five selected columns merges identical
    // rows, and the order is class name, then product name.
    sql << QStringLiteral("group by 1,2,3,4,5") << QStringLiteral("order by 1,2");
    rel.Prod = sql;
    rel.ParametrosProd = valores;
    // The period is the whole year as day-first text: for "2025", 01/01/2025 to 31/12/2025.
    rel.data1 = QStringLiteral("01/01/") + Ano;
    rel.data2 = QStringLiteral("31/12/") + Ano;
    rel.w_Ano = QStringLiteral("Movimento ") + Ano;
    rel.title = QStringLiteral("Movimentação Anual de Produtos");
    return &rel;
}
