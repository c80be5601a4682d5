// What the exit screen sends to devices. The exit note of workstations with a dot-matrix
// printer: 80 columns of text with the printer's condensed-print codes, the exit's header and
// patient, one line per exit line with what the ward request asked for it, and the requested
// items that were not dispensed. The labels and the receipt printed from the foot of the exit
// screen: the patient's ZPL label written raw to the label printer, and the kit label, the
// solution or medicine label and the list receipt, which the screen previews.

#include "issuing/ImpressosSaida.h"

#include "base/Prompter.h"

#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "impressora/Cp1252.h"
#include "impressora/PortaImpressora.h"
#include "issuing/TCupom.h"
#include "issuing/TEtiquetaPedidoKit.h"
#include "issuing/TEtiquetaPedidoKit1.h"
#include "report/ReportDocument.h"

#include <map>

namespace {

// Both codes are sent inside the text itself. A mode stays on until the other code arrives, so the
// note ends with EscDc2 to leave the printer at normal width for whatever prints next.
const QString EscSi = QString(QChar(27)) + QChar(15);  // condensed print
const QString EscDc2 = QString(QChar(27)) + QChar(18); // condensed off

// A null or unreadable value gives an empty string, so the note still prints the field's label
// with nothing after it.
QString data(const QVariant &v)
{
    const QDate d = v.toDateTime().date();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString horaMinuto(const QVariant &v)
{
    // Only a missing or invalid moment prints blank. Midnight is a valid time and prints 00:00.
    const QTime t = v.toDateTime().time();
    return t.isValid() ? t.toString(QStringLiteral("hh:mm")) : QString();
}

// A quantity as the program writes numbers as text: no trailing zeros, decimal comma.
QString quantidade(const QVariant &v)
{
    return Convert::toDecimal(v).toString().replace(u'.', u',');
}

// The two questions of the label sheets (a cancelled one keeps its default), then the label
// rows of the exit shown.
void abreEtiquetas(TEtiquetaPedidoKit &etiqueta, Dataset &saida1)
{
    // Answers pass through resposta and are copied only when input returns true, so whatever a
    // cancelled question leaves there never reaches Abre.
    QString posicao = QStringLiteral("1");
    QString quantidade = QStringLiteral("1");
    QString resposta = posicao;
    if (Prompter::current().input(QStringLiteral("Informe a Posição Inicial"), QStringLiteral("Posição"), resposta))
        posicao = resposta;
    // Reloaded before the second question. Otherwise a position answered as 5 would enter the
    // quantity question as 5 instead of 1.
    resposta = quantidade;
    if (Prompter::current().input(QStringLiteral("Informe a Quantidade de Etiquetas"), QStringLiteral("Quantidade"),
                                  resposta))
        quantidade = resposta;
    etiqueta.Abre(Convert::toInt64(saida1.fieldByName("CODSAIDA").value()), posicao, quantidade,
                  Convert::toInt64(saida1.fieldByName("CODIGOINT").value()));
}

} // namespace

// The label and receipt methods work on the row under Saida1's cursor when they are called, and
// the solution label also on Saida2's. NotaTexto takes its exit by number and reads it from the
// database, so it does not depend on either cursor.
ImpressosSaida::ImpressosSaida(TDados &dados, Dataset &cabecalho, Dataset &linhas, const QString &estoque)
    : SessaoDocumento(dados), Saida1(cabecalho), Saida2(linhas), Estoque(estoque)
{
}

// Defined here because the label and receipt classes are complete types in this unit, which the
// smart pointers need in order to delete them.
ImpressosSaida::~ImpressosSaida() = default;

// Builds the note as a list of lines in print order (company, exit, patient, items, items not
// dispensed, footer) and encodes it at the end. An exit number that does not exist gives an empty
// array. The emission moment comes from the caller and is used only in the footer.
QByteArray ImpressosSaida::NotaTexto(qint64 codsaida, const QDateTime &emissao)
{
    // Exits, requests and products are read through this transaction; attendances, patients, beds
    // and users through the one from transFatura(). The patient's data is therefore fetched by the
    // attendance code in separate queries, not joined to the exit.
    Transaction &zelva = transZelva();
    Query cab(zelva);
    cab.setSql(QStringLiteral("SELECT S.CODSAIDA, S.DATA, S.HORA, S.PEDIDO, S.PRESCRICAO, S.CODIGOINT, S.TRATAMENTO, "
                              "C.A_NOME AS NOMECCUSTO FROM SAIDA1 S LEFT JOIN CCUSTO C ON C.CCUSTO = S.CCUSTO "
                              "WHERE S.CODSAIDA = :C"));
    cab.setParam(QStringLiteral("C"), codsaida);
    cab.open();
    if (cab.eof())
        return {};
    // Zero means an exit without a patient, and the whole patient block further down is then left
    // out.
    const qint64 atendimento = Convert::toInt64(cab.value(QStringLiteral("CODIGOINT")));
    const int tratamento = Convert::toInt(cab.value(QStringLiteral("TRATAMENTO")));
    // An exit made from a prescription keeps the prescription's part in PEDIDO: no request.
    const qint64 pedido = Convert::toInt64(cab.value(QStringLiteral("PRESCRICAO"))) == 0
                              ? Convert::toInt64(cab.value(QStringLiteral("PEDIDO")))
                              : 0;

    // This dataset belongs to the central data module: it is opened only if nobody has done so
    // yet, and it is left open afterwards.
    Dataset &empresa = m_dados.Empresas();
    if (!empresa.active())
        empresa.open();
    const auto daEmpresa = [&empresa](const char *campo) {
        return empresa.isEmpty() ? QString() : empresa.fieldByName(QLatin1String(campo)).asString().trimmed();
    };

    QStringList l;
    // The company block prints at normal width, hence its 47-character rule; the first
    // 80-character rule carries EscSi, and the lines from there on are condensed. The header shows
    // PEDIDO as stored, even for a prescription exit, where the local pedido is zero and no
    // request is looked up.
    l << EscDc2 << Replica(QStringLiteral("="), 47) << daEmpresa("RAZAOSOCIAL")
      << daEmpresa("ENDERECO") + QStringLiteral(", ") + daEmpresa("BAIRRO")
      << QStringLiteral("Fone..: ") + daEmpresa("TELEFONE") + QStringLiteral("       Nota Saida:")
             + QString::number(codsaida)
      << EscSi + Replica(QStringLiteral("-"), 80)
      << Replica(QStringLiteral(" "), 20) + QStringLiteral("Saida de Material/Medicamento    Estoque: ") + Estoque
      << Replica(QStringLiteral("-"), 80)
      << QStringLiteral("Data do Pedido....:") + data(cab.value(QStringLiteral("DATA"))) + QStringLiteral("  Hora:")
             + horaMinuto(cab.value(QStringLiteral("HORA"))) + QStringLiteral(" / ")
             + QString::number(Convert::toInt64(cab.value(QStringLiteral("PEDIDO"))))
      << QStringLiteral("Centro de Custo...:") + Convert::toString(cab.value("NOMECCUSTO")).trimmed();
    cab.close();

    if (atendimento != 0) {
        Transaction &fatura = transFatura();
        Query p(fatura);
        p.setSql(QStringLiteral("SELECT P.A_NOME, M.A_NOME AS MEDICO, C.A_DATAFAT, C.A_HORA, C.A_CID FROM CPS1 C "
                                "LEFT JOIN PACIENTE P ON P.CODIGOPAC = C.CODIGOPAC "
                                "LEFT JOIN MEDICOS M ON M.A_MEDICOS = C.MEDRESP WHERE C.CODIGOCPS = :A"));
        p.setParam(QStringLiteral("A"), atendimento);
        p.open();
        // Copied now because p is closed before the treatment line that prints it. An attendance
        // without a treatment gets no Cid on the note.
        const QString cid = Convert::toString(p.value("A_CID")).trimmed();
        l << QStringLiteral("Prontuario........:") + QString::number(atendimento) + u' '
                 + Convert::toString(p.value("A_NOME")).trimmed()
          << QStringLiteral("Medico Responsavel:") + Convert::toString(p.value("MEDICO")).trimmed()
          << QStringLiteral("Data de Admissao..:") + data(p.value(QStringLiteral("A_DATAFAT")))
                 + QStringLiteral("  Hora:") + horaMinuto(p.value(QStringLiteral("A_HORA")));
        p.close();
        if (tratamento != 0) {
            Query t(fatura);
            t.setSql(QStringLiteral("SELECT NOME FROM TRATAMENTO WHERE TRATAMENTO = :T"));
            t.setParam(QStringLiteral("T"), tratamento);
            l << QStringLiteral("Tratamento........:") + Convert::toString(t.singleValue()).trimmed()
                     + QStringLiteral("  Cid: ") + cid;
        }
        // The bed the patient lies in now: an open stay (no end yet) is the latest.
        Query b(fatura);
        // NULLS FIRST is what puts the open stay on top of a descending order. With stays ended on
        // the 10th and the 12th and one still open, the open one is taken; with none open, the one
        // ended on the 12th. INTER4NO settles stays with the same end.
        b.setSql(QStringLiteral("SELECT FIRST 1 I.LEITO, A.A_NOME AS ALA, L.A_NOME AS LEITONOME FROM INTER4 I "
                                "LEFT JOIN ALAS A ON A.A_ALA = I.A_ALA LEFT JOIN LEITOS L ON L.LEITO = I.LEITO "
                                "WHERE I.CODIGOINT = :A "
                                "ORDER BY I.DATAFIM DESC NULLS FIRST, I.HORAFIM DESC NULLS FIRST, I.INTER4NO DESC"));
        b.setParam(QStringLiteral("A"), atendimento);
        b.open();
        // Without a stay, or with a stay that has no bed, the bed line is left out entirely.
        if (!b.eof() && Convert::toInt64(b.value(QStringLiteral("LEITO"))) != 0)
            l << QStringLiteral("Leito.............:") + Convert::toString(b.value("ALA")).trimmed() + u','
                     + Convert::toString(b.value("LEITONOME")).trimmed();
    }

    l << EscSi + Replica(QStringLiteral("-"), 80)
      << QStringLiteral("Num Codigo Descricao") + Replica(QStringLiteral(" "), 48) + QStringLiteral("Pedido Disp.")
      << Replica(QStringLiteral("-"), 80);

    struct ItemPedido {
        QString nome;
        QVariant quantidade;
    };
    // By product; a product asked twice counts its last item, as the lines are matched.
    std::map<qint64, ItemPedido> pedidos;
    // The map sorts by product code, so this list keeps the request's own order for the items not
    // dispensed.
    std::vector<qint64> ordemPedido;
    if (pedido != 0) {
        Query pv(zelva);
        pv.setSql(QStringLiteral("SELECT V.CODIGO, V.QUANTIDADE, P.A_NOME FROM PV2 V "
                                 "LEFT JOIN PRODUTOS P ON P.NUMERO = V.CODIGO WHERE V.NUMERO = :N ORDER BY V.SEQUENCIA"));
        pv.setParam(QStringLiteral("N"), pedido);
        for (pv.open(); !pv.eof(); pv.next()) {
            const qint64 codigo = Convert::toInt64(pv.value(QStringLiteral("CODIGO")));
            // Only the first appearance sets a product's place, while the assignment below
            // replaces its data each time. Codes 30, 10, 30 give the order 30, 10, with 30
            // carrying the third item's quantity.
            if (!pedidos.count(codigo))
                ordemPedido.push_back(codigo);
            pedidos[codigo] = {Convert::toString(pv.value("A_NOME")).trimmed(), pv.value(QStringLiteral("QUANTIDADE"))};
        }
    }

    Query it(zelva);
    // The left joins keep an exit line on the note even when its product or substance record is
    // not found.
    it.setSql(QStringLiteral("SELECT S2.CODIGOMM, P.A_NOME, P.TIPO, S2.QUANTIDADE, S.SUB_DESC FROM SAIDA2 S2 "
                             "LEFT JOIN PRODUTOS P ON P.NUMERO = S2.CODIGOMM "
                             "LEFT JOIN SUBSTANCIAS S ON S.SUB_CODIX = P.SUB_CODI "
                             "WHERE S2.CODSAIDA = :C ORDER BY S2.SEQUENCIA"));
    it.setParam(QStringLiteral("C"), codsaida);
    // Numbering runs on through both loops, so items not dispensed continue the count of the
    // dispensed ones.
    int n = 0;
    std::map<qint64, bool> dispensados;
    for (it.open(); !it.eof(); it.next()) {
        const qint64 produto = Convert::toInt64(it.value(QStringLiteral("CODIGOMM")));
        dispensados[produto] = true;
        const auto pv = pedidos.find(produto);
        // A product nobody requested shows 0. When a product appears on several exit lines, each
        // of them shows the full requested quantity, not a share of it.
        const qint64 pedidoItem = pv == pedidos.end() ? 0 : Convert::toDecimal(pv->second.quantidade).toInt64();
        const QString substancia = Convert::toString(it.value("SUB_DESC")).trimmed();
        // Both forms fill the same 59 columns: type 1 products with a known substance use them for
        // name and substance, the others take 50 for the name and 9 blanks.
        const QString descricao =
            Convert::toInt(it.value(QStringLiteral("TIPO"))) == 1 && !substancia.isEmpty()
                ? CompletaDireita(Convert::toString(it.value("A_NOME")).trimmed() + QStringLiteral(", ") + substancia,
                                  59)
                : CompletaDireita(Convert::toString(it.value("A_NOME")).trimmed(), 50)
                      + Replica(QStringLiteral(" "), 9);
        // The widths add up to the 80-column rule: 3 + 1 + 5 + 1 + 59 + 5 + 6. Changing one of
        // them means changing the column titles and the loop below too.
        l << NumeroComZeros(qint64(++n), 3) + u' ' + NumeroComZeros(produto, 5) + u' ' + descricao
                 + CompletaEsquerda(QString::number(pedidoItem), 5)
                 + CompletaEsquerda(quantidade(it.value(QStringLiteral("QUANTIDADE"))), 6);
    }
    // Lists only products with no exit line at all. A request for 10 of which 4 were dispensed
    // already appears above with both figures and is not repeated here.
    for (qint64 produto : ordemPedido) {
        if (dispensados.count(produto))
            continue;
        const ItemPedido &item = pedidos.at(produto);
        l << NumeroComZeros(qint64(++n), 3) + u' ' + NumeroComZeros(produto, 5) + u' '
                 + CompletaDireita(item.nome, 50) + Replica(QStringLiteral(" "), 9)
                 + CompletaEsquerda(quantidade(item.quantidade), 5) + CompletaEsquerda(QStringLiteral("0"), 6);
    }

    QString usuario;
    {
        // The name printed is that of the user in the running context at emission, not one stored
        // with the exit.
        Query u(transFatura());
        u.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :U"));
        u.setParam(QStringLiteral("U"), m_ctx.UsuarioEmUso.toInt());
        usuario = Convert::toString(u.singleValue()).trimmed();
    }
    l << Replica(QStringLiteral("="), 80)
      << QStringLiteral("Emissao:") + emissao.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
             + emissao.time().toString(QStringLiteral("hh:mm")) + Replica(QStringLiteral(" "), 35)
             + CompletaDireita(usuario, 15)
      << EscDc2 << QString();
    return Cp1252::linhas(l);
}

void ImpressosSaida::EscreveNotaTexto(qint64 codsaida)
{
    // The text is complete before the port is opened, so a failing query leaves no printer port
    // open.
    const QByteArray nota = NotaTexto(codsaida, QDateTime::currentDateTime());
    PortaImpressora porta(PortaImpressora::daConfiguracao(QStringLiteral("portprint")));
    porta.abre();
    porta.escreve(nota);
    porta.fecha();
}

// Finds the bed by when each stay began, unlike the note, which goes by when it ended. With stays
// begun on the 1st and the 5th, a label for the 3rd names the first bed. HORA decides only between
// stays begun on the same day.
QString ImpressosSaida::leitoNaData(qint64 atendimento, const QDate &ate)
{
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT FIRST 1 A.A_NOME AS ALA, L.A_NOME AS LEITO FROM INTER4 I "
                            "LEFT JOIN ALAS A ON A.A_ALA = I.A_ALA LEFT JOIN LEITOS L ON L.LEITO = I.LEITO "
                            "WHERE I.CODIGOINT = :A AND I.DATA <= :D ORDER BY I.DATA DESC, I.HORA DESC"));
    q.setParam(QStringLiteral("A"), atendimento);
    q.setParam(QStringLiteral("D"), ate);
    q.open();
    // No stay begun by that date still yields a text, so the label's Ala/Leito field is never
    // blank for that reason.
    if (q.eof())
        return QStringLiteral("Leito de Observação");
    return Convert::toString(q.value(QStringLiteral("ALA"))).trimmed() + u','
           + Convert::toString(q.value(QStringLiteral("LEITO"))).trimmed();
}

