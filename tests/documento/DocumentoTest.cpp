#include "DocumentoFixture.h"
#include "core/TDadosAmbiente.h"

#include "base/ControleDeErro.h"
#include "base/Recusa.h"
#include "documento/Documento.h"
#include "documento/FuncoesDocumento.h"
#include "documento/GuardasDocumento.h"
#include "documento/NavegacaoDocumento.h"
#include "documento/SaldoDocumento.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QObject>

#include <functional>

namespace {

struct Estado {
    bool impresso = false;
    bool outroEstoque = false;
};

std::optional<Recusa> se(bool condicao, Prompter::Kind tipo, const char *texto)
{
    if (condicao)
        return Recusa(tipo, QString::fromUtf8(texto));
    return std::nullopt;
}

// ---------------------------------------------------------------- guards

// The first guard of the list that refuses speaks, in the screen's words and kind; the dataset
// does not move and the table keeps its row.
TEST_F(DocumentoFixture, GuardasRecusamNaOrdemComAMensagemDaTelaSemMudarNada)
{
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LIN (ID, QTDE) VALUES (1, 2)"), tr));
    tr.commitRetaining();
    auto ds = linhas(tr);
    ASSERT_DB(ds->open());

    Estado estado;
    std::vector<QString> consultadas;
    GuardasDocumento<Estado> guardas;
    guardas.de(ParteDocumento::Linha, AcaoDocumento::Editar)
        .add([&](const Estado &e) {
            consultadas.push_back(QStringLiteral("impresso"));
            return se(e.impresso, Prompter::Kind::Warning, "Saída já impressa");
        })
        .add([&](const Estado &e) {
            consultadas.push_back(QStringLiteral("estoque"));
            return se(e.outroEstoque, Prompter::Kind::Error, "Saída de outro estoque");
        });
    guardas.de(ParteDocumento::Linha, AcaoDocumento::Excluir).add([](const Estado &e) {
        return se(e.outroEstoque, Prompter::Kind::Error, "Impossível excluir");
    });
    QObject dono;
    guardas.instala(ParteDocumento::Linha, *ds, &dono, [&estado] { return estado; });

    struct Caso {
        bool impresso, outroEstoque;
        std::function<void()> acao;
        Prompter::Kind tipo;
        QString texto;
    };
    const Caso casos[] = {
        {true, true, [&] { ds->edit(); }, Prompter::Kind::Warning, QStringLiteral("Saída já impressa")},
        {false, true, [&] { ds->edit(); }, Prompter::Kind::Error, QStringLiteral("Saída de outro estoque")},
        {false, true, [&] { ds->remove(); }, Prompter::Kind::Error, QStringLiteral("Impossível excluir")},
    };
    for (const Caso &c : casos) {
        estado = {c.impresso, c.outroEstoque};
        prompter.shown.clear();
        try {
            c.acao();
            ADD_FAILURE() << "not refused: " << c.texto.toStdString();
        } catch (const Recusa &r) {
            EXPECT_EQ(r.texto, c.texto);
            EXPECT_TRUE(r.mostrada);
        }
        ASSERT_EQ(prompter.shown.size(), 1u) << c.texto.toStdString();
        EXPECT_EQ(prompter.shown[0].kind, c.tipo);
        EXPECT_EQ(prompter.shown[0].text, c.texto);
        EXPECT_EQ(ds->state(), Dataset::State::Browse);
        EXPECT_EQ(ds->recordCount(), 1);
        EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LIN")), 1);
    }
    // The first refusal ends the list: a later guard is not even asked.
    consultadas.clear();
    estado = {true, true};
    EXPECT_THROW(ds->edit(), SilentAbort);
    EXPECT_EQ(consultadas, std::vector<QString>{QStringLiteral("impresso")});

    estado = {};
    prompter.shown.clear();
    ds->edit();
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(guardas.primeira(ParteDocumento::Cabecalho, AcaoDocumento::Imprimir, estado));
}

// A refusal thrown without being told is told once, by the error path, with its caption; one
// told where it was raised is not told again.
TEST(Recusa, ContadaUmaVezPeloCaminhoDosErros)
{
    ScriptedPrompter p;
    ControleDeErroException(std::make_exception_ptr(Recusa(Prompter::Kind::Error, QStringLiteral("Sem saldo"),
                                                           QStringLiteral("Estoque"))));
    ASSERT_EQ(p.shown.size(), 1u);
    EXPECT_EQ(p.shown[0].kind, Prompter::Kind::Error);
    EXPECT_EQ(p.shown[0].caption, QStringLiteral("Estoque"));
    p.shown.clear();
    EXPECT_FALSE(protege([] { recusa(Prompter::Kind::Warning, QStringLiteral("Data inválida")); }));
    ASSERT_EQ(p.shown.size(), 1u);
    EXPECT_EQ(p.shown[0].kind, Prompter::Kind::Warning);
    EXPECT_EQ(p.shown[0].text, QStringLiteral("Data inválida"));
    EXPECT_TRUE(protege([] { recusa(std::optional<Recusa>()); }));
}

// ---------------------------------------------------------------- units of work

// A line's post and the handler's write after it are one unit: when the second write fails,
// the line is not in the table either, nobody outside saw it, and the line is still being
// typed with what the user typed. Fixed, the same post commits both once.
TEST_F(DocumentoFixture, UnidadeDaLinhaVoltaInteiraQuandoASegundaEscritaFalha)
{
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LOG (ID) VALUES (7)"), tr));
    tr.commitRetaining();
    auto ds = linhas(tr);
    ds->setCommitAfterPost(true);
    UnidadeDeTrabalho::porGravacao(*ds);
    int registro = 7;
    int vistosDeFora = -1;
    QObject dono;
    ds->afterPost.add(&dono, [&](Dataset &d) {
        // The module's commit after post has not ended the unit yet.
        vistosDeFora = contaDeFora(QStringLiteral("DOC_LIN"));
        Query q(d.transaction());
        q.setSql(QStringLiteral("INSERT INTO DOC_LOG (ID) VALUES (:ID)"));
        q.setParam(QStringLiteral("ID"), registro);
        q.exec();
        d.transaction().commitRetaining();
    });
    ASSERT_DB(ds->open());
    ds->append();
    ds->fieldByName("ID").setValue(1);
    ds->fieldByName("QTDE").setValue(QStringLiteral("2,5"));
    EXPECT_THROW(ds->post(), DbError);
    EXPECT_EQ(vistosDeFora, 0);
    EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LIN")), 0);
    {
        Query q(tr);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM DOC_LIN"));
        EXPECT_EQ(q.singleValue().toInt(), 0) << "rolled back in the screen's own transaction too";
    }
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    EXPECT_EQ(ds->fieldByName("QTDE").asString(), QStringLiteral("2,5"));

    registro = 8;
    ASSERT_DB(ds->post());
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LIN")), 1);
    EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LOG")), 2);

    // An edit refused after its write gets the stored row back as it was, still being edited.
    registro = 8;
    ds->edit();
    ds->fieldByName("QTDE").setValue(9);
    EXPECT_THROW(ds->post(), DbError);
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    ds->cancel();
    EXPECT_EQ(ds->fieldByName("QTDE").asString(), QStringLiteral("2,5"));
    Database outra;
    outra.setPath(dbs.path(QStringLiteral("zelva")));
    Transaction t(outra);
    Query q(t);
    q.setSql(QStringLiteral("SELECT CAST(QTDE AS VARCHAR(20)) FROM DOC_LIN WHERE ID = 1"));
    EXPECT_EQ(q.singleValue().toString(), QStringLiteral("2.5000"));
}

// A delete whose follow-up fails leaves the row in the table and in the grid.
TEST_F(DocumentoFixture, ExclusaoRecusadaDepoisDeEscritaDevolveALinha)
{
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LIN (ID, QTDE) VALUES (1, 1)"), tr));
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LIN (ID, QTDE) VALUES (2, 2)"), tr));
    tr.commitRetaining();
    auto ds = linhas(tr);
    ds->setCommitAfterPost(true);
    UnidadeDeTrabalho::porGravacao(*ds);
    QObject dono;
    ds->afterDelete.add(&dono, [](Dataset &) { recusa(Prompter::Kind::Warning, QStringLiteral("Não")); });
    ASSERT_DB(ds->open());
    ds->first();
    EXPECT_THROW(ds->remove(), Recusa);
    EXPECT_EQ(ds->recordCount(), 2);
    EXPECT_EQ(ds->fieldByName("ID").asInteger(), 1);
    EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LIN")), 2);
}

// A unit spanning several statements and a nested one: nothing is committed before the
// outermost confirms, and going without it undoes all.
TEST_F(DocumentoFixture, UnidadeExplicitaConfirmaUmaVezOuDesfazTudo)
{
    {
        UnidadeDeTrabalho unidade(tr);
        dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LOG (ID) VALUES (1)"), tr);
        {
            UnidadeDeTrabalho interna(tr);
            dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LOG (ID) VALUES (2)"), tr);
            tr.commitRetaining();
            interna.confirma();
        }
        EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LOG")), 0);
        EXPECT_THROW(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LOG (ID) VALUES (2)"), tr), DbError);
    }
    EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LOG")), 0);
    {
        UnidadeDeTrabalho unidade(tr);
        dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LOG (ID) VALUES (1)"), tr);
        dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LOG (ID) VALUES (2)"), tr);
        unidade.confirma();
    }
    EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LOG")), 2);
    EXPECT_FALSE(tr.commitsHeld());
}

// A confirmed unit is over: a later write of the same scope commits on its own rules (here a
// dataset's commit after post) instead of waiting for the scope to end, and the unit's end
// neither undoes it nor anything written after it.
TEST_F(DocumentoFixture, UnidadeConfirmadaNaoSeguraAsEscritasSeguintes)
{
    auto ds = linhas(tr);
    ds->setCommitAfterPost(true);
    ASSERT_DB(ds->open());
    {
        UnidadeDeTrabalho unidade(tr);
        dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LOG (ID) VALUES (1)"), tr);
        unidade.confirma();
        EXPECT_FALSE(tr.commitsHeld());
        ds->append();
        ds->fieldByName("ID").setValue(1);
        ds->fieldByName("QTDE").setValue(1);
        ASSERT_DB(ds->post());
        EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LIN")), 1);
        dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LOG (ID) VALUES (2)"), tr);
    }
    EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LOG")), 1);
    tr.commitRetaining();
    EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LOG")), 2);

    // Nested, the outer unit still holds what comes after the inner one's confirmation.
    {
        UnidadeDeTrabalho externa(tr);
        {
            UnidadeDeTrabalho interna(tr);
            interna.confirma();
            dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LOG (ID) VALUES (3)"), tr);
            tr.commitRetaining();
        }
        EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LOG")), 2);
    }
    EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LOG")), 2);
    EXPECT_FALSE(tr.commitsHeld());
}

// A claim confirmed before the work: the claim stays when the work fails, the work does not;
// inside an outer unit the claim waits for it like any other write.
TEST_F(DocumentoFixture, ConfirmacaoParcialGuardaOQueVeioAntesEDesfazODepois)
{
    {
        UnidadeDeTrabalho unidade(tr);
        dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LOG (ID) VALUES (1)"), tr);
        unidade.confirmaAteAqui();
        EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LOG")), 1);
        dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LOG (ID) VALUES (2)"), tr);
        EXPECT_THROW(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LOG (ID) VALUES (2)"), tr), DbError);
    }
    EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LOG")), 1);
    EXPECT_FALSE(tr.commitsHeld());
    {
        UnidadeDeTrabalho externa(tr);
        {
            UnidadeDeTrabalho interna(tr);
            dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LOG (ID) VALUES (3)"), tr);
            interna.confirmaAteAqui();
        }
        EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LOG")), 1);
    }
    EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LOG")), 1);
}

// ---------------------------------------------------------------- navigation

struct CasoNavegacao {
    AcoesCadastro::Acao acao;
    qint64 atual;
    qint64 mostrado; // 0: nothing shown
    const char *aviso;
};

// Stock 1 holds 5, 8, 20000 and 20003; stock 2 holds 9 and 20001, the generator's value. The
// previous step looks 10000 keys down, the last 4000 below the generator.
TEST_F(DocumentoFixture, NavegacaoPorJanelasEAvisosNasPontas)
{
    for (const char *sql : {"INSERT INTO DOC_CAB VALUES (5, 1)", "INSERT INTO DOC_CAB VALUES (8, 1)",
                            "INSERT INTO DOC_CAB VALUES (9, 2)", "INSERT INTO DOC_CAB VALUES (20000, 1)",
                            "INSERT INTO DOC_CAB VALUES (20001, 2)", "INSERT INTO DOC_CAB VALUES (20003, 1)",
                            "SET GENERATOR GEN_DOC_CAB TO 20001"})
        ASSERT_DB(dbs.zelva().executeImmediate(QString::fromLatin1(sql), tr));
    tr.commitRetaining();

    NavegacaoDocumento nav(tr);
    nav.tabela = QStringLiteral("DOC_CAB");
    nav.campo = QStringLiteral("CODIGO");
    nav.generator = QStringLiteral("GEN_DOC_CAB");
    nav.filtro = QStringLiteral("STOK = :STOK");
    nav.valores = {{QStringLiteral("STOK"), 1}};
    nav.janelaAnterior = 10000;
    nav.janelaUltimo = 4000;
    nav.avisoInicio = QStringLiteral("Início");
    nav.avisoFinal = QStringLiteral("Final");
    qint64 mostrado = 0;
    nav.mostra = [&mostrado](qint64 n) {
        mostrado = n;
        return true;
    };

    const CasoNavegacao casos[] = {
        {AcoesCadastro::Primeiro, 20000, 5, nullptr},
        {AcoesCadastro::Proximo, 8, 20000, nullptr},       // 9 is another stock's
        {AcoesCadastro::Proximo, 20003, 20003, "Final"},
        {AcoesCadastro::Anterior, 20003, 20000, nullptr},  // 20001 is another stock's
        {AcoesCadastro::Anterior, 8, 5, nullptr},
        {AcoesCadastro::Anterior, 5, 5, "Início"},
        {AcoesCadastro::Anterior, 20000, 20000, "Início"}, // 8 lies beyond the window
        {AcoesCadastro::Ultimo, 5, 20003, nullptr},        // the generator's 20001 is stock 2's
    };
    for (const CasoNavegacao &c : casos) {
        mostrado = 0;
        prompter.shown.clear();
        nav.move(c.acao, c.atual);
        EXPECT_EQ(mostrado, c.mostrado) << int(c.acao) << " from " << c.atual;
        EXPECT_EQ(prompter.texts(), c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList{})
            << int(c.acao) << " from " << c.atual;
    }

    // The generator's own document when it is of this stock; nothing within the window else.
    nav.valores = {{QStringLiteral("STOK"), 2}};
    EXPECT_EQ(nav.destino(AcoesCadastro::Ultimo, 0), 20001);
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("SET GENERATOR GEN_DOC_CAB TO 30000"), tr));
    EXPECT_EQ(nav.destino(AcoesCadastro::Ultimo, 0), std::nullopt);
    // A stock value is bound, never pasted.
    nav.valores = {{QStringLiteral("STOK"), QStringLiteral("1 OR 1=1")}};
    EXPECT_ANY_THROW(nav.destino(AcoesCadastro::Primeiro, 0));
}

// ---------------------------------------------------------------- the document base

// A document of stock 1 on DOC_CAB: a new header takes the generator's next number; deleting
// one is refused while it has lines.
class DocTeste : public Documento {
public:
    explicit DocTeste(Transaction &tr)
        : Documento(Cab, {}, {QStringLiteral("DOC_CAB"), QStringLiteral("CODIGO"), QStringLiteral("GEN_DOC_CAB")}), Cab(tr)
    {
        Cab.setSelectSql(QStringLiteral("SELECT CODIGO, STOK FROM DOC_CAB WHERE CODIGO = :ABERTO"));
        Cab.setTable(QStringLiteral("DOC_CAB"), QStringLiteral("CODIGO"));
        Cab.onNewRecord.add(this, [this](Dataset &d) {
            d.fieldByName("CODIGO").setValue(UltimoGerado() + 1);
            d.fieldByName("STOK").setValue(1);
        });
        Cab.afterPost.add(this, [this](Dataset &d) {
            Query g(d.transaction());
            g.setSql(QStringLiteral("SELECT GEN_ID(GEN_DOC_CAB, 1) FROM RDB$DATABASE"));
            g.singleValue();
            d.transaction().commitRetaining();
        });
        Cab.afterDelete.add(this, [](Dataset &d) { d.transaction().commitRetaining(); });
    }
    Dataset Cab;
    QString log;

protected:
    void abre(qint64 numero) override
    {
        log += QStringLiteral("abre %1;").arg(numero);
        Cab.close();
        Cab.setParam(QStringLiteral("ABERTO"), numero);
        Cab.open();
    }
    NavegacaoDocumento navegacao() override
    {
        NavegacaoDocumento nav = Documento::navegacao();
        nav.filtro = QStringLiteral("STOK = :STOK");
        nav.valores = {{QStringLiteral("STOK"), 1}};
        nav.avisoInicio = QStringLiteral("Início");
        nav.avisoFinal = QStringLiteral("Final");
        return nav;
    }
    void antesDeGravar() override { log += QStringLiteral("grava;"); }
    void antesDeExcluir() override
    {
        Query q(transacao());
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM DOC_LIN WHERE ID = :ID"));
        q.setParam(QStringLiteral("ID"), NumeroMostrado());
        if (q.singleValue().toInt() > 0)
            recusa(Prompter::Kind::Warning, QStringLiteral("Documento com linhas"));
    }
};

// One document walked through the base's actions, step by step: what is shown, what another
// workstation sees in the table, and what the user was told. Refused or cancelled steps leave
// nothing written.
TEST_F(DocumentoFixture, CicloDoDocumentoPelaBase)
{
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_CAB VALUES (3, 1)"), tr));
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_CAB VALUES (4, 2)"), tr));
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("SET GENERATOR GEN_DOC_CAB TO 4"), tr));
    tr.commitRetaining();
    DocTeste doc(tr);
    doc.VaiParaUltimo();
    ASSERT_EQ(doc.NumeroMostrado(), 3); // 4 is another stock's

    struct Passo {
        const char *nome;
        std::function<void()> acao;
        qint64 mostrado;
        int linhasDeFora;
        QStringList avisos;
    };
    const std::vector<Passo> passos = {
        {"include", [&] { doc.Incluir(); }, 0, 2, {}},
        {"navigation while adding does nothing", [&] { doc.Navega(1); }, 0, 2, {}},
        {"save", [&] { doc.Gravar(); }, 5, 3, {}},
        {"previous", [&] { doc.Navega(2); }, 3, 3, {}},
        {"previous at the start", [&] { doc.Navega(2); }, 3, 3, {QStringLiteral("Início")}},
        {"last", [&] { doc.Navega(4); }, 5, 3, {}},
        {"next at the end", [&] { doc.Navega(3); }, 5, 3, {QStringLiteral("Final")}},
        {"edit", [&] { doc.Alterar(); doc.Cab.fieldByName("STOK").setValue(7); }, 5, 3, {}},
        {"cancel", [&] { doc.Cancelar(); }, 5, 3, {}},
        {"go to another stock's number",
         [&] {
             prompter.inputs = {QStringLiteral("4")};
             doc.IrParaCodigo();
         },
         5, 3, {QStringLiteral("Registro não Encontrado!")}},
        {"go to 3",
         [&] {
             prompter.inputs = {QStringLiteral("3")};
             doc.IrParaCodigo();
         },
         3, 3, {}},
        {"delete answered no",
         [&] {
             prompter.answers = {Prompter::mrCancel};
             doc.Excluir();
         },
         3, 3, {QStringLiteral("Deseja apagar o Registro?")}},
        {"delete refused by the screen",
         [&] {
             ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LIN VALUES (3, 1)"), tr));
             prompter.answers = {Prompter::mrOk};
             EXPECT_THROW(doc.Excluir(), SilentAbort);
         },
         3, 3, {QStringLiteral("Deseja apagar o Registro?"), QStringLiteral("Documento com linhas")}},
        {"delete",
         [&] {
             ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("DELETE FROM DOC_LIN"), tr));
             prompter.answers = {Prompter::mrOk};
             doc.Excluir();
         },
         5, 2, {QStringLiteral("Deseja apagar o Registro?")}},
    };
    for (const Passo &p : passos) {
        prompter.shown.clear();
        p.acao();
        EXPECT_EQ(doc.NumeroMostrado(), p.mostrado) << p.nome;
        EXPECT_EQ(contaDeFora(QStringLiteral("DOC_CAB")), p.linhasDeFora) << p.nome;
        EXPECT_EQ(prompter.texts(), p.avisos) << p.nome;
    }
    EXPECT_EQ(doc.Cab.fieldByName("STOK").asInteger(), 1); // the cancelled edit wrote nothing
}

