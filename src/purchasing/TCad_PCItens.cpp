// The order's product lines, service lines, instalments and cost split, and its totals.

#include "purchasing/TCad_PC.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "documento/CabecalhoGuardado.h"
#include "documento/UnidadeDeTrabalho.h"
#include "documento/FuncoesDocumento.h"
#include "documento/QuantidadeLinha.h"

namespace {

using Kind = Prompter::Kind;
using State = Dataset::State;

// DESCRICAO and NOMEMEDIDA come from the joined tables, not from PC2. The joins are inner, so a
// line whose product or unit is not registered does not appear. OrdenaItens sorts by these same
// table names, so the two must change together.
const char *const kSelectPC2 = "SELECT PC2.*, PRODUTOS.A_NOME AS DESCRICAO, MEDIDAS.NOME AS NOMEMEDIDA\n"
                               "FROM PC2\n"
                               "INNER JOIN PRODUTOS ON PRODUTOS.NUMERO = PC2.NUMERO\n"
                               "INNER JOIN MEDIDAS ON MEDIDAS.UNIDADE = PRODUTOS.COD_EMBALAGEM\n"
                               "WHERE PC2.PEDIDOPC = :NUMERO\n"
                               "ORDER BY PC2.SEQUENCIA";

// Four decimals, with ties going to the even digit: 1.23445 becomes 1.2344 and 1.23455 becomes
// 1.2346. Line values must all pass through here, or the discount check and the gross total would
// disagree in the last digit.
Decimal arredonda4(Decimal v)
{
    return v.rounded(4, Decimal::Rounding::HalfEven);
}

} // namespace

// A line's post or delete, with the order's totals its triggers wrote and the lines read again,
// is one unit (porGravacao): a failure while reading them again leaves the line as it was,
// not saved behind a screen that says it failed.
void TCad_PC::depoisDeLinha(Dataset &d)
{
    // The key and the row are taken before the dataset is closed, since both are lost with it. The
    // posted key matters for a new line, whose SEQUENCIA was 0 until the insert trigger gave it
    // one.
    const QVariant chave = d.postedValue(QStringLiteral("SEQUENCIA"));
    const int linha = d.currentRow();
    // A header being edited is not refreshed, so what the user has typed in it is kept.
    if (PC1.active() && !PC1.isEmpty() && !PC1.isEditing())
        PC1.refresh();
    d.close();
    d.open();
    // Returns to the line just posted by its key. When that key is not found, it goes by position,
    // held within the lines left: with row 4 and three lines remaining, min(5, 3) puts the cursor
    // on record 3.
    if (!(chave.isValid() && d.locate(QStringLiteral("SEQUENCIA"), chave)) && linha > 0 && !d.isEmpty())
        d.setRecNo(std::min(linha + 1, d.recordCount()));
    emit totaisMudaram();
}

// The gross total goes with every change of the product lines, in the line's own unit: the
// signatures the print requires, the printout and the entry made from the order all read the net
// total, and would otherwise see the one before the change. An order paid in a single instalment
// that covered its whole net total (the one the authorisation generation makes) keeps it whole.
void TCad_PC::totalSegueAsLinhas()
{
    // A header still being inserted has no stored row to update.
    if (!PC1.active() || PC1.isEmpty() || PC1.state() == State::Insert)
        return;
    const qint64 numero = PC1.fieldByName("NUMERO").asLargeInt();
    Transaction &tr = transZelva();
    Query antes(tr);
    // Must run before the UPDATE below, which changes the net total the instalment is compared
    // with. The LEFT JOIN still returns the order when it has no instalments, with a count of 0,
    // and MAX is simply the value when there is one.
    antes.setSql(QStringLiteral("SELECT P.LIQUIDO, COUNT(I.SEQUENCIA), MAX(I.VALOR) FROM PC1 P\n"
                                "LEFT JOIN PC3 I ON I.NUMERO = P.NUMERO\n"
                                "WHERE P.NUMERO = :N GROUP BY P.LIQUIDO"));
    antes.setParam(QStringLiteral("N"), numero);
    antes.open();
    if (antes.eof())
        return;
    // The net total is rounded to cents for the comparison: a net of 150.4567 is covered by one
    // instalment of 150.46. With two or more instalments, or one of another value, the user's
    // split is left alone.
    const bool parcelaUnica = antes.field(1).asLargeInt() == 1
                              && antes.field(2).asDecimal()
                                     == antes.field(0).asDecimal().rounded(2, Decimal::Rounding::HalfAwayFromZero);
    antes.close();

    // Uses the surcharge from PC1 as it stands on the screen, so one typed but not yet saved
    // already counts.
    const Decimal total = TotalBrutoPC(tr, numero, PC1.fieldByName("ACRESCIMO").asDecimal());
    Query t(tr);
    t.setSql(QStringLiteral("UPDATE PC1 SET TOTAL = :TOTAL WHERE NUMERO = :N"));
    t.setParam(QStringLiteral("TOTAL"), QVariant::fromValue(total));
    t.setParam(QStringLiteral("N"), numero);
    t.exec();
    // A header being written keeps the new total when it is saved.
    if (PC1.isEditing())
        PC1.fieldByName("TOTAL").setAsDecimal(total);
    if (!parcelaUnica)
        return;
    Query parcela(tr);
    // Reads LIQUIDO back from the order after TOTAL was written, so the instalment receives the
    // new net total. There is only one instalment at this point, which is why the condition on the
    // order number is enough.
    parcela.setSql(QStringLiteral("UPDATE PC3 SET VALOR = (SELECT LIQUIDO FROM PC1 WHERE NUMERO = :N) WHERE NUMERO = :N"));
    parcela.setParam(QStringLiteral("N"), numero);
    parcela.exec();
    // Outside a header edit this is not done here, because depoisDeLinha runs next and refreshes
    // PC1, the master of PC3.
    if (PC1.isEditing() && PC3.active() && !PC3.isEditing())
        PC3.refresh();
}

