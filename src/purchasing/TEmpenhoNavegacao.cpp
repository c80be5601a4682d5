// Record by record over the commitments the user may see, and the go-to box.

#include "purchasing/TEmpenho.h"

#include "base/Prompter.h"
#include "documento/FuncoesDocumento.h"

NavegacaoDocumento TEmpenho::navegacao()
{
    NavegacaoDocumento nav = Documento::navegacao();
    // The alias E is required, since both the key field and condicaoBase() refer to it.
    nav.tabela = QStringLiteral("EMPENHO E");
    nav.campo = QStringLiteral("E.EMPENHO_ID");
    nav.filtro = condicaoBase();
    // Binds what the filter names; users who sign have no such parameter.
    if (!AssinaEmpenho)
        nav.valores = {{QStringLiteral("USUARIO_BASE"), usuario()}};
    nav.janelaAnterior = Janela;
    nav.tipoAviso = Prompter::Kind::Information;
    nav.avisoInicio = QStringLiteral("Atenção vc Já esta no Inicio do Arquivo");
    nav.avisoFinal = QStringLiteral("Atenção vc Já esta no Final do Arquivo");
    return nav;
}

void TEmpenho::IrParaCodigo()
{
    // Moving to another commitment would disturb the one being edited.
    if (editando())
        return;
    QString valor;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), valor))
        return;
    const auto n = NumeroDigitado(valor.trimmed());
    if (!n || *n <= 0)
        return;
    // For a user who doesn't sign, another user's number gets the same answer as one that doesn't
    // exist.
    if (!MostraEmpenho(*n))
        Prompter::current().information(QStringLiteral("Registro não encontrado!"));
}
