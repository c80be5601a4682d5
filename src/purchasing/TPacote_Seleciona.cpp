/*
 * Fills a list of rows that can be ticked and turns the ticked ones into a list of codes. Ativa
 * takes the plan and CONVENIO from the current account, decides whether kits are restricted, and
 * loads suppliers, services or the services of the selectable kits according to Tipo_Pesquisa,
 * plus the list of kits. EscolhePacote reloads the rows for a single kit using what Ativa worked
 * out, so Ativa must run first. Each load replaces the rows together with their ticks, and OK
 * collects the codes into Lista_PK.
 */
#include "purchasing/TPacote_Seleciona.h"

#include "core/FuncoesTexto.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/Query.h"

namespace {

// FORNECEDOR is selected twice, as "Cód." and under its own name; the second is the one Ativa
// names as the code column.
const QString kFornecedores = QStringLiteral(
    "SELECT DISTINCT cast('' as varchar(1)) as \"Selecione\", a.FORNECEDOR \"Cód.\", a.NOME \"Descrição\", "
    "a.TIPO \"Tipo\", coalesce(a.CGC,a.CPF) \"CNPJ/CPF\", a.FORNECEDOR FROM CADASTRO a "
    "WHERE (coalesce(a.ATIVO,'S')='S') ORDER BY a.NOME");

const QString kServicos = QStringLiteral(
    "SELECT DISTINCT cast('' as varchar(1)) as \"Selecione\", a.A_CODAMB \"Cód.\", a.A_NOME\"Descrição\", "
    "a.LAB\"MNM\" FROM SERVICOS a WHERE (a.LAB is not null) ORDER BY a.A_NOME");

bool marcado(const QVariant &v)
{
    // "S", "s" and " s " count as ticked; null and other texts do not.
    return v.toString().trimmed().compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;
}

} // namespace

TPacote_Seleciona::TPacote_Seleciona(TDados &dados) : m_dados(dados) {}

QString TPacote_Seleciona::restricaoDoConvenio(QVariantMap &params) const
{
    if (!m_restricao)
        return {};
    // The parameter and the condition that uses it are added together, so the SQL never names
    // :CONVENIO without a value. The query it is appended to must select from PACOTE1. With a null
    // CONVENIO the comparison matches no kit.
    params.insert(QStringLiteral("CONVENIO"), m_convenio);
    return QStringLiteral(" AND (SELECT FIRST 1 CONVENIO FROM PACOTE3 WHERE PACOTE1.PACOTE=PACOTE3.PACOTE) = :CONVENIO");
}

// A service can stand in several lines of the kits: it is listed once, where it first appears.
QString TPacote_Seleciona::sqlServicosDosPacotes(QVariantMap &params, const QVariant &pacote) const
{
    QString sql = QStringLiteral(
        "SELECT cast(' ' as varchar(1)) as Selecione, CODIGO, MNM, NOME FROM (\n"
        "SELECT servicos.gruposus||servicos.A_CODAMB as CODIGO, servicos.LAB as MNM, servicos.A_NOME as NOME,\n"
        " MIN(pacote3.indice) AS ORDEM\n"
        "from pacote1 inner join pacote3 ON (pacote1.pacote=pacote3.pacote)\n"
        " left join servicos ON (pacote3.CODIGOSERV=Servicos.CODIGOSERV)\n"
        "where pacote1.grupo = 'Selecionáveis' AND Pacote1.ATIVO='S' ");
    // Plan 2 leaves out services with TIPOPROC 'E', and plan 3 or above keeps only those; a null
    // TIPOPROC passes both. Plans 0 and 1 add no filter.
    if (m_plano == 2)
        sql += QStringLiteral(" AND (TIPOPROC IS NULL OR TIPOPROC<>'E')");
    else if (m_plano >= 3)
        sql += QStringLiteral(" AND (TIPOPROC IS NULL OR TIPOPROC='E')");
    sql += restricaoDoConvenio(params);
    // An invalid variant means the services of all the kits that pass the other conditions.
    if (pacote.isValid()) {
        sql += QStringLiteral(" AND pacote1.pacote = :PACOTE");
        params.insert(QStringLiteral("PACOTE"), pacote);
    }
    // Columns 1, 2 and 3 are CODIGO, MNM and NOME. A service at indice 4 and 9 becomes one row
    // sorted at 4; the outer select uses ORDEM to sort without returning it as a column.
    return sql + QStringLiteral("\nGROUP BY 1, 2, 3) order by ORDEM");
}