// A service line changes the net total at once (the database adds the services to it): the one
// instalment that covered the net before the change follows it.
bool TCad_PC::parcelaUnicaCobreLiquido()
{
    // Answers false when there is no stored order to compare, and parcelaSegueOsServicos then
    // changes nothing.
    if (!PC1.active() || PC1.isEmpty() || PC1.state() == State::Insert)
        return false;
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT P.LIQUIDO, COUNT(I.SEQUENCIA), MAX(I.VALOR) FROM PC1 P\n"
                            "LEFT JOIN PC3 I ON I.NUMERO = P.NUMERO\n"
                            "WHERE P.NUMERO = :N GROUP BY P.LIQUIDO"));
    q.setParam(QStringLiteral("N"), PC1.fieldByName("NUMERO").asLargeInt());
    q.open();
    return !q.eof() && q.field(1).asLargeInt() == 1
           && q.field(2).asDecimal() == q.field(0).asDecimal().rounded(2, Decimal::Rounding::HalfAwayFromZero);
}

// Second half of a pair: the before-post and before-delete handlers of the services record whether
// the single instalment covered the net total, and this acts on the answer after the write. By
// then the net already includes the change, so the question could no longer be asked.
void TCad_PC::parcelaSegueOsServicos()
{
    if (!m_parcelaCobriaServicos)
        return;
    // The answer holds for one write only; the next post or delete of a service sets it again.
    m_parcelaCobriaServicos = false;
    Query parcela(transZelva());
    parcela.setSql(QStringLiteral("UPDATE PC3 SET VALOR = (SELECT LIQUIDO FROM PC1 WHERE NUMERO = :N) WHERE NUMERO = :N"));
    parcela.setParam(QStringLiteral("N"), PC1.fieldByName("NUMERO").asLargeInt());
    parcela.exec();
    if (PC3.active() && !PC3.isEditing())
        PC3.refresh();
}

namespace {

// Describes how the order's header is read as stored. The three fields listed are those the two
// rules below look at; a rule that needs another field must have it added here, or it will find it
// missing from the map.
const CabecalhoGuardado &PedidoCompraGuardado()
{
    static const CabecalhoGuardado c{QStringLiteral("PC1"),
                                     QStringLiteral("NUMERO"),
                                     {QStringLiteral("ASSINATURA3"), QStringLiteral("COTACAO"), QStringLiteral("TIPO")},
                                     QStringLiteral("Pedido de Compra nº %1 foi excluído em outra estação.\rImpossível alterar."),
                                     QStringLiteral("Pedido de Compra em uso em outra estação.\rTente novamente em instantes.")};
    return c;
}

// Refuses new lines only: for any other action it returns nothing, even on a signed order. Any
// non-null ASSINATURA3 counts as a signature here.
std::optional<Recusa> assinadoSemItemNovo(AcaoDocumento acao, const QVariantMap &cabecalho)
{
    const QVariant assinatura = cabecalho.value(QStringLiteral("ASSINATURA3"));
    if (acao == AcaoDocumento::Incluir && assinatura.isValid() && !assinatura.isNull())
        return Recusa(Kind::Warning, QStringLiteral("A.F. já assinatura. Impossivel incluir Item"));
    return std::nullopt;
}

// An order made from a quotation and signed the third time is changed or deleted no more,
// neither its header nor its services.
std::optional<Recusa> assinadoSemAlterar(const QVariantMap &cabecalho)
{
    // All three conditions must hold: a quotation number other than zero, the type "P-Pedido" and
    // a third signature. An order typed by hand, with COTACAO at 0, is therefore not held by this
    // rule.
    const QVariant assinatura = cabecalho.value(QStringLiteral("ASSINATURA3"));
    if (Convert::toInt64(cabecalho.value(QStringLiteral("COTACAO"))) != 0
        && Convert::toString(cabecalho.value(QStringLiteral("TIPO"))).trimmed() == u"P-Pedido" && assinatura.isValid()
        && !assinatura.isNull())
        return Recusa(Kind::Warning, QStringLiteral("A.F. já assinatura. Impossivel alterar/excluir"));
    return std::nullopt;
}

} // namespace

