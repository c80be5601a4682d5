/*
 * Turns the choices of the idle-products filter into a prepared report. Both constructors go
 * through FormCreate, which sets the default period, the class range and a factory for the report.
 * PreparaRelatorio then writes the time condition, the parameters and the heading texts into that
 * report and returns it. The report object is reused between outputs, so each run sets all of
 * these again.
 */
#include "stockreports/TFiltroProdSemMov.h"

#include "stockreports/TRelProdSemMovimentarProcedure.h"

#include "core/TDados.h"
#include "core/TSGBD.h"

#include <iterator>

namespace {

// The idle days each choice asks for; 0 lists every product.
constexpr int DiasDaEscolha[] = {30, 60, 90, 180, 365, TRelProdSemMovimentarProcedure::NuncaMovimentado, 0};

} // namespace

const QStringList TFiltroProdSemMov::ItensTempo{QStringLiteral("30 Dias"), QStringLiteral("60 Dias"),  QStringLiteral("90 Dias"), QStringLiteral("6 meses"),
                                                QStringLiteral("1 ano"),   QStringLiteral("Sem Mov."), QStringLiteral("Todos")};

TFiltroProdSemMov::TFiltroProdSemMov(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    FormCreate();
}

TFiltroProdSemMov::TFiltroProdSemMov(QObject *parent) : FiltroRelatorio(parent)
{
    FormCreate();
}

// Defined here because unique_ptr needs the complete report class to delete it, and the header
// only declares its name.
TFiltroProdSemMov::~TFiltroProdSemMov() = default;

void TFiltroProdSemMov::FormCreate()
{
    Caption = Titulo;
    const QDate tresMeses = Hoje().addMonths(-3);
    // The period starts on the first day of the month three months back: on 15 May it starts on 1
    // February.
    w_Data1 = QDate(tresMeses.year(), tresMeses.month(), 1);
    w_Data2 = Hoje().addDays(30);
    w_DatasCaption = QStringLiteral("Periodo para Analise");
    GrupoUnidadeEstoqueVisivel = true;
    w_TodosEstoquesCaption = QStringLiteral("Todos");
    adicionaFaixa(FaixaFiltro::Tipo::Classe).semTodos();
    // The report is created on the first call and kept in m_relatorio. The explicit reference
    // return type hands out that same object instead of a copy.
    Relatorio = [this]() -> TRelProdSemMovimentarProcedure & {
        if (!m_relatorio)
            m_relatorio = std::make_unique<TRelProdSemMovimentarProcedure>(dados().sgbd().TransZelva(), &dados());
        return *m_relatorio;
    };
}

QString TFiltroProdSemMov::LinhaTempo(int escolha)
{
    // An index outside the table, such as -1 or 7, gives an empty condition instead of reading
    // past the array.
    if (escolha < 0 || escolha >= int(std::size(DiasDaEscolha)))
        return {};
    return TRelProdSemMovimentarProcedure::Filtro(DiasDaEscolha[escolha]);
}

Report *TFiltroProdSemMov::PreparaRelatorio(int Tag, OpcoesSaida &)
{
    Q_UNUSED(Tag);
    // The range is dereferenced without a test, so it depends on FormCreate having added the class
    // range.
    const FaixaFiltro &classes = *faixa(FaixaFiltro::Tipo::Classe);
    const int tipo1 = InteiroFaixa(classes, true);
    const int tipo2 = InteiroFaixa(classes, false);
    const int estoque = EstoqueEscolhido();
    TRelProdSemMovimentarProcedure &rel = Relatorio();
    rel.Produtos.close();
    // Only the line at index 1 of the statement is replaced, so the report's SQL must keep its
    // time condition there. Overwriting it stops conditions of earlier runs from piling up.
    rel.Produtos.selectSql()[1] = LinhaTempo(rgTempoSemMov);
    rel.Produtos.setParam(QStringLiteral("STOK"), estoque);
    rel.Produtos.setParam(QStringLiteral("INICIO"), DataCurta(w_Data1));
    rel.Produtos.setParam(QStringLiteral("FINAL"), DataCurta(w_Data2));
    rel.Produtos.setParam(QStringLiteral("TIPO1"), tipo1);
    rel.Produtos.setParam(QStringLiteral("TIPO2"), tipo2);
    rel.w_titulo2 = TRelProdSemMovimentarProcedure::TituloEstoque(estoque);
    rel.x_Classe1 = QString::number(tipo1);
    rel.x_Classe2 = QString::number(tipo2);
    rel.w_DataInicial = DataCurta(w_Data1);
    rel.w_DataFinal = DataCurta(w_Data2);
    return &rel;
}
