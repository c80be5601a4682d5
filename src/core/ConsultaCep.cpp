#include "core/ConsultaCep.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/IniFile.h"
#include "data/Dataset.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <memory>

namespace {

const char *const Colunas[] = {"UF", "CIDADE", "BAIRRO", "ENDERECO"};

} // namespace

QString ConsultaCep::ServicoConfigurado()
{
    if (ContextoSistema::existe() && ContextoSistema::atual().IniConfig()) {
        const QString url =
            ContextoSistema::atual().IniConfig()->readString(QStringLiteral("servicos"), QStringLiteral("cep")).trimmed();
        if (!url.isEmpty())
            return url;
    }
    return QStringLiteral("https://viacep.com.br");
}

ConsultaCep::ConsultaCep(Dataset &registro, QObject *parent) : QObject(parent), m_registro(registro) {}

void ConsultaCep::consulta(const HttpCliente &http, QString base, const QString &cep)
{
    while (base.endsWith(u'/'))
        base.chop(1);
    // Without a network the service must still give up in moments, not after the client's
    // usual minute, or the address would come long after the user moved on.
    HttpCliente rapido = http;
    rapido.tempoConexaoMs = qMin(rapido.tempoConexaoMs, TempoMs);
    rapido.tempoTotalMs = rapido.tempoTotalMs > 0 ? qMin(rapido.tempoTotalMs, TempoMs) : TempoMs;
    const QString url = base + QStringLiteral("/ws/") + cep + QStringLiteral("/json/?callback=meu_callback");
    QVariantList antes;
    for (const char *c : Colunas)
        antes << m_registro.fieldByName(QString::fromLatin1(c)).value();
    const quint64 pedido = ++m_pedido;
    auto resposta = std::make_shared<HttpCliente::Resposta>();
    // The thread holds copies only, so the screen may close while it waits.
    QThread *thread = QThread::create([rapido, url, resposta] { *resposta = rapido.get(url); });
    ++m_consultas;
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this, pedido, cep, antes, resposta] {
        --m_consultas;
        // The answer comes from the event loop: what it raises goes to the one error path.
        protege([&] { aplica(pedido, cep, antes, *resposta); });
        emit terminada();
    });
    thread->start();
}

void ConsultaCep::aplica(quint64 pedido, const QString &cep, const QVariantList &antes, const HttpCliente::Resposta &r)
{
    if (pedido != m_pedido || !m_registro.active() || !m_registro.isEditing()
        || m_registro.fieldByName("CEP").asString().trimmed() != cep)
        return;
    if (!r.transferiu() || r.status >= 500) {
        // The typed code stays: an address service that is down must not stop a record from
        // being saved.
        Prompter::current().warning(QStringLiteral("Não foi possível consultar o CEP: o serviço de CEP não respondeu.\n"
                                                   "O CEP digitado foi mantido; confira o endereço."));
        return;
    }
    // The service answers JSON wrapped in the callback named in the request; the members are
    // read by name, so the order of the answer and escaped characters in it do not matter.
    const qsizetype inicio = r.corpo.indexOf('{');
    const qsizetype fim = r.corpo.lastIndexOf('}');
    const QJsonObject resposta = inicio >= 0 && fim > inicio
                                     ? QJsonDocument::fromJson(r.corpo.mid(inicio, fim - inicio + 1)).object()
                                     : QJsonObject();
    if (!resposta.contains(QStringLiteral("uf"))) {
        Prompter::current().information(
            QStringLiteral("CEP Inexistente.\nNão foi encontrado cep na nossa base, nem na internet"));
        return;
    }
    const auto membro = [&resposta](const char *nome, int tamanho) {
        return TiraCaracteresEspeciais(resposta.value(QLatin1String(nome)).toString().left(tamanho)).toUpper();
    };
    const QString uf = resposta.value(QStringLiteral("uf")).toString().left(2).toUpper();
    if (uf.isEmpty())
        return;
    const QString valores[] = {uf, membro("localidade", 20), membro("bairro", 20), membro("logradouro", 40)};
    for (int i = 0; i < 4; ++i) {
        Field &campo = m_registro.fieldByName(QString::fromLatin1(Colunas[i]));
        // What the user typed while the answer was on its way stays.
        if (campo.value() != antes.at(i))
            continue;
        campo.setValue(valores[i].isEmpty() ? QVariant() : QVariant(valores[i]));
    }
}
