/*
 * Finds, starts and lists entries for one stock: typed numbers become bound search conditions on
 * the header dataset Entra1, and double-clicks on the side lists either open an entry or begin one
 * from an order or a transfer. The header searches share buscaPor, except the note search, which
 * tries entries before and after the current one. The order lists both go through
 * novaEntradaDoPedido. The pending transfers need montaTransferencias to set their statement and
 * fields before TransferenciasPendentesBeforeOpen binds the dates and opens them.
 */
#include "receiving/TCad_Entrada.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "estoque/EmpenhoTransferencia.h"

// The second order of an entry, the header's searches and the lists of the side pages: every
// typed number is read first and bound, never pasted into a statement.

namespace {

// A number typed in a box or an answer: the conversion message when it is not a whole number.
qint64 numeroDigitado(const QString &texto)
{
    // A failed toLongLong also yields 0, so only the flag tells a typed 0 from text that is not a
    // number.
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    if (!ok)
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um valor inteiro válido").arg(texto.trimmed()));
    return v;
}

} // namespace

void TCad_Entrada::w_Pedido1Exit(const QString &texto)
{
    const QString t = texto.trimmed();
    // An empty box aborts the running action, while "0" below just returns and lets it go on.
    if (t.isEmpty())
        throw SilentAbort();
    if (t == u"0" || Entra1.state() != Dataset::State::Edit)
        return;
    const qint64 pedido = numeroDigitado(t);
    // The order must be accepted here before the header changes; a false answer leaves PEDIDO1,
    // the saved record and the lines as they were.
    if (!Pedidos.SegundoPedido(pedido))
        return;
    // The lines go under the saved header, so the header keeps the order it came with.
    Entra1.fieldByName("PEDIDO1").setValue(pedido);
    ActGravarExecute();
    Pedidos.copiaLinhas(pedido, QDate(), Linhas);
    emit focaCampo(QStringLiteral("NUMERONF"));
}

// ---------------------------------------------------------------- searches

void TCad_Entrada::buscaPor(const QString &condicao)
{
    QString resposta;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), resposta))
        return;
    if (resposta.trimmed().isEmpty())
        return;
    // Text that is not a number gets the conversion message; zero or a negative number ends the
    // search quietly.
    const qint64 numero = numeroDigitado(resposta);
    if (numero <= 0)
        return;
    // The placeholder inside the condition selects the binding: with :EMPENHO the number is first
    // turned into its EMPENHO form by EmpenhoTransferencia, otherwise it is bound as a plain
    // integer. A new condition must use one of these two placeholder names, plus :STOK.
    const QVariant valor = condicao.contains(u":EMPENHO") ? QVariant(EmpenhoTransferencia(numero)) : QVariant(numero);
    const QString nome = condicao.contains(u":EMPENHO") ? QStringLiteral("EMPENHO") : QStringLiteral("NUMERO");
    if (abreCondicao(condicao, {{nome, valor}, {QStringLiteral("STOK"), NumEstoque}}) && !Entra1.isEmpty())
        return;
    Prompter::current().warning(QStringLiteral("Registro não Encontrado!"));
    VaiParaUltimo();
}

void TCad_Entrada::BuscaPedidoClick()
{
    buscaPor(QStringLiteral("WHERE E.PEDIDO = :NUMERO AND E.STOK = :STOK"));
}

void TCad_Entrada::BuscaPedido1Click()
{
    buscaPor(QStringLiteral("WHERE E.PEDIDO1 = :NUMERO AND E.STOK = :STOK"));
}

void TCad_Entrada::BuscaTransferenciaClick()
{
    buscaPor(QStringLiteral("WHERE TRIM(E.EMPENHO) = :EMPENHO AND E.STOK = :STOK"));
}

void TCad_Entrada::BuscaPorNotaFiscalClick()
{
    QString resposta;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), resposta))
        return;
    resposta = resposta.trimmed();
    if (resposta.isEmpty())
        return;
    // The number only validates the input. The trimmed text itself is what gets bound, so "00123"
    // is searched with its leading zeros.
    const qint64 nf = numeroDigitado(resposta);
    if (nf <= 0)
        return;
    // Read once before searching, because both conditions must be measured from the entry shown at
    // the start.
    const qint64 atual = NumeroAtual();
    // Lower entry numbers are tried first, higher ones only if that fails. From entry 50, a note
    // found on 40 and 60 opens 40. The strict comparisons leave out entry 50 itself, so a note
    // held only by the current entry ends in the warning.
    if (abreCondicao(QStringLiteral("WHERE E.NUMERONF = :NF AND E.NUMERO < :ATUAL AND E.STOK = :STOK"),
                     {{QStringLiteral("NF"), resposta}, {QStringLiteral("ATUAL"), atual}, {QStringLiteral("STOK"), NumEstoque}}))
        return;
    if (abreCondicao(QStringLiteral("WHERE E.NUMERONF = :NF AND E.NUMERO > :ATUAL AND E.STOK = :STOK"),
                     {{QStringLiteral("NF"), resposta}, {QStringLiteral("ATUAL"), atual}, {QStringLiteral("STOK"), NumEstoque}}))
        return;
    Prompter::current().warning(QStringLiteral("Registro não Encontrado!"));
    VaiParaUltimo();
}

