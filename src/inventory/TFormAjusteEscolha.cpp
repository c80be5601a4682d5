/*
 * Keeps a list of classes with the groups of the current class under it, and passes the current
 * pair to the adjustment's InclusaoAutomatica(). Ativa() has to run first, because inclui() adds
 * nothing while either list is closed or empty. The caller then moves the two datasets to the
 * wanted rows and calls Selecionar() or SomenteNegativos().
 */
#include "inventory/TFormAjusteEscolha.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "inventory/TCad_Ajuste.h"

TFormAjusteEscolha::TFormAjusteEscolha(TDados &dados, TCad_Ajuste &ajuste, QObject *parent)
    : QObject(parent), Classes(dados.sgbd().TransZelva(), this), Grupos(dados.sgbd().TransZelva(), this),
      m_ajuste(ajuste)
{
    Classes.setObjectName(QStringLiteral("Classes"));
    Classes.setReadOnly(true);
    Classes.setSelectSql(QStringLiteral("SELECT * FROM CLASSES\n"
                                        "ORDER BY NOME"));
    Grupos.setObjectName(QStringLiteral("Grupos"));
    Grupos.setReadOnly(true);
    Grupos.setSelectSql(QStringLiteral("select * from GRUPO1\n"
                                       "WHERE TIPO = :CLASSE\n"
                                       "ORDER BY A_NOME"));
    // Ties :CLASSE in the groups' query to the class row in use.
    Grupos.setMaster(&Classes);
    struct Titulo {
        Dataset *ds;
        const char *campo, *rotulo;
    };
    const Titulo titulos[] = {
        {&Classes, "CLASSE", "Classe"},         {&Classes, "NOME", "Descrição"},
        {&Classes, "AGRUPAMENTO", "Agrupamento"}, {&Classes, "MOVIMENTO", "M"},
        {&Classes, "CODCONTABIL", "Cod. Contábil"}, {&Grupos, "A_GRUPO", "Grupo"},
        {&Grupos, "A_NOME", "Descrição"},       {&Grupos, "NATOPERACAO", "Nat. de Operação"},
    };
    // Field names are plain ASCII, but the labels have accents and must be read as UTF-8.
    for (const Titulo &t : titulos)
        t.ds->addField(QLatin1String(t.campo)).setDisplayLabel(QString::fromUtf8(t.rotulo));
}

void TFormAjusteEscolha::Ativa()
{
    // Both are closed first so that opening reads them afresh. Classes opens before Grupos, whose
    // query needs a current class.
    Grupos.close();
    Classes.close();
    Classes.open();
    Grupos.open();
}

int TFormAjusteEscolha::inclui(bool negativos)
{
    // Without a current class and group there are no codes to read, so the result is 0 and the
    // adjustment is not called.
    if (!Classes.active() || Classes.isEmpty() || !Grupos.active() || Grupos.isEmpty())
        return 0;
    return m_ajuste.InclusaoAutomatica(Classes.fieldByName("CLASSE").asInteger(),
                                       Grupos.fieldByName("A_GRUPO").asInteger(), negativos);
}

int TFormAjusteEscolha::Selecionar()
{
    return inclui(false);
}

int TFormAjusteEscolha::SomenteNegativos()
{
    return inclui(true);
}

TFormAjusteEscolha::TFormAjusteEscolha(TCad_Ajuste &ajuste, QObject *parent)
    : TFormAjusteEscolha(ajuste.Dados(), ajuste, parent)
{
}
