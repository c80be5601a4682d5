// Serving a ward request into a new exit: the checks of the request, its review in the request
// viewer, the header, the lines (by the exit's own line rules or by the database), the kits,
// the check of every line against the patient and the balances, and the stamping.

#include "issuing/PedidosSaida.h"

#include "base/ControleDeErro.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/DbError.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/Documento.h"
#include "documento/SaldoDocumento.h"
#include "documento/UnidadeDeTrabalho.h"
#include "estoque/ReservaPedido.h"
#include "issuing/ItensSaida.h"
#include "ui/ValorDigitado.h"

// Turns a typed request number into a stored exit, with w_PedidoExit driving the whole sequence.
// It checks the request and the patient, lets the user review, posts the header together with the
// claim on the request, then fills lines and kits, checks the lines and stamps them. The header,
// line and kit datasets belong to the exit screen and are handed in, so the steps work on the exit
// the document is showing. SilentAbort marks a stop the user has already been told about. An exit
// that ends up with nothing issued is undone and its request released, on failure as well as on
// the normal path.
PedidosSaida::PedidosSaida(TDados &dados, Saida saida, QObject *parent)
    : QObject(parent), SessaoDocumento(dados), m_documento(saida.documento), Saida1(saida.cabecalho),
      Saida2(saida.linhas), Saida3(saida.kits), Itens(saida.itens), Paciente(saida.paciente),
      TratamentoHabilitado(saida.tratamentoHabilitado), Estoque(saida.estoque), m_relogio(saida.relogio)
{
    instalaListaPedido();
}

QString PedidosSaida::parametro(const char *chave) const
{
    QString v;
    LeParametroEmpresa(m_ctx, QLatin1String(chave), v);
    return v.trimmed();
}

