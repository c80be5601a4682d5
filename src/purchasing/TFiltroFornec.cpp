/*
 * Gathers the choices for the goods entry reports and writes them as SQL conditions into the
 * report that `Caption` selects. The title must be set before FormShow(), which fits the visible
 * controls to it and reads the supplier or product pick list. The click and exit handlers then
 * keep each typed code and its picked value together. On output PreparaRelatorio() collects
 * everything in an `Escolha`, has one of the Filtro functions turn it into select lines, and puts
 * these at fixed positions of the report's select. Each report is made on first use and kept, so
 * its filter and labels are written again on every output.
 */
#include "purchasing/TFiltroFornec.h"

#include "purchasing/TRelCompraClasse.h"
#include "purchasing/TRelEntraFornec.h"
#include "purchasing/TRelEntraFornec2.h"
#include "purchasing/TRelEntraProduto.h"
#include "purchasing/TRelEntraProdutoClasse.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "data/Dataset.h"

namespace {

// The month comes before the day: the fifth of March is written 03/05 and the year. The
// FiltroEntra functions use this pattern, while FiltroCompraClasse() writes the day first,
// separated by dots.
const QString DataBr = QStringLiteral("MM/dd/yyyy");

// The rows of a shared dataset as a pick list, its position kept.
std::vector<ItemLookup> itensDe(Dataset &ds, const QString &chave, const QString &nome)
{
    std::vector<ItemLookup> itens;
    if (!ds.active())
        ds.open();
    // The dataset is shared and the loop leaves it past its last row, so the row number is
    // remembered here to go back to.
    const int linha = ds.recNo();
    // The fields are looked up once, after the dataset is open; their values follow the current
    // row during the loop.
    const Field &k = ds.fieldByName(chave);
    const Field &t = ds.fieldByName(nome);
    for (ds.first(); !ds.eof(); ds.next())
        itens.push_back({k.value(), t.asString().trimmed()});
    // A row number of zero or less, or an empty dataset, gives no row to return to.
    if (linha > 0 && !ds.isEmpty())
        ds.setRecNo(linha);
    return itens;
}

// Keys are compared as whole numbers, so a key held as the text "0012" meets the number 12. The
// first match wins; an invalid or non-numeric key gives -1.
int indiceDe(const std::vector<ItemLookup> &itens, const QVariant &chave)
{
    bool ok = false;
    const qlonglong k = chave.toLongLong(&ok);
    if (!chave.isValid() || !ok)
        return -1;
    for (size_t i = 0; i < itens.size(); ++i)
        if (itens[i].chave.toLongLong() == k)
            return int(i);
    return -1;
}

} // namespace

const QString TFiltroFornec::TituloFornecedor = QStringLiteral("Relação de Entradas por Fornecedor");
const QString TFiltroFornec::TituloProduto = QStringLiteral("Relação de Entradas por Produto");
const QString TFiltroFornec::TituloClassificacao = QStringLiteral("Relatório de Entradas por Classificação");
const QString TFiltroFornec::TituloMotivo = QStringLiteral("Relatório de Entradas por Motivo");

// The first character of an item is the code that goes into the SQL, and item 0 is a heading that
// means no condition. A new item must therefore start with its own one-character code, and the
// heading must stay first.
const QStringList TFiltroFornec::TiposEntrada{
    QStringLiteral("Tipo de Entrada"), QStringLiteral("1-Compra"), QStringLiteral("2-Receb. de Emprestimo"),
    QStringLiteral("3-Transferência"), QStringLiteral("4-Devolução de Emprestimo"), QStringLiteral("5-Fracionado"),
    QStringLiteral("6-Doação"), QStringLiteral("7-Consignados"), QStringLiteral("8-Comodato"),
    QStringLiteral("9-Ajuste no Estoque"), QStringLiteral("0-Troca"), QStringLiteral("P-Transf. Entre Projetos")};
// Built like the list above: item 0 sets no condition, and the first character of the others is
// the value compared with `tipo2`.
const QStringList TFiltroFornec::Destinacoes{QStringLiteral("Todos"), QStringLiteral("1-Aplicação Direta"),
                                             QStringLiteral("2-Ressuprimento")};

