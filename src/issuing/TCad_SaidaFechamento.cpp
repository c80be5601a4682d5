// Closing an exit: the checks that let it leave the stock, the printed note, the posting to the
// patient's bill and the printed mark, then the surgical close, the pharmacy discharge, the
// marker lines and the hand-over of a transfer to the destination stock; a pending request item
// served is closed at once. The print button stays disabled while a closing runs so that it
// cannot start twice.

#include "issuing/TCad_Saida.h"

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

#include <QDateTime>

namespace {

// Lot text that marks a line as a marker rather than a dispensed item. ActImprimirExecute deletes
// the lines whose LOTE equals it, so it must match the stored text exactly.
const QString NaoDispensar = QStringLiteral("Não Dispensar");

// Enables the print button again however the closing ends.
struct BotaoImprimir {
    TCad_Saida &s;
    // Building the object disables the button and its destructor enables it, so returns and
    // exceptions in the closing both give the button back.
    explicit BotaoImprimir(TCad_Saida &saida) : s(saida) { poe(false); }
    ~BotaoImprimir() { poe(true); }
    void poe(bool v)
    {
        s.ImprimirHabilitado = v;
        if (s.HabilitaImprimir)
            s.HabilitaImprimir(v);
    }
};

// Trimmed so that padded column values still match the comparisons with "S", "N" or empty text.
QString campo(Query &q, const char *nome)
{
    return Convert::toString(q.value(QString::fromLatin1(nome))).trimmed();
}

} // namespace

// True lets the closing go on: either the stock does not demand barcodes or no line lacks one.
// False stops it, even when the user has just confirmed the codes here, so the print has to be
// asked for again.
bool TCad_Saida::TravarViaCodBarras()
{
    Transaction &zelva = transZelva();
    {
        Query q(zelva);
        q.setSql(QStringLiteral("SELECT TRAVACODBARRA FROM ESTOQUE WHERE ESTOQUE = :E"));
        q.setParam(QStringLiteral("E"), Estoque.toInt());
        if (Convert::toString(q.singleValue()).trimmed() != u"S")
            return true;
    }
    const qint64 cod = Convert::toInt64(Saida1.fieldByName("CODSAIDA").value());
    Query q(zelva);
    // Lines and kit lines are added into one number, with null and blank codes alike counted as
    // missing: two such lines and one such kit give 3. RDB$DATABASE is Firebird's one-row table,
    // used here to return the sum.
    q.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C AND TRIM(COALESCE(CODIGOBARRA, '')) = '') "
                            "+ (SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = :C AND TRIM(COALESCE(CODIGOBARRA, '')) = '') "
                            "FROM RDB$DATABASE"));
    q.setParam(QStringLiteral("C"), cod);
    if (Convert::toInt(q.singleValue()) == 0)
        return true;
    if (Prompter::current().confirm(QStringLiteral(
            "impossível impressão Existem Produtos/Kits que não foram confirmados\rpor codigo de barras.\r"
            "Esta configuração esta definida em Castrastro->Estoque.\rDeseja Confirmar os itens agora com\r"
            "o leitor de Cod. de Barras ?"))) {
        if (ConfirmaCodigosBarras)
            ConfirmaCodigosBarras();
        // Read again because the confirmation dialog may have changed the lines on screen.
        AbreSaida(cod);
    }
    return false;
}