// Guards the service lines before an edit or a delete; it returns quietly when the order may still
// be changed.
void TCad_PC::travaAssinado()
{
    if (!PC1.active() || PC1.isEmpty())
        return;
    // As stored now: another workstation may have signed (or deleted) the order since this
    // screen read it. An order still being typed has only the screen's copy.
    const qint64 numero = PC1.fieldByName("NUMERO").asLargeInt();
    if (PC1.state() != Dataset::State::Insert && numero > 0) {
        recusa(assinadoSemAlterar(LeCabecalhoGuardado(PC1.transaction(), PedidoCompraGuardado(), numero, false)));
        return;
    }
    recusa(assinadoSemAlterar({{QStringLiteral("ASSINATURA3"), PC1.fieldByName("ASSINATURA3").value()},
                               {QStringLiteral("COTACAO"), PC1.fieldByName("COTACAO").value()},
                               {QStringLiteral("TIPO"), PC1.fieldByName("TIPO").value()}}));
}

// Runs before a product or service line is inserted. The stored header is read only while PC1 is
// browsing; during an edit or insert the screen's ASSINATURA3 decides, the one field this rule
// needs.
void TCad_PC::recusaItemSeAssinado()
{
    if (!PC1.active() || PC1.isEmpty())
        return;
    // As stored now: another workstation may have signed (or deleted) the order since.
    const qint64 numero = PC1.fieldByName("NUMERO").asLargeInt();
    const QVariantMap cabecalho = PC1.state() == Dataset::State::Browse && numero > 0
                                      ? LeCabecalhoGuardado(PC1.transaction(), PedidoCompraGuardado(), numero, false)
                                      : QVariantMap{{QStringLiteral("ASSINATURA3"), PC1.fieldByName("ASSINATURA3").value()}};
    recusa(assinadoSemItemNovo(AcaoDocumento::Incluir, cabecalho));
}

