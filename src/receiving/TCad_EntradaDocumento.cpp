/*
 * Carries an entry's header from insert to save. Entra1AfterInsert fills the defaults, the field
 * validators judge and complete what is typed, Entra1BeforePost rounds, fills gaps and repeats the
 * checks that depend on several fields, and Gravar shows the stored result. They share m_salvando:
 * while it is on, the validators that test it return at once, so code can write its own values.
 * DataAntiga, taken when an edit starts, is what a new date is measured against. A refusal is a
 * call to recusa, after which the code counts on not coming back, or a message followed by
 * SilentAbort.
 */
#include "receiving/TCad_Entrada.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "estoque/EmpenhoTransferencia.h"

#include <QDateTime>

#include <cmath>

namespace {

// Tested one character at a time by Entra1TIPOENTRADAValidate, after the typed value has been cut
// to its first letter and put in upper case.
const QString TiposValidos = QStringLiteral("0123456789AMPRS");

// Half to the even neighbour, in decimal arithmetic.
QVariant arredonda2(const Field &f)
{
    // A null amount becomes zero, so the header is stored with numbers in these fields. 2.345
    // becomes 2.34 and 2.355 becomes 2.36.
    return QVariant::fromValue(f.isNull() ? Decimal() : f.asDecimal().rounded(2, Decimal::Rounding::HalfEven));
}

} // namespace

// ---------------------------------------------------------------- new entry and edit

void TCad_Entrada::postaLinhaPendente()
{
    // Starting a new entry, saving and printing each call this first, so a line still being typed
    // is stored with its entry instead of being left behind.
    if (Entra2.active() && Entra2.isEditing())
        Entra2.post();
}

// The line must be posted before the base class starts the new header, while its own entry is
// still the current one.
void TCad_Entrada::Incluir()
{
    postaLinhaPendente();
    Documento::Incluir();
}

void TCad_Entrada::Alterar()
{
    Documento::Alterar();
    // The base class may have left the header out of edit state, so the state is tested before the
    // cursor is sent to the supplier.
    if (Entra1.state() == Dataset::State::Edit)
        emit focaCampo(QStringLiteral("CLIFOR"));
}

// Prepares a new header. The earlier value of m_salvando is put back on both ways out, so an
// insert made while the flag was already on does not switch it off, and an error does not leave
// the field rules disabled.
void TCad_Entrada::Entra1AfterInsert(Dataset &ds)
{
    // Defaults are written without the field rules: they are the screen's own values.
    const bool antes = m_salvando;
    m_salvando = true;
    auto poe = [&ds](const char *campo, const QVariant &v) { ds.fieldByName(QString::fromLatin1(campo)).setValue(v); };
    try {
        // A provisional number for the screen; Entra1BeforePost takes a fresh one when the header
        // is posted.
        poe("NUMERO", UltimoGerado() + 1);
        poe("STOK", NumEstoque);
        poe("NOMEESTOQUE", estoque(QStringLiteral("A_NOME")));
        if (parametro(QStringLiteral("dataentradavazia")) != u"S")
            poe("DATA", QDate::currentDate());
        poe("CODIGO", usuario().toInt());
        poe("A_CODIGO1", usuario().toInt());
        poe("TIPO2", QStringLiteral("2"));
        for (const char *c : {"TOTAL", "DESCONTO", "IMPOSTO", "PARCELA", "VALORFRETE"})
            poe(c, 0);
        poe("NUMERONF", QStringLiteral("0"));
        poe("OBSERVACAO", QStringLiteral(" "));
        // A stock with COMPRA = N starts with type 3, because Entra1TIPOENTRADAValidate refuses
        // type 1 for it.
        poe("TIPOENTRADA", estoque(QStringLiteral("COMPRA")).toString().trimmed() == u"N" ? QStringLiteral("3")
                                                                                          : QStringLiteral("1"));
        poe("DATASINC", QDate::currentDate());
        const QVariant cc = estoque(QStringLiteral("CCUSTO"));
        // With no cost centre on the stock the field stays null, which is what makes
        // Entra1BeforePost offer the list to choose from.
        if (!cc.isNull() && cc.toInt() != 0)
            poe("CCUSTO", cc);
    } catch (...) {
        m_salvando = antes;
        throw;
    }
    m_salvando = antes;
}

// Keeps the date as it was before the user touches it. Entra1DATAValidate needs it to tell a move
// forward from a move back.
void TCad_Entrada::Entra1AfterEdit(Dataset &ds)
{
    DataAntiga = ds.fieldByName("DATA").asDate();
}

