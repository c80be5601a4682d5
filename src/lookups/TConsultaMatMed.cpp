/*
 * Runs the product lookup over three lists: products by name (Query1), products by active
 * substance (Query2) and the DEF texts (Query3), with the lots of the current product beside the
 * first. FormActivate reads the settings again, rebuilds the first two statements and opens them;
 * later Busca and TitleClick replace single lines of a statement by index, so those layouts must
 * stay in step. m_aba decides which list a search or a key acts on. Typing and the check boxes
 * only set the tick counter and the change flag, and Timer1Timer starts the search. Each statement
 * names its balance columns, and the montaColunas methods must use the same names.
 */
#include "lookups/TConsultaMatMed.h"
#include "lookups/DescricaoConsulta.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "ui/BuscaIncremental.h"

#include <QDir>

namespace {

// These texts work as switches: LabelTopo is compared with them to decide the type restriction and
// whether balances are shown, so they must match the caller's text exactly.
const QString SolicitacaoProdutos = QStringLiteral("Solicitação de Produtos");
const QString SolicitacaoDevolucao = QStringLiteral("Solicitação de Devolução");
const QString PedidoFarmacia = QStringLiteral("Pedido da Farmácia");

// Refers to P.NUMERO of the outer statement, so it works only where PRODUTOS has the alias P. A
// product without rows in that stock gives a null balance, not zero.
QString subSelectSaldo(int estoque)
{
    return QStringLiteral("(SELECT CAST(SUM(SALDO) AS NUMERIC(12,4)) AS SALDO FROM PRODSTOK WHERE "
                          "PRODUTO=P.NUMERO AND STOK=%1)")
        .arg(estoque);
}

// The activity clause of the search lines.
QString clausulaAtivo(bool somenteAtivos, int aba)
{
    // The search lines end in AND, so something must always follow; (1=1) fills the place when
    // nothing is to be restricted. The MiniDef statement reads DEF and has no P, so the first form
    // would not be valid there.
    return somenteAtivos && aba != TConsultaMatMed::MiniDef ? QStringLiteral(" P.ATIVO<>'N' ")
                                                            : QStringLiteral(" (1=1) ");
}

// Extends the list with empty lines when the index lies beyond its end, so the assignment cannot
// go out of range.
void linha(QStringList &linhas, int i, const QString &texto)
{
    while (linhas.size() <= i)
        linhas << QString();
    linhas[i] = texto;
}

} // namespace

// One digit from 1 to 5 gives that many optional decimals: "3" becomes "0.###". Anything else,
// such as "0", "6" or "12", gives an empty text, and abre then leaves the field's format alone.
QString FormatoCasaDecimal(const QString &casaDecimal)
{
    const QString c = casaDecimal.trimmed();
    if (c.size() == 1 && c.at(0) >= u'1' && c.at(0) <= u'5')
        return QStringLiteral("0.") + QString(c.at(0).digitValue(), u'#');
    return {};
}