// Sets up the product lines: fields, defaults, checks, and the work that follows each write. A
// line is checked field by field while typed and once more before the post, and after it the
// header total, the single instalment and the screen are brought into step. The guards at the end
// judge the stored header as well.
void TCad_PC::instalaItens()
{
    PC2.setObjectName(QStringLiteral("PC2"));
    PC2.setSelectSql(QString::fromLatin1(kSelectPC2));
    PC2.setTable(QStringLiteral("PC2"), QStringLiteral("SEQUENCIA"));
    PC2.setMaster(&PC1);
    for (const char *c : {"NUMERO", "QUANTIDADE", "FATOR", "UNITARIO"})
        PC2.addField(QLatin1String(c)).setRequired(true);
    PC2.addField(QStringLiteral("NUMERO")).setDisplayLabel(QStringLiteral("Cod. Prod."));
    PC2.addField(QStringLiteral("QUANTIDADE")).setDisplayLabel(QStringLiteral("Quant."));
    PC2.addField(QStringLiteral("UNITARIO")).setDisplayLabel(QStringLiteral("Unitário"));
    PC2.addField(QStringLiteral("FATOR")).setDisplayLabel(QStringLiteral("Fator"));
    PC2.addField(QStringLiteral("LIQUIDO")).setReadOnly(true);
    // The computed total of a line beyond the database's arithmetic would stop every reading
    // of the order's lines.
    LimitaTotalLinha(PC2, QStringLiteral("QUANTIDADE"), QStringLiteral("UNITARIO"));
    PC2.beforeInsert.add(this, [this](Dataset &) { recusaItemSeAssinado(); });
    // Line keys come from the insert triggers.
    PC2.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("SEQUENCIA").setValue(0);
        d.fieldByName("PEDIDOPC").setValue(PC1.fieldByName("NUMERO").value());
        d.fieldByName("QUANTIDADE").setValue(1);
        d.fieldByName("FATOR").setValue(1);
        d.fieldByName("DESCONTO").setValue(0);
        d.fieldByName("IPI").setValue(0);
    });
    // A null product is looked up as number 0, so it gets the same answer as a number that is not
    // registered. The ATIVO test reads the row found, which relies on recusa not returning.
    PC2.addField(QStringLiteral("NUMERO")).onValidate.add(this, [this](Field &f) {
        Query q(transZelva());
        q.setSql(QStringLiteral("SELECT A_NOME, MARCA, ATIVO FROM PRODUTOS WHERE NUMERO = :N"));
        q.setParam(QStringLiteral("N"), f.isNull() ? 0 : f.asLargeInt());
        q.open();
        if (q.eof())
            recusa(Kind::Warning, QStringLiteral("Produto não Cadastrado!"));
        if (q.field(2).asString().trimmed() != u"S")
            recusa(Kind::Information, QStringLiteral("Produto encontra-se desativado.\rDúvidas, entre em contato com o "
                                                     "setor\rdo Estoque"));
    });
    // Fills the name and brand at once, for the line being typed; the name belongs to PRODUTOS and
    // would otherwise appear only when the lines are read again.
    PC2.addField(QStringLiteral("NUMERO")).onChange.add(this, [this](Field &f) {
        Query q(transZelva());
        q.setSql(QStringLiteral("SELECT A_NOME, MARCA FROM PRODUTOS WHERE NUMERO = :N"));
        q.setParam(QStringLiteral("N"), f.asLargeInt());
        q.open();
        if (q.eof())
            return;
        PC2.fieldByName("DESCRICAO").setValue(q.field(0).value());
        PC2.fieldByName("MARCA").setValue(q.field(1).value());
    });
    PC2.addField(QStringLiteral("QUANTIDADE")).onValidate.add(this, [](Field &f) {
        // The lowest quantity accepted is 1, so 0.5 is refused just like 0 or an empty field.
        if (f.isNull() || f.asDecimal() < Decimal(1))
            recusa(Kind::Warning, QStringLiteral("Valores validos > 0"));
    });
    // Quantity times unit price, without FATOR, read from the current line at each call. For
    // example 3 x 1.23345 = 3.70035, which rounds to 3.7004. It is the ceiling for the discount
    // both while typing and before the post.
    auto valorDaLinha = [this] {
        return arredonda4(PC2.fieldByName("QUANTIDADE").asDecimal()
                          * PC2.fieldByName("UNITARIO").asDecimal());
    };
    // An empty discount passes, and so does one equal to the whole line value, which brings the
    // line to zero.
    PC2.addField(QStringLiteral("DESCONTO")).onValidate.add(this, [valorDaLinha](Field &f) {
        if (!f.isNull() && f.asDecimal() > valorDaLinha())
            recusa(Kind::Error, QStringLiteral("Desconto não pode ser maior que valor do Produto"));
    });
    // A quantity or price lowered after the discount was typed would leave a negative line.
    PC2.beforePost.add(this, [valorDaLinha](Dataset &d) {
        if (d.fieldByName("DESCONTO").asDecimal() > valorDaLinha())
            recusa(Kind::Error, QStringLiteral("Desconto não pode ser maior que valor do Produto"));
    });
    // The total goes first: depoisDeLinha then refreshes the header and announces the change, and
    // in the opposite order the screen would show the previous total.
    PC2.afterPost.add(this, [this](Dataset &d) {
        totalSegueAsLinhas();
        depoisDeLinha(d);
    });
    PC2.afterDelete.add(this, [this](Dataset &d) {
        totalSegueAsLinhas();
        depoisDeLinha(d);
    });
    // The rule given here refuses only inclusions, so changing or deleting an existing product
    // line is not stopped by it, whoever has signed.
    InstalaGuardaDasLinhas(this, {.cabecalho = PC1,
                                  .linhas = PC2,
                                  .campoDaLinha = QStringLiteral("PEDIDOPC"),
                                  .guardado = PedidoCompraGuardado(),
                                  .julga = [](AcaoDocumento acao, const QVariantMap &cabecalho,
                                              Dataset &) { return assinadoSemItemNovo(acao, cabecalho); },
                                  .aoComecar = false});
    // The header is judged where it is written too: an edit or a delete begun before another
    // workstation signed the order writes nothing.
    InstalaGuardaDoCabecalho(this, {.cabecalho = PC1,
                                    .guardado = PedidoCompraGuardado(),
                                    .julga = [](AcaoDocumento, const QVariantMap &cabecalho) {
                                        return assinadoSemAlterar(cabecalho);
                                    }});
}