// ---------------------------------------------------------------- field rules

void TCad_Entrada::Entra1CLIFORValidate(Field &f)
{
    // Besides checking the supplier, this rule copies its name, freight type and CUSTOS into the
    // header, so a value written while m_salvando is on gets none of them.
    if (m_salvando)
        return;
    const qint64 codigo = f.asLargeInt();
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT NOME, FORNECEDOR,TIPOFRETE, custos, ATIVO FROM Cadastro\nWHERE FORNECEDOR = :F"));
    q.setParam(QStringLiteral("F"), codigo);
    q.open();
    if (q.eof())
        recusa(Prompter::Kind::Warning, QStringLiteral("Fornecedor não Cadastrado!"));
    if (q.value(QStringLiteral("ATIVO")).toString().trimmed() == u"N")
        recusa(Prompter::Kind::Warning, QStringLiteral("Fornecedor Desativado!"));
    const QString frete = q.value(QStringLiteral("TIPOFRETE")).toString().trimmed();
    // A supplier without a freight type leaves the one already in the header.
    if (!frete.isEmpty())
        Entra1.fieldByName("TIPOFRETE").setValue(frete);
    Entra1.fieldByName("FORNECEDOR").setValue(q.value(QStringLiteral("FORNECEDOR")));
    Entra1.fieldByName("NOME").setValue(q.value(QStringLiteral("NOME")));
    Entra1.fieldByName("CUSTOS").setValue(q.value(QStringLiteral("CUSTOS")));
    // A supplier that is not registered was refused above, so this line is for a code 0 that does
    // have a row in Cadastro.
    if (codigo == 0)
        recusa(Prompter::Kind::Warning, QStringLiteral("Código Fornecedor Inválido!"));
}

// Warns as soon as the number is typed on a new entry. Whether the user may go on depends on the
// parameter "entranotadividida": with "S" the warning is enough, otherwise the value is rejected
// without a second message.
void TCad_Entrada::Entra1NUMERONFValidate(Field &f)
{
    if (m_salvando || Entra1.state() != Dataset::State::Insert)
        return;
    const QString nf = f.asString().trimmed();
    if (nf.isEmpty() || nf == u"0")
        return;
    bool ok = false;
    const qint64 numero = nf.toLongLong(&ok);
    if (!ok)
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um valor inteiro válido").arg(nf));
    const qint64 fornecedor = Entra1.fieldByName("CLIFOR").asLargeInt();
    // Numbers such as "000" pass the text test above and stop here. Without a supplier there is
    // nothing to compare with yet; Entra1BeforePost looks again when the entry is posted.
    if (numero == 0 || fornecedor == 0)
        return;
    Query q(m_trZelva);
    q.setSql(QStringLiteral("Select NUMERO FROM ENTRA1 E\nWhere E.NUMERONF = :NF AND E.CLIFOR = :F"));
    q.setParam(QStringLiteral("NF"), nf);
    q.setParam(QStringLiteral("F"), fornecedor);
    q.open();
    if (q.eof())
        return;
    Prompter::current().warning(QStringLiteral("Nota Fiscal de Entrada já cadastrada.\rNota de Entrada nº ")
                                + q.value(0).toString());
    if (parametro(QStringLiteral("entranotadividida")) != u"S")
        throw SilentAbort();
}