QDateTime PedidosSaida::agora() const
{
    // Whole seconds, as every stamp of the exit.
    QDateTime t = m_relogio();
    // An invalid time from the clock is returned as it came; a valid one loses its milliseconds.
    if (t.isValid())
        t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

void PedidosSaida::abrePaciente(qint64 atendimento)
{
    // The dataset is closed first so that it is read again with the new attendance. An unknown
    // attendance leaves it empty, which is what w_PedidoExit tests.
    Paciente.close();
    Paciente.setParam(QStringLiteral("ATENDIMENTO"), atendimento);
    Paciente.open();
}

void PedidosSaida::DigitaPedido(const QString &texto)
{
    // A request can be given only to a header still being inserted; on a stored exit the text is
    // ignored.
    if (Saida1.state() != Dataset::State::Insert)
        return;
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return;
    bool ok = false;
    // "12a" and "-3" are refused here. "0" passes, and w_PedidoExit then returns without doing
    // anything.
    const qint64 n = t.toLongLong(&ok);
    // The request number is typed text: only a whole number reaches the database.
    if (!ok || n < 0)
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um número válido").arg(t));
    Saida1.fieldByName("PEDIDO").setValue(n);
    w_PedidoExit();
}

qint64 PedidosSaida::SaidaDoPedido(qint64 pedido)
{
    // PEDIDO holds a prescription part or a dose hour on exits made from prescriptions; only the
    // others name a request. The request's own mark names the exit the database filled.
    Query q(Saida1.transaction());
    // RDB$DATABASE holds a single row in Firebird, so the query yields one value in any case: the
    // lowest numbered exit naming the request, else the request's own NOTASAIDA when positive,
    // else 0.
    q.setSql(QStringLiteral(
        "SELECT COALESCE((SELECT FIRST 1 S.CODSAIDA FROM SAIDA1 S WHERE S.PEDIDO = :PEDIDO\n"
        "                   AND COALESCE(S.PRESCRICAO, 0) = 0 ORDER BY S.CODSAIDA),\n"
        "                (SELECT P.NOTASAIDA FROM PV1 P WHERE P.NUMERO = :PEDIDO AND P.NOTASAIDA > 0), 0)\n"
        "FROM RDB$DATABASE"));
    q.setParam(QStringLiteral("PEDIDO"), pedido);
    return Convert::toInt64(q.singleValue());
}

void PedidosSaida::w_PedidoExit()
{
    if (Saida1.state() != Dataset::State::Insert)
        return;
    const qint64 pedido = Saida1.fieldByName("PEDIDO").asLargeInt();
    if (pedido == 0)
        return;
    Prompter &p = Prompter::current();

    // An exit that a workstation which went away left empty no longer keeps the request.
    ReservaPedido::soltaAbandonada(Saida1.transaction().database(), pedido);
    // This must come after the abandoned exit is released, or that empty exit would still be found
    // and the request reported as served.
    if (const qint64 servida = SaidaDoPedido(pedido))
        recusa(Prompter::Kind::Error, QStringLiteral("Pedido já Dispensado conf. Nota de Saida nº ") + QString::number(servida));
    // Told before the review, and without waiting, when another workstation is taking it now.
    ReservaPedido::confereLivre(Saida1.transaction().database(), pedido);

    Transaction &zelva = Saida1.transaction();
    Query pv1(zelva);
    pv1.setSql(QStringLiteral("SELECT NUMERO, CCUSTO, CODIGOINT, TRATAMENTO, ESTOQUE, TIPOSOLPROD, ASS_GERENTE\n"
                              "FROM PV1 WHERE NUMERO = :NUMERO"));
    pv1.setParam(QStringLiteral("NUMERO"), pedido);
    pv1.open();
    // A request without a stock gives 0 here and may be served by any stock. A request for stock 3
    // opened at stock 5 gets the same message as one that does not exist.
    const qint64 estoquePedido = pv1.eof() ? 0 : Convert::toInt64(pv1.value(QStringLiteral("ESTOQUE")));
    // A request made for another stock is not this stock's to serve.
    if (pv1.eof() || (estoquePedido != 0 && estoquePedido != Estoque.toLongLong())) {
        p.warning(QStringLiteral("Pedido não Cadastrado"));
        if (FocaPedido)
            FocaPedido();
        // The header is left in insertion, so another number can be typed at once; the discharge
        // and review branches below cancel it instead.
        return;
    }
    const qint64 ccusto = Convert::toInt64(pv1.value(QStringLiteral("CCUSTO")));
    const qint64 atendimento = Convert::toInt64(pv1.value(QStringLiteral("CODIGOINT")));
    const QVariant tratamento = pv1.value(QStringLiteral("TRATAMENTO"));
    const QString tipoPedido = Convert::toString(pv1.value(QStringLiteral("TIPOSOLPROD"))).trimmed();
    const bool autorizado = Convert::toInt64(pv1.value(QStringLiteral("ASS_GERENTE"))) > 0;
    pv1.close();

    // "S" blocks a request that has no authorisation. "T" blocks nothing here and only changes the
    // last argument given to the review.
    const QString comAutorizacao = parametro("SaidaComPedidoAutorizado");
    if (comAutorizacao == u"S" && !autorizado)
        recusa(Prompter::Kind::Warning, QStringLiteral("Solicitação ainda não autorizada!"));

    if (atendimento != 0) {
        abrePaciente(atendimento);
        if (Paciente.isEmpty()) {
            TratamentoHabilitado = false;
            recusa(Prompter::Kind::Warning, QStringLiteral("Prontuário não Encontrado"));
        }
        const Field &alta = Paciente.fieldByName("DATASAIDA");
        // A patient discharged today can still be served; a discharge on any other date stops the
        // request.
        if (!alta.isNull() && alta.asDateTime().date() != QDate::currentDate()) {
            p.warning(QStringLiteral("Paciente se Encontra de Alta!"));
            Saida1.cancel();
            m_documento.VaiParaUltimo();
            if (FocaPedido)
                FocaPedido();
            // The warning has been shown and the insertion cancelled, so the abort only keeps the
            // caller from going on with a header that no longer exists.
            throw SilentAbort();
        }
    }

    // Without a viewer installed the request counts as reviewed and goes ahead.
    const bool continua = VisualizaPedido ? VisualizaPedido(pedido, comAutorizacao == u"S", comAutorizacao == u"S" || comAutorizacao == u"T")
                                          : true;
    if (!continua) {
        Saida1.cancel();
        m_documento.VaiParaUltimo();
        return;
    }

    QString tipo = tipoPedido == u"4" ? QStringLiteral("4") : QStringLiteral("1");
    // With this parameter on, the request's own type is ignored: the type is "4" when the
    // request's stock has COMPRA 'N' and a cost centre, otherwise "1".
    if (parametro("ChecarTipoSolcitacaoTrans") == u"S") {
        Query e(zelva);
        e.setSql(QStringLiteral("SELECT COUNT(*) FROM ESTOQUE WHERE ESTOQUE = :E AND COMPRA = 'N' AND COALESCE(CCUSTO, 0) <> 0"));
        e.setParam(QStringLiteral("E"), estoquePedido);
        tipo = Convert::toInt(e.singleValue()) > 0 ? QStringLiteral("4") : QStringLiteral("1");
    }
    Saida1.fieldByName("TIPOSAIDA").setValue(tipo);
    Saida1.fieldByName("CCUSTO").setValue(ccusto);
    if (atendimento != 0)
        Saida1.fieldByName("CODIGOINT").setValue(atendimento);
    Saida1.fieldByName("TRATAMENTO").setValue(tratamento.isNull() ? QVariant(0) : tratamento);
    // The header and the claim of the request are one unit: a workstation that loses the race
    // for the request keeps no exit naming it, and one that wins is never without the claim.
    qint64 codsaida = 0;
    try {
        UnidadeDeTrabalho unidade(zelva);
        Saida1.post();
        // The number is taken after the post, so a value other than 0 tells the handler below that
        // the header had been written.
        codsaida = m_documento.NumeroMostrado();
        ReservaPedido::reserva(zelva, pedido, codsaida);
        unidade.confirma();
    } catch (...) {
        // The unit has already been destroyed when this handler runs, so the header it wrote is
        // gone and the document must move off that number.
        if (codsaida != 0)
            m_documento.VaiParaUltimo();
        throw;
    }

    // The lines are filled outside one unit with the claim: each line commits or rolls back on
    // its own, since a line refused after it was written must not stay with the ones kept.
    // An exit that ends with nothing issued gives its request back and leaves no header.
    const auto semItens = [&] {
        // Returns true when the exit was empty and has been undone. It opens a unit of its own, so
        // it is called only where the unit of the check has already ended.
        UnidadeDeTrabalho unidade(zelva);
        const bool desfeita = ReservaPedido::desfazSaidaVazia(zelva, codsaida);
        unidade.confirma();
        if (desfeita)
            m_documento.VaiParaUltimo();
        return desfeita;
    };
    try {
        PreencheItensPedido(pedido, codsaida);
        CopiaKitsPedido(pedido);
    } catch (...) {
        try {
            semItens();
        } catch (const std::exception &) {
            // The sweep at the screen's next opening gives the request back.
        }
        // The failure of the clean-up was handled in the inner block, so this rethrows the error
        // that stopped the filling, not the one from semItens.
        throw;
    }

    // The check and the stamp share one unit, so lines are not left removed or reduced by a check
    // whose stamping failed.
    try {
        UnidadeDeTrabalho unidade(zelva);
        ConfereItensPedido(pedido);
        CarimbaItensPedido(codsaida);
        unidade.confirma();
    } catch (const SilentAbort &) {
        semItens();
        throw;
    } catch (...) {
        // Nothing of the check is kept when it fails: the lines stay as they were filled, and the
        // user is told why they were not checked.
        if (!semItens()) {
            // The exit still has something issued and is kept. The lines are read again because
            // the grid may still show changes the rollback took back.
            m_documento.Mostra(codsaida);
            Saida2.close();
            Saida2.open();
        }
        ControleDeErroException(std::current_exception());
        // The error has been reported above and is not thrown again, so to the caller this ends
        // like a normal return.
        return;
    }
    // The check can remove the last line without any error, so the empty exit is looked for on the
    // normal path too.
    if (semItens()) {
        Prompter::current().warning(QStringLiteral("Nenhum item do pedido nº ") + QString::number(pedido)
                                    + QStringLiteral(" pôde ser dispensado.\rA saída não foi gravada e o pedido voltou à lista."));
        if (FocaPedido)
            FocaPedido();
        return;
    }
    m_documento.Mostra(codsaida);
    // The dispensing procedure and the UPDATE statements write to SAIDA2 without passing through
    // this dataset, so it must be read again to show what was stored.
    Saida2.close();
    Saida2.open();
    if (FocaData)
        FocaData();
}

Decimal PedidosSaida::QuantidadeAutorizada(const QVariant &autorizado, const QVariant &quantidade)
{
    // Only a null falls back to the requested quantity; an authorised 0 is a decision and stays 0.
    // With 10 requested, null gives 10, 0 gives 0 and 4 gives 4. When both are null the result is
    // 0.
    if (!autorizado.isNull())
        return Convert::toDecimal(autorizado);
    if (!quantidade.isNull())
        return Convert::toDecimal(quantidade);
    return Decimal();
}

void PedidosSaida::PreencheItensPedido(qint64 pedido, qint64 codsaida)
{
    Transaction &zelva = Saida1.transaction();
    // There are two ways to fill the exit. With "1" the items go one by one through the dataset,
    // under the exit's line rules and with questions to the user; otherwise a database procedure
    // fills them all in one step.
    if (parametro("codigodebarra") == u"1") {
        Query itens(zelva);
        itens.setSql(QStringLiteral("SELECT I.CODIGO, I.QUANTIDADE, I.AUTORIZADO, P.A_NOME FROM PV2 I\n"
                                    "LEFT JOIN PRODUTOS P ON P.NUMERO = I.CODIGO\n"
                                    "WHERE I.NUMERO = :NUMERO ORDER BY I.SEQUENCIA"));
        itens.setParam(QStringLiteral("NUMERO"), pedido);
        struct Item {
            qint64 produto;
            Decimal pedida, autorizada;
            QString nome;
        };
        // The items are copied to memory and the query closed before the first line is written,
        // since each line commits or rolls back on its own.
        std::vector<Item> lista;
        for (itens.open(); !itens.eof(); itens.next())
            lista.push_back({Convert::toInt64(itens.value(0)), Convert::toDecimal(itens.value(1)),
                             QuantidadeAutorizada(itens.value(2), itens.value(1)),
                             Convert::toString(itens.value(3)).trimmed()});
        itens.close();
        for (const Item &i : lista) {
            try {
                Saida2.append();
                // The product goes in before Itens.wSaldo is read below, because that balance is
                // compared and shown as this product's.
                Saida2.fieldByName("CODIGOMM").setValue(i.produto);
                Decimal quantidade = i.autorizada;
                if (i.autorizada > Itens.wSaldo) {
                    // Typed and shown as every box takes a number: "1.180" is a thousand one
                    // hundred and eighty, "1,5" one and a half; a text that is no number is told
                    // and asked again, never taken as the balance without a word.
                    const auto br = [](const Decimal &d) {
                        return ValorDigitado::texto(QVariant::fromValue(d), FieldType::Numeric);
                    };
                    QString resposta = br(Itens.wSaldo);
                    // With 10 authorised and a balance of 4 the box opens with 4, and dismissing
                    // it issues 4. Typing 6 puts 6 in the line; it is not compared with the
                    // balance here but left to the rules that run on the post.
                    quantidade = Itens.wSaldo;
                    while (Prompter::current().input(
                        QStringLiteral("Saldo menor do que a quantidade solicitada/autorizada."),
                        QStringLiteral("Informe a quantidade que irá dispensar.\rProduto: ") + i.nome + u'\r'
                            + QStringLiteral("Qtde. Solicitada: ") + br(i.pedida) + u'\r'
                            + QStringLiteral("Qtde. Autorizada: ") + br(i.autorizada) + u'\r'
                            + QStringLiteral("Saldo: ") + br(Itens.wSaldo),
                        resposta)) {
                        if (const std::optional<Decimal> digitada = ValorDigitado::numero(resposta)) {
                            quantidade = *digitada;
                            break;
                        }
                        Prompter::current().message(
                            Prompter::Kind::Error, QStringLiteral("'%1' não é um valor numérico válido").arg(resposta.trimmed()));
                    }
                }
                Saida2.fieldByName("QUANTIDADE").setAsDecimal(quantidade);
                Saida2.post();
            } catch (const SilentAbort &) {
                // A refused item is dropped and the next one is tried. The state is tested first
                // because the refusal may come when the line is no longer being edited, and then
                // there is nothing to cancel.
                if (Saida2.isEditing())
                    Saida2.cancel();
            } catch (const DbError &) {
                // A database error also costs only its own item. Any other exception leaves the
                // loop and reaches the handler in w_PedidoExit.
                if (Saida2.isEditing())
                    Saida2.cancel();
            }
        }
        return;
    }

    {
        UnidadeDeTrabalho unidade(zelva);
        Query dispensa(zelva);
        // The procedure receives the exit and the stock but not the request number, so the header
        // has to be stored before this call.
        dispensa.setSql(QStringLiteral("EXECUTE PROCEDURE DISPENSASAIDA(:CODSAIDA, :STOK)"));
        dispensa.setParam(QStringLiteral("CODSAIDA"), codsaida);
        dispensa.setParam(QStringLiteral("STOK"), Estoque.toInt());
        dispensa.exec();
        unidade.confirma();
    }
    if (parametro("AvisoSaidaPendente") == u"S") {
        Query pend(zelva);
        pend.setSql(QStringLiteral("SELECT S.INDICE, TRIM(P.A_NOME) FROM SAIDAPENDENTE S\n"
                                   "LEFT JOIN PRODUTOS P ON P.NUMERO = S.ITEM\n"
                                   "WHERE S.PEDIDO = :PEDIDO AND COALESCE(S.DISPENSADO, '') <> 'S' ORDER BY S.INDICE"));
        pend.setParam(QStringLiteral("PEDIDO"), pedido);
        std::vector<std::pair<qint64, QVariant>> lista;
        for (pend.open(); !pend.eof(); pend.next())
            lista.emplace_back(Convert::toInt64(pend.value(0)), pend.value(1));
        pend.close();
        UnidadeDeTrabalho unidade(zelva);
        for (const auto &[indice, nome] : lista) {
            // A pending row whose product has no name, or no longer exists, gives no warning but
            // still gets its stock and cost centre.
            if (!nome.isNull())
                Prompter::current().warning(QStringLiteral("Atenção! Item ") + nome.toString()
                                            + QStringLiteral(" foi inserido na relação de pendência.") + u'\r'
                                            + QStringLiteral("Definido de acordo com parametro AvisoSaidaPendente=S"));
            Query poe(zelva);
            poe.setSql(QStringLiteral("UPDATE SAIDAPENDENTE SET STOK = :STOK, CCUSTO = :CCUSTO WHERE INDICE = :INDICE"));
            poe.setParam(QStringLiteral("STOK"), Estoque.toInt());
            poe.setParam(QStringLiteral("CCUSTO"), Saida1.fieldByName("CCUSTO").value());
            poe.setParam(QStringLiteral("INDICE"), indice);
            poe.exec();
        }
        unidade.confirma();
    }
}

void PedidosSaida::CopiaKitsPedido(qint64 pedido)
{
    Query kits(Saida1.transaction());
    kits.setSql(QStringLiteral("SELECT KIT, QUANTIDADE FROM PV3 WHERE NUMERO = :NUMERO ORDER BY SEQUENCIA"));
    kits.setParam(QStringLiteral("NUMERO"), pedido);
    std::vector<std::pair<QVariant, QVariant>> lista;
    for (kits.open(); !kits.eof(); kits.next())
        lista.emplace_back(kits.value(0), kits.value(1));
    kits.close();
    for (const auto &[kit, quantidade] : lista) {
        // Kits go through their dataset so that its rules apply. A refused kit is skipped, but a
        // database error is not caught here: unlike in the item loop, it ends the filling and is
        // rethrown by w_PedidoExit.
        try {
            Saida3.append();
            Saida3.fieldByName("KIT").setValue(kit);
            Saida3.fieldByName("QUANTIDADE").setValue(quantidade);
            Saida3.post();
        } catch (const SilentAbort &) {
            if (Saida3.isEditing())
                Saida3.cancel();
        }
    }
}

void PedidosSaida::ConfereItensPedido(qint64 pedido)
{
    Transaction &zelva = Saida1.transaction();
    // The exit is taken from the document and not from an argument, so the document must still be
    // showing the new exit when this is called.
    const qint64 codsaida = m_documento.NumeroMostrado();
    const bool comPaciente = Saida1.fieldByName("CODIGOINT").asLargeInt() != 0;
    const bool recusaNegativo = Itens.EstoqueRecusaNegativo();
    const bool preenche = parametro("PreencherSaidaComSaldoDispo") == u"S";
    const bool gradePendentes = parametro("GradeItensPendentes") == u"S";

    struct Linha {
        qint64 sequencia, produto;
        QString nome, podePaciente, frac;
        Decimal quantidade, saldo;
    };
    const auto linhas = [&] {
        std::vector<Linha> v;
        Query q(zelva);
        // The balance after the exit, as the line shows it: the stock's balance already counts
        // every line of the exit.
        q.setSql(QStringLiteral("SELECT S.SEQUENCIA, S.CODIGOMM, TRIM(P.A_NOME), P.PODEPACIENTE, S.FRAC, S.QUANTIDADE\n"
                                "FROM SAIDA2 S LEFT JOIN PRODUTOS P ON P.NUMERO = S.CODIGOMM\n"
                                "WHERE S.CODSAIDA = :CODSAIDA ORDER BY S.SEQUENCIA"));
        q.setParam(QStringLiteral("CODSAIDA"), codsaida);
        for (q.open(); !q.eof(); q.next())
            v.push_back({Convert::toInt64(q.value(0)), Convert::toInt64(q.value(1)), Convert::toString(q.value(2)),
                         Convert::toString(q.value(3)).trimmed(), Convert::toString(q.value(4)).trimmed(),
                         Convert::toDecimal(q.value(5)), Decimal()});
        q.close();
        // A negative remainder below three places must not cost the line: -0.0004 becomes 0 and
        // passes, while -0.0005 becomes -0.001 and counts as negative.
        for (Linha &l : v)
            l.saldo = SaldoDocumento::Saldo(zelva, l.produto, Estoque.toInt())
                          .rounded(3, Decimal::Rounding::HalfAwayFromZero);
        return v;
    };
    // The grid is read again once per pass, not once per line: a pass ends at the first line it
    // changes, and a long request read again for each line costs more per line the longer it is.
    bool lida = false;
    const auto vaiPara = [&](qint64 sequencia) {
        if (!lida) {
            Saida2.close();
            Saida2.open();
            lida = true;
        }
        return Saida2.locate(QStringLiteral("SEQUENCIA"), sequencia);
    };
    const auto apaga = [&](qint64 sequencia) {
        // The line is removed through the dataset, not by a DELETE, so the grid stays in step; a
        // line that is no longer there is simply passed over.
        if (vaiPara(sequencia))
            Saida2.remove();
    };
    const auto nomeDe = [](const Linha &l) { return QString::number(l.produto) + u'-' + l.nome; };

    bool recomeca = true;
    // Removing or reducing a line changes the balance of other lines with the same product, so the
    // balances in hand are stale after any change. The pass therefore stops at the first change
    // and starts again with fresh lines, and the check ends with a pass that changes nothing.
    while (recomeca) {
        recomeca = false;
        lida = false;
        for (const Linha &l : linhas()) {
            if (comPaciente && l.podePaciente == u"N") {
                Prompter::current().warning(QStringLiteral("O item ") + nomeDe(l) + u'\r'
                                            + QStringLiteral("não pode ser baixado do estoque, pois não pode ser dispensado para Paciente."));
                apaga(l.sequencia);
                recomeca = true;
                break;
            }
            const Decimal saldo = l.saldo;
            if (!(saldo < Decimal())) {
                bool remove = l.frac == u"S";
                if (!remove && recusaNegativo)
                    remove = vaiPara(l.sequencia) && Itens.ChecaSaldoItem();
                if (remove) {
                    apaga(l.sequencia);
                    recomeca = true;
                    break;
                }
                continue;
            }
            // A stock that accepts negative balances keeps the line as it is.
            if (!recusaNegativo)
                continue;
            // The balance already counts this line, so adding the two gives what can be issued. A
            // line of 10 that leaves -4 can issue 6; a line of 3 that leaves -3 gives 0, so no
            // offer is made and the line is refused below.
            const Decimal disponivel = Decimal(std::int64_t(l.quantidade.toInt64() + saldo.toInt64()));
            if (preenche && disponivel >= Decimal(1)
                && Prompter::current().confirm(QStringLiteral("Deseja preencher a saída com o saldo disponível no momento?"))) {
                Query q(zelva);
                q.setSql(QStringLiteral("UPDATE SAIDA2 SET QUANTIDADE = :Q WHERE SEQUENCIA = :S"));
                q.setParam(QStringLiteral("Q"), QVariant::fromValue(disponivel));
                q.setParam(QStringLiteral("S"), l.sequencia);
                q.exec();
                // The quantity was changed by a direct UPDATE, which the open grid does not know
                // about.
                Saida2.close();
                Saida2.open();
                // The balances of the lines after it changed with this one.
                recomeca = true;
                break;
            }
            Prompter::current().warning(QStringLiteral("O item ") + nomeDe(l) + u'\r'
                                        + QStringLiteral("não pode ser baixado do estoque, pois deixará o saldo negativo.") + u'\r'
                                        + QStringLiteral("O sistema no momento está configurado para não permitir") + u'\r'
                                        + QStringLiteral("deixar os saldos do estoque negativos. (4401)"));
            {
                Query obs(zelva);
                // Joining text to a null gives null in SQL, so without COALESCE the note would be
                // lost on an exit that has no remark yet.
                obs.setSql(QStringLiteral("UPDATE SAIDA1 SET OBSERVACAO = COALESCE(OBSERVACAO, '') || :TEXTO WHERE CODSAIDA = :C"));
                obs.setParam(QStringLiteral("TEXTO"), QStringLiteral("\r\n") + QString::number(l.produto) + u'-' + l.nome
                                                          + QStringLiteral(" não foi dispensado\r\n"));
                obs.setParam(QStringLiteral("C"), codsaida);
                obs.exec();
            }
            if (gradePendentes)
                GravaPendente(l.produto, pedido, l.quantidade);
            apaga(l.sequencia);
            recomeca = true;
            break;
        }
    }
}

void PedidosSaida::CarimbaItensPedido(qint64 codsaida)
{
    Transaction &zelva = Saida1.transaction();
    Query q(zelva);
    // One statement stamps the lines that are left after the check, whether the dataset or the
    // procedure wrote them, so they share one moment. Date and cost centre are copied from the
    // stored header, which keeps the lines in agreement with it.
    q.setSql(QStringLiteral("UPDATE SAIDA2 SET DATA = (SELECT DATA FROM SAIDA1 WHERE CODSAIDA = :C), USER2 = :U,\n"
                            "DATAUSER2 = :AGORA, IP1 = :IP, VERSAO1 = :VERSAO,\n"
                            "CCUSTO = (SELECT CCUSTO FROM SAIDA1 WHERE CODSAIDA = :C) WHERE CODSAIDA = :C"));
    q.setParam(QStringLiteral("C"), codsaida);
    q.setParam(QStringLiteral("U"), usuario());
    q.setParam(QStringLiteral("AGORA"), agora());
    q.setParam(QStringLiteral("IP"), m_ctx.IPMaquina);
    q.setParam(QStringLiteral("VERSAO"), m_ctx.VersaoSistema);
    q.exec();
}
