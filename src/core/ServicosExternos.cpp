#include "core/FuncoesBanco.h"
#include "core/ServicosExternos.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Mensagem.h"
#include "core/TEmail.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QFile>
#include <QUrl>

#include <ldap.h>

#include <memory>
#include <mutex>

namespace {

QString semBrancosFinais(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// The name the directory knows the user by: a dotted domain is a DNS name, which takes the
// user principal form; a single label is a Windows domain, which takes "DOMAIN\user".
QString nomeDeLogin(const QString &dominio, const QString &usuario)
{
    if (usuario.contains(u'@') || usuario.contains(u'\\') || usuario.contains(u'='))
        return usuario;
    const QString host = dominio.section(u':', 0, 0);
    return host.contains(u'.') ? usuario + u'@' + host : host + u'\\' + usuario;
}

// Where a directory is reached: "host[:port]", or an address with its scheme. "ldaps://" and
// port 636 are TLS from the first byte; anything else is LDAP turned to TLS by StartTLS.
struct Diretorio {
    QString endereco;
    QString host; // "host[:port]", without the scheme
    bool ldaps = false;
};

Diretorio diretorioDe(const QString &dominio)
{
    Diretorio d;
    if (dominio.startsWith(u"ldaps://", Qt::CaseInsensitive)) {
        d.host = dominio.mid(8);
        d.ldaps = true;
    } else if (dominio.startsWith(u"ldap://", Qt::CaseInsensitive)) {
        d.host = dominio.mid(7);
    } else {
        d.host = dominio;
        d.ldaps = dominio.section(u':', 1, 1) == u"636";
    }
    d.endereco = (d.ldaps ? QStringLiteral("ldaps://") : QStringLiteral("ldap://")) + d.host;
    return d;
}

// The system's certificate store, for a library that was given no authority (ldap.conf's
// TLS_CACERT or TLS_CACERTDIR, or the variable LDAPTLS_CACERT).
constexpr const char *ArquivoAutoridadesSistema = "/etc/ssl/certs/ca-certificates.crt";

// TLS 1.2 or later with the server's certificate and name checked, in a context of this
// connection's own, whatever ldap.conf or ~/.ldaprc say about checking; false when it cannot
// be set up. A new context starts without the library's authorities, so they are handed on.
bool configuraTls(LDAP *ld)
{
    int exige = LDAP_OPT_X_TLS_HARD;
    int minimo = LDAP_OPT_X_TLS_PROTOCOL_TLS1_2;
    if (ldap_set_option(ld, LDAP_OPT_X_TLS_REQUIRE_CERT, &exige) != LDAP_OPT_SUCCESS
        || ldap_set_option(ld, LDAP_OPT_X_TLS_PROTOCOL_MIN, &minimo) != LDAP_OPT_SUCCESS)
        return false;
    char *arquivo = nullptr;
    char *pasta = nullptr;
    ldap_get_option(nullptr, LDAP_OPT_X_TLS_CACERTFILE, &arquivo);
    ldap_get_option(nullptr, LDAP_OPT_X_TLS_CACERTDIR, &pasta);
    bool ok = true;
    if (arquivo)
        ok = ldap_set_option(ld, LDAP_OPT_X_TLS_CACERTFILE, arquivo) == LDAP_OPT_SUCCESS;
    if (pasta && ok)
        ok = ldap_set_option(ld, LDAP_OPT_X_TLS_CACERTDIR, pasta) == LDAP_OPT_SUCCESS;
    if (!arquivo && !pasta)
        ok = ldap_set_option(ld, LDAP_OPT_X_TLS_CACERTFILE, ArquivoAutoridadesSistema) == LDAP_OPT_SUCCESS;
    ldap_memfree(arquivo);
    ldap_memfree(pasta);
    int novo = 0;
    return ok && ldap_set_option(ld, LDAP_OPT_X_TLS_NEWCTX, &novo) == LDAP_OPT_SUCCESS;
}

std::mutex g_abridorMutex;
std::function<void(const QString &)> g_abridor;
QStringList g_enderecosAbertos;

} // namespace

void EnviarPorEMailSSL(const QString &Host, const QString &Usuario, int Porta, const QString &Assunto,
                       const QStringList &Mensagem, const QString &Remetente, const QString &Destinatarios,
                       const QString &Senha, const QString &Anexo, const QString &Autentica, const QString &SSL)
{
    if (Host.trimmed().isEmpty())
        throw DataError(QStringLiteral("O host não foi informado"));
    if (Assunto.trimmed().isEmpty())
        throw DataError(QStringLiteral("O assunto da mensagem não foi informado"));

    EnvioEmail envio;
    envio.host = Host;
    envio.porta = Porta > 0 ? Porta : 25;
    envio.tls = SSL == u"S";
    envio.autentica = Autentica == u"S";
    envio.usuario = Usuario;
    envio.senha = Senha;
    envio.remetente = Remetente;
    envio.destinatarios = Destinatarios;
    envio.assunto = Assunto;
    envio.corpo = Mensagem;
    if (!Anexo.trimmed().isEmpty())
        envio.anexos << Anexo.trimmed();

    // A missing attachment fails the send: the message would go without the document it is for.
    const ResultadoEmail r = EnviaEmail(envio);
    if (!r.enviado()) {
        if (r.falha == ResultadoEmail::Falha::Anexo)
            throw DataError(QStringLiteral("Erro no envio do email: ") + r.erro);
        throw DataError(r.erro);
    }
    ::Mensagem(QStringLiteral("Email enviado com sucesso!"), 1);
}

bool AutenticaLDAP(const QString &Dominio, const QString &Usuario, const QString &Senha)
{
    if (Senha.trimmed().isEmpty() || Dominio.trimmed().isEmpty())
        return false;

    const Diretorio diretorio = diretorioDe(Dominio.trimmed());
    const QByteArray endereco = diretorio.endereco.toUtf8();
    LDAP *ld = nullptr;
    int rc = ldap_initialize(&ld, endereco.constData());
    if (rc != LDAP_SUCCESS || !ld) {
        throw DataError(QStringLiteral("Não foi possível conectar ao diretório %1: %2")
                            .arg(Dominio, QString::fromUtf8(ldap_err2string(rc))));
    }
    std::unique_ptr<LDAP, void (*)(LDAP *)> conexao(ld, [](LDAP *l) { ldap_unbind_ext_s(l, nullptr, nullptr); });

    int versao = LDAP_VERSION3;
    ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &versao);
    ldap_set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    timeval limite{5, 0};
    ldap_set_option(ld, LDAP_OPT_NETWORK_TIMEOUT, &limite);
    ldap_set_option(ld, LDAP_OPT_TIMEOUT, &limite);
    if (!configuraTls(ld))
        return false;