// The balance test comes first and applies just to an edited entry whose date moves forward, say
// from 10/03 to 15/03, when the stock may not go negative. The fixed lower limit, today and the
// company's minimum date are then checked for new and edited entries alike. A date equal to any of
// the three limits is accepted.
void TCad_Entrada::Entra1DATAValidate(Field &f)
{
    if (m_salvando)
        return;
    const QDate nova = f.asDate();
    if (!nova.isValid())
        return;
    // A receipt date moved later may take stock away from exits between the two dates; an
    // earlier one never can. Dates are compared as dates, across months and years.
    if (Entra1.state() == Dataset::State::Edit && !aceitaNegativo() && DataAntiga.isValid() && nova > DataAntiga
        && ContextoSistema::existe() && ContextoSistema::atual().dados) {
        TDados &dados = *ContextoSistema::atual().dados;
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT DISTINCT NUMERO FROM ENTRA2 WHERE ENTRADA = :E"));
        q.setParam(QStringLiteral("E"), Entra1.fieldByName("NUMERO").asLargeInt());
        bool falhou = false;
        const QString antiga = DataAntiga.toString(QStringLiteral("dd/MM/yyyy"));
        // The loop goes through the whole list of products and remembers a failure, so the refusal
        // is given once, after the query has been read to its end.
        for (q.open(); !q.eof(); q.next())
            if (!dados.CalcSaldoIntegro(q.value(0).toInt(), antiga, nova, QStringLiteral("1")))
                falhou = true;
        if (falhou)
            recusa(Prompter::Kind::Warning,
                   QStringLiteral("A mudança para a data solicitada não pode ser\rrealizada por implicar em saldo "
                                  "negativo do produto\rnesta data"));
    }
    if (nova < QDate(2018, 1, 1))
        recusa(Prompter::Kind::Error, QStringLiteral("Data Invalida"));
    if (nova > QDate::currentDate())
        recusa(Prompter::Kind::Warning,
               QStringLiteral("Data Invalida. O sistema só permite lançamento\rcom data inferior ou igual a data atual."));
    const QDate minima = dataMinimaEmpresa();
    if (minima.isValid() && minima > nova)
        recusa(Prompter::Kind::Warning, QStringLiteral("A Data mínima definida no Cadastro de Empresas\rpara entradas é de ")
                                            + minima.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r")
                                            + QStringLiteral("impossível lançar com data inferior"));
}

void TCad_Entrada::Entra1CCUSTOValidate(Field &f)
{
    // An empty cost centre is accepted here; Entra1BeforePost asks for one when the header is
    // posted.
    if (m_salvando || f.isNull())
        return;
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT A_NOME FROM CCUSTO\nWHERE CCUSTO = :C"));
    q.setParam(QStringLiteral("C"), f.asLargeInt());
    q.open();
    if (q.eof())
        recusa(Prompter::Kind::Error, QStringLiteral("Centro de Custo Inexistente"));
}

void TCad_Entrada::Entra1TIPOENTRADAValidate(Field &f)
{
    if (m_salvando)
        return;
    const QString tipo = f.asString().trimmed().left(1).toUpper();
    // The empty test is needed because contains() is true for an empty string, so a blank type
    // would pass as valid.
    if (tipo.isEmpty() || !TiposValidos.contains(tipo))
        recusa(Prompter::Kind::Error, QStringLiteral("Tipo de Entrada Inválido!"));
    if (tipo == u"1" && estoque(QStringLiteral("COMPRA")).toString().trimmed() == u"N")
        recusa(Prompter::Kind::Error, QStringLiteral("Não permitida realizar a entrada do tipo COMPRA para este estoque."));
    // The cost centre is read as it stands when the type is validated, so the order in which the
    // user fills the two fields matters for this check.
    if (tipo == u"3" && parametro(QStringLiteral("ChecaEstoqueCCusto")) == u"S") {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM ESTOQUE WHERE CCUSTO = :C"));
        q.setParam(QStringLiteral("C"), Entra1.fieldByName("CCUSTO").asLargeInt());
        if (q.singleValue().toInt() == 0)
            recusa(Prompter::Kind::Error, QStringLiteral("Centro de Custo não faz parte de nenhum estoque."));
    }
}

void TCad_Entrada::Entra1DATAENTRValidate(Field &f)
{
    if (m_salvando)
        return;
    const QDate nf = f.asDate();
    const QDate recebimento = Entra1.fieldByName("DATA").asDate();
    // The two dates can be compared just when both are filled in; until then the value is
    // accepted.
    if (!nf.isValid() || !recebimento.isValid())
        return;
    if (parametro(QStringLiteral("EntradaAte60Dias")) == u"S" && std::abs(nf.daysTo(recebimento)) > 30)
        recusa(Prompter::Kind::Error, QStringLiteral("Intervalo de data superior a 60 dias impossível prosseguir"));
    // The invoice may not be later than the receipt: an invoice of 12/05 with a receipt of 10/05
    // is refused, while the same day passes.
    if (recebimento < nf)
        recusa(Prompter::Kind::Warning, QStringLiteral("Data Invalida. O sistema só permite lançamento\rcom data maior "
                                                       "ou igual a data da entrada."));
}

void TCad_Entrada::Entra1TIPOFRETEValidate(Field &f)
{
    // With CIF the freight amount goes to zero, and DataSourceDataChange turns off the valorFrete
    // flag by the same test. The header must be in edit or insert state to take the value.
    if (f.asString().trimmed() == u"CIF" && Entra1.isEditing())
        Entra1.fieldByName("VALORFRETE").setValue(0);
}

