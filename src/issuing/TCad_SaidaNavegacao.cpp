// Moving through the exits of the running stock, the toolbar steps over the header, the go-to
// boxes, the signature for receipt and unlocking.

#include "issuing/TCad_Saida.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "documento/CongelaDatasets.h"
#include "ui/AcoesCadastro.h"


#include <cmath>

namespace {

bool vazioOuNulo(Dataset &ds, const char *campo)
{
    // Text made only of spaces counts as empty: a blank cost centre stops Gravar, and a blank
    // request leaves Assina without an author to look up.
    return ds.fieldByName(campo).asString().trimmed().isEmpty();
}

} // namespace

// Returns 0 when there is no exit to speak of: the header is closed, has no row, or is a new one
// whose key is still null.
qint64 TCad_Saida::SaidaMostrada()
{
    if (!Saida1.active() || Saida1.isEmpty())
        return 0;
    const Field &f = Saida1.fieldByName("CODSAIDA");
    return f.isNull() ? 0 : f.asLargeInt();
}

NavegacaoDocumento TCad_Saida::navegacao()
{
    // Starts from the settings of the base class and narrows them to the running stock. The
    // placeholder in filtro and the name in valores must stay the same.
    NavegacaoDocumento nav = Documento::navegacao();
    nav.filtro = QStringLiteral("STOK = :STOK");
    nav.valores = {{QStringLiteral("STOK"), Estoque}};
    nav.janelaAnterior = 10000;
    nav.janelaUltimo = 4000;
    nav.avisoInicio = QStringLiteral("Atenção você Já esta no Inicio do Arquivo");
    nav.avisoFinal = QStringLiteral("Atenção você Já esta no Final do Arquivo");
    return nav;
}

void TCad_Saida::Navega(int tag)
{
    // An exit with a line lacking its lot or expiry date holds the user where he is, whatever the
    // direction.
    if (!ChecaLoteValidade())
        return;
    // The step to the last exit has a fallback of its own and so does not go straight to move.
    if (tag == 4)
        return VaiParaUltimo();
    // Tags count from 1 in the order of the enumeration: tag 1 gives Primeiro, tag 2 the value
    // after it. Reordering the enumeration would change what each tag does.
    navegacao().move(AcoesCadastro::Acao(int(AcoesCadastro::Primeiro) + tag - 1), SaidaMostrada());
}

void TCad_Saida::VaiParaUltimo()
{
    NavegacaoDocumento nav = navegacao();
    if (nav.move(AcoesCadastro::Ultimo, SaidaMostrada()))
        return;
    // None of this stock near the generator: the newest exit of any stock shows.
    CongelaDatasets congela({&Saida1, &Saida2, &Saida3});
    // The search starts 1000 numbers below the last one expected to be in use, which spares a scan
    // of the whole table. With 50001 expected next, gerador is 50000 and the search covers 49000
    // upwards. If nothing is found there, 0 is passed on.
    const qint64 gerador = NumeroEsperado() - 1;
    const qint64 qualquer = numeroDaConsulta(QStringLiteral("SELECT MAX(CODSAIDA) FROM SAIDA1 WHERE CODSAIDA >= :G - 1000"),
                                             {{QStringLiteral("G"), gerador}})
                                .value_or(0);
    AbreSaida(qualquer);
}

void TCad_Saida::mostraOuUltima(qint64 codsaida, const QString &aviso)
{
    // The warning and the jump to the last exit happen only when the asked exit could not be
    // shown.
    if (MostraSaida(codsaida))
        return;
    Prompter::current().warning(aviso);
    VaiParaUltima();
}

namespace {

// The number typed into a go-to box: nothing for an empty box or a number not above 0; a text
// that is no number is refused as such.
std::optional<qint64> numeroDigitado(const QString &caption, QString &digitado)
{
    QString valor;
    if (!Prompter::current().input(caption, QStringLiteral("Codigo..."), valor))
        return std::nullopt;
    // Handed back to the caller as well, so that its message can quote what the user typed rather
    // than the parsed number.
    digitado = TiraAcentos(valor.trimmed());
    if (digitado.isEmpty())
        return std::nullopt;
    // The conversion also fails for digits too long for 64 bits, so such a text is refused like a
    // word. An input of -5 converts well and is dropped silently by the test below.
    bool ok = false;
    const qint64 n = digitado.toLongLong(&ok);
    if (!ok) {
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um número válido").arg(digitado));
    }
    if (n <= 0)
        return std::nullopt;
    return n;
}

} // namespace

