/*
 * Serves many pick-lists from one class, each described by a row of a table: SQL lines, search
 * template, columns and flags. Show() picks the row from the method and Label3, monta() copies its
 * statement into the dataset and opens it, and FormActivate() and busca() later swap the WHERE
 * line of that same dataset. They rewrite it only while Label3 still names the mounted kind. Once
 * the dialog ends, le() reads the chosen value through a second table that maps property names to
 * columns. descreve() uses the same tables to fetch one row by key.
 */
#include "lookups/TConsultaFin.h"

#include "core/FuncoesTexto.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "ui/BuscaIncremental.h"
#include "lookups/ConsultaPorTipos.h"
#include "lookups/DescricaoConsulta.h"

#include <QHash>

namespace {

// Begins with a space because it is glued to the end of a search line. NULL is accepted by name,
// since ATIVO<>'N' alone is not true for it and would drop those rows.
const QString soAtivoFin = QStringLiteral(" AND ((ATIVO<>'N') OR (ATIVO IS NULL))");
// Takes the line after the WHERE, hence the leading AND; accounts without a type pass whatever
// type is asked for.
const QString linhaTipoConta = QStringLiteral("AND ((TIPOCONTA=:TIPOCONTA) OR (TIPOCONTA IS NULL))");
// The subselect finds the heading a row falls under: the nearest lower CONTAS marked LISTAR='S'.
// With '1' and '2' marked, row '1.3' gets "1 - " and the name of '1'. The comparison is strict, so
// '2' itself also gets '1', and a row with no marked one before it gets NULL.
const QString selectNaturezas = QStringLiteral(
    "SELECT CUSTOS, CONTAS, CONTABILX, A_NOME, LISTAR, (select first 1 (c.contas || ' - ' || c.a_nome) from custos c "
    "where contas < custos.contas and listar='S' order by contas desc) as grupo FROM CUSTOS");

// Tells le() how to fetch one property: the column, which of the two datasets holds it, the type
// of the value, and the closing flag handed to LeResultado().
struct ResultadoFin {
    const char *propriedade;
    const char *campo;
    bool query2;
    TipoResultado tipo;
    bool fecha;
};

// Property names are not kind labels: "Contas" here is the CONTAS text of a nature from Query1,
// while the kind labelled "Contas" returns "CodigoConta", the CONTA number from Query2.
const ResultadoFin resultadosFin[] = {
    {"CUSTO", "CUSTOS", false, TipoResultado::Inteiro, false},
    {"Contas", "CONTAS", false, TipoResultado::Texto, false},
    {"Depto", "DEPTO", false, TipoResultado::Inteiro, false},
    {"ATIVIDADEFEDERAL", "CODIGO", false, TipoResultado::Texto, false},
    {"CodigoConta", "CONTA", true, TipoResultado::Inteiro, true},
    {"CodigoUser", "CODIGO", false, TipoResultado::Inteiro, true},
    {"CodigoMM", "CODIGOMM", false, TipoResultado::Inteiro, false},
    {"MN_IBGE", "MN_IBGE", false, TipoResultado::Texto, false},
    {"BrasIndice", "MED_DESC", false, TipoResultado::Texto, false},
    {"Pacote", "PACOTE", false, TipoResultado::Inteiro, false},
    {"Pacote1", "A_PACOTE", false, TipoResultado::Inteiro, false},
    {"CID10", "CID10", false, TipoResultado::Texto, false},
    {"ExternoID", "EXT_NATUREZA_ID", false, TipoResultado::Texto, false},
};

// Matches the exact name, case included, and gives null for an unknown one, which le() and
// escreve() turn into an error and descreve() into no result.
const ResultadoFin *resultadoFin(const QString &propriedade)
{
    for (const ResultadoFin &r : resultadosFin)
        if (propriedade == QLatin1String(r.propriedade))
            return &r;
    return nullptr;
}

// Pairs a show method with a label it may open. A method that serves two kinds has a row for each,
// as ShowCUSTO does for CUSTOS and CUSTOSCONTAS.
struct MetodoFin {
    const char *metodo;
    const char *rotulo;
};

const MetodoFin metodosFin[] = {
    {"ShowUsuario", "Usuário"},     {"ShowMatMed", "MatMed"},
    {"ShowDaih210", "DAIH210"},     {"ShowContas", "Contas"},
    {"ShowDepto", "DEPTO"},         {"ShowATIVIDADEFEDERAL", "ATIVIDADEFEDERAL"},
    {"ShowExternoNatureza", "ExternoNatureza"}, {"ShowKits", "Kits"},
    {"ShowKits1", "Kits1"},         {"ShowBras", "Brasindice"},
    {"ShowCUSTO", "CUSTOS"},        {"ShowCUSTO", "CUSTOSCONTAS"},
    {"ShowCid10", "CID10"},
};

// The kinds, one row each, in the order they are looked up; a variant that restates another row
// is written as that row and what differs.
std::vector<TipoConsultaFin> criaTipos()
{
    // In a row written out in full, index 1 of linhas must be the WHERE line, because activation
    // and search replace it by position. Rows with naturezas also keep index 2 empty for the
    // account-type condition; in the other rows that place holds the ORDER BY. A kind without
    // usaParcial has its operator fixed in the search template, and sempreContem goes with a fixed
    // LIKE.
    const TipoConsultaFin linhas[] = {
        {
            .rotulo = "CUSTOS",
            .variante = "ModalParts",
            .titulo = "Selecione uma Natureza de Operação",
            .naturezas = true,
            .linhas = {selectNaturezas, "WHERE (coalesce(ATIVO,'S')<>'N') AND A_NOME>='A' ", QString(),
                       "ORDER BY CONTAS, A_NOME", "ASC"},
            .ativacao = "WHERE ((ATIVO<>'N') OR (ATIVO IS NULL)) AND UPPER(A_NOME)>='A' ",
            .busca = "WHERE UPPER(A_NOME) {op} {busca}",
            .usaParcial = true,
            .usaSoAtivo = true,
            .ordenavel = true,
            .colunas = {{"CUSTOS", "Cod.", 40}, {"GRUPO", "Grupo", 280}, {"CONTAS", "Classificação"},
                        {"A_NOME", "Descrição", 300}, {"CONTABILX", "Contábil", 80}},
        },
        {
            .rotulo = "CUSTOS",
            .titulo = "Selecione uma Natureza de Operação",
            .naturezas = true,
            .linhas = {"SELECT CUSTOS, CONTAS, A_NOME, CONTABILX FROM CUSTOS",
                       "WHERE ((ATIVO <> 'N') OR (ATIVO IS NULL)) AND A_NOME>='A' ", QString(), "ORDER BY CONTAS, A_NOME",
                       "ASC"},
            .ativacao = "WHERE ((ATIVO<>'N') OR (ATIVO IS NULL)) AND UPPER(A_NOME)>='A' ",
            .busca = "WHERE UPPER(A_NOME) {op} {busca}",
            .usaParcial = true,
            .usaSoAtivo = true,
            .ordenavel = true,
            .colunas = {{"CUSTOS", "Codigo"}, {"CONTAS", "Classificação"}, {"A_NOME", "Descrição", 270},
                        {"CONTABILX", "Contábil", 80}},
        },
        {
            .rotulo = "CUSTOSCONTAS",
            .variante = "ModalParts",
            .base = {.rotulo = "CUSTOS", .variante = "ModalParts"},
        },
        {
            .rotulo = "CUSTOSCONTAS",
            .base = {.rotulo = "CUSTOS"},
        },
        {
            .rotulo = "DEPTO",
            .titulo = "Selecione um Departamento",
            .linhas = {"SELECT DEPTO, A_NOME FROM DEPARTAMENTO",
                       "WHERE (( ATIVO IS NULL ) OR (ATIVO<>'N')) AND A_NOME>='A' ", "ORDER BY A_NOME", "ASC"},
            .ativacaoCompleta = true,
            .busca = "WHERE UPPER(A_NOME) {op} {busca}",
            .usaParcial = true,
            .usaSoAtivo = true,
            .colunas = {{"DEPTO", "Codigo"}, {"A_NOME", "Nome do Departamento"}},
        },
        {
            .rotulo = "ATIVIDADEFEDERAL",
            .variante = "ModalParts",
            .base = {.rotulo = "ATIVIDADEFEDERAL",
                     .difere = [](TipoConsultaFin &t) {
                         // The base row stands further down the table, so the order of the two
                         // does not matter; this function receives the row to adjust and touches
                         // only what differs.
                         t.titulo = "Selecione uma Atividade";
                         // Index 2 is the base's "ORDER BY DESCRICAO"; the "ASC" after it stays
                         // and now applies to CODIGO.
                         t.linhas[2] = "ORDER BY CODIGO";
                         // Column 1 is DESCRICAO, so reordering the base's columns would put this
                         // heading on the wrong one.
                         t.colunas[1].titulo = "Descrição da Atividade";
                     }},
        },
        {
            .rotulo = "ATIVIDADEFEDERAL",
            .titulo = "Selecione uma atividade",
            .linhas = {"SELECT CODIGO, DESCRICAO FROM CNES_EMPRESA", "WHERE DESCRICAO>='A' ", "ORDER BY DESCRICAO", "ASC"},
            .busca = "WHERE UPPER(DESCRICAO) LIKE {busca}",
            .sempreContem = true,
            .colunas = {{"CODIGO", "Codigo"}, {"DESCRICAO", "Nome da atividade"}},
        },
        {
            .rotulo = "Contas",
            .titulo = "Selecione uma Conta",
            .contas = true,
            .linhas = {"SELECT CONTA, A_NOME, A_AGENCIA, A_NOME1, A_SALDO FROM CONTAS",
                       "WHERE A_NOME>='A' AND ((ATIVO='S') OR (ATIVO IS NULL))", "ORDER BY A_NOME"},
            .ativacao = "WHERE UPPER(A_NOME)>='A' AND ((ATIVO='S') OR (ATIVO IS NULL))",
            .busca = "WHERE UPPER(A_NOME) {op} {busca}",
            .usaParcial = true,
            .usaSoAtivo = true,
            .colunas = {{"A_NOME", "Descrição"}, {"CONTA", "Codigo", 30}, {"A_AGENCIA", "Agencia", 100},
                        {"A_NOME1", "Conta-Corrente", 100}, {"A_SALDO", "Saldo", 114}},
        },
        {
            .rotulo = "Usuário",
            .titulo = "Selecione um Usuários",
            .fatura = true,
            .linhas = {"SELECT CODIGO, A_NOME FROM USUARIOS", "WHERE A_NOME>='A' ", "ORDER BY A_NOME"},
            .ativacao = "WHERE UPPER(A_NOME)>='A' ",
            .busca = "WHERE UPPER(A_NOME)>={busca}",
            .ordenavel = true,
            .colunas = {{"CODIGO", "Codigo"}, {"A_NOME", "Nome do Usuário"}},
        },
        {
            .rotulo = "MatMed",
            .titulo = "Selecione um Material/Medicamento",
            .fatura = true,
            .linhas = {"SELECT CODIGOMM, A_NOME, APRESENTA, A_LABO FROM MATMED", "WHERE A_NOME>='A' ", "ORDER BY A_NOME"},
            .ativacao = "WHERE UPPER(A_NOME) >= 'A' ",
            .busca = "WHERE A_NOME>={busca}",
            .ordenavel = true,
            .colunas = {{"A_NOME", "Descrição"}, {"CODIGOMM", "Codigo"}, {"APRESENTA", "Apresentação"},
                        {"A_LABO", "Laboratório"}},
        },
        // Opened without its own show method the material list shows the last purchase price.
        {
            .rotulo = "MatMed",
            .variante = "ModalParts",
            .titulo = "Selecione um Mat/Med",
            .fatura = true,
            .linhas = {"SELECT CODIGOMM, A_NOME, ULTPRECO FROM MATMED", "WHERE A_NOME>='A' ", "ORDER BY A_NOME"},
            .ativacao = "WHERE UPPER(A_NOME) >= 'A' ",
            .busca = "WHERE A_NOME>={busca}",
            .ordenavel = true,
            .colunas = {{"CODIGOMM", "Codigo"}, {"A_NOME", "Descrição"}, {"ULTPRECO", "Ult. Preço"}},
        },
        {
            .rotulo = "DAIH210",
            .titulo = "Selecione um Cod. do Municipio",
            .fatura = true,
            .linhas = {"SELECT * FROM DAIH210", "WHERE MN_NOME>='A' ", "ORDER BY MN_NOME"},
            .ativacao = "WHERE MN_NOME >= 'A' ",
            .busca = "WHERE MN_NOME>={busca}",
            .colunas = {{"MN_NOME", "Descrição"}, {"MN_IBGE", "Codigo"}, {"MN_SIGLA", "UF"}},
        },
        {
            .rotulo = "Brasindice",
            .titulo = "Selecione um Medicamento do Brasindice",
            .fatura = true,
            .linhas = {"SELECT MED_DESC, MED_CODI FROM BRASINDICE1", "WHERE MED_DESC>='A' ", "ORDER BY MED_DESC", "ASC"},
            .ativacao = "WHERE MED_DESC >= 'A' ",
            .busca = "WHERE MED_DESC>={busca}",
            .ordenavel = true,
            .colunas = {{"MED_DESC", "Descrição"}, {"MED_CODI", "Codigo"}},
        },
        {
            .rotulo = "Kits",
            .titulo = "Selecione um Kit",
            .fatura = true,
            .linhas = {"SELECT PACOTE, NOME FROM Pacote1", "WHERE NOME>='A' ", "ORDER BY NOME", "ASC"},
            .ativacao = "WHERE UPPER(NOME) >= 'A' ",
            .busca = "WHERE NOME>={busca}",
            .ordenavel = true,
            .colunas = {{"NOME", "Descrição"}, {"PACOTE", "Codigo"}},
        },
        {
            .rotulo = "Kits1",
            .titulo = "Selecione um Acerto/Convênio",
            .fatura = true,
            .linhas = {"SELECT A_PACOTE, A_NOME FROM PacPlan", "WHERE A_NOME>='A' ", "ORDER BY A_NOME", "ASC"},
            .ativacao = "WHERE UPPER(A_NOME) >= 'A' ",
            .busca = "WHERE A_NOME>={busca}",
            .ordenavel = true,
            .colunas = {{"A_NOME", "Descrição"}, {"A_PACOTE", "Codigo"}},
        },
        {
            .rotulo = "CID10",
            .titulo = "Selecione um Cid-10",
            .fatura = true,
            .linhas = {"SELECT CID10, DESCR, RESTRSEXO from CID", "WHERE DESCR >='A' ", "ORDER BY DESCR", "ASC"},
            .ativacao = "WHERE DESCR >= 'A' ",
            .busca = "WHERE upper(DESCR)>={busca}",
            .ordenavel = true,
            .colunas = {{"CID10", "Codigo"}, {"DESCR", "Descrição"}, {"RESTRSEXO", "Rest. a Sexo"}},
        },
        {
            .rotulo = "Brasindice",
            .variante = "ModalParts",
            .base = {.rotulo = "Brasindice",
                     .difere = [](TipoConsultaFin &t) {
                         // Statement, search and columns remain those of the plain Brasindice row.
                         t.titulo = "Selecione Medicamento do Brasindice";
                     }},
        },
        {
            .rotulo = "Kits",
            .variante = "ModalParts",
            .base = {.rotulo = "Kits",
                     .difere = [](TipoConsultaFin &t) {
                         // The whole column list is replaced to put the code before the name; the
                         // SELECT is untouched, so the fields named here must be among those it
                         // returns.
                         t.colunas = {{"PACOTE", "Codigo"}, {"NOME", "Descrição do Kit"}};
                     }},
        },
        {
            .rotulo = "Kits1",
            .variante = "ModalParts",
            .base = {.rotulo = "Kits1",
                     .difere = [](TipoConsultaFin &t) {
                         // Again code first, with both fields coming from the base's SELECT on
                         // PacPlan.
                         t.colunas = {{"A_PACOTE", "Codigo"}, {"A_NOME", "Descrição"}};
                     }},
        },
        {
            .rotulo = "CID10",
            .variante = "ModalParts",
            .base = {.rotulo = "CID10",
                     .difere = [](TipoConsultaFin &t) {
                         t.titulo = "Selecione um CID-10";
                         // Here the description moves ahead of the code, the reverse of the plain
                         // CID10 row.
                         t.colunas = {{"DESCR", "Descrição"}, {"CID10", "Codigo"}, {"RESTRSEXO", "Rest. a Sexo"}};
                     }},
        },
        {
            .rotulo = "ExternoNatureza",
            .titulo = "Selecione uma Natureza de Operação",
            .linhas = {"SELECT a.EXT_NATUREZA_ID, a.DESCRICAO, a.TIPO FROM EXT_NATUREZA a", "WHERE DESCRICAO>='A' ",
                       "ORDER BY DESCRICAO", "ASC"},
            .busca = "WHERE UPPER(DESCRICAO)>={busca}",
            .colunas = {{"DESCRICAO", "Descrição", 450}, {"TIPO", "Tipo"}},
        },
    };
    // Fills in the rows that name a base: CUSTOSCONTAS with "ModalParts" ends up with the
    // statement, columns and flags of CUSTOS with "ModalParts" under its own label.
    return VariantesResolvidas<TipoConsultaFin>({std::begin(linhas), std::end(linhas)});
}

} // namespace

