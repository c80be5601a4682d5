// Another workstation changes an exit after this screen read it, and this screen acts without
// reading it again: every change of its lines and kits and its delete are judged on the exit as
// stored then, refused in the exit's own words, with nothing written, no balance moved and the
// patient's bill as it was. A line changed by both is refused to the one that saves last.

#include "AmbienteItensSaida.h"

#include "base/SilentAbort.h"
#include "support/OutraEstacaoNoBanco.h"

#include <functional>

namespace {

struct RetratoSaida {
    int cabecalho = 0;
    int linhas = 0;
    int kits = 0;
    double quantidade = 0;
    int kitsQuantidade = 0;
    double saldo = 0;
    int conta = 0; // bill lines and their marks, in the main database
    bool operator==(const RetratoSaida &) const = default;
};

void PrintTo(const RetratoSaida &r, std::ostream *os)
{
    *os << "{cabecalho " << r.cabecalho << ", linhas " << r.linhas << ", kits " << r.kits << ", quantidade "
        << r.quantidade << ", kits " << r.kitsQuantidade << ", saldo " << r.saldo << ", conta " << r.conta << "}";
}

class GuardaGravadaSaida : public ItensSaidaTest {
protected:
    RetratoSaida retrata(qint64 cod)
    {
        const QVariantMap c{{QStringLiteral("C"), cod}};
        return {conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C"), cod),
                conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C"), cod),
                conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = :C"), cod),
                Convert::toDouble(le(a.dbs.zelva(), QStringLiteral("SELECT SUM(QUANTIDADE) FROM SAIDA2 WHERE CODSAIDA = :C"), c)),
                conta(QStringLiteral("SELECT SUM(QUANTIDADE) FROM SAIDA3 WHERE CODSAIDA = :C"), cod),
                saldo(produto()),
                ::conta(a.dbs.fatura(), QStringLiteral("SELECT (SELECT COUNT(*) FROM CPS3) + (SELECT COUNT(*) FROM INTER32) "
                                                       "+ (SELECT COUNT(*) FROM FATURASAIDA) FROM RDB$DATABASE"))};
    }

    // Another workstation's bill line for the exit's line (a closing that posted it and was cut
    // before printing): the line on the attendance's bill, with its mark.
    void faturaLinha(qint64 cod, qint64 atendimento)
    {
        const qint64 seq = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(SEQUENCIA) FROM SAIDA2 WHERE CODSAIDA = :C"),
                              {{QStringLiteral("C"), cod}})
                               .toLongLong();
        executa(a.dbs.fatura(), QStringList{
            QStringLiteral("INSERT INTO CPS3 (INDICE, CODIGOCPS, CODIGOMM, QUANTIDADE, SAIDA) VALUES (0, %1, %2, 2, %3)")
                .arg(atendimento).arg(produto()).arg(seq),
            QStringLiteral("INSERT INTO FATURASAIDA (SEQUENCIA, TABELA) VALUES (%1, 'CPS3')").arg(seq)});
    }
};

