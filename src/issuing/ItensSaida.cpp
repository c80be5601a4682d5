// The rules every exit line passes, whoever writes it: whether the product may leave this stock
// for this exit, what the line copies from the product, the quantity, expiry, traceability and
// prescriber checks, and what happens before and after a line is saved.

#include "issuing/ItensSaida.h"

#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "documento/QuantidadeLinha.h"
#include "documento/RecusaDeValor.h"
#include "documento/SaldoDocumento.h"
#include "documento/UnidadeDeTrabalho.h"

namespace {

// Text kept in LOTE to mark a line whose product is not dispensed. validaProduto skips its
// dispensing checks for such a line, validaQuantidade skips the quantity limit, and the lot lookup
// below ignores it.
const QString naoDispensar = QStringLiteral("Não Dispensar");

// Blanks and letter case do not matter, and whatever is not "S" counts as off: " s " is on, while
// "N", "1" and an empty text are off.
bool ligado(const QString &v)
{
    return v.trimmed().compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;
}

// Reads the company parameter at the moment of each call, so a rule sees its current value. The
// text starts empty, so a parameter that yields nothing reads as off.
bool ligado(const ContextoSistema &ctx, const char *nome)
{
    QString v;
    LeParametroEmpresa(ctx, QLatin1String(nome), v);
    return ligado(v);
}

// In a stock whose lots are chosen by hand, a typed lot must be one that came into this stock
// for this product (an entry, a return or a lot adjustment); a made-up lot would be printed
// and kept as if it were real. A lot already used up still exists: its lines may be edited.
void recusaLoteInexistente(Dataset &d, const QString &estoque)
{
    const QString lote = d.fieldByName("LOTE").asString().trimmed();
    // A blank lot passes here because whether a lot must be filled in is a separate rule, the
    // required mark validaProduto puts on the field.
    if (lote.isEmpty() || lote == naoDispensar)
        return;
    // The lookup applies only where the stock's RASTROMANUAL is on; in other stocks any typed lot
    // passes this function.
    Query manual(d.transaction());
    manual.setSql(QStringLiteral("SELECT RASTROMANUAL FROM ESTOQUE WHERE ESTOQUE = :E"));
    manual.setParam(QStringLiteral("E"), estoque.toInt());
    if (!ligado(manual.singleValue().toString()))
        return;
    Query q(d.transaction());
    // RDB$DATABASE holds exactly one row in Firebird, so the count is 1 when at least one EXISTS
    // is true and 0 when none is. The stock goes in twice, as text for MOVSTOK and as a number for
    // STOK, and the stored lots are trimmed to match the trimmed lot typed.
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE WHERE "
                            "EXISTS (SELECT 1 FROM ENTRA2 WHERE NUMERO = :P AND MOVSTOK = :S AND TRIM(LOTE) = :L) "
                            "OR EXISTS (SELECT 1 FROM DEV2 WHERE NUMERO = :P AND MOVSTOK = :S AND TRIM(LOTE) = :L) "
                            "OR EXISTS (SELECT 1 FROM AJUSTELOTEVAL WHERE CODIGOMM = :P AND STOK = :E "
                            "AND TRIM(LOTE) = :L)"));
    q.setParam(QStringLiteral("P"), d.fieldByName("CODIGOMM").asLargeInt());
    q.setParam(QStringLiteral("S"), estoque);
    q.setParam(QStringLiteral("E"), estoque.toInt());
    q.setParam(QStringLiteral("L"), lote);
    if (q.singleValue().toInt() == 0) {
        // The line stays as typed, its lot to be corrected, as a line missing its lot does.
        recusaValor(Prompter::Kind::Warning,
                    QStringLiteral("O lote ") + lote + QStringLiteral(" não existe para este produto neste estoque."));
    }
}

} // namespace

ItensSaida::ItensSaida(TDados &dados, Dataset &cabecalho, Dataset &linhas, const QString &estoque, QObject *parent)
    : QObject(parent), SessaoDocumento(dados), Saida1(cabecalho), Saida2(linhas), Estoque(estoque)
{
}

// Turns the S/N texts of the configuration into the flags the rules test. It touches no event, so
// settings can be applied again without hooking the handlers a second time.
void ItensSaida::AplicaConfiguracao(const Configuracao &c)
{
    LoteObrigControlado = ligado(c.loteObrigControlado);
    LoteObrigConsig = ligado(c.loteObrigConsig);
    CalculaSaldoEmprestimo = ligado(c.calculaSaldoEmprestimo);
    TravaEntraSaida = ligado(c.travaEntraSaida);
    SaldoCasaDecimal = c.saldoCasaDecimal;
}

// Hooks the rules to the line dataset itself, so they run for whichever code writes a line: the
// field rules as values are set, then antesGravarItem and depoisGravarItem around the post.
void ItensSaida::Instala(const Configuracao &c)
{
    AplicaConfiguracao(c);
    instalaCampos();

    Saida2.addField(QStringLiteral("CODIGOMM")).onValidate.add(this, [this](Field &f) { validaProduto(f); });
    LimitaQuantidade(Saida2, QStringLiteral("QUANTIDADE"), {});
    Saida2.addField(QStringLiteral("QUANTIDADE")).onValidate.add(this, [this](Field &f) { validaQuantidade(f); });
    Saida2.addField(QStringLiteral("VALIDADE")).onValidate.add(this, [this](Field &f) { validaValidade(f); });
    Saida2.addField(QStringLiteral("CODIGOBARRA")).onValidate.add(this, [this](Field &f) { validaRastreabilidade(f); });
    Saida2.addField(QStringLiteral("PRESCRITOR")).onValidate.add(this, [this](Field &f) { validaPrescritor(f); });

    // A new line must not inherit anything from the one before: a pending barcode product would
    // overwrite its CODIGOMM at the post, and the previous product's released quantity would limit
    // it. Because this also runs for the line appended after a barcode is found, CodigoMMReal has
    // to be set after that append.
    Saida2.afterInsert.add(this, [this](Dataset &) {
        CodigoMMReal = 0;
        qtde_antiga = Decimal();
        ProdutoAtual = {};
    });
    // The quantity before the edit lets antesGravarItem skip the balance check when it has not
    // changed: correcting just the lot of a line of 5 units compares 5 with 5 and checks no
    // balance.
    Saida2.afterEdit.add(this, [this](Dataset &d) {
        qtde_antiga = d.fieldByName("QUANTIDADE").asDecimal();
    });
    Saida2.beforePost.add(this, [this](Dataset &d) { antesGravarItem(d); });
    Saida2.afterPost.add(this, [this](Dataset &d) { depoisGravarItem(d); });
    // A line, with the locks and checks after it, is committed once, or rolled back whole when
    // a rule refuses it (a refused line is cancelled, as its messages say): the unit is the
    // exit's line guard's (TCad_Saida::instalaGuardas), which judges the stored exit in it.
    Saida2.afterDelete.add(this, [](Dataset &d) {
        d.refresh();
        d.first();
    });
}

