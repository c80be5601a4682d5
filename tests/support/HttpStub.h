#pragma once

#include "support/ServidorLoopback.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <deque>
#include <mutex>
#include <vector>

// An HTTP/1.1 server on loopback for tests: records each request (request line, headers,
// body by Content-Length) and answers it with the next scripted response, or with the last
// one when the script has run out (200 and "{}" when nothing was scripted). One request per
// connection.
//
//   HttpStub stub;
//   stub.responde(500, "erro interno", "text/plain");
//   ... GET stub.url() + "/api?x=1" ...
//   EXPECT_EQ(stub.pedidos().at(0).alvo, "/api?x=1");
class HttpStub {
public:
    struct Pedido {
        QByteArray metodo;
        // The request target as it arrived (path and query, still encoded).
        QByteArray alvo;
        // "HTTP/1.1", "HTTP/1.0"
        QByteArray versao;
        QMap<QByteArray, QByteArray> cabecalhos; // names in lower case
        QByteArray corpo;
    };

    struct Resposta {
        int status = 200;
        QByteArray corpo = QByteArrayLiteral("{}");
        QByteArray tipo = QByteArrayLiteral("application/json");
        QList<QPair<QByteArray, QByteArray>> cabecalhos;
    };

    HttpStub();

    quint16 porta() const { return m_servidor.porta(); }
    // "http://127.0.0.1:<porta>"
    QString url() const;

    void responde(int status, const QByteArray &corpo, const QByteArray &tipo = QByteArrayLiteral("application/json"),
                  const QList<QPair<QByteArray, QByteArray>> &cabecalhos = {});

    std::vector<Pedido> pedidos() const;

private:
    void atende(ServidorLoopback::Conexao &c);

    mutable std::mutex m_mutex;
    std::deque<Resposta> m_roteiro;
    Resposta m_ultima;
    std::vector<Pedido> m_pedidos;
    ServidorLoopback m_servidor; // last: stops before the state above goes
};
