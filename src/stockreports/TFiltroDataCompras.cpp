#include "stockreports/TFiltroDataCompras.h"

#include "stockreports/TRelacaoEntrada.h"

#include "core/TDados.h"
#include "core/TSGBD.h"

#include <QDateTime>
#include "core/VerificaAcesso.h"

namespace {

QString n(const char *t) { return QString::fromUtf8(t); }

struct OpcaoData {
    const char *coluna, *ordem, *legenda;
};
const OpcaoData Datas[] = {{"Entra1.DATA", "ORDER BY Entra1.DATA", "por data de Entrada"},
                           {"Entra1.DATAENTR", "ORDER BY Entra1.DATAENTR", "por data da NF"},
                           {"Entra1.DATASINC", "ORDER BY Entra1.DATASINC", "por data de digitação"}};

} // namespace

const QStringList TFiltroDataCompras::ItensTipoData{n("Entrada"), n("Nota Fiscal"), n("Digitação")};

const QStringList TFiltroDataCompras::ItensTipoEntrada{
    n("Todos -Transferências"), n("1-Compra"),   n("2-Receb. de Emprestimo"), n("3-Transferência"),
    n("4-Devolução de Emprestimo"), n("5-Fracionado"), n("6-Doação"), n("7-Consignados"), n("8-Comodato"),
    n("9-Ajuste no Estoque"), n("P-Transf. Entre Projetos")};

TFiltroDataCompras::TFiltroDataCompras(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    configura();
}

TFiltroDataCompras::TFiltroDataCompras(QObject *parent) : FiltroRelatorio(parent)
{
    configura();
}

TFiltroDataCompras::~TFiltroDataCompras() = default;

void TFiltroDataCompras::configura()
{
    Caption = n("Relação de Entradas de Produtos");
    Acesso = [](const QString &programa, int h, int v, int s, const QString &tipo) {
        return VerificaAcesso(programa, h, v, s, tipo);
    };
    adicionaFaixa(FaixaFiltro::Tipo::Custos);
    FaixaFiltro &classes = adicionaFaixa(FaixaFiltro::Tipo::Classe);
    classes.Legenda = n(" Tipo de Produtos ");
    w_OutrasVisivel = true;
    w_ZebraVisivel = false;
    for (const auto &[nome, caption] : {std::pair{CaixaControlado, n("Controlado")}, {CaixaCCIH, n("CCIH")},
                                        {CaixaAntibiotico, n("Antibiotico")}, {CaixaPadrao, n("Padrão")}})
        adicionaCaixa(n("w_Outras"), nome, caption);
}

void TFiltroDataCompras::FormShow()
{
    ComboBox1Itens = ItensTipoEntrada;
    ComboBox1 = 0;
    GrupoUnidadeEstoqueVisivel = Acesso && Acesso(n("Imprimir todos os Inventários"), 0, 0, 0, n("P"));
    if (Acesso)
        Acesso(n("Relação de Entradas por Data"), 2, 0, -1, n("T"));
    emit alterado();
}

TRelacaoEntrada &TFiltroDataCompras::Relatorio()
{
    if (!m_relatorio)
        m_relatorio = std::make_unique<TRelacaoEntrada>(dados().sgbd().TransZelva(), &dados());
    return *m_relatorio;
}

QString TFiltroDataCompras::nomeDaFaixa(const FaixaFiltro &f, const QVariant &chave) const
{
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
    const bool porClasse = !Classes().Todos;
    const int classe1 = porClasse ? InteiroFaixa(Classes(), true) : 0;
    const int classe2 = porClasse ? InteiroFaixa(Classes(), false) : 0;

    const int escolhida = w_TipodaData >= 0 && w_TipodaData < 3 ? w_TipodaData : DataEntrada;
    const OpcaoData &data = Datas[escolhida];
    TRelacaoEntrada &rel = Relatorio();
    rel.w_Depto1 = nomeDaFaixa(Custos(), Custos().chaveInicial());
    rel.w_Depto2 = nomeDaFaixa(Custos(), Custos().chaveFinal());

    LinhaFiltro filtro;
    const int estoque = EstoqueEscolhido();
    if (estoque != 0)
        filtro.adiciona(n("( Entra1.stok=:STOK )"), {{n("STOK"), QString::number(estoque)}});
    // The last day counts whole: the typing date carries the time of day.
    filtro.adiciona(n("( %1 >= :DATA1 and %1 < :DATA2 )").arg(n(data.coluna)),
                    {{n("DATA1"), QDateTime(w_Data1, QTime(0, 0))},
                     {n("DATA2"), QDateTime(w_Data2.addDays(1), QTime(0, 0))}});
    filtro.adiciona(n("( Entra1.CCUSTO>=:CCUSTO1 AND Entra1.CCUSTO<=:CCUSTO2)"),
                    {{n("CCUSTO1"), custo1}, {n("CCUSTO2"), custo2}});
    const QString tipo = ComboBox1 > 0 && ComboBox1 < ComboBox1Itens.size() ? ComboBox1Itens[ComboBox1].left(1) : QString();
    if (!tipo.isEmpty())
        filtro.adiciona(n("Entra1.TIPOENTRADA = :TIPOENTRADA"), {{n("TIPOENTRADA"), tipo}});
    // an entry qualifies by the class of one of its lines, the first the database returns
    if (porClasse)
        filtro.adiciona(n("(SELECT FIRST 1 TIPO FROM ENTRA2 E2 INNER JOIN PRODUTOS P ON (P.NUMERO=E2.NUMERO) "
                          "WHERE e2.entrada=Entra1.numero) between :CLASSE1 and :CLASSE2"),
                        {{n("CLASSE1"), classe1}, {n("CLASSE2"), classe2}});
    if (tipo != u"3")
        filtro.adiciona(n("Entra1.TIPOENTRADA<>'3'"));
    rel.Filtro = filtro;
    rel.Entrada1[5] = n(data.ordem);
    rel.QRLabel30 = n(data.legenda);

    QString produtos;
    for (const auto &[nome, condicao] : {std::pair{CaixaControlado, " AND PRODUTOS.CONTROLADO ='S'"},
                                         {CaixaCCIH, " AND PRODUTOS.CCIH ='S'"},
                                         {CaixaAntibiotico, " AND PRODUTOS.ANTIBIOTICO ='S'"},
                                         {CaixaPadrao, " AND PRODUTOS.PADRAO ='S'"}})
        if (const CaixaFiltro *c = caixa(nome); c && c->marcado)
            produtos += n(condicao);
    if (porClasse)
        produtos += n(" AND PRODUTOS.TIPO between %1 and %2").arg(classe1).arg(classe2);
    rel.Entrada2[5] = produtos;

    rel.w_DataInicial = DataCurta(w_Data1);
    rel.w_DataFinal = DataCurta(w_Data2);
    rel.Resumo = w_Resumo;
    // the label names the stock whose entries are listed; all stocks name the running one
    rel.EstoqueAtual = [this, estoque] { return estoque != 0 ? estoque : dados().w_NumFarmacia; };
    opcoes.arquivoPdf = ArquivoPdfPadrao;
    return &rel;
}