TFiltroFornec::TFiltroFornec(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    FormCreate();
}

TFiltroFornec::TFiltroFornec(QObject *parent) : FiltroRelatorio(parent)
{
    FormCreate();
}

TFiltroFornec::~TFiltroFornec() = default;

void TFiltroFornec::FormCreate()
{
    Caption = QStringLiteral("Relatório...");
    GrupoProprio = true;
    adicionaFaixa(FaixaFiltro::Tipo::Custos);
    FaixaFiltro &classe = adicionaFaixa(FaixaFiltro::Tipo::Classe);
    classe.Legenda = QStringLiteral(" Classe de Produtos ");
    classe.nomes = {QStringLiteral("w_Tipos"),   QStringLiteral("w_Classe1"), QStringLiteral("w_Classe2"),
                    QStringLiteral("edClasse1"), QStringLiteral("edClasse2"), QStringLiteral("CheckBox6")};
    // The class range starts hidden; mostraPelaClasse() shows it in place of the cost-centre
    // range.
    classe.visivel = false;
    adicionaCaixa(QStringLiteral("w_Datas"), CaixaDataNF, QStringLiteral("Data N.F."));
    adicionaCaixa(QStringLiteral("w_Datas"), CaixaCondensado, QStringLiteral("Condensado"));
    adicionaCaixa(QStringLiteral("w_Datas"), CaixaSomenteTotal, QStringLiteral("Somente Total"), false, false);

    m_grupo2SoDescricao = std::make_unique<Dataset>(dados().sgbd().TransZelva());
    m_grupo2SoDescricao->setObjectName(QStringLiteral("Grupo2SoDescricao"));
    m_grupo2SoDescricao->setReadOnly(true);
    // The sub-groups of one group. `:a_grupo` has to be set before the query runs, and
    // leSubGrupos() does so; it takes CODIGOANT as the key and DESCGRUPO2 as the name, so both
    // columns must stay in the select.
    m_grupo2SoDescricao->selectSql() = {
        QStringLiteral(
            "select distinct grupo2.a_nome as DescGrupo2, grupo1.a_nome as DescGrupo1, Grupo2.codigoant  from GRUPO2"),
        QStringLiteral("inner join grupo1 on (grupo1.a_grupo = :a_grupo and grupo1.a_grupo = grupo2.a_vinculo)"),
        QStringLiteral("ORDER BY grupo2.A_NOME, grupo1.a_nome"), QStringLiteral("ASC")};

    Dataset &fornec = dados().Fornec();
    if (!fornec.active())
        fornec.open();
    // The code box starts with the supplier on which the shared dataset stands. FormShow()
    // replaces it with the first entry of the pick list when there is one.
    if (!fornec.isEmpty())
        w_Codigo = fornec.fieldByName("FORNECEDOR").asString();
    DatasIniciais();
    // the period list reads "Hoje" from the start, as on the other report filters
    w_Intervalo = 0;
    // Kept as a function object, so another check can be put in its place; FormShow() makes no
    // call when it is empty.
    Acesso = [](const QString &programa, int h, int v, int s, const QString &tipo) {
        return VerificaAcesso(programa, h, v, s, tipo);
    };
}

// ---------------------------------------------------------------- show and activation