// The financial transaction may be null. The datasets are then built on TransFatura, merely to
// have a transaction; transacao() still refuses the financial kinds, so none of their statements
// is mounted on it.
TConsultaFin::TConsultaFin(Transaction *TransFinanceiro, Transaction &TransFatura, QObject *parent)
    : ConsultaIncremental(TransFinanceiro ? *TransFinanceiro : TransFatura, IntervaloTimer, parent),
      Query2(TransFinanceiro ? *TransFinanceiro : TransFatura), m_transFinanceiro(TransFinanceiro),
      m_transFatura(TransFatura)
{
    Query2.setReadOnly(true);
}

TConsultaFin::~TConsultaFin() = default;

const std::vector<TipoConsultaFin> &TConsultaFin::tipos()
{
    // Built at the first call and constant from then on, so pointers to its elements stay valid.
    // m_tipo holds such a pointer, and the comparisons of t with m_tipo depend on it.
    static const std::vector<TipoConsultaFin> t = criaTipos();
    return t;
}

const TipoConsultaFin *TConsultaFin::tipo(const QString &rotulo, const QString &variante)
{
    return TipoDoRotulo(tipos(), rotulo, variante);
}

// Gives the property that le() reads for a kind. Both nature kinds share "CUSTO"; an unknown label
// gives an empty name, for which resultadoFin() finds nothing.
QString TConsultaFin::propriedadeDoTipo(const QString &rotulo)
{
    static const QHash<QString, QString> p{
        {"CUSTOS", "CUSTO"},         {"CUSTOSCONTAS", "CUSTO"},  {"DEPTO", "Depto"},
        {"ATIVIDADEFEDERAL", "ATIVIDADEFEDERAL"}, {"Contas", "CodigoConta"}, {"Usuário", "CodigoUser"},
        {"MatMed", "CodigoMM"},      {"DAIH210", "MN_IBGE"},     {"Brasindice", "BrasIndice"},
        {"Kits", "Pacote"},          {"Kits1", "Pacote1"},       {"CID10", "CID10"},
        {"ExternoNatureza", "ExternoID"},
    };
    return p.value(rotulo);
}

