/*
 * Reads the data around a prescription: settings, plan, typist, medication and solution rows, and
 * the reason for a suspension. The row readers expect a query already standing on a row and do not
 * move it. LigaPreparo() ties a preparation and its clean-up to a report's print events, and
 * TrocaEmpresa moves the shared company row and puts it back, in the order inicia(), muda(),
 * restaura().
 */
#include "patientcare/PrescricaoComum.h"

#include "base/Recusa.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "report/Report.h"
#include "rtf/TextoRtf.h"

namespace PrescricaoComum {

// Surrounding blanks are accepted, but an empty text is refused like any other non-number, so a
// caller for which empty means "not set" must test that first, as EmpresaDoUsuario() does.
int Inteiro(const QString &valor)
{
    bool ok = false;
    const int n = valor.trimmed().toInt(&ok);
    if (!ok)
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um valor inteiro válido").arg(valor));
    return n;
}

std::optional<qint64> NumeroPrescricao(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    // Negative numbers are refused with the same warning as text; 0 passes.
    if (!ok || n < 0) {
        Prompter::current().warning(
            QStringLiteral("Número de prescrição inválido: \"%1\". Informe um número inteiro.").arg(texto.trimmed()));
        return std::nullopt;
    }
    return n;
}

// Uses findField() rather than fieldByName() so that one reader can serve queries that select
// different columns.
QString texto(Query &q, const char *campo)
{
    const Field *f = q.findField(campo);
    return f ? f->asString() : QString();
}

TextosPrescricao::LinhaMedicacao LeMedicacao(Query &q, int numero)
{
    TextosPrescricao::LinhaMedicacao m;
    m.numero = numero;
    m.A_KITS = texto(q, "A_KITS").trimmed();
    m.MEDICAMENT = texto(q, "MEDICAMENT");
    m.POSOLOGIA = texto(q, "POSOLOGIA");
    const Field &quantidade = q.fieldByName("QUANTIDADE");
    // An empty QVariant keeps a null quantity apart from a real 0.
    m.QUANTIDADE = quantidade.isNull() ? QVariant() : QVariant(quantidade.asInteger());
    m.VIA = texto(q, "VIA");
    m.DILUENTE = texto(q, "DILUENTE");
    m.SENECESSARIO = texto(q, "SENECESSARIO");
    m.SUSPENSO = texto(q, "SUSPENSO");
    if (Field *f = q.findField("SUSPENSO_DATA"))
        m.SUSPENSO_DATA = f->asDateTime();
    m.OBS = texto(q, "OBS");
    m.COMPACIENTE = texto(q, "COMPACIENTE");
    return m;
}

TextosPrescricao::LinhaSolucao LeSolucao(Query &q, int numero)
{
    TextosPrescricao::LinhaSolucao s;
    s.numero = numero;
    s.SOLUCAO = texto(q, "SOLUCAO");
    s.APRESENTACAO = texto(q, "APRESENTACAO");
    s.EQUIPO = texto(q, "EQUIPO");
    s.LIVRO = texto(q, "LIVRO");
    s.OBS = texto(q, "OBS");
    // Here the quantity is converted from text, and an empty or non-numeric one becomes 0, unlike
    // the medication line, which keeps null.
    s.QUANTIDADE = texto(q, "QUANTIDADE").trimmed().toInt();
    return s;
}

// `linha` must stand on the suspended row and carry SUSPENSO_USER and SUSPENSO_DATA. An invalid
// date leaves its place blank, and the reason is passed through TextoRtf to print as plain text.
QString Justificativa(Transaction &fatura, Query &linha, int numero, const QString &verbo)
{
    Query usuario(fatura);
    usuario.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
    usuario.setParam(QStringLiteral("CODIGO"), linha.fieldByName("SUSPENSO_USER").asInteger());
    usuario.open();
    if (usuario.eof())
        return {};
    const QDateTime quando = linha.fieldByName("SUSPENSO_DATA").asDateTime();
    // The user's name and the reason are appended after the arg() calls, so a "%1" inside them is
    // printed as it is and not replaced.
    return QStringLiteral("Número %1, %2 por: ").arg(numero).arg(verbo) + usuario.fieldByName("A_NOME").asString()
           + u' ' + (quando.isValid() ? quando.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString())
           + QStringLiteral(" : ") + TextoRtf::texto(texto(linha, "SUSPENSO_JUSTIF")) + u'\n';
}

// Both functions are copied into the report's events, so whatever they capture must live as long
// as the report can print. `fecha` may run after a `prepara` that stopped halfway and must cope
// with that; the exception then goes on to the caller.
void LigaPreparo(Report &relatorio, std::function<void()> prepara, std::function<void()> fecha)
{
    relatorio.beforePrint = [prepara, fecha](Report &) {
        try {
            prepara();
        } catch (...) {
            fecha();
            throw;
        }
    };
    relatorio.afterPrint = [fecha](Report &) { fecha(); };
}

Plano LePlano(Transaction &fatura, int convenio)
{
    Plano p;
    Query q(fatura);
    q.setSql(QStringLiteral("SELECT A_NOME, EMPRESA, FROMCONVENIO FROM CONVENIO WHERE CONVENIO = :CONVENIO"));
    q.setParam(QStringLiteral("CONVENIO"), convenio);
    q.open();
    if (q.eof())
        return p;
    p.nome = q.fieldByName("A_NOME").asString();
    p.fromConvenio = q.fieldByName("FROMCONVENIO").asString().trimmed();
    // Billing keeps the insurer's own company name in that column at many installations; only
    // a company code moves the header.
    bool codigo = false;
    const int empresa = q.fieldByName("EMPRESA").asString().trimmed().toInt(&codigo);
    // toInt() must accept the whole text: "12" gives 12, while a name, an empty text, "0" or a
    // negative number gives 0.
    p.empresa = codigo && empresa > 0 ? empresa : 0;
    return p;
}

int EmpresaDoUsuario()
{
    const QString valor = LeParametroUsuario(QStringLiteral("CodEmpresaRel"), QString()).trimmed();
    if (valor.isEmpty())
        return 0;
    const int e = Inteiro(valor);
    return e > 1 ? e : 0;
}

QString NomeDigitador(Transaction &fatura, int usuario1, int usuario2)
{
    Query q(fatura);
    q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), (usuario2 != 0 && usuario2 != usuario1) ? usuario2 : usuario1);
    return q.singleValue().toString();
}

// Call before muda(). When there is no company row to read, m_anterior stays 0, and restaura()
// then has nothing to go back to.
void TrocaEmpresa::inicia()
{
    m_mudou = false;
    m_anterior = 0;
    if (!m_dados)
        return;
    Dataset &e = m_dados->Empresas();
    if (e.active() && !e.isEmpty())
        m_anterior = e.fieldByName("CODIGO").asInteger();
}

// A company of 0 or less means "no change", so the results of LePlano() and EmpresaDoUsuario() can
// be passed straight in.
void TrocaEmpresa::muda(int empresa)
{
    if (!m_dados || empresa <= 0)
        return;
    m_dados->MudaEmpresa(empresa);
    m_mudou = true;
}

void TrocaEmpresa::restaura()
{
    if (m_mudou && m_anterior > 0 && m_dados)
        m_dados->MudaEmpresa(m_anterior);
    // Clearing the flag makes a second call harmless: the company is moved back once for each
    // print that changed it.
    m_mudou = false;
}

} // namespace PrescricaoComum
