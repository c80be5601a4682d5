/*
 * Stands in for the current fingerprint reader from construction to destruction and answers from
 * the public fields a test sets. Enrolment and identification both pass through podeLer(), so
 * abre() must have succeeded first. Both build templates with modeloDe(), so a finger enrolled
 * here is found again by identifica().
 */
#include "support/LeitorDigitalFalso.h"

#include <QCryptographicHash>

LeitorDigitalFalso::LeitorDigitalFalso() : m_anterior(LeitorDigital::atual())
{
    LeitorDigital::definirAtual(this);
}

LeitorDigitalFalso::~LeitorDigitalFalso()
{
    LeitorDigital::definirAtual(m_anterior);
}

QByteArray LeitorDigitalFalso::modeloDe(const QString &dedo)
{
    return QByteArrayLiteral("FALSO1") + QCryptographicHash::hash(dedo.toUtf8(), QCryptographicHash::Sha256);
}

bool LeitorDigitalFalso::abre()
{
    ++aberturas;
    if (falhaAbertura) {
        m_erro = QStringLiteral("dispositivo não encontrado");
        return false;
    }
    aberto = true;
    return true;
}

bool LeitorDigitalFalso::fecha()
{
    ++fechamentos;
    // Cleared before the failure check, so a failed close still leaves the reader closed.
    aberto = false;
    if (falhaFechamento) {
        m_erro = QStringLiteral("falha ao fechar");
        return false;
    }
    return true;
}

bool LeitorDigitalFalso::podeLer()
{
    ++leituras;
    if (!aberto) {
        m_erro = QStringLiteral("dispositivo fechado");
        return false;
    }
    if (dedo.isEmpty()) {
        m_erro = QStringLiteral("nenhum dedo no leitor");
        return false;
    }
    return true;
}

LeitorDigital::Cadastro LeitorDigitalFalso::cadastra()
{
    if (!podeLer())
        return {};
    return {modeloDe(dedo), numeroDedo};
}

LeitorDigital::Identificacao LeitorDigitalFalso::identifica(const std::vector<QByteArray> &modelos)
{
    if (!podeLer())
        return {};
    const QByteArray lido = modeloDe(dedo);
    for (size_t i = 0; i < modelos.size(); ++i) {
        if (modelos[i] == lido)
            return {true, int(i)};
    }
    // A finger that matches no template still gives true, with index -1; a refused read returns
    // the default value instead.
    return {true, -1};
}
