// Rules of the finance movements (Lanca) and their apportionment over cost centres (MovCusto):
// defaults and audit columns, the refusal of changes to exported or settled movements and of
// back-dated ones, the monthly budget check of an exit's apportionment, and the instalments a
// deleted movement had paid, opened again once the delete went through.

#include "core/TDados.h"

#include "core/ContextoSistema.h"
#include "core/TDadosInterno.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "base/Prompter.h"
#include "base/SilentAbort.h"

using namespace tdados;

// Attaches the rules of the movements, their apportionment lines and the budget rows. Lanca and
// MovCusto depend on each other: a movement closes and reopens its lines around a post, and a line
// refreshes the movement after it is saved or deleted.
void TDados::instalaRegrasMovimentos(Componente c, Dataset &ds)
{
    using C = Componente;
    switch (c) {
    case C::Lanca:
        ds.addCalculatedField(QStringLiteral("TipoLancamento"), FieldType::String, 10);
        ds.addCalculatedField(QStringLiteral("DIFERENCA"), FieldType::Numeric).setScale(2);
        ds.onCalcFields.addRule([](Dataset &d) {
            const QString tipo = d.fieldByName("TIPO").asString();
            d.fieldByName("TIPOLANCAMENTO")
                .setValue(tipo == u"E"   ? QVariant(QStringLiteral("Entrada"))
                          : tipo == u"S" ? QVariant(QStringLiteral("Saida"))
                                         : QVariant());
            // What is still to be apportioned: VALOR 500 with PARCELA 300 leaves 200.
            // MovCustoNovaLinha proposes this figure for the next line.
            d.fieldByName("DIFERENCA")
                .setValue(
                    QVariant::fromValue(d.fieldByName("VALOR").asDecimal() - d.fieldByName("PARCELA").asDecimal()));
        });
        ds.onNewRecord.addRule([this](Dataset &d) {
            d.fieldByName("USER1").setValue(VendedorCODIGO());
            d.fieldByName("DATAUSER1").setValue(agora());
            d.fieldByName("DATA1").setValue(hoje());
            d.fieldByName("CRUZADO").setValue(QStringLiteral("N"));
            // With PARCELA at 0, the difference of a new movement starts equal to its value.
            d.fieldByName("PARCELA").setValue(0);
        });
        ds.afterEdit.addRule([this](Dataset &d) {
            d.fieldByName("USER2").setValue(VendedorCODIGO());
            d.fieldByName("DATAUSER2").setValue(agora());
        });
        ds.beforeEdit.addRule([this](Dataset &d) { LancaBeforeEdit(d, false); });
        // The check comes first, so a refused delete notes no number. The number has to be kept
        // here because LancaAfterDelete runs when the row is gone.
        ds.beforeDelete.addRule([this](Dataset &d) {
            LancaBeforeEdit(d, true);
            m_lancaExcluido = d.fieldByName("NUMERO").value();
        });
        ds.beforePost.addRule([this](Dataset &d) { LancaBeforePost(d); });
        // A deleted movement is committed with the instalments it opens again.
        ds.setCommitAfterWrite(Dataset::CommitAfterWrite::BeforeEvents, Dataset::CommitAfterWrite::AfterEvents);
        // The post can commit before this event because LancaAfterPost only reopens datasets,
        // whereas the delete has to wait for the update in LancaAfterDelete.
        ds.afterPost.addRule([this](Dataset &d) { LancaAfterPost(d); });
        ds.afterDelete.addRule([this](Dataset &d) { LancaAfterDelete(d); });
        break;
    case C::MovCusto: {
        ds.onNewRecord.addRule([this](Dataset &d) { MovCustoNovaLinha(d); });
        // Keeps the line as it was before the change, for the budget check in MovCustoBeforePost.
        // The month comes from the movement's date, in a form such as "03/2025".
        ds.afterEdit.addRule([this](Dataset &d) {
            m_movCusto.valor = d.fieldByName("VALOR").asDecimal();
            m_movCusto.custos = d.fieldByName("CUSTOS").value();
            m_movCusto.depto = d.fieldByName("DEPTO").value();
            m_movCusto.mes = valorAtual(Lanca(), "DATA1").toDate().toString(QStringLiteral("MM/yyyy"));
        });
        ds.beforePost.addRule([this](Dataset &d) { MovCustoBeforePost(d); });
        ds.setCommitAfterPost(true);
        // A saved or deleted line makes the movement be read again, since its PARCELA and
        // DIFERENCA are what the next line is proposed from.
        auto depois = [this](Dataset &d) {
            if (Lanca().active())
                Lanca().refresh();
        };
        ds.afterPost.addRule(depois);
        ds.afterDelete.addRule(depois);
        break;
    }
    case C::Verba:
        ds.addCalculatedField(QStringLiteral("Disponivel"), FieldType::Numeric).setScale(2);
        // Budget less what is spent and what is planned: 1000 - 600 - 150 leaves 250. The result
        // may be negative.
        ds.onCalcFields.addRule([](Dataset &d) {
            d.fieldByName("DISPONIVEL")
                .setValue(QVariant::fromValue(d.fieldByName("ORCAMENTO").asDecimal()
                                              - d.fieldByName("GASTO").asDecimal()
                                              - d.fieldByName("PROGRAMADO").asDecimal()));
        });
        break;
    default:
        break;
    }
}

