// The audit boxes of the exit screen: the header's authors and receiver, a line's authors with
// their departments, workstations and versions and its traceability code, and a kit line's
// audit columns.

#include "issuing/AuditoriaSaida.h"

#include "base/Prompter.h"
#include "core/Auditoria.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/Query.h"

namespace {

// Blanks are trimmed before the test, so a column holding only spaces counts as empty and its line
// is left out of the box.
bool vazioOuNulo(Dataset &ds, const char *campo)
{
    return ds.fieldByName(campo).asString().trimmed().isEmpty();
}

// Runs a new query in the caller's transaction on each call, so a header with three user codes
// costs three lookups.
QString nomeUsuario(Transaction &tr, qint64 codigo)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    return q.singleValue().toString();
}

} // namespace

// The three datasets are kept by reference and must outlive this object. Its methods read
// whichever row is current at the time of the call and do not move the cursors.
AuditoriaSaida::AuditoriaSaida(TDados &dados, Dataset &cabecalho, Dataset &linhas, Dataset &kits)
    : SessaoDocumento(dados), Saida1(cabecalho), Saida2(linhas), Saida3(kits)
{
}

// Collects three user codes and three dates from the current header row, turns the codes into
// names and picks one of two layouts. Lines are separated by a bare carriage return.
QString AuditoriaSaida::TextoAuditoriaCabecalho()
{
    Transaction &fatura = transFatura();
    const qint64 criador = Saida1.fieldByName("CODIGO").asLargeInt();
    const qint64 alterou = Saida1.fieldByName("A_CODIGO1").asLargeInt();
    const qint64 assinou = Saida1.fieldByName("ASSINATURA1").asLargeInt();
    const QString nCriador = nomeUsuario(fatura, criador);
    // Code 0 means that nobody changed or received the exit, so the lookup is skipped and the name
    // stays empty. Its label is still printed, with nothing after it.
    const QString nAlterou = alterou != 0 ? nomeUsuario(fatura, alterou) : QString();
    const QString nAssinou = assinou != 0 ? nomeUsuario(fatura, assinou) : QString();
    const QString d1 = Saida1.fieldByName("DATA1").asString(), d2 = Saida1.fieldByName("DATA2").asString(),
                  d3 = Saida1.fieldByName("DATA3").asString();
    // The creator's code decides the layout. With CODIGO 7 the text has six lines, including who
    // changed the header last and when; with CODIGO 0 the two lines about the change are left out.
    if (criador != 0)
        return QStringLiteral("Responsável pela inclusão:") + nCriador + QStringLiteral(".\rData da Inclusão.:") + d1
               + QStringLiteral(".\rResponsável pela Ultima Alteração:") + nAlterou
               + QStringLiteral(".\rData da Alteração:") + d2 + QStringLiteral(".\rResponsável por Receber o Pedido:")
               + nAssinou + QStringLiteral(".\rData do Recebimento:") + d3;
    return QStringLiteral("Responsável pela inclusão:") + nCriador + QStringLiteral("\rData da Inclusão:") + d1
           + QStringLiteral("\rResponsável por Receber o Pedido:") + nAssinou + QStringLiteral(".\rData do Recebimento:")
           + d3;
}

void AuditoriaSaida::AuditoriaCabecalho()
{
    // The box opens only for a row at rest. While the header is being edited its fields can hold
    // values that are not posted yet.
    if (Saida1.active() && !Saida1.isEmpty() && !Saida1.isEditing())
        Prompter::current().information(TextoAuditoriaCabecalho());
}

