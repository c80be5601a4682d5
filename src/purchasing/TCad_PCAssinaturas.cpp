// The purchase order's signatures, the budget quota of its cost split, its commitment number
// and the commitment link.

#include "purchasing/TCad_PC.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"
#include "purchasing/TAnaliseOrcamento.h"

#include <QRegularExpression>

namespace {

using Kind = Prompter::Kind;

// Signs purchase orders in one of three roles, withdraws signatures, holds a cost split share to
// its free budget and ties an order to its commitment. A signature starts from the ticks in Lista,
// passes the role's checks and the assinaturaPapel hook, and ends as one UPDATE on PC1 for each
// order. A commitment is first looked up in the finance database; when none exists, PreEmpenho
// hands the PC4 shares to one reused analysis object. These updates bypass the open datasets, so
// the list and the header are read again afterwards. Refusals go through recusa, and the code
// after such a call relies on not being reached.
struct ColunasPapel {
    const char *assinatura, *data;
};

// The names returned here are placed straight into SQL text, so they must stay fixed literals.
// Superintendente leaves the switch and takes the pair after it, which also gives every path a
// return value.
ColunasPapel colunas(TCad_PC::Papel p)
{
    switch (p) {
    case TCad_PC::Papel::Comprador: return {"ASSINATURA1", "DATAASS1"};
    case TCad_PC::Papel::Controladoria: return {"ASSINATURA2", "DATAASS2"};
    case TCad_PC::Papel::Superintendente: break;
    }
    return {"ASSINATURA3", "DATAASS3"};
}

// Trimming makes a parameter of blanks count as empty, which the callers' isEmpty tests and the
// comparison with "N" rely on.
QString parametro(const char *nome)
{
    return LeParametroEmpresa(QLatin1String(nome)).trimmed();
}

// What an order holds for a signature: its lines and whether the role already signed it.
struct SituacaoPedido {
    // The zeros stay when the order's row is not found, so a deleted order counts as one without
    // lines and is not signed.
    int produtos = 0, servicos = 0;
    bool assinado = false;
};

} // namespace

// Just the upper-case "N" selects two signatures; any other text, an empty one included, keeps
// three. Assina and the window read the flag, so this has to run before them for a changed
// parameter to count.
void TCad_PC::LeModeloAssinatura()
{
    DuasAssinaturas = parametro("ModAssPedCompra") == u"N";
}

// A company text replaces the default caption; an empty or blank one falls back to it.
QString TCad_PC::TextoAssinatura(Papel papel) const
{
    struct Texto {
        const char *parametro, *padrao;
    };
    const Texto t = papel == Papel::Comprador       ? Texto{"AssinaturaComprador", "Assinatura do Comprador"}
                    : papel == Papel::Controladoria ? Texto{"AssinaturaControladoria", "Assinatura da Cotroladoria"}
                                                    : Texto{"AssinaturaSuperintendente", "Assinatura do Superintendente"};
    const QString valor = parametro(t.parametro);
    return valor.isEmpty() ? QString::fromUtf8(t.padrao) : valor;
}