// Loads the stored lines into memory, closes that query, then judges them in sequence order. The
// lot rules run over all lines first; traceability and expiry are judged in a second pass, so a
// lot problem on the last line is reported before an expired first line.
void TCad_Saida::checaLinhasFechamento()
{
    const qint64 cod = Convert::toInt64(Saida1.fieldByName("CODSAIDA").value());
    const bool paciente = Convert::toInt64(Saida1.fieldByName("CODIGOINT").value()) > 0;
    Query q(transZelva());
    // The LEFT JOINs keep a line whose product or class is not found.
    q.setSql(QStringLiteral(
        "SELECT S2.CODIGOMM, P.A_NOME, S2.LOTE, S2.VALIDADE, S2.CODIGOBARRA, P.CONTROLADO, P.ANTIBIOTICO, "
        "P.CONSIGNADO, P.CODIGOBARRA AS RASTREAVEL, P.OBRIGATORIOBARRAS AS BARRAS, "
        "C.OBRIGATORIOBARRAS AS CLASSEBARRAS, C.AGRUPAMENTO "
        "FROM SAIDA2 S2 LEFT JOIN PRODUTOS P ON P.NUMERO = S2.CODIGOMM LEFT JOIN CLASSES C ON C.CLASSE = P.TIPO "
        "WHERE S2.CODSAIDA = :C ORDER BY S2.SEQUENCIA"));
    q.setParam(QStringLiteral("C"), cod);
    q.open();
    struct Linha {
        QString codigo, nome, lote, codBarra, controlado, antibiotico, consignado, rastreavel, barras, classeBarras,
            agrupamento;
        QDate validade;
        bool validadeVazia;
    };
    std::vector<Linha> linhas;
    for (; !q.eof(); q.next()) {
        Linha l;
        l.codigo = campo(q, "CODIGOMM");
        l.nome = campo(q, "A_NOME");
        l.lote = campo(q, "LOTE");
        // Kept apart from the date because a null becomes an invalid QDate, which compares as
        // earlier than today and would pass for an expired product.
        l.validadeVazia = q.value(QStringLiteral("VALIDADE")).isNull();
        l.validade = q.value(QStringLiteral("VALIDADE")).toDateTime().date();
        l.codBarra = campo(q, "CODIGOBARRA");
        l.controlado = campo(q, "CONTROLADO");
        l.antibiotico = campo(q, "ANTIBIOTICO");
        l.consignado = campo(q, "CONSIGNADO");
        l.rastreavel = campo(q, "RASTREAVEL");
        l.barras = campo(q, "BARRAS");
        l.classeBarras = campo(q, "CLASSEBARRAS");
        l.agrupamento = campo(q, "AGRUPAMENTO");
        linhas.push_back(l);
    }
    q.close();
    const QString semLote = QStringLiteral("sem lote e validade\r");
    // With "S" every line is held to the lot rules. Otherwise only lines of classes marked "S" are
    // looked at, and only when controlled, antibiotic or consigned with the matching parameter on.
    if (ValidadeObrig.trimmed() == u"S") {
        for (const Linha &l : linhas) {
            const QString item = l.codigo + QStringLiteral(" - ") + l.nome;
            // One of the two is enough to look the pair up in the stock's lots; a line with
            // neither skips the lookup and meets only the rule below.
            if (!l.lote.isEmpty() || !l.validadeVazia) {
                Query lv(transZelva());
                // IS NOT DISTINCT FROM lets an empty expiry match a null one, which a plain =
                // never does; the lot is compared with null read as blank for the same reason.
                lv.setSql(QStringLiteral("SELECT COUNT(*), SUM(QTDE) FROM LOTEVALIDADE(:P, :E) "
                                         "WHERE TRIM(COALESCE(LOTE, '')) = :L AND VALIDADE IS NOT DISTINCT FROM :V"));
                lv.setParam(QStringLiteral("P"), l.codigo.toLongLong());
                lv.setParam(QStringLiteral("E"), Estoque.toInt());
                lv.setParam(QStringLiteral("L"), l.lote);
                lv.setParam(QStringLiteral("V"), l.validadeVazia ? QVariant() : QVariant(l.validade));
                lv.open();
                // The pair must exist and its total must not be negative: a total of 0 passes, -1
                // is refused. The count is tested as well because a sum over no rows is null.
                const bool achou = Convert::toInt(lv.value(0)) > 0 && Convert::toDecimal(lv.value(1)) >= Decimal();
                lv.close();
                if (!achou)
                    recusa(Prompter::Kind::Warning,
                           QStringLiteral("Lote validade incorretos ou negativo. Favor verificar o relatório de lote e "
                                          "validade. \r")
                               + item);
            }
            // The class makes lot and expiry mandatory, and "N" on the product lifts that. A
            // product left blank follows its class.
            if (l.barras != u"N" && l.classeBarras == u"S" && (l.lote.isEmpty() || l.validadeVazia))
                recusa(Prompter::Kind::Warning,
                       QStringLiteral("Item ") + semLote + item + QStringLiteral("\r")
                           + QStringLiteral("É obrigatorio informar lote e validade para qualquer produto\r")
                           + QStringLiteral("conf. parametro empresa \"VALIDADEOBRIGTUDO\", agrupamento:")
                           + l.agrupamento);
        }
    } else {
        for (const Linha &l : linhas) {
            if (l.classeBarras != u"S")
                continue;
            const QString item = l.codigo + QStringLiteral(" - ") + l.nome;
            // Either half missing counts: a lot without an expiry is refused just like a line with
            // neither.
            const bool falta = l.lote.isEmpty() || l.validadeVazia;
            if (Config.LoteValidadeObrigControlado == u"S" && l.barras != u"N"
                && (l.controlado == u"S" || l.antibiotico == u"S") && falta)
                recusa(Prompter::Kind::Warning,
                       QStringLiteral("Item de antibiotico/controlado ") + semLote + item
                           + QStringLiteral("\rÉ obrigatorio informar lote e validade para este produto\r"
                                            "conf. parametro empresa \"Lote/ValidadeObrigControlado\""));
            if (Config.LoteValidadeObrigConsig == u"S" && l.consignado == u"S" && l.barras != u"N" && falta)
                recusa(Prompter::Kind::Warning,
                       QStringLiteral("Item de Consignado ") + semLote + item
                           + QStringLiteral("\rÉ obrigatorio informar lote e validade para este produto\r"
                                            "conf. parametro empresa \"Lote/ValidadeObrigConsig\""));
        }
    }
    // Taken once so that all lines are judged against the same day, even across midnight.
    const QDate hoje = QDate::currentDate();
    for (const Linha &l : linhas) {
        if (l.rastreavel == u"2" && l.codBarra.isEmpty())
            recusa(Prompter::Kind::Warning,
                   l.codigo + QStringLiteral(" - ") + l.nome
                       + QStringLiteral("\rItem configurado como rastrável no Cadastro de Produtos\r"
                                        "Favor incluir o codigo de Rastreabilidade"));
        // Only exits with an attendance are stopped for expiry. A product expiring today still
        // passes; one that expired yesterday does not.
        if (paciente && !l.validadeVazia && l.validade < hoje) {
            Prompter::current().message(
                Prompter::Kind::Confirmation,
                QStringLiteral("Produto com validade vencida! Não é possivel prosseguir com a saída do item para Paciente"),
                Prompter::Ok);
            // The user has already answered the message above, so the closing ends without a text
            // of its own.
            throw SilentAbort();
        }
    }
}

