// What may still change on a request: once dispensed, or (for another user than the last one
// to change it) authorised, or printed where printed requests are locked, the header, its items
// and its kits refuse edits, inserts and deletes, whoever asks.

#include "requests/TCad_PV.h"

#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/CabecalhoGuardado.h"

namespace {

using Kind = Prompter::Kind;
using Parte = ParteDocumento;
using Acao = AcaoDocumento;

} // namespace

// Names the header row and the columns the guards read back from the database. Apart from the key,
// each column EstadoDe asks for must be listed here: one left out would reach it as an empty
// QVariant, and the rule built on it would see no value.
const CabecalhoGuardado &TCad_PV::PedidoGuardado()
{
    static const CabecalhoGuardado c{
        QStringLiteral("PV1"),
        QStringLiteral("NUMERO"),
        {QStringLiteral("NOTASAIDA"), QStringLiteral("A_CODIGO1"), QStringLiteral("ASS_GERENTE"), QStringLiteral("IMPRESSO"),
         QStringLiteral("ESTOQUE"), QStringLiteral("CODIGOINT"), QStringLiteral("TRATAMENTO")},
        QStringLiteral("Pedido nº %1 foi excluído em outra estação.\rImpossível alterar."),
        QStringLiteral("Pedido em uso em outra estação.\rTente novamente em instantes.")};
    return c;
}

// Builds the state through a getter, so the same conversion serves the live fields of PV1 and a
// row read from the database, and the guards can judge either one alike.
TCad_PV::EstadoPV TCad_PV::EstadoDe(const std::function<QVariant(const char *)> &valor)
{
    EstadoPV e;
    auto inteiro = [&valor](const char *nome) { return Convert::toInt64(valor(nome)); };
    e.numero = inteiro("NUMERO");
    e.notaSaida = inteiro("NOTASAIDA");
    e.ultimoUsuario = int(inteiro("A_CODIGO1"));
    e.autorizador = int(inteiro("ASS_GERENTE"));
    e.impresso = Convert::toString(valor("IMPRESSO")).trimmed() == u"S";
    e.estoque = int(inteiro("ESTOQUE"));
    e.atendimento = inteiro("CODIGOINT");
    e.tratamento = int(inteiro("TRATAMENTO"));
    return e;
}

// Gives the guards the state to judge, taken from the stored row or from the screen according to
// the state of PV1. With no current request it returns a default state.
TCad_PV::EstadoPV TCad_PV::Estado()
{
    if (!PV1.active() || PV1.isEmpty())
        return {};
    // A stored request is judged as stored now: another workstation may have printed,
    // authorised, dispensed or deleted it since this screen read it.
    if (PV1.state() == Dataset::State::Browse) {
        const QVariantMap m = LeCabecalhoGuardado(PV1.transaction(), PedidoGuardado(),
                                                  Convert::toInt64(PV1.fieldByName("NUMERO").value()), false);
        return EstadoDe([&m](const char *nome) { return m.value(QString::fromLatin1(nome)); });
    }
    // While the header is being inserted or edited, the typed values exist only in the dataset, so
    // they are judged instead of the stored row.
    return EstadoDe([this](const char *nome) { return PV1.fieldByName(QLatin1String(nome)).value(); });
}

// The column name goes into the SQL text as it is, since a column cannot be a parameter; pass only
// fixed names from the code, as the callers here do. User 0 gives an empty name without a query.
QString TCad_PV::nomeUsuario(int codigo, const char *coluna)
{
    if (codigo == 0)
        return {};
    Query q(transFatura());
    q.setSql(QStringLiteral("SELECT %1 FROM USUARIOS WHERE CODIGO = :CODIGO").arg(QLatin1String(coluna)));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    return q.singleValue().toString().trimmed();
}

// The rules shared by header, items and kits, in an order that matters: a dispensed request is
// refused before any question is asked, and an authorised one before its other user is asked to
// confirm. It can open a dialog, so code that runs while a record is being written must not reach
// that question.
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
        // Declining is the user's own choice, so it ends the action silently instead of returning
        // a refusal with a message.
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