// Fits Show(), where "ShowModalParts" mounts nothing for "Contas" and that kind has to come
// through its own method.
QString TConsultaFin::metodoDoTipo(const QString &rotulo)
{
    return rotulo == QLatin1String("Contas") ? QStringLiteral("ShowContas") : QStringLiteral("ShowModalParts");
}

Transaction &TConsultaFin::transacao(const TipoConsultaFin &tipo)
{
    // Invoice kinds are settled first, so they keep working when no financial database is
    // configured.
    if (tipo.fatura)
        return m_transFatura;
    if (!m_transFinanceiro)
        throw DataError(QStringLiteral("O banco de dados financeiro não está configurado"));
    return *m_transFinanceiro;
}

const TipoConsultaFin *TConsultaFin::tipoDoRotulo() const
{
    // The mounted row is preferred because a label can have two variants: after CUSTOS is mounted
    // as "ModalParts", a search by label alone would lose which variant is open. When Label3 has
    // changed since, the result differs from m_tipo, and callers use that to leave the statement
    // alone.
    if (m_tipo && m_tipo->rotulo == Label3)
        return m_tipo;
    return tipo(Label3);
}

int TConsultaFin::Show(const QString &metodo)
{
    const TipoConsultaFin *t = nullptr;
    // The general method takes the "ModalParts" variant of the label. The others mount a kind only
    // when method and label are paired in metodosFin: "ShowCUSTO" with "CUSTOSCONTAS" is accepted,
    // "ShowCUSTO" with "DEPTO" is not.
    if (metodo == QLatin1String("ShowModalParts")) {
        if (Label3 != QLatin1String("Contas"))
            t = tipo(Label3, QStringLiteral("ModalParts"));
    } else {
        // Labels are decoded as UTF-8 because "Usuário" has an accent; the method names are plain
        // ASCII.
        for (const MetodoFin &m : metodosFin)
            if (metodo == QLatin1String(m.metodo) && Label3 == QString::fromUtf8(m.rotulo))
                t = tipo(Label3);
        if (metodo == QLatin1String("ShowDaih210"))
            m_maiusculas = true;
    }
    // Without a match nothing is mounted, and the dialog runs on whatever the datasets already
    // hold.
    if (t)
        monta(*t);
    return exibeModal ? exibeModal() : 0;
}