// The toolbar the base makes carries the user's rights in the screen's program, read from the
// main database's rights row; a screen whose printing goes with the right to include prints by
// that right, whatever the row's own print flag says.
TEST(DocumentoAcoes, DireitosDoProgramaComImpressaoPelaInclusao)
{
    AmbienteDados a{TestDatabases::Content::Empty, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    a.cria();
    a.ctx.UsuarioEmUso = QStringLiteral("2");
    gravaDireito(a.dbs.fatura(), 2, QStringLiteral("Documento de Teste"), QStringLiteral("SNSN"));
    gravaDireito(a.dbs.fatura(), 2, QStringLiteral("Outro Documento"), QStringLiteral("NSNS"));
    struct DocAcoes : DocTeste {
        using DocTeste::DocTeste;
        using Documento::criaAcoes;
    };
    struct Caso {
        const char *programa;
        bool imprimeComInclusao;
        AcoesCadastro::Direitos esperado;
    };
    const Caso casos[] = {
        {"Documento de Teste", false, {true, false, true, false}},
        {"Documento de Teste", true, {true, false, true, true}},
        {"Outro Documento", false, {false, true, false, true}},
        {"Outro Documento", true, {false, true, false, false}},
        {"Programa sem Direitos", true, {}},
    };
    Transaction tr(a.dbs.zelva());
    for (const Caso &c : casos) {
        DocAcoes doc(tr);
        AcoesCadastro *acoes = doc.criaAcoes(QString::fromUtf8(c.programa), c.imprimeComInclusao);
        EXPECT_EQ(acoes->direitos(), c.esperado) << c.programa << " " << c.imprimeComInclusao;
        EXPECT_EQ(acoes->parent(), &doc);
        EXPECT_EQ(acoes->dataset(), &doc.Cab);
        EXPECT_TRUE(acoes->navegacao && acoes->incluir && acoes->alterar && acoes->gravar && acoes->cancelar
                    && acoes->excluirRegistro && acoes->buscaCodigo)
            << "the base's actions are wired";
    }
}

// A document opened by its parameter shows that header and opens its lines when they are
// closed; lines already open are left as they stand (they follow the header themselves).
TEST_F(DocumentoFixture, AbreDocumentoPeloParametroEAsLinhasFechadas)
{
    for (const char *sql : {"INSERT INTO DOC_CAB VALUES (3, 1)", "INSERT INTO DOC_CAB VALUES (4, 1)",
                            "INSERT INTO DOC_LIN VALUES (1, 2)"})
        ASSERT_DB(dbs.zelva().executeImmediate(QString::fromLatin1(sql), tr));
    tr.commitRetaining();
    auto lin = linhas(tr);
    struct DocComLinhas : DocTeste {
        DocComLinhas(Transaction &t, Dataset &l) : DocTeste(t) { defineLinhas({&l}); }
        using Documento::abreDocumento;
    };
    DocComLinhas doc(tr, *lin);

    doc.abreDocumento(QStringLiteral("ABERTO"), 3);
    EXPECT_EQ(doc.NumeroMostrado(), 3);
    ASSERT_TRUE(lin->active());
    EXPECT_EQ(lin->recordCount(), 1);

    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LIN VALUES (2, 5)"), tr));
    doc.abreDocumento(QStringLiteral("ABERTO"), 4);
    EXPECT_EQ(doc.NumeroMostrado(), 4);
    EXPECT_EQ(lin->recordCount(), 1) << "open lines are not read again";

    lin->close();
    doc.abreDocumento(QStringLiteral("ABERTO"), 0);
    EXPECT_EQ(doc.NumeroMostrado(), 0);
    EXPECT_EQ(lin->recordCount(), 2) << "closed lines are opened";
}

// A document with two line lists whose lifecycle is the policy it is given; the header's
// cancel is logged with whether it was new.
class DocPolitica : public DocTeste {
public:
    DocPolitica(Transaction &tr, Documento::Politica p) : DocTeste(tr), L1(tr), L2(tr)
    {
        for (Dataset *l : {&L1, &L2}) {
            l->setSelectSql(QStringLiteral("SELECT ID, QTDE FROM DOC_LIN ORDER BY ID"));
            l->setTable(QStringLiteral("DOC_LIN"), QStringLiteral("ID"));
        }
        defineLinhas({&L1, &L2});
        politica = std::move(p);
    }
    using Documento::politica;
    Dataset L1, L2;

protected:
    void depoisDeCancelarCabecalho(bool novo) override { log += novo ? QStringLiteral("cancela novo;") : QStringLiteral("cancela;"); }
};

// What cancel undoes and where it lands, as each policy states it: every dataset being edited
// or only the innermost (in the lines' order or the screen's own), or the header alone; then
// the last document, the one shown, the last only after a new header, or the generator's own
// number whatever the navigator's filter.
TEST_F(DocumentoFixture, CancelarSegueAPolitica)
{
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_CAB VALUES (3, 1)"), tr));
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_CAB VALUES (4, 2)"), tr));
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("SET GENERATOR GEN_DOC_CAB TO 4"), tr));
    tr.commitRetaining();
    using P = Documento::Politica;
    enum Cab { Nada, Edita, Inclui };
    struct Caso {
        const char *nome;
        P politica;
        Cab cabecalho;
        bool linhas; // both lines being typed
        Dataset::State estadoCab;
        bool l1, l2; // still being typed after the cancel
        const char *log;
        qint64 mostrado;
        bool ordemInversa = false; // the screen cancels the second list first
    };
    const Caso casos[] = {
        {"everything, then the last", {}, Edita, true, Dataset::State::Browse, false, false, "cancela;abre 3;", 3},
        {"the innermost line alone", {P::Cancela::MaisInterno, P::Destino::Fica}, Edita, true, Dataset::State::Edit,
         false, true, "", 3},
        {"the innermost in the screen's order", {P::Cancela::MaisInterno, P::Destino::Fica}, Edita, true,
         Dataset::State::Edit, true, false, "", 3, true},
        {"innermost with no line: the header, staying", {P::Cancela::MaisInterno, P::Destino::Fica}, Edita, false,
         Dataset::State::Browse, false, false, "cancela;", 3},
        {"innermost with nothing typed: nothing", {P::Cancela::MaisInterno, P::Destino::Ultimo}, Nada, false,
         Dataset::State::Browse, false, false, "", 3},
        {"a new header: the last", {P::Cancela::MaisInterno, P::Destino::UltimoSeNovo}, Inclui, false,
         Dataset::State::Browse, false, false, "cancela novo;abre 3;", 3},
        {"an edited header: it stays", {P::Cancela::MaisInterno, P::Destino::UltimoSeNovo}, Edita, false,
         Dataset::State::Browse, false, false, "cancela;", 3},
        {"the header alone", {P::Cancela::Cabecalho, P::Destino::Fica}, Edita, true, Dataset::State::Browse, true,
         true, "cancela;", 3},
        {"the generator's, another stock's", {P::Cancela::Tudo, P::Destino::Gerado}, Inclui, true,
         Dataset::State::Browse, false, false, "cancela novo;abre 4;", 4},
    };
    for (const Caso &c : casos) {
        DocPolitica doc(tr, c.politica);
        if (c.ordemInversa)
            doc.politica.ordemCancela = {&doc.L2, &doc.L1};
        ASSERT_TRUE(doc.Mostra(3));
        ASSERT_DB(doc.L1.open());
        ASSERT_DB(doc.L2.open());
        if (c.cabecalho == Edita)
            doc.Alterar();
        else if (c.cabecalho == Inclui)
            doc.Incluir();
        if (c.linhas) {
            doc.L1.append();
            doc.L2.append();
        }
        doc.log.clear();
        doc.Cancelar();
        EXPECT_EQ(doc.Cab.state(), c.estadoCab) << c.nome;
        EXPECT_EQ(doc.L1.isEditing(), c.l1) << c.nome;
        EXPECT_EQ(doc.L2.isEditing(), c.l2) << c.nome;
        EXPECT_EQ(doc.log, QString::fromLatin1(c.log)) << c.nome;
        EXPECT_EQ(doc.NumeroMostrado(), c.mostrado) << c.nome;
    }
}

