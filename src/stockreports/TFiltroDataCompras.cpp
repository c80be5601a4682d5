/*
 * Turns the choices of the entry list dialog into the two statements of one kept report. The first
 * statement gets a filter with bound parameters and an ordering that follows the chosen date; the
 * second gets the product conditions as plain text. FormShow fills the entry type list, from which
 * PreparaRelatorio later takes the type code. The codes of the ranges are read before the report
 * is touched, so a refused one leaves it unchanged.
 */
#include "stockreports/TFiltroDataCompras.h"

#include "stockreports/TRelacaoEntrada.h"

#include "core/TDados.h"
#include "core/TSGBD.h"

#include <QDateTime>
#include "core/VerificaAcesso.h"

namespace {

// One date choice: the column that bounds the period, the matching ORDER BY line and the text for
// the report's label. Keeping them in one row stops the list from being bounded by one date and
// sorted by another.
struct OpcaoData {
    const char *coluna, *ordem, *legenda;
};
// The rows follow the order of TipoData and ItensTipoData, which index them: 1 is "Nota Fiscal"
// and selects Entra1.DATAENTR. A new date needs an entry in all three places and a wider range
// check in PreparaRelatorio.
const OpcaoData Datas[] = {{"Entra1.DATA", "ORDER BY Entra1.DATA", "por data de Entrada"},
                           {"Entra1.DATAENTR", "ORDER BY Entra1.DATAENTR", "por data da NF"},
                           {"Entra1.DATASINC", "ORDER BY Entra1.DATASINC", "por data de digitação"}};

} // namespace

const QStringList TFiltroDataCompras::ItensTipoData{QStringLiteral("Entrada"), QStringLiteral("Nota Fiscal"), QStringLiteral("Digitação")};

// The first character of an item is the code sent to the query, so "9-Ajuste no Estoque" gives 9
// and "P-Transf. Entre Projetos" gives P. The first item has no code and must stay at index 0,
// where PreparaRelatorio does not read one.
const QStringList TFiltroDataCompras::ItensTipoEntrada{
    QStringLiteral("Todos -Transferências"), QStringLiteral("1-Compra"),   QStringLiteral("2-Receb. de Emprestimo"), QStringLiteral("3-Transferência"),
    QStringLiteral("4-Devolução de Emprestimo"), QStringLiteral("5-Fracionado"), QStringLiteral("6-Doação"), QStringLiteral("7-Consignados"), QStringLiteral("8-Comodato"),
    QStringLiteral("9-Ajuste no Estoque"), QStringLiteral("P-Transf. Entre Projetos")};

TFiltroDataCompras::TFiltroDataCompras(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    configura();
}

TFiltroDataCompras::TFiltroDataCompras(QObject *parent) : FiltroRelatorio(parent)
{
    configura();
}

// The report type is complete only in this source file, and unique_ptr needs that to delete it.
TFiltroDataCompras::~TFiltroDataCompras() = default;

void TFiltroDataCompras::configura()
{
    Caption = QStringLiteral("Relação de Entradas de Produtos");
    Acesso = [](const QString &programa, int h, int v, int s, const QString &tipo) {
        return VerificaAcesso(programa, h, v, s, tipo);
    };
    adicionaFaixa(FaixaFiltro::Tipo::Custos);
    FaixaFiltro &classes = adicionaFaixa(FaixaFiltro::Tipo::Classe);
    classes.Legenda = QStringLiteral(" Tipo de Produtos ");
    w_OutrasVisivel = true;
    w_ZebraVisivel = false;
    for (const auto &[nome, caption] : {std::pair{CaixaControlado, QStringLiteral("Controlado")}, {CaixaCCIH, QStringLiteral("CCIH")},
                                        {CaixaAntibiotico, QStringLiteral("Antibiotico")}, {CaixaPadrao, QStringLiteral("Padrão")}})
        adicionaCaixa(QStringLiteral("w_Outras"), nome, caption);
}

void TFiltroDataCompras::FormShow()
{
    ComboBox1Itens = ItensTipoEntrada;
    ComboBox1 = 0;
    // With no access check set, the stock group stays hidden.
    GrupoUnidadeEstoqueVisivel = Acesso && Acesso(QStringLiteral("Imprimir todos os Inventários"), 0, 0, 0, QStringLiteral("P"));
    // The answer is not used; the call is made for its effect alone.
    if (Acesso)
        Acesso(QStringLiteral("Relação de Entradas por Data"), 2, 0, -1, QStringLiteral("T"));
    emit alterado();
}

TRelacaoEntrada &TFiltroDataCompras::Relatorio()
{
    // Kept as a member, so the report does not outlive the filter, which its EstoqueAtual callback
    // points to.
    if (!m_relatorio)
        m_relatorio = std::make_unique<TRelacaoEntrada>(dados().sgbd().TransZelva(), &dados());
    return *m_relatorio;
}

QString TFiltroDataCompras::nomeDaFaixa(const FaixaFiltro &f, const QVariant &chave) const
{
    // Keys are compared as numbers, so a typed "007" finds the item with key 7. A key that is not
    // a number, or is not in the list, gives an empty name.
    bool ok = false;
    const qlonglong k = chave.toLongLong(&ok);
    if (ok)
        for (const ItemLookup &i : f.itens())
            if (i.chave.toLongLong() == k)
                return i.nome;
    return {};
}