// Opens the first list at once, so the object is usable before FormActivate; the settings have to
// be read before the statements are built from them.
TConsultaMatMed::TConsultaMatMed(Transaction &TransZelva, TDados *dados, ContextoSistema &ctx, QObject *parent)
    : ConsultaIncremental(TransZelva, IntervaloTimer, parent), Query2(TransZelva), Query3(TransZelva),
      LoteValidade(TransZelva), m_tr(TransZelva), m_dados(dados), m_ctx(ctx)
{
    for (Dataset *ds : {&Query1, &Query2, &Query3, &LoteValidade})
        ds->setReadOnly(true);
    // Keeps the lots in step with the current product whenever the dataset reports a scroll.
    Query1.afterScroll.add(this, [this](Dataset &) { Query1AfterScroll(); });
    w_Data1 = QDate::currentDate();
    w_Data2 = QDate::currentDate();

    LeParametroEmpresa(ctx, QStringLiteral("SaldoCasaDecimal"), m_saldoCasaDecimal);
    bool ok = false;
    // A stock that is not a number becomes 0; the balance columns then stay in plain numeric order
    // unless a stock 0 exists.
    m_estoque = ctx.EstoqueAtual.trimmed().toInt(&ok);
    if (!ok)
        m_estoque = 0;
    if (IniFile *ini = ctx.IniConfig()) {
        m_numTotal = ini->readString(QStringLiteral("main"), QStringLiteral("numtotal"), QStringLiteral("1"))
                         .trimmed()
                         .toInt(&ok);
        // At least one balance is needed: colunasSaldo2 always selects stock 1, and montaColunas2
        // counts up to this number.
        if (!ok || m_numTotal < 1)
            m_numTotal = 1;
    }
    // Both come before montaQuery1, which takes the type restriction from the first and the
    // balance columns from the second.
    leTipos();
    leEstoques();

    // Lots are summed per lot and validity, those with nothing left are dropped, and the earliest
    // validity comes first.
    LoteValidade.setSelectSql(QStringLiteral("select lote,validade, sum(qtde) qtde from lotevalidade(:numero,:stok)\n"
                                             "group by 1,2\n"
                                             "having sum(qtde) > 0\n"
                                             "order by 2,1"));
    Query3.setSelectSql(QStringLiteral("SELECT DESCRICAO, FABRICANTE, BULA\nFROM DEF\nWHERE DESCRICAO >= 'A'\n"
                                       "ORDER BY DESCRICAO\nASC"));

    // "A" serves only as the starting name of this first opening; it is cleared afterwards so the
    // search begins without text.
    m_texto = QStringLiteral("A");
    montaQuery1();
    abre(Query1, m_texto);
    m_texto.clear();
    // A condition that is never true opens the second list without rows, but with its fields in
    // place.
    montaQuery2(QStringLiteral("WHERE (1=2)"));
    abre(Query2, {});
    montaColunas1();
    montaColunas2();
}

TConsultaMatMed::~TConsultaMatMed() = default;

// The user's settings are taken from the session if it has them, otherwise from user.ini in the
// program folder. With neither, the list is empty and no type restriction applies.
void TConsultaMatMed::leTipos()
{
    QString lista;
    if (IniFile *ini = m_ctx.IniUsuario()) {
        lista = ini->readString(QStringLiteral("main"), QStringLiteral("tipo"));
    } else if (!m_ctx.pastaPrograma.isEmpty()) {
        const IniFile ini(QDir(m_ctx.pastaPrograma).filePath(QStringLiteral("user.ini")));
        lista = ini.readString(QStringLiteral("main"), QStringLiteral("tipo"));
    }
    // The list holds the type codes as SQL literals ("1,3" or "'1','3'"): only whole numbers
    // reach the statement. A list with nothing usable restricts to nothing rather than
    // lifting the restriction it was meant to set.
    m_tipos.clear();
    m_tiposInvalidos = false;
    for (QString item : lista.split(u',', Qt::SkipEmptyParts)) {
        item = item.trimmed();
        // Strips one matching pair of quotes: '3' becomes 3. With mismatched quotes the item stays
        // whole, fails the conversion below and counts as invalid.
        if (item.size() >= 2 && (item.front() == u'\'' || item.front() == u'"') && item.back() == item.front())
            item = item.mid(1, item.size() - 2).trimmed();
        bool ok = false;
        const qlonglong n = item.toLongLong(&ok);
        if (ok)
            m_tipos << n;
        else if (!item.isEmpty())
            m_tiposInvalidos = true;
    }
    // One usable code is enough: "1,x" restricts to type 1, and only a list with no valid code at
    // all, such as "x,y", keeps the flag.
    if (!m_tipos.isEmpty())
        m_tiposInvalidos = false;
}

// Collects the names of all stocks, but puts only the active ones in m_ativos, which supplies the
// balance columns of the first list. The names of inactive stocks are still needed, because
// montaColunas2 goes by number.
void TConsultaMatMed::leEstoques()
{
    m_ativos.clear();
    m_nomesEstoque.clear();
    m_rastroManual = false;
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT ESTOQUE, A_NOME, CASADECIMAL, RASTROMANUAL, ATIVO FROM ESTOQUE ORDER BY ESTOQUE"));
    for (q.open(); !q.eof(); q.next()) {
        const int n = q.field(0).asInteger();
        const QString nome = q.field(1).asString().trimmed();
        m_nomesEstoque.insert(n, nome);
        const QString ativo = q.field(4).asString();
        // A stock whose ATIVO is null counts as active.
        if (ativo == u"S" || q.field(4).isNull())
            m_ativos.append({n, nome, q.field(2).asString()});
        // Manual tracing is taken from the running stock alone; if that stock is not in the table,
        // it stays off and no lots are read.
        if (n == m_estoque)
            m_rastroManual = q.field(3).asString() == u"S";
    }
    q.close();
}

