#pragma once

#include "core/TDadosAmbiente.h"

#include "ui/TFormPadrao.h"
#include "support/ComandosSql.h"

#include <initializer_list>

// CADTESTE in a stock database: key CODIGO from GEN_CADTESTE by its insert trigger, the generic
// form's audit columns and a deletion reason; rows of the given keys named "NOME <key>"; the
// generator left at `generator`.
inline void criaCadTeste(Database &z, std::initializer_list<int> chaves = {1, 2, 3, 5, 1500}, int generator = 1502)
{
    z.executeImmediate("CREATE TABLE CADTESTE (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), "
                       "USER1 INTEGER, USER2 INTEGER, DATAUSER1 TIMESTAMP, DATAUSER2 TIMESTAMP, "
                       "IP1 VARCHAR(16), VERSAO1 VARCHAR(20), IP2 VARCHAR(16), VERSAO2 VARCHAR(20), "
                       "MOTIVO VARCHAR(100))");
    z.executeImmediate("CREATE SEQUENCE GEN_CADTESTE");
    z.executeImmediate("CREATE TRIGGER CADTESTE_BI FOR CADTESTE ACTIVE BEFORE INSERT AS "
                       "BEGIN NEW.CODIGO = GEN_ID(GEN_CADTESTE, 1); END");
    for (int c : chaves) {
        z.executeImmediate(QStringLiteral("ALTER SEQUENCE GEN_CADTESTE RESTART WITH %1").arg(c - 1));
        z.executeImmediate(QStringLiteral("INSERT INTO CADTESTE (NOME) VALUES ('NOME %1')").arg(c));
    }
    z.executeImmediate(QStringLiteral("ALTER SEQUENCE GEN_CADTESTE RESTART WITH %1").arg(generator));
}

// CADTESTE in the test's copy of the stock database, and the central data module over the
// demo main and stock databases.
struct AmbienteCadastro {
    explicit AmbienteCadastro(std::initializer_list<int> chaves = {1, 2, 3, 5, 1500}, int generator = 1502)
    {
        criaCadTeste(a.dbs.zelva(), chaves, generator);
        a.cria();
        a.ctx.IPMaquina = QStringLiteral("10.1.2.3");
        a.ctx.VersaoSistema = QStringLiteral("Estoque-2.3.4");
        a.dados->Acesso().open();
    }

    // A rights row for `usuario` in the register, as another workstation gives it before start.
    void direito(int usuario, const QString &flags)
    {
        gravaDireito(a.dbs.fatura(), usuario, QStringLiteral("Cadastro de Teste"), flags);
        a.dados->Acesso().close();
        a.dados->Acesso().open();
    }

    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
};

// The descendant: the register's statements and the form's settings, as a screen fills them.
class TCadTeste : public TFormPadrao {
public:
    explicit TCadTeste(Transaction &tr) : TFormPadrao(tr)
    {
        Tabela.setTable(QStringLiteral("CADTESTE"), QStringLiteral("CODIGO"));
        Tabela.setSelectSql(QStringLiteral("select * from CADTESTE\n"));
        ListaDados.setSelectSql(QStringLiteral("select CODIGO, NOME from CADTESTE\nORDER BY CADTESTE.CODIGO\nASC"));
        NomeTabela = QStringLiteral("CADTESTE");
        CampoChave = QStringLiteral("CODIGO");
        Generator = QStringLiteral("GEN_CADTESTE");
        LinhaWhere = 1;
        UsuarioCriacao = QStringLiteral("USER1");
        UsuarioModificacao = QStringLiteral("USER2");
        DataCriacao = QStringLiteral("DATAUSER1");
        DataModificacao = QStringLiteral("DATAUSER2");
        IpVersao = true;
        MotivoExclusao = QStringLiteral("MOTIVO");
        ControleAcesso = QStringLiteral("Cadastro de Teste");
    }

    int chave() const { return Tabela.active() && !Tabela.isEmpty() ? Tabela.fieldByName("CODIGO").asInteger() : 0; }
};