void TCad_Saida::marcaImpressa()
{
    const qint64 cod = Convert::toInt64(Saida1.fieldByName("CODSAIDA").value());
    Transaction &zelva = transZelva();
    UnidadeDeTrabalho unidade(zelva);
    // Another closing of this exit holds it a moment while it finds its lines billed already and
    // stops: this one waits for it rather than ending in the lock box with the bill posted and
    // the exit left unprinted.
    LeCabecalhoGuardado(zelva, ::SaidaGuardada(), cod, true, EsperaPelaOutraLinha);
    // IS DISTINCT FROM also catches a null mark, which <> would leave out. An exit already marked
    // "S" is not touched, so its business unit stays as stored.
    Query q(zelva);
    q.setSql(QStringLiteral("UPDATE SAIDA1 SET IMPRESSO = 'S', UNDNEGOCIO = COALESCE(:U, UNDNEGOCIO) "
                            "WHERE CODSAIDA = :C AND IMPRESSO IS DISTINCT FROM 'S'"));
    // Text that is not a number gives 0. Zero, or a hidden unit list, sends null, and COALESCE
    // then keeps the unit already stored; "12" with the list visible writes 12.
    const int un = UnidadeNegocio.trimmed().toInt();
    q.setParam(QStringLiteral("U"), ListaUnidadeVisivel && un > 0 ? QVariant(un) : QVariant());
    q.setParam(QStringLiteral("C"), cod);
    q.exec();
    // True only if this call set the mark: when another workstation marked the exit first, no row
    // changes and it stays false.
    FechadaNestaAcao = q.rowsAffected() > 0;
    unidade.confirma();
    // Shown again only after the commit, so the screen reads the mark as stored.
    AbreSaida(cod);
}

