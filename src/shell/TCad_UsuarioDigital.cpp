/*
 * Links the shown user to his fingerprint rows through the Digitais dataset, which is closed,
 * bound to a user code and opened for each use, then closed again. Enrolment captures a template
 * on the reader and appends it as text. The search goes the other way, from a finger to a user
 * code that LocalizaUsuario then shows.
 */
#include "shell/TCad_Usuario.h"

#include "base/Prompter.h"
#include "core/LeitorDigital.h"
#include "core/ServicosExternos.h"

// Fingerprints of the shown user: enrolment on the workstation's reader into
// USUARIOS_DIGITAL, and the Scroll Lock shortcut that finds a user by his finger.

void TCad_Usuario::CadastrarDigitalClick()
{
    const int codigo = codigoAtual();
    // The fingerprint row needs the code of a stored user, so enrolment waits until no insert or
    // edit is open.
    if (codigo == 0 || Usuario.isEditing())
        return;
    Prompter &p = Prompter::current();
    LeitorDigital *leitor = LeitorDigital::atual();
    if (!leitor) {
        p.error(QStringLiteral("Erro ao tentar acessar dispositivo"));
        return;
    }
    Digitais.close();
    Digitais.setParam(QStringLiteral("CODIGO"), codigo);
    Digitais.open();
    if (!leitor->abre())
        p.error(QStringLiteral("Erro ao tentar acessar dispositivo"));
    const LeitorDigital::Cadastro cadastro = leitor->cadastra();
    if (cadastro.modelo.isEmpty())
        p.error(QStringLiteral("Erro de captura"));
    leitor->fecha();
    if (cadastro.modelo.isEmpty()) {
        p.error(QStringLiteral("Erro"));
        Digitais.close();
        return;
    }
    // Stored in the encoding the identification reads back (LeDigitaisGuardadas).
    Digitais.append();
    Digitais.fieldByName("CODIGO").setValue(codigo);
    Digitais.fieldByName("USERID").setValue(QString::number(codigo));
    Digitais.fieldByName("FINGERID").setValue(QString::number(cadastro.dedo));
    Digitais.fieldByName("SAMPLENUMBER").setValue(QStringLiteral("1"));
    // Base64 turns the binary template into plain ASCII, so the Latin-1 conversion loses nothing.
    Digitais.fieldByName("TEXTENCODEFIR").setValue(QString::fromLatin1(cadastro.modelo.toBase64()));
    Digitais.post();
    Digitais.close();
    emit mudou();
}

bool TCad_Usuario::digitalPendente() const
{
    // The code is tested first, so the field is not read when no user is shown.
    return codigoAtual() != 0 && Usuario.fieldByName("DIGITAL1").asString().trimmed().isEmpty();
}

bool TCad_Usuario::temDigital()
{
    const int codigo = codigoAtual();
    if (codigo == 0)
        return false;
    Digitais.close();
    Digitais.setParam(QStringLiteral("CODIGO"), codigo);
    Digitais.open();
    const bool tem = !Digitais.isEmpty();
    Digitais.close();
    return tem;
}

void TCad_Usuario::BuscaPorDigital()
{
    // Moving to another user would disturb an open edit, so the shortcut then does nothing.
    if (LeitorBiometrico.isEmpty() || Usuario.isEditing())
        return;
    const int codigo = CadastraDigital(QStringLiteral("0"), QStringLiteral("USUARIOS"));
    // Zero or less means no user to show, and the current record stays.
    if (codigo > 0)
        LocalizaUsuario(QString::number(codigo));
}