void TPacote_Seleciona::Ativa()
{
    // Reset first, so that a closed or empty account does not inherit the plan and CONVENIO of an
    // earlier call.
    m_plano = 0;
    m_convenio = QVariant();
    Dataset &conta = m_dados.CPS1();
    if (conta.active() && !conta.isEmpty()) {
        if (const Field *f = conta.findField("CODIGOPLA"); f && !f->isNull())
            m_plano = int(f->asLargeInt());
        if (const Field *f = conta.findField("CONVENIO"); f && !f->isNull())
            m_convenio = f->asLargeInt();
    }
    QString cnpj;
    Dataset &emp = m_dados.Empresas();
    if (emp.active() && !emp.isEmpty())
        if (const Field *f = emp.findField("CNPJ"); f && !f->isNull())
            cnpj = SoDigitos(f->asString());
    // Restricted only when the plan is 2 and the company's CNPJ is in the list. The entries must
    // be in the form SoDigitos returns, or they will not match.
    m_restricao = m_plano == 2 && !cnpj.isEmpty() && cnpjKitsDoConvenio.contains(cnpj);
    SelecionarTodosVisivel = !m_restricao;

    // In the kits branch this map is filled while the arguments of leLista are evaluated. leLista
    // takes it by reference, so it sees the filled map whichever argument is evaluated first.
    QVariantMap params;
    if (Tipo_Pesquisa == 1)
        leLista(kFornecedores, false, {}, QStringLiteral("FORNECEDOR"), QStringLiteral("Descrição"));
    else if (Tipo_Pesquisa == 2)
        leLista(kServicos, true, {}, QStringLiteral("Cód."), QStringLiteral("Descrição"));
    else
        leLista(sqlServicosDosPacotes(params, {}), true, params, QStringLiteral("CODIGO"), QStringLiteral("NOME"));

    Pacotes.clear();
    QVariantMap p;
    const QString sql = QStringLiteral("SELECT DISTINCT PACOTE, NOME FROM PACOTE1 WHERE GRUPO='Selecionáveis' AND "
                                       "((ATIVO='S') OR (ATIVO IS NULL))")
                        + restricaoDoConvenio(p) + QStringLiteral(" ORDER BY NOME");
    Query q(m_dados.sgbd().TransFatura());
    q.setSql(sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        q.setParam(it.key(), it.value());
    for (q.open(); !q.eof(); q.next())
        Pacotes.append({q.field(0).asLargeInt(), q.field(1).isNull() ? QString() : q.field(1).asString().trimmed()});
    PacoteAtual = Pacotes.isEmpty() ? -1 : 0;
}

void TPacote_Seleciona::EscolhePacote(int indice)
{
    // An index out of range leaves the rows and their ticks as they are.
    if (indice < 0 || indice >= Pacotes.size())
        return;
    PacoteAtual = indice;
    QVariantMap params;
    const QString sql = sqlServicosDosPacotes(params, Pacotes.at(indice).codigo);
    leLista(sql, true, params, QStringLiteral("CODIGO"), QStringLiteral("NOME"));
}

void TPacote_Seleciona::leLista(const QString &sql, bool principal, const QVariantMap &params,
                                const QString &colunaCodigo, const QString &colunaNome)
{
    // Suppliers are read through TransZelva, and services and kits through TransFatura.
    Query q(principal ? m_dados.sgbd().TransFatura() : m_dados.sgbd().TransZelva());
    q.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    Colunas.clear();
    int codigo = -1, nome = -1, tique = -1;
    for (int c = 0; c < q.fieldCount(); ++c) {
        const QString n = q.field(c).fieldName();
        // The tick column is recognised only in first place, and is left out of Colunas.
        if (c == 0 && n.compare(QStringLiteral("Selecione"), Qt::CaseInsensitive) == 0) {
            tique = c;
            continue;
        }
        // The code column named twice (kind 1) is the last of that name.
        if (n == colunaCodigo)
            codigo = c;
        // The first column of that name wins here. Unlike the tick column's, these names are
        // compared with case, so callers must spell them as the query returns them.
        if (n == colunaNome && nome < 0)
            nome = c;
        Colunas << n;
    }
    Linhas.clear();
    for (; !q.eof(); q.next()) {
        Linha l;
        l.marcada = tique >= 0 && marcado(q.field(tique).value());
        for (int c = 0; c < q.fieldCount(); ++c)
            if (c != tique)
                l.valores << q.field(c).value();
        if (codigo >= 0 && !q.field(codigo).isNull())
            l.codigo = q.field(codigo).asString().trimmed();
        if (nome >= 0 && !q.field(nome).isNull())
            l.nome = q.field(nome).asString().trimmed();
        Linhas.append(l);
    }
}

int TPacote_Seleciona::Busca(const QString &inicio) const
{
    // An empty text is a prefix of every name, so without this test the search would stop at row
    // 0.
    if (inicio.isEmpty())
        return -1;
    for (int i = 0; i < Linhas.size(); ++i)
        if (Linhas.at(i).nome.startsWith(inicio, Qt::CaseInsensitive))
            return i;
    return -1;
}

void TPacote_Seleciona::Marca(int linha, bool marcada)
{
    if (linha >= 0 && linha < Linhas.size())
        Linhas[linha].marcada = marcada;
}

void TPacote_Seleciona::MarcaTodos(bool marcadas)
{
    for (Linha &l : Linhas)
        l.marcada = marcadas;
}

void TPacote_Seleciona::OK()
{
    // Rebuilt from nothing, in row order, so calling OK again does not double the codes.
    Lista_PK.clear();
    for (const Linha &l : Linhas)
        if (l.marcada)
            Lista_PK << l.codigo;
}
