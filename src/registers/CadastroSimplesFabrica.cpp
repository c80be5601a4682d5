/*
 * Turns a register's class name into a ready register object. The name selects a member
 * description, the description's database selects the transaction, and the name then selects a
 * specialised class or the common CadastroSimples, built on that transaction.
 */
#include "registers/CadastroSimples.h"
#include "registers/TCad_CCusto.h"
#include "registers/TCad_Grupo1.h"
#include "registers/TTipoProduto.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"

CadastroSimples *CriaCadastroSimples(const QString &classe, QObject *parent)
{
    const MembroCadastro &m = membroCadastro(classe);
    TSGBD &sgbd = *ContextoSistema::atual().sgbd;
    Transaction *financeiro = sgbd.TransFinanceiro();
    // An installation without the finance database has nothing such a register could show.
    if (m.banco == MembroCadastro::Banco::Financeiro && !financeiro)
        recusa(Prompter::Kind::Error, QStringLiteral("Banco de dados financeiro não configurado"));
    Transaction &tr = m.banco == MembroCadastro::Banco::Principal    ? sgbd.TransFatura()
                      : m.banco == MembroCadastro::Banco::Financeiro ? *financeiro
                                                                     : sgbd.TransZelva();
    if (classe == u"TCad_CCusto")
        return new TCad_CCusto(tr, parent);
    if (classe == u"TTipoProduto")
        return new TTipoProduto(tr, parent);
    if (classe == u"TCad_Grupo1")
        return new TCad_Grupo1(tr, parent);
    // Only the common register is handed its description here. An unknown name does not get this
    // far, because membroCadastro throws for it.
    return new CadastroSimples(m, tr, parent);
}