// The checks before the dialog look at the order shown or the list's current row and stop the
// whole run. Those after it look at each ticked order and leave out just the one that fails.
void TCad_PC::Assina(Papel papel)
{
    if (papel == Papel::Controladoria && DuasAssinaturas)
        return;
    const ColunasPapel col = colunas(papel);
    auto situacao = [&](qint64 numero) {
        SituacaoPedido s;
        Query q(transZelva());
        // A column name cannot be a bound parameter, so it is inserted as text, while the number
        // is bound. The counts are subselects, so an order without lines still gives its row, with
        // zeros.
        q.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM PC2 WHERE PEDIDOPC = P.NUMERO), "
                                "(SELECT COUNT(*) FROM PC_SERVICOS WHERE PEDIDOPC = P.NUMERO), P.%1 "
                                "FROM PC1 P WHERE P.NUMERO = :N")
                     .arg(QLatin1String(col.assinatura)));
        q.setParam(QStringLiteral("N"), numero);
        q.open();
        if (!q.eof()) {
            s.produtos = int(q.field(0).asLargeInt());
            s.servicos = int(q.field(1).asLargeInt());
            // Both null and 0 mean unsigned; a user code such as 7 means signed.
            s.assinado = !q.field(2).isNull() && q.field(2).asLargeInt() != 0;
        }
        return s;
    };
    // Every role needs a product or service line: an order of services alone is signed like
    // any other, up to the third signature its value may need.
    auto semLinhas = [](const SituacaoPedido &s) { return s.produtos + s.servicos == 0; };

    const bool temLista = Lista.active() && !Lista.isEmpty();
    // Zero stands for no current row; the steps below test it before showing or locating an order.
    const qint64 atual = temLista ? Lista.fieldByName("NUMERO").asLargeInt() : 0;
    const bool atualMarcado = temLista && Lista.fieldByName("CHECADO").asString().trimmed() == u"S";
    const QString eu = QString::number(usuario());
    QList<qint64> marcados;
    if (Lista.active()) {
        // CODIGOANTIGO holds the user who ticked the row, so one buyer does not sign another's
        // ticks. For user 12, a row with "S" and "12" is taken and a row with "S" and "7" is not.
        const Field &checado = Lista.fieldByName("CHECADO");
        const Field &dono = Lista.fieldByName("CODIGOANTIGO");
        const Field &numero = Lista.fieldByName("NUMERO");
        for (int i = 0; i < Lista.recordCount(); ++i)
            if (Lista.valueAt(i, checado).toString().trimmed() == u"S" && Lista.valueAt(i, dono).toString().trimmed() == eu)
                marcados << Lista.valueAt(i, numero).toLongLong();
    }
    auto semSelecao = [&] {
        if (marcados.isEmpty())
            recusa(Kind::Warning, QStringLiteral("Nenhum pedido de compra foi selecionado.\rFavor ticar os desejados"));
    };

    // The user preset in the dialog: the logged one, unless the controllership's parameter names
    // another code further down.
    int proposto = usuario();
    if (papel == Papel::Comprador) {
        // Under the commitment profile the instalments and the cost split of the order shown must
        // each equal its net total exactly. With a net of 100.00, instalments of 60.00 and 39.99
        // are refused.
        if (PerfilDeEmpenho && PedidoMostrado() != 0) {
            const qint64 n = PedidoMostrado();
            const Decimal liquido = PC1.fieldByName("LIQUIDO").asDecimal();
            auto somaDe = [&](const char *sql) {
                Query q(transZelva());
                q.setSql(QLatin1String(sql));
                q.setParam(QStringLiteral("NUMERO"), n);
                q.open();
                // A sum over no rows still returns one row, holding null, so testing for the end
                // is not enough. Having no sum is kept apart from zero, and an order without
                // instalments is refused even when its net is 0.
                return q.eof() || q.field(0).isNull() ? std::optional<Decimal>() : std::optional(q.field(0).asDecimal());
            };
            const auto parcelas = somaDe("SELECT sum(valor) from pc3 where numero = :NUMERO");
            if (!parcelas || *parcelas != liquido) {
                // The page comes forward before the refusal, because nothing after recusa runs.
                if (mostraPagina)
                    mostraPagina(QStringLiteral("Parcelas"));
                recusa(Kind::Warning, QStringLiteral("Total de parcelas divergente do total LÍQUIDO do pedido."));
            }
            const auto rateio = somaDe("SELECT sum(valor) from PC4 WHERE PC4.NUMEROCPR = :NUMERO");
            if (!rateio || *rateio != liquido) {
                if (mostraPagina)
                    mostraPagina(QStringLiteral("C.deCustos/N.O."));
                recusa(Kind::Warning, QStringLiteral("Total da distribuição entre os Centros de Custos e Naturezas de "
                                                     "Operações divergente do total LÍQUIDO do pedido."));
            }
        }
        // For the buyer the current row is checked whether ticked or not; the other roles check it
        // only when it is ticked. The order is shown first, so the screen stands on the one the
        // message speaks of.
        if (atual != 0) {
            MostraPedido(atual);
            const SituacaoPedido s = situacao(atual);
            if (semLinhas(s))
                recusa(Kind::Error, QStringLiteral("Pedido de Compra %1 sem produto/serviço.\rImpossível assinatura!").arg(atual));
            if (s.assinado)
                recusa(Kind::Error, QStringLiteral("Pedido de Compra %1 já foi assinado digitalmente.\rimpossível "
                                                   "modificar,\rTecle F12 e Veja quem assinou digitalmente")
                                        .arg(atual));
        }
        semSelecao();
    } else {
        if (atualMarcado) {
            MostraPedido(atual);
            const SituacaoPedido s = situacao(atual);
            const bool controladoria = papel == Papel::Controladoria;
            if (semLinhas(s))
                recusa(Kind::Error, controladoria ? QStringLiteral("Pedido de Compra sem produto. Impossível assinatura")
                                                  : QStringLiteral("Pedido de Compra sem produto. impossível assinatura"));
            if (s.assinado)
                recusa(Kind::Error, (controladoria ? QStringLiteral("Pedido de Compra já foi assinada digitalmente. "
                                                                    "Impossível modificar,")
                                                   : QStringLiteral("Pedido de Compra já foi assinada digitalmente. "
                                                                    "impossível modificar,"))
                                        + QStringLiteral("\rTecle F12 e Veja quem assinou digitalmente"));
        }
        if (papel == Papel::Controladoria) {
            semSelecao();
            bool ok = false;
            const int controlador = parametro("CONTROLADORIA").toInt(&ok);
            // Text that is not a positive number is ignored and the logged user stays proposed.
            if (ok && controlador > 0)
                proposto = controlador;
        } else {
            const QString presidente = parametro("PRESIDENTE");
            if (!presidente.isEmpty()) {
                // When PRESIDENTE is filled, nobody else may give this signature: with "12" in it,
                // user 7 is refused. Left empty, the logged user is proposed as usual.
                if (presidente.toInt() != usuario())
                    recusa(Kind::Warning, QStringLiteral("Só é possivel assinar o usuário ") + presidente);
                proposto = presidente.toInt();
            }
        }
    }

    if (!assinaturaPapel)
        return;
    const std::optional<int> signatario = assinaturaPapel(proposto);
    // A cancelled dialog ends here, before anything is written, and the ticks stay as they were.
    if (!signatario || *signatario <= 0)
        return;

    // Each ticked order is checked on its own: a signature already given in the role is never
    // replaced, and an order without lines is never approved.
    QStringList deixados;
    // Taken once, so all orders signed in this run carry the same moment.
    const QDateTime agora = QDateTime::currentDateTime();
    for (const qint64 n : marcados) {
        // Read now and not before the dialog, since another workstation may have signed or changed
        // the order while it was open.
        const SituacaoPedido s = situacao(n);
        if (semLinhas(s)) {
            deixados << QStringLiteral("Pedido de Compra %1 sem produto/serviço.").arg(n);
            continue;
        }
        if (s.assinado) {
            deixados << QStringLiteral("Pedido de Compra %1 já foi assinado digitalmente.").arg(n);
            continue;
        }
        // The controllership's signature also records the order's commitment when one exists.
        // Otherwise the column is left out of the UPDATE and keeps its value.
        std::optional<qint64> empenho;
        if (papel == Papel::Controladoria && wOrcamentoAnual)
            empenho = empenhoDoPedido(n);
        // Each order has its own unit of work, so those already confirmed stay signed if a later
        // one fails.
        UnidadeDeTrabalho unidade(transZelva());
        Query q(transZelva());
        // Signing also removes the tick and its owner in the same statement, so the order does not
        // come up again in the next run.
        q.setSql(QStringLiteral("UPDATE PC1 SET %1 = :S, %2 = :D, CHECADO = 'N', CODIGOANTIGO = NULL%3 WHERE NUMERO = :N")
                     .arg(QLatin1String(col.assinatura), QLatin1String(col.data),
                          empenho ? QStringLiteral(", EMPENHO = :E") : QString()));
        q.setParam(QStringLiteral("S"), *signatario);
        q.setParam(QStringLiteral("D"), agora);
        q.setParam(QStringLiteral("N"), n);
        if (empenho)
            q.setParam(QStringLiteral("E"), QString::number(*empenho));
        q.exec();
        unidade.confirma();
    }
    if (Lista.active()) {
        Lista.refresh();
        // The refresh may move the current row, so the list is put back on the order it stood on.
        if (atual != 0)
            Lista.locate(QStringLiteral("NUMERO"), atual);
    }
    // The header was loaded before the UPDATE; showing it again brings in the new signature.
    if (PedidoMostrado() != 0)
        MostraPedido(PedidoMostrado());
    if (!deixados.isEmpty())
        Prompter::current().warning(QStringLiteral("Não assinados:\r") + deixados.join(u'\r'));
}