void TCad_Saida::fechaTratamentoCirurgico()
{
    if (!Prompter::current().confirm(QStringLiteral("Deseja fechar o tratamento cirúrgico agora?")))
        return;
    // The posting comes before the treatment gets its end date, and the business unit it needs is
    // looked for first.
    if (Config.LancaCPSigualSAIDA == u"S") {
        procuraUnidadeDoAtendimento();
        Faturamento.LancaCompletaCirurgico();
    }
    // The hour is stored as a time on 30/12/1899, with the seconds dropped: 14:35:50 becomes
    // 14:35:00 on that day.
    const QVariantMap chaves{{QStringLiteral("A"), Saida1.fieldByName("CODIGOINT").value()},
                             {QStringLiteral("T"), Saida1.fieldByName("TRATAMENTO").value()},
                             {QStringLiteral("D"), QDate::currentDate()},
                             {QStringLiteral("H"), QDateTime(QDate(1899, 12, 30),
                                                             QTime(QTime::currentTime().hour(), QTime::currentTime().minute()))}};
    m_dados.ExecutaSQL(QStringLiteral("UPDATE INTER2 SET A_DATAFIM = :D, A_HORAFIM = :H WHERE CODIGOINT = :A AND TRATAMENTO = :T"),
                       chaves, &m_dados.sgbd().Fatura());
}