void TFiltroFornec::FormShow()
{
    const bool produto = porProduto();
    const bool classeOuMotivo = porClasseOuMotivo();
    GrupoCaption = produto ? QStringLiteral("Produtos") : QStringLiteral("Fornecedor");
    // Visibility also decides the output: marcada() takes a hidden box as unticked, so a tick left
    // from another title has no effect.
    caixa(CaixaDataNF)->visivel = !produto;
    caixa(CaixaCondensado)->visivel = !produto && !classeOuMotivo;
    TipoEntradaVisivel = !produto;
    DestinacaoVisivel = !produto;
    CheckBox7Visivel = produto;
    if (produto) {
        // the product list holds every product, not only the register's
        Dataset &produtos = dados().Produtos();
        if (produtos.selectSql().size() > 1 && !produtos.selectSql().at(1).trimmed().isEmpty()) {
            produtos.close();
            produtos.selectSql()[1].clear();
            produtos.open();
        }
    }
    // Reset before mostraPelaClasse(), which reads it, so each show begins with the cost-centre
    // range.
    CheckBox7 = false;
    mostraPelaClasse();
    // Has to follow the reopening of the products above, otherwise the pick list would hold only
    // the narrowed rows.
    leCodigos();
    w_CodInicial = m_itensCodigo.empty() ? QVariant() : m_itensCodigo.front().chave;
    // the box shows the code of the name in the picker: a supplier code left from another title
    // would name a different product than the one the picker shows
    if (w_CodInicial.isValid())
        w_Codigo = w_CodInicial.toString();

    if (Acesso) {
        struct Registro {
            const QString *titulo;
            int h, v, s;
        };
        // Only the entry whose title equals `Caption` leads to a call. The last two titles share 2
        // and 17 and differ in the fourth argument, 0 or 1.
        const Registro registros[] = {{&TituloFornecedor, 2, 1, -1},
                                      {&TituloProduto, 2, 2, -1},
                                      {&TituloClassificacao, 2, 17, 0},
                                      {&TituloMotivo, 2, 17, 1}};
        for (const Registro &r : registros)
            if (Caption == *r.titulo)
                Acesso(Caption, r.h, r.v, r.s, QStringLiteral("T"));
    }
    emit alterado();
}

void TFiltroFornec::FormActivate()
{
    FiltroRelatorio::FormActivate();
    // The class list is read once and then kept. CheckBox8Click() does the same test, since either
    // of the two may need the list first.
    if (m_itensClasse3.empty())
        m_itensClasse3 = itensDe(dados().Classe(), QStringLiteral("CLASSE"), QStringLiteral("NOME"));
    emit alterado();
}

void TFiltroFornec::leCodigos()
{
    m_itensCodigo = porProduto() ? itensDe(dados().Produtos(), QStringLiteral("NUMERO"), QStringLiteral("A_NOME"))
                                 : itensDe(dados().Fornec(), QStringLiteral("FORNECEDOR"), QStringLiteral("NOME"));
}

void TFiltroFornec::mostraPelaClasse()
{
    // "Pela Classe" swaps the cost-centre range for the class range and the sub-group
    const bool pelaClasse = porProduto() && CheckBox7;
    faixa(FaixaFiltro::Tipo::Custos)->visivel = !pelaClasse;
    faixa(FaixaFiltro::Tipo::Classe)->visivel = pelaClasse;
    w_GrupinhoVisivel = pelaClasse;
    CaixaFiltro *somenteTotal = caixa(CaixaSomenteTotal);
    // Under the product title "Somente Total" goes with "Pela Classe"; elsewhere it is offered for
    // the supplier title alone.
    somenteTotal->visivel = porProduto() ? pelaClasse : Caption == TituloFornecedor;
}

// ---------------------------------------------------------------- the code and its pick

int TFiltroFornec::indiceCodigo() const
{
    return indiceDe(m_itensCodigo, w_CodInicial);
}

// Reads a typed whole number. Blank text fails the conversion too, as does a number too large for
// an int, so the exit handlers test for blank before they call this. `controle` names the box that
// is to get the focus, and the signal for it goes out before the refusal.
int TFiltroFornec::inteiro(const QString &texto, const QString &controle)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok) {
        emit focoPedido(controle);
        recusa(Prompter::Kind::Warning, QStringLiteral("'%1' não é um valor inteiro válido").arg(texto.trimmed()));
    }
    return valor;
}

void TFiltroFornec::CheckBox1Click(bool marcado)
{
    CheckBox1 = marcado;
    emit alterado();
}

void TFiltroFornec::w_CodigoExit(const QString &texto)
{
    w_Codigo = texto;
    // Leaving the box blank keeps the last pick in `w_CodInicial`; escolha() then works with that
    // pick.
    if (texto.trimmed().isEmpty()) {
        emit alterado();
        return;
    }
    const int codigo = inteiro(texto, QStringLiteral("w_Codigo"));
    Dataset &fornec = dados().Fornec();
    // The shared supplier dataset follows the typed code only when the code is a supplier's; under
    // the product title the same number would name an unrelated supplier.
    if (!porProduto() && fornec.active())
        fornec.locate(QStringLiteral("FORNECEDOR"), codigo);
    // A code that is not in the pick list is kept as well; nomeCodigo() then returns an empty name
    // for it.
    w_CodInicial = codigo;
    emit alterado();
}