// Reserved for user code 1 and silent for others. It works on the list's current row, ticked or
// not, and clears all three signatures with their dates, leaving EMPENHO alone.
void TCad_PC::RetirarAssinatura()
{
    if (usuario() != 1 || !Lista.active() || Lista.isEmpty())
        return;
    // Kept before the refresh, after which the current row may be another.
    const qint64 n = Lista.fieldByName("NUMERO").asLargeInt();
    {
        UnidadeDeTrabalho unidade(transZelva());
        Query q(transZelva());
        q.setSql(QStringLiteral("UPDATE PC1 SET ASSINATURA1 = NULL, ASSINATURA2 = NULL, ASSINATURA3 = NULL, "
                                "DATAASS1 = NULL, DATAASS2 = NULL, DATAASS3 = NULL, CHECADO = 'N', "
                                "CODIGOANTIGO = NULL WHERE NUMERO = :N"));
        q.setParam(QStringLiteral("N"), n);
        q.exec();
        unidade.confirma();
    }
    Lista.refresh();
    Lista.locate(QStringLiteral("NUMERO"), n);
    if (PedidoMostrado() == n)
        MostraPedido(n);
}

// ---------------------------------------------------------------- budget quota

void TCad_PC::VerificaCotaOrcamento(Dataset &share, Decimal valorAnterior)
{
    const QDate vencimento = share.fieldByName("VENCIMENTO").asDateTime().date();
    const int custos = int(share.fieldByName("CUSTOS").asLargeInt());
    const int depto = int(share.fieldByName("DEPTO").asLargeInt());
    // The free budget is asked for the month and year of the due date, so moving a share's due
    // date can change its limit.
    const Decimal disponivel = m_dados.LiberaOrcamento(vencimento.month(), vencimento.year(), custos, depto, Decimal());
    const Decimal valor = share.fieldByName("VALOR").asDecimal();
    // What the share held before is already counted as scheduled: only the difference must fit.
    const Decimal limite = share.state() == Dataset::State::Insert ? disponivel : disponivel + valorAnterior;
    // With 300 free, a new share may reach 300. A saved share of 200 may be raised to 500, since
    // its 200 is already taken from the budget; 500.01 is refused. The message shows the 300,
    // without the old share.
    if (valor > limite)
        recusa(Kind::Error, QStringLiteral("Valor ultrapassou Cota do Mês\rDisponível: R$ ") + disponivel.toBrString(2));
}