// ---------------------------------------------------------------- small screen rules

void TCad_Entrada::w_TipoEntradaExit()
{
    if (!Entra1.isEditing() || parametro(QStringLiteral("BloquearentradaDoacao")) != u"S")
        return;
    if (Entra1.fieldByName("TIPOENTRADA").asString().trimmed() == u"6") {
        Prompter::current().warning(
            QStringLiteral("Atenção: o sistema esta configurado para bloquear movimentação tipo doação."));
        // Cancelling drops the whole header change, not just the type. SilentAbort then ends the
        // action without another message, since the user has already been told.
        Entra1.cancel();
        throw SilentAbort();
    }
}

void TCad_Entrada::w_DataExit()
{
    if (Entra1.state() != Dataset::State::Insert)
        return;
    Field &nf = Entra1.fieldByName("DATAENTR");
    const Field &data = Entra1.fieldByName("DATA");
    // Fills an empty invoice date with the receipt date on new entries; a date the user typed is
    // kept. Equal dates satisfy Entra1DATAENTRValidate.
    if (nf.isNull() && !data.isNull())
        nf.setValue(data.value());
}

void TCad_Entrada::w_DataDblClick()
{
    if (!Entra1.isEditing())
        return;
    Entra1.fieldByName("DATA").setValue(QDate::currentDate());
    // The time is stored on the fixed day 30/12/1899, so HORA values differ by time of day alone
    // and can order the entries of one date, as the bulk re-pricing does.
    Entra1.fieldByName("HORA")
        .setValue(QDateTime(QDate(1899, 12, 30), QTime::currentTime().addMSecs(-QTime::currentTime().msec())));
}

void TCad_Entrada::w_DataNFDblClick()
{
    if (Entra1.isEditing())
        Entra1.fieldByName("DATAENTR").setValue(QDate::currentDate());
}

// Takes the supplier on which the shared Cadastro dataset stands. If that dataset is closed, empty
// or not there, it falls back to the list opened by w_CliForKeyDown.
void TCad_Entrada::w_CliForKeyPress()
{
    if (!Entra1.isEditing())
        return;
    if (ContextoSistema::existe() && ContextoSistema::atual().dados) {
        Dataset &cadastro = ContextoSistema::atual().dados->Cadastro();
        if (cadastro.active() && !cadastro.isEmpty()) {
            Entra1.fieldByName("CLIFOR").setValue(cadastro.fieldByName("FORNECEDOR").value());
            return;
        }
    }
    w_CliForKeyDown();
}

void TCad_Entrada::w_CliForKeyDown()
{
    if (!Entra1.isEditing() || !escolhe)
        return;
    // Leaving the list without a choice gives no value, and the supplier stays as it was.
    if (auto v = escolhe(QStringLiteral("Fornecedor")))
        Entra1.fieldByName("CLIFOR").setValue(*v);
}

// ---------------------------------------------------------------- saving