void TConsultaFin::escreveLinhaTipo(const TipoConsultaFin &tipo, QStringList &linhas) const
{
    // For the other kinds index 2 is the ORDER BY line, which must not be overwritten.
    if (!tipo.naturezas)
        return;
    while (linhas.size() <= 2)
        linhas << QString();
    // Written even when no account type is given, so that an empty line removes the condition left
    // by an earlier showing.
    linhas[2] = wTipoContaContabil.trimmed().isEmpty() ? QString() : linhaTipoConta;
}

void TConsultaFin::abre(Dataset &ds)
{
    // Both values are handed over at each opening, though a statement may use one of them or
    // neither.
    AbreLista(ds, {{QStringLiteral("BUSCA"), m_valorBusca}, {QStringLiteral("TIPOCONTA"), wTipoContaContabil}});
}

void TConsultaFin::monta(const TipoConsultaFin &tipo)
{
    // Announced before title, columns and dataset change; montado() follows once the new list is
    // open, so its receivers can already read the rows.
    emit montando();
    m_tipo = &tipo;
    m_titulo = tipo.titulo;
    m_colunas = tipo.colunas;
    Dataset &ds = *grade();
    // A copy, since the account-type line depends on this showing and the table of kinds is shared
    // and constant.
    QStringList linhas = tipo.linhas;
    escreveLinhaTipo(tipo, linhas);
    PreparaLista(ds, transacao(tipo), linhas);
    // The statement just prepared is the unsearched list, so the value of an earlier search is
    // dropped before opening.
    m_valorBusca.clear();
    abre(ds);
    emit montado();
}