void TCad_Saida::IrParaCodigo()
{
    QString t;
    const auto n = numeroDigitado(QStringLiteral("Ir Para"), t);
    if (!n)
        return;
    mostraOuUltima(*n, QStringLiteral("Registro ") + t + QStringLiteral(" não Encontrado! Favor verificar") + u'\r'
                           + QStringLiteral("se o registro esta no Estoque atual"));
}

// Finds the exit made for a request number. When several exits carry the same request, the
// ordering with FIRST 1 picks the lowest exit number.
void TCad_Saida::IrParaPedido()
{
    QString t;
    const auto n = numeroDigitado(QStringLiteral("Ir p/ Pedido"), t);
    if (!n)
        return;
    // PEDIDO names a request only on exits not made from a prescription.
    const qint64 c = numeroDaConsulta(QStringLiteral("SELECT FIRST 1 CODSAIDA FROM SAIDA1 WHERE PEDIDO = :PEDIDO "
                                                     "AND COALESCE(PRESCRICAO, 0) = 0 ORDER BY CODSAIDA"),
                                      {{QStringLiteral("PEDIDO"), *n}}).value_or(0);
    // The search is not limited to the running stock. No exit at all ends here, while one that
    // exists but cannot be shown goes on to mostraOuUltima and gets the other message.
    if (c == 0) {
        Prompter::current().warning(QStringLiteral("Pedido ainda não dispensado"));
        return;
    }
    mostraOuUltima(c, QStringLiteral("Pedido ") + t + QStringLiteral(" não Encontrado! Favor verificar") + u'\r'
                          + QStringLiteral("se o registro esta no Estoque atual"));
}

// Works like IrParaPedido but searches by prescription, where no further condition is needed to
// tell what the number means.
void TCad_Saida::IrParaPrescricao()
{
    QString t;
    const auto n = numeroDigitado(QStringLiteral("Ir p/ Prescrição"), t);
    if (!n)
        return;
    const qint64 c = numeroDaConsulta(
        QStringLiteral("SELECT FIRST 1 CODSAIDA FROM SAIDA1 WHERE PRESCRICAO = :PRESCRICAO ORDER BY CODSAIDA"),
        {{QStringLiteral("PRESCRICAO"), *n}}).value_or(0);
    if (c == 0) {
        Prompter::current().warning(QStringLiteral("Prescrição ainda não dispensado"));
        return;
    }
    mostraOuUltima(c, QStringLiteral("Registro não Encontrado!"));
}

// ---- toolbar

void TCad_Saida::InstalaAcoes()
{
    // The toolbar is optional; without one the logic works with no actions connected.
    if (!Acoes)
        return;
    ligaAcoes(*Acoes);
    // Assigned after ligaAcoes, so this audit stands whatever that call has set up.
    Acoes->auditoria = [this] { Auditoria.AuditoriaCabecalho(); };
}