// Each workstation B's change (committed) against each action of workstation A begun on its old
// copy; the refusal is the one a screen that read the exit afresh gives.
TEST_F(GuardaGravadaSaida, AcoesSobreACopiaVelhaSaoJulgadasNaSaidaGravada)
{
    using Acao = std::function<void(TCad_Saida &)>;
    struct Passos {
        const char *nome;
        Acao comeca; // before B's change: what A had begun
        Acao termina; // after it
    };
    const qint64 prod = produto();
    const Passos linhaNova{"linha nova",
                           [prod](TCad_Saida &s) {
                               s.Saida2.append();
                               s.Saida2.fieldByName("CODIGOMM").setValue(prod);
                               s.Saida2.fieldByName("QUANTIDADE").setValue(1);
                           },
                           [](TCad_Saida &s) { s.Saida2.post(); }};
    const Passos linhaAlterada{"linha alterada",
                               [](TCad_Saida &s) {
                                   s.Saida2.edit();
                                   s.Saida2.fieldByName("QUANTIDADE").setValue(5);
                               },
                               [](TCad_Saida &s) { s.Saida2.post(); }};
    const Passos linhaExcluida{"linha excluída", [](TCad_Saida &) {}, [](TCad_Saida &s) { s.Saida2.remove(); }};
    const Passos kitAlterado{"kit alterado",
                             [](TCad_Saida &s) {
                                 s.Saida3.edit();
                                 s.Saida3.fieldByName("QUANTIDADE").setValue(4);
                             },
                             [](TCad_Saida &s) { s.Saida3.post(); }};
    const Passos kitExcluido{"kit excluído", [](TCad_Saida &) {}, [](TCad_Saida &s) { s.Saida3.remove(); }};
    const Passos saidaExcluida{"saída excluída", [](TCad_Saida &) {}, [](TCad_Saida &s) { s.ExcluiSaida(); }};
    const Passos saidaExcluidaPeloCabecalho{"saída excluída pelo cabeçalho", [](TCad_Saida &) {},
                                            [](TCad_Saida &s) { s.Saida1.remove(); }};

    const QString apagar = QStringLiteral("DELETE FROM SAIDA1 WHERE CODSAIDA = %1");
    struct Caso {
        const char *mudanca;
        QStringList sql; // B's change, "%1" the exit
        Passos acao;
        QString texto; // "%1": the exit
        bool atendimento = false;
    };
    const QString impressa = QStringLiteral("Saída já impressa.\rCodigo da Saida:%1\rImpossível modificar (7)");
    const QString impressaOuAssinada =
        QStringLiteral("Saída já impressa ou assinada.\rCodigo da Saida:%1\rImpossível modificar (%2)");
    const QString excluida = QStringLiteral("Saída nº %1 foi excluída em outra estação.\rImpossível modificar.");
    const QStringList imprime{QStringLiteral("UPDATE SAIDA1 SET IMPRESSO = 'S' WHERE CODSAIDA = %1")};
    const QStringList assina{QStringLiteral("UPDATE SAIDA1 SET ASSINATURA1 = 3 WHERE CODSAIDA = %1")};
    const QStringList exclui{QStringLiteral("DELETE FROM SAIDA2 WHERE CODSAIDA = %1"),
                             QStringLiteral("DELETE FROM SAIDA3 WHERE CODSAIDA = %1"), apagar};
    const std::vector<Caso> casos{
        {"impressa", imprime, linhaNova, impressa},
        {"impressa", imprime, linhaAlterada, impressaOuAssinada.arg(QStringLiteral("%1"), QStringLiteral("2"))},
        {"impressa", imprime, linhaExcluida, impressaOuAssinada.arg(QStringLiteral("%1"), QStringLiteral("1"))},
        {"impressa", imprime, saidaExcluida, impressaOuAssinada.arg(QStringLiteral("%1"), QStringLiteral("1"))},
        {"impressa", imprime, saidaExcluidaPeloCabecalho, impressaOuAssinada.arg(QStringLiteral("%1"), QStringLiteral("1"))},
        {"assinada", assina, linhaNova, QStringLiteral("Saida assinada digitalmente. impossível incluir novos itens")},
        {"assinada", assina, linhaAlterada, impressaOuAssinada.arg(QStringLiteral("%1"), QStringLiteral("2"))},
        {"assinada", assina, linhaExcluida, impressaOuAssinada.arg(QStringLiteral("%1"), QStringLiteral("1"))},
        {"assinada", assina, kitAlterado, QStringLiteral("Saida assinada digitalmente. impossível modificar")},
        {"assinada", assina, saidaExcluida, impressaOuAssinada.arg(QStringLiteral("%1"), QStringLiteral("1"))},
        {"excluída", exclui, linhaNova, excluida},
        {"excluída", exclui, linhaAlterada, excluida},
        {"excluída", exclui, linhaExcluida, excluida},
        {"excluída", exclui, kitAlterado, excluida},
        {"excluída", exclui, kitExcluido, excluida},
        {"excluída", exclui, saidaExcluida, excluida},
        // A closing cut after posting the bill, before printing: the exit is billed, not printed.
        {"faturada", {}, saidaExcluida,
         QStringLiteral("Saída já lançada na conta do paciente.\rCodigo da Saida:%1\rImpossível excluir."), true},
    };
    for (const Caso &c : casos) {
        const std::string nome = std::string(c.mudanca) + " / " + c.acao.nome;
        NovaSaida n;
        if (c.atendimento)
            n.atendimento = atendimento(1);
        const qint64 cod = criaSaida(n);
        TCad_Saida &s = abre();
        s.AbreSaida(cod);
        c.acao.comeca(s);

        OutraEstacaoNoBanco b(a.dbs);
        b.executa(QStringLiteral("zelva"), QStringList(c.sql).replaceInStrings(QStringLiteral("%1"), QString::number(cod)));
        if (c.atendimento)
            faturaLinha(cod, n.atendimento);
        const Retrato retrato = Retrato{{&a.dbs.zelva(), QStringLiteral("SELECT * FROM SAIDA1 WHERE CODSAIDA = %1").arg(cod)},
                                        {&a.dbs.zelva(), QStringLiteral("SELECT * FROM SAIDA2 WHERE CODSAIDA = %1 ORDER BY SEQUENCIA").arg(cod)},
                                        {&a.dbs.zelva(), QStringLiteral("SELECT * FROM SAIDA3 WHERE CODSAIDA = %1 ORDER BY 1").arg(cod)},
                                        {&a.dbs.zelva(), QStringLiteral("SELECT PRODUTO, STOK, SALDO FROM PRODSTOK ORDER BY 1, 2")}}
                                    .conta(a.dbs.fatura());
        EXPECT_TRUE(Recusada(a.prompter, [&] { c.acao.termina(s); }, c.texto.contains(u"%1") ? c.texto.arg(cod) : c.texto,
                             retrato))
            << nome;
        EXPECT_EQ(a.prompter.shown.size(), 1u) << nome;
        saida.reset();
    }
}