void TFiltroFornec::w_CodInicialClick(int indice)
{
    // An index of -1, which a combo box reports when nothing is selected, is ignored and the
    // previous code stays.
    if (indice < 0 || indice >= int(m_itensCodigo.size()))
        return;
    w_CodInicial = m_itensCodigo[size_t(indice)].chave;
    w_Codigo = w_CodInicial.toString();
    emit alterado();
}

void TFiltroFornec::CodigoConsultado(qlonglong codigo)
{
    // the picker names the code chosen at once, as when the code is typed and the box left
    w_CodigoExit(QString::number(codigo));
}

QString TFiltroFornec::nomeCodigo() const
{
    const int i = indiceCodigo();
    return i < 0 ? QString() : m_itensCodigo[size_t(i)].nome;
}

void TFiltroFornec::CheckBox7Click(bool marcado)
{
    CheckBox7 = marcado;
    mostraPelaClasse();
    emit alterado();
}

bool TFiltroFornec::marcada(const QString &nome) const
{
    // A box counts only when it exists, is shown and is ticked, so callers need not check which
    // title is in use.
    const CaixaFiltro *c = caixa(nome);
    return c && c->visivel && c->marcado;
}

// ---------------------------------------------------------------- sub-group

void TFiltroFornec::leSubGrupos(const QVariant &grupo)
{
    Dataset &ds = *m_grupo2SoDescricao;
    // Closed before the parameter changes, so that the rows of the previous group are not taken
    // for those of the new one.
    ds.close();
    ds.setParam(QStringLiteral("a_grupo"), grupo);
    m_itensSubGrupo = LeItens(ds, QStringLiteral("CODIGOANT"), QStringLiteral("DESCGRUPO2"));
}

void TFiltroFornec::presetSubGrupo()
{
    // Picks the first sub-group and copies it to the code box. For a group without sub-groups both
    // become empty, and an output that needs a sub-group is then refused by inteiro().
    w_Sub2Grupo1 = m_itensSubGrupo.empty() ? QVariant() : m_itensSubGrupo.front().chave;
    ed2subgrupo1 = w_Sub2Grupo1.isValid() ? w_Sub2Grupo1.toString() : QString();
}

void TFiltroFornec::CheckBox8Click(bool marcado)
{
    CheckBox8 = marcado;
    // Unticking starts a new choice in a fixed order: the first class, then its sub-groups, then
    // the first of these, as each step needs the one before. Ticking leaves the values alone,
    // because PreparaRelatorio() reads the sub-group only while the box is unticked.
    if (!marcado) {
        if (m_itensClasse3.empty())
            m_itensClasse3 = itensDe(dados().Classe(), QStringLiteral("CLASSE"), QStringLiteral("NOME"));
        w_Classe3 = m_itensClasse3.empty() ? QVariant() : m_itensClasse3.front().chave;
        edClasse3 = w_Classe3.isValid() ? w_Classe3.toString() : QString();
        leSubGrupos(w_Classe3);
        presetSubGrupo();
    }
    emit alterado();
}

void TFiltroFornec::w_Classe3Click(int indice)
{
    if (indice < 0 || indice >= int(m_itensClasse3.size()))
        return;
    w_Classe3 = m_itensClasse3[size_t(indice)].chave;
    edClasse3 = w_Classe3.toString();
    // The sub-group list depends on the class, so it is read again before presetSubGrupo() takes
    // its first entry.
    leSubGrupos(w_Classe3);
    presetSubGrupo();
    emit alterado();
}

void TFiltroFornec::edClasse3Exit(const QString &texto)
{
    edClasse3 = texto;
    if (texto.trimmed().isEmpty()) {
        emit alterado();
        return;
    }
    w_Classe3 = inteiro(texto, QStringLiteral("edClasse3"));
    // A typed class reads the sub-group list again but, unlike a pick, leaves the chosen sub-group
    // as it is.
    leSubGrupos(w_Classe3);
    emit alterado();
}