// The product of the line: by number, then by the five barcodes of the product register. A
// barcode found starts the line afresh with the product's number.
void ItensSaida::validaProduto(Field &f)
{
    Dataset &d = Saida2;
    if (f.isNull() || f.asString().trimmed().isEmpty())
        recusa(Prompter::Kind::Error, QStringLiteral("Selecione Primeiro um Produto por Favor"));
    LoteSomenteLeitura = d.fieldByName("CODIGOBARRA").asString().trimmed() == u"2";

    // The inner join on PRODSTOK means a product with no row for this stock is not found at all,
    // and goes on to the barcode search and its refusal. The left join keeps a product that has no
    // unit of measure.
    const QString base = QStringLiteral(
        "SELECT P.NUMERO, P.TIPO, P.ATIVO, PS.MOVIMENTO, P.A_NOME, P.ANTIBIOTICO, P.CONTROLADO, "
        "P.PODEPACIENTE, P.FRACIONADO, CAST(P.MENSAGEMSAIDA AS VARCHAR(250)) AS MENSAGEMSAIDA, P.EMERGENCIA, "
        "P.QTDELIBERADA, P.TEMPO, M.NOME, P.CODIGOBARRA, P.CONSIGNADO\n"
        "FROM PRODUTOS P\n"
        "LEFT JOIN MEDIDAS M ON (M.UNIDADE = P.COD_EMBALAGEM)\n"
        "INNER JOIN PRODSTOK PS ON ((PS.PRODUTO = P.NUMERO) AND (PS.STOK = :STOK))\n");
    Query q(d.transaction());
    q.setSql(base + QStringLiteral("WHERE P.NUMERO = :NUMERO"));
    q.setParam(QStringLiteral("STOK"), Estoque.toInt());
    q.setParam(QStringLiteral("NUMERO"), f.asLargeInt());
    q.open();
    // Nothing was found by number, so the same text is tried as a barcode.
    if (q.eof()) {
        const qint64 achado = ProdutoPorCodigoBarra(f.asString());
        if (achado <= 0)
            recusa(Prompter::Kind::Error, QStringLiteral("Cadastro do Produto inconsistente ou não possui saldo."));
        // The typed line gives way to a new one of the product found, validated by its number;
        // nothing more is checked for the typed text.
        d.cancel();
        d.append();
        d.fieldByName("CODIGOMM").setValue(achado);
        // antesGravarItem writes this number over whatever CODIGOMM holds when the line is posted.
        // It is set last because the append above clears it.
        CodigoMMReal = achado;
        return;
    }

    const qint64 numero = q.value(QStringLiteral("NUMERO")).toLongLong();
    const QString nome = q.value(QStringLiteral("A_NOME")).toString().trimmed();
    const QString id = QString::number(numero) + u'-' + nome;
    // A null column becomes empty text, so it matches neither "N" nor "S": a flag nobody filled in
    // does not refuse a product.
    auto coluna = [&q](const char *c) { return q.value(QLatin1String(c)).toString().trimmed(); };
    // Stands outside the dispensing block, so a deactivated product is refused even on a line
    // marked as not dispensed.
    if (coluna("ATIVO") == u"N")
        recusa(Prompter::Kind::Information, QStringLiteral("Produto: ") + id + u'\r'
                                                + QStringLiteral("encontra-se desativado.") + u'\r'
                                                + QStringLiteral("Dúvidas, entre em contato com o administrador do Estoque"));

    Dataset &c = Saida1;
    const QString tipoSaida = c.fieldByName("TIPOSAIDA").asString().trimmed();
    const qint64 atendimento = c.fieldByName("CODIGOINT").asLargeInt();
    // Decided by what LOTE holds at this moment, so code writing a line that is not dispensed must
    // set the marker in LOTE before it sets CODIGOMM.
    const bool dispensa = d.fieldByName("LOTE").asString() != naoDispensar;

    if (dispensa) {
        if (coluna("MOVIMENTO") == u"N")
            recusa(Prompter::Kind::Information,
                   QStringLiteral("Produto: ") + id + u'\r' + QStringLiteral("não pode ser movimentado pelo estoque atual")
                       + u'\r' + QStringLiteral("Dúvidas, entre em contato com o administrador do Estoque"));
        // "N" bars the product from any exit with an attendance. "P" demands an attendance, but
        // only for exit type 1: with CODIGOINT 0, a "P" product is refused in an exit of type 1
        // and passes in one of type 4.
        if (coluna("PODEPACIENTE") == u"N" && atendimento != 0)
            recusa(Prompter::Kind::Information, QStringLiteral("Produto não pode ser dispensado para Paciente\r"
                                                               "Dúvidas, entre em contato com o setor\rdo Estoque"));
        if (coluna("PODEPACIENTE") == u"P" && tipoSaida == u"1" && atendimento == 0)
            recusa(Prompter::Kind::Information, QStringLiteral("Produto só pode ser dispensado para Paciente\r"
                                                               "Dúvidas, entre em contato com o setor\rdo Estoque"));
        // The attendance is read only for products barred from emergency, and refused when its
        // CODIGOPLA is 2, the kind restricaoConvenio also treats as emergency.
        if (atendimento > 0 && coluna("EMERGENCIA") == u"N") {
            Query a(transFatura());
            a.setSql(QStringLiteral("SELECT CODIGOPLA FROM CPS1 WHERE CODIGOCPS = :CODIGOCPS"));
            a.setParam(QStringLiteral("CODIGOCPS"), atendimento);
            if (a.singleValue().toInt() == 2)
                recusa(Prompter::Kind::Warning,
                       QStringLiteral("Atenção!\r") + id + u'\r'
                           + QStringLiteral("Esse Item Não Pode ser dispensado para o Setor de Emergência") + u'\r'
                           + QStringLiteral("Imcompativel com tipo de Atendimento"));
        }
        // This and the product's own message below are notices: the user is told and the line goes
        // on.
        const int tempo = q.value(QStringLiteral("TEMPO")).toInt();
        if (tempo != 0 && atendimento != 0)
            Prompter::current().warning(QStringLiteral("Atenção esse produto só pode ser dispensados a cada ")
                                        + QString::number(tempo) + QStringLiteral(" dias"));
        const QString mensagem = q.value(QStringLiteral("MENSAGEMSAIDA")).toString();
        if (!mensagem.trimmed().isEmpty())
            Prompter::current().warning(QStringLiteral("Atenção!\r") + mensagem);

        // Kept for the rules that run later: validaQuantidade uses the released quantity, and the
        // lot and barcode rules further down use the control, consignment and barcode columns.
        // Emptying it first leaves nothing of the product validated before.
        ProdutoAtual = {};
        ProdutoAtual.numero = numero;
        ProdutoAtual.nome = nome;
        ProdutoAtual.unidade = coluna("NOME");
        ProdutoAtual.prodCodBarra = coluna("CODIGOBARRA");
        ProdutoAtual.controlado = coluna("CONTROLADO") == u"S";
        ProdutoAtual.antibiotico = coluna("ANTIBIOTICO") == u"S";
        ProdutoAtual.consignado = coluna("CONSIGNADO") == u"S";
        ProdutoAtual.qtdeLiberada = Convert::toDecimal(q.value(QStringLiteral("QTDELIBERADA")));
        d.fieldByName("FRAC").setValue(coluna("FRACIONADO"));
        // The grid shows the name of a line being typed before it is read back.
        if (Field *n = d.findField("A_NOME"))
            n->setValue(nome);
    }

    // Read from the line, not from the product: a dispensed line has just received the product's
    // value, while a line marked as not dispensed keeps the one it already had.
    const bool fracionado = d.fieldByName("FRAC").asString().trimmed() == u"S";
    Decimal custo2;
    bool leuCusto = false;
    // The margin is a percentage of the exit's cost centre, added to the cost for exits of type A.
    // With a cost of 8 and a margin of 25 the line's value becomes 8 * 125 / 100 = 10.
    const Decimal margem = [&] {
        Query m(d.transaction());
        m.setSql(QStringLiteral("SELECT MARGEM FROM CCUSTO WHERE CCUSTO = :CCUSTO"));
        m.setParam(QStringLiteral("CCUSTO"), c.fieldByName("CCUSTO").asLargeInt());
        return Convert::toDecimal(m.singleValue());
    }();
    // Reads the cost when first asked and keeps it, since both the zero-cost check and the sale
    // value may need it, and an exit that needs neither runs no query. The period goes from the
    // day before the exit's date to that date, and the stock is the one in the header.
    auto leCusto = [&] {
        if (leuCusto)
            return custo2;
        const QDate data = c.fieldByName("DATA").asDateTime().date();
        Query p(d.transaction());
        p.setSql(QStringLiteral("SELECT CUSTO2 FROM PRODUTOCMU(:PRODUTO, :DATA1, :DATA2, :STOK)"));
        p.setParam(QStringLiteral("PRODUTO"), numero);
        p.setParam(QStringLiteral("DATA1"), data.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
        p.setParam(QStringLiteral("DATA2"), data.toString(QStringLiteral("dd/MM/yyyy")));
        p.setParam(QStringLiteral("STOK"), c.fieldByName("STOK").asString().trimmed().toInt());
        custo2 = Convert::toDecimal(p.singleValue());
        leuCusto = true;
        return custo2;
    };
    // A fractioned product has no balance read and no cost check here, and its wSaldo is set to
    // zero so that the previous product's balance is not left showing.
    if (!fracionado) {
        // Rounded as a request's serving shows it to the user.
        wSaldo = SaldoDocumento::Saldo(d.transaction(), numero, Estoque.toInt())
                     .rounded(3, Decimal::Rounding::HalfAwayFromZero);
        // A transfer (type 4) is checked only if the parameter asks for it. Type A is checked
        // whenever there is a margin, because its sale value is worked out from the cost and a
        // zero cost would give a zero value.
        const bool checaCusto =
            (tipoSaida == u"4" && ligado(m_ctx, "checaValorTransEntrada")) || (tipoSaida == u"A" && margem > Decimal());
        if (dispensa && checaCusto && leCusto() <= Decimal())
            recusa(Prompter::Kind::Warning, QStringLiteral("Impossível movimentar produto com Custo zerado.\r"
                                                           "Favor checar as entradas anteriores"));
    } else {
        wSaldo = Decimal();
    }

    // Both callbacks are optional. The line advances only after the refusals above have passed;
    // the insurer, lot and barcode rules still follow and can refuse it.
    if (DispensaDireto && DispensaDireto() && AvancaLinha)
        AvancaLinha();

    // The margin is applied before dividing, so a margin with four decimals keeps them all.
    if (dispensa && tipoSaida == u"A" && margem > Decimal())
        d.fieldByName("VALORSAIDA").setAsDecimal(leCusto() * (Decimal(100) + margem) / Decimal(100));

    // Runs for lines marked as not dispensed too; the one condition is that the exit has an
    // attendance.
    if (atendimento > 0)
        validaConvenio(numero, atendimento);

    // Lot and expiry are required when either obligation applies to the product; a line of an
    // exit that serves a request never requires them. With both obligations off the stock's own
    // rule (manual lot choice) stands.
    if (tipoSaida != u"4" && tipoSaida != u"9" && (LoteObrigControlado || LoteObrigConsig)) {
        // Null and 0 both mean that the exit serves no request.
        const bool semPedido = c.fieldByName("PEDIDO").isNull()
                               || c.fieldByName("PEDIDO").asLargeInt() == 0;
        // With the obligation for controlled products on, an antibiotic in an exit without a
        // request needs lot and expiry; the same product in an exit whose PEDIDO is 15 does not.
        const bool controlado = LoteObrigControlado && (ProdutoAtual.controlado || ProdutoAtual.antibiotico);
        const bool consignado = LoteObrigConsig && ProdutoAtual.consignado;
        LoteObrigatorio = semPedido && (controlado || consignado);
        // The required mark belongs to the field, not to the line, so it is written in both
        // directions: a product that needs no lot has to clear what the previous product set.
        d.fieldByName("LOTE").setRequired(LoteObrigatorio);
        d.fieldByName("VALIDADE").setRequired(LoteObrigatorio);
    }

    // When restricaoConvenio returns false the validation ends here, and the barcode-only rule
    // below is not applied.
    if (ligado(m_ctx, "ChecaConfConvSaida") && atendimento > 0 && !restricaoConvenio(numero, atendimento))
        return;
    // Refuses a product typed by hand where it must leave by barcode. All the conditions must
    // hold: the line has no CODIGOBARRA, the product's own barcode column is 1, 2 or 3, and the
    // stock has RASTREABILIDADE on. The stock is queried last, once the others hold.
    if (ligado(m_ctx, "ChecaConfConvSaida") && !fracionado
        && d.fieldByName("CODIGOBARRA").asString().trimmed().isEmpty()
        && (ProdutoAtual.prodCodBarra == u"1" || ProdutoAtual.prodCodBarra == u"2"
            || ProdutoAtual.prodCodBarra == u"3")) {
        Query e(d.transaction());
        e.setSql(QStringLiteral("SELECT RASTREABILIDADE FROM ESTOQUE WHERE ESTOQUE = :ESTOQUE"));
        e.setParam(QStringLiteral("ESTOQUE"), Estoque.toInt());
        if (e.singleValue().toString().trimmed() == u"S")
            recusa(Prompter::Kind::Error, QStringLiteral("Produto só permitido saída via codigo de barra\rProduto: ") + id);
    }
}

// The attendance's insurer and kind (CPS1.CONVENIO, CODIGOPLA), with the shared insurer list
// positioned on that insurer.
ItensSaida::ConvenioAtendimento ItensSaida::convenioDoAtendimento(qint64 atendimento)
{
    // An attendance that is not found returns this value as it stands, with no insurer data filled
    // in.
    ConvenioAtendimento c;
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT CONVENIO, CODIGOPLA FROM CPS1 WHERE CODIGOCPS = :CODIGOCPS"));
    q.setParam(QStringLiteral("CODIGOCPS"), atendimento);
    q.open();
    if (q.eof())
        return c;
    c.convenio = q.value(0).toLongLong();
    c.plano = q.value(1).toInt();
    // The list is shared, so it is opened only if nobody has done so yet, and locate moves its
    // current row for everyone else who reads it.
    Dataset &lista = m_dados.Convenio();
    if (!lista.active())
        lista.open();
    // If the insurer is not in the list, fromConvenio and mmAviso stay empty, which makes
    // validaConvenio return without checking and suppresses the high-price warning in
    // antesGravarItem.
    if (lista.locate(QStringLiteral("CONVENIO"), c.convenio)) {
        c.fromConvenio = lista.fieldByName("FROMCONVENIO").asString().trimmed();
        c.mmAviso = lista.fieldByName("MMAVISO").asString().trimmed();
    }
    return c;
}

// Checks that the insurer accepts the product, for insurers whose FROMCONVENIO is 3 or 1 and only
// with the parameter on. The product needs its own row in matmedconv for that insurer, and a row
// that names a generic substitute refuses the product.
void ItensSaida::validaConvenio(qint64 produto, qint64 atendimento)
{
    // Comes before the parameter is tested, so the shared insurer list is positioned on this
    // insurer even when the check is off.
    const ConvenioAtendimento c = convenioDoAtendimento(atendimento);
    if (!ligado(m_ctx, "ChecaMatMedUnimed") || (c.fromConvenio != u"3" && c.fromConvenio != u"1"))
        return;
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT codigomm, acrescdescon, generico, GENER_ETICO, (SELECT a_nome FROM matmed where "
                            "matmed.codigomm=matmedconv.codigomm) as nome\n"
                            "FROM matmedconv WHERE (matmedconv.convenio = :CONVENIO) and (matmedconv.codigomm = :PRODUTO)"));
    q.setParam(QStringLiteral("CONVENIO"), c.convenio);
    q.setParam(QStringLiteral("PRODUTO"), produto);
    q.open();
    // With no row for this insurer there is no name to show either, so the name for the message
    // comes from MATMED.
    if (q.eof()) {
        Query m(transFatura());
        m.setSql(QStringLiteral("SELECT A_NOME FROM MATMED WHERE CODIGOMM = :PRODUTO"));
        m.setParam(QStringLiteral("PRODUTO"), produto);
        recusa(Prompter::Kind::Error,
                    QStringLiteral("Favor solicitar ao setor dadarovuv/farmácia que informe o produto: \r")
                        + QString::number(produto) + QStringLiteral(" : ") + m.singleValue().toString().trimmed() + u'\r'
                        + QStringLiteral("No cadastro de Convênios >> Aba Cobranças Especiais >> MatMed."));
    }
    // GENER_ETICO names the product to use instead. The refusal needs both things, a product not
    // marked as generic and a substitute to suggest; with GENER_ETICO empty the product passes.
    const QString etico = q.value(QStringLiteral("GENER_ETICO")).toString().trimmed();
    if (q.value(QStringLiteral("GENERICO")).toString().trimmed() != u"S" && !etico.isEmpty())
        recusa(Prompter::Kind::Warning,
                    QStringLiteral("Este medicamento não pode ser cobrado para o Convênio, deve ser utilizado o seu "
                                   "Genérico\rFavor utilizar o Produto: ")
                        + etico);
}

