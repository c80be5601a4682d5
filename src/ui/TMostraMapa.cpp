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

QString TMostraMapa::CepNoEndereco(const QString &cep)
{
    return cep.left(5) + u'.' + cep.mid(5, 3);
}

QString TMostraMapa::EnderecoMapa() const
{
    QString a = host() + QStringLiteral("/maps?q=BRASIL");
    if (!Cidade.isEmpty())
        a += u';' + Cidade.trimmed() + QStringLiteral(" - ") + Uf;
    if (!Endereco.isEmpty())
        a += u';' + Endereco.trimmed();
    if (!bairro.isEmpty())
        a += u';' + bairro.trimmed();
    if (!CEP.isEmpty())
        a += u';' + CepNoEndereco(CEP);
    return a;
}

QString TMostraMapa::EnderecoRota() const
{
    QString a = host() + QStringLiteral("/maps?f=d&hl=pt-BR&geocode=&time=&date=&ttype=&saddr=");
    if (!CEPO.isEmpty())
        a += CepNoEndereco(CEPO);
    if (!CidadeO.isEmpty())
        a += u',' + CidadeO.trimmed() + u' ' + UfO;
    if (!EnderecoO.isEmpty())
        a += u',' + EnderecoO.trimmed();
    if (!bairro.isEmpty())
        a += u';' + bairro.trimmed();
    a += QStringLiteral(",BRASIL&daddr=");
    if (!CEP.isEmpty())
        a += CepNoEndereco(CEP);
    if (!Cidade.isEmpty())
        a += u',' + Cidade.trimmed() + u' ' + Uf;
    if (!Endereco.isEmpty())
        a += u',' + Endereco.trimmed();
    a += QStringLiteral(",BRASIL&ie=UTF8end");
    return a.replace(u' ', u'+');
}

void TMostraMapa::BtMostraMapClick()
{
    AbreEnderecoNoSistema(EnderecoMapa());
}

void TMostraMapa::BtComoChegarClick()
{
    AbreEnderecoNoSistema(EnderecoRota());
}

void TMostraMapa::PreencheDoRegistro(const QStringList &endereco)
{
    const auto parte = [&endereco](int i) { return i < endereco.size() ? endereco.at(i) : QString(); };
    Numero = parte(1);
    Cidade = parte(3);
    Uf = parte(4);
    CEP = parte(5);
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
