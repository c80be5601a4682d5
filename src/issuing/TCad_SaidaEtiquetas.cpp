// The labels and the receipt printed from the foot of the exit screen: the patient's ZPL label
// written raw to the label printer, and the kit label, the solution or medicine label and the
// list receipt, which the screen previews.

#include "issuing/TCad_Saida.h"

#include "core/FuncoesTexto.h"
#include "core/TDados.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "impressora/PortaImpressora.h"
#include "issuing/TCupom.h"
#include "issuing/TEtiquetaPedidoKit.h"
#include "issuing/TEtiquetaPedidoKit1.h"
#include "report/ReportDocument.h"

namespace {

// The two questions of the label sheets (a cancelled one keeps its default), then the label
// rows of the exit shown.
void abreEtiquetas(TEtiquetaPedidoKit &etiqueta, Dataset &saida1)
{
    // The dialog writes into resposta, not into the two values, so text typed before a cancel
    // cannot replace the "1".
    QString posicao = QStringLiteral("1");
    QString quantidade = QStringLiteral("1");
    QString resposta = posicao;
    if (Prompter::current().input(QStringLiteral("Informe a Posição Inicial"), QStringLiteral("Posição"), resposta))
        posicao = resposta;
    // Set back to the default before the second question; otherwise a position answered as 5 would
    // be offered as the quantity too.
    resposta = quantidade;
    if (Prompter::current().input(QStringLiteral("Informe a Quantidade de Etiquetas"), QStringLiteral("Quantidade"),
                                  resposta))
        quantidade = resposta;
    etiqueta.Abre(Convert::toInt64(saida1.fieldByName("CODSAIDA").value()), posicao, quantidade,
                  Convert::toInt64(saida1.fieldByName("CODIGOINT").value()));
}

} // namespace

// The bed comes from the newest INTER4 row dated on or before the given day. With rows on the 3rd
// and the 10th, the 7th gives the bed of the 3rd; of two rows on one day the later hour wins.
QString TCad_Saida::leitoNaData(qint64 atendimento, const QDate &ate)
{
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT FIRST 1 A.A_NOME AS ALA, L.A_NOME AS LEITO FROM INTER4 I "
                            "LEFT JOIN ALAS A ON A.A_ALA = I.A_ALA LEFT JOIN LEITOS L ON L.LEITO = I.LEITO "
                            "WHERE I.CODIGOINT = :A AND I.DATA <= :D ORDER BY I.DATA DESC, I.HORA DESC"));
    q.setParam(QStringLiteral("A"), atendimento);
    q.setParam(QStringLiteral("D"), ate);
    q.open();
    // Reached only when the attendance has no row up to that day. A row whose ward or bed is not
    // found still counts, because of the LEFT JOINs, and leaves that side of the comma blank.
    if (q.eof())
        return QStringLiteral("Leito de Observação");
    return Convert::toString(q.value(QStringLiteral("ALA"))).trimmed() + u','
           + Convert::toString(q.value(QStringLiteral("LEITO"))).trimmed();
}

QStringList TCad_Saida::EtiquetaPacienteZPL()
{
    // Zero covers both no exit on screen and an exit without an attendance. Either way the user is
    // told and the list comes back empty.
    const qint64 atendimento = Saida1.active() && !Saida1.isEmpty()
                                   ? Convert::toInt64(Saida1.fieldByName("CODIGOINT").value())
                                   : 0;
    if (atendimento == 0) {
        Prompter::current().information(QStringLiteral("Somente saidas com pacientes definidos"));
        return {};
    }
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
    // One ZPL command line per entry, sent in this order: ^XA opens the label and ^XZ closes it,
    // so new fields belong between them. ^FO places a field and ^FS ends it. The attendance number
    // goes out twice, as a barcode and as plain text.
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

void TCad_Saida::BitBtn8Click()
{
    // The label is built before the port is opened, so an exit without a patient never reaches the
    // printer.
    const QStringList etiqueta = EtiquetaPacienteZPL();
    if (etiqueta.isEmpty())
        return;
    PortaImpressora porta(PortaImpressora::daConfiguracao(QStringLiteral("portprint")));
    porta.abre();
    for (const QString &linha : etiqueta)
        porta.linha(linha);
    porta.fecha();
}

ReportDocument TCad_Saida::BitBtn5Click()
{
    // The sheet is created on first use and kept for the next ones; abreEtiquetas loads it again
    // for the exit shown on each click, and must run before prepare.
    if (!m_etiquetaKit)
        m_etiquetaKit = std::make_unique<TEtiquetaPedidoKit>(transZelva(), transFatura());
    abreEtiquetas(*m_etiquetaKit, Saida1);
    return m_etiquetaKit->prepare();
}

ReportDocument TCad_Saida::w_EtiquetaSoroClick()
{
    if (!m_etiquetaSoro)
        m_etiquetaSoro = std::make_unique<TEtiquetaPedidoKit1>(transZelva(), transFatura());
    abreEtiquetas(*m_etiquetaSoro, Saida1);
    // Cancel does not give up the print: it chooses the medicine label instead of the solution
    // one.
    if (Prompter::current().message(Prompter::Kind::Confirmation, QStringLiteral("Etiqueta de Soro?"),
                                    Prompter::Ok | Prompter::Cancel)
        == Prompter::mrOk) {
        // The line under the grid's cursor, not the exit's first.
        const bool temLinha = Saida2.active() && !Saida2.isEmpty();
        // With no line on the exit, the label gets an empty name.
        m_etiquetaSoro->Soro(temLinha ? Saida2.fieldByName("A_NOME").asString() : QString());
    } else {
        m_etiquetaSoro->Medicamento();
    }
    return m_etiquetaSoro->prepare();
}

ReportDocument TCad_Saida::BitBtn11Click()
{
    // Kept between clicks like the label sheets; Abre points it at the exit shown before prepare
    // builds the document.
    if (!m_cupom)
        m_cupom = std::make_unique<TCupom>(transZelva(), transFatura(), &m_dados);
    m_cupom->Abre(Convert::toInt64(Saida1.fieldByName("CODSAIDA").value()));
    return m_cupom->prepare();
}
