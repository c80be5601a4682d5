#include "receiving/TCad_Entrada.h"

#include "data/FieldType.h"

// The screen's side of a new entry filled from the purchase order it answers: ImportaPedidoEntrada
// reads and checks the order and copies its details; the header is saved and the lines written
// here, through the screen's own rules.

namespace {

// The line rules' own writes: the field rules stay quiet while the copy fills a line.
struct RegrasSuspensas {
    int &n;
    explicit RegrasSuspensas(int &c) : n(c) { ++n; }
    ~RegrasSuspensas() { --n; }
};

} // namespace

void TCad_Entrada::w_PedidoExit()
{
    const std::optional<ImportaPedidoEntrada::Pedido> pedido = m_pedidos.PedidoDoCabecalho(xSoComPedido);
    if (!pedido)
        return;
    m_pedidos.preencheCabecalho(*pedido);
    // From here on every row is committed as it is saved: a refusal keeps what came before.
    ActGravarExecute();
    copiaLinhasPedido(pedido->numero, pedido->programacao);
    copiaDetalhesPedido(pedido->numero);
    emit focaCampo(QStringLiteral("NUMERONF"));
}

void TCad_Entrada::copiaLinhasPedido(qint64 pedido, const QDate &programacao)
{
    if (!Entra2.active())
        Entra2.open();
    const QList<ImportaPedidoEntrada::LinhaPedido> linhas = m_pedidos.linhas(pedido, programacao, xconferencia == u"S");

    const QStringList opcionais = {QStringLiteral("LOTE"), QStringLiteral("VALIDADE"), QStringLiteral("MARCA")};
    QList<bool> exigidos;
    for (const QString &c : opcionais) {
        exigidos << Entra2.fieldByName(c).required();
        Entra2.fieldByName(c).setRequired(false);
    }
    const bool buscaloteAntes = buscalote;
    buscalote = false;
    struct Restaura {
        TCad_Entrada &t;
        const QStringList &campos;
        const QList<bool> &exigidos;
        bool busca;
        ~Restaura()
        {
            for (int i = 0; i < campos.size(); ++i)
                t.Entra2.fieldByName(campos.at(i)).setRequired(exigidos.at(i));
            t.buscalote = busca;
        }
    } restaura{*this, opcionais, exigidos, buscaloteAntes};

    for (const ImportaPedidoEntrada::LinhaPedido &l : linhas) {
        try {
            Entra2.append();
            Entra2.fieldByName("NUMERO").setValue(l.produto);
            RegrasSuspensas suspensas(m_regrasInternas);
            for (const auto &[campo, valor] : l.campos)
                Entra2.fieldByName(campo).setValue(valor);
            Entra2.post();
        } catch (...) {
            if (Entra2.isEditing())
                Entra2.cancel();
            throw;
        }
    }
}

void TCad_Entrada::copiaDetalhesPedido(qint64 pedido)
{
    const qint64 entrada = NumeroAtual();
    m_pedidos.copiaDetalhes(pedido, entrada, Entra1.fieldByName("DATA").asDate());
    // The services count into the header's total.
    CalculaTotaisEntrada();
    AbreEntrada(entrada);
}
