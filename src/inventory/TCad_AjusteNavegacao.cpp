// Moving through the adjustments, the go-to box, the audit box, the names shown beside the
// header's codes and the lists of its drop-downs.

#include "inventory/TCad_Ajuste.h"

#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/Mensagem.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"

NavegacaoDocumento TCad_Ajuste::navegacao()
{
    NavegacaoDocumento nav = Documento::navegacao();
    nav.avisoInicio = QStringLiteral("Você já esta no Primeiro Registro");
    nav.avisoFinal = QStringLiteral("Você já esta no Ultimo Registro");
    return nav;
}

QString TCad_Ajuste::nomeUsuario(qint64 codigo) const
{
    if (codigo <= 0)
        return {};
    Query q(trFatura());
    q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    return q.singleValue().toString().trimmed();
}

QString TCad_Ajuste::TextoAuditoria()
{
    if (AjusteMostrado() == 0)
        return {};
    auto dataHora = [this](const char *campo) {
        const Field &f = Ajuste.fieldByName(QLatin1String(campo));
        return f.isNull() ? QString() : f.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    };
    const QString criador = nomeUsuario(Ajuste.fieldByName("USER1").asLargeInt());
    const qint64 ultimo = Ajuste.fieldByName("USER2").asLargeInt();
    if (ultimo <= 0)
        return QStringLiteral("Responsável pela inclusão:") + criador + u'\r' + QStringLiteral("Data da Inclusão:")
               + dataHora("DATA1");
    return QStringLiteral("Responsável pela inclusão:") + criador + u'\r' + QStringLiteral("Data da Inclusão.:")
           + dataHora("DATA1") + u'\r' + QStringLiteral("Responsável pela Ult. Alteração:") + nomeUsuario(ultimo) + u'\r'
           + QStringLiteral("Data da Alteração:") + dataHora("DATA2");
}

void TCad_Ajuste::Auditoria()
{
    if (Ajuste.state() != Dataset::State::Browse || AjusteMostrado() == 0)
        return;
    Mensagem(TextoAuditoria(), 1);
}

QString TCad_Ajuste::NomeEstoqueAjuste() const
{
    if (!Ajuste.active() || Ajuste.isEmpty())
        return {};
    const qint64 stok = Ajuste.fieldByName("STOK").asLargeInt();
    if (stok <= 0)
        return {};
    Query q(trZelva());
    q.setSql(QStringLiteral("SELECT A_NOME FROM ESTOQUE WHERE ESTOQUE = :ESTOQUE"));
    q.setParam(QStringLiteral("ESTOQUE"), stok);
    return q.singleValue().toString().trimmed().left(100);
}

QString TCad_Ajuste::NomeCCustoAjuste() const
{
    if (!Ajuste.active() || Ajuste.isEmpty())
        return {};
    const qint64 cc = Ajuste.fieldByName("CCUSTO").asLargeInt();
    if (cc <= 0)
        return {};
    Query q(trZelva());
    q.setSql(QStringLiteral("SELECT A_NOME FROM CCUSTO WHERE CCUSTO = :CCUSTO"));
    q.setParam(QStringLiteral("CCUSTO"), cc);
    return q.singleValue().toString().trimmed().left(100);
}

QList<TCad_Ajuste::Opcao> TCad_Ajuste::CentrosDeCusto() const
{
    QList<Opcao> lista;
    Query q(trZelva());
    q.setSql(QStringLiteral("SELECT CCUSTO, A_NOME FROM CCUSTO ORDER BY A_NOME"));
    for (q.open(); !q.eof(); q.next())
        lista.append({q.field(0).asLargeInt(), q.field(1).asString().trimmed()});
    return lista;
}

QList<TCad_Ajuste::Opcao> TCad_Ajuste::Usuarios() const
{
    QList<Opcao> lista;
    Query q(trFatura());
    q.setSql(QStringLiteral("select codigo, a_nome from usuarios\n"
                            "where  ativo = 'S' or ativo is null\n"
                            "order by a_nome"));
    for (q.open(); !q.eof(); q.next())
        lista.append({q.field(0).asLargeInt(), q.field(1).asString().trimmed()});
    return lista;
}
