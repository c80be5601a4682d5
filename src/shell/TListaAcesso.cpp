/*
 * Prints access rights grouped by user. The rights come from the main query, while the user
 * details in the group heading come from a second query run by leUsuario, which remembers the last
 * code read. The heading cells call it while printing, so the order of the rows decides how often
 * it runs.
 */
#include "shell/TListaAcesso.h"

#include "data/Query.h"
#include "report/PrintContext.h"

TListaAcesso::TListaAcesso(Transaction &tr, TDados *dados)
    : ListaUsuarios(tr, QStringLiteral("Listagem de Acesso por Usuário"), QStringLiteral("ListaAcesso"), dados)
{
    // Starts with every user, so the report has a complete query even if setUsuario is not called
    // again.
    setUsuario(true, 0);
    // the user's name, registration date and state, read once per user
    const auto doUsuario = [this](QString TListaAcesso::*membro) -> ValueFunction {
        // The member pointer lets one function serve three cells: each makes sure that the row's
        // user is loaded, then returns its own field. Whichever cell is evaluated first does the
        // reading.
        return [this, membro](const PrintContext &c) {
            leUsuario(c.value(QStringLiteral("OPERADOR")));
            return QVariant(this->*membro);
        };
    };
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Acesso"), .campo = QStringLiteral("ACESSO"), .x = 0, .largura = 18},
                 {.titulo = QStringLiteral("Nome da Rotina"), .campo = QStringLiteral("PROGRAMA"), .x = 20, .largura = 110}};
    for (const ColunaTabular &c : ColunasDireitos())
        t.colunas.push_back(c);
    t.grupos = {{.campo = QStringLiteral("OPERADOR"),
                 .cabecalho = {7, {}, {},
                               {{.texto = QStringLiteral("Usuário:"), .rect = Milimetros::r(0, 1, 16, 5), .negrito = true},
                                {.campo = QStringLiteral("OPERADOR"), .rect = Milimetros::r(17, 1, 12, 5), .negrito = true},
                                {.funcao = doUsuario(&TListaAcesso::m_nome), .rect = Milimetros::r(30, 1, 80, 5), .negrito = true,
                                 .nome = QStringLiteral("NomeUsuario")},
                                {.texto = QStringLiteral("Data Cadastro:"), .rect = Milimetros::r(112, 1, 26, 5)},
                                {.funcao = doUsuario(&TListaAcesso::m_cadastro), .rect = Milimetros::r(138, 1, 22, 5)},
                                {.texto = QStringLiteral("Ativo:"), .rect = Milimetros::r(162, 1, 12, 5)},
                                {.funcao = doUsuario(&TListaAcesso::m_ativo), .rect = Milimetros::r(175, 1, 10, 5)}}}}};
    monta(t);
    // Forgets the remembered user, so a second printing reads the details again instead of showing
    // those of the first.
    beforePrint = [this](Report &) { m_lido = QVariant(); };
}

void TListaAcesso::setUsuario(bool todos, int codigo)
{
    Dados.close();
    // OPERADOR must lead the order, because the groups break on it; PROGRAMA only sorts within a
    // user. Asking for all users leaves out codes of 0 and below.
    Dados.setSelectSql(QStringLiteral("select * from AcessosC\n") +
                       (todos ? QStringLiteral("WHERE OPERADOR>0") : QStringLiteral("WHERE OPERADOR=:OPERADOR")) +
                       QStringLiteral("\nORDER BY OPERADOR, PROGRAMA"));
    // The parameter exists only in the SQL for a single user.
    if (!todos)
        Dados.setParam(QStringLiteral("OPERADOR"), codigo);
}

// Loads name, registration date and state of a user unless they are already loaded. For rows with
// operators 3, 3 and 7, the three heading cells of user 3 cost one query and those of user 7 one
// more.
void TListaAcesso::leUsuario(const QVariant &codigo)
{
    // The validity test keeps an empty cache from matching an invalid code.
    if (m_lido.isValid() && m_lido == codigo)
        return;
    m_lido = codigo;
    Query q(Dados.transaction());
    q.setSql(QStringLiteral("SELECT A_NOME, USERDATA1, ATIVO\nFROM USUARIOS\nWHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.open();
    // A code without a user row blanks all three fields; otherwise the heading would repeat the
    // previous user's details.
    m_nome = q.eof() ? QString() : q.value(0).toString();
    m_cadastro = q.eof() ? QString() : Data(q.value(1));
    m_ativo = q.eof() ? QString() : q.value(2).toString();
}