void TFiltroFornec::w_Sub2Grupo1Click(int indice)
{
    if (indice < 0 || indice >= int(m_itensSubGrupo.size()))
        return;
    w_Sub2Grupo1 = m_itensSubGrupo[size_t(indice)].chave;
    // The box text must follow the pick, since PreparaRelatorio() takes the sub-group from
    // `ed2subgrupo1` and not from `w_Sub2Grupo1`.
    ed2subgrupo1 = w_Sub2Grupo1.toString();
    emit alterado();
}

void TFiltroFornec::ed2subgrupo1Exit(const QString &texto)
{
    ed2subgrupo1 = texto;
    if (!texto.trimmed().isEmpty())
        w_Sub2Grupo1 = inteiro(texto, QStringLiteral("ed2subgrupo1"));
    emit alterado();
}

// ---------------------------------------------------------------- filter lines

QString TFiltroFornec::FiltroCompraClasse(const Escolha &e)
{
    // The whole condition is returned as one line, because this report has a single filter
    // position. Supplier 12 and cost centres 1 to 5 add " and entra1.clifor =12 and entra1.ccusto
    // between 1 and 5" after the two date limits, which are both inclusive.
    const QString f = QStringLiteral("dd.MM.yyyy");
    const QString coluna = e.dataNF ? QStringLiteral("Entra1.DATAENTR") : QStringLiteral("Entra1.DATA");
    QString linha = QStringLiteral("WHERE ") + coluna + QStringLiteral(">='") + e.data1.toString(f)
                    + QStringLiteral("'  and ") + coluna + QStringLiteral("<='") + e.data2.toString(f) + u'\'';
    if (e.fornecedor)
        linha += QStringLiteral(" and entra1.clifor =") + QString::number(*e.fornecedor);
    if (e.custos)
        linha += QStringLiteral(" and entra1.ccusto between ") + QString::number(e.custos->first)
                 + QStringLiteral(" and ") + QString::number(e.custos->second);
    if (!e.tipo.isEmpty())
        linha += QStringLiteral(" and entra1.tipoentrada = '") + e.tipo + u'\'';
    if (!e.destino.isEmpty())
        linha += QStringLiteral(" and entra1.tipo2 = '") + e.destino + u'\'';
    // Entries of type 3, "3-Transferência" in the list, stay out unless that type is the one
    // chosen. With no type chosen this is the only condition on the type.
    if (e.tipo != u"3")
        linha += QStringLiteral(" and entra1.tipoentrada <> '3'");
    return linha;
}

// Returns six lines whatever is chosen: a choice not made gives an empty line in its place.
// PreparaRelatorio() writes line i at the first filter position plus i of a report that is kept,
// so a line left out would shift the following ones and let an old condition survive.
QStringList TFiltroFornec::FiltroEntraFornec(const Escolha &e)
{
    const QString coluna = e.dataNF ? QStringLiteral("Entra1.DATAENTR") : QStringLiteral("Entra1.DATA");
    QStringList l;
    l << QStringLiteral("WHERE (entra1.stok =") + QString::number(e.estoque) + QStringLiteral(") and ") + coluna
             + QStringLiteral(" >= '") + e.data1.toString(DataBr) + u'\'';
    l << QStringLiteral("  and ") + coluna + QStringLiteral(" <= '") + e.data2.toString(DataBr) + u'\'';
    l << (e.fornecedor ? QStringLiteral("  and Entra1.CLIFOR = ") + QString::number(*e.fornecedor) : QString());
    l << (e.custos ? QStringLiteral(" AND ( Entra1.CCUSTO >= '") + QString::number(e.custos->first) + u'\''
                         + QStringLiteral(" AND Entra1.CCUSTO <= '") + QString::number(e.custos->second)
                         + QStringLiteral("')")
                   : QString());
    l << (e.tipo.isEmpty() ? QString() : QStringLiteral("  and Entra1.Tipoentrada = '") + e.tipo + u'\'');
    l << (e.destino.isEmpty() ? QString() : QStringLiteral("  and Entra1.tipo2 = '") + e.destino + u'\'');
    return l;
}

