/*
 * Lists the small registers of the stock database from a table of kinds, each holding its own SQL
 * lines, search template and result column. The caller sets Label3 and calls Show, which finds the
 * kind, loads its lines into Query1, opens it and runs exibeModal. While the dialog is up, typing
 * only records the text and restarts a tick count; Timer1Timer later swaps the WHERE line and
 * reopens through abre, which binds the parameters. The chosen row is then read with le, which
 * depends on Query1 still being open on that row.
 */
#include "lookups/TConsultaZelva.h"

#include "core/TDados.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "ui/BuscaIncremental.h"
#include "lookups/DescricaoConsulta.h"

namespace {

// The position of the SQL lines matters: index 2 is the WHERE line, and a search overwrites it
// whole. A condition that must survive a search therefore sits on a later line or is repeated in
// the template.
std::vector<TipoConsultaZelva> criaTipos()
{
    std::vector<TipoConsultaZelva> t;
    t.push_back({"SUBSTANCIAS", "ShowSUBSTANCIAS", true, "Selecione uma Substancia", "Selecione uma Substância",
                 {"SELECT FIRST 18 SUB_CODIX, SUB_DESC", "FROM SUBSTANCIAS", "WHERE SUB_DESC >='A'", "ORDER BY SUB_DESC",
                  "ASC"},
                 "WHERE SUB_DESC >= {busca}", true,
                 {{"SUB_CODIX", "Codigo"}, {"SUB_DESC", "Nome do Principio Ativo"}},
                 {{"SUB_CODIX", "Codigo"}, {"SUB_DESC", "Nome da Substancia"}}, "SUB_CODIX", "SUB_CODIX",
                 "SUBSTANCIAS"});
    t.push_back({"Grupo", "ShowGrupo", true, "Selecione uma Grupo", {},
                 {"SELECT FIRST 18 A_GRUPO, A_NOME", "FROM GRUPO1", "WHERE A_NOME >='A'", "ORDER BY A_NOME", "ASC"},
                 "WHERE A_NOME >= {busca}", false, {{"A_GRUPO", "Codigo"}, {"A_NOME", "Nome do Grupo"}}, {}, "Grupo",
                 "A_GRUPO", "GRUPO1"});
    t.push_back({"Grupo1", "ShowGrupo1", true, "Selecione uma Sub-Grupo", "Selecione uma Grupo",
                 {"SELECT FIRST 18 CODIGOANT, A_NOME", "FROM GRUPO2", "WHERE A_NOME >='A'", " AND A_VINCULO = :GRUPO",
                  "ORDER BY A_NOME", "ASC"},
                 "WHERE A_NOME >= {busca}", false, {{"CODIGOANT", "Codigo"}, {"A_NOME", "Nome do Sub-Grupo"}}, {},
                 "Grupo1", "CODIGOANT", "GRUPO2"});
    t.push_back({"CCUSTO", "ShowCCusto", true, "Selecione um Centro de Custo", {},
                 {"SELECT FIRST 18 CCUSTO, A_NOME", "FROM CCUSTO", "WHERE A_NOME>='A' AND ATIVO<>'N'", "ORDER BY A_NOME",
                  "ASC"},
                 "WHERE ((ATIVO IS NULL ) OR (ATIVO='S')) AND UPPER( A_NOME )>={busca}", true,
                 {{"CCUSTO", "Codigo"}, {"A_NOME", "Descrição"}}, {}, "CCUSTO", "CCUSTO", "CCUSTO"});
    // Has no show method of its own, so callers reach it with ShowModalParts. The label is
    // "MEDIDAS" but the result property is "Medidas", and both are compared with case.
    t.push_back({"MEDIDAS", {}, true, "Selecione uma Medida", {},
                 {"SELECT FIRST 18 NOME, FATOR, UNIDADE", "FROM MEDIDAS", "WHERE NOME>='A'", "ORDER by NOME", "ASC"},
                 "WHERE UPPER( NOME ) >= {busca}", false,
                 {{"NOME", "Descrição"}, {"FATOR", "Fator"}, {"UNIDADE", "Cód.Medida"}}, {}, "Medidas", "UNIDADE",
                 "MEDIDAS"});
    // Stok = :STOK is on the WHERE line and again in the template, which keeps the list to one
    // stock before and after a search.
    t.push_back({"LocalizaProd", "ShowLocalizaProd", true, "Selecione a Localização do Produto", {},
                 {"SELECT FIRST 18 SEQUENCIA, RESUMO, DESCRICAO ", "FROM LOCALIZAPROD",
                  "WHERE RESUMO >= 'A' AND Stok = :STOK", "ORDER BY RESUMO", "ASC"},
                 "WHERE UPPER( Resumo ) >= {busca} AND Stok = :STOK", false,
                 {{"SEQUENCIA", "Codigo"}, {"RESUMO", "Resumo"}, {"DESCRICAO", "Descrição"}}, {}, "LocalizaProd",
                 "SEQUENCIA", "LOCALIZAPROD"});
    // ShowModalParts does not build this kind; only ShowProdPadrao does.
    t.push_back({"ProdutoPadrao", "ShowProdPadrao", false, "Selecione uma Produto Padrão", {},
                 {"SELECT FIRST 18 a.NUMERO, a.A_NOME", "FROM PRODUTOS a", "WHERE a.A_NOME >= 'A'",
                  "AND (a.ATIVO = 'S') AND (a.PADRAO = 'S')", "ORDER BY a.A_NOME", "ASC"},
                 "WHERE UPPER( a.A_NOME ) >= {busca}", false,
                 {{"NUMERO", "Codigo"}, {"A_NOME", "Produto Padronizado"}}, {}, "ProdutoPadrao", "NUMERO",
                 "PRODUTOS"});
    return t;
}

} // namespace

