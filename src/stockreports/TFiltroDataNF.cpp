#include "stockreports/TFiltroDataNF.h"

#include "stockreports/TRelacaodeNF.h"

#include "core/TDados.h"
#include "core/TSGBD.h"

#include <QDateTime>

namespace {

QString n(const char *t) { return QString::fromUtf8(t); }

} // namespace

const QStringList TFiltroDataNF::ItensTipoData{n("Data da Entrada (Recebimento dos Produtos)"),
                                               n("Data da Emissão Nota Fiscal")};

TFiltroDataNF::TFiltroDataNF(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    configura();
}

TFiltroDataNF::TFiltroDataNF(QObject *parent) : FiltroRelatorio(parent)
{
    configura();
}

TFiltroDataNF::~TFiltroDataNF() = default;

void TFiltroDataNF::configura()
{
    Caption = n("Relação de Nota Fiscal");
    adicionaFaixa(FaixaFiltro::Tipo::Custos);
    adicionaFaixa(FaixaFiltro::Tipo::Classe);
    adicionaFaixa(FaixaFiltro::Tipo::Grupo);
    adicionaCaixa(n("w_Datas"), CaixaTodosEstoques, n("Todos os Estoques?"), true);
}

TRelacaodeNF &TFiltroDataNF::Relatorio()
{
    if (!m_relatorio)
        m_relatorio = std::make_unique<TRelacaodeNF>(dados().sgbd().TransZelva(), &dados());
    return *m_relatorio;
}

Report *TFiltroDataNF::PreparaRelatorio(int, OpcoesSaida &)
{
    LinhaFiltro filtro;
    const QString coluna = TipoData == 1 ? n("Entra1.DATAENTR") : n("Entra1.DATA");
    const CaixaFiltro *todos = caixa(CaixaTodosEstoques);
    const bool todosEstoques = todos && todos->marcado;
    const int estoque = dados().w_NumFarmacia;
    if (!todosEstoques)
        filtro.adiciona(n("(Entra1.stok=:STOK)"), {{n("STOK"), QString::number(estoque)}});
    // the last day counts whole, whatever time of day the date carries
    filtro.adiciona(n("%1>=:DATA1 and %1<:DATA2").arg(coluna),
                    {{n("DATA1"), QDateTime(w_Data1, QTime(0, 0))},
                     {n("DATA2"), QDateTime(w_Data2.addDays(1), QTime(0, 0))}});
    if (!Custos().Todos)
        filtro.faixa(*this, Custos(), n("Entra1.CCUSTO"), n("CCUSTO1"), n("CCUSTO2"));
    if (!Classes().Todos)
        filtro.faixa(*this, Classes(), n("Produtos.TIPO"), n("TIPO1"), n("TIPO2"));
    if (!Grupos().Todos)
        filtro.faixa(*this, Grupos(), n("Produtos.GRUPO"), n("GRUPOINI"), n("GRUPOFIM"));
    // entries without an invoice number stay out of an invoice list
    filtro.adiciona(n("(trim(entra1.numeronf)>'0')"));

    TRelacaodeNF &rel = Relatorio();
    rel.Filtro = filtro;
    rel.Numero = todosEstoques ? n("Todos") : QString::number(estoque);
    rel.w_DataInicial = DataCurta(w_Data1);
    rel.w_DataFinal = DataCurta(w_Data2);
    return &rel;
}
