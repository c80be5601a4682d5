#include "shell/TListaPerfil.h"

TListaPerfil::TListaPerfil(Transaction &tr, TDados *dados)
    : ListaUsuarios(tr, QStringLiteral("Listagem de Perfil de Usuários"), QStringLiteral("ListaPerfil"), dados),
      Direitos(tr), m_fonteDireitos(Direitos)
{
    Dados.setSelectSql(QStringLiteral("SELECT funcao, nome FROM FUNCAO\nORDER BY nome\nASC"));
    Direitos.setObjectName(QStringLiteral("Direitos"));
    Direitos.setSelectSql(QStringLiteral("SELECT * from PERFILAL\nWHERE FUNCAO = :FUNCAO\nORDER BY ACESSO"));
    Direitos.setReadOnly(true);
    Direitos.setMaster(&Dados);

    ReportBand &titulos = columnHeader();
    titulos.label(QStringLiteral("Nome da Rotina"), {10, 1, 120, 4}).bold();
    titulos.label(QStringLiteral("Incluir"), {132, 1, 18, 4}).bold();
    titulos.label(QStringLiteral("Alterar"), {151, 1, 18, 4}).bold();
    titulos.label(QStringLiteral("Excluir"), {170, 1, 18, 4}).bold();

    ReportBand &perfil = detail().band();
    perfil.height = 7;
    perfil.label(QStringLiteral("Perfil:"), {0, 1, 14, 5}).bold();
    perfil.field(QStringLiteral("NOME"), {15, 1, 120, 5}).bold();

    DataBand &direitos = detail().addSubDetail(&m_fonteDireitos, 5);
    direitos.band().field(QStringLiteral("PROGRAMA"), {10, 0, 120, 4});
    direitos.band().field(QStringLiteral("INCLUIR"), {132, 0, 18, 4});
    direitos.band().field(QStringLiteral("ALTERAR"), {151, 0, 18, 4});
    direitos.band().field(QStringLiteral("EXCLUIR"), {170, 0, 18, 4});
    contaLinhasDe(direitos);
    afterPrint = [this](Report &) {
        Direitos.close();
        Dados.close();
    };
}
