#include "registers/CadastroSimples.h"
#include "registers/TCad_CCusto.h"
#include "registers/TCad_Grupo1.h"
#include "registers/TTipoProduto.h"

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"

CadastroSimples *CriaCadastroSimples(const QString &classe, QObject *parent)
{
    const MembroCadastro &m = membroCadastro(classe);
    TSGBD &sgbd = *ContextoSistema::atual().sgbd;
    Transaction &tr = m.banco == MembroCadastro::Banco::Principal ? sgbd.TransFatura() : sgbd.TransZelva();
    if (classe == u"TCad_CCusto")
        return new TCad_CCusto(tr, parent);
    if (classe == u"TTipoProduto")
        return new TTipoProduto(tr, parent);
    if (classe == u"TCad_Grupo1")
        return new TCad_Grupo1(tr, parent);
    return new CadastroSimples(m, tr, parent);
}