// An empty list means there is nothing to print; the user has already been told why, and the
// caller only has to stop.
QStringList ImpressosSaida::EtiquetaPacienteZPL()
{
    const qint64 atendimento = Saida1.active() && !Saida1.isEmpty()
                                   ? Convert::toInt64(Saida1.fieldByName("CODIGOINT").value())
                                   : 0;
    if (atendimento == 0) {
        Prompter::current().information(QStringLiteral("Somente saidas com pacientes definidos"));
        return {};
    }
    // The exit's date serves twice: it is printed, and it picks the bed the patient had then,
    // which may differ from the current one.
    const QDate data = Saida1.fieldByName("DATA").value().toDateTime().date();
    const QTime hora = Saida1.fieldByName("HORA").value().toDateTime().time();
    QString nome;
    {
        Query q(transFatura());
        q.setSql(QStringLiteral("SELECT P.A_NOME FROM CPS1 C JOIN PACIENTE P ON P.CODIGOPAC = C.CODIGOPAC "
                                "WHERE C.CODIGOCPS = :A"));
        q.setParam(QStringLiteral("A"), atendimento);
        nome = Convert::toString(q.singleValue()).trimmed();
    }
    // Each entry is one ZPL line, and the format must open with ^XA and close with ^XZ. The
    // barcode takes the attendance padded to six digits, the readable line takes it plain: 1234
    // gives 001234 and 1234.
    return {QStringLiteral("^XA"),
            QStringLiteral("PQ1"),
            QStringLiteral("^LH10,10"),
            QStringLiteral("^FO30,05^B3N,,60^PQ^FD") + NumeroComZeros(atendimento, 6) + QStringLiteral("^FS"),
            QStringLiteral("^FO30,100^AEN^FD") + nome + QStringLiteral("^FS"),
            QStringLiteral("^FO30,150^AEN^FD") + QString::number(atendimento) + QStringLiteral("^FS"),
            QStringLiteral("^FO30,200^AD^FDData Saida:") + data.toString(QStringLiteral("dd/MM/yyyy"))
                + QStringLiteral(" - ") + hora.toString(QStringLiteral("hh:mm")) + QStringLiteral("^FS"),
            QStringLiteral("^FO30,230^AD^FDAla/Leito:") + leitoNaData(atendimento, data) + QStringLiteral("^FS"),
            QStringLiteral("^LL230"),
            QStringLiteral("^XZ")};
}

