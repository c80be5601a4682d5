#pragma once

#include "core/ContextoSistema.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "imagens/ImageStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>

// Picture bytes of a plain `w` × `h` image in `formato` ("JPEG", "BMP").
inline QByteArray figuraBytes(int w, int h, const char *formato = "JPEG", QColor cor = Qt::darkCyan)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, formato);
    return bytes;
}

// Writes a document row as another workstation would and commits it; returns its NUMERO.
inline int gravaDocumento(Database &imagens, const QString &tipo, const QString &nome, const QString &extensao,
                          const QByteArray &dados, const QString &descricao = {})
{
    Transaction tr(imagens);
    Query q(tr);
    q.setSql(QStringLiteral("INSERT INTO IMAGENS (TIPO, NOME, EXTENSAO, IMAGEM, DESCRICAO, DATA, USER1)\n"
                            "VALUES (:TIPO, :NOME, :EXTENSAO, :IMAGEM, :DESCRICAO, CURRENT_DATE, 7)\n"
                            "RETURNING NUMERO"));
    q.setParam(QStringLiteral("TIPO"), tipo);
    q.setParam(QStringLiteral("NOME"), nome);
    q.setParam(QStringLiteral("EXTENSAO"), extensao);
    q.setParam(QStringLiteral("IMAGEM"), dados.isEmpty() ? QVariant() : QVariant(dados));
    q.setParam(QStringLiteral("DESCRICAO"), descricao.isEmpty() ? QVariant() : QVariant(descricao));
    q.open();
    const int numero = q.fieldByName("NUMERO").asInteger();
    tr.commit();
    return numero;
}

// A column of a stored row, read by a transaction of its own (what another workstation sees).
inline QVariant colunaGravada(Database &imagens, int numero, const QString &coluna)
{
    Transaction tr(imagens);
    Query q(tr);
    q.setSql(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM IMAGENS WHERE NUMERO = :N"));
    q.setParam(QStringLiteral("N"), numero);
    q.open();
    return q.eof() ? QVariant() : q.fieldByName(coluna).value();
}

// The logged user of the run, as the login leaves it, for the test's lifetime.
struct UsuarioLogado {
    explicit UsuarioLogado(int codigo)
    {
        ctx.UsuarioEmUso = QString::number(codigo);
        ContextoSistema::definirAtual(&ctx);
    }
    ~UsuarioLogado() { ContextoSistema::definirAtual(nullptr); }
    ContextoSistema ctx;
};

// An image store over a fresh images database, the logged user 5 and scripted boxes.
struct BancoImagens {
    UsuarioLogado logado{5};
    TestDatabases dbs;
    Transaction tr{dbs.imagens()};
    ImageStore store{tr};
    ScriptedPrompter prompter;
};

// The NOME of every row the dataset lists, in order.
inline QStringList nomesListados(Dataset &d)
{
    QStringList r;
    for (int i = 0; i < d.recordCount(); ++i)
        r << d.valueAt(i, d.fieldByName("NOME")).toString();
    return r;
}