// Tells whether the user may leave the shown exit. It returns true at once when the rule does not
// apply: no exit shown, type 9, an exit of another user, the parameter not set to S, or the lines
// closed. Otherwise the first line without lot or expiry date is reported and the result is false.
bool TCad_Saida::ChecaLoteValidade()
{
    if (!Saida1.active() || Saida1.isEmpty() || Saida1.fieldByName("TIPOSAIDA").asString() == u"9"
        || Saida1.fieldByName("CODIGO").asInteger() != usuario() || ValidadeObrig.trimmed() != u"S" || !Saida2.active())
        return true;
    // Runs in the transaction of the lines, so it sees what that transaction has written but not
    // yet committed.
    Query q(Saida2.transaction());
    // A lot that is null or only spaces counts as missing, and either gap, lot or date, is enough
    // to select the line. Only products whose class requires barcodes are looked at.
    q.setSql(QStringLiteral("SELECT P.NUMERO, P.A_NOME, C.AGRUPAMENTO FROM SAIDA2 S2\n"
                            "JOIN PRODUTOS P ON P.NUMERO = S2.CODIGOMM\n"
                            "JOIN CLASSES C ON C.CLASSE = P.TIPO\n"
                            "WHERE S2.CODSAIDA = :CODSAIDA AND S2.SEQUENCIA >= :SEQ\n"
                            "AND TRIM(C.OBRIGATORIOBARRAS) = 'S'\n"
                            "AND (COALESCE(TRIM(S2.LOTE), '') = '' OR S2.VALIDADE IS NULL)\n"
                            "ORDER BY S2.SEQUENCIA"));
    q.setParam(QStringLiteral("CODSAIDA"), SaidaMostrada());
    q.setParam(QStringLiteral("SEQ"), Saida2.isEmpty() ? 0 : Saida2.fieldByName("SEQUENCIA").asLargeInt());
    q.open();
    if (q.eof())
        return true;
    Prompter::current().error(QStringLiteral("Item sem lote e validade\r") + q.field(0).asString() + QStringLiteral(" - ")
                              + q.field(1).asString() + u'\r'
                              + QStringLiteral("É obrigatorio informar lote e validade para qualquer produto") + u'\r'
                              + QStringLiteral("conf. parametro empresa \"VALIDADEOBRIGTUDO\", agrupamento:")
                              + q.field(2).asString());
    // The hook is optional, so it is tested before the call.
    if (HabilitaImpressao)
        HabilitaImpressao();
    return false;
}

// Applies the lot rule to two narrower groups of products, each switched on by its own setting.
// Unlike ChecaLoteValidade it does not look at whose exit it is; Incluir makes that test before
// calling it.
bool TCad_Saida::ChecaControladoConsignado()
{
    if (!Saida1.active() || Saida1.isEmpty() || Saida1.fieldByName("TIPOSAIDA").asString() == u"9" || !Saida2.active())
        return true;
    // One row for each rule: whether it is on, the SQL condition that selects its products, and
    // the texts for its message. A new rule needs only another row.
    struct Regra {
        bool ligada;
        const char *condicao;
        const char *titulo;
        const char *parametro;
    };
    const Regra regras[] = {
        {Itens.LoteObrigControlado, "(P.CONTROLADO = 'S' OR P.ANTIBIOTICO = 'S')",
         "Item de antibiotico/controlado sem lote e validade", "Lote/ValidadeObrigControlado"},
        {Itens.LoteObrigConsig, "P.CONSIGNADO = 'S'", "Item de Consignado sem lote e validade", "Lote/ValidadeObrigConsig"},
    };
    for (const Regra &r : regras) {
        if (!r.ligada)
            continue;
        Query q(Saida2.transaction());
        q.setSql(QStringLiteral("SELECT P.NUMERO, P.A_NOME FROM SAIDA2 S2\n"
                                "JOIN PRODUTOS P ON P.NUMERO = S2.CODIGOMM\n"
                                "JOIN CLASSES C ON C.CLASSE = P.TIPO\n"
                                "WHERE S2.CODSAIDA = :CODSAIDA AND S2.SEQUENCIA >= :SEQ\n"
                                "AND TRIM(C.OBRIGATORIOBARRAS) = 'S' AND ")
                 + QLatin1String(r.condicao)
                 + QStringLiteral("\nAND (COALESCE(TRIM(S2.LOTE), '') = '' OR S2.VALIDADE IS NULL)\n"
                                  "ORDER BY S2.SEQUENCIA"));
        q.setParam(QStringLiteral("CODSAIDA"), SaidaMostrada());
        q.setParam(QStringLiteral("SEQ"),
                   Saida2.isEmpty() ? 0 : Saida2.fieldByName("SEQUENCIA").asLargeInt());
        q.open();
        // No offending line under this rule, so the next one is tried. The first rule that finds a
        // line ends the check, and the user sees a single message.
        if (q.eof())
            continue;
        Prompter::current().error(QLatin1String(r.titulo) + u'\r' + q.field(0).asString() + QStringLiteral(" - ")
                                  + q.field(1).asString() + u'\r'
                                  + QStringLiteral("É obrigatorio informar lote e validade para este produto") + u'\r'
                                  + QStringLiteral("conf. parametro empresa \"") + QLatin1String(r.parametro)
                                  + u'"');
        if (HabilitaImpressao)
            HabilitaImpressao();
        return false;
    }
    return true;
}