Report *TFiltroDataCompras::PreparaRelatorio(int, OpcoesSaida &opcoes)
{
    // Every code reaches the statement as a whole number; a typed code that is not one is
    // refused before anything runs.
    const int custo1 = InteiroFaixa(Custos(), true);
    const int custo2 = InteiroFaixa(Custos(), false);
    // The class codes are read only when the range is in use, so text left in an unused range is
    // not refused.
    const bool porClasse = !Classes().Todos;
    const int classe1 = porClasse ? InteiroFaixa(Classes(), true) : 0;
    const int classe2 = porClasse ? InteiroFaixa(Classes(), false) : 0;

    // An index outside the table, such as -1 or 3, falls back to the entry date.
    const int escolhida = w_TipodaData >= 0 && w_TipodaData < 3 ? w_TipodaData : DataEntrada;
    const OpcaoData &data = Datas[escolhida];
    TRelacaoEntrada &rel = Relatorio();
    rel.w_Depto1 = nomeDaFaixa(Custos(), Custos().chaveInicial());
    rel.w_Depto2 = nomeDaFaixa(Custos(), Custos().chaveFinal());

    LinhaFiltro filtro;
    // Zero stands for all stocks and adds no condition.
    const int estoque = EstoqueEscolhido();
    if (estoque != 0)
        filtro.adiciona(QStringLiteral("( Entra1.stok=:STOK )"), {{QStringLiteral("STOK"), QString::number(estoque)}});
    // The last day counts whole: the typing date carries the time of day.
    filtro.adiciona(QStringLiteral("( %1 >= :DATA1 and %1 < :DATA2 )").arg(QString::fromUtf8(data.coluna)),
                    {{QStringLiteral("DATA1"), QDateTime(w_Data1, QTime(0, 0))},
                     {QStringLiteral("DATA2"), QDateTime(w_Data2.addDays(1), QTime(0, 0))}});
    // Both ends are included, so the same code twice selects a single cost centre.
    filtro.adiciona(QStringLiteral("( Entra1.CCUSTO>=:CCUSTO1 AND Entra1.CCUSTO<=:CCUSTO2)"),
                    {{QStringLiteral("CCUSTO1"), custo1}, {QStringLiteral("CCUSTO2"), custo2}});
    // Index 3 gives "3" from "3-Transferência". Index 0, or one outside the list, gives an empty
    // code and no condition on a single type.
    const QString tipo = ComboBox1 > 0 && ComboBox1 < ComboBox1Itens.size() ? ComboBox1Itens[ComboBox1].left(1) : QString();
    if (!tipo.isEmpty())
        filtro.adiciona(QStringLiteral("Entra1.TIPOENTRADA = :TIPOENTRADA"), {{QStringLiteral("TIPOENTRADA"), tipo}});
    // an entry qualifies by the class of one of its lines, the first the database returns
    if (porClasse)
        filtro.adiciona(QStringLiteral("(SELECT FIRST 1 TIPO FROM ENTRA2 E2 INNER JOIN PRODUTOS P ON (P.NUMERO=E2.NUMERO) "
                          "WHERE e2.entrada=Entra1.numero) between :CLASSE1 and :CLASSE2"),
                        {{QStringLiteral("CLASSE1"), classe1}, {QStringLiteral("CLASSE2"), classe2}});
    // Transfers are listed only when asked for by name. For the first item this condition does the
    // "-Transferências" part; for the other types it changes nothing.
    if (tipo != u"3")
        filtro.adiciona(QStringLiteral("Entra1.TIPOENTRADA<>'3'"));
    rel.Filtro = filtro;
    // Index 5 is the place of the ordering in the first statement; it is overwritten each time, so
    // nothing of an earlier choice remains.
    rel.Entrada1[5] = QString::fromUtf8(data.ordem);
    rel.QRLabel30 = QString::fromUtf8(data.legenda);

    // Each piece starts with " AND ", because the text continues a condition already in the second
    // statement. Marks add up: with Controlado and CCIH marked a product must have both. These
    // options do not enter rel.Filtro, so they do not decide which entries the first statement
    // selects.
    QString produtos;
    for (const auto &[nome, condicao] : {std::pair{CaixaControlado, " AND PRODUTOS.CONTROLADO ='S'"},
                                         {CaixaCCIH, " AND PRODUTOS.CCIH ='S'"},
                                         {CaixaAntibiotico, " AND PRODUTOS.ANTIBIOTICO ='S'"},
                                         {CaixaPadrao, " AND PRODUTOS.PADRAO ='S'"}})
        if (const CaixaFiltro *c = caixa(nome); c && c->marcado)
            produtos += QString::fromUtf8(condicao);
    // Both values are whole numbers by now, so they can be written into the text: 2 and 5 give "
    // AND PRODUTOS.TIPO between 2 and 5".
    if (porClasse)
        produtos += QStringLiteral(" AND PRODUTOS.TIPO between %1 and %2").arg(classe1).arg(classe2);
    // Assigned even when empty, which clears the conditions of an earlier output.
    rel.Entrada2[5] = produtos;

    // The labels show the chosen days, not the query's open upper bound: for a period ending on 31
    // March the query stops before 1 April 00:00, while the report shows 31 March.
    rel.w_DataInicial = DataCurta(w_Data1);
    rel.w_DataFinal = DataCurta(w_Data2);
    rel.Resumo = w_Resumo;
    // the label names the stock whose entries are listed; all stocks name the running one
    rel.EstoqueAtual = [this, estoque] { return estoque != 0 ? estoque : dados().w_NumFarmacia; };
    opcoes.arquivoPdf = ArquivoPdfPadrao;
    return &rel;
}