// ---------------------------------------------------------------- commitment

std::optional<qint64> TCad_PC::empenhoDoPedido(qint64 numero) const
{
    Query q(trFinanceiro());
    // The ordering makes the lowest number the answer when an order has several commitments.
    q.setSql(QStringLiteral("SELECT empenho_id FROM EMPENHO WHERE pc1_id = :N ORDER BY EMPENHO_ID"));
    q.setParam(QStringLiteral("N"), numero);
    q.open();
    if (q.eof() || q.field(0).isNull())
        return std::nullopt;
    return q.field(0).asLargeInt();
}

// An empty number passes, so the field can be cleared; without the annual budget nothing is
// checked.
void TCad_PC::validaEmpenho(Field &f)
{
    const QString numero = f.isNull() ? QString() : f.asString().trimmed();
    if (numero.isEmpty() || !wOrcamentoAnual)
        return;
    // The number is looked up as a number: other text never reaches the statement.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,9}$"));
    if (!digitos.match(numero).hasMatch())
        recusa(Kind::Warning, QStringLiteral("Nota de EMPENHO nº ") + numero + QStringLiteral(", não encontrada!"));
    Query q(trFinanceiro());
    // Because of the grouping, a number without lines in empenho2 gives no row at all, which the
    // next test takes as not found.
    q.setSql(QStringLiteral("select empenho_id, sum(valor) as valor from empenho2 where empenho_id = :ID group by empenho_id"));
    q.setParam(QStringLiteral("ID"), numero.toLongLong());
    q.open();
    if (q.eof())
        recusa(Kind::Warning, QStringLiteral("Nota de EMPENHO nº ") + numero + QStringLiteral(", não encontrada!"));
    const Decimal soma = q.field(1).isNull() ? Decimal() : q.field(1).asDecimal();
    const Decimal total = PC1.fieldByName("TOTAL").asDecimal();
    // The order's total is rounded to three places, halves to the even digit, before comparing:
    // 100.0005 becomes 100.000 and 100.0015 becomes 100.002. The commitment's sum is compared as
    // it stands.
    if (soma != total.rounded(3, Decimal::Rounding::HalfEven))
        recusa(Kind::Warning, QStringLiteral("O valor do EMPENHO (") + soma.toBrString(2)
                                  + QStringLiteral(") não confere com o valor do pedido (") + total.toBrString(2)
                                  + QStringLiteral(")!"));
}