void TCad_Saida::Incluir()
{
    // The checks guard only the user's own exit; standing on another user's exit does not prevent
    // starting a new one.
    if (Saida1.active() && !Saida1.isEmpty() && Saida1.fieldByName("CODIGO").asInteger() == usuario()) {
        if (!ChecaLoteValidade())
            return;
        if (!ChecaControladoConsignado())
            return;
    }
    if (!Saida1.active())
        Saida1.open();
    if (Saida2.active())
        Saida2.first();
    Saida1.append();
}

void TCad_Saida::Alterar()
{
    // An exit of type 9 or of another user opens for editing without the lot check. The controlled
    // and consignment check is not made here, only in Incluir.
    if (Saida1.active() && !Saida1.isEmpty() && Saida1.fieldByName("TIPOSAIDA").asString() != u"9"
        && Saida1.fieldByName("CODIGO").asInteger() == usuario() && !ChecaLoteValidade())
        return;
    if (!Saida1.active())
        Saida1.open();
    Saida1.edit();
}

// Saves the header. For an exit that already exists it also carries the header's cost centre and
// date to every line, then adds the items of a pending patient entry. A new header is only posted.
void TCad_Saida::Gravar()
{
    if (!Saida1.isEditing())
        return;
    if (vazioOuNulo(Saida1, "CCUSTO")) {
        // The code below relies on recusa not returning; otherwise a header without cost centre
        // would be posted.
        recusa(Prompter::Kind::Error, QStringLiteral("É necessário indicar o centro de custo para continuar"));
    }
    if (Saida1.state() == Dataset::State::Insert) {
        // The header is read again by the key its insert returned (never by "the newest exit
        // of this user", which another workstation's exit can be).
        Saida1.post();
    } else {
        // Taken before the post, because the header may stand on another exit afterwards and is
        // then brought back by this number.
        const qint64 numero = SaidaMostrada();
        Saida1.post();
        if (SaidaMostrada() != numero)
            AbreSaida(numero);
        // The lines are reread and walked from first to last while the dataset is held by this
        // guard, which lasts until the end of the branch.
        CongelaDatasets congela({&Saida2});
        Saida2.close();
        Saida2.open();
        // Read once into copies before the walk, so each line is compared with the same header
        // values.
        const QVariant ccusto = Saida1.fieldByName("CCUSTO").value();
        const QVariant data = Saida1.fieldByName("DATA").value();
        for (Saida2.first(); !Saida2.eof(); Saida2.next()) {
            // Lines that already agree are skipped, which avoids a needless edit and post for each
            // of them.
            if (Saida2.fieldByName("CCUSTO").value() == ccusto
                && Saida2.fieldByName("DATA").value() == data)
                continue;
            Saida2.edit();
            Saida2.fieldByName("CCUSTO").setValue(ccusto);
            Saida2.fieldByName("DATA").setValue(data);
            Saida2.post();
        }
        if (EntradaPacientePendente != 0) {
            const qint64 entrada = EntradaPacientePendente;
            // Cleared before the items are added, so a failure halfway does not make the next save
            // add the same entry again.
            EntradaPacientePendente = 0;
            Query q(Saida2.transaction());
            // The quantity is converted by the factor of the entry's line: 3 units with a factor
            // of 12 become 36 on the exit.
            q.setSql(QStringLiteral("SELECT NUMERO, QUANTIDADE * FATOR AS QUANTIDADE FROM ENTRA2 WHERE ENTRADA = :ENTRADA"));
            q.setParam(QStringLiteral("ENTRADA"), entrada);
            q.open();
            for (; !q.eof(); q.next()) {
                Saida2.append();
                Saida2.fieldByName("CODIGOMM").setValue(q.field(0).asLargeInt());
                Saida2.fieldByName("QUANTIDADE").setValue(QVariant::fromValue(q.field(1).asDecimal()));
                Saida2.post();
            }
        }
    }
    // Reached after a new header as well as after a changed one, provided direct barcode mode is
    // on and the screen has set the hook.
    if (DispensaDiretoCodigoBarras && MostraCodigoBarras)
        MostraCodigoBarras();
}