// ---------------------------------------------------------------- orders lists

void TCad_Entrada::novaEntradaDoPedido(const QVariant &pedido)
{
    emit mostraPagina(QStringLiteral("Dados Gerais"));
    if (!Acoes.habilitada(AcoesCadastro::Incluir))
        recusa(Prompter::Kind::Warning, QStringLiteral("Botão incluir não estã ativo"));
    // The insert must come before the order is set, so that PEDIDO is written to the new record
    // and not to the one on screen.
    ActIncluirExecute();
    Entra1.fieldByName("PEDIDO").setValue(pedido);
    emit focaCampo(QStringLiteral("CLIFOR"));
}

void TCad_Entrada::ListaPCDblClick()
{
    if (Pedidos.ListaPC.active() && !Pedidos.ListaPC.isEmpty())
        novaEntradaDoPedido(Pedidos.ListaPC.fieldByName("NUMERO").value());
}

void TCad_Entrada::ImprimirPedidoClick()
{
    // The print callback is optional, so it is tested before the list's current row is read.
    if (imprimePedido && Pedidos.ListaPC.active() && !Pedidos.ListaPC.isEmpty())
        imprimePedido(Pedidos.ListaPC.fieldByName("NUMERO").asLargeInt());
}

void TCad_Entrada::PedidosPendentesDblClick()
{
    if (Pedidos.PedidosPendentes.active() && !Pedidos.PedidosPendentes.isEmpty())
        novaEntradaDoPedido(Pedidos.PedidosPendentes.fieldByName("NUMERO").value());
}

// ---------------------------------------------------------------- transfers not taken in

void TCad_Entrada::montaTransferencias()
{
    TransferenciasPendentes.setObjectName(QStringLiteral("TransferenciasPendentes"));
    TransferenciasPendentes.setReadOnly(true);
    // A transfer counts as pending until some entry carries its code in EMPENHO: CODSAIDA 123
    // leaves the list once an entry holds TR123. The left join keeps transfers whose stock has no
    // match in ESTOQUE, with an empty name.
    TransferenciasPendentes.setSelectSql(QStringLiteral(
        "SELECT S.DATA, S.HORA, S.STOK, E.A_NOME, S.CODSAIDA FROM SAIDA1 S\n"
        "LEFT JOIN ESTOQUE E ON (CAST(E.ESTOQUE AS VARCHAR(2)) = TRIM(S.STOK))\n"
        "WHERE S.TIPOSAIDA = '4' AND S.DATA BETWEEN :DATA1 AND :DATA2 AND S.CCUSTO = :CCUSTO\n"
        "AND NOT EXISTS (SELECT 1 FROM ENTRA1 X WHERE TRIM(X.EMPENHO) = 'TR' || S.CODSAIDA)\n"
        "ORDER BY S.DATA, S.HORA"));
    // Labels are decoded as UTF-8 because "Saída" has an accent; the field names are plain ASCII.
    static const std::pair<const char *, const char *> rotulos[] = {
        {"DATA", "Data"}, {"HORA", "Hora"}, {"STOK", "Estoque"}, {"A_NOME", "Nome"}, {"CODSAIDA", "Saída"},
    };
    for (const auto &[campo, rotulo] : rotulos)
        TransferenciasPendentes.addField(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(rotulo));
    TransferenciasPendentes.fieldByName("DATA").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    TransferenciasPendentes.fieldByName("HORA").setDisplayFormat(QStringLiteral("hh:nn"));
}