// Missing data, a closed or empty company dataset and a missing field all give an empty text, so
// callers can compare the result directly.
QString TConsultaMatMed::tipoEmpresa() const
{
    if (!m_dados)
        return {};
    Dataset &e = m_dados->Empresas();
    if (!e.active() || e.isEmpty())
        return {};
    Field *f = e.findField("TIPOEMPRESA");
    return f ? f->asString() : QString();
}

// Codes 1 and 3 give "1,3". With no valid code the result is NULL, and since TIPO IN (NULL) is
// never true, the list comes out empty.
QString TConsultaMatMed::restricaoTipo() const
{
    QStringList n;
    for (qlonglong t : m_tipos)
        n << QString::number(t);
    return n.isEmpty() ? QStringLiteral("NULL") : n.join(u',');
}

// Decides for the opening lists; an invalid type list restricts as well. A return request is
// exempt here but not in restringeNaBusca, so its list can narrow once a search runs.
bool TConsultaMatMed::restringeNaAtivacao() const
{
    return (!m_tipos.isEmpty() || m_tiposInvalidos) && LabelTopo != SolicitacaoProdutos
           && LabelTopo != SolicitacaoDevolucao;
}

bool TConsultaMatMed::restringeNaBusca() const
{
    return (!m_tipos.isEmpty() || m_tiposInvalidos) && LabelTopo != SolicitacaoProdutos;
}

// The stock number is part of the column name, so stock 7 is SALDO7; montaColunas1 builds the same
// names.
QString TConsultaMatMed::colunasSaldo1() const
{
    QStringList s;
    for (const EstoqueAtivo &e : m_ativos)
        s << subSelectSaldo(e.numero) + QStringLiteral(" AS SALDO") + QString::number(e.numero);
    return s.join(QStringLiteral(", "));
}

// Here the names run one behind the stock number: with m_numTotal at 3, stocks 1, 2 and 3 become
// SALDO, SALDO1 and SALDO2. montaColunas2 repeats this shift, and both must change together.
QString TConsultaMatMed::colunasSaldo2() const
{
    QString s = subSelectSaldo(1) + QStringLiteral(" SALDO");
    for (int k = 2; k <= m_numTotal; ++k)
        s += QStringLiteral(", ") + subSelectSaldo(k) + QStringLiteral(" SALDO") + QString::number(k - 1);
    return s;
}

// Writes four lines: 0 SELECT with its joins, 1 WHERE, 2 ORDER BY, 3 the direction. Busca,
// buscaPeloIndice and TitleClick rely on these positions.
void TConsultaMatMed::montaQuery1()
{
    QStringList l;
    const QString saldos = colunasSaldo1();
    // The comma after the balances is added only when there are any; without active stocks it
    // would leave an empty column in the statement. The inner join drops products whose packaging
    // code has no entry in MEDIDAS.
    l << QStringLiteral("SELECT FIRST %1 P.A_NOME, P.NUMERO, M.NOME AS UNDMEDIDAS, ").arg(LinhasPorBusca) + saldos
             + (saldos.isEmpty() ? QString() : QStringLiteral(", "))
             + QStringLiteral("P.CODPUBLICO, P.PADRAO FROM produtos p INNER join medidas m ON (m.UNIDADE=p.COD_EMBALAGEM)");
    // The text is a lower bound, not a filter: the page starts at the first name not below it and
    // runs on through the alphabet, up to LinhasPorBusca rows.
    const QString cond = QStringLiteral("UPPER(P.A_NOME)>=UPPER(CAST(:BUSCA AS VARCHAR(%1))) AND P.ATIVO<>'N'")
                             .arg(TamanhoMaximoBusca);
    l << (restringeNaAtivacao() ? QStringLiteral("WHERE (P.TIPO in (") + restricaoTipo() + QStringLiteral(")) and ") + cond
                                : QStringLiteral("WHERE ") + cond);
    // Ordered as it is searched: by the name in capitals.
    l << QStringLiteral("ORDER BY UPPER(P.A_NOME)") << QStringLiteral("ASC");
    Query1.close();
    Query1.selectSql() = l;
}