// Entering the lines saves a header being typed only where the policy says so (a refused save
// keeps it being typed and says so); a step posts the line being typed first only where the
// policy says so.
TEST_F(DocumentoFixture, LinhasENavegacaoSeguemAPolitica)
{
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_CAB VALUES (3, 1)"), tr));
    tr.commitRetaining();
    for (const bool grava : {false, true}) {
        Documento::Politica p;
        p.gravaCabecalhoNasLinhas = grava;
        DocPolitica doc(tr, p);
        doc.Incluir();
        EXPECT_EQ(doc.EntraNasLinhas(), grava);
        EXPECT_EQ(doc.Cab.state(), grava ? Dataset::State::Browse : Dataset::State::Insert);
        EXPECT_EQ(contaDeFora(QStringLiteral("DOC_CAB")), grava ? 2 : 1);
        doc.Cancelar();
    }
    for (const bool grava : {false, true}) {
        Documento::Politica p;
        p.gravaLinhaAoNavegar = grava;
        DocPolitica doc(tr, p);
        ASSERT_TRUE(doc.Mostra(3));
        ASSERT_DB(doc.L1.open());
        doc.L1.append();
        doc.L1.fieldByName("ID").setValue(grava ? 10 : 11);
        doc.L1.fieldByName("QTDE").setValue(1);
        doc.Navega(1);
        EXPECT_EQ(doc.L1.isEditing(), !grava);
        doc.L1.cancel();
    }
    Query q(tr);
    q.setSql(QStringLiteral("SELECT LIST(ID) FROM DOC_LIN"));
    EXPECT_EQ(q.singleValue().toString(), QStringLiteral("10"));
}

