/*
 * Connects two filter choices, the list of exits and the comparison of entries with consumption,
 * to their reports. For the exits, the hours are checked first, then the choices are gathered into
 * one structure and turned into two SQL conditions, and only then is the report touched. A failed
 * check or an empty choice of exit types therefore leaves the report as it was. The comparison
 * binds its values as parameters instead. Both send the report out themselves and return null.
 */
#include "stockreports/RamosRelacaoSaidas.h"

#include "stockreports/TFiltroData.h"
#include "stockreports/TRelacaoSaidas.h"
#include "stockreports/TValorEntraConsumo.h"

#include "base/Prompter.h"

#include <QRegularExpression>

namespace {

QString num(int v) { return QString::number(v); }

// Gives an empty name when the filter lacks the range or when no entry is selected, which shows as
// a negative index.
QString nomeDe(const FaixaFiltro *f, bool primeiro)
{
    if (!f)
        return {};
    const int i = primeiro ? f->indice1() : f->indice2();
    return i >= 0 ? f->itens()[size_t(i)].nome : QString();
}

Report *relacaoSaidas(TFiltroData &f, TRelacaoSaidas &rel, int Tag, OpcoesSaida &opcoes)
{
    using T = FaixaFiltro::Tipo;
    // Checked before the report is touched; on failure the user has already been told why, and the
    // focus request goes to the start-hour field.
    if (!ValidaHorasSaida(f.w_hora1, f.w_hora2, f.w_Data1, f.w_Data2)) {
        emit f.focoPedido(QStringLiteral("w_hora1"));
        return nullptr;
    }
    // The cost-centre range must exist in the filter because it is dereferenced below. The class
    // range may be absent, which counts as all classes.
    const FaixaFiltro *custo = f.faixa(T::Custos);
    const FaixaFiltro *classe = f.faixa(T::Classe);
    EscolhaRelacaoSaidas e;
    e.escolha = f.Escolha();
    e.data1 = f.w_Data1;
    e.data2 = f.w_Data2;
    e.estoque = f.EstoqueEscolhido();
    e.custo1 = f.InteiroFaixa(*custo, true);
    e.custo2 = f.InteiroFaixa(*custo, false);
    e.todasClasses = !classe || classe->Todos;
    // For this report the w_Zebra option carries the "losses only" choice, not the row striping.
    e.soPerda = f.w_Zebra;
    e.hora1 = f.w_hora1.trimmed();
    e.hora2 = f.w_hora2.trimmed();
    const std::optional<CondicoesRelacaoSaidas> c = CondicaoRelacaoSaidas(e);
    if (!c)
        return nullptr;
    rel.w_Depto1 = nomeDe(custo, true);
    rel.w_Depto2 = nomeDe(custo, false);
    rel.Saida1.close();
    rel.Saida2.close();
    // These fixed lines of the two stored queries are replaced whole, so conditions of an earlier
    // run do not pile up. Both queries were closed first, so the next opening runs the new text.
    rel.Saida1.selectSql()[3] = c->saidas;
    rel.Saida2.selectSql()[6] = c->itens;
    rel.w_DataInicial = FiltroRelatorio::DataCurta(f.w_Data1);
    rel.w_DataFinal = FiltroRelatorio::DataCurta(f.w_Data2);
    const CaixaFiltro *total = f.caixa(QStringLiteral("cbTotalporSaida"));
    rel.Bandas(f.w_Resumo, total && total->marcado);
    f.Memo1 = rel.Saida1.selectSql() + rel.Saida2.selectSql();
    f.Saida(rel, Tag == FiltroRelatorio::TagTela ? FiltroRelatorio::TagTela : FiltroRelatorio::TagImpressora,
            opcoes);
    return nullptr;
}

// The class range is dereferenced without a test, so the filter must offer it for this report.
Report *entraConsumo(TFiltroData &f, TValorEntraConsumo &rel, int Tag, OpcoesSaida &opcoes)
{
    using T = FaixaFiltro::Tipo;
    const FaixaFiltro *classe = f.faixa(T::Classe);
    const int t1 = f.InteiroFaixa(*classe, true);
    const int t2 = f.InteiroFaixa(*classe, false);
    rel.Produtos.close();
    rel.Periodo(f.w_Data1, f.w_Data2);
    rel.Produtos.setParam(QStringLiteral("tipo1"), t1);
    rel.Produtos.setParam(QStringLiteral("tipo2"), t2);
    // this comparison is always of the stock in the combo
    rel.Produtos.setParam(QStringLiteral("stok"), f.w_Estoque.toString().trimmed());
    rel.w_DataInicial = FiltroRelatorio::DataCurta(f.w_Data1);
    rel.w_DataFinal = FiltroRelatorio::DataCurta(f.w_Data2);
    rel.x_Classe1 = num(t1);
    rel.x_Classe2 = num(t2);
    rel.x_Zebra = f.x_Zebra();
    f.Memo1 = rel.Produtos.selectSql();
    opcoes.exportaTexto = &rel.Texto;
    f.Saida(rel, Tag == FiltroRelatorio::TagTela ? FiltroRelatorio::TagTela : FiltroRelatorio::TagImpressora,
            opcoes);
    return nullptr;
}

} // namespace