// Shared by edit and delete; `excluindo` only selects whether the message for a concluded movement
// is a warning or an error.
void TDados::LancaBeforeEdit(Dataset &d, bool excluindo)
{
    const Field &contabil = d.fieldByName("LANCACONTABIL");
    // Both null and 0 mean not exported. An exported movement is refused to everybody, user 1
    // included.
    if (!contabil.isNull() && contabil.asInteger() != 0) {
        Prompter::current().error(QStringLiteral("Atenção este Movimento foi Exportado para o Sistema Contabil\r"
                                                 "Favor Exculir no Sistema Contabil para poder alterar no sistema Financeiro"));
        throw SilentAbort();
    }
    if (d.fieldByName("CONCLUIDO").asString() == u"S") {
        const QString aviso = QStringLiteral("Lançamento já está concluído. Impossível alteração.");
        if (excluindo)
            Prompter::current().warning(aviso);
        else
            Prompter::current().error(aviso);
        // User 1 sees the message and goes on; for anyone else the edit or delete stops here.
        if (VendedorCODIGO() != 1)
            throw SilentAbort();
    }
}

// Refuses back-dated movements, then prepares the write. The account's row supplies the limit, so
// Contas is opened if needed and is left standing on that account.
void TDados::LancaBeforePost(Dataset &d)
{
    Dataset &contas = Contas();
    if (!contas.active())
        contas.open();
    const QVariant conta = d.fieldByName("CONTA").value();
    if (conta.isValid() && contas.locate(QStringLiteral("CONTA"), conta)) {
        const Field &limite = contas.fieldByName("LIMITEDIAS");
        const QDate data = d.fieldByName("DATA1").asDate();
        // The limit itself is still accepted: with LIMITEDIAS 5 on 20 March, the 15th passes and
        // the 14th is refused. Today, later dates and accounts with a null limit are not
        // restricted, and a limit of 0 refuses yesterday.
        if (!limite.isNull() && data.isValid() && data < hoje() && data.daysTo(hoje()) > limite.asInteger()) {
            Prompter::current().error(QStringLiteral("Não é permitido lançamento com data retroativa\rinferior a %1 dias")
                                          .arg(limite.asInteger()));
            throw SilentAbort();
        }
    }
    // The lines are closed while their movement is written; LancaAfterPost opens them again.
    MovCusto().close();
    // Only the expected number, read without advancing the generator; LancaAfterPost uses the one
    // actually posted.
    if (d.state() == Dataset::State::Insert)
        d.fieldByName("NUMERO").setValue(proximaChave(d, "GEN_MOVIMEN"));
}

void TDados::LancaAfterPost(Dataset &d)
{
    // Read before the close, which takes the posted row away.
    const QVariant numero = d.postedValue(QStringLiteral("NUMERO"));
    d.close();
    // The movement just posted, by the key the database gave it.
    QStringList &sql = d.selectSql();
    // The filter goes to index 3 of the statement, so shorter statements are filled up with empty
    // lines first.
    while (sql.size() < 4)
        sql << QString();
    sql[3] = QStringLiteral("WHERE MOVIMEN.NUMERO = :NUMERO_POSTADO");
    d.setParam(QStringLiteral("NUMERO_POSTADO"), numero);
    d.open();
    // Undoes the close made in LancaBeforePost, unless the lines are already open.
    if (!MovCusto().active())
        MovCusto().open();
}

// Instalments paid by the deleted movement are open again.
void TDados::LancaAfterDelete(Dataset &d)
{
    Transaction &tr = d.transaction();
    // Taking the number also clears it, so it cannot reopen instalments a second time. Without a
    // number there is nothing to reopen.
    const QVariant numero = std::exchange(m_lancaExcluido, QVariant());
    if (!numero.isValid())
        return;
    // Clears the payment columns in the transaction of the delete, so both are saved together.
    // LANCAMENTO is not touched by this statement; the title checks look that number up in
    // movimen, where the movement no longer exists.
    Query q(tr);
    q.setSql(QStringLiteral("update cpr2 set valorbaixa = null, contabaixa = null, databaixa = null, bordero = null,\n"
                            "marcado = null where lancamento = :LANCAMENTO"));
    q.setParam(QStringLiteral("LANCAMENTO"), numero);
    q.exec();
    // An open instalment list would still show the old payment, so it is read again; a closed one
    // stays closed.
    Dataset &parcelas = CPR2();
    if (parcelas.active())
        parcelas.refresh();
}

