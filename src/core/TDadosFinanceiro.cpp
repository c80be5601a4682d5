// Rules of the finance titles (CPR1, instalments CPR2, apportionment CPR3) that the stock
// system writes into the finance database: defaults and audit columns, refusals of changes to
// titles already settled, exported or paid, and the clean-up of what pointed to a deleted title.
//
// Clean-ups that other rows depend on (freeing the stock entry a title came from, the billing
// closing, the instalment group) run only once the post or the delete has succeeded: a
// cancelled edit or a refused delete leaves every database as it was.

#include "core/TDados.h"

#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDadosInterno.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "base/Prompter.h"
#include "base/SilentAbort.h"

using namespace tdados;

namespace {

// Installations (by the company's tax number, digits only) allowed to change titles already
// exported to accounting.
const QStringList CnpjsAlteramContabilizado = {};

// Formats the digits of `texto` into `mascara`, whose '9' are digit places.
QString mascara(const QString &texto, const QString &mascara)
{
    // Only the digits of the text are used, so a number already stored with punctuation formats
    // the same. Other mask characters are copied as they stand, missing digits become spaces and
    // surplus digits are dropped: "1234567890" in "999.999.999-99" gives "123.456.789-0" followed
    // by one space.
    QString digitos;
    for (QChar c : texto)
        if (c.isDigit())
            digitos += c;
    QString saida;
    qsizetype i = 0;
    for (QChar m : mascara) {
        if (m == u'9')
            saida += i < digitos.size() ? digitos.at(i++) : QChar(u' ');
        else
            saida += m;
    }
    return saida;
}

// Runs one statement in the caller's transaction and binds `valor` to its :VALOR parameter, so the
// text must use that name. It does not commit; the write stands or falls with the transaction it
// was given.
void executa(Transaction &tr, const QString &sql, const QVariant &valor)
{
    Query q(tr);
    q.setSql(sql);
    q.setParam(QStringLiteral("VALOR"), valor);
    q.exec();
}

} // namespace