// The insurer's restriction of the product for the kind of attendance: "N" refuses, "M" warns.
// False when the rest of the insurer checks are to be skipped.
bool ItensSaida::restricaoConvenio(qint64 produto, qint64 atendimento)
{
    const ConvenioAtendimento c = convenioDoAtendimento(atendimento);
    // CODIGOPLA 1 is outpatient and 2 is emergency; any other value is handled as an inpatient
    // stay.
    const bool internamento = c.plano != 1 && c.plano != 2;
    qint64 convenio = c.convenio;
    // An inpatient's treatment may be billed to another insurer, and its restrictions are then the
    // ones that count. With insurer 5 on the attendance and 8 on the treatment, the query below
    // looks for 8; a null or 0 on the treatment leaves 5.
    const Field &tratamento = Saida1.fieldByName("TRATAMENTO");
    if (internamento && !tratamento.isNull() && tratamento.asLargeInt() > 0) {
        Query t(transFatura());
        t.setSql(QStringLiteral("SELECT CONVENIO FROM INTER2 WHERE TRATAMENTO = :TRATAMENTO"));
        t.setParam(QStringLiteral("TRATAMENTO"), tratamento.asLargeInt());
        const QVariant v = t.singleValue();
        if (!v.isNull() && v.toLongLong() != 0 && v.toLongLong() != convenio)
            convenio = v.toLongLong();
    }
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT INTER, AMBUL, EMERG, OBSERVACAO FROM MatMedConvRest\n"
                            "WHERE CODIGOMM = :PRODUTO AND CONVENIO = :CONVENIO"));
    q.setParam(QStringLiteral("PRODUTO"), produto);
    q.setParam(QStringLiteral("CONVENIO"), convenio);
    q.open();
    // No row means the insurer does not restrict the product, so the remaining checks go on.
    if (q.eof())
        return true;
    auto coluna = [&q](const char *c) { return q.value(QLatin1String(c)).toString().trimmed(); };
    const QString obs = q.value(QStringLiteral("OBSERVACAO")).toString();
    const QString naoCobrar = QStringLiteral(" - Item de Mat/Med. não deve ser cobrado para o Convênio!\r");
    const QString restricao = QStringLiteral(" - Item de Mat/Med. com restrição para o Convênio!\r");
    // Puts the message number, the fixed text and the insurer's own remark together; the number
    // tells the kind of attendance and whether it refused or warned.
    auto msg = [](const char *n, const QString &t, const QString &o) { return QStringLiteral("Mens. ") + QLatin1String(n) + t + o; };
    if (internamento) {
        if (coluna("INTER") == u"N")
            recusa(Prompter::Kind::Warning, msg("019", naoCobrar, obs));
        if (coluna("INTER") == u"M")
            Prompter::current().warning(msg("020", restricao, obs));
        return true;
    }
    // Inpatients have already returned, so from here on "not outpatient" means emergency.
    const bool ambulatorio = c.plano == 1;
    if (ambulatorio && coluna("AMBUL") == u"N")
        recusa(Prompter::Kind::Warning, msg("017", naoCobrar, obs));
    if (!ambulatorio && coluna("EMERG") == u"N")
        recusa(Prompter::Kind::Warning, msg("016", naoCobrar, obs));
    // The one case that returns false: after an outpatient warning, validaProduto stops and skips
    // its barcode-only rule. The inpatient and emergency warnings return true and let it continue.
    if (ambulatorio && coluna("AMBUL") == u"M") {
        Prompter::current().warning(msg("021", restricao, obs));
        return false;
    }
    if (!ambulatorio && coluna("EMERG") == u"M")
        Prompter::current().warning(msg("022", restricao, obs));
    return true;
}