// Built once, on the first call, and never changed afterwards, so the pointers handed out by
// tipo() and kept in m_tipo stay valid.
const std::vector<TipoConsultaZelva> &TConsultaZelva::tipos()
{
    static const std::vector<TipoConsultaZelva> t = criaTipos();
    return t;
}

// The match is exact, including case: "Grupo" and "Grupo1" are different kinds. Returns null for
// an unknown label, which callers must check.
const TipoConsultaZelva *TConsultaZelva::tipo(const QString &rotulo)
{
    for (const TipoConsultaZelva &t : tipos())
        if (t.rotulo == rotulo)
            return &t;
    return nullptr;
}

TConsultaZelva::TConsultaZelva(Transaction &TransZelva, TDados *dados, QObject *parent)
    : ConsultaIncremental(TransZelva, IntervaloTimer, parent), m_dados(dados)
{
}

// Supplies a parameter by name, ignoring case. A stock number that does not parse gives an empty
// value, as does an unknown name: " 3 " binds 3, "3a" binds nothing. For the group, the caller's
// Grupo wins; if it is invalid or blank, the current row of the data module's group list is used,
// provided that list is open and has rows.
QVariant TConsultaZelva::valorParametro(const QString &nome) const
{
    const QString n = nome.toUpper();
    if (n == u"BUSCA")
        return m_busca;
    if (n == u"STOK") {
        bool ok = false;
        const int s = NumEstoque.trimmed().toInt(&ok);
        return ok ? QVariant(s) : QVariant();
    }
    if (n == u"GRUPO") {
        if (Grupo.isValid() && !Grupo.toString().trimmed().isEmpty())
            return Grupo;
        if (m_dados) {
            Dataset &g = m_dados->Grupo1();
            if (g.active() && !g.isEmpty())
                if (Field *f = g.findField("A_GRUPO"))
                    return f->value();
        }
    }
    return {};
}

void TConsultaZelva::abre(const QVariant &busca)
{
    // Stored before the loop because valorParametro reads m_busca for the BUSCA parameter. An
    // invalid value stays invalid, which is how the opening list is requested.
    m_busca = busca.isValid() ? QVariant(busca.toString().left(TamanhoMaximoBusca)) : QVariant();
    Query1.close();
    for (int i = 0; i < Query1.params().count(); ++i) {
        Param &p = Query1.params().at(i);
        p.setValue(valorParametro(p.name()));
    }
    Query1.open();
}

// Builds only when the label's kind accepts the method: "ShowGrupo" works with the label "Grupo"
// but not with "CCUSTO". On a mismatch the columns stay cleared, yet montado is still emitted and
// the dialog still runs. Returns 0 when exibeModal is not set.
int TConsultaZelva::Show(const QString &metodo)
{
    const bool modalParts = metodo == u"ShowModalParts";
    emit montando();
    m_colunas.clear();
    const TipoConsultaZelva *t = tipo(Label3);
    if (t && (modalParts ? t->modalParts : t->metodo == metodo))
        monta(*t, modalParts);
    emit montado();
    return exibeModal ? exibeModal() : 0;
}

void TConsultaZelva::monta(const TipoConsultaZelva &t, bool modalParts)
{
    m_tipo = &t;
    m_titulo = modalParts && !t.tituloModalParts.isEmpty() ? t.tituloModalParts : t.titulo;
    m_colunas = modalParts && !t.colunasModalParts.isEmpty() ? t.colunasModalParts : t.colunas;
    Query1.close();
    Query1.selectSql() = t.linhas;
    abre({});
    // The captions are applied after abre, when Query1 has been opened with this kind's fields.
    for (const ColunaConsulta &col : m_colunas)
        if (Field *f = Query1.findField(col.campo))
            f->setDisplayLabel(col.titulo);
}