void TConsultaFin::FormActivate()
{
    m_texto.clear();
    emit textoBuscaDefinido(QString());
    const TipoConsultaFin *t = tipoDoRotulo();
    Dataset &ds = *grade();
    // With no statement mounted there is nothing to reopen, but the timer below is started all the
    // same.
    if (!ds.selectSql().join(QString()).trimmed().isEmpty()) {
        ds.close();
        // If Label3 no longer names the mounted kind, the list is reopened with its statement as
        // it stands.
        if (t && t == m_tipo) {
            QStringList &linhas = ds.selectSql();
            // DEPTO restores all its lines. The other kinds replace just the WHERE line, so an
            // order chosen by clicking a column title survives, and a kind without an activation
            // line keeps the one it has.
            if (t->ativacaoCompleta)
                linhas = t->linhas;
            else if (!t->ativacao.isEmpty() && linhas.size() > 1)
                linhas[1] = t->ativacao;
            // Repeated here because the caller may have set another account type since the list
            // was mounted, and restoring all the lines would also wipe it.
            escreveLinhaTipo(*t, linhas);
            m_valorBusca.clear();
        }
        abre(ds);
    }
    // Comes after the signal above, so an echo of the cleared text through w_BuscaChange() leaves
    // no search waiting.
    ContaTicks = 0;
    BuscaAlterada = false;
    Timer1.start();
}

