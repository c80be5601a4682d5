// Every register row that rows of some database name is refused deletion with how many use it,
// for each naming table the databases list (USOS_CADASTRO): a fresh row of the register, named
// by rows of that one table only, is taken to its register's screen and deleted there.

#include "AmbienteRegistros.h"

#include "base/SilentAbort.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "registers/TCad_Grupo1.h"
#include "registers/TCad_Pacote.h"
#include "registers/TCadastro_CliFor.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>

namespace {

// The order matters where a register is looked for, as the first database that has the table is
// taken as its home. The test environment is opened with this same list.
const QStringList Bancos{QStringLiteral("zelva"), QStringLiteral("fatura"), QStringLiteral("financeiro")};

// One line of USOS_CADASTRO, plus the database it was read from. That database holds the naming
// table; the register itself may live in another. An empty condicao means that coluna simply
// equals the key, otherwise it is an SQL condition with the key as :CHAVE. The singular and plural
// are the wording the refusal uses after the count.
struct Fato {
    QString banco, cadastro, campo, tabela, coluna, condicao, singular, plural;
};

std::vector<Fato> leFatos(TestDatabases &dbs)
{
    std::vector<Fato> fatos;
    for (const QString &banco : Bancos) {
        // Each database gets a transaction of its own, and the values are copied into the list
        // before it ends.
        Transaction tr(dbs.database(banco));
        Query q(tr);
        q.setSql(QStringLiteral("SELECT TRIM(CADASTRO), TRIM(CAMPO), TRIM(TABELA), TRIM(COLUNA), CONDICAO, SINGULAR, PLURAL "
                                "FROM USOS_CADASTRO ORDER BY CADASTRO, ORDEM"));
        // The condition is trimmed so that one made of blanks counts as empty further on.
        for (q.open(); !q.eof(); q.next())
            fatos.push_back({banco, q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString(), q.value(4).toString().trimmed(), q.value(5).toString(),
                             q.value(6).toString()});
        tr.commit();
    }
    return fatos;
}

// The name is compared as the system table stores it, so upper and lower case count.
bool temTabela(Database &db, const QString &tabela)
{
    return conta(db, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T"),
                 {{QStringLiteral("T"), tabela}})
           > 0;
}

bool temColuna(Database &db, const QString &tabela, const QString &coluna)
{
    return conta(db, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T "
                                    "AND RDB$FIELD_NAME = :C"),
                 {{QStringLiteral("T"), tabela}, {QStringLiteral("C"), coluna}})
           > 0;
}

