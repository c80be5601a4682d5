/*
 * Creates a professional's record from the shown user and stores its code in the user's MEDICO
 * field. GerarCadastroProfissionalClick first looks for a professional with the same CPF, then for
 * a group to file the new one under, and stops with a warning if either check fails. Only then
 * does it append to the shared Medicos dataset, post, and write the new key back through
 * poeMedico.
 */
#include "shell/TCad_Usuario.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "data/Query.h"

// "Gerar Cadastro Profissional": the shown user's record in the hospital's professional
// register, linked back through USUARIOS.MEDICO.

QString TCad_Usuario::TipoConselho(const QString &funcao)
{
    // The comparison is case-sensitive and works on prefixes: "ENFERMEIRO" gives COREN,
    // "FISIOTERAPEUTA" gives CREFITO, and anything else, an empty function included, falls through
    // to CRM. The technician needs its full name because it does not begin with ENF.
    if (funcao == u"TECNICO DE ENFERMAGEM" || funcao.startsWith(u"ENF"))
        return QStringLiteral("COREN");
    if (funcao.startsWith(u"FIS"))
        return QStringLiteral("CREFITO");
    return QStringLiteral("CRM");
}

namespace {

// Posts at once, so changes already pending in the user's record are saved together with the code.
void poeMedico(Dataset &usuario, const QVariant &codigo)
{
    if (!usuario.isEditing())
        usuario.edit();
    usuario.fieldByName("MEDICO").setValue(codigo);
    usuario.post();
}

} // namespace

void TCad_Usuario::GerarCadastroProfissionalClick()
{
    if (codigoAtual() == 0)
        return;
    Prompter &p = Prompter::current();
    const auto campo = [this](const char *nome) { return Usuario.fieldByName(QLatin1String(nome)).value(); };
    {
        Query q(transacao());
        q.setSql(QStringLiteral("SELECT first 1 A_MEDICOS\nFROM MEDICOS\nWHERE A_CPF = :CPF"));
        q.setParam(QStringLiteral("CPF"), Usuario.fieldByName("A_CPF").asString());
        q.open();
        if (!q.eof()) {
            // An existing professional is still linked when the user has no code yet; a code
            // already present is not replaced. The warning appears in both cases.
            if (Usuario.fieldByName("MEDICO").asString().trimmed().isEmpty())
                poeMedico(Usuario, q.value(0));
            p.warning(QStringLiteral("Já existe ficha de profissional pare este Usuário.\nImpossível Registrar novamente."));
            return;
        }
    }
    QVariant grupo;
    {
        Query q(transacao());
        q.setSql(QStringLiteral("SELECT first 1 A_GRUPOM\nFROM GRUPOMED\nORDER BY A_GRUPOM"));
        grupo = q.singleValue();
    }
    // Tested before the append, so a missing group leaves no half-filled professional behind.
    if (grupo.isNull()) {
        p.warning(QStringLiteral("Impossível Registrar. Não existe nenhum grupo profissional cadastrado"));
        return;
    }
    Dataset &medicos = m_ctx.dados->Medicos();
    if (!medicos.active())
        medicos.open();
    medicos.append();
    const auto poe = [&medicos](const char *nome, const QVariant &v) {
        medicos.fieldByName(QLatin1String(nome)).setValue(v);
    };
    poe("A_GRUPOM", grupo);
    // These columns have the same name in both tables; the ones whose names differ are copied one
    // by one below.
    for (const char *c : {"A_CPF", "A_NOME", "APELIDO", "CEP", "UF", "CIDADE", "BAIRRO", "ENDERECO", "EMAIL",
                          "NASCIMENTO", "SEXO", "TELEFONE1"})
        poe(c, campo(c));
    poe("TELEFONE3", campo("CELULAR"));
    poe("UFCREMEB", campo("UF"));
    poe("A_CREMEB", campo("MATRICULA"));
    poe("TIPOCONSELHO", TipoConselho(Usuario.fieldByName("FUNCAO").asString()));
    medicos.post();
    // The key the insert gave this professional, not the newest one: another workstation may
    // have registered one meanwhile.
    const QVariant codigo = medicos.postedValue(QStringLiteral("A_MEDICOS"));
    // The link is written only after medicos.post(), when the key exists.
    poeMedico(Usuario, codigo);
    p.warning(QStringLiteral("Profissional nº ") + codigo.toString()
              + QStringLiteral(", registrado com sucesso\nFavor ir ao cadastro profissional completar o cadastro"));
}