// Picks one of three texts. A filled USER2 gives the inclusion and the last change, USER1 alone
// gives the inclusion, and neither gives a fixed notice.
QString AuditoriaSaida::TextoAuditoriaItem()
{
    Transaction &fatura = transFatura();
    // Returns the user's name and fills depto through the reference. The LEFT JOIN keeps a user
    // who has no department, and depto is then empty. If the user is not found, depto is left as
    // the caller passed it, which here is empty.
    auto quem = [&fatura](const QString &codigo, QString &depto) {
        Query q(fatura);
        q.setSql(QStringLiteral("SELECT Usuarios.A_NOME, Depto.NOME AS NOME FROM USUARIOS\n"
                                "LEFT JOIN DEPTO Depto ON (Depto.DEPTO=Usuarios.DEPTO )\n"
                                "WHERE Usuarios.CODIGO=:CODIGO"));
        // toLongLong gives 0 for text that is not a number, so an empty USER1 searches for user 0
        // instead of failing.
        q.setParam(QStringLiteral("CODIGO"), codigo.toLongLong());
        q.open();
        if (q.eof())
            return QString();
        depto = q.field(1).isNull() ? QString() : q.field(1).asString();
        return q.field(0).asString();
    };
    const QString user1 = Saida2.fieldByName("USER1").asString().trimmed(),
                  user2 = Saida2.fieldByName("USER2").asString().trimmed();
    const QString rastreio = Saida2.fieldByName("CODIGOBARRA").asString().trimmed();
    // Only a code starting with R or r is shown as traceability: "R000457" adds the line, while a
    // code of digits alone adds nothing. The two carriage returns set it apart from the text
    // before it.
    const QString parteRastreio = rastreio.startsWith(u'R', Qt::CaseInsensitive)
                                      ? QStringLiteral("\r\rRastreabilidade: ") + rastreio
                                      : QString();
    QString d1, d2;
    const QString n1 = quem(user1, d1);
    if (!user2.isEmpty()) {
        const QString n2 = quem(user2, d2);
        QString t;
        // If the including user is not found, the name, department and date are dropped together.
        // The workstation and version below have their own tests and can still appear.
        if (!n1.isEmpty())
            t += QStringLiteral("Responsável pela inclusão/Geração: ") + user1 + QStringLiteral(" - ") + n1 + u'\r'
                 + QStringLiteral("Departamento do Usuário: ") + d1 + u'\r' + QStringLiteral("Data da inclusão: ")
                 + Saida2.fieldByName("DATAUSER1").asString() + u'\r';
        if (!vazioOuNulo(Saida2, "IP"))
            t += QStringLiteral("Ip da máquina de inclusao:") + Saida2.fieldByName("IP").asString() + u'\r';
        if (!vazioOuNulo(Saida2, "VERSAO"))
            t += QStringLiteral("Versão na inclusao:") + Saida2.fieldByName("VERSAO").asString() + u'\r';
        // The parts above end with a carriage return, so the one at the start here leaves a blank
        // line between inclusion and change.
        t += QStringLiteral("\rResponsável pela ultima alteração: ") + user2 + QStringLiteral(" - ") + n2 + u'\r'
             + QStringLiteral("Departamento do Usuário: ") + d2 + u'\r' + QStringLiteral("Data da alteração: ")
             + Saida2.fieldByName("DATAUSER2").asString() + u'\r';
        if (!vazioOuNulo(Saida2, "IP1"))
            t += QStringLiteral("Ip da máquina da alteração:") + Saida2.fieldByName("IP1").asString() + u'\r';
        if (!vazioOuNulo(Saida2, "VERSAO1"))
            t += QStringLiteral("Versão na alteração:") + Saida2.fieldByName("VERSAO1").asString();
        return t + parteRastreio;
    }
    // "0" counts as no author, just like an empty USER1, and both lead to the notice at the end.
    // The name is not tested here, so a code 15 without a user row is shown as "15 - ".
    if (!user1.isEmpty() && user1 != u"0") {
        QString t = QStringLiteral("Responsável pela inclusão: ") + user1 + QStringLiteral(" - ") + n1 + u'\r'
                    + QStringLiteral("Departamento do Usuário: ") + d1 + u'\r' + QStringLiteral("Data da inclusão: ")
                    + Saida2.fieldByName("DATAUSER1").asString() + u'\r';
        if (!vazioOuNulo(Saida2, "IP"))
            t += QStringLiteral("Ip da máquina da inclusao:") + Saida2.fieldByName("IP").asString() + u'\r';
        if (!vazioOuNulo(Saida2, "VERSAO"))
            t += QStringLiteral("Versão na inclusao:") + Saida2.fieldByName("VERSAO").asString();
        return t + parteRastreio;
    }
    return QStringLiteral("Nenhuma Informação Disponível sobre autoria da informação");
}

void AuditoriaSaida::AuditoriaItem()
{
    // Unlike the header's box, this one also opens while the line is being edited.
    if (Saida2.active() && !Saida2.isEmpty())
        Prompter::current().information(TextoAuditoriaItem());
}

void AuditoriaSaida::AuditoriaKit()
{
    if (!Saida3.active() || Saida3.isEmpty())
        return;
    // All eight arguments are text, so the compiler cannot catch a swapped pair. The order is
    // users, dates, then workstation and version of the inclusion, then those of the change. The
    // kit's dates are in DATA1 and DATA2, not in DATAUSER1 and DATAUSER2 as on the lines.
    MostraAuditoria(Saida3.fieldByName("USER1").asString(), Saida3.fieldByName("USER2").asString(),
                    Saida3.fieldByName("DATA1").asString(), Saida3.fieldByName("DATA2").asString(),
                    Saida3.fieldByName("IP").asString(), Saida3.fieldByName("VERSAO").asString(),
                    Saida3.fieldByName("IP1").asString(), Saida3.fieldByName("VERSAO1").asString());
}