// Sets up the service lines. Unlike the product lines, they do not enter the gross total written
// by TotalBrutoPC; the database adds them to the net directly, so after a write only the single
// instalment has to follow.
void TCad_PC::instalaServicos()
{
    PC_SERVICOS.setObjectName(QStringLiteral("PC_SERVICOS"));
    PC_SERVICOS.setSelectSql(QStringLiteral("SELECT * FROM PC_SERVICOS WHERE PEDIDOPC = :NUMERO ORDER BY SEQUENCIA"));
    PC_SERVICOS.setTable(QStringLiteral("PC_SERVICOS"), QStringLiteral("SEQUENCIA"));
    PC_SERVICOS.setMaster(&PC1);
    // The grid binds its columns before the tab first opens the services.
    for (const char *c : {"SEQUENCIA", "PEDIDOPC", "DESCONTO"})
        PC_SERVICOS.addField(QLatin1String(c));
    for (const char *c : {"DESCRICAO", "QUANTIDADE", "UNITARIO"})
        PC_SERVICOS.addField(QLatin1String(c)).setRequired(true);
    PC_SERVICOS.addField(QStringLiteral("DESCRICAO")).setDisplayLabel(QStringLiteral("Descrição do Serviços a ser Prestado"));
    PC_SERVICOS.addField(QStringLiteral("LIQUIDO")).setReadOnly(true);
    for (const char *c : {"UNITARIO", "LIQUIDO"})
        PC_SERVICOS.addField(QLatin1String(c)).setDisplayFormat(QStringLiteral("#,##0.00"));
    PC_SERVICOS.beforeInsert.add(this, [this](Dataset &) { recusaItemSeAssinado(); });
    // Edits and deletes are held to the stricter rule for signed orders made from a quotation,
    // while inserts are refused on any order with the third signature.
    PC_SERVICOS.beforeEdit.add(this, [this](Dataset &) { travaAssinado(); });
    PC_SERVICOS.beforeDelete.add(this, [this](Dataset &) { travaAssinado(); });
    PC_SERVICOS.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("SEQUENCIA").setValue(0);
        d.fieldByName("PEDIDOPC").setValue(PC1.fieldByName("NUMERO").value());
        d.fieldByName("QUANTIDADE").setValue(1);
        d.fieldByName("DESCONTO").setValue(0);
    });
    // The comparison has to be made before the write, because the database changes the net total
    // along with the service line.
    PC_SERVICOS.beforePost.add(this, [this](Dataset &) { m_parcelaCobriaServicos = parcelaUnicaCobreLiquido(); });
    PC_SERVICOS.beforeDelete.add(this, [this](Dataset &) { m_parcelaCobriaServicos = parcelaUnicaCobreLiquido(); });
    PC_SERVICOS.afterPost.add(this, [this](Dataset &d) {
        // The instalment is updated before depoisDeLinha reads the header again, so the header
        // comes back with both changes in it.
        parcelaSegueOsServicos();
        depoisDeLinha(d);
    });
    PC_SERVICOS.afterDelete.add(this, [this](Dataset &d) {
        parcelaSegueOsServicos();
        depoisDeLinha(d);
    });
    // Puts the instalment update and the rereading into the same unit as the service line, so a
    // failure in either undoes the line too.
    UnidadeDeTrabalho::porGravacao(PC_SERVICOS);
}

// Sets up the instalments, listed by due date. No rule here compares their sum with the net total;
// SaiDoVencimento only proposes the header's DIFERENCA as the value.
void TCad_PC::instalaParcelas()
{
    PC3.setObjectName(QStringLiteral("PC3"));
    PC3.setSelectSql(QStringLiteral("SELECT * FROM PC3 WHERE NUMERO = :NUMERO ORDER BY VENCIMENTO, SEQUENCIA"));
    PC3.setTable(QStringLiteral("PC3"), QStringLiteral("SEQUENCIA"));
    PC3.setMaster(&PC1);
    for (const char *c : {"VENCIMENTO", "PREVISAO", "VALOR"})
        PC3.addField(QLatin1String(c)).setRequired(true);
    PC3.addField(QStringLiteral("VENCIMENTO")).setDisplayLabel(QStringLiteral("Vencimento"));
    PC3.addField(QStringLiteral("PREVISAO")).setDisplayLabel(QStringLiteral("Previsão"));
    PC3.addField(QStringLiteral("VALOR")).setDisplayLabel(QStringLiteral("Valor"));
    PC3.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("SEQUENCIA").setValue(0);
        d.fieldByName("NUMERO").setValue(PC1.fieldByName("NUMERO").value());
    });
    // Rereading the header after each instalment also renews DIFERENCA, from which the next
    // instalment takes its proposed value.
    PC3.afterPost.add(this, [this](Dataset &d) { depoisDeLinha(d); });
    PC3.afterDelete.add(this, [this](Dataset &d) { depoisDeLinha(d); });
    UnidadeDeTrabalho::porGravacao(PC3);
}

