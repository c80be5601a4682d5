// The service types register over the finance database: audit columns on insert and change,
// required fields, the duplicate code, deletion, and an installation without that database.

#include "AmbienteRegistros.h"

#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/TraduzErroBanco.h"
#include "data/DbError.h"

namespace {

// Each test builds one of these to get the demo databases, the finance one among them, with the
// register already open on them. The tests then drive the record through Acoes or straight on
// Tabela, and check the outcome with SQL against the finance database rather than through the
// register's own fields.
struct Servicos {
    Servicos() : amb(TestDatabases::Content::Demo,
                     {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro")})
    {
        c = amb.abre(QStringLiteral("TCad_Servicos"));
    }
    // Leaves the record in insert, unposted, so the caller chooses between Salvar and a direct
    // post. A null string skips its field, which is how the required-field cases are made.
    void novo(const QString &codigo, const QString &descricao)
    {
        c->Acoes.executa(AcoesCadastro::Incluir);
        if (!codigo.isNull())
            c->Tabela.fieldByName("CODIGO").setValue(codigo);
        if (!descricao.isNull())
            c->Tabela.fieldByName("DESCRICAO").setValue(descricao);
        c->Tabela.fieldByName("TIPO").setValue(QStringLiteral("S"));
    }
    // Declared before c because members are destroyed in reverse order: the register goes first,
    // then the databases it is open on.
    AmbienteRegistros amb;
    std::unique_ptr<CadastroSimples> c;
};

TEST(TCad_Servicos, InsertChangeAndDeleteStampTheAuditColumns)
{
    Servicos s;
    // An increment of 0 reads the generator without moving it. If it stands at 41, the new record
    // must take 42, so this has to run before novo.
    const int proximo = le(s.amb.a.dbs.financeiro(), QStringLiteral("select gen_id(gen_cnes_empresa, 0) from rdb$database")).toInt() + 1;
    s.novo(QStringLiteral("9999901"), QStringLiteral("Atividades de atendimento hospitalar"));
    EXPECT_EQ(s.c->Tabela.fieldByName("INDICE").asInteger(), proximo);
    s.c->Acoes.executa(AcoesCadastro::Salvar);
    const QString onde = QStringLiteral(" from cnes_empresa where codigo = '9999901'");
    // Concatenation with a null gives null in SQL, so a single unstamped column fails the whole
    // comparison.
    EXPECT_EQ(le(s.amb.a.dbs.financeiro(), QStringLiteral("select user1 || '|' || ip || '|' || versao || '|' || tipo") + onde).toString(),
              QStringLiteral("1|10.1.2.3|Estoque-2.3.4|S"));
    EXPECT_FALSE(le(s.amb.a.dbs.financeiro(), QStringLiteral("select datauser1") + onde).isNull());
    EXPECT_TRUE(le(s.amb.a.dbs.financeiro(), QStringLiteral("select user2") + onde).isNull());

    s.c->Tabela.locate(QStringLiteral("CODIGO"), QVariantList{QStringLiteral("9999901")});
    // The user changes between insert and change, so the second set of audit columns must show 2
    // and cannot be a copy of the first.
    s.amb.a.ctx.UsuarioEmUso = QStringLiteral("2");
    s.c->Acoes.executa(AcoesCadastro::Alterar);
    s.c->Tabela.fieldByName("DESCRICAO").setValue(QStringLiteral("Atendimento hospitalar"));
    s.c->Acoes.executa(AcoesCadastro::Salvar);
    EXPECT_EQ(le(s.amb.a.dbs.financeiro(), QStringLiteral("select user2 || '|' || ip1 || '|' || versao1 || '|' || descricao") + onde).toString(),
              QStringLiteral("2|10.1.2.3|Estoque-2.3.4|Atendimento hospitalar"));

    // Newest first.
    s.c->Ativa();
    s.c->Tabela.first();
    EXPECT_EQ(s.c->Tabela.fieldByName("CODIGO").asString().trimmed(), QStringLiteral("9999901"));
    // The answer is queued beforehand because Excluir asks for confirmation while it runs.
    s.amb.prompter.answers = {Prompter::mrYes};
    s.c->Acoes.executa(AcoesCadastro::Excluir);
    EXPECT_EQ(le(s.amb.a.dbs.financeiro(), QStringLiteral("select count(*)") + onde).toInt(), 0);
}

TEST(TCad_Servicos, RequiredFieldsAndDuplicateCodeAreRefused)
{
    Servicos s;
    // Taken first because the table may already hold rows; the last check is relative to it.
    const int antes = le(s.amb.a.dbs.financeiro(), QStringLiteral("select count(*) from cnes_empresa")).toInt();
    const struct {
        QString codigo, descricao, mensagem;
    } casos[] = {
        {QString(), QStringLiteral("Sem código"), QStringLiteral("Campo 'Codigo' deve possuir um valor")},
        {QStringLiteral("8630501"), QString(), QStringLiteral("Campo 'Descrição' deve possuir um valor")},
    };
    for (const auto &c : casos) {
        s.novo(c.codigo, c.descricao);
        try {
            // Posting directly lets the exception reach the test; getting past this line is the
            // failure.
            s.c->Tabela.post();
            ADD_FAILURE() << c.mensagem.toStdString();
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.mensagem);
        }
        s.c->Tabela.cancel();
    }
    s.novo(QStringLiteral("8630501"), QStringLiteral("Atividade médica ambulatorial"));
    s.c->Tabela.post();
    s.novo(QStringLiteral("8630501"), QStringLiteral("Outra descrição"));
    s.amb.prompter.shown.clear();
    try {
        s.c->Tabela.post();
        ADD_FAILURE() << "duplicate code saved";
    } catch (const DbError &e) {
        // Turns the database error into the user's message, which is then read from the prompter.
        TraduzErroBanco(*s.amb.a.sgbd, e);
    }
    EXPECT_EQ(s.amb.prompter.texts(),
              QStringList{QStringLiteral(
                  "Este registro já está cadastrado.Não é permitida a duplicidade de alguns campos desse registro")});
    s.c->Tabela.cancel();
    // Of the four records tried, only the first complete 8630501 may remain.
    EXPECT_EQ(le(s.amb.a.dbs.financeiro(), QStringLiteral("select count(*) from cnes_empresa")).toInt(), antes + 1);
}

TEST(TCad_Servicos, WithoutTheFinanceDatabaseNothingOpens)
{
    AmbienteRegistros amb;
    // The user is told through the prompter, and SilentAbort then stops the opening.
    EXPECT_THROW(CriaCadastroSimples(QStringLiteral("TCad_Servicos")), SilentAbort);
    EXPECT_EQ(amb.prompter.texts(), QStringList{QStringLiteral("Banco de dados financeiro não configurado")});
}

} // namespace