void TCad_Saida::ActImprimirExecute()
{
    // Cleared before the first return, so a closing that stops early never leaves the answer of
    // the previous one.
    FechadaNestaAcao = false;
    // A header being written is not yet the exit to close.
    if (Saida1.isEditing())
        return;
    BotaoImprimir botao(*this);
    if (!Saida1.active() || Saida1.isEmpty())
        return;
    // Copied now because AbreSaida reloads Saida1 further down, while these values are needed up
    // to the last step.
    const qint64 cod = Convert::toInt64(Saida1.fieldByName("CODSAIDA").value());
    const qint64 atendimento = Convert::toInt64(Saida1.fieldByName("CODIGOINT").value());
    const int tratamento = Convert::toInt(Saida1.fieldByName("TRATAMENTO").value());
    const QString tipo = Saida1.fieldByName("TIPOSAIDA").asString().trimmed();
    // As stored now: another workstation may have closed or deleted the exit since it was read.
    const bool impresso = EstadoGuardado(cod, false).impresso;

    // Only a first closing is refused for a closed treatment. Printing an exit again posts nothing
    // to the bill, so it may go on.
    if (tratamento > 0 && !impresso) {
        Query q(transFatura());
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM INTER2 WHERE CODIGOINT = :A AND TRATAMENTO = :T AND "
                                "(A_DATADIA IS NOT NULL OR A_ENVIO IS NOT NULL OR TRIM(COALESCE(TRAVADIA, '')) <> '')"));
        q.setParam(QStringLiteral("A"), atendimento);
        q.setParam(QStringLiteral("T"), tratamento);
        if (Convert::toInt(q.singleValue()) > 0) {
            recusa(Prompter::Kind::Error, QStringLiteral(
                "Tratamento esta Fechado, Enviado ou Auditado. Favor entrar em contato\rcom o Faturamento para que a "
                "conta seja aberta novamente. Caso isso\r não seja feito este material não irá pra conta do paciente"));
        }
    }

    // Stays 0 without an attendance, and such an exit goes through the barcode check below like
    // the others.
    int plano = 0;
    if (atendimento > 0) {
        Query q(transFatura());
        q.setSql(QStringLiteral("SELECT CODIGOPLA FROM CPS1 WHERE CODIGOCPS = :A"));
        q.setParam(QStringLiteral("A"), atendimento);
        plano = Convert::toInt(q.singleValue());
    }
    // Plan 2 skips the barcode check altogether, including its question to the user.
    if (plano != 2 && !TravarViaCodBarras())
        throw SilentAbort();

    // Exits of type 9 are closed without the lot, traceability and expiry rules.
    if (tipo != u"9")
        checaLinhasFechamento();

    // Counted in the database rather than on the grid, so a line still being typed does not count.
    int linhas = 0;
    {
        Query q(transZelva());
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C"));
        q.setParam(QStringLiteral("C"), cod);
        linhas = Convert::toInt(q.singleValue());
    }
    // An item may be open in the screen's own editor or in the dataset; either one holds the print
    // back.
    const bool editando = (ItemEmEdicao && ItemEmEdicao()) || Saida2.state() != Dataset::State::Browse;
    if (linhas == 0) {
        Prompter::current().warning(
            QStringLiteral("Nota de Saida sem nenhum Item de Material e/ou Medicamento.\rÉ impossível Imprimir"));
    } else if (editando) {
        Prompter::current().warning(QStringLiteral(
            "Atenção! Favor Terminar de Registrar o item da Saida,\rpara poder imprimir a nota de saida. Sugestão: Se o "
            "ultimo\ritem digitado for desejado, tecle a <seta p/ cima>, caso\rnão deseje o ultimo item digitado, tecle "
            "<ESC>"));
    } else {
        // Anything but "dos", in any letter case, prints the note with the direct-print choice as
        // it stands. "dos" with direct print uses the text note; "dos" without it falls back to
        // the normal note with direct print off.
        if (TipoImpressao.trimmed().compare(QLatin1String("dos"), Qt::CaseInsensitive) != 0) {
            if (ImprimeNota)
                ImprimeNota(cod, Condensar, ImprimeDireto);
        } else if (ImprimeDireto) {
            if (ImprimeNotaTexto)
                ImprimeNotaTexto(cod);
        } else if (ImprimeNota) {
            ImprimeNota(cod, Condensar, false);
        }
        // Only an explicit "N" turns the posting off; an empty value leaves it on.
        Query emp(transFatura());
        emp.setSql(QStringLiteral("SELECT FIRST 1 IMPORTAFAR FROM EMPRESAS"));
        const bool importa = Convert::toString(emp.singleValue()).trimmed() != u"N";
        // Posting comes before the printed mark. If it throws, the exit stays unprinted and a
        // later closing tries again, whereas marking first would make that closing skip the bill.
        if (importa && atendimento > 0 && !impresso) {
            procuraUnidadeDoAtendimento();
            Faturamento.LancaConta();
        }
        if (!impresso)
            marcaImpressa();
        // The treatment questions do not depend on the printed mark, so they come up again when an
        // exit is reprinted.
        if (tratamento > 0) {
            Query q(transFatura());
            q.setSql(QStringLiteral("SELECT FIRST 1 FATURA FROM INTER2 WHERE CODIGOINT = :A AND TRATAMENTO = :T"));
            q.setParam(QStringLiteral("A"), atendimento);
            q.setParam(QStringLiteral("T"), tratamento);
            if (Convert::toString(q.singleValue()).trimmed() == u"5" && Config.TratamentoCirFecha == u"S")
                fechaTratamentoCirurgico();
            if (Config.AltasParciais == u"S"
                && Prompter::current().confirm(QStringLiteral("Deseja emitir a alta da Farmácia do paciente agora?"),
                                               Prompter::Kind::Warning))
                m_dados.ExecutaSQL(QStringLiteral("UPDATE INTER2 SET ALTAFARMACIA = CURRENT_TIMESTAMP "
                                                  "WHERE CODIGOINT = :A AND TRATAMENTO = :T"),
                                   {{QStringLiteral("A"), atendimento}, {QStringLiteral("T"), tratamento}},
                                   &m_dados.sgbd().Fatura());
        }
    }
    // The marker lines go last, because the line count and the checks above still read them: an
    // exit holding only markers is not taken for an empty one. The delete has its own unit on the
    // stock database, apart from the mark.
    if (linhas > 0) {
        Transaction &zelva = transZelva();
        UnidadeDeTrabalho unidade(zelva);
        Query q(zelva);
        q.setSql(QStringLiteral("DELETE FROM SAIDA2 WHERE CODSAIDA = :C AND LOTE = :L"));
        q.setParam(QStringLiteral("C"), cod);
        q.setParam(QStringLiteral("L"), NaoDispensar);
        q.exec();
        unidade.confirma();
    }
    // Drops the deleted lines from the screen; the cost centre read below comes from this fresh
    // copy.
    AbreSaida(cod);

    if (tipo == u"4") {
        Query q(transZelva());
        // The destination is the stock whose cost centre is the one on the exit. Without such a
        // stock the transfer ends here, with nothing handed over.
        q.setSql(QStringLiteral("SELECT FIRST 1 ESTOQUE, A_NOME, SAIDADIRETA FROM ESTOQUE WHERE CCUSTO = :CC"));
        q.setParam(QStringLiteral("CC"), Saida1.fieldByName("CCUSTO").value());
        q.open();
        if (!q.eof()) {
            const QString destino = campo(q, "ESTOQUE");
            const QString nome = campo(q, "A_NOME");
            const bool livre = campo(q, "SAIDADIRETA") == u"S";
            q.close();
            // The hand-over is open to a user with the right or to any user when the destination
            // allows it. With no handler set, the right counts as missing.
            const bool direito = DireitoSaidaDireta && DireitoSaidaDireta();
            if (direito || livre) {
                QString semPergunta;
                LeParametroEmpresa(m_ctx, QStringLiteral("SaidaDiretaSemPergunta"), semPergunta);
                // "S" in the parameter goes ahead without asking; any other value, including an
                // empty one, leads to the question.
                const bool vai = semPergunta.trimmed() == u"S"
                                 || Prompter::current().confirm(
                                     QStringLiteral("Deseja da saída direta para o estoque ") + nome,
                                     Prompter::Kind::Information);
                if (vai && SaidaDireta)
                    SaidaDireta(cod, destino);
            }
        }
    }
}