// Sets up the cost split. Its link to the order is NUMEROCPR, not NUMERO or PEDIDOPC as in the
// other detail tables, and the names of department and cost come from the finance database through
// calculated fields.
void TCad_PC::instalaRateio()
{
    PC4.setObjectName(QStringLiteral("PC4"));
    PC4.setSelectSql(QStringLiteral("SELECT * FROM PC4 WHERE NUMEROCPR = :NUMERO ORDER BY SEQUENCIA"));
    PC4.setTable(QStringLiteral("PC4"), QStringLiteral("SEQUENCIA"));
    PC4.setMaster(&PC1);
    for (const char *c : {"SEQUENCIA", "NUMEROCPR", "VENCIMENTO", "DATABAIXA", "USER1", "DATAUSER1", "USER2", "DATAUSER2"})
        PC4.addField(QLatin1String(c));
    for (const char *c : {"DEPTO", "CUSTOS", "VALOR"})
        PC4.addField(QLatin1String(c)).setRequired(true);
    PC4.addField(QStringLiteral("DEPTO")).setDisplayLabel(QStringLiteral("Cód."));
    PC4.addField(QStringLiteral("CUSTOS")).setDisplayLabel(QStringLiteral("Cód. Nat."));
    PC4.addField(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("R$ #,##0.00"));
    PC4.addCalculatedField(QStringLiteral("NOMEDEPTO"), FieldType::String, 40);
    PC4.addCalculatedField(QStringLiteral("NOMECUSTOS"), FieldType::String, 40);
    PC4.addCalculatedField(QStringLiteral("CONTAS"), FieldType::String, 15);
    // Without a finance database the names stay empty and the split can still be used. With one,
    // each calculation queries it for the codes that are filled in.
    PC4.onCalcFields.add(this, [this](Dataset &d) {
        if (!m_dados.sgbd().TransFinanceiro())
            return;
        const Field &depto = d.fieldByName("DEPTO");
        if (!depto.isNull())
            d.fieldByName("NOMEDEPTO").setValue(NomeDepto(depto.asLargeInt()));
        const Field &custos = d.fieldByName("CUSTOS");
        if (!custos.isNull()) {
            const auto [nome, contas] = NomeEContaCustos(custos.asLargeInt());
            d.fieldByName("NOMECUSTOS").setValue(nome);
            d.fieldByName("CONTAS").setValue(contas);
        }
    });
    // A new row proposes the order's whole net total, its date as the due date, and the current
    // user as the one who entered it.
    PC4.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("SEQUENCIA").setValue(0);
        d.fieldByName("NUMEROCPR").setValue(PC1.fieldByName("NUMERO").value());
        d.fieldByName("USER1").setValue(usuario());
        d.fieldByName("DATAUSER1").setValue(AgoraAoSegundo());
        d.fieldByName("VENCIMENTO").setValue(PC1.fieldByName("DATA").value());
        d.fieldByName("VALOR").setValue(PC1.fieldByName("LIQUIDO").value());
        // A new row has no earlier value, so the budget check must see zero and not what an
        // earlier edit left behind.
        m_valorAnteriorRateio = Decimal();
    });
    PC4.afterEdit.add(this, [this](Dataset &d) {
        d.fieldByName("USER2").setValue(usuario());
        d.fieldByName("DATAUSER2").setValue(AgoraAoSegundo());
        // Kept before the user changes it, so the budget check can tell the old value from the
        // new: raising 500 to 700 passes the row with 700 together with 500.
        m_valorAnteriorRateio = d.fieldByName("VALOR").asDecimal();
    });
    PC4.beforePost.add(this, [this](Dataset &d) {
        // The check runs only when the budget option is on and a handler has been installed. It
        // comes before the post, so a refusal thrown by the handler keeps the row from being
        // written.
        if (wOrcamento && verificaOrcamento)
            verificaOrcamento(d, m_valorAnteriorRateio);
    });
    PC4.afterPost.add(this, [this](Dataset &d) { depoisDeLinha(d); });
    PC4.afterDelete.add(this, [this](Dataset &d) { depoisDeLinha(d); });
    UnidadeDeTrabalho::porGravacao(PC4);
}

// Gives an empty name when the department is not found. It needs the finance transaction, which
// the calculated fields test for before calling.
QString TCad_PC::NomeDepto(qint64 depto)
{
    Query q(trFinanceiro());
    q.setSql(QStringLiteral("SELECT A_NOME FROM DEPARTAMENTO WHERE DEPTO = :D"));
    q.setParam(QStringLiteral("D"), depto);
    q.open();
    return q.eof() ? QString() : q.field(0).asString().trimmed();
}

// Name first, account second; both are empty when the cost code is not found.
std::pair<QString, QString> TCad_PC::NomeEContaCustos(qint64 custos)
{
    Query q(trFinanceiro());
    q.setSql(QStringLiteral("SELECT A_NOME, CONTAS FROM CUSTOS WHERE CUSTOS = :C"));
    q.setParam(QStringLiteral("C"), custos);
    q.open();
    if (q.eof())
        return {};
    return {q.field(0).asString().trimmed(), q.field(1).asString().trimmed()};
}

// Leaves the current row in edit, or opens a new one when there is none or its value is null. A
// closed split, or one already being edited, is not touched.
void TCad_PC::PreparaConsultaRateio()
{
    if (PC4.isEditing() || !PC4.active())
        return;
    if (!PC4.isEmpty() && !PC4.fieldByName("VALOR").isNull())
        PC4.edit();
    else
        PC4.append();
}

// Services are opened the first time the tab is shown and stay open afterwards; leaving the tab
// only clears the flag.
void TCad_PC::AbreServicos(bool aberto)
{
    m_servicosNaAba = aberto;
    if (aberto) {
        EntraNasLinhas();
        if (!PC_SERVICOS.active())
            PC_SERVICOS.open();
    }
}

// Works like AbreServicos, but without entering the lines first.
void TCad_PC::AbreRateio(bool aberto)
{
    m_rateioNaAba = aberto;
    if (aberto && !PC4.active())
        PC4.open();
}

// ---------------------------------------------------------------- tools above the tabs

