#include "patientcare/PrescricaoComum.h"

#include "base/Recusa.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/Query.h"

namespace PrescricaoComum {

int Inteiro(const QString &valor)
{
    bool ok = false;
    const int n = valor.trimmed().toInt(&ok);
    if (!ok)
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um valor inteiro válido").arg(valor));
    return n;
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
    p.nome = q.fieldByName(QStringLiteral("A_NOME")).asString();
    p.fromConvenio = q.fieldByName(QStringLiteral("FROMCONVENIO")).asString().trimmed();
    // Billing keeps the insurer's own company name in that column at many installations; only
    // a company code moves the header.
    bool codigo = false;
    const int empresa = q.fieldByName(QStringLiteral("EMPRESA")).asString().trimmed().toInt(&codigo);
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

void TrocaEmpresa::inicia()
{
    m_mudou = false;
    m_anterior = 0;
    if (!m_dados)
        return;
    Dataset &e = m_dados->Empresas();
    if (e.active() && !e.isEmpty())
        m_anterior = e.fieldByName(QStringLiteral("CODIGO")).asInteger();
}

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
    m_mudou = false;
}

} // namespace PrescricaoComum