// Tries the columns CODIGOBARRA1 to CODIGOBARRA5 in turn, one query for each, and the first match
// wins: a code in column 2 of one product and column 4 of another gives the first one. Products
// without a row for this stock are not found. Returns 0 for blank text or no match.
qint64 ItensSaida::ProdutoPorCodigoBarra(const QString &codigo)
{
    const QString texto = codigo.trimmed();
    if (texto.isEmpty())
        return 0;
    for (int i = 1; i <= 5; ++i) {
        Query q(Saida2.transaction());
        q.setSql(QStringLiteral("SELECT P.NUMERO FROM PRODUTOS P\n"
                                "INNER JOIN PRODSTOK PS ON ((PS.PRODUTO = P.NUMERO) AND (PS.STOK = :STOK))\n"
                                "WHERE P.CODIGOBARRA%1 = :CODIGO")
                     .arg(i));
        q.setParam(QStringLiteral("STOK"), Estoque.toInt());
        q.setParam(QStringLiteral("CODIGO"), texto);
        const QVariant v = q.singleValue();
        if (!v.isNull())
            return v.toLongLong();
    }
    return 0;
}

// Takes what the user typed as the product and decides whether it is a product number or a
// barcode. Either way it ends by setting CODIGOMM, which runs validaProduto.
void ItensSaida::DigitaProduto(const QString &texto)
{
    Dataset &d = Saida2;
    const QString t = texto.trimmed();
    bool numero = false;
    const qint64 n = t.toLongLong(&numero);
    // The upper limit is the largest 32-bit integer, so a 13-digit barcode is not taken for a
    // product number and goes to the barcode search. A short barcode such as 12345 is set as a
    // number, and validaProduto tries it as a barcode if no product has that number.
    if (numero && n > 0 && n <= 2147483647) {
        d.fieldByName("CODIGOMM").setValue(n);
        return;
    }
    const qint64 achado = ProdutoPorCodigoBarra(t);
    if (achado <= 0)
        recusa(Prompter::Kind::Error, t.isEmpty() ? QStringLiteral("Selecione Primeiro um Produto por Favor")
                                                  : QStringLiteral("Cadastro do Produto inconsistente ou não possui saldo."));
    // The same steps as in validaProduto and in the same order: a fresh line, then the product,
    // then CodigoMMReal, which the append would otherwise clear.
    d.cancel();
    d.append();
    d.fieldByName("CODIGOMM").setValue(achado);
    CodigoMMReal = achado;
}