void TConsultaFin::w_BuscaChange(const QString &texto)
{
    m_texto = texto;
    // Each change starts the count again, so the search waits for a pause. Empty text raises the
    // flag as well, but Timer1Timer() does not search until there is text, and the rows on show
    // stay.
    ContaTicks = 0;
    BuscaAlterada = true;
}

bool TConsultaFin::w_BuscaKeyPress(QChar tecla)
{
    return TeclaNaBusca(tecla, ContaTicks, BuscaAlterada, TicksAteBuscar, true);
}

// Builds the WHERE line and its value without touching the dataset. For CUSTOS and the text "LUZ",
// a partial search gives LIKE with the value "%LUZ%"; otherwise it gives >= with "LUZ", which
// lists the names from there on.
TConsultaFin::Busca TConsultaFin::montaBusca(const TipoConsultaFin &tipo, const QString &texto, bool parcial,
                                             bool soAtivo)
{
    Busca b;
    if (texto.isEmpty())
        return b;
    b.executa = true;
    // The cut comes before the percent signs are added, so a LIKE value can be two characters
    // longer than TamanhoMaximoBusca.
    const QString t = SemBrancosNoFim(TiraCaracteresEspeciais(texto)).left(TamanhoMaximoBusca);
    // The partial option counts only for kinds that declare it. The templates of the rest compare
    // with a fixed >=, where percent signs would be taken as ordinary characters.
    const bool contem = tipo.sempreContem || (tipo.usaParcial && parcial);
    b.linha = AplicaModeloBusca(tipo.busca, contem ? QStringLiteral("LIKE") : QStringLiteral(">="));
    // A search line replaces the whole WHERE, including the condition on ATIVO from mounting or
    // activation, so the condition is added again here when asked for.
    if (tipo.usaSoAtivo && soAtivo)
        b.linha += soAtivoFin;
    b.valor = contem ? u'%' + t + u'%' : t;
    return b;
}