// A new row of `tabela` whose `coluna` holds `valor`: the required columns get a plain value
// (a foreign key the first row it may name), the key what its trigger gives. The value `coluna`
// was stored with (a key's trigger may give its own).
QVariant criaLinha(Database &db, const QString &tabela, const QString &coluna, const QVariant &valor)
{
    Transaction tr(db);
    // Maps each foreign-key column to a subselect that fetches a value it may refer to. If the
    // referenced table is empty, the subselect gives null and the insert into a required column
    // fails.
    std::map<QString, QString> chavesDeFora;
    {
        Query q(tr);
        // The key's columns are paired by their position in the two indexes, so in a key of
        // several columns each one is matched with its own counterpart.
        q.setSql(QStringLiteral(
            "SELECT TRIM(S.RDB$FIELD_NAME), TRIM(RC2.RDB$RELATION_NAME), TRIM(S2.RDB$FIELD_NAME) "
            "FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
            "JOIN RDB$RELATION_CONSTRAINTS RC2 ON RC2.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
            "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
            "JOIN RDB$INDEX_SEGMENTS S2 ON S2.RDB$INDEX_NAME = RC2.RDB$INDEX_NAME AND S2.RDB$FIELD_POSITION = S.RDB$FIELD_POSITION "
            "WHERE RC.RDB$RELATION_NAME = :T AND RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"));
        q.setParam(QStringLiteral("T"), tabela);
        for (q.open(); !q.eof(); q.next())
            chavesDeFora[q.value(0).toString()] = QStringLiteral("(SELECT FIRST 1 %1 FROM %2)").arg(q.value(2).toString(),
                                                                                                  q.value(1).toString());
    }
    // Only the value can be a parameter; table and column names are written into the statement,
    // which is why they come from the system tables and the list of uses.
    QStringList colunas{coluna}, valores{QStringLiteral(":V")};
    Query c(tr);
    // Picks the columns an insert cannot leave out: not computed, required by the column or by its
    // domain, and without a default at either level. The rest are left to null or to their
    // default.
    c.setSql(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF "
                            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = :T "
                            "AND F.RDB$COMPUTED_BLR IS NULL AND (RF.RDB$NULL_FLAG = 1 OR F.RDB$NULL_FLAG = 1) "
                            "AND RF.RDB$DEFAULT_SOURCE IS NULL AND F.RDB$DEFAULT_SOURCE IS NULL"));
    c.setParam(QStringLiteral("T"), tabela);
    for (c.open(); !c.eof(); c.next()) {
        const QString nome = c.value(0).toString();
        // Its place in the lists is already taken by :V; naming a column twice would make the
        // insert fail.
        if (nome == coluna)
            continue;
        const int tipo = c.value(1).toInt();
        colunas << nome;
        // The foreign key is tried before the type, because a plain filler such as 0 would seldom
        // name an existing row. For the other columns the type number picks the filler: the
        // current timestamp, the text 'X', or 0.
        if (const auto it = chavesDeFora.find(nome); it != chavesDeFora.end())
            valores << it->second;
        else if (tipo == 12 || tipo == 13 || tipo == 35)
            valores << QStringLiteral("CURRENT_TIMESTAMP");
        else if (tipo == 14 || tipo == 37 || tipo == 261)
            valores << QStringLiteral("'X'");
        else
            valores << QStringLiteral("0");
    }
    c.close();
    const QVariant guardado = executa(tr, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                              .arg(tabela, colunas.join(u','), valores.join(u','), coluna),
                                      {{QStringLiteral("V"), valor}});
    tr.commit();
    return guardado;
}

// A new row of register `tabela`, a copy of its first row with new values in `campo` and in
// the key's columns; the value of `campo` it was stored with.
QVariant novaLinha(Database &db, const QString &tabela, const QString &campo)
{
    Transaction tr(db);
    // All columns of the primary key are collected, since a copied row would clash if they all
    // kept their values.
    QStringList chave;
    {
        Query q(tr);
        q.setSql(QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S "
                                "ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME WHERE C.RDB$RELATION_NAME = :T "
                                "AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"));
        q.setParam(QStringLiteral("T"), tabela);
        for (q.open(); !q.eof(); q.next())
            chave << q.value(0).toString();
    }
    // The naming column may itself be part of the key; it must not be listed twice.
    QStringList novas = chave;
    if (!novas.contains(campo))
        novas << campo;
    QStringList colunas, valores;
    QVariantMap params;
    QVariant novoCampo;
    Query c(tr);
    c.setSql(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0) "
                            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                            "WHERE RF.RDB$RELATION_NAME = :T AND F.RDB$COMPUTED_BLR IS NULL ORDER BY RF.RDB$FIELD_POSITION"));
    c.setParam(QStringLiteral("T"), tabela);
    for (c.open(); !c.eof(); c.next()) {
        const QString coluna = c.value(0).toString();
        colunas << coluna;
        // A column that is kept goes into the select list by its own name, so its value comes from
        // the row being copied.
        if (!novas.contains(coluna)) {
            valores << coluna;
            continue;
        }
        const int tipo = c.value(1).toInt();
        QVariant novo;
        if (tipo == 14 || tipo == 37) {
            const int tamanho = c.value(2).toInt();
            // Tries texts until no row has one. With room for three characters they are 900, 901
            // and so on; a column of two gives ZZ, then YY. The lower bound of 1 keeps a candidate
            // from being empty when no length is recorded.
            for (int i = 0; !novo.isValid(); ++i) {
                const QString candidato = tamanho >= 3 ? QString::number(900 + i)
                                                       : QString(QChar(u'Z' - i)).repeated(std::max(1, tamanho));
                if (le(tr, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRIM(%2) = :V").arg(tabela, coluna),
                       {{QStringLiteral("V"), candidato}})
                        .toInt()
                    == 0)
                    novo = candidato;
            }
        } else {
            // Goes 500 past the highest number; an empty table gives 500.
            novo = le(tr, QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 500 FROM %2").arg(coluna, tabela));
        }
        // The running count gives each parameter a name of its own: N0, N1 and so on.
        const QString p = QStringLiteral("N%1").arg(params.size());
        params.insert(p, novo);
        // Kept aside for the case where there is no row to copy and the insert below adds nothing.
        if (coluna == campo)
            novoCampo = novo;
        valores << u':' + p;
    }
    c.close();
    // Copies by INSERT ... SELECT, mixing kept columns with the new parameters. On an empty
    // register the select finds no row, nothing is inserted and the returned value is null.
    // Otherwise the value comes from RETURNING, as a trigger may have replaced the one passed in.
    const QVariant v = executa(tr,
                               QStringLiteral("INSERT INTO %1 (%2) SELECT FIRST 1 %3 FROM %1 RETURNING %4")
                                   .arg(tabela, colunas.join(u','), valores.join(u','), campo),
                               params);
    tr.commit();
    if (!v.isNull())
        return v;
    // A register without a row to copy: a row of its own.
    return criaLinha(db, tabela, campo, novoCampo);
}