// The number is committed to the header before the note is shown, and the order is read again last
// so that the screen has it.
void TCad_PC::mostraEmpenhoExistente(qint64 numero, qint64 empenho)
{
    {
        UnidadeDeTrabalho unidade(transZelva());
        Query q(transZelva());
        q.setSql(QStringLiteral("UPDATE PC1 SET EMPENHO = :E WHERE NUMERO = :N"));
        q.setParam(QStringLiteral("E"), QString::number(empenho));
        q.setParam(QStringLiteral("N"), numero);
        q.exec();
        unidade.confirma();
    }
    if (mostraNotaEmpenho)
        mostraNotaEmpenho(empenho);
    MostraPedido(numero);
}

void TCad_PC::GerarEmpenho(bool daLista)
{
    if (!wOrcamentoAnual)
        return;
    // Opening the list's current order first makes it the one PedidoMostrado returns.
    if (daLista)
        AbreDaLista();
    const qint64 numero = PedidoMostrado();
    if (numero == 0)
        return;
    // An existing commitment is shown again instead of starting a second one.
    if (const auto empenho = empenhoDoPedido(numero)) {
        mostraEmpenhoExistente(numero, *empenho);
        return;
    }
    // The order is already open here, hence false even when the call came from the list.
    PreEmpenho(false);
}

// Created on first use and the same object from then on, so what the window attaches to it stays
// attached.
TAnaliseOrcamento &TCad_PC::Analise()
{
    if (!m_analise) {
        m_analise = new TAnaliseOrcamento(m_dados, this);
        m_analise->mostraNota = [this](qint64 id) {
            // The hook is looked up when the note is wanted, so it may be set after the analysis
            // is created.
            if (mostraNotaEmpenho)
                mostraNotaEmpenho(id);
        };
    }
    return *m_analise;
}