    // The password goes only inside TLS: a directory that does not take StartTLS, or whose
    // certificate the system does not trust, is never sent it.
    if (!diretorio.ldaps && ldap_start_tls_s(ld, nullptr, nullptr) != LDAP_SUCCESS)
        return false;

    const QByteArray nome = nomeDeLogin(diretorio.host, Usuario.trimmed()).toUtf8();
    QByteArray senha = Senha.toUtf8();
    berval credencial{ber_len_t(senha.size()), senha.data()};
    rc = ldap_sasl_bind_s(ld, nome.constData(), LDAP_SASL_SIMPLE, &credencial, nullptr, nullptr, nullptr);
    return rc == LDAP_SUCCESS;
}

void DefineAbridorEnderecos(std::function<void(const QString &)> abridor)
{
    std::lock_guard lock(g_abridorMutex);
    g_abridor = std::move(abridor);
}

void AbreEnderecoNoSistema(const QString &endereco)
{
    std::function<void(const QString &)> abridor;
    {
        std::lock_guard lock(g_abridorMutex);
        abridor = g_abridor;
        if (!abridor)
            g_enderecosAbertos << endereco;
    }
    if (abridor)
        abridor(endereco);
}

QStringList EnderecosAbertos()
{
    std::lock_guard lock(g_abridorMutex);
    return g_enderecosAbertos;
}

QString ServidorMapas()
{
    const IniFile *config = ContextoSistema::existe() ? ContextoSistema::atual().IniConfig() : nullptr;
    const QString servidor =
        config ? config->readString(QStringLiteral("mapas"), QStringLiteral("servidor")).trimmed() : QString();
    return servidor.isEmpty() ? ServidorMapasPadrao.toString() : servidor;
}

