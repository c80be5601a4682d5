// The exit note of workstations with a dot-matrix printer: 80 columns of text with the printer's
// condensed-print codes, the exit's header and patient, one line per exit line with what the
// ward request asked for it, and the requested items that were not dispensed.

#include "issuing/TCad_Saida.h"

#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/TDados.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "impressora/Cp1252.h"
#include "impressora/PortaImpressora.h"

#include <map>

namespace {

// Each code is two characters that print nothing, so it is added to a line outside the width
// count: EscSi in front of an 80-dash rule makes a string of 82 characters, of which 80 are
// printed.
const QString EscSi = QString(QChar(27)) + QChar(15);  // condensed print
const QString EscDc2 = QString(QChar(27)) + QChar(18); // condensed off

// A null or unreadable value gives an invalid date and comes back empty, so the note prints the
// bare label instead of a wrong date.
QString data(const QVariant &v)
{
    const QDate d = v.toDateTime().date();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString horaMinuto(const QVariant &v)
{
    const QTime t = v.toDateTime().time();
    return t.isValid() ? t.toString(QStringLiteral("hh:mm")) : QString();
}

// A quantity as the program writes numbers as text: no trailing zeros, decimal comma.
QString quantidade(const QVariant &v)
{
    return Convert::toDecimal(v).toString().replace(u'.', u',');
}

} // namespace

// Builds the note line by line in one string list and converts it to printer bytes at the end;
// nothing is sent to the printer here. The exit, cost centre, request and products are read
// through transZelva, the patient, bed, treatment and user through transFatura. An exit number
// that is not found gives an empty array. The issue time comes from the caller, so the clock is
// not read here.
QByteArray TCad_Saida::NotaTexto(qint64 codsaida, const QDateTime &emissao)
{
    Transaction &zelva = transZelva();
    Query cab(zelva);
    cab.setSql(QStringLiteral("SELECT S.CODSAIDA, S.DATA, S.HORA, S.PEDIDO, S.PRESCRICAO, S.CODIGOINT, S.TRATAMENTO, "
                              "C.A_NOME AS NOMECCUSTO FROM SAIDA1 S LEFT JOIN CCUSTO C ON C.CCUSTO = S.CCUSTO "
                              "WHERE S.CODSAIDA = :C"));
    cab.setParam(QStringLiteral("C"), codsaida);
    cab.open();
    if (cab.eof())
        return {};
    const qint64 atendimento = Convert::toInt64(cab.value(QStringLiteral("CODIGOINT")));
    const int tratamento = Convert::toInt(cab.value(QStringLiteral("TRATAMENTO")));
    // An exit made from a prescription keeps the prescription's part in PEDIDO: no request.
    const qint64 pedido = Convert::toInt64(cab.value(QStringLiteral("PRESCRICAO"))) == 0
                              ? Convert::toInt64(cab.value(QStringLiteral("PEDIDO")))
                              : 0;

    // This dataset belongs to m_dados: it is opened only if nobody has done so yet, and is left
    // open afterwards.
    Dataset &empresa = m_dados.Empresas();
    if (!empresa.active())
        empresa.open();
    // With no company row the fields come out empty and the header keeps its labels and its number
    // of lines.
    const auto daEmpresa = [&empresa](const char *campo) {
        return empresa.isEmpty() ? QString() : empresa.fieldByName(QLatin1String(campo)).asString().trimmed();
    };

    QStringList l;
    // The first rule is 47 characters because it prints at normal width; from EscSi on the lines
    // are laid out for 80 condensed columns. PEDIDO is printed here as stored, even for an exit
    // made from a prescription, where the variable pedido is 0.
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
    // The last value from the header query has been copied into the list or a local by now, so the
    // cursor can be closed before the other queries run.
    cab.close();

    // An exit without an attendance number goes straight to the item table, with no patient,
    // doctor, admission, treatment or bed line.
    if (atendimento != 0) {
        Transaction &fatura = transFatura();
        Query p(fatura);
        p.setSql(QStringLiteral("SELECT P.A_NOME, M.A_NOME AS MEDICO, C.A_DATAFAT, C.A_HORA, C.A_CID FROM CPS1 C "
                                "LEFT JOIN PACIENTE P ON P.CODIGOPAC = C.CODIGOPAC "
                                "LEFT JOIN MEDICOS M ON M.A_MEDICOS = C.MEDRESP WHERE C.CODIGOCPS = :A"));
        p.setParam(QStringLiteral("A"), atendimento);
        p.open();
        // Taken before p is closed, because it is printed further down on the treatment line;
        // without a treatment it is not printed at all.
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
        // NULLS FIRST is what puts the open stay on top in a descending sort. If the stays have
        // all ended, the one that ended last supplies the bed, and INTER4NO decides between equal
        // end dates and times.
        b.setSql(QStringLiteral("SELECT FIRST 1 I.LEITO, A.A_NOME AS ALA, L.A_NOME AS LEITONOME FROM INTER4 I "
                                "LEFT JOIN ALAS A ON A.A_ALA = I.A_ALA LEFT JOIN LEITOS L ON L.LEITO = I.LEITO "
                                "WHERE I.CODIGOINT = :A "
                                "ORDER BY I.DATAFIM DESC NULLS FIRST, I.HORAFIM DESC NULLS FIRST, I.INTER4NO DESC"));
        b.setParam(QStringLiteral("A"), atendimento);
        b.open();
        if (!b.eof() && Convert::toInt64(b.value(QStringLiteral("LEITO"))) != 0)
            l << QStringLiteral("Leito.............:") + Convert::toString(b.value("ALA")).trimmed() + u','
                     + Convert::toString(b.value("LEITONOME")).trimmed();
    }

    // The titles fill the 80 columns: 20 characters of text, 48 blanks and 12 for the two quantity
    // titles. Changing a width in the item lines below means changing these blanks too.
    l << EscSi + Replica(QStringLiteral("-"), 80)
      << QStringLiteral("Num Codigo Descricao") + Replica(QStringLiteral(" "), 48) + QStringLiteral("Pedido Disp.")
      << Replica(QStringLiteral("-"), 80);

    // The quantity stays a variant because it is printed in two ways: as a whole number beside a
    // dispensed line, and with its decimals when the item was not dispensed.
    struct ItemPedido {
        QString nome;
        QVariant quantidade;
    };
    // By product; a product asked twice counts its last item, as the lines are matched.
    std::map<qint64, ItemPedido> pedidos;
    // The map sorts by product code, so this list keeps the order in which the request first names
    // each product.
    std::vector<qint64> ordemPedido;
    // Without a request both containers stay empty: the exit lines then show 0 as requested, and
    // no undispensed items follow.
    if (pedido != 0) {
        Query pv(zelva);
        pv.setSql(QStringLiteral("SELECT V.CODIGO, V.QUANTIDADE, P.A_NOME FROM PV2 V "
                                 "LEFT JOIN PRODUTOS P ON P.NUMERO = V.CODIGO WHERE V.NUMERO = :N ORDER BY V.SEQUENCIA"));
        pv.setParam(QStringLiteral("N"), pedido);
        for (pv.open(); !pv.eof(); pv.next()) {
            const qint64 codigo = Convert::toInt64(pv.value(QStringLiteral("CODIGO")));
            // The test has to come before the assignment below, which inserts the key. Example:
            // items 30, 12, 30 with quantities 5, 2, 7 give the order 30, 12 and a quantity of 7
            // for product 30.
            if (!pedidos.count(codigo))
                ordemPedido.push_back(codigo);
            pedidos[codigo] = {Convert::toString(pv.value("A_NOME")).trimmed(), pv.value(QStringLiteral("QUANTIDADE"))};
        }
    }

    Query it(zelva);
    it.setSql(QStringLiteral("SELECT S2.CODIGOMM, P.A_NOME, P.TIPO, S2.QUANTIDADE, S.SUB_DESC FROM SAIDA2 S2 "
                             "LEFT JOIN PRODUTOS P ON P.NUMERO = S2.CODIGOMM "
                             "LEFT JOIN SUBSTANCIAS S ON S.SUB_CODIX = P.SUB_CODI "
                             "WHERE S2.CODSAIDA = :C ORDER BY S2.SEQUENCIA"));
    it.setParam(QStringLiteral("C"), codsaida);
    int n = 0;
    std::map<qint64, bool> dispensados;
    // One printed line per exit line, without grouping: a product dispensed on two lines shows its
    // requested quantity on both.
    for (it.open(); !it.eof(); it.next()) {
        const qint64 produto = Convert::toInt64(it.value(QStringLiteral("CODIGOMM")));
        dispensados[produto] = true;
        const auto pv = pedidos.find(produto);
        // A product dispensed without having been requested shows 0 in the requested column.
        const qint64 pedidoItem = pv == pedidos.end() ? 0 : Convert::toDecimal(pv->second.quantidade).toInt64();
        const QString substancia = Convert::toString(it.value("SUB_DESC")).trimmed();
        // Both forms are laid out for 59 characters: name and substance together in 59, or the
        // name in 50 followed by nine blanks. The quantity columns line up only while the two sums
        // agree.
        const QString descricao =
            Convert::toInt(it.value(QStringLiteral("TIPO"))) == 1 && !substancia.isEmpty()
                ? CompletaDireita(Convert::toString(it.value("A_NOME")).trimmed() + QStringLiteral(", ") + substancia,
                                  59)
                : CompletaDireita(Convert::toString(it.value("A_NOME")).trimmed(), 50)
                      + Replica(QStringLiteral(" "), 9);
        // The widths add up to the 80 columns of the rule: 3 + 1 + 5 + 1 + 59 + 5 + 6.
        l << NumeroComZeros(qint64(++n), 3) + u' ' + NumeroComZeros(produto, 5) + u' ' + descricao
                 + CompletaEsquerda(QString::number(pedidoItem), 5)
                 + CompletaEsquerda(quantidade(it.value(QStringLiteral("QUANTIDADE"))), 6);
    }
    // Requested products with no exit line come last, numbered on from the same counter and with 0
    // dispensed. A product dispensed only in part is not repeated here, since one exit line is
    // enough to mark it.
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
        Query u(transFatura());
        u.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :U"));
        u.setParam(QStringLiteral("U"), m_ctx.UsuarioEmUso.toInt());
        usuario = Convert::toString(u.singleValue()).trimmed();
    }
    // The closing EscDc2 switches condensed print off again, so that the next job on the same
    // printer does not start in small type.
    l << Replica(QStringLiteral("="), 80)
      << QStringLiteral("Emissao:") + emissao.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
             + emissao.time().toString(QStringLiteral("hh:mm")) + Replica(QStringLiteral(" "), 35)
             + CompletaDireita(usuario, 15)
      << EscDc2 << QString();
    return Cp1252::linhas(l);
}

// The note is complete before the port is opened, so a query that throws leaves the printer
// untouched and no half note on paper.
void TCad_Saida::EscreveNotaTexto(qint64 codsaida)
{
    const QByteArray nota = NotaTexto(codsaida, QDateTime::currentDateTime());
    PortaImpressora porta(PortaImpressora::daConfiguracao(QStringLiteral("portprint")));
    porta.abre();
    porta.escreve(nota);
    porta.fecha();
}
