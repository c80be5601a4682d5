// What may still change on a request: once dispensed, or (for another user than the last one
// to change it) authorised, or printed where printed requests are locked, the header, its items
// and its kits refuse edits, inserts and deletes, whoever asks.

#include "requests/TCad_PV.h"

#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"

namespace {

using Kind = Prompter::Kind;
using Parte = ParteDocumento;
using Acao = AcaoDocumento;

} // namespace

TCad_PV::EstadoPV TCad_PV::Estado()
{
    EstadoPV e;
    if (!PV1.active() || PV1.isEmpty())
        return e;
    auto campo = [this](const char *nome) -> const Field & { return PV1.fieldByName(QLatin1String(nome)); };
    e.numero = campo("NUMERO").asLargeInt();
    e.notaSaida = campo("NOTASAIDA").asLargeInt();
    e.ultimoUsuario = int(campo("A_CODIGO1").asLargeInt());
    e.autorizador = int(campo("ASS_GERENTE").asLargeInt());
    e.impresso = campo("IMPRESSO").asString().trimmed() == u"S";
    e.estoque = int(campo("ESTOQUE").asLargeInt());
    e.atendimento = campo("CODIGOINT").asLargeInt();
    e.tratamento = int(campo("TRATAMENTO").asLargeInt());
    return e;
}

QString TCad_PV::nomeUsuario(int codigo, const char *coluna)
{
    if (codigo == 0)
        return {};
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT %1 FROM USUARIOS WHERE CODIGO = :CODIGO").arg(QLatin1String(coluna)));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    return q.singleValue().toString().trimmed();
}

std::optional<Recusa> TCad_PV::guardaComum(const EstadoPV &e)
{
    if (e.notaSaida != 0)
        return Recusa(Kind::Warning, QStringLiteral("Pedido já Dispensado conf. nota de Saida do Estoque\rnúmero: ")
                                         + QString::number(e.notaSaida)
                                         + QStringLiteral(" . Não pode ser Alterado/Excluido"));
    if (e.ultimoUsuario != usuario()) {
        if (e.autorizador > 0)
            return Recusa(Kind::Warning, QStringLiteral("Pedido já Assinado Digitalmente Impossível Editar. Se "
                                                        "necessário realizar outro pedido"));
        const QString pergunta = QStringLiteral("Atenção! Esse pedido não foi feito por você ")
                                 + nomeUsuario(usuario(), "APELIDO") + u'\r'
                                 + QStringLiteral("Esse pedido foi feito pelo usuário ") + nomeUsuario(e.ultimoUsuario)
                                 + u'\r' + QStringLiteral("Deseja Realmente Alterar esse Pedido?");
        if (Prompter::current().message(Kind::Confirmation, pergunta, Prompter::Ok | Prompter::Cancel)
            != Prompter::mrOk)
            throw SilentAbort();
        if (alterarpedido() == u"S")
            return Recusa(Kind::Warning, QStringLiteral("Caso deseje incluir novo pedido click no Botão Incluir"));
    }
    if (e.estoque <= 0)
        return Recusa(Kind::Warning, QStringLiteral("Favor informa o Estoque"));
    if (auto r = recusaTratamento(e, true))
        return r;
    if (e.impresso && NaoModificaPedImpresso == u"S")
        return Recusa(Kind::Warning, QStringLiteral("Pedido já Impresso. Se necessário realizar outro pedido"));
    return std::nullopt;
}

void TCad_PV::instalaGuardas()
{
    auto comum = [this](const EstadoPV &e) { return guardaComum(e); };
    m_guardas.de(Parte::Cabecalho, Acao::Editar).add(comum);
    m_guardas.de(Parte::Cabecalho, Acao::Excluir).add(comum);
    for (Parte p : {Parte::Linha, Parte::Detalhe})
        for (Acao a : {Acao::Incluir, Acao::Editar, Acao::Excluir})
            m_guardas.de(p, a).add(comum);
    // An authorised request takes no new item, whoever wrote it.
    m_guardas.de(Parte::Linha, Acao::Incluir).add([](const EstadoPV &e) -> std::optional<Recusa> {
        if (e.autorizador > 0)
            return Recusa(Kind::Warning, QStringLiteral("Pedido já Autorizado, não é permitido Alterar. Se necessário "
                                                        "realizar outro pedido"));
        return std::nullopt;
    });
    auto estado = [this] { return Estado(); };
    m_guardas.instala(Parte::Cabecalho, PV1, this, estado);
    m_guardas.instala(Parte::Linha, PV2, this, estado);
    m_guardas.instala(Parte::Detalhe, PV3, this, estado);
}