void AbreMapaEndereco(const QString &Endereco, const QString &Cidade, const QString &UF)
{
    static const QStringList Cidades = {
        QStringLiteral("SALVADOR"),     QStringLiteral("CANDEIAS"),         QStringLiteral("CAMACARI"),
        QStringLiteral("ITABUNA"),      QStringLiteral("LAURO DE FREITAS"), QStringLiteral("SIMOES FILHO"),
        QStringLiteral("FEIRA DE SANTANA"),
    };
    const QString cidade = semBrancosFinais(Cidade).toUpper();
    if (!Cidades.contains(cidade)) {
        Mensagem(QStringLiteral("Cidade ainda não Disponível"), 3);
        return;
    }
    // Values encoded so that street names with blanks, accents or "&" reach the page whole.
    const QString endereco = EnderecoServicoMapas.toString() + QStringLiteral("?uf=")
                             + QString::fromUtf8(QUrl::toPercentEncoding(UF)) + QStringLiteral("&cidade=")
                             + QString::fromUtf8(QUrl::toPercentEncoding(cidade)) + QStringLiteral("&rua=")
                             + QString::fromUtf8(QUrl::toPercentEncoding(semBrancosFinais(Endereco)));
    AbreEnderecoNoSistema(endereco);
}

std::vector<DigitalGuardada> LeDigitaisGuardadas(Transaction &tr)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT CODIGO, USERID, TEXTENCODEFIR FROM USUARIOS_DIGITAL ORDER BY FINGERID, INDICE"));
    std::vector<DigitalGuardada> digitais;
    for (q.open(); !q.eof(); q.next()) {
        // USERID is the user the template was enrolled for; CODIGO stands in when it is not a number.
        bool numero = false;
        int codigo = q.fieldByName("USERID").asString().trimmed().toInt(&numero);
        if (!numero)
            codigo = q.fieldByName("CODIGO").asInteger();
        const QByteArray modelo =
            QByteArray::fromBase64(q.fieldByName("TEXTENCODEFIR").asString().toLatin1());
        if (codigo > 0 && !modelo.isEmpty())
            digitais.push_back({codigo, modelo});
    }
    q.close();
    return digitais;
}

std::optional<int> IdentificaDigital(LeitorDigital &leitor, const std::vector<DigitalGuardada> &digitais)
{
    std::vector<QByteArray> modelos;
    modelos.reserve(digitais.size());
    for (const DigitalGuardada &d : digitais)
        modelos.push_back(d.modelo);
    const LeitorDigital::Identificacao id = leitor.identifica(modelos);
    if (!id.leu)
        return std::nullopt;
    if (id.indice < 0 || size_t(id.indice) >= digitais.size())
        return 0;
    return digitais[size_t(id.indice)].codigo;
}

void GravaDigital(Transaction &tr, int codigo, const LeitorDigital::Cadastro &cadastro)
{
    Query q(tr);
    q.setSql(QStringLiteral("INSERT INTO USUARIOS_DIGITAL (CODIGO, USERID, FINGERID, SAMPLENUMBER, TEXTENCODEFIR) "
                            "VALUES (:CODIGO, :USERID, :FINGERID, :SAMPLENUMBER, :TEXTENCODEFIR)"));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.setParam(QStringLiteral("USERID"), QString::number(codigo));
    q.setParam(QStringLiteral("FINGERID"), QString::number(cadastro.dedo));
    q.setParam(QStringLiteral("SAMPLENUMBER"), QStringLiteral("1"));
    q.setParam(QStringLiteral("TEXTENCODEFIR"), QString::fromLatin1(cadastro.modelo.toBase64()));
    q.exec();
}

int CadastraDigital(const QString &codigo, const QString &tabela)
{
    if (codigo.trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Informar usuario"), 1);
        return 0;
    }
    LeitorDigital *leitor = LeitorDigital::atual();
    if (!leitor) {
        Mensagem(QStringLiteral("Erro ao Tentar Acessar Dispositivo"), 1);
        return 0;
    }
    const std::vector<DigitalGuardada> digitais = LeDigitaisGuardadas(TransacaoPrincipal());
    if (!leitor->abre())
        Mensagem(QStringLiteral("Erro ao Tentar Acessar Dispositivo"), 1);
    const std::optional<int> usuario = IdentificaDigital(*leitor, digitais);
    if (!usuario)
        Mensagem(QStringLiteral("Erro de captura da impressão Digital"), 1);
    leitor->fecha();
    return usuario.value_or(0);
}