void TConsultaMatMed::montaQuery2(const QString &where)
{
    QStringList l;
    l << QStringLiteral("SELECT FIRST %1 Substancias.SUB_DESC, P.A_NOME, P.NUMERO, M.NOME AS UNDMEDIDAS, ")
                 .arg(LinhasPorBusca)
             + colunasSaldo2()
             + QStringLiteral(", P.CODPUBLICO, P.PADRAO FROM produtos p INNER JOIN medidas m ON (m.unidade=p.COD_EMBALAGEM)");
    // A left join, so products without a known substance stay in the list.
    l << QStringLiteral("LEFT JOIN SUBSTANCIAS Substancias ON (Substancias.SUB_CODIX=P.SUB_CODI)");
    l << where << QStringLiteral("ORDER BY Substancias.SUB_DESC") << QStringLiteral("ASC");
    Query2.close();
    Query2.selectSql() = l;
}

// Depends on LabelTopo, the company type and the active stocks, so FormActivate builds it again
// after reading the stocks.
void TConsultaMatMed::montaColunas1()
{
    m_colunas1.clear();
    m_colunas1 << Coluna{QStringLiteral("NUMERO"), QStringLiteral("Codigo"), 80}
               << Coluna{QStringLiteral("A_NOME"), QStringLiteral("Descrição"), 300}
               << Coluna{QStringLiteral("UNDMEDIDAS"), QStringLiteral("Unidade"), 60};
    if (tipoEmpresa() == u"4")
        m_colunas1 << Coluna{QStringLiteral("CODPUBLICO"), QStringLiteral("NEB"), 75};
    // With "S", the product request and pharmacy order screens get no balance columns; the
    // statement still selects them, and only the grid's list leaves them out.
    QString naoExibir;
    LeParametroEmpresa(m_ctx, QStringLiteral("NaoExibirSaldoSolicitacao"), naoExibir);
    if (naoExibir == u"S" && (LabelTopo == SolicitacaoProdutos || LabelTopo == PedidoFarmacia))
        return;
    // Two passes bring the running stock to the front and keep the rest in number order: with
    // stocks 1, 2, 3 and stock 2 running, the columns are 2, 1, 3.
    QList<EstoqueAtivo> ordem;
    for (const EstoqueAtivo &e : m_ativos)
        if (e.numero == m_estoque)
            ordem << e;
    for (const EstoqueAtivo &e : m_ativos)
        if (e.numero != m_estoque)
            ordem << e;
    for (const EstoqueAtivo &e : ordem)
        m_colunas1 << Coluna{QStringLiteral("SALDO") + QString::number(e.numero), e.nome, 120,
                             FormatoCasaDecimal(e.casaDecimal)};
}

void TConsultaMatMed::montaColunas2()
{
    m_colunas2.clear();
    m_colunas2 << Coluna{QStringLiteral("SUB_DESC"), QStringLiteral("Substâncias")}
               << Coluna{QStringLiteral("A_NOME"), QStringLiteral("Descrição")}
               << Coluna{QStringLiteral("NUMERO"), QStringLiteral("Codigo")}
               << Coluna{QStringLiteral("UNDMEDIDAS"), QStringLiteral("Unidade"), 60};
    if (tipoEmpresa() == u"4")
        m_colunas2 << Coluna{QStringLiteral("CODPUBLICO"), QStringLiteral("NEB"), 75};
    const QString formato = FormatoCasaDecimal(m_saldoCasaDecimal);
    QList<Coluna> saldos;
    Coluna doEstoque;
    bool temDoEstoque = false;
    // Goes by number up to m_numTotal, as colunasSaldo2 does, whether or not the stock is active.
    // A number without a table entry is titled "Saldo 4", for example.
    for (int i = 1; i <= m_numTotal; ++i) {
        const auto it = m_nomesEstoque.constFind(i);
        Coluna c{i == 1 ? QStringLiteral("SALDO") : QStringLiteral("SALDO") + QString::number(i - 1),
                 it != m_nomesEstoque.cend() ? *it : QStringLiteral("Saldo ") + QString::number(i), 0, formato};
        if (i == m_estoque) {
            doEstoque = c;
            temDoEstoque = true;
        } else {
            saldos << c;
        }
    }
    // The running stock's balance stands third, after the substance and the name.
    if (temDoEstoque)
        m_colunas2.insert(2, doEstoque);
    m_colunas2 << saldos;
}