// A column of the header reads as text or as a whole number while a document is shown or being
// typed, and as nothing while none is, opened or not.
TEST_F(DocumentoFixture, CampoDoCabecalhoSoComDocumento)
{
    struct DocCampos : DocTeste {
        using DocTeste::DocTeste;
        using Documento::campoCabecalho;
        using Documento::inteiroCabecalho;
    };
    DocCampos doc(tr);
    struct Passo {
        const char *nome;
        std::function<void()> acao;
        QString stok;
        qint64 codigo;
    };
    const std::vector<Passo> passos = {
        {"not opened", [] {}, {}, 0},
        {"opened on none", [&] { doc.VaiParaUltimo(); }, {}, 0},
        {"a new one typed", [&] { doc.Incluir(); }, QStringLiteral("1"), 1},
        {"saved", [&] { doc.Gravar(); }, QStringLiteral("1"), 1},
        {"another stock's written in", [&] { doc.Alterar(); doc.Cab.fieldByName("STOK").setValue(12); },
         QStringLiteral("12"), 1},
        {"cancelled", [&] { doc.Cancelar(); }, QStringLiteral("1"), 1},
    };
    for (const Passo &p : passos) {
        p.acao();
        EXPECT_EQ(doc.campoCabecalho("STOK"), p.stok) << p.nome;
        EXPECT_EQ(doc.inteiroCabecalho("CODIGO"), p.codigo) << p.nome;
    }
}