void TConsultaFin::Timer1Timer()
{
    ++ContaTicks;
    // With the count back at zero after a change, the search falls on tick TicksAteBuscar + 1.
    if (ContaTicks > TicksAteBuscar && BuscaAlterada && !m_texto.isEmpty())
        busca();
}

void TConsultaFin::busca()
{
    const TipoConsultaFin *t = tipoDoRotulo();
    Dataset &ds = *grade();
    ExecutaBusca(ContaTicks, BuscaAlterada, &ds, [&] {
        ds.close();
        // The line is rewritten only for the mounted kind and only if the statement has a WHERE
        // line to replace; in other cases the list is reopened with its previous line and value.
        if (t && t == m_tipo && ds.selectSql().size() > 1) {
            const Busca b = montaBusca(*t, m_texto, BuscaParcial, SoAtivo);
            ds.selectSql()[1] = b.linha;
            m_valorBusca = b.valor;
        }
        abre(ds);
    });
}

void TConsultaFin::w_BuscaKeyDown(bool paraCima)
{
    // When the move yields no text, no signal is sent and the search box keeps what it has.
    if (const auto texto = TextoAposMover(*grade(), paraCima))
        emit textoBuscaDefinido(*texto);
}

void TConsultaFin::DBGrid1TitleClick(const QString &campo)
{
    const TipoConsultaFin *t = tipoDoRotulo();
    // The accounts list is not sorted by title, and the rest of this method works on Query1
    // directly instead of grade().
    if (m_tipo && m_tipo->contas)
        return;
    Field *f = Query1.findField(campo);
    Query1.close();
    // Only a field that comes from the statement can be named in ORDER BY, which rules out
    // calculated ones. A click that fails any of these tests still reopens the list, in its
    // present order.
    if (t && t == m_tipo && t->ordenavel && f && f->kind() == Field::Kind::Data) {
        for (QString &l : Query1.selectSql())
            if (l.startsWith(QLatin1String("ORDER BY"))) {
                // Replaces the complete sort line, so "ORDER BY CONTAS, A_NOME" becomes "ORDER BY
                // CONTABILX" after a click on that title; a separate "ASC" line stays. The WHERE
                // line and m_valorBusca are kept, so a search in force remains.
                l = QStringLiteral("ORDER BY ") + f->fieldName();
                break;
            }
    }
    abre(Query1);
}

