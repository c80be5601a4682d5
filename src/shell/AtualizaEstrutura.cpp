/*
 * Keeps the schema statements in ordered lists and runs them one at a time against the database it
 * is given. The lists are plain data; ExecutaAlteracao() turns each statement's outcome into true
 * or false, and the two update functions add up the successes. A failure does not stop the
 * statements after it, so a run can be repeated and applies whatever can still be applied.
 */
#include "shell/AtualizaEstrutura.h"

#include "data/Database.h"

#include <exception>

const QStringList &AlteracoesCompletas()
{
    // Built on the first call and then shared. Order matters: the trigger names both the
    // LOGMOVIMENTACAO table and its generator, so it comes after them.
    static const QStringList lista{
        QStringLiteral("ALTER TABLE CADASTRO ADD RELATORIO CHAR(1)"),
        QStringLiteral("ALTER TABLE CADASTRO ADD MODULOTARNISCO CHAR(1)"),
        QStringLiteral("CREATE TABLE LOGMOVIMENTACAO(INDICE INTEGER NOT NULL PRIMARY KEY, CHAVE INTEGER NOT NULL, "
                       "TIPO CHAR(1), STATUS CHAR(1), STOK SMALLINT NOT NULL, PRODUTOORIGEM     INTEGER, "
                       "PRODUTODESTINO    INTEGER NOT NULL, QUANTIDADEORIGEM  INTEGER, QUANTIDADEDESTINO INTEGER "
                       "NOT NULL, USUARIO           INTEGER NOT NULL, DATA TIMESTAMP NOT NULL, IP1 VARCHAR(16) NOT "
                       "NULL, VERSAO1 VARCHAR(20) NOT NULL) "),
        QStringLiteral("CREATE GENERATOR GEN_LOGMOVIMENTACAO"),
        QStringLiteral("CREATE TRIGGER INS_LOGMOVIMENTACAO FOR LOGMOVIMENTACAO BEFORE INSERT AS BEGIN     "
                       "NEW.INDICE=GEN_ID(GEN_LOGMOVIMENTACAO,1); END "),
        QStringLiteral("ALTER TABLE PV1 ADD PEDIDO INTEGER"),
        QStringLiteral("ALTER TABLE CLASSES  ADD OBRIGATORIOBARRAS CHAR(1)"),
        QStringLiteral("ALTER TABLE PRODUTOS ADD OBRIGATORIOBARRAS CHAR(1)"),
        QStringLiteral("ALTER TABLE SAIDAPENDENTE ADD CCUSTO INTEGER"),
        QStringLiteral("ALTER TABLE PACOTE1 ADD SMS CHAR(1)"),
        QStringLiteral("ALTER TABLE PEDIDOITEM ADD TRANSITO INTEGER"),
        QStringLiteral("ALTER TABLE PRODUTOS ADD FATORDILUICAO DOUBLE PRECISION"),
        QStringLiteral("ALTER TABLE CLASSES ADD DEBITO INTEGER"),
        QStringLiteral("ALTER TABLE CLASSES ADD CREDITO INTEGER"),
        QStringLiteral("ALTER TABLE PC1 ADD LOCALENTREGA BLOB"),
        QStringLiteral("ALTER TABLE PRODUTOS ADD ANTINEOPLASICOS CHAR(1)"),
        QStringLiteral("ALTER TABLE CADASTRO ADD CERTIDAO CHAR(1)"),
        QStringLiteral("ALTER TABLE PRODUTOS ADD PODESOLICITAR CHAR(1)"),
        QStringLiteral("ALTER TABLE PRODSTOK ADD LOTEVALIDADE CHAR(1)"),
        QStringLiteral("ALTER TABLE CADASTRO ADD NATUREZA VARCHAR(5)"),
        QStringLiteral("ALTER TABLE CADASTRO ADD CODIGOIR VARCHAR(7)"),
        QStringLiteral("ALTER TABLE CADASTRO ADD CSRF VARCHAR(7)"),
    };
    return lista;
}

const QStringList &AlteracoesSempre()
{
    // These run again at each start, so an entry has to fail once it has been applied, as adding
    // an existing column does. A statement that could succeed twice would repeat its effect.
    static const QStringList lista{
        QStringLiteral("ALTER TABLE ESTOQUE ADD SAIDADIRETA CHAR(1)"),
        QStringLiteral("ALTER TABLE CADASTRO ADD INDICEAUMENTO NUMERIC(12,2)"),
        QStringLiteral("ALTER TABLE ESTOQUE  ADD BARRAS CHAR(1)"),
    };
    return lista;
}

const QStringList &AlteracoesPrincipal()
{
    // The primary key on USUARIO allows one row per user.
    static const QStringList lista{
        QStringLiteral("CREATE TABLE Z_FALHAS_LOGIN (USUARIO INTEGER NOT NULL, FALHAS INTEGER NOT NULL, "
                       "ULTIMA TIMESTAMP, CONSTRAINT PK_Z_FALHAS_LOGIN PRIMARY KEY (USUARIO))"),
    };
    return lista;
}

bool PedeAtualizacaoCompleta(const QString &argumento2)
{
    // The whole argument is compared, without trimming; an empty one gives false.
    return argumento2.toUpper() == u"UPDATE";
}

bool ExecutaAlteracao(Database &banco, const QString &Comando)
{
    // Alone in a transaction of its own: a failed statement leaves nothing behind, and the
    // shared stock transaction, with every screen's data on it, never carries schema changes.
    try {
        banco.executeImmediate(Comando);
        return true;
    } catch (const std::exception &) {
        // The reason is discarded, so a column that already exists and a lost connection look the
        // same to the caller. Exceptions not derived from std::exception still pass through.
        return false;
    }
}

int AtualizaEstrutura(Database &zelva, const QString &argumento2)
{
    // Counts successes, not attempts: with "UPDATE" on a database that lacks only
    // CADASTRO.CERTIDAO the result is 1. Zero is the normal result on a current database, not a
    // sign of error.
    int feitas = 0;
    if (PedeAtualizacaoCompleta(argumento2)) {
        for (const QString &comando : AlteracoesCompletas())
            feitas += ExecutaAlteracao(zelva, comando) ? 1 : 0;
    }
    for (const QString &comando : AlteracoesSempre())
        feitas += ExecutaAlteracao(zelva, comando) ? 1 : 0;
    return feitas;
}

int AtualizaEstruturaPrincipal(Database &fatura)
{
    int feitas = 0;
    for (const QString &comando : AlteracoesPrincipal())
        feitas += ExecutaAlteracao(fatura, comando) ? 1 : 0;
    return feitas;
}
