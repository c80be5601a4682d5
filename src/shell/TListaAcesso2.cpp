/*
 * Lists the users who have an access row for one program, with their rights in columns. The
 * constructor fixes the query and layout; setPrograma supplies the program, both as query
 * parameter and as heading text, and has to be called before printing.
 */
#include "shell/TListaAcesso2.h"

#include "report/PrintContext.h"

TListaAcesso2::TListaAcesso2(Transaction &tr, TDados *dados)
    : ListaUsuarios(tr, QStringLiteral("Listagem de Usuários com Acesso a Tela"), QStringLiteral("ListaAcesso2"), dados)
{
    // The inner join drops access rows whose operator is not in USUARIOS.
    Dados.setSelectSql(
        QStringLiteral("SELECT A.ACESSO, A.OPERADOR, A.INCLUIR, A.ALTERAR, A.EXCLUIR, U.A_NOME AS NOMEUSUARIO\n"
                       "FROM ACESSOSC A\n"
                       "INNER JOIN USUARIOS U ON (U.CODIGO = A.OPERADOR)\n"
                       "WHERE A.PROGRAMA = :PROGRAMA\n"
                       "ORDER BY U.A_NOME"));
    ReportBand &tela = titleBand().child(7);
    tela.label(QStringLiteral("Tela:"), {0, 1, 12, 5}).bold();
    // Reads m_programa when printed, so a later setPrograma also changes the heading.
    tela.expression([this](const PrintContext &) { return m_programa; }, {13, 1, 150, 5})
        .bold()
        .named(QStringLiteral("Tela"));

    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Nome da Usuário"), .campo = QStringLiteral("NOMEUSUARIO"), .x = 0, .largura = 120}};
    for (const ColunaTabular &c : ColunasDireitos())
        t.colunas.push_back(c);
    monta(t);
}

void TListaAcesso2::setPrograma(const QString &programa)
{
    Dados.close();
    m_programa = programa;
    Dados.setParam(QStringLiteral("PROGRAMA"), programa);
}
