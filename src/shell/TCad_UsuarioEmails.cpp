/*
 * Builds three messages line by line and sends them through one common path. Each click first
 * takes the current row of the listing through destinoComEmail, which stops the action when there
 * is no address, then adds the company name, the greeting, its own text and the support block.
 * enviaEmail reads the sender's mail account and takes the address from the listing again, so the
 * list must stay on the same row between building and sending.
 */
#include "shell/TCad_Usuario.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/TDados.h"
#include "core/TEmail.h"
#include "data/Query.h"

// The three e-mails to the user chosen in the listing tab, sent with the logged user's own
// mail account and signed with the name of the user shown on the "Cadastro" tab.

namespace {

QString campo(Dataset &ds, const char *nome)
{
    return ds.fieldByName(QLatin1String(nome)).asString();
}

// Only "M" selects the masculine wording; an empty or different value gives the feminine one.
bool masculino(Dataset &destino)
{
    return campo(destino, "SEXO") == u"M";
}

} // namespace

// Built at the first message and kept in m_email, so later messages use the same object. The
// register owns it, and the reference is valid as long as the register lives.
TEmail &TCad_Usuario::email()
{
    if (!m_email)
        m_email = std::make_unique<TEmail>();
    return *m_email;
}

QStringList TCad_Usuario::BlocoSuporte()
{
    return {QStringLiteral("Suporte Zelvaro"),
            QStringLiteral("Canais de Atendimento:"),
            QStringLiteral("Telefone: (31) 3333-0000"),
            QStringLiteral("WhatsApp: (31) 99999-0000"),
            QStringLiteral("Instagram: instagram.com/zelvaro"),
            QStringLiteral("Facebook: facebook.com/zelvaro"),
            QStringLiteral("E-mail: suporte@zelvaro.com.br"),
            QStringLiteral("Site: www.zelvaro.com.br")};
}

QStringList TCad_Usuario::saudacao(Dataset &destino) const
{
    // Reads the current row of the list it is given, so the addressee must already be selected.
    // The result is a one-line list to which the callers append their text.
    return {(masculino(destino) ? QStringLiteral("Prezado Sr. ") : QStringLiteral("Prezada Sra. "))
            + campo(destino, "A_NOME") + QStringLiteral(", ")};
}