// The condensed report has its own five positions, in another order: here the type comes before
// the supplier. The dates are compared with `DATA` alone, and there is no line for cost centres or
// destination.
QStringList TFiltroFornec::FiltroEntraFornec2(const Escolha &e)
{
    QStringList l;
    l << QStringLiteral("WHERE Entra1.DATA >= '") + e.data1.toString(DataBr) + u'\'';
    l << QStringLiteral("  and Entra1.DATA <= '") + e.data2.toString(DataBr) + u'\'';
    l << QStringLiteral("  and Entra1.stok = ") + QString::number(e.estoque);
    l << (e.tipo.isEmpty() ? QString() : QStringLiteral("  and Entra1.Tipoentrada = '") + e.tipo + u'\'');
    l << (e.fornecedor ? QStringLiteral("  and Entra1.CLIFOR = ") + QString::number(*e.fornecedor) : QString());
    return l;
}

// Four positions, again with an empty line for a choice not made. The product is compared in
// ENTRA2, while the stock, the dates and the cost centre are compared in ENTRA1.
QStringList TFiltroFornec::FiltroEntraProduto(const Escolha &e)
{
    QStringList l;
    l << QStringLiteral("WHERE (entra1.stok =") + QString::number(e.estoque) + QStringLiteral(") and ENTRA1.DATA >= '")
             + e.data1.toString(DataBr) + u'\'';
    l << QStringLiteral(" AND ENTRA1.DATA <= '") + e.data2.toString(DataBr) + u'\'';
    l << (e.custos ? QStringLiteral(" AND ( Entra1.CCUSTO >= '") + QString::number(e.custos->first) + u'\''
                         + QStringLiteral(" AND Entra1.CCUSTO <= '") + QString::number(e.custos->second)
                         + QStringLiteral("')")
                   : QString());
    l << (e.produto ? QStringLiteral(" AND ENTRA2.NUMERO = ") + QString::number(*e.produto) : QString());
    return l;
}

QStringList TFiltroFornec::FiltroEntraProdutoClasse(const Escolha &e)
{
    QStringList l;
    l << QStringLiteral("WHERE (entra1.stok =") + QString::number(e.estoque)
             + QStringLiteral(") and ENTRA1.DATA between '") + e.data1.toString(DataBr) + QStringLiteral("' and '")
             + e.data2.toString(DataBr) + u'\'';
    l << QStringLiteral("and classes.classe between ") + QString::number(e.classes.first) + QStringLiteral(" and ")
             + QString::number(e.classes.second);
    // The zero before the number does not change its value: sub-group 12 gives "=012", which SQL
    // reads as 12.
    l << (e.subGrupo ? QStringLiteral("and produtos.subgrupo =0") + QString::number(*e.subGrupo) : QString());
    return l;
}

QStringList TFiltroFornec::MemoCompraClasse(const Escolha &e) const
{
    const QString f = QStringLiteral("dd.MM.yyyy");
    // Puts the same choices in words for the report's heading, one line each and only for those
    // that narrow it. The date label changes with the column that FiltroCompraClasse() compares.
    // The supplier's name comes from the current pick, so the memo has to be made before the pick
    // changes.
    QStringList memo;
    memo << (e.dataNF ? QStringLiteral("Data NF: ") : QStringLiteral("Data: ")) + e.data1.toString(f)
                + QStringLiteral(" até ") + e.data2.toString(f);
    if (e.fornecedor)
        memo << QStringLiteral("Fornecedor: ") + nomeCodigo();
    if (e.custos)
        memo << QStringLiteral("C. Custo: ") + QString::number(e.custos->first) + QStringLiteral(" até ")
                    + QString::number(e.custos->second);
    if (!e.tipo.isEmpty())
        memo << QStringLiteral("Tipo: ") + e.tipoTexto;
    if (!e.destino.isEmpty())
        memo << QStringLiteral("Destinação: ") + e.destinoTexto;
    return memo;
}

// ---------------------------------------------------------------- output

