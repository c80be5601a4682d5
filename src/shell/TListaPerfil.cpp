/*
 * Sets up a printed listing of user profiles with the rights of each one nested below it. Dados
 * walks the FUNCAO table and drives Direitos, a read-only detail query whose rows reach the layout
 * through m_fonteDireitos. The constructor does all the setup, and both datasets are closed again
 * after a print.
 */
#include "shell/TListaPerfil.h"

TListaPerfil::TListaPerfil(Transaction &tr, TDados *dados)
    : ListaUsuarios(tr, QStringLiteral("Listagem de Perfil de Usuários"), QStringLiteral("ListaPerfil"), dados),
      Direitos(tr), m_fonteDireitos(Direitos)
{
    Dados.setSelectSql(QStringLiteral("SELECT funcao, nome FROM FUNCAO\nORDER BY nome\nASC"));
    Direitos.setObjectName(QStringLiteral("Direitos"));
    Direitos.setSelectSql(QStringLiteral("SELECT * from PERFILAL\nWHERE FUNCAO = :FUNCAO\nORDER BY ACESSO"));
    Direitos.setReadOnly(true);
    // The master link supplies :FUNCAO from the current profile, so Dados has to keep selecting
    // funcao.
    Direitos.setMaster(&Dados);

    RelatorioTabular t;
    // the profile's line, its rights under it titled once in the column header
    t.colunas = {{.x = 0, .largura = 14, .texto = QStringLiteral("Perfil:"), .negrito = true, .altura = 5},
                 {.campo = QStringLiteral("NOME"), .x = 15, .largura = 120, .negrito = true, .altura = 5}};
    t.alturaLinha = 7;
    t.yLinha = 1;
    SubTabela direitos{.colunas = {{.titulo = QStringLiteral("Nome da Rotina"), .campo = QStringLiteral("PROGRAMA"), .x = 10,
                                    .largura = 120}},
                       .fonte = &m_fonteDireitos,
                       .alturaLinha = 5,
                       .yTitulos = 1};
    for (const ColunaTabular &c : ColunasDireitos())
        direitos.colunas.push_back(c);
    t.subTabelas = {direitos};
    const RelatorioTabular::Bandas bandas = monta(t);
    RelatorioTabular::titulosEm(*bandas.titulos, direitos);
    contaLinhasDe(*bandas.subTabelas.front());
    afterPrint = [this](Report &) {
        // The detail closes before its master, so it is not left following a closed Dados.
        Direitos.close();
        Dados.close();
    };
}