void TCad_PC::ConverteDescontoPercentual()
{
    if (!PC2.active() || PC2.isEmpty())
        return;
    if (PC2.isEditing())
        PC2.post();
    // Read after the post, since a new line gets its key only then and the post reads the lines
    // again.
    const QVariant linha = PC2.fieldByName("SEQUENCIA").value();
    if (!PC2.locate(QStringLiteral("SEQUENCIA"), linha))
        return;
    PC2.edit();
    const Decimal percentual = PC2.fieldByName("DESCONTO").asDecimal();
    const Decimal valor = percentual * PC2.fieldByName("FATOR").asDecimal()
                          * PC2.fieldByName("QUANTIDADE").asDecimal()
                          * PC2.fieldByName("UNITARIO").asDecimal() / Decimal(100);
    PC2.fieldByName("DESCONTO").setAsDecimal(arredonda4(valor));
    PC2.post();
}

// Adds to the order the items authorised for its supplier in a quotation. The header is saved
// first, so the lines have a stored order to belong to.
void TCad_PC::ImportaCotacao()
{
    if (PC1.active() && PC1.isEditing())
        Gravar();
    if (PedidoMostrado() == 0)
        return;
    QString resposta;
    if (!Prompter::current().input(QStringLiteral("Importar dados da Cotação"), QStringLiteral("Codigo..."), resposta))
        return;
    // An answer that is not a number becomes 0 and ends the command quietly, just like cancelling.
    const qint64 cotacao = NumeroDigitado(resposta).value_or(0);
    if (cotacao <= 0)
        return;
    struct Item {
        QVariant produto, quantidade, valor;
    };
    // The items are gathered before the first line is posted, so the reading is over when the
    // posts begin to write and reread.
    QList<Item> itens;
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT I.CODIGOMM, I.QTDEAUTORIZ, I.VALOR FROM PEDIDOITEM I "
                            "JOIN PEDIDO P ON P.NUMERO = I.PEDIDO "
                            "WHERE I.PEDIDO = :C AND I.FORNECEDOR = :F ORDER BY I.NUMERO"));
    q.setParam(QStringLiteral("C"), cotacao);
    q.setParam(QStringLiteral("F"), PC1.fieldByName("CLIFOR").asLargeInt());
    for (q.open(); !q.eof(); q.next())
        if (q.field(1).asDecimal() > Decimal())
            itens.push_back({q.field(0).value(), q.field(1).value(), q.field(2).value()});
    // A refused product stops here; the lines posted before it stay.
    for (const Item &i : itens) {
        PC2.append();
        // Each line goes through the same checks as a typed one: the product must be registered
        // and active, and the quantity at least 1. Each post also updates the total and reads the
        // lines again, so the total is right even if a later item is refused.
        PC2.fieldByName("NUMERO").setValue(i.produto);
        PC2.fieldByName("QUANTIDADE").setValue(i.quantidade);
        PC2.fieldByName("UNITARIO").setValue(i.valor);
        PC2.post();
    }
}

// Reads the stored lines, not the screen, so a line being typed does not count until it is posted.
// Line discounts are not taken off here.
Decimal TotalBrutoPC(Transaction &tr, qint64 pedido, const Decimal &acrescimo)
{
    Decimal total;
    Query q(tr);
    q.setSql(QStringLiteral("SELECT QUANTIDADE, UNITARIO FROM PC2 WHERE PEDIDOPC = :N"));
    q.setParam(QStringLiteral("N"), pedido);
    for (q.open(); !q.eof(); q.next())
        total = total + arredonda4(q.field(0).asDecimal() * q.field(1).asDecimal());
    // Only a positive surcharge is added; zero or a negative one leaves the sum as it is.
    if (acrescimo > Decimal())
        total = total + acrescimo;
    return total;
}

Decimal TCad_PC::TotalBruto()
{
    return TotalBrutoPC(transZelva(), PedidoMostrado(), PC1.fieldByName("ACRESCIMO").asDecimal());
}

// Writes the gross total into the header and posts it, so a header edit already in progress is
// saved along with it.
void TCad_PC::RecalculaTotalBruto()
{
    if (!PC1.active() || PC1.isEmpty())
        return;
    if (!PC1.isEditing())
        PC1.edit();
    PC1.fieldByName("TOTAL").setAsDecimal(TotalBruto());
    PC1.post();
}

// Nothing is computed or stored here: listeners are told to ask for the totals again, and
// LiquidoMostrado works out the net when they do.
void TCad_PC::RecalculaLiquido()
{
    emit totaisMudaram();
}

// In browse the stored net is returned. During an edit it is worked out from the values on the
// screen: total 1000, discount 50, tax 20 and services 200 give 1000 - 50 + 20 + 200 = 1170.
Decimal TCad_PC::LiquidoMostrado() const
{
    if (!PC1.active() || PC1.isEmpty())
        return {};
    if (!PC1.isEditing())
        return PC1.fieldByName("LIQUIDO").asDecimal();
    // As the database computes it: the service lines are part of the net.
    Decimal servicos;
    // An order still being inserted is not stored yet, so its services are taken as zero without a
    // query.
    if (PC1.state() != State::Insert) {
        Query q(transZelva());
        q.setSql(QStringLiteral("SELECT CAST(SUM(LIQUIDO) AS NUMERIC(18,4)) FROM PC_SERVICOS WHERE PEDIDOPC = :N"));
        q.setParam(QStringLiteral("N"), PC1.fieldByName("NUMERO").asLargeInt());
        q.open();
        // The sum is null when the order has no services, and they then count as zero.
        if (!q.eof() && !q.field(0).isNull())
            servicos = q.field(0).asDecimal();
    }
    return PC1.fieldByName("TOTAL").asDecimal() - PC1.fieldByName("DESCONTO").asDecimal()
           + PC1.fieldByName("IMPOSTO").asDecimal() + servicos;
}