void TCad_Usuario::enviaEmail(const QString &assunto, const QStringList &linhas, const QString &concluido)
{
    Dataset &destino = ListaUsuarios();
    Query q(transacao());
    // The account is read afresh at each sending, so a change to the logged user's mail settings
    // counts from the next message on.
    q.setSql(QStringLiteral("SELECT A_NOME, SMTP, SMTPUSERID, SMTPSENHA, EMAIL, PORTAEMAIL, EMAILAUTENTIC, EMAILSSL\n"
                            "FROM USUARIOS\n"
                            "WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), usuarioLogado());
    q.open();
    const auto de = [&q](const char *nome) { return q.fieldByName(QLatin1String(nome)).asString(); };
    // An empty result means that the message did not go, and the closing information is then left
    // out.
    const QString resultado = email().EnviarPorEMailSSL(
        de("SMTP"), de("SMTPUSERID"), q.fieldByName("PORTAEMAIL").asInteger(), assunto, linhas,
        de("EMAIL"), campo(destino, "EMAIL"), de("SMTPSENHA"), QString(), de("EMAILAUTENTIC"), de("EMAILSSL"));
    // TEmail has already said why a message did not go.
    if (!resultado.isEmpty())
        Prompter::current().information(concluido);
}

namespace {

// The addressee must have an address before anything is read or built.
Dataset &destinoComEmail(Dataset &lista)
{
    // The tests run from left to right: the field is read only when the list is open and has a
    // row. An address made of blanks counts as none.
    if (!lista.active() || lista.isEmpty() || campo(lista, "EMAIL").trimmed().isEmpty()) {
        Prompter::current().error(QStringLiteral("Usuário não possue email cadastrado"));
        // Leaves the calling click at once, before the company is read or a message is begun.
        // Callers can therefore use the returned row without testing it again.
        throw SilentAbort();
    }
    return lista;
}

QString razaoSocial(ContextoSistema &ctx)
{
    // Needs the central data module, as ctx.dados is used without a test. The company dataset is
    // opened if need be and left open; with no row the name is empty and the subject simply ends
    // after its fixed part.
    Dataset &empresa = ctx.dados->Empresas();
    if (!empresa.active())
        empresa.open();
    return empresa.isEmpty() ? QString() : campo(empresa, "RAZAOSOCIAL");
}

} // namespace

void TCad_Usuario::BemVindoClick()
{
    Dataset &destino = destinoComEmail(ListaUsuarios());
    const QString razao = razaoSocial(m_ctx);
    QStringList l = saudacao(destino);
    // The signature comes from Usuario, the record on the "Cadastro" tab, while code and nickname
    // come from the addressee's row in the list; the two can be different people.
    l << QString() << QString()
      << QStringLiteral("Manifestamos nossa grande satisfação em tê-lo(a) com integrante de equipe de usuários do "
                        "sistema da empresa ")
             + razao
             + QStringLiteral(". A partir de agora você tem um codigo de usuário e senha ")
             + QStringLiteral("que te darão acesso ao sistema de informações da empresa. ")
      << QString() << QStringLiteral("Seu codigo de Usuário é.: ") + campo(destino, "CODIGO")
      << QStringLiteral("Seu apelido de Usuário é: ") + campo(destino, "APELIDO") << QString()
      << QStringLiteral("Estaremos a sua disposição para dirimir quaisquer dúvidas sobre o funcionamento do sistema e "
                        "seus recursos disponiveis, bem como para liberar todos acessos necessários para melhor "
                        "desempenho de suas tarefas diárias.")
      << QString() << QStringLiteral("*** FAVOR NÃO RETORNAR ESTE EMAIL ***") << QString()
      << QStringLiteral("Atenciosamente,") << QString() << campo(Usuario, "A_NOME") << QStringLiteral("TI.")
      << QString() << QString(73, u'-') << BlocoSuporte();
    enviaEmail(QStringLiteral("Bem vindo - ") + razao, l,
               QStringLiteral("Concluído envio de Envio de E-Mail de boas vindas"));
}

void TCad_Usuario::AcessosClick()
{
    Dataset &destino = destinoComEmail(ListaUsuarios());
    const QString razao = razaoSocial(m_ctx);
    QStringList l = saudacao(destino);
    l << QString()
      << (masculino(destino)
              ? QStringLiteral("Estamos encaminhado um relação com os seus novos acessos, que a partir desta data, o "
                               "Sr. terá direito junto a instituição.")
              : QStringLiteral("Estamos encaminhado um relação com os seus novos acessos, que a partir desta data, o "
                               "Sra. terá direito junto a instituição."))
      << QStringLiteral("Pedimos que desconsidere qualquer e-mail anterior recebido, relacionado ao mesmo assunto.")
      << QString() << QStringLiteral("*** FAVOR NÃO RETORNAR ESTE EMAIL ***") << QString()
      << QStringLiteral("Agradecemos sua Atenção,") << QString() << campo(Usuario, "A_NOME") << QString()
      << QString(58, u'-') << QStringLiteral("Descrição da Rotina                Incluir Alterar Excluir")
      << QString(58, u'-');
    // Closed before its parameter changes, so that the opening runs for the addressee and does not
    // keep the rights of a user read earlier.
    Dataset &direitos = m_ctx.dados->Acesso_Operador();
    direitos.close();
    direitos.setParam(QStringLiteral("CODIGO"), destino.fieldByName("CODIGO").value());
    direitos.open();
    const QString seis(6, u' ');
    // One line per program, laid out under the heading above. With the name filled up to 38
    // characters and one-letter flags, the flags land in columns 40, 47 and 54, below "Incluir",
    // "Alterar" and "Excluir". A change to the heading's spacing or to the six blanks must keep
    // the two in step.
    for (direitos.first(); !direitos.eof(); direitos.next())
        l << CompletaDireita(campo(direitos, "PROGRAMA"), 38) + u' ' + campo(direitos, "INCLUIR") + seis
                 + campo(direitos, "ALTERAR") + seis + campo(direitos, "EXCLUIR");
    l << QString(73, u'-') << BlocoSuporte();
    enviaEmail(QStringLiteral("Seus novos acessos do programa ") + razao, l,
               QStringLiteral("Concluído envio de Envio de E-Mail de acessos"));
}

void TCad_Usuario::AdvertenciaClick()
{
    Dataset &destino = destinoComEmail(ListaUsuarios());
    const QString razao = razaoSocial(m_ctx);
    // The fact quoted is the row selected in Erros, which follows the user chosen in the list.
    // With the errors closed or empty the text stays blank and the message is still built.
    const QString fato = Erros.active() && !Erros.isEmpty() ? campo(Erros, "ACONTECIDO") : QString();
    QStringList l = saudacao(destino);
    // The whole sentence is chosen by sex, because the Portuguese article and title change
    // together.
    l << QString()
      << (masculino(destino) ? QStringLiteral("Estamos encaminhado ao conhecimento do Sr., que foi registrado por esta "
                                              "instituição o seguinte fato:")
                             : QStringLiteral("Estamos encaminhado ao conhecimento da Sra., que foi registrado por "
                                              "esta instituição o seguinte fato:"))
      << QString() << fato << QString()
      << QStringLiteral("Estamos convictos de que esse fato não irá se repetir no futuro.") << QString()
      << QStringLiteral("*** FAVOR NÃO RETORNAR ESTE EMAIL ***") << QString()
      << QStringLiteral("Agradecemos sua Atenção,") << QString() << campo(Usuario, "A_NOME") << QString(58, u'-')
      << BlocoSuporte();
    enviaEmail(QStringLiteral("Notificação do Sistema ") + razao, l,
               QStringLiteral("Concluído envio de Envio de E-Mail de Ocorrência"));
}
