/*
 * Feeds an incremental name lookup over DEF. Typing restarts a tick count, the timer runs the
 * search once the count is due, and consulta loads the rows into m_resultado and copies them to
 * the visible Linhas. Desce and Sobe walk m_resultado, while Codigo reads the code from Linhas.
 */
#include "registers/TConsultaDescDEF.h"

#include "base/Prompter.h"
#include "ui/BuscaIncremental.h"

TConsultaDescDEF::TConsultaDescDEF(Transaction &tr, QObject *parent) : ConsultaIncremental(tr, IntervaloTimer, parent) {}

void TConsultaDescDEF::consulta(const QString &condicao, const QString &texto)
{
    Query1.close();
    Query1.setSelectSql(QStringLiteral("SELECT FIRST 15 CODIGO, DESCRICAO, FABRICANTE\nFROM DEF\n") + condicao
                        + QStringLiteral("\nORDER BY DESCRICAO\nASC"));
    // The opening list passes a null text because its condition has no :TEXTO to fill.
    if (!texto.isNull())
        Query1.setParam(QStringLiteral("TEXTO"), texto);
    Query1.open();
    m_resultado.clear();
    for (Query1.first(); !Query1.eof(); Query1.next())
        m_resultado.push_back({Query1.fieldByName("DESCRICAO").asString().trimmed(),
                               Query1.fieldByName("CODIGO").asString(),
                               Query1.fieldByName("FABRICANTE").asString().trimmed()});
    Query1.close();
    m_posicao = 0;
    for (size_t i = 0; i < m_resultado.size() && i < Linhas.size(); ++i)
        Linhas[i] = m_resultado[i];
}

void TConsultaDescDEF::FormCreate()
{
    // consulta fills only slots that already exist, so Linhas needs its full size before the call;
    // the resize then drops the slots left without a row.
    Linhas.assign(Maximo, {});
    consulta(QStringLiteral("WHERE DESCRICAO>='A'"), QString());
    Linhas.resize(m_resultado.size());
}

void TConsultaDescDEF::FormActivate()
{
    ContaTicks = 0;
    BuscaAlterada = false;
    m_texto.clear();
}

void TConsultaDescDEF::w_BuscaChange(const QString &texto)
{
    m_texto = texto;
    ContaTicks = 0;
    BuscaAlterada = true;
}

void TConsultaDescDEF::w_BuscaKeyPress(bool enter)
{
    // Enter puts the count at its threshold so the search need not wait out the pause; another key
    // starts the wait again.
    ContaTicks = enter ? TicksAteBuscar : 0;
}

bool TConsultaDescDEF::Timer1Timer(const QString &texto)
{
    m_texto = texto;
    if (!TickDaBusca(ContaTicks, TicksAteBuscar, BuscaAlterada, texto))
        return false;
    ExecutaBusca(ContaTicks, BuscaAlterada, nullptr, [&] { Busca(texto); });
    // Sent after the search, so that listeners find the new rows already in place.
    emit buscou();
    return true;
}

void TConsultaDescDEF::Busca(const QString &texto)
{
    // The text is a value: quotes in it are searched for, not run.
    QString t = texto;
    while (t.endsWith(u' '))
        t.chop(1);
    // The comparison gives a starting point, not a filter: "dip" lists up to 15 names in order
    // from "DIP" onwards, including names that do not begin with it.
    consulta(QStringLiteral("WHERE DESCRICAO >= upper(:TEXTO)"), t);
}

QString TConsultaDescDEF::Desce()
{
    // Stops at the last row: with 3 rows and position 2, 3 < 3 fails and the same name is returned
    // again.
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
    // A line out of range gives an empty text, which fails the conversion below and ends in the
    // same error message as a malformed code.
    const QString texto = linha >= 0 && linha < int(Linhas.size()) ? Linhas[size_t(linha)].codigo : QString();
    bool ok = false;
    const int codigo = texto.trimmed().toInt(&ok);
    if (!ok) {
        Prompter::current().error(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
        return std::nullopt;
    }
    return codigo;
}