QList<TConsultaMatMed::Coluna> TConsultaMatMed::colunasMiniDef() const
{
    return {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 200},
            {QStringLiteral("FABRICANTE"), QStringLiteral("Fabricante"), 50}};
}

// Maps a tab to its dataset; any value other than the two named falls to the product list, so the
// pointer is never null.
Dataset *TConsultaMatMed::grade(int aba)
{
    switch (aba) {
    case PrincipioAtivo: return &Query2;
    case MiniDef: return &Query3;
    default: return &Query1;
    }
}

void TConsultaMatMed::abre(Dataset &ds, const QVariant &busca)
{
    ds.close();
    for (int i = 0; i < ds.params().count(); ++i) {
        Param &p = ds.params().at(i);
        // Cut to the length the statements cast :BUSCA to. Other parameters are left untouched,
        // and a statement without :BUSCA simply opens.
        if (p.name().compare(QLatin1String("BUSCA"), Qt::CaseInsensitive) == 0)
            p.setValue(busca.toString().left(TamanhoMaximoBusca));
    }
    ds.open();
    // Balance fields are shown with the decimals of their stock.
    const QList<Coluna> &colunas = &ds == &Query2 ? m_colunas2 : m_colunas1;
    // Query3 is left out because neither column list describes it; its columns come from
    // colunasMiniDef.
    if (&ds != &Query3)
        for (const Coluna &c : colunas)
            if (Field *f = ds.findField(c.campo)) {
                if (!c.formato.isEmpty())
                    f->setDisplayFormat(c.formato);
                f->setDisplayLabel(c.titulo);
            }
    // Called directly so that the lots also follow an opening that leaves the list empty.
    if (&ds == &Query1)
        Query1AfterScroll();
}

// Opens the current tab's list only if it is closed, keeping rows already shown. Without an
// exibeModal the result is 0.
int TConsultaMatMed::ShowModalParts()
{
    Dataset &ds = *grade(m_aba);
    if (!ds.active())
        ds.open();
    return exibeModal ? exibeModal() : 0;
}

// Prepares the lists for each showing, between montando and montado. The order matters: stocks and
// types are read first, then each statement is built, then its columns, and only then is it
// opened, because abre takes labels and formats from the columns.
void TConsultaMatMed::FormActivate()
{
    emit montando();
    leEstoques();
    ContaTicks = 0;
    BuscaAlterada = false;
    Timer1.start();
    // The first key is used once and cleared. w_BuscaChange leaves the change flag set, so a
    // regular search follows the opening lists built below.
    if (!TeclaInicial.isEmpty()) {
        m_texto = TeclaInicial;
        emit textoBuscaDefinido(TeclaInicial);
        w_BuscaChange(TeclaInicial);
        TeclaInicial.clear();
    }
    // Each activation goes back to the product list, whatever tab was used last.
    m_aba = NomeCadastrado;
    leTipos();
    const QString texto = SemBrancosNoFim(m_texto);
    montaQuery1();
    montaColunas1();
    abre(Query1, texto);
    // At opening, the second list is limited by product name although it is ordered by substance;
    // once a search runs on that tab, Busca replaces this line with a condition on SUB_DESC.
    montaQuery2(restringeNaAtivacao()
                    ? QStringLiteral("WHERE (P.TIPO in (") + restricaoTipo()
                          + QStringLiteral(")) and  UPPER(P.A_NOME)>=UPPER(CAST(:BUSCA AS VARCHAR(%1))) AND P.ATIVO<>'N'")
                                .arg(TamanhoMaximoBusca)
                    : QStringLiteral("WHERE UPPER(P.A_NOME)>=UPPER(CAST(:BUSCA AS VARCHAR(%1))) AND P.ATIVO<>'N'")
                          .arg(TamanhoMaximoBusca));
    montaColunas2();
    abre(Query2, texto);
    emit montado();
}

