#include "purchasing/TGeraPedido.h"

#include "base/Recusa.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "documento/CongelaDatasets.h"
#include "purchasing/TCad_Pedido.h"

namespace {

// While the ticked rows are appended, the line rules' boxes are not shown: a refused line is
// dropped quietly and the walk goes on.
class SemMensagens : public Prompter {
public:
    SemMensagens() : m_anterior(Prompter::current()) { Prompter::setCurrent(this); }
    ~SemMensagens() override { Prompter::setCurrent(&m_anterior); }
    SemMensagens(const SemMensagens &) = delete;
    SemMensagens &operator=(const SemMensagens &) = delete;

    int message(Kind, const QString &, Buttons buttons, const QString &, Button) override
    {
        return buttons & No ? mrNo : mrOk;
    }
    bool input(const QString &, const QString &, QString &, bool) override { return false; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }

private:
    Prompter &m_anterior;
};

} // namespace

TGeraPedido::TGeraPedido(TDados &dados, TCad_Pedido &cotacao, QObject *parent)
    : FiltroEstoqueMinimo(dados, Destino::Cotacao, parent), m_cotacao(&cotacao)
{
}

bool TGeraPedido::jaNaCotacao(qint64 cotacao, qint64 produto) const
{
    Query q(m_cotacao->PedidoItem.transaction());
    q.setSql(QStringLiteral("SELECT FIRST 1 NUMERO FROM PEDIDOITEM WHERE PEDIDO = :C AND CODIGOMM = :P"));
    q.setParam(QStringLiteral("C"), cotacao);
    q.setParam(QStringLiteral("P"), produto);
    q.open();
    return !q.eof();
}

// One ticked row as a new line; false when the line rules refused it.
bool TGeraPedido::inclui(qint64 produto, const QVariant &comprar)
{
    Dataset &itens = m_cotacao->PedidoItem;
    const Decimal valor = Convert::toDecimal(comprar);
    Decimal quantidade = valor > Decimal() ? valor : Decimal(1);
    // "Solicitado" holds whole units.
    if (AbaAtual == Aba::PontoPedido)
        quantidade = quantidade.rounded(0, Decimal::Rounding::HalfEven);
    try {
        itens.append();
        itens.fieldByName("CODIGOMM").setValue(produto);
        if (AbaAtual == Aba::PontoPedido)
            itens.fieldByName("SOLICITADO").setAsDecimal(quantidade);
        itens.fieldByName("QTDE").setAsDecimal(quantidade);
        itens.post();
        return true;
    } catch (const SilentAbort &) {
    } catch (const DbError &) {
    }
    if (itens.isEditing())
        itens.cancel();
    return false;
}

void TGeraPedido::GerarPedido()
{
    Dataset &pedido = m_cotacao->Pedido;
    if (!pedido.active() || pedido.isEmpty())
        return;
    if (pedido.fieldByName("FECHADO").asString().trimmed() == u"S")
        recusa(Prompter::Kind::Warning, QStringLiteral("Não Permitido Modificar Cotação Fechada"));
    const qint64 cotacao = pedido.fieldByName("NUMERO").asLargeInt();
    const QList<LinhaMarcada> linhas = Marcados();
    Dataset &itens = m_cotacao->PedidoItem;
    {
        CongelaDatasets congela({&pedido, &itens, &m_cotacao->Vinculo});
        m_cotacao->Vinculo.close();
        SemMensagens semMensagens;
        // Each line is committed as it is saved; the quotation's lines are read again once, at
        // the end, not after every line: a long list would cost more per line the longer it is.
        TCad_Pedido::LinhasAdiadas adiadas(*m_cotacao);
        try {
            for (const LinhaMarcada &l : linhas) {
                // Generating twice would otherwise quote the same product twice.
                if (!jaNaCotacao(cotacao, l.produto))
                    inclui(l.produto, l.comprar);
            }
        } catch (...) {
            // The lines saved before the failure are shown as they stand.
            if (!itens.isEditing())
                adiadas.conclui();
            throw;
        }
        adiadas.conclui();
    }
    itens.close();
    itens.open();
    m_cotacao->AbreCotacoes();
}
