#include "stockreports/TFiltroProdSemMov.h"

#include "stockreports/TRelProdSemMovimentarProcedure.h"

#include "core/TDados.h"
#include "core/TSGBD.h"

#include <iterator>

namespace {

QString n(const char *t) { return QString::fromUtf8(t); }

// The idle days each choice asks for; 0 lists every product.
constexpr int DiasDaEscolha[] = {30, 60, 90, 180, 365, TRelProdSemMovimentarProcedure::NuncaMovimentado, 0};

} // namespace

const QStringList TFiltroProdSemMov::ItensTempo{n("30 Dias"), n("60 Dias"),  n("90 Dias"), n("6 meses"),
                                                n("1 ano"),   n("Sem Mov."), n("Todos")};

TFiltroProdSemMov::TFiltroProdSemMov(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    FormCreate();
}

TFiltroProdSemMov::TFiltroProdSemMov(QObject *parent) : FiltroRelatorio(parent)
{
    FormCreate();
}

TFiltroProdSemMov::~TFiltroProdSemMov() = default;

void TFiltroProdSemMov::FormCreate()
{
    Caption = Titulo;
    const QDate tresMeses = Hoje().addMonths(-3);
    w_Data1 = QDate(tresMeses.year(), tresMeses.month(), 1);
    w_Data2 = Hoje().addDays(30);
    w_DatasCaption = n("Periodo para Analise");
    GrupoUnidadeEstoqueVisivel = true;
    w_TodosEstoquesCaption = n("Todos");
    adicionaFaixa(FaixaFiltro::Tipo::Classe).semTodos();
    Relatorio = [this]() -> TRelProdSemMovimentarProcedure & {
        if (!m_relatorio)
            m_relatorio = std::make_unique<TRelProdSemMovimentarProcedure>(dados().sgbd().TransZelva(), &dados());
        return *m_relatorio;
    };
}

QString TFiltroProdSemMov::LinhaTempo(int escolha)
{
    if (escolha < 0 || escolha >= int(std::size(DiasDaEscolha)))
        return {};
    return TRelProdSemMovimentarProcedure::Filtro(DiasDaEscolha[escolha]);
}

Report *TFiltroProdSemMov::PreparaRelatorio(int Tag, OpcoesSaida &)
{
    Q_UNUSED(Tag);
    const FaixaFiltro &classes = *faixa(FaixaFiltro::Tipo::Classe);
    const int tipo1 = InteiroFaixa(classes, true);
    const int tipo2 = InteiroFaixa(classes, false);
    const int estoque = EstoqueEscolhido();
    TRelProdSemMovimentarProcedure &rel = Relatorio();
    rel.Produtos.close();
    rel.Produtos.selectSql()[1] = LinhaTempo(rgTempoSemMov);
    rel.Produtos.setParam(n("STOK"), estoque);
    rel.Produtos.setParam(n("INICIO"), DataCurta(w_Data1));
    rel.Produtos.setParam(n("FINAL"), DataCurta(w_Data2));
    rel.Produtos.setParam(n("TIPO1"), tipo1);
    rel.Produtos.setParam(n("TIPO2"), tipo2);
    rel.w_titulo2 = TRelProdSemMovimentarProcedure::TituloEstoque(estoque);
    rel.x_Classe1 = QString::number(tipo1);
    rel.x_Classe2 = QString::number(tipo2);
    rel.w_DataInicial = DataCurta(w_Data1);
    rel.w_DataFinal = DataCurta(w_Data2);
    return &rel;
}
