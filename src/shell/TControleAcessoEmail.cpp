/*
 * Composes and sends the message that tells the chosen user which programs he may use. EnviarEmail
 * takes his address from the current row of Usuarios, reads the sending account, has LinhasEmail
 * build the text and passes everything to TEmail. LinhasEmail depends on the same current row and
 * on Acesso_Operador, so a user must have been chosen and his rights loaded before either method
 * runs.
 */
#include "shell/TControleAcesso.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/TDados.h"
#include "core/TEmail.h"
#include "data/Query.h"

namespace {

// Prefers the company row the running program already has open. Without a context, or with that
// dataset closed or empty, it asks the database for the company with the lowest CODIGO.
QString razaoSocial(Transaction &tr)
{
    if (ContextoSistema::existe() && ContextoSistema::atual().dados) {
        Dataset &empresas = ContextoSistema::atual().dados->Empresas();
        if (empresas.active() && !empresas.isEmpty())
            return empresas.fieldByName("RAZAOSOCIAL").asString();
    }
    Query q(tr);
    q.setSql(QStringLiteral("SELECT FIRST 1 RAZAOSOCIAL FROM EMPRESAS ORDER BY CODIGO"));
    return q.singleValue().toString();
}

QString nomeDoUsuario(Transaction &tr, int codigo)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    return q.singleValue().toString();
}

} // namespace

QStringList TControleAcesso::LinhasEmail()
{
    // Every value other than "M", an empty one included, gets the feminine wording.
    const bool masculino = Usuarios.fieldByName("SEXO").asString() == u"M";
    const QString tracos(58, u'-');
    QStringList linhas;
    linhas << (masculino ? QStringLiteral("Prezado Sr. ") : QStringLiteral("Prezada Sra. ")) +
                  Usuarios.fieldByName("A_NOME").asString() + QStringLiteral(", ")
           << QString()
           << QStringLiteral("Estamos encaminhado um relação com os seus novos acessos, que a partir desta data, %1 "
                             "terá direito junto a instituição.")
                  .arg(masculino ? QStringLiteral("o Sr.") : QStringLiteral("o Sra."))
           << QStringLiteral(
                  "Pedimos que desconsidere qualquer e-mail anterior recebido, relacionado ao mesmo assunto.")
           << QString() << QStringLiteral("Agradecemos sua Atenção,") << QString()
           << nomeDoUsuario(m_tr, usuarioLogado()) << QString() << tracos << QStringLiteral("Descrição da Rotina")
           << tracos;
    // Walks the rights with the dataset's own cursor and leaves it past the last row, so the
    // current right is a different one afterwards. Rows that a search has filtered out of
    // Acesso_Operador are not listed.
    for (Acesso_Operador.first(); !Acesso_Operador.eof(); Acesso_Operador.next()) {
        const auto sim = [this](const char *campo) {
            return Acesso_Operador.fieldByName(QString::fromLatin1(campo)).asString() == u"S";
        };
        QString direitos;
        if (sim("INCLUIR"))
            direitos += QStringLiteral("pode incluir,");
        if (sim("ALTERAR"))
            direitos += QStringLiteral("pode alterar,");
        if (sim("EXCLUIR"))
            direitos += QStringLiteral("pode excluir");
        // With INCLUIR and EXCLUIR at "S" and ALTERAR at "N" the text is "pode incluir,pode
        // excluir"; with none of the three at "S" the right still opens the program, which this
        // text says.
        if (direitos.isEmpty())
            direitos = QStringLiteral("Só visualiza registros");
        linhas << CompletaDireita(Acesso_Operador.fieldByName("PROGRAMA").asString(), 38) +
                      QStringLiteral(" -> ") + direitos;
    }
    QString fornecedor, site;
    if (ContextoSistema::existe()) {
        fornecedor = ContextoSistema::atual().NomeEmpresa;
        site = ContextoSistema::atual().sitecoorporativo;
    }
    // The two-argument arg fills both places in one pass, so a "%1" inside the supplier's name
    // would stay as it is. Without a context both values are empty.
    linhas << tracos << QStringLiteral("Sistema desenvolvido por %1 - %2").arg(fornecedor, site);
    return linhas;
}

void TControleAcesso::EnviarEmail()
{
    // Nobody chosen, no address, or no row for user 1 further down: each ends the method without a
    // message and without sending.
    if (m_usuario < 0)
        return;
    const QString para = Usuarios.fieldByName("EMAIL").asString().trimmed();
    if (para.isEmpty())
        return;
    // The mail goes out in the name of the administrator's account.
    Query conta(m_tr);
    conta.setSql(QStringLiteral("SELECT SMTP, SMTPUSERID, SMTPSENHA, EMAIL, PORTAEMAIL, EMAILAUTENTIC, EMAILSSL "
                                "FROM USUARIOS WHERE CODIGO = 1"));
    conta.open();
    if (conta.eof())
        return;
    const QString remetente = conta.value(QStringLiteral("EMAIL")).toString();
    const QStringList linhas = LinhasEmail();
    TEmail email;
    const QString resultado = email.EnviarPorEMailSSL(
        conta.value(QStringLiteral("SMTP")).toString(), conta.value(QStringLiteral("SMTPUSERID")).toString(),
        conta.value(QStringLiteral("PORTAEMAIL")).toInt(),
        QStringLiteral("Seus novos acessos do programa ") + razaoSocial(m_tr), linhas, remetente, para,
        conta.value(QStringLiteral("SMTPSENHA")).toString(), QString(),
        conta.value(QStringLiteral("EMAILAUTENTIC")).toString(), conta.value(QStringLiteral("EMAILSSL")).toString());
    // A failed send has already been explained by the mail module.
    if (resultado.isEmpty())
        return;
    Prompter::current().information(QStringLiteral("Concluído envio de acessos do usuário!\n") + remetente);
}