void TCad_Saida::depoisDeCancelarCabecalho(bool)
{
    // Opened only when found closed, so lines that are still open keep their cursor.
    if (!Saida2.active())
        Saida2.open();
}

void TCad_Saida::Excluir()
{
    if (Prompter::current().message(Prompter::Kind::Confirmation, QStringLiteral("Deseja apagar o Registro?"),
                                    Prompter::Ok | Prompter::Cancel)
        != Prompter::mrOk)
        return;
    // A line still being edited is dropped rather than saved, since the exit it belongs to is
    // about to go.
    if (Saida2.isEditing())
        Saida2.cancel();
    // Every guard runs before anything goes; the request is released only when it is still
    // marked as served by this exit.
    ExcluiSaida();
    VaiParaUltima();
}

// ---- signature, unlock

void TCad_Saida::Assina()
{
    // The tests run in a fixed order, each with its own message: the exit must have lines, be
    // marked as printed and carry no signature yet. Nothing is written until someone has actually
    // signed.
    if (!Saida1.active() || Saida1.isEmpty())
        return;
    if (!Saida2.active() || Saida2.isEmpty()) {
        Prompter::current().error(QStringLiteral("Saída sem produto. impossível assinatura"));
        return;
    }
    if (Saida1.fieldByName("IMPRESSO").asString().trimmed() != u"S") {
        Prompter::current().warning(QStringLiteral("Atenção antes de assinar é necessário imprimir"));
        return;
    }
    if (Saida1.fieldByName("ASSINATURA1").asLargeInt() != 0) {
        Prompter::current().error(QStringLiteral("Saida já foi assinada digitalmente. impossível modificar,\r"
                                                 "Tecle F12 e Veja quem assinou digitalmente"));
        return;
    }
    // The author of the request is passed to the signature step; 0 means there is no request or it
    // was not found.
    int autor = 0;
    if (!vazioOuNulo(Saida1, "PEDIDO")) {
        autor = int(numeroDaConsulta(QStringLiteral("SELECT CODIGO FROM PV1 WHERE NUMERO = :NUMERO"),
                                     {{QStringLiteral("NUMERO"), Saida1.fieldByName("PEDIDO").asLargeInt()}})
                        .value_or(0));
    }
    if (!AssinaturaPapel)
        return;
    // An empty result means nobody signed, and the header is left without having entered edit
    // mode.
    const std::optional<int> quem = AssinaturaPapel(autor);
    if (!quem)
        return;
    Saida1.edit();
    Saida1.fieldByName("ASSINATURA1").setValue(*quem);
    const QDateTime agora = QDateTime::currentDateTime();
    // The time is rebuilt from hour, minute and second to drop the milliseconds: 14:03:27.845 is
    // stored as 14:03:27.
    Saida1.fieldByName("DATA3")
        .setValue(QDateTime(agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second())));
    Saida1.post();
}

void TCad_Saida::Destrava()
{
    if (!Saida1.active() || Saida1.isEmpty() || Saida1.fieldByName("IMPRESSO").asString().trimmed() != u"S")
        return;
    if (Prompter::current().message(Prompter::Kind::Confirmation,
                                    QStringLiteral("Deseja destravar Saída\rCódigo: ") + QString::number(SaidaMostrada()),
                                    Prompter::Yes | Prompter::No)
        != Prompter::mrYes)
        return;
    Saida1.edit();
    // With the mark back at N, Assina asks for a new printing before it accepts a signature.
    Saida1.fieldByName("IMPRESSO").setValue(QStringLiteral("N"));
    Saida1.post();
}

bool TCad_Saida::PodeDestravar() const
{
    return LeParametroUsuario(QStringLiteral("DesbSaidaImp"), QStringLiteral("main")).trimmed() == u"S";
}