// User 1 passes without a query; the others need SUPERACESSO = 'S' in the Fatura database, and a
// code with no row there counts as not super. CPR1BeforeEdit asks this, while CPR1BeforeDelete
// admits user 1 alone.
bool TDados::usuarioSuper()
{
    const int usuario = VendedorCODIGO();
    if (usuario == 1)
        return true;
    Query q(transacaoDe(Banco::Fatura));
    q.setSql(QStringLiteral("SELECT SUPERACESSO FROM USUARIOS WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), usuario);
    q.open();
    const bool super = !q.eof() && q.field(0).asString() == u"S";
    q.close();
    return super;
}

// Attaches to a finance dataset the rules of its component; a component without a case here gets
// none. The rules of CPR1, CPR2 and CPR3 reopen one another's datasets, so the order of close,
// open and locate inside them matters.
void TDados::instalaRegrasFinanceiro(Componente c, Dataset &ds)
{
    using C = Componente;
    switch (c) {
    case C::CPR1:
        for (const char *campo : {"TipoLancamento", "CNPJ"})
            ds.addCalculatedField(QLatin1String(campo), FieldType::String, 30);
        for (const char *campo : {"TOTAL", "DIFERENCA1", "DIFERENCA2"})
            ds.addCalculatedField(QLatin1String(campo), FieldType::Numeric).setScale(2);
        // Fills the five calculated fields added above.
        ds.onCalcFields.addRule([this](Dataset &d) { CPR1CalcFields(d); });
        ds.afterInsert.addRule([this](Dataset &d) { CPR1AfterInsert(d); });
        ds.beforePost.addRule([this](Dataset &d) { CPR1BeforePost(d); });
        // A title's post or delete is committed with what its rules write after it.
        ds.setCommitAfterWrite(Dataset::CommitAfterWrite::AfterEvents, Dataset::CommitAfterWrite::AfterEvents);
        ds.afterPost.addRule([this](Dataset &d) { CPR1AfterPost(d); });
        // Opening a title brings its instalments and apportionment along. The active() tests keep
        // a dataset that is already open from being opened a second time.
        ds.afterOpen.addRule([this](Dataset &) {
            if (!CPR2().active())
                CPR2().open();
            if (!CPR3().active())
                CPR3().open();
        });
        ds.beforeEdit.addRule([this](Dataset &d) { CPR1BeforeEdit(d); });
        // A change stamps the second set of audit columns only; USER1, DATAUSER1, IP and VERSAO
        // keep what CPR1AfterInsert wrote.
        ds.afterEdit.addRule([this](Dataset &d) {
            d.fieldByName("USER2").setValue(VendedorCODIGO());
            d.fieldByName("DATAUSER2").setValue(agora());
            d.fieldByName("IP1").setValue(m_ctx.IPMaquina);
            d.fieldByName("VERSAO1").setValue(m_ctx.VersaoSistema);
        });
        // Drops the group noted by CPR1BeforeEdit, so a cancelled edit ungroups no instalments at
        // some later post.
        ds.afterCancel.addRule([this](Dataset &) { m_cpr1.grupo.clear(); });
        ds.beforeDelete.addRule([this](Dataset &d) { CPR1BeforeDelete(d); });
        ds.afterDelete.addRule([this](Dataset &d) { CPR1AfterDelete(d); });
        break;
    case C::CPR2:
        ds.afterPost.addRule([this](Dataset &d) {
            // The key is taken before the close, because the row can no longer be asked for it
            // afterwards.
            const QVariant numero = d.postedValue(QStringLiteral("NUMERO"));
            d.close();
            d.open();
            d.locate(QStringLiteral("NUMERO"), numero);
            Dataset &titulo = CPR1();
            if (titulo.active()) {
                // The title is reopened so that its row is read again after the instalment
                // changed. It is found again by position, not by key, so the same title comes back
                // only if the order of the rows has not changed. Row 1 needs no move.
                const int linha = titulo.recNo();
                titulo.close();
                titulo.open();
                if (linha > 1)
                    titulo.setRecNo(linha);
                // The instalments came back with the title: stand on the one just posted again.
                if (d.active())
                    d.locate(QStringLiteral("NUMERO"), numero);
            }
        });
        break;
    case C::CPR3: {
        // A new apportionment line takes its title from the current CPR1 row and its due date from
        // the instalment CPR2 stands on. With either dataset closed or empty, valorAtual makes
        // that field null.
        ds.onNewRecord.addRule([this](Dataset &d) {
            d.fieldByName("NUMEROCPR").setValue(valorAtual(CPR1(), "NUMEROCPR"));
            d.fieldByName("USER1").setValue(VendedorCODIGO());
            d.fieldByName("USER2").setValue(VendedorCODIGO());
            d.fieldByName("DATAUSER1").setValue(agora());
            d.fieldByName("DATAUSER2").setValue(agora());
            d.fieldByName("VENCIMENTO").setValue(valorAtual(CPR2(), "VENCIMENTO"));
        });
        ds.setCommitAfterPost(true);
        // Shared by post and delete: both reopen the title so its row is read again. The line's
        // own position is noted first, since reopening the title can move or reload this dataset,
        // and is restored only if it is still open.
        auto depois = [this](Dataset &d) {
            const int linha = d.recNo();
            Dataset &titulo = CPR1();
            if (titulo.active()) {
                const int atual = titulo.recNo();
                titulo.close();
                titulo.open();
                if (atual > 1)
                    titulo.setRecNo(atual);
            }
            if (d.active() && linha > 1)
                d.setRecNo(linha);
        };
        ds.afterPost.addRule(depois);
        ds.afterDelete.addRule(depois);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- titles

void TDados::CPR1CalcFields(Dataset &d)
{
    // The total is VALOR less the withholdings, the discount and GLOSA, plus TAXAJUROS. With VALOR
    // 1000, IRRF 15, ISS 50, INSS 110 and TAXAJUROS 5, a type P title totals 830 and a type R
    // title 940. If VALORPARCELA is 800, DIFERENCA1 of the type P title is 30.
    const QString tipo = d.fieldByName("TIPO").asString();
    d.fieldByName("TIPOLANCAMENTO")
        .setValue(tipo == u"P"   ? QVariant(QStringLiteral("A Pagar"))
                  : tipo == u"R" ? QVariant(QStringLiteral("A Receber"))
                                 : QVariant());
    Decimal total = d.fieldByName("VALOR").asDecimal();
    for (const char *campo : {"IRRF", "PIS", "GLOSA", "CSL", "COFINS", "ISS", "DESCONTO", "ICMS"})
        total -= d.fieldByName(campo).asDecimal();
    // INSS lowers the total of a title to pay only; on other types it is left out of the sum.
    if (tipo == u"P")
        total -= d.fieldByName("INSS").asDecimal();
    total += d.fieldByName("TAXAJUROS").asDecimal();
    d.fieldByName("TOTAL").setValue(QVariant::fromValue(total));
    d.fieldByName("DIFERENCA1").setValue(QVariant::fromValue(total - d.fieldByName("VALORPARCELA").asDecimal()));
    d.fieldByName("DIFERENCA2").setValue(QVariant::fromValue(total - d.fieldByName("VALORPARCELA2").asDecimal()));
    // CGC and CPF are looked up with findField because the dataset's statement may not bring them.
    // CGC wins when both are filled, and with neither the CNPJ field gets an empty text.
    const QString cgc = d.findField("CGC") ? d.fieldByName("CGC").asString().trimmed() : QString();
    const QString cpf = d.findField("CPF") ? d.fieldByName("CPF").asString().trimmed() : QString();
    QString documento;
    if (!cgc.isEmpty())
        documento = QStringLiteral("CNPJ: ") + mascara(cgc, QStringLiteral("99.999.999/9999-99"));
    else if (!cpf.isEmpty())
        documento = QStringLiteral("CPF: ") + mascara(cpf, QStringLiteral("999.999.999-99"));
    d.fieldByName("CNPJ").setValue(documento);
}

// Sets the defaults of a new title before the user types. The amounts start at 0 rather than null,
// and USER2 is 0 until an edit stamps a real user there.
void TDados::CPR1AfterInsert(Dataset &d)
{
    d.fieldByName("ORIGEMIMPOSTO").setValue(0);
    d.fieldByName("USER1").setValue(VendedorCODIGO());
    d.fieldByName("USER2").setValue(0);
    d.fieldByName("DATAUSER1").setValue(agora());
    d.fieldByName("DATAUSER2").setValue(agora());
    d.fieldByName("TAXAJUROS").setValue(0);
    d.fieldByName("EMISSAO").setValue(hoje());
    for (const char *campo : {"VALOR", "VALORPARCELA", "VALORPARCELA2", "GLOSA", "IRRF", "ISS", "PIS", "COFINS",
                              "DESCONTO", "CSL", "ICMS", "INSS", "TOTALBAIXADO", "PISCOFINSCSLL"})
        d.fieldByName(campo).setValue(0);
    d.fieldByName("IP").setValue(m_ctx.IPMaquina);
    d.fieldByName("VERSAO").setValue(m_ctx.VersaoSistema);
    // CNES is proposed only when CNES_EMPRESA has exactly one row: the first code is kept aside,
    // and the field is filled only if the next step reaches the end. With no row or with several,
    // the choice stays with the user.
    Query q(d.transaction());
    q.setSql(QStringLiteral("SELECT CODIGO FROM CNES_EMPRESA"));
    q.open();
    if (!q.eof()) {
        const QVariant cnes = q.field(0).value();
        q.next();
        if (q.eof())
            d.fieldByName("CNES").setValue(cnes);
    }
    q.close();
}

// Last step before a title is written: copies some of its fields to members, completes the missing
// ones and may refuse the post. A SilentAbort thrown here stops the write after the user has
// already seen the reason.
void TDados::CPR1BeforePost(Dataset &d)
{
    p_indice = d.fieldByName("NUMEROCPR").asString();
    p_Clifor = d.fieldByName("CLIFOR").asString();
    p_user1 = d.fieldByName("USER1").asString();
    p_tipo = d.fieldByName("TIPO").asString();
    // Month comes first in this text: 5 March 2024 becomes "03/05/2024".
    p_Emissao = d.fieldByName("EMISSAO").asDate().toString(QStringLiteral("MM/dd/yyyy"));
    if (d.fieldByName("INSS").isNull())
        d.fieldByName("INSS").setValue(0);
    // Remembered for CPR1AfterPost, which needs to tell an insert from an edit when the dataset
    // has already left its Insert state.
    m_cpr1.inserindo = d.state() == Dataset::State::Insert;
    // The generator is read without being advanced, so this is only the expected key: at 41 the
    // title gets 42. CPR1AfterPost therefore goes by postedValue and not by this number.
    if (m_cpr1.inserindo)
        d.fieldByName("NUMEROCPR").setValue(proximaChave(d, "GEN_CPR1"));
    // Without a COMPETENCIA of its own, the title takes its issue date.
    if (d.fieldByName("COMPETENCIA").isNull())
        d.fieldByName("COMPETENCIA").setValue(d.fieldByName("EMISSAO").value());
    // The company parameter makes DOCUMENTO compulsory only when it is "S". The user is asked
    // once; an empty or blank answer gives the warning and stops the post.
    QString obriga;
    LeParametroEmpresa(m_ctx, QStringLiteral("ObrigaDocumentoCPR"), obriga);
    if (obriga == u"S" && d.fieldByName("DOCUMENTO").asString().trimmed().isEmpty()) {
        QString documento;
        Prompter::current().input(QStringLiteral("Favor informar o Nº do Documento"), QStringLiteral("Documento"),
                                  documento);
        d.fieldByName("DOCUMENTO").setValue(documento.isEmpty() ? QVariant() : QVariant(documento));
        if (documento.trimmed().isEmpty()) {
            Prompter::current().warning(
                QStringLiteral("Registro só poderá ser gravado depois que for informado o Documento"));
            throw SilentAbort();
        }
    }
}

// Ungroups first, inside the transaction of the post, and only then closes and reopens the dataset
// on the saved title. The key has to be read before that close.
void TDados::CPR1AfterPost(Dataset &d)
{
    Transaction &tr = d.transaction();
    const QVariant numero = d.postedValue(QStringLiteral("NUMEROCPR"));
    // The instalments of a grouped title leave their group once its change is saved.
    if (!m_cpr1.inserindo && m_cpr1.grupo.isValid())
        executa(tr, QStringLiteral("UPDATE cpr2 SET grupo = null WHERE grupo = :VALOR"), m_cpr1.grupo);
    m_cpr1.grupo.clear();
    d.close();
    // The title just posted, by the key the database gave it.
    QStringList &sql = d.selectSql();
    // The WHERE clause belongs at index 3, so a shorter statement is padded with empty lines
    // first: one of two lines gets two more. Whatever stood at index 3 is replaced, and the
    // dataset now shows this one title.
    while (sql.size() < 4)
        sql << QString();
    sql[3] = QStringLiteral("WHERE CPR1.NUMEROCPR = :NUMEROCPR_POSTADO");
    d.setParam(QStringLiteral("NUMEROCPR_POSTADO"), numero);
    d.open();
    AbrirCPRValido(numero.toInt());
}

// Decides whether a title may be changed, with checks for export to accounting, conclusion and
// paid instalments. Each check shows its message even to those allowed to go on, and SilentAbort
// keeps the dataset from entering edit for the rest.
void TDados::CPR1BeforeEdit(Dataset &d)
{
    // Cleared before the checks, so that a refused edit leaves no group from an earlier title
    // behind.
    m_cpr1.grupo.clear();
    GuardaDataVencimento = d.fieldByName("VENCIMENTO").asDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (!d.fieldByName("LANCACONTABIL").isNull()) {
        Prompter::current().warning(
            QStringLiteral("Lancamento já foi importado pela contabilidade não pode ser modificado"));
        // The company's number is reduced to digits to match the form of the list. While the list
        // is empty, no company gets past this check, and being a super user makes no difference.
        QString cnpj;
        for (QChar ch : valorAtual(Empresas(), "CNPJ").toString())
            if (ch.isDigit())
                cnpj += ch;
        if (!CnpjsAlteramContabilizado.contains(cnpj))
            throw SilentAbort();
    }
    if (d.fieldByName("CONCLUIDO").asString() == u"S") {
        Prompter::current().warning(QStringLiteral("CPR já concluído impossível modificar"));
        if (!usuarioSuper())
            throw SilentAbort();
    }
    const QVariant numero = d.fieldByName("NUMEROCPR").value();
    // An instalment counts as paid only if its LANCAMENTO still exists in movimen; a number whose
    // movement is gone does not block the edit. A super user gets one message for each linked
    // instalment, any other user is stopped at the first.
    Query parcelas(d.transaction());
    parcelas.setSql(QStringLiteral("SELECT LANCAMENTO FROM CPR2\n"
                                    "WHERE NUMEROCPR = :NUMEROCPR AND LANCAMENTO IS NOT NULL"));
    parcelas.setParam(QStringLiteral("NUMEROCPR"), numero);
    Query movimento(d.transaction());
    movimento.setSql(QStringLiteral("SELECT numero FROM movimen WHERE numero = :NUMERO"));
    for (parcelas.open(); !parcelas.eof(); parcelas.next()) {
        movimento.close();
        movimento.setParam(QStringLiteral("NUMERO"), parcelas.field(0).value());
        movimento.open();
        if (movimento.eof())
            continue;
        Prompter::current().information(
            QStringLiteral("CPR já está associado a um lançamento impossível alterar ou excluir.\rAssociado ao Lançamento: ")
            + movimento.field(0).asString());
        if (!usuarioSuper())
            throw SilentAbort();
    }
    // The group carries the number of the title itself. It is only noted here; the instalments are
    // released in CPR1AfterPost, so cancelling changes nothing.
    if (d.fieldByName("FORMAPAG").asString().trimmed() == u"6")
        m_cpr1.grupo = numero;
}

// Checks whether the title may go and, while its row can still be read, notes what CPR1AfterDelete
// has to clean up.
void TDados::CPR1BeforeDelete(Dataset &d)
{
    // Stays false until every check has passed, so notes from an aborted delete are not acted
    // upon.
    m_cpr1.excluindo = false;
    const QVariant numero = d.fieldByName("NUMEROCPR").value();
    Query parcelas(d.transaction());
    parcelas.setSql(QStringLiteral("SELECT LANCAMENTO FROM CPR2\n"
                                    "WHERE NUMEROCPR = :NUMEROCPR AND LANCAMENTO IS NOT NULL"));
    parcelas.setParam(QStringLiteral("NUMEROCPR"), numero);
    // This query is shared with other code, so it is closed before its text is set, and its value
    // is copied and the query closed again before the message is shown.
    Query &movimento = PesquisaGeralFin();
    for (parcelas.open(); !parcelas.eof(); parcelas.next()) {
        movimento.close();
        movimento.setSql(QStringLiteral("select numero from movimen where numero = :NUMERO"));
        movimento.setParam(QStringLiteral("NUMERO"), parcelas.field(0).value());
        movimento.open();
        if (movimento.eof())
            continue;
        const QString lancamento = movimento.field(0).asString();
        movimento.close();
        Prompter::current().error(
            QStringLiteral("CPR já está associado a um lançamento impossível Excluir ou alterar.\rAssociado ao Lançamento: ")
            + lancamento);
        // Only user 1 may go on past a linked movement; super access is not enough here as it is
        // for an edit.
        if (VendedorCODIGO() != 1)
            throw SilentAbort();
    }
    if (d.fieldByName("CONCLUIDO").asString() == u"S") {
        Prompter::current().error(QStringLiteral("CPR já concluído impossível modificar"));
        if (VendedorCODIGO() != 1)
            throw SilentAbort();
    }

    // Starts from an empty record, so nothing noted for an earlier title survives into this
    // delete.
    m_cpr1 = PendenciasCPR1{};
    m_cpr1.excluindo = true;
    m_cpr1.numero = numero;
    m_cpr1.formaPag6 = d.fieldByName("FORMAPAG").asString().trimmed() == u"6";
    m_cpr1.lancaZelva = d.fieldByName("LANCAZELVA").value();
    // Only a type R title with a current apportionment row has a billing closing to release;
    // otherwise `fechamento` stays invalid and that clean-up is skipped.
    if (d.fieldByName("TIPO").asString() == u"R") {
        const QVariant apropriado = valorAtual(CPR3(), "NUMEROCPR");
        if (apropriado.isValid())
            m_cpr1.fechamento = apropriado;
    }
    // Who deleted the title is stamped on it for the database's own deletion log, in the
    // delete's transaction.
    Query exclui(d.transaction());
    exclui.setSql(QStringLiteral("UPDATE CPR1 SET USEREXCLUI = :USUARIO WHERE NUMEROCPR = :NUMEROCPR"));
    exclui.setParam(QStringLiteral("USUARIO"), VendedorCODIGO());
    exclui.setParam(QStringLiteral("NUMEROCPR"), numero);
    exclui.exec();
}

void TDados::CPR1AfterDelete(Dataset &d)
{
    // Without the flag from CPR1BeforeDelete there are no notes to act on.
    if (!m_cpr1.excluindo)
        return;
    // Takes the notes and resets the member in one step, so they are used once even if a statement
    // below throws.
    const PendenciasCPR1 p = std::exchange(m_cpr1, PendenciasCPR1{});
    Transaction &financeiro = d.transaction();
    if (p.formaPag6)
        executa(financeiro, QStringLiteral("update cpr2 set grupo = null where grupo = :VALOR"), p.numero);
    // A null or blank LANCAZELVA means there is no stock entry to free.
    if (p.lancaZelva.isValid() && !p.lancaZelva.toString().trimmed().isEmpty()) {
        // The stock entry the title came from may be exported again.
        Transaction &estoque = transacaoDe(Banco::Zelva);
        executa(estoque, QStringLiteral("UPDATE ENTRA1 SET IMPORTADA = NULL, LANCAFIN = NULL WHERE NUMERO = :VALOR"),
                p.lancaZelva);
        // The stock database has its own transaction; handing it to the dataset ties its commit to
        // that of the delete instead of committing it here.
        d.commitWithWrite(estoque);
    }
    if (p.fechamento.isValid()) {
        // Another shared query, closed before its text changes. It writes to the billing database,
        // so its transaction is joined to the delete like that of the stock.
        Query &fatura = ExecutaFatura();
        fatura.close();
        fatura.setSql(QStringLiteral("UPDATE FECHAMENTO SET FINANCEIRO = NULL WHERE FINANCEIRO = :FINANCEIRO"));
        fatura.setParam(QStringLiteral("FINANCEIRO"), p.fechamento);
        fatura.exec();
        d.commitWithWrite(fatura.transaction());
    }
}