void TConsultaFin::FormClose()
{
    Timer1.stop();
    // The account type is the caller's for one showing: a later natures lookup opened from
    // another screen must not inherit it.
    wTipoContaContabil.clear();
}

bool TConsultaFin::linhaEmNegrito(int linha)
{
    Dataset &ds = *grade();
    if (!ds.active() || linha < 0 || linha >= ds.rowCount())
        return false;
    // Among the kinds in the table only the "ModalParts" natures select LISTAR, so findField()
    // gives null for the others and their rows are not bold. The rows marked "S" are the headings
    // the GRUPO column refers to.
    Field *f = ds.findField("LISTAR");
    return f && ds.valueAt(linha, *f).toString() == QLatin1String("S");
}

// Turns a property name into a value of the current row: "CUSTO" reads CUSTOS from Query1 as an
// integer, "CodigoConta" reads CONTA from Query2. For a property with the closing flag, read it
// once and keep the value.
QVariant TConsultaFin::le(const QString &propriedade)
{
    const ResultadoFin *r = resultadoFin(propriedade);
    if (!r)
        throw DataError(QStringLiteral("Propriedade desconhecida: %1").arg(propriedade));
    return LeResultado(r->query2 ? Query2 : Query1, QString::fromLatin1(r->campo), r->tipo, r->fecha);
}

void TConsultaFin::escreve(const QString &propriedade, const QVariant &valor)
{
    const ResultadoFin *r = resultadoFin(propriedade);
    if (!r)
        throw DataError(QStringLiteral("Propriedade desconhecida: %1").arg(propriedade));
    // CID10 is the one property that acts on writing: it moves an open list to the row with that
    // code. The other known names are accepted without effect, and an unknown one has already
    // thrown.
    if (propriedade == QLatin1String("CID10") && Query1.active() && Query1.findField("CID10"))
        Query1.locate(QStringLiteral("CID10"), valor);
}

// Adds its own WHERE to a bare SELECT and reads one row; TConsultaConvenio::Descreve() uses it
// too. The column becomes part of the SQL text, so callers must pass the name of a real column,
// whereas the key is bound as a parameter. A blank key gives no result without running a query.
std::optional<QVariantMap> TConsultaFin::descreveLinha(Transaction &tr, const QString &select, const QString &coluna,
                                                       const QVariant &chave)
{
    if (!chave.isValid() || chave.toString().trimmed().isEmpty())
        return std::nullopt;
    Query q(tr);
    q.sql() = QStringList{select, QStringLiteral("WHERE ") + coluna + QStringLiteral(" = :CHAVE")};
    q.setParam(QStringLiteral("CHAVE"), chave);
    if (!AbreDescricao(q))
        return std::nullopt;
    return LinhaDescrita(q);
}

std::optional<QVariantMap> TConsultaFin::descreve(const QString &rotulo, const QVariant &chave, const QString &campo)
{
    // The row as the list the screens open shows it.
    const bool modal = metodoDoTipo(rotulo) == QLatin1String("ShowModalParts");
    // Uses the same variant Show() would mount, so the described fields are those of the list the
    // user picks from.
    const TipoConsultaFin *t = tipo(rotulo, modal ? QStringLiteral("ModalParts") : QString());
    const ResultadoFin *r = resultadoFin(propriedadeDoTipo(rotulo));
    if (!t || !r)
        return std::nullopt;
    // GRUPO is passed separately because in the natures list it is the alias of a subselect, which
    // a WHERE clause cannot name.
    const QString coluna =
        ColunaDaChave(rotulo, QString::fromLatin1(r->campo), campo, t->colunas, QStringLiteral("GRUPO"));
    // Only the SELECT line is used, without the list's WHERE, so an inactive row that an old
    // record refers to is still described.
    return descreveLinha(transacao(*t), t->linhas.value(0), coluna, chave);
}
