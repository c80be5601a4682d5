#include "receiving/TCad_Entrada.h"

#include "data/FieldType.h"

// The screen's side of a new entry filled from the purchase order it answers: ImportaPedidoEntrada
// reads and checks the order and copies its details; the header is saved and the lines written
// here, through the screen's own rules.

void TCad_Entrada::w_PedidoExit()
{
    const std::optional<ImportaPedidoEntrada::Pedido> pedido = Pedidos.PedidoDoCabecalho(xSoComPedido);
    if (!pedido)
        return;
    Pedidos.preencheCabecalho(*pedido);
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
    const QList<ImportaPedidoEntrada::LinhaPedido> linhas = Pedidos.linhas(pedido, programacao, Linhas.xconferencia == u"S");

    const QStringList opcionais = {QStringLiteral("LOTE"), QStringLiteral("VALIDADE"), QStringLiteral("MARCA")};
    QList<bool> exigidos;
    for (const QString &c : opcionais) {
        exigidos << Entra2.fieldByName(c).required();
        Entra2.fieldByName(c).setRequired(false);
    }
    const bool buscaloteAntes = Linhas.buscalote;
    Linhas.buscalote = false;
    struct Restaura {
        TCad_Entrada &t;
        const QStringList &campos;
        const QList<bool> &exigidos;
        bool busca;
        ~Restaura()
        {
            for (int i = 0; i < campos.size(); ++i)
                t.Entra2.fieldByName(campos.at(i)).setRequired(exigidos.at(i));
            t.Linhas.buscalote = busca;
        }
    } restaura{*this, opcionais, exigidos, buscaloteAntes};

    for (const ImportaPedidoEntrada::LinhaPedido &l : linhas) {
        try {
            Entra2.append();
            Entra2.fieldByName("NUMERO").setValue(l.produto);
            LinhasEntrada::RegrasQuietas suspensas(Linhas);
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
    Pedidos.copiaDetalhes(pedido, entrada, Entra1.fieldByName("DATA").asDate());
    // The services count into the header's total.
    CalculaTotaisEntrada();
    AbreEntrada(entrada);
}