// True comes back solely when the analysis was confirmed; an existing commitment is shown but
// gives false.
bool TCad_PC::PreEmpenho(bool daLista)
{
    if (daLista)
        AbreDaLista();
    const qint64 numero = PedidoMostrado();
    if (numero == 0)
        return false;
    // Closing and opening reads the lines, instalments and shares afresh, so the analysis does not
    // work on old rows.
    for (Dataset *d : {&PC2, &PC3, &PC4}) {
        d->close();
        d->open();
    }
    if (const auto empenho = empenhoDoPedido(numero)) {
        mostraEmpenhoExistente(numero, *empenho);
        return false;
    }
    // Two parallel lists: position i in both belongs to the same PC4 share, so they must be filled
    // together.
    QStringList contas, valores;
    const Field &custos = PC4.fieldByName("CUSTOS");
    const Field &valor = PC4.fieldByName("VALOR");
    for (int i = 0; i < PC4.recordCount(); ++i) {
        contas << PC4.valueAt(i, custos).toString().trimmed();
        // The decimal point becomes a comma, so 12.5000 is handed over as 12,5000.
        valores << Convert::toDecimal(PC4.valueAt(i, valor)).toString(4).replace(u'.', u',');
    }
    if (contas.isEmpty()) {
        if (mostraPagina)
            mostraPagina(QStringLiteral("C.deCustos/N.O."));
        Prompter::current().warning(
            QStringLiteral("Por favor defina a natureza da comprar para que possamos gerar o Pré-Empenho!"));
        return false;
    }
    const QDateTime data = PC1.fieldByName("DATA").asDateTime();
    // The object is reused, so its captions, lists and dates are all set again for this order
    // before it is shown.
    TAnaliseOrcamento &a = Analise();
    a.CaptionExercicio = QStringLiteral("Exercício: ") + QString::number(data.date().year());
    a.CaptionFornecedor = QStringLiteral("Fornecedor: ") + PC1.fieldByName("CLIFOR").asString().trimmed()
                          + QStringLiteral(" - ") + PC1.fieldByName("NOME").asString().trimmed();
    a.CaptionPedido = QStringLiteral("Pedido de Compra Nº: ") + QString::number(numero);
    a.CaptionValor = QStringLiteral("Valor: ") + PC1.fieldByName("LIQUIDO").asDecimal().toBrString(2);
    a.wListaConta = contas;
    a.wListaValor = valores;
    a.wAno = data.date().year();
    a.wData = data;
    a.wDataEntrega = PC1.fieldByName("DATAENTR").asDateTime();
    a.wPedidoCompra = numero;
    // Without the hook the analysis counts as not confirmed.
    const bool confirmado = mostraAnalise && mostraAnalise(a);
    a.wListaConta.clear();
    a.wListaValor.clear();
    if (confirmado) {
        // The flag must be set before printing, as ImprimePedido reads it to send the printout to
        // the document store.
        wSalvarGED = true;
        ImprimePedido();
    }
    return confirmado;
}

void TCad_PC::Reapresentar()
{
    if (PedidoMostrado() == 0)
        return;
    if (!PC1.isEditing())
        PC1.edit();
    // CPR becomes null, not 0, because 0 is what marks a returned order; with EMPENHO cleared too,
    // both status pictures go out.
    PC1.fieldByName("CPR").clear();
    PC1.fieldByName("EMPENHO").clear();
    Gravar();
    Prompter::current().warning(QStringLiteral("Pedido Reapresentado para Financeiro"));
}

bool TCad_PC::Empenhado() const
{
    return PC1.active() && !PC1.isEmpty() && !PC1.fieldByName("EMPENHO").asString().trimmed().isEmpty();
}

bool TCad_PC::DevolvidoPeloFinanceiro() const
{
    if (!PC1.active() || PC1.isEmpty())
        return false;
    const Field &cpr = PC1.fieldByName("CPR");
    // Null and 0 differ here: null means finance has not returned the order, 0 means it has.
    return !cpr.isNull() && cpr.asLargeInt() == 0;
}
