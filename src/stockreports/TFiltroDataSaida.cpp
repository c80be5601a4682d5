/*
 * Prepares the quantitative exit list from the filter's choices. PreparaRelatorio checks the
 * product first, then closes the report's two queries, rewrites their WHERE lines and sets the
 * parameters to match. Saida1 selects the exits by period, stock, cost centre and type; Saida2
 * selects the lines of one exit, for one product or all. The report is made on first use and kept,
 * so each run must replace what the last one left in it.
 */
#include "stockreports/TFiltroDataSaida.h"

#include "stockreports/TRelacaoSaidasQuant.h"

#include "base/Prompter.h"
#include "core/TDados.h"
#include "core/TSGBD.h"

#include <QDateTime>

namespace {

// A negative index stands for no item and gives an empty name.
QString nomeDaChave(const FaixaFiltro &faixa, int indice)
{
    return indice >= 0 ? faixa.itens().at(indice).nome : QString();
}

} // namespace

// TipoSaida depends on this layout: the first two entries carry no type code, and each later one
// starts with its code of one character.
const QStringList TFiltroDataSaida::ItensTipoSaida{
    QStringLiteral("Todos"),          QStringLiteral("Todos Consumos"),       QStringLiteral("1-Saida"),           QStringLiteral("2-Emprestimo"),
    QStringLiteral("3-Pag. de Emprestimo"), QStringLiteral("4-Transferência"), QStringLiteral("5-Fracionado"),      QStringLiteral("6-Por Perda"),
    QStringLiteral("7-Por Doação"),   QStringLiteral("8-Por Manipulação"),    QStringLiteral("9-Ajuste de Estoque"), QStringLiteral("0-Por perda de Validade"),
    QStringLiteral("A-Particular Venda"), QStringLiteral("B-Consignado")};

TFiltroDataSaida::TFiltroDataSaida(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    FormCreate();
}

TFiltroDataSaida::TFiltroDataSaida(QObject *parent) : FiltroRelatorio(parent)
{
    FormCreate();
}

TFiltroDataSaida::~TFiltroDataSaida() = default;

void TFiltroDataSaida::FormCreate()
{
    Caption = Titulo;
    GrupoVisivel = true;
    adicionaFaixa(FaixaFiltro::Tipo::Custos);
    // Called once, when RelacaoSaidasQuant() first needs the report; a replacement has an effect
    // only before that.
    CriaRelatorio = [this] { return std::make_unique<TRelacaoSaidasQuant>(dados().sgbd().TransZelva(), &dados()); };
}

QString TFiltroDataSaida::TipoSaida() const
{
    // Entries 0 and 1 and an index outside the list give no type. Index 10 is "9-Ajuste de
    // Estoque" and gives "9"; index 11 gives "0", so the code is not the index.
    if (ComboTipoSaida < 2 || ComboTipoSaida >= ItensTipoSaida.size())
        return {};
    return ItensTipoSaida.at(ComboTipoSaida).left(1);
}

QString TFiltroDataSaida::NomeCusto1() const
{
    const FaixaFiltro &f = *faixa(FaixaFiltro::Tipo::Custos);
    return nomeDaChave(f, f.Todos ? (f.itens().empty() ? -1 : 0) : f.indice1());
}

QString TFiltroDataSaida::NomeCusto2() const
{
    const FaixaFiltro &f = *faixa(FaixaFiltro::Tipo::Custos);
    return nomeDaChave(f, f.Todos ? int(f.itens().size()) - 1 : f.indice2());
}

TRelacaoSaidasQuant &TFiltroDataSaida::RelacaoSaidasQuant()
{
    if (!m_relatorio)
        m_relatorio = CriaRelatorio();
    return *m_relatorio;
}

Report *TFiltroDataSaida::PreparaRelatorio(int Tag, OpcoesSaida &)
{
    Q_UNUSED(Tag);
    // the product's code reaches the query only as a whole number
    std::optional<int> produto;
    // CheckBox4 ticked means all products: produto stays empty and the code edit is not looked at.
    // Otherwise the check comes before the report is touched, so a refused code leaves the last
    // run's queries as they were.
    if (!CheckBox4) {
        bool ok = false;
        const int codigo = w_Codigo.trimmed().toInt(&ok);
        if (!ok) {
            Prompter::current().information(QStringLiteral("Favor selecionar um produto"));
            emit focoPedido(QStringLiteral("w_Codigo"));
            return nullptr;
        }
        produto = codigo;
    }
    const FaixaFiltro &custos = *faixa(FaixaFiltro::Tipo::Custos);
    const int custo1 = InteiroFaixa(custos, true);
    const int custo2 = InteiroFaixa(custos, false);

    TRelacaoSaidasQuant &rel = RelacaoSaidasQuant();
    // Both queries are closed before their text and parameters change.
    rel.Saida2.close();
    rel.Saida1.close();
    rel.w_Depto1 = NomeCusto1();
    rel.w_Depto2 = NomeCusto2();
    // exits carry their time: the last day counts to its end
    QString condicao = QStringLiteral("WHERE ( Saida1.DATA >= :DATA1 and Saida1.DATA < :DATA2) and Saida1.stok = :STOK "
                         "AND Saida1.CCUSTO  >= :CUSTO1 AND Saida1.CCUSTO  <= :CUSTO2");
    const QString tipo = TipoSaida();
    if (!tipo.isEmpty())
        condicao += QStringLiteral(" AND Saida1.TIPOSAIDA = :TIPOSAIDA");
    // Index 3, the fourth line of the query's text, is its WHERE line. It is replaced whole, so a
    // type condition from an earlier run does not remain; the report's SQL must keep the condition
    // on that line.
    rel.Saida1.selectSql()[3] = condicao;
    // For the single day 5 May the bounds are 5 May 0:00 and 6 May 0:00, and the second is
    // excluded.
    rel.Saida1.setParam(QStringLiteral("DATA1"), QDateTime(w_Data1, QTime(0, 0)));
    rel.Saida1.setParam(QStringLiteral("DATA2"), QDateTime(w_Data2.addDays(1), QTime(0, 0)));
    rel.Saida1.setParam(QStringLiteral("STOK"), QString::number(dados().w_NumFarmacia));
    rel.Saida1.setParam(QStringLiteral("CUSTO1"), custo1);
    rel.Saida1.setParam(QStringLiteral("CUSTO2"), custo2);
    // The parameter is set under the same test that added its condition, as :TIPOSAIDA is in the
    // text only then.
    if (!tipo.isEmpty())
        rel.Saida1.setParam(QStringLiteral("TIPOSAIDA"), tipo);
    // Only the product is decided here; CODSAIDA, the exit whose lines are wanted, gets no value
    // in this method.
    rel.Saida2.selectSql()[3] =
        QStringLiteral("WHERE Saida2.CODSAIDA = :CODSAIDA") + (produto ? QStringLiteral(" AND saida2.codigomm = :CODIGOMM") : QString());
    if (produto)
        rel.Saida2.setParam(QStringLiteral("CODIGOMM"), *produto);
    rel.w_DataInicial = DataCurta(w_Data1);
    rel.w_DataFinal = DataCurta(w_Data2);
    return &rel;
}
