/*
 * Turns a destination and an origin address into map and route pages and opens them.
 * PreencheDoRegistro fills both address sets; a button click then builds the text address from the
 * fields as they stand, makes it a QUrl and passes it to `abre`, or to the system when `abre` is
 * empty. Nothing is cached, so the fields must be filled before a click, and a later change shows
 * at the next one.
 */
#include "ui/TMostraMapa.h"

#include "core/ContextoSistema.h"
#include "core/ServicosExternos.h"
#include "core/TDados.h"
#include "data/Dataset.h"

QString TMostraMapa::host() const
{
    QString h = servidor.isEmpty() ? ServidorMapas() : servidor;
    while (h.endsWith(u'/'))
        h.chop(1);
    return h;
}

namespace {

// A typed part of the address, without its outer blanks, that cannot end the query early.
QString parte(const QString &texto)
{
    QString r;
    for (const QChar c : texto.trimmed()) {
        switch (c.unicode()) {
        case u'%': r += QStringLiteral("%25"); break;
        case u'#': r += QStringLiteral("%23"); break;
        case u'&': r += QStringLiteral("%26"); break;
        case u'+': r += QStringLiteral("%2B"); break;
        default: r += c;
        }
    }
    return r;
}

} // namespace

QString TMostraMapa::CepNoEndereco(const QString &cep)
{
    // Cuts by position without checking: "40000-000" would give "40000.-00", and a code of three
    // digits just gains a dot at its end.
    return cep.left(5) + u'.' + cep.mid(5, 3);
}

QString TMostraMapa::EnderecoMapa() const
{
    // Empty parts leave no separator behind: Cidade "SALVADOR", Uf "BA" and nothing else gives
    // "q=BRASIL;SALVADOR - BA". The state is written only along with a city.
    QString a = host() + QStringLiteral("/maps?q=BRASIL");
    if (!Cidade.isEmpty())
        a += u';' + parte(Cidade) + QStringLiteral(" - ") + parte(Uf);
    if (!Endereco.isEmpty())
        a += u';' + parte(Endereco);
    if (!bairro.isEmpty())
        a += u';' + parte(bairro);
    if (!CEP.isEmpty())
        a += u';' + parte(CepNoEndereco(CEP));
    return a;
}

QString TMostraMapa::EnderecoRota() const
{
    QString a = host() + QStringLiteral("/maps?f=d&hl=pt-BR&geocode=&time=&date=&ttype=&saddr=");
    if (!CEPO.isEmpty())
        a += parte(CepNoEndereco(CEPO));
    if (!CidadeO.isEmpty())
        a += u',' + parte(CidadeO) + u' ' + parte(UfO);
    if (!EnderecoO.isEmpty())
        a += u',' + parte(EnderecoO);
    if (!bairro.isEmpty())
        a += u';' + parte(bairro);
    a += QStringLiteral(",BRASIL&daddr=");
    if (!CEP.isEmpty())
        a += parte(CepNoEndereco(CEP));
    if (!Cidade.isEmpty())
        a += u',' + parte(Cidade) + u' ' + parte(Uf);
    if (!Endereco.isEmpty())
        a += u',' + parte(Endereco);
    a += QStringLiteral(",BRASIL&ie=UTF8end");
    // Runs last, over the whole text: a "+" typed by the user is already "%2B" by then, so it
    // stays distinct from a blank.
    return a.replace(u' ', u'+');
}

QUrl TMostraMapa::UrlMapa() const
{
    // TolerantMode encodes the blanks and accents left in the text and keeps the percent codes
    // that parte() wrote.
    return QUrl(EnderecoMapa(), QUrl::TolerantMode);
}

QUrl TMostraMapa::UrlRota() const
{
    return QUrl(EnderecoRota(), QUrl::TolerantMode);
}

void TMostraMapa::BtMostraMapClick()
{
    if (abre)
        abre(UrlMapa());
    else
        AbreEnderecoNoSistema(UrlMapa().toString(QUrl::FullyEncoded));
}

void TMostraMapa::BtComoChegarClick()
{
    if (abre)
        abre(UrlRota());
    else
        AbreEnderecoNoSistema(UrlRota().toString(QUrl::FullyEncoded));
}

void TMostraMapa::PreencheDoRegistro(const QStringList &endereco)
{
    // A list shorter than six items leaves the remaining fields empty instead of reading past its
    // end.
    const auto item = [&endereco](int i) { return i < endereco.size() ? endereco.at(i) : QString(); };
    Endereco = item(0);
    Numero = item(1);
    bairro = item(2);
    Cidade = item(3);
    Uf = item(4);
    CEP = item(5);
    // Without a context, its data or an open company table, the origin fields keep what they held;
    // the destination is already set.
    if (!ContextoSistema::existe() || !ContextoSistema::atual().dados)
        return;
    Dataset &empresas = ContextoSistema::atual().dados->Empresas();
    if (!empresas.active())
        return;
    const auto coluna = [&empresas](const char *nome) {
        const Field *f = empresas.findField(QLatin1String(nome));
        return f ? f->asString() : QString();
    };
    UfO = coluna("UF");
    CEPO = coluna("CEP");
    CidadeO = coluna("CIDADE");
    EnderecoO = coluna("ENDERECO");
}