// The start text is used once: it is announced, recorded as a change so that the timer searches
// for it, and cleared so the next activation starts blank. Reloading the kind's lines also
// discards the WHERE line of an earlier search and any order set by a title click.
void TConsultaZelva::FormActivate()
{
    Timer1.start();
    ContaTicks = 0;
    BuscaAlterada = false;
    if (!texto.isEmpty()) {
        emit textoBuscaDefinido(texto);
        // Must follow the reset of BuscaAlterada above, since it sets the flag again.
        w_BuscaChange(texto);
        texto.clear();
    } else {
        emit textoBuscaDefinido(QString());
        m_texto.clear();
    }
    // A label of no kind keeps the previous lines.
    if (const TipoConsultaZelva *t = tipo(Label3)) {
        m_tipo = t;
        Query1.close();
        Query1.selectSql() = t->linhas;
    }
    if (!Query1.selectSql().join(QString()).trimmed().isEmpty())
        abre({});
}

void TConsultaZelva::w_BuscaChange(const QString &t)
{
    m_texto = t;
    ContaTicks = 0;
    BuscaAlterada = true;
}

bool TConsultaZelva::w_BuscaKeyPress(QChar tecla)
{
    return TeclaNaBusca(tecla, ContaTicks, BuscaAlterada, TicksAteBuscar);
}

void TConsultaZelva::Timer1Timer()
{
    if (!TickDaBusca(ContaTicks, TicksAteBuscar, BuscaAlterada, m_texto))
        return;
    const TipoConsultaZelva *t = tipo(Label3);
    const QString semFinal = SemBrancosNoFim(m_texto);
    ExecutaBusca(ContaTicks, BuscaAlterada, &Query1, [&] {
        if (t) {
            Query1.close();
            QStringList &l = Query1.selectSql();
            // Pads the list so that index 2 exists before it is assigned.
            while (l.size() <= 2)
                l << QString();
            // Only this line changes, so an order chosen by a title click survives the search. The
            // templates of these kinds already spell out ">=".
            l[2] = AplicaModeloBusca(t->busca, QStringLiteral(">="));
        }
        abre(semFinal);
    });
}

void TConsultaZelva::w_BuscaKeyDown(bool paraCima)
{
    if (!MoveNaLista(Query1, paraCima))
        return;
    // Copies the second column of the new row into the box and records it as typed text; a result
    // with a single column leaves the box alone.
    if (Query1.fieldCount() > 1) {
        const QString t = Query1.field(1).asString();
        emit textoBuscaDefinido(t);
        w_BuscaChange(t);
    }
}

// Rewrites the ORDER BY line to the clicked column, ascending, for kinds with ordena set. Other
// kinds are just reopened. The parameters are not bound again here.
void TConsultaZelva::DBGrid1TitleClick(const QString &campo)
{
    const TipoConsultaZelva *t = tipo(Label3);
    Field *f = Query1.findField(campo);
    Query1.close();
    if (t && t->ordena && f) {
        QStringList &l = Query1.selectSql();
        for (QString &linha : l)
            if (linha.startsWith(QLatin1String("ORDER BY"), Qt::CaseInsensitive))
                linha = QStringLiteral("ORDER BY ") + f->fieldName();
        for (QString &linha : l)
            if (linha == u"DESC")
                linha = QStringLiteral("ASC");
    }
    Query1.open();
}

void TConsultaZelva::FormClose()
{
    Timer1.stop();
}

// Finds the kind by its result property rather than by Label3, so "ProdutoPadrao" reads NUMERO.
// Gives nothing when the list is closed or empty, the column is absent or null, or the value is
// not a whole number.
std::optional<qlonglong> TConsultaZelva::le(const QString &propriedade)
{
    const TipoConsultaZelva *t = nullptr;
    for (const TipoConsultaZelva &k : tipos())
        if (k.propriedade == propriedade)
            t = &k;
    if (!t || !Query1.active() || Query1.isEmpty())
        return std::nullopt;
    Field *f = Query1.findField(t->campo);
    if (!f || f->isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = f->asString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

std::optional<QVariantMap> TConsultaZelva::descreve(const QString &rotulo, const QVariant &chave)
{
    const TipoConsultaZelva *t = tipo(rotulo);
    bool ok = false;
    const qlonglong n = chave.toString().trimmed().toLongLong(&ok);
    if (!t || !ok)
        return std::nullopt;
    // A separate query on the same transaction leaves Query1 and its current row untouched. For
    // CCUSTO the text becomes SELECT CCUSTO, A_NOME FROM CCUSTO WHERE CCUSTO = :CHAVE, with the
    // key bound as a number.
    Query q(Query1.transaction());
    QStringList campos;
    for (const ColunaConsulta &col : t->colunas)
        campos << col.campo;
    q.setSql(QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + t->tabela
             + QStringLiteral(" WHERE ") + t->campo + QStringLiteral(" = :CHAVE"));
    q.setParam(QStringLiteral("CHAVE"), n);
    q.open();
    return LinhaDescrita(q);
}