void TDados::MovCustoNovaLinha(Dataset &d)
{
    // Links the new line to the current movement and, when the budget check is off, proposes its
    // value.
    Dataset &lanca = Lanca();
    d.fieldByName("NUMERO").setValue(valorAtual(lanca, "NUMERO"));
    if (!wOrcamento && lanca.active() && !lanca.isEmpty()) {
        // The first line is offered the whole movement, later ones what is left: for 500 with 300
        // already apportioned, the next line starts at 200.
        const bool primeira = d.rowCount() <= 1;
        const Decimal valor =
            primeira ? lanca.fieldByName("VALOR").asDecimal() : lanca.fieldByName("DIFERENCA").asDecimal();
        // Half-even rounding takes an exact half to the even cent: 10.125 becomes 10.12.
        d.fieldByName("VALOR").setValue(QVariant::fromValue(valor.rounded(2, Decimal::Rounding::HalfEven)));
    }
    // Forgets the line edited before, so its value, cost centre and month play no part in the
    // check of this one.
    m_movCusto = LembrancaMovCusto{};
}

// The remembered value is given back to the budget only when the row stays in the same cost
// centre, department and month: the free budget already counts it once, so it is not added
// again, and a row that moves takes nothing of its old budget along.
void TDados::MovCustoBeforePost(Dataset &d)
{
    Dataset &lanca = Lanca();
    // The check applies only with the budget switched on and to exits, type S; every other line is
    // saved without it.
    if (!wOrcamento || lanca.fieldByName("TIPO").asString() != u"S")
        return;
    const QDate data = lanca.fieldByName("DATA1").asDate();
    const QVariant custos = d.fieldByName("CUSTOS").value();
    const QVariant depto = d.fieldByName("DEPTO").value();
    const Decimal valor = d.fieldByName("VALOR").asDecimal();
    const bool inserindo = d.state() == Dataset::State::Insert;
    const bool ligadoATitulo = !d.fieldByName("CPR").isNull();
    // The month is compared too, because the movement's date may have changed since the edit
    // began. A new line never counts as the same.
    const bool mesmos = !inserindo && custos == m_movCusto.custos && depto == m_movCusto.depto
                        && data.toString(QStringLiteral("MM/yyyy")) == m_movCusto.mes;
    Decimal disponivel = LiberaOrcamento(data.month(), data.year(), custos.toInt(), depto.toInt(),
                                         mesmos ? m_movCusto.valor : Decimal());
    // For a line linked to a title its own value is added, so it passes whenever the free budget
    // is not negative: 250 against 100 free compares with 350 and passes, against -20 it compares
    // with 230 and is refused.
    if (ligadoATitulo)
        disponivel += valor;
    // A line that uses up the budget exactly is accepted.
    if (valor <= disponivel)
        return;

    // Offers to delete the whole movement, but only when no other line would go with it. The
    // pending line is cancelled before the movement is removed, and that removal goes through the
    // delete rules of Lanca, which may themselves refuse it.
    auto ofereceExcluir = [&] {
        if (d.recordCount() > 1)
            return;
        if (!Prompter::current().confirm(QStringLiteral("Deseja exclui o lançamento inteiro?")))
            return;
        d.cancel();
        lanca.remove();
    };
    // A new line without a title gets the message that names the parameter, plus the offer to
    // delete. A changed line in the same budget gets only a message, since its earlier version is
    // already saved. A line that moved, or a new one linked to a title, gets the short message and
    // the offer.
    if (inserindo && !ligadoATitulo) {
        Prompter::current().warning(QStringLiteral("Valor ultrapassou Cota do Mês\rDisponível: ") + reais(disponivel)
                                    + u'\r'
                                    + QStringLiteral("Parametro do Sistema OrcamentoAnual=S, se queser disabilitar "
                                                     "troque o parametro para N"));
        ofereceExcluir();
    } else if (mesmos) {
        Prompter::current().warning(QStringLiteral("Valor ultrapassou valor do Mês\rDisponível: ")
                                    + disponivel.toBrString(2));
    } else {
        Prompter::current().warning(QStringLiteral("Valor ultrapassou Cota do Mês\rDisponível: ")
                                    + disponivel.toBrString(2));
        ofereceExcluir();
    }
    // Reached whatever the user answered: the line over budget is not posted, even when the
    // movement has just been deleted.
    throw SilentAbort();
}