// Makes up to two rows of the fact's table name `valor` (a row of its own where the table has
// none); how many name it then.
int nomeia(Database &db, const Fato &f, const QVariant &valor)
{
    if (conta(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(f.tabela)) == 0)
        criaLinha(db, f.tabela, f.coluna, valor);
    // At most two rows are changed, which is enough to reach the plural wording; a table with a
    // single row tests the singular.
    executa(db, QStringLiteral("UPDATE %1 SET %2 = :V ROWS 2").arg(f.tabela, f.coluna), {{QStringLiteral("V"), valor}});
    // The count goes by the fact's own condition, not by the rows just updated. A condition that
    // asks for more than the equality may leave some of them out, so the result can be 2, 1 or 0.
    const QString condicao = f.condicao.isEmpty() ? QStringLiteral("%1 = :CHAVE").arg(f.coluna) : f.condicao;
    return conta(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(f.tabela, condicao),
                 {{QStringLiteral("CHAVE"), valor}});
}

// For each fact, a fresh register row is named by that one table, opened on its own screen and
// deleted there. The message must give the exact count and the row must still exist afterwards.
TEST(UsosDoCadastro, ARowAnyTableNamesIsRefusedDeletionWithTheCountOnItsScreen)
{
    AmbienteRegistros amb(TestDatabases::Content::Demo, Bancos);
    TestDatabases &dbs = amb.a.dbs;
    const std::vector<Fato> fatos = leFatos(dbs);
    ASSERT_FALSE(fatos.empty());
    // The register each fact names, and its naming column, exist where they are said to.
    for (const Fato &f : fatos) {
        // Checked for every fact before the main loop, without stopping, so one run reports all
        // the columns that do not exist.
        EXPECT_TRUE(temColuna(dbs.database(f.banco), f.tabela, f.coluna)) << f.banco.toStdString() << ' '
                                                                            << f.tabela.toStdString() << '.'
                                                                            << f.coluna.toStdString();
    }
    std::set<QString> cadastros;
    for (const Fato &f : fatos) {
        SCOPED_TRACE((f.cadastro + u' ' + f.tabela + u'.' + f.coluna).toStdString());
        cadastros.insert(f.cadastro);
        // The register is searched for in all the databases, because the fact comes from the one
        // that holds the naming table, which need not be the same.
        QString casa;
        for (const QString &b : Bancos)
            if (casa.isEmpty() && temTabela(dbs.database(b), f.cadastro))
                casa = b;
        ASSERT_FALSE(casa.isEmpty()) << "no database keeps the register";
        Database &banco = dbs.database(casa);
        ASSERT_TRUE(temColuna(banco, f.cadastro, f.campo));
        // A new row nothing names yet: the demo data has lines naming kit numbers no kit has,
        // which a new kit's number may meet; they are made to name none.
        const QVariant valor = novaLinha(banco, f.cadastro, f.campo);
        // Adds up the rows that name v over every fact of the same register, in whichever database
        // each lives. With solta it first sets those columns to null, so the total returned is
        // what is left afterwards. A leftover in another table could bring a different use into
        // the message.
        const auto nomeadoPor = [&](const QVariant &v, bool solta) {
            int total = 0;
            for (const Fato &o : fatos)
                if (o.cadastro == f.cadastro) {
                    const QString cond = o.condicao.isEmpty() ? QStringLiteral("%1 = :CHAVE").arg(o.coluna) : o.condicao;
                    if (solta)
                        executa(dbs.database(o.banco), QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3").arg(o.tabela, o.coluna, cond),
                                {{QStringLiteral("CHAVE"), v}});
                    total += conta(dbs.database(o.banco), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(o.tabela, cond),
                                   {{QStringLiteral("CHAVE"), v}});
                }
            return total;
        };
        if (nomeadoPor(valor, false) > 0)
            nomeadoPor(valor, true);
        ASSERT_EQ(nomeadoPor(valor, false), 0);
        const int n = nomeia(dbs.database(f.banco), f, valor);
        // Without a naming row there is no refusal to see, so the fact is recorded as a failure
        // and the loop goes on with the next.
        if (n == 0) {
            ADD_FAILURE() << "the demo data has no row of the naming table to name it";
            continue;
        }
        const QString usos = QStringLiteral("%1 %2").arg(n).arg(n == 1 ? f.singular : f.plural);
        const auto linhas = [&] {
            return conta(banco, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :V").arg(f.cadastro, f.campo),
                         {{QStringLiteral("V"), valor}});
        };
        // The row must be there exactly once before the attempt, or finding one afterwards would
        // prove nothing.
        ASSERT_EQ(linhas(), 1);
        QString esperado = QStringLiteral("Impossível excluir: este registro está em uso em %1.").arg(usos);
        // The common wording; the registers with a message of their own replace it below, in the
        // branch that drives their screen.
        amb.prompter.shown.clear();
        amb.prompter.answers = {Prompter::mrYes, Prompter::mrYes};
        if (f.cadastro == u"CADASTRO") {
            TCadastro_CliFor t(amb.a.sgbd->TransZelva(), amb.a.sgbd->Financeiro(), amb.a.sgbd->Contabil());
            t.FormCreate();
            t.FormActivate();
            ASSERT_TRUE(t.AbreFornecedor(valor));
            // Drops whatever opening the screen may have shown, so that the first message
            // afterwards belongs to the deletion.
            amb.prompter.shown.clear();
            amb.prompter.answers = {Prompter::mrOk};
            // Here the action itself returns normally after refusing, while removing the row
            // directly from the dataset aborts. The other screens abort from the action too.
            t.Acoes.executa(AcoesCadastro::Excluir);
            // Any other way to the delete is refused too.
            EXPECT_THROW(t.Fornec.remove(), SilentAbort);
        } else if (f.cadastro == u"PACOTE1") {
            TCad_Pacote t(amb.a.sgbd->TransFatura(), amb.a.sgbd->TransZelva(), *amb.a.dados);
            t.FormCreate();
            t.FormActivate();
            ASSERT_TRUE(t.MostraPacote(valor.toLongLong()));
            amb.prompter.shown.clear();
            EXPECT_THROW(t.Acoes.executa(AcoesCadastro::Excluir), SilentAbort);
            // The kit's text runs over three lines parted by carriage returns, with the count and
            // its wording in the middle one.
            esperado = QStringLiteral("Impossível excluir Pacote\rItem encontra-se lançado em %1\rse necessário desative")
                           .arg(usos);
        } else if (f.cadastro == u"GRUPO2") {
            auto g = amb.abre<TCad_Grupo1>(QStringLiteral("TCad_Grupo1"));
            // A subgroup is deleted from the screen of its group, so the group it is bound to has
            // to be found and opened first.
            const QVariant grupo = le(banco, QStringLiteral("SELECT A_VINCULO FROM GRUPO2 WHERE A_GRUPO = :V"),
                                      {{QStringLiteral("V"), valor}});
            // The navigation is tried first and the dataset searched only if that fails; the
            // subgroup can be located only once its group is current.
            ASSERT_TRUE(g->Navegacao.localiza(grupo.toString()) || g->Tabela.locate(QStringLiteral("A_GRUPO"), grupo));
            ASSERT_TRUE(g->Grupo2.locate(QStringLiteral("A_GRUPO"), valor));
            amb.prompter.shown.clear();
            EXPECT_THROW(g->ExcluiSubgrupo(), SilentAbort);
        } else {
            // The remaining registers are found through the list of register screens by table
            // name, ignoring case. A table without an entry fails the test, since there would be
            // no screen to delete it from.
            const MembroCadastro *m = nullptr;
            for (const MembroCadastro &c : MembrosCadastro())
                if (c.tabela.compare(f.cadastro, Qt::CaseInsensitive) == 0)
                    m = &c;
            ASSERT_NE(m, nullptr) << "no screen deletes this register";
            auto c = amb.abre(m->classe);
            // The screen finds rows by its own key column, which may differ from the column the
            // fact names, so the value is translated through the row itself.
            const QVariant chave = le(banco, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :V").arg(m->chave, m->tabela, f.campo),
                                      {{QStringLiteral("V"), valor}});
            // Screens that show one record at a time are moved by their navigation; the others
            // have the row in their dataset and locate it there.
            const bool achou = m->modelo == MembroCadastro::Modelo::RegistroARegistro
                                   ? c->Navegacao.localiza(chave.toString())
                                   : c->Tabela.locate(m->chave, chave);
            ASSERT_TRUE(achou);
            amb.prompter.shown.clear();
            EXPECT_THROW(c->Acoes.executa(AcoesCadastro::Excluir), SilentAbort);
            // This pair alone has a fixed wording, with forms of its own for one and for several,
            // and does not use the fact's singular and plural.
            if (f.cadastro == u"CCUSTO" && f.tabela == u"SAIDA1")
                esperado = n == 1 ? QStringLiteral("Não é possivel Excluir este Registro existe 1 registro em Cadastro de Saidas")
                                  : QStringLiteral("Não é possivel Excluir este Registro existem %1 registros em Cadastro de Saidas")
                                        .arg(n);
            // The group's name is read from the screen after the refusal, which relies on the row
            // still being the current one.
            if (f.cadastro == u"GRUPO1")
                esperado = QStringLiteral("Impossível excluir o grupo %1 ,esta em uso em %2.")
                               .arg(c->Tabela.fieldByName("A_NOME").asString(), usos);
            // Any other way to the delete is refused too.
            EXPECT_THROW(c->Tabela.remove(), SilentAbort);
        }
        // The kit asks first ("Excluir Registro?"), as it always has; the others refuse unasked.
        EXPECT_EQ(f.cadastro == u"PACOTE1" ? amb.prompter.texts().value(amb.prompter.texts().size() - 1)
                                           : amb.prompter.texts().value(0),
                  esperado);
        EXPECT_EQ(linhas(), 1) << "the row stays";
    }
    // The registers the refusals are known for are all listed.
    for (const char *c : {"CADASTRO", "CCUSTO", "CLASSES", "MEDIDAS", "GRUPO1", "GRUPO2", "PACOTE1", "LABORA"})
        EXPECT_TRUE(cadastros.count(QString::fromLatin1(c))) << c;
}