// Sets the count back to zero, so the search waits until no key has arrived for the required
// ticks.
void TConsultaMatMed::w_BuscaChange(const QString &texto)
{
    m_texto = texto;
    ContaTicks = 0;
    BuscaAlterada = true;
}

bool TConsultaMatMed::w_BuscaKeyPress(QChar tecla)
{
    return TeclaNaBusca(tecla, ContaTicks, BuscaAlterada, TicksAteBuscar);
}

// True means Enter may accept the row. Otherwise the counter is put at the threshold, so the next
// tick goes past it and runs a pending search without further waiting.
bool TConsultaMatMed::teclaEnter()
{
    if (okHabilitado())
        return true;
    ContaTicks = TicksAteBuscar;
    return false;
}

void TConsultaMatMed::Timer1Timer()
{
    ++ContaTicks;
    // Two ways to search: a changed, non-blank text once the short wait has passed, or the longer
    // count, which refreshes the list even if nothing was typed. The check boxes use the second
    // way by setting the counter themselves.
    if ((ContaTicks > TicksAteBuscar && BuscaAlterada && !m_texto.trimmed().isEmpty())
        || ContaTicks >= TicksAteRefrescar)
        Busca();
}

void TConsultaMatMed::Busca()
{
    // For a partial search the value built here is replaced below: the outer blanks go, the inner
    // ones stay, so " soro  fis " becomes "%soro  fis%".
    CondicaoBusca c = MontaBusca(m_texto, BuscaParcial);
    if (!c.executa) {
        // The periodic refresh of an empty box lists from the first name.
        c.operador = BuscaParcial ? QStringLiteral("LIKE") : QStringLiteral(">=");
        c.valor = BuscaParcial ? QStringLiteral("%%") : QString();
    }
    // Unlike the generic lookup, a partial search keeps its blanks: the text stays as typed.
    if (BuscaParcial)
        c.valor = QStringLiteral("%") + m_texto.trimmed().left(TamanhoMaximoBusca) + QStringLiteral("%");
    const QString ativo = clausulaAtivo(SomenteAtivos, m_aba);
    Dataset &ds = *grade(m_aba);
    ExecutaBusca(ContaTicks, BuscaAlterada, &ds, [&] {
        ds.close();
        QStringList &l = ds.selectSql();
        switch (m_aba) {
        case NomeCadastrado:
            linha(l, 1,
                  (restringeNaBusca() ? QStringLiteral("WHERE (P.TIPO in (") + restricaoTipo()
                                            + QStringLiteral(")) and UPPER(P.A_NOME) {op} {busca} AND")
                                      : QStringLiteral("WHERE upper(P.A_NOME) {op} {busca} AND"))
                      + ativo);
            linha(l, 1, AplicaModeloBusca(l.at(1), c.operador));
            // A new search always runs in ascending order, even after a title click turned the
            // list; the column chosen by that click stays.
            linha(l, 3, QStringLiteral("ASC"));
            // Kept before the index can narrow the statement, so that TitleClick can put back the
            // full condition.
            m_linhaBusca = l.at(1);
            // The index has already opened Query1 through its callback, so this leaves the closure
            // and skips the general abre below.
            if (c.operador == u"LIKE" && buscaPeloIndice(c.valor))
                return;
            break;
        case PrincipioAtivo:
            linha(l, 2,
                  (restringeNaBusca() ? QStringLiteral("WHERE (P.TIPO IN (") + restricaoTipo()
                                            + QStringLiteral(")) AND UPPER(Substancias.SUB_DESC) {op} {busca} AND")
                                      : QStringLiteral("WHERE UPPER(Substancias.SUB_DESC) {op} {busca} AND"))
                      + ativo);
            linha(l, 2, AplicaModeloBusca(l.at(2), c.operador));
            linha(l, 4, QStringLiteral("ASC"));
            break;
        case MiniDef:
            // On this tab the clause is always (1=1), so only the description limits the list.
            linha(l, 2, AplicaModeloBusca(QStringLiteral("WHERE UPPER(DESCRICAO) {op} {busca} AND") + ativo,
                                          c.operador));
            linha(l, 4, QStringLiteral("ASC"));
            break;
        }
        abre(ds, c.valor);
    });
}