// Entry 0 of the type list means every exit type, entry 1 every type except '9', and the entries
// from 2 on are single types. The first of these that is ticked decides, and the other filters are
// then added to the exits' or the items' condition.
std::optional<CondicoesRelacaoSaidas> CondicaoRelacaoSaidas(const EscolhaRelacaoSaidas &e)
{
    const EscolhaCondicao &c = e.escolha;
    // A position beyond the end of the list counts as not ticked, so a short or empty list is
    // handled.
    const auto marcado = [&](size_t i) { return i < c.tipos.size() && c.tipos[i].marcado; };
    CondicoesRelacaoSaidas r;
    // Dates are written month first: 5 March 2024 becomes '03/05/2024'. The upper bound carries
    // 23:59 because a bare date would mean midnight and drop exits timed later on the last day.
    r.saidas = QStringLiteral("WHERE (Saida1.DATA>='") + e.data1.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral("' and Saida1.DATA<='")
               + e.data2.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 23:59')");
    if (e.estoque != 0)
        r.saidas += QStringLiteral(" AND Saida1.STOK=") + num(e.estoque);
    r.saidas += QStringLiteral(" AND Saida1.CCUSTO>=") + num(e.custo1) + QStringLiteral(" AND Saida1.CCUSTO<=") + num(e.custo2);
    if (!marcado(0)) {
        if (marcado(1)) {
            r.saidas += QStringLiteral(" AND Saida1.TIPOSAIDA<>'9'");
        } else {
            QString codigos;
            for (size_t i = 2; i < c.tipos.size(); ++i)
                if (c.tipos[i].marcado && !c.tipos[i].texto.isEmpty()) {
                    // the code is the entry's first character, one of the list's own
                    codigos += u'\'' + c.tipos[i].texto.left(1).replace(u'\'', QString()) + QStringLiteral("',");
                }
            if (codigos.isEmpty())
                return std::nullopt;
            // Removes the comma left by the last code: types starting with 1 and 6 collect as
            // '1','6', and end as in ('1','6').
            codigos.chop(1);
            r.saidas += QStringLiteral(" AND Saida1.TIPOSAIDA in (") + codigos + u')';
        }
    }
    // Joined to the type condition with AND, so a list of ticked types without '6' leaves no rows.
    if (e.soPerda)
        r.saidas += QStringLiteral(" AND Saida1.tiposaida = '6'");
    // The full day adds no condition, which also keeps exits whose hour is null. Otherwise the
    // hour is compared on the base day 12/30/1899, and ":59" takes in the whole last minute: 17:30
    // becomes 17:30:59.
    if (!(e.hora1 == u"00:00" && e.hora2 == u"23:59"))
        r.saidas += QStringLiteral(" and saida1.hora between '12/30/1899 ") + e.hora1 + QStringLiteral("' and '12/30/1899 ") + e.hora2
                    + QStringLiteral(":59'");
    if (e.todasClasses)
        r.itens = QStringLiteral(" and (saida2.codigomm is not null)");
    else
        r.itens = QStringLiteral(" and produtos.tipo between ") + num(c.classe1) + QStringLiteral(" and ") + num(c.classe2);
    if (c.consumoCPS)
        r.saidas += QStringLiteral(" and (saida1.codigoint > 0)");
    if (c.soAtivos)
        r.itens += QStringLiteral(" and ((produtos.ativo='S') or (produtos.ativo is null))");
    if (c.controlado)
        r.itens += QStringLiteral(" and (produtos.controlado='S')");
    if (c.antibioticos)
        r.itens += QStringLiteral(" and (produtos.antibiotico='S')");
    // The literal 0 is only a leading zero: product 15 is written as 015, which is read as 15.
    if (!c.todosProdutos)
        r.itens += QStringLiteral(" and (produtos.numero=0") + num(c.produto) + u')';
    return r;
}

bool ValidaHorasSaida(const QString &hora1, const QString &hora2, const QDate &data1, const QDate &data2)
{
    static const QRegularExpression Formato(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    for (const QString &h : {hora1.trimmed(), hora2.trimmed()})
        if (!Formato.match(h).hasMatch()) {
            Prompter::current().warning(
                QStringLiteral("Hora inválida: \"%1\". Informe a hora no formato hh:mm, entre 00:00 e 23:59.").arg(h));
            return false;
        }
    // Comparing as text is correct because the pattern has already forced two-digit hours and
    // minutes: "09:30" sorts before "10:00". Equal hours pass, and over several days the order is
    // not checked.
    if (data1 == data2 && hora1.trimmed() > hora2.trimmed()) {
        Prompter::current().warning(QStringLiteral("A hora inicial (%1) é posterior à hora final (%2) no mesmo dia.")
                                        .arg(hora1.trimmed(), hora2.trimmed()));
        return false;
    }
    return true;
}

// A branch is registered only if its getter is set. The getter is called when the branch runs, not
// here.
void RegistraRamosRelacaoSaidas(RelatoriosSaidas relatorios)
{
    const RelatoriosSaidas r = relatorios;
    if (r.relacaoSaidas)
        TFiltroData::registraRamo(TFiltroData::RelacaoSaidas, [r](TFiltroData &f, int Tag, OpcoesSaida &o) {
            return relacaoSaidas(f, r.relacaoSaidas(), Tag, o);
        });
    if (r.valorEntraConsumo)
        TFiltroData::registraRamo(TFiltroData::EntradaConsumo, [r](TFiltroData &f, int Tag, OpcoesSaida &o) {
            return entraConsumo(f, r.valorEntraConsumo(), Tag, o);
        });
}