// Limits the quantity of dispensed lines in exits of type 1. The limit comes from ProdutoAtual, so
// the product has to be validated before the quantity.
void ItensSaida::validaQuantidade(Field &f)
{
    Dataset &d = Saida2;
    if (Saida1.fieldByName("TIPOSAIDA").asString().trimmed() != u"1"
        || d.fieldByName("LOTE").asString() == naoDispensar)
        return;
    const Decimal maximo = ProdutoAtual.qtdeLiberada;
    // A limit of zero means no limit, and the limit itself is allowed: with 10 released, 10 passes
    // and 10.5 is refused.
    if (maximo > Decimal() && f.asDecimal() > maximo)
        recusa(Prompter::Kind::Error, QStringLiteral("Atenção a Quantidade Máxima liberada para esse produto\rdeve ser de ")
                                          + maximo.toString() + QStringLiteral(" unidades"));
}

// A product may still leave on the day it expires, and a line without an expiry date passes. An
// expired one is refused for a patient whatever the exit type; without a patient, only exits of
// type 0 accept it.
void ItensSaida::validaValidade(Field &f)
{
    if (f.isNull() || f.asDateTime().date() >= QDate::currentDate())
        return;
    const Field &cod = Saida1.fieldByName("CODIGOINT");
    // Null, "0" and blank all mean that the exit has no attendance.
    const bool atendimento = !cod.isNull() && cod.asString().trimmed() != u"0" && !cod.asString().trimmed().isEmpty();
    if (atendimento)
        recusa(Prompter::Kind::Confirmation,
               QStringLiteral("Produto com validade vencida! Não é possivel prosseguir com a saída do item para Paciente"));
    if (Saida1.fieldByName("TIPOSAIDA").asString().trimmed() != u"0")
        recusa(Prompter::Kind::Confirmation, QStringLiteral("Produto com validade vencida! Não é possivel prosseguir"));
}