void TCad_Entrada::Entra1BeforePost(Dataset &ds)
{
    // Last stop before the header is written, and the order counts: amounts are rounded, missing
    // supplier and cost centre are asked for, the invoice is checked against that supplier, and
    // the stock and number are set at the end.
    const QString tipo = ds.fieldByName("TIPOENTRADA").asString().trimmed();
    // An empty type is swapped for "#" because contains() would find an empty string in any list.
    // A missing order is accepted for types 2, 3, 4, 6, 7, 8 and 9; type 1, for example, is
    // refused.
    if (xSoComPedido == u"S" && ds.fieldByName("PEDIDO").isNull()
        && !QStringLiteral("2346789").contains(tipo.isEmpty() ? QStringLiteral("#") : tipo))
        recusa(Prompter::Kind::Error, QStringLiteral("É obrigatório o preenchimento do Pedido"));

    m_salvando = true;
    // Its destructor lowers m_salvando however the method ends, by return, refusal or abort.
    // Without it a refused post would leave the field rules off for the rest of the session.
    struct Fim {
        bool &b;
        ~Fim() { b = false; }
    } fim{m_salvando};
    for (const char *c : {"DESCONTOCOM", "DESCONTO", "IMPOSTO", "FRETE", "VALORFRETE"}) {
        Field &f = ds.fieldByName(QString::fromLatin1(c));
        f.setValue(arredonda2(f));
    }
    // Lowered for the next steps on purpose: a supplier or cost centre picked from the list has to
    // pass its field rule, which also fills in the supplier's name and CUSTOS.
    m_salvando = false;

    if (ds.fieldByName("CLIFOR").isNull() && escolhe)
        if (auto v = escolhe(QStringLiteral("Fornecedor")))
            ds.fieldByName("CLIFOR").setValue(*v);
    if (ds.fieldByName("CCUSTO").isNull() && escolhe)
        if (auto v = escolhe(QStringLiteral("CCUSTO")))
            ds.fieldByName("CCUSTO").setValue(*v);

    const QString nf = ds.fieldByName("NUMERONF").asString().trimmed();
    // Repeats the check of Entra1NUMERONFValidate, because the supplier may have been chosen after
    // the number was typed. This time the user decides.
    if (ds.state() == Dataset::State::Insert && !nf.isEmpty() && nf != u"0") {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("select numero from entra1 where clifor = :F and numeronf = :NF"));
        q.setParam(QStringLiteral("F"), ds.fieldByName("CLIFOR").asLargeInt());
        q.setParam(QStringLiteral("NF"), nf);
        q.open();
        if (!q.eof()) {
            const int r = Prompter::current().message(
                Prompter::Kind::Warning,
                QStringLiteral("Há uma entrada com a mesma nota fiscal desse fornecedor.\rNúmero: ") + nf
                    + QStringLiteral("\r") + QStringLiteral("Deseja continuar inserindo essa entrada?"),
                Prompter::Yes | Prompter::No);
            // Any answer other than Yes counts as no: the new header is dropped and the save ends
            // quietly.
            if (r != Prompter::mrYes) {
                q.close();
                ds.cancel();
                throw SilentAbort();
            }
        }
    }
    if ((nf.isEmpty() || nf == u"0") && tipo == u"1" && parametro(QStringLiteral("NumeroNFCompraObrigatorio")) == u"S")
        recusa(Prompter::Kind::Error, QStringLiteral("É obrigatório o preenchimento da Nota Fiscal"));

    // Raised again so that the stock and number are written without the field rules; Fim lowers it
    // on return.
    m_salvando = true;
    // A type 3 entry keeps the stock it carries, while the other types are tied to the stock the
    // screen works with.
    if (tipo != u"3" && ds.fieldByName("STOK").asString().trimmed() != NumEstoque)
        ds.fieldByName("STOK").setValue(NumEstoque);
    // Another workstation may have saved since the insert began. If the last number was 120, the
    // screen showed 121; once someone else has used 121, this gives 122.
    if (ds.state() == Dataset::State::Insert)
        ds.fieldByName("NUMERO").setValue(UltimoGerado() + 1);
}

void TCad_Entrada::Entra1AfterPost(Dataset &)
{
    // The dataset commits (retaining) right after each post and delete; the screen's save
    // action finds the header again by the key the insert returned.
}

// The payment check comes before anything is posted, so a refusal leaves the pending line as it
// was. HORA is set on new entries alone; an edited entry keeps its original time.
void TCad_Entrada::antesDeGravar()
{
    if (FormaPagamentoObrigatoria && Entra1.fieldByName("PAG2").asString().trimmed().isEmpty())
        recusa(Prompter::Kind::Warning, QStringLiteral("impossível gravar sem forma de Pagamento"));
    postaLinhaPendente();
    if (Entra1.state() == Dataset::State::Insert)
        Entra1.fieldByName("HORA")
            .setValue(QDateTime(QDate(1899, 12, 30), QTime::currentTime().addMSecs(-QTime::currentTime().msec())));
}

void TCad_Entrada::Gravar()
{
    try {
        // Just the repeated transfer link is put into other words below; any other database error
        // goes on unchanged to the caller.
        Documento::Gravar();
    } catch (const DbError &e) {
        // Two workstations taking in the same transfer: the one that lost is told which entry
        // took it, in the words of the check made before the save, or that the other is taking
        // it in right now.
        if (VinculoRepetido(e))
            recusa(Prompter::Kind::Warning,
                   TextoVinculoRepetido(m_trZelva.database(), Entra1.fieldByName("EMPENHO").asString()));
        throw;
    }
    // The insert returned the number the database gave the header: it is shown by that key,
    // never searched for by date and time.
    const qint64 numero = NumeroAtual();
    // If the entry can no longer be opened, for instance because it has been deleted meanwhile,
    // the screen moves to the last one.
    if (!AbreEntrada(numero))
        VaiParaUltimo();
}