// Deleting an exit another workstation closed meanwhile (printed and billed) is refused and the
// bill keeps its lines; an exit still open goes whole.
TEST_F(GuardaGravadaSaida, ExcluirSaidaFechadaEmOutraEstacaoNaoDeixaContaSemSaida)
{
    NovaSaida n;
    n.atendimento = atendimento(1);
    const qint64 cod = criaSaida(n);
    TCad_Saida &s = abre();
    s.AbreSaida(cod);
    faturaLinha(cod, n.atendimento);
    executa(a.dbs.zelva(), QStringLiteral("UPDATE SAIDA1 SET IMPRESSO = 'S' WHERE CODSAIDA = %1").arg(cod));
    const RetratoSaida fechada = retrata(cod);
    EXPECT_THROW(s.ExcluiSaida(), SilentAbort);
    EXPECT_EQ(retrata(cod), fechada);
    EXPECT_EQ(fechada.cabecalho, 1);
    saida.reset();

    const qint64 aberta = criaSaida(n);
    TCad_Saida &t = abre();
    t.AbreSaida(aberta);
    const int conta = retrata(aberta).conta;
    t.ExcluiSaida();
    EXPECT_EQ(retrata(aberta), (RetratoSaida{0, 0, 0, 0, 0, fechada.saldo, conta}));
}

// Both workstations edit one line: the second save is refused, what it typed stays in the line,
// and saving again applies it over the stored line.
TEST_F(GuardaGravadaSaida, LinhaAlteradaEmOutraEstacaoRecusaASegundaGravacao)
{
    const qint64 cod = criaSaida({});
    TCad_Saida &s = abre();
    s.AbreSaida(cod);
    s.Saida2.edit();
    s.Saida2.fieldByName("QUANTIDADE").setValue(5);
    executa(a.dbs.zelva(), QStringLiteral("UPDATE SAIDA2 SET QUANTIDADE = 7 WHERE CODSAIDA = %1").arg(cod));
    a.prompter.shown.clear();
    EXPECT_THROW(s.Saida2.post(), SilentAbort);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_TRUE(a.prompter.shown.front().text.startsWith(
        QStringLiteral("Item alterado em outra estação depois de lido nesta tela: nada foi gravado.")))
        << a.prompter.shown.front().text.toStdString();
    EXPECT_DOUBLE_EQ(quantidadeGravada(s), 7);
    ASSERT_EQ(s.Saida2.state(), Dataset::State::Edit);
    EXPECT_DOUBLE_EQ(s.Saida2.fieldByName("QUANTIDADE").asFloat(), 5);

    s.Saida2.post();
    EXPECT_DOUBLE_EQ(quantidadeGravada(s), 5);
}

} // namespace