// The bed board is asked whenever the screen has one; what it picks goes into the header only
// while the header is being typed, and nothing is written for no pick.
TEST_F(DocumentoFixture, AtendimentoDoMapaSoNoCabecalhoEmEdicao)
{
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("ALTER TABLE DOC_CAB ADD CODIGOINT INTEGER")));
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_CAB (CODIGO, STOK) VALUES (1, 1)"), tr));
    tr.commitRetaining();
    Dataset cab(tr);
    cab.setSelectSql(QStringLiteral("SELECT CODIGO, STOK, CODIGOINT FROM DOC_CAB"));
    cab.setTable(QStringLiteral("DOC_CAB"), QStringLiteral("CODIGO"));
    ASSERT_DB(cab.open());
    struct Caso {
        const char *nome;
        bool temMapa;
        qint64 escolhido;
        bool editando;
        bool posto;
    };
    const Caso casos[] = {
        {"no board", false, 7, true, false},
        {"nothing picked", true, 0, true, false},
        {"picked while typing", true, 7, true, true},
        {"picked while browsing", true, 8, false, false},
    };
    for (const Caso &c : casos) {
        int perguntas = 0;
        std::function<qint64()> mapa;
        if (c.temMapa)
            mapa = [&] {
                ++perguntas;
                return c.escolhido;
            };
        if (c.editando)
            cab.edit();
        EXPECT_EQ(PoeAtendimentoDoMapa(mapa, cab), c.posto) << c.nome;
        EXPECT_EQ(perguntas, c.temMapa ? 1 : 0) << c.nome;
        EXPECT_EQ(cab.fieldByName("CODIGOINT").isNull(), !c.posto) << c.nome;
        if (c.posto)
            EXPECT_EQ(cab.fieldByName("CODIGOINT").asLargeInt(), c.escolhido) << c.nome;
        if (cab.isEditing())
            cab.cancel();
    }
}

