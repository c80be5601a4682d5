/*
 * Fills the user's address from a postal code and serves the small actions around address, e-mail
 * and photograph. CEPValidate is the entry: it tries enderecoDaBase first and starts the web
 * lookup held by m_cep only when no row is found. Values go into the fields of Usuario and stay
 * unposted. The other actions read the same record and hand the result to the system, except
 * CarregaFoto, which writes to it.
 */
#include "shell/TCad_Usuario.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ConsultaCep.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/FuncoesValidacao.h"
#include "core/HttpCliente.h"
#include "core/ServicosExternos.h"
#include "core/TDadosCEP.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The address from the postal code (the postal-code database, or the main one without it;
// then the outside web service), and the small shell actions around the address, the e-mail
// and the photograph.

namespace {

bool vazio(const Field &f)
{
    return f.asString().trimmed().isEmpty();
}

// A JSON string literal, quotes and escapes included.
QString textoJson(const QString &valor)
{
    // QJsonArray does the escaping: the value is serialized as a one-element array and the two
    // brackets are cut off. For a"b the array text is ["a\"b"], and mid(1, size - 2) leaves
    // "a\"b".
    const QByteArray lista = QJsonDocument(QJsonArray{valor}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(lista.mid(1, lista.size() - 2));
}

} // namespace

// Returns false when there is no database or no row for the code; CEPValidate takes that as the
// signal to ask the web service.
bool TCad_Usuario::enderecoDaBase(const QString &cep, bool novo)
{
    if (!m_ctx.sgbd)
        return false;
    const std::optional<TDadosCEP::Endereco> achado = TDadosCEP(*m_ctx.sgbd).Logradouro(cep);
    if (!achado)
        return false;
    Field &uf = Usuario.fieldByName("UF");
    Field &cidade = Usuario.fieldByName("CIDADE");
    Field &bairro = Usuario.fieldByName("BAIRRO");
    Field &endereco = Usuario.fieldByName("ENDERECO");
    // On a new record UF and CIDADE follow the postal code even if already filled. BAIRRO and
    // ENDERECO are written only when blank, so what the user typed there survives.
    if (novo || vazio(uf))
        uf.setValue(achado->UF);
    // Cut to 20 characters: a city name of 25 loses its last 5.
    if (novo || vazio(cidade))
        cidade.setValue(achado->CIDADE.left(20));
    if (vazio(bairro))
        bairro.setValue(achado->BAIRRO.left(20));
    if (vazio(endereco))
        endereco.setValue(achado->ENDERECO.left(50));
    return true;
}

void TCad_Usuario::CEPValidate(Field &f)
{
    const QString cep = f.asString().trimmed();
    if (cep.isEmpty())
        return;
    // This path returns before the UF comparison below, which needs the address found in the
    // database.
    if (!enderecoDaBase(cep, Usuario.state() == Dataset::State::Insert)) {
        m_cep->consulta(HttpCliente(), EnderecoServicoCEP, cep);
        return;
    }
    // Only a warning: the typed code stays in the field. It matters on an existing record, where
    // enderecoDaBase keeps a UF that was already filled.
    if (!ValidaCEP(cep, Usuario.fieldByName("UF").asString()))
        Prompter::current().warning(QStringLiteral("C.E.P. não Compativel com UF"));
}

bool TCad_Usuario::ConsultandoCep() const
{
    return m_cep->consultando();
}

void TCad_Usuario::MapaClick()
{
    const auto campo = [this](const char *nome) { return Usuario.fieldByName(QLatin1String(nome)).asString(); };
    AbreMapaEndereco(campo("ENDERECO"), campo("CIDADE"), campo("UF"));
}

void TCad_Usuario::EnviarEmailClick()
{
    const QString email = Usuario.active() ? Usuario.fieldByName("EMAIL").asString().trimmed() : QString();
    if (!email.isEmpty())
        AbreEnderecoNoSistema(QStringLiteral("mailto:") + email);
}

void TCad_Usuario::PesquisarCEPClick()
{
    AbreEnderecoNoSistema(QStringLiteral("https://buscacepinter.correios.com.br/app/endereco/index.php"));
}

void TCad_Usuario::CarregaFoto(const QString &arquivo)
{
    // With code 0 a photograph is accepted only while a record is being edited, which covers a new
    // one without a code yet.
    if (arquivo.isEmpty() || (codigoAtual() == 0 && !Usuario.isEditing()))
        return;
    // The file is opened before the record enters edit mode, so an unreadable file throws and
    // leaves the dataset's state as it was.
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("Não foi possível ler o arquivo ") + arquivo);
    if (!Usuario.isEditing())
        Usuario.edit();
    Usuario.fieldByName("FOTO").setValue(f.readAll());
}

QString TCad_Usuario::UsuarioJson() const
{
    // Each value is written as a quoted string, numeric codes too: department 3 gives "store_id":
    // "3". With the dataset closed the values become "".
    const auto campo = [this](const char *nome) {
        return textoJson(Usuario.active() ? Usuario.fieldByName(QLatin1String(nome)).asString() : QString());
    };
    return QStringLiteral("{\n    \"store_id\": ") + campo("DEPTO") + QStringLiteral(",\n    \"employee_id\": ")
           + campo("CODIGO") + QStringLiteral(",\n    \"name\": ") + campo("A_NOME")
           + QStringLiteral(",\n    \"email\": ") + campo("EMAIL") + QStringLiteral("\n}");
}
