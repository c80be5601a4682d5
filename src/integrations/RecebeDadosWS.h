#pragma once

#include "data/DbError.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The client of the pharmaceutical-assistance service's port type: SOAP 1.1 over HttpCliente,
// document/literal, no SOAPAction, every answer in an element "return". Answers are plain
// values that own what they hold. A transport failure or an HTTP error without a SOAP fault
// throws DataError; a SOAP fault throws FalhaHorus with the service's messages.
//
//   RecebeDadosWS ws({url, espaco, usuario, senha});
//   horus_ws_resposta r = ws.recebeDados(bytesDoArquivo);

struct mensagem {
    QString texto;
    QString severidade;
};

struct horus_ws_mensagem {
    QString mensagemGlobal;
    QString status;
    QList<mensagem> mensagens;
};

// The detail of the service's SOAP fault.
struct horus_ws_fault {
    QString mensagemGlobal;
    QString status;
    QList<mensagem> mensagens;
};

struct inconsistencia_arquivo {
    QString dsCampo;
    QString dsMotivo;
    QString tipoXml;
    QString valorInconsistente;
};

struct consulta_dados {
    QString tipoXml;
    QString coUnidadeCnes;
    QString vlItem;
    QString tpProduto;
    QString nuLote;
    QString dtValidade;
};

struct consulta_dados_temporarios {
    QString tipoXml;
    QString coUnidadeCnes;
    QString vlItem;
    QString nuProduto;
    QString tpProduto;
    QString nuLote;
    QString dtValidade;
};

struct horus_ws_resposta {
    QList<inconsistencia_arquivo> inconsistenciasArquivo;
    QList<consulta_dados> consultaDados;
    QList<consulta_dados_temporarios> consultaDadosTemporarios;
    horus_ws_mensagem mensagem;
    std::optional<qint64> numeroProtocolo;
    std::optional<qint64> quantidadeSucessos;
    std::optional<qint64> quantidadeInsucessos;
};

// A SOAP fault of the service: its fault string and, when it sent one, the horus-ws-fault detail.
class FalhaHorus : public DataError {
public:
    FalhaHorus(const QString &texto, horus_ws_fault detalhe) : DataError(texto), m_detalhe(std::move(detalhe)) {}
    const horus_ws_fault &detalhe() const { return m_detalhe; }

private:
    horus_ws_fault m_detalhe;
};

class RecebeDadosWS {
public:
    struct Conexao {
        // The endpoint, "https://host/horus-ws-basico/RecebeDadosWS".
        QString endereco;
        // The namespace of the port type and its types.
        QString espaco;
        // HTTP basic authentication; no login when the user is empty.
        QString usuario;
        QString senha;
        bool verificaCertificado = true;
    };

    explicit RecebeDadosWS(Conexao conexao);

    horus_ws_resposta consultarAllDadosPorMunicipio(const QString &codigoMunicipio, const QString &numeroProtocolo,
                                                    const QString &dataEnvio, const QString &nomeUsuario);
    horus_ws_resposta consultarAllDadosPorUf(const QString &codigoEstado, const QString &numeroProtocolo,
                                             const QString &dataEnvio, const QString &nomeUsuario);
    horus_ws_resposta consultarDadosDefinitivosPorMunicipio(const QString &codigoMunicipio,
                                                            const QString &numeroProtocolo, const QString &dataEnvio,
                                                            const QString &nomeUsuario);
    horus_ws_resposta consultarDadosDefinitivosPorUf(const QString &codigoEstado, const QString &numeroProtocolo,
                                                     const QString &dataEnvio, const QString &nomeUsuario);
    horus_ws_resposta consultarDadosTemporariosPorMunicipio(const QString &codigoMunicipio,
                                                            const QString &numeroProtocolo, const QString &dataEnvio,
                                                            const QString &nomeUsuario);
    horus_ws_resposta consultarDadosTemporariosPorUf(const QString &codigoEstado, const QString &numeroProtocolo,
                                                     const QString &dataEnvio, const QString &nomeUsuario);
    horus_ws_resposta consultarInconsistenciasPorMunicipio(const QString &codigoMunicipio,
                                                           const QString &numeroProtocolo, const QString &dataEnvio,
                                                           const QString &nomeUsuario);
    horus_ws_resposta consultarInconsistenciasPorUf(const QString &codigoEstado, const QString &numeroProtocolo,
                                                    const QString &dataEnvio, const QString &nomeUsuario);
    horus_ws_resposta deletarDadosDefinitivos(const QString &numeroProtocolo, const QString &dataEnvio,
                                              const QString &nomeUsuario, const QString &tpXml);
    // `source` travels as base64 binary.
    horus_ws_resposta recebeDados(const QByteArray &source);

    // The envelope of one call: its operation and its parameters, in order, as texts.
    QByteArray envelope(const QString &operacao, const QList<QPair<QString, QString>> &parametros) const;
    // Reads an answer's body: the "return" element, or throws for a SOAP fault.
    static horus_ws_resposta leResposta(const QByteArray &corpo);

private:
    horus_ws_resposta chama(const QString &operacao, const QList<QPair<QString, QString>> &parametros);
    horus_ws_resposta consulta(const QString &operacao, const QString &chave, const QString &codigo,
                               const QString &numeroProtocolo, const QString &dataEnvio, const QString &nomeUsuario);

    Conexao m_conexao;
};