// The authorship box names the creator, read from the main database's users, and the moment of
// inclusion; asked for the change too, it names who changed the header last and when. A header
// without its codes names nobody and leaves the moments blank.
TEST_F(DocumentoFixture, AutoriaComOsNomesDaBasePrincipal)
{
    for (const char *ddl : {"ALTER TABLE DOC_CAB ADD USER1 INTEGER", "ALTER TABLE DOC_CAB ADD DATA1 TIMESTAMP",
                            "ALTER TABLE DOC_CAB ADD USER2 INTEGER", "ALTER TABLE DOC_CAB ADD DATA2 TIMESTAMP"})
        ASSERT_DB(dbs.zelva().executeImmediate(QString::fromLatin1(ddl)));
    // The main database numbers its users itself: 2 and 3 here.
    for (const char *sql : {"SET GENERATOR GEN_USUARIO TO 1",
                            "INSERT INTO USUARIOS (CODIGO, A_CPF, A_NOME, APELIDO, DEPTO) VALUES (2, '1', 'ANA SOUZA  ', 'ANA', 1)",
                            "INSERT INTO USUARIOS (CODIGO, A_CPF, A_NOME, APELIDO, DEPTO) VALUES (3, '2', 'JOAO LIMA', 'JOAO', 1)"})
        ASSERT_DB(dbs.fatura().executeImmediate(QString::fromLatin1(sql)));
    for (const char *sql : {"INSERT INTO DOC_CAB (CODIGO, STOK, USER1, DATA1, USER2, DATA2) "
                            "VALUES (1, 1, 2, '2024-03-05 08:10:00', 3, '2024-03-06 09:20:30')",
                            "INSERT INTO DOC_CAB (CODIGO, STOK, DATA1) VALUES (2, 1, '2024-03-07 10:00:00')"})
        ASSERT_DB(dbs.zelva().executeImmediate(QString::fromLatin1(sql), tr));
    tr.commitRetaining();
    Dataset cab(tr);
    cab.setSelectSql(QStringLiteral("SELECT * FROM DOC_CAB ORDER BY CODIGO"));
    ASSERT_DB(cab.open());
    Transaction principal(dbs.fatura());
    const ColunasAutoria colunas{QStringLiteral("USER1"), QStringLiteral("DATA1"), QStringLiteral("USER2"),
                                 QStringLiteral("DATA2")};

    struct Caso {
        int linha;
        bool comAlteracao;
        QString texto;
    };
    const Caso casos[] = {
        {1, false, QStringLiteral("Responsável pela inclusão:ANA SOUZA\rData da Inclusão:05/03/2024 08:10:00")},
        {1, true,
         QStringLiteral("Responsável pela inclusão:ANA SOUZA\rData da Inclusão.:05/03/2024 08:10:00\r"
                        "Responsável pela Ult. Alteração:JOAO LIMA\rData da Alteração:06/03/2024 09:20:30")},
        {2, false, QStringLiteral("Responsável pela inclusão:\rData da Inclusão:07/03/2024 10:00:00")},
        {2, true,
         QStringLiteral("Responsável pela inclusão:\rData da Inclusão.:07/03/2024 10:00:00\r"
                        "Responsável pela Ult. Alteração:\rData da Alteração:")},
    };
    for (const Caso &c : casos) {
        cab.setRecNo(c.linha);
        EXPECT_EQ(TextoAutoria(principal, cab, colunas, c.comAlteracao), c.texto) << c.linha << c.comAlteracao;
    }
    EXPECT_EQ(NomeDoUsuario(principal, 0), QString()) << "no user 0 is looked for";
    EXPECT_EQ(NomeDoUsuario(principal, 9), QString());
}