TFiltroFornec::Escolha TFiltroFornec::escolha(bool digitadoVence, bool comCustos)
{
    // `digitadoVence` lets the text of the code box replace the pick before the code is read,
    // which may also move the shared supplier dataset. Without `comCustos` the cost-centre range
    // is neither read nor checked, and `e.custos` stays empty.
    Escolha e;
    e.data1 = w_Data1;
    e.data2 = w_Data2;
    e.estoque = dados().w_NumFarmacia;
    e.dataNF = marcada(CaixaDataNF);
    // With the box ticked neither a product nor a supplier is set, and the filter functions then
    // leave that condition out.
    if (!CheckBox1) {
        // the typed code wins over the pick where they differ
        if (digitadoVence && !w_Codigo.trimmed().isEmpty()) {
            const int digitado = inteiro(w_Codigo, QStringLiteral("w_Codigo"));
            // The typed text is compared after conversion: with 12 picked, "012" changes nothing,
            // while "15" makes 15 the new pick.
            if (w_CodInicial.toString() != QString::number(digitado)) {
                Dataset &fornec = dados().Fornec();
                if (fornec.active())
                    fornec.locate(QStringLiteral("FORNECEDOR"), digitado);
                w_CodInicial = digitado;
            }
        }
        // The pick is used when there is one, and the box text otherwise; if that is blank as
        // well, inteiro() refuses the output.
        const int codigo =
            inteiro(w_CodInicial.isValid() ? w_CodInicial.toString() : w_Codigo, QStringLiteral("w_Codigo"));
        if (porProduto())
            e.produto = codigo;
        else
            e.fornecedor = codigo;
    }
    const FaixaFiltro &custos = *faixa(FaixaFiltro::Tipo::Custos);
    if (comCustos && !custos.Todos)
        e.custos = std::make_pair(InteiroFaixa(custos, true), InteiroFaixa(custos, false));
    // The code is cut from the text because it differs from the index: item 10 is "0-Troca" and
    // gives "0", and item 11 gives "P". Index 0 or one outside the list leaves the type empty.
    if (ComboBox1 > 0 && ComboBox1 < TiposEntrada.size()) {
        e.tipoTexto = TiposEntrada.at(ComboBox1);
        e.tipo = e.tipoTexto.left(1);
    }
    if (comboDestinacao > 0 && comboDestinacao < Destinacoes.size()) {
        e.destinoTexto = Destinacoes.at(comboDestinacao);
        e.destino = e.destinoTexto.left(1);
    }
    return e;
}