void TCad_Saida::VerificaSaidaNaoImpressa(qint64 codsaida, const QString &estoque)
{
    if (Config.saidaimpressa.trimmed() != u"1")
        return;
    Query q(transZelva());
    // A row comes back only for an exit of this stock that is not marked printed and has at least
    // one line, so an empty exit raises no question. COALESCE makes a null mark count as
    // unprinted.
    q.setSql(QStringLiteral("SELECT S1.CODIGOINT FROM SAIDA1 S1 WHERE S1.CODSAIDA = :C AND S1.STOK = :E "
                            "AND COALESCE(S1.IMPRESSO, '') <> 'S' "
                            "AND EXISTS (SELECT 1 FROM SAIDA2 S2 WHERE S2.CODSAIDA = S1.CODSAIDA)"));
    q.setParam(QStringLiteral("C"), codsaida);
    q.setParam(QStringLiteral("E"), estoque);
    q.open();
    if (q.eof())
        return;
    const qint64 atendimento = Convert::toInt64(q.value(0));
    q.close();
    QString texto = QStringLiteral("Saída nº: ") + QString::number(codsaida) + QStringLiteral("\r");
    // Without an attendance there is no patient to name, so the shorter question is used.
    if (atendimento <= 0) {
        texto += QStringLiteral("não foi dispensada. Paramatro(saidaimpressa)Deseja dispensar?");
    } else {
        Query p(transFatura());
        p.setSql(QStringLiteral("SELECT P.A_NOME FROM CPS1 C JOIN PACIENTE P ON P.CODIGOPAC = C.CODIGOPAC "
                                "WHERE C.CODIGOCPS = :A"));
        p.setParam(QStringLiteral("A"), atendimento);
        texto += QStringLiteral("ref. a CPS: ") + QString::number(atendimento) + QStringLiteral(" Paciente: ")
                 + Convert::toString(p.singleValue()).trimmed() + QStringLiteral("\r")
                 + QStringLiteral("não foi dispensada na conta do paciente. Paramatro(saidaimpressa) Deseja dispensar?");
    }
    if (!Prompter::current().confirm(texto))
        return;
    // The setting is not put back afterwards, so later prints from this screen are not direct
    // either until it is set again. The closing works on the exit shown in Saida1, not on
    // codsaida, so the caller must have that exit on screen.
    ImprimeDireto = false;
    ActImprimirExecute();
}

void TCad_Saida::DBGrid5DblClick()
{
    // Zero means no pending item was launched, and nothing is closed or marked.
    const qint64 indice = Pedidos.LancaPendente();
    if (indice == 0)
        return;
    // Closing comes before the mark: if it ends in an exception, the pending item is not marked as
    // dispensed.
    ActImprimirExecute();
    Pedidos.MarcaPendenteDispensado(indice);
}
