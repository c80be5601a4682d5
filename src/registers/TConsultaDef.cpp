/*
 * Sets up the generic register as a read-only view over the table DEF, with one select for the
 * current entry and another for the list. Construction runs FormCreate, which also hooks the
 * configurado signal to take the editing rights away again after each load. MostraCodigo then
 * moves the view to a chosen entry.
 */
#include "registers/TConsultaDef.h"

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"

TConsultaDef::TConsultaDef(Transaction &tr, QObject *parent) : TFormPadrao(tr, parent)
{
    FormCreate();
}

void TConsultaDef::FormCreate()
{
    TFormPadrao::FormCreate();
    Tabela.setObjectName(QStringLiteral("Tabela"));
    Tabela.setTable(QStringLiteral("DEF"), QStringLiteral("CODIGO"));
    Tabela.setSelectSql(QStringLiteral("select * from def\nwhere codigo = 1"));
    Tabela.setReadOnly(true);
    ListaDados.setSelectSql(QStringLiteral("select codigo, descricao, fabricante from def\nORDER BY descricao\nASC"));
    NomeTabela = QStringLiteral("def");
    CampoChave = QStringLiteral("codigo");
    // Counted from zero, this is the line of Tabela's select that holds the where clause, so the
    // line break in that text matters.
    LinhaWhere = 1;
    ControleAcesso = QStringLiteral("D.E.F.");
    // Every load applies the user's rights; the view offers none of the editing actions.
    connect(this, &TFormPadrao::configurado, this, [this] {
        PodeIncluir = PodeAlterar = PodeExcluir = PodeImprimir = false;
        Acoes.setDireitos({});
        for (AcoesCadastro::Acao a : {AcoesCadastro::Incluir, AcoesCadastro::Alterar, AcoesCadastro::Excluir,
                                      AcoesCadastro::Salvar, AcoesCadastro::Cancelar, AcoesCadastro::Imprimir})
            Acoes.setVisivel(a, false);
    });
}

void TConsultaDef::MostraCodigo(int codigo)
{
    // Bound controls stay still while the record is searched for. The refresh waits until they are
    // enabled again, and is left out when the code was not found.
    Tabela.disableControls();
    const bool achou = LocalizaRegistro(QString::number(codigo));
    Tabela.enableControls();
    if (achou)
        Tabela.refresh();
}

TConsultaDef::TConsultaDef(QObject *parent) : TConsultaDef(ContextoSistema::atual().sgbd->TransZelva(), parent)
{
}
