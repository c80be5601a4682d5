#pragma once

// The exit's device outputs over the demo databases: exits of a fixed date and time written
// straight into the database, products and patients made for the case, and the workstation's
// user.ini naming the printer port, so that what reaches the port can be compared byte for
// byte with the files under golden/.

#include "AmbienteSaida.h"

#include "core/IniFile.h"

#include <QDir>
#include <QFile>

class AmbienteDispositivosSaida : public AmbienteSaida {
protected:
    static inline const QDateTime DataSaida{QDate(2026, 3, 5), QTime(0, 0)};
    static inline const QDateTime HoraSaida{QDate(1899, 12, 30), QTime(14, 37, 12)};
    static inline const QDateTime Emissao{QDate(2026, 3, 6), QTime(8, 5, 41)};

    // A statement of one database, committed; the RETURNING value when it has one.
    QVariant sql(const char *banco, const QString &texto, const QVariantMap &params = {})
    {
        Transaction tr(a.dbs.database(QString::fromLatin1(banco)));
        Query q(tr);
        q.setSql(texto);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        QVariant v;
        if (texto.contains(QLatin1String("RETURNING")))
            v = q.singleValue();
        else
            q.exec();
        tr.commit();
        return v;
    }

    // The next key the generator gives is `proximo`, so numbers printed are the case's own.
    void proximoNumero(const char *banco, const char *gerador, qint64 proximo)
    {
        ASSERT_DB(a.dbs.database(QString::fromLatin1(banco))
                      .executeImmediate(QStringLiteral("SET GENERATOR %1 TO %2").arg(QLatin1String(gerador)).arg(proximo - 1)));
    }

    // An inpatient of attendance `numero`, admitted on 01/03/2026 at 09:15 by a physician.
    qint64 internado(qint64 numero, const QString &nome)
    {
        const QVariant medico = sql("fatura", QStringLiteral("INSERT INTO MEDICOS (A_MEDICOS, A_NOME) "
                                                             "VALUES (0, 'DR. PAULO ROCHA') RETURNING A_MEDICOS"));
        const qint64 pac = sql("fatura", QStringLiteral("INSERT INTO PACIENTE (CODIGOPAC, A_NOME, CONVENIO, MAE) "
                                                        "VALUES (0, :N, 1, 'ANA DAS DORES') RETURNING CODIGOPAC"),
                               {{QStringLiteral("N"), nome}})
                               .toLongLong();
        proximoNumero("fatura", "GEN_CPS1", numero);
        return sql("fatura",
                   QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, A_DATAFAT, A_HORA, A_CID, MEDRESP) "
                                  "VALUES (0, :P, 3, '2026-03-01', '1899-12-30 09:15:00', 'J18', :M) RETURNING CODIGOCPS"),
                   {{QStringLiteral("P"), pac}, {QStringLiteral("M"), medico}})
            .toLongLong();
    }

    // A stay of the attendance in bed `leito` of ward `ala` from `de`, ended on `ate` when given.
    void estadia(qint64 atendimento, const QString &ala, const QString &leito, const QString &de, const QString &ate = {})
    {
        const QVariant codAla = sql("fatura", QStringLiteral("INSERT INTO ALAS (A_ALA, A_NOME, ATIVO) VALUES (0, :N, 'S') "
                                                             "RETURNING A_ALA"),
                                    {{QStringLiteral("N"), ala}});
        const QVariant codLeito = sql("fatura",
                                      QStringLiteral("INSERT INTO LEITOS (LEITO, A_NOME, A_GRUPO, A_ATIVO) "
                                                     "VALUES (0, :N, :A, 'S') RETURNING LEITO"),
                                      {{QStringLiteral("N"), leito}, {QStringLiteral("A"), codAla}});
        sql("fatura",
            QStringLiteral("INSERT INTO INTER4 (INTER4NO, CODIGOINT, A_ALA, LEITO, DATA, HORA, DATAFIM, HORAFIM) "
                           "VALUES (0, :C, :A, :L, :D, '1899-12-30 10:00:00', :F, :HF)"),
            {{QStringLiteral("C"), atendimento}, {QStringLiteral("A"), codAla}, {QStringLiteral("L"), codLeito},
             {QStringLiteral("D"), QDate::fromString(de, Qt::ISODate)},
             {QStringLiteral("F"), ate.isEmpty() ? QVariant() : QVariant(QDate::fromString(ate, Qt::ISODate))},
             {QStringLiteral("HF"), ate.isEmpty() ? QVariant() : QVariant(QDateTime(QDate(1899, 12, 30), QTime(8, 0)))}});
    }

    qint64 novaSaida(qint64 atendimento = 0, int tratamento = 0, qint64 pedido = 0)
    {
        return sql("zelva",
                   QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, PEDIDO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, "
                                  "TRATAMENTO, STOK, TIPOSAIDA, DATA1) VALUES (0, :PEDIDO, 8, :DATA, :HORA, 1, 1, :AT, :TR, "
                                  "'1', '1', CURRENT_TIMESTAMP) RETURNING CODSAIDA"),
                   {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("DATA"), DataSaida},
                    {QStringLiteral("HORA"), HoraSaida}, {QStringLiteral("AT"), atendimento},
                    {QStringLiteral("TR"), tratamento}})
            .toLongLong();
    }

    void linha(qint64 cod, qint64 produto, const QString &quantidade)
    {
        sql("zelva",
            QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK, LOTE, USER1) "
                           "VALUES (0, :C, :P, :Q, '1', 'L1', 1)"),
            {{QStringLiteral("C"), cod}, {QStringLiteral("P"), produto}, {QStringLiteral("Q"), quantidade}});
    }

    // A product of class `classe` (0: none); `numero` 0 takes the generator's.
    qint64 novoProduto(const QString &nome, qint64 numero = 0, int classe = 0, const QString &substancia = {})
    {
        QVariant sub;
        if (!substancia.isEmpty())
            sub = sql("zelva", QStringLiteral("INSERT INTO SUBSTANCIAS (SUB_CODIX, SUB_DESC) VALUES "
                                              "((SELECT COALESCE(MAX(SUB_CODIX), 0) + 1 FROM SUBSTANCIAS), :D) "
                                              "RETURNING SUB_CODIX"),
                      {{QStringLiteral("D"), substancia}});
        return sql("zelva",
                   QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, SUB_CODI) VALUES (:N, :NOME, :T, :S) "
                                  "RETURNING NUMERO"),
                   {{QStringLiteral("N"), numero}, {QStringLiteral("NOME"), nome},
                    {QStringLiteral("T"), classe ? QVariant(classe) : QVariant()}, {QStringLiteral("S"), sub}})
            .toLongLong();
    }

    // The workstation's user.ini beside the program; read by the exit when it is made.
    void userIni(const QByteArray &texto)
    {
        const QString arquivo = QDir(a.dbs.folder()).filePath(QStringLiteral("user.ini"));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        f.close();
        a.ctx.setIniUsuario(std::make_unique<IniFile>(arquivo));
    }

    QString porta(const char *nome) const { return QDir(a.dbs.folder()).filePath(QString::fromLatin1(nome)); }

    static QByteArray leArquivo(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }

    static QByteArray golden(const char *nome)
    {
        return leArquivo(QDir(QStringLiteral(ZELVARO_SAIDA_GOLDEN)).filePath(QString::fromLatin1(nome)));
    }
};