// A traceability code is "R" and the entry line's number; the line takes that entry line's
// lot and expiry.
void ItensSaida::validaRastreabilidade(Field &f)
{
    // Codes that do not begin with R or r are not traceability codes and pass untouched. "R1523"
    // looks up the entry line whose SEQUENCIA is 1523.
    const QString codigo = f.asString();
    if (codigo.trimmed().isEmpty() || !(codigo.startsWith(u'R') || codigo.startsWith(u'r')))
        return;
    bool ok = false;
    const qint64 sequencia = codigo.mid(1).trimmed().toLongLong(&ok);
    Query q(Saida2.transaction());
    q.setSql(QStringLiteral("SELECT NUMERO, LOTE, VALIDADE FROM ENTRA2 WHERE SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    // The query is opened only when a number follows the R, and the test below asks for ok first
    // so that a query never opened is not asked for its end.
    if (ok)
        q.open();
    if (!ok || q.eof())
        recusa(Prompter::Kind::Information, QStringLiteral("Codigo de Rastreabilidade não encontrado"));
    // Compares with the line's own product, so CODIGOMM must be set before the traceability code.
    if (q.value(QStringLiteral("NUMERO")).toLongLong() != Saida2.fieldByName("CODIGOMM").asLargeInt())
        recusa(Prompter::Kind::Information, QStringLiteral("Codigo de Rastreabilidade não pertence ao produto"));
    const QVariant lote = q.value(QStringLiteral("LOTE"));
    const QVariant validade = q.value(QStringLiteral("VALIDADE"));
    Saida2.fieldByName("LOTE").setValue(lote);
    // Setting the expiry runs validaValidade, so an expired entry line is refused here under the
    // same rules as a date typed by hand.
    Saida2.fieldByName("VALIDADE").setValue(validade);
}

// The prescriber is optional, so null passes. A number that is given must exist in MEDICOS, and
// only an explicit "N" in ATIVO refuses it.
void ItensSaida::validaPrescritor(Field &f)
{
    if (f.isNull())
        return;
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT A_NOME, ATIVO, UNIDADENEGOCIO FROM MEDICOS WHERE A_MEDICOS = :A_MEDICOS"));
    q.setParam(QStringLiteral("A_MEDICOS"), f.asLargeInt());
    q.open();
    if (q.eof())
        recusa(Prompter::Kind::Error, QStringLiteral("Profissional não Cadastrado"));
    if (q.value(QStringLiteral("ATIVO")).toString().trimmed() == u"N")
        recusa(Prompter::Kind::Error, QStringLiteral("Profissional nº ") + f.asString() + u'-'
                                          + q.value(QStringLiteral("A_NOME")).toString().trimmed() + u'\r'
                                          + QStringLiteral("encontra-se Inativo"));
}

// Last checks before a line is stored, and the place where it takes its date and cost centre from
// the header. Refusals in the first part leave the line open for correction; those inside the try
// block cancel it.
void ItensSaida::antesGravarItem(Dataset &d)
{
    // Lets a caller store lines without any of the rules of this method; depoisGravarItem does not
    // look at this flag.
    if (SuspendeRegrasItem)
        return;
    Field &produto = d.fieldByName("CODIGOMM");
    // A product number with decimals is replaced by its whole number, so that the checks below and
    // the stored line use the same product.
    if (!produto.isNull()) {
        const Decimal n = produto.asDecimal();
        if (n != Decimal(n.toInt64()))
            d.fieldByName("CODIGOMM").setValue(qint64(n.toInt64()));
    }
    // The product found by barcode takes the place of whatever the field holds now, and is cleared
    // so that it serves one post only.
    if (CodigoMMReal > 0) {
        produto.setValue(CodigoMMReal);
        CodigoMMReal = 0;
    }
    if (produto.isNull() || produto.asLargeInt() == 0)
        recusa(Prompter::Kind::Warning, QStringLiteral("Informe o código do produto!"));
    // Called before the try block on purpose of its effect: a refused lot leaves the line as
    // typed, whereas any exception inside the block cancels the line.
    recusaLoteInexistente(d, Estoque);

    // Has to be noted now, because after the post the dataset is no longer in the Insert state and
    // depoisGravarItem needs to know whether the line was new.
    m_itemNovo = d.state() == Dataset::State::Insert;
    const Decimal quantidade = d.fieldByName("QUANTIDADE").asDecimal();
    const bool fracionado = d.fieldByName("FRAC").asString().trimmed() == u"S";
    try {
        // The balance is checked for a new line or a changed quantity, and not for fractioned
        // products: editing 5 to 6 checks it, saving 5 again does not. A true result from
        // ChecaSaldoItem stops the post.
        if (!fracionado && (m_itemNovo || quantidade != qtde_antiga) && ChecaSaldoItem()) {
            d.cancel();
            throw SilentAbort();
        }
        const Field &dataCab = Saida1.fieldByName("DATA");
        // The line carries copies of the header's date and cost centre, brought up to date at each
        // save that runs these rules. They are written only when they differ, so an unchanged line
        // is left alone.
        if (d.fieldByName("DATA").value() != dataCab.value())
            d.fieldByName("DATA").setValue(dataCab.value());
        const Field &ccusto = Saida1.fieldByName("CCUSTO");
        if (d.fieldByName("CCUSTO").value() != ccusto.value())
            d.fieldByName("CCUSTO").setValue(ccusto.value());

        const QString tipo = Saida1.fieldByName("TIPOSAIDA").asString().trimmed();
        const qint64 codsaida = Saida1.fieldByName("CODSAIDA").asLargeInt();
        // The entry made from a transfer carries "TR" and the exit's number in EMPENHO, so exit
        // 845 is looked up as "TR845". Once that entry exists the other stock has received the
        // goods, and the line may no longer change. Both parameters must be on.
        if (!fracionado && ligado(m_ctx, "checaSaidaRealizadaTransf") && ligado(m_ctx, "TransfPeloBancoDados")) {
            Query q(d.transaction());
            q.setSql(QStringLiteral("select entra1.numero, entra1.tipoentrada, entra1.empenho from entra1\n"
                                    "where entra1.empenho = 'TR' || :codsaida"));
            q.setParam(QStringLiteral("codsaida"), QString::number(codsaida));
            q.open();
            if (!q.eof())
                recusa(Prompter::Kind::Error, QStringLiteral("Transferência já realizada na Entrada nº; ")
                                                  + q.value(0).toString() + u'\r' + QStringLiteral("Não é permitido modificar."));
        }
        const Field &atendimento = Saida1.fieldByName("CODIGOINT");
        if (!fracionado && !atendimento.isNull() && atendimento.asLargeInt() > 0) {
            const ConvenioAtendimento c = convenioDoAtendimento(atendimento.asLargeInt());
            // A limit that is not a valid number becomes zero, and zero turns the warning off.
            const Decimal aviso = Decimal::parse(c.mmAviso).value_or(Decimal());
            if (!c.mmAviso.isEmpty() && c.fromConvenio != u"10" && aviso > Decimal()) {
                const QDate data = Saida1.fieldByName("DATA").asDateTime().date();
                // The limit itself already warns: with MMAVISO at 500, a price of 500 warns and
                // 499.99 does not. The line is saved either way.
                if (m_dados.PrecoMatMedConvenioBasico(int(produto.asLargeInt()), false, data) >= aviso)
                    Prompter::current().warning(
                        QStringLiteral("Valor do Produto muito elevado\rFavor solicitar autorização ao Convênio!"));
            }
        }
        // Here the quantity is adjusted instead of refused: whatever ChecaQuantSaldoMax returns
        // for this cost centre and product replaces the typed quantity when it differs.
        if (ligado(m_ctx, "LiberaSaldoMaxporEst") && tipo == u"4" && quantidade > Decimal()) {
            const Decimal q = ChecaQuantSaldoMax(Saida1.fieldByName("CCUSTO").asLargeInt(),
                                                produto.asLargeInt(), quantidade);
            if (q != quantidade)
                d.fieldByName("QUANTIDADE").setAsDecimal(q);
        }
        const Field &clifor = Saida1.fieldByName("CLIFOR");
        // For loans (types 3 and D), what goes out to a supplier may not exceed what came in from
        // it on loan. With 10 packs of factor 10 received and 70 units already issued, a line of
        // 30 leaves 0 and passes, while 31 leaves -1 and is refused.
        if (!clifor.isNull() && clifor.asLargeInt() > 0 && (tipo == u"3" || tipo == u"D") && CalculaSaldoEmprestimo) {
            const QVariantMap valores{{QStringLiteral("CLIFOR"), clifor.asLargeInt()},
                                      {QStringLiteral("PRODUTO"), produto.asLargeInt()}};
            Query r(d.transaction());
            r.setSql(QStringLiteral("SELECT sum(entra2.quantidade*entra2.fator) FROM entra1 inner join entra2 ON "
                                    "(entra1.numero=entra2.entrada) where entra1.clifor=:CLIFOR and "
                                    "(entra1.tipoentrada='4' or entra1.tipoentrada='2') and entra2.numero=:PRODUTO"));
            r.setParam(QStringLiteral("CLIFOR"), clifor.asLargeInt());
            r.setParam(QStringLiteral("PRODUTO"), produto.asLargeInt());
            const Decimal recebido = Convert::toDecimal(r.singleValue());
            // The line being saved is left out by its SEQUENCIA; its quantity is subtracted
            // separately below, and an edited line would otherwise be counted twice.
            Query s(d.transaction());
            s.setSql(QStringLiteral("SELECT sum(saida2.quantidade) FROM saida1 inner join saida2 ON "
                                    "(saida1.codsaida=saida2.codsaida) where saida1.clifor=:CLIFOR and "
                                    "saida2.codigomm=:PRODUTO and (saida1.tiposaida='3' or saida1.tiposaida='D') "
                                    "and saida2.sequencia<>:SEQUENCIA"));
            s.setParam(QStringLiteral("CLIFOR"), clifor.asLargeInt());
            s.setParam(QStringLiteral("PRODUTO"), produto.asLargeInt());
            s.setParam(QStringLiteral("SEQUENCIA"), d.fieldByName("SEQUENCIA").asLargeInt());
            const Decimal emitido = Convert::toDecimal(s.singleValue());
            if (recebido - d.fieldByName("QUANTIDADE").asDecimal() - emitido < Decimal())
                recusa(Prompter::Kind::Error, QStringLiteral("Não permitido saida para esse fornecedor por falta de "
                                                             "saldo nas entradas por emprestimo"));
        }
    } catch (...) {
        // A database error goes on to the one translation of database errors.
        d.cancel();
        throw;
    }
}

// Runs inside the line's unit of work (see Instala): nothing here commits, and a
// refusal takes the line and the locks back with it.
void ItensSaida::depoisGravarItem(Dataset &d)
{
    CodigoMMReal = 0;
    const qint64 produto = d.fieldByName("CODIGOMM").asLargeInt();
    if (TravaEntraSaida)
        travaEntradas(produto);
    // Checked once the line is stored, so the balance it reads in this transaction already
    // includes the line.
    recusaSaldoNegativo(d, m_itemNovo);
}

// Issuing a product locks its entries of the last 60 days in this stock. A lock that cannot be
// written does not hold up the exit.
void ItensSaida::travaEntradas(qint64 produto)
{
    try {
        Query q(Saida2.transaction());
        // A null trava counts as unlocked, and entries already locked are left out so that they
        // are not written again.
        q.setSql(QStringLiteral("SELECT entra1.numero FROM entra1 inner join entra2 ON (entra1.data > :DATA and "
                                "entra2.numero = :PRODUTO and entra1.stok = :STOK and entra2.entrada = entra1.numero) "
                                "where ((entra1.trava='N') or (entra1.trava is null))"));
        q.setParam(QStringLiteral("DATA"), QDateTime(QDate::currentDate().addDays(-60), QTime(0, 0)));
        q.setParam(QStringLiteral("PRODUTO"), produto);
        q.setParam(QStringLiteral("STOK"), Estoque.toInt());
        q.open();
        // The numbers are gathered and the query closed before any update, because the updates
        // change the same entra1 rows the query reads. An entry with two lines of the product
        // appears twice, and the second update just writes the same "S".
        QList<qint64> entradas;
        for (; !q.eof(); q.next())
            entradas.append(q.value(0).toLongLong());
        q.close();
        for (qint64 n : entradas)
            m_dados.ExecutaSQL(QStringLiteral("update entra1 set trava='S' where numero = :NUMERO"),
                               {{QStringLiteral("NUMERO"), n}}, &Saida2.database());
    } catch (const std::exception &) {
        return;
    }
}

// Lifts the lot and expiry requirement for a while and returns what is needed to put it back. The
// two settings are switched off along with the field marks because validaProduto would otherwise
// set the marks again at the next product.
ItensSaida::LotesSuspensos ItensSaida::SuspendeLotes()
{
    const bool controlado = LoteObrigControlado, consig = LoteObrigConsig;
    // One saved mark is enough for both fields, since validaProduto gives LOTE and VALIDADE the
    // same value.
    const bool lote = Saida2.fieldByName("LOTE").required();
    LoteObrigControlado = false;
    LoteObrigConsig = false;
    Saida2.fieldByName("LOTE").setRequired(false);
    Saida2.fieldByName("VALIDADE").setRequired(false);
    // Returned as a temporary, so that no copy gives the settings back early.
    return LotesSuspensos{this, controlado, consig, lote};
}

// Puts back the values found by SuspendeLotes instead of simply switching them on, so a
// requirement that was off before stays off.
void ItensSaida::LotesSuspensos::volta()
{
    s->LoteObrigControlado = controlado;
    s->LoteObrigConsig = consig;
    s->Saida2.fieldByName("LOTE").setRequired(lote);
    s->Saida2.fieldByName("VALIDADE").setRequired(lote);
}
