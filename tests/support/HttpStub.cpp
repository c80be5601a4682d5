/*
 * Plays a scripted HTTP server. atende() handles one connection: it parses the request, records
 * it, takes the next scripted response and writes it out with a matching Content-Length. m_mutex
 * guards the script, the last response and the request list, which the test reaches through
 * responde() and pedidos().
 */
#include "support/HttpStub.h"

HttpStub::HttpStub() : m_servidor(false, [this](ServidorLoopback::Conexao &c) { atende(c); })
{
}

QString HttpStub::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(porta());
}

void HttpStub::responde(int status, const QByteArray &corpo, const QByteArray &tipo,
                        const QList<QPair<QByteArray, QByteArray>> &cabecalhos)
{
    std::lock_guard lock(m_mutex);
    m_roteiro.push_back({status, corpo, tipo, cabecalhos});
}

std::vector<HttpStub::Pedido> HttpStub::pedidos() const
{
    std::lock_guard lock(m_mutex);
    return m_pedidos;
}

void HttpStub::atende(ServidorLoopback::Conexao &c)
{
    const QByteArray linha = c.leLinha().trimmed();
    // Nothing is recorded and no response is used up when a client connects without sending a
    // request.
    if (linha.isEmpty())
        return;
    Pedido p;
    const QList<QByteArray> partes = linha.split(' ');
    p.metodo = partes.value(0);
    p.alvo = partes.value(1);
    p.versao = partes.value(2);
    for (;;) {
        const QByteArray cab = c.leLinha().trimmed();
        if (cab.isEmpty())
            break;
        const qsizetype dp = cab.indexOf(':');
        if (dp > 0)
            p.cabecalhos[cab.left(dp).trimmed().toLower()] = cab.mid(dp + 1).trimmed();
    }
    const qsizetype tamanho = p.cabecalhos.value("content-length").toLongLong();
    if (tamanho > 0)
        p.corpo = c.le(tamanho);

    Resposta r;
    {
        std::lock_guard lock(m_mutex);
        // Recorded before the answer is written, so a client that has its response already finds
        // the request in pedidos().
        m_pedidos.push_back(p);
        if (!m_roteiro.empty()) {
            // Kept in m_ultima so that it repeats: with 500 and then 200 scripted, a third request
            // gets 200 again.
            m_ultima = m_roteiro.front();
            m_roteiro.pop_front();
        }
        r = m_ultima;
    }
    QByteArray saida = "HTTP/1.1 " + QByteArray::number(r.status) + (r.status < 400 ? " OK" : " Error") + "\r\n";
    saida += "Content-Type: " + r.tipo + "\r\n";
    saida += "Content-Length: " + QByteArray::number(r.corpo.size()) + "\r\n";
    for (const auto &[nome, valor] : r.cabecalhos)
        saida += nome + ": " + valor + "\r\n";
    saida += "Connection: close\r\n\r\n" + r.corpo;
    c.escreve(saida);
}
