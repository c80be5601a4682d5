// Record by record over the quotations, and the go-to box.

#include "purchasing/TCad_Pedido.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "documento/NavegacaoDocumento.h"

// Sets the window sizes and the end-of-file warnings for stepping through the quotations, and
// jumps to a typed number, falling back to the last quotation when that number is not found.
NavegacaoDocumento TCad_Pedido::navegacao()
{
    NavegacaoDocumento nav = Documento::navegacao();
    nav.janelaAnterior = 200;
    nav.janelaUltimo = 200;
    nav.avisoInicio = QStringLiteral("Atenção vc Já esta no Inicio do Arquivo");
    nav.avisoFinal = QStringLiteral("Atenção vc Já esta no Final do Arquivo");
    return nav;
}

void TCad_Pedido::IrParaCodigo()
{
    QString valor;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), valor))
        return;
    const QString t = valor.trimmed();
    if (t.isEmpty())
        return;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok)
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um valor inteiro válido").arg(t));
    // Zero and negative numbers end here silently, whereas text such as 12a was already refused
    // above with a message.
    if (n <= 0)
        return;
    if (MostraCotacao(n))
        return;
    Prompter::current().warning(QStringLiteral("Registro não Encontrado! Favor tentar novamente."));
    VaiParaUltimo();
}
