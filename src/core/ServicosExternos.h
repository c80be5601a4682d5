#pragma once

#include "core/LeitorDigital.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

class Transaction;

// The library's routines that reach outside the program: one e-mail through SMTP, a password
// checked against the company's directory, the fingerprint reader and a street map in the
// web browser. All block the calling thread while they work.

// Sends one message; shows "Email enviado com sucesso!" when the server took it. Failures
// (no host, no subject, an attachment that is not there, the connection, TLS, the login or the
// server refusing the message) throw DataError with their text, and nothing is reported as
// sent. `Porta` 0 or less means 25; `Anexo` is one file or empty; `Autentica` and `SSL` are
// "S" (exactly) to log in and to use TLS from the first byte. Without `SSL` the connection
// turns to TLS by STARTTLS when the server offers it; a login is never sent in clear. The
// server's certificate is verified against the system's store.
void EnviarPorEMailSSL(const QString &Host, const QString &Usuario, int Porta, const QString &Assunto,
                       const QStringList &Mensagem, const QString &Remetente, const QString &Destinatarios,
                       const QString &Senha, const QString &Anexo, const QString &Autentica, const QString &SSL);

// True when the directory server `Dominio` (a host name, optionally ":port", or an "ldap://"
// or "ldaps://" address) accepts the user and password in an LDAP simple bind. The password
// travels only inside TLS: port 636 and "ldaps://" are TLS from the first byte, anything else
// is turned to TLS with StartTLS, and the server's certificate and name are verified against
// the system's store (where the hospital installs its internal CA; LDAPTLS_CACERT names
// another file). A password of blanks answers false without asking the directory (an LDAP
// bind without password would pass as anonymous). A refused bind, a server without TLS or
// with a certificate that fails, an unreachable server or one that does not answer in 5
// seconds answer false; a server name that cannot be made into an LDAP address throws
// DataError.
bool AutenticaLDAP(const QString &Dominio, const QString &Usuario, const QString &Senha);

// Opens the map search page for the address when the city is one the map service covers;
// otherwise shows the error "Cidade ainda não Disponível".
void AbreMapaEndereco(const QString &Endereco, const QString &Cidade, const QString &UF);

// The map service's search page, without its query.
inline constexpr QStringView EnderecoServicoMapas = u"https://mapas.tarnisco.com.br/mapas/busca.asp";

// The street-map service of the map frame: config.ini [mapas] `servidor` (scheme and host,
// without a trailing "/"), else ServidorMapasPadrao.
inline constexpr QStringView ServidorMapasPadrao = u"https://www.google.com";
QString ServidorMapas();

// How addresses are opened in the system's browser or mail program: QtCore cannot, so the
// program installs an opener from its window layer. Until one is installed an address is only
// kept in EnderecosAbertos().
void DefineAbridorEnderecos(std::function<void(const QString &)> abridor);
void AbreEnderecoNoSistema(const QString &endereco);
QStringList EnderecosAbertos();

// One stored fingerprint template and its user.
struct DigitalGuardada {
    int codigo = 0;
    QByteArray modelo;
};

// Every template of USUARIOS_DIGITAL (main database), in the order of FINGERID; rows without
// a readable template are left out.
std::vector<DigitalGuardada> LeDigitaisGuardadas(Transaction &tr);

// Reads one finger with an open reader: the code of the user whose template it matches, 0
// when it matches none, nothing when the finger could not be read.
std::optional<int> IdentificaDigital(LeitorDigital &leitor, const std::vector<DigitalGuardada> &digitais);

// Appends the USUARIOS_DIGITAL row of a template just enrolled for user `codigo` (the user
// code as USERID, the template in base64); the caller commits.
void GravaDigital(Transaction &tr, int codigo, const LeitorDigital::Cadastro &cadastro);

// Reads a finger on the installed reader and returns the code of the user it belongs to
// among the stored templates, 0 when none (or no finger could be read). An empty `codigo`
// shows "Informar usuario" and returns 0. `tabela` is not used.
int CadastraDigital(const QString &codigo, const QString &tabela);
