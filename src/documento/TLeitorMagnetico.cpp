#include "documento/TLeitorMagnetico.h"

#include "base/Recusa.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "documento/LeiturasCodigoBarras.h"

#include <QDate>
#include <QRegularExpression>

#include <limits>

namespace {

// The hand-off fields are integers: a code beyond their range names nothing the opener holds.
int codigoInteiro(const QString &texto)
{
    const qint64 n = leituras::Numero(texto);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um número válido").arg(texto.trimmed()));
    return int(n);
}

} // namespace

TLeitorMagnetico::TLeitorMagnetico(TDados &dados) : m_dados(dados) {}

void TLeitorMagnetico::limpa()
{
    m_dados.CodigoBarra = 0;
    m_dados.CodigoMM = 0;
    m_dados.CodigoKit = 0;
}

void TLeitorMagnetico::Mostra()
{
    Fechando = false;
    limpa();
}

void TLeitorMagnetico::Repassa()
{
    limpa();
}

bool TLeitorMagnetico::Pendente() const
{
    return m_dados.CodigoMM != 0 || m_dados.CodigoKit != 0;
}

TLeitorMagnetico::Resultado TLeitorMagnetico::Le(const QString &memo)
{
    if (!memo.contains(u'\r') && !memo.contains(u'\n'))
        return Resultado::Incompleta;
    Leitor = memo.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    const double codigoBarra = double(leituras::Numero(Leitor.left(13)));
    const QChar tipo = Leitor.isEmpty() ? QChar() : Leitor.at(0);
    if (tipo == u'1') {
        const int produto = codigoInteiro(Leitor.mid(1, 30));
        m_dados.CodigoBarra = codigoBarra;
        m_dados.CodigoMM = produto;
    } else if (tipo == u'2') {
        const qint64 sequencia = leituras::Numero(Leitor.mid(1, 20));
        Query q(m_dados.sgbd().TransZelva());
        q.setSql(QStringLiteral("SELECT VALIDADE, NUMERO, ENTRADA FROM ENTRA2 WHERE SEQUENCIA = :SEQUENCIA"));
        q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
        q.open();
        if (q.eof()) {
            limpa();
            return Resultado::Lida;
        }
        const QString entrada = q.field(2).asString().trimmed();
        m_dados.CodigoBarra = codigoBarra;
        if (q.field(0).isNull()) {
            Prompter::current().warning(QStringLiteral("Produto sem informar a validade na entrada. Favor corrigir Entrada: ")
                                        + entrada);
            return Resultado::Lida;
        }
        if (q.field(0).asDateTime().date() <= QDate::currentDate()) {
            Prompter::current().warning(QStringLiteral("Produto Vencido. Entrada Cod: ") + entrada);
            return Resultado::Lida;
        }
        m_dados.CodigoMM = int(q.field(1).asLargeInt());
    } else if (tipo == u'4') {
        const int kit = codigoInteiro(Leitor.mid(1, 30));
        m_dados.CodigoBarra = codigoBarra;
        m_dados.CodigoKit = kit;
    } else {
        m_dados.CodigoBarra = codigoBarra;
    }
    return Resultado::Lida;
}