// A row nobody names is still deleted from its screen, after the question.
TEST(UsosDoCadastro, APartnerNobodyNamesIsDeleted)
{
    AmbienteRegistros amb(TestDatabases::Content::Demo, Bancos);
    // The value is newly made up, beyond those already in the register, and the test adds no row
    // that names it.
    const QVariant novo = novaLinha(amb.a.dbs.zelva(), QStringLiteral("CADASTRO"), QStringLiteral("FORNECEDOR"));
    TCadastro_CliFor t(amb.a.sgbd->TransZelva(), amb.a.sgbd->Financeiro(), amb.a.sgbd->Contabil());
    t.FormCreate();
    t.FormActivate();
    ASSERT_TRUE(t.AbreFornecedor(novo));
    // Cleared after opening, because the check below compares the whole list of messages and
    // expects the question alone.
    amb.prompter.shown.clear();
    amb.prompter.answers = {Prompter::mrOk};
    t.Acoes.executa(AcoesCadastro::Excluir);
    EXPECT_EQ(amb.prompter.texts(), QStringList{QStringLiteral("Deseja apagar o Registro?")});
    // Counted in the database and not on the screen, so the deletion is known to have reached the
    // table.
    EXPECT_EQ(conta(amb.a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE FORNECEDOR = :V"),
                    {{QStringLiteral("V"), novo}}),
              0);
}

} // namespace
