// Moving through the return notes of every stock, the go-to boxes by number and by request, and
// the header's audit box.

#include "requests/TCad_Devolve.h"

#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "documento/CongelaDatasets.h"

namespace {

// Handed to the shared navigation by navegacao, for the two ends of the notes.
const QString inicioArquivo = QStringLiteral("Atenção você Já esta no Inicio do Arquivo");
const QString finalArquivo = QStringLiteral("Atenção você Já esta no Final do Arquivo");

} // namespace

// MAX over no rows gives null, so a stock without notes yields 0. Only the running stock is looked
// at here, although the navigation itself covers them all.
qint64 TCad_Devolve::UltimaDoEstoque()
{
    return numeroDaConsulta(QStringLiteral("SELECT MAX(NUMERO) FROM DEV1 WHERE STOK = :STOK"),
                            {{QStringLiteral("STOK"), Estoque}})
        .value_or(0);
}

// Both datasets stay frozen until the method returns, so header and lines change together.
void TCad_Devolve::VaiParaUltimo()
{
    CongelaDatasets c({&DEV1, &DEV2});
    abre(UltimaDoEstoque());
}

// Starts from the settings of Documento and replaces only the two window sizes and the two
// notices; the rest stays as inherited.
NavegacaoDocumento TCad_Devolve::navegacao()
{
    NavegacaoDocumento nav = Documento::navegacao();
    nav.janelaAnterior = 1000;
    nav.janelaUltimo = 1000;
    nav.avisoInicio = inicioArquivo;
    nav.avisoFinal = finalArquivo;
    return nav;
}

// The query passed in must take the typed number as :NUMERO and return the number of a note. A
// cancelled box, or text that gives no positive number, leaves the screen where it is. A query
// without a match goes on to IrPara as 0.
void TCad_Devolve::vaiPara(const QString &sql)
{
    QString valor;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), valor))
        return;
    const auto n = NumeroDigitado(TiraCaracteresEspeciais(valor));
    if (!n || *n <= 0)
        return;
    IrPara(numeroDaConsulta(sql, {{QStringLiteral("NUMERO"), *n}}).value_or(0));
}

void TCad_Devolve::BuscaPeloPedido()
{
    // Several notes may carry the same request, and MAX picks the highest number. :NUMERO is the
    // request here, because vaiPara binds the typed value under that name.
    vaiPara(QStringLiteral("SELECT MAX(NUMERO) FROM DEV1 WHERE PEDIDO = :NUMERO"));
}

// ---------------------------------------------------------------- audit

QString TCad_Devolve::nomeUsuario(int codigo)
{
    // Code 0 means no user, so the query is spared and the name is blank.
    if (codigo == 0)
        return {};
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    return q.singleValue().toString().trimmed();
}

QString TCad_Devolve::TextoAuditoria()
{
    if (!DEV1.active() || DEV1.isEmpty())
        return {};
    auto quando = [this](const char *campo) {
        const Field &f = DEV1.fieldByName(QLatin1String(campo));
        return f.isNull() ? QString() : f.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    };
    const int criador = int(InteiroDoCampo(DEV1.fieldByName("CODIGO")));
    const int ultimo = int(InteiroDoCampo(DEV1.fieldByName("A_CODIGO1")));
    const int assinante = int(InteiroDoCampo(DEV1.fieldByName("ASSINATURA1")));
    const QString quem = nomeUsuario(criador);
    const QString assinou = nomeUsuario(assinante);
    // With a creator the text also tells of the last change. Without one it is shorter, and
    // ASSINATURA1 is presented as the person who delivered the products instead of the one who
    // received the request.
    if (criador != 0)
        return QStringLiteral("Responsável pela inclusão:") + quem + QStringLiteral(".\rData da Inclusão.:")
               + quando("DATA1") + QStringLiteral(".\rResponsável pela Ultima Alteração:") + nomeUsuario(ultimo)
               + QStringLiteral(".\rData da Alteração:") + quando("DATA2")
               + QStringLiteral(".\rResponsável por Receber o Pedido:") + assinou
               + QStringLiteral(".\rData do Recebimento:") + quando("DATA3");
    return QStringLiteral("Responsável pela inclusão:") + quem + QStringLiteral(".\rData da Inclusão:") + quando("DATA1")
           + QStringLiteral(".\rResponsável por Entregar os Produtos:") + assinou
           + QStringLiteral(".\rData do Recebimento:") + quando("DATA3");
}

void TCad_Devolve::Auditoria()
{
    // Nothing is shown while the note is being edited, so the box tells only of a note at rest.
    if (DEV1.state() != Dataset::State::Browse || DEV1.isEmpty())
        return;
    Prompter::current().information(TextoAuditoria());
}
