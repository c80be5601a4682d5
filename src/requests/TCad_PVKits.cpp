// Kits on a request: a kit line must name an active kit of the main database; the Insert key
// turns a kit into item lines; a transfer request can be topped up with what the running stock
// lacks to reach its maximum balances. Lines written here pass the item rules like typed ones.

#include "requests/TCad_PV.h"

#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Mensagem.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "documento/SaldoDocumento.h"

namespace {

using Kind = Prompter::Kind;

} // namespace

Transaction &TCad_PV::transKits() const
{
    if (m_tag == 1 && !bdpedido.isEmpty() && !m_dados.FaturaExterno().path().isEmpty())
        return m_dados.TransFaturaExterno();
    return transFatura();
}

void TCad_PV::instalaRegrasKits()
{
    ConteudoKit.setTransaction(transKits());
    PV3.addField(QStringLiteral("KIT")).onValidate.add(this, [this](Field &f) { validaKit(f); });
}

void TCad_PV::validaKit(Field &f)
{
    if (f.isNull() || f.asString().trimmed().isEmpty())
        return;
    Query q(transKits());
    q.setSql(QStringLiteral("SELECT PACOTE, NOME, ATIVO FROM PACOTE1\nWHERE PACOTE = :PACOTE"));
    q.setParam(QStringLiteral("PACOTE"), inteiro(f));
    q.open();
    if (q.eof()) {
        Mensagem(QStringLiteral("Kit não Cadastrado!"), 2);
        throw SilentAbort();
    }
    if (q.value(QStringLiteral("ATIVO")).toString().trimmed() == u"N") {
        Mensagem(QStringLiteral("Kit Inativo!"), 2);
        throw SilentAbort();
    }
    PV3.fieldByName("NOMEKIT").setValue(q.value(QStringLiteral("NOME")).toString().left(30));
}

void TCad_PV::AbreConteudoKit()
{
    ConteudoKit.abre();
}

void TCad_PV::FechaConteudoKit()
{
    ConteudoKit.fecha();
}

QList<ItemDeKit> TCad_PV::ItensDoKit(int kit)
{
    return ItensDeKit(transKits(), kit);
}

bool TCad_PV::KitQuantidadeValida(int quantidade)
{
    return SaldoDocumento::QuantidadeDeKitsValida(quantidade);
}

void TCad_PV::IncluiItensKit(int kit, int vezes)
{
    if (!KitQuantidadeValida(vezes))
        return;
    const QList<ItemDeKit> itens = ItensDoKit(kit);
    for (int i = 0; i < vezes; ++i)
        for (const ItemDeKit &item : itens)
            IncluiItem(item.produto, item.quantidade);
}

bool TCad_PV::ReposicaoHabilitada() const
{
    return PV1.active() && !PV1.isEmpty() && PV1.state() == Dataset::State::Browse
           && campoCabecalho("TIPOSOLPROD") == u"4";
}

void TCad_PV::IncluiReposicao()
{
    if (PV1.isEditing())
        Gravar();
    if (Prompter::current().message(Kind::Confirmation, QStringLiteral("Incluir Itens para Reposição do Estoque?"),
                                    Prompter::Ok | Prompter::Cancel)
        != Prompter::mrOk)
        return;
    const qint64 pedido = PedidoMostrado();
    if (pedido == 0)
        return;
    // The stock's own rows name the products: they need no product check.
    ChecaProduto = false;
    struct Religa {
        bool &flag;
        ~Religa() { flag = true; }
    } religa{ChecaProduto};

    const std::vector<SaldoDocumento::Falta> linhas = SaldoDocumento::FaltasParaMaximo(transZelva(), m_ctx.EstoqueAtual.toInt());
    for (const SaldoDocumento::Falta &l : linhas) {
        Query ja(*m_trPedido);
        ja.setSql(QStringLiteral("SELECT COUNT(*) FROM PV2 WHERE NUMERO = :NUMERO AND CODIGO = :CODIGO"));
        ja.setParam(QStringLiteral("NUMERO"), pedido);
        ja.setParam(QStringLiteral("CODIGO"), l.produto);
        if (ja.singleValue().toInt() > 0)
            continue;
        IncluiItem(l.produto, l.quantidade);
    }
}