// The status line follows the header through the base's actions, the words the same on every
// document screen.
TEST_F(DocumentoFixture, TextoDoEstadoSegueOCabecalho)
{
    DocTeste doc(tr);
    doc.VaiParaUltimo();
    const std::vector<std::pair<std::function<void()>, QString>> passos = {
        {[] {}, QStringLiteral("Navegando...")},
        {[&] { doc.Incluir(); }, QStringLiteral("Incluindo...")},
        {[&] { doc.Gravar(); }, QStringLiteral("Navegando...")},
        {[&] { doc.Alterar(); }, QStringLiteral("Editando...")},
        {[&] { doc.Cancelar(); }, QStringLiteral("Navegando...")},
    };
    for (size_t i = 0; i < passos.size(); ++i) {
        passos[i].first();
        EXPECT_EQ(Documento::TextoEstado(doc.Cab.state()), passos[i].second) << i;
    }
}

// A document whose lines (DOC_LIN rows keyed by the header's number) go one by one before its
// header, in one unit: a failure between the two keeps both, and the document stays shown.
class DocLinhasUmaAUma : public DocTeste {
public:
    using DocTeste::DocTeste;
    bool falhaAntesDoCabecalho = false;

protected:
    void antesDeExcluir() override {}
    void apaga() override
    {
        UnidadeDeTrabalho unidade(transacao());
        Query q(transacao());
        q.setSql(QStringLiteral("DELETE FROM DOC_LIN WHERE ID = :ID"));
        q.setParam(QStringLiteral("ID"), NumeroMostrado());
        q.exec();
        if (falhaAntesDoCabecalho)
            recusa(Prompter::Kind::Error, QStringLiteral("Falhou"));
        Cab.remove();
        unidade.confirma();
    }
};

TEST_F(DocumentoFixture, ExclusaoPelaTelaApagaTudoOuNada)
{
    for (const char *sql : {"INSERT INTO DOC_CAB VALUES (3, 1)", "INSERT INTO DOC_CAB VALUES (5, 1)",
                            "INSERT INTO DOC_LIN VALUES (3, 1)", "INSERT INTO DOC_LIN VALUES (5, 1)",
                            "SET GENERATOR GEN_DOC_CAB TO 5"})
        ASSERT_DB(dbs.zelva().executeImmediate(QString::fromLatin1(sql), tr));
    tr.commitRetaining();
    DocLinhasUmaAUma doc(tr);
    doc.IrPara(3);
    ASSERT_EQ(doc.NumeroMostrado(), 3);

    doc.falhaAntesDoCabecalho = true;
    prompter.answers = {Prompter::mrOk};
    EXPECT_THROW(doc.Excluir(), SilentAbort);
    EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LIN")), 2);
    EXPECT_EQ(contaDeFora(QStringLiteral("DOC_CAB")), 2);
    EXPECT_EQ(doc.NumeroMostrado(), 3);

    doc.falhaAntesDoCabecalho = false;
    prompter.answers = {Prompter::mrOk};
    doc.Excluir();
    EXPECT_EQ(contaDeFora(QStringLiteral("DOC_LIN")), 1);
    EXPECT_EQ(contaDeFora(QStringLiteral("DOC_CAB")), 1);
    EXPECT_EQ(doc.NumeroMostrado(), 5) << "the last document shows after the delete";
}

