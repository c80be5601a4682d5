// Closing an entry: the completeness checks of its type, the printed entry, and the lock that
// follows it; and the unlocking by a user entitled to it.

#include "receiving/TCad_Entrada.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "ui/ValorDigitado.h"

#include <cstdlib>

namespace {


// Used on both sides when the stored total is compared with the recomputed one, so digits beyond
// the second place do not count as a difference.
Decimal duasCasas(Decimal v)
{
    return v.rounded(2, Decimal::Rounding::HalfEven);
}

// The classes whose products may not be received without lot and expiry.
bool exigeLoteValidade(const QString &agrupamento)
{
    // Spaces are removed before comparing, so "7214 0011" and "72140011" are the same class. An
    // empty class requires neither lot nor expiry.
    QString a = agrupamento;
    a.remove(u' ');
    return a == u"72140011" || a == u"72000002";
}

} // namespace

// Closes an entry in a fixed order: save what is pending, check that it is complete, correct the
// stored total, compare the amounts, print, and then lock. Each refusal leaves before the print,
// so an entry that fails a check is neither printed nor locked.
void TCad_Entrada::ImprimirClick(bool diretoImpressora, const QString &valorChecagem)
{
    postaLinhaPendente();
    if (Entra1.isEditing())
        ActGravarExecute();
    const qint64 numero = NumeroAtual();
    // With no header open, or no number yet, there is nothing to print.
    if (!Entra1.active() || Entra1.isEmpty() || numero <= 0)
        return;
    // Deleted on another workstation since this screen read it: nothing is printed (the note
    // would show an entry that no longer exists) and the screen keeps what it showed.
    LeCabecalhoGuardado(m_trZelva, EntradaGuardada(), numero, false);
    // The checks read the header as the database has it now (instalment totals included).
    AbreEntrada(numero);
    const QString tipo = Entra1.fieldByName("TIPOENTRADA").asString().trimmed();
    const bool compra = tipo == u"1";

    Decimal soma;
    {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT E2.LOTE, E2.VALIDADE, E2.LIQUIDO, P.A_NOME, C.AGRUPAMENTO, E2.UNITARIO, "
                                "E2.QUANTIDADE, COALESCE(E2.FATOR, 1) AS FATOR, COALESCE(E2.DESCONTO, 0) AS DESCONTO, "
                                "COALESCE(E2.IPI, 0) AS IPI FROM ENTRA2 E2 "
                                "LEFT JOIN PRODUTOS P ON P.NUMERO = E2.NUMERO LEFT JOIN CLASSES C ON C.CLASSE = P.TIPO "
                                "WHERE E2.ENTRADA = :E ORDER BY E2.SEQUENCIA"));
        q.setParam(QStringLiteral("E"), numero);
        for (q.open(); !q.eof(); q.next()) {
            // The product's name is in the message because the first line that fails ends the
            // whole closing.
            if (exigeLoteValidade(q.fieldByName("AGRUPAMENTO").asString())) {
                const QString nome = q.fieldByName("A_NOME").asString();
                if (q.fieldByName("VALIDADE").isNull())
                    recusa(Prompter::Kind::Information,
                                     QStringLiteral("Produto ") + nome + QStringLiteral(" não possui validade"));
                if (q.fieldByName("LOTE").asString().trimmed().isEmpty())
                    recusa(Prompter::Kind::Information,
                                     QStringLiteral("Produto ") + nome + QStringLiteral(" não possui lote"));
            }
            // Counted as the totals count it: a line's discount and IPI must not come and go
            // between the totals and the closing.
            const auto valor = [&q](const char *campo) {
                const Field &f = q.fieldByName(QString::fromLatin1(campo));
                return f.isNull() ? Decimal() : f.asDecimal();
            };
            // LIQUIDO is handed over as the raw value, so a null can still be told from zero,
            // while the other amounts arrive as plain numbers. FATOR defaults to 1 in the query,
            // since a zero factor would wipe out the product it multiplies.
            soma += TotalLinhaGravada(q.fieldByName("LIQUIDO").value(), valor("UNITARIO"),
                                      valor("QUANTIDADE"), valor("FATOR"), valor("DESCONTO"), valor("IPI"));
        }
    }
    // The header's total also counts the service lines (as the totals routine does); leaving
    // them out here would undo that total at every print.
    {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT LIQUIDO FROM ENTRA_SERVICOS WHERE ENTRADA = :E"));
        q.setParam(QStringLiteral("E"), numero);
        // Each service is rounded before it is added: two services of 10.004 count as 20.00, where
        // rounding their sum would give 20.01.
        for (q.open(); !q.eof(); q.next())
            soma += duasCasas(q.fieldByName("LIQUIDO").asDecimal());
    }

    if (parametro(QStringLiteral("ParcelasEntrada")) == u"S" && compra) {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM ENTRA3 WHERE NUMERO = :E AND VENCIMENTO IS NOT NULL"));
        q.setParam(QStringLiteral("E"), numero);
        // One instalment with a due date is enough here; the amounts are compared further down.
        // The page is brought to the front before the refusal, because nothing after recusa runs.
        if (q.singleValue().toInt() == 0) {
            emit mostraPagina(QStringLiteral("Parcelas"));
            recusa(Prompter::Kind::Error, QStringLiteral("O vencimento com o valor são campos obrigatórios"),
                             QStringLiteral("Vencimento não preenchido"));
        }
    }
    const bool natureza = parametro(QStringLiteral("NatOperacaoEntrada")) == u"S";
    const bool centro = parametro(QStringLiteral("NatOperacaoEntrada2")) == u"S";
    // The two parameters ask for different things: the first wants both CUSTOS and DEPTO, the
    // second just DEPTO. The first ENTRA4 line by SEQUENCIA is the one examined, and having no
    // line counts as both missing.
    if ((natureza || centro) && compra) {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT FIRST 1 CUSTOS, DEPTO FROM ENTRA4 WHERE NUMEROCPR = :E ORDER BY SEQUENCIA"));
        q.setParam(QStringLiteral("E"), numero);
        q.open();
        const bool semCustos = q.eof() || q.fieldByName("CUSTOS").asLargeInt() == 0;
        const bool semDepto = q.eof() || q.fieldByName("DEPTO").asLargeInt() == 0;
        if (natureza && (semCustos || semDepto)) {
            emit mostraPagina(QStringLiteral("C. Custos/Nat. de Operação"));
            recusa(Prompter::Kind::Error,
                             QStringLiteral("O Centro de custo e Natureza de Operação são campos obrigatórios"),
                             QStringLiteral("Centro de custo/Natureza de Operação não está preenchido"));
        }
        // With the first parameter on, a missing DEPTO has already been refused above, so this
        // matters when the second one is on alone.
        if (centro && semDepto) {
            emit mostraPagina(QStringLiteral("C. Custos/Nat. de Operação"));
            recusa(Prompter::Kind::Error, QStringLiteral("O Centro de custo é obrigatório"),
                             QStringLiteral("Centro de custo não está preenchido"));
        }
    }

    // The stored total is replaced by the recomputed sum when they differ at two places. The
    // update is confirmed in a transaction of its own, so it stays even if a later check refuses
    // the entry. Opening the entry again brings the new value to the screen and to the checks
    // below.
    if (duasCasas(Entra1.fieldByName("TOTAL").asDecimal()) != duasCasas(soma)) {
        Transaction tr(m_trZelva.database());
        UnidadeDeTrabalho unidade(tr);
        Query u(tr);
        u.setSql(QStringLiteral("UPDATE ENTRA1 SET TOTAL = :T WHERE NUMERO = :E"));
        u.setParam(QStringLiteral("T"), QVariant::fromValue(duasCasas(soma)));
        u.setParam(QStringLiteral("E"), numero);
        u.exec();
        unidade.confirma();
        AbreEntrada(numero);
    }

    // Read after the possible correction above, so the comparisons and the lock question use the
    // header as stored.
    const Decimal liquido = Entra1.fieldByName("LIQUIDO").asDecimal();
    if (parametro(QStringLiteral("ChecarValorTotalEntrada")) == u"S") {
        if (valorChecagem.trimmed().isEmpty()) {
            emit mostraPagina(QStringLiteral("ValorChecagem"));
            recusa(Prompter::Kind::Error,
                             QStringLiteral("Atenção. Necessário informar o valor total da nota para checagem."));
        }
        const std::optional<Decimal> checagem = ValorDigitado::numero(valorChecagem);
        if (!checagem)
            recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um valor numérico válido").arg(valorChecagem.trimmed()));
        // Just the stored value is rounded: a net of 150.00004 matches a typed 150, but a typed
        // 150.00001 does not.
        if (liquido.rounded(4, Decimal::Rounding::HalfEven) != *checagem)
            recusa(Prompter::Kind::Error, QStringLiteral("Valor total da nota diferente do valor de checagem."));
    }
    if (compra && estoque(QStringLiteral("ALERTADIFERENCA")).toString().trimmed() == u"S") {
        const Decimal parcelas = Entra1.fieldByName("PARCELA").asDecimal();
        // Both sides are rounded half away from zero here, unlike the totals above: 10.005 becomes
        // 10.01, where duasCasas gives 10.00. Changing one side alone would make equal amounts
        // look different.
        if (liquido.rounded(2, Decimal::Rounding::HalfAwayFromZero).toString(2)
            != parcelas.rounded(2, Decimal::Rounding::HalfAwayFromZero).toString(2))
            recusa(Prompter::Kind::Error,
                             QStringLiteral("Valor das Parcelas não bate com o Total Liquido da N.F.\rFavor ajustar, "
                                            "definido no cadastro de Estoque"));
    }
    if (compra && Entra1.fieldByName("DATAENTR").isNull())
        recusa(Prompter::Kind::Error, QStringLiteral("Favor colocar a data da nota fiscal no campo Data da N.F."));

    // A failed print still shows the entry as the database has it, and leaves it unlocked.
    try {
        if (imprimeEntrada)
            imprimeEntrada(NumEstoque, numero, diretoImpressora);
    } catch (...) {
        AbreEntrada(numero);
        throw;
    }
    // Printing may have changed the record, so the lock field is read from a freshly opened entry.
    // One that is already locked ends here without a question.
    AbreEntrada(numero);

    if (Entra1.fieldByName("TRAVA").asString().trimmed() == u"S")
        return;
    // With this parameter the entry is locked without asking, whatever its date or amount.
    if (parametro(QStringLiteral("TravaEntradaImpressao")) == u"S") {
        gravaTrava(QStringLiteral("S"));
        Prompter::current().warning(
            QStringLiteral("Entrada Travada com sucesso! Apenas uma pessoa autorizada, poderá alterar a nota!"));
        return;
    }
    const QDate data = Entra1.fieldByName("DATA").asDate();
    // The question is asked for a date less than 60 days from today, before or after, and a net
    // amount that is not zero: 59 days away asks, 60 does not. Any answer but Yes leaves the entry
    // open.
    if (data.isValid() && std::abs(QDate::currentDate().daysTo(data)) < 60 && !liquido.isZero()
        && Prompter::current().message(Prompter::Kind::Information, QStringLiteral("Deseja travar essa entrada agora?"),
                                       Prompter::Yes | Prompter::No)
               == Prompter::mrYes)
        gravaTrava(QStringLiteral("S"));
}