// A contains search reads only the rows of the keys the name index offers, first page first:
// the lookup's own statement on them lists exactly what it would list over the whole table.
bool TConsultaMatMed::buscaPeloIndice(const QString &valor)
{
    // Too long a pattern is refused here, and Busca then opens the statement over the whole table.
    if (valor.size() > TamanhoMaximoBusca)
        return false;
    const QStringList &l = Query1.selectSql();
    // The index keeps the list's order only for the name in capitals, ascending; in another
    // order every candidate must go to the statement.
    const bool ordemDoIndice = l.value(2) == u"ORDER BY UPPER(P.A_NOME)" && l.value(3) == u"ASC";
    // A false result means the index did not serve the search; Busca then goes on to its own abre.
    // The callback opens Query1 with the same pattern.
    return m_indice.lista(Query1, IndiceNomes::Produtos(),
                          {valor, 1, m_linhaBusca, QStringLiteral("P.NUMERO"), LinhasPorBusca, ordemDoIndice},
                          [&] { abre(Query1, valor); });
}

// Moves in the current tab's list and copies its first field into the box: the product name, the
// substance or the DEF description. A text starting with % is a pattern and is not overwritten.
void TConsultaMatMed::w_BuscaKeyDown(bool paraCima)
{
    Dataset &ds = *grade(m_aba);
    if (!MoveNaLista(ds, paraCima))
        return;
    if (&ds == &Query1)
        Query1AfterScroll();
    const QString semFinal = SemBrancosNoFim(m_texto);
    if (semFinal.startsWith(u'%'))
        return;
    const QString texto = ds.field(0).asString();
    emit textoBuscaDefinido(texto);
    w_BuscaChange(texto);
}

// Setting the counter to the refresh limit makes the next tick search, even when the box is empty
// or unchanged.
void TConsultaMatMed::BuscaParcialClick(bool marcado)
{
    BuscaParcial = marcado;
    ContaTicks = TicksAteRefrescar;
}

void TConsultaMatMed::SomenteAtivosClick(bool marcado)
{
    SomenteAtivos = marcado;
    ContaTicks = TicksAteRefrescar;
    BuscaAlterada = true;
}

