#include "registers/TConsultaDescDEF.h"

#include "base/Prompter.h"
#include "data/Query.h"

TConsultaDescDEF::TConsultaDescDEF(Transaction &tr, QObject *parent) : QObject(parent), m_tr(&tr) {}

void TConsultaDescDEF::consulta(const QString &condicao, const QString &texto)
{
    Query q(*m_tr);
    q.setSql(QStringLiteral("SELECT FIRST 15 CODIGO, DESCRICAO, FABRICANTE\nFROM DEF\n") + condicao
             + QStringLiteral("\nORDER BY DESCRICAO\nASC"));
    if (!texto.isNull())
        q.setParam(QStringLiteral("TEXTO"), texto);
    q.open();
    m_resultado.clear();
    for (; !q.eof(); q.next())
        m_resultado.push_back(
            {q.field(1).asString().trimmed(), q.field(0).asString(), q.field(2).asString().trimmed()});
    q.close();
    m_posicao = 0;
    for (size_t i = 0; i < m_resultado.size() && i < Linhas.size(); ++i)
        Linhas[i] = m_resultado[i];
}

void TConsultaDescDEF::FormCreate()
{
    Linhas.assign(Maximo, {});
    consulta(QStringLiteral("WHERE DESCRICAO>='A'"), QString());
    Linhas.resize(m_resultado.size());
}

void TConsultaDescDEF::FormActivate()
{
    m_tiques = 0;
    m_mudou = false;
}

void TConsultaDescDEF::w_BuscaChange()
{
    m_tiques = 0;
    m_mudou = true;
}

void TConsultaDescDEF::w_BuscaKeyPress(bool enter)
{
    m_tiques = enter ? 10 : 0;
}

bool TConsultaDescDEF::Timer1Timer(const QString &texto)
{
    ++m_tiques;
    if (m_tiques <= 10 || !m_mudou || texto.isEmpty())
        return false;
    Busca(texto);
    m_tiques = 0;
    m_mudou = false;
    return true;
}

void TConsultaDescDEF::Busca(const QString &texto)
{
    // The text is a value: quotes in it are searched for, not run.
    QString t = texto;
    while (t.endsWith(u' '))
        t.chop(1);
    consulta(QStringLiteral("WHERE DESCRICAO >= upper(:TEXTO)"), t);
}

QString TConsultaDescDEF::Desce()
{
    if (m_posicao + 1 < int(m_resultado.size()))
        ++m_posicao;
    return m_resultado.empty() ? QString() : m_resultado[size_t(m_posicao)].descricao;
}

QString TConsultaDescDEF::Sobe()
{
    if (m_posicao > 0)
        --m_posicao;
    return m_resultado.empty() ? QString() : m_resultado[size_t(m_posicao)].descricao;
}

std::optional<int> TConsultaDescDEF::Codigo(int linha) const
{
    const QString texto = linha >= 0 && linha < int(Linhas.size()) ? Linhas[size_t(linha)].codigo : QString();
    bool ok = false;
    const int codigo = texto.trimmed().toInt(&ok);
    if (!ok) {
        Prompter::current().error(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
        return std::nullopt;
    }
    return codigo;
}
