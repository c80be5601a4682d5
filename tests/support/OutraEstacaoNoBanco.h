#pragma once

#include "data/Database.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// Two workstations on one document: B changes it (prints, closes, locks, signs, deletes it) on
// a connection of its own and commits, and A's screen, not read again, then acts on its old
// copy. Every document's tests of that race share what they check: A is refused in the
// document's own words, nothing is written, the stock and the patient's bill are as they were.
//
//   OutraEstacaoNoBanco b(a.dbs);
//   Retrato retrato{{&a.dbs.zelva(), "SELECT * FROM ENTRA2 WHERE ENTRADA = 7"}};
//   tela.Entra2.append(); ...                        // A begins on its copy
//   b.executa("zelva", {"UPDATE ENTRA1 SET TRAVA = 'S' WHERE NUMERO = 7"});
//   EXPECT_TRUE(Recusada(a.prompter, [&] { tela.Entra2.post(); }, "Entrada encontra-se travada...", retrato));
class OutraEstacaoNoBanco {
public:
    explicit OutraEstacaoNoBanco(TestDatabases &dbs) : m_dbs(dbs) {}
    ~OutraEstacaoNoBanco();

    // B's change: the statements in one transaction on B's connection to `banco` ("zelva",
    // "fatura"), committed before it returns.
    void executa(const QString &banco, const QStringList &sqls, const QVariantMap &valores = {});
    // B's connection to `banco`, opened on first use.
    Database &conexao(const QString &banco);

private:
    TestDatabases &m_dbs;
    std::map<QString, std::unique_ptr<Database>> m_conexoes;
};

// What a refused action may not change: every row each query gives, read afresh (another
// connection's view) when tira() is called.
class Retrato {
public:
    Retrato() = default;
    Retrato(std::initializer_list<std::pair<Database *, QString>> consultas) : m_consultas(consultas) {}
    Retrato &mais(Database &db, const QString &sql)
    {
        m_consultas.emplace_back(&db, sql);
        return *this;
    }
    // The bill of every patient: its lines (materials and medicines, kits, fees) and the marks
    // the closing of an exit writes beside each line it bills.
    Retrato &conta(Database &fatura);
    QStringList tira() const;

private:
    std::vector<std::pair<Database *, QString>> m_consultas;
};

// `acao` of A's screen refused: it ends in a SilentAbort, the last box says `texto`, and every
// row of `retrato` is as it was before the action.
::testing::AssertionResult Recusada(ScriptedPrompter &p, const std::function<void()> &acao, const QString &texto,
                                    const Retrato &retrato);