Report *TFiltroFornec::PreparaRelatorio(int Tag, OpcoesSaida &opcoes)
{
    Q_UNUSED(Tag);
    Transaction &tr = dados().sgbd().TransZelva();
    const QString dataInicial = DataCurta(w_Data1), dataFinal = DataCurta(w_Data2);

    if (porClasseOuMotivo()) {
        const Escolha e = escolha(false, true);
        if (!m_compraClasse)
            m_compraClasse = std::make_unique<TRelCompraClasse>(tr, &dados());
        TRelCompraClasse &rel = *m_compraClasse;
        // The two titles share one report object and differ in the first line of its select, so
        // this line is set on every output, not just when the report is made.
        rel.Produtos[0] = Caption == TituloMotivo ? TRelCompraClasse::SelectMotivo : TRelCompraClasse::SelectClasse;
        rel.Produtos[TRelCompraClasse::LinhaFiltro] = FiltroCompraClasse(e);
        rel.QRMemo1 = MemoCompraClasse(e);
        rel.w_Titulo = Caption;
        rel.title = Caption;
        opcoes.arquivoPdf = QStringLiteral("RelCompraClasse");
        return &rel;
    }

    if (Caption == TituloFornecedor) {
        const bool condensado = marcada(CaixaCondensado);
        // The condensed form takes the pick as it stands and skips the cost centres, for which
        // FiltroEntraFornec2() has no line.
        const Escolha e = escolha(!condensado, !condensado);
        if (condensado) {
            if (!m_entraFornec2)
                m_entraFornec2 = std::make_unique<TRelEntraFornec2>(tr, &dados());
            TRelEntraFornec2 &rel = *m_entraFornec2;
            const QStringList linhas = FiltroEntraFornec2(e);
            // The five lines go to the positions from `PrimeiraLinhaFiltro` to
            // `PrimeiraLinhaFiltro` + 4, so the report's select must reserve that many places in
            // the same order.
            for (int i = 0; i < linhas.size(); ++i)
                rel.Itens[TRelEntraFornec2::PrimeiraLinhaFiltro + i] = linhas.at(i);
            rel.Estoque = e.estoque;
            rel.Data1 = e.data1;
            rel.Data2 = e.data2;
            rel.QRLabel14 = e.tipo.isEmpty() ? QStringLiteral("Tipo Entradas:") : e.tipoTexto;
            rel.w_DataInicial = dataInicial;
            rel.w_DataFinal = dataFinal;
            return &rel;
        }
        if (!m_entraFornec)
            m_entraFornec = std::make_unique<TRelEntraFornec>(tr, &dados());
        TRelEntraFornec &rel = *m_entraFornec;
        const QStringList linhas = FiltroEntraFornec(e);
        for (int i = 0; i < linhas.size(); ++i)
            rel.DadosSQL[TRelEntraFornec::PrimeiraLinhaFiltro + i] = linhas.at(i);
        rel.Estoque = e.estoque;
        // Written in both cases, true or false, because the kept report would otherwise repeat the
        // setting of the previous output.
        rel.SomenteTotal = marcada(CaixaSomenteTotal);
        rel.w_DataInicial = dataInicial;
        rel.w_DataFinal = dataFinal;
        // Assigned anew before the destination is added, so the text does not grow from one output
        // to the next.
        rel.QRLabel23 = e.tipo.isEmpty() ? QStringLiteral("Todos: Tipos de entrada") : e.tipoTexto;
        if (!e.destino.isEmpty())
            rel.QRLabel23 += QStringLiteral(" Destinação: ") + e.destinoTexto;
        return &rel;
    }

    if (Caption == TituloProduto) {
        if (CheckBox7) {
            // The cost-centre range is hidden in this mode and therefore not read; the class range
            // is read here, as no other report uses it.
            Escolha e = escolha(false, false);
            const FaixaFiltro &classes = *faixa(FaixaFiltro::Tipo::Classe);
            e.classes = std::make_pair(InteiroFaixa(classes, true), InteiroFaixa(classes, false));
            // Without the tick one sub-group is required: a blank or non-numeric box is refused.
            // With it `e.subGrupo` stays empty and the third filter line is blank.
            if (!CheckBox8)
                e.subGrupo = inteiro(ed2subgrupo1, QStringLiteral("ed2subgrupo1"));
            if (!m_entraProdutoClasse)
                m_entraProdutoClasse = std::make_unique<TRelEntraProdutoClasse>(tr, &dados());
            TRelEntraProdutoClasse &rel = *m_entraProdutoClasse;
            const QStringList linhas = FiltroEntraProdutoClasse(e);
            for (int i = 0; i < linhas.size(); ++i)
                rel.DadosSQL[TRelEntraProdutoClasse::PrimeiraLinhaFiltro + i] = linhas.at(i);
            rel.w_DataInicial = dataInicial;
            rel.w_DataFinal = dataFinal;
            rel.w_stok = QString::number(e.estoque);
            rel.SomenteTotal = marcada(CaixaSomenteTotal);
            return &rel;
        }
        const Escolha e = escolha(false, true);
        if (!m_entraProduto)
            m_entraProduto = std::make_unique<TRelEntraProduto>(tr, &dados());
        TRelEntraProduto &rel = *m_entraProduto;
        const QStringList linhas = FiltroEntraProduto(e);
        for (int i = 0; i < linhas.size(); ++i)
            rel.DadosSQL[TRelEntraProduto::PrimeiraLinhaFiltro + i] = linhas.at(i);
        rel.w_DataInicial = dataInicial;
        rel.w_DataFinal = dataFinal;
        // Cleared when all products are wanted, so that the name from an earlier output does not
        // remain on the kept report.
        rel.w_Produto = e.produto ? QStringLiteral("Produto: ") + nomeCodigo() : QString();
        return &rel;
    }
    // A caption that equals none of the four titles gives no report.
    return nullptr;
}