// A screen whose list stays open keeps what the delete left: no document of the generator is
// opened in its place, and the delete is still asked and written.
TEST_F(DocumentoFixture, DepoisDeExcluirDaTelaSubstituiOUltimo)
{
    class DocLista : public DocTeste {
    public:
        using DocTeste::DocTeste;

    protected:
        void depoisDeExcluir() override { log += QStringLiteral("fica;"); }
    };
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_CAB VALUES (3, 1)"), tr));
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_CAB VALUES (5, 1)"), tr));
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("SET GENERATOR GEN_DOC_CAB TO 5"), tr));
    tr.commitRetaining();
    DocLista doc(tr);
    ASSERT_TRUE(doc.Mostra(3));
    doc.log.clear();
    prompter.answers = {Prompter::mrOk};
    doc.Excluir();
    EXPECT_EQ(doc.log, QStringLiteral("fica;"));
    EXPECT_EQ(doc.NumeroMostrado(), 0);
    EXPECT_EQ(contaDeFora(QStringLiteral("DOC_CAB")), 1);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Deseja apagar o Registro?")});
}

// ---------------------------------------------------------------- balances

TEST(SaldoDocumento, QuantidadesExatasContraOSaldoNasCasasDoEstoque)
{
    const Decimal decimo = *Decimal::parse(u"0,1");
    const Decimal doisDecimos = *Decimal::parse(u"0,2");
    struct Caso {
        const char *saldo;
        Decimal quantidade;
        int casas;
        bool cobre;
    };
    const Caso casos[] = {
        {"0,3", decimo + doisDecimos, 3, true},
        {"0,3", *Decimal::parse(u"0,301"), 3, false},
        {"0,3", *Decimal::parse(u"0,3004"), 3, true}, // shown as 0,300
        {"0", Decimal(), 3, true},
        {"-1", Decimal(), 3, false},
        {"10", *Decimal::parse(u"10,4"), 0, true}, // a stock of whole units
    };
    for (const Caso &c : casos)
        EXPECT_EQ(SaldoDocumento::Cobre(*Decimal::parse(QString::fromLatin1(c.saldo)), c.quantidade, c.casas), c.cobre)
            << c.saldo << " - " << c.quantidade.toString().toStdString();
}

// The one balance read: exactly what the stock holds, fractions kept; a stock without the
// product's row holds nothing; a lot's balance is that lot's alone.
TEST(SaldoDocumento, SaldoDoProdutoNoEstoqueEDoLote)
{
    TestDatabases dbs(TestDatabases::Content::Demo);
    Database &z = dbs.zelva();
    const qint64 produto = le(z, QStringLiteral("SELECT FIRST 1 PRODUTO FROM PRODSTOK WHERE STOK = 1 ORDER BY PRODUTO")).toLongLong();
    ASSERT_GT(produto, 0);
    executa(z, QStringLiteral("UPDATE PRODSTOK SET SALDOANTERIOR = SALDOANTERIOR + 0.1234 WHERE PRODUTO = :P AND STOK = 1"),
            {{QStringLiteral("P"), produto}});
    const qint64 semLinha = le(z, QStringLiteral("SELECT FIRST 1 NUMERO FROM PRODUTOS P WHERE NOT EXISTS "
                                                 "(SELECT 1 FROM PRODSTOK K WHERE K.PRODUTO = P.NUMERO AND K.STOK IN (2, 3))"))
                                .toLongLong();
    ASSERT_GT(semLinha, 0);
    executa(z, QStringLiteral("INSERT INTO PRODSTOK (PRODUTO, STOK, ATIVO) VALUES (:P, 3, 'S')"), {{QStringLiteral("P"), semLinha}});

    Transaction tr(z);
    tr.start();
    const QString guardado = le(tr, QStringLiteral("SELECT CAST(SALDO AS VARCHAR(30)) FROM PRODSTOK WHERE PRODUTO = :P AND STOK = 1"),
                                {{QStringLiteral("P"), produto}})
                                 .toString();
    EXPECT_EQ(SaldoDocumento::Saldo(tr, produto, 1), *Decimal::parse(guardado)) << guardado.toStdString();
    EXPECT_EQ(SaldoDocumento::Saldo(tr, semLinha, 2), Decimal());
    EXPECT_EQ(SaldoDocumento::Saldo(tr, semLinha, 3), Decimal());

    const QVariant lote = le(tr, QStringLiteral("SELECT FIRST 1 L.LOTE FROM PRODSTOK K "
                                                "CROSS JOIN LOTEVALIDADE(K.PRODUTO, K.STOK) L WHERE K.STOK = 1 AND L.QTDE <> 0"));
    ASSERT_FALSE(lote.isNull()) << "the demo stock holds lots";
    const qint64 comLote = le(tr, QStringLiteral("SELECT FIRST 1 K.PRODUTO FROM PRODSTOK K CROSS JOIN LOTEVALIDADE(K.PRODUTO, K.STOK) L "
                                                 "WHERE K.STOK = 1 AND L.LOTE = :L"),
                              {{QStringLiteral("L"), lote}})
                               .toLongLong();
    const QString doLote = le(tr, QStringLiteral("SELECT CAST(SUM(QTDE) AS VARCHAR(30)) FROM LOTEVALIDADE(:P, 1) WHERE LOTE = :L"),
                              {{QStringLiteral("P"), comLote}, {QStringLiteral("L"), lote}})
                               .toString();
    EXPECT_EQ(SaldoDocumento::Saldo(tr, comLote, 1, lote.toString()), *Decimal::parse(doLote));
    EXPECT_EQ(SaldoDocumento::Saldo(tr, comLote, 1, QStringLiteral("NAO-EXISTE")), Decimal());
    tr.rollback();
}

// The stock's own flag speaks first; without it the installation's setting decides.
TEST(SaldoDocumento, RecusaNegativoPeloEstoqueOuPelaInstalacao)
{
    struct Caso {
        QVariant estoque;
        const char *instalacao;
        bool recusa;
    };
    const Caso casos[] = {
        {QStringLiteral("N"), "S", true},  {QStringLiteral("S"), "N", false}, {QVariant(), "N", true},
        {QVariant(), "S", false},          {QVariant(), "", false},           {QStringLiteral("N "), "", true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(SaldoDocumento::RecusaNegativo(c.estoque, QString::fromLatin1(c.instalacao)), c.recusa)
            << c.estoque.toString().toStdString() << "/" << c.instalacao;
}

} // namespace
