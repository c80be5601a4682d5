// Record by record over the quotations, and the go-to box.

#include "purchasing/TCad_Pedido.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "documento/NavegacaoDocumento.h"

void TCad_Pedido::Navega(int tag)
{
    NavegacaoDocumento nav(trZelva());
    nav.tabela = QStringLiteral("PEDIDO");
    nav.campo = QStringLiteral("NUMERO");
    nav.generator = QStringLiteral("GEN_PEDIDO");
    nav.janelaAnterior = 200;
    nav.janelaUltimo = 200;
    nav.avisoInicio = QStringLiteral("Atenção vc Já esta no Inicio do Arquivo");
    nav.avisoFinal = QStringLiteral("Atenção vc Já esta no Final do Arquivo");
    nav.mostra = [this](qint64 n) { return MostraCotacao(n); };
    nav.congela = {&Pedido, &PedidoItem};
    const auto acao = AcoesCadastro::Acao(int(AcoesCadastro::Primeiro) + tag - 1);
    nav.move(acao, CotacaoMostrada());
}

void TCad_Pedido::VaiParaUltimo()
{
    Navega(4);
    if (!Pedido.active())
        abre(0);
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
    if (n <= 0)
        return;
    if (MostraCotacao(n))
        return;
    Prompter::current().warning(QStringLiteral("Registro não Encontrado! Favor tentar novamente."));
    VaiParaUltimo();
}