void TCad_Entrada::TransferenciasPendentesBeforeOpen()
{
    // Closing first makes this usable as a refresh, since the open below then runs the statement
    // again with the new parameters.
    TransferenciasPendentes.close();
    const QVariant cc = estoque(QStringLiteral("CCUSTO"));
    // An SQL comparison with null matches no row, so a missing CCUSTO is bound as 0.
    TransferenciasPendentes.setParam(QStringLiteral("CCUSTO"), cc.isNull() ? QVariant(0) : cc);
    TransferenciasPendentes.setParam(QStringLiteral("DATA1"), QDateTime(ListaPedidosInicio, QTime(0, 0)));
    // BETWEEN includes both ends, so the last day is bound at 23:59:59; midnight would drop
    // whatever was stamped later that day.
    TransferenciasPendentes.setParam(QStringLiteral("DATA2"), QDateTime(ListaPedidosFim, QTime(23, 59, 59)));
    TransferenciasPendentes.open();
}

void TCad_Entrada::TransferenciasPendentesDblClick()
{
    if (!TransferenciasPendentes.active() || TransferenciasPendentes.isEmpty())
        return;
    // The code is taken from the row before the signal goes out, so nothing its receivers do to
    // the list can change which transfer is processed.
    const QString codigo = TransferenciasPendentes.fieldByName("CODSAIDA").asString();
    emit mostraPagina(QStringLiteral("Dados Gerais"));
    ProcessarEntrada(codigo);
}

void TCad_Entrada::CancelarTransferenciaClick()
{
    if (!Mostra.cancelaTransferencia || !TransferenciasPendentes.active() || TransferenciasPendentes.isEmpty())
        return;
    // Both keys are copied before the prompt, so the update hits the same transfer the question
    // names.
    const qint64 codsaida = TransferenciasPendentes.fieldByName("CODSAIDA").asLargeInt();
    const QString origem = TransferenciasPendentes.fieldByName("STOK").asString().trimmed();
    if (Prompter::current().message(Prompter::Kind::Confirmation,
                                    QStringLiteral("Deseja cancelar transferência ") + QString::number(codsaida)
                                        + QStringLiteral("\r") + QStringLiteral("do estoque ") + origem
                                        + QStringLiteral(" ?"),
                                    Prompter::Ok | Prompter::Cancel)
        != Prompter::mrOk)
        return;
    {
        UnidadeDeTrabalho unidade(m_trZelva);
        Query q(m_trZelva);
        // Type 'E' takes the row out of the pending list, which selects only type '4'; the row
        // itself stays, with the user's number in A_CODIGO1.
        q.setSql(QStringLiteral("UPDATE SAIDA1 SET TIPOSAIDA = 'E', A_CODIGO1 = :U WHERE CODSAIDA = :C AND STOK = :S"));
        q.setParam(QStringLiteral("U"), usuario().toLongLong());
        q.setParam(QStringLiteral("C"), codsaida);
        q.setParam(QStringLiteral("S"), origem);
        q.exec();
        // The change is confirmed and the unit of work goes out of scope before the two lists are
        // read again below.
        unidade.confirma();
    }
    Pedidos.ListaPCBeforeOpen(ListaPedidosInicio, ListaPedidosFim);
    TransferenciasPendentesBeforeOpen();
}

// ---------------------------------------------------------------- entries list

void TCad_Entrada::EntradasFiltrar(const QString &tipo)
{
    Entradas.close();
    QStringList &sql = Entradas.selectSql();
    QString condicao = QStringLiteral("WHERE E.STOK = :STOK AND E.DATA >= :INICIO AND E.DATA < :FIM");
    // Only the first character of the choice counts: "2 - xyz" filters by "2", and a blank choice
    // lists all types.
    const QString codigo = tipo.trimmed().left(1);
    if (!codigo.isEmpty())
        condicao += QStringLiteral(" AND E.TIPOENTRADA = :TIPO");
    // The condition overwrites the second to last line of the statement in place, so repeated
    // filtering replaces the old condition instead of adding to it. The statement must keep its
    // WHERE on that line, with exactly one line after it.
    sql[sql.size() - 2] = condicao;
    Entradas.setParam(QStringLiteral("STOK"), NumEstoque);
    Entradas.setParam(QStringLiteral("INICIO"), EntradasInicio);
    // The end is exclusive, so a day is added: a filter ending on 31 March takes everything before
    // 1 April, whatever the time.
    Entradas.setParam(QStringLiteral("FIM"), EntradasFim.addDays(1));
    // Bound only when the condition above contains :TIPO.
    if (!codigo.isEmpty())
        Entradas.setParam(QStringLiteral("TIPO"), codigo);
    Entradas.open();
}

void TCad_Entrada::EntradasDblClick()
{
    if (!Entradas.active() || Entradas.isEmpty())
        return;
    AbreEntrada(Entradas.fieldByName("NUMERO").asLargeInt());
    emit mostraPagina(QStringLiteral("Dados Gerais"));
}