void TConsultaMatMed::TitleClick(int aba, const QString &campo, const QString &titulo)
{
    Dataset &ds = *grade(aba);
    // Only a column of the list itself becomes an ORDER BY.
    Field *f = ds.findField(campo);
    if (!f)
        return;
    m_textoBuscaPor = QStringLiteral("Buscar por ") + titulo;
    // ORDER BY sits one line earlier in the product statement, which has no separate line before
    // its WHERE.
    const int ordem = aba == NomeCadastrado ? 2 : 3;
    ds.close();
    QStringList &l = ds.selectSql();
    // Ordered another way, the list is no longer the page the name index cut.
    if (&ds == &Query1 && !m_linhaBusca.isEmpty())
        linha(l, 1, m_linhaBusca);
    linha(l, ordem, QStringLiteral("ORDER BY ") + f->fieldName());
    // Turns the direction at every click, also when the column is a different one: a list sorted
    // by name ascending and then clicked on the code comes out by code descending.
    linha(l, ordem + 1, l.at(ordem + 1) == u"ASC" ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    // Opened here without abre, so the lots have to be refreshed by hand just below.
    ds.open();
    if (&ds == &Query1)
        Query1AfterScroll();
}

void TConsultaMatMed::PageControl1Change(int aba)
{
    m_aba = aba;
    // The DEF list is opened on the first visit and then kept, so coming back to the tab does not
    // read it again.
    if (aba == MiniDef && !Query3.active())
        Query3.open();
}

// Gives an empty text while the DEF list is closed or has no rows, so it can be called on any tab.
QString TConsultaMatMed::bula() const
{
    if (!Query3.active() || Query3.isEmpty())
        return {};
    return Query3.fieldByName("BULA").asString();
}

// Without manual tracing it neither reads lots nor signals. Otherwise the old lots are closed
// first, and lotesMudaram is emitted even when no product is current, so that a view can empty
// itself.
void TConsultaMatMed::Query1AfterScroll()
{
    if (!m_rastroManual)
        return;
    LoteValidade.close();
    if (Query1.active() && !Query1.isEmpty()) {
        LoteValidade.setParam(QStringLiteral("numero"), Query1.fieldByName("NUMERO").value());
        LoteValidade.setParam(QStringLiteral("stok"), m_estoque);
        LoteValidade.open();
        const char *titulos[][2] = {{"LOTE", "Lote"}, {"VALIDADE", "Validade"}, {"QTDE", "Qtde"}};
        for (const auto &t : titulos)
            if (Field *f = LoteValidade.findField(t[0]))
                f->setDisplayLabel(QString::fromUtf8(t[1]));
    }
    emit lotesMudaram();
}

void TConsultaMatMed::FormClose()
{
    // Stopped so that the periodic refresh does not go on querying after the list is closed.
    Timer1.stop();
    m_indice.solta();
}

// On any tab but the first the code comes from Query2, since the DEF list has no NUMERO. Nothing
// is returned when that list is closed or empty, or the code is null.
std::optional<qlonglong> TConsultaMatMed::CodigoMM()
{
    Dataset &ds = m_aba == NomeCadastrado ? Query1 : Query2;
    if (!ds.active() || ds.isEmpty())
        return std::nullopt;
    Field &f = ds.fieldByName("NUMERO");
    if (f.isNull())
        return std::nullopt;
    return f.asLargeInt();
}

// Empty when the running stock has no manual tracing, because Query1AfterScroll then leaves the
// lots closed.
QString TConsultaMatMed::LoteValidadeLOTE()
{
    if (!LoteValidade.active() || LoteValidade.isEmpty())
        return {};
    return LoteValidade.fieldByName("LOTE").asString();
}

QVariant TConsultaMatMed::LoteValidadeVALIDADE()
{
    if (!LoteValidade.active() || LoteValidade.isEmpty())
        return {};
    return LoteValidade.fieldByName("VALIDADE").value();
}

// Always reads the product list, even if another tab is showing, and gives nothing when that list
// has no rows.
std::optional<TConsultaMatMed::Razao> TConsultaMatMed::parametrosRazao()
{
    if (!Query1.active() || Query1.isEmpty())
        return std::nullopt;
    Razao r;
    r.produto = Query1.fieldByName("NUMERO").asLargeInt();
    r.nome = Query1.fieldByName("A_NOME").asString().trimmed();
    // The number is appended to a zero: product 57 gives "where numero = 057", which compares as
    // 57.
    r.filtro = QStringLiteral("where numero = 0") + QString::number(r.produto);
    // Capital MM is the month in a Qt date format; small mm would mean minutes.
    r.data1 = w_Data1.toString(QStringLiteral("dd/MM/yyyy"));
    r.data2 = w_Data2.toString(QStringLiteral("dd/MM/yyyy"));
    r.estoque = m_estoque;
    r.titulo = QStringLiteral("Razão de Produtos Estoque ") + QString::number(m_estoque);
    return r;
}

// Neither the type restriction nor ATIVO applies here, so a typed code is found even if the list
// would leave that product out.
std::optional<QVariantMap> TConsultaMatMed::Descreve(Transaction &tr, const QVariant &chave)
{
    return LinhaPorCodigo(tr,
                          QStringLiteral("SELECT NUMERO, A_NOME, CODPUBLICO, ATIVO FROM PRODUTOS WHERE NUMERO = :NUMERO"),
                          QStringLiteral("NUMERO"), chave);
}