void ImpressosSaida::BitBtn8Click()
{
    const QStringList etiqueta = EtiquetaPacienteZPL();
    if (etiqueta.isEmpty())
        return;
    // Uses the same portprint setting as the text note, so both go to the same configured port.
    PortaImpressora porta(PortaImpressora::daConfiguracao(QStringLiteral("portprint")));
    porta.abre();
    for (const QString &linha : etiqueta)
        porta.linha(linha);
    porta.fecha();
}

ReportDocument ImpressosSaida::BitBtn5Click()
{
    // Created at the first click and reused afterwards, so abreEtiquetas must run on every click
    // to load the exit now shown before prepare builds the document.
    if (!m_etiquetaKit)
        m_etiquetaKit = std::make_unique<TEtiquetaPedidoKit>(transZelva(), transFatura());
    abreEtiquetas(*m_etiquetaKit, Saida1);
    return m_etiquetaKit->prepare();
}

ReportDocument ImpressosSaida::w_EtiquetaSoroClick()
{
    if (!m_etiquetaSoro)
        m_etiquetaSoro = std::make_unique<TEtiquetaPedidoKit1>(transZelva(), transFatura());
    abreEtiquetas(*m_etiquetaSoro, Saida1);
    // The answer only chooses the kind of label: anything other than Ok, closing the question
    // included, gives the medicine label and does not cancel the printing. The choice has to come
    // after the rows are loaded and before prepare.
    if (Prompter::current().message(Prompter::Kind::Confirmation, QStringLiteral("Etiqueta de Soro?"),
                                    Prompter::Ok | Prompter::Cancel)
        == Prompter::mrOk) {
        // The line under the grid's cursor, not the exit's first.
        const bool temLinha = Saida2.active() && !Saida2.isEmpty();
        // With no exit lines the solution label is still made, with an empty name.
        m_etiquetaSoro->Soro(temLinha ? Saida2.fieldByName("A_NOME").asString() : QString());
    } else {
        m_etiquetaSoro->Medicamento();
    }
    return m_etiquetaSoro->prepare();
}

ReportDocument ImpressosSaida::BitBtn11Click()
{
    if (!m_cupom)
        m_cupom = std::make_unique<TCupom>(transZelva(), transFatura(), &m_dados);
    // Loads the current exit into the reused receipt on each click, without asking the user
    // anything.
    m_cupom->Abre(Convert::toInt64(Saida1.fieldByName("CODSAIDA").value()));
    return m_cupom->prepare();
}