// Writes "N" to TRAVA once each condition holds: the "conferencia" parameter is not "S", the user
// has the right, the current entry is locked, and the user confirms. The first three fail without
// a message.
void TCad_Entrada::DestravarClick()
{
    if (parametro(QStringLiteral("conferencia")) == u"S")
        return;
    // The button is hidden from users without the right; the logic refuses them too, so no
    // other path unlocks a closed entry.
    if (parametroUsuario(QStringLiteral("DesbEntradaImp")) != u"S")
        return;
    if (!Entra1.active() || Entra1.isEmpty()
        || Entra1.fieldByName("TRAVA").asString().trimmed() != u"S")
        return;
    const qint64 numero = NumeroAtual();
    if (!Prompter::current().confirm(QStringLiteral("Deseja destravar Entrada\rCódigo: ") + QString::number(numero)))
        return;
    gravaTrava(QStringLiteral("N"));
}

// Changes the lock with a direct UPDATE instead of editing Entra1, so the header's post rules,
// with their rounding, questions and refusals, do not run.
void TCad_Entrada::gravaTrava(const QString &valor)
{
    const qint64 numero = NumeroAtual();
    {
        // The inner block ends the transaction before the entry is opened again, so that the
        // reading finds the confirmed value. If the update fails, the exception skips the
        // reopening.
        Transaction tr(m_trZelva.database());
        UnidadeDeTrabalho unidade(tr);
        Query u(tr);
        u.setSql(QStringLiteral("UPDATE ENTRA1 SET TRAVA = :T WHERE NUMERO = :E"));
        u.setParam(QStringLiteral("T"), valor);
        u.setParam(QStringLiteral("E"), numero);
        u.exec();
        unidade.confirma();
    }
    AbreEntrada(numero);
}