// Makes the surcharge follow the freight: under FOB a freight of 150 becomes a surcharge of 150,
// and under any other type the surcharge goes to zero. The header is left in edit for the user to
// save.
void TCad_PC::AplicaFrete()
{
    if (!PC1.active() || PC1.isEmpty())
        return;
    const bool fob = PC1.fieldByName("TIPOFRETE").asString().trimmed() == u"FOB";
    const Decimal frete = PC1.fieldByName("VALORFRETE").asDecimal();
    // Stays empty for FOB without a positive freight value; the surcharge is then left as it is,
    // which keeps one typed by hand.
    std::optional<Decimal> acrescimo;
    if (!fob)
        acrescimo = Decimal();
    else if (frete > Decimal())
        acrescimo = frete;
    // An equal surcharge ends here, so an order that needs no change is not put into edit.
    if (!acrescimo || PC1.fieldByName("ACRESCIMO").asDecimal() == *acrescimo)
        return;
    if (!PC1.isEditing())
        PC1.edit();
    PC1.fieldByName("ACRESCIMO").setAsDecimal(*acrescimo);
}

// The field name becomes part of the SQL text, so only the names listed are accepted and an
// unknown one changes nothing. The two fields that come from other tables are translated to their
// real columns; the rest take the PC2 prefix, since names such as NUMERO exist in more than one
// joined table.
void TCad_PC::OrdenaItens(const QString &campo)
{
    static const QStringList colunas{
        QStringLiteral("SEQUENCIA"), QStringLiteral("NUMERO"),   QStringLiteral("MARCA"),   QStringLiteral("QUANTPEDIDO"),
        QStringLiteral("QUANTIDADE"), QStringLiteral("FATOR"),   QStringLiteral("UNITARIO"), QStringLiteral("IPI"),
        QStringLiteral("DESCONTO"),  QStringLiteral("LIQUIDO"),  QStringLiteral("ENTREGA"), QStringLiteral("LOTE"),
        QStringLiteral("VALIDADE")};
    const QString c = campo.trimmed().toUpper();
    QString ordem;
    if (c == u"DESCRICAO")
        ordem = QStringLiteral("PRODUTOS.A_NOME");
    else if (c == u"NOMEMEDIDA")
        ordem = QStringLiteral("MEDIDAS.NOME");
    else if (colunas.contains(c))
        ordem = QStringLiteral("PC2.") + c;
    else
        return;
    AlternaOrdem(PC2, QStringLiteral("ORDER BY ") + ordem, m_descendente);
}

// ---------------------------------------------------------------- instalments

void TCad_PC::SaiDoVencimento()
{
    // Proposes values only for a new instalment whose forecast is still empty, so leaving the due
    // date a second time does not overwrite what was filled in.
    if (PC3.state() != State::Insert || !PC3.fieldByName("PREVISAO").isNull())
        return;
    const Field &vencimento = PC3.fieldByName("VENCIMENTO");
    if (vencimento.isNull())
        return;
    PC3.fieldByName("PREVISAO").setValue(vencimento.value());
    // DIFERENCA is read from the header as it stands, which was refreshed after the last posted
    // instalment unless it is being edited.
    PC3.fieldByName("VALOR").setValue(PC1.fieldByName("DIFERENCA").value());
}

// Creates one instalment for each row of the order's cost split, with the due date also used as
// the forecast. Existing instalments are kept, so running it twice adds the rows twice.
void TCad_PC::ImportaParcelas()
{
    if (PedidoMostrado() == 0)
        return;
    struct Parcela {
        QVariant vencimento, valor;
    };
    // Gathered first, as in ImportaCotacao, because each post of PC3 refreshes the header and
    // reopens the instalments.
    QList<Parcela> parcelas;
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT VENCIMENTO, VALOR FROM PC4 WHERE NUMEROCPR = :CPR ORDER BY VENCIMENTO"));
    q.setParam(QStringLiteral("CPR"), PedidoMostrado());
    for (q.open(); !q.eof(); q.next())
        parcelas.push_back({q.field(0).value(), q.field(1).value()});
    if (!PC3.active())
        PC3.open();
    for (const Parcela &p : parcelas) {
        PC3.append();
        PC3.fieldByName("VENCIMENTO").setValue(p.vencimento);
        PC3.fieldByName("PREVISAO").setValue(p.vencimento);
        PC3.fieldByName("VALOR").setValue(p.valor);
        PC3.post();
    }
}
