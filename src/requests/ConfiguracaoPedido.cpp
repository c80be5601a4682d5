#include "requests/ConfiguracaoPedido.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/Field.h"

QString IniMain(const ContextoSistema &ctx, bool doUsuario, const char *chave, const QString &padrao)
{
    const IniFile *ini = doUsuario ? ctx.IniUsuario() : ctx.IniConfig();
    if (!ini)
        return padrao;
    return ini->readString(QStringLiteral("main"), QLatin1String(chave), padrao).trimmed();
}

bool AtendimentoVisivelNaEstacao(const ContextoSistema &ctx)
{
    return IniMain(ctx, false, "semprontuario", QStringLiteral("0")) == u"0"
           && IniMain(ctx, true, "semprontuario", QStringLiteral("0")) == u"0";
}

QString TipoEmpresaAtual(TDados &dados)
{
    Dataset &empresa = dados.Empresas();
    if (!empresa.active() || empresa.isEmpty())
        return {};
    const Field *f = empresa.findField(QStringLiteral("TIPOEMPRESA"));
    return f && !f->isNull() ? f->asString().trimmed() : QString();
}