// Installs two layers. The first judges a change as it begins and may ask the user to confirm; the
// second judges it again as it is written, against the stored header, and asks nothing.
void TCad_PV::instalaGuardas()
{
    auto comum = [this](const EstadoPV &e) { return guardaComum(e); };
    // Inserting a header gets no common guard, as there is no earlier request to protect. Lines
    // and kits get it for inserts too, because adding one changes an existing request.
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
    // A function and not a value: the state is taken afresh each time a guard runs, not once at
    // installation.
    auto estado = [this] { return Estado(); };
    m_guardas.instala(Parte::Cabecalho, PV1, this, estado);
    // And once more where the header is written, on the request as stored and claimed there: an
    // edit begun, or a delete confirmed, before another workstation dispensed, authorised or
    // printed it writes nothing over that. The author's question was asked as the edit began.
    InstalaGuardaDoCabecalho(this, {.cabecalho = PV1,
                                    .guardado = PedidoGuardado(),
                                    .julga = [this](Acao, const QVariantMap &cabecalho) -> std::optional<Recusa> {
                                        const EstadoPV e = EstadoDe([&cabecalho](const char *nome) {
                                            return cabecalho.value(QString::fromLatin1(nome));
                                        });
                                        // Called here only for its message. With notaSaida filled,
                                        // guardaComum returns at its first test and never gets to
                                        // the confirmation question.
                                        if (e.notaSaida != 0)
                                            return guardaComum(e);
                                        // Repeats the test of guardaComum instead of calling it,
                                        // since for another user that call would ask the question
                                        // again in the middle of the write. The last user to
                                        // change the request still passes.
                                        if (e.autorizador > 0 && e.ultimoUsuario != usuario())
                                            return Recusa(Kind::Warning,
                                                          QStringLiteral("Pedido já Assinado Digitalmente Impossível "
                                                                         "Editar. Se necessário realizar outro pedido"));
                                        if (e.impresso && NaoModificaPedImpresso == u"S")
                                            return Recusa(Kind::Warning, QStringLiteral("Pedido já Impresso. Se "
                                                                                        "necessário realizar outro "
                                                                                        "pedido"));
                                        return std::nullopt;
                                    }});
    m_guardas.instala(Parte::Linha, PV2, this, estado);
    m_guardas.instala(Parte::Detalhe, PV3, this, estado);

    // Inside each line's and kit line's unit of work, on the request as stored and claimed there
    // (the one the line names): the facts another workstation may have changed since. The
    // author's question was asked as the change began, and is not asked twice.
    for (Dataset *linhas : {&PV2, &PV3}) {
        // Tells items from kits by the dataset's address. The lambda captures it by value because
        // it outlives this loop turn.
        const bool itens = linhas == &PV2;
        InstalaGuardaDasLinhas(
            this, {.cabecalho = PV1,
                   .linhas = *linhas,
                   .campoDaLinha = QStringLiteral("NUMERO"),
                   .guardado = PedidoGuardado(),
                   .julga = [this, itens](Acao acao, const QVariantMap &cabecalho, Dataset &) -> std::optional<Recusa> {
                       const EstadoPV e = EstadoDe([&cabecalho](const char *nome) {
                           return cabecalho.value(QString::fromLatin1(nome));
                       });
                       if (e.notaSaida != 0)
                           return guardaComum(e);
                       // A printed request refuses new and edited items whatever
                       // NaoModificaPedImpresso says. Deleting an item, and any change to a kit,
                       // depend on that setting in the next test.
                       if (itens && acao != Acao::Excluir && e.impresso)
                           return Recusa(Kind::Warning,
                                         QStringLiteral("Não é possivel fazer edição com a solicitação travada."));
                       if (e.impresso && NaoModificaPedImpresso == u"S")
                           return Recusa(Kind::Warning,
                                         QStringLiteral("Pedido já Impresso. Se necessário realizar outro pedido"));
                       // Repeats the insert guard on the stored header, to catch an authorisation
                       // given after the item was begun. Kits and other changes to items are not
                       // held back by this test.
                       if (acao == Acao::Incluir && itens && e.autorizador > 0)
                           return Recusa(Kind::Warning, QStringLiteral("Pedido já Autorizado, não é permitido Alterar. "
                                                                       "Se necessário realizar outro pedido"));
                       return std::nullopt;
                   },
                   .oQue = itens ? QStringLiteral("Item") : QStringLiteral("Kit"),
                   .aoComecar = false});
    }
}
